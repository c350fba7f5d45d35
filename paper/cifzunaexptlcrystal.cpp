/*
 * Builds the crystal-data section of an experimental table for one CIF block. getCrystalData
 * empties the shared sectionRows list and lets the row methods add to it in display order, with
 * the journal code deciding which values are shown and how they are worded. The C code gets
 * finished HTML back; other codes get an empty string and their rows stay in sectionRows. On the
 * way the block's stored record receives its hydrogen flag and space group, which the refinement
 * section reads, so this section has to run first.
 */
#include "paper/cifzunaexptl.h"

#include "common/cifblock.h"
#include "paper/exptlcode.h"

#include <QRegExp>

namespace
{

// Marker set in front of labels whose rows depend on code.extended(). It is an HTML comment, and
// getCrystalData removes it from the joined table before returning.
const QString sup = QStringLiteral("<!-- sup -->");

} // namespace

// The order of the calls is the order of the rows, and some steps feed later ones. spaceGroupRow
// returns the crystal system that cellRows needs, and temperatureAndPressureRows inserts by index,
// so it must run once the rows at the top are in place.
QString cifZunaExptl::getCrystalData(const Cifblock &block, const QString &journalCode)
{
    const ExptlCode code(journalCode);
    const Cifblock record = block;
    const QString name = record.name;
    const bool powder = record.powder;
    const bool supplementary = code.extended();
    // Both members outlive the call. Without the reset a second block would start with the rows of
    // the previous one, and a single transmission-mounted powder would mark the blocks after it.
    sectionRows.clear();
    transmissionMount = false;

    auto standardRow = [&](const QString &dataName, const QString &label, const QString &unit) {
        labelledRow(name, dataName, label, code, unit);
    };

    // The comparison table ("B") matches its rows across the blocks by
    // position: a block without a row of its own (no crystal system or
    // space group, not modulated) holds that row's place, or every later
    // value of its column would stand one row too high.
    auto holdPlace = [&](int before, const char *dataName) {
        if (code.isB() && sectionRows.size() == before)
            sectionRows.append(placeholder(name, QLatin1String(dataName)));
    };
    formulaRow(name, code);
    standardRow(QStringLiteral("_chemical_formula_weight"), QStringLiteral("<i>M</i><i>~r~</i> = "), QString());
    // The count is taken before a method that may add no row, and an unchanged count afterwards
    // tells holdPlace to fill the gap. With 2 rows before and still 2 after, the placeholder
    // becomes the third row. It has to be read again before waveVectorRow, or the space-group row
    // would hide a missing wave vector.
    int before = sectionRows.size();
    const QString crystalSystem = spaceGroupRow(name, symmetryOperationText(name), code);
    holdPlace(before, "_symmetry_space_group_name_H-M");
    before = sectionRows.size();
    waveVectorRow(name);
    holdPlace(before, "_cell_wave_vector_x");

    CifDataItem hall =
        exptlItem(name, QStringLiteral("_symmetry_space_group_name_hall"), QStringLiteral("_space_group_name_hall"));
    if (supplementary && code.taken(hall)) {
        // The label goes on a copy because cellRows is still to receive the Hall item with its
        // bare text.
        CifDataItem row = hall;
        if (code.isC())
            row.html = sup + QStringLiteral("Hall symbol:  ") + row.html;
        sectionRows.append(row);
    }
    cellRows(name, crystalSystem, hall, code);

    standardRow(QStringLiteral("_cell_volume"), QStringLiteral("<i>V</i> = "), QStringLiteral("  \\%A^3^"));
    standardRow(QStringLiteral("_cell_formula_units_Z"), QStringLiteral("<i>Z</i> = "), QString());
    if (supplementary) {
        standardRow(QStringLiteral("_exptl_crystal_F_000"), sup + QStringLiteral("<i>F</i>(000) = "), QString());
        standardRow(QStringLiteral("_cell_special_details"), sup, QString());
        densityRow(name, code);
        meltingPointRow(name, code);
    }
    radiationRow(name, powder, code);
    cellMeasurementRows(name, powder, code);

    // Absorption coefficient: a powder block only when measured in
    // transmission, which the data-collection rows take up.
    if (powder) {
        // The comparison ignores case and looks for a part of the text, so "transmission" and
        // "Flat sheet, transmission" both count. A block without a mount mode falls into the other
        // branch and shows no coefficient.
        const CifDataItem mount = exptlItem(name, QStringLiteral("_pd_spec_mount_mode"));
        if (mount.value.toUpper().contains(QLatin1String("TRANSMISSION"))) {
            transmissionMount = true;
        } else {
            if (code.isB())
                sectionRows.append(placeholder(name, QStringLiteral("_exptl_absorpt_coefficient_mu")));
        }
    }
    if (!powder || transmissionMount) {
        CifDataItem mu =
            exptlItem(name, QStringLiteral("_exptl_absorpt_coefficient_mu"),
                      QStringLiteral("_pd_char_atten_coef_mu_calc"), QStringLiteral("_pd_char_atten_coef_mu_obs"));
        if (code.taken(mu)) {
            if (code.isC())
                mu.html = QStringLiteral("\\m = ") + mu.html + QStringLiteral(" mm^&minus;1^");
            sectionRows.append(mu);
        }
    }

    temperatureAndPressureRows(name, code);
    if (powder)
        powderDescriptionRows(name, code);
    else
        crystalDescriptionRows(name, code);

    if (!code.isC())
        return QString();
    QString table = findreplace(twoColumnTable(sectionRows), sup, QString());
    if (table.isEmpty())
        return table;
    QString footnotes;
    int counter = 0;
    // The notes are cut out first, leaving numbered markers in the table and the same markers in
    // front of the notes. The notes must be appended before insertFootnoteSymbols runs, since that
    // one pass turns both copies of a marker into the same symbol: marker 1 becomes a dagger in
    // the row and at its note.
    const bool noted = extractFootnotesFromString(&table, &footnotes, &counter);
    bool ok = true;
    table = ciftohtmEnts(table, appDir, &ok);
    if (noted) {
        table += QStringLiteral("<table><tr><td colspan=\"2\" class=\"tabledata\">") + footnotes +
                 QStringLiteral("</td></tr></table>");
        insertFootnoteSymbols(&table, HtmlFootnotes);
    }
    return table;
}

// The analytical and structural formulas are consulted only when the first lookup gives a null
// value. If they are null too, the first item is kept, so a row shown for a missing value still
// refers to the usual formula names.
void cifZunaExptl::formulaRow(const QString &block, const ExptlCode &code)
{
    CifDataItem formula =
        exptlItem(block, QStringLiteral("_chemical_formula_iupac"), QStringLiteral("_chemical_formula_moiety"),
                  QStringLiteral("_chemical_formula_sum"));
    if (nullvalue(formula.value)) {
        const CifDataItem other = exptlItem(block, QStringLiteral("_chemical_formula_analytical"),
                                            QStringLiteral("_chemical_formula_structural"));
        if (!nullvalue(other.value))
            formula = other;
    }
    // Hg, Ho, Hf and an H at the very end do not count.
    const bool hydrogen = QRegExp(QStringLiteral("H[^a-z]")).indexIn(formula.value) >= 0;
    // Stored whether or not the formula row is shown, because getRefinementData chooses its
    // hydrogen rows by this flag. "C6 H12 O6" sets it through the H before the 1, while "C2 Hg"
    // clears it.
    if (Cifblock *record = blockRecord(block))
        record->hasHydrogen = hydrogen;
    if (code.taken(formula))
        sectionRows.append(formula);
}

// Joins system and group into one row, such as "monoclinic, P 21/c". The symmetry operations
// follow between footnote markers, which getCrystalData later lifts out of the table. The return
// value is the raw crystal system, given even when the journal code leaves it out of the row.
QString cifZunaExptl::spaceGroupRow(const QString &block, const QString &symmetryOperations, const ExptlCode &code)
{
    const CifDataItem system =
        exptlItem(block, QStringLiteral("_symmetry_cell_setting"), QStringLiteral("_space_group_crystal_system"));
    const QString systemText = code.taken(system) ? system.html : QString();
    CifDataItem group =
        exptlItem(block, QStringLiteral("_space_group_ssg_name"), QStringLiteral("_space_group_ssg_name_it"),
                  QStringLiteral("_space_group_ssg_name_wjj"), true);
    // A block may name its group by its Hall symbol or number alone.
    if (nullvalue(group.value))
        group = withImpliedHermannMauguin(block, exptlItem(block, QStringLiteral("_symmetry_space_group_name_H-M"),
                                                           QStringLiteral("_space_group_name_H-M_alt")));
    // The plain value is stored, not the display text, since absoluteStructureRows looks the group
    // up by name to learn whether it is centric.
    if (Cifblock *record = blockRecord(block))
        record->spaceGroup = group.value;
    const QString groupText = code.taken(group) ? group.html : QString();
    QString text = systemText;
    if (!systemText.isEmpty())
        text += QStringLiteral(", ");
    text += groupText;
    if (!symmetryOperations.isEmpty())
        text += QStringLiteral("<!-- footnote -->") + symmetryOperations + QStringLiteral("<!-- /footnote -->");
    if (!text.isEmpty()) {
        group.html = text;
        sectionRows.append(group);
    }
    return system.value;
}

// The calculated density decides whether there is a row at all; a measured one only extends it.
// Both wordings are built side by side, and the journal code picks one at the end.
void cifZunaExptl::densityRow(const QString &block, const ExptlCode &code)
{
    const CifDataItem calculated = exptlItem(block, QStringLiteral("_exptl_crystal_density_diffrn"));
    if (!code.taken(calculated))
        return;
    QString cText = sup + QStringLiteral("<i>D</i>~x~ = ") + calculated.html + QStringLiteral(" Mg m^&minus;3^");
    QString bText = calculated.html;
    CifDataItem row = exptlItem(block, QStringLiteral("_exptl_crystal_density_meas"));
    const QString upper = row.value.toUpper();
    // These words and signs all mean that no measurement exists, so the row then shows the
    // calculated value alone.
    const bool absent = upper == QLatin1String("NONE") || upper == QLatin1String("NOT_MEASURED") ||
                        upper == QLatin1String("NOT MEASURED") || row.value == QLatin1String("?") ||
                        row.value == QLatin1String(".") || row.value == QLatin1String("NOT FOUND");
    if (!absent) {
        const QString measured = row.html;
        bText += QStringLiteral(" [<i>D</i>~m~ = ") + measured;
        cText += QStringLiteral(" <br><i>D</i>~m~ = ") + measured + QStringLiteral(" Mg m^&minus;3^");
        // The row item is replaced by the method item here, which is why the measured text was
        // copied beforehand. With 1.345 calculated, 1.33 measured and the method "flotation", the
        // comparison text reads "1.345 [Dm = 1.33 measured by flotation]"; without a method the
        // bracket closes after 1.33.
        row = exptlItem(block, QStringLiteral("_exptl_crystal_density_method"));
        cText += QStringLiteral(" <br><i>D</i>~m~ measured by ") + row.html;
        bText +=
            nullvalue(row.value) ? QStringLiteral("]") : QStringLiteral(" measured by ") + row.html + QLatin1Char(']');
    }
    if (code.isB()) {
        // The item still carries the value of the measured density or its method, so the
        // comparison row is given the calculated value to match the text it leads with.
        row.html = bText;
        row.value = calculated.value;
    } else {
        row.html = cText;
    }
    sectionRows.append(row);
}

void cifZunaExptl::meltingPointRow(const QString &block, const ExptlCode &code)
{
    CifDataItem melting =
        exptlItem(block, QStringLiteral("_chemical_melting_point"), QStringLiteral("_chemical_melting_point_lt"),
                  QStringLiteral("_chemical_melting_point_gt"));
    if (!code.taken(melting))
        return;
    // meltingPointOK gets a copy by pointer, so the item used for the row stays as it was. A
    // failed check only logs a message; the row is still added.
    QString value = melting.value;
    QString temperature;
    if (!meltingPointOK(block, &value, &temperature))
        logmsg(QStringLiteral("Melting point (") + value.toHtmlEscaped() +
                   QStringLiteral(") is less than diffraction temperature (") + temperature.toHtmlEscaped() +
                   QStringLiteral(")!"),
               2);
    const QString linked = melting.html;
    QString cText;
    QString bText;
    if (melting.dataname == QLatin1String("_chemical_melting_point_gt")) {
        cText = sup + QStringLiteral("Melting point > ") + linked + QStringLiteral(" K");
        bText = QStringLiteral("&gt;") + linked;
    } else if (melting.dataname == QLatin1String("_chemical_melting_point_lt")) {
        // An upper limit is paired with a lower one when both exist: above 415 and below 420 gives
        // "415--420". With the upper limit alone the text is "< 420".
        const CifDataItem above = exptlItem(block, QStringLiteral("_chemical_melting_point_gt"));
        if (nullvalue(above.value)) {
            cText = sup + QStringLiteral("Melting point < ") + linked + QStringLiteral(" K");
            bText = QStringLiteral("&lt;") + linked;
        } else {
            cText = sup + QStringLiteral("Melting point = ") + above.html + QStringLiteral("--") + linked +
                    QStringLiteral(" K");
            bText = above.html + QStringLiteral("--") + linked;
        }
    } else {
        cText = sup + QStringLiteral("Melting point: ") + linked + QStringLiteral(" K");
        bText = linked;
    }
    melting.html = code.isB() ? bText : cText;
    sectionRows.append(melting);
}

// The row starts from the radiation type and may be extended by a wavelength. The item is then
// replaced by the wavelength item, so the finished text hangs on that data name.
void cifZunaExptl::radiationRow(const QString &block, bool powder, const ExptlCode &code)
{
    CifDataItem row = exptlItem(block, QStringLiteral("_diffrn_radiation_type"));
    if (!code.taken(row))
        return;
    QString text = row.html;
    bool withWavelength = QRegExp(QStringLiteral("(SYNCHROTRON|NEUTRON)")).indexIn(row.value.toUpper()) >= 0;
    // For a single crystal without extended rows, the wavelength is left out for Mo and Cu
    // sources. The test needs the blank after the symbol, as in "Mo K".
    if (!withWavelength)
        withWavelength = powder || code.extendedRows ||
                         (!text.contains(QLatin1String("Mo ")) && !text.contains(QLatin1String("Cu ")));
    auto addWavelength = [&]() {
        if (code.taken(row))
            text += QStringLiteral(" radiation, \\l = ") + row.html + QStringLiteral(" \\%A");
    };
    if (withWavelength) {
        if (powder) {
            const CifDataItem scan = exptlItem(block, QStringLiteral("_pd_meas_scan_method"));
            // Time-of-flight and dispersive scans use no single wavelength, so none is printed for
            // them, nor when the scan method is unknown.
            const QString method = scan.value.toLower();
            if (!nullvalue(scan.value) && method != QLatin1String("tof") && method != QLatin1String("disp")) {
                row = exptlItem(block, QStringLiteral("_pd_proc_wavelength"));
                if (nullvalue(row.value))
                    row = exptlItem(block, QStringLiteral("_diffrn_radiation_wavelength"));
                addWavelength();
            }
        } else {
            row = exptlItem(block, QStringLiteral("_diffrn_radiation_wavelength"));
            addWavelength();
        }
    }
    if (code.isC()) {
        // The word itself, not a data name inside a link, says "radiation".
        static const QRegExp word(QStringLiteral("radiation(?!_)"));
        if (word.indexIn(text) < 0)
            text += QStringLiteral(" radiation");
    } else {
        // Outside the C table the word is dropped, even the one just added with the wavelength:
        // "synchrotron radiation, \l = 0.7 \%A" becomes "synchrotron, \l = 0.7 \%A".
        text.remove(QStringLiteral(" radiation"));
    }
    row.html = text;
    sectionRows.append(row);
}

void cifZunaExptl::cellMeasurementRows(const QString &block, bool powder, const ExptlCode &code)
{
    if (!code.extended())
        return;
    if (powder) {
        if (code.isB()) {
            // These two stand in for the reflection count and the theta range that a
            // single-crystal block shows here.
            sectionRows.append(placeholder(block, QStringLiteral("_cell_measurement_reflns_used")));
            sectionRows.append(placeholder(block, QStringLiteral("_cell_measurement_theta_max")));
        }
        return;
    }
    labelledRow(block, QStringLiteral("_cell_measurement_reflns_used"), sup + QStringLiteral("Cell parameters from "),
                code, QStringLiteral(" reflections"));
    const CifDataItem minimum = exptlItem(block, QStringLiteral("_cell_measurement_theta_min"));
    if (!code.taken(minimum))
        return;
    // The range needs its lower end; without one there is no row. Limits of 2.5 and 27.3 give
    // "2.5--27.3", and a missing upper end leaves "2.5". The row belongs to the theta_max item,
    // the name its powder placeholder uses.
    QString range = minimum.html;
    CifDataItem maximum = exptlItem(block, QStringLiteral("_cell_measurement_theta_max"));
    if (!nullvalue(maximum.value))
        range += QStringLiteral("--") + maximum.html;
    maximum.html = code.isC() ? sup + QStringLiteral("\\q = ") + range + QStringLiteral("\\%") : range;
    sectionRows.append(maximum);
}

void cifZunaExptl::temperatureAndPressureRows(const QString &block, const ExptlCode &code)
{
    // Outside the "C" table the temperature and pressure stand at fixed
    // places near the top, where the comparison table looks for them.
    auto place = [this](const CifDataItem &item, int index) {
        // An index past the end would not be valid for insert, so a short list just grows.
        // Otherwise the rows from that index on move down by one, which is why temperature goes in
        // at 3 before pressure at 4.
        if (sectionRows.size() < index)
            sectionRows.append(item);
        else
            sectionRows.insert(index, item);
    };
    CifDataItem temperature = exptlItem(block, QStringLiteral("_cell_measurement_temperature"),
                                        QStringLiteral("_diffrn_ambient_temperature"));
    if (code.taken(temperature)) {
        if (code.isC()) {
            temperature.html = QStringLiteral("<i>T</i> = ") + temperature.html + QStringLiteral(" K");
            sectionRows.append(temperature);
        } else {
            place(temperature, 3);
        }
    }
    if (!code.extended())
        return;
    CifDataItem pressure =
        exptlItem(block, QStringLiteral("_cell_measurement_pressure"), QStringLiteral("_diffrn_ambient_pressure"));
    if (code.taken(pressure)) {
        if (code.isC()) {
            pressure.html = sup + QStringLiteral("<i>P</i> = ") + pressure.html + QStringLiteral(" kPa");
            sectionRows.append(pressure);
        } else {
            place(pressure, 4);
        }
        return;
    }
    // Limits are used only when no pressure is shown from the direct names. Above 100 and below
    // 110 gives "100--110"; a single limit keeps its sign. With both present the row refers to the
    // lower limit's item.
    const CifDataItem below = exptlItem(block, QStringLiteral("_diffrn_ambient_pressure_lt"));
    const CifDataItem above = exptlItem(block, QStringLiteral("_diffrn_ambient_pressure_gt"));
    const bool hasBelow = !nullvalue(below.value);
    const bool hasAbove = !nullvalue(above.value);
    QString text;
    if (hasBelow)
        pressure = below;
    if (hasAbove)
        pressure = above;
    if (hasBelow && hasAbove)
        text = above.html + QStringLiteral("--") + below.html;
    else if (hasBelow)
        text = QStringLiteral("<") + below.html;
    else if (hasAbove)
        text = QStringLiteral(">") + above.html;
    if (text.isEmpty())
        return;
    pressure.html = sup + QStringLiteral("<i>P</i> = ") + text + QStringLiteral(" kPa");
    sectionRows.append(pressure);
}
