/*
 * Prints loops of two reflection index columns and compares the exact text, with and without the
 * markers from the ZCIF namespace. One slot goes the full way round, from list form to printed
 * text, through zCifParser and back to the column's values. The rest fold long text with both
 * zCifLoop and cif, which agree on the shared rows but differ on a blank before a carriage return.
 */
#include "reader/cif.h"
#include "reader/zcif.h"
#include "reader/zcifloop.h"
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QTest>

// Loop printing, plain and tagged, and the folding of text fields.
class ZCifLoopPrintTest : public QObject
{
    Q_OBJECT

private slots:
    void printLoop_data();
    void printLoop();
    void tagged();
    void readsBackAsPrinted();
    void wrapTextField_data();
    void wrapTextField();
    void carriageReturns();
};

namespace {


// Ends with a line end, and a printed row opens with another, so an empty line stands between the
// names and the first row.
const QString head = QStringLiteral("loop_\n_refln_index_h\n_refln_index_k\n");

} // namespace

void ZCifLoopPrintTest::printLoop_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("printed");
    const QString seventy(70, 'v');
    // An empty value is printed as a bare full stop, since nothing at all would shift the values
    // after it into the wrong columns.
    QTest::newRow("two rows") << QStringList{"1", "x y", "2", ""} << head + "\n 1 'x y'\n 2 .";
    // Without values the loop still gets one question mark for each of its two names, followed by
    // a blank and with no empty line before them.
    QTest::newRow("no rows") << QStringList() << head + "? ? ";
    // Three values over two names make one full row, and the third value is dropped from the text.
    QTest::newRow("incomplete row left out") << QStringList{"1", "2", "3"} << head + "\n 1 2";
    QTest::newRow("70 characters stay bare") << QStringList{seventy, "1"} << head + "\n " + seventy + " 1";
    // The limit is on the value itself: 70 characters stay bare and 71 go into a text field. The
    // next value then starts straight after the closing semicolon's line end, without the usual
    // blank.
    QTest::newRow("71 characters make a text field")
        << QStringList{seventy + "w", "1"} << head + "\n\n;\n" + seventy + "w\n;\n1";
    QTest::newRow("leading underscore quoted, apostrophe inside bare")
        << QStringList{"_abc", "it's"} << head + "\n '_abc' it's";
    // Unfolded means that no backslash line is put after the opening semicolon.
    QTest::newRow("both quotes make an unfolded text field")
        << QStringList{"a 'b' \"c\"", "1"} << head + "\n\n;\na 'b' \"c\"\n;\n1";
    QTest::newRow("words of 30, 30, 30 and 1 letters")
        << QStringList{QString(30, 'a'), QString(30, 'b')} << head + "\n " + QString(30, 'a') + " " + QString(30, 'b');
    // Values that read as something else when bare are quoted.
    QTest::newRow("comment, quotation and reserved word quoted")
        << QStringList{"#x", "'x", "data_x", "loop_"} << head + "\n '#x' \"'x\"\n 'data_x' 'loop_'";
    // A semicolon at the start of a line would close the text field, so that line is printed with
    // a blank in front of it.
    QTest::newRow("text field line starting with a semicolon")
        << QStringList{"a\n;b", "1"} << head + "\n\n;\na\n ;b\n;\n1";
}

void ZCifLoopPrintTest::printLoop()
{
    QFETCH(QStringList, values);
    QFETCH(QString, printed);
    QCOMPARE(readertest::hk(values).printLoop(), printed);
}

void ZCifLoopPrintTest::tagged()
{
    using namespace ZCIF;
    // With no rows the blank after the last question mark stays, and the end marker follows it. In
    // a loop with rows, as below, the end marker directly follows the last value.
    QCOMPARE(readertest::hk({}).printLoopTagged(), tag_loop + "loop_\n" + tag_loop_dn + "_refln_index_h\n" + tag_loop_dn
                                           + "_refln_index_k\n" + tag_loop_dv + "?" + tag_loop_dv_end + " "
                                           + tag_loop_dv + "?" + tag_loop_dv_end + " " + tag_loop_end);
    QCOMPARE(readertest::hk({"1", "x y"}).printLoopTagged(), tag_loop + "loop_\n" + tag_loop_dn + "_refln_index_h\n"
                                                     + tag_loop_dn + "_refln_index_k\n\n " + tag_loop_dv + "1"
                                                     + tag_loop_dv_end + " " + tag_loop_dv + "'x y'" + tag_loop_dv_end
                                                     + tag_loop_end);
    // Four words of 30, 30, 30 and 1 letters: the markers count in the width.
    const QString row = readertest::hk({QString(30, 'a'), QString(30, 'b')}).printLoopTagged().section('\n', 4);
    // Section 4 skips the three header lines and the empty one after them. The sum is a blank, 30
    // letters with two markers, a blank, again 30 letters with two markers, and the loop's end
    // marker: 67 characters.
    QCOMPARE(row.size(), 1 + 32 + 1 + 32 + 1);
}

void ZCifLoopPrintTest::readsBackAsPrinted()
{
    // Nearly all of these start with a character or word that has a meaning of its own in CIF, so
    // they survive the round only if the printer quotes where the parser needs it. Plain ? and .
    // must come back as they are.
    const QStringList values{"'x", "\"y", "#c", "$d", "[e", "]f", "{g", "}h", ";i", "_j", "data_k",
                             "save_l", "loop_", "global_", "stop_", "x'y", "?", "."};
    zCifLoop loop(QStringList{"1", "_v"} + values, QString());
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    // The printed loop has neither a block header nor a final line end, so both are added to make
    // it a complete text.
    readertest::read(&parser, "data_x\n" + loop.printLoop() + "\n", &reports, 0);
    QCOMPARE(parser.blocks.size(), 1);
    QCOMPARE(parser.blocks.at(0).loops.size(), 1);
    QCOMPARE(parser.blocks[0].loops[0].getValues("_v"), values);
}

void ZCifLoopPrintTest::wrapTextField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QString letters = QString(200, 'x');
    // The lone backslash on the first line marks the text as folded, and a backslash at a line's
    // end joins it to the next. The letters add up again: 77 + 76 + 47 = 200.
    QTest::newRow("200 letters") << letters
                                 << QStringList{"\\", QString(77, 'x') + "\\", QString(76, 'x') + "\\", QString(47, 'x')};
    QStringList words;
    for (int k = 0; k < 40; ++k)
        words.append("word");
    const QString joined = words.join(' ');
    // Breaks at blanks use no backslash; the blank itself is dropped. Sixteen words take 16 * 4 +
    // 15 = 79 characters, the blank at 79 goes, fifteen words take 74 from position 80, and the
    // last nine start at 155.
    QTest::newRow("40 words") << joined << QStringList{joined.left(79), joined.mid(80, 74), joined.mid(155)};
    // Without blanks the break falls after a comma: 19 groups make 76 characters before the
    // backslash, and 11 are left.
    QTest::newRow("abc, thirty times") << QString("abc,").repeated(30)
                                       << QStringList{"\\", QString("abc,").repeated(19) + "\\",
                                                      QString("abc,").repeated(11)};
    QTest::newRow("empty lines shrink") << "a\n\n\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("blanks before a line end go") << "a  \nb" << QStringList{"a", "b"};
    // The tag moves whole to the next line, although part of it would still fit behind the 60
    // letters.
    QTest::newRow("break before a tag") << QString(60, 'a') + "<b>" + QString(60, 'c')
                                        << QStringList{"\\", QString(60, 'a') + "\\", "<b>" + QString(60, 'c')};
}

void ZCifLoopPrintTest::wrapTextField()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    zCifLoop loop;
    cif document;
    // One table serves both functions, so a change to the folding in one class has to be made in
    // the other as well.
    QCOMPARE(loop.wrapTextField(text).split('\n'), lines);
    QCOMPARE(document.wrapTextField(text, 80).split('\n'), lines);
}

void ZCifLoopPrintTest::carriageReturns()
{
    zCifLoop loop;
    cif document;
    // The loop's version drops the blank before a carriage return, as it does before a line end,
    // while the one in cif keeps it.
    QCOMPARE(loop.wrapTextField("a \rb"), QStringLiteral("a\rb"));
    QCOMPARE(document.wrapTextField("a \rb", 80), QStringLiteral("a \rb"));
    QCOMPARE(document.wrapTextField("abcd efghi", 8), QStringLiteral("abcd\nefghi"));
    // A width too narrow for any line still ends.
    for (const QString &line : document.wrapTextField(QString(40, 'x'), 1).split('\n'))
        QVERIFY(line.size() <= 8);
}

KESTROW_TEST(ZCifLoopPrintTest)
#include "zcifloopprinttest.moc"
