// The batch forms of the main window: each does one conversion job inside
// its constructor, without showing the window and without an event loop,
// and main deletes the window when the constructor returns. The helper
// programs and production read the results from standard output or from
// the files named on the command line; a job that fails says why on
// standard error and leaves a non-zero exit status, so that a caller never
// takes missing output for an empty result.
#include "app/cifedit.h"

#include "app/cifreaderreport.h"
#include "reader/cif.h"
#include "reader/cif_unicode.h"
#include "common/cifencoding.h"
#include "common/filewrite.h"
#include "common/pagepicture.h"
#include "common/textescape.h"
#include "reader/zcifdictionarycache.h"
#include "reader/zcifparser.h"
#include "services/cifeditsettings.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

namespace
{

// The values of these items are held aside by the reader of "-htmPP": the
// page carries the CIF, and hundreds of kilobytes of reflections or powder
// points would only weigh it down.
const QStringList heldAsideForPage = {"_shelx_hkl_file",
                                      "_shelx_res_file",
                                      "_diffrn_refln_index_h",
                                      "_diffrn_refln_index_k",
                                      "_diffrn_refln_index_l",
                                      "_pd_proc_point_id",
                                      "_pd_meas_2theta_scan",
                                      "_pd_meas_2theta_corrected",
                                      "_pd_proc_2theta_corrected",
                                      "_pd_proc_d_spacing",
                                      "_pd_proc_recip_len_q",
                                      "_pd_meas_time_of_flight",
                                      "_pd_meas_counts_total",
                                      "_pd_meas_intensity_total",
                                      "_pd_proc_intensity_net",
                                      "_pd_proc_intensity_total",
                                      "_pd_meas_intensity_net",
                                      "_pd_calc_intensity_net",
                                      "_pd_calc_intensity_total",
                                      "_pd_meas_counts_background",
                                      "_pd_meas_counts_container",
                                      "_pd_meas_intensity_background",
                                      "_pd_meas_intensity_container",
                                      "_pd_proc_intensity_bkg_calc",
                                      "_pd_proc_intensity_bkg_fix"};

QByteArray normalisedLineEnds(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    return bytes;
}

// A text that a job takes as the file holds it still holds no character
// that its text document would make a line end of, where the file has none:
// a CIF written back from it would end a quoted value there, and the pages
// would break the value. As the reader does, a line or paragraph separator
// becomes a blank and a frame mark is left out, and each is reported with
// its line, so that the job says what it changed.
QString withoutTextBreaks(const QString &text, QList<zCifReport> *reports)
{
    if (!CIF_UNICODE::holdsTextBreak(text))
        return text;
    int line = 1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            ++line;
        else if (CIF_UNICODE::isSeparator(c.unicode()) || CIF_UNICODE::isFrameMark(c.unicode()))
            reports->append(zCifReport{
                line, QStringLiteral("ERROR"), QString(), QString(),
                QStringLiteral("The character U+") + QString::number(c.unicode(), 16).toUpper() +
                    QStringLiteral(" is one that the program's text documents take for a line end") +
                    (CIF_UNICODE::isSeparator(c.unicode()) ? zCifParser::writtenAsBlank : zCifParser::leftOut)});
    }
    return CIF_UNICODE::withoutTextBreaks(text);
}

} // namespace

// "-htmm", "-htmmf…", "-htmmo…": the macromolecular jobs.
cifedit::cifedit(const QString &cifPath, const QStringList &options) : QMainWindow(nullptr), cifSgml(this)
{
    batchPrologue(cifPath, 2);
    // The reader document keeps the values as they are; the text the core
    // reads is the reader's text.
    if (!batchReadCif(cifPath, batchReading::ReaderDocument, 20)) {
        batchEnd();
        return;
    }
    mmCifView = true;
    exportMode = false;
    useCifObject = false;
    batchMacromolecular(options);
    batchEnd();
}

// "-htmbo…", "-htmco…", "-htmPX…", "-htmPP…": everything else is read from
// the command line.
cifedit::cifedit(const QString &cifPath) : QMainWindow(nullptr), cifSgml(this)
{
    const QString option = QCoreApplication::arguments().value(1);
    batchPrologue(cifPath, 1);
    const bool referenceCheck = option == QLatin1String("-htmPP");
    const bool withReader = option == QLatin1String("-htmPX") || option == QLatin1String("-htmPXb");
    const batchReading how = referenceCheck ? batchReading::ReaderDocument
                             : withReader   ? batchReading::Reader
                                            : batchReading::PlainText;
    if (!batchReadCif(cifPath, how, 10)) {
        batchEnd();
        return;
    }
    getSpaceGroups();
    const bool paper = referenceCheck || option == QLatin1String("-htmPX") || option == QLatin1String("-htmcoPdf") ||
                       option == QLatin1String("-htmcoPs") || option == QLatin1String("-htmcoX");
    if (paper)
        batchTellDialect();

    if (option == QLatin1String("-htmPXb"))
        batchCompareFragment();
    else if (referenceCheck)
        batchReferenceCheckPage();
    else if (option == QLatin1String("-htmPX"))
        batchTemplatePreprint();
    else if (option == QLatin1String("-htmcoPdf") || option == QLatin1String("-htmcoPs") ||
             option == QLatin1String("-htmcoX"))
        batchPrintReady(option);
    else if (option == QLatin1String("-htmboGeomEdit"))
        batchGeometryScript();
    else if (option == QLatin1String("-htmboLoopEdit"))
        batchLoopEdit();
    else
        batchComparisonTable(option);
    batchEnd();
}

// Every other "-htm…" option, and "-acceptedpdf": the journal's pages.
cifedit::cifedit(const QString &cifPath, const QString &second, const QString &mode)
    : QMainWindow(nullptr), cifSgml(this)
{
    batchPrologue(cifPath, 1);
    useCifObject = false;
    if (mode == QLatin1String("C---")) {
        // The supporting-information page reads each of its CIFs itself.
        batchSupportingPage(second);
        batchEnd();
        return;
    }
    const bool throughDocument = mode == QLatin1String("C--");
    if (!batchReadCif(cifPath, throughDocument ? batchReading::ReaderDocument : batchReading::Reader, 10)) {
        batchEnd();
        return;
    }
    getSpaceGroups();
    batchTellDialect();
    bool accepted = false;
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("-tiffs_only"))
            tiffFiguresOnly = true;
        else if (argument == QLatin1String("-acceptedpdf"))
            accepted = true;
    }
    batchJournalPreprint(second, mode, accepted);
    batchEnd();
}

void cifedit::batchPrologue(const QString &cifPath, int parseType)
{
    batchMode = true;
    batchCifPath = cifPath;
    checkMode = parseType;
    symbolFont = QLatin1String(cifeditSettings::defaultSymbolFont);
    previewFontFamily = QLatin1String(cifeditSettings::defaultPreprintFont);
    cifFontFamily = QLatin1String(cifeditSettings::defaultCifFont);
    // A batch run always works with the folders beside the program.
    appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    userDir = QCoreApplication::applicationDirPath() + QLatin1String("/user/");
    pagePicture::setUserFolder(userDir);
    // The dictionaries, though, come from the user's cache as the window's do.
    ZCifDictionaryCache::useUserOrCacheFolder(cifeditSettings::usrfilepath());

    // The preview host follows the installation: one that lives on the
    // submission service's machine, or under its name on a local server.
    previewHost = cifeditSettings::previewhost();
    if (appDir.contains(cifeditSettings::submissionhost()))
        previewHost = cifeditSettings::submissionhost();
    else if (appDir.contains(QLatin1String("ostrane")))
        previewHost = cifeditSettings::localsubmissionpath();

    setAttribute(Qt::WA_DeleteOnClose, false);
    QApplication::setQuitOnLastWindowClosed(false);
    exportMode = true;
    exportSymbolImages = false;
    preprintBusy = true;
    followInCif = true;
    followInPreprint = false;
}

bool cifedit::batchReadCif(const QString &cifPath, batchReading how, int readerMode)
{
    // What is no CIF gives no paper: a file that cannot be opened, a packed
    // one and one in which the reader finds no data block fail the job
    // before it writes anything, where a paper of empty tables would pass
    // for a result.
    QFile file(cifPath);
    if (!file.open(QIODevice::ReadOnly))
        return batchCannotRead(cifPath, file.errorString());
    if (!CifEncoding::compression(file.peek(6)).isEmpty())
        return batchCannotRead(cifPath, QStringLiteral("is compressed: unpack it first"));
    QString text;
    QList<zCifReport> reports;
    if (how == batchReading::ReaderDocument) {
        file.close();
        delete batchReaderDocument;
        batchReaderDocument = new cif(QString(), readerMode, QString(), true);
        const bool forPage = readerMode == 10 && QCoreApplication::arguments().value(1) == QLatin1String("-htmPP");
        if (forPage)
            batchReaderDocument->setOnloadCacheList(heldAsideForPage);
        cifObject = batchReaderDocument;
        const bool loaded = batchReaderDocument->loadCif(cifPath, -1, true);
        // The page's CIF carries the placeholders, as the window's pane does;
        // the job writes no CIF, and the file keeps the values.
        text = batchReaderDocument->rawCif(forPage ? cif::setAside::Placeholders : cif::setAside::PutBack);
        if (forPage)
            cachedItems = batchReaderDocument->cachedItems;
        useCifObject = true;
        batchSetText(text);
        if (!loaded) {
            batchFail(QStringLiteral("cannot read ") + cifPath);
            return false;
        }
        reports = batchReaderDocument->reports;
    } else {
        const QByteArray bytes = normalisedLineEnds(file.readAll());
        // What the job writes back is UTF-8, as every file the program
        // writes: a file read as Latin-1 too, each character as it was read,
        // and a file that is UTF-8 but for a few bytes. The bytes of a CIF
        // 2.0 file that are not UTF-8 are written back as they were.
        QTextCodec *const codec = CifEncoding::codecFor(bytes);
        const bool latin1 = codec == QTextCodec::codecForMib(4);
        const bool strayBytes = codec == CifEncoding::windows1252ByteCodec();
        batchCifCodec = latin1 || strayBytes ? QByteArrayLiteral("UTF-8") : codec->name();
        if (how == batchReading::Reader) {
            QTextStream stream(bytes, QIODevice::ReadOnly);
            CifEncoding::prepareStream(&stream, bytes);
            zCifParser reader(1, appDir + QLatin1String("py/autodel.txt"));
            text = reader.cifStreamToString(&stream, &reports, 1);
            cachedItems = reader.cachedItems;
        } else if (strayBytes) {
            // Each byte that is not UTF-8 is read as the reader reads it, and
            // its line is named.
            text = zCifParser::strayBytesAsWindows1252(CifEncoding::strayByteCodec()->toUnicode(bytes), 1, &reports);
            text = withoutTextBreaks(text, &reports);
        } else {
            text = CifEncoding::decode(bytes);
            // A byte of a Windows-1252 file is the character it is there, as
            // the reader reads it.
            if (latin1)
                text = CIF_UNICODE::windows1252Controls(text);
            text = withoutTextBreaks(text, &reports);
        }
        useCifObject = false;
        batchSetText(text);
    }
    if (datablocks.isEmpty())
        return batchCannotRead(cifPath, QStringLiteral("holds no data block"));
    // A damaged CIF still gives its paper, as in the window, but a pipeline
    // has no log window to see the reader's errors in: one line says that
    // there are some, and where the first is.
    const QString errors = cifReaderReport::errorsLine(reports);
    if (!errors.isEmpty())
        batchWarn(cifPath + QStringLiteral(": ") + errors);
    return true;
}

void cifedit::batchTellDialect()
{
    // The window's log and its preprint's head say why a CIF of the DDLm
    // names gives a nearly empty paper; a pipeline has only standard error.
    // An mmCIF's dotted names are its own dictionary's, and its paper the
    // macromolecular one.
    const QString text = fileText(cifDocument);
    if (text.contains(QLatin1String("_entry.id")) || text.contains(QLatin1String("_atom_site.id")) ||
        ddlmDataName(text).isEmpty())
        return;
    // The dictionaries the window's reader reads name the sentence's example.
    const zCifParser reader(1, QString());
    batchWarn(batchCifPath + QStringLiteral(": ") +
              ddlmNote(text, [&reader](const QString &name) { return reader.dictionary.contains(name.toLower()); }));
}

bool cifedit::batchCannotRead(const QString &cifPath, const QString &why)
{
    batchFail(QStringLiteral("cannot read ") + cifPath + QStringLiteral(": ") + why);
    return false;
}

void cifedit::batchSetText(const QString &text)
{
    // The text keeps every character of the CIF: the outputs carry names
    // and values as the author wrote them, and a CIF written back loses
    // nothing.
    cifLoading = true;
    auto *document = new QTextDocument(this);
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    setTextEdit(document);
    cifLoading = false;
    mmCifView = false;
    comparisonTableView = false;
    modeE = modeCPlus = modeCE = modeCB = modeEE = modeEX = false;
    datablocks = getDatablocks();
}

void cifedit::batchEnd()
{
    // Every job names each equation it made no image of, as the log names
    // it: a pipeline has no log window to see them in. An equation rendered
    // again by a later build of the same job is named once.
    QSet<QString> named;
    for (const QString &unmade : qAsConst(unmadeEquations)) {
        if (!named.contains(unmade))
            batchWarn(unmade);
        named.insert(unmade);
    }
    unmadeEquations.clear();
    delete batchReaderDocument;
    batchReaderDocument = nullptr;
    cifObject = nullptr;
    useCifObject = false;
    QApplication::setQuitOnLastWindowClosed(true);
}

void cifedit::batchWrite(const QString &text)
{
    if (text.isEmpty())
        return;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return;
    out.write(text.toUtf8());
    out.close();
}

bool cifedit::batchWriteFile(const QString &path, const QByteArray &content, fileWrite::Named named)
{
    return batchWritten(path, fileWrite::whole(path, content, named));
}

bool cifedit::batchWritten(const QString &path, const QString &error)
{
    if (!error.isEmpty())
        batchFail(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + error);
    return error.isEmpty();
}

void cifedit::batchFail(const QString &reason)
{
    batchWarn(reason);
    batchExitStatus = 1;
}

void cifedit::batchWarn(const QString &message)
{
    // Every line a job writes to standard error comes here, and many quote
    // the CIF: a terminal must not act on its control characters.
    QFile err;
    if (err.open(stderr, QIODevice::WriteOnly)) {
        err.write((QStringLiteral("kestrow: ") + textEscape::messageText(message) + QLatin1Char('\n')).toUtf8());
        err.close();
    }
}
