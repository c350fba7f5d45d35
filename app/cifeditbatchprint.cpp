// The print-ready export of the batch window ("-htmcoPdf", "-htmcoPs",
// "-htmcoX"), called by the dispatcher in cifeditbatch.cpp: the interactive
// page of the paper, its body on standard output and, for the first two, the
// printed paper with its supporting information in the CIF's folder.
#include "app/cifedit.h"

#include "print/trovhtmx.h"

#include <QCoreApplication>

namespace
{

// The cover that the print preview keeps between the paper and its
// supporting information.
QString supplementCover()
{
    return QStringLiteral("<br />").repeated(15) +
           QStringLiteral("<p style=\"font-family:Optima,Cosmetica;font-size:20pt;\"><b>supporting information</b></p>");
}

} // namespace

void cifedit::batchPrintReady(const QString &option)
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        batchFail(option + QStringLiteral(": the journal code (such as C) is missing after the CIF"));
        return;
    }
    const QString code = arguments.at(3);
    const QString pageName = batchPaperMaterial(true);

    QString extra;
    const QStringList pages = getPreprintHtmlC(QStringLiteral("gui") + code, pageName, QString(), &extra);
    const QString page = pages.value(0);
    if (option != QLatin1String("-htmcoX")) {
        // The printed documents pass the guard as the print document's HTML.
        const QString paper = guardedPage(pages.value(1), pageGuard::Exit::Print);
        const QString supplement = guardedPage(pages.value(2), pageGuard::Exit::Print);
        const bool withSupplement = !printPartEmpty(supplement);
        // Without supporting information the paper is printed alone: an
        // empty third document would end the file with a blank page.
        const QStringList parts =
            withSupplement ? QStringList{paper, supplementCover(), supplement} : QStringList{paper};
        // Never shown; the window deletes it with itself.
        auto *preview = new trovHtmX(parts, QStringLiteral("Kestrow"), page, this, batchCifFolder);
        logBoundedPrint(preview->boundedNotes);
        connect(preview, &trovHtmX::printNote, this, [this](const QString &note) { logBoundedPrint({note}); });
        connect(preview, &trovHtmX::boundedNote, this, [this](const QString &note) { logBoundedPrint({note}); });
        // The printed files have names of the program's beside the CIF.
        preview->namesOfTheProgram = true;
        if (arguments.contains(QStringLiteral("linenos")))
            preview->lineNumbering = 1;
        if (arguments.contains(QStringLiteral("twocols")))
            preview->layoutColumns = 2;
        QList<int> flags{1};
        if (withSupplement)
            flags << 1 << 0;
        const QStringList suffixes{QString(), QStringLiteral("_art")};
        const QString base = batchCifFolder + QStringLiteral("/folioview");
        const bool written = option == QLatin1String("-htmcoPs") ? preview->exportPsFile(base, flags, suffixes)
                                                                 : preview->exportPdfFile(base, flags, suffixes);
        if (!written)
            batchFail(preview->error());
    }

    // The body alone, with the blocks' script data at its start: the page
    // that shows it brings its own head.
    QString body = page;
    const int at = body.lastIndexOf(QLatin1String("<body>"));
    if (at >= 0)
        body = QStringLiteral("<body>") + extra + body.mid(at + 6);
    batchWrite(guardedPage(body, pageGuard::Exit::Page));
}
