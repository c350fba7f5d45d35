/*
 * Feeds CIF 2.0 lists and tables to the parser and checks what it makes of them. The first two
 * tests go through readValue(), which hands over one value, its first line as a string and the
 * rest as a stream, and collects tokens, reports and the line handed back. The other two work on
 * whole texts: one folds lists and tables by reading a text for CIF 1.1 and expects unfolding to
 * restore it, the other gives the unfolder fields written by hand.
 */
#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifprefixform.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QTest>
#include <QTextStream>

// CIF 2.0 lists and tables: the tokens, the syntax reports, and the value
// text handed back, as written for CIF 1.1 or left as it is.
class ZCifCompoundReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void syntax_data();
    void syntax();
    void handBack_data();
    void handBack();
    void unfoldedAsWritten_data();
    void unfoldedAsWritten();
    void unfoldedOnlyWhatWasFolded_data();
    void unfoldedOnlyWhatWasFolded();
};

namespace {

// What one call leaves behind. The line goes in as the first line of the value and comes back as
// the value followed by whatever is left to read, with valueLength marking where the one ends and
// the other starts.
struct Result
{
    QString line;
    int valueLength = -1;
    // How far the parser moved the line counter. This follows the value handed back, not the
    // input, so folding a value raises it.
    int lines = 0;
    QStringList tokens;
    QStringList reports;
};

// Reads a compound value whose first line is the first line of text; the
// rest of the text is the stream it goes on reading.
Result readValue(const QString &text, int targetVersion)
{
    zCifParser parser(0, QString());
    // No magic code line is read here, so the version that allows lists and tables has to be set
    // by hand.
    parser.cifVersion = 2;
    parser.targetVersion = targetVersion;
    QString rest = text.section('\n', 1);
    QTextStream stream(&rest, QIODevice::ReadOnly);
    Result result;
    result.line = text.section('\n', 0, 0);
    // An arbitrary start that is not zero, so a report that carries it can be told from one with
    // an unset line number. It is taken off again to give the lines read.
    int counter = 7;
    QList<zCifReport> reports;
    const QStringList tokens =
        parser.getCompoundItemValue(&stream, &result.line, &result.valueLength, &counter, &reports, 1, "data_x", "_a");
    result.lines = counter - 7;
    // The tags stand for structure, and a bracket inside a quoted value is plain text. Turned into
    // marks such as "<[", the two stay distinct in the expected tokens, and a failed comparison is
    // readable.
    const QList<QPair<QString, QString>> markers = {{ZCIF::tag_list_start, "<["},  {ZCIF::tag_list_end, "]>"},
                                                     {ZCIF::tag_table_start, "<{"}, {ZCIF::tag_table_end, "}>"},
                                                     {ZCIF::tag_colon, "<:>"}};
    for (QString token : tokens) {
        // Replaces inside the token instead of comparing the whole of it, so a tag stuck to other
        // text would show up too.
        for (const auto &marker : markers)
            token.replace(marker.first, marker.second);
        result.tokens.append(token);
    }
    // Every report carries the line the value began on.
    for (const zCifReport &report : reports) {
        if (report.level != QLatin1String("INFO"))
            result.reports.append(QString::number(report.line) + " " + report.message);
    }
    return result;
}

} // namespace

void ZCifCompoundReaderTest::syntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("nested table and list") << "{'a':1 'b':[x y]}"
                                           << QStringList{"<{", "a", "<:>", "1", "b", "<:>", "<[", "x", "y", "]>", "}>"}
                                           << QStringList();
    QTest::newRow("colons after blanks and on the next line")
        << "{'a' : 1 \"b\"\n:2 '''c''':\n3}"
        << QStringList{"<{", "a", "<:>", "1", "b", "<:>", "2", "c", "<:>", "3", "}>"} << QStringList();
    // A colon separates only after a quoted key. Without quotes, a:1 stays one word, and that word
    // is reported where a key was due.
    QTest::newRow("bare key") << "{a:1}" << QStringList{"<{", "a:1", "}>"}
                              << QStringList{"Expecting key name in table type - found non-delimited value"};
    // The second key is kept as a token although a colon was due, and the closing bracket after it
    // brings no second report.
    QTest::newRow("two keys") << "{'a' 'b'}" << QStringList{"<{", "a", "b", "}>"}
                              << QStringList{"Expecting colon in table type - found delimited value"};
    QTest::newRow("key without value") << "{'a':}" << QStringList{"<{", "a", "<:>", "}>"}
                                       << QStringList{"Expecting key value in table type - found close of group }"};
    // The bracket of the other kind ends the table and is kept as written, so the last token is
    // the end of a list.
    QTest::newRow("key without colon") << "{'a' ]" << QStringList{"<{", "a", "]>"}
                                       << QStringList{"Expecting colon in table type - found close of group ]"};
    QTest::newRow("group for a key") << "{['a']}" << QStringList{"<{", "<[", "a", "]>", "}>"}
                                     << QStringList{"Expecting key name in table type - found new group"};
    QTest::newRow("group for a colon") << "{'a' {}}" << QStringList{"<{", "a", "<{", "}>", "}>"}
                                       << QStringList{"Expecting colon in table type - found new group"};
    QTest::newRow("text field for a key") << "{\n;t\n;\n}" << QStringList{"<{", "t", "}>"}
                                          << QStringList{"Expecting key name in table type - found semicolon-delimited value"};
    QTest::newRow("text field for a colon")
        << "{'a'\n;t\n;\n}" << QStringList{"<{", "a", "t", "}>"}
        << QStringList{"Expecting colon in table type - found semicolon-delimited value"};
    QTest::newRow("word after a key") << "{'a' b}" << QStringList{"<{", "a", "b", "}>"}
                                      << QStringList{"Expecting colon in table type - found non-delimited value"};
    QTest::newRow("triple quote after a key") << "{'a' '''b'''}" << QStringList{"<{", "a", "b", "}>"}
                                              << QStringList{"Expecting colon in table type - found triple-delimited value"};
    // Outside a table a colon has no meaning of its own, so it is a token like any word.
    QTest::newRow("colons in a list are words") << "[a : b]" << QStringList{"<[", "a", ":", "b", "]>"} << QStringList();
    // The text behind the quote is reported but not lost: b becomes a member of its own.
    QTest::newRow("text after a closing quote") << "['a'b]" << QStringList{"<[", "a", "b", "]>"}
                                                << QStringList{"Unexpected string after closing delimiter"};
    QTest::newRow("text field member") << "[\n;x\ny\n;\n]" << QStringList{"<[", "x\ny", "]>"} << QStringList();
    // A semicolon at the start of a line closes the field whatever follows it, so y is left over
    // as the next member.
    QTest::newRow("text after a closing semicolon") << "[\n;x\n;y\n]" << QStringList{"<[", "x", "y", "]>"}
                                                    << QStringList{"Unexpected string after closing semicolon delimiter"};
    QTest::newRow("triple-quoted member over three lines") << "['''a\nb\nc''']" << QStringList{"<[", "a\nb\nc", "]>"}
                                                           << QStringList();
    QTest::newRow("text after a triple quote") << "['''a'''b]" << QStringList{"<[", "a", "b", "]>"}
                                               << QStringList{"Unexpected string after closing triple-delimiter"};
    // The value ends with its line and keeps its opening quote in the token, which lets the list
    // go on and close on the next line.
    QTest::newRow("unclosed quote") << "['a b\n]" << QStringList{"<[", "'a b", "]>"}
                                    << QStringList{"Missing closing delimiter '"};
    // A closing bracket ends the innermost open group whatever its kind: here ] ends the table and
    // } the list, without a report.
    QTest::newRow("brackets of the other kind close") << "[{]}" << QStringList{"<[", "<{", "]>", "}>"}
                                                      << QStringList();
}

void ZCifCompoundReaderTest::syntax()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QFETCH(QStringList, reports);
    // Target version 2 leaves the value unfolded; tokens and reports are what count here.
    const Result result = readValue(text, 2);
    QCOMPARE(result.tokens, tokens);
    // The tables hold bare messages. The 7 is the starting value of the counter in readValue(),
    // and it stands even where the cause is on a later line of the value.
    for (QString &report : reports)
        report.prepend("7 ");
    QCOMPARE(result.reports, reports);
}

void ZCifCompoundReaderTest::handBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("targetVersion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("remainder");
    QTest::addColumn<int>("lines");
    // Four lines although the input has one: the folded value holds four line ends, after the
    // name, the prefix line, the content and the closing semicolon.
    QTest::newRow("written for CIF 1.1") << "[1 2 3]" << 1 << "\n;CIF2>\\\nCIF2>[1 2 3]\n;\n" << "\n" << 4;
    // The remainder is a line end because the line handed back is complete again, though it went
    // in without one.
    QTest::newRow("kept for CIF 2.0") << "[1 2 3]" << 2 << "[1 2 3]" << "\n" << 0;
    QTest::newRow("kept as in the file") << "[1\n 2]" << 0 << "[1\n 2]" << "\n" << 1;
    QTest::newRow("comment after the value") << "[1 2]  # note" << 2 << "[1 2]" << "  # note\n" << 0;
    // The value ends with the bracket that closes its first one; the extra bracket is left for the
    // caller.
    QTest::newRow("second bracket handed back") << "[a]]" << 2 << "[a]" << "]\n" << 0;
    // A line that starts with a data name ends a list still open. That line is handed back to be
    // read as the next item, and it does not count as a line of the value.
    QTest::newRow("open list ends before a data name") << "[a\n_next 1" << 2 << "[a" << "_next 1\n" << 0;
    QTest::newRow("open list ends with the text") << "[a\n" << 2 << "[a" << "" << 0;
    // Behind the prefix the inner semicolons no longer stand at the start of a line, so they
    // cannot close the outer field. The seven line ends of the value make the count.
    QTest::newRow("text field lines behind the prefix")
        << "[\n;x\n;\n]" << 1 << "\n;CIF2>\\\nCIF2>[\nCIF2>;x\nCIF2>;\nCIF2>]\n;\n" << "\n" << 7;
}

void ZCifCompoundReaderTest::handBack()
{
    QFETCH(QString, text);
    QFETCH(int, targetVersion);
    QFETCH(QString, value);
    QFETCH(QString, remainder);
    QFETCH(int, lines);
    const Result result = readValue(text, targetVersion);
    QCOMPARE(result.line.left(result.valueLength), value);
    QCOMPARE(result.line.mid(result.valueLength), remainder);
    QCOMPARE(result.lines, lines);
}

void ZCifCompoundReaderTest::unfoldedAsWritten_data()
{
    QTest::addColumn<QString>("text");
    // The magic code makes the parser read the text as CIF 2.0, where brackets open lists and
    // tables.
    const QString head = "#\\#CIF_2.0\ndata_x\n";
    QTest::newRow("item on the name's line") << head + "_a [1 2 3]\n_b 4\n";
    QTest::newRow("item with a comment after it") << head + "_a [1 2]  # note\n_b 4\n";
    QTest::newRow("item on lines of its own") << head + "_a\n[\nx\ny\n]\n\n_b 4\n";
    QTest::newRow("table with a list and a text field")
        << head + "_t {'k':[1 2]\n'm':\n;\nline\n;\n}\n_b 4\n";
    // The uneven blanks matter: a list put together again from its tokens would lose them, and the
    // text would differ.
    QTest::newRow("loop: lists amid the values")
        << head + "loop_\n_l\n_v\n_w\nMn1 [0   0   0]   0.2\nSe1   [0.5 0.5 0.5] 0.4\n";
    QTest::newRow("loop: a list last in each row") << head + "loop_\n_l\n_v\n1\t[\ta\tb\t]\n2\t[\tc\td\t]\n";
    QTest::newRow("loop: two lists side by side") << head + "loop_\n_l\n_v\nA [1] [2]\n";
    QTest::newRow("list in a save frame") << head + "save_s\n_a [1 [2 3]]\nsave_\n";
}

// A CIF 2.0 text read for CIF 1.1 holds its lists and tables as text
// fields of the prefix form; unfolded, it is the text it was.
void ZCifCompoundReaderTest::unfoldedAsWritten()
{
    QFETCH(QString, text);
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    const QString read = readertest::read(&parser, text, &reports);
    // Makes sure that folding took place. If it had not, the text would have nothing to unfold and
    // the comparison below would pass without testing anything.
    QVERIFY2(read.contains(";CIF2>\\\n"), qPrintable(read));
    QCOMPARE(ZCifPrefixForm::unfolded(read), text);
}

void ZCifCompoundReaderTest::unfoldedOnlyWhatWasFolded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unfolded");
    // Starts with a line end, so it can be put straight behind other text.
    const QString field = "\n;CIF2>\\\nCIF2>[1 2]\n;\n";
    // A null string in the second column means that the text must come back unchanged, which saves
    // writing it twice. This field has the right prefix, but its content is not a list or table.
    QTest::newRow("a text in the prefix form") << "_a\n;CIF2>\\\nCIF2>text\n;\n" << QString();
    QTest::newRow("a list that the field does not close")
        << "_a\n;CIF2>\\\nCIF2>[1 2\n;\n" << QString();
    QTest::newRow("a line without the prefix") << "_a\n;CIF2>\\\nCIF2>[1\n2]\n;\n" << QString();
    QTest::newRow("text after the closing semicolon") << "_a\n;CIF2>\\\nCIF2>[1 2]\n; 3\n" << QString();
    // Inside an open text field, a line that starts with a semicolon closes that field. The prefix
    // line therefore opens nothing, and the list below it is not the content of a folded value.
    QTest::newRow("the prefix line closes a text field")
        << "_a\n;\nx\n;CIF2>\\\nCIF2>[1 2]\n;\n;\n" << QString();
    QTest::newRow("an open field before") << "_a\n;\nx" + field << QString();
    QTest::newRow("typed after a name: a line of its own")
        << "_a\n;CIF2>\\\nCIF2>[1 2]\n;\n_b 4\n" << "_a\n[1 2]\n_b 4\n";
    // Joined to the line above, the list would become part of the comment, so it goes below
    // despite its leading blank. The _b after it starts with a blank and can follow on the same
    // line.
    QTest::newRow("after a comment: a line of its own")
        << "_a # c\n;CIF2>\\\nCIF2> [1 2]\n;\n _b 4\n" << "_a # c\n [1 2] _b 4\n";
    // The leading blank lets the list join the x. The 3 also has a blank before it but stays
    // below, since behind the # it would be read as comment.
    QTest::newRow("a comment last in the value: what follows stays below")
        << "x\n;CIF2>\\\nCIF2> [1 2 #]\n;\n 3\n" << "x [1 2 #]\n 3\n";
    // Nothing precedes the field, so no line end is put before the value and the text starts with
    // the bracket.
    QTest::newRow("first in the text") << ";CIF2>\\\nCIF2>{'a':1}\n;\n" << "{'a':1}\n";
}

// Only the fields that folding makes are unfolded, and a value that comes
// back never runs into the text beside it.
void ZCifCompoundReaderTest::unfoldedOnlyWhatWasFolded()
{
    QFETCH(QString, text);
    QFETCH(QString, unfolded);
    // Tests for null and not for empty, so a row could still expect an empty text.
    QCOMPARE(ZCifPrefixForm::unfolded(text), unfolded.isNull() ? text : unfolded);
}

KESTROW_TEST(ZCifCompoundReaderTest)
#include "zcifcompoundreadertest.moc"
