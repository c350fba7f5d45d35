/*
 * Checks how the main window finds its way among the data blocks of a CIF: the block list, the
 * block and data name at the cursor, jumps to blocks, lines and positions, and the insertion of
 * new blocks. The tests share one small CIF, twoBlocks, and address it by line number, with
 * putCursorOnLine setting the cursor and comboEntries reading the list back. A line starting with
 * data_ inside a text field runs through many of them: it must not count as a block, and it is
 * reported once per load.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace
{

// The data rows below refer to these lines by number, counted from 0: data_first is 0, the loop
// rows are 5 and 6, the false heading in the text field is 9, data_second is 11 and _cell_length_b
// is 12. A line added or removed here shifts them all.
const QByteArray twoBlocks = "data_first\n"
                             "_cell_length_a 5.0\n"
                             "loop_\n"
                             "_atom_site_label\n"
                             "_atom_site_fract_x\n"
                             "C1 0.1\n"
                             "C2 0.2\n"
                             "_publ_section_comment\n"
                             ";\n"
                             "data_inside text of a field\n"
                             ";\n"
                             "data_second\n"
                             "_cell_length_b 6.0\n"
                             // A CIF the preprint has formatted before: opening it
                             // adds no audit line.
                             "# Formatted by Kestrow\n";

// The list holds more than blocks: its last two entries are commands, so a CIF with 2 blocks gives
// 4 entries.
QStringList comboEntries(const cifedit *window)
{
    QStringList entries;
    for (int i = 0; i < window->blockComboBox->count(); ++i)
        entries.append(window->blockComboBox->itemText(i));
    return entries;
}

// Lines count from 0. A block of the text document is one line of text, not a data block, and the
// cursor lands at the line's start with nothing selected.
void putCursorOnLine(cifedit *window, int line)
{
    QTextCursor cursor(window->textEdit->document()->findBlockByNumber(line));
    window->textEdit->setTextCursor(cursor);
}

} // namespace

class CifeditBlocksTest : public QObject
{
    Q_OBJECT

private slots:
    void blockListFollowsTheText();
    void blockListNamesTheCursorBlock_data();
    void blockListNamesTheCursorBlock();
    void chooseBlock();
    void blockAndDataNameAtTheCursor_data();
    void blockAndDataNameAtTheCursor();
    void lineAndPositionJumps();
    void newBlocks_data();
    void newBlocks();
    void newTrovBlockAsksForTheWizard();
    void newTrovBlockTakesThePublicationItems();
    void textFieldWarningsOncePerLoad();
};

void CifeditBlocksTest::blockListFollowsTheText()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    QCOMPARE(comboEntries(window), (QStringList{"first", "second", "Import block", "New trov block"}));
    QString current;
    // The return value is the number of blocks. It is 2 and not 3 because the heading inside the
    // text field is passed over.
    QCOMPARE(window->listDatablocks(&current), 2);
    QVERIFY2(window->logWindow->logText().contains(QLatin1String("Warning: data_inside found in text field")),
             qPrintable(window->logWindow->logText()));

    // A renamed block is reported and its current name follows the text;
    // its link name stays.
    QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("data_second"));
    // The cursor from find has the match selected, so inserting text replaces the old heading
    // instead of adding to it.
    cursor.insertText(QStringLiteral("data_renamed"));
    QCOMPARE(window->listDatablocks(&current), 2);
    QVERIFY(window->logWindow->logText().contains(QLatin1String("Data block name changed from second to renamed")));
    QCOMPARE(window->datablocks.at(1).altName, QStringLiteral("renamed"));
    QCOMPARE(comboEntries(window).at(1), QStringLiteral("renamed"));

    window->textEdit->clear();
    // With the text gone no block is left, yet the two command entries must survive, since they
    // are the way to get a block into an empty CIF.
    QCOMPARE(window->listDatablocks(&current), 0);
    QCOMPARE(comboEntries(window), (QStringList{"Import block", "New trov block"}));
    QVERIFY(window->statusText.contains(QLatin1String("Number of datablocks changed")));
}

void CifeditBlocksTest::blockListNamesTheCursorBlock_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("block");
    QTest::newRow("first heading") << 0 << "first";
    QTest::newRow("loop row of the first block") << 6 << "first";
    QTest::newRow("heading in a text field") << 9 << "first";
    QTest::newRow("second heading") << 11 << "second";
    QTest::newRow("last line") << 12 << "second";
}

void CifeditBlocksTest::blockListNamesTheCursorBlock()
{
    QFETCH(int, line);
    QFETCH(QString, block);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    // The pane needs the keyboard focus, and so a window that is shown and active. Focus arrives
    // through the event loop, which is why it is polled for rather than checked once. The cursor
    // is placed only after that.
    window->show();
    QApplication::setActiveWindow(window);
    window->textEdit->setFocus();
    QTRY_VERIFY(window->textEdit->hasFocus());
    putCursorOnLine(window, line);
    QString current;
    QCOMPARE(window->listDatablocks(&current), 2);
    QCOMPARE(current, block);
    // The block at the cursor is reported twice, through the argument and as the selected entry of
    // the list; both have to agree.
    QCOMPARE(window->blockComboBox->currentText(), block);
    QCOMPARE(comboEntries(window), (QStringList{"first", "second", "Import block", "New trov block"}));
}

void CifeditBlocksTest::chooseBlock()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    window->gotoDatablock(QStringLiteral("second"));
    QCOMPARE(window->textEdit->textCursor().block().text(), QStringLiteral("data_second"));
    // A jump selects the first character of the heading, the "d" of data_second, and not the whole
    // line.
    QCOMPARE(window->textEdit->textCursor().selectedText(), QStringLiteral("d"));
    // No block has this name, so the cursor is expected to stay on data_second, where the jump
    // before left it.
    window->gotoDatablock(QStringLiteral("Second")); // names compare exactly
    QCOMPARE(window->textEdit->textCursor().block().text(), QStringLiteral("data_second"));
    window->gotoDatablock(QStringLiteral("first"));
    QCOMPARE(window->textEdit->textCursor().block().blockNumber(), 0);
}

void CifeditBlocksTest::blockAndDataNameAtTheCursor_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("dataName");
    QTest::newRow("data-name line") << 1 << "first" << "_cell_length_a";
    // The cursor stands at the start of the row, on the label C1, but the answer is the last name
    // of the loop header and not the name of that column.
    QTest::newRow("loop value row: the last header name") << 5 << "first" << "_atom_site_fract_x";
    // On a line with neither a data name nor a value both answers are emptied, which differs from
    // leaving them as they were.
    QTest::newRow("loop_ line") << 2 << "" << "";
    QTest::newRow("block line") << 11 << "" << "";
    QTest::newRow("second block") << 12 << "second" << "_cell_length_b";
}

void CifeditBlocksTest::blockAndDataNameAtTheCursor()
{
    QFETCH(int, line);
    QFETCH(QString, block);
    QFETCH(QString, dataName);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    putCursorOnLine(window, line);
    // A start value that no answer can equal separates a call that leaves its arguments alone from
    // one that sets them to empty strings.
    QString foundBlock = QStringLiteral("untouched");
    QString foundName = QStringLiteral("untouched");
    // The window is never shown here, so its pane has no focus, and without the force flag the
    // name is left as it was. The second call passes 1 and gets its answer despite the missing
    // focus.
    window->getCurrentBlockAndName(&foundBlock, &foundName, 0); // no focus, no force
    QCOMPARE(foundName, QStringLiteral("untouched"));
    window->getCurrentBlockAndName(&foundBlock, &foundName, 1);
    QCOMPARE(foundBlock, block);
    QCOMPARE(foundName, dataName);
}

void CifeditBlocksTest::lineAndPositionJumps()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    // Line numbers count from 1 here, so 1 is the heading. The position is 1 and not 0 because the
    // first character is selected and the cursor stands behind it.
    window->gotoCifLineNumber(1);
    QCOMPARE(window->textEdit->textCursor().position(), 1);
    QCOMPARE(window->textEdit->textCursor().selectedText(), QStringLiteral("d"));
    // A number past the end goes to the last line instead of being ignored.
    window->gotoCifLineNumber(5000);
    QCOMPARE(window->textEdit->textCursor().block(), window->textEdit->document()->lastBlock());
    // The heading data_first takes 10 characters and its line break one more, so position 11 is
    // the start of the second line.
    window->gotoCifPosNumber(11);
    QCOMPARE(window->textEdit->textCursor().selectionStart(), 11);
    // This number counts from 0, unlike the one gotoCifLineNumber takes and the one in the spin
    // box, where 2 means the second line.
    QCOMPARE(window->getCifLineNumber(window->textEdit->document()->findBlockByNumber(3)), 3);
    window->lineSpinBox->setValue(2);
    QCOMPARE(window->textEdit->textCursor().block().text(), QStringLiteral("_cell_length_a 5.0"));
}

void CifeditBlocksTest::newBlocks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The style the load recorded ends the CIF.
    QTest::newRow("publication block first")
        << 0 << "data_New_Global_Trov_Block\n" << "# Formatted by Kestrow\nloop_\n_kestrow_info_cif.paper_type\n ?";
    QTest::newRow("crystal block last") << 1 << "data_first\n" << "_refine_ls_wR_factor_ref          ?";
    QTest::newRow("powder block last") << 2 << "data_first\n" << "_diffrn_radiation_wavelength      ?";
}

void CifeditBlocksTest::newBlocks()
{
    QFETCH(int, kind);
    QFETCH(QString, start);
    QFETCH(QString, end);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    // Taken before the insertion, the count is also the index of a block added at the end: with 2
    // blocks the new one is at 2. Kind 0 goes to the front and is looked for at index 0.
    const int blocks = window->datablocks.size();
    window->insertBlock(kind);
    const QString text = window->textEdit->toPlainText();
    QVERIFY2(text.startsWith(start), qPrintable(text.left(80)));
    QVERIFY2(text.trimmed().endsWith(end), qPrintable(text.right(80)));
    QCOMPARE(window->datablocks.size(), blocks + 1);
    QCOMPARE(window->datablocks.at(kind <= 0 ? 0 : blocks).name.startsWith(QLatin1String("New_")), true);
    QVERIFY(!window->updatesSuspended);
}

void CifeditBlocksTest::newTrovBlockAsksForTheWizard()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    const QString before = window->textEdit->toPlainText();
    // Each number is the button given to one question, in the order they are asked.
    fixture.answers.answers = {0}; // Yes: the wizard, no block
    // The text is that of a command entry in the block list, so this call starts the command
    // instead of looking for a block.
    window->gotoDatablock(QStringLiteral("New trov block"));
    QCOMPARE(window->textEdit->toPlainText(), before);
    fixture.answers.answers = {1}; // No: the CIF has no publication items, so a template block
    window->gotoDatablock(QStringLiteral("New trov block"));
    QVERIFY(window->textEdit->toPlainText().startsWith(QLatin1String("data_New_Global_Trov_Block")));
}

// A new publication block that takes over the current items stands first and
// holds them; the block they came from keeps the rest of its text.
void CifeditBlocksTest::newTrovBlockTakesThePublicationItems()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("b.cif"), twoBlocks));
    const int blocks = window->datablocks.size();

    fixture.answers.answers = {1, 0}; // no wizard; yes, take the current _publ_ items
    window->gotoDatablock(QStringLiteral("New trov block"));
    QCOMPARE(fixture.answers.asked.size(), 2);
    QCOMPARE(window->datablocks.size(), blocks + 1);
    QCOMPARE(window->datablocks.at(0).name, QStringLiteral("New_Global_Trov_Block"));
    const QString text = window->textEdit->toPlainText();
    const int newBlock = text.indexOf(QLatin1String("data_New_Global_Trov_Block\n"));
    const int first = text.indexOf(QLatin1String("data_first\n"));
    QVERIFY(newBlock >= 0 && first > newBlock);
    // Only the part between the new heading and data_first is searched. The comment has to arrive
    // there whole, including the line that looks like a heading; a move that stopped at that line
    // would cut the field in two.
    QCOMPARE(text.mid(newBlock, first - newBlock).count(
                 QLatin1String("_publ_section_comment\n;\ndata_inside text of a field\n;\n")),
             1);
    // One occurrence in the whole text shows that the item was moved and not copied.
    QCOMPARE(text.count(QLatin1String("_publ_section_comment")), 1);
    QVERIFY(text.mid(first).startsWith(QLatin1String("data_first\n_cell_length_a 5.0\nloop_\n")));
    QVERIFY(!window->updatesSuspended);
}

// Every lookup of the load walks the text again and meets the block heading
// inside the text field again; the log window says so once.
void CifeditBlocksTest::textFieldWarningsOncePerLoad()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("b.cif"), twoBlocks);
    cifedit *window = fixture.open(path);
    // The first round checks what opening the file logged, the second what the loadFile at the end
    // of the first round logged. A count of 1 in both means that warnings neither repeat within a
    // load nor pile up over two.
    for (int load = 0; load < 2; ++load) {
        const QString shown = window->logWindow->view()->toPlainText();
        QCOMPARE(shown.count(QLatin1String("Warning: data_inside text of a field found in text field")), 1);
        // The shorter phrase would also match a warning worded differently, so this rules out a
        // second one about the same line.
        QCOMPARE(shown.count(QLatin1String("found in text field")), 1);
        QCOMPARE(shown.count(QLatin1String("Please avoid lines starting with data_")), 1);
        QVERIFY(window->loadFile(path));
    }
}

KESTROW_TEST(CifeditBlocksTest)
#include "cifeditblockstest.moc"
