#ifndef KESTROW_PRINT_PRINTTIDY_H
#define KESTROW_PRINT_PRINTTIDY_H

#include "convert/pageedit.h"

// The steps of the print-ready builder's clean-up before printing
// (trovHtm::tidyHtml), each one pass over the pieces of a page that holds
// CIF text: what a step changes of the program's own markup is what its
// pattern over the whole page changed, but it changes text only as text,
// tags only as tags and a value only where the step owns it (a picture's
// width and address, a style's whole declaration), and never reaches into
// another value or across the end of a tag.
namespace printTidy
{

using pageEdit::page;

// A picture address that runs through an equation picture folder
// (".../teximages/x.png") names it beside the page ("./teximages/x.png"),
// from where the print documents read it; only a src value changes.
void picturesBesideThePage(page &html);
// The white space between the end of a row and the next row's start, and
// between the end of a cell and the next cell's start, goes.
void blanksBetweenRowsAndCells(page &html);
// A picture's width in pixels ("120px") becomes the number that Qt's
// reader takes for a width.
void pixelWidthsAsNumbers(page &html);
// The query that kept a browser from a cached copy of a picture
// ("a.png?nocache=12") leaves its address.
void addressesWithoutNoCache(page &html);
// What a printed paper leaves out, in this order: the parts that are not
// for the RTF (from the comment " NOT RTF " through " /NOT RTF "), the
// contents list (its division through the first division's end), every
// comment, and the links to the top (their span through the first span's
// end).
void partsLeftOut(page &html);
// Every prime of the text, an apostrophe before no small letter or a prime's
// reference, as a prime in a span of Times.
void primesInTimes(page &html);
// Only links to outside pages (an address with "http:") stay links: every
// other link start goes with the first link end behind it, and what they
// enclosed stays.
void linksToOutsidePagesOnly(page &html);
// The first id of an element, written id="..." with a value, becomes its
// data attribute (data="id_..."), so that the print document finds no
// anchor in it.
void idsAsData(page &html);
// A rule inside preformatted text ends the text before it and starts it
// again behind it, since a rule cannot stand inside it.
void rulesOutOfPreformatted(page &html);
// A symbol alone in a Times span inside a table cell loses the span: the
// cells print in Times already, and a span of its own is a text run of its
// own for every signed number of a long table.
void cellSymbolsUnwrapped(page &html);

} // namespace printTidy

#endif
