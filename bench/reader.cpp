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
//   bench_reader                 all runs, each in a process of its own
//   bench_reader --run KIND FILE one run (KIND: mode0, mode1, mode1-shared,
//                                roundtrip, roundtrip-tagged, lists0, lists1)
//   bench_reader --write FILE    writes the generated CIF, for profiling
//   bench_reader --peers         only the whole-process comparison
//   bench_reader --measure PROGRAM ARGUMENT...
//                                runs the program; prints its seconds, its
//                                processor seconds and its peak memory (kB)

#include "benchprocess.h"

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
    return written.isEmpty() ? 1 : 0;
}

int runOne(const QString &kind, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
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
            std::printf("%-16s skipped: %s not found\n", qPrintable(kind), qPrintable(core));
            return 0;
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
                "the read's own %5.1f MB = %4.1f x file; %d loop entries, %d reports, dictionary %lld ms\n",
                qPrintable(kind), megabytes, elapsed, megabytes / (elapsed / 1000.0), before / 1.0e6, peak / 1.0e6,
                (peak - before) / 1.0e6, (peak - before) / 1.0e6 / megabytes, values, int(reports.size()), setUp);
    return text.isEmpty() ? 1 : 0;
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

// cifread --count side by side with the peers, best of five rounds each;
// true when cifread read the file and met both targets.
bool compareWithPeers(const QString &fileName)
{
    const double megabytes = QFile(fileName).size() / 1.0e6;
    QTemporaryDir home;
    const QList<benchProcess::Program> programs = {
        {"cifread --count",
         {QCoreApplication::applicationDirPath() + QStringLiteral("/cifread"), QStringLiteral("--count"), fileName},
         benchProcess::withOwnUserFolder(home.path())},
        {"cif_linguist",
         {QStringLiteral("cif_linguist"), QStringLiteral("-F"), QStringLiteral("cif11"), fileName, QStringLiteral("-")}},
        {"gemmi validate", {QStringLiteral("gemmi"), QStringLiteral("validate"), fileName}}};
    const QVector<benchProcess::ProcessRun> best = benchProcess::bestOfRounds(programs);
    benchProcess::printBest(programs, best, "atom-site CIF", megabytes);
    const benchProcess::ProcessRun &ours = best.at(0);
    const benchProcess::ProcessRun &linguist = best.at(1);
    const bool met = ours.seconds >= 0 && ours.exitStatus == 0 &&
                     (linguist.seconds < 0 || ours.seconds <= linguist.seconds) && ours.peakMegabytes <= 8 * megabytes;
    std::printf("targets: cifread no slower than cif_linguist; its peak memory at most 8 x file: %s\n",
                met ? "met" : "MISSED");
    return met;
}

void dictionaryLoad()
{
    const QString pdbx = QCoreApplication::applicationDirPath() + QStringLiteral("/dic/cif_pdbx.dic");
    if (!QFile::exists(pdbx)) {
        std::printf("cif_pdbx.dic   skipped: %s not found\n", qPrintable(pdbx));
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

    QTemporaryDir dir;
    if (arguments.size() == 2 && arguments.at(1) == QLatin1String("--peers")) {
        QFile sites(dir.filePath(QStringLiteral("sites.cif")));
        if (!sites.open(QIODevice::WriteOnly) || sites.write(generateAtomSites()) < 0)
            return 1;
        sites.close();
        return compareWithPeers(sites.fileName()) ? 0 : 1;
    }
    const bool writeOnly = arguments.size() == 3 && arguments.at(1) == QLatin1String("--write");
    const QString fileName = writeOnly ? arguments.at(2) : dir.filePath(QStringLiteral("bench.cif"));
    const QString listsName = dir.filePath(QStringLiteral("lists.cif"));
    const QString sitesName = dir.filePath(QStringLiteral("sites.cif"));
    for (const auto &output : {qMakePair(fileName, generate()), qMakePair(listsName, generateLists()),
                               qMakePair(sitesName, generateAtomSites())}) {
        QFile file(output.first);
        if (!file.open(QIODevice::WriteOnly) || file.write(output.second) < 0)
            return 1;
        if (writeOnly)
            return 0;
    }

    // Each run in a process of its own, so that each peak is its own; a run
    // that read nothing fails the benchmark.
    bool read = true;
    for (const char *kind : {"mode0", "mode1", "mode1-shared", "roundtrip", "roundtrip-tagged", "lists0", "lists1"}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--run", kind, QByteArray(kind).startsWith("lists") ? listsName : fileName});
        read = run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 && read;
    }
    dictionaryLoad();
    const bool met = compareWithPeers(sitesName);
    return read && met ? 0 : 1;
}
