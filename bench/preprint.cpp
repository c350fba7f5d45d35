// bench_preprint: building the preprint of a three-block CIF of about 1 MB
// in the main window, in journal styles C and E.
//
//   bench_preprint [FILE]
//
// Without a file it writes a CIF of a publication block and three structure
// blocks of a 60-atom structure each (cell items, atom sites, anisotropic
// displacement parameters, bonds, angles and torsion angles) into a
// temporary folder. Each style is built five times; the median is printed.
// Target: under 1 s per build.

#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QTextDocument>
#include <QTextFrame>

#include "benchtiming.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// Nobody answers: every question takes its escape button.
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

QByteArray label(int atom)
{
    return (atom % 5 == 0 ? "O" : "C") + QByteArray::number(atom + 1);
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 4);
}

QByteArray structureBlock(int block, int targetBytes)
{
    const int atoms = 60;
    QByteArray text = "data_s" + QByteArray::number(block) +
                      "\n_cell_length_a 7.1234(3)\n_cell_length_b 11.0452(5)\n_cell_length_c 14.6671(6)\n"
                      "_cell_angle_alpha 90\n_cell_angle_beta 98.416(2)\n_cell_angle_gamma 90\n"
                      "_cell_volume 1141.56(8)\n_cell_formula_units_Z 4\n_chemical_formula_sum 'C48 O12'\n"
                      "_space_group_name_H-M_alt 'P 1 21/c 1'\n_diffrn_radiation_wavelength 0.71073\n"
                      "_refine_ls_R_factor_gt 0.0412\n_refine_ls_wR_factor_ref 0.1093\n"
                      "_chemical_name_systematic\n;\nA test compound\n;\n"
                      "loop_\n_symmetry_equiv_pos_as_xyz\n'x, y, z'\n'-x, y+1/2, -z+1/2'\n"
                      "'-x, -y, -z'\n'x, -y-1/2, z+1/2'\n";
    text += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n";
    for (int atom = 0; atom < atoms; ++atom)
        text += label(atom) + ' ' + label(atom).left(1) + ' ' + number(0.01 * atom) + "(2) " +
                number(0.5 - 0.005 * atom) + "(2) " + number(0.2 + 0.003 * atom) + "(2) 0.0412(5) Uani\n";
    text += "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
            "_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n_atom_site_aniso_U_13\n_atom_site_aniso_U_23\n";
    for (int atom = 0; atom < atoms; ++atom)
        text += label(atom) + " 0.0401(9) 0.0388(9) 0.0452(10) 0.0021(7) 0.0101(8) -0.0033(7)\n";
    text += "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
            "_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\n";
    for (int atom = 0; atom + 1 < atoms; ++atom)
        text += label(atom) + ' ' + label(atom + 1) + " 1.39" + QByteArray::number(atom % 10) + "(2) . " +
                "yes" + "\n";
    text += "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
            "_geom_angle\n_geom_angle_site_symmetry_1\n_geom_angle_site_symmetry_3\n_geom_angle_publ_flag\n";
    for (int atom = 0; atom + 2 < atoms; ++atom)
        text += label(atom) + ' ' + label(atom + 1) + ' ' + label(atom + 2) + " 120." +
                QByteArray::number(atom % 10) + "(2) . . " + "yes" + "\n";
    text += "loop_\n_geom_torsion_atom_site_label_1\n_geom_torsion_atom_site_label_2\n"
            "_geom_torsion_atom_site_label_3\n_geom_torsion_atom_site_label_4\n_geom_torsion\n"
            "_geom_torsion_site_symmetry_1\n_geom_torsion_site_symmetry_2\n_geom_torsion_site_symmetry_3\n"
            "_geom_torsion_site_symmetry_4\n_geom_torsion_publ_flag\n";
    // Torsions fill the block to its size, as a refinement program lists them all.
    for (int row = 0; text.size() < targetBytes; ++row) {
        const int a = row % atoms, b = (row / atoms + a + 1) % atoms;
        text += label(a) + ' ' + label(b) + ' ' + label((b + 1) % atoms) + ' ' + label((b + 2) % atoms) + " -17" +
                QByteArray::number(row % 10) + ".5(2) . . . . " + (row % 10 == 0 ? "yes" : "?") + "\n";
    }
    return text + "\n";
}

QByteArray benchCif()
{
    QByteArray text = "data_global\n_publ_section_title\n;\nThree structures\n;\n"
                      "_audit_update_record\n;\n2020-01-01 # Formatted by Kestrow\n;\n"
                      "_publ_section_abstract\n;\nThe abstract.\n;\n_publ_section_comment\n;\nThe comment.\n;\n"
                      "loop_\n_publ_author_name\n_publ_author_address\n'Kowalczyk, Marta'\n'Greenhaven'\n\n";
    // The paper body of the styles that have one: twenty sections.
    text += "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n";
    for (int row = 1; row <= 20; ++row)
        text += "section 'Section " + QByteArray::number(row) + "'\n;\nThe text of section " +
                QByteArray::number(row) + ", with \\a and \\b and a few more words.\n;\n";
    text += "\n";
    for (int block = 1; block <= 3; ++block)
        text += structureBlock(block, 340000);
    return text;
}

// A CIF edit of the second structure reaching its tables: an item of the
// experimental table replaced in place, and a bond whose block's geometry
// tables are built again and written by the fragment threads.
void tableTimings(cifedit &window)
{
    QTextDocument *cif = window.textEdit->document();
    const int block = cif->find(QStringLiteral("data_s2")).position();
    QString cell = QStringLiteral("_cell_length_a 7.1234(3)");
    int round = 0;
    const double item = medianMilliseconds(9, [&]() {
        QTextCursor cursor = cif->find(cell, block, QTextDocument::FindCaseSensitively);
        cell = QStringLiteral("_cell_length_a 7.12") + QString::number(10 + ++round) + QStringLiteral("(3)");
        cursor.insertText(cell);
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
    });
    std::printf("CIF edit of an experimental-table item to its table: %.1f ms (target under 100 ms)\n", item);

    QTextFrame *bonds = window.datablocks.at(2).bondFrame;
    QString bond = QStringLiteral("C2 C3 1.391(2)");
    const double geometry = medianMilliseconds(9, [&]() {
        QTextCursor cursor = cif->find(bond, block, QTextDocument::FindCaseSensitively);
        const QString shown = QStringLiteral("1.4") + QString::number(10 + ++round);
        bond = QStringLiteral("C2 C3 ") + shown + QStringLiteral("(2)");
        cursor.insertText(bond);
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
        // Until the fragment thread's table stands in the frame.
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QTextCursor range(window.textEditV->document());
            range.setPosition(bonds->firstPosition());
            range.setPosition(bonds->lastPosition(), QTextCursor::KeepAnchor);
            if (range.selectedText().contains(shown))
                break;
        }
    });
    std::printf("CIF edit of a bond to its geometry tables: %.1f ms (target under 100 ms)\n", geometry);
}

// The two panes following each other on the built preprint: a CIF edit
// reaching its frame, a frame edit converted and written into the CIF, and
// the cost of one typed key in a frame.
void syncTimings(cifedit &window)
{
    window.buildCPreprint(QStringLiteral("C"), QString());
    QTextDocument *cif = window.textEdit->document();
    int round = 0;
    const double cifToFrame = medianMilliseconds(9, [&]() {
        QTextCursor cursor = cif->find(QStringLiteral("The abstract"), 0, QTextDocument::FindCaseSensitively);
        cursor.insertText(QStringLiteral("The abstract") + QString::number(++round));
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
    });
    std::printf("CIF edit to its frame: %.1f ms (target under 100 ms)\n", cifToFrame);
    tableTimings(window);

    const double frameToCif = medianMilliseconds(9, [&]() {
        QTextCursor cursor(window.textEditV->document());
        cursor.setPosition(window.abstractFrame->lastPosition());
        cursor.insertText(QStringLiteral(" more"));
        window.textEditV->setTextCursor(cursor);
        const QString text =
            window.htmToCifTranslation(window.getTextFromFrame(window.abstractFrame), window.symbolFont);
        window.updateCif(text, QStringLiteral("BRELK"), QStringLiteral("_publ_section_abstract"));
    });
    std::printf("frame edit converted and written into the CIF: %.1f ms (target under 100 ms)\n", frameToCif);

    // A key: the character goes in and the changed frame is handed to the
    // converter thread, as on every cursor move after typing.
    window.forcePreprintSync = true;
    QTextCursor typing(window.textEditV->document());
    typing.setPosition(window.abstractFrame->lastPosition());
    const double key = medianMilliseconds(51, [&]() {
        typing.insertText(QStringLiteral("x"));
        window.textEditV->setTextCursor(typing);
    });
    std::printf("one key typed in a frame: %.2f ms (target under 5 ms)\n", key);

    // A key the key hook puts into the CIF at once: typing goes on where the
    // last write of the frame left the CIF cursor.
    QTextCursor end(window.textEditV->document());
    end.setPosition(window.abstractFrame->lastPosition());
    window.textEditV->setTextCursor(end);
    window.updateCif(window.htmToCifTranslation(window.getTextFromFrame(window.abstractFrame), window.symbolFont),
                     QStringLiteral("BRELK"), QStringLiteral("_publ_section_abstract"));
    window.lastPreprintPosition = window.textEditV->textCursor().position();
    const int before = cif->characterCount();
    const double hookKey = medianMilliseconds(51, [&]() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(window.textEditV, &press);
    });
    window.forcePreprintSync = false;
    std::printf("one key typed in a frame and copied into the CIF by the key hook: %.2f ms (target under 5 ms; "
                "%d of 51 keys copied)\n",
                hookKey, cif->characterCount() - before);
}

// The paper body following the CIF in style CE: a key typed inside one
// body value rewrites its frame; a move to another value rewrites every
// row; and the write-back of every edited section that ends "View preprint
// only".
void bodyTimings(cifedit &window)
{
    window.buildCPreprint(QStringLiteral("CE"), QString());
    QTextDocument *cif = window.textEdit->document();
    const auto at = [&](const QString &text) {
        QTextCursor cursor = cif->find(text, 0, QTextDocument::FindCaseSensitively);
        cursor.clearSelection();
        window.textEdit->setTextCursor(cursor);
        return cursor;
    };
    at(QStringLiteral("The text of section 7"));
    window.updatePreprintC(1);
    const double typed = medianMilliseconds(9, [&]() {
        QTextCursor cursor = at(QStringLiteral("The text of section 7"));
        cursor.insertText(QStringLiteral("x"));
        window.textEdit->setTextCursor(cursor);
        window.updatePreprintC(1);
    });
    std::printf("body value edit in the CIF to its frame: %.1f ms (target under 100 ms)\n", typed);
    int round = 0;
    const double moved = medianMilliseconds(9, [&]() {
        at(++round % 2 ? QStringLiteral("The text of section 3") : QStringLiteral("The text of section 15"));
        window.updatePreprintC(1);
    });
    std::printf("CIF cursor to another body value, every row rewritten: %.1f ms (target under 100 ms)\n", moved);

    window.setMode(window.modeSixAction);
    const double writeBack = medianMilliseconds(5, [&]() {
        for (QTextFrame *frame : {window.abstractFrame, window.commentFrame}) {
            if (!frame)
                continue;
            QTextCursor cursor(window.textEditV->document());
            cursor.setPosition(frame->lastPosition());
            cursor.insertText(QStringLiteral(" more"));
        }
        window.updateAllTrov();
    });
    window.setMode(window.modeOneAction);
    std::printf("edited sections written back on leaving View preprint only: %.1f ms (target under 100 ms)\n",
                writeBack);
}

} // namespace

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    silentPrompter silent;
    prompter::install(&silent);
    QTemporaryDir folder;
    QString path = application.arguments().value(1);
    if (path.isEmpty()) {
        path = folder.path() + QLatin1String("/bench.cif");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(benchCif());
    }
    cifeditSettings::setAppdir(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    cifeditSettings::setUsrfilepath(folder.path() + QLatin1String("/user/"));
    cifeditSettings::setCheckversion(QDate::currentDate().month() + 1);
    cifedit window(QCoreApplication::applicationFilePath(), path);
    window.quitApplicationOnClose = false;
    std::printf("CIF: %s, %lld bytes, %d blocks\n", qPrintable(path),
                static_cast<long long>(QFile(path).size()), window.datablocks.size());
    for (const char *mode : {"C", "E"}) {
        const double milliseconds =
            medianMilliseconds(5, [&]() { window.buildCPreprint(QLatin1String(mode), QString()); });
        std::printf("preprint in style %s: %.0f ms (target under 1000 ms); %d table frames, %d characters\n", mode,
                    milliseconds, window.tableFrames.size(), window.textEditV->document()->characterCount());
    }
    syncTimings(window);
    bodyTimings(window);
    if (qEnvironmentVariableIsSet("BENCH_PREPRINT_DUMP"))
        std::printf("%s\n", qPrintable(window.textEditV->toPlainText()));
    prompter::install(nullptr);
    return 0;
}
