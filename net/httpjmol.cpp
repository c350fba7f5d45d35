/*
 * Posts a CIF to a viewer service, opens the service's page in the browser and then polls for the
 * script saved there. uploadKestrow starts the chain; after a successful upload
 * httpRequestFinished opens the page and sets a timer, and lookForScript and getScript call each
 * other in turn until the script arrives or aborted or stopped ends it. The random uploadId ties
 * the steps together, since the form, the page and the result files all carry it. Finally the
 * script and its image are shown from reportHtml.
 */
#include "net/httpjmol.h"

#include "common/filewrite.h"
#include "net/httpdownload.h"
#include "net/netsettings.h"
#include "net/uploadreply.h"
#include "net/urlthread.h"
#include "common/cifencoding.h"
#include "services/prompter.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegExp>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

// Has to end with a slash: file names are appended to it, and downloadImages resolves relative
// image sources against it.
const char servicePath[] = "/jmol-11.4.RC1/cif/";

// An address of the viewer service, port 80 unless the setting names another.
QUrl serviceAddress(const QString &path)
{
    QUrl address(netSettings::viewerhost());
    address.setPath(path);
    if (address.port() == -1)
        address.setPort(80);
    return address;
}

} // namespace

HttpJmol::HttpJmol(const QString &folder, QWidget *parent) : QDialog(parent), imageDir(folder)
{
    // As imageDir and a file name are joined without a separator, the folder must be given with
    // its closing slash.
    if (!QDir(imageDir).exists())
        QDir().mkpath(imageDir);
    quitButton = new QPushButton(tr("Quit"), this);
    uploadButton = new QPushButton(tr("Upload CIF"), this);
    uploadButton->setDefault(true);
    uploadButton->setEnabled(false);
    helpButton = new QPushButton(this);
    helpButton->setFlat(true);
    helpButton->setIcon(QIcon(QStringLiteral(":/images/infowiz.png")));
    helpButton->setIconSize(QSize(22, 22));
    helpButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    resultText = new QTextEdit(this);
    resultText->setReadOnly(true);
    progressDialog = new QProgressDialog(this);
    progressDialog->setWindowTitle(tr("Kestrow"));
    // Stops the timer with which a new progress dialog would otherwise show itself.
    progressDialog->reset();
    progressDialog->hide();
    httpClient = new QNetworkAccessManager(this);
    imageHttp = new QNetworkAccessManager(this);
    connect(imageHttp, &QNetworkAccessManager::finished, this, &HttpJmol::imgDone);
    connect(progressDialog, &QProgressDialog::canceled, this, &HttpJmol::cancelDownload);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::close);
    connect(helpButton, &QPushButton::clicked, this, &HttpJmol::showHelp);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(uploadButton);
    buttons->addWidget(quitButton);
    buttons->addWidget(helpButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(resultText);
    setWindowTitle(tr("Kestrow - Jmol"));
    resize(600, 400);
    setWindowFlags(Qt::Tool);
}

HttpJmol::~HttpJmol() = default;

void HttpJmol::closeEvent(QCloseEvent *event)
{
    // Ends the polling when the window is closed, as by "Quit": the next lookForScript returns
    // without a new request. uploadKestrow clears the flag again.
    stopped = true;
    QDialog::closeEvent(event);
}

void HttpJmol::uploadKestrow(const QString &cifPath)
{
    progressDialog->setLabelText(tr("Uploading CIF..."));
    progressDialog->setValue(1);
    progressDialog->show();
    uploadButton->setEnabled(false);
    cifText.clear();
    stopped = false;
    if (!loadCif(cifPath)) {
        progressDialog->hide();
        return;
    }
    submitCif();
    // Has to follow submitCif, which empties the view and would wipe the message out.
    resultText->append(tr("The CIF is being sent to an online Jmol applet, in your default browser"));
}

bool HttpJmol::loadCif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter::instance()->ask(this, QMessageBox::Warning, tr("Kestrow"),
                                  tr("Cannot read file %1:\n%2.").arg(path, file.errorString()), {tr("OK")}, 0, 0);
        return false;
    }
    cifText = CifEncoding::decode(file.readAll());
    cifText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

QByteArray HttpJmol::requestBody(const QString &id, const QString &text)
{
    bool wide = false;
    // One character above 0xff is enough to send the entire text as UTF-8 instead of Latin-1.
    for (const QChar character : text)
        wide = wide || character.unicode() > 0xff;
    QByteArray body = "\r\n--6G+f\r\n";
    body += "Content-Disposition: form-data; name=\"kestrowid\"\r\n";
    body += "Content-Type: text/plain\r\n";
    body += "\r\n" + id.toLatin1() + "\r\n";
    body += "--6G+f\r\n";
    // PHP heeds this limit, in bytes, only when the field comes before the file, so the order of
    // the parts matters.
    body += "Content-Disposition: form-data; name=\"MAX_FILE_SIZE\"\r\n";
    body += "\r\n1000000\r\n";
    body += "--6G+f\r\n";
    body += "Content-Disposition: form-data; name=\"userfile\"; filename=\"test.cif\"\r\n";
    body += "Content-Type: text/plain\r\n";
    body += "\r\n" + (wide ? text.toUtf8() : text.toLatin1()) + "\r\n";
    // The boundary is written out here and in submitCif's header; both must stay equal.
    body += "\r\n--6G+f--\r\n";
    return body;
}

void HttpJmol::submitCif()
{
    resultText->clear();
    // Random, so that two uploads never share the script file of another.
    uploadId = QString::number(QRandomGenerator::system()->bounded(1, 2147483647));
    QNetworkRequest request(serviceAddress(QLatin1String(servicePath) + QLatin1String("cifupload.php")));
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=\"6G+f\"");
    aborted = false;
    reply = httpClient->post(request, requestBody(uploadId, cifText));
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpJmol::readResponseHeader);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpJmol::updateDataReadProgress);
    connect(reply, &QNetworkReply::finished, this, &HttpJmol::httpRequestFinished);
    progressDialog->setLabelText(tr("Waiting for server response"));
    uploadButton->setEnabled(false);
}

void HttpJmol::readResponseHeader()
{
    if (uploadReply::refused(qobject_cast<QNetworkReply *>(sender()), &aborted, resultText, progressDialog))
        uploadButton->setEnabled(true);
}

void HttpJmol::updateDataReadProgress(qint64 done, qint64 total)
{
    uploadReply::showProgress(progressDialog, aborted, done, total);
}

void HttpJmol::cancelDownload()
{
    // Comes before abort because finished is emitted during that call. The flag also stops polling
    // when no upload is running any more.
    aborted = true;
    if (reply)
        reply->abort();
}

void HttpJmol::httpRequestFinished()
{
    auto *answer = qobject_cast<QNetworkReply *>(sender());
    if (!answer)
        return;
    answer->deleteLater();
    // Only the current upload may go on to open the browser; an older reply is just freed.
    if (answer != reply)
        return;
    reply = nullptr;
    if (aborted) {
        resultText->append(tr("Upload failed: %1").arg(answer->errorString()));
        progressDialog->hide();
        return;
    }
    progressDialog->hide();
    if (answer->error() != QNetworkReply::NoError) {
        resultText->append(tr("Upload failed: %1").arg(answer->errorString()));
        return;
    }
    browserThread = new urlThread(this);
    // Connected before openurl, so that the end of the thread cannot be missed. The object frees
    // itself then, and browserThread must not be used after that.
    connect(browserThread, &QThread::finished, browserThread, &QObject::deleteLater);
    browserThread->openurl(
        serviceAddress(QLatin1String(servicePath) + QLatin1String("runjmolf.php")).toString() +
        QLatin1String("?kestrowid=") + uploadId);
    // The script exists only after the page in the browser has saved it, hence the wait. With this
    // dialog as context the timer does not fire once the dialog is gone.
    QTimer::singleShot(firstPollDelay, this, &HttpJmol::lookForScript);
}

void HttpJmol::lookForScript()
{
    if (aborted || stopped)
        return;
    // Each attempt needs a new object, since a HttpDownload makes its one request on construction.
    // It is deleted after its signal, and the dialog owns it until then.
    auto *download = new HttpDownload(
        serviceAddress(QLatin1String(servicePath) + QLatin1String("tmp/") + uploadId + QLatin1String(".txt")).toString(),
        this);
    connect(download, &HttpDownload::downloadedText, this, &HttpJmol::getScript);
    connect(download, &HttpDownload::downloadedText, download, &QObject::deleteLater);
}

void HttpJmol::getScript(const QString &text)
{
    // Any failure counts as "not there yet", so the search goes on after pollDelay; lookForScript
    // checks the flags before each attempt.
    if (text == QLatin1String("FAILED")) {
        QTimer::singleShot(pollDelay, this, &HttpJmol::lookForScript);
        return;
    }
    resultText->append(text.toHtmlEscaped());
    // The script is repeated inside this page because imgDone replaces the whole content of the
    // view with reportHtml. It is escaped so that its characters are not taken for tags.
    reportHtml = QLatin1String("<html><body><p>The image and script are just shown here for now.</p><p> The idea is "
                               "to include the script in the CIF and use the image in the Preprint.</p><p><img "
                               "src=\"./tmp/") +
                 uploadId + QLatin1String(".jpg\"></p><pre>") + text.toHtmlEscaped() +
                 QLatin1String("</pre></body></html>");
    reportHtml = downloadImages(serviceAddress(QLatin1String(servicePath)).toString(), reportHtml);
    resultText->append(reportHtml);
}

// Expects src as the first attribute and nothing after it, just as getScript writes the tag.
QString HttpJmol::downloadImages(const QString &base, QString html)
{
    if (aborted || !html.contains(QLatin1String("<img ")))
        return html;
    QRegExp image(QStringLiteral("<img\\s+src=\"([^\"]+)(\">)"));
    int from = 0;
    while ((from = image.indexIn(html, from)) != -1) {
        // "./tmp/4711.jpg" against a base ending in "/cif/" gives a path ending in
        // "/cif/tmp/4711.jpg", which is stored as "4711.jpg".
        QUrl address = QUrl(base).resolved(QUrl(image.cap(1)));
        address.setPort(80);
        const QString name = QFileInfo(address.path()).fileName();
        const QString local = imageDir + name;
        html = html.left(image.pos(1)) + local + html.mid(image.pos(2));
        // The pattern accepts any source, the local path included, so the search must continue
        // behind it; from the start it would find the same image forever.
        from = image.pos(1) + local.size();
        if (!name.isEmpty() && name != QLatin1String(".."))
            imageHttp->get(QNetworkRequest(address));
    }
    return html;
}

void HttpJmol::imgDone(QNetworkReply *answer)
{
    answer->deleteLater();
    const QString name = QFileInfo(answer->url().path()).fileName();
    // After an error the body may be an error page, which must not be stored under the image's
    // name.
    if (answer->error() != QNetworkReply::NoError || name.isEmpty())
        return;
    if (!fileWrite::whole(imageDir + name, answer->readAll()).isEmpty())
        return;
    // The view keeps loaded images by name, even one that was missing; emptying the document first
    // makes it read the stored file.
    resultText->document()->clear();
    resultText->setHtml(reportHtml);
}

void HttpJmol::showHelp()
{
    QWhatsThis::showText(QCursor::pos(),
                         tr("Sends the CIF to the online Jmol service and shows the script that its page saves."));
}
