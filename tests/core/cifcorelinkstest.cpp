/*
 * Checks how getBlockLinkData turns block codes, powder identifiers and data names into roles,
 * flags and link lists. A test writes a CIF of a few blocks, lets linkBlocks list and link them,
 * and reads the result from core.datablocks through blockNamed. Parents of a block are expected in
 * linkListB and its parts or patterns in linkListC, by block name. One test goes on to getCifData
 * to show which blocks a lookup then reaches.
 */
#include "corefixture.h"

#include "testrunner.h"

#include <QTest>

namespace
{

// Lists the blocks of the text into the core's block list, as the main
// window does, and works out their links on that list.
bool linkBlocks(CoreFixture &cif)
{
    // The list is stored in the core first and then changed in place through the pointer, so both
    // later checks and getCifData see the linked blocks.
    cif.core.datablocks = cif.core.getDatablocks();
    return cif.core.getBlockLinkData(&cif.core.datablocks);
}

// Returns a copy, or a default block if the name is unknown. A mistyped name therefore still
// satisfies a check for empty link lists, so pass names that occur in the test's CIF.
Cifblock blockNamed(const CoreFixture &cif, const QString &name)
{
    for (const Cifblock &block : cif.core.datablocks) {
        if (block.name == name)
            return block;
    }
    return Cifblock();
}

} // namespace

class CifCoreLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void noLinks();
    void powderPhasesAndPatterns();
    void phaseReadsItsParentsNotItsSiblings_data();
    void phaseReadsItsParentsNotItsSiblings();
    void powderFlagsFollowTheFirstPowderBlock();
    void missingPhase();
    void laterCodeWins();
    void modulatedParentAndPart();
    void referenceParentAndPart();
    void compositeWithReferencePart();
    void codesWithBlanks();
    void modulationDataNames_data();
    void modulationDataNames();
    void secondCallRebuildsLinks();
};

void CifCoreLinksTest::noLinks()
{
    CoreFixture empty(QString{});
    QList<Cifblock> none;
    QVERIFY(!empty.core.getBlockLinkData(&none));

    CoreFixture plain(QStringList{"data_a", "_x_y 1", "data_b", "_atom_site_label C1", ""});
    QVERIFY(!linkBlocks(plain));
    for (const Cifblock &block : plain.core.datablocks) {
        // Without an item that states a code, the block name serves as the code.
        QCOMPARE(block.blockCode, block.name);
        QVERIFY(block.linkListB.isEmpty() && block.linkListC.isEmpty());
        QVERIFY(!block.powderLink);
    }

    // Two names ending in _COM get the role COM, but neither block is a part of the other, so the
    // result is still false. Of the two, the one with an atom site item counts as a structure.
    CoreFixture composite(QStringList{"data_c_COM", "_x_y 1", "data_d_COM", "_atom_site_label C1", ""});
    QVERIFY(!linkBlocks(composite));
    QCOMPARE(blockNamed(composite, "c_COM").linkRole, QStringLiteral("COM"));
    QVERIFY(!blockNamed(composite, "c_COM").structure);
    QVERIFY(blockNamed(composite, "d_COM").structure);
    QVERIFY(blockNamed(composite, "c_COM").linkListC.isEmpty());
}

// Q names its phases and its pattern by identifier, and these have to be matched with the
// _pd_block_id of the other blocks: P1id leads to P1, P2id to P2 and Did to D.
void CifCoreLinksTest::powderPhasesAndPatterns()
{
    CoreFixture cif(QStringList{"data_Q", "_pd_block_id Qid", "loop_", "_pd_phase_block_id", "P1id", "P2id",
                                "_pd_block_diffractogram_id Did", "data_P1", "_pd_block_id P1id", "data_P2",
                                "_pd_block_id P2id", "data_D", "_pd_block_id Did", ""});
    QVERIFY(linkBlocks(cif));
    const Cifblock q = blockNamed(cif, "Q");
    const Cifblock p1 = blockNamed(cif, "P1");
    const Cifblock p2 = blockNamed(cif, "P2");
    const Cifblock d = blockNamed(cif, "D");
    // Link lists hold block names and not identifiers, hence D and not Did.
    QCOMPARE(q.linkListC, QStringList{"D"});
    // The phases read their missing diffraction patterns from Q, but Q's
    // list of phases names no phase as the parent of another.
    QCOMPARE(p1.linkListB, QStringList{"Q"});
    QCOMPARE(p2.linkListB, QStringList{"Q"});
    // The phases state no pattern themselves; they take over D from Q, which lists them.
    QCOMPARE(p1.linkListC, QStringList{"D"});
    QCOMPARE(p2.linkListC, QStringList{"D"});
    QVERIFY(p1.structure && p2.structure);
    QVERIFY(!q.structure && !d.structure);
    // The link to a pattern runs one way: D is listed by the others but lists none of them.
    QVERIFY(d.linkListB.isEmpty() && d.linkListC.isEmpty());
    for (const Cifblock &block : cif.core.datablocks) {
        QVERIFY(block.powder);
        QCOMPARE(block.linkRole, QStringLiteral("_POWDER_"));
    }
    QCOMPARE(q.blockCode, QStringLiteral("Qid"));
}

// A row names the block to ask, the item and the expected value. A and B are the phases, "overall"
// lists them, and H is the pattern that only "overall" names. Items of the other phase must give
// NOT FOUND, whether looped or single and whether that phase comes earlier or later.
void CifCoreLinksTest::phaseReadsItsParentsNotItsSiblings_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("value");
    QTest::newRow("own loop") << "A" << "_geom_angle" << "111.11(5)";
    QTest::newRow("sibling's loop") << "B" << "_geom_angle" << "NOT FOUND";
    QTest::newRow("sibling's single item") << "B" << "_cell_length_c" << "NOT FOUND";
    QTest::newRow("earlier phase from a later one") << "A" << "_geom_torsion" << "NOT FOUND";
    QTest::newRow("overall block") << "B" << "_refine_ls_number_parameters" << "40";
    QTest::newRow("pattern block") << "A" << "_pd_proc_ls_prof_wR_factor" << "0.103";
    QTest::newRow("pattern named by the overall block") << "B" << "_pd_proc_number_of_points" << "4001";
}

// The overall block lists its phases; each phase reads what it lacks from
// the overall and the pattern block, never from another phase.
void CifCoreLinksTest::phaseReadsItsParentsNotItsSiblings()
{
    QFETCH(QString, block);
    QFETCH(QString, dataName);
    QFETCH(QString, value);
    CoreFixture cif(QStringList{"data_overall", "_pd_block_id O", "_refine_ls_number_parameters 40", "loop_",
                                "_pd_phase_block_id", "PA", "PB", "_pd_block_diffractogram_id H", "data_A",
                                "_pd_block_id PA", "_cell_length_c 7.0", "loop_", "_geom_angle_atom_site_label_2",
                                "_geom_angle", "Al1 111.11(5)", "data_B", "_pd_block_id PB", "loop_",
                                "_geom_torsion_atom_site_label_2", "_geom_torsion", "S1 12.3(4)", "data_H",
                                "_pd_block_id H", "_pd_proc_ls_prof_wR_factor 0.103",
                                "_pd_proc_number_of_points 4001", ""});
    QVERIFY(linkBlocks(cif));
    QCOMPARE(cif.core.getCifData(block, dataName, QString(), QString(), 1, 1, 1).value, value);
}

// The flag depends on the order of the blocks: g stands before the first powder block and stays
// unflagged, while h stands after it and is flagged without having any powder item.
void CifCoreLinksTest::powderFlagsFollowTheFirstPowderBlock()
{
    CoreFixture cif(QStringList{"data_g", "_x_y 1", "data_q", "_pd_block_id qid", "data_h", "_x_y 2", ""});
    QVERIFY(linkBlocks(cif));
    QVERIFY(!blockNamed(cif, "g").powderLink);
    QVERIFY(blockNamed(cif, "q").powderLink);
    QVERIFY(blockNamed(cif, "h").powderLink);
}

void CifCoreLinksTest::missingPhase()
{
    CoreFixture cif(QStringList{"data_q", "_pd_block_id qid", "loop_", "_pd_phase_block_id", "pid", "lost", "<b>x",
                                "data_p", "_pd_block_id pid", "data_r", "_pd_block_id rid", "_pd_phase_block_id ?",
                                ""});
    QVERIFY(linkBlocks(cif));
    // The log must begin with the warning for "lost", which also shows that the phase "pid",
    // listed before it and present, caused none.
    QVERIFY(cif.log().startsWith(QStringLiteral("WARNING: block with _pd_phase_block_id = lost not found<br>")));
    // The identifier is CIF text in the log's HTML.
    QVERIFY(cif.log().contains(QStringLiteral("_pd_phase_block_id = &lt;b&gt;x not found<br>")));
    QVERIFY(blockNamed(cif, "p").structure);
    // Here q keeps its structure flag although it lists phases, and so does r, whose phase
    // identifier is a null.
    QVERIFY(blockNamed(cif, "q").structure);
    QVERIFY(blockNamed(cif, "r").structure);
}

// Both d1 and d2 claim the code D. The link goes to the later block alone, so q lists d2 once and
// d1 not at all.
void CifCoreLinksTest::laterCodeWins()
{
    CoreFixture cif(QStringList{"data_q", "_pd_block_id qid", "_pd_block_diffractogram_id D", "data_d1",
                                "_pd_block_id D", "data_d2", "_pd_block_id D", ""});
    QVERIFY(linkBlocks(cif));
    QCOMPARE(blockNamed(cif, "q").linkListC, QStringList{"d2"});
}

// The role comes from the ending of the name: s_MOD ends in _MOD and is the parent, while s_MOD_1
// goes on after it and is a part, with role _MOD_. For this type the parent carries both the
// powderLink and the structure flag.
void CifCoreLinksTest::modulatedParentAndPart()
{
    CoreFixture cif(QStringList{"data_s_MOD", "_x_y 1", "data_s_MOD_1", "_x_y 2", ""});
    QVERIFY(linkBlocks(cif));
    const Cifblock parent = blockNamed(cif, "s_MOD");
    const Cifblock part = blockNamed(cif, "s_MOD_1");
    QCOMPARE(parent.linkRole, QStringLiteral("_MOD"));
    QCOMPARE(part.linkRole, QStringLiteral("_MOD_"));
    QCOMPARE(parent.linkListC, QStringList{"s_MOD_1"});
    QCOMPARE(part.linkListB, QStringList{"s_MOD"});
    QVERIFY(parent.powderLink && !part.powderLink);
    QVERIFY(parent.structure && !part.structure);
}

// The lists are built as for _MOD, but the flags are the other way round: the part carries
// powderLink and structure, the parent neither.
void CifCoreLinksTest::referenceParentAndPart()
{
    CoreFixture cif(QStringList{"data_t_REF", "_x_y 1", "data_t_REF_1", "_x_y 2", ""});
    QVERIFY(linkBlocks(cif));
    const Cifblock parent = blockNamed(cif, "t_REF");
    const Cifblock part = blockNamed(cif, "t_REF_1");
    QCOMPARE(parent.linkListC, QStringList{"t_REF_1"});
    QVERIFY(!parent.powderLink && !parent.structure);
    QVERIFY(part.powderLink && part.structure);
    QCOMPARE(part.linkListB, QStringList{"t_REF"});
}

// The name holds both _COM and _REF_, and the role follows _REF_. The composite parent goes into
// linkListA, and linkListB stays empty.
void CifCoreLinksTest::compositeWithReferencePart()
{
    CoreFixture cif(QStringList{"data_c_COM", "_x_y 1", "data_c_COM_REF_1", "_x_y 2", ""});
    QVERIFY(linkBlocks(cif));
    const Cifblock part = blockNamed(cif, "c_COM_REF_1");
    QCOMPARE(part.linkRole, QStringLiteral("_REF_"));
    QCOMPARE(part.linkListA, QStringList{"c_COM"});
    QVERIFY(part.linkListB.isEmpty());
    QVERIFY(part.structure);
    QVERIFY(!blockNamed(cif, "c_COM").structure);
}

void CifCoreLinksTest::codesWithBlanks()
{
    CoreFixture cif(QStringList{"data_m", "_audit_block_code 'x y_MOD'", "_audit_link_block_code .", "data_n",
                                "_audit_block_code x_y_MOD_1", ""});
    QVERIFY(linkBlocks(cif));
    const Cifblock parent = blockNamed(cif, "m");
    // The blank in 'x y_MOD' becomes an underscore. Without that, the code would not be the
    // beginning of x_y_MOD_1 and n would not be found as a part. The block names m and n say
    // nothing about roles, so the codes alone decide.
    QCOMPARE(parent.blockCode, QStringLiteral("x_y_MOD"));
    QCOMPARE(parent.linkRole, QStringLiteral("_MOD"));
    // A lone "." is no link: the parts are the blocks whose codes extend its own.
    QCOMPARE(parent.linkListC, QStringList{"n"});
}

// These types are the lower-case words mod and comp, distinct from the roles _MOD and COM that
// names give. They come from a stated structure type, a subsystem count of 2 or an item on wave
// vectors.
void CifCoreLinksTest::modulationDataNames_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("type");

    QTest::newRow("stated modulated") << "_exptl_crystal_type_of_structure mod"
                                      << "mod";
    QTest::newRow("stated composite") << "_exptl_crystal_type_of_structure comp"
                                      << "comp";
    QTest::newRow("subsystems counted") << "_cell_subsystems_number 2"
                                        << "comp";
    QTest::newRow("wave vectors") << "_cell_wave_vectors_meas_details 'x'"
                                  << "mod";
}

void CifCoreLinksTest::modulationDataNames()
{
    QFETCH(QString, items);
    QFETCH(QString, type);
    // A part block starts the link analysis; the other block is known by
    // its data names alone.
    CoreFixture cif(QStringLiteral("data_s_MOD_1\n_x_y 1\ndata_z\n") + items + QStringLiteral("\n"));
    QVERIFY(linkBlocks(cif));
    const Cifblock block = blockNamed(cif, "z");
    QCOMPARE(block.linkRole, type);
    // Without a parent type to follow, the flags of step one stand.
    QVERIFY(block.structure);
}

void CifCoreLinksTest::secondCallRebuildsLinks()
{
    CoreFixture cif(QStringList{"data_s_MOD", "_x_y 1", "data_s_MOD_1", "_x_y 2", ""});
    QVERIFY(linkBlocks(cif));
    // The copy keeps the state after the first call, because a QList shares its data only until
    // one side is changed.
    const QList<Cifblock> first = cif.core.datablocks;
    // The second call starts from a list that already has its links. They must be built anew and
    // not appended, so s_MOD still lists s_MOD_1 once.
    QVERIFY(cif.core.getBlockLinkData(&cif.core.datablocks));
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(cif.core.datablocks.at(i).linkListB, first.at(i).linkListB);
        QCOMPARE(cif.core.datablocks.at(i).linkListC, first.at(i).linkListC);
        QCOMPARE(cif.core.datablocks.at(i).powderLink, first.at(i).powderLink);
    }
}

KESTROW_TEST(CifCoreLinksTest)
#include "cifcorelinkstest.moc"
