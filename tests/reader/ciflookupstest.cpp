/*
 * Checks how a block is searched by a list of data names, and what comes back when the match is a
 * single value, a loop or nothing. Each test function parses its text into a fresh document
 * through load(), then queries that document by block pointer or by block name. The folded fields
 * bring their own text, while the other tests share one. Several output arguments start with a
 * wrong or marker value, so that a call that skips a needed write, or makes an unwanted one, fails
 * the test.
 */
#include "reader/cif.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QTest>

// Lookups by lists of alternative data names.
class CifLookupsTest : public QObject
{
    Q_OBJECT

private slots:
    void item_data();
    void item();
    void itemOrLoop_data();
    void itemOrLoop();
    void byBlockName();
    void foldedValue_data();
    void foldedValue();
    void loopByName();
};

namespace {

// A document read from text with a bare reader, nothing set aside.
void load(cif *document, const QString &text)
{
    zCifParser parser(0, QString());
    parser.cacheList.clear();
    QList<zCifReport> reports;
    document->cifText = readertest::read(&parser, text, &reports, 1);
    // The pointers are taken from the document's own blocks, since parser ends with this function.
    // They are appended, so a document should be loaded only once, and its blocks must stay in
    // place while the pointers are used.
    document->blocks = parser.blocks;
    for (zCifBlock &block : document->blocks)
        document->blockPointers.append(&block);
}

// The first loop's name ends in the second loop's _refln_index_h, so a match by ending and an
// exact match give different loops. _twice and _again hold the same kind of duplicate in opposite
// orders.
const QString text = QStringLiteral("data_a\n_a ?\n_b 5\n_Case 'x'\n_twice ?\n_twice 7\n_again 8\n_again ?\n"
                                    "loop_ _diffrn_refln_index_h 1\nloop_ _refln_index_h _l 2 3\n_l2 ok\n");

} // namespace

void CifLookupsTest::item_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("notFound");
    QTest::newRow("null value passed over") << QStringList{"_a", "_b"} << "_b" << "5" << false;
    QTest::newRow("null value when nothing better") << QStringList{"_a", "_none"} << "_a" << "?" << false;
    QTest::newRow("nothing found") << QStringList{"_none", "_other"} << "" << "" << true;
    QTest::newRow("case of the file kept") << QStringList{"_CASE"} << "_Case" << "x" << false;
    QTest::newRow("value read later wins over null") << QStringList{"_twice"} << "_twice" << "7" << false;
    QTest::newRow("value read first wins over null") << QStringList{"_again"} << "_again" << "8" << false;
    // _l comes first in the list but stands in a loop, so the search goes on to _l2 and its value
    // ok.
    QTest::newRow("loop entry counts as null") << QStringList{"_l", "_l2"} << "_l2" << "ok" << false;
    // A looped match has an empty value and the lower-case name, unlike _CASE above, which returns
    // the spelling _Case.
    QTest::newRow("loop entry named by its key") << QStringList{"_L"} << "_l" << "" << false;
    QTest::newRow("no names") << QStringList() << "" << "" << true;
}

void CifLookupsTest::item()
{
    QFETCH(QStringList, names);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, notFound);
    cif document;
    load(&document, text);
    // Starts as the opposite of the expected flag, so the call has to set it in both directions.
    bool missing = !notFound;
    const zCifData found = document.getCifDataItem(document.blockPointers.at(0), names, &missing);
    QCOMPARE(found.name, name);
    QCOMPARE(found.value, value);
    QCOMPARE(missing, notFound);
}

void CifLookupsTest::itemOrLoop_data()
{
    QTest::addColumn<QStringList>("names");
    // 0 is no match, 1 a single value, 2 a loop.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("loopNames");
    QTest::newRow("single item") << QStringList{"_a"} << 1 << "";
    QTest::newRow("absent") << QStringList{"_none"} << 0 << "";
    QTest::newRow("looped item") << QStringList{"_l"} << 2 << "_refln_index_h _l ";
    // The single value wins even though the looped name is listed first.
    QTest::newRow("looped, then a single value") << QStringList{"_l", "_b"} << 1 << "";
    // Its own loop, not the earlier one whose name ends the same way.
    QTest::newRow("looped item's own loop") << QStringList{"_refln_index_h"} << 2 << "_refln_index_h _l ";
}

void CifLookupsTest::itemOrLoop()
{
    QFETCH(QStringList, names);
    QFETCH(int, result);
    QFETCH(QString, loopNames);
    cif document;
    load(&document, text);
    zCifData item;
    // A stale loop goes in, and the rows with result 0 or 1 expect an empty namesLine, so the
    // lookup must clear it.
    zCifLoop loop(QStringList{"1", "_stale"}, QString());
    QCOMPARE(document.getCifData(document.blockPointers.at(0), names, &item, &loop), result);
    QCOMPARE(loop.namesLine, loopNames);
    bool notFound = false;
    if (result == 2)
        QVERIFY(document.getCifDataValue(document.blockPointers.at(0), names, &item, &notFound).isEmpty());
}

void CifLookupsTest::byBlockName()
{
    cif document;
    load(&document, text);
    zCifData item;
    item.value = "kept";
    zCifLoop loop(QStringList{"1", "_kept"}, QString());
    // A block name needs its data_ prefix. With an unknown block, the item and the loop keep what
    // they held, unlike a missing name in a known block, which empties the loop.
    QCOMPARE(document.getCifData("a", {"_b"}, &item, &loop), 0);
    QCOMPARE(item.value, QStringLiteral("kept"));
    QCOMPARE(loop.namesLine, QStringLiteral("_kept "));
    QCOMPARE(document.getCifData("data_a", {"_b"}, &item, &loop), 1);
    QCOMPARE(item.value, QStringLiteral("5"));
    bool notFound = false;
    // The loop of an unknown block has a list of one empty string, not an empty list.
    QCOMPARE(document.getCifLoop("data_b", {"_l"}, &notFound).listForm, QStringList{QString()});
    QVERIFY(notFound);
}

void CifLookupsTest::foldedValue_data()
{
    QTest::addColumn<QString>("field"); // the text field, between its ";" lines
    QTest::addColumn<QString>("value");
    QTest::newRow("folded") << "\\\nfolded \\\nline\\   \nend" << "folded lineend";
    // The protocol lets blanks and tabs follow every fold mark, the first
    // one included (the shared suite's folded2 case).
    QTest::newRow("blanks behind the first fold mark")
        << "\\   \nline 1  \nline \\ \n2" << "line 1  \nline 2";
    QTest::newRow("tab behind a fold mark") << "\\\t\nA (not so) long\\\t\n line." << "A (not so) long line.";
    // The field's first line is empty, so the later backslash is plain text and its line break
    // stays.
    QTest::newRow("first line not a fold mark") << "\nline\\\nnot folded" << "\nline\\\nnot folded";
    QTest::newRow("backslash and text on the first line") << "\\ x\nline\\\nend" << "\\ x\nline\\\nend";
}

void CifLookupsTest::foldedValue()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    cif document;
    // The field follows the semicolon directly, which puts its first line, where the fold mark
    // counts, on the opening line.
    load(&document, "data_a\n_t\n;" + field + "\n;\n");
    zCifData item;
    bool notFound = true;
    QCOMPARE(document.getCifDataValue(document.blockPointers.at(0), {"_t"}, &item, &notFound), value);
    // The document keeps the field as written.
    QCOMPARE(item.value, field);
    QVERIFY(!notFound);
}

void CifLookupsTest::loopByName()
{
    cif document;
    load(&document, text);
    bool notFound = true;
    // The loop rule lets a name end a longer one: the caller's name order,
    // then the loops' order, decides.
    QCOMPARE(document.getCifLoop(document.blockPointers.at(0), {"_refln_index_h"}, &notFound).namesLine,
             QStringLiteral("_diffrn_refln_index_h "));
    // _none matches no loop, so the search moves on to _L, which finds _l whatever its case.
    QCOMPARE(document.getCifLoop("data_a", {"_none", "_L"}, &notFound).namesLine,
             QStringLiteral("_refln_index_h _l "));
    QVERIFY(!notFound);
}

KESTROW_TEST(CifLookupsTest)
#include "ciflookupstest.moc"
