#ifndef KESTROW_APP_HTTPINFO_H
#define KESTROW_APP_HTTPINFO_H

#include <QDialog>
#include <QString>

class QCheckBox;
class QCloseEvent;
class QDate;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class urlThread;

// The new-version notice. It fetches the version file "version1.txt" under a
// base address as soon as it is made and stays hidden unless the file names a
// newer version than the running one; then it tells the user, offers the
// base address as a link, and lets the user silence it until the month ends.
// No network failure is ever reported: the notice simply stays hidden.
class HttpInfo : public QDialog
{
    Q_OBJECT

public:
    // An empty base stands for the journal site's program page (setting
    // "versionsitejournal"); the main window passes the product site's.
    HttpInfo(QString base, QWidget *parent);

    // The version running, against which the file's version is compared.
    static constexpr float runningVersion = 1.9f;
    static constexpr int runningPatch = 21;

    // True when the version file text announces a newer version than the
    // running one; *note receives the announcement's note (may be empty).
    static bool newerVersion(const QString &versionText, QString *note);
    // The version-check value stored when the notice closes on date.
    static int silenceValue(const QDate &date, bool silenced);

    QLabel *messageLabel() const { return message; }

signals:
    void showMe();
    void setcheckversion(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void httpRequestFinished();

private:
    void requestInfo(const QString &address);

    QLabel *message;
    QLabel *link;
    QPushButton *closeButton;
    QCheckBox *silenceBox;
    QNetworkAccessManager *http;
    QNetworkReply *reply = nullptr;
    urlThread *browser = nullptr;
};

#endif
