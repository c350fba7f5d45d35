#include "app/webdialog.h"

#include <QGuiApplication>
#include <QScreen>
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
    offerScriptObject();
    if (succeeded && !fitted) {
        fitted = true;
        fitToPage();
    }
}

void webDialog::fitToPage()
{
    // The dialog is as tall as its first page, so that a short page leaves no
    // empty space below it and a long one is seen whole where the screen
    // allows; a page loaded later keeps the size the user may have given it.
    QWebPage *page = webView->page();
    const QSize viewport = page->viewportSize();
    const QMargins margins = layout()->contentsMargins();
    const int viewWidth = webView->isVisible() ? webView->width() : width() - margins.left() - margins.right();
    page->setViewportSize(QSize(viewWidth, 1));
    const int content = page->mainFrame()->contentsSize().height();
    page->setViewportSize(viewport);
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Room for the window's frame and title, which the window manager adds.
    const int room = screen ? screen->availableGeometry().height() - 60 : content;
    resize(width(), qMax(80, qMin(content + margins.top() + margins.bottom(), room)));
}

void webDialog::offerScriptObject()
{
    QWebFrame *frame = webView->page()->mainFrame();
    const QUrl address = frame->baseUrl().isEmpty() ? frame->url() : frame->baseUrl();
    const bool local = address.isEmpty() || address.isLocalFile() || address.scheme() == QLatin1String("about");
    if (local)
        frame->addToJavaScriptWindowObject(QStringLiteral("Kestrow"), this);
}
