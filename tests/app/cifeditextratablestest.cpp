/*
 * Builds small CIF texts with lettered extra tables, opens them in a cifedit window and checks
 * what the window does with those tables. Tests that look at the preprint call buildCPreprint
 * first, which fills window->extraTables; writeExtraTable then changes the CIF in textEdit and,
 * unless batchMode is set, the tables shown. A new table is passed in under the placeholder letter
 * z, and the tests look for the letter that the window put in its place. Results are read back
 * from the CIF text, the list of tables, the preprint frames, the log and the recorded questions.
 */
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "dialogs/tableform.h"
#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QTest>
#include <QTextFrame>

using namespace preprintPanes;

namespace
{

// Extra table X of a block: two columns, one row, a heading.
QByteArray extraTable(char letter, const QByteArray &cell = "x")
{
    // The letter is needed as a one-character byte array so that it can be joined into the data
    // names; the same letter ties the loop to its heading.
    const QByteArray id(1, letter);
    return "loop_\n_geom_extra_table" + id + "_col_1\n_geom_extra_table" + id + "_col_2\n" + cell + " 1\n" +
           "_geom_extra_table_head_" + id + "\n;\nHeading " + id + "\n;\n";
}

// A publication block p, unless blocks are named, then the blocks with the
// extra tables of the given letters.
QByteArray paper(const QList<QPair<QByteArray, QByteArray>> &blocks, bool publication = true)
{
    // The formatted record has to appear once in either form: here in block p, or, without a
    // publication block, in the first named block below.
    QByteArray text = publication ? "data_p\n" + formattedRecord() + "_publ_section_title 'T'\n" : QByteArray();
    for (const auto &block : blocks) {
        text += "data_" + block.first + "\n";
        // The block's own "data_" line is already in the text, so a count of 1 means that this is
        // the first block; for blocks a and b only a gets the record.
        if (!publication && text.count("data_") == 1)
            text += formattedRecord();
        text += "_cell_length_a 5\n";
        // Tables are written in the order of the letters given, so "CA" puts C before A in the CIF
        // and lets a test tell file order from letter order.
        for (char letter : block.second)
            text += extraTable(letter);
    }
    return text;
}

// The loop in the form handed to writeExtraTable: no heading and no newline at the end, unlike
// extraTable. Its second cell is 2 where extraTable writes 1, so the new text can be told from the
// old.
QString newLoop(const QString &id, const QString &cell = QStringLiteral("new"))
{
    return QStringLiteral("loop_\n_geom_extra_table%1_col_1\n_geom_extra_table%1_col_2\n%2 2").arg(id, cell);
}

// Lists the tables in the window's own order as "block letter" pairs, such as "s A,s C,t B", so
// one comparison covers block, letter and order.
QString shownTables(cifedit *window)
{
    QStringList shown;
    // qAsConst keeps the range loop from detaching the window's list, which is not const here.
    for (const CifExtraTable &table : qAsConst(window->extraTables))
        shown.append(table.blockName + QLatin1Char(' ') + table.tableId);
    return shown.join(QLatin1Char(','));
}

} // namespace

// The class is declared in a .cpp file, so its moc output has to be included at the end of this
// file. Qt Test runs the private slots as tests and pairs a slot with the one of the same name
// ending in _data.
class CifeditExtraTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void framesOfTheBuild();
    void newTableTakesAFreeLetter_data();
    void newTableTakesAFreeLetter();
    void headingAndNotes();
    void unplacedLoopIsLogged();
    void preprintLeftAloneWhileClosed();
    void editorHandsTheTableOver();
};

// One frame per table A to Z, block by block; another identifier or a
// heading without columns makes no table.
void CifeditExtraTablesTest::framesOfTheBuild()
{
    windowFixture fixture;
    QByteArray text = paper({{"s", "CA"}, {"t", "B"}});
    // These lines follow the last block and so belong to t: a loop whose identifier is 1, and a
    // heading D that has no loop.
    text += "loop_\n_geom_extra_table1_col_1\nnumbered\n_geom_extra_table_head_D\n;\nNo columns\n;\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("x.cif"), text));
    window->buildCPreprint(QStringLiteral("C"), QString());
    // Block s holds C before A in the CIF, yet A is expected first: within a block the letter
    // decides, not the place in the file.
    QCOMPARE(shownTables(window), QStringLiteral("s A,s C,t B"));
    QTextFrame *frame = window->extraTables.first().frame;
    QCOMPARE(frame->property("cifName").toString(), QStringLiteral("s _extra_tableA"));
    QCOMPARE(frame->property("className").toString(), QStringLiteral("table"));
    QCOMPARE(frame->parentFrame(), window->tablesFrame);
    QVERIFY(frameText(window, frame).contains(QStringLiteral("Heading A")));

    // Without the data name in this case, no table at all.
    windowFixture other;
    // The block has no other extra table, so the upper-case name is the only thing that could make
    // one.
    window = other.open(other.file(QStringLiteral("y.cif"), paper({{"s", ""}}) + "_GEOM_EXTRA_TABLEA_COL_1 x\n"));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(window->extraTables.isEmpty());
}

void CifeditExtraTablesTest::newTableTakesAFreeLetter_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("tableId");
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("noneShown"); // as before the first build
    QTest::addColumn<QString>("written");  // block and letter, empty: nothing
    // Puts table A into block p itself, right after the title. With none in s, the expected "p B"
    // can only come from counting the letters in p.
    const QByteArray publicationTable =
        paper({{"s", ""}}).replace("_publ_section_title 'T'\n", "_publ_section_title 'T'\n" + extraTable('A'));
    // The free letter B between A and C is passed over: the highest letter counts, not the first
    // gap.
    QTest::newRow("the letter after the highest") << paper({{"s", "AC"}}) << "z" << "s" << false << "s D";
    // Nothing follows Z, so the search starts again from A; the empty block t must not be used
    // instead.
    QTest::newRow("a block that ends with Z: its first free letter, same block")
        << paper({{"s", "Z"}, {"t", ""}}) << "z" << "s" << false << "s A";
    // The last table shown is t B, which gives both the block t and the next letter C.
    QTest::newRow("no block chosen: the block of the last table shown")
        << paper({{"s", "A"}, {"t", "AB"}}) << "z" << "BRELK" << false << "t C";
    QTest::newRow("no block chosen, none shown: the publication block's next letter")
        << publicationTable << "z" << "BRELK" << true << "p B";
    QTest::newRow("no block chosen, no publication block: the first block")
        << paper({{"a", ""}, {"b", ""}}, false) << "z" << "BRELK" << true << "a A";
    // A is already in the block, so the loop replaces that table's loop instead of becoming table
    // C.
    QTest::newRow("an existing table keeps its letter") << paper({{"s", "AB"}}) << "A" << "s" << false << "s A";
    QString full;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        full += QLatin1Char(letter);
    QTest::newRow("a full block takes nothing") << paper({{"s", full.toLatin1()}}) << "z" << "s" << false << "";
}

void CifeditExtraTablesTest::newTableTakesAFreeLetter()
{
    QFETCH(QByteArray, cif);
    QFETCH(QString, tableId);
    QFETCH(QString, block);
    QFETCH(bool, noneShown);
    QFETCH(QString, written);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("x.cif"), cif));
    window->buildCPreprint(QStringLiteral("C"), QString());
    // The build has filled the list from the CIF; emptying it leaves the window without a last
    // table from which to take the block.
    if (noneShown)
        window->extraTables.clear();
    const QString before = window->textEdit->toPlainText();
    // The renaming reaches the values too.
    window->writeExtraTable(tableId, block, newLoop(tableId, QStringLiteral("'in _geom_extra_table%1'").arg(tableId)),
                            QStringLiteral("New heading"), QString(), QString());
    const QString after = window->textEdit->toPlainText();
    // With all 26 letters taken the CIF must stay exactly as it was, and the log must say why.
    if (written.isEmpty()) {
        QCOMPARE(after, before);
        QVERIFY(window->logWindow->logText().contains(QStringLiteral("holds 26 extra tables")));
        return;
    }
    // Splits a value such as "s D" into block s and letter D.
    const QString name = written.section(QLatin1Char(' '), 0, 0);
    const QString letter = written.section(QLatin1Char(' '), 1);
    // The loop is renamed and found again by its letter.
    QVERIFY2(after.contains(newLoop(letter, QStringLiteral("'in _geom_extra_table%1'").arg(letter))),
             qPrintable(after));
    // Exactly one loop may carry the letter: for the existing table A a second one would mean that
    // the new loop was added beside the old.
    QCOMPARE(after.count(QStringLiteral("_geom_extra_table") + letter + QStringLiteral("_col_1")), 1);
    QVERIFY(!after.contains(QStringLiteral("_geom_extra_tablez")));
    // The heading is stored as a text field between semicolons, so line breaks around the value
    // are trimmed before comparing.
    QCOMPARE(window->getCifData(name, QStringLiteral("_geom_extra_table_head_") + letter, QString(), QString(), 1,
                                1, 0)
                 .value.trimmed(),
             QStringLiteral("New heading"));
    QVERIFY2(shownTables(window).contains(written), qPrintable(shownTables(window)));
    // The table was listed straight after the write; building again from the CIF must find it too,
    // which shows that the stored text is complete.
    window->buildCPreprint(QStringLiteral("C"), QString());
    QVERIFY(shownTables(window).contains(written));
}

// An empty heading is written as "?"; empty notes are not added, but
// replace notes that the table has.
void CifeditExtraTablesTest::headingAndNotes()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("x.cif"), paper({{"s", "A"}}) + "_geom_table_footnote_A\n;\nOld note.\n;\n"));
    // One note is a single space and the other a null string; both count as empty, so neither note
    // name may appear for the new table B.
    window->writeExtraTable(QStringLiteral("z"), QStringLiteral("s"), newLoop(QStringLiteral("z")), QString(),
                            QStringLiteral(" "), QString());
    const QString text = window->textEdit->toPlainText();
    // The expected text also fixes the place: the new loop comes directly after the data_s line,
    // ahead of what the block already held, and its heading follows after an empty line.
    QVERIFY2(text.contains(QStringLiteral("data_s\n") + newLoop(QStringLiteral("B")) +
                           QStringLiteral("\n\n_geom_extra_table_head_B\n;\n?\n;\n")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("_geom_table_headnote_B")) && !text.contains("_geom_table_footnote_B"));
    // The same empty notes for table A, which has a footnote: the old note must not survive, so
    // its value becomes "?".
    window->writeExtraTable(QStringLiteral("A"), QStringLiteral("s"), newLoop(QStringLiteral("A")),
                            QStringLiteral("Heading A"), QString(), QString());
    QCOMPARE(cifValue(window, QStringLiteral("_geom_table_footnote_A")), QStringLiteral("?"));
}

// A loop that cannot be told apart is left in the CIF as it was; the author
// is told and finds the new text in the log, while the heading goes in.
void CifeditExtraTablesTest::unplacedLoopIsLogged()
{
    windowFixture fixture;
    QByteArray rows;
    // The rows run from r0 to r1004; the last one is looked for below to show that the old loop is
    // still whole at its end.
    for (int i = 0; i < 1005; ++i)
        rows += "r" + QByteArray::number(i) + " 1\n";
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("x.cif"), paper({{"s", ""}}) + "loop_\n_geom_extra_tableA_col_1\n_geom_extra_tableA_col_2\n" +
                                     rows + "_geom_extra_table_head_A\n;\nOld\n;\n"));
    // Forgets questions asked while opening, so that the count below covers the write alone.
    fixture.answers.asked.clear();
    window->writeExtraTable(QStringLiteral("A"), QStringLiteral("s"), newLoop(QStringLiteral("A"), QStringLiteral("a<b")),
                            QStringLiteral("New"), QString(), QString());
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(fixture.answers.asked.first().text.startsWith(QStringLiteral("Unable to locate the extra_table loop")));
    QVERIFY(window->textEdit->toPlainText().contains(QStringLiteral("r1004 1")));
    QCOMPARE(cifValue(window, QStringLiteral("_geom_extra_table_head_A")), QStringLiteral("New"));
    // The log holds HTML, so the "<" of the cell a<b appears there escaped; unescaped it could be
    // taken for the start of a tag.
    QVERIFY(window->logWindow->logText().contains(QStringLiteral("a&lt;b 2")));
}

// Batch mode stands for the closed preprint: the CIF gains table B, while the preprint text and
// the list of tables keep the state of the last build.
void CifeditExtraTablesTest::preprintLeftAloneWhileClosed()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("x.cif"), paper({{"s", "A"}})));
    window->buildCPreprint(QStringLiteral("C"), QString());
    const QString preprint = window->textEditV->toPlainText();
    window->batchMode = true;
    window->writeExtraTable(QStringLiteral("z"), QStringLiteral("s"), newLoop(QStringLiteral("z")),
                            QStringLiteral("Batch"), QString(), QString());
    // Reset before the checks, so the window does not stay in batch mode for the rest of its life.
    window->batchMode = false;
    QVERIFY(window->textEdit->toPlainText().contains(QStringLiteral("_geom_extra_tableB_col_1")));
    QCOMPARE(window->textEditV->toPlainText(), preprint);
    QCOMPARE(window->extraTables.size(), 1);
}

// The custom-table editor opened for a block hands its table to the window,
// which gives it the block's next letter and shows it numbered.
void CifeditExtraTablesTest::editorHandsTheTableOver()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("x.cif"), paper({{"s", "A"}})));
    window->buildCPreprint(QStringLiteral("C"), QString());
    window->newtableWizAction_Activated(QStringLiteral("s"));
    auto *editor = qobject_cast<tableForm *>(window->tableFormWindow.data());
    QVERIFY(editor);
    // Emits the editor's signal directly instead of filling in its fields, so what is tested is
    // the connection to the window. The checks follow at once and rely on the slot having run by
    // then.
    emit editor->tableFinished(QStringLiteral("z"), QStringLiteral("s"), newLoop(QStringLiteral("z")),
                               QStringLiteral("From the editor"), QString(), QString());
    QCOMPARE(shownTables(window), QStringLiteral("s A,s B"));
    const QString shown = frameText(window, window->extraTables.last().frame);
    // Table A of the same block comes first, so the new one is numbered 2 in the preprint although
    // its CIF name carries the letter B.
    QVERIFY2(shown.contains(QStringLiteral("Table 2")) && shown.contains(QStringLiteral("From the editor")),
             qPrintable(shown));
}

KESTROW_TEST(CifeditExtraTablesTest)
#include "cifeditextratablestest.moc"
