/*
 * Checks the lookups of cifMM that turn CIF text into identifier lists, id-to-text maps, formatted
 * items and unit strings. Each test slot builds its own MmFixture, which binds the reader to a
 * text, and then compares what a lookup returns or leaves in the reader's public maps. The map of
 * diffraction sets outlasts a change of text, so the order of setText, clearIdentifierMaps and the
 * lookups matters where one fixture sees several CIFs. The _data slots supply the rows for the
 * test slot whose name they extend.
 */
#include "mmfixture.h"
#include "testrunner.h"

#include <QtTest>

namespace
{

const char diffrnLoop[] = "data_one\n"
                          "loop_\n_diffrn.id\n_diffrn.crystal_id\n1 1\n2 1\n";

} // namespace

// The class is declared in a source file, so the moc output has to be included at the end for Qt
// Test to find the slots.
class MmIdentifiersTest : public QObject
{
    Q_OBJECT
private slots:
    void dataListsFromList_data();
    void dataListsFromList();
    void diffractionSetsPerCif();
    void entityMap_data();
    void entityMap();
    void databaseIds_data();
    void databaseIds();
    void itemsThroughFormat();
    void unitCodes_data();
    void unitCodes();
    void noDataBlock();
};

// The list carries its own layout: the column count, that many data names, then the values row by
// row. With count 2 and names _a and _b, the values 1 2 3 4 fall into the columns 1,3 and 2,4.
// Expected strings join values by commas and columns by bars, so a lone bar stands for two empty
// columns.
void MmIdentifiersTest::dataListsFromList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    const QStringList loop{"2", "_a", "_b", "1", "2", "3", "4"};
    QTest::newRow("name in capitals, name absent") << loop << QStringList{"_B", "_c"} << "2,4|";
    // The first request takes the column; the repeated one keeps its place in the result but comes
    // back empty.
    QTest::newRow("name asked twice") << loop << QStringList{"_a", "_a", "_b"} << "1,3||2,4";
    QTest::newRow("values trimmed") << QStringList{"1", "_a", " x ", "y"} << QStringList{"_a"} << "x,y";
    QTest::newRow("count not a number") << QStringList{"x", "_a", "1"} << QStringList{"_a", "_b"} << "|";
    // The empty string fits one empty column as well as no column, since both join to nothing.
    QTest::newRow("empty list") << QStringList() << QStringList{"_a"} << "";
}

void MmIdentifiersTest::dataListsFromList()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    MmFixture f;
    QStringList joined;
    for (const QStringList &column : f.mm.getDataListsFromList(list, names))
        joined << column.join(QLatin1Char(','));
    QCOMPARE(joined.join(QLatin1Char('|')), expected);
}

void MmIdentifiersTest::diffractionSetsPerCif()
{
    MmFixture f(QString::fromLatin1(diffrnLoop));
    // This call has to come before the map is read: it fills diffrnCrystals while it collects the
    // ids.
    QCOMPARE(f.mm.getDiffrnIds(), (QStringList{"1", "2"}));
    QCOMPARE(f.mm.diffrnCrystals.value("2"), QString("1"));
    // A later loop overwrites its own sets and keeps the others...
    f.setText("data_two\nloop_\n_diffrn.id\n_diffrn.crystal_id\n1 2\n");
    // Called only for its effect on the map.
    f.mm.getDiffrnIds();
    QCOMPARE(f.mm.diffrnCrystals.value("1"), QString("2"));
    QCOMPARE(f.mm.diffrnCrystals.value("2"), QString("1"));
    // ...until the main window opens another CIF: then nothing of the CIF
    // before names a set of the new one.
    f.mm.getEntityIds();
    f.mm.clearIdentifierMaps();
    f.setText("data_three\n_diffrn.id 1\n_diffrn.crystal_id 3\n");
    QCOMPARE(f.mm.getDiffrnIds(), QStringList("1"));
    // A set given as single items is listed by its id but adds no entry to the map, unlike the
    // looped sets above.
    QVERIFY(f.mm.diffrnCrystals.isEmpty());
    f.setText("data_four\n_cell.length_a 5\n");
    QVERIFY(f.mm.getDiffrnIds().isEmpty());
}

void MmIdentifiersTest::entityMap_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("expected");
    // Entity 3 has neither description, and its question mark is kept as the text instead of the
    // entity being dropped.
    QTest::newRow("loop, ndb description when pdbx is null")
        << "data_x\nloop_\n_entity.id\n_entity.pdbx_description\n_entity.ndb_description\n"
           "1 'Lysozyme C' ?\n2 ? inhibitor\n3 ? ?\n"
        << "1=Lysozyme C;2=inhibitor;3=?";
    QTest::newRow("single item with ndb description only")
        << "data_x\n_entity.id 1\n_entity.ndb_description 'sodium ion'\n" << "1=sodium ion";
    QTest::newRow("no entity category") << "data_x\n_cell.length_a 5\n" << "";
}

void MmIdentifiersTest::entityMap()
{
    QFETCH(QString, cif);
    QFETCH(QString, expected);
    MmFixture f(cif);
    // A stale entry that getEntityIds must discard, even for the CIF without entities, where it
    // returns false.
    f.mm.entityDescriptions.insert("old", "from the CIF before");
    QCOMPARE(f.mm.getEntityIds(), !expected.isEmpty());
    QStringList entries;
    for (auto it = f.mm.entityDescriptions.cbegin(); it != f.mm.entityDescriptions.cend(); ++it)
        entries << it.key() + "=" + it.value();
    // Sorted so that the comparison does not hang on the map's iteration order.
    entries.sort();
    QCOMPARE(entries.join(';'), expected);
}

void MmIdentifiersTest::databaseIds_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("expected");
    // Rows are picked by their code: 1ABC yields PDB, while N0 leaves NDB out.
    QTest::newRow("loop") << "data_x\nloop_\n_database_2.database_id\n_database_2.database_code\nPDB 1ABC\nNDB N0\n"
                          << QStringList("PDB");
    QTest::newRow("single pair") << "data_x\n_database_2.database_id PDB\n_database_2.database_code 1ABC\n"
                                 << QStringList("PDB");
    QTest::newRow("single pair, other code") << "data_x\n_database_2.database_id PDB\n_database_2.database_code 2XYZ\n"
                                             << QStringList();
}

void MmIdentifiersTest::databaseIds()
{
    QFETCH(QString, cif);
    QFETCH(QStringList, expected);
    MmFixture f(cif);
    QCOMPARE(f.mm.getDatabaseIds("1ABC"), expected);
}

void MmIdentifiersTest::itemsThroughFormat()
{
    MmFixture f("data_x\nloop_\n_entity.id\n_entity.details\nA x\nB y\n");
    const CifDataItem item = f.item("_entity.id");
    const CifDataItem result = f.mm.getmmCifItems({"_entity.id", "_entity.details"}, 0, item, "%1 (%2)", 0);
    // The format is filled once per row and the results are joined without a separator: A (x),
    // then B (y).
    QCOMPARE(result.value, QString("A (x)B (y)"));
    QCOMPARE(result.dataname, QString("_entity.id"));
    QCOMPARE(result.note, QString("#_entity.id#_entity.details#"));
    QCOMPARE(result.html, QString("<A href=\"_entity.id _entity.id\">A (x)B (y)</A>"));
    // An index that names no column leaves the item as it was.
    QCOMPARE(f.mm.getmmCifItems({"_entity.id"}, 3, item, "%1", 0).value, item.value);
}

void MmIdentifiersTest::unitCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mg_per_ml") << "mg_per_ml" << "mg ml^-1^";
    QTest::newRow("millimolar") << "millimolar" << "m<i>M</i>";
    QTest::newRow("kilodaltons") << "kilodaltons" << "kDa";
    QTest::newRow("kilopascals") << "kilopascals" << "kPa";
    QTest::newRow("percent") << "percent_weight_by_volume" << "%(<i>w</i>/<i>v</i>)";
    QTest::newRow("angstroms_squared") << "angstroms_squared" << "\\%A^2^";
    QTest::newRow("cubic_angstroms") << "cubic_angstroms" << " \\%A^3^";
    QTest::newRow("degrees_celsius") << "degrees_celsius" << "\\% \\%C";
    // The bare code gains parentheses but the longer code in the next row does not, so the one
    // must not be replaced inside the other.
    QTest::newRow("arbitrary") << "arbitrary" << "(arbitrary units)";
    QTest::newRow("arbitrary_units") << "arbitrary_units" << "arbitrary units";
    // Only the first per becomes a negative power, on photon; the unit after the second is still
    // shortened to s.
    QTest::newRow("second per stays a word") << "counts_per_photon_per_second" << "counts photon^-1^ per s";
    // The sign from per and the 2 from squared end up in one exponent, not in ^-1^ followed by
    // ^2^.
    QTest::newRow("per before powers") << "mg_per_ml_squared" << "mg ml^-2^";
    QTest::newRow("electron_volts") << "electron_volts" << "eV";
    QTest::newRow("case-sensitive") << "Molar" << "Molar";
    QTest::newRow("empty") << "" << "";
}

void MmIdentifiersTest::unitCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    MmFixture f;
    QCOMPARE(f.mm.translateUnitCode(code), expected);
}

void MmIdentifiersTest::noDataBlock()
{
    // Text without a data block: every lookup and builder answers from
    // nothing instead of reading a block that is not there.
    MmFixture f("# only a comment\n");
    QVERIFY(f.mm.datablocks.isEmpty());
    QCOMPARE(f.mm.firstBlockName(), QString());
    // This marker stands in for the value of an absent item, which is why the tables below are
    // searched for it: it must not reach the reader.
    QCOMPARE(f.item("_entity.id").value, QString("NOT FOUND"));
    QVERIFY(f.mm.getDiffrnIds().isEmpty());
    QVERIFY(!f.mm.getEntityIds());
    QVERIFY(f.mm.getCrystalIds().isEmpty());
    QVERIFY(f.mm.getDatabaseIds("1ABC").isEmpty());
    QCOMPARE(f.mm.getMMtitleInfo(), QString());
    QCOMPARE(f.mm.getMMproduction(), QString());
    // The table keeps its database-code row; rows of nothing are left out.
    QVERIFY(f.mm.getMMsource().contains("Database code(s)"));
    QVERIFY(!f.mm.getMMsource().contains("Component molecules"));
    QVERIFY(!f.mm.getMMsourceP(QString()).contains("NOT FOUND"));
    QVERIFY(!f.mm.getMMsourcePS(QString()).contains("NOT FOUND"));
    // Even with no block the list holds one item instead of being empty.
    QCOMPARE(f.mm.getmmCifItemList(QString(), "_entity.id", 0).size(), 1);
}

KESTROW_TEST(MmIdentifiersTest)
#include "mmidentifierstest.moc"
