#ifndef KESTROW_NET_HTTPAUDITRIX_H
#define KESTROW_NET_HTTPAUDITRIX_H

#include <QByteArray>
#include <QDialog>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;
class QPushButton;
class QTextEdit;
class urlThread;

// The client of the Auditrix validation service: uploads the CIF as a
// multipart form, shows the service's HTML report (tidied, with its images
// stored in imageDir), and hands the validation reply form (VRF) that the
// report may carry to the main window on "Add VRF to CIF". It never touches
// the CIF pane itself. Non-modal; "Quit" only hides it.
class HttpAuditrix : public QDialog
{
    Q_OBJECT

public:
    HttpAuditrix(const QString &imageDir, QWidget *parent);
    ~HttpAuditrix() override;

    // Checks the CIF file at cifPath (the main window passes its autosave copy).
    void submitKestrow(const QString &cifPath);

    // The request body for a CIF text, exactly as the service expects it.
    // The text goes as Latin-1 bytes, or as UTF-8 when it holds a character
    // beyond Latin-1, which Latin-1 could only send as "?".
    static QByteArray requestBody(const QString &cifText);
    // The report as this dialog shows it, before its images are fetched:
    // tables tidied, wide images narrowed, paragraphs made line breaks and
    // the report's help-window calls turned into links to helpSite.
    static QString rewriteReport(QString html, const QString &helpSite);
    // The VRF of a reply, from the first start marker to the last end
    // marker; empty when the reply has none.
    static QString extractVrf(const QByteArray &reply);

signals:
    void checkDone(QString vrf);
    void recheckRequested();

private slots:
    void submitCif();
    void resubmitCif();
    void cancelDownload();
    void httpRequestFinished();
    void readResponseHeader();
    void updateDataReadProgress(qint64 done, qint64 total);
    void exportVrf();
    void printReport();
    void printReportPdf();
    void resultText_cursorPositionChanged();
    void showHelp();
    void imgRequestFinished(QNetworkReply *reply);

private:
    bool loadCif(const QString &path);
    // The report with every "http://" image source made a file of imageDir,
    // each image requested.
    QString downloadImages(QString html);
    void allDone(bool error);

public:
    QString reportPathBase;
    urlThread *browserThread = nullptr;
    QProgressDialog *progressDialog;
    QPushButton *quitButton, *checkButton, *addVrfButton, *helpButton, *printButton, *pdfButton;
    QTextEdit *resultText;
    QNetworkAccessManager *httpClient;
    QNetworkReply *reply = nullptr;
    QByteArray rawReply;
    QString reportHtml;
    QString cifText;
    QString vrf;
    QString imageDir;
    bool aborted = false;
    QNetworkAccessManager *imageManager;
};

#endif
