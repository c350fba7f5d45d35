/*
 * Checks how cifParser turns bond and atom-site loops into bonds, fragments and groups of partly
 * occupied sites, written out as script arrays. Loops are flat string lists, the form in which a
 * parsed CIF block also holds them. Each row of groups goes through both processAtomicCoordinates,
 * for one site loop, and atomGroupScript, for a whole block, and the two must agree. isBond and
 * the graph functions are tested alone on short tables.
 */
#include "testrunner.h"
#include "reader/zcifparser.h"
#include "reader/zcifreport.h"
#include "trovauthors/cifparser.h"

#include <QFile>
#include <QTextStream>

#include <QTest>

namespace {

// A list form: the count, the names, the values row by row.
QStringList loop(const QStringList &names, const QStringList &values)
{
    // The leading count tells names from values: three bond names and six values make 1 + 3 + 6 =
    // 10 entries, which is two bonds.
    return QStringList{QString::number(names.size())} + names + values;
}

// Each site row below needs eight values in this order; one left out would shift all the rows
// after it.
const QStringList siteNames = {"_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x",
                               "_atom_site_fract_y", "_atom_site_fract_z", "_atom_site_occupancy",
                               "_atom_site_disorder_assembly", "_atom_site_disorder_group"};
const QStringList bondNames = {"_geom_bond_atom_site_label_1", "_geom_bond_atom_site_label_2",
                               "_geom_bond_distance"};

} // namespace

// The bond graph over a bond loop, and the atom-site groups written as
// script data.
class AtomGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    // The limit of 0.7 is itself no bond. An uncertainty in brackets is ignored, so 0.700(5)
    // counts as 0.7, and text that is not a number is no bond.
    void isBond_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("bond");
        QTest::newRow("0.7") << "0.7" << false;
        QTest::newRow("0.700(5)") << "0.700(5)" << false;
        QTest::newRow("0.71") << "0.71" << true;
        QTest::newRow("1.54(2)") << "1.54(2)" << true;
        QTest::newRow("?") << "?" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isBond()
    {
        QFETCH(QString, distance);
        QFETCH(bool, bond);
        QCOMPARE(cifParser::isBond(distance), bond);
    }

    void fragmentsAndEnvironments()
    {
        // This is the chain c1-A-B-C-D-X1 in mixed order and direction, with A-B given twice, so
        // both columns must be followed and no label repeated.
        const cifParser::BondTable chain = {{"C", "D", "1.5"}, {"B", "C", "1.5"}, {"A", "B", "1.5(1)"},
                                            {"B", "A", "1.5"}, {"D", "X1", "1.5"}, {"c1", "A", "1.5"}};
        QCOMPARE(cifParser::getConnectedGroup("A", &chain, {}, false), QStringList({"A", "B", "C", "D", "X1", "c1"}));
        // An include list confines the fragment; the start is always in it.
        QCOMPARE(cifParser::getConnectedGroup("A", &chain, {"B", "C"}, false), QStringList({"A", "B", "C"}));
        // With true the list names labels to leave out: A has the neighbours B and c1, and c1
        // goes.
        QCOMPARE(cifParser::getAtomConnectivity("A", &chain, {"c1"}, true), QStringList({"B"}));
        // Neighbours within the group do not count, which leaves A beside B and D beside C.
        QCOMPARE(cifParser::getConnectionEnvironment({"B", "C"}, &chain), QStringList({"A", "D"}));
        // Labels are case-sensitive: C1 is not c1 and has no neighbours.
        QCOMPARE(cifParser::getAtomConnectivity("C1", &chain, {}, false), QStringList());
        const cifParser::BondTable none;
        QCOMPARE(cifParser::getConnectedGroup("A", &none, {}, false), QStringList({"A"}));
        // Without bonds both environments are empty, and two empty ones count as equal.
        QVERIFY(cifParser::compareConnectionEnvironments({"A"}, {"B"}, &none));
    }

    void groups_data()
    {
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<QStringList>("bonds");
        QTest::addColumn<QString>("script");
        QTest::newRow("two metals on one site")
            << QStringList{"Fe1", "Fe", "0.1", "0.2", "0.3", "0.6", ".", ".", "Co1", "Co", "0.1", "0.2", "0.3", "0.4(1)",
                           ".", ".", "O1", "O", "0.5", "0.5", "0.5", "1.000(2)", ".", "."}
            << QStringList() << "subGrps[0]=[\"Fe1\",\"Co1\"];\n";
        // C lies 0.00009 away from the others in z and still shares their position. B and C also
        // appear as a second group, so a site can be in more than one.
        QTest::newRow("three sites at one position")
            << QStringList{"A", "C", "0", "0", "0", "0.2", ".", ".", "B", "C", "0", "0", "0", "0.5", ".", ".",
                           "C", "C", "0", "0", "0.00009", "0.3", ".", "."}
            << QStringList() << "subGrps[0]=[\"C\",\"A\",\"B\"];\nsubGrps[1]=[\"B\",\"C\"];\n";
        // Positions are compared as written, not modulo the cell: x = 0, 1 and 2 give three
        // separate pairs.
        QTest::newRow("equal pairs take their leader in turn")
            << QStringList{"A1", "Fe", "0", "0", "0", "0.5", ".", ".", "B1", "Co", "0", "0", "0", "0.5", ".", ".",
                           "A2", "Fe", "1", "0", "0", "0.5", ".", ".", "B2", "Co", "1", "0", "0", "0.5", ".", ".",
                           "A3", "Fe", "2", "0", "0", "0.5", ".", ".", "B3", "Co", "2", "0", "0", "0.5", ".", "."}
            << QStringList()
            << "subGrps[0]=[\"A1\",\"B1\"];\nsubGrps[1]=[\"B2\",\"A2\"];\nsubGrps[2]=[\"A3\",\"B3\"];\n";
        // H1 has the group -1 and is left out, though it belongs to the same assembly.
        QTest::newRow("flagged disorder assembly")
            << QStringList{"C1a", "C", "0.1", "0", "0", "0.6", "A", "1", "C2a", "C", "0.2", "0", "0", "0.6", "A", "1",
                           "C1b", "C", "0.3", "0", "0", "0.4", "A", "2", "C2b", "C", "0.4", "0", "0", "0.4", "A", "2",
                           "H1", "H", "0.5", "0", "0", "0.5", "A", "-1"}
            << QStringList() << "flaggedGrps[0]=[[\"C2a\",\"C1a\"],[\"C2b\",\"C1b\"]];\n";
        // The bonds name C1 once first and once second, and both count. The two arrays run in
        // step: O1b goes with 0.4, O1a with 0.6.
        QTest::newRow("fragments on the same ring atom")
            << QStringList{"C1", "C", "0", "0", "0", "1", ".", ".", "O1a", "O", "0.1", "0", "0", "0.6", ".", ".",
                           "O1b", "O", "0.2", "0", "0", "0.4", ".", "."}
            << loop(bondNames, {"C1", "O1a", "1.43(2)", "O1b", "C1", "1.41"})
            << "pocGrps[0]=[[\"O1b\"],[\"O1a\"]];\npocGrpOccs[0]=[0.4,0.6];\n";
        // Labels reach a page's script: quotes are escaped, characters stay.
        QTest::newRow("labels as script strings")
            << QStringList{QString::fromUtf8("O\xce\x94\"1"), "O", "0", "0", "0", "0.333333333", ".", ".",
                           "C1", "C", "0.5", "0", "0", "1", ".", "."}
            << loop(bondNames, {"C1", "C1", "1.5"})
            << QString::fromUtf8("pocGrps[0]=[[\"O\xce\x94\\\"1\"]];\npocGrpOccs[0]=[0.333333];\n");
        QTest::newRow("all sites fully occupied")
            << QStringList{"C1", "C", "0", "0", "0", "1.", ".", ".", "C2", "C", "0", "0", "0", "1", ".", "."}
            << QStringList() << "";
    }

    void groups()
    {
        QFETCH(QStringList, sites);
        QFETCH(QStringList, bonds);
        QFETCH(QString, script);
        // Both start with values the call has to replace, so a result that was not written shows
        // up.
        bool changed = true;
        QString written = "untouched";
        const QStringList list = loop(siteNames, sites);
        QCOMPARE(cifParser::processAtomicCoordinates(list, bonds, &changed, &written), list);
        QCOMPARE(written, script);
        QVERIFY(!changed);
        // The site loop stands last, behind an unrelated loop and a bond list that may be empty,
        // so it has to be found by its names.
        QCOMPARE(cifParser::atomGroupScript({loop({"_cell_length_a"}, {"1"}), bonds, list}), script);
    }

    // A CIF as the reader reads it: the metal site shared by iron and cobalt.
    void twoMetalFixture()
    {
        QFile file(testrunner::ownFixture("trovauthors/twometals.cif"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextStream stream(&file);
        zCifParser parser(0, QString());
        QList<zCifReport> reports;
        parser.cifStreamToString(&stream, &reports, 0);
        // Checked first, because at(0) below needs a block.
        QCOMPARE(parser.blocks.size(), 1);
        QCOMPARE(cifParser::atomGroupScript(parser.blocks.at(0)), QString("subGrps[0]=[\"Fe1\",\"Co1\"];\n"));
    }

    void withoutOccupancyAndGroupNothingIsWritten()
    {
        bool changed = true;
        QString written = "untouched";
        // Here the string is not touched at all, whereas fully occupied sites replace it with an
        // empty one.
        cifParser::processAtomicCoordinates(loop({"_atom_site_label", "_atom_site_fract_x"}, {"C1", "0"}), {},
                                            &changed, &written);
        QCOMPARE(written, QString("untouched"));
        QVERIFY(!changed);
    }
};

#include "atomgroupstest.moc"
KESTROW_TEST(AtomGroupsTest)
