#ifndef KESTROW_NET_JMOLVIEW_H
#define KESTROW_NET_JMOLVIEW_H

#include <QDialog>

class QWebView;

// A small window that shows one page of the local viewer server inside the
// program. Its web rights (scripts, Java, plug-ins) are set on its own view
// only, and its page gets the script object "Kestrow" only while it is a
// page of the viewer server at port.
class jmolView : public QDialog
{
    Q_OBJECT

public:
    explicit jmolView(QWidget *parent, quint16 port = 0);
    ~jmolView() override;

    QWebView *webView;

public slots:
    void pageLoaded(bool ok);

private:
    void offerScriptObject();
    quint16 serverPort;
};

#endif
