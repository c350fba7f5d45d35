/*
 * Shows a local character map page in a web view and turns a pick made by its script into a Qt
 * signal. The page calls selectedSymbol() on the object that offerScriptObject() places in its
 * window.
 */
#include "dialogs/symform.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

symForm::symForm(QWidget *parent) : QDialog(parent), webView(new QWebView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(webView);
    webView->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    connect(webView->page(), &QWebPage::loadFinished, this, &symForm::pageLoaded);
    // Objects added to a script window are lost when it is cleared for a new page, so this is
    // connected before load() and adds the object afresh.
    connect(webView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &symForm::offerScriptObject);
    webView->setContextMenuPolicy(Qt::NoContextMenu);
    webView->setFocusPolicy(Qt::NoFocus);
    setWindowTitle(tr("Kestrow - symbols"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    resize(350, 450);
    webView->load(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QLatin1String("/jswidgets/char_map.html")));
}

void symForm::pageLoaded(bool succeeded)
{
    Q_UNUSED(succeeded);
    offerScriptObject();
}

// A "file:" or "about:" address, or none yet, gets the object; an "http:" one does not.
void symForm::offerScriptObject()
{
    QWebFrame *frame = webView->page()->mainFrame();
    const QUrl address = frame->url();
    if (address.isEmpty() || address.isLocalFile() || address.scheme() == QLatin1String("about"))
        frame->addToJavaScriptWindowObject(QStringLiteral("Kestrow"), this);
}

void symForm::selectedSymbol(QString text)
{
    emit insertSymbol(text);
}
