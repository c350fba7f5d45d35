/*
 * A dialog filled by one web view publishes itself to the page in that view as a script object.
 * The end of a load and each clearing of the page's script window both lead to offerScriptObject,
 * which looks at the main frame's address afresh each time.
 */
#include "net/jmolview.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

jmolView::jmolView(QWidget *parent, quint16 port) : QDialog(parent), webView(new QWebView(this)), serverPort(port)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(webView);
    // The viewer pages come from the server over the loopback address; what
    // they need is set for this view alone, never for every view.
    QWebSettings *settings = webView->settings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::JavaEnabled, true);
    settings->setAttribute(QWebSettings::PluginsEnabled, true);
    connect(webView->page(), &QWebPage::loadFinished, this, &jmolView::pageLoaded);
    // Qt drops added objects when the script window is cleared, so the object has to be added
    // again.
    connect(webView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &jmolView::offerScriptObject);
    webView->setContextMenuPolicy(Qt::NoContextMenu);
    setWindowTitle(tr("Kestrow - Jmol"));
    setWindowFlags(Qt::Tool);
    resize(500, 500);
}

jmolView::~jmolView() = default;

void jmolView::pageLoaded(bool ok)
{
    Q_UNUSED(ok);
    offerScriptObject();
}

void jmolView::offerScriptObject()
{
    QWebFrame *frame = webView->page()->mainFrame();
    const QUrl address = frame->url();
    // With the constructor's default port 0 no page passes; an address that names no port gives -1
    // and fails too.
    const bool own = address.scheme() == QLatin1String("http") && address.host() == QLatin1String("127.0.0.1") &&
                     serverPort != 0 && address.port() == serverPort;
    if (own)
        frame->addToJavaScriptWindowObject(QStringLiteral("Kestrow"), this);
}
