// The interactive page and its two print pages put together from the
// blocks of the build, in the form of the journal mode: "E" (a short
// article, the rest in the supporting information), "C" (with its
// variants) and every other mode. The ids and classes are those the page's
// stylesheets and scripts rely on.
#include "preprint/cifpreprintsc.h"

#include "common/htmlcontent.h"
#include "convert/safehtml.h"

#include <QRegExp>
#include <QStringBuilder>

namespace {

// F3 closes exactly one div. A fragment that opens two has to close the inner one itself, or bring
// its own longer ending, before F3 is appended.
const QString F1 = QStringLiteral("<div id=\"title_div\">");
const QString F2 = QStringLiteral("</div><div id=\"authors_div\">");
const QString F3 = QStringLiteral("</div>");
// Several constants below are concatenated from these two when the program starts. Initialisation
// within one source file runs in order of definition, so both must stay above their users; moved
// lower, they would still be empty when joined in.
const QString heading3 = QStringLiteral("<div class=\"heading3wrap\"><p class=\"heading3\">");
const QString heading3End = QStringLiteral("</p></div><!-- endheading3wrapdiv -->");
// Sections come as a pair: the interactive page's form opens a div with an id, which the caller
// closes with F3, while the print form is the bare heading and needs no closing. Mixing the two
// leaves a div unbalanced.
const QString F7 = "<div id=\"mstext_div\">" + heading3 + "Structure description" + heading3End;
const QString F8 = heading3 + "Structure description" + heading3End;
const QString F9 = QStringLiteral("<li class=\"contents\"><a title=\"Structure description\" href=\"#mstext\">Structure description</a></li>\n");
const QString F10 = "<div id=\"rellit_div\">" + heading3 + "Related literature" + heading3End;
const QString F11 = heading3 + "Related literature" + heading3End;
const QString F12 = QStringLiteral("<li class=\"contents\"><a title=\"Related literature\" href=\"#relatedliterature\">Related literature</a></li>\n");
// The heading is cut in two so that a section number fits between the halves: F13, then "5. ",
// then F15 reads "5. Comment". An empty number gives the plain heading. F16 and F17 split the
// contents entry in the same way.
const QString F13 = "<div id=\"comment_div\">" + heading3;
const QString F15 = "Comment" + heading3End;
const QString F16 = QStringLiteral("<li class=\"contents\"><a title=\"Comment\" href=\"#comment\">");
const QString F17 = QStringLiteral("Comment</a></li>\n");
const QString experimentalHead =
    heading3 + "<a name=\"experimental\" href=\"#experimental\" ></a>Experimental" + heading3End + "\n";
const QString F18 = "<div id=\"experimental_head_art_div\">" + experimentalHead + "</div>";
const QString F19 = experimentalHead;
const QString F20 = QStringLiteral("<li class=\"contents\"><a title=\"Experimental\" href=\"#experimental\" >Experimental</a></li>\n");
const QString F21 = QStringLiteral("<div id=\"exptl_prep_div\">");
const QString F22 = QStringLiteral("<div id=\"structures_art_div\">");
// The same container as F22 but hidden, for the modes that keep the article's structure tables in
// the page without showing them.
const QString F23 = QStringLiteral("<div id=\"structures_art_div\" style=\"display:none;\">");
const QString F24 = QStringLiteral("<div id=\"structures_sup_div\">");
// Opens two divs. F26 ends the heading and closes the inner one, so a single F3 after the text
// closes the outer one.
const QString F25 = "<div id=\"exptl_refine_div\"><div id=\"exptl_refine_head_div\">" + heading3;
const QString F26 = "Refinement" + heading3End + "\n</div>";
const QString F27 = QStringLiteral("<li class=\"contents\"><a title=\"Refinement\" href=\"#experimentalref\">");
const QString F28 = QStringLiteral("Refinement</a></li>\n");
const QString computingHead =
    heading3 + "<a name=\"computingdetails\" href=\"#computingdetails\" ></a>Computing details" + heading3End;
// The heading is present but hidden, and its div is already closed here; only the outer div is
// left open for the computing text and F3.
const QString F29 = "<div id=\"computing_div\"><div id=\"computing_head_div\" style=\"display:none;\">" + computingHead + "</div>\n";
const QString F30 = QStringLiteral("<li class=\"contents\"><a title=\"Computer programs\" href=\"#computingdetails\" >Computer programs</a></li>\n");
const QString F31 = "<div id=\"acknowl_div\">" + heading3 + "Acknowledgements" + heading3End;
const QString F32 = heading3 + "Acknowledgements" + heading3End;
const QString computingAnchor = QStringLiteral("<a name=\"computingdetails\" href=\"#computingdetails\"></a>");

// The computing text behind the heading that carries its anchor: one page
// must not name the same place twice.
QString underHeading(const QString &computingBlock)
{
    // Works on a copy, so the block in the run keeps its anchor for print pages that write the
    // text without an anchored heading.
    return QString(computingBlock).remove(computingAnchor);
}
const QString F33 = QStringLiteral("<li class=\"contents\"><a title=\"Acknowledgements\" href=\"#acknowledgements\">Acknowledgements</a></li>\n");
// Leaves a div and a paragraph open. F35 closes these and the page's outer funding div as well;
// F37 serves the print form, which has no outer div.
const QString fundingStart = QStringLiteral("<div class=\"funding\"><p>Funding for this research was provided by: ");
const QString F34 = "<div id=\"funding_div\">" + heading3 + "Funding information" + heading3End + fundingStart;
const QString F35 = QStringLiteral("</p></div></div>");
const QString F36 = heading3 + "Funding information" + heading3End + "\n" + fundingStart;
const QString F37 = QStringLiteral("</p></div>");
const QString referencesHead =
    heading3 + "<a name=\"trovreferences\" href=\"#trovreferences\" ></a>References" + heading3End;
const QString F38 = "<div id=\"refs_div\">" + referencesHead;
const QString F39 = referencesHead;
const QString F40 = QStringLiteral("<li class=\"contents\"><a title=\"References\" href=\"#trovreferences\">References</a></li>\n");
const QString F41 = QStringLiteral("<div id=\"figures_div\">");
const QString F42 = QStringLiteral("<li class=\"contents\"><a title=\"Figures\" href=\"#figure1\">Figures</a></li>\n");
const QString supHeading = QStringLiteral("<p style=\"font-family:Optima,Cosmetica;font-size:20pt;color:#aaaaaa;\"><b>");
const QString F43 = supHeading + "supporting information</b><br /></p>";
const QString F44 = supHeading + "full crystallographic data</b><br /></p>";
const QString F45 = QStringLiteral("<div id=\"title_sup_div\">");
const QString F46 = QStringLiteral("</div><div id=\"authors_sup_div\">");
const QString F47 = "<div id=\"experimental_head_sup_div\">" + heading3 + "Experimental" + heading3End + "\n</div>";
const QString F48 = QStringLiteral("<div id=\"contentslist\"><div id=\"contentsparts\"><ul id=\"contentsArt\">");
const QString F49 = QStringLiteral("</ul><ul id=\"contentsSup\">");
const QString F50 = QStringLiteral("</ul></div></div>");
// Equals F27 directly followed by F28, the entry without a number.
const QString refinementEntry =
    QStringLiteral("<li class=\"contents\"><a title=\"Refinement\" href=\"#experimentalref\">Refinement</a></li>\n");

// A section of a print page: its heading only when the CIF gives it
// content, since a printed heading cannot be filled in. The interactive
// page keeps every heading as the place to write it.
void printed(QString *print, const QString &heading, const QString &content)
{
    // Only the heading depends on the test. The content is appended in either case, so markup that
    // shows nothing still reaches the print page.
    if (htmlContent::showsContent(content))
        *print += heading;
    *print += content;
}

// The six texts the assembly writes.
struct Pages {
    // Filled step by step and joined only at the end. Texts that a mode doesn't use stay empty:
    // outside "E" and "C" both printSup and supContents do, and the third page is then an empty
    // body.
    QString pageArt, printArt, contents, pageSup, printSup, supContents;
};

} // namespace

// Builds the parts common to all modes first, then takes one of three branches, and finally joins
// the texts into exactly three pages, replacing what the list held. The run is used up on the way:
// section numbers advance, table borders are written into the structure texts and paragraph starts
// are changed. A second call on the same run would therefore start from altered texts and numbers.
void cifPreprintsC::assemblePages(PreprintRun *run, QStringList *pages)
{
    const bool modeE = run->mode == QLatin1String("E");
    const bool modeC = run->mode == QLatin1String("C");
    const QString &variant = run->variant;
    // Variant "X" is left out on purpose of the numbering: it shares the table layout of these
    // three in variantWithTablesC, but its headings carry no numbers.
    const bool numberedVariant =
        variant == QLatin1String("CE") || variant == QLatin1String("EE") || variant == QLatin1String("CB");
    const QString s = modeE ? QStringLiteral("S") : QString();
    // Gives "S3. " for 3 in mode "E" and "3. " otherwise, with the trailing space that separates
    // it from the heading text.
    auto number = [&](int n) { return s + QString::number(n) + ". "; };

    // A link inside a contents link is two links to a browser: the block
    // label of a structure's entry is a span there.
    QRegExp label(QStringLiteral("<a class=\"datablockid\">(.*)</a>"));
    // A greedy match would run from the first label to the last closing link in the list and turn
    // everything between into one span.
    label.setMinimal(true);
    run->articleStructureContents.replace(label, QStringLiteral("<span class=\"datablockid\">\\1</span>"));
    run->supStructureContents.replace(label, QStringLiteral("<span class=\"datablockid\">\\1</span>"));
    // A comparison table in place of the structures' own parts leaves the
    // article's contents links to them nothing to find.
    if (!run->articleStructures.contains(QLatin1String("<a name=\"chemicalname")))
        run->articleStructureContents.clear();

    Pages p;
    p.contents = run->articleContentsList;
    // The interactive page wraps title and authors in divs with ids; the print page takes the same
    // blocks bare.
    p.pageArt = F1 + run->titleBlock + F2 + run->authorBlock + F3;
    p.printArt = run->titleBlock + run->authorBlock;
    // An empty abstract leaves no heading on either page. When there is one, only the interactive
    // copy goes through tagGeometry, and the print copy stays as written; the other tagged
    // sections below follow the same split.
    if (!run->abstractBlock.isEmpty()) {
        p.pageArt += "<div id=\"abstract_div\">" + heading3 + "Abstract" + heading3End + tagGeometry(run->abstractBlock) + F3;
        printed(&p.printArt, heading3 + "Abstract" + heading3End, run->abstractBlock);
    }
    // The div is written even when there are no schemes, so the page has the element in every
    // mode.
    p.pageArt += "<div id=\"schemes_div\">" + run->schemesBlock + F3;
    p.printArt += run->schemesPrint;

    // Acknowledgements, funding and references, in that order, for whichever mode calls it. The
    // interactive page gets the first and last headings even without text, and so do the contents;
    // the print page drops them.
    auto endMatter = [&](Pages *q) {
        // Without a text the heading still answers the contents link.
        q->pageArt += F31 +
                      (run->acknowledgementsBlock.isEmpty() ? QStringLiteral("<a name=\"acknowledgements\"></a>")
                                                            : run->acknowledgementsBlock) +
                      F3;
        printed(&q->printArt, F32, run->acknowledgementsBlock);
        q->contents += F33;
        // The statement is HTML from the CIF: it shows its text and the
        // funding form's spans, and no other markup.
        const QString funding = safeHtml::withTextMarkupOnly(fundingHtml);
        // Unlike the acknowledgements, an empty funding statement leaves no heading and no
        // placeholder, and a filled one gets no contents entry. The test comes after the markup
        // has been reduced, so it judges what would be written.
        if (!funding.isEmpty()) {
            q->pageArt += F34 + funding + F35;
            q->printArt += F36 + funding + F37;
        }
        printed(&q->printArt, F39, run->referencesText);
        q->pageArt += F38 + run->referencesText + F3;
        q->contents += F40;
    };
    // The targets are parameters because the place differs: modes other than "E" put the figures
    // with the article, while "E" puts them in the supporting pages and their contents list.
    auto figures = [&](QString *page, QString *print, QString *contents) {
        if (run->figuresText.isEmpty())
            return;
        *print += run->figuresPrint;
        *page += F41 + run->figuresText + F3;
        // The entry links to the first figure, so it is left out when the text holds something but
        // no figure was counted.
        if (run->figureCount > 0)
            *contents += F42;
    };
    // Writes to the article texts only; mode "C" does not call it.
    auto relatedLiterature = [&]() {
        if (run->relatedLiteratureBlock.isEmpty())
            return;
        p.printArt += F11 + run->relatedLiteratureBlock;
        p.pageArt += F10 + tagGeometry(run->relatedLiteratureBlock) + F3;
        p.contents += F12;
    };
    auto titleSupplement = [&](const QString &heading) {
        // Both texts are assigned, not appended to. This call must come before anything else is
        // added to the supporting pages, or that content is lost.
        p.printSup = heading + run->titleBlock + run->supAuthorBlock;
        p.pageSup = F45 + run->titleBlock + F46 + run->supAuthorBlock + F3;
    };

    QString contentsBlock;
    if (modeC) {
        // Variant "X" takes the structure description in place of the numbered body sections. The
        // comment section is likewise reserved for the other variants.
        if (variant != QLatin1String("X")) {
            p.printArt += run->printBodySections;
            p.pageArt += run->pageBodySections;
            p.contents += run->bodyContentsEntries;
        }
        if (variant == QLatin1String("X")) {
            if (!run->mstextBlock.isEmpty()) {
                p.printArt += F8 + run->mstextBlock;
                p.pageArt += F7 + tagGeometry(run->mstextBlock) + F3;
                p.contents += F9;
            }
        } else if (!run->commentBlock.isEmpty()) {
            // Numbering goes on from the body sections, with separate counters because the print
            // page may leave some of them out. If the body ended at 4 on the page and 3 in print,
            // the comment becomes "5. " on the page and "4. " in print.
            const QString n = numberedVariant ? number(++run->sectionNumber) : QString();
            const QString printedN = numberedVariant ? number(++run->printSectionNumber) : QString();
            p.printArt += heading3 + printedN + F15 + run->commentBlock;
            p.pageArt += F13 + n + F15 + tagGeometry(run->commentBlock) + F3;
            p.contents += F16 + n + F17;
        }
        // Needed for a variant with tables whose experimental table is not listed: it places the
        // refinement here and would also pass the test for the unlisted case further down.
        bool refinementPlaced = false;
        if (variantWithTablesC(variant) || run->exptlTableListed) {
            if (!run->exptlPrepBlock.isEmpty()) {
                const QString n = numberedVariant ? number(++run->sectionNumber) : QString();
                const QString printedN = numberedVariant ? number(++run->printSectionNumber) : QString();
                // One builder for two headings that differ only in their number. Inside it, the
                // parameter hides the numbering lambda of the same name and is a finished text
                // such as "5. ", or empty.
                const auto head = [&](const QString &number) -> QString {
                    return heading3 + "<a name=\"exptl_prep\" href=\"#exptl_prep\" ></a>" + number +
                           "Synthesis and crystallization" + heading3End + "\n";
                };
                p.pageArt += "<div id=\"exptl_prep_head_art_div\">" + head(n) + "</div>";
                p.contents += "<li class=\"contents\"><a title=\"Synthesis and crystallization\" href=\"#exptl_prep\" >" + n +
                              "Synthesis and crystallization</a></li>\n";
                p.printArt += head(printedN) + run->exptlPrepBlock;
                p.pageArt += F21 + tagGeometry(run->exptlPrepBlock) + F3;
            }
            if (!run->exptlRefBlock.isEmpty()) {
                // The counters are read one ahead but not advanced, since no numbered section
                // follows. With a counter at 5 the heading gets "6. " while the run still holds 5;
                // a section added after this one would need a real increment here.
                const QString n = numberedVariant ? number(run->sectionNumber + 1) : QString();
                const QString printedN = numberedVariant ? number(run->printSectionNumber + 1) : QString();
                p.pageArt += F25 + n + F26 + tagGeometry(run->exptlRefBlock) + F3;
                p.printArt += heading3 + printedN + "Refinement" + heading3End + "\n";
                p.contents += F27 + n + F28;
                p.printArt += run->exptlRefBlock;
                refinementPlaced = true;
            }
        } else {
            p.pageArt += F18;
            p.contents += F20;
            // The print heading covers both the preparation text and the structure tables, so
            // either one is enough to keep it, and it disappears only when neither shows anything.
            if (htmlContent::showsContent(run->exptlPrepBlock + run->articleStructures))
                p.printArt += F19;
            if (!run->exptlPrepBlock.isEmpty()) {
                p.printArt += run->exptlPrepBlock;
                p.pageArt += F21 + tagGeometry(run->exptlPrepBlock) + F3;
            }
        }
        // The order matters: the page takes the structures first, then printTableBorders changes
        // the same text in place, and the print page takes the bordered result. Swapping the steps
        // would put the print borders into the interactive page.
        p.pageArt += F22 % run->articleStructures % F3;
        printTableBorders(&run->articleStructures);
        p.printArt += run->articleStructures;
        p.contents += run->articleStructureContents;
        // With no listed experimental table, refinement and computing details belong to the
        // article. With a listed one, the computing details go to the supporting pages below.
        if (!run->exptlTableListed) {
            // A refinement text that the experimental part placed already
            // is not written a second time.
            if (!run->exptlRefBlock.isEmpty() && !refinementPlaced) {
                // Marks each bare paragraph start for an indented first line. This changes the
                // block in the run, and both the page and the print copy are taken afterwards.
                run->exptlRefBlock.replace(QLatin1String("<p>"), QLatin1String("<p class=\"firstlineindent\">"));
                p.pageArt += "<div id=\"exptl_refine_div\"><div id=\"exptl_refine_head_div\" style=\"display:none;\">" +
                             heading3 + "Refinement" + heading3End + "\n</div>" + tagGeometry(run->exptlRefBlock) + F3;
                p.contents += refinementEntry;
                p.printArt += run->exptlRefBlock;
            }
            run->computingBlock.replace(QLatin1String("<p>"), QLatin1String("<p class=\"firstlineindent\">"));
            p.pageArt += F29 + underHeading(run->computingBlock) + F3;
            // No visible heading is printed here, so the block keeps its own anchor, while the
            // page copy above loses it to the hidden heading.
            p.printArt += run->computingBlock;
            p.contents += F30;
        }
        endMatter(&p);
        figures(&p.pageArt, &p.printArt, &p.contents);
        // Starts the supporting texts, so it has to precede the additions below. Variant "X"
        // differs only in the print page's opening line, as the interactive page gets no such
        // line.
        titleSupplement(variant == QLatin1String("X") ? F44 : F43);
        if (numberedVariant || run->exptlTableListed) {
            // Indents every paragraph that directly follows another and leaves the first one
            // alone: of three adjoining paragraphs, the second and third change. If the article
            // step above has already marked them all, no bare paragraph start is left and this
            // does nothing.
            run->computingBlock.replace(QLatin1String("</p><p>"), QLatin1String("</p><p class=\"firstlineindent\">"));
            p.pageSup += F29 + underHeading(run->computingBlock) + F3;
            p.printSup += heading3 + "Computing details" + heading3End + run->computingBlock;
            p.supContents += F30;
        }
        p.supContents += run->supStructureContents;
        // As with the article, the page copy is taken before the borders are written.
        p.pageSup += F47 % F24 % run->supStructures % F3;
        printTableBorders(&run->supStructures);
        p.printSup += run->supStructures;
        // F48 opens two divs and the article's list, F49 ends that list and begins the supporting
        // one, and F50 closes the second list and both divs.
        contentsBlock = F48 + p.contents + F49 + p.supContents + F50;
    } else if (modeE) {
        relatedLiterature();
        // Mode "E" keeps only related literature, structure tables, computing details and end
        // matter in the article. The heading stands on the page regardless; in print it depends on
        // the structures showing something.
        p.pageArt += F18 % F22 % run->articleStructures % F3;
        printTableBorders(&run->articleStructures);
        printed(&p.printArt, F19, run->articleStructures);
        p.contents += F20;
        // Only follow-on paragraphs are indented, so the first paragraph stays flush on both the
        // page and the print copy.
        run->computingBlock.replace(QLatin1String("</p><p>"), QLatin1String("</p><p class=\"firstlineindent\">"));
        p.pageArt += F29 + underHeading(run->computingBlock) + F3;
        p.printArt += run->computingBlock;
        p.contents += run->articleStructureContents + F30;
        endMatter(&p);
        titleSupplement(F43);
        // The body sections, which mode "C" puts in the article, go to the supporting pages here.
        // They come right after the title so that the numbers continued below follow on from
        // theirs.
        p.printSup += run->printBodySections;
        p.pageSup += run->pageBodySections;
        p.supContents += run->bodyContentsEntries;
        if (!run->commentBlock.isEmpty()) {
            // Page and print counters advance separately again, now with the "S" prefix: after two
            // body sections on both, the comment is "S3. ".
            const QString n = number(++run->sectionNumber);
            p.printSup += heading3 + number(++run->printSectionNumber) + F15 + run->commentBlock;
            p.pageSup += F13 + n + F15 + tagGeometry(run->commentBlock) + F3;
            p.supContents += F16 + n + F17;
        }
        if (!run->exptlPrepBlock.isEmpty()) {
            const QString n = number(++run->sectionNumber);
            p.printSup += heading3 + number(++run->printSectionNumber) + "Experimental" + heading3End + run->exptlPrepBlock;
            // The experimental heading is written only together with a preparation text. That is
            // why the structures below are added without F47, which carries a heading div with the
            // same id and would repeat it.
            p.pageSup += "<div id=\"experimental_head_sup_div\">" + heading3 + n + "Experimental" + heading3End + "\n</div>" +
                         F21 + tagGeometry(run->exptlPrepBlock) + F3;
            p.supContents += "<li class=\"contents\"><a title=\"Experimental\" href=\"#experimentalprep\">" + n +
                             "Experimental preparation</a></li>\n";
        }
        if (!run->exptlRefBlock.isEmpty()) {
            // Last numbered section of this mode, so the next number is used without storing it.
            const QString n = number(run->sectionNumber + 1);
            p.pageSup += F25 + n + F26 + tagGeometry(run->exptlRefBlock) + F3;
            p.printSup += heading3 + number(run->printSectionNumber + 1) + "Refinement" + heading3End + run->exptlRefBlock;
            p.supContents += F27 + n + F28;
        }
        p.supContents += run->supStructureContents;
        p.pageSup += F24 % run->supStructures % F3;
        printTableBorders(&run->supStructures);
        p.printSup += run->supStructures;
        // Figures close the supporting part in this mode, after the structure tables, instead of
        // following the references in the article.
        figures(&p.pageSup, &p.printSup, &p.supContents);
        contentsBlock = "<div id=\"contentslist\"><div id=\"contentsparts\"><ul id=\"contentsArt\" >" + p.contents + F49 +
                        p.supContents + F50;
    } else {
        // The remaining modes have unnumbered sections, so no counters are passed and the texts
        // are appended straight to the article's three.
        bodySectionTexts(*run, false, &p.printArt, &p.pageArt, &p.contents, nullptr, nullptr);
        if (!run->commentBlock.isEmpty()) {
            p.printArt += heading3 + F15 + run->commentBlock;
            p.pageArt += F13 + F15 + tagGeometry(run->commentBlock) + F3;
            p.contents += F16 + F17;
        }
        relatedLiterature();
        if (!run->mstextBlock.isEmpty()) {
            p.printArt += F8 + run->mstextBlock;
            p.pageArt += F7 + tagGeometry(run->mstextBlock) + F3;
            p.contents += F9;
        }
        // The page always has the experimental heading, while the print heading and the contents
        // entry wait for a preparation text.
        p.pageArt += F18;
        if (!run->exptlPrepBlock.isEmpty()) {
            p.printArt += F19 + run->exptlPrepBlock;
            p.pageArt += F21 + tagGeometry(run->exptlPrepBlock) + F3;
            p.contents += F20;
        }
        // The article's structure tables are in the page but hidden, and the print page does not
        // get them at all; the supporting structures further down are the ones shown.
        p.pageArt += F23 % run->articleStructures % F3;
        if (!run->exptlRefBlock.isEmpty()) {
            p.pageArt += F25 + F26 + tagGeometry(run->exptlRefBlock) + F3;
            p.contents += refinementEntry;
            // The print heading carries the anchor itself; the interactive one, built from F25 and
            // F26, has none.
            p.printArt += heading3 + "<a name=\"experimentalref\" href=\"#experimentalref\" ></a>Refinement" + heading3End +
                          "\n" + run->exptlRefBlock;
        }
        // The heading is visible here, so F29 with its hidden one cannot be used. Page and print
        // both write the anchored heading, and the block's own anchor is removed from each.
        p.pageArt += "<div id=\"computing_div\"><div id=\"computing_head_div\">" + computingHead + "</div>\n" +
                     underHeading(run->computingBlock) + F3;
        p.printArt += computingHead + "\n" + underHeading(run->computingBlock);
        p.contents += F30;
        endMatter(&p);
        figures(&p.pageArt, &p.printArt, &p.contents);
        // The supporting structures join the article, in print as well, and their entries go into
        // the single contents list.
        p.pageArt += F24 % run->supStructures % F3;
        p.contents += run->supStructureContents;
        printTableBorders(&run->supStructures);
        p.printArt += run->supStructures;
        // The supporting half of the page receives just title, authors and the experimental
        // heading.
        p.pageSup = F45 + run->titleBlock + F46 + run->supAuthorBlock + F3 + F47;
        // Closes the one list and both divs directly, since this mode has no second list to open
        // with F49.
        contentsBlock = F48 + p.contents + "</ul><br /></div></div>";
    }

    // The pages are megabytes long: each is put together in one piece, not
    // copied again with every part added.
    *pages =
        QStringList{QString(xhtmlDocumentType() % preprintPageHead(*run) % QLatin1String("<body>") % contentsBlock %
                            QLatin1String("<div id=\"contents\"><div id=\"article\">") % p.pageArt %
                            QLatin1String("</div><!-- endarticlediv --><div id=\"supplementary\">") % p.pageSup %
                            QLatin1String("</div><!-- endsupplementarydiv --></div><!-- endcontentsdiv "
                                          "--></body></html>")),
                    QString(QLatin1String("<html><body>") % p.printArt % QLatin1String("</body></html>")),
                    QString(QLatin1String("<html><body>") % p.printSup % QLatin1String("</body></html>"))};
}

// Holds the three numbered variants plus "X". The numbered ones are also listed in assemblePages,
// so a new numbered variant that shows these tables has to be added in both places.
bool cifPreprintsC::variantWithTablesC(const QString &variant)
{
    return variant == QLatin1String("CE") || variant == QLatin1String("EE") || variant == QLatin1String("CB") ||
           variant == QLatin1String("X");
}
