// The helper's page windows, the bridge object its pages reach, and the
// slots with which the pages show, hide and place the windows.

#include "trovauthors/application.h"

#include "common/textescape.h"
#include "net/urlthread.h"
#include "trovauthors/localpageaccess.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovauthorswidget.h"
#include "trovauthors/wordwebwidget.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTimer>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// The window gets no parent here, so it stays with Application, whose destructor or quit must
// release it. An empty title leaves the one the window was built with.
wordWebWidget *pageWindowOf(const QString &options, int width, int height, const QString &title)
{
    auto *window = new wordWebWidget(options);
    window->resize(width, height);
    if (!title.isEmpty())
        window->setWindowTitle(title);
    return window;
}

} // namespace

Application::~Application()
{
    // Deleting a window stops its page's load, which reports its end to
    // pageLoaded: every window is out of its reach before the first goes.
    const QList<QWidget *> windows = {authorsWindow, pelmWindow, orcidWindow, charmapWindow, infoWindow, splashWindow};
    authorsWindow = nullptr;
    pelmWindow = orcidWindow = charmapWindow = infoWindow = splashWindow = nullptr;
    // After quit the list holds only null pointers, and deleting those does nothing, so no window
    // is deleted twice.
    qDeleteAll(windows);
}

QString Application::pageAddress(const QString &page) const
{
    return QUrl::fromLocalFile(resourceFolder + QStringLiteral("/trovauthors/") + page).toString();
}

// A local page reads no other local file and nothing from the network. The
// editor, filled from the document's list, and the pages that show nothing
// but the helper's own files load from the helper's folder alone; the search
// windows load the search services.
void Application::confine(pageWindow *window, bool ownPagesOnly)
{
    window->view->settings()->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    window->view->settings()->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    // Qt does not support changing the manager of a page that has already used one, so confine has
    // to run before the window's first load.
    if (ownPagesOnly)
        window->view->page()->setNetworkAccessManager(
            new localPageAccess(resourceFolder + QStringLiteral("/trovauthors"), window->view->page()));
}

// The order matters: windows are built and confined, then connected, then loaded, and the editor
// is shown last. orcidWindow is given no page here and stays blank until searchOrcid loads one.
void Application::createWindows()
{
    splashWindow = pageWindowOf(QStringLiteral("transparent"), 220, 160, QString());
    confine(splashWindow, true);
    splashWindow->view->load(QUrl(pageAddress(QStringLiteral("splash.html"))));
    authorsWindow = new trovAuthorsWidget;
    pelmWindow = pageWindowOf(QString(), 320, 480, QStringLiteral("pelm search"));
    orcidWindow = pageWindowOf(QString(), 320, 480, QStringLiteral("ORCID search"));
    charmapWindow = pageWindowOf(QString(), 320, 580, QStringLiteral("symbols"));
    infoWindow = pageWindowOf(QString(), 320, 500, QStringLiteral("information"));
    confine(authorsWindow, true);
    confine(pelmWindow, false);
    confine(orcidWindow, false);
    confine(charmapWindow, true);
    confine(infoWindow, true);
    setObjectName(QStringLiteral("From QAxFactory"));

    // splashWindow is left out: its page needs no slots, so its end of load is not reported and
    // pageLoaded never offers it the bridge.
    const QList<pageWindow *> bridged = {authorsWindow, pelmWindow, orcidWindow, charmapWindow, infoWindow};
    for (pageWindow *window : bridged) {
        window->view->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
        connect(window->view->page(), &QWebPage::loadFinished, this, &Application::pageLoaded);
    }
    // The tool windows are top-level windows of their own, so closing the editor would leave them
    // open without this.
    for (wordWebWidget *tool : {pelmWindow, orcidWindow, charmapWindow, infoWindow})
        connect(authorsWindow, &pageWindow::closed, tool, &QWidget::close);
    connect(authorsWindow, &trovAuthorsWidget::showcharmap, this, &Application::showCharmap);
    connect(authorsWindow, &trovAuthorsWidget::showinfo, this, &Application::showInfo);
    authorsWindow->setWindowTitle(QStringLiteral("trovAuthors"));

    QPalette palette = authorsWindow->view->palette();
    // The page background has to be transparent in all three groups, or it would turn opaque when
    // the window loses focus or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Base, QBrush(Qt::transparent));
    for (pageWindow *window : {static_cast<pageWindow *>(splashWindow), static_cast<pageWindow *>(authorsWindow),
                               static_cast<pageWindow *>(pelmWindow), static_cast<pageWindow *>(orcidWindow),
                               static_cast<pageWindow *>(charmapWindow), static_cast<pageWindow *>(infoWindow)}) {
        window->view->page()->setPalette(palette);
        // An opaque view promises Qt to paint every pixel itself; with a transparent page that
        // would leave stale pixels behind it.
        window->view->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    authorsWindow->setAttribute(Qt::WA_TranslucentBackground);
    authorsWindow->resize(580, 580);
    // setWindowFlags hides a window that is already visible, so it comes before show. On Windows
    // the translucent background also works only with the frameless flag.
    authorsWindow->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    loadTrovAuthors();
    pelmWindow->view->load(QUrl(pageAddress(QStringLiteral("pelm.html"))));
    charmapWindow->view->load(QUrl(pageAddress(QStringLiteral("charmap.html"))));
    infoWindow->view->load(QUrl(pageAddress(QStringLiteral("info.html"))));
    for (QWidget *window : {static_cast<QWidget *>(pelmWindow), static_cast<QWidget *>(orcidWindow),
                            static_cast<QWidget *>(charmapWindow), static_cast<QWidget *>(infoWindow),
                            static_cast<QWidget *>(authorsWindow)})
        window->hide();
    authorsWindow->show();
    hideSplash();
    splashWindow->close();
}

// Decides by address alone whether a frame may reach the slots: pages under the helper's own
// folder, and web pages on one of the two configured search hosts.
bool Application::bridgeAllowed(const QUrl &address) const
{
    if (address.isLocalFile()) {
        const QString own = QDir::cleanPath(resourceFolder + QStringLiteral("/trovauthors"));
        const QString path = QDir::cleanPath(address.toLocalFile());
        // cleanPath has resolved each "..", so "/opt/k/trovauthors/../a.html" is compared as
        // "/opt/k/a.html" and refused. The added "/" keeps out a sibling folder such as
        // "/opt/k/trovauthors2".
        return path.startsWith(own + QLatin1Char('/'));
    }
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        return false;
    for (const char *key : {trovAuthorsSettings::orcidSearchHost, trovAuthorsSettings::pelmSearchHost}) {
        const QString host = QUrl(trovAuthorsSettings::searchSite(key)).host();
        // Hosts are compared whole, so a subdomain of a configured host does not match. A setting
        // without a host is skipped and allows nothing.
        if (!host.isEmpty() && address.host().compare(host, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A page from anywhere else (a link followed inside a window, a frame a
// remote page adds) gets no bridge: it could write files, run the update
// script or end the program through the slots.
void Application::offerBridge(QWebFrame *frame)
{
    // Each frame is judged by its own address, not by that of the page around it. The object is
    // added with Qt's default ownership, so the script engine never deletes this.
    if (bridgeAllowed(frame->url()))
        frame->addToJavaScriptWindowObject(QStringLiteral("trovAuthors"), this);
}

// A newly loaded page starts with a fresh script window object, so the bridge is offered again
// after each load, successful or not. The signal does not say which window loaded, so all of them
// are gone through.
void Application::pageLoaded(bool)
{
    for (pageWindow *window : {static_cast<pageWindow *>(authorsWindow), static_cast<pageWindow *>(pelmWindow),
                               static_cast<pageWindow *>(orcidWindow), static_cast<pageWindow *>(charmapWindow),
                               static_cast<pageWindow *>(infoWindow)}) {
        // The pointers are null once quit or the destructor has let go of the windows.
        if (!window)
            continue;
        QWebFrame *main = window->view->page()->mainFrame();
        offerBridge(main);
        // childFrames returns direct children only; a frame nested deeper is not offered the
        // bridge.
        for (QWebFrame *child : main->childFrames())
            offerBridge(child);
    }
}

// A page can call this through the bridge, so its window may not be destroyed while the call is
// still running: deleteLater leaves that to the event loop. With the pointers null, slots called
// in the meantime find no window and do nothing.
void Application::quit()
{
    for (QWidget *window : {static_cast<QWidget *>(authorsWindow), static_cast<QWidget *>(pelmWindow),
                            static_cast<QWidget *>(orcidWindow), static_cast<QWidget *>(charmapWindow),
                            static_cast<QWidget *>(infoWindow), static_cast<QWidget *>(splashWindow)}) {
        if (window)
            window->deleteLater();
    }
    authorsWindow = nullptr;
    pelmWindow = orcidWindow = charmapWindow = infoWindow = splashWindow = nullptr;
    // The zero timer fires from the event loop, so the request also takes effect when quit is
    // called before the loop runs, where a direct call would be lost.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// Puts window near the editor's top right corner, dx in from the view's right edge and dy down.
// With the editor at (300, 100), a view 580 wide, dx 200 and dy 20, it goes to (680, 120).
void Application::placeBeside(QWidget *window, int dx, int dy)
{
    // An x of 0 is taken to mean "not placed yet"; a window standing anywhere else keeps its
    // position when it is shown again.
    if (window->x() != 0 || !authorsWindow)
        return;
    const QPoint corner = authorsWindow->mapToGlobal(QPoint(0, 0));
    window->move(corner.x() + authorsWindow->view->width() - dx, corner.y() + dy);
}

void Application::hideSplash()
{
    if (splashWindow)
        splashWindow->hide();
}

void Application::showTrovAuthors()
{
    if (authorsWindow)
        authorsWindow->show();
}

void Application::hideTrovAuthors()
{
    if (authorsWindow)
        authorsWindow->hide();
}

void Application::showInfo(const QString &page)
{
    if (!infoWindow)
        return;
    // With an empty name the window shows the page it already holds, at first the info.html that
    // createWindows loaded.
    if (!page.isEmpty())
        infoWindow->view->load(QUrl(pageAddress(page)));
    placeBeside(infoWindow, 200, 20);
    infoWindow->raise();
    infoWindow->show();
}

void Application::hideInfo()
{
    if (infoWindow)
        infoWindow->close();
}

void Application::resizeInfo(int width, int height)
{
    if (infoWindow)
        infoWindow->resize(width, height);
}

void Application::showCharmap()
{
    if (!charmapWindow)
        return;
    placeBeside(charmapWindow, 200, 20);
    charmapWindow->raise();
    charmapWindow->show();
}

// The script runs as given and its result is dropped, so callers must turn every value into a
// script string literal before building the call.
void Application::runInAuthorPage(const QString &script)
{
    if (authorsWindow)
        authorsWindow->view->page()->mainFrame()->evaluateJavaScript(script);
}

void Application::insertSymbol(const QString &symbol)
{
    runInAuthorPage(QStringLiteral("insertSymbol(\"") + textEscape::scriptString(symbol) + QStringLiteral("\");"));
}

void Application::launchBrowser(const QString &address)
{
    // A local page goes to the browser as "file:///folder/page", whatever
    // form the page gave it.
    QUrl url(address, QUrl::TolerantMode);
    if (url.isLocalFile())
        url = QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile()));
    // On a desktop without a browser nothing would show: the page is told.
    auto *browser = new urlThread(this);
    // Both signals are connected before openurl starts the work, so an early end or failure is not
    // missed. The thread object deletes itself when finished, and as a child of this it goes with
    // the application object at the latest.
    connect(browser, &QThread::finished, browser, &QObject::deleteLater);
    connect(browser, &urlThread::failed, this, &Application::pageNotOpened);
    browser->openurl(url.toString());
}

void Application::searchOrcid(const QString &address)
{
    if (!orcidWindow)
        return;
    placeBeside(orcidWindow, 150, 100);
    orcidWindow->raise();
    orcidWindow->show();
    // The address is loaded as the caller gave it; whether the page that arrives gets the bridge
    // is decided afterwards, in pageLoaded.
    orcidWindow->view->load(QUrl(address));
}

void Application::searchPelm(const QString &address)
{
    if (!pelmWindow)
        return;
    placeBeside(pelmWindow, 200, 100);
    pelmWindow->raise();
    pelmWindow->show();
    // This replaces the local pelm.html that createWindows loaded, or the results of the search
    // before.
    pelmWindow->view->load(QUrl(address));
}

void Application::addOrcid(const QString &first, const QString &second)
{
    auto quoted = [](const QString &text) {
        // The single quote is escaped after scriptString, since a backslash added earlier would
        // itself go through scriptString. A text "it's" that scriptString leaves alone becomes
        // 'it\'s'.
        return QLatin1Char('\'') + textEscape::scriptString(text).replace(QLatin1Char('\''), QLatin1String("\\'")) +
               QLatin1Char('\'');
    };
    runInAuthorPage(QStringLiteral("addOrcid(") + quoted(first) + QStringLiteral(", ") + quoted(second) +
                    QStringLiteral(");"));
}

void Application::addPelmSrchResult(const QString &text)
{
    runInAuthorPage(QStringLiteral("copyPelmAuthorAddressX(\"") + textEscape::scriptString(text) +
                    QStringLiteral("\");"));
}

// The two directions differ: true shows the splash window only, while false puts away every
// window, the editor included.
void Application::setVisible(bool visible)
{
    if (visible) {
        if (splashWindow)
            splashWindow->show();
        return;
    }
    for (QWidget *tool : {static_cast<QWidget *>(pelmWindow), static_cast<QWidget *>(orcidWindow),
                          static_cast<QWidget *>(charmapWindow), static_cast<QWidget *>(infoWindow)}) {
        if (tool)
            tool->close();
    }
    hideTrovAuthors();
    hideSplash();
}

// Reports the splash window alone, so it is false after createWindows even while the editor is on
// screen.
bool Application::isVisible() const
{
    return splashWindow && splashWindow->isVisible();
}
