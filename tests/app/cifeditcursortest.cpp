#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"

#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCursor>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

// The CIF pane's cursor handling: the position in the status bar, the
// 80-column rule and the protected items. A replacement made through the
// find dialog runs it without the pane's focus, as the tests do here.

// The line a first preprint build adds to a CIF that lacks it: with it, opening
// the CIF leaves its text as it is.
const QByteArray formatted = "# Formatted by Kestrow\n";

class CifeditCursorTest : public QObject
{
    Q_OBJECT

private slots:
    void lineBreaks_data();
    void lineBreaks();
    void positionInStatusBar();
    void forbiddenPointerGoesWithTheWindow();
    void protectedItemIsLeft();
    void undoStepsBackThroughTyping_data();
    void undoStepsBackThroughTyping();
};

namespace
{

void moveTo(cifedit *window, int line, int column)
{
    QTextCursor cursor(window->textEdit->document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column);
    window->textEdit->setTextCursor(cursor);
    window->findrepUpdate(0);
}

} // namespace

void CifeditCursorTest::lineBreaks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("referenceCheck");
    // The last space at or before column 79 (80 past the end) is at 40.
    const QString head = QStringLiteral("_publ_section_title ") + QString(20, 'a');
    const QString tail = QStringLiteral(" ") + QString(45, 'b') + QStringLiteral(" cc");
    QTest::newRow("typing past column 80") << head + tail << 81 << QStringList{head, tail} << false;
    QTest::newRow("long line edited inside") << head + tail << 10 << QStringList{head, tail} << false;
    QTest::newRow("exactly 80") << QString(80, 'x') << 80 << QStringList{QString(80, 'x')} << false;
    QTest::newRow("only a leading space") << " " + QString(84, 'x') << 85 << QStringList{" " + QString(84, 'x')} << false;
    // The reference check's markers stand in the text: nothing is broken.
    QTest::newRow("during a reference check") << head + tail << 81 << QStringList{head + tail} << true;
    // A break must keep what the line means: the rest of a comment would
    // become CIF, and a quoted value cannot span lines. Lines above the
    // one the cursor is put on stand before it in the row's text.
    const QString comment = QStringLiteral("# ") + QString(40, 'c') + QStringLiteral(" ") + QString(45, 'd');
    QTest::newRow("comment line") << comment << 10 << QStringList{comment} << false;
    const QString quoted = QStringLiteral("'") + QString(40, 'q') + QStringLiteral(" ") + QString(45, 'r') +
                           QStringLiteral("'");
    QTest::newRow("value after its name") << QStringLiteral("_publ_section_title ") + quoted.left(73) + "'" << 90
                                          << QStringList{QStringLiteral("_publ_section_title"),
                                                         QStringLiteral(" ") + quoted.left(73) + "'"}
                                          << false;
    QTest::newRow("spaces only inside quotes")
        << QStringLiteral("loop_\n_y\n") + quoted << 86
        << QStringList{QStringLiteral("loop_"), QStringLiteral("_y"), quoted} << false;
    const QString valueAndComment = QStringLiteral("_y 1 # ") + QString(40, 'c') + QStringLiteral(" ") + QString(45, 'd');
    QTest::newRow("comment after a value") << valueAndComment << 90
                                           << QStringList{QStringLiteral("_y 1"), valueAndComment.mid(4)} << false;
    // Inside a text field every space is text, and the field keeps it.
    const QString field = QString(40, 'f') + QStringLiteral(" '") + QString(45, 'g');
    QTest::newRow("text field line") << QStringLiteral("_t\n;\n") + field + QStringLiteral("\n;") << 86
                                     << QStringList{QStringLiteral("_t"), QStringLiteral(";"), QString(40, 'f'),
                                                    QStringLiteral(" '") + QString(45, 'g'), QStringLiteral(";")}
                                     << false;
    // So does one that opens below a loop of many lines, with a line that
    // begins with a blank and ";" (text of the field, not its end): its
    // quote is text too, and so is the space after it.
    QStringList rows;
    for (int row = 0; row < 130; ++row)
        rows << QString::number(row);
    const QStringList fieldBelow{QStringLiteral("_t"), QStringLiteral(";"), QStringLiteral(" ; x")};
    QTest::newRow("text field below a long loop")
        << QStringLiteral("loop_\n_v\n") + rows.join(QLatin1Char('\n')) + QLatin1Char('\n') +
               fieldBelow.join(QLatin1Char('\n')) + QLatin1Char('\n') + quoted + QStringLiteral("\n;")
        << 86
        << QStringList{QStringLiteral("loop_"), QStringLiteral("_v")} + rows + fieldBelow +
               QStringList{quoted.left(41), quoted.mid(41), QStringLiteral(";")}
        << false;
}

void CifeditCursorTest::lineBreaks()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QStringList, after);
    QFETCH(bool, referenceCheck);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("c.cif"), "data_c\n" + line.toUtf8() + "\n_x 1\n" +
                                                                             formatted + shortCommunication));
    window->refCheckActive = referenceCheck;
    // The cursor goes to the row's long line.
    const QStringList lines = line.split(QLatin1Char('\n'));
    int target = 0;
    while (target + 1 < lines.size() && lines.at(target).size() <= 80)
        ++target;
    moveTo(window, 1 + target, column);
    QCOMPARE(window->textEdit->toPlainText(), (QStringList{"data_c"} + after + QStringList{"_x 1", ""}).join('\n') +
                                                  formatted + shortCommunication);
}

// The forbidden pointer of a line too long to break is the application's:
// a window closed while it shows takes it away, or every other window
// keeps it.
void CifeditCursorTest::forbiddenPointerGoesWithTheWindow()
{
    QVERIFY(!QApplication::overrideCursor());
    {
        windowFixture fixture;
        cifedit *window = fixture.open(fixture.file(QStringLiteral("f.cif"), "data_f\n#" + QByteArray(84, 'x') + "\n" +
                                                                                 formatted + shortCommunication));
        moveTo(window, 1, 10);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
}

void CifeditCursorTest::positionInStatusBar()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), "data_s\n_cell_length_a 5\n" + formatted + shortCommunication));
    moveTo(window, 1, 4);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Line: 2; Col: 4"));
    moveTo(window, 1, 6);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Col: 6"));
}

void CifeditCursorTest::protectedItemIsLeft()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("p.cif"), "data_p\n_cell_length_a 5\n_kestrow_protected_note 'a b'\n_kestrow_protec 'c d'\n" + formatted +
                                 shortCommunication));
    window->preprintLive = false;
    moveTo(window, 2, 26);
    QCOMPARE(window->textEdit->textCursor().position(),
             window->textEdit->document()->findBlockByNumber(2).position() - 1);
    moveTo(window, 3, 18); // a shorter name is not protected
    QCOMPARE(window->textEdit->textCursor().block().blockNumber(), 3);
}

void CifeditCursorTest::undoStepsBackThroughTyping_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("before"); // the typing goes in front of this text
    const QByteArray field =
        "\n;\nThe first line of the abstract goes on for a good while, to some seventy-five.\nA second line.\n;";
    QTest::newRow("start of a multi-line text field") << preprintPanes::paperCif(field) << "The first line";
    QTest::newRow("a single-line value") << preprintPanes::paperCif(
                                                " 'An abstract in quotes that is already some sixty characters long'")
                                         << "An abstract in";
    QTest::newRow("a looped value") << preprintPanes::paperCif(field) +
                                           "loop_\n_publ_author_name\n_publ_author_footnote\n'Smith, John Jacob "
                                           "Jingleheimer' 'of the University of Somewhere Else'\n"
                                    << "Smith, John";
}

// Typing that grows a line past 80 characters breaks it as the author types;
// Undo takes the typing back step by step, breaks and all, to the text as it
// was, and Redo brings it back. Neither puts a break of its own in between.
void CifeditCursorTest::undoStepsBackThroughTyping()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, before);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("u.cif"), cif));
    const QString original = window->textEdit->toPlainText();
    preprintPanes::focus(window, window->textEdit);
    QTextCursor cursor = window->textEdit->document()->find(before);
    QVERIFY(!cursor.isNull());
    cursor.setPosition(cursor.selectionStart());
    window->textEdit->setTextCursor(cursor);
    QTest::keyClicks(window->textEdit, QStringLiteral("Iron tetranitride and the like "));
    QTest::qWait(20);
    const QString typed = window->textEdit->toPlainText();
    QVERIFY(typed.contains(QLatin1String("Iron tetranitride and the like ")));
    QVERIFY2(typed.count(QLatin1Char('\n')) > original.count(QLatin1Char('\n')), qPrintable(typed));

    for (int step = 0; step < 40 && window->textEdit->toPlainText() != original; ++step) {
        QTest::keyClick(window->textEdit, Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(5);
    }
    QCOMPARE(window->textEdit->toPlainText(), original);
    for (int step = 0; step < 40 && window->textEdit->toPlainText() != typed; ++step) {
        QTest::keyClick(window->textEdit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::qWait(5);
    }
    QCOMPARE(window->textEdit->toPlainText(), typed);
}

KESTROW_TEST(CifeditCursorTest)
#include "cifeditcursortest.moc"
