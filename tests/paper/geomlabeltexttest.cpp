/*
 * Checks that atom labels with a part marker, such as "N1^a", are set correctly in the geometry
 * tables and still find their atom site. PartLabels loads a disordered structure and hands out the
 * CIF text of a table by name; labelsSetAlone then converts that text to HTML or SGML rows and
 * looks at the labels and at whether the markers pair. partMarkerNamesItsSite instead builds a
 * small block for each marker and compares the rounded values. The operations and atom sites have
 * to be loaded before the tables are built.
 */
#include "geomfixture.h"

#include <QFile>
#include <QRegExp>
#include <QTest>

namespace
{

// A disordered structure whose geometry loops mark the atoms of each part
// ("N1^a", "H1'^b"), with the layer's operations and atom sites loaded as
// the table builders load them.
struct PartLabels : GeomFixture {
    // fixtureText is static because it is called for the base class argument, before the members
    // of this struct exist. By the time the body runs, the block name and the containers declared
    // further down are initialised, so they can be used here.
    PartLabels() : GeomFixture(fixtureText())
    {
        geom.getSymCodes(loop("_space_group_symop_operation_xyz"));
        geom.getAtomSiteData(block, &sites);
        // The map from raw label to its HTML form is what the cell builders take as their label
        // argument. qAsConst keeps the loop from detaching the shared list.
        for (const CifAtomSite &site : qAsConst(sites))
            labels.insert(site.label, site.htmlLabel);
    }

    static QString fixtureText()
    {
        QFile file(testrunner::ownFixture(QStringLiteral("app/partlabels.cif")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The CIF text of one of the tables, as its builder hands it on.
    QString table(const QString &name)
    {
        // The list builders take a loop, the cell builders a block name and return a list of
        // strings that is joined here. A name that matches none of the branches falls through to
        // the anchored hydrogen-bond cells, so a misspelt row name would quietly test that table.
        if (name == "bond list")
            return geom.getBonds(loop("_geom_bond_atom_site_label_1"), QString());
        if (name == "angle list")
            return geom.getAngles(loop("_geom_angle_atom_site_label_1"), QString());
        if (name == "hydrogen-bond list")
            return geom.getHbonds(loop("_geom_hbond_atom_site_label_D"), block, QString());
        if (name == "contact cells")
            return geom.getGeomContactCells(block, &codes, QString(), &labels).join(QString());
        if (name == "hydrogen-bond cells")
            return geom.getGeomHbondCells(block, &codes, QString(), &labels, &sites, nullptr).join(QString());
        // The same builder as above; only the third argument, the output mode, tells the plain,
        // supplementary and article cells apart.
        if (name == "supplementary hydrogen-bond cells")
            return geom.getGeomHbondCells(block, &codes, "sup", &labels, &sites, nullptr).join(QString());
        if (name == "article hydrogen-bond cells")
            return geom.getGeomHbondCells(block, &codes, "SGML", &labels, &sites, nullptr).join(QString());
        if (name == "anchored torsion cells")
            return geom.getGeomTorsionCellsTagged(block, &codes, QString(), &labels, 0, nullptr, nullptr, nullptr)
                .join(QString());
        return geom
            .getGeomHbondCellsTagged(block, &codes, "round", &labels, &sites, nullptr, 0, nullptr, nullptr, nullptr)
            .join(QString());
    }

    const QString block = QStringLiteral("ab1234");
    QList<CifAtomSite> sites;
    QHash<QString, QString> labels;
    QStringList codes;
};

// Shown form of N1^a---H1^a...Cl1: each marker is raised by itself, the three hyphens become a
// long dash and each full stop a centred dot. The rows add whatever follows the labels in their
// own table.
const QString hbondCell = QStringLiteral("N1<sup>a</sup>&#8212;H1<sup>a</sup>&#183;&#183;&#183;Cl1");

} // namespace

class GeomLabelTextTest : public QObject
{
    Q_OBJECT

private slots:
    void labelsSetAlone_data();
    void labelsSetAlone();
    void partMarkerNamesItsSite_data();
    void partMarkerNamesItsSite();
};

// Each label of a cell is its own CIF text: the part marker of "N1^a" is a
// superscript that ends with the label, whichever table shows it, and the
// table's markers all pair.
void GeomLabelTextTest::labelsSetAlone_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("shown");
    // A caret both opens and closes a superscript in CIF text. Converted as one string,
    // "N1^a---C3^a" would pair the two carets and raise "a---C3". Each expected text therefore
    // runs past the last label, to prove that the superscript ended with it.
    QTest::newRow("bond list") << "bond list"
                               << "N1<sup>a</sup>&#8212;C3<sup>a</sup></td>";
    QTest::newRow("angle list") << "angle list"
                                << "C3<sup>a</sup>&#8212;N1<sup>a</sup>&#8212;H1<sup>a</sup></td>";
    QTest::newRow("hydrogen-bond list") << "hydrogen-bond list" << hbondCell + "<A href=";
    QTest::newRow("contact cells") << "contact cells"
                                   << "N1<sup>a</sup>&#183;&#183;&#183;Cl1<A name=";
    QTest::newRow("hydrogen-bond cells") << "hydrogen-bond cells" << hbondCell + "<A name=";
    QTest::newRow("supplementary hydrogen-bond cells") << "supplementary hydrogen-bond cells" << hbondCell + "<A name=";
    // The article form has entry cells and a named dash entity in place of the numeric one.
    QTest::newRow("article hydrogen-bond cells") << "article hydrogen-bond cells"
                                                 << "<entry>N1<sup>a</sup>&mdash;H1<sup>a</sup>";
    QTest::newRow("anchored torsion cells")
        << "anchored torsion cells"
        << "\">H3B<sup>a</sup>&#8212;C3<sup>a</sup>&#8212;N1<sup>a</sup>&#8212;H1<sup>a</sup></A>";
    QTest::newRow("anchored hydrogen-bond cells") << "anchored hydrogen-bond cells"
                                                  << "\">" + hbondCell + "<!-- sc -->";
}

void GeomLabelTextTest::labelsSetAlone()
{
    QFETCH(QString, table);
    QFETCH(QString, shown);
    PartLabels f;
    QString text = f.table(table);
    QVERIFY(!text.isEmpty());
    // The converters report unpaired markers through this flag, so it starts as true and has to
    // stay so.
    bool paired = true;
    if (table.startsWith("article")) {
        // The builder still writes td cells in this mode, so they are renamed to entry before the
        // row converter sees them.
        text.replace("<td>", "<entry>").replace("</td>", "</entry>");
        text = f.geom.ciftosgmlTableRows(text, &paired, true);
    } else {
        text = f.geom.cifToHtmStr(text, QString(), &paired);
    }
    QVERIFY2(text.contains(shown), qPrintable(text));
    QVERIFY2(paired, qPrintable(text));
}

// A hydrogen's values are rounded by its site, found under the label with
// its part marker as under the plain label: a riding H3B^a to whole
// degrees, a refined H1^a to its own precision.
void GeomLabelTextTest::partMarkerNamesItsSite_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("hydrogen");
    // Three tables by two hydrogens give six rows. QTest turns the character pointers into QString
    // values, which is what the columns were declared to hold.
    for (const char *table :
         {"hydrogen-bond list", "supplementary hydrogen-bond cells", "anchored hydrogen-bond cells"}) {
        for (const char *hydrogen : {"H3B", "H1"})
            QTest::newRow(QByteArray(table) + ", " + hydrogen) << table << hydrogen;
    }
}

void GeomLabelTextTest::partMarkerNamesItsSite()
{
    QFETCH(QString, table);
    QFETCH(QString, hydrogen);
    // Returns the four values of a one-row hydrogen-bond table whose donor and hydrogen labels
    // carry the marker. The atom sites keep their plain labels, so with "^a" the row says H1^a and
    // the site says H1; the site is found only if the marker is ignored.
    const auto values = [&](const QString &marker) {
        // Each hydrogen goes with its own parent, H1 with N1 and H3B with C3. H3B is flagged as
        // calculated and riding, H1 as taken from the difference map, and that decides the
        // rounding.
        const QString donor = hydrogen == "H1" ? "N1" : "C3";
        GeomFixture f("data_h\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_calc_flag\n"
                      "_atom_site_refinement_flags_posn\nN1 N d .\nC3 C d .\nO1 O d .\nH1 H d .\nH3B H calc R\n"
                      "loop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\n"
                      "_geom_hbond_atom_site_label_A\n_geom_hbond_distance_DH\n_geom_hbond_distance_HA\n"
                      "_geom_hbond_distance_DA\n_geom_hbond_angle_DHA\n" +
                      donor + marker + " " + hydrogen + marker + " O1 0.872(15) 2.449(16) 3.269(8) 170.9(13)\n");
        QList<CifAtomSite> sites;
        f.geom.getAtomSiteData("h", &sites);
        QHash<QString, QString> labels;
        QStringList codes;
        if (table == "hydrogen-bond list") {
            // The list builder keeps its rows as records, so the values are read from there.
            // value(0) gives a default record if no row was stored, which then fails as a
            // comparison and not as an assertion.
            f.geom.getHbonds(f.loop("_geom_hbond_atom_site_label_D"), "h", "sup");
            const Cifhydrogenbond bond = f.geom.hbondList.value(0);
            return QStringList{bond.distanceDH, bond.distanceHA, bond.distanceDA, bond.angleDHA};
        }
        const QStringList rows = table.startsWith("anchored")
                                     ? f.geom.getGeomHbondCellsTagged("h", &codes, "round", &labels, &sites, nullptr, 0,
                                                                      nullptr, nullptr, nullptr)
                                     : f.geom.getGeomHbondCells("h", &codes, "sup", &labels, &sites, nullptr);
        // The value cells, without the anchors that name the row.
        return rows.value(1).section("</td>", 1).remove(QRegExp("<a name=\"[^\"]*\">")).split("</td>");
    };
    const QStringList plain = values(QString());
    // Both the open and the closed form of the marker must match. Equality alone would also hold
    // if no site were ever found, so the last check ties the values to the hydrogen: 170.9
    // survives for H1 and is rounded away for H3B.
    QCOMPARE(values("^a"), plain);
    QCOMPARE(values("^a^"), plain);
    // The values are those of the site's own rounding.
    QCOMPARE(plain.join(" ").contains("170.9"), hydrogen == "H1");
}

KESTROW_TEST(GeomLabelTextTest)
#include "geomlabeltexttest.moc"
