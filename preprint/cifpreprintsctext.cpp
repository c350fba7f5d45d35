/*
 * Turns the text items of the open CIF into HTML blocks and stores them in a PreprintRun: title,
 * authors and abstract, then the titled body sections, then the classic sections that have an item
 * each. The page methods take the format from the run and write their results back to it. Body
 * text comes through loopOrOneRow, which gives one table shape for looped and single items, then
 * bodyRows, which fixes the column order, and bodyFormatted, which makes the HTML. The paper
 * template steps use bodyRows and bodyFormatted too, so a change in either reaches both outputs.
 */
#include "preprint/cifpreprintsc.h"

#include "common/cifloop.h"
#include "common/cifdataitem.h"
#include "convert/pageedit.h"
#include "preprint/interactivetext.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QRegExp>

namespace {

// Formatted values are compared with this to detect an absent item.
const QString missing = QStringLiteral("&#160;");

// The prompt "(type here to add)" counts as empty, with or without blanks around it.
bool emptyText(const QString &value)
{
    return cifStringF::nullvalue(value) || value.trimmed() == QLatin1String("(type here to add)");
}

} // namespace

// Unlike the template's title step, this one builds complete blocks with their own div and end
// marker, and it has no default for an absent title.
void cifPreprintsC::pageTitleBlocks(PreprintRun *run)
{
    CifDataItem work;
    interactiveText::progress(this, QStringLiteral("Getting title..."));
    QString footnote = getCifDataHtmlC(&work, QStringLiteral("BRELK"), QStringLiteral("_publ_section_title_footnote"),
                                       QString(), QString(), run->format);
    QString footnoteBlock;
    // An absent footnote leaves footnoteBlock empty, and that also decides below whether the title
    // gets a dagger.
    if (footnote != missing) {
        footnote.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
        footnoteBlock = "<div class=\"trovtitlefn\"><p class=\"trovtitlefn\">&#8224; " + footnote +
                        "</p></div><!-- endtrovtitlefndiv -->";
    }
    QString title =
        getCifDataHtmlC(&work, QStringLiteral("BRELK"), QStringLiteral("_publ_section_title"), QString(), QString(), run->format);
    // D and L have to be handled before the general italic replacement, which would otherwise put
    // an "it" span around them.
    title.replace(QLatin1String("<i>D</i>"), QLatin1String("<span class=\"scp\"><font size=\"2\">D</font></span>"));
    title.replace(QLatin1String("<i>L</i>"), QLatin1String("<span class=\"scp\"><font size=\"2\">L</font></span>"));
    title.replace(QLatin1String("<i>"), QLatin1String("<span class=\"it\"><i>"));
    title.replace(QLatin1String("</i>"), QLatin1String("</i></span>"));
    // Wraps a numeric character reference in a span whose class carries its code: &#945; gets the
    // class symbol945.
    title.replace(QRegExp(QStringLiteral("&#(\\d{2,5});")), QStringLiteral("<span class=\"symbol\\1\">&#\\1;</span>"));
    title.remove(QStringLiteral("</p><p>"));
    title.remove(QRegExp(QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|thinsp)[^>]+>")));
    for (const char *space : {"&esdsp;", "&thinsp;", "&#8201;", "&#160;"})
        title.remove(QLatin1String(space));
    // The dagger is added after the clean-up of the title; earlier, its &#8224; would have been
    // wrapped in a symbol span like the other references.
    const QString marker = footnoteBlock.isEmpty() ? QString() : QStringLiteral(" <span class=\"fnmarker\">&#8224;</span>");
    run->titleBlock = "<div class=\"trovtitle\"><p class=\"heading1\">" + title + marker + "</p>" + footnoteBlock +
                      "</div><!-- endtrovtitlediv -->\n";

    interactiveText::progress(this, QStringLiteral("Getting authors..."));
    QStringList addresses;
    QStringList notes;
    const QList<Cifauthor> authors = getAuthorsVexa(&addresses, &notes, 0, QString());
    run->authorBlock = printAuthors(authors, addresses, notes, 0);
    run->authorBlock.replace(QLatin1String("<h2>"), QLatin1String("<p class=\"heading2\">"));
    run->authorBlock.replace(QLatin1String("</h2>"), QLatin1String("</p>"));
    // Derived after the h2 tags are replaced, so that this copy has the same heading paragraphs.
    run->supAuthorBlock = interactiveText::namesWithoutMarkers(run->authorBlock);

    interactiveText::progress(this, QStringLiteral("Getting abstract..."));
    QString abstract = getCifDataHtmlC(&work, QStringLiteral("BRELK"), QStringLiteral("_publ_section_abstract"), QString(),
                                       QString(), run->format);
    // The block below has a single p element, so the paragraph breaks are taken out.
    abstract.remove(QStringLiteral("</p><p>"));
    run->abstractBlock = "<div class=\"abstract\"><p><a name=\"abstract\" href=\"#abstract\"  ></a>" + abstract +
                         "</p></div><!-- endabstractdiv -->\n\n";
}

// The calls work from the inside out: ampersands first, then bonds, then the conversion to HTML in
// the given format.
QString cifPreprintsC::bodyFormatted(const QString &input, const QString &format)
{
    return interactiveText::pageHtml(this, formatBonds(pageEdit::ampersandsOfText(input)),
                                     format);
}

// Returns the CIF's own loop if the item found for the first name is looped, and otherwise a loop
// of one row made from the names. The CIF's loop can hold more columns than the names asked for;
// the made one has exactly these.
CifLoop cifPreprintsC::loopOrOneRow(const QStringList &names, const QString &alternative)
{
    const CifDataItem item = getCifData(QStringLiteral("BRELK"), names.first(), alternative, QString(), 1, 1, 0);
    CifLoop loop;
    if (item.looped) {
        loop = CifLoop(item, QStringLiteral("nodots"));
    } else {
        // The layout that setLoop takes: count, names, values. For a title and its contents that
        // is 2, the two names and two values.
        QStringList list = QStringList{QString::number(names.size())} + names;
        for (const QString &name : names) {
            const QString value = getCifData(QStringLiteral("BRELK"), name, QString(), QString(), 1, 0, 1).value;
            // "?" and "." are the CIF signs for unknown and inapplicable. They become an empty
            // string, as does an item that is not found, so the row keeps one value per name.
            const bool none = value.isEmpty() || value == QLatin1String("?") || value == QLatin1String(".") ||
                              value == QLatin1String("NOT FOUND");
            list.append(none ? QString() : value);
        }
        loop.setLoop(list, QString());
    }
    return loop;
}

// Columns 0 and 1 are title and contents. Column 2, the element, is there only if hasElement is
// set, so callers have to test that first.
QList<QStringList> cifPreprintsC::bodyRows(bool *hasElement)
{
    const QString title = QStringLiteral("_publ_body_title");
    const QString contents = QStringLiteral("_publ_body_contents");
    const QString element = QStringLiteral("_publ_body_element");
    const CifLoop loop = loopOrOneRow({title, contents}, contents);
    QStringList names = {title, contents};
    *hasElement = loop.datanames.contains(element);
    // For an item that is not looped this is false, as the made loop has just the two names asked
    // for.
    if (*hasElement)
        names.append(element);
    return loop.getRows(names, QStringList(), 0);
}

void cifPreprintsC::pageBodySections(PreprintRun *run)
{
    interactiveText::progress(this, QStringLiteral("Getting main text sections..."));
    // The lists are emptied first, so calling this again on the same run does not double the
    // sections.
    run->bodyElements.clear();
    run->bodyTitles.clear();
    run->bodyContents.clear();
    bool hasElement = false;
    const QList<QStringList> rows = bodyRows(&hasElement);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        QString kind = QStringLiteral("section");
        if (hasElement && !cifStringF::nullvalue(row.value(2))) {
            // "subsection" passes as it contains "section"; a row of another kind adds to none of
            // the three lists.
            if (!row.value(2).contains(QLatin1String("section")))
                continue;
            kind = row.value(2).trimmed();
        }
        run->bodyElements.append(kind);
        run->bodyTitles.append(emptyText(row.value(0)) ? QString() : bodyFormatted(row.value(0), run->format));
        const QString text = row.value(1).trimmed();
        if (emptyText(text)) {
            // An empty entry is still appended, to keep the three lists the same length.
            run->bodyContents.append(QString());
            continue;
        }
        QString formatted = bodyFormatted(text, run->format);
        formatted.replace(QLatin1String("</p><p>"), QLatin1String("</p><p class=\"firstlineindent\">"));
        // The id uses the row number, not the place in the lists. If row 1 of three is skipped,
        // the ids end in 0 and 2 while the list indexes are 0 and 1.
        const QString id = "_publ_body_contents_" + QString::number(i);
        run->bodyContents.append("<div class=\"" + id + "\"><p><a name=\"" + id + "\" href=\"#" + id + "\" ></a>" +
                                 formatted + "</p></div><!-- end" + id + "div -->\n\n");
    }
}

void cifPreprintsC::pageClassicSections(PreprintRun *run)
{
    CifDataItem work;
    // Makes one section block, or an empty string if the item is absent, so no empty div gets into
    // the page. The key serves as class, anchor name and end marker alike; anchorEnd is just the
    // blank space before the end of the anchor tag.
    auto block = [&](const QString &name, const QString &alternative, const QString &key, const QString &anchorEnd) {
        QString value = getCifDataHtmlC(&work, QStringLiteral("BRELK"), name, alternative, QString(), run->format);
        if (value == missing)
            return QString();
        value.replace(QLatin1String("</p><p>"), QLatin1String("</p><p class=\"firstlineindent\">"));
        return "<div class=\"" + key + "\"><p><a name=\"" + key + "\" href=\"#" + key + "\"" + anchorEnd + "></a>" + value +
               "</p></div><!-- end" + key + "div -->\n\n";
    };
    run->commentBlock = block(QStringLiteral("_publ_section_comment"), QString(), QStringLiteral("comment"), QStringLiteral(" "));
    windowWork::letEventsRun();
    run->mstextBlock = block(QStringLiteral("_publ_manuscript_text"), QString(), QStringLiteral("mstext"), QStringLiteral(" "));
    windowWork::letEventsRun();
    run->relatedLiteratureBlock = block(QStringLiteral("_publ_section_related_literature"), QString(),
                                        QStringLiteral("relatedliterature"), QStringLiteral("  "));
    windowWork::letEventsRun();
    // The older style of item, _publ_section_experimental, is passed as the alternative name, as
    // in the template's text step.
    run->exptlPrepBlock = block(QStringLiteral("_publ_section_exptl_prep"), QStringLiteral("_publ_section_experimental"),
                                QStringLiteral("experimentalprep"), QStringLiteral(" "));
    interactiveText::progress(this, QStringLiteral("Getting experimental text sections..."));
    run->exptlRefBlock = block(QStringLiteral("_publ_section_exptl_refinement"), QString(),
                               QStringLiteral("experimentalref"), QStringLiteral(" "));
    const QString programs = interactiveText::withoutLinks(getComputerProgs(0, 1, QStringList(), nullptr));
    // Built without a test for an absent value, so this div is there even if no programs are
    // named.
    run->computingBlock = "<div class=\"computingdetails\"><p><a name=\"computingdetails\" href=\"#computingdetails\"></a>" +
                          programs + "</p></div><!-- endcomputingdetailsdiv -->\n\n";
    windowWork::letEventsRun();
    run->acknowledgementsBlock = block(QStringLiteral("_publ_section_acknowledgements"), QString(),
                                       QStringLiteral("acknowledgements"), QStringLiteral(" "));
}
