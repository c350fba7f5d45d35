#ifndef KESTROW_NET_HTTPJMOL_H
#define KESTROW_NET_HTTPJMOL_H

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;
class QPushButton;
class QTextEdit;
class urlThread;

// The client of the older online molecular-viewer service: uploads the CIF
// under a random identifier, opens the service's viewer page for it in the
// desktop browser, and then asks for the script that the page leaves on the
// service every few seconds until it comes, showing the script and its image.
// Polling ends when the script has come or the dialog is closed.
class HttpJmol : public QDialog
{
    Q_OBJECT

public:
    HttpJmol(const QString &imageDir, QWidget *parent);
    ~HttpJmol() override;

    void uploadKestrow(const QString &cifPath);
    // The request body of an upload.
    static QByteArray requestBody(const QString &uploadId, const QString &cifText);

    // Delays of the polls in milliseconds; tests shorten them.
    int firstPollDelay = 20000;
    int pollDelay = 3000;

signals:
    void scriptsReady(QStringList scripts);

private slots:
    void cancelDownload();
    void imgDone(QNetworkReply *reply);
    void httpRequestFinished();
    void readResponseHeader();
    void updateDataReadProgress(qint64 done, qint64 total);
    void showHelp();
    void submitCif();
    void lookForScript();
    void getScript(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool loadCif(const QString &path);
    QString downloadImages(const QString &base, QString html);

public:
    QString uploadId;
    urlThread *browserThread = nullptr;
    QProgressDialog *progressDialog;
    QPushButton *quitButton, *uploadButton, *helpButton;
    QTextEdit *resultText;
    QNetworkAccessManager *httpClient;
    QNetworkReply *reply = nullptr;
    QString reportHtml;
    QString cifText;
    QString imageDir;
    bool aborted = false;
    // Set when the dialog is closed: no further poll is made.
    bool stopped = false;
    QNetworkAccessManager *imageHttp;
};

#endif
