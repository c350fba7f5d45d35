/*
 * Hands the outcome of a run to whoever asked for it, in the form that the options select. The CIF
 * document is updated first if one is held; then the result goes out either as one tab-separated
 * string or as a report, with a signal to the main window before it when that is wanted. The
 * report text passes through a filter that leaves a few tags working, and the main window's list
 * has its verification tags turned into links. The citation report has to be made before the
 * signal, because it also fills the related literature that the signal carries.
 */
#include "refs/trovrefs.h"

#include "reader/cif.h"
#include "refs/refsettings.h"

#include <QCoreApplication>
#include <QRegExp>

// How a run delivers its results: the report, the checked list for the
// main window, the tab-separated interactive form, and the list written
// into a CIF document.

namespace
{

// Keeps p, i, b, a and br as markup and shows every other tag as text.
QString sanitised(QString report)
{
    // Every tag is first made into text and the permitted ones are then restored, so a tag that no
    // pattern below names stays visible as characters.
    report.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    report.replace(QRegExp(QStringLiteral("&lt;(p|i|b|a)>")), QStringLiteral("<\\1>"));
    // The blank required after the name keeps longer names out: "body" begins with b but has no
    // blank there, so it is not restored.
    report.replace(QRegExp(QStringLiteral("&lt;(p|i|b|a)(\\s+[^>]*)>")), QStringLiteral("<\\1\\2>"));
    report.replace(QRegExp(QStringLiteral("&lt;/(p|i|b|a)>")), QStringLiteral("</\\1>"));
    report.replace(QRegExp(QStringLiteral("&lt;br\\s*/?>")), QStringLiteral("<br />"));
    // Ampersands come last, and this step also catches those of the "&lt;" made above, giving
    // "&amp;lt;"; the next line turns these back. Run on its own, either step would spoil the
    // escaped tags.
    report.replace(QRegExp(QStringLiteral("&(?!amp;)")), QStringLiteral("&amp;"));
    report.replace(QLatin1String("&amp;lt;"), QLatin1String("&lt;"));
    return report;
}

// Turns an internal id into the form used in the CIF, for example bbr005 into bb005.
QString numberedAsCif(const QString &id)
{
    return QString(id).replace(QLatin1String("bbr"), QLatin1String("bb"));
}

// The verification tags of a checked list as links to the paper's page,
// the DOI resolver and the PubMed record.
QString withIdentifierLinks(QString list)
{
    // A tag without a code has no page to link to, so it is dropped with the blanks around it.
    list.remove(QRegExp(QStringLiteral("\\s*\\[CNOR\\]\\s*")));
    // Two shapes of code are accepted: one letter with five digits, or two letters with four. A
    // tag with any other code stays in the text as it is.
    list.replace(QRegExp(QStringLiteral("\\s*\\[CNOR:\\s*([A-Za-z]\\d\\d\\d\\d\\d|[A-Za-z][A-Za-z]\\d\\d\\d\\d)\\]\\s*")),
                 QLatin1String(" <a href='") + refSettings::journalsite() +
                     QLatin1String("/cgi-bin/paper?\\1' ><font color='#000099'>[VexaJournals]</font></a> "));
    trovRefs::replaceDoiTags(&list, QStringLiteral("\\s*\\[CDOI(.+)\\]\\s*"),
                             QLatin1String(" <a href='") + refSettings::doiresolver() + QLatin1Char('/'),
                             QStringLiteral("'><font color='#000099'>[CrossRef]</font></a> "));
    list.replace(QRegExp(QStringLiteral("\\s*\\[PMID([^\\]]+)\\]\\s*")),
                 QLatin1String(" <a href='") + refSettings::pubmedsite() +
                     QLatin1String("/pubmed/\\1' ><font color='#000099'>[PubMed]</font></a> "));
    return list;
}

} // namespace

// Builds one paragraph for each reference, with its id as both class and link target. Uncited ones
// get a red id and a tooltip. Suggestions for a preferred reference go to the log and do not alter
// the list.
QString trovRefs::mainWindowList()
{
    QString list;
    const QString undoImage = QCoreApplication::applicationDirPath() + QLatin1String("/images/editundo.png");
    for (CifReference &reference : references) {
        const QString preferred = getPreferredReference(&reference);
        if (!preferred.isEmpty())
            reflogmsg(QLatin1String("<b>SUGGEST</b>:<br /> ") + preferred + QLatin1String(" <br /><b>instead of</b> ") +
                          reference.queryText,
                      1);
        const QString anchor = reference.cited ? QLatin1String("<a href=\"") + reference.id + QLatin1String("\">") +
                                                     reference.id + QLatin1String("</a> ")
                                               : QLatin1String("<a href=\"") + reference.id +
                                                     QLatin1String("\" title=\"Not cited?\"><font color=\"red\">") +
                                                     reference.id + QLatin1String("</font></a> ");
        list += QLatin1String("<p class=\"") + reference.id + QLatin1String("\">") + anchor;
        // The marked-up differences are shown if there are some and a DOI or PubMed tag backs
        // them; the image link beside them carries "toggleRef" and the id. Otherwise the plain
        // query text is shown.
        if (!reference.differencesHtml.isEmpty() && (!reference.doiTag.isEmpty() || !reference.pubmedTag.isEmpty()))
            list += reference.differencesHtml + QLatin1Char(' ') + reference.doiTag + QLatin1Char(' ') +
                    reference.pubmedTag + QLatin1String(" <a href=\"toggleRef ") + reference.id +
                    QLatin1String("\"><img src=\"") + undoImage + QLatin1String("\" /></a></p>");
        else
            list += reference.queryText + QLatin1String("</p>");
    }
    // The links are made once the list is complete, so the tags added in the loop are converted as
    // well.
    return withIdentifierLinks(list);
}

// Expects cifObject to be set, which deliverResults() checks. The entry for bbr005 opens with two
// backslashes and bb005, and an uncited one has a Q between them.
void trovRefs::writeReferencesIntoCif()
{
    QString list;
    for (const CifReference &reference : references)
        list += QLatin1String(reference.cited ? "\\\\" : "\\\\Q") + numberedAsCif(reference.id) + QLatin1Char(' ') +
                reference.text + QLatin1String("\n\n");
    for (zCifBlock *block : cifObject->blockPointers) {
        // The list goes into the first block that holds the item exactly once. Blocks without it,
        // or with duplicates, are passed over, and if none qualifies nothing is written.
        if (block->items.count(QStringLiteral("_publ_section_references")) == 1) {
            cifObject->replaceCifDataValue(block, QStringLiteral("_publ_section_references"), list, true);
            return;
        }
    }
}

void trovRefs::deliverResults(const QString &reviewLists, const QString &queryText, const CitationScan &scan)
{
    if (options.contains(QStringLiteral("-cifobj")) && cifObject != nullptr)
        writeReferencesIntoCif();
    QString relatedLiterature;
    if (options.contains(QStringLiteral("-xhtml"))) {
        QString list;
        for (const CifReference &reference : references) {
            list += QLatin1String("<p class=\"") + reference.id + QLatin1String("\">");
            if (!reference.cited)
                list += QLatin1String(
                    "<a href=\"javascript:void(0)\" class=\"reflistqueryNC\"  title=\"Not cited?\"></a>");
            list += reference.queryText + QLatin1String("</p>");
        }
        const QString report = sanitised(reviewLists + onlineReport +
                                         getCitationReport(QStringLiteral("-cif"), &relatedLiterature) + scan.comments);
        // A tab separates the fields of the result, so those inside the list become blanks;
        // otherwise the first field would end too early.
        list.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QString result = list + QLatin1Char('\t') + queryText + QLatin1Char('\t') + report + scan.itemDump;
        // This covers the whole result, including the quotes around the attributes in the list's
        // own markup.
        finished(result.replace(QLatin1Char('"'), QLatin1String("&quot;")));
        return;
    }
    QString report = reviewLists + onlineReport;
    // Without scanned text there is nothing to look for citations in, and each reference would be
    // reported as uncited. The related literature then stays empty.
    if (!textItems.isEmpty())
        report += getCitationReport(QStringLiteral("-cif"), &relatedLiterature) + scan.comments;
    report = sanitised(report);
    // The signal does not replace the normal ending: finished() is still called with the same
    // report.
    if (options.contains(QStringLiteral("-kestrow"))) {
        emit kestrowRefsDone(report, mainWindowList(), scan.itemNames, scan.taggedTexts, relatedLiterature);
    }
    finished(report);
}

// Replaces each match of the pattern by the escaped DOI between before and after. The pattern
// needs one capture, which holds the identifier.
void trovRefs::replaceDoiTags(QString *list, const QString &pattern, const QString &before, const QString &after)
{
    QRegExp doi(pattern);
    // Minimal matching ends the capture at the earliest closing bracket that fits. A greedy one
    // would run on to the last bracket in the list and swallow the references between.
    doi.setMinimal(true);
    int at = 0;
    while ((at = doi.indexIn(*list, at)) != -1) {
        // The DOI comes from the service: escaped for the markup, an
        // existing "&amp;" kept.
        QString identifier = doi.cap(1);
        // Ampersands are escaped before the angle brackets, or the "&" of a new "&lt;" would be
        // escaped again.
        identifier.replace(QRegExp(QStringLiteral("&(?!amp;)")), QStringLiteral("&amp;"));
        identifier.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        identifier.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        const int length = doi.matchedLength();
        list->replace(at, length, before + identifier + after);
        at += length;
    }
}
