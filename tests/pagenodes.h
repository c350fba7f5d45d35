#ifndef KESTROW_TESTS_PAGENODES_H
#define KESTROW_TESTS_PAGENODES_H

#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>

// An HTML text read by the engine that shows the program's web pages, so a
// test sees what a page would make of it. The text's own scripts run only
// when asked for; the test's scripts always can.
class parsedPage
{
public:
    explicit parsedPage(const QString &html, bool runScripts = false)
    {
        page.settings()->setAttribute(QWebSettings::JavascriptEnabled, runScripts);
        page.settings()->setAttribute(QWebSettings::AutoLoadImages, false);
        // The text is read at once; nothing it names is fetched.
        page.mainFrame()->setHtml(html, QUrl(QStringLiteral("about:blank")));
        page.settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    }

    QVariant evaluate(const QString &script) { return page.mainFrame()->evaluateJavaScript(script); }

    // Every element ("<name" and its attribute names, sorted, each after a
    // blank) and every comment ("!" and its text) of the document, in order.
    QStringList nodes()
    {
        return evaluate(
                   QStringLiteral("(function () {"
                                  "  var out = [];"
                                  "  var walk = document.createTreeWalker(document, NodeFilter.SHOW_ELEMENT | "
                                  "NodeFilter.SHOW_COMMENT, null, false);"
                                  "  for (var n = walk.nextNode(); n; n = walk.nextNode()) {"
                                  "    if (n.nodeType == 8) { out.push('!' + n.nodeValue); continue; }"
                                  "    var names = [];"
                                  "    for (var i = 0; i < n.attributes.length; ++i) names.push(n.attributes[i].name);"
                                  "    out.push(['<' + n.nodeName.toLowerCase()].concat(names.sort()).join(' '));"
                                  "  }"
                                  "  return out;"
                                  "})()"))
            .toStringList();
    }

    // The text content of the element with the id, as the page reads it.
    QString text(const QString &id)
    {
        return evaluate(QStringLiteral("document.getElementById('%1').textContent").arg(id)).toString();
    }

    QWebPage page;
};

#endif
