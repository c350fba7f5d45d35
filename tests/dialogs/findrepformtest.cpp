/*
 * Drives findRepForm over a QTextEdit. The form and the pane share the pane's text cursor: findStr
 * selects a match there, and repStr replaces that selection and moves on to the next match. An
 * empty frame list sets no limit on replacing. An answeringPrompter takes the form's messages, so
 * it has to exist before a search that may fail.
 */
#include "dialogs/findrepform.h"

#include "answeringprompter.h"
#include "testrunner.h"

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>

class FindRepFormTest : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record an argument only if its type is registered; replacementMadeInFrame
    // carries a QTextFrame pointer.
    void initTestCase() { qRegisterMetaType<QTextFrame *>(); }
    void find_data();
    void find();
    void replaceTwice();
    void emptyReplacementDeletes();
    void replaceWithoutSelectionDoesNothing();
    void framesLimitReplacing_data();
    void framesLimitReplacing();
    void noEmptyStripBelowItsOptions();
};

void FindRepFormTest::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursorAt");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("selectedAt"); // -1: not found
    // Position 3 is already past the start of the first "cell", which begins at 1. The first line
    // takes 14 characters and its line break one, so "Cell" is at 15.
    QTest::newRow("any case") << "_cell_length_a\nCell volume" << 3 << "cell" << false << 15;
    QTest::newRow("matching case") << "Cell cell" << 0 << "cell" << true << 5;
    // Nothing follows position 12, so the search starts again at the top and finds the match at 0.
    QTest::newRow("wraps to the top") << "cell one\nno more" << 12 << "cell" << false << 0;
    QTest::newRow("not found") << "abc" << 0 << "xyz" << false << -1;
    QTest::newRow("empty text finds nothing") << "abc" << 0 << "" << false << -1;
}

void FindRepFormTest::find()
{
    QFETCH(QString, text);
    QFETCH(int, cursorAt);
    QFETCH(QString, wanted);
    QFETCH(bool, matchCase);
    QFETCH(int, selectedAt);
    QTextEdit pane;
    pane.setPlainText(text);
    QTextCursor cursor(pane.document());
    cursor.setPosition(cursorAt);
    // The cursor above is a separate object; moving it has no effect on the pane until it is set
    // there.
    pane.setTextCursor(cursor);
    QList<QTextFrame *> frames;
    answeringPrompter prompts;
    findRepForm form(nullptr, &pane, QStringLiteral("Find/replace in CIF"), frames, wanted);
    QCOMPARE(form.windowTitle(), QStringLiteral("Find/replace in CIF"));
    form.matchCase()->setChecked(matchCase);
    form.findStr();
    if (selectedAt < 0) {
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked.at(0).title, QStringLiteral("Kestrow"));
        // The message begins with the wanted text as typed; for an empty search it is just the
        // rest.
        QCOMPARE(prompts.asked.at(0).text, wanted + QLatin1String(" not found"));
        // A failed search leaves the cursor where it was, even though the search has gone round
        // the text.
        QCOMPARE(pane.textCursor().position(), cursorAt);
        return;
    }
    QVERIFY(prompts.asked.isEmpty());
    QCOMPARE(pane.textCursor().selectionStart(), selectedAt);
    // Both sides are lowered because a search in any case may select "Cell" for "cell".
    QCOMPARE(pane.textCursor().selectedText().toLower(), wanted.toLower());
}

void FindRepFormTest::replaceTwice()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("teh a teh b teh"));
    QList<QTextFrame *> frames;
    answeringPrompter prompts;
    findRepForm form(nullptr, &pane, QStringLiteral("Find/replace in CIF"), frames, QStringLiteral("teh"));
    form.replaceField()->setText(QStringLiteral("the"));
    QSignalSpy made(&form, &findRepForm::replacementMade);
    // The matches start at 0, 6 and 12. This call selects the first; each repStr then replaces the
    // selected one and selects the next, so no further findStr is needed.
    form.findStr();
    form.repStr();
    form.repStr();
    QCOMPARE(pane.toPlainText(), QStringLiteral("the a the b teh"));
    QCOMPARE(made.size(), 2);
    QCOMPARE(made.at(0).at(0).toInt(), 3);
    QCOMPARE(pane.textCursor().selectionStart(), 12); // the next match is selected
}

void FindRepFormTest::emptyReplacementDeletes()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("a xx b"));
    QList<QTextFrame *> frames;
    answeringPrompter prompts;
    // The replacement field is left empty. The wanted text includes the blank after "xx", so one
    // blank remains between a and b.
    findRepForm form(nullptr, &pane, QString(), frames, QStringLiteral("xx "));
    form.findStr();
    form.repStr();
    QCOMPARE(pane.toPlainText(), QStringLiteral("a b"));
}

void FindRepFormTest::replaceWithoutSelectionDoesNothing()
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("abc"));
    QList<QTextFrame *> frames;
    findRepForm form(nullptr, &pane, QString(), frames, QStringLiteral("b"));
    form.replaceField()->setText(QStringLiteral("x"));
    QSignalSpy made(&form, &findRepForm::replacementMade);
    // The form knows the text "b" and the pane contains it, but no findStr has selected it, so
    // there is nothing to replace and no signal.
    form.repStr();
    QCOMPARE(pane.toPlainText(), QStringLiteral("abc"));
    QVERIFY(made.isEmpty());
}

void FindRepFormTest::framesLimitReplacing_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("in the allowed frame") << "alpha" << true;
    // The limit reaches exactly one level down: a listed frame and its direct children may be
    // changed, deeper frames may not.
    QTest::newRow("in a direct child") << "beta" << true;
    QTest::newRow("two levels below") << "gamma" << false;
    QTest::newRow("outside every allowed frame") << "delta" << false;
}

void FindRepFormTest::framesLimitReplacing()
{
    QFETCH(QString, word);
    QFETCH(bool, replaced);
    // allowed { alpha, child { beta, grandchild { gamma } } }, then delta.
    QTextEdit pane;
    QTextCursor cursor(pane.document());
    // insertFrame moves the cursor into the new frame, so each further call nests one level
    // deeper.
    QTextFrame *allowed = cursor.insertFrame(QTextFrameFormat());
    cursor.insertText(QStringLiteral("alpha"));
    cursor.insertFrame(QTextFrameFormat());
    cursor.insertText(QStringLiteral("beta"));
    cursor.insertFrame(QTextFrameFormat());
    cursor.insertText(QStringLiteral("gamma"));
    // The end of the document lies outside all three frames, which puts "delta" in none of them.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("delta"));
    QList<QTextFrame *> frames{allowed};
    findRepForm form(nullptr, &pane, QStringLiteral("Find/replace in PREPRINT"), frames, word);
    form.replaceField()->setText(QStringLiteral("XX"));
    // For a match in the child frame too, the signal names the listed frame and not the child.
    QSignalSpy made(&form, &findRepForm::replacementMadeInFrame);
    answeringPrompter prompts;
    form.findStr();
    form.repStr();
    QCOMPARE(pane.toPlainText().contains(QLatin1String("XX")), replaced);
    QCOMPARE(made.size(), replaced ? 1 : 0);
    if (replaced)
        QCOMPARE(made.at(0).at(0).value<QTextFrame *>(), allowed);
}

// The dialog is as tall as what it holds: no empty strip below the case
// option.
void FindRepFormTest::noEmptyStripBelowItsOptions()
{
    QTextEdit pane;
    QList<QTextFrame *> frames;
    findRepForm dialog(nullptr, &pane, QStringLiteral("Find/replace in CIF"), frames, QString());
    dialog.show();
    // The layout has given the widgets their final places only once the window is shown, so
    // measuring waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwaits::guardMs));
    const QCheckBox *option = dialog.findChild<QCheckBox *>();
    QVERIFY(option);
    // QRect::bottom() is the last row inside the rectangle, hence the 1. With a height of 120 and
    // a bottom of 108, 11 rows lie below the option.
    const int below = dialog.height() - (option->geometry().bottom() + 1);
    // Allows two pixels beyond the layout's own margin, and prints the measured strip on failure.
    QVERIFY2(below <= dialog.layout()->contentsMargins().bottom() + 2, qPrintable(QString::number(below)));
    QVERIFY(dialog.width() >= 400);
}

KESTROW_TEST(FindRepFormTest)
#include "findrepformtest.moc"
