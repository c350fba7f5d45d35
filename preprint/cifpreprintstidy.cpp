// The clean-up of preview HTML into the fixed form that the exported page,
// its RTF, the printed page and the batch pages are made from. The steps run
// in a fixed order and later steps see what earlier ones wrote, so the order
// is part of the behaviour. The page already holds CIF text: every step
// edits its pieces (pageTidy), text as text and tags as tags, so that no
// step reaches into a value or across the end of a tag.
#include "preprint/cifpreprints.h"
#include "convert/pagetidy.h"

#include "common/qtpattern.h"
#include "convert/pageedit.h"

// Rows that share one pass over the text give what they gave one pass
// after the other: a character reference ("&deg;") holds no "&" or ";" but
// at its ends, so its match runs from an "&" to the first ";" behind it;
// two different references never overlap, and a replacement that is itself
// a reference, or characters that no later search holds (" "), completes no
// later match. Rows of tags compare whole tags, which never overlap.
QString cifPreprints::tidyHtml(const QString &html)
{
    using namespace pageTidy;
    // The steps written as patterns found nothing in a page with a
    // surrogate outside a pair, and so changed nothing of it.
    const bool patterns = qtPattern::searchable(html);
    pageEdit::page page(html);
    firstSteps(page, patterns, false);
    removeBackgrounds(page);
    tagsWritten(page, {{u"<br>", u"<br />"}, {u"<br/>", u"<br />"}, {u"<hr>", u"<hr />"}});
    if (patterns)
        divisionLines(page, false, false);
    divisionLines(page, true, false);
    symbolSteps(page, false);
    tagStarts(page, u"<table ", u"<table style=\"table-layout:fixed\" ");
    lastSteps(page, patterns, false);
    if (patterns) {
        for (const char *tag : {"sub", "sup", "b", "i"})
            blankEmptyElements(page, tag);
    }
    return page.html();
}
