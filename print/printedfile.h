#ifndef KESTROW_PRINT_PRINTEDFILE_H
#define KESTROW_PRINT_PRINTEDFILE_H

#include "common/filewrite.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Printing into a file, a PDF, as every file the program writes is written:
// the printer prints into a new file beside the target, which takes the
// target's place only once it is whole (through a link to the linked file,
// which keeps its permissions and owner). A full disk or a failed print
// leaves an earlier file as it was.
namespace printedFile
{

// Prints with paint through printer, made a PDF printer, into a new file
// beside target. finish, when given, has the whole new file (its name) put
// in target's place or target made from it; otherwise the file itself
// takes target's place. Empty, or the reason why target is not written.
// A target whose name the program chose (named ByProgram) gets the new
// file in place of a link found there, never through it.
QString pdf(QPrinter *printer, const QString &target, const std::function<void()> &paint,
            fileWrite::Named named = fileWrite::Named::ByUser,
            const std::function<QString(const QString &printed)> &finish = {});

// What a print dialog asked of printer: a print on a printer, or into the
// file it names, written as pdf writes it. A file that cannot be written is
// said in a message over parent.
void asked(QPrinter *printer, QWidget *parent, const std::function<void()> &paint);

} // namespace printedFile

#endif
