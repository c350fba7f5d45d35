// The filling steps of a paper template after its title and authors: the
// data-block tables, the texts and body sections, computing,
// acknowledgements, funding, figure captions, references and the last
// clean-up.
#include "preprint/cifpreprintsc.h"

#include "common/cifdataitem.h"
#include "common/textescape.h"
#include "preprint/interactivetext.h"
#include "reader/zcifvaluetext.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QPair>
#include <QRegExp>

namespace {

// Values are compared with this before they are wrapped in p tags; afterwards the comparison could
// no longer match.
const QString missing = QStringLiteral("&#160;");

// The text between the first start marker and the last end marker of a
// repeatable block; false when the template has no such block.
bool repeatableBlock(const QString &text, const QString &name, int *start, int *length, QString *inner)
{
    // The dot of QRegExp matches line breaks too, so a block may span lines. The name goes into
    // the pattern as it is and must hold no special characters.
    QRegExp block("<!-- " + name + " -->(.*)<!-- end" + name + " -->");
    *start = block.indexIn(text);
    // On false, start is -1 and the other outputs are untouched. On success the length covers both
    // markers, so replacing that range removes them, while inner holds just the text between them.
    if (*start < 0)
        return false;
    *length = block.matchedLength();
    *inner = block.cap(1);
    return true;
}

} // namespace

// Builds the structures, takes their tables apart into a map and puts them back in the order of a
// list, numbered from 1. The page gets article and supplementary parts; Word gets the article part
// with its own paragraph classes.
void cifPreprintsC::templateTables(TemplateRun *run)
{
    const QString div = QStringLiteral("div");
    QString articleContents;
    QString supContents;
    QString script;
    // A script is requested only if the caller gave a place for it. It is appended, so text
    // already in scriptData stays.
    const QStringList structures = getPreprintHtmlStructuresC(QStringLiteral("JSx"), run->format, run->baseName,
                                                              &articleContents, &supContents,
                                                              run->scriptData ? &script : nullptr);
    QString article = structures.value(0);
    QString supplementary = structures.value(1);
    if (run->scriptData)
        *run->scriptData += script;
    setBlockUuids(&datablocks);
    bool listed = false;
    bool exptlListed = false;
    // listed tells whether the CIF brings its own table list. It selects the default list here and
    // marks the tables further down.
    QList<QStringList> list = tableListFromCif(&listed, &exptlListed);
    if (!listed)
        list = defaultTableList();

    // The flag is a member, so it is raised for this one call and then put back to its former
    // value.
    const bool savedCompare = compareTableBuild;
    compareTableBuild = true;
    QString compare = getDataCompareTable(2, QStringList(), QString(), QStringList(), 0, -1);
    compareTableBuild = savedCompare;
    compare = run->word ? interactiveText::itemFields(compare) : interactiveText::clickableItems(compare);
    compare = "<div id=\"experimental_zunab_div\" >" + compare + "</div>";

    // Called for their effect on article; the results are dropped. They have to run before
    // tableMap reads article.
    getElementsByTagClass(&article, div, QStringLiteral("_exptl_publ"), QStringLiteral("delete outer"));
    getElementsByTagClass(&article, div, QStringLiteral("structuretitle"), QStringLiteral("delete outer"));
    QHash<QString, QString> map = tableMap(&article, &supplementary);
    // The comparison table goes into the map under a key of its own, so that the list can decide
    // its place. If the list does not place it, it is put in front of the sequence.
    map.insert(QStringLiteral("_kestrow_info_datablock.publ_exptl"), compare);
    bool comparePlaced = false;
    QStringList placed;
    QStringList sequence = listedTables(&list, map, &supplementary, &placed, &comparePlaced);
    // What tableMap left in article is dropped; from here on article is rebuilt from the sequence
    // alone.
    article.clear();
    if (!comparePlaced)
        sequence.prepend(compare);
    // The number follows the final sequence. A comparison table put in front becomes number 1 and
    // the first listed table number 2.
    for (int k = 0; k < sequence.size(); ++k) {
        QString entry = numberTable(sequence.at(k), k + 1);
        // The search text has no closing quote, so it also matches a class attribute that goes on
        // after "tablewrap".
        if (listed)
            entry.replace(QLatin1String("class=\"tablewrap"), QLatin1String("data-trov=\"yes\" class=\"tablewrap"));
        article += entry;
    }
    if (!run->word)
        article += QStringLiteral("<div id=\"extratables\"></div>");
    // The article part has just been given an element with the id extratables. Renaming this one
    // keeps the two ids apart, as both parts can land in the same page.
    supplementary.replace(QLatin1String("<div id=\"extratables\""), QLatin1String("<div id=\"extratables_sup\""));

    if (run->word) {
        article.remove(QRegExp(QStringLiteral("<div[^>]*>")));
        article.remove(QRegExp(QStringLiteral("</div[^>]*>")));
        article.replace(QLatin1String("class=\"tableheadnotep\""), QLatin1String("class=\"Vexatableheadnote\""));
        article.replace(QLatin1String("class=\"tablefootnote\""), QLatin1String("class=\"Vexatablefootnote\""));
        article.replace(QLatin1String("class=\"tablehead\""), QLatin1String("class=\"Vexatablecaption\""));
        // Takes out the table number with its line break. The match has to be minimal: a greedy
        // one would run to the last such line break and swallow the tables between.
        QRegExp number(QStringLiteral("<span\\s+class=\"tablenum[^>]+>.*</span><br[^>]*>"));
        number.setMinimal(true);
        article.remove(number);
        // Puts the cell text in a styled paragraph: <td>1.5</td> becomes <td><p
        // class="Vexatabletext">1.5</p></td>. The opening and closing replacements have to stay a
        // pair.
        article.replace(QRegExp(QStringLiteral("(<td[^>]*>)")), QStringLiteral("\\1<p class=\"Vexatabletext\">"));
        article.replace(QRegExp(QStringLiteral("(</td[^>]*>)")), QStringLiteral("</p></td>"));
        run->text.replace(QLatin1String("<!-- structures_article -->"), article);
    } else {
        run->text.replace(QLatin1String("<!-- structures_article -->"), article);
        run->text.replace(QLatin1String("<!-- structures_sup -->"), supplementary);
    }
}

// Collects the texts in run for templateBody and fills just the abstract marker itself. The body
// rows go two ways: into three parallel lists, and into the running texts for preparation,
// refinement and the rest.
void cifPreprintsC::templateTexts(TemplateRun *run)
{
    CifDataItem work;
    auto value = [&](const char *name, const char *alternative) {
        return getCifDataHtmlC(&work, QStringLiteral("BRELK"), QLatin1String(name), QLatin1String(alternative), QString(),
                               run->format);
    };
    // There is no test for an absent value here: whatever comes back replaces the marker. The
    // paragraphs are joined into one.
    QString abstract = value("_publ_section_abstract", "");
    abstract.remove(QStringLiteral("</p><p>"));
    if (run->folioview)
        abstract = tagGeometry(abstract);
    run->text.replace(QLatin1String("<!-- abstractsection -->"), abstract);

    const QString preparation = value("_publ_section_exptl_prep", "_publ_section_experimental");
    // A synthesisParagraph that is not empty later means that the CIF has the classic item; a body
    // row on synthesis is then not added to preparationText. The refinement pair works the same
    // way.
    if (preparation != missing)
        run->preparationText = run->synthesisParagraph = "<p>" + preparation + "</p>";
    const QString refinement = value("_publ_section_exptl_refinement", "");
    if (refinement != missing)
        run->refinementText = run->refinementParagraph = "<p>" + refinement + "</p>";

    // A match is needed at the start of a word only, and case does not matter. Synthesis is tested
    // first, so "Synthesis and refinement" goes to the preparation text.
    const QRegExp synthesis(QStringLiteral("\\b(synthesis|crytallization)"), Qt::CaseInsensitive);
    const QRegExp refinementTitle(QStringLiteral("\\brefinement"), Qt::CaseInsensitive);
    bool hasElement = false;
    for (const QStringList &row : bodyRows(&hasElement)) {
        QString kind = QStringLiteral("section");
        // Accepts kinds that contain "section", such as "subsection"; a row of another kind is
        // skipped whole. A null kind counts as "section".
        if (hasElement && !nullvalue(row.value(2))) {
            if (!row.value(2).contains(QLatin1String("section")))
                continue;
            kind = row.value(2).trimmed();
        }
        const QString title = ZCifValueText::unfold(row.value(0));
        const QString contents = ZCifValueText::unfold(row.value(1));
        // The prompt "(type here to add)" counts as no text, so it does not get into the paper.
        const auto absent = [](const QString &text) {
            return nullvalue(text) || text.trimmed() == QLatin1String("(type here to add)");
        };
        QString entry;
        if (!absent(contents)) {
            entry = bodyFormatted(contents, run->format);
            // The first paragraph stays without the indent class: "A</p><p>B" ends up as
            // <p>A</p><p class="firstlineindent">B</p>.
            entry.replace(QLatin1String("</p><p>"), QLatin1String("</p><p class=\"firstlineindent\">"));
            entry = "<p>" + entry + "</p>";
            // The entry is a paragraph already: it goes into the
            // experimental texts as it is.
            if (QRegExp(synthesis).indexIn(row.value(0)) >= 0) {
                if (run->synthesisParagraph.isEmpty())
                    run->preparationText += entry;
            } else if (QRegExp(refinementTitle).indexIn(row.value(0)) >= 0) {
                if (run->refinementParagraph.isEmpty())
                    run->refinementText += entry;
            } else {
                run->sectionText += entry;
            }
        }
        // The three lists grow together, even for a row without contents, because templateBody
        // reads them by one index.
        run->bodyElements.append(kind);
        run->bodyTitles.append(absent(title) ? QString() : bodyFormatted(title, run->format));
        run->bodyContents.append(entry);
    }

    const QString comment = value("_publ_section_comment", "");
    if (comment != missing) {
        run->commentParagraph = "<p>" + comment + "</p>";
        run->sectionText += run->commentParagraph;
    }
    const QString related = value("_publ_section_related_literature", "");
    if (related != missing) {
        run->relatedLiteratureParagraph = "<p>" + related + "</p>";
        run->sectionText += run->relatedLiteratureParagraph;
    }
    // A whole manuscript text replaces the section text gathered so far, so this has to stay
    // behind the steps that add to it.
    const QString manuscript = value("_publ_manuscript_text", "");
    if (manuscript != missing)
        run->sectionText = "<p>" + manuscript + "</p>";
}

// Appends the classic sections behind the body rows, then repeats the template's body block once
// for each section with a title or contents. It adds to the lists of run, so a second call on the
// same run would double those sections.
void cifPreprintsC::templateBody(TemplateRun *run)
{
    const QList<QPair<QString, QString>> classic = {{run->commentParagraph, QStringLiteral("Comment")},
                                                    {run->synthesisParagraph, QStringLiteral("Synthesis and crystallization")},
                                                    {run->refinementParagraph, QStringLiteral("Refinement")}};
    for (const auto &section : classic) {
        if (section.first.isEmpty())
            continue;
        run->bodyContents.append(section.first);
        run->bodyTitles.append(section.second);
        run->bodyElements.append(QStringLiteral("section"));
    }
    if (!run->relatedLiteratureParagraph.isEmpty())
        run->text.replace(QLatin1String("<!-- relatedliteraturesection -->"), run->relatedLiteratureParagraph);

    int start = 0;
    int length = 0;
    QString section;
    // start and length are offsets into run->text, so that text must not change before the
    // replacement at the end of this branch.
    if (repeatableBlock(run->text, QStringLiteral("trovbodytemplate"), &start, &length, &section)) {
        // bodyNumber gets the same three counters on each pass, so the numbering carries on from
        // section to section.
        int numbers[3] = {0, 0, 0};
        QString body;
        for (int i = 0; i < run->bodyContents.size(); ++i) {
            const QString title = run->bodyTitles.value(i);
            QString contents = run->bodyContents.at(i);
            // Skipped before bodyNumber is called, so an empty row uses up no number.
            if (title.isEmpty() && contents.isEmpty())
                continue;
            const QString element = run->bodyElements.value(i);
            const QString prefix = bodyNumber(element, numbers);
            QString item = section;
            if (!run->word) {
                // For the page, number and title share the label marker; Word has a marker for
                // each.
                item.replace(QLatin1String("<!-- trovbodylabel -->"), "<span class=\"section_number\" data-section-level=\"" +
                                                                          textEscape::htmlAttribute(element) + "\" >" + prefix + "</span>" + title);
            } else {
                item.replace(QLatin1String("<!-- trovbodylabel -->"), prefix);
                item.replace(QLatin1String("<!-- trovbodytitle -->"), title);
                // The block is styled for the top level, Vexaheading1. Deeper levels swap the
                // style name; a plain section keeps it.
                if (element == QLatin1String("subsection"))
                    item.replace(QLatin1String("Vexaheading1"), QLatin1String("Vexaheading2"));
                else if (element == QLatin1String("subsubsection"))
                    item.replace(QLatin1String("Vexaheading1"), QLatin1String("Vexaheading3"));
                contents.replace(QRegExp(QStringLiteral("<p[^>]*>")), QStringLiteral("<p class=\"Vexabodytext\">"));
                run->bodyContents[i] = contents;
            }
            if (run->folioview)
                contents = tagGeometry(contents);
            // The contents go in last, so that the replacements for label, title and heading style
            // do not search the author's text.
            item.replace(QLatin1String("<!-- trovbodycontents -->"), contents);
            body += item;
        }
        // Without a filled section the block stays in the template as it was.
        if (!body.isEmpty())
            run->text.replace(start, length, body);
    }
    // These markers do not depend on the block above and are filled even if the template has no
    // such block.
    run->text.replace(QLatin1String("<!-- zunaXsectionText -->"), run->sectionText);
    run->text.replace(QLatin1String("<!-- zunaXsectionPrep -->"), run->preparationText);
    run->text.replace(QLatin1String("<!-- zunaXsectionRefine -->"), run->refinementText);
}

// Fills computing, acknowledgements and funding. The marker of an absent part is left in place.
void cifPreprintsC::templateClosingSections(TemplateRun *run)
{
    const QString computing = interactiveText::withoutLinks(getComputerProgs(0, 1, QStringList(), nullptr));
    if (computing != missing)
        run->text.replace(QLatin1String("<!-- computingsection -->"), computing);

    CifDataItem work;
    QString acknowledgements = getCifDataHtmlC(&work, QStringLiteral("BRELK"), QStringLiteral("_publ_section_acknowledgements"),
                                               QString(), QString(), run->format);
    if (acknowledgements != missing) {
        // Word receives the bare text without p tags, the page one wrapped in a paragraph.
        if (run->word) {
            acknowledgements.remove(QStringLiteral("</p>"));
            acknowledgements.remove(QRegExp(QStringLiteral("<p[^>]*>")));
            run->text.replace(QLatin1String("<!-- acknowlsection -->"), acknowledgements);
        } else {
            run->text.replace(QLatin1String("<!-- acknowlsection -->"), "<p>" + acknowledgements + "</p>");
        }
    }

    const QString funding = paperFunding();
    if (!funding.isEmpty())
        run->text.replace(QLatin1String("<!-- fundingsection -->"),
                          "<p>Funding for this research was provided by: " + funding + "</p>");
}

void cifPreprintsC::templateFigures(TemplateRun *run)
{
    CifDataItem work;
    QString captions = getCifDataHtmlC(&work, QStringLiteral("BRELK"), QStringLiteral("_publ_section_figure_captions"),
                                       QString(), QString(), run->format);
    // A Word template without captions still gets one figure, whose caption is this instruction.
    // The page returns at the next test and keeps its block unchanged.
    if (run->word && captions == missing)
        captions = QStringLiteral("Each figure caption should be a single paragraph [style: Vexa figure caption]");
    if (captions == missing)
        return;
    int start = 0;
    int length = 0;
    QString figure;
    if (!repeatableBlock(run->text, QStringLiteral("figuretemplate"), &start, &length, &figure))
        return;
    QString figures;
    int number = 0;
    // One figure for each paragraph: "A</p><p>B" gives figures 1 and 2. Empty parts are skipped,
    // so they take no number.
    for (const QString &caption : captions.split(QStringLiteral("</p><p>"), Qt::SkipEmptyParts)) {
        QString item = figure;
        item.replace(QLatin1String("<!-- figurecaption -->"), caption);
        item.replace(QLatin1String("<!-- figurenum -->"), QString::number(++number));
        figures += item;
    }
    if (!figures.isEmpty())
        run->text.replace(start, length, figures);
}

void cifPreprintsC::templateReferences(TemplateRun *run)
{
    // useCifObject selects the source of the references; both sources go through the same
    // clean-up. An empty result leaves the marker in the text.
    QString text = cleanReferences(useCifObject ? readerModelReferences() : referenceParagraphs(run->format));
    if (text.isEmpty())
        return;
    if (run->word)
        text.replace(QRegExp(QStringLiteral("<p[^>]*>")), QStringLiteral("<p class=\"Vexareferences\">"));
    run->text.replace(QLatin1String("<!-- referencesection -->"), text);
}

// Works on the complete text, so the other steps must be done. The removals at the end look for
// exact strings: a change in how the "top" link is written elsewhere would leave it in the paper.
void cifPreprintsC::templateFinish(TemplateRun *run)
{
    windowWork::letEventsRun();
    run->text = tidyHtmlC(run->text);
    equationImages(&run->text, true);
    run->text.remove(QStringLiteral("<span class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span>"));
    run->text.remove(QStringLiteral("<!-- endtoplinkspan -->"));
    run->text.remove(QStringLiteral("style=\"table-layout:fixed;\""));
}
