// bench_opencif: opening a large CIF in the main window, from the open
// command to a usable window: the text in the CIF pane, the data blocks
// listed, the reader's report in the log, the autosave copy written and the
// syntax checker run; then typing into the CIF pane of a large CIF.
//
//   bench_opencif [FILE]
//
// Without a file it writes a 5 MB CIF of three structure blocks (cell and
// experiment items, atom-site, displacement, bond and angle loops, and a
// reflection loop) into a temporary folder. Target: under 1.5 s.
//
// The reader sets reflection loops aside, so that CIF leaves little text in
// the pane. A second 5 MB CIF has its bulk in an angle loop whose every value
// lies above the dictionary's maximum: every row draws a line of the reader's
// report, several MB of log. A third one has its bulk in a sound angle loop,
// all of it in the pane; it is opened last, and typing is timed in it (or in
// FILE): key press by key press with the events processed after each, at the
// start, in the middle and at the end of the text, giving the mean and the
// worst time per typed character. Target: under 20 ms.

#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <cstdio>

namespace
{

// Nobody answers: every question takes its escape button, every dialog is
// rejected, so that nothing waits for a person.
class silentPrompter : public prompter
{
public:
    int ask(QWidget *, QMessageBox::Icon, const QString &, const QString &, const QStringList &, int,
            int escapeIndex) override
    {
        return escapeIndex;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    int exec(QDialog *) override { return QDialog::Rejected; }
};

// What fills a structure block up to its size.
enum class bulk {
    reflections,  // set aside by the reader
    angles,       // staying in the CIF pane
    angleWarnings // angles above 180 degrees: one report line a row
};

QByteArray structureBlock(int number, int targetBytes, bulk filling)
{
    QByteArray text = "data_structure" + QByteArray::number(number) + "\n\n";
    const char *items[] = {
        "_chemical_formula_sum 'C13 H13 N O3'", "_chemical_formula_weight 231.24",
        "_space_group_crystal_system monoclinic", "_space_group_name_H-M_alt 'P 1 21/c 1'",
        "_cell_length_a 7.1234(3)", "_cell_length_b 11.0452(5)", "_cell_length_c 14.6671(6)",
        "_cell_angle_alpha 90", "_cell_angle_beta 98.416(2)", "_cell_angle_gamma 90", "_cell_volume 1141.56(8)",
        "_cell_formula_units_Z 4", "_diffrn_radiation_type 'Mo K\\a'", "_diffrn_radiation_wavelength 0.71073",
        "_refine_ls_R_factor_gt 0.0412", "_refine_ls_wR_factor_ref 0.1093"};
    for (const char *item : items)
        text += QByteArray(item) + "\n";
    text += "\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n";
    for (int atom = 1; atom <= 200; ++atom)
        text += "C" + QByteArray::number(atom) + " C 0." + QByteArray::number(1000 + atom) + "(2) 0." +
                QByteArray::number(2000 + atom) + "(3) 0." + QByteArray::number(3000 + atom) + "(2) 0.0213(4)\n";
    text += "\nloop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
            "_geom_bond_publ_flag\n";
    for (int bond = 1; bond < 200; ++bond)
        text += "C" + QByteArray::number(bond) + " C" + QByteArray::number(bond + 1) + " 1.5" +
                QByteArray::number(bond % 10) + "2(3) ?\n";
    if (filling != bulk::reflections) {
        const int lowest = filling == bulk::angles ? 90 : 181;
        text += "\nloop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n"
                "_geom_angle_atom_site_label_3\n_geom_angle\n_geom_angle_publ_flag\n";
        for (int angle = 0; text.size() < targetBytes; ++angle)
            text += "C" + QByteArray::number(angle % 200 + 1) + " C" + QByteArray::number((angle + 1) % 200 + 1) +
                    " C" + QByteArray::number((angle + 2) % 200 + 1) + " " + QByteArray::number(angle % 80 + lowest) +
                    ".4(2) ?\n";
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

// Types characters key by key at position, the events processed after each
// one as the event loop would, and times every character.
typingTime typeAt(cifTextEdit *pane, int position, int characters)
{
    QTextCursor cursor(pane->document());
    cursor.setPosition(position);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    QCoreApplication::processEvents();

    typingTime time;
    QElapsedTimer clock;
    for (int i = 0; i < characters; ++i) {
        const char key = "uvwxyz"[i % 6];
        clock.start();
        QTest::keyClick(pane, key);
        QCoreApplication::processEvents();
        const double ms = clock.nsecsElapsed() / 1e6;
        time.mean += ms / characters;
        time.worst = qMax(time.worst, ms);
    }
    return time;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);

    const QString given = app.arguments().value(1);
    QString typingFileName = given;
    QStringList opened{given};
    if (given.isEmpty()) {
        const struct {
            const char *name;
            bulk filling;
        } generated[] = {{"large.cif", bulk::reflections},
                         {"large-warnings.cif", bulk::angleWarnings},
                         {"large-text.cif", bulk::angles}};
        opened.clear();
        for (const auto &cif : generated) {
            opened.append(home.path() + QLatin1Char('/') + QLatin1String(cif.name));
            QFile out(opened.last());
            out.open(QIODevice::WriteOnly);
            for (int block = 1; block <= 3; ++block)
                out.write(structureBlock(block, 5 * 1024 * 1024 / 3, cif.filling));
        }
        // The one typed into is opened last.
        typingFileName = opened.last();
    }

    silentPrompter answers;
    prompter::install(&answers);
    cifeditSettings::setAppdir(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    cifeditSettings::setUsrfilepath(home.path() + QLatin1String("/user/"));
    QDir().mkpath(home.path() + QLatin1String("/user"));
    cifeditSettings::setLexvetprogram(QStringLiteral("/bin/true"));
    cifeditSettings::setCheckversion(QDate::currentDate().month() + 1);
    auto *window = new cifedit(QCoreApplication::applicationFilePath(), QString());
    window->show();

    bool usable = true;
    for (const QString &name : qAsConst(opened)) {
        QElapsedTimer clock;
        clock.start();
        const bool loaded = window->loadFile(name);
        const qint64 elapsed = clock.elapsed();
        const qint64 bytes = QFileInfo(name).size();
        std::printf("open %s (%.1f MB, %.1f MB in the pane, %d blocks listed, %.1f MB report %s): %lld ms "
                    "(target 1500 ms)\n",
                    qPrintable(QFileInfo(name).fileName()), bytes / 1048576.0,
                    window->textEdit->document()->characterCount() / 1048576.0, window->blockComboBox->count() - 2,
                    window->logWindow->logText().size() / 1048576.0,
                    window->logWindow->logText().isEmpty() ? "missing" : "logged", static_cast<long long>(elapsed));
        usable = usable && loaded && !window->textEdit->document()->isEmpty();
    }

    // Typing starts right after the open, as a user may, while the pane may
    // still be laying out the text in the background.
    window->activateWindow();
    window->textEdit->setFocus();
    const int characters = 50;
    const struct {
        const char *where;
        double fraction;
    } places[] = {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}};
    for (const auto &place : places) {
        const int length = window->textEdit->document()->characterCount() - 1;
        const typingTime time = typeAt(window->textEdit, int(length * place.fraction), characters);
        std::printf("type %d characters at the %s of %s: mean %.1f ms, worst %.1f ms per character (target 20 ms)\n",
                    characters, place.where, qPrintable(QFileInfo(typingFileName).fileName()), time.mean, time.worst);
    }
    window->quitApplicationOnClose = false;
    delete window;
    prompter::install(nullptr);
    return usable ? 0 : 1;
}
