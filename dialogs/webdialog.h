#ifndef KESTROW_DIALOGS_WEBDIALOG_H
#define KESTROW_DIALOGS_WEBDIALOG_H

#include <QDialog>
#include <QString>
#include <QUrl>

class QWebView;

// The crystallographer-directory search for one surname: the directory's
// search page (its site is the setting "pelmsite") in a small web view. The
// page hands an entry back through the script object "Kestrow", as a new
// author record or in place of the current one; the dialog stays open so
// that several entries can be taken.
//
// The script object is offered only to pages of the directory's own site,
// never to a page the view is led to elsewhere.
class webdialog : public QDialog
{
    Q_OBJECT

public:
    webdialog(const QString &surname, QWidget *parent);

    QWebView *view() const { return webView; }
    // The address of the search page for a surname on the directory's site.
    static QUrl searchAddress(const QString &site, const QString &surname);

signals:
    // The four strings of an entry: forename(s), surname, e-mail, address.
    void addRecord(QString forenames, QString surname, QString email, QString address);
    void replaceRecord(QString forenames, QString surname, QString email, QString address);

public slots:
    void addPelmSrchResult(const QString &forenames, const QString &surname, const QString &email,
                           const QString &address);
    void replacePelmSrchResult(const QString &forenames, const QString &surname, const QString &email,
                               const QString &address);
    void pageLoaded(bool succeeded);

private:
    void offerScriptObject();

    QWebView *webView;
    QUrl site;
};

#endif
