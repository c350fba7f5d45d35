/*
 * Builds the unit-cell rows of a crystal-data table for one block. The six cell values are read
 * first and passed with the crystal system to checkCellData, whose answer is logged unless it is
 * "OK". The rows go into the shared sectionRows list instead of being returned: two combined rows
 * for the comparison form, otherwise one labelled row for each parameter that the crystal system
 * selects.
 */
#include "paper/cifzunaexptl.h"

#include "common/textescape.h"
#include "paper/exptlcode.h"

#include <QRegExp>

namespace
{

// The angle's number without its standard uncertainty; anything unreadable
// counts as not above 90.
bool above90(const QString &value)
{
    QString bare = value;
    // Without this step "98.5(2)" would not convert and would count as not above 90; with it the
    // test sees 98.5.
    bare.remove(QRegExp(QStringLiteral("\\(\\d+\\)")));
    bool ok = false;
    const double angle = bare.trimmed().toDouble(&ok);
    return ok && angle > 90;
}

} // namespace

void cifZunaExptl::cellRows(const QString &block, const QString &crystalSystem, const CifDataItem &lastRead,
                            const ExptlCode &code)
{
    const QStringList names{QStringLiteral("_cell_length_a"),   QStringLiteral("_cell_length_b"),
                            QStringLiteral("_cell_length_c"),   QStringLiteral("_cell_angle_alpha"),
                            QStringLiteral("_cell_angle_beta"), QStringLiteral("_cell_angle_gamma")};
    QList<CifDataItem> cell;
    for (const QString &name : names)
        cell.append(exptlItem(block, name));
    // These positions index names, cell and labels alike, so all must keep the same order. Alpha
    // also marks the border between lengths and angles when the unit is chosen.
    enum { A, B, C, Alpha, Beta, Gamma };

    const QString answer = checkCellData(crystalSystem, cell.at(A).value, cell.at(B).value, cell.at(C).value,
                                         cell.at(Alpha).value, cell.at(Beta).value, cell.at(Gamma).value);
    if (answer != QLatin1String("OK"))
        logmsg(QStringLiteral("Cell data for ") + block.toHtmlEscaped() +
                   QStringLiteral(" indicate the following setting: ") + answer,
               1);

    if (code.isB()) {
        // The comparison table decides from every block's crystal system
        // which parameters to show, so both rows carry it.
        const QString setting =
            QStringLiteral("<!-- cellsetting:") + textEscape::htmlComment(crystalSystem) + QStringLiteral(" -->");
        // The copy of lastRead supplies the fields not set here; each row then takes the name of
        // its first parameter.
        CifDataItem lengths = lastRead;
        lengths.dataname = names.at(A);
        lengths.html =
            setting + cell.at(A).html + QStringLiteral(", ") + cell.at(B).html + QStringLiteral(", ") + cell.at(C).html;
        CifDataItem angles = lastRead;
        angles.dataname = names.at(Alpha);
        angles.html = setting + cell.at(Alpha).html + QStringLiteral(", ") + cell.at(Beta).html + QStringLiteral(", ") +
                      cell.at(Gamma).html;
        sectionRows.append(lengths);
        sectionRows.append(angles);
        return;
    }

    QList<int> rows;
    const QString system = crystalSystem.toUpper();
    if (system == QLatin1String("MONOCLINIC")) {
        rows = {A, B, C};
        // Beta is tried first and is also the fallback: beta 90 with gamma 101.2(1) shows gamma,
        // while 90 for both shows beta.
        if (above90(cell.at(Beta).value))
            rows << Beta;
        else if (above90(cell.at(Gamma).value))
            rows << Gamma;
        else
            rows << Beta;
    } else if (system == QLatin1String("ORTHORHOMBIC")) {
        rows = {A, B, C};
    } else if (system == QLatin1String("RHOMBOHEDRAL")) {
        rows << A;
        // The comparison is on text, uncertainty included, so 10.1(1) and 10.1(2) count as
        // different.
        if (cell.at(C).value != cell.at(A).value)
            rows << C;
        rows << Alpha;
        if (cell.at(Gamma).value != cell.at(Alpha).value)
            rows << Gamma;
    } else if (system == QLatin1String("TRIGONAL")) {
        // Equal a and c point to rhombohedral axes, where alpha is the second parameter; otherwise
        // c is.
        rows << A << (cell.at(A).value == cell.at(C).value ? Alpha : C);
    } else if (system == QLatin1String("HEXAGONAL") || system == QLatin1String("TETRAGONAL")) {
        rows = {A, C};
    } else if (system == QLatin1String("CUBIC")) {
        rows = {A};
    } else {
        // Triclinic cells and any system text not matched above show all six parameters.
        rows = {A, B, C, Alpha, Beta, Gamma};
    }
    const QStringList labels{QStringLiteral("<i>a</i> = "), QStringLiteral("<i>b</i> = "),
                             QStringLiteral("<i>c</i> = "), QStringLiteral("\\a = "),
                             QStringLiteral("\\b = "),      QStringLiteral("\\g = ")};
    for (int row : qAsConst(rows)) {
        CifDataItem item = cell.at(row);
        item.html = labels.at(row) + item.html + (row < Alpha ? QStringLiteral(" \\%A") : QStringLiteral("\\%"));
        sectionRows.append(item);
    }
}
