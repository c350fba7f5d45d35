/*
 * Checks how the computing layer turns the _computing_ items of a CIF into text: links, phrases,
 * sentences, tables and program citations. Each test builds a small CIF string, lets ProgsFixture
 * load it and list its data blocks, then compares the returned HTML with an exact expected string,
 * so spacing, punctuation and tag case all count. The citation tests go through the program table
 * with addCompProgRefs, the others mostly through getComputerProgs, whose second argument selects
 * the output form. Tests share no state, since each data row runs with a new fixture.
 */
#include "common/cifblock.h"
#include "paper/cifzunaprogs.h"
#include "testrunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

namespace
{

// A computing layer bound to a document of CIF text, its block list filled
// as the main window fills it.
struct ProgsFixture {
    // The order of the three steps matters: getDatablocks takes no argument, so the document must
    // already hold the text and be bound to the layer when the blocks are listed.
    explicit ProgsFixture(const QString &text)
    {
        document.setPlainText(text);
        progs.setTextEdit(&document);
        // The list is stored by hand because it is a plain member that the fixture has to fill; a
        // test that changed the document later would have to fill it again.
        progs.datablocks = progs.getDatablocks();
    }
    // Members are destroyed in reverse order, so progs goes first, while the document it is bound
    // to and the widget it was given still exist. Keep progs last.
    QWidget owner;
    QTextDocument document;
    cifZunaProgs progs{&owner};
};

// A structure block: one atom-site line marks it as a structure.
QString structureBlock(const QString &name, const QString &items)
{
    // Non-empty items must end with a newline, or the atom-site tag would join the last value.
    // Empty items are fine: block III with no items becomes "data_III" followed directly by the
    // atom-site line.
    return "data_" + name + "\n" + items + "_atom_site_label C1\n";
}

// The link target is the block name, one space and the item name, for example "s
// _computing_cell_refinement". The shown text goes in as it is, so callers pass finished HTML such
// as "<i>Mercury</i> 3.1".
QString link(const QString &block, const QString &name, const QString &shown)
{
    return "<A href=\"" + block + " " + name + "\">" + shown + "</A>";
}

// Two rows of three values in the order of the loop's tags. Reference and citation are quoted
// because they contain spaces, and the names carry no version, so "XSOLVE97" has to be found
// through "XSOLVE".
const char *const citationTable = "loop_\n_name _reference _citation\n"
                                  "XSOLVE 'Solver, A. (1997). J. Solv. 1, 1--2.' '(Solver, 1997)'\n"
                                  "XREFINE 'Refiner, B. (2014). J. Ref. 2, 3--4.' '(Refiner, 2014)'\n";

} // namespace

class CompProgsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its data slot by name: citations_data fills the table, then
    // citations runs once per row. Renaming one means renaming the other.
    void citations_data();
    void citations();
    void missingTableCitesNothing();
    void shippedTableCoversPrograms();
    void oneStructure_data();
    void oneStructure();
    void citedSentences();
    void severalStructures_data();
    void severalStructures();
    void phraseForValuesPerBlock();
    void blockNamesLeaveBlockListAlone();
    void programLineNamesEachProgramOnce_data();
    void programLineNamesEachProgramOnce();
};

// Columns "before" and "after" are the reference list going in and coming out, so a row checks
// both the inserted citations and the references collected for them.
void CompProgsTest::citations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("after");
    const QString solve = "Solver, A. (1997). J. Solv. 1, 1--2.";
    const QString refine = "Refiner, B. (2014). J. Ref. 2, 3--4.";
    // The version belongs to the name, so the citation follows "97" and "-2014/7" and not the bare
    // name. The comma between the two programs becomes " and ", and the full stop stays at the
    // end.
    QTest::newRow("two programs") << "XSOLVE97, XREFINE-2014/7." << QStringList()
                                  << "XSOLVE97 (Solver, 1997) and XREFINE-2014/7 (Refiner, 2014)."
                                  << QStringList{solve, refine};
    QTest::newRow("first mention only") << "XSOLVE 2.1 then XSOLVE 3 again" << QStringList()
                                        << "XSOLVE 2.1 (Solver, 1997) then XSOLVE 3 again" << QStringList{solve};
    // XSOLVE followed by R is a different word, so neither the text nor the list changes.
    QTest::newRow("name followed by a letter") << "XSOLVER 2" << QStringList() << "XSOLVER 2" << QStringList();
    QTest::newRow("name at the very end") << "run XSOLVE" << QStringList() << "run XSOLVE" << QStringList();
    // The citation is still inserted, but the reference is not listed a second time.
    QTest::newRow("reference already listed") << "XREFINE-97" << QStringList{refine}
                                              << "XREFINE-97 (Refiner, 2014)" << QStringList{refine};
}

void CompProgsTest::citations()
{
    QFETCH(QString, text);
    QFETCH(QStringList, before);
    QTemporaryDir dir;
    QFile file(dir.filePath("progrefs.cif"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(citationTable);
    // Closing flushes the buffered table to disk before getCompProgRefLists opens the file by its
    // name.
    file.close();
    ProgsFixture fixture("data_x\n");
    fixture.progs.getCompProgRefLists(file.fileName());
    // Both rows must have been read; otherwise the row stops here and not with a puzzling text
    // difference below.
    QCOMPARE(fixture.progs.progPatterns.size(), 2);
    // The call extends this list through the pointer, so the text is compared first and the list
    // only afterwards.
    QStringList references = before;
    QTEST(fixture.progs.addCompProgRefs(text, &references), "expected");
    QTEST(references, "after");
}

void CompProgsTest::missingTableCitesNothing()
{
    ProgsFixture fixture("data_x\n");
    fixture.progs.getCompProgRefLists("/nonexistent/progrefs.cif");
    QVERIFY(fixture.progs.progPatterns.isEmpty());
    QVERIFY(fixture.progs.progCitations.isEmpty() && fixture.progs.progReferences.isEmpty());
}

void CompProgsTest::shippedTableCoversPrograms()
{
    // Every program of the name map has its row, and the rows are parallel.
    ProgsFixture fixture("data_x\n");
    QStringList references;
    // No table is loaded explicitly in this test, so the lists must be filled by the time this
    // call returns. The size checks below therefore have to follow it.
    const QString text = fixture.progs.addCompProgRefs("PLATON, WinGX", &references);
    QVERIFY2(fixture.progs.progPatterns.size() > 50, "the shipped program table was not loaded");
    QCOMPARE(fixture.progs.progCitations.size(), fixture.progs.progPatterns.size());
    QCOMPARE(fixture.progs.progReferences.size(), fixture.progs.progPatterns.size());
    QCOMPARE(references.size(), 2);
    QVERIFY2(text.contains(" and "), qPrintable(text));
}

void CompProgsTest::oneStructure_data()
{
    // The form number goes straight to getComputerProgs: 0 gives the HTML table, 1 the paragraph,
    // 2 the bare program line and 3 the paragraph with all seven items.
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("expected");
    const QString collect = link("s", "_computing_data_collection", "XCOLLECT");
    const QString graphics = link("s", "_computing_molecular_graphics", "<i>Mercury</i> 3.1");
    // The block does contain this item, with the value "?", so the forms that show everything
    // print "?" here and "NOT FOUND" only for absent items.
    const QString solve = link("s", "_computing_structure_solution", "?");
    const QString publication = link("s", "_computing_publication_material", "NOT FOUND");
    QTest::newRow("preview")
        << 0
        << "<p><!-- progs --><table cellpadding=\"5\"><tr bgcolor=\"#e6e6e6\"><td>Data collection: " + collect +
               "; cell refinement: " + link("s", "_computing_cell_refinement", "NOT FOUND") +
               "; data reduction: " + link("s", "_computing_data_reduction", "NOT FOUND") +
               "; program(s) used to solve structure: " + solve +
               "; program(s) used to refine structure: " + link("s", "_computing_structure_refinement", "NOT FOUND") +
               "; molecular graphics: " + graphics + "; software used to prepare material for publication: " +
               publication + ".</td></tr></table></p>";
    // The short paragraph drops absent items and the "?" alike: of the seven, only collection and
    // graphics remain.
    QTest::newRow("paragraph") << 1 << "Data collection: " + collect + "; molecular graphics: " + graphics + ".";
    // The program line has no labels or links, and "?" does not count as a program.
    QTest::newRow("program line") << 2 << "Computer programs: XCOLLECT, <i>Mercury</i> 3.1.";
    QTest::newRow("complete paragraph")
        << 3 << "Data collection: " + collect + "; cell refinement: " +
                    link("s", "_computing_cell_refinement", "NOT FOUND") + "; data reduction: " +
                    link("s", "_computing_data_reduction", "NOT FOUND") + "; program(s) used to solve structure: " +
                    solve + "; program(s) used to refine structure: " +
                    link("s", "_computing_structure_refinement", "NOT FOUND") + "; molecular graphics: " + graphics +
                    "; software used to prepare material for publication: " + publication + ".";
}

void CompProgsTest::oneStructure()
{
    QFETCH(int, form);
    // A publication block beside the structure neither counts nor is read.
    ProgsFixture fixture("data_pub\n_computing_data_collection OTHER\n" +
                         structureBlock("s", "_computing_data_collection XCOLLECT\n"
                                             "_computing_structure_solution ?\n"
                                             "_computing_molecular_graphics 'mercury 3.1'\n"));
    // The empty name list means no selection, so the structure blocks of the document are used.
    // With a null reference list the expected texts carry no citations.
    QTEST(fixture.progs.getComputerProgs(0, form, QStringList(), nullptr), "expected");
}

void CompProgsTest::citedSentences()
{
    // Every item has its own program name, so a value that lands in the wrong sentence shows up.
    // Only data reduction names two, which brings out the plural wording.
    ProgsFixture fixture(structureBlock("s", "_computing_data_collection XA\n"
                                             "_computing_cell_refinement XB\n"
                                             "_computing_data_reduction 'XC, XD'\n"
                                             "_computing_structure_solution XE\n"
                                             "_computing_structure_refinement XF\n"
                                             "_computing_molecular_graphics XG\n"
                                             "_computing_publication_material XH\n"));
    QStringList references;
    // Form 11 writes sentences for the first five items, with solution and refinement sharing one
    // after the marker comment, and leaves the last two as label and value. "XC, XD" becomes "XC
    // and XD" inside a single link.
    QCOMPARE(fixture.progs.getComputerProgs(0, 11, QStringList(), &references),
             "Data collection was performed using " + link("s", "_computing_data_collection", "XA") +
                 ". The cell data were refined with " + link("s", "_computing_cell_refinement", "XB") +
                 ". The programs " + link("s", "_computing_data_reduction", "XC and XD") +
                 " were used for data reduction. <!-- solrefsec -->The structure was solved with " +
                 link("s", "_computing_structure_solution", "XE") + " and refined with " +
                 link("s", "_computing_structure_refinement", "XF") + ". molecular graphics: " +
                 link("s", "_computing_molecular_graphics", "XG") +
                 "; software used to prepare material for publication: " +
                 link("s", "_computing_publication_material", "XH") + ".");
}

void CompProgsTest::severalStructures_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("expected");
    // Equal values are stated once for both structures, while differing ones are listed per block,
    // as with XCELL for (I) and YCELL for (II). That item stands between two shared ones, so "For
    // both structures" has to be said again after it.
    QTest::newRow("paragraph") << 1
                               << "For both structures, data collection: XCOLLECT. "
                                  "Cell refinement: XCELL for (I); YCELL for (II). "
                                  "For both structures, molecular graphics: <i>Mercury</i> 3.1.";
    QTest::newRow("program line") << 2 << "Computer programs: XCOLLECT, XCELL, YCELL, <i>Mercury</i> 3.1.";
    // An item missing from both blocks counts as shared, so five items in a row run on under one
    // "For both structures".
    QTest::newRow("complete paragraph")
        << 3
        << "For both structures, data collection: XCOLLECT. Cell refinement: XCELL for (I); YCELL for (II). "
           "For both structures, data reduction: NOT FOUND; program(s) used to solve structure: NOT FOUND; "
           "program(s) used to refine structure: NOT FOUND; molecular graphics: <i>Mercury</i> 3.1; "
           "software used to prepare material for publication: NOT FOUND.";
    const QString shaded = "<tr bgcolor=\"#e6e6e6\">";
    const QString table = "<table width=\"100%\" cellpadding=\"5\">";
    QString preview = "<p><!-- progs -->";
    const QStringList headings{"Data collection:", "Cell refinement:", "Data reduction:",
                               "Program(s) used to solve structure:", "Program(s) used to refine structure:",
                               "Molecular graphics:", "Software used to prepare material for publication:"};
    const QStringList names{"_computing_data_collection", "_computing_cell_refinement",
                            "_computing_data_reduction", "_computing_structure_solution",
                            "_computing_structure_refinement", "_computing_molecular_graphics",
                            "_computing_publication_material"};
    // Parallel to headings and names; each inner pair holds the value for block I, then for block
    // II.
    const QList<QStringList> values{{"XCOLLECT", "XCOLLECT"}, {"XCELL", "YCELL"}, {"NOT FOUND", "NOT FOUND"},
                                    {"NOT FOUND", "NOT FOUND"}, {"NOT FOUND", "NOT FOUND"},
                                    {"<i>Mercury</i> 3.1", "<i>Mercury</i> 3.1"}, {"NOT FOUND", "NOT FOUND"}};
    for (int i = 0; i < headings.size(); ++i) {
        // Each heading has a table of its own, followed by a table of values that stays open. The
        // next pass closes it, hence no closing tag when i is 0, and the row added after the loop
        // closes the last one.
        preview += (i ? "</table>" : "") + table + shaded + "<td>" + headings.at(i) + "</td></tr></table>" + table;
        preview += shaded + "<td>(I)</td><td>" + link("I", names.at(i), values.at(i).at(0)) + "</td></tr>";
        preview += shaded + "<td>(II)</td><td>" + link("II", names.at(i), values.at(i).at(1)) + "</td></tr>";
    }
    QTest::newRow("preview") << 0 << preview + "</table></p>";
}

void CompProgsTest::severalStructures()
{
    QFETCH(int, form);
    ProgsFixture fixture(structureBlock("I", "_computing_data_collection XCOLLECT\n"
                                             "_computing_cell_refinement XCELL\n"
                                             "_computing_molecular_graphics 'mercury 3.1'\n") +
                         "data_pub\n_computing_data_collection OTHER\n" +
                         structureBlock("II", "_computing_data_collection XCOLLECT\n"
                                              "_computing_cell_refinement YCELL\n"
                                              "_computing_molecular_graphics 'mercury 3.1'\n"));
    QTEST(fixture.progs.getComputerProgs(0, form, QStringList(), nullptr), "expected");
}

void CompProgsTest::phraseForValuesPerBlock()
{
    // A block that lacks the item makes the phrase name the blocks that have it.
    ProgsFixture fixture(structureBlock("I", "_computing_data_collection XCOLLECT\n") +
                         structureBlock("II", "_computing_data_collection XCOLLECT\n") + structureBlock("III", ""));
    QStringList programs;
    // The phrase comes back with its first letter raised and without a full stop; getComputerProgs
    // adds the stop below. Two blocks naming the same program add it to the list once.
    QCOMPARE(fixture.progs.getCompProgs("_computing_data_collection", "data collection: ", &programs, 1),
             QString("Data collection: XCOLLECT for (I), (II)"));
    QCOMPARE(programs, QStringList{"XCOLLECT"});
    QCOMPARE(fixture.progs.getComputerProgs(0, 1, QStringList(), nullptr),
             QString("Data collection: XCOLLECT for (I), (II)."));
}

void CompProgsTest::blockNamesLeaveBlockListAlone()
{
    ProgsFixture fixture(structureBlock("I", "_computing_data_collection XA\n") +
                         structureBlock("II", "_computing_data_collection XB\n"));
    // A leftover entry makes it visible whether the list is cleared. addCompProgRefs, by contrast,
    // keeps the entries it is given.
    QStringList references{"stale"};
    // One chosen block is one structure: cited form, references replaced.
    QCOMPARE(fixture.progs.getComputerProgs(0, 11, QStringList{"II", "unknown"}, &references),
             QString("Data collection was performed using " + link("II", "_computing_data_collection", "XB") + "."));
    QCOMPARE(references, QStringList());
    // Selecting II must not shrink or reorder the stored list, or a later call without a selection
    // would miss block I.
    QCOMPARE(fixture.progs.datablocks.size(), 2);
    QCOMPARE(fixture.progs.datablocks.at(0).name, QString("I"));
    QCOMPARE(fixture.progs.datablocks.at(1).name, QString("II"));
}

void CompProgsTest::programLineNamesEachProgramOnce_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("line");
    // The bare second mention adds nothing, whether it comes from the next item or a later one.
    QTest::newRow("cited, then named again")
        << "_computing_data_collection 'XCOLLECT (Maker, 1997)'\n_computing_cell_refinement XCOLLECT\n"
           "_computing_structure_refinement 'XREF (Other, 2001)'\n_computing_publication_material XREF\n"
        << "Computer programs: XCOLLECT (Maker, 1997), XREF (Other, 2001).";
    // The citation found later is attached to the program's first place in the line.
    QTest::newRow("named, then cited")
        << "_computing_data_collection XCOLLECT\n_computing_data_reduction 'XCOLLECT (Maker, 1997)'\n"
        << "Computer programs: XCOLLECT (Maker, 1997).";
    // The semicolon inside the parentheses does not separate programs, and the ampersand is
    // escaped for HTML.
    QTest::newRow("a citation of two authors")
        << "_computing_data_collection 'XCAD (Maker, 1992; Other & Third, 1992)'\n_computing_cell_refinement XCAD\n"
        << "Computer programs: XCAD (Maker, 1992; Other &amp; Third, 1992).";
    // Values joined by "and" are split before comparing, so XTL appears once and the order is that
    // of first mention: XTL, XDRAW, XCHECK.
    QTest::newRow("pairs that share a program")
        << "_computing_molecular_graphics 'XTL (Maker, 2008) and XDRAW (Other, 2005)'\n"
           "_computing_publication_material 'XTL (Maker, 2008) and XCHECK (Third, 2020)'\n"
        << "Computer programs: XTL (Maker, 2008), XDRAW (Other, 2005), XCHECK (Third, 2020).";
}

// "Computer programs" lists each program once, with its citation where
// any of the items gives one.
void CompProgsTest::programLineNamesEachProgramOnce()
{
    QFETCH(QString, items);
    ProgsFixture fixture(structureBlock("s", items));
    QTEST(fixture.progs.getComputerProgs(0, 2, QStringList(), nullptr), "line");
}

// The class with Q_OBJECT is defined in a source file, so its moc output is included below, after
// the full class definition.
KESTROW_TEST(CompProgsTest)
#include "compprogstest.moc"
