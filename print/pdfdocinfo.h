#ifndef KESTROW_PRINT_PDFDOCINFO_H
#define KESTROW_PRINT_PDFDOCINFO_H

#include <QString>

// The document information of a PDF file (the title and author that PDF
// readers show and search by). Qt's PDF writer records a title but no
// author, so the information is written afresh as an incremental update:
// the file's own bytes stay as they are and a new information dictionary,
// cross-reference section and trailer are appended, which every PDF reader
// takes in place of the old ones.
namespace pdfDocInfo
{
// Sets the title and author of the PDF at path; an empty text leaves that
// entry out. False, with the file unchanged, when the file cannot be read
// or written or holds no trailer of the classic form Qt writes.
bool write(const QString &path, const QString &title, const QString &author);

// Whether the file at path holds a whole PDF: one cut short by a full disk
// lacks the end-of-file marker that the writer writes last.
bool whole(const QString &path);
} // namespace pdfDocInfo

#endif
