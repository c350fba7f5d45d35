// Printing the preprint: the print preview opened on the journal's printed
// documents of the open paper, or on the comparison table with its geometry
// page while such a table is the work in hand. Printing, PDF, PostScript,
// HTML and RTF are then the preview's; "Export PDF" runs the preview's PDF
// export without showing it.
#include "app/cifedit.h"

#include "common/textescape.h"
#include "convert/ciftohtm.h"
#include "convert/pagetidy.h"
#include "dialogs/logform.h"
#include "print/trovhtmx.h"
#include "services/cifeditsettings.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QRegExp>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

namespace
{

// The arguments of the page script's cifitem call, as written in a double-
// quoted onclick attribute: a block or data name, whatever it holds, stays
// one string of the call.
QString cifitemArgument(const QString &htmlName)
{
    QString script = textEscape::scriptString(cifToHtm::datablockIdFromHtm(htmlName));
    script.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return textEscape::htmlAttribute(script);
}

// The first capture of pattern in html (minimal matching) as plain text.
QString plainCapture(const QString &html, const QString &pattern)
{
    QRegExp found(pattern);
    found.setMinimal(true);
    if (found.indexIn(html) < 0)
        return QString();
    QString part = found.cap(1);
    QRegExp marker(QStringLiteral("<span class=\"(fnmarker|affmarker)\">.*</span>"));
    marker.setMinimal(true);
    part.remove(marker);
    part.remove(QRegExp(QStringLiteral("<sup>[^<]*</sup>")));
    // The hyphenation points of chemical names are no part of the name.
    return QTextDocumentFragment::fromHtml(part).toPlainText().remove(QChar(0x00AD)).simplified();
}

// The printed files carry the paper's title and authors, named by the
// title and author blocks of the printed paper.
void nameThePaper(trovHtmX *preview, const QString &article)
{
    if (preview->paperTitle.isEmpty())
        preview->paperTitle = plainCapture(article, QStringLiteral("<div class=\"trovtitle\">\\s*<p class=\"heading1\">(.*)</p>"));
    if (preview->paperAuthor.isEmpty()) {
        QString authors = plainCapture(article, QStringLiteral("<div class=\"trovauthors\">(.*)</div>"));
        authors.remove(QLatin1Char('*'));
        preview->paperAuthor = authors.replace(QLatin1String(" ,"), QLatin1String(",")).simplified();
    }
    preview->printer->setDocName(preview->paperTitle);
}

} // namespace

cifedit::PaneText cifedit::paneText()
{
    return {cifDocument->toRawText(), cifDocument->isModified(), windowTitle()};
}

void cifedit::putPaneStateBack(const PaneText &state)
{
    // What a build writes into the CIF (the blocks' identifiers) is the
    // CIF's own from then on, saved with it, and marks it modified. Only
    // where the text is as it was do the flag and the title go back: the
    // build's work on the document may have shown "(saved)" for nothing.
    if (cifDocument->toRawText() != state.text)
        return;
    if (!state.modified)
        cifDocument->setModified(false);
    setWindowTitle(state.title);
}

bool cifedit::printPartEmpty(const QString &part)
{
    // The page builder marks even an empty part with its document kind.
    QString content = part;
    content.remove(QRegularExpression(QStringLiteral("<!--.*-->"), QRegularExpression::DotMatchesEverythingOption |
                                                                       QRegularExpression::InvertedGreedinessOption));
    return content.trimmed().isEmpty();
}

QString cifedit::journalModeName() const
{
    if (modeE)
        return QStringLiteral("guiE");
    if (modeCPlus)
        return QStringLiteral("guiG");
    if (modeCE)
        return QStringLiteral("guiCE");
    if (modeEE)
        return QStringLiteral("guiEE");
    if (modeEX)
        return QStringLiteral("guiX");
    if (modeCB)
        return QStringLiteral("guiCB");
    return QStringLiteral("guiC");
}

void cifedit::htmfilePrint()
{
    if (currentFile.isEmpty())
        return explain(tr("Print the preprint (to printer or PDF, HTML, RTF)"));
    logWindow->delMessages();
    logWindow->show();
    makePrintPreview()->show();
}

trovHtmX *cifedit::makePrintPreview()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    preprintEditable = false;
    QStringList documents;
    QString page;
    if (comparisonTableView) {
        documents = keepingPaneState([&]() { return comparisonPrintDocuments(&page); });
    } else if (mmCifView) {
        // A macromolecular paper prints as its own page.
        page = keepingPaneState([&]() { return macromolecularPrintPage(); });
        documents << page;
    } else {
        const QStringList pages = keepingPaneState([&]() {
            return getPreprintHtmlC(journalModeName(), currentFile.left(currentFile.size() - 4) + QStringLiteral(".htm"),
                                    QString(), nullptr);
        });
        page = pages.value(0);
        documents << pages.value(1);
        if (!printPartEmpty(pages.value(2)))
            documents << pages.value(2);
    }
    QApplication::restoreOverrideCursor();
    // The documents name the equation images by their files, so that the
    // preview's exports (RTF, HTML) carry them as they carry the figures.
    for (QString &document : documents)
        document = guardedPage(withEquationFiles(document), pageGuard::Exit::Print);
    auto *dialog = new trovHtmX(documents, currentFile, guardedPage(withEquationFiles(page), pageGuard::Exit::Page), this,
                                QFileInfo(currentFile).absolutePath());
    logBoundedPrint(dialog->boundedNotes);
    connect(dialog, &trovHtmX::printNote, this, [this](const QString &note) { logBoundedPrint({note}); });
    connect(dialog, &trovHtmX::boundedNote, this, [this](const QString &note) { logBoundedPrint({note}); });
    dialog->paperImages = paperImageFiles() + equationImageFiles();
    connect(dialog, &trovHtmX::exportNote, this, [this](const QString &note) { logmsg(note.toHtmlEscaped(), 2); });
    nameThePaper(dialog, documents.value(0));
    preprintEditable = true;
    return dialog;
}

QString cifedit::macromolecularPrintPage()
{
    QString page = getMMCifPreprint(QStringList());
    page.replace(QLatin1String("cellpadding=5"), QLatin1String("cellpadding=\"5\""));
    page.replace(QLatin1String("<br>"), QLatin1String("<br />"));
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title> </title>\n"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"./preview.css\" />\n"
                          "</head>\n<body>\n") +
           page + QStringLiteral("\n</body>\n</html>\n");
}

QStringList cifedit::comparisonPrintDocuments(QString *wholePage)
{
    exportMode = true;
    exportSymbolImages = false;
    QString table = getDataCompareTable(0, QStringList(), QString(), QStringList(), 0, -1);
    QString geometry = getGeomCompareHtm(QStringLiteral("HTM"));
    const QRegularExpression rowStart(QStringLiteral("<tr [^>]+>"));
    table.replace(rowStart, QStringLiteral("<tr>"));
    geometry.replace(rowStart, QStringLiteral("<tr>"));
    QString page = table + QStringLiteral("<br>") + geometry;

    // The printed documents carry no links at all.
    for (QString *document : {&table, &geometry}) {
        for (const char *pattern : {"<CIF [^>]+>", "<[Aa] [^>]+>", "</[Aa]>"})
            document->remove(QRegularExpression(QLatin1String(pattern)));
        document->remove(QStringLiteral("</CIF>"));
    }

    // The page's links to CIF items call the page script with the block
    // and the data name.
    page.replace(QRegularExpression(QStringLiteral("<CIF( [^>]+>)")), QStringLiteral("<a\\1"));
    page.replace(QLatin1String("</CIF>"), QLatin1String("</a>"));
    page.replace(QLatin1String("<A "), QLatin1String("<a "));
    page.replace(QLatin1String("</A>"), QLatin1String("</a>"));
    for (const Cifblock &block : qAsConst(datablocks)) {
        QRegExp link(QStringLiteral("<a\\s+href=\"(") + cifToHtm::datablockIdInLinks(block.name) +
                     QStringLiteral(")\\s+([^\"]+)\"[^>]*>"));
        link.setMinimal(true);
        const QString blockId = cifToHtm::datablockIdToHtm(block.name);
        for (int at = 0; (at = link.indexIn(page, at)) >= 0;) {
            const QString item =
                QStringLiteral("<a class=\"cifitem\" name=\"cifitem\" onclick=\"cifitem('%1', '%2', this);return "
                               "false;\" title=\"%3 %4\">")
                    .arg(cifitemArgument(blockId), cifitemArgument(link.cap(2)), blockId, link.cap(2));
            page.replace(at, link.matchedLength(), item);
            at += item.size();
        }
    }
    page.replace(QRegularExpression(QStringLiteral("<tr[^>]+>")), QStringLiteral("<tr>"));
    page = pageTidy::withSymbolFont(page, QStringLiteral("font-family:'Nimbus Roman No9 L', 'Standard Symbols L', 'Standard Symbols l', Times"));
    page = cifPreprints::tidyHtml(page);
    page.replace(QRegularExpression(QStringLiteral("&(?!#\\d\\d|amp|lt;|gt;|quot;)")), QStringLiteral("&amp;"));
    *wholePage = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                                "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en-US\" xml:lang=\"en-US\">\n"
                                "<head>\n<title> </title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"") +
                 textEscape::htmlAttribute(QStringLiteral("http://") + cifeditSettings::previewhost() +
                                           QStringLiteral("/css/preview.css")) +
                 QStringLiteral("\" />\n</head><body>") + page + QStringLiteral("</body></html>");
    exportMode = false;
    return {table, geometry};
}

void cifedit::makePdf()
{
    if (currentFile.isEmpty())
        return explain(tr("Export the Preprint as a PDF document"));
    // The PDF of the print preview, made by its own export without showing
    // the preview.
    const std::unique_ptr<trovHtmX> preview(makePrintPreview());
    preview->exportPdfAction->trigger();
}
