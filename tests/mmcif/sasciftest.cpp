/*
 * Checks sascif, which turns small-angle-scattering CIFs into HTML tables, from the rounding of
 * one number up to a complete run on a file. Most tests create it with two empty strings, which
 * prints nothing, and call one method on a document read by loaded or fromText. The run on a file
 * happens within the object's lifetime and writes to standard output, so standardOutputOf
 * redirects that stream around it. The table tests share the fixture sas/tworesults.cif, whose
 * values the expected rows depend on.
 */
#include "mmcif/sascif.h"

#include "reader/cif.h"

#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace
{

// loadCif returns a true value on failure, hence the test without a negation. The result is then
// null, and callers check it with QVERIFY before they use it.
std::unique_ptr<cif> loaded(const QString &path)
{
    auto doc = std::make_unique<cif>();
    if (!doc->loadCif(path, -1, true))
        return nullptr;
    return doc;
}

// Writes to the fixed name t.cif in the caller's directory, so a second call with the same
// directory replaces the first text. A null result means that either the writing or the loading
// failed.
std::unique_ptr<cif> fromText(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("t.cif"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(text.toUtf8());
    // The file must be closed before it is read again, since written bytes may still be in the
    // buffer until then.
    file.close();
    return loaded(path);
}

// What the file run writes to standard output.
QString standardOutputOf(const QString &path, const QString &mode)
{
    // Removes the captured file with itself when the function returns, after the text has been
    // read.
    QTemporaryDir dir;
    const QString capture = dir.filePath(QStringLiteral("out.txt"));
    // Anything still buffered from earlier output would otherwise be written into the capture.
    fflush(stdout);
    // A second descriptor for the real output, the one way back once the original has been
    // replaced.
    const int saved = dup(fileno(stdout));
    FILE *target = fopen(QFile::encodeName(capture).constData(), "w");
    // The exchange is made at the level of the descriptor, so the code being run goes on using
    // stdout as usual.
    dup2(fileno(target), fileno(stdout));
    { sascif run(path, mode); }
    // The braces above end the object first, so output from its destructor would be caught too.
    // What is still buffered must be written before the stream is switched back, or it would go to
    // the real output.
    fflush(stdout);
    dup2(saved, fileno(stdout));
    // The copy has served its purpose. Left open, it would cost one descriptor per call.
    close(saved);
    fclose(target);
    QFile file(capture);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The small-angle-scattering table, its rounding and the reader's report.
class SasCifTest : public QObject
{
    Q_OBJECT

private slots:
    // Inputs for roundUp, which reads a whole CIF value: sign, number, an uncertainty in brackets,
    // and a unit or exponent after it. The places are an upper limit, not a fixed width.
    void roundUp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("rounded");
        // The input doubles as the row's name, so a failure shows at once which text it concerns.
        const auto row = [](const char *text, int places, const char *rounded) {
            QTest::newRow(text) << QString::fromLatin1(text) << places << QString::fromLatin1(rounded);
        };
        row("1.23456", 4, "1.2346");
        // Blanks and the plus sign go, and a zero is put before the point. The one decimal is not
        // filled up to two.
        row(" +.5 ", 2, "0.5");
        // A half is rounded away from zero, for negative values too: -0.125 gives -0.13.
        row("-.125", 2, "-0.13");
        row("25", 4, "25");
        row("5", 4, "5");
        // Text that is no number comes back unchanged, as do the CIF null values in the next two
        // rows.
        row("n/a", 4, "n/a");
        row("?", 4, "?");
        row(".", 4, ".");
        row("-0.000", 2, "-0.000");
        // Four places would leave 0.0000 and lose the value, so it stays as written. The true zero
        // in the next row has nothing to lose and is cut to four.
        row("0.00004", 4, "0.00004");
        row("0.00000", 4, "0.0000");
        // An uncertainty of 12 units is below 20 and keeps its two digits, so the value keeps its
        // four decimals.
        row("1.2345(12)", 4, "1.2345(12)");
        // 23 units are 20 or more, so one digit is given up on both sides: 23 becomes 2 and 1.2345
        // becomes 1.235.
        row("1.2345(23)", 4, "1.235(2)");
        // Here the limit of four places shortens the value. The 7 units of the fifth decimal are
        // 0.7 of the fourth and round to 1.
        row("1.23456(7)", 4, "1.2346(1)");
        // An uncertainty of 0 is raised to 1, the least that the last digit can express.
        row("1.2345(0)", 4, "1.2345(1)");
        // 21 units cost the value its one decimal, and the point is kept to show where it was.
        row("25.3(21)", 4, "25.(2)");
        // The number is rounded and the unit kept, but the blank between them is lost.
        row("5.123 nm", 2, "5.12nm");
        // The places apply to the digits before the exponent, which itself is left alone.
        row("1.234567e-05", 3, "1.235e-05");
        // An uncertainty of 20 units or more even without decimals is kept.
        row("12.5(250)", 4, "12.5(250)");
    }

    void roundUp()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QTEST(sascif(QString(), QString()).roundUp(text, places), "rounded");
    }

    // Inputs for roundUpString, which rounds plain digits. Some results differ from rounding the
    // number in one step, and the rows fix that behaviour.
    void roundUpString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("rounded");
        // Rounded one digit at a time from the right: 0.1445 gives 0.145 and that gives 0.15.
        // Rounding in one step would give 0.14.
        QTest::newRow("carry runs through") << "0.1445" << 2 << "0.15";
        QTest::newRow("plain carry") << "0.1449" << 2 << "0.15";
        QTest::newRow("no zeros added") << "1.2" << 4 << "1.2";
        // The carry passes the point and needs a digit that was not there before. The decimal
        // place stays, as a 0.
        QTest::newRow("carry into a new digit") << "9.99" << 1 << "10.0";
        // The leading zeros are dropped, and with no places left the point remains at the end.
        QTest::newRow("no places keeps the point") << "007.5" << 0 << "8.";
        // No zero is put before the point here, unlike in roundUp.
        QTest::newRow("point first") << ".5" << 2 << ".5";
        QTest::newRow("integer") << "12" << 2 << "12";
    }

    void roundUpString()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QTEST(sascif(QString(), QString()).roundUpString(text, places), "rounded");
    }

    void printParserReport_data()
    {
        // Each report: level|line|block|data name|message.
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("listing");
        // The block is listed without its data_ prefix, and the line number follows the message.
        QTest::newRow("one error") << QStringList{"ERROR|12|data_sas1|_sas_scan.id|Missing data value"}
                                   << "\nERRORS: 1\nsas1 _sas_scan.id\nMissing data value (line 12)\n";
        QTest::newRow("no line, line 0, short block")
            << QStringList{"WARNING|-1|data_a|_x.y|w1", "WARNING|0|da|_x.z|w2"}
            << "\nWARNINGS: 2\na _x.y\nw1\n _x.z\nw2 (line 0)\n";
        QTest::newRow("conversions before information, reader's order kept")
            << QStringList{"INFO|9|data_a|_b|i1", "INFOC|3|data_a|_c|c1", "INFO|2|data_a|_d|i2"}
            << "\nCONVERSIONS: 1\na _c\nc1 (line 3)\n\nINFORMATION: \na _b\ni1 (line 9)\na _d\ni2 (line 2)\n";
        QTest::newRow("removals and delimiter changes are corrections")
            << QStringList{"REPLACED|4|data_a|_b|r1", "REMOVED|5|data_a|_c|r2", "REPLACEDdelims|6|data_a|_d|r3"}
            << "\nCORRECTIONS: 3\na _b\nr1 (line 4)\na _c\nr2 (line 5)\na _d\nr3 (line 6)\n";
        // A level without a heading of its own is left out, and the listing is then empty, without
        // even a line end.
        QTest::newRow("other levels") << QStringList{"DEBUG|1|data_a|_b|x"} << "";
    }

    void printParserReport()
    {
        QFETCH(QStringList, reports);
        // The reports are put into an empty document by hand, so no CIF has to be written that
        // provokes them.
        cif doc;
        for (const QString &report : reports) {
            // Five parts are expected, so the rows must give all of them and must not use the bar
            // inside a message.
            const QStringList fields = report.split(QLatin1Char('|'));
            zCifReport entry;
            entry.level = fields.at(0);
            entry.line = fields.at(1).toInt();
            entry.blockName = fields.at(2);
            entry.dataName = fields.at(3);
            entry.message = fields.at(4);
            doc.reports.append(entry);
        }
        QTEST(sascif(QString(), QString()).printParserReport(&doc), "listing");
    }

    // Checks how records are gathered around a key item in three layouts: a loop, single items
    // spread over blocks, and a single key whose block has a loop for the other item.
    void getCatItems()
    {
        auto doc = loaded(testrunner::ownFixture(QStringLiteral("sas/tworesults.cif")));
        QVERIFY(doc);
        // Braces are needed here: with round brackets the compiler would take the line for the
        // declaration of a function named tables.
        sascif tables{QString(), QString()};

        // A looped key: one record per row.
        QList<cifCatObj *> results = tables.getCatItems(
            doc.get(), QStringLiteral("_sas_result.id"),
            {QStringLiteral("_sas_result.Rg_from_Guinier"), QStringLiteral("_sas_result.SASBDB_code"),
             QStringLiteral("_sas_result.sasbdb_code"), QStringLiteral("_sas_beam.id")});
        QCOMPARE(results.size(), 2);
        QCOMPARE(results.at(0)->value, QStringLiteral("1"));
        QCOMPARE(results.at(0)->blockName, QStringLiteral("data_sas1"));
        QCOMPARE(results.at(0)->datavalue(QStringLiteral("_sas_result.rg_from_guinier")), QStringLiteral("2.5"));
        // Names are stored in lower case and looked up exactly, so the spelling that was used in
        // the request finds nothing afterwards.
        QCOMPARE(results.at(0)->datavalue(QStringLiteral("_sas_result.Rg_from_Guinier")), QString());
        QCOMPARE(results.at(0)->items.size(), 3); // the code twice in two cases: one entry
        // datavalue turns an unknown value into an empty string. The item itself, in the next
        // check, still holds the ? for code that needs the difference.
        QCOMPARE(results.at(1)->datavalue(QStringLiteral("_sas_result.sasbdb_code")), QString());
        QCOMPARE(results.at(1)->items.value(QStringLiteral("_sas_result.sasbdb_code"))->value, QStringLiteral("?"));
        // Not a column of the loop: empty, though the block has it as an item.
        QCOMPARE(results.at(0)->datavalue(QStringLiteral("_sas_beam.id")), QString());
        // The list holds plain pointers, and the caller has to delete the records.
        qDeleteAll(results);

        // Single items in two blocks: one record each, in block order.
        QList<cifCatObj *> fits =
            tables.getCatItems(doc.get(), QStringLiteral("_sas_model_fitting_details.result_id"),
                               {QStringLiteral("_sas_model_fitting_details.chi_square")});
        QCOMPARE(fits.size(), 2);
        QCOMPARE(fits.at(0)->blockName, QStringLiteral("data_fit1"));
        QCOMPARE(fits.at(1)->blockName, QStringLiteral("data_fit2"));
        QCOMPARE(fits.at(1)->datavalue(QStringLiteral("_sas_model_fitting_details.chi_square")), QString());
        qDeleteAll(fits);

        // A single-item record whose block loops one of its items.
        QList<cifCatObj *> samples = tables.getCatItems(doc.get(), QStringLiteral("_sas_sample.id"),
                                                        {QStringLiteral("_sas_sample.entity_id")});
        QCOMPARE(samples.size(), 1);
        const cifCatObj *entity = samples.at(0)->items.value(QStringLiteral("_sas_sample.entity_id"));
        // A looped item has no single value to put into the record, so it is marked and carries
        // its block's name. datavalue then gives an empty string.
        QCOMPARE(entity->mark, QStringLiteral("LOOPED"));
        QCOMPARE(entity->blockName, QStringLiteral("data_sas1"));
        QCOMPARE(samples.at(0)->datavalue(QStringLiteral("_sas_sample.entity_id")), QString());
        qDeleteAll(samples);
    }

    // Pieces of the table expected for the fixture with two results. Each is a separate row, so
    // one wrong cell does not hide the state of the others.
    void tableRows_data()
    {
        QTest::addColumn<QString>("row");
        const auto row = [](const char *name, const QString &text) { QTest::newRow(name) << text; };
        // Result 1 has two fits (its cells span two columns), result 2 no
        // scan and no fit.
        row("section a heading", "<tr><td>(<i>a</i>) Sample details</td><td  colspan=2></td></tr>");
        row("other headings", "<tr><td colspan=3>(<i>b</i>) SAS data collection details</td></tr>");
        // The sample's name contains angle brackets, which must not reach the page as a tag.
        row("sample name escaped", "<tr><td>Sample</td><td colspan=2>Lysozyme &lt;pure&gt;</td></tr>\n");
        // Entities are numbered and separated by semicolons. Each shows what is known of it, here
        // a mass for the first and a number of molecules for the second.
        row("entities", "<td colspan=2>(1) Lysozyme C (14.3 kDa) dimer; (2) Peptide (12 molecules)</td></tr>\n");
        row("organisms", "<td colspan=2>(1) Gallus gallus; (2) chicken</td></tr>\n");
        row("sequence in groups with references",
            "<td colspan=2>(1) KVFGRCELAAAMKRHGLDNYRGYSLGNWVCAAKFESNFNT "
            "QATNRNTDGSTDYGILQINSRWWCNDGRTPGSRNLCNIPCS ALLSSDITASVNCAKKIVSDGNGMNAWVAWRNRCKGTDVQA "
            "WIRGCRL (UNP P00698, PDB 1ABC)</td></tr>\n");
        row("null mass", "(Da)</td><td colspan=2></td></tr>\n");
        // The blank that separates the concentration from its method remains when the method is
        // missing.
        row("concentration without method", "and method</td><td colspan=2>1.2 </td></tr>\n");
        row("buffers", "<td colspan=2>Tris, pH 7.5 [150 mM NaCl]; Water</td></tr>\n");
        // The cell holds a single blank and is not quite empty, which an exact comparison has to
        // allow for.
        row("SEC-SAS left blank", "min<sup>&#8722;1</sup>)</td><td colspan=2> </td></tr>\n");
        row("source", "<td colspan=2>BL1 (Lund, Sweden); detector: D1, pixel (0.172 &#215; 0.172 mm)</td></tr>\n");
        // The table gives q per angstrom, so a value per nanometre has to be divided by ten.
        row("q range per nanometre", "<td colspan=2>0.008&#8211;0.5</td></tr>\n");
        row("exposure", "<td colspan=2>1, 20</td></tr>\n");
        row("software row", "<tr><td>Shape/bead modelling</td><td colspan=2></td></tr>\n");
        // The second result has neither value nor error, and its cell must not show a lone
        // plus-minus sign.
        row("I(0) with error; no value, no error",
            "(cm<sup>&#8722;1</sup>)</td><td colspan=2>59.3000 &#177; 0.05</td><td></td></tr>\n");
        // 25 is ten times the 2.5 that getCatItems reads from the same fixture as the first
        // result's Guinier radius: a nanometre is ten angstroms, and the error is scaled along
        // with the value.
        row("Rg per angstrom", "(&#197;)</td><td colspan=2>25 &#177; 0.5</td><td></td></tr>\n");
        row("a value that is no number is not shown as 0", "(&#197;)</td><td colspan=2>n/a</td><td></td></tr>\n");
        row("dmax", "<sub>max</sub> (&#197;)</td><td colspan=2>82.5</td><td></td></tr>\n");
        // A volume scales with the cube of the length, by 1000: 1.2345e+06 cubic angstroms are
        // 1234.5 cubic nanometres.
        row("Porod volume", "<sup>3</sup>)</td><td colspan=2>1.2345e+06</td><td></td></tr>\n");
        row("empty rows span too", "<tr><td>Guinier analysis</td><td colspan=2></td><td></td></tr>\n");
        // The cells now stand for the two fits of the first result and so have no colspan.
        row("fitted range; block without curve",
            "<tr><td><i>q</i>-range for fitting</td><td>0.008&#8211;0.35</td><td></td></tr>\n");
        // Chi square keeps all its digits and does not pass through the rounding that other values
        // get.
        row("chi square unrounded", "value/range</td><td>1.2345678</td><td></td></tr>\n");
        row("P value", "parameters</td><td><i>P</i> = 0.05</td><td></td></tr>\n");
        row("first model's type for a null comment", "<tr><td>Method</td><td>dummy</td><td></td></tr>\n");
        row("symmetry", "<tr><td>Symmetry assumptions</td><td>P1</td><td></td></tr>\n");
        // The cells stand for results again. The second result's code is a ? in the fixture and
        // gives an empty cell.
        row("deposition", "<tr><td>SASBDB ID</td><td colspan=2>SASD1</td><td></td></tr>\n");
    }

    void tableRows()
    {
        QFETCH(QString, row);
        auto doc = loaded(testrunner::ownFixture(QStringLiteral("sas/tworesults.cif")));
        QVERIFY(doc);
        const QString table = sascif(QString(), QString()).getTables(doc.get(), QStringLiteral("full"));
        QVERIFY2(table.contains(row), qPrintable(table));
        QVERIFY(table.startsWith(QLatin1String("<table><tr>")));
        QVERIFY(table.endsWith(QLatin1String("</tr>\n</table>\n")));
    }

    // An entry without any scattering data still gets the complete form with empty cells.
    void withoutResults()
    {
        QTemporaryDir dir;
        auto doc = fromText(dir, QStringLiteral("data_x\n_cell.length_a 5\n"));
        QVERIFY(doc);
        const QString table = sascif(QString(), QString()).getTables(doc.get(), QStringLiteral("full"));
        // The blank in this cell is what precedes the colspan when there are several fits. With
        // none the attribute is left out and the blank stays.
        QVERIFY(table.contains(QLatin1String("<tr><td>(<i>a</i>) Sample details</td><td ></td></tr><tr><td>Sample"
                                             "</td><td></td></tr>\n")));
        QVERIFY(table.contains(QLatin1String("<tr><td colspan=2>(<i>g</i>) Data and model deposition IDs</td></tr>"
                                             "<tr><td>SASBDB ID</td><td></td></tr>\n</table>\n")));
        QVERIFY(table.contains(QLatin1String("<tr><td>Molecular graphics</td><td></td></tr>\n")));
        // 70 rows in all, written as a sum of groups. A row added to the form or taken from it has
        // to be entered here.
        QCOMPARE(table.count(QLatin1String("<tr>")), 7 + 11 + 11 + 8 + 14 + 9 + 9 + 1);
        // Without a document nothing is returned, not even the wrapping that the word form puts
        // around a table.
        QCOMPARE(sascif(QString(), QString()).getTables(nullptr, QStringLiteral("word")), QString());
    }

    // Each form is recognised by pieces it must have and by pieces of the other forms that it must
    // not have.
    void forms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Cells are wrapped for editing, and an empty one holds a hard space. The bar over the nu
        // is drawn with a style.
        QTest::newRow("editable") << "pellora"
                                  << QStringList{"<table><tr><td><div class=\"editableTableCell\">",
                                                 "<td><div class=\"editableTableCell\">&#160;</div></td>",
                                                 "<span style=\"text-decoration:overline;\">&#957;</span>"}
                                  << QStringList{"<td></td>", "<td> </td>", "msEquation"};
        // The bar is written as an equation here, so the style used by the other forms must be
        // absent. An empty cell still holds an empty paragraph.
        QTest::newRow("word processor")
            << "word"
            << QStringList{"<div class=\"tablewrap\">\n<p class='Vexatablecaption'",
                           "<td><p class=\"Vexatabletext\"></p></td>",
                           "<m:r>&#957;</m:r>",
                           "</table>\n</div>"}
            << QStringList{"<td></td>", "text-decoration:overline"};
        // The name of the form is compared with regard to case: "Word" is not known and falls back
        // to the plain table.
        QTest::newRow("plain for another case") << "Word"
                                                << QStringList{"<table><tr><td>(<i>a</i>)",
                                                               "&#916;<span style=\"text-decoration:overline;\">"}
                                                << QStringList{"msEquation", "Vexatabletext", "editableTableCell"};
    }

    void forms()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        auto doc = loaded(testrunner::ownFixture(QStringLiteral("sas/tworesults.cif")));
        QVERIFY(doc);
        const QString table = sascif(QString(), QString()).getTables(doc.get(), form);
        for (const QString &text : present)
            QVERIFY2(table.contains(text), qPrintable(text));
        for (const QString &text : absent)
            QVERIFY2(!table.contains(text), qPrintable(text));
    }

    // A real entry of the data bank: a main block, two fits and two models.
    void realEntry()
    {
        // The macro declares dir, which the next line uses.
        KESTROW_REQUIRE_SHARED_FIXTURES(dir, QStringLiteral("sas"));
        auto doc = loaded(QDir(dir).filePath(QStringLiteral("SASDA32.sascif")));
        QVERIFY(doc);
        const QString table = sascif(QString(), QString()).getTables(doc.get(), QStringLiteral("pellora"));
        for (const char *text : {"DORIS X33 (Hamburg, Germany); detector: Pilatus 1M-W pixel",
                                 "SASBDB ID</div></td><td colspan=2><div class=\"editableTableCell\">SASDA32</div></td></tr>",
                                 "Serum albumin (69.290 kDa)", "HEPES, pH 7.500 pK 7.000",
                                 // q in the unit "nanometer", shown per angstrom
                                 "0.00871&#8211;0.60145"}) {
            QVERIFY2(table.contains(QLatin1String(text)), text);
        }
        // One column per fit, each with its own model.
        QVERIFY(table.contains(QLatin1String("Method</div></td><td><div class=\"editableTableCell\">dummy</div></td>"
                                             "<td><div class=\"editableTableCell\">atomic</div></td></tr>")));
    }

    // Runs the class as a program would, with a path and a mode, and checks what arrives on
    // standard output.
    void fileRun()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.cif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The block's name and the code contain characters that HTML reserves. The id is given
        // twice, which gives the reader something to report.
        file.write("data_s<1>\n_sas_result.id 1\n_sas_result.SASBDB_code 'A&B'\n_sas_result.id 2\n");
        file.close();

        // An empty path and a file that does not exist both print nothing, not even an empty
        // table.
        QCOMPARE(standardOutputOf(QString(), QStringLiteral("full")), QString());
        QCOMPARE(standardOutputOf(dir.filePath(QStringLiteral("none.cif")), QStringLiteral("full")), QString());

        const QString plain = standardOutputOf(path, QStringLiteral("plain"));
        // The output begins with the table, so the plain mode prints no report in front of it.
        QVERIFY(plain.startsWith(QLatin1String("<table><tr>")));
        QVERIFY(plain.contains(QLatin1String("<td>A&amp;B</td>")));

        // The report quotes the block's name: escaped inside the pre element.
        const QString full = standardOutputOf(path, QStringLiteral("full"));
        QVERIFY2(full.startsWith(QLatin1String("<pre id=\"parserReport\">\n")), qPrintable(full.left(300)));
        QVERIFY(full.contains(QLatin1String("s&lt;1&gt;")));
        QVERIFY(!full.contains(QLatin1String("s<1>")));
        // The report's element is closed before the table starts, with one empty line between
        // them.
        QVERIFY(full.contains(QLatin1String("</pre>\n\n<table><tr>")));
    }
};

KESTROW_TEST(SasCifTest)
#include "sasciftest.moc"
