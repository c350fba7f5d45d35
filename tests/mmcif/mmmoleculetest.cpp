/*
 * Compares the text and HTML that the fixture's mm object builds from the entity, source,
 * assembly, protocol and sequence categories of a CIF with exact expected strings. A test loads
 * CIF text into an MmFixture, then either passes an item read by f.item() to one builder, which
 * rewrites its value, html, dataname and note in place, or asks getmmCifItem() to find the builder
 * by data name. The table methods are checked as whole pages. Entity descriptions stay in mm
 * between calls, so a test that swaps the text and needs them gone calls clearIdentifierMaps()
 * first.
 */
#include "mmfixture.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace
{

// Two entities with their sources, names, protocols, assembly, sequences
// and references, every category looped.
const char twoEntities[] = "data_mol\n"
                           "_entry.id 1ABC\n"
                           "_struct.title 'A title'\n"
                           "loop_\n_entity.id\n_entity.pdbx_description\n_entity.pdbx_mutation\n_entity.pdbx_ec\n"
                           "1 'lysozyme C' T26E 3.2.1.17\n2 'sodium ion' ? ?\n"
                           "loop_\n_entity_src_gen.entity_id\n_entity_src_gen.pdbx_gene_src_scientific_name\n"
                           "_entity_src_gen.gene_src_strain\n_entity_src_gen.gene_src_details\n"
                           "1 'Gallus gallus' ? ?\n2 'Homo sapiens' K12 ?\n"
                           "loop_\n_entity_name_sys.entity_id\n_entity_name_sys.name\n1 nameA\n9 nameB\n1 nameC\n"
                           "loop_\n_pdbx_entity_prod_protocol.entity_id\n_pdbx_entity_prod_protocol.protocol_type\n"
                           "_pdbx_entity_prod_protocol.protocol\n"
                           "2 purification 'text b'\n1 purification 'text a'\n1 crystallisation 'text d'\n"
                           "1 purification 'text c'\n"
                           "loop_\n_struct_biol.id\n_struct_biol.details\n_struct_biol.pdbx_formula_weight\n"
                           "_struct_biol.pdbx_formula_weight_method\n1 dimer 28000 calculated\n2 tetramer 56000 ?\n"
                           "loop_\n_entity_poly.entity_id\n_entity_poly.pdbx_seq_one_letter_code_can\n1 s1\n2 s2\n"
                           "loop_\n_struct_ref.db_name\n_struct_ref.db_code\nA a1\nB b1\nB b2\n";

// The block name "mol" is fixed here, so this fits only CIF text that starts with data_mol. The
// text goes in unescaped, which the expected values holding <br> rely on.
QString link(const QString &name, const QString &text)
{
    return "<A href=\"mol " + name + "\">" + text + "</A>";
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows of the slot it is
// named after. Fixtures are local to a test function, so nothing read for one row is still there
// for the next.
class MmMoleculeTest : public QObject
{
    Q_OBJECT
private slots:
    void sections_data();
    void sections();
    void singleRowsDropPrefixes();
    void singleSourceKeepsWhatFollowsItsLastMarker_data();
    void singleSourceKeepsWhatFollowsItsLastMarker();
    void systematicNamesLogUnknownEntities();
    void productionColumnsInOrderOfAppearance();
    void sequencesAndMissingValues();
    void dispatch_data();
    void dispatch();
    void itemListCoversLoopOnce();
    void tables();
    void realEntries();
};

// The name asked for and the name the result carries can differ: asking for _entity.id gives an
// item keyed on _entity.pdbx_description. keyName holds the second one, which also appears in the
// link and the note.
void MmMoleculeTest::sections_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("keyName");
    // Values of "?" add nothing: entity 1 has no strain and gets no brackets, while K12 of entity
    // 2 gives "(strain: K12)". The details column is "?" in both rows and leaves no trace.
    QTest::newRow("engineered sources") << "_entity_src_gen.entity_id"
                                        << "lysozyme C: Gallus gallus <br>sodium ion: Homo sapiens (strain: K12)"
                                        << "_entity_src_gen.pdbx_gene_src_scientific_name";
    // The first letter of the whole text is raised, not that of each entity, so "sodium ion" stays
    // lower-case. Its mutation and EC number are both "?", so its brackets go too.
    QTest::newRow("entity details") << "_entity.id" << "Lysozyme C (mutation: T26E; EC number: 3.2.1.17), sodium ion"
                                    << "_entity.pdbx_description";
    // With two assemblies the id leads each mass. The second has "?" as its method and ends after
    // 56000.
    QTest::newRow("assembly masses") << "_struct_biol.pdbx_formula_weight"
                                     << "(1) 28000 (method: calculated) <br>(2) 56000"
                                     << "_struct_biol.pdbx_formula_weight";
    QTest::newRow("assembly details") << "_struct_biol.details" << "(1) dimer; (2) tetramer" << "_struct_biol.details";
    // Codes are grouped by database name. A has one code and takes the singular, B has two and
    // takes the plural, with b2 ahead of b1, the reverse of their order in the loop.
    QTest::newRow("structure references") << "_struct_ref.db_code" << "A code: a1; B codes: b2, b1"
                                          << "_struct_ref.db_name";
}

void MmMoleculeTest::sections()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, keyName);
    MmFixture f(QString::fromLatin1(twoEntities));
    f.mm.getEntityIds();
    // The default-built item has an empty data name, which tells the call to read the item from
    // the CIF itself.
    const CifDataItem item = f.mm.getmmCifItem("mol", name, CifDataItem(), 0);
    QCOMPARE(item.value, value);
    QCOMPARE(item.html, link(keyName, value));
    QCOMPARE(item.dataname, keyName);
    QCOMPARE(item.blockName, QString("mol"));
    // The note lists data names between "#" signs. Matching both signs keeps a longer name with
    // the same beginning from passing as this one.
    QVERIFY(item.note.startsWith("#" + keyName + "#") || item.note.contains("#" + keyName + "#"));
}

// What counts is the number of rows, not the loop syntax: the source and the assembly are looped
// here but have one row each, so "Lysozyme C: " and "(1) " have nothing to tell apart and are left
// out.
void MmMoleculeTest::singleRowsDropPrefixes()
{
    MmFixture f("data_one\n"
                "_entity.id 1\n_entity.pdbx_description 'Lysozyme C'\n"
                "loop_\n_entity_src_nat.entity_id\n_entity_src_nat.pdbx_organism_scientific\n1 'GALLUS GALLUS'\n"
                "loop_\n_struct_biol.id\n_struct_biol.details\n_struct_biol.pdbx_formula_weight\n"
                "_struct_biol.pdbx_formula_weight_method\n1 dimer 28000 calculated\n");
    CifDataItem item = f.item("_entity_src_nat.entity_id");
    f.mm.getEntitySrcNat(&item);
    // The organism is all capitals in the CIF, so finding "allus" shows that the letters were
    // lowered. The first letter is left out of the check, which therefore holds for either case of
    // it.
    QVERIFY2(!item.value.contains(':') && item.value.contains("allus"), qPrintable(item.value));
    item = f.item("_struct_biol.pdbx_formula_weight");
    f.mm.getStructBiolWt(&item);
    QCOMPARE(item.value, QString("28000 (method: calculated)"));
    // Asking for the details brings in the mass as a second row, although the item handed in holds
    // only the details. The rows come without a table around them.
    item = f.item("_struct_biol.details");
    f.mm.getStructBiol(&item);
    QCOMPARE(item.html, QString("<tr><td>Macromolecular assembly</td><td>dimer</td></tr>"
                                "<tr><td>Mass (Da)</td><td>28000 (method: calculated)</td></tr>"));
}

// One source row: its entity prefix goes, and with it everything up to the
// last marker the line holds, across line ends; the text after it stays.
void MmMoleculeTest::singleSourceKeepsWhatFollowsItsLastMarker_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("a name of many lines") << ";\nGallus\ngallus domesticus\n;" << "Gallus\ngallus domesticus";
    // Two markers stand in the name. A cut at the first would leave "gallus #KJZ#  domesticus";
    // the expected text needs the cut at the last one and the two blanks after it removed.
    QTest::newRow("markers of the name itself") << "'Gallus #kjz# gallus #KJZ#  domesticus'" << "domesticus";
    // Without its closing "#" this is ordinary text and stays, yet the entity prefix still has to
    // go.
    QTest::newRow("a marker not closed") << "'Gallus #KJZ gallus'" << "Gallus #KJZ gallus";
}

// The name is pasted into the CIF as it stands, so each row must bring its own quotes or semicolon
// delimiters.
void MmMoleculeTest::singleSourceKeepsWhatFollowsItsLastMarker()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    MmFixture f("data_one\n_entity.id 1\n_entity.pdbx_description 'Lysozyme C'\n_entity_src_gen.entity_id 1\n"
                "_entity_src_gen.pdbx_gene_src_scientific_name " + name + "\n");
    CifDataItem item = f.item("_entity_src_gen.entity_id");
    f.mm.getEntitySrcGen(&item);
    QCOMPARE(item.value, value);
}

void MmMoleculeTest::systematicNamesLogUnknownEntities()
{
    MmFixture f(QString::fromLatin1(twoEntities));
    CifDataItem item = f.item("_entity_name_sys.name");
    // The builder has two results: the item's text in file order, and a hash from entity id to
    // names. QMultiHash returns the latest insertion first, so the hash gives nameC before nameA.
    // Id 9 has no row in the entity loop; its name is still written, and the log reports it.
    const QMultiHash<QString, QString> names = f.mm.getEntityNameSys(&item);
    QCOMPARE(item.value, QString("nameA (entity ID: 1); nameB (entity ID: 9); nameC (entity ID: 1)"));
    QCOMPARE(item.dataname, QString("_entity_name_sys.entity_id"));
    QCOMPARE(names.values("1"), (QStringList{"nameC", "nameA"}));
    QVERIFY(f.log().contains("Unknown entity id: 9"));
    QVERIFY(!f.log().contains("Unknown entity id: 1"));
    // The names become the additional identifiers of their entities.
    item = f.item("_entity.id");
    // The additional identifiers follow the order of the hash, not that of the file.
    f.mm.getEntityDetails(&item, names);
    QVERIFY2(item.value.startsWith("Lysozyme C (mutation: T26E; EC number: 3.2.1.17; additional identifiers: "
                                   "nameC, nameA), sodium ion"),
             qPrintable(item.value));
    QCOMPARE(f.mm.getEntityNameCom(&item).size(), 0);
}

void MmMoleculeTest::productionColumnsInOrderOfAppearance()
{
    MmFixture f(QString::fromLatin1(twoEntities));
    const QString grey = "<tr bgcolor=\"#e6e6e6\">";
    // Entity 2 appears first in the protocols, so its column comes first on
    // every run; an unknown type goes to the additional details.
    CifDataItem item = f.item("_pdbx_entity_prod_protocol.protocol");
    // Texts of the same entity and type share a cell in file order, each with a blank before it
    // and a raised first letter: 'text a' and 'text c' become " Text a Text c". Entity 2 has no
    // text of unknown type, so its last cell is empty.
    f.mm.getEntityProd(&item);
    QCOMPARE(item.value, "<table>" + grey + "<td></td><td>sodium ion</td><td>lysozyme C</td></tr>" + grey +
                             "<td>Purification</td><td> Text b</td><td> Text a Text c</td></tr>" + grey +
                             "<td>Additional details</td><td></td><td> Text d</td></tr></table>");
    QCOMPARE(item.dataname, QString("_pdbx_entity_prod_protocol.protocol_type"));
    QVERIFY(item.note.contains("OwnFrame"));
    // No described entity: nothing at all, not a "?" from the conversion.
    f.setText("data_x\n_pdbx_entity_prod_protocol.entity_id 1\n_pdbx_entity_prod_protocol.protocol_type PCR\n"
              "_pdbx_entity_prod_protocol.protocol x\n");
    // The descriptions of the first CIF are kept in mm and survive setText(). Left there, id 1
    // could still be taken for "lysozyme C" and get a column.
    f.mm.clearIdentifierMaps();
    QCOMPARE(f.mm.getMMproduction(), QString());
}

void MmMoleculeTest::sequencesAndMissingValues()
{
    MmFixture f(QString::fromLatin1(twoEntities));
    // Filling the map by hand shows where the headings come from: the sequences are headed d1 and
    // d2, not by the descriptions in the CIF.
    f.mm.entityDescriptions = {{"1", "d1"}, {"2", "d2"}};
    CifDataItem item = f.item("_entity_poly.entity_id");
    f.mm.getEntityPolySeq(&item);
    QCOMPARE(item.value, QString("d1<br>s1<br><br>d2<br>s2<br><br>"));
    QCOMPARE(item.html, item.value);
    // A CIF without the categories: no "NOT FOUND" in any section text.
    f.setText("data_empty\n_cell.length_a 5\n");
    f.mm.clearIdentifierMaps();
    item = f.item("_entity_poly.entity_id");
    f.mm.getEntityPolySeq(&item);
    QCOMPARE(item.value, QString());
    item = f.item("_entity.id");
    f.mm.getEntityDetails(&item, QMultiHash<QString, QString>());
    QCOMPARE(item.value, QString());
    // An absent item is read as a "NOT FOUND" text, which must not reach a page. Both spellings
    // are looked for.
    for (const QString &table : {f.mm.getMMsource(), f.mm.getMMsourceP(QString()), f.mm.getMMsourcePS(QString())})
        QVERIFY2(!table.contains("NOT FOUND") && !table.contains("NOT_FOUND"), qPrintable(table));
}

// dataName and notePart identify the builder that ran, because each builder leaves its own key
// name and note. Several rows ask for categories the text does not hold, such as _phasing, so the
// choice rests on the name alone.
void MmMoleculeTest::dispatch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("notePart");
    // The name is lowered and trimmed before the lookup, and the whole entity family comes back
    // under its key name.
    QTest::newRow("capitals and a blank") << "_Entity.ID " << "_entity.pdbx_description" << "#_entity.pdbx_ec#";
    QTest::newRow("systematic names") << "_entity_name_sys.name" << "_entity_name_sys.entity_id" << "#_entity_name_sys.name#";
    QTest::newRow("natural sources") << "_entity_src_nat.strain" << "_entity_src_nat.pdbx_organism_scientific"
                                     << "#_entity_src_nat.strain#";
    QTest::newRow("phasing method") << "_phasing.method" << "_phasing.method" << "For each method";
    QTest::newRow("outer shell sees its name lower-cased") << "_REFINE_LS_SHELL.d_res_high"
                                                           << "_refine_ls_shell.d_res_high" << "#";
    QTest::newRow("no builder") << "_atom_site.id" << "_atom_site.id" << "#_atom_site.id#";
}

void MmMoleculeTest::dispatch()
{
    QFETCH(QString, name);
    QFETCH(QString, dataName);
    QFETCH(QString, notePart);
    MmFixture f(QString::fromLatin1(twoEntities));
    const CifDataItem item = f.mm.getmmCifItem("mol", name, CifDataItem(), 0);
    QCOMPARE(item.dataname, dataName);
    QVERIFY2(item.note.contains(notePart), qPrintable(item.note));
    // An item handed in with a data name is used as it is, not read again.
    CifDataItem given;
    // A filled data name is what marks the item as already read. The text has no _atom_site
    // category, so "kept" can only come from the item handed in.
    given.dataname = "_given";
    given.value = "kept";
    QCOMPARE(f.mm.getmmCifItem("mol", "_atom_site.id", given, 0).value, QString("kept"));
}

void MmMoleculeTest::itemListCoversLoopOnce()
{
    MmFixture f(QString::fromLatin1(twoEntities) + "loop_\n_other.a\n_other.b\nx y\nz w\n");
    // One builder covers every name of the entity loop.
    QList<CifDataItem> items = f.mm.getmmCifItemList("mol", "_entity.id", 0);
    // The loop has four names. One item proves that those already covered by the builder were
    // skipped.
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().dataname, QString("_entity.pdbx_description"));
    // Names no builder owns give one item each, with their column's values.
    items = f.mm.getmmCifItemList("mol", "_other.b", 0);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(1).value, QString("y, w"));
    QCOMPARE(items.at(1).note, QString("#_other.b#"));
    // A single item whose builder writes no frame of its own: the item as read.
    f.setText("data_mol\n_struct_biol.details dimer\n");
    items = f.mm.getmmCifItemList("mol", "_struct_biol.details", 0);
    QCOMPARE(items.size(), 1);
    QVERIFY(items.first().note.isEmpty());
}

void MmMoleculeTest::tables()
{
    MmFixture f(QString::fromLatin1(twoEntities));
    QVERIFY(f.mm.getMMtitleInfo().contains("A title"));
    const QString source = f.mm.getMMsource();
    // Counts the links whose target starts with mmCifINFO, so adding or removing one in this table
    // changes the number.
    QCOMPARE(source.count("mmCifINFO"), 7);
    QVERIFY(source.contains("Gallus gallus"));
    // Builders such as getStructBiol() write bare <tr> tags. In the finished table they must have
    // been given attributes.
    QVERIFY(!source.contains("<tr>"));
    const QString preprint = f.mm.getMMsourceP(QString());
    QVERIFY(preprint.contains("Total mass (Da)"));
    // The total adds up the assembly masses: 28000 + 56000 = 84000.
    QVERIFY(preprint.contains("84000"));
    QVERIFY(preprint.contains("nameA"));
    QVERIFY(!f.mm.getMMsourceP("xtlize").contains("PDB code"));
    const QString standard = f.mm.getMMsourcePS(QString());
    QVERIFY(standard.contains("Expression host"));
    QVERIFY(standard.contains("s2"));
}

void MmMoleculeTest::realEntries()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(dir, "mmcif");
    const QStringList files = QDir(dir).entryList({"*.cif"}, QDir::Files, QDir::Name);
    // With no files the loop below would check nothing and the test would still pass.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir + "/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        MmFixture f(QString::fromUtf8(file.readAll()));
        f.mm.getEntityIds();
        // A copy, so that the size compared further down is the one from before the other builders
        // ran.
        const QHash<QString, QString> entities = f.mm.entityDescriptions;
        const QString source = f.mm.getMMsource();
        QVERIFY2(!source.contains("NOT FOUND"), qPrintable(name));
        // Every entity of the file is named in the table...
        CifDataItem item = f.item("_entity.id");
        f.mm.getEntityDetails(&item, QMultiHash<QString, QString>());
        QCOMPARE(f.mm.entityDescriptions.size(), entities.size());
        // ...and every source organism its source loops hold.
        for (const QString &organism : {QString("_entity_src_gen.pdbx_gene_src_scientific_name"),
                                        QString("_entity_src_nat.pdbx_organism_scientific")}) {
            const CifDataItem organisms = f.item(organism);
            // A looped category gives a list of values, a single one just its own value; both
            // become a list so that one loop serves them.
            const QStringList values = organisms.looped ? cifStringF::getDataFromList(organisms.loopList, organism, 1)
                                                        : QStringList(organisms.value);
            for (const QString &value : values) {
                // Null values name no organism. For the others the first word is compared without
                // regard to case, because the builders change the case of names: "GALLUS GALLUS"
                // needs just "gallus" in the table.
                if (!cifStringF::nullvalue(value))
                    QVERIFY2(source.contains(value.section(' ', 0, 0), Qt::CaseInsensitive),
                             qPrintable(name + ": " + value));
            }
        }
        // The results are dropped on purpose: these calls check that the builders get through real
        // entries, not what they write.
        f.mm.getMMproduction();
        f.mm.getMMsourceP(QString());
        f.mm.getMMsourcePS(QString());
    }
}

// The class has Q_OBJECT inside a source file, so the moc output has to be included below, after
// the full class definition.
KESTROW_TEST(MmMoleculeTest)
#include "mmmoleculetest.moc"
