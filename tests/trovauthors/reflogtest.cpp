/*
 * Runs the find/replace dialog against the text pane of a real log window and compares the pane's
 * text, its selection and the messages raised. The tests that search go through dialogOn(), which
 * loads the text, places the cursor and opens the dialog, so a search starts from a known
 * position. Each test builds its own window, so no text, cursor or dialog setting carries over to
 * the next. The remaining checks cover how appended messages are shown and what closing the window
 * does to an open dialog.
 */
#include "answeringprompter.h"
#include "testrunner.h"
#include "trovauthors/findrepform.h"
#include "trovauthors/reflogform.h"
#include "trovauthors/reflogtextedit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>

// The reference log window and its find/replace dialog.
class ReflogTest : public QObject
{
    Q_OBJECT

    static trovauthors::findRepForm *dialogOn(reflogForm &log, const QString &text, int cursorAt)
    {
        log.pane()->setPlainText(text);
        QTextCursor cursor = log.pane()->textCursor();
        // textCursor() hands out a copy, so moving it changes nothing in the pane until
        // setTextCursor() puts it back.
        cursor.setPosition(cursorAt);
        log.pane()->setTextCursor(cursor);
        log.pane()->findreplace();
        return log.pane()->findDialog();
    }

private slots:
    void findWrapsAround()
    {
        reflogForm log;
        answeringPrompter prompts;
        trovauthors::findRepForm *dialog = dialogOn(log, "Alpha beta alpha", 3);
        dialog->setFindText("alpha");
        dialog->findStr();
        // From position 3, inside the first word, the next match is the last word at 11; the
        // search after it wraps to "Alpha" at 0, which matches because case is still ignored.
        QCOMPARE(log.pane()->textCursor().selectionStart(), 11);
        dialog->findStr();
        QCOMPARE(log.pane()->textCursor().selectionStart(), 0);
        QVERIFY(prompts.asked.isEmpty());
        dialog->matchCase->setChecked(true);
        dialog->findStr();
        // One search would reach 11 without wrapping; the second has to wrap and pass over "Alpha"
        // to select "alpha" again.
        dialog->findStr();
        QCOMPARE(log.pane()->textCursor().selectedText(), QString("alpha"));
        dialog->setFindText("zeta");
        dialog->findStr();
        QCOMPARE(prompts.texts(), QStringList{"zeta not found"});
    }

    void replaceAll_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("regExp");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        // Position 4 lies between "a" and "2", so the "a" of "a2" is reached only after wrapping.
        // The replacement contains the search text, so a pass that searched its own output would
        // count more than 3.
        QTest::newRow("once around from the middle") << 4 << false << "a" << "aa" << "aa1 aa2 aa3" << "3 replacements made";
        QTest::newRow("groups of each match") << 0 << true << "a(\\d)" << "<\\1>" << "<1> <2> <3>" << "3 replacements made";
        // The field holds a backslash and an "n", which the replacement turns into a real line
        // break; the blanks around "a2" go with the match.
        QTest::newRow("line break") << 0 << false << " a2 " << "\\n" << "a1\na3" << "1 replacements made";
        QTest::newRow("nothing found") << 0 << false << "q" << "x" << "a1 a2 a3" << "q not found";
        // The unclosed group cannot compile; it is reported like a missing text and leaves the
        // pane unchanged.
        QTest::newRow("invalid expression") << 0 << true << "a(" << "x" << "a1 a2 a3" << "a( not found";
    }

    void replaceAll()
    {
        QFETCH(int, start);
        QFETCH(bool, regExp);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, result);
        QFETCH(QString, message);
        reflogForm log;
        answeringPrompter prompts;
        trovauthors::findRepForm *dialog = dialogOn(log, "a1 a2 a3", start);
        dialog->matchRegExp->setChecked(regExp);
        dialog->setFindText(find);
        dialog->replaceField->setText(replace);
        dialog->repAllStr();
        QCOMPARE(log.pane()->toPlainText(), result);
        QCOMPARE(prompts.texts(), QStringList{message});
    }

    void replaceTheSelectionThenFindNext()
    {
        reflogForm log;
        answeringPrompter prompts;
        trovauthors::findRepForm *dialog = dialogOn(log, "a1 a2", 0);
        dialog->setFindText("a");
        dialog->replaceField->setText("b");
        dialog->repStr(); // nothing selected: nothing happens
        QCOMPARE(log.pane()->toPlainText(), QString("a1 a2"));
        dialog->findStr();
        dialog->repStr();
        QCOMPARE(log.pane()->toPlainText(), QString("b1 a2"));
        // Replacing also selects the next match, the "a" of "a2" at 3.
        QCOMPARE(log.pane()->textCursor().selectionStart(), 3);
        QVERIFY(prompts.asked.isEmpty());
    }

    // A reference's control characters reach the log as "\\x1B", and a
    // right-to-left override as "\\u202E", as in every message.
    void controlCharactersShownEscaped()
    {
        reflogForm log;
        log.appendMessage("<p>Reference 2: Smith, \x1B]52;c;SGk=\a (2001) &amp; <b>Jones</b></p>");
        // Unlike the message before it, this one is taken as plain text, so its "<text>" stays
        // visible instead of vanishing as a tag.
        log.appendMessage(QStringLiteral("plain \x1B[31m<text> \u202Esenoj"));
        QCOMPARE(log.pane()->toPlainText(), QString("Reference 2: Smith, \\x1B]52;c;SGk=\\x07 (2001) & Jones\nplain "
                                                    "\\x1B[31m<text> \\u202Esenoj"));
    }

    void closingTheWindowClosesTheDialog()
    {
        reflogForm log;
        log.show();
        log.appendMessage("<p>checked <b>3</b> references</p>");
        log.appendMessage("plain <text>");
        QCOMPARE(log.pane()->toPlainText(), QString("checked 3 references\nplain <text>"));
        trovauthors::findRepForm *dialog = dialogOn(log, log.pane()->toPlainText(), 0);
        QVERIFY(dialog->isVisible());
        log.close();
        // The pointer is used after the close, so closing the window must hide the dialog, not
        // delete it.
        QVERIFY(!dialog->isVisible());
    }
};

#include "reflogtest.moc"
KESTROW_TEST(ReflogTest)
