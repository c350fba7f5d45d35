// bench_opencif: opening a large CIF in the main window, from the open
// command to a usable window: the text in the CIF pane, the data blocks
// listed, the reader's report in the log, the autosave copy written and the
// syntax checker run, and the events that the open left queued handled; then
// typing into the CIF pane.
//
//   bench_opencif [FILE]
//
// Without a file it writes its CIFs into a temporary folder: three of 5 MB
// with three structure blocks each (cell and experiment items, atom-site,
// displacement, bond and angle loops, and a bulk that differs), and three
// whose bulk is a single block's atom-site loop, of 1, 5 and 10 MB; and it
// opens the CIF 2.0 powder file of eleven blocks of the shared fixtures
// first (skipped where they are absent).
//
// The reader sets reflection loops aside, so the first 5 MB CIF leaves little
// text in the pane. The second has its bulk in an angle loop whose every
// row has a publication flag that the dictionary does not permit: every row
// draws a line of the reader's report, several MB of log. (The dictionary
// sets no maximum for an angle: angles above 180 degrees draw nothing.) The third has its bulk in a sound angle
// loop, all of it in the pane.
//
// It also opens a CIF of 3 000 blocks of two lines each (90 kB).
//
// Targets, guards against a slower open with a margin for a busy machine:
// the open of the powder file in under 1.5 s, of the 1 MB one in 0.7 s,
// of the 5 MB CIFs in 1 s (reflections set aside), 2.8 s (a report line
// for every row), 2.4 s (angles) and 2.2 s (atom sites), of the CIF of
// many blocks in 2 s and of the 10 MB one in 4 s; a peak resident memory
// during the open under 300 MB for the 5 MB CIFs and under 600 MB for the
// 10 MB one. A named FILE is judged by its size: under 4 MB in 1.5 s, from
// there on 0.4 s and 60 MB a MB, but no less than 2 s and 300 MB; typing key
// press by key press with the events processed after each, at the start, in
// the middle and at the end of the text, under 20 ms mean and 50 ms worst per
// character. Self-checks: every CIF lists its blocks (as many as it has,
// where that is known) and logs a report, and the report of the CIF with a
// finding on every row holds at least one line per row. It prints a line
// for each and exits 1 when a target is missed or a self-check fails.

#include "app/cifedit.h"
#include "benchreport.h"
#include "convert/chthread.h"
#include "convert/chthreadm.h"
#include "services/prompter.h"
#include "silentprompter.h"
#include "windowbenchhome.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

namespace
{

// What fills a structure block up to its size.
enum class bulk {
    reflections,   // set aside by the reader
    angles,        // staying in the CIF pane
    angleWarnings, // a publication flag not permitted: one report line a row
    atomSites      // one block whose atom-site loop is the bulk
};

QByteArray structureBlock(int number, int targetBytes, bulk filling)
{
    QByteArray text = "data_structure" + QByteArray::number(number) + "\n\n";
    const char *items[] = {"_chemical_formula_sum 'C13 H13 N O3'",
                           "_chemical_formula_weight 231.24",
                           "_space_group_crystal_system monoclinic",
                           "_space_group_name_H-M_alt 'P 1 21/c 1'",
                           "_cell_length_a 7.1234(3)",
                           "_cell_length_b 11.0452(5)",
                           "_cell_length_c 14.6671(6)",
                           "_cell_angle_alpha 90",
                           "_cell_angle_beta 98.416(2)",
                           "_cell_angle_gamma 90",
                           "_cell_volume 1141.56(8)",
                           "_cell_formula_units_Z 4",
                           "_diffrn_radiation_type 'Mo K\\a'",
                           "_diffrn_radiation_wavelength 0.71073",
                           "_refine_ls_R_factor_gt 0.0412",
                           "_refine_ls_wR_factor_ref 0.1093"};
    for (const char *item : items)
        text += QByteArray(item) + "\n";
    text += "\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n";
    if (filling == bulk::atomSites) {
        for (int atom = 1; text.size() < targetBytes; ++atom)
            text += "C" + QByteArray::number(atom) + " C 0." + QByteArray::number(1000 + atom % 9000) + "(2) 0." +
                    QByteArray::number(2000 + atom % 8000) + "(3) 0." + QByteArray::number(3000 + atom % 7000) +
                    "(2) 0.0213(4)\n";
        return text + "\n";
    }
    for (int atom = 1; atom <= 200; ++atom)
        text += "C" + QByteArray::number(atom) + " C 0." + QByteArray::number(1000 + atom) + "(2) 0." +
                QByteArray::number(2000 + atom) + "(3) 0." + QByteArray::number(3000 + atom) + "(2) 0.0213(4)\n";
    text += "\nloop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
            "_geom_bond_publ_flag\n";
    for (int bond = 1; bond < 200; ++bond)
        text += "C" + QByteArray::number(bond) + " C" + QByteArray::number(bond + 1) + " 1.5" +
                QByteArray::number(bond % 10) + "2(3) ?\n";
    if (filling != bulk::reflections) {
        const QByteArray flag = filling == bulk::angles ? " ?\n" : " maybe\n";
        text += "\nloop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n"
                "_geom_angle_atom_site_label_3\n_geom_angle\n_geom_angle_publ_flag\n";
        for (int angle = 0; text.size() < targetBytes; ++angle)
            text += "C" + QByteArray::number(angle % 200 + 1) + " C" + QByteArray::number((angle + 1) % 200 + 1) +
                    " C" + QByteArray::number((angle + 2) % 200 + 1) + " " + QByteArray::number(angle % 80 + 90) +
                    ".4(2)" + flag;
        return text + "\n";
    }
    text += "\nloop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_F_squared_calc\n"
            "_refln_F_squared_meas\n_refln_F_squared_sigma\n";
    for (int h = -20; text.size() < targetBytes; ++h) {
        for (int k = 0; k < 30 && text.size() < targetBytes; ++k) {
            for (int l = 0; l < 10; ++l)
                text += QByteArray::number(h) + " " + QByteArray::number(k) + " " + QByteArray::number(l) + " " +
                        QByteArray::number(100 + (h * k + l) % 900) + ".12 " +
                        QByteArray::number(101 + (h * l + k) % 900) + ".34 2.10\n";
        }
    }
    return text + "\n";
}

struct typingTime {
    double mean = 0;
    double worst = 0;
};

// Handles the events until the window has nothing left to do: no preprint
// update waiting for its timer, no frame conversion running in a worker
// thread, none of its results waiting to be written, and no table near the
// preprint's view still waiting to be written.
void settle(cifedit *window)
{
    const auto busy = [window] {
        if (window->preprintUpdateTimer->isActive() || window->fragmentWorker->isRunning() ||
            window->preprintFilling())
            return true;
        for (const chThreadm *worker : window->frameWorkers) {
            if (worker->isRunning())
                return true;
        }
        return false;
    };
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (busy());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Types characters key by key at position, the events processed after each
// one as the event loop would, and times every character. The work a
// character leaves queued or running in the background counts to it: the
// last character's time runs until the window has settled.
typingTime typeAt(cifedit *window, int position, int characters)
{
    cifTextEdit *pane = window->textEdit;
    QTextCursor cursor(pane->document());
    cursor.setPosition(position);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    settle(window);

    typingTime time;
    QElapsedTimer clock;
    for (int i = 0; i < characters; ++i) {
        const char key = "uvwxyz"[i % 6];
        clock.start();
        QTest::keyClick(pane, key);
        QCoreApplication::processEvents();
        if (i == characters - 1)
            settle(window);
        const double ms = clock.nsecsElapsed() / 1e6;
        time.mean += ms / characters;
        time.worst = qMax(time.worst, ms);
    }
    return time;
}

// The process's peak resident memory since the last reset, in MB, from the
// kernel's count; resetPeakMemory starts a new count, so that each open is
// measured on its own.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMemoryMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

// The blocks of the CIF of many two-line blocks.
const int manyBlocks = 3000;

int main(int argc, char **argv)
{
    const windowBenchHome home;
    QApplication app(argc, argv);
    BenchReport report;

    const QString given = app.arguments().value(1);
    struct cifCase {
        QString fileName;
        qint64 openLimit;  // ms
        double memoryLimit; // MB, or 0 for none
        int blocks;        // the blocks it has, or 0 where that is not known
        int warningRows;   // rows that each draw a report line, or 0
    };
    QList<cifCase> cases;
    if (!given.isEmpty()) {
        const double megabytes = QFileInfo(given).size() / (1024.0 * 1024.0);
        if (megabytes < 4)
            cases.append({given, 1500, 0, 0, 0});
        else
            cases.append({given, qMax<qint64>(2000, qint64(400 * megabytes)), qMax(300.0, 60 * megabytes), 0, 0});
    } else {
        // The shared file is opened first, in a fresh process, as a user
        // opens a CIF: the first open of a process shapes and lays out text
        // for the first time, which later opens find done.
        const QString powder =
            QStringLiteral(KESTROW_SOURCE_DIR "/../shared/fixtures/cif2/cif_pd-qpa_external_standard.cif");
        if (QFileInfo(powder).isFile())
            cases.append({powder, 1500, 0, 11, 0});
        else
            report.skipped(QStringLiteral("open cif_pd-qpa_external_standard.cif"),
                           QStringLiteral("the shared fixtures are absent"));
        const struct {
            const char *name;
            bulk filling;
            int blocks;
            int bytes;
            qint64 openLimit;
            double memoryLimit;
        } generated[] = {{"large.cif", bulk::reflections, 3, 5 * 1024 * 1024, 1000, 300},
                         {"large-warnings.cif", bulk::angleWarnings, 3, 5 * 1024 * 1024, 2800, 300},
                         {"large-text.cif", bulk::angles, 3, 5 * 1024 * 1024, 2400, 300},
                         {"atom-sites.cif", bulk::atomSites, 1, 1024 * 1024, 700, 0},
                         {"atom-sites-5mb.cif", bulk::atomSites, 1, 5 * 1024 * 1024, 2200, 300},
                         {"atom-sites-10mb.cif", bulk::atomSites, 1, 10 * 1024 * 1024, 4000, 600}};
        for (const auto &cif : generated) {
            const QString name = home.path() + QLatin1Char('/') + QLatin1String(cif.name);
            QFile out(name);
            out.open(QIODevice::WriteOnly);
            QByteArray text;
            for (int block = 1; block <= cif.blocks; ++block)
                text += structureBlock(block, cif.bytes / cif.blocks, cif.filling);
            out.write(text);
            cases.append({name, cif.openLimit, cif.memoryLimit, cif.blocks,
                          cif.filling == bulk::angleWarnings ? int(text.count(".4(2) maybe\n")) : 0});
        }
        // A small CIF of many blocks: each block's lookups must cost its
        // own lines, not those of every block before it.
        const QString many = home.path() + QStringLiteral("/many-blocks.cif");
        QFile out(many);
        out.open(QIODevice::WriteOnly);
        for (int block = 1; block <= manyBlocks; ++block)
            out.write(QStringLiteral("data_b%1\n_cell_length_a %2.0\n").arg(block).arg(5 + block % 7).toLatin1());
        out.close();
        cases.append({many, 2000, 0, manyBlocks, 0});
    }

    silentPrompter answers;
    prompter::install(&answers);
    home.settleWindowSettings();

    // Each CIF is opened in a window of its own and then typed into, as a
    // user may right after the open, while the pane may still be laying out
    // the text. The window is closed, with all its work done, before the next
    // CIF: nothing of one CIF is counted to the next.
    for (const cifCase &cif : qAsConst(cases)) {
        const QString name = QFileInfo(cif.fileName).fileName();
        auto *window = new cifedit(QCoreApplication::applicationFilePath(), QString());
        window->show();
        settle(window);
        resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        const bool loaded = window->loadFile(cif.fileName);
        QCoreApplication::processEvents();
        const qint64 elapsed = clock.elapsed();
        double peak = peakMemoryMB();
        // For information: the preprint complete around its view, every
        // table near it written; the tables further off wait until the
        // preprint is scrolled to them (or its whole text is read), and
        // the peak is taken once they wait.
        while (window->preprintFilling())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 complete = clock.elapsed();
        peak = qMax(peak, peakMemoryMB());
        const QString log = window->logWindow->logText();
        // The macromolecular view lists the blocks alone; the other adds
        // the two entries that import and add a block.
        const int blocks = window->blockComboBox->count() - (window->mmCifView ? 0 : 2);
        std::printf("open %s: %.1f MB, %.1f MB in the pane, %.1f MB report; preprint complete after %lld ms\n",
                    qPrintable(name), QFileInfo(cif.fileName).size() / 1048576.0,
                    window->textEdit->document()->characterCount() / 1048576.0, log.size() / 1048576.0,
                    static_cast<long long>(complete));
        report.atMost(QStringLiteral("open ") + name, elapsed, cif.openLimit, "ms");
        if (cif.memoryLimit > 0)
            report.atMost(QStringLiteral("peak memory opening ") + name, qRound(peak), cif.memoryLimit, "MB");
        // Self-checks: the CIF is in the pane with its blocks listed and its
        // report logged; a finding on every row is a line of it each.
        report.check(name + QStringLiteral(" is in the pane"), loaded && !window->textEdit->document()->isEmpty());
        report.check(name + QStringLiteral(" lists its blocks"), cif.blocks > 0 ? blocks == cif.blocks : blocks > 0,
                     QString::number(blocks) + QStringLiteral(" listed"));
        report.check(name + QStringLiteral(" logs its report"), log.contains(QLatin1String("<b>LEXVETF output</b>")));
        if (cif.warningRows > 0) {
            const int lines = log.count(QLatin1String("<br"));
            report.check(name + QStringLiteral(" reports every row with a finding"), lines >= cif.warningRows,
                         QStringLiteral("%1 report lines for %2 rows").arg(lines).arg(cif.warningRows));
        }

        window->activateWindow();
        window->textEdit->setFocus();
        const int characters = 50;
        const struct {
            const char *where;
            double fraction;
        } places[] = {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}};
        for (const auto &place : places) {
            const int length = window->textEdit->document()->characterCount() - 1;
            const typingTime time = typeAt(window, int(length * place.fraction), characters);
            const QString typing = QStringLiteral("typing into %1 at the %2, ").arg(name, QLatin1String(place.where));
            report.atMost(typing + QStringLiteral("mean per character"), qRound(time.mean * 10) / 10.0, 20, "ms");
            report.atMost(typing + QStringLiteral("worst character"), qRound(time.worst * 10) / 10.0, 50, "ms");
        }
        window->quitApplicationOnClose = false;
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The freed memory goes back to the system, so the next CIF's peak
        // starts from what the program holds without this one.
        malloc_trim(0);
    }
    prompter::install(nullptr);
    return report.exitCode();
}
