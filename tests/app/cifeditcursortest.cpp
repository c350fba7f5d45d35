#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"

#include "testrunner.h"
#include "windowfixture.h"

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
    void protectedItemIsLeft();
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
    moveTo(window, 1, column);
    QCOMPARE(window->textEdit->toPlainText(), (QStringList{"data_c"} + after + QStringList{"_x 1", ""}).join('\n') +
                                                  formatted + shortCommunication);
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

KESTROW_TEST(CifeditCursorTest)
#include "cifeditcursortest.moc"
