// Export of the preprint into a file the user names: RTF through the
// program's one HTML-to-RTF converter, and a stand-alone HTML page with the
// symbol images beside it when the user wants them.
#include "app/cifedit.h"

#include "common/filewrite.h"
#include "common/textescape.h"
#include "dialogs/logform.h"
#include "print/exportimages.h"
#include "convert/pagetidy.h"
#include "print/trovhtmx.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegExp>
#include <QSaveFile>

#include <memory>

namespace
{

const char hyphenLine[] = "--------------------------------------------------------------------------";

// Copies the symbol images of one folder that the target lacks; an image
// that cannot be copied leaves the page as it is, with that image missing.
// The names are the program's, often in the CIF's folder: a link found
// under one is replaced, never written through.
void copySymbolImages(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String(".png")) && !QFileInfo::exists(to + name))
            fileWrite::copy(source.filePath(name), to + name, fileWrite::Named::ByProgram);
    }
}

} // namespace

void cifedit::addExportActions()
{
    exportRtfAction = new QAction(tr("Export RTF"), this);
    exportRtfAction->setStatusTip(tr("Export the preprint as a RTF document"));
    exportRtfAction->setWhatsThis(tr("Export the preprint as an RTF document"));
    connect(exportRtfAction, &QAction::triggered, this, &cifedit::makeRtf);
    const QList<QAction *> actions = preprintMenu->actions();
    preprintMenu->insertAction(actions.value(actions.indexOf(exportPdfAction) + 1), exportRtfAction);
}

void cifedit::makeRtf()
{
    if (currentFile.isEmpty())
        return explain(tr("Export the preprint as an RTF document"));
    closeAllForms();
    const QString base = currentFile.left(currentFile.size() - 4);
    const QString name =
        prompter::instance()->saveFileName(this, tr("Export rtf"), base + QLatin1String(".rtf"), tr("rtf files (*.rtf)"));
    if (name.isEmpty())
        return;
    // Opened before the paper is built, so that a file that cannot be
    // written is said at once.
    QSaveFile file(name);
    if (const QString error = fileWrite::open(&file, true); !error.isEmpty()) {
        prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(name, error));
        return;
    }
    exportSymbolImages = false;
    logWindow->setVisible(true);
    logmsg(QLatin1String(hyphenLine), 2);
    logmsg(QStringLiteral("Generating xml for conversion to rtf..."), 2);
    windowWork::letEventsRun();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The RTF carries the pictures the program made for the paper: the
    // equations it rendered and the paper's figures. A small-molecule paper
    // is exported as the print preview's documents of it, the paper as it
    // prints: the journal's static page keeps its figures inside a comment.
    QString html;
    QString option;
    htmlToRtf::Source source = htmlToRtf::Source::Preprint;
    if (mmCifView) {
        exportMode = true;
        html = getMMCifPreprint(QStringList());
    } else {
        const std::unique_ptr<trovHtmX> preview(makePrintPreview());
        html = preview->htmlTexts.join(QLatin1String("<!-- pagebreak -->"));
        // The documents are one paper here: the end of the last alone
        // names the program that prepared it.
        QRegExp documentEnd(QStringLiteral("</body[^>]*>"), Qt::CaseInsensitive);
        documentEnd.setMinimal(true);
        const int last = html.lastIndexOf(documentEnd);
        if (last > 0)
            html = html.left(last).remove(documentEnd) + html.mid(last);
        option = QStringLiteral("equalcols");
        source = htmlToRtf::Source::PrintPreview;
    }
    const QString error =
        fileWrite::finish(&file, rtfWithEquations(html, option, source, paperImageFiles()).toUtf8());
    QApplication::restoreOverrideCursor();
    exportMode = false;
    exportSymbolImages = false;
    if (!error.isEmpty())
        prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(name, error));
}

QString cifedit::guardedPage(const QString &page, pageGuard::Exit exit, const QStringList &alsoFrom)
{
    const QString paper = batchMode ? batchCifPath : currentFile;
    QStringList folders{appDir, userDir};
    if (!paper.isEmpty())
        folders << QFileInfo(paper).absolutePath() + QLatin1Char('/');
    if (!scratchFolder.isEmpty())
        folders << scratchFolder + QLatin1Char('/');
    // The style sheets the pages link on the web.
    folders << cifeditSettings::journalsite() << cifeditSettings::supstylesheet()
            << QStringLiteral("http://") + cifeditSettings::previewhost() + QLatin1Char('/')
            << QStringLiteral("http://") + previewHost + QLatin1Char('/') << stylesheetAddress;
    folders << alsoFrom;
    QStringList intruders;
    // The equation services that draw the pages' equations: the site's,
    // and the preview host's of the macromolecular production pages.
    const QStringList services{cifeditSettings::equationservice(),
                               QStringLiteral("http://") + previewHost + QStringLiteral("/pellora/opentex.php")};
    const QString checked = pageGuard::checked(page, exit, folders, &intruders, services);
    for (const QString &intruder : qAsConst(intruders)) {
        if (batchMode)
            batchWarn(pageGuard::intruderNote(intruder));
        else
            logmsg(textEscape::htmlText(pageGuard::intruderNote(intruder)), 1);
    }
    return checked;
}

void cifedit::logBoundedPrint(const QStringList &notes)
{
    for (const QString &note : notes) {
        if (batchMode)
            batchWarn(note);
        else
            logmsg(textEscape::htmlText(note), 1);
    }
}

QTextDocumentFragment cifedit::paneFragment(const QString &html)
{
    return QTextDocumentFragment::fromHtml(guardedPage(html, pageGuard::Exit::Pane));
}

void cifedit::htmfileSave()
{
    if (currentFile.isEmpty())
        return explain(tr("Save the preprint as an html document"));
    closeAllForms();
    const QString pageName = currentFile.left(currentFile.size() - 4) + QLatin1String(".htm");
    const QString name =
        prompter::instance()->saveFileName(this, tr("Export html"), pageName, tr("htm files (*.htm)"));
    if (name.isEmpty())
        return;
    exportSymbolImages = false;
    const int answer = prompter::instance()->ask(
        this, QMessageBox::Information, QStringLiteral("Kestrow"),
        QStringLiteral("Would you like to use image files for the special symbols\n (a symbols folder will be created "
                       "in the same location)\n\nor use only html entities for the symbols\n (recognised by most "
                       "browsers)?"),
        {QStringLiteral("HTML + image files"), QStringLiteral("HTML only"), QStringLiteral("Cancel")}, 0, 2);
    if (answer != 0 && answer != 1)
        return;
    // The builders may reset the flag; the user's answer holds for the copy.
    const bool images = answer == 0;
    exportSymbolImages = images;
    QSaveFile file(name);
    if (const QString error = fileWrite::open(&file, true); !error.isEmpty()) {
        exportSymbolImages = false;
        prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(name, error));
        return;
    }
    exportMode = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QString page;
    // The pane's editable state is what it was once the page is built.
    const bool editable = preprintEditable;
    if (comparisonTableView) {
        preprintEditable = false;
        const QString table = getDataCompareTable(0, QStringList(), QString(), QStringList(), 0, -1);
        preprintEditable = editable;
        const QString font = previewFontFamily.isEmpty() ? QStringLiteral("Times") : previewFontFamily;
        page = QLatin1String("<html>\n<body style=\"font-family:") + textEscape::htmlAttribute(font) +
               QLatin1String("\">\n") + table +
               QLatin1String("\n</body>\n</html>");
    } else if (mmCifView) {
        page = QLatin1String("<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                             "<link rel=\"stylesheet\" type=\"text/css\" href=\"./preview.css\" />"
                             "<title> </title>\n</head>\n<body>\n") +
               getMMCifPreprint(QStringList()) + QLatin1String("\n</body>\n</html>");
        page.replace(QLatin1String("cellpadding=5"), QLatin1String("cellpadding=\"5\""));
        page.replace(QLatin1String("<br>"), QLatin1String("<br />"));
    } else {
        preprintEditable = false;
        // Built in the E layout whatever the pane's journal mode.
        page = keepingPaneState([&]() {
            return getPreprintHtmlC(QStringLiteral("guiE"), pageName, QString(), nullptr).value(0);
        });
        preprintEditable = editable;
    }

    // A page that stands on its own: no links, blanks for the spacing
    // images, the program folder's images beside the page.
    page.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]+>")));
    page.remove(QRegExp(QStringLiteral("</[Aa]>")));
    page = findreplaceRex(page, QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>"),
                          QStringLiteral(" "), 2);
    // The page stands beside the paper: it names no picture that leads out
    // of the paper's folder.
    page = exportImages::nameablePicturesOnly(page, QFileInfo(currentFile).absolutePath(), paperImageFiles());
    page = findreplace(page, appDir, QStringLiteral("./"));
    if (!images) {
        page = findreplace(page, QStringLiteral("&#9001;"), QStringLiteral("&lt;"));
        page = findreplace(page, QStringLiteral("&#9002;"), QStringLiteral("&gt;"));
        page = findreplace(page, QStringLiteral("&#65309;"), QStringLiteral("=="));
        page = findreplace(page, QStringLiteral("&#8764;"), QStringLiteral("~"));
    }
    pageEdit::page tags(page);
    pageTidy::removeBackgrounds(tags);
    page = tags.html();
    page.replace(QRegExp(QStringLiteral("<td\\s*>")), QStringLiteral("<td valign=\"top\">"));
    page = guardedPage(page, pageGuard::Exit::Page);

    const QString error = fileWrite::finish(&file, page.toUtf8());
    if (error.isEmpty() && images) {
        const QString target = QFileInfo(name).absolutePath() + QLatin1String("/symbols/");
        const QString source = appDir + QLatin1String("symbols/");
        copySymbolImages(source, target);
        copySymbolImages(source + QLatin1String("sub/"), target + QLatin1String("sub/"));
        copySymbolImages(source + QLatin1String("sup/"), target + QLatin1String("sup/"));
    }
    QApplication::restoreOverrideCursor();
    exportMode = false;
    exportSymbolImages = false;
    if (!error.isEmpty())
        prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(name, error));
}
