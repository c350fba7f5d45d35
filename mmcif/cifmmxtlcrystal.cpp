/*
 * Builds the crystal count check, the crystal table and the cell table of a paper. The getMM
 * methods return preview HTML, and an empty text when no data block is loaded. getMMcrystalData
 * looks up one item of the crystal category, lets getXtlData replace its content with the table
 * and converts the result. getXtlData fills one column per crystal from a loop, or label and value
 * rows from single look-ups, and both ways share sizeText. getMMcellData makes its own look-ups
 * and also changes state that other code can see: the section rows and the first block's symmetry.
 */
#include "mmcif/cifmmxtl.h"

namespace
{

// The order is fixed, because getXtlData reads the cells of a row by position: 0 is the id, 1 to 4
// the colour, 5 the shape, 6 to 9 the radius and the three dimensions, 10 and 11 the density
// values. A new name belongs at the end.
const char *const crystalNames[] = {"_exptl_crystal.id",
                                    "_exptl_crystal.colour",
                                    "_exptl_crystal.colour_primary",
                                    "_exptl_crystal.colour_modifier",
                                    "_exptl_crystal.colour_lustre",
                                    "_exptl_crystal.description",
                                    "_exptl_crystal.size_rad",
                                    "_exptl_crystal.size_max",
                                    "_exptl_crystal.size_mid",
                                    "_exptl_crystal.size_min",
                                    "_exptl_crystal.density_Matthews",
                                    "_exptl_crystal.density_percent_sol"};

// Mixes HTML tags with CIF codes (~ for subscript, ^ for superscript), so it reads properly only
// after entitiesHtml.
const char matthewsLabel[] = "Matthews coefficient, <i>V</i>~M~ (\\%A^3^ Da^-1^)";
const char times[] = " &#215; ";

QStringList nameList()
{
    QStringList names;
    for (const char *name : crystalNames)
        names << QLatin1String(name);
    return names;
}

// Present: a value that says something; "NOT FOUND" is a failed look-up.
bool present(const QString &value)
{
    // The marks are matched exactly and with case, so any other text counts as present.
    return !value.isEmpty() && value != QLatin1String("?") && value != QLatin1String(".") &&
           value != QLatin1String("NOT FOUND");
}

// The size of one crystal: the dimensions given (empty ones left out, and
// nothing at all when none is given), or what is given with the radius.
QString sizeText(const QString &radius, const QString &max, const QString &mid, const QString &min,
                 const QString &radiusSuffix, const QString &lastSuffix)
{
    // Without a radius only lastSuffix is used, with one only radiusSuffix. Sizes "0.3", "" and
    // "0.1" give 0.3 &#215; 0.1 and then lastSuffix.
    if (radius.isEmpty()) {
        QStringList given{max, mid, min};
        given.removeAll(QString());
        // The suffix needs a number before it; otherwise a crystal of unknown size would show a
        // lone " mm".
        return given.isEmpty() ? QString() : given.join(QLatin1String(times)) + lastSuffix;
    }
    QString text;
    // The sign can follow each dimension without a check for the last one, because the radius
    // always comes after: "0.4" with radius "0.1" gives 0.4 &#215; 0.1 and then the suffix.
    for (const QString &dimension : {max, mid, min}) {
        if (!dimension.isEmpty())
            text += dimension + QLatin1String(times);
    }
    return text + radius + radiusSuffix;
}

} // namespace

// Compares the stated number with the ids found. A stated 2 with the ids 1, 2 and 3 gives the
// "greater than" warning, and equal numbers give no remark. The item's value stays as it is.
void cifMMxtl::getXtlNum(CifDataItem *item)
{
    bool isNumber = false;
    int count = item->value.toInt(&isNumber, 10);
    // A failed conversion yields 0, which would pass for a stated count of zero. The -1 marks "not
    // stated" and leads to the branch that lists the ids.
    if (!isNumber)
        count = -1;
    const QStringList ids = getCrystalIds();
    const int n = ids.size();
    QString check;
    // Tested first, so the later branches can count on at least one id.
    if (ids.isEmpty())
        check = QStringLiteral("<p><b>(Warning: no crystal identifiers _exptl_crystal.id!)</b></p>");
    else if (count >= 0 && n < count)
        check = QStringLiteral("<p>(Warning: number of _exptl_crystal.id's is less than _exptl.crystals_number)</p>");
    else if (count >= 0 && n > count)
        check =
            QStringLiteral("<p>(Warning: number of _exptl_crystal.id's is greater than _exptl.crystals_number)</p>");
    else if (count < 0)
        check = QStringLiteral("<p>(") + QString::number(n) + QStringLiteral(" _exptl_crystal.id found: ") +
                ids.join(QStringLiteral(", ")) + QStringLiteral(")</p>");
    item->dataname = QStringLiteral("_exptl.crystals_number");
    item->note = QStringLiteral("#_exptl.crystals_number#") + check;
}

QString cifMMxtl::getMMcrystalInfo()
{
    if (datablocks.isEmpty())
        return QString();
    const CifDataItem item = mmCifItem(QStringLiteral("_exptl.crystals_number"));
    // The image path is joined straight onto appDir, which must therefore end with a separator.
    // The count is shown as given, without the check of getXtlNum.
    return entitiesHtml(QStringLiteral("<p><A href=\"mmCifINFO _exptl.crystals_number\"> <img src=\"") + appDir +
                        QStringLiteral("images/infowiz.png\"> </A> Number of crystals: ") + item.html +
                        QStringLiteral("</p>"));
}

// Whether the item is looped decides the way the table is built. On return its former value is
// gone and the table stands in its place.
void cifMMxtl::getXtlData(CifDataItem *item)
{
    const QStringList names = nameList();
    // A value the entry does not give is an empty cell, not the lookup's mark.
    const auto knownNumber = [this](const QString &value) {
        return present(value) ? FormatNumbers(value, 2) : QString();
    };
    QString table = QStringLiteral("<table>");
    if (item->looped) {
        const CifLoop loop(item, QStringLiteral("nodots"));
        QStringList ids = loop.getUniqueValues(names.first());
        // One empty id stands in when there is none, so the row search below still runs once.
        if (ids.isEmpty())
            ids << QString();
        // HTML wants the table row by row while the data comes crystal by crystal, so all the rows
        // grow side by side. Each pass must add exactly one cell to each of them, or the columns
        // no longer line up.
        QString heading;
        QString colour = QStringLiteral("<tr><td>Crystal colour</td>");
        QString shape = QStringLiteral("<tr><td>Crystal shape</td>");
        QString size = QStringLiteral("<tr><td>Crystal size (mm)</td>");
        QString matthews = QStringLiteral("<tr><td>") + QLatin1String(matthewsLabel) + QStringLiteral("</td>");
        QString solvent = QStringLiteral("<tr><td>Solvent content (%)</td>");
        for (const QString &id : ids) {
            for (const QStringList &row : loop.getRows(names, {id}, 0)) {
                heading += QStringLiteral("<td>Crystal ") + id + QStringLiteral("</td>");
                QString colourText = row.at(1);
                if (!present(colourText)) {
                    // Without a general colour the parts are put together, each in front of the
                    // last: "blue", then "light blue" with the modifier, then "clear light blue"
                    // with the lustre.
                    colourText = row.at(2);
                    if (present(row.at(3)))
                        colourText = row.at(3) + QLatin1Char(' ') + colourText;
                    if (present(row.at(4)))
                        colourText = row.at(4) + QLatin1Char(' ') + colourText;
                }
                // An unknown colour must give exactly this empty cell, since the test after the
                // loops counts such cells to decide whether the row is shown.
                colour += nullvalue(colourText)
                              ? QStringLiteral("<td></td>")
                              : QStringLiteral("<td>") + initcaps(colourText) + QStringLiteral("</td>");
                shape += nullvalue(row.at(5)) ? QStringLiteral("<td></td>")
                                              : QStringLiteral("<td>") + initcaps(row.at(5)) + QStringLiteral("</td>");
                QStringList dims;
                // Positions 6 to 9 are radius, max, mid and min, the order in which sizeText takes
                // them.
                for (int k = 6; k <= 9; ++k)
                    dims << (present(row.at(k)) ? row.at(k) : QString());
                size +=
                    QStringLiteral("<td>") +
                    sizeText(dims.at(0), dims.at(1), dims.at(2), dims.at(3), QStringLiteral(" (radius)"), QString()) +
                    QStringLiteral("</td>");
                matthews += QStringLiteral("<td>") + FormatNumbers(row.at(10), 2) + QStringLiteral("</td>");
                solvent += QStringLiteral("<td>") + FormatNumbers(row.at(11), 2) + QStringLiteral("</td>");
            }
        }
        // Several crystals are told apart by a heading row of their ids.
        if (ids.size() > 1)
            table += QStringLiteral("<tr><td> </td>") + heading + QStringLiteral("</tr>");
        const QString empty = QStringLiteral("<td></td>");
        // The row is dropped when no crystal has a colour. With two crystals and one colour the
        // count is 1, less than 2, and the row stays; with none it is 2 and the row goes. This
        // expects one loop row per id.
        if (colour.count(empty) < ids.size())
            table += colour + QStringLiteral("</tr>");
        if (shape.count(empty) < ids.size())
            table += shape + QStringLiteral("</tr>");
        // These three rows are written even when their cells are empty, unlike colour and shape.
        table +=
            size + QStringLiteral("</tr>") + matthews + QStringLiteral("</tr>") + solvent + QStringLiteral("</tr>");
    } else {
        QString colourText;
        const CifDataItem colour = mmCifItem(QStringLiteral("_exptl_crystal.colour"));
        // The value is tested and the html shown, as the marks for a missing item are recognised
        // in the plain value.
        if (present(colour.value)) {
            colourText = colour.html;
        } else {
            colourText = mmCifItem(QStringLiteral("_exptl_crystal.colour_primary")).html;
            // The modifier has to come before the lustre, because each part is put in front of the
            // text so far.
            for (const char *part : {"_exptl_crystal.colour_modifier", "_exptl_crystal.colour_lustre"}) {
                const CifDataItem partItem = mmCifItem(QLatin1String(part));
                if (present(partItem.value))
                    colourText = partItem.html + QLatin1Char(' ') + colourText;
            }
        }
        // The primary colour was taken without a test, so a null mark standing alone is cleared
        // here.
        if (nullvalue(colourText))
            colourText.clear();
        if (!colourText.isEmpty())
            table +=
                QStringLiteral("<tr><td>Crystal colour</td><td>") + initcaps(colourText) + QStringLiteral("</td></tr>");
        const CifDataItem shape = mmCifItem(QStringLiteral("_exptl_crystal.description"));
        if (!nullvalue(shape.value))
            table +=
                QStringLiteral("<tr><td>Crystal shape</td><td>") + initcaps(shape.html) + QStringLiteral("</td></tr>");
        QStringList texts;
        // The radius comes first, so texts.at(0) decides the form of the size cell below.
        for (const char *name : {"_exptl_crystal.size_rad", "_exptl_crystal.size_max", "_exptl_crystal.size_mid",
                                 "_exptl_crystal.size_min"}) {
            const CifDataItem dimension = mmCifItem(QLatin1String(name));
            texts << (present(dimension.value) ? dimension.html : QString());
        }
        // Three forms are possible: dimensions alone end in " mm", a radius alone in " mm
        // (radius)", and a radius after dimensions in " (radius) mm".
        const QString sizeCell =
            texts.at(0).isEmpty()
                ? sizeText(QString(), texts.at(1), texts.at(2), texts.at(3), QString(), QStringLiteral(" mm"))
                : sizeText(texts.at(0), texts.at(1), texts.at(2), texts.at(3),
                           texts.mid(1).join(QString()).isEmpty() ? QStringLiteral(" mm (radius)")
                                                                  : QStringLiteral(" (radius) mm"),
                           QString());
        table += QStringLiteral("<tr><td>Crystal size (mm)</td><td>") + sizeCell + QStringLiteral("</td></tr>");
        table += QStringLiteral("<tr><td>") + QLatin1String(matthewsLabel) + QStringLiteral("</td><td>") +
                 knownNumber(mmCifItem(QStringLiteral("_exptl_crystal.density_Matthews")).value) +
                 QStringLiteral("</td></tr>");
        table += QStringLiteral("<tr><td>Solvent content (%)</td><td>") +
                 knownNumber(mmCifItem(QStringLiteral("_exptl_crystal.density_percent_sol")).value) +
                 QStringLiteral("</td></tr>");
    }
    // Shading waits until the table is complete, so one pass catches the rows of both branches.
    table = shaded(table + QStringLiteral("</table>"));
    fillTable(item, table, QStringLiteral("_exptl_crystal.id"));
    item->note = QLatin1Char('#') + names.join(QLatin1Char('#')) + QLatin1Char('#') +
                 QStringLiteral("Prints data for each _exptl_crystal.id[OwnFrame]");
}

QString cifMMxtl::getMMcrystalData()
{
    if (datablocks.isEmpty())
        return QString();
    // Any item of the category would do: it only tells whether the crystals are looped and carries
    // their loop.
    CifDataItem item = mmCifItem(QStringLiteral("_exptl_crystal.size_min"));
    getXtlData(&item);
    return entitiesHtml(item.html);
}

// Layout 0 names the crystal system in the label and adds Z, layout 1 adds the mosaicity row, and
// any other value gives neither.
QString cifMMxtl::getMMcellData(const int &layout)
{
    if (datablocks.isEmpty())
        return QString();
    sectionRows.clear();
    QString table = QStringLiteral("<table>");
    const CifDataItem system =
        mmCifItem(QStringLiteral("_symmetry.cell_setting"), QStringLiteral("_space_group_crystal_system"));
    const CifDataItem group =
        mmCifItem(QStringLiteral("_symmetry.space_group_name_H-M"), QStringLiteral("_space_group_name_H-M_alt"));
    // first() needs a non-empty list, which the check at the top ensures.
    datablocks.first().symmetry = group.value;
    // The comma appears only between two known parts: "monoclinic, P 21", but "P 21" alone when
    // the system is unknown.
    QString text = nullvalue(system.html) ? QString() : system.html;
    if (!nullvalue(group.value))
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + group.html;
    table += (layout == 0 ? QStringLiteral("<tr><td>Crystal system, space group</td><td>")
                          : QStringLiteral("<tr><td>Space group</td><td>")) +
             text + QStringLiteral("</td></tr>");

    // Lengths take positions 0 to 2 and angles 3 to 5; the check and both mid calls below rely on
    // this.
    QStringList cell;
    for (const char *name : {"_cell.length_a", "_cell.length_b", "_cell.length_c", "_cell.angle_alpha",
                             "_cell.angle_beta", "_cell.angle_gamma"})
        cell << mmCifItem(QLatin1String(name)).value;
    const QString answer =
        checkCellData(system.value, cell.at(0), cell.at(1), cell.at(2), cell.at(3), cell.at(4), cell.at(5));
    // Any answer but "OK" is a setting that the cell suggests. It is only logged, and the table
    // still shows the entry's own values.
    if (answer != QLatin1String("OK"))
        logmsg(QStringLiteral("Cell data for ") + datablocks.first().name +
                   QStringLiteral(" indicate the following setting: ") + answer,
               1);

    // The values the entry gives; an unknown one leaves its place out
    // rather than showing a lookup's mark.
    const auto known = [this](const QStringList &values) {
        QStringList texts;
        for (const QString &value : values) {
            if (present(value))
                texts << FormatNumbers(value, 2);
        }
        return texts.join(QStringLiteral(", "));
    };
    table += QStringLiteral("<tr><td><i>a</i>, <i>b</i>, <i>c</i> (&#197;)</td><td>") + known(cell.mid(0, 3)) +
             QStringLiteral("</td></tr>");
    QString angles = known(cell.mid(3, 3));
    // Shortens the common exact angles after formatting: "90.00, 90.00, 120.00" becomes "90, 90,
    // 120", while 90.50 keeps its decimals.
    angles.replace(QLatin1String("90.00"), QLatin1String("90"));
    angles.replace(QLatin1String("120.00"), QLatin1String("120"));
    table += QStringLiteral("<tr><td>\\a, \\b, \\g (&#176;)</td><td>") + angles + QStringLiteral("</td></tr>");
    if (layout == 0) {
        // PDB entries give Z under their own name.
        const CifDataItem z = mmCifItem(QStringLiteral("_cell.formula_units_Z"), QStringLiteral("_cell.Z_PDB"));
        table += QStringLiteral("<tr><td>No. of molecules in unit cell, <i>Z</i></td><td>") +
                 (nullvalue(z.value) ? QString() : z.html) + QStringLiteral("</td></tr>");
    } else if (layout == 1) {
        table += QStringLiteral("<tr><td>Mosaicity (&deg;)</td><td></td></tr>");
    }
    return entitiesHtml(table + QStringLiteral("</table>"));
}
