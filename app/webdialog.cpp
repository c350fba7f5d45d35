#include "app/webdialog.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

webDialog::webDialog(QWidget *parent) : QDialog(parent), webView(new QWebView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(webView);
    // The pages are the program's own and load their scripts and style
    // sheets beside them; these rights belong to this view only.
    QWebSettings *settings = webView->settings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, true);
    connect(webView->page(), &QWebPage::loadFinished, this, &webDialog::pageLoaded);
    connect(webView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &webDialog::offerScriptObject);
    webView->setContextMenuPolicy(Qt::NoContextMenu);
    setWindowTitle(tr("Kestrow"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    resize(350, 450);
}

void webDialog::pageLoaded(bool succeeded)
{
    Q_UNUSED(succeeded);
    offerScriptObject();
}

void webDialog::offerScriptObject()
{
    QWebFrame *frame = webView->page()->mainFrame();
    const QUrl address = frame->baseUrl().isEmpty() ? frame->url() : frame->baseUrl();
    const bool local = address.isEmpty() || address.isLocalFile() || address.scheme() == QLatin1String("about");
    if (local)
        frame->addToJavaScriptWindowObject(QStringLiteral("Kestrow"), this);
}
