// The journal jobs of the batch window: the static HTML preprint of the
// journal ("-htmx" and the other options of the three-text batch form),
// handed on to the accepted-article PDF for "-acceptedpdf", and the
// supporting-information page over a paper's supporting CIFs ("-htmSup").
#include "app/cifedit.h"

#include "convert/pagetidy.h"
#include "print/exportimages.h"
#include "print/trovhtm.h"
#include "reader/cif.h"
#include "services/cifeditsettings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegExp>
#include <QTextDocument>
#include <QTextStream>

void cifedit::batchJournalPreprint(const QString &stylesheet, const QString &layout, bool accepted)
{
    const bool journalLayout = layout == QLatin1String("C-") || layout == QLatin1String("C--");
    if (journalLayout)
        tiffFiguresOnly = true;
    const QFileInfo cifFile(batchCifPath);
    const QString canonical = cifFile.canonicalFilePath();
    const int tiffOnly = tiffFiguresOnly ? 1 : 0;
    getFigLinks(&schemeList, canonical, 1, tiffOnly);
    figureList = getFigs(canonical, tiffOnly);

    const QString style = journalLayout ? QStringLiteral("C-") : QStringLiteral("Vexa");
    // The production form takes the reference list as parsed before, which
    // the main window does when it shows the paper; a batch run has parsed
    // nothing yet, and its page and accepted PDF would have no references.
    if (journalLayout)
        getReferences(0, QStringList());
    const QString htmlPath = batchCifPath.left(batchCifPath.size() - 4) + QStringLiteral(".htm");
    QString page = getZunaCPreprintHtml(style, htmlPath, stylesheet);
    // The page names its equation images beside the CIF: one that could not
    // be written there fails the job, which still writes the page.
    for (const QString &unwritten : qAsConst(unwrittenFiles))
        batchFail(unwritten);

    if (!journalLayout) {
        // The supporting files of the paper lie in the folder above the CIF's.
        const QString baseName = cifFile.fileName().left(cifFile.fileName().size() - 4);
        QDir above(cifFile.canonicalPath());
        above.cdUp();
        const QString files = getSupFileList(QString(), QString(), baseName, above.path());
        if (!files.isEmpty())
            page = trovHtm::withDataFiles(page, files);
    }
    if (accepted)
        batchAcceptedPdf(std::move(page));
    else
        batchWrite(guardedPage(exportImages::nameablePicturesOnly(page, cifFile.canonicalPath()), pageGuard::Exit::Page));
}

void cifedit::batchAcceptedPdf(QString page)
{
    acceptedPdfBatch(batchCifPath, guardedPage(page, pageGuard::Exit::Pane));
}

QString cifedit::getVexaSupHtml(const QString &cifPath, const QString &stylesheet, const QString &mode)
{
    Q_UNUSED(stylesheet);
    Q_UNUSED(mode);
    // The previous file's documents go before this file becomes the paper.
    QTextDocument *previous = cifDocument;
    const bool read = batchReadCif(cifPath, batchReading::ReaderDocument, 10);
    if (previous && previous->parent() == this && previous != cifDocument)
        delete previous;
    if (!read)
        return QString();
    preprintBusy = true;
    exportMode = true;
    exportSymbolImages = false;
    getSpaceGroups();
    return getPreprintHtmlStructures(QStringLiteral("C--"), QString(), QString());
}

namespace
{

// The given CIF first, then, for a paper's first supporting CIF
// ("ab1234sup1.cif"), the paper's other supporting CIFs of its folder in
// the order of their numbers.
QStringList supportingFiles(const QString &cifPath)
{
    QStringList files = {cifPath};
    const QFileInfo given(cifPath);
    if (!QRegExp(QStringLiteral("[a-z][a-z]\\d\\d\\d\\d.*sup1\\.cif")).exactMatch(given.fileName()))
        return files;
    const QString paperCode = given.fileName().left(6);
    const QDir folder(given.canonicalPath());
    QRegExp pattern(paperCode + QStringLiteral(".*sup([0-9]+)\\.cif$"));
    QMap<int, QString> numbered;
    for (const QFileInfo &entry :
         folder.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name | QDir::IgnoreCase)) {
        const QString path = entry.absoluteFilePath();
        if (pattern.indexIn(path) < 0 || pattern.cap(1) == QLatin1String("1"))
            continue;
        numbered.insert(pattern.cap(1).toInt(), path);
    }
    files.append(numbered.values());
    return files;
}

QString heading2(const QString &name, const QString &title)
{
    return QStringLiteral("<div class=\"") + name + QStringLiteral("\"><a name=\"") + name +
           QStringLiteral("\"></a><div class=\"heading2\">") + title +
           QStringLiteral(" <span class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span>"
                          "<!-- endtoplinkspan --></div><!-- endheading2div -->");
}

} // namespace

void cifedit::batchSupportingPage(const QString &stylesheet)
{
    symbolFont = QStringLiteral("Times");
    const QStringList files = supportingFiles(batchCifPath);
    QString body;
    for (const QString &file : files) {
        const QString tables = getVexaSupHtml(file, stylesheet, QStringLiteral("C---"));
        // A supporting file that is no CIF fails the page: it would stand
        // in it as empty tables.
        if (batchExitStatus != 0)
            return;
        if (files.size() == 1)
            body = tables;
        else
            body += QStringLiteral("<div class=\"supciffile\" id=\"") + QFileInfo(file).fileName() +
                    QStringLiteral("\">") + tables + QStringLiteral("</div>");
    }

    QString head = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                                  "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title> </title>\n");
    head += QStringLiteral("<meta name=\"copyright\" content=\"") + cifeditSettings::supcopyright() +
            QString::number(QDate::currentDate().year()) + QStringLiteral("\" />\n");
    head += QStringLiteral("<link href=\"") + (stylesheet.isEmpty() ? cifeditSettings::supstylesheet() : stylesheet) +
            QStringLiteral("\" rel=\"stylesheet\" type=\"text/css\" />\n");
    head += QStringLiteral("</head>\n<body><div id=\"content\"><a name=\"top\"></a>\n"
                           "<div class=\"title\"><h1>supporting information</h1></div><br /><!-- endtitlediv -->\n"
                           "<div class=\"trovtitle\"><h3> </h3></div><!-- endtrovtitlediv -->\n"
                           "<div class=\"trovauthors\"><h2> </h2></div><!-- endtrovauthorsdiv -->\n"
                           "<div class=\"trovaffiliations\"><p class=\"trovaffiliations\"></p></div>"
                           "<!-- endtrovaffiliationsdiv -->\n\n<!-- ENDOFHEADER -->\n");
    head += heading2(QStringLiteral("abstract"), QStringLiteral("Abstract")) +
            QStringLiteral("<p></p></div><!-- endabstractdiv -->\n\n");
    head += QStringLiteral("\n<div class=\"contentslist\"></div><!-- endcontentslistdiv -->\n");
    // The computing details are those of the file read last.
    QString computing = getComputerProgs(0, 1, QStringList(), nullptr);
    computing.remove(QRegExp(QStringLiteral("<[Aa](\\s+href=[^>]+>)")));
    computing.remove(QRegExp(QStringLiteral("</[Aa]>")));
    head += heading2(QStringLiteral("computingdetails"), QStringLiteral("Computing details")) + QStringLiteral("<p>") +
            computing + QStringLiteral("</p></div><!-- endcomputingdetailsdiv -->\n\n");

    // The paper's article markup beside the CIF lists its other supporting
    // files; the listing rides in a comment for the print-ready paper.
    const QString listing = supPageForCif(batchCifPath);

    QString foot = QStringLiteral("<div class=\"references\"></div><!-- endreferencesdiv -->");
    for (int i = 0; i < 45; ++i)
        foot += QStringLiteral("<br/>");
    foot += QStringLiteral("<!-- ENDOFBODY --></div></body>\n</html>");

    QString page = tidyHtml(head + body + foot);
    page = pageTidy::withSymbolFont(page, QStringLiteral("font-family:Times"));
    if (!listing.isEmpty())
        page = trovHtm::withDataFiles(page, listing);
    batchWrite(guardedPage(page, pageGuard::Exit::Page, {stylesheet}));
}
