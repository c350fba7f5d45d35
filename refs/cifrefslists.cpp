#include "refs/cifrefs.h"

#include <QMultiMap>
#include <QRegExp>

// Whole reference lists read into parsed references, sorted and numbered.

namespace
{

// The dated references numbered in list order, at least three digits;
// undated ones keep "bbr000" and use no number.
void number(QList<CifReference> *references)
{
    int n = 0;
    for (CifReference &reference : *references) {
        reference.cited = false;
        if (reference.year == QLatin1String("9999"))
            continue;
        ++n;
        reference.id = QLatin1String("bbr") + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
}

// A line that closes a reference: a full stop, a closing bracket or a
// number (the last page, a year) at its end.
bool endsReference(const QString &line)
{
    static const QRegExp end(QStringLiteral("[\\.\\)\\]0-9]$"));
    return end.indexIn(line) != -1;
}

// A line that begins like a reference: a surname (with particles) and
// initials, or an organisation of a few words with its year in brackets.
bool beginsWithAuthor(const QString &line)
{
    static const QRegExp author(
        QStringLiteral("^((van|von|de|der|den|du|da|di|le|la|ten|ter|el|al)\\s+)*[A-Z][^\\s,\\.;:()0-9]*"
                       "([\\s\\-][A-Z][^\\s,\\.;:()0-9]*)?,?\\s*([A-Z]\\.\\s*\\-?\\s*)*([A-Z]\\.|[A-Z]{1,3}\\b)"));
    static const QRegExp organisation(
        QStringLiteral("^[A-Z][^\\s()]*(\\s+[^\\s()]+){0,3}\\s*\\((19|20)\\d\\d[a-z]?\\)"));
    return author.indexIn(line) == 0 || organisation.indexIn(line) == 0;
}

} // namespace

QStringList cifRefs::referenceEntries(const QString &text)
{
    static const QRegExp blankRun(QStringLiteral("\\n\\n+"));
    static const QRegExp blankLine(QStringLiteral("\\n\\s+\\n"));
    static const QRegExp year(QStringLiteral("\\b(1[89]|20)\\d\\d"));
    QString list = text;
    list.replace(blankLine, QStringLiteral("\n\n"));
    list.replace(blankRun, QStringLiteral("\n\n"));
    list = list.trimmed();

    // A list written one reference a line, without blank lines between them.
    if (!list.contains(QLatin1String("\n\n")) && list.contains(QLatin1Char('\n'))) {
        loadProgramList();
        const QStringList lines = list.split(QLatin1Char('\n'));
        QString separated = lines.first();
        QString current = lines.first();
        for (int i = 1; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            bool begins = beginsWithAuthor(line);
            for (int p = 0; !begins && p < programLineStarts.size(); ++p)
                begins = programLineStarts.at(p).indexIn(line) == 0;
            const bool next = begins && endsReference(lines.at(i - 1).trimmed()) && year.indexIn(current) != -1;
            separated += QLatin1String(next ? "\n\n" : "\n") + lines.at(i);
            current = next ? lines.at(i) : current + QLatin1Char('\n') + lines.at(i);
        }
        list = separated;
    }
    // A DOI element always ends its entry.
    list.replace(QLatin1String("</doi>"), QLatin1String("</doi>\n\n"));
    list.replace(blankRun, QStringLiteral("\n\n"));

    QStringList entries;
    for (const QString &piece : list.split(QStringLiteral("\n\n"))) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty() && entry != QLatin1String("?") && entry != QLatin1String("."))
            entries.append(entry);
    }
    return entries;
}

void cifRefs::addEntry(QString entry, const QString &sourceId, QList<CifReference> *references)
{
    entry = entry.trimmed();
    // A CIF null stands for no reference.
    if (entry.isEmpty() || entry == QLatin1String("?") || entry == QLatin1String("."))
        return;
    QString doi;
    const int doiAt = entry.indexOf(QLatin1String("<doi>"));
    if (doiAt != -1) {
        doi = entry.mid(doiAt);
        entry = entry.left(doiAt);
    }
    CifReference reference = parseRef(entry);
    reference.doiText = doi;
    reference.sourceId = sourceId;
    if (reference.year == QLatin1String("9999"))
        reference.id = QStringLiteral("bbr000");
    references->append(reference);
}

QList<CifReference> cifRefs::getReferenceList(const QString &text, const QStringList &listOptions)
{
    QList<CifReference> references;
    for (const QString &entry : referenceEntries(text))
        addEntry(entry, QString(), &references);
    if (listOptions.contains(QStringLiteral("-sort")))
        sortReferences(&references);
    number(&references);
    return references;
}

QList<CifReference> cifRefs::getReferenceListL(const QStringList &entries, const QStringList &extraRecords)
{
    extraTitleREs.clear();
    extraJournalREs.clear();
    extraJournalDetails.clear();
    if (!extraRecords.isEmpty())
        processExtraRefData(extraRecords);
    QList<CifReference> references;
    for (const QString &entry : entries)
        addEntry(entry, QString(), &references);
    sortReferences(&references);
    number(&references);
    for (int p = 0; p < references.size(); ++p)
        references[p].sourceId = QLatin1String("bb") + QString::number(p + 1);
    return references;
}

QList<CifReference> cifRefs::getReferenceListS(const QString &bibl)
{
    QString text = bibl;
    text.replace(QLatin1String("<it>"), QLatin1String("<i>"));
    text.replace(QLatin1String("</it>"), QLatin1String("</i>"));
    for (const char *tag : {"<unl>", "</unl>", "<bbau>", "</bbau>"})
        text.remove(QLatin1String(tag));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.trimmed();

    QRegExp identifier(QStringLiteral("<bb\\s+id=\"([^\"]+)\"[^>]*>"));
    const QRegExp startTag(QStringLiteral("<bb\\s+[^>]*>"));
    const QRegExp marker(QStringLiteral("<\\?\\[(DOI|PMID|OK)([^\\]]+)\\]>"));
    QRegExp originalText(QStringLiteral("<\\?\\[ORIG:([^\\]]+)\\]>"));
    QList<CifReference> references;
    int end;
    while ((end = text.indexOf(QLatin1String("</bb>"))) != -1) {
        QString element = text.left(end);
        text = text.mid(end + 5);
        const QString sourceId = identifier.indexIn(element) != -1 ? identifier.cap(1) : QString();
        element.remove(QLatin1String("<bb>"));
        element.remove(startTag);
        element.remove(marker);
        // The author's own wording, when the element carries it.
        if (originalText.indexIn(element) != -1)
            element = originalText.cap(1);
        element = unicodeToCif(sgmlToUnicodeEntities(element), 0).simplified();
        addEntry(element, sourceId, &references);
    }
    sortReferences(&references);
    number(&references);
    return references;
}

void cifRefs::sortReferences(QList<CifReference> *references)
{
    static const QRegExp nonWord(QStringLiteral("\\W"));
    QMultiMap<QString, CifReference> sorted;
    for (const CifReference &reference : *references) {
        // "aaa" between surnames sorts a further author like a blank.
        QString key = reference.surnames.isEmpty()
                          ? reference.text
                          : reference.surnames.join(QLatin1String("aaa")) + reference.year + reference.postDate;
        for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
            key.remove(QLatin1String(tag));
        key = key.remove(nonWord).toLower();
        // An equal key goes before the ones already there.
        sorted.insert(key, reference);
    }
    *references = sorted.values();
}
