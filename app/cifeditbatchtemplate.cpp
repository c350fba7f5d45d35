// The template jobs of the batch window for the word-processor side: the
// template preprint page ("-htmPX"), the clickable comparison-table
// fragment ("-htmPXb") and the template page after a reference check
// without online look-up ("-htmPP").
#include "app/cifedit.h"

#include "common/cifencoding.h"
#include "common/filewrite.h"
#include "common/procthread.h"
#include "common/textescape.h"
#include "preprint/interactivetext.h"
#include "reader/cif_unicode.h"
#include "reader/zcifprefixform.h"
#include "refs/trovrefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QTextCodec>
#include <QTextDocument>

void cifedit::batchCompareFragment()
{
    batchCifFolder = QFileInfo(batchCifPath).canonicalPath();
    comparisonTableView = true;
    clickableTable = true;
    QString table = getDataCompareTable(2, QStringList(), QString(), QStringList(), 0, -1);
    clickableTable = false;
    comparisonTableView = false;
    table = tidyHtmlC(interactiveText::clickableItems(table));
    // Equation images live in the CIF's folder, as in the other jobs that
    // place them.
    table.replace(QRegExp(QStringLiteral("tex\\d+://(object_\\d+_tex)")), batchCifFolder + QStringLiteral("/\\1"));
    table.remove(QStringLiteral("style=\"table-layout:fixed;\""));
    batchWrite(guardedPage(table, pageGuard::Exit::Page));
}

namespace
{

QString templateArgument()
{
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() > 4 ? arguments.at(4) : QStringLiteral("kestrowtemplate.html");
}

QString pageNameOf(const QString &cifPath)
{
    const QString name = QFileInfo(cifPath).fileName();
    return (name.size() < 4 ? name : name.left(name.size() - 4)) + QStringLiteral(".htm");
}

// The copy of the CIF that the figures are rendered from holds the file's
// bytes; a file read as Latin-1, and one that is UTF-8 but for a few bytes,
// is written in UTF-8, as every file the program writes, each byte as the
// character it was read as (a byte of Windows-1252 as its character there).
QString cifCopied(const QString &source, const QString &target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    QTextCodec *const codec = CifEncoding::codecFor(bytes);
    if (codec == CifEncoding::windows1252ByteCodec())
        return fileWrite::whole(target, codec->toUnicode(bytes).toUtf8(), fileWrite::Named::ByProgram);
    if (codec != QTextCodec::codecForMib(4))
        return fileWrite::copy(source, target, fileWrite::Named::ByProgram);
    return fileWrite::whole(target, CIF_UNICODE::windows1252Controls(QString::fromLatin1(bytes)).toUtf8(),
                            fileWrite::Named::ByProgram);
}

} // namespace

QString cifedit::batchFilledTemplate(const QString &pageName, const QString &templateName, QString *scriptData)
{
    return getPreprintHtmlTemplate(QString(), pageName, templateName, scriptData);
}

QString cifedit::batchPaperMaterial(bool figures)
{
    unwrittenFiles.clear();
    const QString pageName = pageNameOf(batchCifPath);
    const QString canonical = QFileInfo(batchCifPath).canonicalFilePath();
    batchCifFolder = QFileInfo(batchCifPath).canonicalPath();
    if (figures) {
        // An existing copy is kept, and then no figure is drawn again.
        const QString copy = batchCifFolder + QStringLiteral("/test.cif");
        if (!QFileInfo::exists(copy) && batchWritten(copy, cifCopied(batchCifPath, copy))) {
            scratchFolder = batchCifFolder;
            printJmolFigs();
            // No event loop runs: the renderings end before the job does.
            if (jmolProcess)
                jmolProcess->wait();
        }
        getFigLinks(&schemeList, canonical, 1, 0);
        figureList = getFigs(canonical, 0);
    }
    QDir::setSearchPaths(QStringLiteral("tex"), {batchCifFolder});
    texEngine.workDir = batchCifFolder;
    getEquationsFromCif();
    fundingHtml = extractFundingDataFromCif(pageName);
    // A figure script or an equation image that could not be written fails
    // the job, which still writes the page.
    for (const QString &unwritten : qAsConst(unwrittenFiles))
        batchFail(unwritten);
    return pageName;
}

bool cifedit::batchTemplateFound(const QString &templateName)
{
    const QString path = preprintTemplateFile(templateName);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return true;
    batchFail(QStringLiteral("no template ") + templateName + QStringLiteral(" in the template folder ") + appDir +
              QStringLiteral("py"));
    return false;
}

void cifedit::batchTemplatePreprint()
{
    const QString templateName = templateArgument();
    // Checked before anything is written beside the CIF.
    if (!batchTemplateFound(templateName))
        return;
    const bool dataPaper = templateName == QLatin1String("vexadatatemplate.html");
    const QString pageName = pageNameOf(batchCifPath);
    const QString stem = pageName.left(pageName.size() - 4);
    const QString folder = QFileInfo(batchCifPath).canonicalPath() + QLatin1Char('/');

    // The values the reader held aside, one file each; the placeholder is
    // the reader's, but the name stays inside the CIF's folder whatever it holds.
    for (const zCifCachedItem &item : qAsConst(cachedItems))
        batchWriteFile(folder + textEscape::pathComponent(item.placeholder + QStringLiteral(".cache")),
                       item.text.toUtf8(), fileWrite::Named::ByProgram);
    // The modified CIF is written as the window saves one: a CIF 2.0 file
    // gets back the lists and tables that the reader holds as text fields.
    if (!dataPaper)
        batchWriteFile(folder + stem + QStringLiteral(".mod.cif"),
                       ZCifPrefixForm::forWriting(fileText(cifDocument)).toUtf8(), fileWrite::Named::ByProgram);
    batchPaperMaterial(!dataPaper);

    QString scriptData;
    QString page = batchFilledTemplate(pageName, templateName, dataPaper ? nullptr : &scriptData);
    page.replace(QLatin1String("<!-- jsoncif -->"), QString());
    page.replace(QLatin1String("<!-- jscif -->"), scriptData);
    // The hidden copy of the CIF is page text: escaped, nothing in it can end
    // its element, and the page reads it back as the CIF.
    page.replace(QLatin1String("<!-- cif -->"), textEscape::htmlText(fileText(cifDocument)));
    batchWrite(guardedPage(page, pageGuard::Exit::Page));
}

void cifedit::batchReferenceCheckPage()
{
    // The CIF text of the page is the text as read; the check's results go
    // into the reader document, from which the page's sections are built.
    if (!batchTemplateFound(templateArgument()))
        return;
    const QString cifText = fileText(cifDocument);
    refChecker->processCifObject(batchReaderDocument,
                                 {QStringLiteral("-nolookup"), QStringLiteral("-cif"), QStringLiteral("-cifobj")});
    const QString pageName = batchPaperMaterial(false);

    QString page = batchFilledTemplate(pageName, templateArgument(), nullptr);
    const QString reflections = getReflectionData(QString());
    page.replace(QLatin1String("<!-- jsoncif -->"), QString());
    page.replace(QLatin1String("<!-- jscif -->"), QString());
    page.replace(QLatin1String("<!-- cif -->"), textEscape::htmlText(cifText));
    page.replace(QLatin1String("<div id=\"extratables_sup\">"),
                 QStringLiteral("<div id=\"extratables_sup\">\n") + reflections);
    page.replace(QRegExp(QStringLiteral("&#92;bbr(\\d+)")), QStringLiteral("<span class=\"bb\\1\"></span>"));
    batchWrite(guardedPage(page, pageGuard::Exit::Page));
}
