/*
 * Feeds short CIF texts to zCifParser and compares three results: the text handed back, the list
 * form kept in the block, and the reports with their line numbers. The table-driven slots cover
 * the forms of names and values; the later ones set up dictionaries, deletions, requests or
 * tagging on the parser before reading, because these steer what happens during the read. Most go
 * through the readertest helpers, while the last slot calls getLoop and getLoopValues itself and
 * checks the position and line number they leave for their caller.
 */
#include "reader/zcif.h"
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QRegExp>
#include <QTest>

using readertest::lineReports;
using readertest::read;

// The loop header and loop values readers: names, every value form, the
// balance test, checks, corrections, rules and markers.
class ZCifLoopReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void loops_data();
    void loops();
    void headerErrors_data();
    void headerErrors();
    void reflectionFlag();
    void checks();
    void corrections_data();
    void corrections();
    void repeatedValues();
    void markers();
    void rules();
    void setAside();
    void aliases();
    void rebuiltLoopsSetAside();
    void handBack();
};

namespace {

// The list form of the first loop stored, or an empty list.
QStringList storedLoop(const zCifParser &parser)
{
    // A text may open several blocks, so those without a loop are passed over until one has a loop
    // to show.
    for (const zCifBlock &block : parser.blocks) {
        if (!block.loops.isEmpty())
            return block.loops.first().listForm;
    }
    return QStringList();
}

// The reports of a text read with the test dictionary; none when the
// dictionary cannot be read.
QList<zCifReport> checkedReports(const QString &text)
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    if (parser.loadDictionary(testrunner::ownFixture("reader/ddl1.dic")))
        read(&parser, text, &reports);
    return reports;
}

} // namespace

void ZCifLoopReaderTest::loops_data()
{
    QTest::addColumn<QString>("text"); // what follows the header line "data_x"
    QTest::addColumn<int>("targetVersion");
    QTest::addColumn<QStringList>("listForm");
    QTest::addColumn<QString>("laidOut");
    QTest::addColumn<QStringList>("reports");

    const QString cif2 = QStringLiteral("#\\#CIF_2.0\ndata_y\n");
    QTest::newRow("keyword in capitals") << "LOOP_\n_a\n_b\n1 2\n" << 1 << QStringList{"2", "_a", "_b", "1", "2"}
                                         << "LOOP_\n_a\n_b\n1 2\n" << QStringList();
    // Only the stored names are lower-cased; the text handed back keeps the spelling it came with.
    QTest::newRow("all on one line, names lower-cased")
        << "loop_ _Atom_Site_Label _b 1 2\n" << 1 << QStringList{"2", "_atom_site_label", "_b", "1", "2"}
        << "loop_ _Atom_Site_Label _b 1 2\n" << QStringList();
    QTest::newRow("data name ends the loop") << "loop_\n_a\n_b\n1 2 3 4\n_c 5\n" << 1
                                             << QStringList{"2", "_a", "_b", "1", "2", "3", "4"}
                                             << "loop_\n_a\n_b\n1 2 3 4\n_c 5\n" << QStringList();
    // Three values over two names leave one over. The loop is stored all the same, so code that
    // uses a list form cannot count on full rows.
    QTest::newRow("imbalance") << "loop_\n_a\n_b\n1 2 3\n" << 1 << QStringList{"2", "_a", "_b", "1", "2", "3"}
                               << "loop_\n_a\n_b\n1 2 3\n"
                               << QStringList{"5 ERROR _b: Loop imbalance - unable to check this loop further"};
    // The apostrophe in it's does not close the value, because in CIF 1.1 a closing quote must be
    // followed by white space.
    QTest::newRow("quotes") << "loop_ _a _b\n'it's' 'b'\n" << 1 << QStringList{"2", "_a", "_b", "it's", "b"}
                            << "loop_ _a _b\n'it's' 'b'\n" << QStringList();
    QTest::newRow("missing closing quote ends the line")
        << "loop_ _a _b\n'abc 1\nx y\n" << 1 << QStringList{"2", "_a", "_b", "'abc 1", "x", "y"}
        << "loop_ _a _b\n'abc 1\nx y\n"
        << QStringList{"3 ERROR _b: Missing closing delimiter '",
                       "3 ERROR _b: Loop imbalance - unable to check this loop further"};
    QTest::newRow("comments between values") << "loop_ _a _b\n1 2 # note\n3 4\n" << 1
                                             << QStringList{"2", "_a", "_b", "1", "2", "3", "4"}
                                             << "loop_ _a _b\n1 2 # note\n3 4\n" << QStringList();
    // The stored value starts with the line end that follows the opening semicolon, while the one
    // before the closing semicolon is dropped. That leading line end tells a text field apart from
    // a plain x.
    QTest::newRow("text field and a value on its closing line")
        << "loop_ _a _b\n;\nx\n; y\n" << 1 << QStringList{"2", "_a", "_b", "\nx", "y"} << "loop_ _a _b\n;\nx\n; y\n"
        << QStringList();
    // CIF 1.1 wants white space after the closing ";" (the peer readers
    // reject ";;"); what follows is still read, and reported where it stands.
    QTest::newRow("second semicolon right after the closing one")
        << "loop_ _a _b\n;\nx\n;;\ny\n;\n" << 1 << QStringList{"2", "_a", "_b", "\nx", "\ny"}
        << "loop_ _a _b\n;\nx\n;;\ny\n;\n"
        << QStringList{"5 ERROR _b: Unexpected string after closing semicolon [looped item]"};
    QTest::newRow("value right after the closing semicolon")
        << "loop_ _a _b\n1 2\n;\nx\n;y\n" << 1 << QStringList{"2", "_a", "_b", "1", "2", "\nx", "y"}
        << "loop_ _a _b\n1 2\n;\nx\n;y\n"
        << QStringList{"6 ERROR _b: Unexpected string after closing semicolon [looped item]"};
    // Unlike the two cases above, a comment may touch the closing semicolon without being
    // reported.
    QTest::newRow("comment right after the closing semicolon")
        << "loop_ _a _b\n;\nx\n;# c\n2\n" << 1 << QStringList{"2", "_a", "_b", "\nx", "2"}
        << "loop_ _a _b\n;\nx\n;# c\n2\n" << QStringList();
    // Of the three words only DATA_z ends the loop, in whatever case it is written; global_ and
    // stop_ are stored as two values of _a.
    QTest::newRow("keywords end the loop, other words are values")
        << "loop_ _a\nglobal_ stop_\nDATA_z\n_b 1\n" << 1 << QStringList{"1", "_a", "global_", "stop_"}
        << "loop_ _a\nglobal_ stop_\nDATA_z\n_b 1\n" << QStringList();
    QTest::newRow("save frame header ends the loop") << "loop_ _a\n1\nsave_f\n_b 1\n" << 1
                                                     << QStringList{"1", "_a", "1"} << "loop_ _a\n1\nsave_f\n_b 1\n"
                                                     << QStringList();
    // The value is reported as an error but is neither changed nor left out.
    QTest::newRow("dollar") << "loop_ _a\n$x\n" << 1 << QStringList{"1", "_a", "$x"} << "loop_ _a\n$x\n"
                            << QStringList{"3 ERROR _a: Values starting with $ should be delimited (use ' or \" ): "
                                           "$x [looped item]"};
    // The blank inside the brackets does not split the list: it is one value with its brackets,
    // and 3 is the second.
    QTest::newRow("CIF 2.0 list and a value")
        << cif2 + "loop_ _a\n[1 2] 3\n" << 2 << QStringList{"1", "_a", "[1 2]", "3"}
        << cif2 + "loop_ _a\n[1 2] 3\n" << QStringList();
    // CIF 1.1 has no lists, so the value is wrapped in a text field whose lines carry a prefix.
    // Here the stored value includes the semicolons and the line ends around them, unlike an
    // ordinary text field, and the same string appears in the text.
    QTest::newRow("CIF 2.0 list written for CIF 1.1")
        << cif2 + "loop_ _a\n[1 2] 3\n" << 1 << QStringList{"1", "_a", "\n;CIF2>\\\nCIF2>[1 2]\n;\n", "3"}
        << cif2 + "loop_ _a\n\n;CIF2>\\\nCIF2>[1 2]\n;\n 3\n"
        << QStringList{"4 INFO _a: Converted CIF2 compound value to CIF1 semicolon-delimited value"};
    QTest::newRow("triple quotes become a text field")
        << cif2 + "loop_ _a\n'''a''' 2\n" << 1 << QStringList{"1", "_a", "a", "2"}
        << cif2 + "loop_ _a\n\n;a\n;\n 2\n"
        << QStringList{"4 INFOC _a: Converted CIF2 triple-quoted value to semicolon-delimited value  [looped item]"};
    QTest::newRow("triple quotes over lines")
        << cif2 + "loop_ _a _b\n'''one\ntwo''' 2\n" << 1 << QStringList{"2", "_a", "_b", "one\ntwo", "2"}
        << cif2 + "loop_ _a _b\n\n; one\ntwo\n;  2\n"
        << QStringList{"4 INFOC _b: Converted CIF2 triple-quoted value to semicolon-delimited value [looped item]",
                       "4 INFOC _b: Converted CIF2 triple-quoted value to semicolon-delimited value [looped item]"};
    // CIF 2.0 does not allow a quoted value to contain its own delimiter, so it's changes to
    // double quotes, while 'x' can stay as it is.
    QTest::newRow("CIF 1.1 quotes re-delimited for CIF 2.0")
        << "loop_ _a _b\n'it's' 'x'\n" << 2 << QStringList{"2", "_a", "_b", "it's", "x"}
        << "loop_ _a _b\n\"it's\" 'x'\n"
        << QStringList{"3 INFOC _b: Converted single-quoted value to CIF2 format [looped item]"};
    // The reverse of the wrapping above: the prefixes and semicolons go, and the list stands bare
    // in the text. No report is expected for it.
    QTest::newRow("prefix-form text field unfolded for CIF 2.0")
        << "loop_ _a _b\n;CIF2>\\\nCIF2>[1\nCIF2> 2]\n; x\n" << 2 << QStringList{"2", "_a", "_b", "\n[1\n 2]", "x"}
        << "loop_ _a _b\n\n[1\n 2]\n x\n" << QStringList();
    // A looped text field cut off by the end of the text keeps its value.
    QTest::newRow("end of text inside a text field")
        << "loop_ _a _b\n1 2 3\n;\nunfinished\n" << 1 << QStringList{"2", "_a", "_b", "1", "2", "3", "\nunfinished"}
        << "loop_ _a _b\n1 2 3\n;\nunfinished\n"
        << QStringList{"3 ERROR _b: End of file reached while looking for value of _b [looped item]"};
}

void ZCifLoopReaderTest::loops()
{
    QFETCH(QString, text);
    QFETCH(int, targetVersion);
    QFETCH(QStringList, listForm);
    QFETCH(QString, laidOut);
    QFETCH(QStringList, reports);
    zCifParser parser(0, QString());
    QList<zCifReport> found;
    // The read takes place inside this comparison, so the stored loop and the reports can only be
    // looked at after it. A mismatch here leaves the slot, and the two checks below do not run.
    QCOMPARE(readertest::readCase(&parser, text, targetVersion, &found), readertest::headed(laidOut));
    QCOMPARE(storedLoop(parser), listForm);
    QCOMPARE(lineReports(found), reports);
}

void ZCifLoopReaderTest::headerErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("laidOut");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<int>("loopsStored");
    QTest::newRow("end of text after the keyword")
        << "loop_\n" << "loop_\n" << QStringList{"3 ERROR : End of file reached while looking for loop data"} << 0;
    // The unfinished loop is dropped and the new header is still honoured, so the text is handed
    // back unchanged but no loop is counted in the first block.
    QTest::newRow("block header in the header")
        << "loop_\n_a\ndata_y\n_b 1\n" << "loop_\n_a\ndata_y\n_b 1\n"
        << QStringList{"5 ERROR _a: Unexpected data block tag within loop header"} << 0;
    // The first loop has a name but no values and is dropped. Reading starts again at the second
    // keyword, which gets a line of its own, and that loop is the one stored.
    QTest::newRow("second keyword in the header")
        << "loop_ _a loop_ _b 1\n" << "loop_ _a\n loop_ _b 1\n"
        << QStringList{"3 ERROR _a: Unexpected loop_ keyword within loop header"} << 1;
    // With no names there are no columns to put the values in, so they stay in the text but do not
    // reach the model.
    QTest::newRow("values without names")
        << "loop_ 1 2\n_b 1\n" << "loop_ 1 2\n_b 1\n"
        << QStringList{"3 ERROR : Loop without data names - its values are not stored"} << 0;
}

void ZCifLoopReaderTest::headerErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, laidOut);
    QFETCH(QStringList, reports);
    QFETCH(int, loopsStored);
    zCifParser parser(0, QString());
    QList<zCifReport> found;
    QCOMPARE(read(&parser, "data_x\n_z 0\n" + text, &found), "data_x\n_z 0\n" + laidOut);
    QCOMPARE(parser.blocks.first().loops.size(), loopsStored);
    QCOMPARE(lineReports(found), reports);
}

void ZCifLoopReaderTest::reflectionFlag()
{
    zCifParser parser(0, QString());
    // With cacheList left as it comes, a loop of reflection indices can be taken out of its block,
    // as setAside() shows.
    parser.cacheList.clear();
    QList<zCifReport> reports;
    read(&parser, "data_x\nloop_ _refln_index_h _refln_index_k _refln_index_l\n1 0 0\n0 1 0\n", &reports);
    QVERIFY(parser.blocks.first().reflections);
    // The same header with one row instead of two leaves the flag unset. As the parser is used
    // again, this also shows that a new read does not carry over the flag of the one before.
    read(&parser, "data_x\nloop_ _refln_index_h _refln_index_k _refln_index_l\n1 0 0\n", &reports);
    QVERIFY(!parser.blocks.first().reflections);
}

void ZCifLoopReaderTest::checks()
{
    zCifParser parser(0, QString());
    QVERIFY(parser.loadDictionary(testrunner::ownFixture("reader/ddl1.dic")));
    QList<zCifReport> reports;
    read(&parser,
         "data_x\n_test_flag yes\nloop_ _test_flag _test_length _unknown _vexa_refine_instructions_details\n"
         "maybe -1 x y\nyes 2 x y\nloop_ _test_length 1 2\n",
         &reports);
    QCOMPARE(lineReports(reports),
             (QStringList{"4 ERROR _test_flag: Duplicate data name _test_flag [looped item]",
                          "4 WARNING _unknown: Looped data name _unknown not in loaded dictionaries",
                          "4 WARNING _vexa_refine_instructions_details: Would not expect "
                          "_vexa_refine_instructions_details to be looped",
                          "4 WARNING _test_flag: maybe not a permitted value for _test_flag "
                          "(yes, no, abc, two words, light_blue)",
                          "4 WARNING _test_length: _test_length value (-1) below minimum (0)\n",
                          "6 ERROR _test_length: Duplicate data name _test_length [looped item]"}));

    // In check mode 0 only the balance test runs.
    reports.clear();
    read(&parser, "data_x\nloop_ _test_flag _unknown maybe 1 2\n", &reports, 0);
    QCOMPARE(lineReports(reports),
             QStringList{"2 ERROR _unknown: Loop imbalance - unable to check this loop further"});

    // Values are checked as they are read, but a loop that turns out
    // unbalanced reports none of what was found in them.
    reports.clear();
    // In a balanced loop both maybe and -1 would draw a warning, as they did above. The third
    // value leaves the row incomplete, so it is no longer certain which column a value belongs to.
    read(&parser, "data_x\nloop_ _test_flag _test_length maybe -1 yes\n", &reports);
    QCOMPARE(lineReports(reports),
             QStringList{"2 ERROR _test_length: Loop imbalance - unable to check this loop further"});
}

void ZCifLoopReaderTest::corrections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("checkMode");
    QTest::addColumn<QString>("laidOut");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("values"); // the model keeps the values as read
    QTest::newRow("needless delimiters, check mode 2")
        << "loop_ _test_flag _test_text\n'abc' x\n_test_upper 1\n" << 2
        << "loop_ _test_flag _test_text\nabc x\n_test_upper 1\n"
        << QStringList{"3 REPLACEDdelims _test_flag: Corrected _test_flag from 'abc' to abc"}
        << QStringList{"abc", "x"};
    // The same finding as in the row above, but check mode 1 only suggests the change and leaves
    // the quotes in the text, where check mode 2 removes them.
    QTest::newRow("needless delimiters, check mode 1")
        << "loop_ _test_flag\n'abc'\n" << 1 << "loop_ _test_flag\n'abc'\n"
        << QStringList{"3 REPLACEDdelims _test_flag: Unnecessary delimiters for permitted value of _test_flag "
                       "(replace 'abc' with abc)"}
        << QStringList{"abc"};
    QTest::newRow("case corrected, line of the value")
        << "loop_ _test_flag\nno\n;\nYES\n;\nno\nYES\n" << 2 << "loop_ _test_flag\nno\nyes\nno\nyes\n"
        << QStringList{"4 REPLACED _test_flag: Corrected _test_flag from ; YES; to yes",
                       "8 REPLACED _test_flag: Corrected _test_flag from YES to yes"}
        << QStringList{"no", "\nYES", "no", "YES"};
}

void ZCifLoopReaderTest::corrections()
{
    QFETCH(QString, text);
    QFETCH(int, checkMode);
    QFETCH(QString, laidOut);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, values);
    zCifParser parser(0, QString());
    QList<zCifReport> found;
    QCOMPARE(readertest::readChecked(&parser, text, checkMode, &found), "data_x\n" + laidOut);
    QCOMPARE(lineReports(found), reports);
    const QStringList stored = storedLoop(parser);
    // The list form opens with its number of names, so one more than that is skipped: for two
    // names the values start at index 3.
    QCOMPARE(stored.mid(1 + stored.first().toInt()), values);
}

// A value repeated down a column, as a flag often is in a long loop, draws
// its finding on every row, and the findings share one text: a loop of a
// hundred thousand rows keeps one message, not a hundred thousand.
void ZCifLoopReaderTest::repeatedValues()
{
    const QList<zCifReport> reports = checkedReports(
        "data_x\nloop_ _test_flag _test_length\nmaybe 1\nmaybe 1\n'maybe' -1\nmaybe -1\nYES 2\nYES 2\nno 2\nmaybe 2\n");
    const QString notPermitted =
        QStringLiteral(" WARNING _test_flag: maybe not a permitted value for _test_flag (yes, no, abc, two words, "
                       "light_blue)");
    const QString belowMinimum = QStringLiteral(" WARNING _test_length: _test_length value (-1) below minimum (0)\n");
    const QString caseSensitive =
        QStringLiteral(" WARNING _test_flag: Permitted value of _test_flag is case sensitive (replace YES with yes)");
    QCOMPARE(lineReports(reports), (QStringList{"3" + notPermitted, "4" + notPermitted, "5" + notPermitted,
                                                "5" + belowMinimum, "6" + notPermitted, "6" + belowMinimum,
                                                "7" + caseSensitive, "8" + caseSensitive, "10" + notPermitted}));
    // Returns the address of the message's characters, not a copy, so equal results mean that two
    // reports share one string. The addresses hold as long as reports is left unchanged. The list
    // comparison above has already made sure that the reports looked up here exist.
    const auto messageOf = [&reports](int line, const char *dataName) {
        for (const zCifReport &report : qAsConst(reports)) {
            if (report.line == line && report.dataName == QLatin1String(dataName))
                return report.message.constData();
        }
        // The cast gives both returns the type const QChar *, which the lambda needs because its
        // return type is deduced.
        return static_cast<const QChar *>(nullptr);
    };
    QCOMPARE(messageOf(4, "_test_flag"), messageOf(3, "_test_flag"));
    QCOMPARE(messageOf(6, "_test_length"), messageOf(5, "_test_length"));
    QCOMPARE(messageOf(8, "_test_flag"), messageOf(7, "_test_flag"));
}

void ZCifLoopReaderTest::markers()
{
    using namespace ZCIF;
    zCifParser parser(0, QString());
    parser.tagging = true;
    QList<zCifReport> reports;
    QString text = read(&parser, "data_x\nloop_ _a _b 1 'x y'\n_c\n;\nt\n;\n", &reports);
    // Loop names get a marker in front only, while loop values are enclosed by a pair that keeps
    // the quotes inside. Single items such as _c use the same scheme with markers of their own.
    QCOMPARE(text, tag_db + "data_x\n" + tag_loop + "loop_ " + tag_loop_dn + "_a " + tag_loop_dn + "_b " + tag_loop_dv
                       + "1" + tag_loop_dv_end + " " + tag_loop_dv + "'x y'" + tag_loop_dv_end + tag_loop_end + "\n"
                       + tag_dn + "_c\n" + tag_dv + ";\nt\n;" + tag_dv_end + "\n");
    // The markers belong to the text alone; the list form is the same as it would be without
    // tagging.
    QCOMPARE(storedLoop(parser), (QStringList{"2", "_a", "_b", "1", "x y"}));

    // A corrected value keeps its markers, around the corrected token.
    text = readertest::readChecked(&parser, "loop_ _test_flag _test_text\n'abc' x\n", 2, &reports);
    QCOMPARE(text, tag_db + "data_x\n" + tag_loop + "loop_ " + tag_loop_dn + "_test_flag " + tag_loop_dn
                       + "_test_text\n" + tag_loop_dv + "abc" + tag_loop_dv_end + " " + tag_loop_dv + "x"
                       + tag_loop_dv_end + tag_loop_end + "\n");
    QCOMPARE(storedLoop(parser), (QStringList{"2", "_test_flag", "_test_text", "abc", "x"}));

    // A last value without markers leaves the loop without its end marker.
    text = read(&parser, "data_x\nloop_ _a\n;\nt\n;\n'open\n", &reports);
    // The value 'open lacks its closing quote and is written without markers, though the text
    // field before it has both of its own.
    QVERIFY(text.contains(tag_loop_dv + ";\nt\n;" + tag_loop_dv_end + "\n'open"));
    QVERIFY(!text.contains(tag_loop_end));
}

void ZCifLoopReaderTest::rules()
{
    zCifParser parser(0, QString());
    parser.setDeletions({QRegExp("_secret$")});
    QList<zCifReport> reports;
    // The deletion takes the second column, so the values 2 and 5 go with the name. The header is
    // written anew with one name to a line, while the values keep their rows.
    QString text = read(&parser, "data_x\nloop_ _a _b_secret _c\n1 2 3\n4 5 6\n_d 1\n", &reports);
    // The columns kept stay in the text, but a loop that lost columns is
    // done with: it is not stored as a loop of the block.
    QCOMPARE(text, QStringLiteral("data_x\nloop_\n_a\n_c\n 1 3\n4 6\n_d 1\n"));
    QVERIFY(parser.blocks.first().loops.isEmpty());
    QCOMPARE(lineReports(reports), QStringList{"2 REMOVED _c: deleted something"});

    reports.clear();
    // Here the deleted name is the only column, so the whole loop goes and an empty line is left
    // in its place. The report then gives the name that caused it.
    text = read(&parser, "data_x\nloop_ _a_secret 1 2\n_d 1\n", &reports);
    QCOMPARE(text, QStringLiteral("data_x\n\n_d 1\n"));
    QVERIFY(parser.blocks.first().loops.isEmpty());
    QCOMPARE(lineReports(reports), QStringList{"2 REMOVED _a_secret: Removed entire loop containing _a_secret"});

    zCifParser requests(0, QString());
    requests.setRequestList({QRegExp("^_cell_")});
    reports.clear();
    // A loop of _refln_index_h could otherwise be set aside, but it does not match the request
    // list and is removed. The empty cachedItems shows that it was not kept in that way either.
    text = read(&requests, "data_x\nloop_ _refln_index_h 1 2\n_cell_length_a 5\n", &reports);
    QCOMPARE(text, QStringLiteral("data_x\n\n_cell_length_a 5\n"));
    QVERIFY(requests.cachedItems.isEmpty());
    QCOMPARE(lineReports(reports), QStringList{"2 REMOVED _refln_index_h: removed loop"});
}

void ZCifLoopReaderTest::setAside()
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    const QString loop = QStringLiteral("loop_\n_refln_index_h\n_refln_index_k\n1 0\n0 1\n");
    const QString text = read(&parser, "data_x\n" + loop + "_a 1\n", &reports);
    QCOMPARE(parser.cachedItems.size(), 1);
    const zCifCachedItem cached = parser.cachedItems.first();
    QCOMPARE(cached.text, loop);
    QCOMPARE(cached.dataName, QStringLiteral("_refln_index_h"));
    QCOMPARE(cached.protectedName, QStringLiteral("_kestrow_protected_refln_index_h"));
    QVERIFY(cached.looped);
    QCOMPARE(text, "data_x\n_kestrow_protected_refln_index_h " + cached.placeholder + "\n_a 1\n");
    QVERIFY(parser.blocks.first().loops.isEmpty());
    QCOMPARE(parser.blocks.first().items.value("_a").lineOrLoop, 3);
    QCOMPARE(parser.fileLines.fileLine(3), 7);
}

void ZCifLoopReaderTest::aliases()
{
    zCifParser parser(10, QString());
    QList<zCifReport> reports;
    const QString text = "data_x\nloop_ _atom_site_label _atom_site_symetry_multiplicity\nC1 2\nC2 4\n";
    // In check mode 1 the alias is left alone and not even reported; the same text read in check
    // mode 2 has it replaced.
    QCOMPARE(read(&parser, text, &reports, 1), text);
    QCOMPARE(lineReports(reports), QStringList());

    reports.clear();
    QCOMPARE(read(&parser, text, &reports, 2),
             QStringLiteral("data_x\nloop_\n_atom_site_label\n_atom_site_symmetry_multiplicity\nC1 2\nC2 4\n"));
    QCOMPARE(lineReports(reports),
             QStringList{"2 REPLACED _atom_site_symetry_multiplicity: Changed alias _atom_site_symetry_multiplicity "
                         "to _atom_site_symmetry_multiplicity\n"});
    // A replaced name also reaches the model, unlike a corrected value, which the model keeps as
    // it was read.
    QCOMPARE(storedLoop(parser),
             (QStringList{"2", "_atom_site_label", "_atom_site_symmetry_multiplicity", "C1", "2", "C2", "4"}));
}

// A loop that lost columns is done with: neither set aside nor removed by
// the request rules. A loop that the alias rule rebuilt and that is set
// aside comes back with its closing line end, so that the line after it
// stays a line of its own.
void ZCifLoopReaderTest::rebuiltLoopsSetAside()
{
    zCifParser deleting(0, QString());
    deleting.setDeletions({QRegExp("_secret$")});
    deleting.setRequestList({QRegExp("^_cell_")});
    QList<zCifReport> reports;
    // The name _refln_index_h does not match the request list either, yet the loop stays in the
    // text because it has already lost _x_secret.
    QString text = read(&deleting, "data_x\nloop_ _refln_index_h _x_secret\n1 2\n_cell_a 1\n", &reports);
    QCOMPARE(text, QStringLiteral("data_x\nloop_\n_refln_index_h\n 1\n_cell_a 1\n"));
    QVERIFY(deleting.cachedItems.isEmpty());
    QCOMPARE(lineReports(reports), QStringList{"2 REMOVED _x_secret: deleted something"});

    zCifParser aliasing(10, QString());
    reports.clear();
    text = read(&aliasing, "data_x\nloop_ _refln_index_h _atom_site_symetry_multiplicity\n1 2\n_a 1\n", &reports, 2);
    QCOMPARE(aliasing.cachedItems.size(), 1);
    const zCifCachedItem cached = aliasing.cachedItems.first();
    // The whole placeholder line is replaced, its line end included. If the cached text lacked its
    // own closing line end, _a 1 would be joined to the row 1 2.
    text.replace(cached.protectedName + " " + cached.placeholder + "\n", cached.text);
    QCOMPARE(text, QStringLiteral("data_x\nloop_\n_refln_index_h\n_atom_site_symmetry_multiplicity\n1 2\n_a 1\n"));
}

// The public loop readers hand back everything they consumed, the line that
// ended the loop included, and where reading goes on.
void ZCifLoopReaderTest::handBack()
{
    zCifParser parser(0, QString());
    // getLoop is called directly here, without a read that would have opened a block, so the block
    // named in the calls is added by hand.
    parser.blocks.append(zCifBlock("data_x", 1));
    QList<zCifReport> reports;

    QString following = QStringLiteral("_a\n_b\n1 2 3 4\n  _c 5\n");
    QTextStream stream(&following, QIODevice::ReadOnly);
    QString line = QStringLiteral("loop_");
    int next = -2;
    int lineNo = 3;
    QCOMPARE(parser.getLoop(&stream, &line, &next, &lineNo, &reports, 1, "data_x"),
             (QStringList{"2", "_a", "_b", "1", "2", "3", "4"}));
    // The lines consumed are added to the one passed in, joined by line ends but without one at
    // the close. Four lines were taken from the stream, so the line number goes from 3 to 7.
    QCOMPARE(line, QStringLiteral("loop_\n_a\n_b\n1 2 3 4\n  _c 5"));
    QCOMPARE(line.mid(next), QStringLiteral("  _c 5"));
    QCOMPARE(lineNo, 7);

    // The first stream reads from this same string through a pointer, so the string is given new
    // text only once that stream is finished with.
    following = QStringLiteral("3 4\ndata_y\n");
    QTextStream values(&following, QIODevice::ReadOnly);
    line = QStringLiteral(" 1 2");
    next = -2;
    lineNo = 3;
    // The names are passed in by the caller, and the result holds the values alone, without the
    // number of names and the names that getLoop puts first.
    QCOMPARE(parser.getLoopValues({"_a", "_b"}, &values, &line, &next, &lineNo, &reports, 1, "data_x"),
             (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(line, QStringLiteral(" 1 2\n3 4\ndata_y"));
    QCOMPARE(line.mid(next), QStringLiteral("data_y"));
    QCOMPARE(lineNo, 5);

    following = QStringLiteral("data_z\n");
    QTextStream header(&following, QIODevice::ReadOnly);
    line = QStringLiteral("loop_ _a");
    // A header cut short by a new block gives an empty list, so the caller can tell it from a loop
    // that was read, and the block line is still handed back to go on from.
    QVERIFY(parser.getLoop(&header, &line, &next, &lineNo, &reports, 1, "data_x").isEmpty());
    QCOMPARE(line.mid(next), QStringLiteral("data_z"));
}

KESTROW_TEST(ZCifLoopReaderTest)
#include "zcifloopreadertest.moc"
