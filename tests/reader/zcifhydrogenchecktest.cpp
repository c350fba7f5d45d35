/*
 * Checks what zCifParser::processReplacements reports about _refine_ls_hydrogen_treatment. The
 * helper checked joins a stated value and an atom-site loop into a one-block text, reads it and
 * then runs the correcting pass on the result. The table test compares level, place and first line
 * of the message for many pairs of statement and loop, and fullMessage compares one message to its
 * end, counts included.
 */
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QTest>

using readertest::read;

// The check of the stated hydrogen treatment against the flags of the
// atom-site loop, run by the correcting pass; it only reports.
class ZCifHydrogenCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void treatment_data();
    void treatment();
    void fullMessage();
};

namespace {

// The reports of the correcting pass over a block that states the
// treatment and holds the atom-site rows (label, type, x, y, z, flags).
QList<zCifReport> checked(const QString &stated, const QString &loop)
{
    zCifParser parser(0, QString());
    QList<zCifReport> reports;
    // The pass gets the text as read returns it, not the raw input, and runs on the parser that
    // already holds the block.
    const QString text = read(&parser, "data_x\n_refine_ls_hydrogen_treatment " + stated + "\n" + loop, &reports);
    // A list apart from the one used for reading, so that only reports of the correcting pass are
    // counted.
    QList<zCifReport> found;
    parser.processReplacements(text, 2, &found);
    return found;
}

// Rows have to fit the header they are joined to: six values for flagsLoop and calcLoop, seven for
// bothLoop.
const QString flagsLoop = QStringLiteral("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                                         "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_refinement_flags\n");
const QString calcLoop = QStringLiteral("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                                        "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_calc_flag\n");
const QString bothLoop = QStringLiteral("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                                        "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_refinement_flags\n"
                                        "_atom_site_calc_flag\n");
// Seven values, so this row goes with bothLoop only.
const QString carbon = QStringLiteral("C1 C 0.1(1) 0.2(1) 0.3(1) . d\n");

} // namespace

// Text in brackets under details is the treatment found from the rows. A level with empty details
// stands for the message that the treatment could not be determined.
void ZCifHydrogenCheckTest::treatment_data()
{
    QTest::addColumn<QString>("stated");
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("level"); // empty: no report
    QTest::addColumn<QString>("details"); // the first line of the details

    const QString noHydrogen = bothLoop + carbon;
    QTest::newRow("no hydrogen, stated noref") << "noref" << noHydrogen << "" << "";
    QTest::newRow("no hydrogen, stated undef") << "undef" << noHydrogen << "" << "";
    QTest::newRow("no hydrogen, stated constr") << "constr" << noHydrogen << "WARNING" << "(undef)";
    // R marks a riding site and U a fixed ADP. With RU on each hydrogen nothing is refined, which
    // agrees with constr but not with refall.
    const QString riding = bothLoop + carbon + "H1 H 0.1 0.2 0.3 RU c\nH2 H 0.1 0.2 0.3 RU c\n";
    QTest::newRow("riding hydrogens, stated constr") << "constr" << riding << "" << "";
    QTest::newRow("riding hydrogens, stated refall") << "refall" << riding << "WARNING" << "(noref)";
    // With the calc flag alone nothing shows how the positions were held.
    const QString calcOnly = calcLoop + "H1 H 0.1 0.2 0.3 c\n";
    QTest::newRow("calc flag only, stated noref") << "noref" << calcOnly << "" << "";
    QTest::newRow("calc flag only, stated constr") << "constr" << calcOnly << "WARNING" << "(noref)";
    // Coordinates with su's and no flag count as freely refined, hence refall.
    const QString free = flagsLoop + "H1 H 0.1(1) 0.2(1) 0.3(1) .\n";
    QTest::newRow("no flags, stated refall") << "refall" << free << "" << "";
    QTest::newRow("no flags, stated constr") << "constr" << free << "WARNING" << "(refall)";
    // Two of the four sites ride and two are free. MIXED in capitals also shows that case doesn't
    // matter in the stated value.
    const QString mixed = flagsLoop + "H1 H 0.1 0.2 0.3 R\nH2 H 0.1 0.2 0.3 R\nH3 H 0.1(1) 0.2(1) 0.3(1) .\n"
                          + "H4 H 0.1(1) 0.2(1) 0.3(1) .\n";
    QTest::newRow("half riding, stated MIXED") << "MIXED" << mixed << "" << "";
    QTest::newRow("half riding, stated refall") << "refall" << mixed << "WARNING" << "(mixed)";
    // These data allow more than one answer: the message offers constr or refU, and noref passes
    // too.
    const QString refU = flagsLoop + "H1 H 0.1 0.2 0.3 R\n";
    QTest::newRow("riding, free ADP, stated refu") << "refu" << refU << "" << "";
    QTest::newRow("riding, free ADP, stated noref") << "noref" << refU << "" << "";
    QTest::newRow("riding, free ADP, stated refall") << "refall" << refU << "WARNING" << "(constr or refU)";
    const QString fixedAdp = flagsLoop + "H1 H 0.1(1) 0.2(1) 0.3(1) U\n";
    QTest::newRow("free site, fixed ADP, stated refxyz") << "refxyz" << fixedAdp << "" << "";
    // Coordinates without su's explain a stated constraint.
    const QString fixed = flagsLoop + "H1 H 0.1 0.2 0.3 .\n";
    // The flags alone say refall, but missing su's speak for constr, so the mismatch is only an
    // INFO. They don't explain refxyz, which stays a WARNING.
    QTest::newRow("fixed without flags, stated constr") << "constr" << fixed << "INFO" << "(refall)";
    QTest::newRow("fixed without flags, stated refxyz") << "refxyz" << fixed << "WARNING" << "(refall)";
    QTest::newRow("stated unknown") << "?" << fixed << "" << "";
    // The label H1 isn't taken as a sign of hydrogen; without the type column the sites can't be
    // sorted out. That is reported even when the stated value is unknown.
    const QString noType = "loop_\n_atom_site_label\n_atom_site_fract_x\nH1 0.1\n";
    QTest::newRow("no type column") << "constr" << noType << "WARNING" << "";
    QTest::newRow("stated unknown without type column") << "?" << noType << "WARNING" << "";
    const QString noFlags = "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\nH1 H 0.1\n";
    QTest::newRow("no flag column") << "constr" << noFlags << "WARNING" << "";
    // No loop at all passes in silence, unlike a loop that lacks a column the check needs.
    QTest::newRow("no atom-site loop") << "constr" << "_cell_length_a 5\n" << "" << "";
    // Only the element symbol H counts: D, h and H1 are no hydrogen sites.
    QTest::newRow("other symbols") << "noref" << bothLoop + "D1 D 0.1 0.2 0.3 R c\nX h 0.1 0.2 0.3 R c\n" << ""
                                   << "";
}

void ZCifHydrogenCheckTest::treatment()
{
    QFETCH(QString, stated);
    QFETCH(QString, loop);
    QFETCH(QString, level);
    QFETCH(QString, details);
    const QList<zCifReport> reports = checked(stated, loop);
    if (level.isEmpty()) {
        QCOMPARE(reports.size(), 0);
        return;
    }
    // QCOMPARE leaves the function on a mismatch, so first() below is never called on an empty
    // list.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().level, level);
    QCOMPARE(reports.first().line, 2);
    QCOMPARE(reports.first().dataName, QStringLiteral("_refine_ls_hydrogen_treatment"));
    QCOMPARE(reports.first().blockName, QStringLiteral("data_x"));
    if (details.isEmpty()) {
        QCOMPARE(reports.first().message, QStringLiteral("Unable to determine H atom treatment from site data"));
    } else {
        const QString prefix = "_refine_ls_hydrogen_treatment = " + stated
                               + " does not correspond with what is determinable from the atom-site data ";
        // The line feed after details pins the end of the first line; the counts that follow
        // differ from row to row and are left out here.
        QVERIFY2(reports.first().message.startsWith(prefix + details + "\n"), qPrintable(reports.first().message));
    }
}

// H1 has neither flag nor su's and is the one site that may have been fixed. H2 carries D and P,
// which are restraints, and so adds one to each of the last two counts. Nothing is constrained,
// hence refall. As only one of the two sites lacks su's, the level is WARNING and not the INFO
// that a sole such site gets in the table.
void ZCifHydrogenCheckTest::fullMessage()
{
    const QList<zCifReport> reports =
        checked("constr", flagsLoop + "H1 H 0.1 0.2 0.3 .\nH2 H 0.1(1) 0.2(1) 0.3(1) DP\n");
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().level, QStringLiteral("WARNING"));
    QCOMPARE(reports.first().message,
             QStringLiteral("_refine_ls_hydrogen_treatment = constr does not correspond with what is determinable "
                            "from the atom-site data (refall)\n"
                            "No. of H sites: 2\n"
                            "No. of constrained H sites: 0\n"
                            "NOTE: the site refinement flags default to no constraints\n"
                            "NOTE: the coordinates of 1 site(s) may have been constrained or fixed (no su's) even "
                            "though the refinement flags do not indicate any constraints\n"
                            "No. of constrained H adps: 0\n"
                            "No. of H sites with only distance/angle restraints or special-position constraints: 1\n"
                            "No. of H sites with only occupancy restraints: 1\n"));
}

KESTROW_TEST(ZCifHydrogenCheckTest)
#include "zcifhydrogenchecktest.moc"
