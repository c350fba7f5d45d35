// The body and the foot of the macromolecular paper: the numbered sections
// of the body loop with their subsections, then the acknowledgements and the
// references; in article markup as well for a submission.
#include "preprint/cifpreprints.h"
#include "preprint/cifpreprintsmm.h"
#include "preprint/preprinthtml.h"

#include "common/cifloop.h"
#include "common/cifdataitem.h"
#include "convert/pageedit.h"
#include "refs/cifreference.h"

#include <QRegularExpression>

// Both arguments are written unchanged: the title must already be HTML, and the anchor must equal
// the target of the matching contents entry.
QString mmPage::sectionHeading(const QString &anchor, const QString &title)
{
    return QStringLiteral("<a name=\"") + anchor + QStringLiteral("\"></a><span class=\"heading2\">") + title +
           QStringLiteral("</span><!-- endheading2span --> <span class=\"toplink\"><a class=\"uplink\" "
                          "href=\"#top\">&#160;</a></span><!-- endtoplinkspan -->");
}

namespace
{

// The order of the names is the order of the cells in each row: 0 label, 1 title, 2 contents. The
// label comes first because rows are picked by it.
const QStringList &bodyNames()
{
    static const QStringList names{QStringLiteral("_publ_body.label"), QStringLiteral("_publ_body.title"),
                                   QStringLiteral("_publ_body.contents")};
    return names;
}

// Subsections in article markup: each bold "n.m title" paragraph opens a
// nested section that the next one, or the end, closes.
QString sgmlSubsections(QString text)
{
    // The first group is the number, such as "2.1", and the second the title. Repeated bold tags
    // are accepted on both sides. The title is matched lazily, so it ends at the first closing of
    // bold and paragraph, and it may run over a line break.
    static const QRegularExpression heading(
        QStringLiteral("<p[^>]*>(?:\\s*<b>\\s*)+?(\\d+\\.\\d+)\\s(.*?)(?:\\s*</b>\\s*)+?</p>"),
        QRegularExpression::DotMatchesEverythingOption);
    int count = 0;
    int position = 0;
    for (;;) {
        const QRegularExpressionMatch match = heading.match(text, position);
        if (!match.hasMatch())
            break;
        // With "2.1 Cloning" and "2.2 Assay", the first heading opens sec2.1, the second closes it
        // and opens sec2.2, and the end of the text closes that. Text before the first heading
        // stays outside both.
        QString composed = QStringLiteral("<sec id=\"sec") + match.captured(1) + QStringLiteral("\"><st>") +
                           match.captured(2).trimmed() + QStringLiteral("</st>");
        if (++count > 1)
            composed.prepend(QStringLiteral("</sec>"));
        text.replace(match.capturedStart(), match.capturedLength(), composed);
        // The search goes on behind the inserted markup, whose length differs from that of the
        // match.
        position = match.capturedStart() + composed.length();
    }
    if (count > 0)
        text += QStringLiteral("</sec>");
    return text;
}

} // namespace

// Returns the HTML of the sections and adds their entries to contentsList. For a submission it
// also sets sgmlBody and adds what it finds wrong to problemReport. The first option is the
// format, "fullformat" when none is given.
QString cifPreprints::getMMCifPreprintBody(const QStringList &options)
{
    const QString format = options.value(0, QStringLiteral("fullformat"));
    const QString block = datablocks.isEmpty() ? QString() : datablocks.first().name;
    CifLoop sections;
    const CifDataItem label = getCifData(block, QStringLiteral("_publ_body.label"), QString(), QString(), 1, 1, 0);
    if (label.looped) {
        sections = CifLoop(label, QStringLiteral("nodots"));
    } else {
        // Items outside a loop become a loop of one row: the column count "3", the three names,
        // the three values. Such a section is found below when its label is 1.
        QStringList list{QStringLiteral("3")};
        list += bodyNames();
        for (const QString &name : bodyNames()) {
            const QString value = getCifData(block, name, QString(), QString(), 1, 0, 1).value;
            const bool missing = value.isEmpty() || value == QLatin1String("?") || value == QLatin1String(".") ||
                                 value == QLatin1String("NOT FOUND");
            list.append(missing ? QString() : value);
        }
        sections.setLoop(list, QString());
    }

    static const QRegularExpression linkStart(QStringLiteral("<[Aa]\\s+href=[^>]+>"));
    static const QRegularExpression linkEnd(QStringLiteral("</[Aa]>"));
    // The group takes in the bold tags, the number and the rest of the paragraph, so the whole
    // paragraph becomes the subsection heading.
    static const QRegularExpression htmlSubsection(
        QStringLiteral("<p[^>]*>((?:\\s*<b>\\s*)+?\\d+\\.\\d+\\s.*?)</p>"), QRegularExpression::DotMatchesEverythingOption);
    QString html;
    QString sgml;
    // Sections come out in the order of their labels, whatever their order in the loop. Labels
    // must run from 1 without a gap, since the first number without a row ends the loop: 1, 2, 4
    // gives two sections. Of several rows with one label the first is taken.
    for (int n = 1;; ++n) {
        const QList<QStringList> rows = sections.getRows(bodyNames(), {QString::number(n)}, 0);
        if (rows.isEmpty())
            break;
        // The label is the section's number (the loop is read by it). The
        // title is escaped in the page and converted in the article, so
        // that no CIF text becomes markup.
        const QString sectionLabel = rows.first().value(0);
        const QString title = rows.first().value(1);
        const QString titleHtml = title.toHtmlEscaped();
        QString text = rows.first().value(2);
        contentsList.append(QStringLiteral("<li class=\"sectionli\"><a class=\"downlink\" title=\"Section ") +
                            sectionLabel + QStringLiteral("\" href=\"#section") + sectionLabel + QStringLiteral("\">") +
                            sectionLabel + QStringLiteral(". ") + titleHtml + QStringLiteral("</a></li>"));
        const QString heading = mmPage::sectionHeading(QStringLiteral("section") + sectionLabel,
                                                       sectionLabel + QStringLiteral(". ") + titleHtml);
        // The placeholder keeps the paragraph from being empty, and the check for an empty section
        // further down recognises it.
        if (nullvalue(text)) {
            text = QStringLiteral("&nbsp;");
        } else if (format == QLatin1String("fullformat")) {
            text = formatBonds(StandardFormatting(QStringLiteral("_publ_body.contents"), text));
        } else {
            text = pageEdit::ampersandsOfText(text);
        }
        bool ok = true;
        text = cifToHtmStr(text, format, &ok);
        // Italic or bold tags that do not pair would run on into the rest of the page, so all of
        // them in this section are dropped.
        if (!ok)
            preprintHtml::dropItalicBold(text);
        text.remove(linkStart);
        text.remove(linkEnd);
        if (sgmlOutput) {
            // The article is made from the text before the page's own classes and heading spans go
            // in; sgmlSubsections looks for the bold headings that the replacement further down
            // wraps.
            const QString sectionSgml = sgmlSubsections(htmtosgml(QStringLiteral("<p>") + text + QStringLiteral("</p>")));
            // An empty section is fatal, an empty subsection just a note. The second shows as a
            // title directly followed by the end of its section, whether the next heading or the
            // end of the text closed it.
            if (sectionSgml == QLatin1String("<p>&nbsp;</p>"))
                problemReport += QStringLiteral("<p class=\"fatal\">Empty body section ") + sectionLabel +
                                 QStringLiteral("</p>");
            else if (sectionSgml.contains(QLatin1String("</st></sec>")))
                problemReport += QStringLiteral("<p>NOTE: empty subsection in body section ") + sectionLabel +
                                 QStringLiteral("?</p>");
            bool paired = true;
            sgml += QStringLiteral("<sec id=\"sec") + sectionLabel + QStringLiteral("\"><st>") +
                    ciftosgml(title, &paired, false, true) + QStringLiteral("</st>") + sectionSgml +
                    QStringLiteral("</sec>");
        }
        text = QStringLiteral("<p class=\"noindentp\">") + text + QStringLiteral("</p>");
        // The replacement writes a plain paragraph, so a section that begins with a subsection
        // heading loses the class set on the line above.
        text.replace(htmlSubsection, QStringLiteral("<p><span class=\"heading2\">\\1</span><!-- endheading2span --></p>"));
        html += QStringLiteral("<div class=\"section\">") + heading + text +
                QStringLiteral("</div><!-- endsectiondiv -->\n\n");
    }
    if (sgmlOutput) {
        // Without sections the article still gets one, with an empty title and paragraph, and the
        // report carries the fatal message.
        if (sgml.isEmpty()) {
            sgml = QStringLiteral("<sec id=\"sec1\"><st></st><p></p></sec>");
            problemReport += QStringLiteral("<p class=\"fatal\">Missing body sections</p>");
        }
        // Assigned as a whole, so running this again replaces the earlier body.
        sgmlBody = sgml;
    }
    return tidyHtml(mmPage::fixSymbolFont(html));
}

// Returns the HTML of acknowledgements and references, each left out when there is nothing to
// show. For a submission their article markup is appended to sgmlBack in the same order.
QString cifPreprints::getMMCifPreprintFoot(const QStringList &options)
{
    const QString format = options.value(0, QStringLiteral("fullformat"));
    QString result;
    CifDataItem item;
    // The lookup serves both outputs: the returned HTML goes to the page, and the value left in
    // item is converted for the article.
    QString acknowledgements = getCifDataHtml(&item, QStringLiteral("BRELK"),
                                              QStringLiteral("_publ.section_acknowledgements"), QString(), QString(), format);
    bool ok = true;
    // The article gets this element in any case, with an empty paragraph when the item is null,
    // while the page leaves the section out.
    if (sgmlOutput)
        sgmlBack += QStringLiteral("<ack><p>") +
                    (nullvalue(item.value) ? QString() : ciftosgml(item.value, &ok, false, true)) +
                    QStringLiteral("</p></ack>");
    if (!mmPage::missingHtml(acknowledgements)) {
        acknowledgements.remove(QLatin1String("</p><p>"));
        result += QStringLiteral("<div class=\"acknowledgements\">") +
                  mmPage::sectionHeading(QStringLiteral("acknowledgements"), QStringLiteral("Acknowledgements")) +
                  QStringLiteral("<p class=\"noindentp\">") + acknowledgements +
                  QStringLiteral("</p></div><!-- endacknowledgementsdiv -->\n\n");
        contentsList.append(QStringLiteral("<li class=\"acknowledgementsli\"><a class=\"downlink\" "
                                           "title=\"Acknowledgements\" href=\"#acknowledgements\">Acknowledgements</a></li>"));
    }

    // Has to run before the loop, which reads the references from paperRefs.
    getReferences(0, QStringList());
    QString references;
    QString bibliography;
    int k = 0;
    for (const CifReference &reference : qAsConst(paperRefs)) {
        // The page takes the marked or the plain text by format; the article is made from the
        // marked text in either case. Its ids count from 1 in the order of the list: bb1, bb2.
        references += QStringLiteral("<p>") +
                      (format == QLatin1String("fullformat") ? reference.markedText : reference.text) +
                      QStringLiteral("</p>");
        if (sgmlOutput)
            bibliography += QStringLiteral("<bb id=\"bb") + QString::number(++k) + QStringLiteral("\">") +
                            ciftosgml(reference.markedText, &ok, false, true) + QStringLiteral("</bb>");
    }
    // A single entry reading NOT FOUND stands for no references, so neither the page, the contents
    // nor the article gets a list.
    if (references.isEmpty() || references == QLatin1String("<p>NOT FOUND</p>")) {
        references.clear();
    } else {
        if (sgmlOutput)
            sgmlBack += QStringLiteral("<bibl>") + bibliography + QStringLiteral("</bibl>");
        // Escaped before the conversion, so that entities the conversion writes are not escaped a
        // second time. The paragraph tags put in above hold no ampersand and pass unchanged.
        references.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        references = cifToHtmStr(references, QStringLiteral("progformat"), &ok);
        // The references are converted as one string, so one unpaired tag costs all of them their
        // italic and bold.
        if (!ok)
            preprintHtml::dropItalicBold(references);
        references.replace(QLatin1String("<p>"), QLatin1String("<p class=\"trovreferencesp\">"));
        references = QStringLiteral("<div class=\"trovreferences\">") +
                     mmPage::sectionHeading(QStringLiteral("trovreferences"), QStringLiteral("References")) + references +
                     QStringLiteral("</div><!-- endtrovreferencesdiv -->\n");
        contentsList.append(QStringLiteral("<li class=\"trovreferencesli\"><a class=\"downlink\" title=\"References\" "
                                           "href=\"#trovreferences\">References</a></li>"));
    }
    result += references;
    return tidyHtml(mmPage::fixSymbolFont(result));
}
