/*
 * Drives the symbol dialog through the web page it shows: scripts run in the page pick symbols,
 * and signal spies on the C++ side record what comes out. Scripts return their results through
 * evaluate(), which does not wait for the page. Each test therefore first polls with QTRY_COMPARE
 * until the page has what it needs.
 */
#include "dialogs/symform.h"

#include "testrunner.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebFrame>
#include <QWebView>

class SymFormTest : public QObject
{
    Q_OBJECT

private slots:
    void pickEmitsTheCharacter();
    void reloadKeepsTheScriptObject();
};

namespace
{

QVariant evaluate(symForm *form, const QString &script)
{
    return form->view()->page()->mainFrame()->evaluateJavaScript(script);
}

} // namespace

void SymFormTest::pickEmitsTheCharacter()
{
    symForm form(nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrow - symbols"));
    QTRY_COMPARE(evaluate(&form, QStringLiteral("document.getElementsByTagName('button').length")).toInt() > 0, true);
    // The spy starts once a button exists and counts both ways of picking: a click on the first
    // button, which is alpha, and a direct call of pick(), where 8491 is the decimal code of
    // U+212B.
    QSignalSpy picked(&form, &symForm::insertSymbol);
    evaluate(&form, QStringLiteral("document.getElementsByTagName('button')[0].click()"));
    evaluate(&form, QStringLiteral("pick(8491)"));
    QCOMPARE(picked.size(), 2);
    // The page hands over the character itself, which each pane writes in
    // its own form.
    QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("\u03b1"));
    QCOMPARE(picked.at(1).at(0).toString(), QStringLiteral("\u212b"));
    // The angstrom button offers the letter A with ring, which CIF codes
    // as \%A, not the angstrom sign.
    const QString titles = evaluate(&form, QStringLiteral("Array.prototype.map.call(document.getElementsByTagName("
                                                          "'button'), function (b) { return b.title; }).join(' ')"))
                               .toString();
    QVERIFY(titles.contains(QLatin1String("&#197;")));
    QVERIFY(!titles.contains(QLatin1String("&#8491;")));
}

void SymFormTest::reloadKeepsTheScriptObject()
{
    symForm form(nullptr);
    QTRY_COMPARE(evaluate(&form, QStringLiteral("typeof Kestrow")).toString(), QStringLiteral("object"));
    QSignalSpy loaded(form.view(), &QWebView::loadFinished);
    form.view()->reload();
    // The spy counts on across both loads, so the reload brings it to 1 and the setHtml() below to
    // 2.
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(evaluate(&form, QStringLiteral("typeof Kestrow")).toString(), QStringLiteral("object"));
    // A page from elsewhere never gets it.
    form.view()->setHtml(QStringLiteral("<p>x</p>"), QUrl(QStringLiteral("http://127.0.0.1:9/")));
    QTRY_COMPARE(loaded.size(), 2);
    QCOMPARE(evaluate(&form, QStringLiteral("typeof Kestrow")).toString(), QStringLiteral("undefined"));
}

KESTROW_TEST(SymFormTest)
#include "symformtest.moc"
