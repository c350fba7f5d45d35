/*
 * Checks the script data that a preview page carries, and the helpers that read numbers and powder
 * profiles from a CIF. A text is read by zCifParser into blocks; cifToJavascriptCif writes the
 * dictionary and then the blocks as two script assignments, using the output of
 * cifBlockToJavascript for a single block. Most tests compare small CIFs with expected strings.
 * The last one writes a whole page, its data and the expected values to files and has a Python
 * script compare them.
 */
#include "preprintfixture.h"
#include "reader/zcifblock.h"
#include "reader/zcifparser.h"
#include "reader/zcifreport.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

namespace {

// A reader that has read the text.
std::unique_ptr<zCifParser> parsed(const QString &text)
{
    // The caller owns the parser and has to keep it while it uses the blocks, since the tests pass
    // references and pointers into it.
    auto parser = std::make_unique<zCifParser>(0, QString());
    // QTextStream takes a pointer to a string it may change, so the constant argument is copied
    // first. The stream is read to its end before both go out of scope.
    QString source = text;
    QTextStream stream(&source, QIODevice::ReadOnly);
    QList<zCifReport> reports;
    parser->cifStreamToString(&stream, &reports, 0);
    return parser;
}

// Sets just the fields that the tests need; the others keep the defaults of pDicData.
pDicData definition(const QString &type, const QStringList &enumeration, const QString &min, const QString &max,
                    const QString &text)
{
    pDicData entry;
    entry.type = type;
    entry.enumeration = enumeration;
    entry.min = min;
    entry.max = max;
    entry.definition = text;
    return entry;
}

bool writeFile(const QString &path, const QString &text)
{
    // The file is closed when this object goes out of scope, so its content is flushed to disk
    // before another process is started to read it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return true;
}

} // namespace

// The parsed CIF and its dictionary as script data, and the powder-profile
// helpers behind the blocks' powder flags.
class PreprintScriptDataTest : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void emptyParser();
    void blockMembers_data();
    void blockMembers();
    void sameAtEveryRun();
    void parseOutSus_data();
    void parseOutSus();
    void getCifDataValue_data();
    void getCifDataValue();
    void plottablePowder_data();
    void plottablePowder();
    void realReaders();
};

void PreprintScriptDataTest::layout()
{
    // The second block has no items, to fix the form of a block with empty tables.
    auto parser = parsed(QStringLiteral("data_one\n_cell_length_a 10.5(2)\nloop_\n_atom_site_label\n_atom_site_type_symbol\n"
                                        "C1 C\nO1 O\ndata_two\n"));
    // The empty enumeration is written as a list with one empty string, and the quotes and the
    // line break in the definition must be escaped to stay inside the script string.
    parser->dictionary.insert(QStringLiteral("_a_b"), definition("numb", {}, "0.0", "", "Say \"x\"\nand y"));
    PreprintFixture f;
    const QString expectedDic = QStringLiteral("\ndic={\"_a_b\":{ \"type\":\"numb\", \"enum\": [\"\"], \"max\": \"\", "
                                               "\"min\":\"0.0\",\n \"definition\":\"Say \\\"x\\\"\\nand y\"}};");
    // A looped item has no value of its own. Its id is the list of all heads of the loop, joined
    // by blanks, and that is also the key under cifloops. The loop values are one flat list, row
    // by row: with two heads, O1 is entry 2, the first value of the second row.
    const QString expectedCif = QStringLiteral(
        "\ncif={\"blocks\": {\"one\": {\"powderdata\":false, \"powderprofile\":false,\"cifitems\":{\n"
        "\"_cell_length_a\":{\"id\":\"_cell_length_a\", \"value\":\"10.5(2)\", \"looped\":false},\n"
        "\"_atom_site_label\":{\"id\":\"_atom_site_label _atom_site_type_symbol\", \"value\":null, \"looped\":true},\n"
        "\"_atom_site_type_symbol\":{\"id\":\"_atom_site_label _atom_site_type_symbol\", \"value\":null, "
        "\"looped\":true} },\"cifloops\":{\n"
        "\"_atom_site_label _atom_site_type_symbol\": {\"loopheads\": [\"_atom_site_label\", "
        "\"_atom_site_type_symbol\"], \"loopvalues\":[\"C1\", \"C\", \"O1\", \"O\"]} }},\n"
        "\"two\": {\"powderdata\":false, \"powderprofile\":false,\"cifitems\":{ },\"cifloops\":{ }}}};");
    QCOMPARE(f.layer.cifToJavascriptCif(parser.get()), expectedDic + expectedCif);
}

void PreprintScriptDataTest::emptyParser()
{
    // This parser has read nothing, and both assignments must still be complete script.
    zCifParser parser(0, QString());
    PreprintFixture f;
    QCOMPARE(f.layer.cifToJavascriptCif(&parser), QStringLiteral("\ndic={};\ncif={\"blocks\": {}};"));
}

void PreprintScriptDataTest::blockMembers_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // An unknown value stays the string with the question mark; null is kept for looped items.
    // Line breaks, quotes and backslashes inside the values are escaped.
    QTest::newRow("values as strings, escaped")
        << "data_v\n_a ?\n_b 'say \"hi\"'\n_c\n;\nline one\nline two\n;\n_d 'a\\b'\n"
        << QStringList{"\"value\":\"?\"", "\"value\":\"say \\\"hi\\\"\"", "line one\\nline two\"",
                       "\"value\":\"a\\\\b\""}
        << QStringList{"\"value\":null, \"looped\":false"};
    // The data_ prefix is removed in either case, together with blanks before it, while the case
    // of the name itself is kept.
    QTest::newRow("label without data_")
        << "  DATA_Test\n_a 1\n" << QStringList{"\"Test\": {"} << QStringList{"data_", "DATA_"};
    // The items are recognised by the start of the name, so the checksum goes along with the file
    // it belongs to.
    QTest::newRow("res and hkl files left out")
        << "data_s\n_shelx_res_file x\n_shelx_hkl_file y\n_shelx_res_checksum 1\n_a 1\n" << QStringList{"\"_a\":"}
        << QStringList{"_shelx_res_file", "_shelx_hkl_file", "_shelx_res_checksum"};
    // The two flags have separate sources: a single powder item sets powderdata, while a loop with
    // angles and intensities sets powderprofile. The next row shows that looped items alone do not
    // set the first.
    QTest::newRow("single powder item") << "data_p\n_pd_proc_ls_prof_r_factor 0.1\n" << QStringList{"\"powderdata\":true"}
                                         << QStringList();
    QTest::newRow("looped powder item only")
        << "data_p\nloop_\n_pd_proc_2theta_corrected\n_pd_proc_intensity_total\n10 5\n11 6\n"
        << QStringList{"\"powderdata\":false", "\"powderprofile\":true"} << QStringList();
    QTest::newRow("a block name that would end the string")
        << "data_a\"b\n_x 1\n" << QStringList{"\"a\\\"b\": {"} << QStringList();
}

void PreprintScriptDataTest::blockMembers()
{
    QFETCH(QString, cif);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    auto parser = parsed(cif);
    // Makes sure that index 0 exists before the block is used below.
    QCOMPARE(parser->blocks.size(), 1);
    PreprintFixture f;
    const QString member = f.layer.cifBlockToJavascript(parser->blocks[0]);
    for (const QString &text : present)
        QVERIFY2(member.contains(text), qPrintable(text + " missing from " + member));
    for (const QString &text : absent)
        QVERIFY2(!member.contains(text), qPrintable(text + " present in " + member));
}

void PreprintScriptDataTest::sameAtEveryRun()
{
    // Twenty single items: the item table's hash order is not the CIF's.
    QString cif = QStringLiteral("data_o\n");
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        // The names run from _item_t down to _item_a, the reverse of the alphabet, so output
        // sorted by name would fail the check just as hash order would.
        names.append(QStringLiteral("_item_%1").arg(QChar('t' - i)));
        cif += names.last() + " " + QString::number(i) + "\n";
    }
    auto parser = parsed(cif);
    // Inserted from _d_19 down to _d_0. The check at the end expects _d_0 before _d_9, so the
    // dictionary has to come out by name and not by insertion.
    for (int i = 0; i < 20; ++i)
        parser->dictionary.insert(QStringLiteral("_d_%1").arg(19 - i), definition("char", {}, "", "", "d"));
    PreprintFixture f;
    const QString text = f.layer.cifToJavascriptCif(parser.get());
    // Each search starts at the place of the name before it. A name that is missing gives -1, and
    // one that comes too early is not found either, so both fail.
    int at = 0;
    for (const QString &name : names) {
        const int next = text.indexOf("\"" + name + "\":", at);
        QVERIFY2(next > at, qPrintable(name + " out of CIF order"));
        at = next;
    }
    QVERIFY(text.indexOf(QLatin1String("\"_d_0\"")) < text.indexOf(QLatin1String("\"_d_9\"")));
}

void PreprintScriptDataTest::parseOutSus_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("sus");

    // Without a single number among the values the list of uncertainties is empty. As soon as
    // there is one number, as in the next row, the list has an entry for each value, null where
    // there is none.
    QTest::newRow("no number") << QStringList{"?", "abc"} << QStringList{"null", "null"} << QStringList();
    QTest::newRow("one number") << QStringList{"12", "?"} << QStringList{"12", "null"} << QStringList{"null", "null"};
    QTest::newRow("zero s.u.") << QStringList{"0.000(0)"} << QStringList{"0.000"} << QStringList{"null"};
    // The digits in brackets count in units of the last decimal: 1.234 has three decimals, so 5
    // becomes 0.005. An integer has none, so 35 stays 35.
    QTest::newRow("scaled by the decimals") << QStringList{"1.234(5)"} << QStringList{"1.234"} << QStringList{"0.005"};
    QTest::newRow("integer") << QStringList{"1234(35)"} << QStringList{"1234"} << QStringList{"35"};
    QTest::newRow("sign and bare point") << QStringList{"-0.5(2)", ".5(2)"} << QStringList{"-0.5", ".5"}
                                         << QStringList{"0.2", "0.2"};
    // The exponent scales the uncertainty as well: in 1.5e2(3) the 3 stands for 0.3, times 100
    // gives 30. For 1.234 with E-3, 0.005 times 0.001 gives 5e-06, whether the brackets come
    // before or after the exponent.
    QTest::newRow("exponent") << QStringList{"1.5e2(3)", "1.234(5)E-3", "1.234E-3(5)"}
                              << QStringList{"1.5e2", "1.234E-3", "1.234E-3"} << QStringList{"30", "5e-06", "5e-06"};
    QTest::newRow("s.u. with a point") << QStringList{"12.5(1.5)", "12.5(1.5)E2"} << QStringList{"12.5", "12.5E2"}
                                       << QStringList{"1.5", "1.5"};
    // Blanks are not trimmed, so neither value counts as a number.
    QTest::newRow("blanks around") << QStringList{" 1.2", "1.2 "} << QStringList{"null", "null"} << QStringList();
}

void PreprintScriptDataTest::parseOutSus()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, sus);
    // The call also changes the list it is given: numbers lose their brackets and anything else
    // becomes null. It therefore has to come before the comparison of the values.
    QCOMPARE(cifPreprintsC::parseOutSus(&values), sus);
    QCOMPARE(values, numbers);
}

void PreprintScriptDataTest::getCifDataValue_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("expected");

    // The names are tried in order, and one whose value is a point is passed over. Looped items
    // are not used, so the result is a question mark when both names are in a loop.
    QTest::newRow("first null, second given") << "data_g\n_a .\n_b 5\n" << "5";
    QTest::newRow("both absent") << "data_g\n_c 1\n" << "?";
    QTest::newRow("both looped") << "data_g\nloop_\n_a\n_b\n1 2\n" << "?";
    // A backslash at the end of a line joins it to the next, even with blanks after the backslash,
    // as in the second line.
    QTest::newRow("folded lines joined") << "data_g\n_a\n;\nabc\\\ndef\\  \nghi\n;\n" << "abcdefghi";
}

void PreprintScriptDataTest::getCifDataValue()
{
    QFETCH(QString, cif);
    QFETCH(QString, expected);
    auto parser = parsed(cif);
    QCOMPARE(cifPreprintsC::getCifDataValue(&parser->blocks[0], {QStringLiteral("_a"), QStringLiteral("_b")}), expected);
}

void PreprintScriptDataTest::plottablePowder_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<bool>("plottable");

    // Describes the angles without listing them: from 10 to 11 in steps of 0.5 makes 1 / 0.5 + 1 =
    // 3 points, which must equal the number of rows with counts.
    const QString range = QStringLiteral("_pd_meas_2theta_range_min 10\n_pd_meas_2theta_range_max 11\n"
                                         "_pd_meas_2theta_range_inc 0.5\n");
    QTest::newRow("scan and counts") << "data_p\nloop_\n_pd_meas_2theta_scan\n_pd_meas_counts_total\n10 5\n11 6\n" << true;
    // A column that holds nothing but unknown values is treated as if it were absent.
    QTest::newRow("counts only unknown") << "data_p\nloop_\n_pd_meas_2theta_scan\n_pd_meas_counts_total\n10 ?\n11 ?\n"
                                         << false;
    // A calculated background is not enough as intensity, although the angles are there.
    QTest::newRow("background only") << "data_p\nloop_\n_pd_meas_2theta_scan\n_pd_proc_intensity_bkg_calc\n10 5\n11 6\n"
                                      << false;
    QTest::newRow("range matches the rows") << "data_p\n" + range + "loop_\n_pd_meas_counts_total\n5\n6\n7\n" << true;
    QTest::newRow("range one point off") << "data_p\n" + range + "loop_\n_pd_meas_counts_total\n5\n6\n" << false;
    // A missing minimum counts as 0: from 0 to 1 in steps of 0.5 gives the three points of the
    // loop.
    QTest::newRow("range from zero") << "data_p\n_pd_meas_2theta_range_max 1\n_pd_meas_2theta_range_inc 0.5\n"
                                        "loop_\n_pd_meas_counts_total\n5\n6\n7\n"
                                     << true;
    // With the maximum below the minimum the formula gives -1 / 0.5 + 1 = -1 points, which no loop
    // can match.
    QTest::newRow("falling range") << "data_p\n_pd_meas_2theta_range_min 11\n_pd_meas_2theta_range_max 10\n"
                                      "_pd_meas_2theta_range_inc 0.5\nloop_\n_pd_meas_counts_total\n5\n6\n7\n"
                                   << false;
    // A zero step gives no usable number of points and must yield false.
    QTest::newRow("zero increment") << "data_p\n_pd_meas_2theta_range_min 10\n_pd_meas_2theta_range_max 11\n"
                                       "_pd_meas_2theta_range_inc 0\nloop_\n_pd_meas_counts_total\n5\n6\n7\n"
                                    << false;
}

void PreprintScriptDataTest::plottablePowder()
{
    QFETCH(QString, cif);
    QFETCH(bool, plottable);
    auto parser = parsed(cif);
    QCOMPARE(cifPreprintsC::hasPlottablePowderData(&parser->blocks[0]), plottable);
}

void PreprintScriptDataTest::realReaders()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, QStringLiteral("cif"));
    const QString reader = QStringLiteral(KESTROW_SOURCE_DIR "/tests/preprint/realreader.py");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name);
    // Without this check an empty folder would pass, as the loop would not run at all.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(folder + "/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());

        PreprintFixture f(text);
        // The call returns the sections and fills these three strings: the entries for two lists
        // of contents, and the script. Only the article's contents go into the page.
        QString articleContents, supportingContents, script;
        const QStringList sections = f.layer.getPreprintHtmlStructuresC(QStringLiteral("JSx"), QString(), name.chopped(4),
                                                                        &articleContents, &supportingContents, &script);
        const QString page = "<!DOCTYPE html><html><head><title>t</title></head><body><ul>" + articleContents +
                             "</ul>" + sections.join(QString()) + script + "</body></html>";

        // The expected values come from a second reading of the same text, taken straight from the
        // parser's item table and not from the generated script.
        auto parser = parsed(text);
        QJsonObject expected;
        for (zCifBlock &block : parser->blocks) {
            QJsonObject values;
            for (auto it = block.items.constBegin(); it != block.items.constEnd(); ++it) {
                const QString key = it.key();
                // Leaves out looped items, which have no value of their own, names that occur more
                // than once in the block, where one value would be ambiguous, and the embedded res
                // and hkl files, which the script data omits too.
                if (!it.value().looped && block.items.count(key) == 1 && !key.contains(QLatin1String("_shelx_res_")) &&
                    !key.contains(QLatin1String("_shelx_hkl_")))
                    values.insert(key, it.value().value);
            }
            // The block name is stripped of its prefix in the same way as in the script data, so
            // that both sides use the same key.
            expected.insert(QString(block.name).remove(QRegExp(QStringLiteral("^\\s*data_"), Qt::CaseInsensitive)), values);
        }
        QVERIFY(writeFile(work.filePath("page.html"), page));
        QVERIFY(writeFile(work.filePath("data.js"), f.layer.cifToJavascriptCif(parser.get())));
        QVERIFY(writeFile(work.filePath("expected.json"), QString::fromUtf8(QJsonDocument(expected).toJson())));

        QProcess run;
        // Debian's own interpreter, which has the html5lib of the set-up script.
        const jobStatus status =
            testJob::run(run, QStringLiteral("/usr/bin/python3"),
                         {reader, work.filePath("page.html"), work.filePath("data.js"), work.filePath("expected.json")});
        // Standard error is added to the output, so that a Python traceback appears in the failure
        // message next to the name of the CIF.
        const QString answer = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError()).trimmed();
        QVERIFY2(status == 0, qPrintable(name + ": " + status.note + answer));
    }
}

KESTROW_TEST(PreprintScriptDataTest)
#include "preprintscriptdatatest.moc"
