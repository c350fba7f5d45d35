/*
 * Edits small CIF documents through the cif class and checks after each edit that the model
 * (blocks, items, loops) and the text agree. Tests load content from a numbered temporary file,
 * change it through a block pointer or block name, then compare the block's marked text, the text
 * from rawCif, or both. Where quoting or folding matters, the result is parsed afresh, so the
 * writer is judged by what a reader gets back. Refused edits must return false and leave text and
 * model as they were.
 */
#include "reader/cif.h"
#include "reader/zcif.h"
#include "reader/zcifvaluetext.h"

#include "foldedfields.h"
#include "readertesthelpers.h"
#include "testrunner.h"

#include <QSharedPointer>
#include <QTemporaryDir>
#include <QTest>

// Edits of a loaded document: values, loops and block names, in the model
// and in the tagged text that the written CIF is rebuilt from.
class CifEditsTest : public QObject
{
    Q_OBJECT

private slots:
    void folioviewDataValue_data();
    void folioviewDataValue();
    void replaceValue();
    void textFieldReplacedTwice();
    void foldedValueReadsBack_data();
    void foldedValueReadsBack();
    void addItem();
    void refusals();
    void replaceLoop();
    void foldedLoopValueReadsBack_data();
    void foldedLoopValueReadsBack();
    void addLoops();
    void wholeNamesOnly();
    void itemNotInTheText();
    void renameBlock();
    void untaggedChangesTheModelOnly();

private:
    // The returned document belongs to the documents list: callers must not delete it, and may go
    // on using it after loading another one, as refusals does.
    cif *load(const QByteArray &content, bool untagged = false);
    QTemporaryDir dir;
    // Numbers the files in dir, which all the tests share, so that no test overwrites another's
    // file.
    int files = 0;
    QList<QSharedPointer<cif>> documents;
};

namespace {

// The value of a data name as the written text reads back.
QString readBack(const QString &text, const QString &name)
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    readertest::read(&parser, text, &reports, 0);
    cif document;
    // The lookup by data name is a method of cif, so the parsed blocks are put into an empty
    // document first. The text must hold at least one data block, since the first one is taken
    // unchecked.
    document.blocks = parser.blocks;
    bool notFound = true;
    return document.getCifDataItem(&document.blocks[0], {name}, &notFound).value;
}

} // namespace

cif *CifEditsTest::load(const QByteArray &content, bool untagged)
{
    const QString path = readertest::writeFile(dir, QString::number(++files) + ".cif", content);
    documents.append(QSharedPointer<cif>(new cif(path, 0, QString(), untagged)));
    return documents.last().data();
}

void CifEditsTest::folioviewDataValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("delimiter");
    // The two lengths sit on either side of a limit: 77 characters go into a text field even
    // without a blank, while 37 + 2 + 37 = 76 characters with blanks still fit between quotes.
    const QString long77(77, 'x');
    const QString spaced76 = QString(37, 'x') + "  " + QString(37, 'x');
    // A value of blanks alone counts as empty and is written as the bare question mark, with no
    // delimiter.
    QTest::newRow("empty") << "  " << "?" << "";
    QTest::newRow("bare") << "C2H6O" << "C2H6O" << "";
    QTest::newRow("blank") << "1 2" << "'1 2'" << "'";
    QTest::newRow("apostrophe and blank") << "it's 2" << "\"it's 2\"" << "\"";
    // With both kinds of quotes in the value neither can enclose it, so it becomes a text field.
    // The line end comes first because a text field's semicolon must open its line.
    QTest::newRow("both quotes and a blank") << "a 'b' \"c\"" << "\n;a 'b' \"c\"\n;" << ";";
    QTest::newRow("77 characters") << long77 << "\n;" + long77 + "\n;" << ";";
    QTest::newRow("76 characters with a blank") << spaced76 << "'" + spaced76 + "'" << "'";
    QTest::newRow("line end") << "a\nb" << "\n;a\nb\n;" << ";";
    // Bare, these would read back as something else.
    QTest::newRow("leading underscore") << "_x" << "'_x'" << "'";
    QTest::newRow("leading quote") << "'x" << "\"'x\"" << "\"";
    QTest::newRow("comment") << "#x" << "'#x'" << "'";
    QTest::newRow("dollar") << "$x" << "'$x'" << "'";
    QTest::newRow("bracket") << "[x" << "'[x'" << "'";
    QTest::newRow("semicolon") << ";x" << "';x'" << "'";
    QTest::newRow("reserved word") << "data_x" << "'data_x'" << "'";
    // A semicolon at the start of a line would close the field early, so the writer puts a blank
    // before it. This value therefore reads back changed by that blank.
    QTest::newRow("text field line starting with a semicolon") << "a\n;b" << "\n;a\n ;b\n;" << ";";
}

void CifEditsTest::folioviewDataValue()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QFETCH(QString, delimiter);
    cif document;
    // Starts as a text that no row expects, so a call that leaves the delimiter untouched fails in
    // the rows that expect an empty one too.
    QString used = "unset";
    QCOMPARE(document.folioviewDataValue(value, &used), written);
    QCOMPARE(used, delimiter);
    // Left out are blank values, which become a question mark, and values with line ends, where
    // the writer may add a blank. The rest must come back without their outer blanks.
    if (!value.trimmed().isEmpty() && !value.contains('\n'))
        QCOMPARE(readBack("data_x\n_v " + written + "\n", "_v"), value.trimmed());
}

void CifEditsTest::replaceValue()
{
    cif *document = load("data_a\n_x 'a b' # note\n_y 2\n");
    zCifBlock *block = document->blockPointers.at(0);
    // The name is given in another case than in the file and must still be found. The value is a
    // backslash followed by 1, which a regular expression replacement would read as a reference to
    // a capture, so it has to arrive literally.
    QVERIFY(document->replaceCifDataValue(block, "_X", "c\\1d", false));
    QCOMPARE(block->items.value("_x").value, QStringLiteral("c\\1d"));
    QCOMPARE(block->items.value("_x").delimiter, QString());
    QCOMPARE(document->rawCif(), QStringLiteral("\ndata_a\n_x c\\1d # note\n_y 2\n"));
    // Here the block is named instead of pointed to. Written bare, the value would be read as a
    // comment, so reading it back shows that it was quoted.
    QVERIFY(document->replaceCifDataValue("data_a", "_y", "#3", false));
    QCOMPARE(readBack(document->rawCif(), "_y"), QStringLiteral("#3"));
}

void CifEditsTest::textFieldReplacedTwice()
{
    using namespace ZCIF;
    cif *document = load("data_a\n_x 'a b'\n");
    zCifBlock *block = document->blockPointers.at(0);
    // At 90 characters the value is too long for one line, so the field opens with a semicolon and
    // a backslash, the mark of line folding.
    const QString first(90, 'f');
    QVERIFY(document->replaceCifDataValue(block, "_x", first, false));
    QVERIFY(block->blockText.contains("_x \n" + tag_dv + ";\\\n"));
    QVERIFY(block->blockText.endsWith("\n;" + tag_dv_end + "\n"));
    QVERIFY(document->replaceCifDataValue(block, "_x", "two\nlines", false));
    // The line end that the first edit put before the value marker must be there once, not twice:
    // the second edit replaces just what stands between the markers.
    QVERIFY(block->blockText.endsWith("_x \n" + tag_dv + ";two\nlines\n;" + tag_dv_end + "\n"));
    QCOMPARE(readBack(document->rawCif(), "_x"), QStringLiteral("two\nlines"));
}

void CifEditsTest::foldedValueReadsBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    // A word of 100 characters makes the writer fold. In the first row the blank after it comes
    // back as a line end, which is why the expected reading has a column of its own.
    const QString word(100, 'w');
    const QString k75(75, 'k');
    QTest::newRow("a path ending in a backslash before a blank")
        << word + " C:\\data\\ " + k75 << word + "\nC:\\data\\ " + k75;
    QTest::newRow("a line ending in a backslash") << word + "\nC:\\data\\\nnext" << word + "\nC:\\data\\\nnext";
    QTest::newRow("a last backslash") << word + " C:\\data\\" << word + " C:\\data\\";
    // A first line of one backslash looks just like the mark that announces folding, so it must be
    // written in a way that keeps it part of the value.
    QTest::newRow("a first line of a backslash alone") << "\\\nnext" << "\\\nnext";
}

// A value that the writer folds reads back by the line-folding protocol as
// the value, with its breaks: no backslash of it is taken for a fold mark.
void CifEditsTest::foldedValueReadsBack()
{
    QFETCH(QString, value);
    QFETCH(QString, read);
    cif *document = load("data_a\n_x 'a b'\n");
    QVERIFY(document->replaceCifDataValue(document->blockPointers.at(0), "_x", value, false));
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    readertest::read(&parser, document->rawCif(), &reports, 0);
    cif reader;
    reader.blocks = parser.blocks;
    zCifData item;
    bool notFound = true;
    QCOMPARE(reader.getCifDataValue(&reader.blocks[0], {"_x"}, &item, &notFound), read);
}

void CifEditsTest::addItem()
{
    using namespace ZCIF;
    cif *document = load("data_a\n_x 1\n");
    zCifBlock *block = document->blockPointers.at(0);
    // The last argument allows adding a name that the block lacks. The new name is stored in lower
    // case in both model and text.
    QVERIFY(document->replaceCifDataValue(block, "_New_Item", "a b", true));
    QVERIFY(block->blockText.endsWith("\n" + tag_dn + "_new_item\n" + tag_dv + "'a b'" + tag_dv_end + "\n"));
    QCOMPARE(block->items.value("_new_item").delimiter, QStringLiteral("'"));
    // This edit finds the item by the markers written when it was added, so added items must be
    // marked like loaded ones.
    QVERIFY(document->replaceCifDataValue(block, "_new_item", "c", false));
    QCOMPARE(document->rawCif(), QStringLiteral("\ndata_a\n_x 1\n\n_new_item\nc\n"));
}

void CifEditsTest::refusals()
{
    cif *document = load("data_a\n_x 1\n_x 2\nloop_ _l 1 2\n");
    zCifBlock *block = document->blockPointers.at(0);
    const QString before = block->blockText;
    // Permission to add does not override a conflict: a name that stands in a loop is refused, and
    // so is one that the block holds twice.
    QVERIFY(!document->replaceCifDataValue(block, "_l", "3", true));
    QVERIFY(!document->replaceCifDataValue(block, "_x", "3", true));
    QVERIFY(!document->replaceCifDataValue(block, "_none", "3", false));
    QVERIFY(!document->replaceCifDataValue("data_b", "_y", "3", true));
    QVERIFY(!document->replaceCifLoop(block, {"1", "_none", "1"}, false));
    // The first entry is the number of data names, and zero names make no loop.
    QVERIFY(!document->replaceCifLoop(block, {"0", "1", "2"}, true));
    QVERIFY(!document->replaceCifDataValue(static_cast<zCifBlock *>(nullptr), "_y", "3", true));
    QVERIFY(!document->replaceCifLoop(nullptr, {"1", "_none", "1"}, true));
    QVERIFY(!document->renameDatablock(nullptr, "data_b"));
    // A block of another document keeps its name: renamed through this one,
    // it would lose its place in its own document's text.
    cif *other = load("data_c\n_y 1\n");
    QVERIFY(!document->renameDatablock(other->blockPointers.at(0), "data_b"));
    QCOMPARE(other->blockPointers.at(0)->name, QStringLiteral("data_c"));
    QCOMPARE(other->rawCif(), QStringLiteral("\ndata_c\n_y 1\n"));
    // One comparison after all the refusals is enough, since any of them that touched the block's
    // text would show here.
    QCOMPARE(block->blockText, before);
    QCOMPARE(block->loops.size(), 1);
}

void CifEditsTest::replaceLoop()
{
    cif *document = load("data_a\nloop_ _a _b _c\n1 2 3\n_z 9\n");
    zCifBlock *block = document->blockPointers.at(0);
    // The list holds the number of names, the names, then the values row by row: 2, then _b and
    // _d, then one row of two values. The shared name _b finds the old loop, which is replaced
    // whole, so _a and _c go while _z after it stays.
    QVERIFY(document->replaceCifLoop(block, {"2", "_B", "_d", "x y", "4"}, false));
    QCOMPARE(block->loops.size(), 1);
    QVERIFY(!block->items.contains("_a") && !block->items.contains("_c"));
    // For an item in a loop this is the loop's index within the block.
    QCOMPARE(block->items.value("_d").lineOrLoop, 0);
    QCOMPARE(document->rawCif(), QStringLiteral("\ndata_a\nloop_\n_b\n_d\n\n 'x y' 4\n_z 9\n"));
}

void CifEditsTest::foldedLoopValueReadsBack_data()
{
    foldedFields::addValueRows();
}

// A loop value that the loop writer folds reads back as the value, by the
// reader with its unfolding and by gemmi with the line-folding protocol.
void CifEditsTest::foldedLoopValueReadsBack()
{
    QFETCH(QString, value);
    cif *document = load("data_a\nloop_ _v _w\n1 2\n");
    // The second column holds a plain word, so a folded field that ends too early or too late
    // shows up as a wrong neighbour.
    QVERIFY(document->replaceCifLoop(document->blockPointers.at(0), {"2", "_v", "_w", value, "end"}, false));
    const QString written = document->rawCif();
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    readertest::read(&parser, written, &reports, 0);
    QCOMPARE(parser.blocks.size(), 1);
    // A missing loop or row gives an empty list here, so the next comparison fails instead of the
    // access going out of range.
    const QStringList row = parser.blocks[0].loops.value(0).rows().value(0);
    QCOMPARE(row.value(1), QStringLiteral("end"));
    // A text field's first line end belongs to its opening ";".
    QString read = ZCifValueText::unfold(row.value(0));
    if (read.startsWith(QLatin1Char('\n')))
        read.remove(0, 1);
    QCOMPARE(read, value);

    // The skip comes after the checks with the program's own reader, which thus run without gemmi
    // too.
    if (!foldedFields::haveGemmi())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
    const QString path = readertest::writeFile(dir, QString::number(++files) + ".cif", written.toUtf8());
    QCOMPARE(foldedFields::gemmiValues(path, "_v"), QStringList{value});
}

void CifEditsTest::addLoops()
{
    cif *document = load("data_a\n_x 1\n");
    zCifBlock *block = document->blockPointers.at(0);
    QVERIFY(document->replaceCifLoop(block, {"1", "_p", "1"}, true));
    QVERIFY(document->replaceCifLoop(block, {"1", "_q", "2"}, true));
    QCOMPARE(block->items.value("_q").lineOrLoop, 1);
    // Each loop on lines of its own, and the next block's header too.
    QCOMPARE(document->rawCif(), QStringLiteral("\ndata_a\n_x 1\nloop_\n_p\n\n 1\nloop_\n_q\n\n 2\n"));
}

void CifEditsTest::wholeNamesOnly()
{
    // The name _b is also the end of _x_b, so a search for the bare letters would hit the wrong
    // loop. Replacing must fail, and adding must make a second loop.
    cif *document = load("data_a\nloop_ _x_b 1\n");
    zCifBlock *block = document->blockPointers.at(0);
    QVERIFY(!document->replaceCifLoop(block, {"1", "_b", "2"}, false));
    QVERIFY(document->replaceCifLoop(block, {"1", "_b", "2"}, true));
    QCOMPARE(block->loops.size(), 2);
    QCOMPARE(block->loops[0].getValues("_x_b"), QStringList{"1"});
}

void CifEditsTest::itemNotInTheText()
{
    // An unclosed quotation gets no markers: the edit cannot reach the text,
    // and says so instead of changing only the model.
    cif *document = load("data_a\n_x 'open\nloop_ _l a\n");
    zCifBlock *block = document->blockPointers.at(0);
    QVERIFY(!document->replaceCifDataValue(block, "_x", "new", false));
    // The model keeps the unclosed quotation with its leading blank and its quote, and the refused
    // edit leaves it so.
    QCOMPARE(block->items.value("_x").value, QStringLiteral(" 'open"));
    // Without its end marker the loop can no longer be delimited in the text, so this edit has to
    // be refused as well.
    block->blockText.remove(ZCIF::tag_loop_end);
    QVERIFY(!document->replaceCifLoop(block, {"1", "_l", "b"}, false));
    QCOMPARE(block->loops[0].getValues("_l"), QStringList{"a"});
}

void CifEditsTest::renameBlock()
{
    // One block name is the beginning of the other, so renaming the first must match the whole
    // name and leave data_ab alone.
    cif *document = load("data_a\n_x 1\ndata_ab\n_y 2\n");
    QVERIFY(document->renameDatablock(document->blockPointers.at(0), "data_x"));
    // The skeleton lists the block headers in order, each behind its marker. The new name takes
    // the old one's place there, which keeps the blocks in order in the written text.
    QCOMPARE(document->skeletonText, "\n" + ZCIF::tag_db + "data_x\n" + ZCIF::tag_db + "data_ab");
    QCOMPARE(document->blocks.at(0).name, QStringLiteral("data_x"));
    QCOMPARE(document->rawCif(), QStringLiteral("\ndata_x\n_x 1\ndata_ab\n_y 2\n"));
}

void CifEditsTest::untaggedChangesTheModelOnly()
{
    cif *document = load("data_a\n_x 1\n", true);
    zCifBlock *block = document->blockPointers.at(0);
    QVERIFY(document->replaceCifDataValue(block, "_x", "2", false));
    QVERIFY(document->replaceCifLoop(block, {"1", "_l", "1"}, true));
    QVERIFY(document->renameDatablock(block, "data_b"));
    QCOMPARE(block->items.value("_x").value, QStringLiteral("2"));
    QCOMPARE(block->name, QStringLiteral("data_b"));
    // The text is still the loaded one, without the line end that tagged documents put before the
    // first block, although all three edits succeeded in the model.
    QCOMPARE(document->rawCif(), QStringLiteral("data_a\n_x 1\n"));
}

KESTROW_TEST(CifEditsTest)
#include "cifeditstest.moc"
