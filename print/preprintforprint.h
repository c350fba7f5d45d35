#ifndef KESTROW_PRINT_PREPRINTFORPRINT_H
#define KESTROW_PRINT_PREPRINTFORPRINT_H

#include <QString>

class QTextDocument;

// The paper as it is printed: the editable preprint without what is only
// there to edit it (the coloured heading bars with their info, add, move and
// delete links, the "(type here to add)" places, the notes on parts not
// available yet, spelling and citation marks, shaded table cells), laid out
// as one column of paragraphs and tables for the print preview's paginator:
//
// - a heading bar becomes a heading paragraph in print style, dropped with
//   its section when the section holds nothing to print;
// - a one-cell table (a table caption or footnote) becomes paragraphs;
// - a heading or caption stays with what follows it, a table's footnote
//   with the table (the page-break policies the paginator keeps together).
//
// The preprint's frames name what the copy needs through their "className"
// property: "papertype" (the label of the paper type, which becomes the
// running head instead of a line of the paper), "title" and "authors"
// (which give the printed file its title and author).
class preprintForPrint
{
public:
    // The print HTML of the preprint, with the running-head and document-type
    // markers the print preview reads, the paper's title as the HTML title
    // and its authors in an "author" meta element. The preprint is not
    // changed.
    static QString html(const QTextDocument *preprint);

    // The program's own pictures of controls (info, add, move, delete): an
    // image under the program's "images" folder or in the built-in
    // resources. Symbols, equations and figures live elsewhere.
    static bool controlImage(const QString &imageName);
};

#endif
