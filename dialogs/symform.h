#ifndef KESTROW_DIALOGS_SYMFORM_H
#define KESTROW_DIALOGS_SYMFORM_H

#include <QDialog>
#include <QString>

class QWebView;

// The symbol picker: the character map page "jswidgets/char_map.html" of the
// program folder in a tool window. The page reports a pick through the script
// object "Kestrow" (selectedSymbol), and the picker passes it on through
// insertSymbol. The main window keeps one picker for its whole life.
//
// The script object is offered to the program's own local page only, and
// what the page may reach is set on this view, not in the global settings.
class symForm : public QDialog
{
    Q_OBJECT

public:
    explicit symForm(QWidget *parent);

    QWebView *view() const { return webView; }

signals:
    void insertSymbol(QString html);

public slots:
    void pageLoaded(bool succeeded);
    void selectedSymbol(QString text);

private:
    void offerScriptObject();

    QWebView *webView;
};

#endif
