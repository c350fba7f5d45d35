/*
 * Checks the geometry section that getGeometryTables builds for one data block: coordinates and
 * displacement parameters, then bonds, contacts, angles and torsions, with hydrogen bonds last.
 * HTML comments mark the boundaries of the parts, and the tests find their way by these markers.
 * The journal string picks the listing: "C" gives selected parameters, "C+" the supplementary
 * listing with coordinates. Small CIF texts pin down captions, log messages and the choice of
 * symmetry loop, and a last test runs whole CIFs through both listings.
 */
#include "geomfixture.h"

#include "core/corefixture.h"

#include "common/cifblock.h"

#include <QDir>
#include <QTest>

namespace
{

// The markers are written even when there is nothing between them, so code that looks for a part
// can rely on finding its boundaries.
const QString emptySection = "<!-- endcoord --><!-- endadp --><!-- startgeom --><!-- bonds --><!-- contacts -->"
                             "<!-- angles --><!-- torsions --><!-- symcodes --><!-- endgeom --><br>";

// Only the name is set, because the tables are looked up in the document by block name; it must
// equal the text after "data_" in the fixture.
Cifblock blockNamed(const QString &name)
{
    Cifblock block;
    block.name = name;
    return block;
}

// Builds a loop with a single row; the row needs exactly one value for each name, or the CIF loop
// is malformed. "_geom_bond_" and "distance" join to "_geom_bond_distance".
QString loopText(const QString &category, const QStringList &names, const QString &row)
{
    QString text = "loop_\n";
    for (const QString &name : names)
        text += category + name + "\n";
    return text + row + "\n";
}

// The publication flag is yes here and in the loops below, so the row qualifies for the listing of
// selected parameters.
const QString bonds =
    loopText("_geom_bond_", {"atom_site_label_1", "atom_site_label_2", "distance", "publ_flag"}, "C1 C2 1.5 yes");
const QString contacts =
    loopText("_geom_contact_", {"atom_site_label_1", "atom_site_label_2", "distance", "publ_flag"}, "C1 C3 3.5 yes");
const QString angles = loopText(
    "_geom_angle_", {"atom_site_label_1", "atom_site_label_2", "atom_site_label_3", "publ_flag"}, "C1 C2 C3 yes");
const QString torsions = loopText(
    "_geom_torsion_", {"atom_site_label_1", "atom_site_label_2", "atom_site_label_3", "atom_site_label_4", "publ_flag"},
    "C1 C2 C3 C4 yes");

} // namespace

class GeomSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyBlock_data();
    void emptyBlock();
    void captionUnits_data();
    void captionUnits();
    void supplementaryFixture();
    void operationsLoopChoice();
    void hydrogenBondsAlone();
    void realCifs_data();
    void realCifs();
};

void GeomSectionTest::emptyBlock_data()
{
    QTest::addColumn<QString>("journal");
    for (const char *journal : {"C", "C-", "C-+", ""})
        QTest::newRow(journal) << journal;
}

void GeomSectionTest::emptyBlock()
{
    QFETCH(QString, journal);
    GeomFixture f("data_a\n_cell_length_a 5\n");
    QCOMPARE(f.geom.getGeometryTables(blockNamed("a"), journal), emptySection);
    // A block without geometry is an ordinary case for these journals and leaves no message in the
    // log.
    QVERIFY(f.log().isEmpty());
}

// The caption names just the units its tables need, in CIF markup: \%A is the ångström, for bonds
// and contacts, and \% the degree, for angles and torsions. When both occur, the length comes
// first.
void GeomSectionTest::captionUnits_data()
{
    QTest::addColumn<QString>("loops");
    QTest::addColumn<QString>("unit");
    QTest::newRow("bonds only") << bonds << " (\\%A)";
    QTest::newRow("torsions only") << torsions << " (\\%)";
    QTest::newRow("contacts and angles") << contacts + angles << " (\\%A, \\%)";
}

void GeomSectionTest::captionUnits()
{
    QFETCH(QString, loops);
    QFETCH(QString, unit);
    GeomFixture f("data_a\n" + loops);
    const QString section = f.geom.getGeometryTables(blockNamed("a"), "C");
    // The caption links to _geom_bond_distance whichever loops are present, even for torsions
    // alone, and it stands ahead of the startgeom marker.
    QVERIFY2(section.startsWith("<!-- endcoord --><!-- endadp --><br><br><table><tr ><td><A href=\"a "
                                "_geom_bond_distance\"><!-- tnum -->Selected geometric parameters" +
                                unit + "</A></td></tr></table><!-- startgeom --><!-- bonds -->"),
             qPrintable(section));
}

void GeomSectionTest::supplementaryFixture()
{
    GeomFixture f(paperFixture("structure.cif"));
    for (const char *journal : {"C+", "C+-"}) {
        const QString section = f.geom.getGeometryTables(f.geom.datablocks.at(0), journal);
        QVERIFY(section.startsWith("<table><tr ><td><A href=\"xtal _atom_site_label\">Fractional"));
        const int endCoord = section.indexOf("<!-- endcoord -->");
        QVERIFY(section.indexOf("<!-- coord -->") < endCoord);
        QVERIFY(section.indexOf("<!-- adp -->") > endCoord);
        QVERIFY(section.indexOf("<!-- adp -->") < section.indexOf("<!-- endadp -->"));
        QVERIFY(section.contains("<!-- tnum -->Geometric parameters (\\%A, \\%)</A>"));
        QVERIFY(section.contains("Hydrogen-bond geometry"));
    }
    // Read after both listings were built from the same fixture, so these are the sizes the last
    // call leaves behind; lists that grew with each call would fail here.
    QCOMPARE(f.geom.atomSiteList.size(), 6);
    QCOMPARE(f.geom.symCodeList.size(), 3);

    // Without anisotropic parameters the supplementary section says so.
    GeomFixture plain("data_p\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n");
    const QString section = plain.geom.getGeometryTables(blockNamed("p"), "C+");
    QVERIFY(section.contains("<!-- endcoord --><!-- endadp -->"));
    QVERIFY(plain.log().contains("No _atom_site_aniso data in datablock p?"));
    // Made again, as at each key typed into the block's loops, the section
    // does not say it again while the log shows it.
    Cifblock block = blockNamed("p");
    // The parts are returned through pointers, so the strings must outlive the call. With the call
    // above, the two in the loop and the one after it, the section is built four times, yet the
    // message may appear once.
    QString geometry;
    QString hbonds;
    QString coordinates;
    for (int again = 0; again < 2; ++again)
        plain.geom.getGeometryTableParts("C+", &block, &geometry, &hbonds, &coordinates);
    plain.geom.getGeometryTables(blockNamed("p"), "C+");
    QCOMPARE(plain.log().count("No _atom_site_aniso data in datablock p?"), 1);

    // The block's name goes into the log's HTML as text.
    GeomFixture marked("data_p<b>x\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n");
    marked.geom.getGeometryTables(blockNamed("p<b>x"), "C+");
    QVERIFY(marked.log().contains("No _atom_site_aniso data in datablock p&lt;b&gt;x?"));
    QVERIFY(!marked.log().contains("<b>"));
}

void GeomSectionTest::operationsLoopChoice()
{
    const QString symop = "loop_\n_space_group_symop_operation_xyz\nx,y,z\n-x,-y,-z\n";
    GeomFixture symopOnly("data_a\n" + symop);
    symopOnly.geom.getGeometryTables(blockNamed("a"), "C");
    QCOMPARE(symopOnly.geom.symCodeList.size(), 2);

    // Both loops are present, with two operations and one. A single entry shows that
    // _symmetry_equiv_pos_as_xyz wins although it comes later in the text, and that the loops are
    // not merged, which would give three.
    GeomFixture both("data_a\n" + symop + "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n");
    both.geom.getGeometryTables(blockNamed("a"), "C");
    QCOMPARE(both.geom.symCodeList.size(), 1);
}

void GeomSectionTest::hydrogenBondsAlone()
{
    GeomFixture f("data_h\nloop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\n"
                  "_geom_hbond_atom_site_label_A\nN1 H1 O1\n");
    const QString section = f.geom.getGeometryTables(blockNamed("h"), "C");
    // The hydrogen-bond table follows the complete empty section, outside the startgeom and
    // endgeom markers. Donor, hydrogen and acceptor labels are enough to get it; the loop has no
    // distances.
    QVERIFY(section.startsWith(emptySection + "<br><br><table><tr ><td><A href=\"h _geom_hbond_atom_site_label_D\">"));
    QVERIFY(section.endsWith("<!-- endhbonds -->"));
}

void GeomSectionTest::realCifs_data()
{
    addSharedCifRows();
    QTest::newRow("own superspace fixture") << testrunner::ownFixture("paper/modulated5d.cif");
}

// The section of every structure block of real CIFs, in both listings, is
// built with its markers in order, a table for every geometry loop that has
// rows (thousands of rows included), and every symmetry code numbered, no
// superspace variable run together with a translation ("x41/2").
void GeomSectionTest::realCifs()
{
    QFETCH(QString, fileName);
    if (fileName.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    GeomFixture f(QString::fromUtf8(fixtureBytes(fileName)));
    // The list starts with a number n followed by n more entries, and anything beyond these n + 1
    // is row data. With n = 4, five entries mean no rows. An empty list reads as n = 0 and also
    // counts as having none.
    const auto loopHasRows = [&f](const QString &block, const QString &name) {
        const QStringList list = f.geom.findDatavalueLoop(name, f.geom.findDataname(block, name), 0);
        return list.size() > list.value(0).toInt() + 1;
    };
    for (const Cifblock &block : qAsConst(f.geom.datablocks)) {
        if (!block.structure)
            continue;
        for (const char *journal : {"C", "C+"}) {
            const QString section = f.geom.getGeometryTables(block, journal);
            const char *const markers[] = {"<!-- endcoord -->", "<!-- endadp -->", "<!-- startgeom -->",
                                           "<!-- bonds -->",    "<!-- contacts -->", "<!-- angles -->",
                                           "<!-- torsions -->", "<!-- symcodes -->", "<!-- endgeom -->"};
            QList<int> positions;
            for (const char *marker : markers) {
                // Each search starts just past the previous marker, so a marker that is missing or
                // out of order gives -1 and fails the check below.
                const int position = section.indexOf(marker, positions.isEmpty() ? 0 : positions.last() + 1);
                QVERIFY2(position > (positions.isEmpty() ? -1 : positions.last()), marker);
                positions << position;
            }
            QVERIFY(!section.contains("EMPTY"));
            // The supplementary listing lists every row of a loop.
            if (QLatin1String(journal) == QLatin1String("C+")) {
                const char *const loops[] = {"_geom_bond_atom_site_label_1", "_geom_contact_atom_site_label_1",
                                             "_geom_angle_atom_site_label_1", "_geom_torsion_atom_site_label_1"};
                // Marker 3 is the one for bonds, so kind 0 looks between markers 3 and 4, and kind
                // 3 between torsions and symcodes. If the next marker starts right where this one
                // ends, nothing was written for that loop.
                for (int kind = 0; kind < 4; ++kind) {
                    const int start = positions.at(3 + kind) + QString(markers[3 + kind]).size();
                    QVERIFY2(!loopHasRows(block.name, loops[kind]) || positions.at(4 + kind) > start,
                             qPrintable(block.name + QLatin1Char(' ') + loops[kind]));
                }
            }
            // Numbering works on the finished HTML, so it comes after the marker checks; no
            // symmetry link of the form below may still show a plain "i".
            const QString numbered = f.geom.numsymcodesOld(section);
            QVERIFY(!numbered.contains(QRegExp("<A href=\"symop _code\\d*_[^\"]*\">i</a>")));
            // Matches a variable followed by two or more digits and a slash, as in "x41/2"; the
            // correct "x4+1/2" does not match because the plus sign breaks the digits.
            QVERIFY(!numbered.contains(QRegExp("[xyz]\\d+\\d/\\d")));
        }
    }
}

KESTROW_TEST(GeomSectionTest)
#include "geomsectiontest.moc"
