// The output path of the print preview: every page, on the screen, on a
// printer or in a PDF or PostScript file, is painted by printdocs through the
// preview's paint request.
#include "print/trovhtmx.h"

#include "common/filewrite.h"
#include "print/pdfdocinfo.h"
#include "print/pdfpagesize.h"
#include "print/printedfile.h"
#include "services/prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTextDocument>

namespace
{

struct PageScheme {
    QString pattern;
    QString head;
    bool continues;
};

// The page-number pattern and running head of a document by its type.
PageScheme pageScheme(const QString &type, const QString &runningHead)
{
    if (type == QLatin1String("art"))
        return {QStringLiteral("%p"), runningHead.isEmpty() ? QStringLiteral("structure report") : runningHead, false};
    if (type == QLatin1String("sup"))
        return {QStringLiteral("sup-%p"), QStringLiteral("supporting information"), false};
    if (type == QLatin1String("supx"))
        return {QStringLiteral("data-%p"), runningHead.isEmpty() ? QStringLiteral("data report") : runningHead, true};
    return {QString(), QString(), false};
}

// The printer's page in points as it was defined, not rounded to whole
// points as the PDF writer keeps it.
QSizeF definedPageSize(const QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QPageSize page = layout.pageSize();
    QSizeF size = page.definitionUnits() == QPageSize::Point ? page.definitionSize()
                                                              : page.size(QPageSize::Millimeter) * 72 / 25.4;
    if (layout.orientation() == QPageLayout::Landscape)
        size.transpose();
    return size;
}

// The name under which an export writes: the name chosen, made to say the
// kind of file written (suffixes: the export's own, the first the one it
// adds). A name with another kind's suffix has it replaced; a name with no
// suffix, or with a dot that names no kind, has the export's added.
QString exportName(const QString &chosen, const QStringList &suffixes)
{
    const QString suffix = QFileInfo(chosen).suffix();
    if (suffixes.contains(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return chosen;
    // Only a suffix of another kind this dialog writes is changed: a name
    // with a suffix of its own ("x.doc" for an RTF) is the user's choice.
    static const QStringList kinds{QStringLiteral("pdf"), QStringLiteral("ps"), QStringLiteral("rtf"),
                                   QStringLiteral("htm"), QStringLiteral("html")};
    if (kinds.contains(suffix, Qt::CaseInsensitive))
        return chosen.left(chosen.size() - suffix.size() - 1) + suffixes.first();
    return suffix.isEmpty() ? chosen + suffixes.first() : chosen;
}

} // namespace

void trovHtmX::printdocs(QList<QTextDocument *> docs, QPrinter *printer)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // All are laid out before any is painted: the threads that lay them out
    // rest while a page is painted.
    readyDocs(docs, printer, &painter);
    int carriedLines = 0;
    int carriedPages = 0;
    for (int i = 0; i < docs.size(); ++i) {
        QTextDocument *doc = docs.at(i);
        const int columns = doc->property("pagecols").toInt();
        const QString type = doc->property("doctype").toString();
        const PageScheme scheme = pageScheme(type, doc->property("runninghead").toString());
        int pageCounter = scheme.continues ? carriedPages : 0;
        int lineNumber = lineNumbering == -1 ? -1 : 0;
        if (lineNumbersAction->isChecked())
            lineNumber = 0;
        if (i >= 2 && lineNumber == 0)
            lineNumber = carriedLines;
        painter.save();
        printX(doc, printer, &painter, columns, scheme.head, scheme.pattern, QString(), &lineNumber, &pageCounter);
        painter.restore();
        if (lineNumber > 0)
            carriedLines = lineNumber;
        carriedPages = pageCounter;
        if (i < docs.size() - 1)
            printer->newPage();
    }
    painter.end();
}

void trovHtmX::printPreview(QPrinter *target)
{
    printdocs(printedDocs(), target);
}

QList<QTextDocument *> &trovHtmX::printedDocs()
{
    QList<QTextDocument *> &docs = layoutColumns == 2 ? twoColumnDocs : oneColumnDocs;
    readDocuments(docs);
    return docs;
}

void trovHtmX::_q_print()
{
    if (printer->outputFormat() != QPrinter::NativeFormat) {
        // Qt prints PDF only: a file printer is a PDF printer here.
        exportPrinted(QCoreApplication::translate("QPrintPreviewDialog", "Export to PDF"), false);
        return;
    }
    if (prompter::instance()->exec(printDialog) != QDialog::Accepted)
        return;
    // The print dialog prints to a file in PDF only: a file it names as
    // PostScript is made PostScript, and any other gets its ".pdf".
    const QString file = printer->outputFileName();
    if (printer->outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        preview->print();
        return;
    }
    const bool postScript = QFileInfo(file).suffix().compare(QLatin1String("ps"), Qt::CaseInsensitive) == 0;
    if (!printToFile(postScript ? file : exportName(file, {QStringLiteral(".pdf")}), postScript))
        prompter::instance()->warning(this, QStringLiteral("Kestrow"), lastError);
}

void trovHtmX::exportPdf()
{
    exportPrinted(QStringLiteral("Export PDF"), false);
}

void trovHtmX::exportPs()
{
    // Qt prints no PostScript, so the preview's PostScript output has a
    // command of its own; its file dialog is the one printing to a
    // PostScript file would show.
    exportPrinted(QCoreApplication::translate("QPrintPreviewDialog", "Export to PostScript"), true);
}

void trovHtmX::exportPrinted(const QString &title, bool postScript)
{
    const QString suffix = postScript ? QStringLiteral(".ps") : QStringLiteral(".pdf");
    const QString name = askFileName(title, {suffix}, QLatin1Char('*') + suffix);
    if (!name.isEmpty() && !printToFile(name, postScript))
        prompter::instance()->warning(this, QStringLiteral("Kestrow"), lastError);
    printer->setOutputFormat(QPrinter::NativeFormat);
}

QString trovHtmX::askFileName(const QString &title, const QStringList &suffixes, const QString &filter)
{
    const QString chosen = prompter::instance()->saveFileName(this, title, basePath + suffixes.first(), filter);
    if (chosen.isEmpty())
        return chosen;
    const QString name = exportName(chosen, suffixes);
    // The file dialog asked about replacing the file chosen, not this one.
    if (name != chosen && QFileInfo::exists(name) &&
        !prompter::instance()->yesNo(this, QMessageBox::Question, QStringLiteral("Kestrow"),
                                     QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name)))
        return QString();
    return name;
}

bool trovHtmX::exportPdfFile(QString const &fileBase, QList<int> &outputFlags, QStringList const &outputNames)
{
    return exportFiles(fileBase, outputFlags, outputNames, false);
}

bool trovHtmX::exportPsFile(QString const &fileBase, QList<int> &outputFlags, QStringList const &outputNames)
{
    return exportFiles(fileBase, outputFlags, outputNames, true);
}

bool trovHtmX::exportFiles(QString const &fileBase, QList<int> &outputFlags, QStringList const &outputNames,
                           bool postScript)
{
    QStringList suffixes{QStringLiteral("_papsup"), QStringLiteral("_paper"), QStringLiteral("_sup")};
    for (int k = 0; k < qMin(3, outputNames.size()); ++k)
        suffixes[k] = outputNames.at(k);
    const QString extension = postScript ? QStringLiteral(".ps") : QStringLiteral(".pdf");

    QList<QTextDocument *> &docs = printedDocs();
    const QList<QTextDocument *> all = docs;
    QTextDocument *paper = all.value(0);
    QTextDocument *supplement = all.value(2);
    // A missing document is left out, so the paper alone still prints.
    const auto present = [](std::initializer_list<QTextDocument *> list) {
        QList<QTextDocument *> result;
        for (QTextDocument *doc : list) {
            if (doc)
                result.append(doc);
        }
        return result;
    };
    const QList<QTextDocument *> contents[3] = {present({paper, supplement}), present({paper}),
                                                present({supplement})};
    // Every file that could not be written is said, not only the last.
    QStringList errors;
    for (int k = 0; k < 3; ++k) {
        const int flag = outputFlags.value(k, 0);
        if (flag <= 0)
            continue;
        docs = contents[k];
        const QString target = flag == 1 ? fileBase + suffixes.at(k) + extension : suffixes.at(k);
        const fileWrite::Named named =
            flag == 1 && namesOfTheProgram ? fileWrite::Named::ByProgram : fileWrite::Named::ByUser;
        if (!printToFile(target, postScript, named))
            errors.append(lastError);
    }
    lastError = errors.join(QLatin1Char('\n'));
    const bool ok = errors.isEmpty();
    docs = all;
    printer->setOutputFormat(QPrinter::NativeFormat);
    return ok;
}

bool trovHtmX::printToFile(const QString &target, bool postScript, fileWrite::Named named)
{
    const auto paint = [this]() { preview->print(); };
    const QString error = printedFile::pdf(printer, target, paint, named, [&](const QString &pdf) {
        // Qt writes the page in whole points and records no author: both are
        // set afterwards. A PDF without them is whole all the same, so a
        // failure here is no error.
        pdfPageSize::write(pdf, definedPageSize(*printer));
        if (!paperTitle.isEmpty() || !paperAuthor.isEmpty())
            pdfDocInfo::write(pdf, paperTitle, paperAuthor);
        return postScript ? postScriptOf(pdf, target, named) : fileWrite::replace(pdf, target, named);
    });
    if (!error.isEmpty())
        lastError = QStringLiteral("Cannot write file %1:\n%2.").arg(target, error);
    return error.isEmpty();
}

QString trovHtmX::postScriptOf(const QString &pdf, const QString &target, fileWrite::Named named)
{
    // Qt prints no PostScript: pdftops turns the PDF into it. It writes into
    // a pipe, and the file is written from there as every file is, each
    // write checked: pdftops itself ends with status 0 after writes that a
    // full disk refused.
    QProcess pdftops;
    QString failure;
    const auto failed = [&pdftops, &failure](const QString &why) {
        failure = QStringLiteral("pdftops failed: ") + why +
                  QString::fromLocal8Bit(pdftops.readAllStandardError()).trimmed();
        return false;
    };
    const auto produce = [&](QIODevice *file) {
        pdftops.start(QStringLiteral("pdftops"), {pdf, QStringLiteral("-")});
        if (!pdftops.waitForStarted(60000))
            return failed(pdftops.errorString());
        QByteArray tail;
        for (;;) {
            const QByteArray chunk = pdftops.readAllStandardOutput();
            if (file->write(chunk) != chunk.size()) {
                pdftops.kill();
                pdftops.waitForFinished(60000);
                return false;
            }
            tail = chunk.size() >= 64 ? chunk.right(64) : (tail + chunk).right(64);
            if (pdftops.state() == QProcess::NotRunning)
                break;
            if (!pdftops.waitForReadyRead(60000) && pdftops.state() != QProcess::NotRunning) {
                pdftops.kill();
                pdftops.waitForFinished(60000);
                return failed(QStringLiteral("it did not finish. "));
            }
        }
        if (pdftops.exitStatus() != QProcess::NormalExit || pdftops.exitCode() != 0)
            return failed(QStringLiteral("exit status %1. ").arg(pdftops.exitCode()));
        // A whole PostScript file ends with its end-of-file comment.
        if (!tail.contains("%%EOF"))
            return failed(QStringLiteral("its output is incomplete. "));
        return true;
    };
    const QString error = fileWrite::produced(target, produce, named);
    return failure.isEmpty() ? error : failure;
}
