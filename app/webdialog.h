#ifndef KESTROW_APP_WEBDIALOG_H
#define KESTROW_APP_WEBDIALOG_H

#include <QDialog>

class QWebView;

// A dialog that shows one page of the program's own web folder and lets the
// page end it: the page reaches the dialog's slots through the script object
// "Kestrow" and calls Kestrow.done(n). Callers run it modally and act on the
// result code, which each page defines; closing the window gives 0.
//
// The script object is given to local pages only (file addresses, or HTML
// set without a remote base), and what a page may reach is set on this view
// alone, never in the global web settings.
class webDialog : public QDialog
{
    Q_OBJECT

public:
    explicit webDialog(QWidget *parent);

    QWebView *view() const { return webView; }

public slots:
    // Offers the script object again after a load, so a page that reloads or
    // follows a link keeps it.
    void pageLoaded(bool succeeded);

private:
    void offerScriptObject();
    void fitToPage();

    QWebView *webView;
    bool fitted = false;
};

#endif
