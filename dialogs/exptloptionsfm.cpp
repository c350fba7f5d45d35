#include "dialogs/exptloptionsfm.h"

#include <QCoreApplication>
#include <QRegExp>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace
{

QUrl programFolder()
{
    return QUrl(QStringLiteral("file://") + QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

} // namespace

exptlOptionsFm::exptlOptionsFm(const QString &html, QWidget *parent) : exptlOptionsView(parent), webView(new QWebView(this))
{
    auto *layout = new QVBoxLayout(this);
    setLayout(layout);
    layout->addWidget(webView);
    // The page runs its own script; that right belongs to this view alone,
    // not to every web view of the program.
    webView->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    connect(webView->page(), &QWebPage::loadFinished, this, &exptlOptionsFm::pageLoaded);
    // Offered as soon as a new page's script context exists, too, so that
    // Apply works before the page has finished loading.
    connect(webView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            [this]() { pageLoaded(true); });
    webView->setContextMenuPolicy(Qt::NoContextMenu);
    webView->setHtml(html, programFolder());
    setWindowTitle(tr("Kestrow - options"));
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(350, 480);
}

void exptlOptionsFm::setOptions(const QString &html)
{
    webView->setHtml(html, programFolder());
}

void exptlOptionsFm::pageLoaded(bool OK)
{
    Q_UNUSED(OK);
    webView->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("Kestrow"), this);
}

void exptlOptionsFm::optionsDone(const QString &blocks, const QString &headeritem, const QString &supitems,
                                 const QString &cols, const QString &useheadnotes)
{
    close();
    const QRegExp space(QStringLiteral("\\s+"));
    emit exptlOptionsDone(blocks.split(space, Qt::SkipEmptyParts), headeritem, supitems.split(space, Qt::SkipEmptyParts),
                          cols.toInt(), useheadnotes.toInt());
}

exptlOptionsView *makeExptlOptionsWindow(const QString &html)
{
    return new exptlOptionsFm(html, nullptr);
}
