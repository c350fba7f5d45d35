/*
 * Two Qt tests share this program: one drives webDialog modally with small pages, the other types
 * into LineEdit fields. The dialog tests hand HTML to the dialog's view, and the page ends the
 * dialog itself by calling done on the script object Kestrow, whose argument becomes the result of
 * exec. The base URL given with the HTML decides whether the page counts as local or remote,
 * without anything being fetched from it.
 */
#include "services/lineedit.h"
#include "app/webdialog.h"

#include "testrunner.h"

#include <QIntValidator>
#include <QScreen>
#include <QSignalSpy>
#include <QWebPage>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebFrame>
#include <QWebView>

class WebDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void pageEndsTheDialog();
    void scriptObjectSurvivesReload();
    void remotePageGetsNoScriptObject();
    void dialogFitsItsPage_data();
    void dialogFitsItsPage();
};

namespace
{

// Runs the dialog modally; a stuck page rejects it after a while.
int runDialog(webDialog *dialog)
{
    // The dialog is the timer's context object, so the timer dies with it. A timeout makes exec
    // return 0, which is why the pages below end with 1 or 2: a stuck page cannot pass for one
    // that answered.
    QTimer::singleShot(testwaits::guardMs, dialog, &QDialog::reject);
    return dialog->exec();
}

// %1 takes the result code, so arg(2) yields Kestrow.done(2). The zero timeout lets the onload
// handler return before the dialog is ended.
const char endingPage[] = "<html><body onload=\"setTimeout(function(){Kestrow.done(%1);},0)\">x</body></html>";

} // namespace

void WebDialogTest::pageEndsTheDialog()
{
    webDialog dialog(nullptr);
    dialog.view()->setHtml(QString::fromLatin1(endingPage).arg(2), QUrl::fromLocalFile("/tmp/page.html"));
    QCOMPARE(runDialog(&dialog), 2);
}

void WebDialogTest::scriptObjectSurvivesReload()
{
    webDialog dialog(nullptr);
    dialog.view()->setHtml(QStringLiteral("<html><body>first</body></html>"));
    // Waiting for the object on the first page matters: only then does the next setHtml replace a
    // page that already had it.
    QTRY_VERIFY(dialog.view()->page()->mainFrame()->evaluateJavaScript("typeof Kestrow").toString() == "object");
    dialog.view()->setHtml(QString::fromLatin1(endingPage).arg(1));
    QCOMPARE(runDialog(&dialog), 1);
}

void WebDialogTest::remotePageGetsNoScriptObject()
{
    webDialog dialog(nullptr);
    dialog.view()->setHtml(QStringLiteral("<html><body>remote</body></html>"), QUrl("http://example.org/"));
    // An absence cannot be polled for, so a fixed wait gives the object time to appear if it were
    // going to.
    QTest::qWait(200);
    QCOMPARE(dialog.view()->page()->mainFrame()->evaluateJavaScript("typeof Kestrow").toString(),
             QStringLiteral("undefined"));
}

void WebDialogTest::dialogFitsItsPage_data()
{
    QTest::addColumn<int>("contentHeight");
    QTest::newRow("a few buttons") << 120;
    QTest::newRow("taller than the screen") << 5000;
}

void WebDialogTest::dialogFitsItsPage()
{
    // The page is all the dialog shows: a short one leaves no empty space
    // below it, a long one makes the dialog as tall as the screen allows.
    QFETCH(int, contentHeight);
    webDialog dialog(nullptr);
    // The spy must exist before setHtml, as the load may finish before wait is reached; the check
    // below therefore accepts a signal already recorded.
    QSignalSpy loaded(dialog.view()->page(), &QWebPage::loadFinished);
    dialog.view()->setHtml(QStringLiteral("<html><body style=\"margin:0\"><div style=\"height:%1px\">x</div></body></html>")
                               .arg(contentHeight),
                           QUrl::fromLocalFile("/tmp/page.html"));
    QVERIFY(!loaded.isEmpty() || loaded.wait(testwaits::guardMs));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwaits::guardMs));
    const int available = dialog.screen()->availableGeometry().height();
    const int shown = dialog.view()->height();
    // With 1080 pixels available, the 120 pixel page takes this branch and its view must be 120 to
    // 150 high; the 5000 pixel page takes the other.
    if (contentHeight < available / 2) {
        QVERIFY2(shown >= contentHeight && shown <= contentHeight + 30, qPrintable(QString::number(shown)));
    } else {
        QVERIFY(dialog.frameGeometry().height() <= available);
        QVERIFY(dialog.height() > available / 2);
    }
}

// Checks what LineEdit does with text its validator does not accept when the focus leaves the
// field.
class LineEditTest : public QObject
{
    Q_OBJECT

private slots:
    void unacceptableEntryGivesBackTheLastAcceptedText();
};

void LineEditTest::unacceptableEntryGivesBackTheLastAcceptedText()
{
    QWidget window;
    auto *field = new LineEdit(&window);
    auto *other = new LineEdit(&window);
    field->setValidator(new QIntValidator(1, 1000, field));
    field->setText(QStringLiteral("20"));
    window.show();
    // Focus changes reach the fields only while their window is active.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, testwaits::guardMs));

    field->setFocus();
    field->selectAll();
    // 5000 has as many digits as the upper bound 1000, so the validator calls it intermediate and
    // lets the keys through; only leaving the field turns it down.
    QTest::keyClicks(field, QStringLiteral("5000"));
    other->setFocus();
    QCOMPARE(field->text(), QStringLiteral("20"));

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("50"));
    // Return accepts 50 while the focus stays, so the later fall back is to 50 and no longer to
    // 20.
    QTest::keyClick(field, Qt::Key_Return);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("5000"));
    other->setFocus();
    QCOMPARE(field->text(), QStringLiteral("50"));

    field->setText(QStringLiteral("9999")); // set by the program, not typed
    field->setFocus();
    other->setFocus();
    QCOMPARE(field->text(), QStringLiteral("9999"));
}

KESTROW_TEST(WebDialogTest)
KESTROW_TEST(LineEditTest)
#include "webdialogtest.moc"
