/*
 * Uploads a CIF with a POST and turns the answer into a report on screen, driven by network
 * signals and not by waiting. submitKestrow loads the file and calls submitCif; the reply ends in
 * httpRequestFinished, which tidies the HTML, requests its images and lets allDone take the VRF
 * from the raw bytes. An image that arrives later is stored by imgRequestFinished, which then
 * loads reportHtml into the view again. The member reply marks the current upload, and aborted
 * tells a cancelled one from a network failure.
 */
#include "net/httpauditrix.h"

#include "common/filewrite.h"
#include "net/netsettings.h"
#include "net/uploadreply.h"
#include "net/urlthread.h"
#include "print/printedfile.h"
#include "common/cifencoding.h"
#include "refs/refsettings.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegExp>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

const char reportPath[] = "/cgi-bin/auditrix_hkl.pl";
// The two leading dashes belong to the multipart syntax; the rest must equal the boundary named in
// submitCif's content-type header. Change both together, or the server finds no parts.
const char boundaryLine[] = "--6G+f";

// Whether a text holds a character that Latin-1 cannot write.
bool beyondLatin1(const QString &text)
{
    // Works on UTF-16 units: U+00E9 passes as Latin-1, U+03B1 does not, and a character stored as
    // a surrogate pair counts as beyond, since both halves lie above 0xff.
    for (const QChar character : text) {
        if (character.unicode() > 0xff)
            return true;
    }
    return false;
}

// The last component of an address's path: the name a fetched file is kept under.
QString fileNameOf(const QUrl &address)
{
    // "/img/cell.gif" gives "cell.gif"; a path that ends in a slash gives an empty name, which
    // imgRequestFinished has to turn away.
    return QFileInfo(address.path()).fileName();
}

} // namespace

HttpAuditrix::HttpAuditrix(const QString &folder, QWidget *parent)
    : QDialog(parent), imageDir(folder)
{
    // File names are appended to imageDir without a separator, so the folder passed in has to end
    // with a slash.
    if (!QDir(imageDir).exists())
        QDir().mkpath(imageDir);
    quitButton = new QPushButton(tr("Quit"), this);
    checkButton = new QPushButton(tr("Check CIF"), this);
    checkButton->setDefault(true);
    addVrfButton = new QPushButton(tr("Add VRF to CIF"), this);
    helpButton = new QPushButton(this);
    helpButton->setFlat(true);
    helpButton->setIcon(QIcon(QStringLiteral(":/images/infowiz.png")));
    helpButton->setIconSize(QSize(22, 22));
    helpButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    printButton = new QPushButton(QIcon(QStringLiteral(":/images/printpreview/print-24.png")), tr("Print"), this);
    pdfButton = new QPushButton(QIcon(QStringLiteral(":/images/printpreview/pdf-24.png")), tr("Export PDF"), this);
    resultText = new QTextEdit(this);
    resultText->setReadOnly(true);
    progressDialog = new QProgressDialog(this);
    progressDialog->setWindowTitle(tr("Online Auditrix"));
    // A new QProgressDialog shows itself once its minimum duration has passed; reset stops that
    // timer, so the dialog stays hidden until submitKestrow shows it.
    progressDialog->reset();
    progressDialog->hide();
    httpClient = new QNetworkAccessManager(this);
    imageManager = new QNetworkAccessManager(this);

    // Images are followed through their manager, one slot for all of them, whereas submitCif
    // connects to the signals of its single reply. The two managers keep image answers out of
    // httpRequestFinished.
    connect(imageManager, &QNetworkAccessManager::finished, this, &HttpAuditrix::imgRequestFinished);
    connect(progressDialog, &QProgressDialog::canceled, this, &HttpAuditrix::cancelDownload);
    connect(checkButton, &QPushButton::clicked, this, &HttpAuditrix::resubmitCif);
    connect(addVrfButton, &QPushButton::clicked, this, &HttpAuditrix::exportVrf);
    connect(printButton, &QPushButton::clicked, this, &HttpAuditrix::printReport);
    connect(pdfButton, &QPushButton::clicked, this, &HttpAuditrix::printReportPdf);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::close);
    connect(helpButton, &QPushButton::clicked, this, &HttpAuditrix::showHelp);
    connect(resultText, &QTextEdit::cursorPositionChanged, this, &HttpAuditrix::resultText_cursorPositionChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {checkButton, addVrfButton, quitButton, printButton, pdfButton, helpButton})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(resultText);
    // These three need a report to work on: httpRequestFinished enables printing and PDF export,
    // allDone the VRF button.
    addVrfButton->setEnabled(false);
    printButton->setEnabled(false);
    pdfButton->setEnabled(false);
    setWindowTitle(tr("Kestrow - online Auditrix"));
    resize(600, 400);
    setWindowFlags(Qt::Tool);
}

HttpAuditrix::~HttpAuditrix() = default;

// Entry point of a check. It drops the results of the previous run before it reads the file, so a
// file that cannot be read leaves no old VRF that could still be added to the CIF.
void HttpAuditrix::submitKestrow(const QString &cifPath)
{
    const QFileInfo file(cifPath);
    // baseName stops at the first dot: "/data/run.1.cif" gives "/data/run", from which
    // printReportPdf proposes "/data/run_auditrix.pdf".
    reportPathBase = file.absoluteDir().canonicalPath() + QLatin1Char('/') + file.baseName();
    progressDialog->setLabelText(tr("Uploading CIF..."));
    progressDialog->setValue(1);
    progressDialog->show();
    checkButton->setEnabled(false);
    cifText.clear();
    vrf.clear();
    addVrfButton->setEnabled(false);
    printButton->setEnabled(false);
    pdfButton->setEnabled(false);
    if (loadCif(cifPath)) {
        submitCif();
        return;
    }
    // Reached only when loading failed. After a successful load the button stays disabled until
    // the reply is refused, cancelled or finished.
    checkButton->setEnabled(true);
    progressDialog->hide();
}

bool HttpAuditrix::loadCif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter::instance()->ask(this, QMessageBox::Warning, tr("Kestrow"),
                                  tr("Cannot read file %1:\n%2.").arg(path, file.errorString()), {tr("OK")}, 0, 0);
        return false;
    }
    // The copy is the program's own UTF-8; an older Latin-1 file loses nothing either.
    cifText = CifEncoding::decode(file.readAll());
    // requestBody sends the text as it stands, so this is what makes Windows line ends reach the
    // service as plain line feeds.
    cifText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

QByteArray HttpAuditrix::requestBody(const QString &text)
{
    // The encoding is chosen for the whole text: a single character beyond Latin-1 turns the
    // entire CIF into UTF-8.
    const QByteArray cif = beyondLatin1(text) ? text.toUtf8() : text.toLatin1();
    QByteArray body;
    body += "\r\n";
    body += boundaryLine;
    body += "\r\nContent-Disposition: form-data; name=\"submit\"\r\n";
    body += "1\r\n";
    body += boundaryLine;
    body += "\r\nContent-Disposition: form-data; name=\"validtype\"\r\n";
    body += "Content-Type: text/plain\r\n";
    body += "\r\nauditrix_only\r\n";
    body += boundaryLine;
    body += "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"test.cif\"\r\n";
    body += "Content-Type: text/plain\r\n";
    // The first line break is the empty line that closes the part's headers; without it the CIF
    // would be read as further header lines.
    body += "\r\n" + cif + "\r\n";
    body += "\r\n";
    body += boundaryLine;
    // Two dashes after the boundary mark the end of the whole form, not the start of another part.
    body += "--\r\n";
    return body;
}

void HttpAuditrix::submitCif()
{
    resultText->clear();
    QUrl target(netSettings::auditrixhost());
    target.setPath(QLatin1String(reportPath));
    if (target.port() == -1)
        target.setPort(80);
    QNetworkRequest request(target);
    request.setRawHeader("content-type", "multipart/form-data; boundary=\"6G+f\"");
    // Both are left over from the previous upload: a stale aborted would make httpRequestFinished
    // discard the new report, and a stale rawReply would outlive a failed upload.
    aborted = false;
    rawReply.clear();
    reply = httpClient->post(request, requestBody(cifText));
    // Connecting after post loses nothing, because the reply delivers its signals from the event
    // loop, which runs only after this method has returned.
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpAuditrix::readResponseHeader);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpAuditrix::updateDataReadProgress);
    connect(reply, &QNetworkReply::finished, this, &HttpAuditrix::httpRequestFinished);
    progressDialog->setLabelText(tr("Downloading Auditrix report"));
    checkButton->setEnabled(false);
}

void HttpAuditrix::readResponseHeader()
{
    // The helper receives aborted by address, so it can change the flag that
    // updateDataReadProgress and httpRequestFinished look at afterwards.
    if (uploadReply::refused(qobject_cast<QNetworkReply *>(sender()), &aborted, resultText, progressDialog))
        checkButton->setEnabled(true);
}

void HttpAuditrix::updateDataReadProgress(qint64 done, qint64 total)
{
    uploadReply::showProgress(progressDialog, aborted, done, total);
}

void HttpAuditrix::cancelDownload()
{
    // Must be set before abort, which emits finished at once: httpRequestFinished runs inside that
    // call and would otherwise report the cancellation as a failed download.
    aborted = true;
    if (reply)
        reply->abort();
    checkButton->setEnabled(true);
}

void HttpAuditrix::httpRequestFinished()
{
    auto *answer = qobject_cast<QNetworkReply *>(sender());
    if (!answer)
        return;
    // Scheduled before the test below, so that a replaced reply is freed too. The object lives on
    // until control is back in the event loop, which keeps the reads further down valid.
    answer->deleteLater();
    if (answer != reply)
        return; // an earlier upload that a new one replaced
    // Cleared so that a later cancel finds nothing to abort instead of a reply already due for
    // deletion.
    reply = nullptr;
    progressDialog->hide();
    // Tested before the error, because an aborted reply carries an error as well and would bring
    // up the message box for something the user asked for.
    if (aborted) {
        allDone(true);
        return;
    }
    const bool failed = answer->error() != QNetworkReply::NoError;
    if (failed) {
        prompter::instance()->ask(this, QMessageBox::Information, tr("HTTP"),
                                  tr("Download failed: %1.").arg(answer->errorString()), {tr("OK")}, 0, 0);
    } else {
        rawReply = answer->readAll();
        QByteArray text = rawReply;
        // Only the copy for display is cut at the first zero byte; rawReply stays whole, and
        // extractVrf makes the same cut for itself.
        const int zero = text.indexOf('\0');
        if (zero != -1)
            text.truncate(zero);
        // Kept in a member because imgRequestFinished sets the same HTML again for each stored
        // image. The image requests started here are answered later, when reportHtml already holds
        // the new report.
        reportHtml = downloadImages(rewriteReport(QString::fromLatin1(text), refSettings::journalsite()));
        resultText->append(reportHtml);
        printButton->setEnabled(true);
        pdfButton->setEnabled(true);
    }
    checkButton->setEnabled(true);
    allDone(failed);
}

// Settles the buttons after an upload. A report without a VRF is no error: it can be printed and
// exported, but there is nothing to add to the CIF.
void HttpAuditrix::allDone(bool error)
{
    if (error) {
        addVrfButton->setEnabled(false);
        printButton->setEnabled(false);
        pdfButton->setEnabled(false);
    } else {
        // Taken from the raw reply and not from reportHtml, so the changes made by rewriteReport
        // never reach the form.
        vrf = extractVrf(rawReply);
        addVrfButton->setEnabled(!vrf.isEmpty());
    }
    checkButton->setEnabled(true);
}

// A chain of text replacements whose order matters where tables are concerned. Setting a new
// pattern keeps the case-insensitive mode of the first one.
QString HttpAuditrix::rewriteReport(QString html, const QString &helpSite)
{
    QRegExp pattern(QStringLiteral("(<TABLE[^>]*>)\\s*(<TD[^>]*>)"), Qt::CaseInsensitive);
    // Supplies the row tag missing between table and cell: "<TABLE border=1> <TD>" becomes "<TABLE
    // border=1><tr><TD>", and the attribute goes two steps later.
    html.replace(pattern, QStringLiteral("\\1<tr>\\2"));
    pattern.setPattern(QStringLiteral("</TD>\\s*</TABLE>"));
    html.replace(pattern, QStringLiteral("</td></tr></table>"));
    pattern.setPattern(QStringLiteral("<TABLE[^>]+>"));
    // At least one character is required after the tag's name, so a plain "<table>" is left alone.
    html.replace(pattern, QStringLiteral("<table>"));
    // The closing quote is the opening one, found again: a width in quotes
    // leaves no quote behind.
    pattern.setPattern(QStringLiteral("(<img[^>]+)width=(\"?)[6789]\\d\\d\\2([^>]*>)"));
    // Three digits starting with 6 to 9 match: width="850" becomes width="600", while width="550"
    // stays.
    html.replace(pattern, QStringLiteral("\\1 width=\"600\" \\3"));
    html.replace(QLatin1String("<P>"), QLatin1String("<br />"), Qt::CaseInsensitive);
    html.replace(QLatin1String("</P>"), QString(), Qt::CaseInsensitive);
    // makeHelpWindow("a.html") becomes a link to helpSite followed by
    // "/services/cif/checking/a.html", which resultText_cursorPositionChanged can open if the site
    // starts with "http".
    html.replace(QRegExp(QStringLiteral("javascript:makeHelpWindow\\(\"([^\"]+)\"\\)")),
                 helpSite + QLatin1String("/services/cif/checking/\\1"));
    return html;
}

QString HttpAuditrix::downloadImages(QString html)
{
    if (!html.contains(QLatin1String("<img ")))
        return html;
    QRegExp image(QStringLiteral("<img[^>]+src=\"(http://[^\"]+)(\"[^>]*>)"), Qt::CaseInsensitive);
    int position;
    while ((position = image.indexIn(html)) != -1) {
        const QUrl address(image.cap(1));
        // The view gets the local path before the file exists; the picture appears when
        // imgRequestFinished has stored it under the same name, which it derives from the same
        // address.
        html = html.left(image.pos(1)) + imageDir + fileNameOf(address) + html.mid(image.pos(2));
        imageManager->get(QNetworkRequest(address));
    }
    return html;
}

void HttpAuditrix::imgRequestFinished(QNetworkReply *answer)
{
    const QString name = fileNameOf(answer->url());
    const QByteArray bytes = answer->readAll();
    answer->deleteLater();
    // Decoding the bytes keeps out anything that is not a picture, such as an error page sent in
    // its place. An empty name or ".." would point to a folder and not to a file.
    if (name.isEmpty() || name == QLatin1String("..") || QImage::fromData(bytes).isNull())
        return;
    // An empty result stands for success here; after a failed write the view is left as it is.
    if (!fileWrite::whole(imageDir + name, bytes).isEmpty())
        return;
    // The view caches images by name: a fresh document loads the stored file.
    resultText->document()->clear();
    resultText->setHtml(reportHtml);
}

QString HttpAuditrix::extractVrf(const QByteArray &reply)
{
    if (!reply.contains("# end Validation Reply Form"))
        return QString();
    // In QRegExp the dot matches line breaks too, so the form may span many lines, and the greedy
    // star runs on to the last end marker.
    QRegExp form(QStringLiteral("(# start Validation Reply Form.*# end Validation Reply Form)"));
    QByteArray text = reply;
    const int zero = text.indexOf('\0');
    if (zero != -1)
        text.truncate(zero);
    // Can still fail after the test above, for instance when the end marker lies behind the zero
    // byte; the result is then empty.
    return form.indexIn(QString::fromLatin1(text)) != -1 ? form.cap(1) : QString();
}

void HttpAuditrix::exportVrf()
{
    emit checkDone(vrf);
}

void HttpAuditrix::resubmitCif()
{
    // Uploads nothing itself: the receiver has to call submitKestrow, which reads the CIF afresh.
    emit recheckRequested();
}

void HttpAuditrix::printReport()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    // The callback holds the local printer by reference, so it may only be run before this method
    // returns.
    if (prompter::instance()->exec(&dialog) == QDialog::Accepted)
        printedFile::asked(&printer, this, [this, &printer]() { resultText->document()->print(&printer); });
}

void HttpAuditrix::printReportPdf()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Serves only as the proposal in the file dialog; the name chosen there is what gets written.
    printer.setOutputFileName(reportPathBase + QLatin1String("_auditrix.pdf"));
    printer.setPageMargins(QMarginsF(23.53, 23.53, 23.53, 23.53), QPageLayout::Millimeter);
    QString name = prompter::instance()->saveFileName(this, tr("Export PDF"), printer.outputFileName(),
                                                      QStringLiteral("*.pdf"));
    if (name.isEmpty())
        return;
    // "report" becomes "report.pdf", while a name with any suffix, such as "report.txt", is kept.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(".pdf");
    // Printed beside the file and put in its place once whole: a full disk
    // leaves an earlier report as it was.
    const QString error = printedFile::pdf(&printer, name, [this, &printer]() { resultText->document()->print(&printer); });
    if (!error.isEmpty())
        prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(name, error));
}

void HttpAuditrix::showHelp()
{
    const QString home = cifeditSettings::validationsite();
    QWhatsThis::showText(
        QCursor::pos(),
        tr("Click <b>Check CIF</b> to upload the CIF to the Vexa's online Auditrix facility (%1).").arg(home) +
            tr("<br><br>The returned Auditrix report may contain a <b>Validation Reply Form</b> (VRF) for "
               "inclusion in the CIF (see the report for more details). By clicking <b>Add VRF to CIF</b> the VRF "
               "will be included at the start of the CIF, where you should write your response.") +
            tr("<br><br>Note: if you are unfamiliar with the Vexa's online Auditrix facilities, please visit %1.")
                .arg(home));
}

// Makes links work in the read-only view: a click moves the text cursor, and the character format
// at its new place carries the link's address.
void HttpAuditrix::resultText_cursorPositionChanged()
{
    const QString target = resultText->textCursor().charFormat().anchorHref();
    // The prefix covers "https" as well and leaves out anchors within the report, such as "#top".
    if (target.isEmpty() || !target.startsWith(QLatin1String("http")))
        return;
    browserThread = new urlThread(this);
    browserThread->openurl(target);
    // Escaped because showText would interpret markup contained in the address.
    QWhatsThis::showText(QCursor::pos(), target.toHtmlEscaped());
}
