// bench_dictcheck: the whole-CIF dictionary check (the Check CIF command
// after the syntax checker) of a 5 MB three-block CIF with the complete core
// dictionary loaded.
//
//   bench_dictcheck
//
// The CIF is generated: a publication block, then two structure blocks with
// their experimental items, atom, displacement and geometry loops, and the
// embedded instruction and reflection files as text fields, as refinement
// programs write them. A second layout holds the reflections as a loop of
// numbers instead, every one of which the check reads. Target: each layout
// under 350 ms.
//
// Then the check of a macromolecular CIF of 1.4 MB (the public entry 1YGG of
// the shared fixtures, its atom-site loop grown by repeating its rows under
// new ids; skipped when the fixtures are absent) against the macromolecular
// dictionary: in this process, the dictionary's browser made and the check
// run, first with no definitions kept, then in a second session with the
// definitions the first kept in the dictionary cache; and as whole processes,
// cifread --dictionary side by side with gemmi validate on the same
// dictionary, best of five each. Targets: the check under 180 ms, and
// cifread no slower than gemmi.
//
// The second structure block of the 5 MB CIF carries two planted faults, a
// value of the wrong type and a data name no dictionary defines: the check
// must find exactly these two, at their lines. The mmCIF check must find
// what gemmi finds of the same kind: each key of a looped category that
// the loop lacks.
#include "benchprocess.h"
#include "benchreport.h"

#include "core/cifcore.h"
#include "dialogs/dicform.h"
#include "reader/zcifdictionarycache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegExp>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace
{

// Each finding line as "line N, data name: message", N the CIF's line.
QStringList findingList(const cifCore &check, const QTextDocument &document)
{
    QStringList found;
    for (const auto &finding : qAsConst(check.lastCheckFindings)) {
        const int line = document.findBlock(finding.position).blockNumber() + 1;
        for (const auto &each : cifCore::findingLines(finding))
            found << QStringLiteral("line %1, %2: %3").arg(line).arg(each.first, each.second);
    }
    return found;
}

// The faults planted in the second structure block: a value of the wrong
// type and a data name no dictionary defines.
const char wrongType[] = "_exptl_crystal_density_diffrn heavy";
const char unknownName[] = "_cell_no_such_item 5";

QString structureBlock(const QString &name, int atoms, int reflections, bool reflectionLoop, bool faults)
{
    QString text = QStringLiteral("data_%1\n").arg(name);
    text += QStringLiteral("_symmetry_cell_setting monoclinic\n_symmetry_space_group_name_H-M 'P 21/c'\n"
                           "_symmetry_space_group_name_Hall '-P 2ybc'\n_cell_length_a 10.123(2)\n"
                           "_cell_length_b 12.456(3)\n_cell_length_c 8.901(2)\n_cell_angle_alpha 90\n"
                           "_cell_angle_beta 101.23(1)\n_cell_angle_gamma 90\n_cell_volume 1101.2(4)\n"
                           "_cell_formula_units_Z 4\n_exptl_crystal_colour colourless\n");
    text += faults ? QLatin1String(wrongType) + QStringLiteral("\n") + QLatin1String(unknownName) + QStringLiteral("\n")
                   : QStringLiteral("_exptl_crystal_density_diffrn 1.456\n");
    text += QStringLiteral("_exptl_absorpt_correction_type multi-scan\n"
                           "_diffrn_ambient_temperature 150(2)\n_chemical_melting_point 423\n"
                           "_chemical_formula_sum 'C12 H10 N2 O'\n_refine_ls_R_factor_gt 0.0345\n"
                           "_refine_ls_wR_factor_ref 0.0876\n_refine_ls_goodness_of_fit_ref 1.045\n");
    text += QStringLiteral("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                           "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n"
                           "_atom_site_adp_type\n_atom_site_occupancy\n");
    for (int i = 1; i <= atoms; ++i)
        text += QStringLiteral("C%1 C 0.%2(3) 0.%3(3) 0.%4(2) 0.0%5(1) Uani 1\n")
                    .arg(i)
                    .arg(1000 + i % 9000)
                    .arg(2000 + i % 7000)
                    .arg(3000 + i % 6000)
                    .arg(100 + i % 800);
    text += QStringLiteral("loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
                           "_atom_site_aniso_U_33\n");
    for (int i = 1; i <= atoms; ++i)
        text += QStringLiteral("C%1 0.0%2(2) 0.0%3(2) 0.0%4(2)\n").arg(i).arg(200 + i % 700).arg(300 + i % 600).arg(
            400 + i % 500);
    text += QStringLiteral("loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
                           "_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\n");
    for (int i = 1; i < atoms; ++i)
        text += QStringLiteral("C%1 C%2 1.%3(3) . ?\n").arg(i).arg(i + 1).arg(400 + i % 100);
    text += QStringLiteral("_shelx_res_file\n;\n");
    for (int i = 1; i <= atoms; ++i)
        text += QStringLiteral("C%1 1 0.12345 0.23456 0.34567 11.00000 0.01234\n").arg(i);
    text += QStringLiteral(";\n");
    if (reflectionLoop) {
        text += QStringLiteral("loop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_F_squared_meas\n"
                               "_refln_F_squared_sigma\n");
        for (int i = 0; i < reflections; ++i)
            text += QStringLiteral("%1 %2 %3 %4.12 %5.3\n").arg(i % 21 - 10).arg(i % 17 - 8).arg(i % 13).arg(
                i % 5000).arg(i % 90 + 1);
    } else {
        text += QStringLiteral("_shelx_hkl_file\n;\n");
        for (int i = 0; i < reflections; ++i)
            text += QStringLiteral("%1 %2 %3 %4.12 %5.34\n").arg(i % 21 - 10, 4).arg(i % 17 - 8, 4).arg(i % 13, 4)
                        .arg(i % 5000, 8).arg(i % 90 + 1, 8);
        text += QStringLiteral(";\n");
    }
    return text;
}

QString paperCif(bool reflectionLoop)
{
    QString text = QStringLiteral("data_global\n_publ_contact_author_name 'A. Author'\n_publ_requested_journal "
                                  "'Zuna Cryst. C'\n_publ_section_title\n;\nA title\n;\n");
    const int reflections = reflectionLoop ? 120000 : 62000;
    text += structureBlock(QStringLiteral("one"), 400, reflections, reflectionLoop, false);
    text += structureBlock(QStringLiteral("two"), 400, reflections, reflectionLoop, true);
    return text;
}

// The line of the text on which a piece of it stands.
int lineOf(const QString &text, const QString &piece)
{
    return text.left(text.indexOf(piece)).count(QLatin1Char('\n')) + 1;
}

// Both runs, the second with the definitions kept: each under the target,
// each finding exactly the planted faults.
void run(BenchReport &report, const QString &label, const QString &text, dicForm *core)
{
    QWidget owner;
    QTextDocument document;
    document.setPlainText(text);
    cifCore check(&owner);
    check.setTextEdit(&document);
    check.datablocks = check.getDatablocks();
    check.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    check.getSpaceGroups();
    check.dicForms.append(core);
    QElapsedTimer timer;
    timer.start();
    check.parseCif();
    const double first = timer.nsecsElapsed() / 1e6;
    const QStringList firstFindings = findingList(check, document);
    timer.restart();
    check.parseCif(); // definitions now kept
    const double second = timer.nsecsElapsed() / 1e6;
    const QStringList secondFindings = findingList(check, document);
    std::printf("%s: %.1f MB, %d lines\n", qPrintable(label), text.toUtf8().size() / 1e6, document.blockCount());
    const QStringList planted{
        QStringLiteral("line %1, _exptl_crystal_density_diffrn: %2 should be a number")
            .arg(lineOf(text, QLatin1String(wrongType)))
            .arg(QLatin1String(wrongType)),
        QStringLiteral("line %1, _cell_[]: Dictionary category _cell_[] found, but not _cell_no_such_item")
            .arg(lineOf(text, QLatin1String(unknownName)))};
    report.check(label + QStringLiteral(": the check finds exactly the two planted faults, at their lines"),
                 firstFindings == planted, firstFindings.join(QStringLiteral("; ")));
    report.check(label + QStringLiteral(": the second run, definitions kept, finds the same"),
                 secondFindings == firstFindings, QStringLiteral("%1 findings").arg(secondFindings.size()));
    report.atMost(label + QStringLiteral(": the check, first run"), first, 350, "ms");
    report.atMost(label + QStringLiteral(": the check, second run"), second, 350, "ms");
}

// The entry with its atom-site loop grown to the size given: the loop's rows
// repeated, each with a new id (its second column).
QByteArray grownEntry(const QByteArray &entry, int size)
{
    QList<QByteArray> lines = entry.split('\n');
    int first = 0;
    while (first < lines.size() && !lines.at(first).startsWith("_atom_site.group_PDB"))
        ++first;
    int values = first;
    while (values < lines.size() && lines.at(values).startsWith("_atom_site."))
        ++values;
    const int columns = values - first;
    int end = values;
    while (end < lines.size() && !lines.at(end).startsWith('#') && !lines.at(end).startsWith("loop_")
           && !lines.at(end).startsWith('_'))
        ++end;
    if (columns < 2 || end == values)
        return QByteArray();
    const QList<QByteArray> tokens = lines.mid(values, end - values).join(' ').simplified().split(' ');
    const int rows = tokens.size() / columns;
    QByteArray grown;
    int added = 0;
    for (int row = 0; entry.size() + grown.size() < size; ++row, ++added) {
        QList<QByteArray> values = tokens.mid((row % rows) * columns, columns);
        values[1] = QByteArray::number(rows + added + 1);
        grown += values.join(' ') + '\n';
    }
    QByteArray text = lines.mid(0, end).join('\n') + '\n' + grown + lines.mid(end).join('\n');
    return text;
}

// The keys that gemmi finds missing from categories that the entry writes
// as loops: the kind of finding the check of a loop makes. Empty, with
// *ran false, when gemmi does not run.
QStringList gemmiMissingLoopKeys(const QString &dictionary, const QString &path, const QByteArray &entry, bool *ran)
{
    QProcess gemmi;
    gemmi.start(QStringLiteral("gemmi"), {QStringLiteral("validate"), QStringLiteral("-d"), dictionary, path});
    *ran = gemmi.waitForFinished(120000) && gemmi.exitStatus() == QProcess::NormalExit;
    QSet<QString> looped;
    const QList<QByteArray> lines = entry.split('\n');
    for (int k = 0; k + 1 < lines.size(); ++k) {
        if (lines.at(k).trimmed() == "loop_")
            looped.insert(QString::fromLatin1(lines.at(k + 1).trimmed()).section(QLatin1Char('.'), 0, 0));
    }
    QStringList keys;
    const QString prefix = QStringLiteral("Missing category key: ");
    for (const QString &line : QString::fromLocal8Bit(gemmi.readAllStandardOutput() + gemmi.readAllStandardError())
                                   .split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix) && looped.contains(line.mid(prefix.size()).section(QLatin1Char('.'), 0, 0)))
            keys << line.mid(prefix.size()).trimmed();
    }
    keys.sort();
    return keys;
}

// The data names that a check's findings speak of, sorted.
QStringList findingNames(const cifCore &check)
{
    QStringList names;
    for (const auto &finding : qAsConst(check.lastCheckFindings)) {
        for (const auto &line : cifCore::findingLines(finding))
            names << line.first;
    }
    names.sort();
    return names;
}

void macromolecularCheck(BenchReport &report)
{
    const QString pdbx = QCoreApplication::applicationDirPath() + QStringLiteral("/dic/cif_pdbx.dic");
    QFile entry(QStringLiteral(KESTROW_SOURCE_DIR "/../shared/fixtures/mmcif/1YGG.cif"));
    if (!QFile::exists(pdbx) || !entry.open(QIODevice::ReadOnly)) {
        report.skipped(QStringLiteral("mmCIF check"), QStringLiteral("the macromolecular dictionary or the shared "
                                                                     "fixtures are absent"));
        return;
    }
    QTemporaryDir home;
    const QString cifPath = home.filePath(QStringLiteral("grown.cif"));
    QFile cifFile(cifPath);
    const QByteArray text = grownEntry(entry.readAll(), 1400 * 1000);
    if (!report.check(QStringLiteral("mmCIF: the grown entry made"),
                      !text.isEmpty() && cifFile.open(QIODevice::WriteOnly) && cifFile.write(text) == text.size(),
                      QStringLiteral("%1 bytes").arg(text.size())))
        return;
    cifFile.close();
    const double megabytes = text.size() / 1.0e6;

    ZCifDictionaryCache::setFolder(home.filePath(QStringLiteral("cache")));
    QList<QStringList> sessionFindings;
    double keptTime = 0;
    for (const char *session : {"definitions read", "definitions kept"}) {
        QWidget owner;
        QTextDocument document;
        document.setPlainText(QString::fromUtf8(text));
        cifCore check(&owner);
        check.setTextEdit(&document);
        check.datablocks = check.getDatablocks();
        check.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        check.getSpaceGroups();
        QElapsedTimer timer;
        timer.start();
        auto *browser = new dicForm(nullptr, pdbx);
        const double ready = timer.nsecsElapsed() / 1e6;
        timer.restart();
        check.dicForms.append(browser);
        check.parseCif();
        const double checked = timer.nsecsElapsed() / 1e6;
        sessionFindings.append(findingNames(check));
        keptTime = ready + checked;
        std::printf("mmCIF %.1f MB, %s: dictionary ready in %.1f ms, check %.1f ms, %d findings\n", megabytes, session,
                    ready, checked, int(sessionFindings.last().size()));
        delete browser; // keeps the definitions it read
    }
    ZCifDictionaryCache::setFolder(QString());
    report.check(QStringLiteral("mmCIF: the same findings in both sessions"),
                 sessionFindings.first() == sessionFindings.last(),
                 QStringLiteral("%1 and %2").arg(sessionFindings.first().size()).arg(sessionFindings.last().size()));
    bool gemmiRan = false;
    const QStringList gemmiKeys = gemmiMissingLoopKeys(pdbx, cifPath, text, &gemmiRan);
    if (!gemmiRan)
        report.skipped(QStringLiteral("mmCIF findings beside gemmi's"), QStringLiteral("gemmi did not run"));
    else
        report.check(QStringLiteral("mmCIF: the check finds the loop keys that gemmi finds missing"),
                     !gemmiKeys.isEmpty() && sessionFindings.first() == gemmiKeys,
                     sessionFindings.first().join(QStringLiteral(", ")) +
                         (sessionFindings.first() == gemmiKeys
                              ? QString()
                              : QStringLiteral("; gemmi: ") + gemmiKeys.join(QStringLiteral(", "))));
    report.atMost(QStringLiteral("mmCIF %1 MB: dictionary and check, definitions kept").arg(megabytes, 0, 'f', 1),
                  keptTime, 180, "ms");

    const QList<benchProcess::Program> programs = {
        {"cifread --dictionary",
         {QCoreApplication::applicationDirPath() + QStringLiteral("/cifread"), QStringLiteral("--dictionary"),
          QStringLiteral("--dic"), pdbx, cifPath},
         benchProcess::withOwnUserFolder(home.filePath(QStringLiteral("home")))},
        {"gemmi validate -d", {QStringLiteral("gemmi"), QStringLiteral("validate"), QStringLiteral("-d"), pdbx, cifPath}}};
    const QVector<benchProcess::ProcessRun> best = benchProcess::bestOfRounds(programs);
    benchProcess::printBest(programs, best, "mmCIF", megabytes);
    report.check(QStringLiteral("cifread --dictionary ran to its end"),
                 best.at(0).seconds >= 0 && best.at(0).exitStatus == 0,
                 QStringLiteral("status %1").arg(best.at(0).exitStatus));
    if (best.at(1).seconds < 0)
        report.skipped(QStringLiteral("cifread beside gemmi"), QStringLiteral("gemmi did not run"));
    else
        report.atMost(QStringLiteral("cifread --dictionary, whole process (best of 5; gemmi takes %1 ms)")
                          .arg(best.at(1).seconds * 1000, 0, 'f', 0),
                      best.at(0).seconds * 1000, best.at(1).seconds * 1000, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--measure") == 0)
        return benchProcess::measure(argv + 2);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;
    dicForm core(nullptr, QCoreApplication::applicationDirPath() + QStringLiteral("/dic/cif_core.dic"));
    run(report, QStringLiteral("embedded reflection files"), paperCif(false), &core);
    run(report, QStringLiteral("reflection loops"), paperCif(true), &core);
    macromolecularCheck(report);
    return report.exitCode();
}
