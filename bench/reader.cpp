// Reader benchmark: reads a generated 20 MB small-molecule CIF (atom-site
// and geometry loops of 100 000 rows each and a long text field) in check
// mode 0 and in check mode 1 with the core dictionaries loaded, loads it
// into a document and writes it back (as loaded, and rebuilt from its
// tagged text), reads a generated CIF 2.0 file of large nested lists, and
// loads the macromolecular dictionary. Prints MB/s and peak memory.
//
// Then, as whole processes on a generated atom-site CIF of 200 000 rows
// (about 10.8 MB): cifread --count, which reads the file as the program
// does, side by side with the peers cif_linguist (Debian package
// cif-linguist, converting the file to CIF 1.1) and gemmi validate, each the
// best of five rounds, with its elapsed and processor time and its peak
// memory. Targets: cifread no slower than cif_linguist, and its peak memory
// at most 8 times the file. A peer that is not installed is skipped.
//
// Each read must give every loop value of the file and no error, each round
// trip must write the file back byte for byte, and cifread must count the
// file's values.
//
//   bench_reader                 all runs, each in a process of its own
//   bench_reader --run KIND FILE one run (KIND: mode0, mode1, mode1-shared,
//                                roundtrip, roundtrip-tagged, lists0, lists1)
//   bench_reader --write FILE    writes the generated CIF, for profiling
//   bench_reader --peers         only the whole-process comparison
//   bench_reader --measure PROGRAM ARGUMENT...
//                                runs the program; prints its seconds, its
//                                processor seconds and its peak memory (kB)

#include "benchprocess.h"
#include "benchreport.h"

#include "reader/cif.h"
#include "common/cifencoding.h"
#include "reader/zcifparser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

// Resident memory of this process, now or at its peak so far, in bytes.
qint64 memory(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// The loop entries of each generated file in list form: for every loop its
// column count, its names and its values.
const int generatedEntries = 100000 * (10 + 5 + 7) + (1 + 10) + (1 + 5) + (1 + 7);
const int listsEntries = 485023;

QByteArray generate()
{
    QByteArray text;
    text.reserve(21 * 1024 * 1024);
    text += "#\\#CIF_1.1\ndata_bench\n_chemical_formula_sum 'C20 H20 N2 O4'\n_cell_length_a 12.345(2)\n"
            "_cell_angle_beta 98.76(3)\n_space_group_crystal_system monoclinic\n";
    text += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n_atom_site_occupancy\n"
            "_atom_site_calc_flag\n_atom_site_refinement_flags_posn\n";
    for (int k = 0; k < 100000; ++k) {
        text += "C" + QByteArray::number(k) + " C 0." + QByteArray::number(10000 + k % 89999) + "(3) 0."
                + QByteArray::number(20000 + k % 79999) + "(4) -0." + QByteArray::number(30000 + k % 69999)
                + "(2) 0.0" + QByteArray::number(100 + k % 899) + "(5) Uani 1 d .\n";
    }
    text += "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
            "_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\n";
    for (int k = 0; k < 100000; ++k)
        text += "C" + QByteArray::number(k) + " C" + QByteArray::number(k + 1) + " 1." + QByteArray::number(300 + k % 600)
                + "(" + QByteArray::number(1 + k % 9) + ") . " + (k % 3 ? "no" : "yes") + "\n";
    text += "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
            "_geom_angle\n_geom_angle_site_symmetry_1\n_geom_angle_site_symmetry_3\n_geom_angle_publ_flag\n";
    for (int k = 0; k < 100000; ++k)
        text += "C" + QByteArray::number(k) + " C" + QByteArray::number(k + 1) + " C" + QByteArray::number(k + 2)
                + " 1" + QByteArray::number(10 + k % 70) + "." + QByteArray::number(k % 10) + "(2) . 2_655 "
                + (k % 4 ? "no" : "yes") + "\n";
    text += "_publ_section_comment\n;\n";
    const QByteArray sentence = "The molecules are linked by weak hydrogen bonds into chains along [010], "
                                "and the chains pack in layers.\n";
    while (text.size() < 20 * 1000 * 1000)
        text += sentence;
    text += ";\n";
    return text;
}

// A CIF 2.0 file of about 20 MB: one list of 100 000 nested lists and
// tables over as many lines, and a loop whose values are nested lists.
QByteArray generateLists()
{
    QByteArray text;
    text.reserve(21 * 1024 * 1024);
    text += "#\\#CIF_2.0\ndata_lists\n_pd_calc_component_list [\n";
    for (int k = 0; k < 100000; ++k)
        text += "  [" + QByteArray::number(k) + " 0." + QByteArray::number(10000 + k % 89999) + " [1 2 3] {'x':"
                + QByteArray::number(k % 7) + " 'y':[4 5]} 'label " + QByteArray::number(k) + "']\n";
    text += "]\nloop_\n_pd_calc_point_id\n_pd_calc_intensity_list\n";
    while (text.size() < 20 * 1000 * 1000) {
        const QByteArray k = QByteArray::number(text.size() % 99991);
        text += k + " [[" + k + ".1 " + k + ".2] [3.0(2) 4.5] {'sigma':[0.1 0.2]}]\n";
    }
    return text;
}

// The document load and write of the round trip; the text written is
// handed back so that it is not optimised away.
QString loadAndWrite(const QString &fileName, bool untagged, QString *peakNote)
{
    cif document;
    document.loadCif(fileName, 1, untagged);
    *peakNote = QString::number(document.reports.size()) + QStringLiteral(" reports, ")
                + QString::number(document.cachedItems.size()) + QStringLiteral(" set aside");
    return document.rawCif();
}

int roundTrip(const QString &kind, const QString &fileName, double megabytes)
{
    BenchReport report;
    const qint64 before = memory("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    QString note;
    const QString written = loadAndWrite(fileName, kind == QLatin1String("roundtrip"), &note);
    const qint64 elapsed = timer.elapsed();
    const qint64 peak = memory("VmHWM:");
    std::printf("%-16s %5.1f MB loaded (reader mode 1) and %5.1f MB written in %5lld ms: %5.1f MB/s; memory: peak "
                "%5.1f MB, the round trip's own %5.1f MB = %4.1f x file; %s\n",
                qPrintable(kind), megabytes, written.size() / 1.0e6, elapsed, megabytes / (elapsed / 1000.0),
                peak / 1.0e6, (peak - before) / 1.0e6, (peak - before) / 1.0e6 / megabytes, qPrintable(note));
    QFile file(fileName);
    const QByteArray original = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QByteArray back = written.toUtf8();
    if (kind == QLatin1String("roundtrip")) {
        int first = 0;
        while (first < qMin(original.size(), back.size()) && original.at(first) == back.at(first))
            ++first;
        report.check(kind + QStringLiteral(": the file written back byte for byte"), back == original,
                     back == original ? QStringLiteral("%1 bytes").arg(back.size())
                                      : QStringLiteral("%1 bytes of %2, the first difference at byte %3")
                                            .arg(back.size())
                                            .arg(original.size())
                                            .arg(first));
    } else {
        // Rebuilt from the tagged text, the CIF is laid out anew: its lines
        // stay as they were, blank lines may come and go.
        const auto lines = [](const QByteArray &text) {
            QList<QByteArray> kept = text.split('\n');
            kept.removeAll(QByteArray());
            return kept;
        };
        const QList<QByteArray> before = lines(original);
        const QList<QByteArray> after = lines(back);
        report.check(kind + QStringLiteral(": every line of the file written back as it was"), before == after,
                     QStringLiteral("%1 lines of %2").arg(after.size()).arg(before.size()));
    }
    return report.exitCode();
}

int runOne(const QString &kind, const QString &fileName)
{
    BenchReport report;
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    const double megabytes = file.size() / 1.0e6;
    if (kind.startsWith(QLatin1String("roundtrip")))
        return roundTrip(kind, fileName, megabytes);
    // The reader reads the file through a stream, decoded by the rule of
    // CifEncoding.
    QTextCodec *codec = QTextCodec::codecForMib(CifEncoding::isValidUtf8(&file) ? 106 : 4);

    QElapsedTimer timer;
    timer.start();
    const bool withDictionaries = kind == QLatin1String("mode1") || kind == QLatin1String("lists1");
    const int checkMode = kind == QLatin1String("mode0") || kind == QLatin1String("lists0") ? 0 : 1;
    zCifParser parser(withDictionaries ? 1 : 0, QString());
    if (kind == QLatin1String("mode1-shared")) {
        const QString core = QStringLiteral(KESTROW_SOURCE_DIR "/../shared/fixtures/dic/ddl1/cif_core.dic");
        if (!parser.loadDictionary(core)) {
            report.skipped(kind, core + QStringLiteral(" not found"));
            return report.exitCode();
        }
    }
    const qint64 setUp = timer.restart();
    const qint64 before = memory("VmRSS:");

    QTextStream stream(&file);
    stream.setAutoDetectUnicode(false);
    stream.setCodec(codec);
    QList<zCifReport> reports;
    const QString text = parser.cifStreamToString(&stream, &reports, checkMode);
    const qint64 elapsed = timer.elapsed();
    const qint64 peak = memory("VmHWM:");

    int values = 0;
    for (const zCifBlock &block : qAsConst(parser.blocks)) {
        for (const zCifLoop &loop : block.loops)
            values += loop.listForm.size();
    }
    // The program's libraries take their share before the read begins; the
    // read's own share is what it added to that.
    std::printf("%-16s %5.1f MB in %5lld ms: %5.1f MB/s; memory: %5.1f MB at the start of the read, peak %5.1f MB, "
                "the read's own %5.1f MB = %4.1f x file; %d reports, dictionary %lld ms\n",
                qPrintable(kind), megabytes, elapsed, megabytes / (elapsed / 1000.0), before / 1.0e6, peak / 1.0e6,
                (peak - before) / 1.0e6, (peak - before) / 1.0e6 / megabytes, int(reports.size()), setUp);
    const int expected = kind.startsWith(QLatin1String("lists")) ? listsEntries : generatedEntries;
    int errors = 0;
    for (const zCifReport &each : qAsConst(reports))
        errors += each.level == QLatin1String("ERROR");
    report.check(kind + QStringLiteral(": every loop value read, no error"),
                 !text.isEmpty() && values == expected && errors == 0,
                 QStringLiteral("%1 loop entries of %2, %3 errors").arg(values).arg(expected).arg(errors));
    return report.exitCode();
}

// A CIF of one atom-site loop of 200 000 rows, as a refinement program
// writes it: coordinates of five decimals, the displacement with its s.u.
QByteArray generateAtomSites()
{
    QByteArray text;
    text.reserve(11 * 1000 * 1000);
    text += "data_sites\n_cell_length_a 12.345(2)\n_symmetry_space_group_name_H-M 'P 21/c'\n"
            "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n_atom_site_occupancy\n"
            "_atom_site_calc_flag\n_atom_site_refinement_flags_posn\n";
    const auto fraction = [](qint64 k) { return QByteArray::number(100000 + k % 100000).mid(1); };
    for (qint64 k = 0; k < 200000; ++k) {
        text += "C" + QByteArray::number(k) + " C 0." + fraction(k * 7919) + (k % 3 ? " 0." : " -0.")
                + fraction(k * 104729) + " 0." + fraction(k * 1299709) + " 0.0" + QByteArray::number(10 + k % 89)
                + "(5) Uani 1 d .\n";
    }
    return text;
}

// cifread --count side by side with the peers, best of five rounds each.
void compareWithPeers(BenchReport &report, const QString &fileName)
{
    const double megabytes = QFile(fileName).size() / 1.0e6;
    QTemporaryDir home;
    const QString cifread = QCoreApplication::applicationDirPath() + QStringLiteral("/cifread");
    const QList<benchProcess::Program> programs = {
        {"cifread --count",
         {cifread, QStringLiteral("--count"), fileName},
         benchProcess::withOwnUserFolder(home.path())},
        {"cif_linguist",
         {QStringLiteral("cif_linguist"), QStringLiteral("-F"), QStringLiteral("cif11"), fileName,
          QStringLiteral("-")}},
        {"gemmi validate", {QStringLiteral("gemmi"), QStringLiteral("validate"), fileName}}};
    const QVector<benchProcess::ProcessRun> best = benchProcess::bestOfRounds(programs);
    benchProcess::printBest(programs, best, "atom-site CIF", megabytes);
    const benchProcess::ProcessRun &ours = best.at(0);
    const benchProcess::ProcessRun &linguist = best.at(1);

    // What cifread counts: the file's one block and its loop's values.
    QProcess count;
    count.setProcessEnvironment(benchProcess::withOwnUserFolder(home.filePath(QStringLiteral("count"))));
    count.start(cifread, {QStringLiteral("--count"), fileName});
    const bool ran =
        count.waitForFinished(120000) && count.exitStatus() == QProcess::NormalExit && count.exitCode() == 0;
    const QString counted = QString::fromLocal8Bit(count.readAllStandardOutput()).simplified();
    const QStringList expected{QStringLiteral("blocks 1 items 2 loops 1 loop rows 200000"),
                               QStringLiteral("reports ERROR 0 reports WARNING 0")};
    bool all = ran && ours.seconds >= 0 && ours.exitStatus == 0;
    for (const QString &line : expected)
        all = all && counted.contains(line);
    report.check(QStringLiteral("cifread --count counts the atom-site CIF's one loop of 200000 rows, no error"), all,
                 ran ? counted.mid(counted.indexOf(QLatin1String("blocks"))).left(110)
                     : QStringLiteral("status %1").arg(count.exitCode()));
    if (linguist.seconds < 0)
        report.skipped(QStringLiteral("cifread beside cif_linguist"), QStringLiteral("cif_linguist did not run"));
    else
        report.atMost(QStringLiteral("cifread --count, %1 MB, whole process (best of 5; cif_linguist takes %2 ms)")
                          .arg(megabytes, 0, 'f', 1)
                          .arg(linguist.seconds * 1000, 0, 'f', 0),
                      ours.seconds * 1000, linguist.seconds * 1000, "ms");
    report.atMost(QStringLiteral("cifread --count, peak memory"), ours.peakMegabytes, 8 * megabytes, "MB");
}

void dictionaryLoad(BenchReport &report)
{
    const QString pdbx = QCoreApplication::applicationDirPath() + QStringLiteral("/dic/cif_pdbx.dic");
    if (!QFile::exists(pdbx)) {
        report.skipped(QStringLiteral("cif_pdbx.dic"), pdbx + QStringLiteral(" not found"));
        return;
    }
    QElapsedTimer timer;
    timer.start();
    zCifParser parser(0, QString());
    parser.loadDictionary(pdbx);
    const qint64 alone = timer.restart();
    zCifParser mode2(2, QString());
    std::printf("cif_pdbx.dic  %6.1f MB loaded in %lld ms (%d definitions, %d aliases); reader mode 2 set up in %lld "
                "ms\n",
                QFile(pdbx).size() / 1.0e6, alone, int(parser.dictionary.size()), int(parser.aliases.size()),
                timer.elapsed());
    const QString type = parser.dictionary.value(QStringLiteral("_atom_site.cartn_x")).type;
    const QString mode2Type = mode2.dictionary.value(QStringLiteral("_atom_site.cartn_x")).type;
    report.check(QStringLiteral("cif_pdbx.dic: _atom_site.Cartn_x is a float, loaded and in reader mode 2"),
                 type == QLatin1String("float") && mode2Type == type, QStringLiteral("%1, %2").arg(type, mode2Type));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--measure") == 0)
        return benchProcess::measure(argv + 2);
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--run"))
        return runOne(arguments.at(2), arguments.at(3));

    BenchReport report;
    QTemporaryDir dir;
    if (arguments.size() == 2 && arguments.at(1) == QLatin1String("--peers")) {
        QFile sites(dir.filePath(QStringLiteral("sites.cif")));
        const QByteArray text = generateAtomSites();
        if (!sites.open(QIODevice::WriteOnly) || sites.write(text) != text.size()) {
            report.check(QStringLiteral("the generated CIF written"), false, sites.fileName());
            return report.exitCode();
        }
        sites.close();
        compareWithPeers(report, sites.fileName());
        return report.exitCode();
    }
    const bool writeOnly = arguments.size() == 3 && arguments.at(1) == QLatin1String("--write");
    const QString fileName = writeOnly ? arguments.at(2) : dir.filePath(QStringLiteral("bench.cif"));
    const QString listsName = dir.filePath(QStringLiteral("lists.cif"));
    const QString sitesName = dir.filePath(QStringLiteral("sites.cif"));
    for (const auto &output : {qMakePair(fileName, generate()), qMakePair(listsName, generateLists()),
                               qMakePair(sitesName, generateAtomSites())}) {
        QFile file(output.first);
        if (!file.open(QIODevice::WriteOnly) || file.write(output.second) != output.second.size()) {
            report.check(QStringLiteral("the generated CIF written"), false, output.first);
            return report.exitCode();
        }
        if (writeOnly)
            return 0;
    }

    // Each run in a process of its own, so that each peak is its own; its
    // checks are its own lines, and a run that ends otherwise fails here.
    QStringList failed;
    for (const char *kind : {"mode0", "mode1", "mode1-shared", "roundtrip", "roundtrip-tagged", "lists0", "lists1"}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--run", kind, QByteArray(kind).startsWith("lists") ? listsName : fileName});
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            failed << QStringLiteral("%1 (status %2)").arg(QLatin1String(kind)).arg(run.exitCode());
    }
    report.check(QStringLiteral("every read and round trip ran to its end and passed its checks"), failed.isEmpty(),
                 failed.isEmpty() ? QStringLiteral("7 runs") : failed.join(QStringLiteral(", ")));
    dictionaryLoad(report);
    compareWithPeers(report, sitesName);
    return report.exitCode();
}
