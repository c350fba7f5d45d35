/*
 * Prints a PDF into a temporary file beside the target and puts it in place only after the checks
 * on printer and file succeed. A dialog's print goes the same way if it is a PDF with a file name,
 * and is otherwise painted directly.
 */
#include "print/printedfile.h"

#include "common/filewrite.h"
#include "print/pdfdocinfo.h"
#include "services/prompter.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

namespace printedFile
{

QString pdf(QPrinter *printer, const QString &target, const std::function<void()> &paint, fileWrite::Named named,
            const std::function<QString(const QString &)> &finish)
{
    QTemporaryFile printed(fileWrite::besideTemplate(target, named));
    if (!printed.open())
        return printed.errorString();
    // Only the name is needed from here, as the printer opens the file itself. On an early return
    // the temporary file is removed by its destructor.
    printed.close();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printed.fileName());
    paint();
    // Set back before the result is judged, so that on failure too the printer names the target,
    // not the temporary file.
    printer->setOutputFileName(target);
    if (printer->printerState() == QPrinter::Error || !pdfDocInfo::whole(printed.fileName()))
        // The printer does not say why: the disk does.
        return fileWrite::unfinished(printed.fileName(),
                                     QStringLiteral("the printed file is incomplete (is the disk full?)"));
    const QString failed = finish ? finish(printed.fileName()) : fileWrite::replace(printed.fileName(), target, named);
    // Once it has taken target's place, the name is no longer the file's.
    if (!QFileInfo::exists(printed.fileName()))
        printed.setAutoRemove(false);
    return failed;
}

void asked(QPrinter *printer, QWidget *parent, const std::function<void()> &paint)
{
    const QString target = printer->outputFileName();
    if (printer->outputFormat() != QPrinter::PdfFormat || target.isEmpty()) {
        paint();
        return;
    }
    const QString failed = pdf(printer, target, paint);
    if (!failed.isEmpty())
        prompter::instance()->warning(parent, QStringLiteral("Kestrow"),
                                      QStringLiteral("Cannot write file %1:\n%2.").arg(target, failed));
}

} // namespace printedFile
