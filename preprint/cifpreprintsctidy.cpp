#include "preprint/cifpreprintsc.h"
#include "convert/pagetidy.h"

#include "common/qtpattern.h"
#include "convert/pageedit.h"

// The clean-up of the interactive pages, whose steps are those of
// cifPreprints::tidyHtml with a few of their own: the same pieces of the
// page (pageTidy), so that no step reaches into a value or across the end of
// a tag. Symbol spans already there are left alone, so a second tidy
// changes nothing; rows that share one pass do as in cifPreprints::tidyHtml.
QString cifPreprintsC::tidyHtmlC(const QString &input)
{
    using namespace pageTidy;
    // The steps written as patterns found nothing in a page with a
    // surrogate outside a pair, and so changed nothing of it.
    const bool patterns = qtPattern::searchable(input);
    pageEdit::page page(input);
    firstSteps(page, patterns, true);
    if (patterns)
        removeBackgrounds(page);
    tagsWritten(page, {{u"<br>", u"<br />"}, {u"<br/>", u"<br />"}, {u"<hr>", u"<hr />"}});
    // Each div tag on a line of its own; a second tidy must not add lines.
    if (patterns) {
        divisionLines(page, false, true);
        divisionLines(page, true, true);
    }
    symbolSteps(page, true);
    // Tables that have their layout style already keep it.
    if (patterns) {
        const QString layout = QStringLiteral("style=\"table-layout:fixed;\" ");
        tagStarts(page, u"<table ", QString(QStringLiteral("<table ") + layout), layout);
    }
    lastSteps(page, patterns, true);
    inText(page, {{{u"&shy;", u"&#173;"}}});
    inStyles(page, QStringLiteral("font-family:Standard Symbols l"), QStringLiteral("font-family:Times"));
    inStyles(page, QStringLiteral("font-family:Times"), QStringLiteral("font-family:'Times New Roman',Cosmetica;"));
    page.replaceRun(QStringLiteral("<span style=\"font-family:'Times New Roman',Cosmetica;\"><span class=\"symbol8784\">"),
                    QStringLiteral("<span style=\"font-family:Cosmetica;\"><span class=\"symbol8784\">"));
    return page.html();
}
