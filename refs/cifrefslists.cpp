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

} // namespace

void cifRefs::addEntry(QString entry, const QString &sourceId, QList<CifReference> *references)
{
    entry = entry.trimmed();
    if (entry.isEmpty())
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
    QString list = text;
    const QRegExp blankRun(QStringLiteral("\\n\\n+"));
    list.replace(QRegExp(QStringLiteral("\\n\\s+\\n")), QStringLiteral("\n\n"));
    list.replace(blankRun, QStringLiteral("\n\n"));
    list = list.trimmed();
    // A DOI element always ends its entry.
    list.replace(QRegExp(QStringLiteral("</doi>")), QStringLiteral("</doi>\n\n"));
    list.replace(blankRun, QStringLiteral("\n\n"));

    QList<CifReference> references;
    if (QString(list).remove(QLatin1Char('\n')).trimmed().isEmpty())
        return references;
    for (const QString &entry : list.split(QStringLiteral("\n\n")))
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
