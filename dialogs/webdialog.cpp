/*
 * Loads the search page for a surname into a web view and turns calls made by that page's script
 * into Qt signals. The dialog itself is the script object; offerScriptObject adds it only after
 * comparing the loaded page with the configured site.
 */
#include "dialogs/webdialog.h"

#include "services/cifeditsettings.h"

#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

webdialog::webdialog(const QString &surname, QWidget *parent)
    : QDialog(parent), webView(new QWebView(this)), site(QUrl(cifeditSettings::pelmsite()))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(webView);
    webView->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    // Connected before load() so that no signal of the first page is missed.
    connect(webView->page(), &QWebPage::loadFinished, this, &webdialog::pageLoaded);
    connect(webView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &webdialog::offerScriptObject);
    webView->load(searchAddress(cifeditSettings::pelmsite(), surname));
    webView->setZoomFactor(0.8);
    setWindowTitle(tr("Kestrow - PELM search"));
    setWindowFlags(Qt::Tool);
    resize(320, 480);
}

// Trailing slashes are cut so that the joined path starts with just one. A surname "a&b" becomes
// "a%26b"; a bare & would start another parameter.
QUrl webdialog::searchAddress(const QString &site, const QString &surname)
{
    QString base = site;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl address(base + QStringLiteral("/kestrow/application/services/pelm/kestrowPELM.php"));
    // The surname is one query value whatever characters it holds.
    address.setQuery(QStringLiteral("pelmn=") + QString::fromLatin1(QUrl::toPercentEncoding(surname)),
                     QUrl::StrictMode);
    return address;
}

void webdialog::pageLoaded(bool succeeded)
{
    Q_UNUSED(succeeded);
    offerScriptObject();
}

// The window object is cleared for a new page, so the script object has to be added afresh each
// time.
void webdialog::offerScriptObject()
{
    QWebFrame *frame = webView->page()->mainFrame();
    const QUrl page = frame->url();
    // port() is given the scheme's default, so an address that spells out 443 for https equals one
    // that leaves it off. A page without a host is refused below.
    const bool ownSite = page.scheme() == site.scheme() && page.host() == site.host() &&
                         page.port(QLatin1String("https") == page.scheme() ? 443 : 80) ==
                             site.port(QLatin1String("https") == site.scheme() ? 443 : 80);
    if (ownSite && !page.host().isEmpty())
        frame->addToJavaScriptWindowObject(QStringLiteral("Kestrow"), this);
}

// Called by name from the page's script: renaming the slot breaks that call with no compile error.
void webdialog::addPelmSrchResult(const QString &forenames, const QString &surname, const QString &email,
                                  const QString &address)
{
    emit addRecord(forenames, surname, email, address);
}

void webdialog::replacePelmSrchResult(const QString &forenames, const QString &surname, const QString &email,
                                      const QString &address)
{
    emit replaceRecord(forenames, surname, email, address);
}
