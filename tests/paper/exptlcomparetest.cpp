/*
 * Checks the table that compares the structures of one CIF side by side, from the tests on a
 * single row up to whole tables in the editable, HTML and article forms. A test joins small blocks
 * or fixtures into one CIF text, calls getDataCompareTable and searches the returned markup. A
 * call can also write its choices into the document as options, and a later call that passes none
 * reads them back, so the order of calls on one fixture matters. Several tests therefore compare
 * the document text before and after the call, or start from a second fixture.
 */
#include "exptlfixture.h"

#include "common/textescape.h"
#include "convert/markupbounds.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QTest>

namespace
{

// A small structure block: atom sites make it a structure; the temperature
// and space group may differ between blocks.
QString structureBlock(const QString &name, const QString &temperature = "150(2)", const QString &group = "'P 21/c'")
{
    // The atom-site loop stands last, so an item appended to the block follows its rows and ends
    // the loop. Tests that need more items among the refinement values insert them with a replace
    // in front of a name such as _refine_ls_R_factor_gt, which means that these names must keep
    // their spelling here.
    return "data_" + name +
           "\n_chemical_formula_sum 'C10 H12 N2 O'\n_chemical_formula_weight 176.22\n"
           "_symmetry_cell_setting monoclinic\n_symmetry_space_group_name_H-M " +
           group +
           "\n_cell_length_a 7.123(2)\n_cell_length_b 9.456(3)\n_cell_length_c 12.789(4)\n"
           "_cell_angle_alpha 90\n_cell_angle_beta 101.23(2)\n_cell_angle_gamma 90\n_cell_volume 845.0(4)\n"
           "_cell_formula_units_Z 4\n_cell_measurement_temperature " +
           temperature +
           "\n_diffrn_radiation_type 'Mo K\\a'\n_diffrn_radiation_wavelength 0.71073\n"
           "_diffrn_reflns_theta_max 27.5\n_refine_ls_R_factor_gt 0.041\n_refine_ls_wR_factor_ref 0.112\n"
           "_refine_ls_goodness_of_fit_ref 1.05\n_refine_ls_number_parameters 120\n"
           "loop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n";
}

QString structures(int count)
{
    // The blocks are named s1, s2 and so on and differ in temperature, 101, 102 and up, so the
    // temperature never becomes a value common to two of them.
    QString text;
    for (int i = 1; i <= count; ++i)
        text += structureBlock("s" + QString::number(i), QString::number(100 + i)) + "\n";
    return text;
}

// The column spans of the section heading, table by table.
QList<int> headingSpans(const QString &table, const QString &heading)
{
    QList<int> spans;
    // The "<" after the heading keeps a longer text that merely starts with the heading from
    // matching. The heading goes into the pattern unescaped, so it must hold no characters special
    // to a regular expression.
    QRegExp span("colspan=\"(\\d+)\">" + heading + "<");
    // indexIn gives -1 once there is no further match, which ends the loop; stepping by the
    // matched length keeps the same heading from being counted twice. An empty list means that the
    // heading is missing.
    for (int at = 0; (at = span.indexIn(table, at)) >= 0; at += span.matchedLength())
        spans.append(span.cap(1).toInt());
    return spans;
}

// The first two lines of the stored options. Searching for both together finds where the options
// begin, since the loop_ line alone occurs in the structure blocks too.
const QString optionTail = "loop_\n_kestrow_info_datablock.id\n";

} // namespace

// The arguments of getDataCompareTable are, in order: the form (0 editable preprint, 2 HTML
// preprint, 3 article), the chosen blocks, the item that heads the columns, the optional rows, the
// greatest number of columns with the label column counted, and the headnote switch (1 on, 0 off).
// An empty list, an empty string, 0 columns and -1 pass no choice, so that the stored options or
// the defaults apply.
class ExptlCompareTest : public QObject
{
    Q_OBJECT

private slots:
    void rowTests_data();
    void rowTests();
    void sameRowPositions();
    void everyCellFromItsBlock();
    void tablesCut_data();
    void tablesCut();
    void storedColumnCount();
    void columnWidthValue_data();
    void columnWidthValue();
    void columnHeads_data();
    void columnHeads();
    void blockOrder();
    void blockMarkersReadBack();
    void commonValuesInHeadnote();
    void computingLine();
    void headerItemRow();
    void powderClasses_data();
    void powderClasses();
    void cellRows_data();
    void cellRows();
    void headnoteSentences_data();
    void headnoteSentences();
    void hallSymbolRow_data();
    void hallSymbolRow();
    void optionLoopsWrittenOnlyOnChange();
    void textKeptWithoutUndo();
    void failedBuildLeavesText();
    void optionLoopMovedToEnd();
    void realCifs_data();
    void realCifs();
    void refinementHeading_data();
    void refinementHeading();
    void unknownValues_data();
    void unknownValues();
    void noAbsorptionCorrection_data();
    void noAbsorptionCorrection();
    void calculatedWeightingScheme_data();
    void calculatedWeightingScheme();
    void sectionsWithoutRows_data();
    void sectionsWithoutRows();
    void headingsWithinTheirTable_data();
    void headingsWithinTheirTable();
};

void ExptlCompareTest::rowTests_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("htmls");
    QTest::addColumn<bool>("allNull");
    QTest::addColumn<bool>("allSame");
    QTest::addColumn<bool>("allUnique");
    QTest::addColumn<bool>("ms");
    const QString link = "<A href=\"b x\">%1</A>";
    // With no cells there is nothing to contradict the first three tests, so they hold; the class
    // marker has to be found and so does not.
    QTest::newRow("empty row") << QStringList() << QStringList() << true << true << true << false;
    QTest::newRow("one cell") << QStringList{"1"} << QStringList{"1"} << false << true << true << false;
    // The markers count as null in whatever case they are written, NoNe included, and so does a
    // blank. The markup of the cells is the same text a, which makes the row allSame and rules out
    // allUnique.
    QTest::newRow("null markers") << QStringList{"?", ".", "NOT FOUND", "DUMMY", "NoNe", " "}
                                  << QStringList{"a", "a", "a", "a", "a", "a"} << true << true << false << false;
    QTest::newRow("zero is a value") << QStringList{"?", "0"} << QStringList{"?", "0"} << false << false << true
                                     << false;
    // The value alone would be null, but the markup holds two links and one of them shows 1.5. One
    // known text is enough to keep the row.
    QTest::newRow("two links judged by their texts")
        << QStringList{"?"} << QStringList{link.arg("1.5") + ", " + link.arg("?")} << false << true << true << false;
    // Cells are compared by the text they show: the link's tags and the trailing space make no
    // difference. A comparison of the raw markup would find these two cells different.
    QTest::newRow("link and plain text the same")
        << QStringList{"1.23", "1.23"} << QStringList{link.arg("1.23"), "1.23 "} << false << true << false << false;
    // Values are compared as text and not as numbers, because the digits given carry the
    // precision.
    QTest::newRow("1.23 and 1.230 differ") << QStringList{"1.23", "1.230"} << QStringList{"1.23", "1.230"} << false
                                           << false << true << false;
    // P-1 occurs twice and the row still passes as unique: the first cell is held against the
    // others, and these are not held against one another. The next row shows the opposite, where
    // the first cell itself comes again.
    QTest::newRow("only the first is compared") << QStringList{"a", "b", "b"} << QStringList{"P2/c", "P-1", "P-1"}
                                                << false << false << true << false;
    QTest::newRow("first repeated") << QStringList{"a", "b", "a"} << QStringList{"a", "b", "a"} << false << false
                                    << false << false;
    QTest::newRow("class marker in the second column")
        << QStringList{"1", "2"} << QStringList{"0.04", "0.05 <!-- MS -->"} << false << false << true << true;
}

void ExptlCompareTest::rowTests()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, htmls);
    QList<CifDataItem> row;
    // value(i) gives an empty string past the end of a list, so a row of test data may give fewer
    // values than markups or the reverse.
    for (int i = 0; i < qMax(values.size(), htmls.size()); ++i) {
        CifDataItem item;
        item.value = values.value(i);
        item.html = htmls.value(i);
        row.append(item);
    }
    QTEST(cifZunaExptl::allnullvalues(row), "allNull");
    QTEST(cifZunaExptl::allsamevalues(row), "allSame");
    QTEST(cifZunaExptl::alluniquevalues(row), "allUnique");
    QTEST(cifZunaExptl::msDataRow(row), "ms");
}

void ExptlCompareTest::sameRowPositions()
{
    // Rows are matched across the columns by position: every kind of block,
    // a modulated one and one that holds hardly anything included, gives
    // each section the same number of rows.
    const QStringList texts{paperFixture("exptl-single.cif"), paperFixture("exptl-powder.cif"),
                            paperFixture("exptl-modulated.cif"),
                            "data_bare\n_cell_length_a 5\nloop_\n_atom_site_label\nC1\n"};
    for (const QString &text : texts) {
        ExptlFixture f(text);
        QList<int> counts;
        // The code "B" is used for the three sections, and the size is noted after each call
        // because the next call replaces sectionRows.
        f.exptl.getCrystalData(f.block(), "B");
        counts.append(f.exptl.sectionRows.size());
        f.exptl.getCollectionData(f.block(), "B");
        counts.append(f.exptl.sectionRows.size());
        f.exptl.getRefinementData(f.block(), "B");
        counts.append(f.exptl.sectionRows.size());
        // The numbers are the rows of the crystal, collection and refinement sections. A row added
        // to a section changes its number here, and it has to be added for every kind of block at
        // once: a row that one kind lacks would shift the cells below it into the wrong rows.
        QVERIFY2(counts == (QList<int>{23, 21, 23}),
                 qPrintable(text.left(text.indexOf('\n')) + QString(": %1 %2 %3").arg(counts[0]).arg(counts[1]).arg(counts[2])));
    }
}

void ExptlCompareTest::everyCellFromItsBlock()
{
    // Three structures, the third not modulated. Each row of the table names
    // the items it may show; every cell shows only items of its own column's
    // block and of its own row, each with the block's value, and a block that
    // has none of a row's items shows no item there.
    const QList<QPair<QString, QStringList>> rows = {
        {"Chemical formula", {"_chemical_formula_sum"}},
        {"<i>M</i><sub>r</sub>", {"_chemical_formula_weight"}},
        {"Crystal system, space group",
         {"_space_group_crystal_system", "_space_group_ssg_name", "_symmetry_space_group_name_H-M"}},
        {"Temperature (K)", {"_cell_measurement_temperature"}},
        {"Wave vectors", {"_cell_wave_vector_x", "_cell_wave_vector_y", "_cell_wave_vector_z"}},
        {"<i>a</i>, <i>b</i>, <i>c</i>", {"_cell_length_a", "_cell_length_b", "_cell_length_c"}},
        {"&#946;", {"_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"}},
        {"<i>V</i>", {"_cell_volume"}},
        {"<i>Z</i>", {"_cell_formula_units_Z"}},
        {"Radiation type", {"_diffrn_radiation_type"}},
        {"&#181;", {"_exptl_absorpt_coefficient_mu"}},
        {"Crystal size", {"_exptl_crystal_size_min", "_exptl_crystal_size_mid", "_exptl_crystal_size_max"}},
        {"Diffractometer", {"_diffrn_measurement_device_type"}},
        {"Absorption correction", {"_exptl_absorpt_correction_type"}},
        {"No. of measured", {"_diffrn_reflns_number", "_reflns_number_total", "_reflns_number_gt"}},
        {"<i>R</i><sub>int</sub>", {"_diffrn_reflns_av_R_equivalents"}},
        {"<i>R</i>[",
         {"_refine_ls_R_factor_gt", "_refine_ls_wR_factor_ref", "_refine_ls_goodness_of_fit_ref",
          "_refine_ls_goodness_of_fit_all"}},
        {"No. of reflections", {"_refine_ls_number_reflns"}},
        {"No. of parameters", {"_refine_ls_number_parameters"}},
        {"No. of restraints", {"_refine_ls_number_restraints"}},
        {"&#916;", {"_refine_diff_density_max", "_refine_diff_density_min"}},
    };
    const QStringList blocks{"first", "second", "third"};
    ExptlFixture f(paperFixture("exptl-three.cif"));
    // Headnotes are switched off, so values common to the three blocks stay in their rows and can
    // be checked there.
    const QString table = f.exptl.getDataCompareTable(2, {}, "", {}, 0, 0);
    const QString cif = f.document.toPlainText();
    // Cuts a block's text from its data_ line up to the next one. For the last block indexOf gives
    // -1, the length becomes negative and mid returns the rest of the text.
    const auto blockText = [&cif](const QString &block) {
        const int start = cif.indexOf("data_" + block + "\n");
        return cif.mid(start, cif.indexOf("\ndata_", start + 1) - start);
    };

    QRegExp rowPattern("<tr [^>]*><td [^>]*>(.*)</td></tr>");
    // Without the minimal match the first row would run on to the last closing tag of the table
    // and swallow the rows between. The link pattern below needs it for the same reason.
    rowPattern.setMinimal(true);
    const QRegExp cellBreak("</td><td [^>]*>");
    QRegExp link("<A href=\"(\\S+) (\\S+)\"\\s*>(.*)</A>");
    link.setMinimal(true);
    int checked = 0;
    for (int at = 0; (at = rowPattern.indexIn(table, at)) >= 0; at += rowPattern.matchedLength()) {
        const QStringList cells = rowPattern.cap(1).split(cellBreak);
        // A data row has four cells, the label and one for each of the three blocks. Section
        // headings span the table in a single cell and are passed over by this count.
        if (cells.size() != 4 || cells.first().trimmed().isEmpty())
            continue; // headings and the column heads
        const QString &label = cells.first();
        QStringList names;
        // A label is recognised by its beginning, except for the Greek letters, which may stand
        // anywhere in it. Where several entries match, the last one wins, so an entry added to the
        // list must not match the label of an earlier row.
        for (const auto &row : rows) {
            if (label.startsWith(row.first) || (row.first.startsWith("&#") && label.contains(row.first)))
                names = row.second;
        }
        // A new row of the table has to be added to the list above, otherwise the test stops here
        // instead of passing over it unchecked.
        QVERIFY2(!names.isEmpty(), qPrintable("a row the test does not know: " + label));
        for (int j = 0; j < 3; ++j) {
            const QString &cell = cells.at(j + 1);
            const QString own = blockText(blocks.at(j));
            bool hasItem = false;
            // The name must be followed by a space or a line end, so that a longer name beginning
            // with the same letters is not taken for it.
            for (const QString &name : names)
                hasItem = hasItem || own.contains("\n" + name + " ") || own.contains("\n" + name + "\n");
            int links = 0;
            for (int l = 0; (l = link.indexIn(cell, l)) >= 0; l += link.matchedLength(), ++links) {
                const QString where = label + " / " + blocks.at(j) + ": " + cell;
                // The link carries the block's name first and the item's name second. A cell
                // filled from the neighbouring block would show here even if the two values were
                // equal.
                QVERIFY2(link.cap(1) == blocks.at(j), qPrintable(where));
                QVERIFY2(names.contains(link.cap(2)), qPrintable(where));
                // A number is shown as the CIF gives it.
                const QRegExp number("\\n" + QRegExp::escape(link.cap(2)) + " ([-0-9.]+)\\n");
                // The pattern fits a plain number that ends its line. A value with an s.u., such
                // as 7.1(2), or a word does not match and is left out of this comparison.
                if (number.indexIn(own) >= 0)
                    QVERIFY2(link.cap(3) == number.cap(1), qPrintable(where));
            }
            // A block with the row's items shows them; the wave-vector row of
            // the block that is not modulated shows the empty mark.
            QVERIFY2(!hasItem || links > 0, qPrintable(label + " / " + blocks.at(j) + ": " + cell));
            // An item that does not apply to the block gives a dash, not an empty cell.
            if (!hasItem && label == "Wave vectors")
                QCOMPARE(cell, QString("&#8211;"));
            ++checked;
        }
    }
    // The printed table leaves out a row that no block gives a value of.
    int given = 0;
    // Counts the rows for which at least one block gives an item, reading the CIF text and not the
    // table.
    for (const auto &row : rows) {
        bool any = false;
        for (const QString &block : blocks) {
            for (const QString &name : row.second)
                any = any || blockText(block).contains("\n" + name + " ") ||
                      blockText(block).contains("\n" + name + "\n");
        }
        given += any ? 1 : 0;
    }
    // Ties the number of cells looked at to the CIF: three for each row with a value. Without it
    // the loop above would also succeed if its patterns matched nothing.
    QCOMPARE(checked, 3 * given);
    // The cells of the report that showed the fault.
    QVERIFY(table.contains(">21.1392</A>, <A href=\"third _cell_length_b\">7.4113</A>"));
    // The closing tags show that this cell is the last of its row, the column of the third block.
    QVERIFY(table.contains("<A href=\"third _cell_formula_units_Z\">8</A></td></tr>"));
}

void ExptlCompareTest::tablesCut_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("spans");
    // The label takes one of the four columns, which leaves three for structures: seven are cut
    // into 3, 3 and 1, and with the label column the spans are 4, 4 and 2.
    QTest::newRow("seven by four") << 7 << 4 << QList<int>{4, 4, 2};
    // Six structures fill two tables of three exactly; no empty third table may follow.
    QTest::newRow("six by four: the last one full") << 6 << 4 << QList<int>{4, 4};
    // The limit is an upper bound and not a width to fill: two structures and the label make a
    // span of 3 although 6 are allowed.
    QTest::newRow("two in one table") << 2 << 6 << QList<int>{3};
}

void ExptlCompareTest::tablesCut()
{
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(QList<int>, spans);
    ExptlFixture f(structures(count));
    const QString table = f.exptl.getDataCompareTable(0, {}, "", {}, columns, 0);
    // The section headings are repeated in each part of the cut table, so both headings give the
    // same list of spans.
    QCOMPARE(headingSpans(table, "Crystal data"), spans);
    QCOMPARE(headingSpans(table, "Refinement"), spans);
    QCOMPARE(table.count("class=\"tabledatadiv\""), spans.size());
    // Every table's block-name row has as many cells as its width.
    QCOMPARE(table.count("<br><br><div class=\"tabledatadiv\">"), spans.size() - 1);
}

void ExptlCompareTest::storedColumnCount()
{
    // The stored count counts the label column, as it does when written: a
    // table built from the stored options is as wide as the one built when
    // the same number is passed.
    ExptlFixture f(structures(7) + "_kestrow_info_exptl_table_max_cols 4\n");
    // 0 columns and -1 for the headnotes pass no choice, so the 4 comes from the stored item:
    // three structures to a table, as in the row "seven by four" above.
    const QString fromStore = f.exptl.getDataCompareTable(2, {}, "", {}, 0, -1);
    QCOMPARE(headingSpans(fromStore, "Crystal data"), (QList<int>{4, 4, 2}));
    // A stored value that is no number is ignored and six columns apply: five structures and the
    // label, then the remaining two and the label, which gives 6 and 3.
    ExptlFixture unusable(structures(7) + "_kestrow_info_exptl_table_max_cols many\n");
    QCOMPARE(headingSpans(unusable.exptl.getDataCompareTable(2, {}, "", {}, 0, -1), "Crystal data"),
             (QList<int>{6, 3}));
}

void ExptlCompareTest::columnWidthValue_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("columns");
    // The number of columns is one more than the number of structures, for the label. The widest
    // case has six structures and so just reaches the stored limit of 7, which keeps each of these
    // tables in one piece.
    QTest::newRow("four columns") << 3 << "4" << 4;
    QTest::newRow("five columns") << 4 << "3.5" << 5;
    QTest::newRow("seven columns") << 6 << "2.7" << 7;
}

void ExptlCompareTest::columnWidthValue()
{
    QFETCH(int, count);
    QFETCH(QString, width);
    QFETCH(int, columns);
    ExptlFixture f(structures(count) + "_kestrow_info_exptl_table_max_cols 7\n");
    const QString markup = f.exptl.getDataCompareTable(3, {}, "", {}, 0, -1);
    // The article form starts directly with its table element; the option comments that open the
    // preprint forms must not precede it.
    QVERIFY(markup.startsWith("<table frame=\"topbot\""));
    QVERIFY2(markup.contains("<?print show \"^colmaxwval" + width + "cm><tgroup cols=\"" + QString::number(columns) +
                             "\""),
             qPrintable(markup.left(300)));
    QCOMPARE(markup.count("<colspec "), columns);
    QVERIFY(markup.contains("<thead><row rowsep=\"1\"><entry></entry><entry>s1</entry>"));
}

void ExptlCompareTest::columnHeads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("otherHead"); // the second block's, "other"
    // One style for the heads of a table: all in parentheses as soon as one
    // is, but for a name that holds brackets of its own.
    QTest::newRow("structure number, and a name beside it") << "IIa" << 0 << "(IIa)" << "(other)";
    QTest::newRow("names kept") << "Cmpd_one" << 0 << "Cmpd_one" << "other";
    // The same two names as in the row above: the form alone decides whether plain names get
    // parentheses. Here both heads have them, there neither.
    QTest::newRow("names bracketed in the HTML preprint") << "Cmpd_one" << 2 << "(Cmpd_one)" << "(other)";
    // A name with brackets of its own stays as it is, while its neighbour still gets the
    // parentheses of the HTML form.
    QTest::newRow("square bracket never") << "[Co(NH3)6]Cl3" << 2 << "[Co(NH3)6]Cl3" << "(other)";
    QTest::newRow("square bracket, editable preprint") << "[Co(NH3)6]Cl3" << 0 << "[Co(NH3)6]Cl3" << "other";
}

void ExptlCompareTest::columnHeads()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, head);
    QFETCH(QString, otherHead);
    ExptlFixture f(structureBlock(name) + structureBlock("other", "200"));
    const QString table = f.exptl.getDataCompareTable(mode, {}, "", {}, 0, -1);
    QVERIFY2(table.contains(">" + head + "</td>"), qPrintable(table));
    QVERIFY2(table.contains(">" + otherHead + "</td>"), qPrintable(table));
    // Guards against a second pair of parentheses around a head that has one, and against
    // parentheses around the name with square brackets.
    QVERIFY(!table.contains("((") && !table.contains("([Co"));
}

void ExptlCompareTest::blockOrder()
{
    // The blocks A and note have no atom sites and so are no structures. B, C and D remain, which
    // is the 3 expected in structurecount.
    ExptlFixture f("data_A\n_cell_volume 1\n" + structureBlock("B") + "data_note\n_journal_name x\n" +
                   structureBlock("C", "200") + structureBlock("D", "300"));
    // The chosen blocks come first and in the order asked for, D before B, although the CIF has B
    // first. C was not chosen and is listed after them under the plain cifblock marker, so that it
    // can still be offered.
    const QString table = f.exptl.getDataCompareTable(1, {"D", "B"}, "", {}, 0, -1);
    QVERIFY2(table.contains("<!-- startcifblocklist --><!-- cifblock_trov:D --><!-- cifblock_trov:B --><!-- "
                            "cifblock:C --><!-- endcifblocklist --><!-- structurecount:3 -->"),
             qPrintable(table));
    const int d = table.indexOf("<td>D</td>");
    QVERIFY(d > 0 && d < table.indexOf("<td>B</td>"));
    QVERIFY(!table.contains("<td>C</td>"));
    // Names that match no block: every structure is a column.
    const QString all = f.exptl.getDataCompareTable(1, {"nothing"}, "", {}, 0, -1);
    // Here the order is the one of the CIF, and the three names carry the marker of a chosen
    // block.
    QVERIFY(all.contains("<!-- cifblock_trov:B --><!-- cifblock_trov:C --><!-- cifblock_trov:D -->"));
}

// The table helper reads the block names back from the marker comments
// (by "<!-- cifblock_trov:([^ ]+) -->"): a name that would end the comment
// is written so that it cannot, and reads back as the name; a name without
// "--" stands as it is.
void ExptlCompareTest::blockMarkersReadBack()
{
    // The first name holds "-->", which would close the marker comment in the middle of the name.
    // The second has characters special to HTML but nothing that ends a comment, so it must come
    // through unchanged.
    const QStringList names{"a--><b>x</b>", "c&d'e<f>"};
    ExptlFixture f(structureBlock(names.at(0)) + structureBlock(names.at(1), "200"));
    const QString table = f.exptl.getDataCompareTable(1, {}, "", {}, 0, -1);
    QVERIFY2(table.contains("<!-- cifblock_trov:c&d'e<f> -->"), qPrintable(table));
    QRegExp marker("<!-- cifblock_trov:([^ ]+) -->");
    QStringList read;
    // commentText undoes the escaping, so the names compared at the end are the ones from the CIF.
    // Searching on from at + 1 is enough, because a match begins with "<" and cannot start inside
    // the one just read.
    for (int at = marker.indexIn(table); at >= 0; at = marker.indexIn(table, at + 1))
        read << textEscape::commentText(marker.cap(1));
    QCOMPARE(read, names);
    const QString options = table.left(table.indexOf("<!-- endoptions -->"));
    // A name that ended its comment early would leave one closing mark too many. Just the part
    // before the endoptions comment is counted, so the markup of the table plays no part.
    QCOMPARE(options.count("-->"), options.count("<!--"));
}

void ExptlCompareTest::computingLine()
{
    // The programs of the compared blocks only, each once, links removed.
    const QString cif = structureBlock("a") + "_computing_data_collection XA\n" + structureBlock("b") +
                        "_computing_data_collection XB\n_computing_structure_refinement XR\n" + structureBlock("c") +
                        "_computing_data_collection XB\n_computing_structure_refinement XR\n";
    // XB stands in both chosen blocks and must be named once; XA belongs to the block that was
    // left out and must not appear.
    ExptlFixture f(cif);
    const QString line = "<p class=\"tablefootnote\">Computer programs: XB, XR.</p>";
    QVERIFY2(f.exptl.getDataCompareTable(1, {"b", "c"}, "", {}, 0, -1).contains(line), qPrintable(line));
    // (That choice of blocks is now stored in the CIF; a CIF without one
    // compares every block.)
    ExptlFixture all(cif);
    // With no choice the three blocks count: XA comes from the first, and the programs follow in
    // the order in which the blocks bring them.
    QVERIFY(all.exptl.getDataCompareTable(1, {}, "", {}, 0, -1)
                .contains("<p class=\"tablefootnote\">Computer programs: XA, XB, XR.</p>"));
}

void ExptlCompareTest::commonValuesInHeadnote()
{
    // The two blocks differ in their temperature alone, so the formula, the weight and Z are
    // common values and the temperature is not.
    ExptlFixture f(structureBlock("a", "100") + structureBlock("b", "200"));
    const QString table = f.exptl.getDataCompareTable(2, {}, "", {}, 0, 1);
    const QString headnote = table.mid(table.indexOf("<p class=\"tableheadnotep\">"));
    QVERIFY2(headnote.simplified().startsWith("<p class=\"tableheadnotep\">For all structures: <A href=\"a "
                                              "_chemical_formula_sum\">C<sub>10</sub>"),
             qPrintable(headnote.left(300)));
    QVERIFY(headnote.contains("<i>M</i><sub>r</sub> = "));
    QVERIFY(headnote.contains("<i>Z</i> = "));
    // The temperatures differ: they stay a row and may head the columns.
    QVERIFY(table.contains(">Temperature (K)</td>"));
    // A value that moved to the headnote must leave the table, otherwise it would be stated twice.
    QVERIFY(!table.contains(">Chemical formula</td>"));

    ExptlFixture off(structureBlock("a", "100") + structureBlock("b", "200"));
    // With the headnotes off the common formula goes back to a row of its own.
    QVERIFY(off.exptl.getDataCompareTable(2, {}, "", {}, 0, 0).contains(">Chemical formula</td>"));
}

void ExptlCompareTest::headerItemRow()
{
    ExptlFixture f(structureBlock("a", "100") + structureBlock("b", "200"));
    // The item is named by a word from the list of available head items that the returned markup
    // itself carries, not by a CIF data name.
    const QString table = f.exptl.getDataCompareTable(1, {}, "Temperature", {}, 0, -1);
    QVERIFY(table.startsWith("<!-- startoptions --><!-- headeritem:Temperature --><!-- startavailableheaditemlist "
                             "--><!-- availableheaditem:Datablock_name --><!-- availableheaditem:Temperature -->"));
    // The heads are the temperatures of the two blocks, linked like any other value and followed
    // by the unit. They take the place of the block names, which the last check confirms.
    const QRegExp head("<table><tr[^>]*><td> </td><td><A [^>]+>100</A> K</td><td><A [^>]+>200</A> K</td></tr></table>");
    QVERIFY2(table.contains(head), qPrintable(table.mid(table.indexOf("endtableheadnotediv"), 700)));
    QVERIFY(!table.contains("<td>a</td>"));
}

void ExptlCompareTest::powderClasses_data()
{
    QTest::addColumn<QStringList>("fixtures");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("single crystals")
        << QStringList{"exptl-single.cif", "exptl-single.cif"}
        << QStringList{"Crystal size (mm)", "<it>R</it><inf>int</inf>", "No. of reflections", "&thetas;<inf>max</inf> (&deg;)"}
        << QStringList{"Specimen mounting", "No. of data points"};
    // One single crystal and one powder: the labels have to suit both, so the size row speaks of
    // the specimen, the theta row of values, and the reflections share a row with the data points.
    QTest::newRow("mixed") << QStringList{"exptl-single.cif", "exptl-powder.cif"}
                           << QStringList{"Specimen shape, size (mm)", "&thetas; values (&deg;)", "Specimen mounting",
                                          "No. of reflections/data points", "<it>R</it> factors and goodness of fit"}
                           << QStringList{"2&thetas; values"};
    QTest::newRow("all powder") << QStringList{"exptl-powder.cif", "exptl-powder.cif"}
                                << QStringList{"Specimen shape, size (mm)", "2&thetas; values (&deg;)", "Scan method",
                                               "No. of data points"}
                                << QStringList{"<it>R</it><inf>int</inf>", "No. of measured"};
}

void ExptlCompareTest::powderClasses()
{
    QFETCH(QStringList, fixtures);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, absent);
    QString text;
    for (int i = 0; i < fixtures.size(); ++i) {
        QString block = paperFixture(fixtures.at(i));
        // A pair may use the same fixture twice, so the blocks are renamed b0 and b1 to stay
        // distinct. The anchor restricts the change to the first line, and the atom loop added
        // below makes each block a structure.
        block.replace(QRegExp("^data_\\S+"), "data_b" + QString::number(i));
        text += block + "\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n";
    }
    ExptlFixture f(text);
    const QString markup = f.exptl.getDataCompareTable(3, {}, "", {}, 0, 0);
    for (const QString &label : labels)
        QVERIFY2(markup.contains("<row><entry>" + label + "</entry>"), qPrintable(label + markup.mid(markup.indexOf("Refinement<"))));
    // The closing tag is left off here, so a longer label that begins with the unwanted text fails
    // as well.
    for (const QString &label : absent)
        QVERIFY2(!markup.contains("<row><entry>" + label), qPrintable(label));
}

void ExptlCompareTest::cellRows_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("cell");
    QTest::addColumn<QString>("lengths");
    QTest::addColumn<QString>("angles");
    const QString all = "<it>a</it>, <it>b</it>, <it>c</it> (&Aring;)";
    QTest::newRow("monoclinic, unique axis b")
        << "monoclinic" << QStringList{"7", "9", "12", "90", "101.2(2)", "90"} << all << "&beta; (&deg;)";
    // The CIF does not name the unique axis; it shows in the angle that differs from 90. Here this
    // is 95.5 for gamma, so gamma is the one in the label.
    QTest::newRow("monoclinic, unique axis c")
        << "monoclinic" << QStringList{"7", "9", "12", "90", "90", "95.5"} << all << "&gamma; (&deg;)";
    QTest::newRow("triclinic") << "triclinic" << QStringList{"7", "9", "12", "91", "92", "93"} << all
                               << "&alpha;, &beta;, &gamma; (&deg;)";
    QTest::newRow("orthorhombic: no angles") << "orthorhombic" << QStringList{"7", "9", "12", "90", "90", "90"} << all
                                             << "";
    // With a cubic cell the three lengths are equal and the angles fixed, so one length is given
    // and the row of angles is dropped; the empty string stands for a missing row.
    QTest::newRow("cubic") << "cubic" << QStringList{"7", "7", "7", "90", "90", "90"} << "<it>a</it> (&Aring;)" << "";
    QTest::newRow("tetragonal") << "tetragonal" << QStringList{"7", "7", "12", "90", "90", "90"}
                                << "<it>a</it>, <it>c</it> (&Aring;)" << "";
    // The system is trigonal in this row and the next one. The cell decides between them: three
    // equal lengths with angles of 80 need one length and alpha, while 90, 90 and 120 need a and c
    // and no angle.
    QTest::newRow("rhombohedral axes") << "trigonal" << QStringList{"7", "7", "7", "80", "80", "80"}
                                       << "<it>a</it> (&Aring;)" << "&alpha; (&deg;)";
    QTest::newRow("hexagonal axes") << "trigonal" << QStringList{"7", "7", "12", "90", "90", "120"}
                                    << "<it>a</it>, <it>c</it> (&Aring;)" << "";
}

// The last check counts commas. The label "&alpha;, &beta;, &gamma; (&deg;)" has four "&", less
// one for the degree sign and one because n angles need n - 1 commas, which gives 2; over the
// label and two cells this is 6. A label with beta alone has two "&" and gives 0.
void ExptlCompareTest::cellRows()
{
    QFETCH(QString, system);
    QFETCH(QStringList, cell);
    QFETCH(QString, lengths);
    QFETCH(QString, angles);
    const QStringList names{"a", "b", "c", "alpha", "beta", "gamma"};
    QString blocks;
    for (const QString &name : {QString("one"), QString("two")}) {
        QString block = structureBlock(name, name == "one" ? "100" : "200");
        block.replace("monoclinic", system);
        for (int i = 0; i < 6; ++i) {
            const QString item = (i < 3 ? "_cell_length_" : "_cell_angle_") + names.at(i) + " ";
            // The item text ends in a space, so the pattern takes the whole value up to the next
            // white space, its s.u. included.
            block.replace(QRegExp(item + "\\S+"), item + cell.at(i));
        }
        blocks += block;
    }
    ExptlFixture f(blocks);
    // The article form gives the labels as article markup.
    const QString markup = f.exptl.getDataCompareTable(3, {}, "", {}, 0, -1);
    QVERIFY2(markup.contains("<row><entry>" + lengths + "</entry>"), qPrintable(markup));
    // The label is allowed no tags before the degree sign. This passes over the theta row, whose
    // label has a subscript element, and leaves the row of cell angles.
    const int angleRow = markup.indexOf(QRegExp("<row><entry>[^<]*\\(&deg;\\)</entry>"));
    if (angles.isEmpty()) {
        QCOMPARE(angleRow, -1);
        return;
    }
    QVERIFY(markup.contains("<row><entry>" + angles + "</entry>"));
    // The cells keep the angles the label names and no other.
    const QString row = markup.mid(angleRow, markup.indexOf("</row>", angleRow) - angleRow);
    // One value per angle the label names in each of the two columns: as
    // many commas in each cell as in the label.
    QCOMPARE(row.count(", "), (angles.count('&') - 2) * 3);
}

// Two copies of the single-crystal fixture, changed by the given edits of the
// second one, both structures.
QString fixturePair(const QStringList &secondEdits)
{
    // The atom loop is added before the text is copied, so both halves count as structures. Since
    // replace changes a string in place, it works on copies and the common text stays as it is.
    const QString single = paperFixture("exptl-single.cif") + "\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n";
    QString second = QString(single).replace("data_single", "data_two");
    // The edits are read in pairs, the text to find and then its replacement; a last entry without
    // a partner is ignored. An edit whose text the fixture does not contain changes nothing and
    // gives no warning.
    for (int i = 0; i + 1 < secondEdits.size(); i += 2)
        second.replace(secondEdits.at(i), secondEdits.at(i + 1));
    return QString(single).replace("data_single", "data_one") + second;
}

// The headnote of the HTML preprint form as plain text.
QString plainHeadnote(const QString &table)
{
    const int start = table.indexOf("<p class=\"tableheadnotep\">");
    QString text = table.mid(start, table.indexOf("</p></div><!-- endtableheadnotediv -->") - start);
    // The tags are removed without leaving a space, so a subscript joins its symbol:
    // C<sub>10</sub> becomes C10. White space is then collapsed, which lets the expected sentences
    // be written on one line.
    return text.remove(QRegExp("<[^>]+>")).simplified();
}

void ExptlCompareTest::headnoteSentences_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("supItems");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The temperatures differ and must not be mentioned, while the parameters and restraints are
    // the same in both blocks and share the parentheses.
    QTest::newRow("all counts common")
        << QStringList{"_cell_measurement_temperature 150(2)", "_cell_measurement_temperature 200(2)"}
        << QStringList{"Constraints", "Structure_factor_coefficient"}
        << QStringList{"Refinement (120 parameters, 1 restraints) was carried out on F2",
                       "Experiments were carried out with Mo K",
                       "For all structures: C10H12N2O, Mr = 176.22, monoclinic, P21/c, Z = 4"}
        << QStringList{"XX", "Temperature"};
    // With 120 and 130 parameters the count is no longer common and leaves the parentheses, and
    // the restraint count has to stand there alone without a stray comma. The temperature is now
    // the same in both blocks and is stated, without its s.u.
    QTest::newRow("parameters differ")
        << QStringList{"_refine_ls_number_parameters 120", "_refine_ls_number_parameters 130"}
        << QStringList{"Structure_factor_coefficient"}
        << QStringList{"Refinement (1 restraints) was carried out on F2", "at 150 K"} << QStringList{"XX"};
    // The optional items decide the wording: without the structure-factor coefficient the sentence
    // must not begin "was carried out on", and the counts get a plain sentence of their own.
    QTest::newRow("coefficient not chosen")
        << QStringList{"_cell_measurement_temperature 150(2)", "_cell_measurement_temperature 200(2)"}
        << QStringList{"none"} << QStringList{"Refinement was on 120 parameters with 1 restraints."}
        << QStringList{"XX", "carried out on", "constrained ."};
}

void ExptlCompareTest::headnoteSentences()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, supItems);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    ExptlFixture f(fixturePair(edits));
    // The headnote switch is on, and the optional rows passed here act on the sentences of the
    // headnote too.
    const QString headnote = plainHeadnote(f.exptl.getDataCompareTable(2, {}, "", supItems, 0, 1));
    for (const QString &piece : present)
        QVERIFY2(headnote.contains(piece), qPrintable(piece + " not in: " + headnote));
    for (const QString &piece : absent)
        QVERIFY2(!headnote.contains(piece), qPrintable(piece + " in: " + headnote));
}

void ExptlCompareTest::hallSymbolRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("old name") << "_symmetry_space_group_name_Hall";
    QTest::newRow("current name") << "_space_group_name_Hall";
}

// The Hall symbol, under either name, is a row of its own where the chosen
// optional rows name it.
void ExptlCompareTest::hallSymbolRow()
{
    QFETCH(QString, name);
    // The item begins on a new line after the block's atom loop and ends with a newline, so the
    // next data_ line starts cleanly.
    const QString hall = "\n" + name + " '-P 2ybc'\n";
    ExptlFixture f(structureBlock("s1", "100") + hall + structureBlock("s2", "200") + hall);
    const QString table = f.exptl.getDataCompareTable(2, {}, "", {"Hall_symbol"}, 0, 0);
    // The pattern leaves the item name in the link open, because it depends on which of the two
    // names the CIF uses.
    QVERIFY2(table.contains(QRegExp(">Hall symbol</td><td [^>]*><A href=\"s1 [^\"]+\"\\s*>-P 2ybc</A>")),
             qPrintable(table));
}

void ExptlCompareTest::optionLoopsWrittenOnlyOnChange()
{
    const QString cif = structureBlock("a", "100") + structureBlock("b", "200");
    ExptlFixture f(cif);
    // Without a choice in the arguments none of the four forms may change the CIF. Calling them in
    // a row also shows that no earlier call left something behind for the next.
    for (int mode : {0, 1, 2, 3}) {
        f.exptl.getDataCompareTable(mode, {}, "", {}, 0, -1);
        QCOMPARE(f.document.toPlainText(), cif);
        // The options written below give each block an identifier. An empty one here shows that
        // the records were read from the text without those items.
        QCOMPARE(f.block(1).blockUuid, QString()); // the records still fit the text
    }
    // A change in the options dialog writes the options at the end.
    f.exptl.getDataCompareTable(0, {"b", "a"}, "Temperature", {"none"}, 3, 1);
    // From here the stored text is taken apart: one options loop after the last block, and one
    // _kestrow_datablock.id for each of the two blocks. The two names are counted apart, as
    // neither contains the other.
    const QString text = f.document.toPlainText();
    const QString tail = text.mid(text.indexOf(optionTail));
    QVERIFY2(text.indexOf(optionTail) > text.indexOf("data_b"), qPrintable(text));
    QCOMPARE(text.count("_kestrow_info_datablock.id"), 1);
    QCOMPARE(text.count("_kestrow_datablock.id"), 2);
    // The loop has a row for each block, by its quoted identifier. The choice "none" for the
    // optional rows is stored as "?", which keeps it distinct from no choice at all.
    const QRegExp expected("loop_\n_kestrow_info_datablock.id\n_kestrow_info_datablock.publ_exptl\n"
                           "_kestrow_info_datablock.publ_geom\n_kestrow_info_datablock.structure\n"
                           "'[^']+' y \\S+ y\n'[^']+' y \\S+ y\n\\s*loop_\n_kestrow_info_exptl_table_extra_item\n\\?\n"
                           "\\s*loop_\n_kestrow_info_exptl_table_header_item\nTemperature\n\\s*"
                           "_kestrow_info_exptl_table_max_cols 3\n_kestrow_info_exptl_table_use_headnotes y\\s*");
    // exactMatch takes the tail as a whole, so anything written after the options would fail too.
    QVERIFY2(expected.exactMatch(tail), qPrintable(tail));
    // Read back: the stored choices give the same table, columns b then a.
    const QString stored = f.exptl.getDataCompareTable(1, {}, "", {}, 0, -1);
    QVERIFY(stored.startsWith("<!-- startoptions --><!-- headeritem:Temperature -->"));
    // The blocks come back in the chosen order, b before a, although the CIF has them the other
    // way round.
    QVERIFY(stored.contains("<!-- cifblock_trov:b --><!-- cifblock_trov:a -->"));
    QVERIFY(stored.contains("<!-- maxcolcount:3 -->"));
}

void ExptlCompareTest::textKeptWithoutUndo()
{
    // Without undo the text is set back as it was, no-break space and all.
    const QString cif = structureBlock("a", "100") + QString::fromUtf8("_chemical_name_common 'x\u00a0y'\n") +
                        structureBlock("b", "200");
    ExptlFixture f(cif);
    // With undo switched off the builder cannot take its changes back by undoing them and has to
    // restore the text another way.
    f.document.setUndoRedoEnabled(false);
    // The raw text is compared because toPlainText turns a no-break space into an ordinary one and
    // would hide its loss.
    const QString raw = f.document.toRawText();
    QVERIFY(raw.contains(QChar::Nbsp));
    f.exptl.getDataCompareTable(2, {}, "", {}, 0, -1);
    QCOMPARE(f.document.toRawText(), raw);
    // A text document has one block more than it has newlines. The check notices lines that were
    // joined or added on the way.
    QCOMPARE(f.document.blockCount(), cif.count('\n') + 1);
}

void ExptlCompareTest::failedBuildLeavesText()
{
    // Neither block has atom sites, so there is no structure to compare, whatever blocks are asked
    // for.
    const QString cif = "data_a\n_cell_volume 100\ndata_b\n_cell_volume 200\n";
    ExptlFixture f(cif);
    // The call passes a block, a column count and a headnote choice, any of which would normally
    // be stored. As the build fails, the text must stay unchanged and both block records must
    // remain.
    QCOMPARE(f.exptl.getDataCompareTable(0, {"a"}, "", {}, 4, 1),
             QString("<table><tr><td>ERROR: unable to find structure blocks</td></tr></table>"));
    // The article form has no place for an error message and returns an empty string.
    QCOMPARE(f.exptl.getDataCompareTable(3, {}, "", {}, 0, -1), QString());
    QCOMPARE(f.document.toPlainText(), cif);
    QCOMPARE(f.exptl.datablocks.size(), 2);
}

void ExptlCompareTest::optionLoopMovedToEnd()
{
    const QString cif = structureBlock("a", "100") +
                        "loop_\n_kestrow_info_exptl_table_extra_item\nPressure\n" + structureBlock("b", "200");
    ExptlFixture f(cif);
    // The column count of 4 is a change, so the options are written again. The loop that stood
    // between the blocks has to be taken out then, or the item would occur twice.
    f.exptl.getDataCompareTable(0, {}, "", {}, 4, -1);
    const QString text = f.document.toPlainText();
    QCOMPARE(text.count("_kestrow_info_exptl_table_extra_item"), 1);
    QVERIFY(text.indexOf("_kestrow_info_exptl_table_extra_item") > text.indexOf("data_b"));
}

void ExptlCompareTest::realCifs_data()
{
    QTest::addColumn<QString>("path");
    const QString folder = testrunner::sharedFixtures("cif");
    if (folder.isEmpty())
        return;
    int added = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList({"*.cif"}, QDir::Files, QDir::Name)) {
        QFile in(file.filePath());
        // Files above two million bytes are passed over to keep the run short, and so are files
        // that cannot be opened.
        if (!in.open(QIODevice::ReadOnly) || in.size() > 2000000)
            continue;
        const QString text = QString::fromUtf8(in.readAll());
        // A comparison needs two blocks or more, counted by data_ at the start of a line, and atom
        // sites somewhere in the file.
        if (text.count(QRegExp("(^|\\n)data_")) < 2 || !text.contains("_atom_site_"))
            continue;
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
        ++added;
    }
    // Gives the test one row with an empty path, which it answers with a skip that states the
    // reason.
    if (added == 0)
        QTest::newRow("none") << QString();
}

void ExptlCompareTest::realCifs()
{
    // Has to stand before QFETCH: without the shared folder the data function adds no row, and
    // there would be no path to fetch.
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, "cif");
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("no multi-block CIF among the shared fixtures");
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    ExptlFixture f(QString::fromUtf8(in.readAll()));
    const QString cif = f.document.toPlainText();
    // The four forms are built in turn from one document. DUMMY is a null marker that must not
    // reach the reader, and after the last form the text has to be the one loaded.
    for (int mode : {0, 1, 2, 3}) {
        const QString table = f.exptl.getDataCompareTable(mode, {}, "", {}, 0, -1);
        QVERIFY(!table.contains("ERROR"));
        QVERIFY(table.contains("Experimental details"));
        QVERIFY(!table.contains("DUMMY"));
    }
    QCOMPARE(f.document.toPlainText(), cif);
}

// The R-factor row is headed by the labels of the blocks' own refinement
// basis and threshold; blocks that label them differently keep the labels
// in their cells.
void ExptlCompareTest::refinementHeading_data()
{
    QTest::addColumn<QStringList>("refinements"); // per block: basis and threshold items
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("firstCell");
    // Both texts end with a newline because they are inserted directly in front of another item's
    // name.
    const QString onF = "_refine_ls_structure_factor_coef F\n_reflns_threshold_expression I>3sigma(I)\n";
    const QString onF2 = "_refine_ls_structure_factor_coef Fsqd\n_reflns_threshold_expression 'I > 2\\s(I)'\n";
    const QString headingF = "<it>R</it>[<it>I</it> > 3&sigma;(<it>I</it>)], <it>wR</it>(<it>F</it>), <it>S</it>";
    QTest::newRow("one block on F") << QStringList{onF} << headingF << "0.041, 0.112, 1.05";
    QTest::newRow("two blocks on F") << QStringList{onF, onF} << headingF << "0.041, 0.112, 1.05";
    // The second block states neither basis nor threshold. It does not count as different, so the
    // two share the heading for F squared.
    QTest::newRow("on F squared, and nothing said")
        << QStringList{onF2, QString()}
        << "<it>R</it>[<it>F</it><sup>2</sup> > 2&sigma;(<it>F</it><sup>2</sup>)], "
           "<it>wR</it>(<it>F</it><sup>2</sup>), "
           "<it>S</it>"
        << "0.041, 0.112, 1.05";
    // The heading cannot name two bases, so it becomes a general one and each cell repeats the
    // labels for its own block, here those for F with 3 sigma.
    QTest::newRow("on F and on F squared")
        << QStringList{onF, onF2} << "<it>R</it> factors and goodness of fit"
        << "<it>R</it>[<it>I</it> > 3&sigma;(<it>I</it>)] = 0.041, <it>wR</it>(<it>F</it>) = 0.112, <it>S</it> = 1.05";
}

void ExptlCompareTest::refinementHeading()
{
    QFETCH(QStringList, refinements);
    QFETCH(QString, heading);
    QFETCH(QString, firstCell);
    QString text;
    for (int i = 0; i < refinements.size(); ++i)
        text += structureBlock("s" + QString::number(i + 1), QString::number(100 + i))
                    .replace("_refine_ls_goodness_of_fit_ref", refinements.at(i) + "_refine_ls_goodness_of_fit_ref");
    ExptlFixture f(text);
    const QString markup = f.exptl.getDataCompareTable(3, {}, "", {}, 0, 0);
    const QString row = "<row><entry>" + heading + "</entry><entry>";
    const int at = markup.indexOf(row);
    QVERIFY2(at >= 0, qPrintable(markup.mid(markup.indexOf("Refinement<"), 600)));
    // Cuts out the text between the heading's cell and the next closing tag, which is the cell of
    // the first block.
    const QString cell = markup.mid(at + row.size(), markup.indexOf("</entry>", at + row.size()) - at - row.size());
    QCOMPARE(cell, firstCell);
}

// An item the CIF leaves out and an item given as "?" are one thing: the
// editable preprint shows "?" where the author must still give the value,
// the HTML preprint and the article show no "?" at all; a row every block
// leaves unknown is left out, as one whose values are all 0 is.
void ExptlCompareTest::unknownValues_data()
{
    QTest::addColumn<QString>("edits"); // items added to both blocks
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("rows"); // labels of rows shown
    QTest::addColumn<QStringList>("noRows");
    // The total is given but the number of observed reflections is not. One known number is enough
    // to keep the row of counts in each form.
    const QString counts = "_diffrn_reflns_number 5000\n_reflns_number_total 2000\n";
    const QString restraints = "No. of restraints";
    const QString density = "&#916;";
    const QString observed = "observed";
    QTest::newRow("editable preprint: unknown values asked for")
        << counts << 0 << QStringList{restraints, density, observed} << QStringList();
    QTest::newRow("HTML preprint: no row of unknown values")
        << counts << 2 << QStringList{observed} << QStringList{restraints, density};
    QTest::newRow("article: no row of unknown values")
        << counts << 3 << QStringList{observed} << QStringList{restraints, "&Delta;"};
    // One item is 0 and two are "?", while the rows above leave the three out. The outcome has to
    // be the same.
    QTest::newRow("given as 0 or ?, alike")
        << counts + "_refine_ls_number_restraints 0\n_refine_diff_density_max ?\n_refine_diff_density_min ?\n" << 2
        << QStringList() << QStringList{restraints, density};
}

void ExptlCompareTest::unknownValues()
{
    QFETCH(QString, edits);
    QFETCH(int, mode);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, noRows);
    QString text;
    for (const char *name : {"s1", "s2"})
        text += QString(structureBlock(name, name == QString("s1") ? "100" : "200"))
                    .replace("_refine_ls_R_factor_gt", edits + "_refine_ls_R_factor_gt");
    // The second block leaves its wavelength unknown as well.
    text.replace(QRegExp("(data_s2[^$]*)_diffrn_radiation_wavelength 0.71073"), "\\1_diffrn_radiation_wavelength ?");
    ExptlFixture f(text);
    const QString table = f.exptl.getDataCompareTable(mode, {}, "", {}, 0, 0);
    const QString open = mode == 3 ? "<row><entry>" : "<td>";
    for (const QString &label : rows)
        QVERIFY2(table.contains(open + label) || table.contains(label), qPrintable(label + "\n" + table));
    for (const QString &label : noRows)
        QVERIFY2(!table.contains(open + label), qPrintable(label + "\n" + table));
    // The tags go first, since the article form has print instructions that begin with "<?" and
    // would be taken for an unknown value.
    QString shown = table;
    shown.remove(QRegExp("<[^>]+>"));
    // The "?" is expected in the editable form alone, where at least the wavelength of the second
    // block is unknown.
    QCOMPARE(shown.contains('?'), mode == 0);
}

// "none" is a value, the table says it: "None", not the dash of a row that
// does not apply to a block.
void ExptlCompareTest::noAbsorptionCorrection_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("row");
    // The %1 takes the block's name. Joining the cells for s1 and s2 checks at once that they are
    // neighbours and in this order.
    const QString cell =
        "<td style=\"vertical-align:top;\"><A href=\"%1 _exptl_absorpt_correction_type\">None</A></td>";
    QTest::newRow("editable preprint") << 0 << cell.arg("s1") + cell.arg("s2");
    QTest::newRow("HTML preprint") << 2 << cell.arg("s1") + cell.arg("s2");
    QTest::newRow("article") << 3 << "<row><entry>Absorption correction</entry><entry>None</entry><entry>None</entry>";
}

void ExptlCompareTest::noAbsorptionCorrection()
{
    QFETCH(int, mode);
    QFETCH(QString, row);
    QString text;
    for (const char *name : {"s1", "s2"})
        text += QString(structureBlock(name, name == QString("s1") ? "100" : "200"))
                    .replace("_refine_ls_R_factor_gt", "_exptl_absorpt_correction_type none\n_refine_ls_R_factor_gt");
    ExptlFixture f(text);
    const QString table = f.exptl.getDataCompareTable(mode, {}, "", {}, 0, 0);
    QVERIFY2(table.contains(row), qPrintable(table.mid(table.indexOf("Absorption"), 400)));
    // The dash is looked for in both spellings and in the whole table, so no other row of these
    // blocks may have one either.
    QVERIFY(!table.contains("&#8211;") && !table.contains("&ndash;"));
}

// A scheme given as "calc" is the formula of its details: the cell shows the
// formula, and no dash of an unknown value before it.
void ExptlCompareTest::calculatedWeightingScheme_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("editable preprint") << 0;
    QTest::newRow("HTML preprint") << 2;
    QTest::newRow("article") << 3;
}

void ExptlCompareTest::calculatedWeightingScheme()
{
    QFETCH(int, mode);
    QString text;
    for (const char *name : {"s1", "s2"}) {
        // The two formulas differ in one number, so each cell has its own formula to show.
        const QString details = QString(name) == "s1" ? "12.1120" : "3.4560";
        text += QString(structureBlock(name, name == QString("s1") ? "100" : "200"))
                    .replace("_refine_ls_R_factor_gt",
                             "_refine_ls_weighting_scheme calc\n_refine_ls_weighting_details\n"
                             "'calc w=1/[\\s^2^(Fo^2^)+(0.0729P)^2^+" + details +
                                 "P] where P=(Fo^2^+2Fc^2^)/3'\n_refine_ls_R_factor_gt");
    }
    ExptlFixture f(text);
    const QString table = f.exptl.getDataCompareTable(mode, {}, "", {}, 0, 0);
    const int row = table.indexOf("Weighting scheme");
    QVERIFY2(row >= 0, qPrintable(table));
    // Cuts the row out by the closing tag of the form at hand, so a dash in another row does not
    // count.
    QString shown = table.mid(row, table.indexOf(mode == 3 ? "</row>" : "</tr>", row) - row);
    shown.remove(QRegExp("<[^>]+>"));
    // The CIF has "w=1/[" without spaces, so the spaced text is found only where the formula was
    // typeset: once in each of the two columns.
    QVERIFY2(shown.count("= 1/[") == 2, qPrintable(shown));
    QVERIFY2(!shown.contains("&#8211;") && !shown.contains("&ndash;") && !shown.contains("--"), qPrintable(shown));
}

void ExptlCompareTest::sectionsWithoutRows_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("editable preprint") << 0;
    QTest::newRow("HTML preprint") << 2;
    QTest::newRow("article") << 3;
}

// Structures that give nothing of their data collection or refinement (a
// database entry with the cell and the sites alone): every section keeps
// its heading in every form, whether or not its rows are shown.
void ExptlCompareTest::sectionsWithoutRows()
{
    QFETCH(int, mode);
    QString text;
    for (const char *name : {"s1", "s2"}) {
        QString block = structureBlock(name, name == QString("s1") ? "100" : "200");
        // Everything from the radiation type up to the atom loop is cut out, which takes the
        // collection and refinement items with it. This relies on their order in structureBlock,
        // and the check after the loop confirms that none was left.
        const int from = block.indexOf("_diffrn_radiation_type");
        block.remove(from, block.indexOf("loop_") - from);
        text += block;
    }
    QVERIFY(!text.contains("_refine_") && !text.contains("_diffrn_"));
    ExptlFixture f(text);
    const QString table = f.exptl.getDataCompareTable(mode, {}, "", {}, 0, 0);
    // The closing tag directly after the heading shows that the heading has a cell to itself.
    const QString end = mode == 3 ? "</entry>" : "</td>";
    for (const char *heading : {"Crystal data", "Data collection", "Refinement"})
        QVERIFY2(table.contains(">" + QString(heading) + end), qPrintable(table));
}

void ExptlCompareTest::headingsWithinTheirTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("structures");
    QTest::addColumn<int>("span"); // of each section heading: the data columns and the label's
    // The accepted article of a macromolecular entry or a CIF of other
    // dictionaries: the table of one structure has no column heads, and no
    // row of the sections' data was found, so that its rows are its
    // headings alone.
    QTest::newRow("HTML preprint of one structure and no data") << 2 << 1 << 2;
    QTest::newRow("editable preprint of one structure and no data") << 0 << 1 << 2;
    QTest::newRow("HTML preprint of two structures and no data") << 2 << 2 << 3;
}

// A section heading spans the table's data columns and its label column,
// and the print reads a table of such headings alone as written (and names
// no span in the log).
void ExptlCompareTest::headingsWithinTheirTable()
{
    QFETCH(int, mode);
    QFETCH(int, structures);
    QFETCH(int, span);
    QString text;
    // An atom loop with a label and nothing else makes the block a structure and gives the
    // sections no value to show.
    for (int i = 1; i <= structures; ++i)
        text += "data_s" + QString::number(i) + "\nloop_\n_atom_site_label\nC1\n";
    ExptlFixture f(text);
    const QString table = f.exptl.getDataCompareTable(mode, {}, "", {}, 0, 0);
    // The list has one entry, so each heading must occur exactly once and with the right span.
    for (const char *heading : {"Crystal data", "Data collection", "Refinement"})
        QCOMPARE(headingSpans(table, heading), QList<int>{span});
    QStringList notes;
    // forPrint must hand the table back unchanged and add no note. A heading wider than its table
    // would be corrected here and show in both checks.
    QCOMPARE(markupBounds::forPrint(table, &notes), table);
    QCOMPARE(notes, QStringList());
}

KESTROW_TEST(ExptlCompareTest)
#include "exptlcomparetest.moc"
