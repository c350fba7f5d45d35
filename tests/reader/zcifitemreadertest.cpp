/*
 * Reads short CIF texts and checks what becomes of single data items: the value and delimiter
 * stored in the block, the text as laid out again, and the reports. The tests go through the
 * readertest helpers, except handBack, which calls getItem directly. Three settings steer the
 * outcome: the target version decides on quoting rules and conversions, the check mode on whether
 * a value is corrected or only reported, and tagging on whether markers are put into the text.
 * Rules and set-aside values come on top, since they take text out and so shift later lines.
 */
#include "reader/zcif.h"
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QRegExp>
#include <QTest>

using readertest::lineReports;
using readertest::read;

// The single data item reader: value forms, conversions between CIF
// versions, rules, set-aside values, checks and markers.
class ZCifItemReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void valueForms_data();
    void valueForms();
    void loneUnderscore();
    void endOfStreamInTextField();
    void markers_data();
    void markers();
    void markersOfConvertedTripleQuotes();
    void setAside();
    void rules();
    void checks();
    void corrections_data();
    void corrections();
    void handBack_data();
    void handBack();
};

void ZCifItemReaderTest::valueForms_data()
{
    QTest::addColumn<QString>("text"); // what follows the header line "data_x"
    QTest::addColumn<int>("targetVersion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("laidOut");
    QTest::addColumn<QStringList>("reports");

    const QString cif2 = QStringLiteral("#\\#CIF_2.0\n");
    QTest::newRow("bare") << "_a 1.0\n" << 1 << "1.0" << "" << "_a 1.0\n" << QStringList();
    QTest::newRow("bare with comment") << "_a 1.0 # note\n" << 1 << "1.0" << "" << "_a 1.0 # note\n" << QStringList();
    QTest::newRow("value on the next line after a comment")
        << "_a # note\n\n  7\n" << 1 << "7" << "" << "_a # note\n\n  7\n" << QStringList();
    // The value keeps the line feed after the opening semicolon but not the one before the closing
    // semicolon.
    QTest::newRow("text field") << "_a\n;\nx\ny\n;\n" << 1 << "\nx\ny" << ";" << "_a\n;\nx\ny\n;\n" << QStringList();
    // With text on the opening line the value has no leading line feed. Whatever follows the
    // closing semicolon is moved to a line of its own.
    QTest::newRow("text field with text on its opening line")
        << "_a\n;first\nsecond\n; _b 2\n" << 1 << "first\nsecond" << ";" << "_a\n;first\nsecond\n;\n _b 2\n"
        << QStringList();
    // In CIF 1.1 a quote closes the value only when white space or the end of the line follows, so
    // the inner quote belongs to the value.
    QTest::newRow("CIF 1.1 quote inside a word") << "_a 'it's'\n" << 1 << "it's" << "'" << "_a 'it's'\n"
                                                 << QStringList();
    QTest::newRow("double quotes") << "_a \"a\"b c\"\n" << 1 << "a\"b c" << "\"" << "_a \"a\"b c\"\n" << QStringList();
    // In CIF 2.0 the next matching quote closes the value. It ends after "it", and the left-over
    // s' is reported twice: once as the character right behind the delimiter, once as a stray
    // string.
    QTest::newRow("CIF 2.0 quote rule, target 0")
        << cif2 + "data_y\n_a 'it's'\n" << 0 << "it" << "'" << cif2 + "data_y\n_a 'it's'\n"
        << QStringList{"3 ERROR _a: Unexpected string (s) following closing delimiter '",
                       "3 ERROR _a: Unexpected string s'"};
    QTest::newRow("CIF 2.0 text, CIF 1.1 target keeps the CIF 1.1 quote rule")
        << cif2 + "data_y\n_a 'it's'\n" << 1 << "it's" << "'" << cif2 + "data_y\n_a 'it's'\n" << QStringList();
    // The value keeps the opening quote and the blank before it, and the text stays as it was.
    QTest::newRow("missing closing quote") << "_a 'abc\n" << 1 << " 'abc" << "'" << "_a 'abc\n"
                                           << QStringList{"2 ERROR _a: Missing closing delimiter '  'abc"};
    // A data name where a value should be isn't swallowed: _a gets an empty value and _b is read
    // in its turn. The next row shows the same for loop_, which also moves to a new line.
    QTest::newRow("missing value") << "_a\n_b 1\n" << 1 << "" << "" << "_a\n_b 1\n"
                                   << QStringList{"2 ERROR _a: Missing data value"};
    QTest::newRow("missing value before loop_") << "_a loop_ _b 1\n" << 1 << "" << "" << "_a\n loop_ _b 1\n"
                                                << QStringList{"2 ERROR _a: Missing data value"};
    QTest::newRow("end of file without value") << "_a\n" << 1 << "" << "" << "_a\n"
                                               << QStringList{"2 ERROR _a: End of file reached while looking for value of _a"};
    QTest::newRow("dollar") << "_a $x\n" << 1 << "$x" << "" << "_a $x\n"
                            << QStringList{"2 ERROR _a: Values starting with $ should be delimited (use ' or \" ): $x"};
    QTest::newRow("square bracket in CIF 1.1") << "_a [x]\n" << 1 << "[x]" << "" << "_a [x]\n"
                                               << QStringList{"2 ERROR _a: Values starting with [ should be delimited (use ' or \" ): [x]"};
    // The rule applied is that of the text's own version: CIF 2.0 brackets are reported although
    // the target is 1.
    QTest::newRow("bracket inside a CIF 2.0 word")
        << cif2 + "data_y\n_a x{1}\n" << 1 << "x{1}" << "" << cif2 + "data_y\n_a x{1}\n"
        << QStringList{"3 ERROR _a: In CIF2 whitespace-delimited values that contain square [] or curly {} brackets "
                       "should be delimited (use ' or \" ): x{1}"};
    // Target 1 can't hold triple quotes, so the value changes its delimiter. Target 0, in the next
    // row, keeps the text as it came.
    QTest::newRow("triple quotes become a text field")
        << cif2 + "data_y\n_a '''x'''\n" << 1 << "x" << ";" << cif2 + "data_y\n_a\n;x\n;\n"
        << QStringList{"3 INFOC _a: Converted CIF2 triple-quoted value to CIF1 semicolon-delimited value"};
    QTest::newRow("triple quotes kept for target 0")
        << cif2 + "data_y\n_a '''x'''\n" << 0 << "x" << "'''" << cif2 + "data_y\n_a '''x'''\n" << QStringList();
    QTest::newRow("triple quotes over lines")
        << cif2 + "data_y\n_a \"\"\"one\ntwo\"\"\"\n" << 1 << "one\ntwo" << ";" << cif2 + "data_y\n_a\n;one\ntwo\n;\n"
        << QStringList{"3 INFOC _a: Converted CIF2 triple-quoted value to CIF1 semicolon-delimited value",
                       "3 INFOC _a: Converted CIF2 triple-quoted value to semicolon-delimited value"};
    // Under CIF 2.0 the inner quote would end a single-quoted value early, so double quotes take
    // over.
    QTest::newRow("CIF 1.1 quoted value re-delimited for CIF 2.0")
        << "_a 'it's'\n" << 2 << "it's" << "\"" << "_a \"it's\"\n"
        << QStringList{"2 INFOC _a: Converted CIF2 single-quoted value to CIF2 format"};
    // The reverse of the next row: the prefix comes off each line and the list stands bare in the
    // text, yet the stored delimiter is still a semicolon.
    QTest::newRow("prefix-form text field unfolded for CIF 2.0")
        << "_a\n;CIF2>\\\nCIF2>[1 2\nCIF2> 3]\n;\n" << 2 << "\n[1 2\n 3]" << ";" << "_a\n\n[1 2\n 3]\n" << QStringList();
    // The stored value is the whole field here, with its semicolons and prefixes, not just the
    // list.
    QTest::newRow("CIF 2.0 list becomes a prefix-form text field")
        << cif2 + "data_y\n_a [1 2 3]\n" << 1 << "\n;CIF2>\\\nCIF2> [1 2 3]\n;\n" << ";"
        << cif2 + "data_y\n_a\n;CIF2>\\\nCIF2> [1 2 3]\n;\n"
        << QStringList{"3 INFO _a: Converted CIF2 compound value to CIF1 semicolon-delimited value"};
    QTest::newRow("CIF 2.0 list kept for CIF 2.0") << cif2 + "data_y\n_a [1 [2 'x y']] # c\n" << 2 << " [1 [2 'x y']]"
                                                  << ";" << cif2 + "data_y\n_a [1 [2 'x y']] # c\n" << QStringList();
}

void ZCifItemReaderTest::valueForms()
{
    QFETCH(QString, text);
    QFETCH(int, targetVersion);
    QFETCH(QString, value);
    QFETCH(QString, delimiter);
    QFETCH(QString, laidOut);
    QFETCH(QStringList, reports);

    zCifParser parser(0, QString());
    QList<zCifReport> found;
    QCOMPARE(readertest::readCase(&parser, text, targetVersion, &found), readertest::headed(laidOut));
    // The last block, because rows may bring a block of their own.
    const zCifData item = parser.blocks.last().items.value("_a");
    QCOMPARE(item.name, QStringLiteral("_a"));
    QCOMPARE(item.value, value);
    QCOMPARE(item.delimiter, delimiter);
    QCOMPARE(lineReports(found), reports);
}

// An underscore alone is no data name. It and the 1 behind it are reported one by one and stay in
// the text, no item is made, and reading goes on with _a.
void ZCifItemReaderTest::loneUnderscore()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    QCOMPARE(read(&parser, "data_x\n_ 1\n_a 2\n", &reports), QStringLiteral("data_x\n_ 1\n_a 2\n"));
    QCOMPARE(lineReports(reports), (QStringList{"2 ERROR _: Unexpected string _ ", "2 ERROR : Unexpected string 1"}));
    QCOMPARE(parser.blocks.at(0).items.keys(), QStringList{"_a"});
}

void ZCifItemReaderTest::endOfStreamInTextField()
{
    zCifParser parser(0, QString());
    parser.tagging = true;
    QList<zCifReport> reports;
    const QString text = read(&parser, "data_x\n_a\n;\nunfinished", &reports);
    QCOMPARE(lineReports(reports), QStringList{"2 ERROR _a: End of file reached while looking for value of _a"});
    // What was read before the stream ended is kept as the value, with a line feed added after the
    // last line.
    QCOMPARE(parser.blocks.at(0).items.value("_a").value, QStringLiteral("\nunfinished\n"));
    // The end marker is set although the closing semicolon never came; an unclosed quotation, in
    // the marker rows, gets no markers.
    QVERIFY(text.endsWith("unfinished" + ZCIF::tag_dv_end + "\n"));
}

// Markers enclose the value with its delimiters. Blanks and comments stay outside, so "_a  'x y' #
// c" has its two blanks before the value marker and its comment after the end marker.
void ZCifItemReaderTest::markers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tagged");
    using namespace ZCIF;
    QTest::newRow("bare value on the name's line") << "_a 1\n" << tag_dn + "_a " + tag_dv + "1" + tag_dv_end + "\n";
    QTest::newRow("text field on the next lines")
        << "_a\n;\nx\n;\n" << tag_dn + "_a\n" + tag_dv + ";\nx\n;" + tag_dv_end + "\n";
    QTest::newRow("quoted value") << "_a  'x y' # c\n" << tag_dn + "_a  " + tag_dv + "'x y'" + tag_dv_end + " # c\n";
    QTest::newRow("unclosed quotation gets no markers") << "_a 'x\n" << "_a 'x\n";
    QTest::newRow("missing value gets no markers") << "_a\n_b 2\n"
                                                    << "_a\n" + tag_dn + "_b " + tag_dv + "2" + tag_dv_end + "\n";
}

void ZCifItemReaderTest::markers()
{
    QFETCH(QString, text);
    QFETCH(QString, tagged);
    zCifParser parser(0, QString());
    // Has to be set before the read, because the markers go in while the text is laid out.
    parser.tagging = true;
    QList<zCifReport> reports;
    QCOMPARE(read(&parser, "data_x\n" + text, &reports), ZCIF::tag_db + "data_x\n" + tagged);
}

void ZCifItemReaderTest::markersOfConvertedTripleQuotes()
{
    // The token of a triple-quoted value written as a text field is that
    // text field, however many blanks stood before the quotes.
    using namespace ZCIF;
    zCifParser parser(0, QString());
    parser.tagging = true;
    QList<zCifReport> reports;
    const QString text = read(&parser, "#\\#CIF_2.0\ndata_x\n_a     '''x'''\n", &reports);
    // The blanks are dropped and the name's line ends after _a, which puts the opening semicolon
    // at the start of its line, behind the marker.
    QVERIFY(text.endsWith(tag_dn + "_a\n" + tag_dv + ";x\n;" + tag_dv_end + "\n"));
}

void ZCifItemReaderTest::setAside()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    const QString text = read(&parser, "data_x\n_shelx_hkl_file\n;\n 1 0 0 12.5\n 0 1 0 3.1\n;\n_a 1\n", &reports);
    QCOMPARE(parser.cachedItems.size(), 1);
    const zCifCachedItem cached = parser.cachedItems.first();
    QCOMPARE(cached.dataName, QStringLiteral("_shelx_hkl_file"));
    // Both semicolons are included, but not the line feeds around them, so putting this text where
    // the placeholder stands gives the field back exactly.
    QCOMPARE(cached.text, QStringLiteral(";\n 1 0 0 12.5\n 0 1 0 3.1\n;"));
    QVERIFY(!cached.looped);
    // Only the form is checked, a UUID in braces; the comparisons below take the value itself from
    // the parser.
    QVERIFY(QRegExp("\\{[0-9a-f-]{36}\\}").exactMatch(cached.placeholder));
    QCOMPARE(text, "data_x\n_shelx_hkl_file\n" + cached.placeholder + "\n_a 1\n");
    QCOMPARE(parser.blocks.at(0).items.value("_shelx_hkl_file").value, cached.placeholder);
    QVERIFY(parser.blocks.at(0).reflections);
    // The item's line is that of the text as it now stands, as the pane
    // shows it; the reader knows the file's line of it.
    QCOMPARE(parser.blocks.at(0).items.value("_a").lineOrLoop, 4);
    QCOMPARE(parser.fileLines.fileLine(4), 7);

    // Check mode 0 (a dictionary read) sets nothing aside.
    read(&parser, "data_x\n_shelx_hkl_file\n;\nx\n;\n", &reports, 0);
    // The list held an item from the read before, so this also shows that a new read empties it.
    QVERIFY(parser.cachedItems.isEmpty());
}

void ZCifItemReaderTest::rules()
{
    zCifParser parser(0, QString());
    // The pattern ignores case, so _Journal_year is removed. Name and value go, while the blank
    // and the comment behind them stay on the line.
    parser.setDeletions({QRegExp("^_journal_", Qt::CaseInsensitive)});
    QList<zCifReport> reports;
    QString text = read(&parser, "data_x\n_Journal_year 2001 # kept\n_a 1\n", &reports);
    QCOMPARE(text, QStringLiteral("data_x\n # kept\n_a 1\n"));
    QCOMPARE(lineReports(reports), QStringList{"2 REMOVED _Journal_year: Removed _Journal_year"});
    QVERIFY(!parser.blocks.at(0).items.contains("_journal_year"));

    zCifParser requests(0, QString());
    requests.setRequestList({QRegExp("^_cell_")});
    reports.clear();
    text = read(&requests, "data_x\n_cell_length_a 5\n_a\n;\nx\n;\n", &reports);
    QCOMPARE(text, QStringLiteral("data_x\n_cell_length_a 5\n\n"));
    QCOMPARE(requests.blocks.at(0).items.keys(), QStringList{"_cell_length_a"});
    QCOMPARE(lineReports(reports), QStringList{"3 REMOVED _a: Removed _a"});
}

void ZCifItemReaderTest::checks()
{
    zCifParser parser(0, QString());
    QVERIFY(parser.loadDictionary(testrunner::ownFixture("reader/ddl1.dic")));
    QList<zCifReport> reports;
    read(&parser, "data_x\n_test_flag maybe\n_unknown_name 1\n_shelx_res_checksum 1\n_test_text a\n_test_text b\n",
         &reports);
    QCOMPARE(lineReports(reports),
             (QStringList{"2 WARNING _test_flag: maybe not a permitted value for _test_flag "
                          "(yes, no, abc, two words, light_blue)",
                          "3 WARNING _unknown_name: Data name _unknown_name not in loaded dictionaries",
                          "6 ERROR _test_text: Duplicate data name _test_text"}));

    // Without dictionaries nothing is checked; duplicates are still found.
    zCifParser bare(0, QString());
    reports.clear();
    read(&bare, "data_x\n_unknown_name 1\n_unknown_name 2\n", &reports);
    QCOMPARE(lineReports(reports), QStringList{"3 ERROR _unknown_name: Duplicate data name _unknown_name"});
}

// Mode 2 changes the text and reports what it corrected; mode 1 leaves the text and proposes the
// replacement. The stored value is abc in both of the first two rows.
void ZCifItemReaderTest::corrections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("checkMode");
    QTest::addColumn<QString>("laidOut");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("needless delimiters removed in check mode 2")
        << "_test_flag 'abc' # c\n" << 2 << "_test_flag abc # c\n" << "abc"
        << QStringList{"2 REPLACEDdelims _test_flag: Corrected _test_flag from 'abc' to abc"};
    QTest::newRow("needless delimiters reported in check mode 1")
        << "_test_flag 'abc'\n" << 1 << "_test_flag 'abc'\n" << "abc"
        << QStringList{"2 REPLACEDdelims _test_flag: Unnecessary delimiters for permitted value of _test_flag "
                       "(replace 'abc' with abc)"};
    // The field shrinks to a bare value on the line after the name. The report shows the old field
    // on one line, with blanks for its line feeds.
    QTest::newRow("a text field holding a null value")
        << "_test_flag\n;\n?\n;\n" << 2 << "_test_flag\n?\n" << "?"
        << QStringList{"2 REPLACEDdelims _test_flag: Corrected _test_flag from ; ? ; to ?"};
    QTest::newRow("case corrected in a text field")
        << "_test_flag\n;\nYES\n;\n" << 2 << "_test_flag\nyes\n" << "yes"
        << QStringList{"2 REPLACED _test_flag: Corrected _test_flag from ; YES ; to yes"};
    // The blank ends a bare value, so 1.5 is all that _test_length gets. In quotes, as in the next
    // row, the whole is one value and can be rewritten as 1.5E-3.
    QTest::newRow("a second word is not part of a bare number")
        << "_test_length 1.5 x10^-3^\n" << 2 << "_test_length 1.5 x10^-3^\n" << "1.5"
        << QStringList{"2 ERROR _test_length: Unexpected string x10^-3^"};
    QTest::newRow("quoted number rewritten")
        << "_test_length '1.5 x10^-3^'\n" << 2 << "_test_length 1.5E-3\n" << "1.5E-3"
        << QStringList{"2 REPLACED _test_length: Corrected _test_length from '1.5 x10^-3^' to 1.5E-3"};
    // The field never ends, so the text keeps YES and the report only proposes the change, while
    // the stored value is already yes.
    QTest::newRow("correction reported without a usable place")
        << "_test_flag\n;\nYES" << 2 << "_test_flag\n;\nYES\n" << "yes"
        << QStringList{"2 ERROR _test_flag: End of file reached while looking for value of _test_flag",
                       "2 ERROR _test_flag: Permitted value of _test_flag is case sensitive (replace YES with yes)"};
}

void ZCifItemReaderTest::corrections()
{
    QFETCH(QString, text);
    QFETCH(int, checkMode);
    QFETCH(QString, laidOut);
    QFETCH(QString, value);
    QFETCH(QStringList, reports);
    zCifParser parser(0, QString());
    QList<zCifReport> found;
    QCOMPARE(readertest::readChecked(&parser, text, checkMode, &found), "data_x\n" + laidOut);
    QCOMPARE(lineReports(found), reports);
    // The data name differs from row to row, so the block's first item is taken.
    QCOMPARE(parser.blocks.at(0).items.values().first().value, value);
}

// The column next is the index in text where reading goes on, or -1 when the stream ended first;
// linesAdded counts the lines taken from the stream.
void ZCifItemReaderTest::handBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("following"); // the lines the stream still holds
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("linesAdded");
    // The name takes indexes 0 and 1 and the value 3 to 5, so 6 is the blank before the comment.
    QTest::newRow("comment after the value") << "_a 1.0 # note" << "" << "_a 1.0 # note" << 6 << 0;
    // Here 6 is the length of the text: the item was complete, so the end of the line isn't given
    // as -1.
    QTest::newRow("blanks before the name") << "  _a 1" << "" << "  _a 1" << 6 << 0;
    QTest::newRow("next data name on the next line") << "_a" << "_b 1\n" << "_a\n_b 1" << 3 << 1;
    // Three lines are taken from the stream. The closing semicolon is at index 7, and reading goes
    // on behind it, at the blank before _b.
    QTest::newRow("text field") << "_a" << ";\nx\n; _b 2\n" << "_a\n;\nx\n; _b 2" << 8 << 3;
    QTest::newRow("lone underscore") << "_ 1" << "" << "_ 1" << 1 << 0;
    QTest::newRow("end of the stream") << "_a" << "" << "_a" << -1 << 0;
}

// The public item reader hands back everything it consumed, the rest of
// its last line included, and where reading goes on.
void ZCifItemReaderTest::handBack()
{
    QFETCH(QString, line);
    QFETCH(QString, following);
    QFETCH(QString, text);
    QFETCH(int, next);
    QFETCH(int, linesAdded);
    zCifParser parser(0, QString());
    // The block that a full read would have made for the item is added by hand here.
    parser.blocks.append(zCifBlock("data_x", 1));
    QTextStream stream(&following, QIODevice::ReadOnly);
    QList<zCifReport> reports;
    // No row expects -2, so an offset that getItem left alone would fail the test.
    int offset = -2;
    // Starting at 5 shows that the lines taken are added to the caller's count and don't replace
    // it.
    int lineNo = 5;
    parser.getItem(&stream, &line, &offset, &lineNo, &reports, 1, "data_x");
    // The line passed in comes back longer: lines taken from the stream are joined to it with line
    // feeds, without one at the end.
    QCOMPARE(line, text);
    QCOMPARE(offset, next);
    QCOMPARE(lineNo, 5 + linesAdded);
}

KESTROW_TEST(ZCifItemReaderTest)
#include "zcifitemreadertest.moc"
