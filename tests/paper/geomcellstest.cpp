/*
 * Compares, string for string, the table cells that the geometry builders return for bonds,
 * contacts, angles, torsions and hydrogen bonds. A test loads a CIF text into a fixture, loads its
 * symmetry operations where numerals are expected, and then calls a builder with a code list. The
 * builder appends operations it has not met to that list, and the position in the list gives the
 * Roman numeral in the cell, so the order of calls on one list matters. The last two tests take
 * other routes to the same data, CifLoop and a row-by-row build, and require equal results.
 */
#include "geomfixture.h"

#include "common/cifdataitem.h"
#include "common/cifloop.h"
#include "paper/geomkind.h"

#include <QTest>

namespace
{

// The operations of the fixture's codes, in the order the tables meet them.
const QString op655 = "-x+3/2, y+1/2, -z+1/2";
const QString op565 = "-x, -y+1, -z";
const QString op555 = "-x, -y, -z";
const QString op2555 = "-x+1/2, y+1/2, -z+1/2";

// Gives the anchor that follows an atom label: the operation as its title and the numeral between
// carets as a superscript. The name attribute stays empty in the cells, so a change to the
// builders' anchor needs a change here alone.
QString link(const QString &operation, const QString &numeral)
{
    return "<a name=\"\" title=\"" + operation + "\">^" + numeral + "^</a>";
}

// The fixture with the layer's operations loaded, as the table builders do.
struct TablesFixture : GeomFixture {
    explicit TablesFixture(const QString &name) : GeomFixture(paperFixture(name))
    {
        // The operations must be loaded before a builder runs, because the builders turn codes
        // such as 2_655 into the operation text that the cells show. The second list is read from
        // the first data block by its superspace tag, for the modulated fixture.
        geom.getSymCodes(loop("_symmetry_equiv_pos_as_xyz"));
        geom.symmetryCodeList =
            geom.getSymmetryCodes(geom.datablocks.at(0).name, "_space_group_symop_ssg_operation_algebraic");
    }
};

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills a table, and the slot of the same
// name then runs once for each row, so the names and types in addColumn must match those in
// QFETCH.
class GeomCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void bondCells_data();
    void bondCells();
    void numberingRunsOn();
    void modulatedCells_data();
    void modulatedCells();
    void hbondCells_data();
    void hbondCells();
    void hbondEmptyColumns();
    void hbondUsedCodes();
    void loopRowsReadAsCifLoop_data();
    void loopRowsReadAsCifLoop();
    void longTablesReadAsRowByRow_data();
    void longTablesReadAsRowByRow();
};

void GeomCellsTest::bondCells_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("cells");
    const QString shaded = "<td width=\"30%\"  bgcolor=\"#e0e3ff\">";
    const QString shadedValue = "</td><td width=\"20%\" bgcolor=\"#e0e3ff\">";
    // Three cells against four in the supplementary case: O1---C1A is not flagged, so the preview
    // leaves it out. A row without a symmetry operation, such as C1A---C2, gets no anchor.
    QTest::newRow("preview keeps flagged rows")
        << QString()
        << QStringList{"<td width=\"30%\">O1---N1" + link(op655, "i") + "</td><td width=\"20%\">1.401 (2)</td>",
                       "<td width=\"30%\">N1---C1A" + link(op565, "ii") + "</td><td width=\"20%\">1.3</td>",
                       "<td width=\"30%\">C1A---C2</td><td width=\"20%\">1.54</td>"};
    // Here the unflagged row O1---C1A is present without a background colour, and the colour marks
    // the flagged ones on both of their cells.
    QTest::newRow("supplementary shades flagged rows")
        << "sup"
        << QStringList{shaded + "O1---N1" + link(op655, "i") + shadedValue + "1.401 (2)</td>",
                       "<td width=\"30%\">O1---C1A</td><td width=\"20%\">1.52 (3)</td>",
                       shaded + "N1---C1A" + link(op565, "ii") + shadedValue + "1.3</td>",
                       shaded + "C1A---C2" + shadedValue + "1.54</td>"};
    // The cells lose their width attributes, and C1A is replaced by its entry in the label hash.
    QTest::newRow("article markup uses display labels")
        << "SGML"
        << QStringList{"<td>O1---N1" + link(op655, "i") + "</td><td>1.401 (2)</td>",
                       "<td>N1---C1<i>A</i>" + link(op565, "ii") + "</td><td>1.3</td>",
                       "<td>C1<i>A</i>---C2</td><td>1.54</td>"};
}

void GeomCellsTest::bondCells()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, cells);
    TablesFixture f("geomtables.cif");
    QStringList codes;
    // The hash is passed in all three modes, yet the preview and supplementary cells expect plain
    // C1A. This guards against display labels leaking out of the SGML mode.
    QHash<QString, QString> labels{{"C1A", "C1<i>A</i>"}};
    QCOMPARE(f.geom.getGeomBondCells("xtal", &codes, mode, &labels), cells);
    // Operations are listed in the order in which rows first use them, so index 0 is numeral i and
    // index 1 is ii.
    QCOMPARE(codes, QStringList({op655, op565}));
}

// One code list over the four tables: numerals run on, a known operation
// keeps its numeral, and a second pass gives the same cells.
void GeomCellsTest::numberingRunsOn()
{
    TablesFixture f("geomtables.cif");
    QStringList codes;
    // The cells are dropped here; the call is made to put two operations in the list. The contacts
    // then reuse ii for their first row and add iii for the second.
    f.geom.getGeomBondCells("xtal", &codes, QString(), nullptr);
    const QStringList contacts = f.geom.getGeomContactCells("xtal", &codes, QString(), nullptr);
    QCOMPARE(contacts,
             QStringList({"<td width=\"30%\">O1...O1" + link(op565, "ii") + "</td><td width=\"20%\">3.10 (1)</td>",
                          "<td width=\"30%\">O1...N1" + link(op555, "iii") + "</td><td width=\"20%\">3.2</td>"}));
    QCOMPARE(
        f.geom.getGeomAngleCells("xtal", &codes, QString(), nullptr),
        QStringList("<td width=\"30%\">O1" + link(op655, "i") + "---N1---C1A</td><td width=\"20%\">109.5 (2)</td>"));
    QCOMPARE(f.geom.getGeomTorsionCells("xtal", &codes, QString(), nullptr),
             QStringList("<td width=\"30%\">O1---N1---C1A---C2</td><td width=\"20%\">&minus;179.5 (3)</td>"));
    // The angle reuses i and the torsion has no operation, so the count stays at what the contacts
    // left. Running the contacts again must neither add entries nor shift a numeral.
    QCOMPARE(codes.size(), 3);
    QCOMPARE(f.geom.getGeomContactCells("xtal", &codes, QString(), nullptr), contacts);
    QCOMPARE(codes.size(), 3);
}

void GeomCellsTest::modulatedCells_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("codeCount");
    const QString opFallback = "-x1+1, x2, -x3, x4+1/2";
    // Three value cells follow the atoms, tagged av, min and max by HTML comments. A missing value
    // keeps its cell with the tag alone, so later values stay under their headings. The values
    // keep the CIF form 1.745(3), with no space before the bracket.
    QTest::newRow("preview")
        << QString()
        << QStringList{"<td width=\"40%\">Mo1---O3</td><td width=\"20%\">1.745(3)<!-- av --></td>"
                       "<td width=\"20%\">1.702(4)<!-- min --></td><td width=\"20%\"><!-- max --></td>",
                       "<td width=\"40%\">Mo1---O5" + link(opFallback, "i") +
                           "</td><td width=\"20%\"><!-- av --></td><td width=\"20%\">1.80<!-- min "
                           "--></td><td width=\"20%\"><!-- max --></td>"}
        << 1;
    // Article markup has neither the tags nor the widths, but the empty cells remain for the same
    // alignment.
    QTest::newRow("article markup") << "SGML"
                                    << QStringList{"<td>Mo1---O3</td><td>1.745(3)</td><td>1.702(4)</td><td></td>",
                                                   "<td>Mo1---O5" + link(opFallback, "i") +
                                                       "</td><td></td><td>1.80</td><td></td>"}
                                    << 1;
}

// The row whose average, minimum and maximum are all missing shows nothing
// and numbers nothing: its operation 2_6555 must not reach the footnote.
void GeomCellsTest::modulatedCells()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, cells);
    QFETCH(int, codeCount);
    TablesFixture f("geommodulated.cif");
    QStringList codes;
    QCOMPARE(f.geom.getGeomBondCells("mod", &codes, mode, nullptr), cells);
    QCOMPARE(codes.size(), codeCount);
    // The code has three translation digits while the expected operation has four coordinates, x1
    // to x4. The cells are still built, and the log has to report the gap.
    QVERIFY(f.log().contains("2_655 has missing transformation codes"));
}

void GeomCellsTest::hbondCells_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("rows");
    const QString header = "<td><i>D</i>---H...<i>A</i></td><td><i>D</i>---H (\\%A)</td><td>H...<i>A</i> (\\%A)</td>"
                           "<td><i>D</i>...<i>A</i> (\\%A)</td><td><i>D</i>---H...<i>A</i> (\\%)</td>";
    // The test starts with three operations in the list, so the first row finds its own at index 1
    // and gets ii, while the last row's is new and becomes iv. Values stay as in the CIF: 2.013
    // and 160.4 are not rounded.
    QTest::newRow("comparison page: values as read")
        << QString()
        << QStringList{header,
                       "<td>N1---H1...O1" + link(op565, "ii") +
                           "</td><td>0.88</td><td>2.013</td><td>2.851(2)</td><td>160.4</td>",
                       "<td>C2---H2...O1" + link(op2555, "iv") +
                           "</td><td>0.95(2)</td><td>2.46(2)</td><td>3.31(3)</td><td>149(2)</td>"};
    // H1 rides on N1, H2 is refined: 2, 2, 4, 0 decimals against 4.
    QTest::newRow("supplementary rounds and keeps every row")
        << "sup"
        << QStringList{header,
                       "<td>N1---H1...O1" + link(op565, "ii") +
                           "</td><td>0.88</td><td>2.01</td><td>2.851 (2)</td><td>160</td>",
                       "<td>N1---H1...O1" + link(op655, "i") + "</td><td>0.88</td><td>2.2</td><td>3.0</td><td>150</td>",
                       "<td>C2---H2...O1" + link(op2555, "iv") +
                           "</td><td>0.95 (2)</td><td>2.46 (2)</td><td>3.31 (3)</td><td>149 (2)</td>"};
}

void GeomCellsTest::hbondCells()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, rows);
    TablesFixture f("geomtables.cif");
    QStringList codes{op655, op565, op555};
    QHash<QString, QString> labels;
    QList<CifAtomSite> sites;
    // The site list tells the builder which hydrogen atoms are refined, which the rounding depends
    // on, so it has to be filled before the call.
    QVERIFY(f.geom.getAtomSiteData("xtal", &sites));
    // The entry already present shows that the builder appends to the used list and does not clear
    // it. The new entries run parallel to the code list, one place further on: codes index 1 is
    // used index 2, and index 3 is index 4.
    QStringList used{"kept"};
    QCOMPARE(f.geom.getGeomHbondCells("xtal", &codes, mode, &labels, &sites, &used), rows);
    QCOMPARE(codes.size(), 4);
    QCOMPARE(used.first(), QString("kept"));
    QCOMPARE(used.mid(1).size(), 4);
    QCOMPARE(used.at(2), op565);
    QCOMPARE(used.at(4), op2555);
}

// A column without values is commented out where values are shown as read
// and left out where they are formatted; a row with D and A only is kept.
void GeomCellsTest::hbondEmptyColumns()
{
    // The D...A column does hold a 2, but in the row of C1, which has neither H nor A and is
    // dropped. The column therefore counts as empty. Inside the commented cells, a column missing
    // from the loop gives an empty cell, while a listed ? is shown as ?. The loop has no
    // publication flag, and its rows are shown all the same.
    GeomFixture f("data_h\nloop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\n"
                  "_geom_hbond_atom_site_label_A\n_geom_hbond_distance_DH\n_geom_hbond_distance_DA\n"
                  "N1 ? O1 0.9 ?\nO2 H2 ? 1.0 ?\nC1 ? ? 1 2\n");
    QStringList codes;
    QCOMPARE(f.geom.getGeomHbondCells("h", &codes, QString(), nullptr, nullptr, nullptr),
             QStringList({"<td><i>D</i>---H...<i>A</i></td><td><i>D</i>---H (\\%A)</td><!-- <td>H...<i>A</i> "
                          "(\\%A)</td> --><!-- <td><i>D</i>...<i>A</i> (\\%A)</td> --><!-- <td><i>D</i>---H...<i>A</i> "
                          "(\\%)</td> -->",
                          "<td>N1...O1</td><td>0.9</td><!-- <td></td> --><!-- <td>?</td> --><!-- <td></td> -->",
                          "<td>O2---H2</td><td>1.0</td><!-- <td></td> --><!-- <td>?</td> --><!-- <td></td> -->"}));
    QHash<QString, QString> labels;
    QList<CifAtomSite> sites;
    // The site list is empty but not null, and the mode is SGML; the result has two cells in each
    // row instead of five.
    QCOMPARE(f.geom.getGeomHbondCells("h", &codes, "SGML", &labels, &sites, nullptr),
             QStringList({"<td><i>D</i>---H...<i>A</i></td><td><i>D</i>---H (\\%A)</td>",
                          "<td>N1...O1</td><td>0.9</td>", "<td>O2---H2</td><td>1.0</td>"}));
}

// A code list of three of which the table uses the second, plus one new
// operation: four entries, the unused ones empty.
void GeomCellsTest::hbondUsedCodes()
{
    TablesFixture f("geomtables.cif");
    // The entries a and c match no operation of the table; they hold places 0 and 2, so the result
    // must keep the positions that the numerals refer to.
    QStringList codes{"a", op565, "c"};
    QStringList used;
    f.geom.getGeomHbondCells("xtal", &codes, QString(), nullptr, nullptr, &used);
    QCOMPARE(used, QStringList({QString(), op565, QString(), op2555}));

    // Without hydrogen bonds the builder returns no rows and must leave the used list alone,
    // although the code list passed in already has four entries.
    GeomFixture none("data_n\n_cell_length_a 5\n");
    QStringList untouched;
    QVERIFY(none.geom.getGeomHbondCells("n", &codes, QString(), nullptr, nullptr, &untouched).isEmpty());
    QVERIFY(untouched.isEmpty());
}

void GeomCellsTest::loopRowsReadAsCifLoop_data()
{
    QTest::addColumn<QString>("text");
    // The loop has seven columns, and its last line gives just two values, so the final row is
    // incomplete. The other rows vary the quoting: an empty string, blanks inside quotes, and a
    // label in a semicolon text field.
    QTest::newRow("names in capitals, quoted, empty and repeated columns")
        << "data_x\nloop_\n_GEOM_ANGLE_ATOM_SITE_LABEL_1\n_geom_angle_atom_site_label_2\n"
           "_geom_angle_atom_site_label_3\n_geom_angle_site_symmetry_3\n_geom_angle\n_geom_angle_publ_flag\n"
           "_geom_angle_publ_flag\nC1 C2 O1 2_655 109.5(2) y n\nC2 '' O1 . 110.5(3) Y yes\n"
           "' C1 ' \"C2\" O1 ? 111.5(3) yes y\n;\nC1\n;\nC2 O1 . 113(1) y y\nO1 C2\n";
    // Single items with no loop_ keyword have to be read like a loop of one row.
    QTest::newRow("one angle outside a loop")
        << "data_x\n_geom_angle_atom_site_label_1 C1\n_geom_angle_atom_site_label_2 C2\n"
           "_geom_angle_atom_site_label_3 C3\n_geom_angle 109.5(2)\n";
}

void GeomCellsTest::loopRowsReadAsCifLoop()
{
    // The rows the tables read are the loop's rows as CifLoop reads them:
    // the values as listed, an empty one as ".", the names in any case.
    QFETCH(QString, text);
    GeomFixture f(text);
    const GeomKind &kind = GeomKind::angle();
    // CifLoop serves as the reference. The item is looked up by the value column's name, and both
    // readers get the same column list, so the rows can be compared directly.
    const CifDataItem item = f.geom.getCifData("x", kind.valueName, QString(), QString(), 1, 1, cifCore::tableLoopMode);
    const QList<QStringList> expected = CifLoop(item, QString()).getRows(kind.columns(false), QStringList(), 0);
    // Two empty lists would compare equal, so this makes sure that the comparison has rows to work
    // on.
    QVERIFY(!expected.isEmpty());
    QList<QStringList> rows;
    QVERIFY(f.geom.geomLoopRows(kind, "x", false, &rows));
    QCOMPARE(rows, expected);
}

void GeomCellsTest::longTablesReadAsRowByRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mode");
    QTest::newRow("angles, preview") << "angle" << QString();
    QTest::newRow("angles, supplementary") << "angle"
                                           << "sup";
    QTest::newRow("angles, article markup") << "angle"
                                            << "SGML";
    QTest::newRow("torsions, supplementary") << "torsion"
                                             << "sup";
}

// A loop long enough to be written in ranges side by side gives the cells,
// operation numerals and log that building its rows one by one gives:
// hidden rows, shaded ones, escaped labels, operations first met far down
// the loop, an unknown code reported at each row that names it.
void GeomCellsTest::longTablesReadAsRowByRow()
{
    QFETCH(QString, kind);
    QFETCH(QString, mode);
    const GeomKind &geomKind = kind == QLatin1String("angle") ? GeomKind::angle() : GeomKind::torsion();
    const int rowCount = 12000;
    // The header lists the columns in the order of the kind, and the row built below has to follow
    // it: labels, one code per atom, the value, the flag. For an angle that makes 3 + 3 + 1 + 1 =
    // 8 values. The operations loop ends at 3, which leaves 9_555 unknown.
    QString text = "data_x\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n"
                   "1 'x, y, z'\n2 '-x+1/2, y+1/2, -z+1/2'\n3 '-x, -y, -z'\nloop_\n" +
                   geomKind.columns(false).join(QLatin1Char('\n')) + "\n";
    const char *const flags[] = {"yes", "no", "Y", "YES", "n", "y", "."};
    int unknown = 0;
    for (int i = 0; i < rowCount; ++i) {
        QStringList row;
        for (int k = 0; k < geomKind.atoms; ++k)
            row << (k == 1 ? "N" : "C") + QString::number((i * 7 + k * 3) % 101);
        // Rows 999, 1999 and so on lose their first label, so they are read but give no cell in
        // any mode.
        if (i % 1000 == 999)
            row[0] = QStringLiteral("?");
        if (i % 1500 == 20)
            row[2] = QStringLiteral("C&<b");
        for (int k = 0; k < geomKind.atoms; ++k) {
            // The first atom can have 2_655 from row 3050 on, and the second 3_565 from row 9300
            // on, so new operations turn up late in the loop. Where a row number fits both 50 and
            // 77, as 3850 does, 2_655 wins over 9_555.
            QString code = QStringLiteral(".");
            if (k == 0 && i > 3000 && i % 50 == 0)
                code = QStringLiteral("2_655");
            else if (k == 0 && i % 77 == 0)
                code = QStringLiteral("9_555");
            else if (k == 1)
                code = i > 9000 && i % 300 == 0 ? QStringLiteral("3_565") : QStringLiteral("1_555");
            row << code;
        }
        // Row 10, for example, gives -110.010(11). The sign, the padded decimals and uncertainties
        // from 1 to 19 exercise the number formatting.
        row << (i % 5 == 0 ? "-" : "") + QString::number(100 + i % 80) + "." +
                   QString::number(i % 1000).rightJustified(3, QLatin1Char('0')) + "(" + QString::number(1 + i % 19) +
                   ")";
        row << QLatin1String(flags[i % 7]);
        text += row.join(QLatin1Char(' ')) + "\n";
    }
    GeomFixture f(text);
    f.geom.getSymCodes(f.loop("_symmetry_equiv_pos_as_xyz"));
    QList<QStringList> rows;
    QVERIFY(f.geom.geomLoopRows(geomKind, "x", false, &rows));
    // Rows without a first label are still counted here; they are left out later, when cells are
    // built.
    QCOMPARE(rows.size(), rowCount);

    // Row by row, as an edit of one row rebuilds its cell.
    QStringList expected;
    QStringList expectedCodes;
    for (const QStringList &row : qAsConst(rows)) {
        const bool flagged = f.geom.geomRowFlagged(geomKind, row);
        // Skipping comes before the operations are looked up, so a hidden row neither takes a
        // numeral nor writes to the log. Moving the lookup up would change both.
        if (geomKind.labelMissing(row) || (!flagged && mode != QLatin1String("sup")))
            continue;
        QStringList operations;
        for (int k = 0; k < geomKind.atoms; ++k) {
            operations << f.geom.rowOperation(row.at(geomKind.codeColumn(k)), false);
            unknown += row.at(geomKind.codeColumn(k)) == QLatin1String("9_555") ? 1 : 0;
        }
        // This call adds new operations to expectedCodes, so the rows must be visited in loop
        // order for the numerals to be right.
        const QString atoms =
            f.geom.geomAtomsPart(geomKind, row, operations, &expectedCodes, mode == QLatin1String("SGML"), nullptr);
        expected << f.geom.geomPlainCell(geomKind, row, atoms, flagged, mode);
    }
    QVERIFY(unknown > 0);
    // The text is kept before the table builder runs on the same fixture, because the log goes on
    // growing and the builder must add the same messages once more.
    const QString logged = f.log();

    QStringList codes;
    const QStringList cells = kind == QLatin1String("angle") ? f.geom.getGeomAngleCells("x", &codes, mode, nullptr)
                                                             : f.geom.getGeomTorsionCells("x", &codes, mode, nullptr);
    QCOMPARE(cells.size(), expected.size());
    // Comparing cell by cell names the first differing index and both texts, which is easier to
    // use than a failed comparison of thousands of strings.
    for (int index = 0; index < cells.size(); ++index) {
        if (cells.at(index) != expected.at(index))
            QFAIL(qPrintable(QString("cell %1: %2 instead of %3").arg(index).arg(cells.at(index), expected.at(index))));
    }
    QCOMPARE(codes, expectedCodes);
    // The two entries are the operations of 2_655 and 3_565. The codes 1_555 and the dot take no
    // numeral, nor does the unknown 9_555.
    QCOMPARE(codes.size(), 2);
    QCOMPARE(f.log().count(QLatin1String("9_555")), 2 * logged.count(QLatin1String("9_555")));
    QCOMPARE(logged.count(QLatin1String("9_555")), unknown);
}

KESTROW_TEST(GeomCellsTest)
#include "geomcellstest.moc"
