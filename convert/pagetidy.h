#ifndef KESTROW_CONVERT_PAGETIDY_H
#define KESTROW_CONVERT_PAGETIDY_H

#include "convert/pageedit.h"
#include "convert/textsearch.h"

#include <QString>

#include <functional>
#include <initializer_list>

// The steps of the preprint pages' clean-ups (cifPreprints::tidyHtml and
// cifPreprintsC::tidyHtmlC) and of the print's (trovHtm::tidyHtml, whose
// own steps are in print/printtidy.h), each one pass over the pieces of a
// page that holds CIF text: what a step changes of the program's own markup
// is what its pattern over the whole page changed, but it changes text only
// as text and tags only as tags, and never reaches into an attribute's
// value or across the end of a tag.
namespace pageTidy {

using pageEdit::page;

// Rows of textSearch::replaceEach, applied to the page's text; each list of
// rows one pass after the other (in one walk over the page).
using rows = std::initializer_list<textSearch::Row>;
void inText(page &html, std::initializer_list<rows> passes);
// Every tag written exactly as a row's search becomes its replacement (a
// tag, or nothing where it is empty).
void tagsWritten(page &html, std::initializer_list<textSearch::Row> rows);
// Every start tag that begins with `start` begins with `replacement`
// instead, but one that goes on with `unless` where that is given.
void tagStarts(page &html, QStringView start, QStringView replacement, QStringView unless = {});
// Every start tag that the pattern (Qt's syntax) matches as a whole
// becomes the text given, or goes where it is empty.
void tagsMatching(page &html, const QString &pattern, const QString &text);
// The background attribute of every start tag, bgcolor="..." with a value,
// goes with the white space before it.
void removeBackgrounds(page &html);
// Every reference to the character of each number in the text gets the
// span of its symbol class, but one that stands right behind the span's
// start tag already (and, with closed, also right before its end tag).
void wrapSymbols(page &html, std::initializer_list<int> numbers, bool closed);
// A line feed before and after every start tag of a division ("<div...")
// or, with ends, every "</div>"; with replace, the line feeds that stood
// right beside each such tag go first.
void divisionLines(page &html, bool ends, bool replace);
// A macron before a digit, as a reference or in its symbol span, becomes an
// overline over the digit.
void overlineDigits(page &html);
// Every element of the tag that holds nothing but white space becomes one
// blank.
void blankEmptyElements(page &html, const char *tag);
// In the style attributes of the tags, every declaration that is the
// search, whole, replaced; one that goes on behind it (a longer font
// family) stays.
void inStyles(page &html, const QString &search, const QString &replacement);
// In the style attributes of the start tags at the places, each value that
// edit changes (true) written anew in double quotes.
void inStyleValues(page &html, const QVector<int> &places, const std::function<bool(QString *value)> &edit);
// The page with the symbol-font spans' family, "font-family:Standard
// Symbols l", replaced by the declaration in the style attributes of its
// tags: the same words in its text or in another attribute stay.
QString withSymbolFont(const QString &html, const QString &declaration);

// The runs of steps that both clean-ups share, in their order; closed as
// for wrapSymbols, patterns false for a page in which the pattern engine
// found nothing (it holds a surrogate outside a pair).
// - Spacer references, link and CIF tags, spacer pictures, the first
//   symbols and their references.
void firstSteps(page &html, bool patterns, bool closed);
// - The angle brackets' and minus-or-plus' spans, and the references of
//   operators and units; a plain table's width.
void symbolSteps(page &html, bool closed);
// - Overlines, the spans of the last symbols, the blanks beside italics and
//   bold (cifToHtm::cleanupPage), the cedillas.
void lastSteps(page &html, bool patterns, bool closed);

} // namespace pageTidy

#endif
