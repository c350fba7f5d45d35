#ifndef KESTROW_PRINT_PDFPAGESIZE_H
#define KESTROW_PRINT_PDFPAGESIZE_H

#include <QSizeF>
#include <QString>

// The page size of a PDF written by Qt's printer. The printer keeps a
// page's size in whole points, so the journal's page of 609.7 x 793.7 pt
// comes out as 610 x 794. This gives every page the size itself, its top
// edge where it was (the printer places the content from the top), as an
// incremental update of the file.
namespace pdfPageSize
{
// Sets every page of the PDF at path to size (in points). False, with the
// file unchanged, when it cannot be read or written or holds no trailer of
// the classic form Qt writes.
bool write(const QString &path, const QSizeF &size);
} // namespace pdfPageSize

#endif
