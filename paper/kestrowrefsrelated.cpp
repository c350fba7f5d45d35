// The related-literature paragraph of a short structure report: the
// references that the paper's texts cite and the paragraph does not, cited in
// sentences by keyword.
#include "paper/kestrowrefs.h"

#include "paper/literaturekeywords.h"
#include "refs/trovrefs.h"

#include <QApplication>
#include <QMap>
#include <QRegExp>

namespace
{

// How a reference is cited in the paragraph: first author alone, with the
// second author, with "et al.", or with every author; empty when it has no
// names and may not be shortened (it is then left out).
QString citationKey(const CifReference &reference)
{
    const QStringList &names = reference.authorsIdentified ? reference.surnames : reference.citeForms;
    const int count = names.size();
    if (count == 1)
        return reference.firstAuthor;
    if (count == 2)
        return reference.firstAuthor + QStringLiteral(" & ") + names.at(1);
    const QString etAl = QStringLiteral(" <i>et al.</i>");
    if (reference.shortCitationOk)
        return (reference.authorsIdentified && count > 0 ? names.first() : reference.firstAuthor) + etAl;
    if (count == 0)
        return QString();
    if (!reference.authorsIdentified)
        return QLatin1Char(' ') + names.join(QLatin1Char(' '));
    return names.mid(0, count - 1).join(QStringLiteral(", ")) + QStringLiteral(" & ") + names.last();
}

// The flags that the citation taggers read, for this list: whether the first
// author is unique in it, and whether a short "et al." citation still names
// one reference. References without a year are never found by the taggers.
void prepareCitationFlags(QList<CifReference> *references)
{
    for (int r = 0; r < references->size(); ++r) {
        CifReference &reference = (*references)[r];
        reference.cited = false;
        if (reference.year == QLatin1String("9999"))
            continue;
        bool unique = true;
        bool sameYear = false;
        for (int other = 0; other < references->size(); ++other) {
            if (other == r || references->at(other).firstAuthor != reference.firstAuthor)
                continue;
            unique = false;
            sameYear = sameYear || references->at(other).year == reference.year;
        }
        reference.firstAuthorUnique = unique;
        // Two papers of one first author in one year need their full author
        // lists to be told apart.
        if (reference.shortCitationOk && !unique)
            reference.shortCitationOk = !sameYear;
    }
}

bool isNullParagraph(const QString &value)
{
    const QString trimmed = value.trimmed();
    return trimmed == QLatin1String(".") || trimmed == QLatin1String("?") || trimmed == QLatin1String("NOT FOUND");
}

} // namespace

QStringList kestrowRefs::relatedLiteratureKeywords()
{
    return {QStringLiteral("general background"),
            QStringLiteral("synthesis details"),
            QStringLiteral("related structures"),
            QStringLiteral("isostructural/isotypic structures"),
            QStringLiteral("polymorphs"),
            QStringLiteral("hydrogen bonding"),
            QStringLiteral("geometric data"),
            QStringLiteral("puckering parameters"),
            QStringLiteral("biological activity"),
            QStringLiteral("refinement details")};
}

QString kestrowRefs::addRefsToCifitem(const QString &dataName, const QString &text, const QString &mode)
{
    refsUpdating = true;
    getReferences(0, QStringList());
    prepareCitationFlags(&paperRefs);
    refChecker->tagRefsA(refChecker->tagRefs(text, &paperRefs), &paperRefs);

    const CifDataItem item = getCifData(QStringLiteral("BRELK"), dataName, QString(), QString(), 0, 1, 1);
    const QString current = isNullParagraph(item.value) ? QString() : item.value;

    // Which of the references cited in the text the paragraph cites already:
    // the taggers do not read the cited flags, so one tagging of the
    // paragraph answers for all of them.
    QList<bool> citedInText;
    for (const CifReference &reference : qAsConst(paperRefs)) {
        citedInText.append(reference.cited);
    }
    QList<CifReference> newCitations;
    if (citedInText.contains(true)) {
        for (CifReference &reference : paperRefs)
            reference.cited = false;
        refChecker->tagRefsA(refChecker->tagRefs(current, &paperRefs), &paperRefs);
        for (int r = 0; r < paperRefs.size(); ++r) {
            if (citedInText.at(r) && !paperRefs.at(r).cited)
                newCitations.append(paperRefs.at(r));
        }
    }
    if (newCitations.isEmpty()) {
        refsUpdating = false;
        return current;
    }
    for (CifReference &reference : newCitations)
        reference.litKeyword.clear();

    const QStringList keywords = relatedLiteratureKeywords();
    QString paragraph;
    bool byKeyword = false;
    if (mode == QLatin1String("interaction")) {
        QApplication::restoreOverrideCursor();
        byKeyword = askLiteratureKeywords(&newCitations, keywords);
    }
    if (byKeyword) {
        for (const QString &keyword : keywords) {
            paragraph += QLatin1Char('\n') +
                         getReferenceSentence(&newCitations, keyword,
                                              QStringLiteral("For ") + keyword + QStringLiteral(", see: %1"));
        }
        if (!paragraph.trimmed().isEmpty())
            paragraph += QLatin1Char('\n') + getReferenceSentence(&newCitations, QString(),
                                                                  QStringLiteral("For other related literature, see: %1"));
        else
            paragraph = getReferenceSentence(&newCitations, QString(), QStringLiteral("For related literature, see: %1"));
    } else {
        // Without keywords (or when the author quit the dialog) every new
        // reference goes into the one general sentence.
        for (CifReference &reference : newCitations)
            reference.litKeyword.clear();
        paragraph = getReferenceSentence(&newCitations, QString(), QStringLiteral("For related literature, see: %1"));
    }
    paragraph.replace(QRegExp(QStringLiteral("\n+")), QStringLiteral("\n"));
    refsUpdating = false;
    return current + QStringLiteral("\n\n") + paragraph.trimmed();
}

QString kestrowRefs::getReferenceSentence(QList<CifReference> *references, const QString &keyword,
                                          const QString &sentenceTemplate)
{
    // Sorted by key in code-unit order; one key may carry several years.
    QMultiMap<QString, QString> yearsByKey;
    for (const CifReference &reference : qAsConst(*references)) {
        if (reference.litKeyword == keyword)
            yearsByKey.insert(citationKey(reference), reference.year);
    }
    if (yearsByKey.isEmpty())
        return QString();
    QString citations;
    for (const QString &key : yearsByKey.uniqueKeys()) {
        if (key.isEmpty())
            continue;
        QStringList years = yearsByKey.values(key);
        years.sort();
        citations += key + QStringLiteral(" (") + years.join(QStringLiteral(", ")) + QStringLiteral(");\n ");
    }
    citations = citations.trimmed();
    if (citations.endsWith(QLatin1Char(';')))
        citations.replace(citations.size() - 1, 1, QLatin1Char('.'));
    return QString(sentenceTemplate).replace(QStringLiteral("%1"), citations);
}
