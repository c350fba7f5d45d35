/*
 * Assembles the data-collection section of a table for one block, from the diffractometer to the
 * standard reflections. getCollectionData clears sectionRows and then has its helpers append to
 * that shared list, so the order of the calls is the order of the rows. Powder blocks leave after
 * the absorption and 2theta range rows; other blocks go on to reflection counts, theta limits,
 * index ranges and standards. A "C" code gets the finished table as return value, while other
 * codes get an empty string and find their rows in sectionRows.
 */
#include "paper/cifzunaexptl.h"

#include "common/cifblock.h"
#include "common/cifloop.h"
#include "paper/exptlcode.h"

#include <QRegExp>
#include <QStringList>

#include <cmath>

namespace
{

// A descriptive value that says "none" (absorption correction, standards).
bool noneValue(const QString &value)
{
    // The upper-cased text is searched at any position, so "Not applied" counts as none, and so
    // does any text with a question mark in it.
    static const QRegExp none(QStringLiteral("\\bNONE|\\bNA|\\bN/A|\\bNOT\\s+APPLICABLE|\\bNOT\\s+APPLIED|\\?"));
    return none.indexIn(value.toUpper()) >= 0;
}

// The tests that name an area detector, in the order they are made; the
// device type alone does not count "APEX".
bool namesAreaDetector(const QString &value, bool withApex)
{
    const QString upper = value.toUpper();
    QStringList tests{QStringLiteral("CCD"), QStringLiteral("SMART")};
    if (withApex)
        tests << QStringLiteral("APEX");
    // The open gaps let other characters stand between the parts of a name: "imaging plate" meets
    // IMAG.*PLAT, and "area-detector" meets AREA.*DETECTOR.
    tests << QStringLiteral("AREA.*DETECTOR") << QStringLiteral("IPDS") << QStringLiteral("IMAG.*PLAT")
          << QStringLiteral("AREA.*DETECT") << QStringLiteral("RIGAKU.*RAPID");
    for (const QString &test : qAsConst(tests)) {
        if (QRegExp(test).indexIn(upper) >= 0)
            return true;
    }
    return false;
}

// The number a value gives once its standard uncertainties are taken out.
bool numberOf(const QString &value, double *number)
{
    // "25.02(3)" is read as 25.02. When the text is not a number the target is still written, with
    // 0, so a caller must check the return value before using it.
    QString bare = value;
    bare.remove(QRegExp(QStringLiteral("\\(\\d+\\)")));
    bool ok = false;
    *number = bare.trimmed().toDouble(&ok);
    return ok;
}

// "2.5(3)" fails this test because it ends in a bracket; standardRows therefore asks numberOf as
// well before it adds a percent sign.
bool endsInDigit(const QString &value)
{
    return QRegExp(QStringLiteral("[0-9]$")).indexIn(value) >= 0;
}

} // namespace

// Looks for a detector name in the device type first, then in the device and detector
// descriptions, and last takes a stated pixel resolution as proof. The result selects the
// resolution row and suppresses the rows for standard reflections.
bool cifZunaExptl::areaDetector(const QString &block)
{
    CifDataItem item =
        exptlItem(block, QStringLiteral("_diffrn_measurement_device_type"), QStringLiteral("_pd_instr_location"));
    if (namesAreaDetector(item.value, false))
        return true;
    // These two fields are searched with "APEX" included, unlike the device type above.
    for (const QString &name : {QStringLiteral("_diffrn_measurement_device"), QStringLiteral("_diffrn_detector")}) {
        if (namesAreaDetector(exptlItem(block, name).value, true))
            return true;
    }
    // Reached only when no name matched. A resolution such as "10.5" is enough to answer true; the
    // two CIF null marks and the "NOT FOUND" text are not.
    const QString resolution = exptlItem(block, QStringLiteral("_diffrn_detector_area_resol_mean")).value;
    return resolution != QLatin1String("?") && resolution != QLatin1String(".") &&
           resolution != QLatin1String("NOT FOUND");
}

QString cifZunaExptl::getCollectionData(const Cifblock &block, const QString &journalCode)
{
    const ExptlCode code(journalCode);
    const Cifblock record = block;
    const QString name = record.name;
    // Rows left over from an earlier section are dropped here, so the caller must have used them
    // before this call.
    sectionRows.clear();

    const bool area = areaDetector(name);
    // record is a constant copy, so the flag has to be written to the object that blockRecord
    // returns; without one the step is skipped.
    if (Cifblock *stored = blockRecord(name))
        stored->ccdDetector = area;
    const bool powder = record.powder;

    // Diffractometer.
    CifDataItem item = exptlItem(name, QStringLiteral("_diffrn_measurement_device_type"),
                                 QStringLiteral("_diffrn_measurement_device"), QStringLiteral("_pd_instr_location"));
    if (code.takenCore(item)) {
        static const QRegExp calculation(QStringLiteral("(density|functional|theory|calculation|DFT)"),
                                         Qt::CaseInsensitive);
        // The test leaves out the first letter so that "Diffractometer" and "diffractometer" both
        // match and the word is not added twice. Values that speak of theory or calculation name
        // no instrument and stay as they are.
        if (code.isC() && !item.html.contains(QLatin1String("iffractom")) && calculation.indexIn(item.value) < 0)
            item.html += QStringLiteral(" <br>diffractometer");
        sectionRows.append(item);
    }

    if (code.extended()) {
        item = exptlItem(name, QStringLiteral("_diffrn_radiation_source"), QStringLiteral("_diffrn_source"));
        if (code.takenCore(item)) {
            // The dataname shows which of the two alternatives supplied the value. The source type
            // is appended only to a value from _diffrn_source, after a comma.
            if (item.dataname == QLatin1String("_diffrn_source")) {
                const CifDataItem type = exptlItem(name, QStringLiteral("_diffrn_source_type"));
                if (!nullvalue(type.value))
                    item.html += QStringLiteral(", ") + type.html;
            }
            if (code.isC())
                item.html = QStringLiteral("<!-- sup -->Radiation source: ") + item.html;
            sectionRows.append(item);
        }
        item = exptlItem(name, QStringLiteral("_diffrn_radiation_monochromator"));
        if (code.taken(item)) {
            // The word is added only where the value lacks it: "graphite" becomes "graphite
            // monochromator", while "graphite monochromator" is left alone.
            if (code.isC())
                item.html =
                    QStringLiteral("<!-- sup -->") + item.html +
                    (item.value.contains(QLatin1String("monochrom")) ? QString() : QStringLiteral(" monochromator"));
            sectionRows.append(item);
        }
        // The resolution belongs to area detectors. For other instruments the comparison form gets
        // a placeholder, and a "C" table gets no row.
        if (area) {
            labelledRow(name, QStringLiteral("_diffrn_detector_area_resol_mean"),
                        QStringLiteral("<!-- sup -->Detector resolution: "), code, QStringLiteral(" pixels mm^-1^"));
        } else if (code.isB()) {
            sectionRows.append(placeholder(name, QStringLiteral("_diffrn_detector_area_resol_mean")));
        }
    }

    // Specimen and scan.
    QString scanMethod;
    if (powder) {
        labelledRow(name, QStringLiteral("_pd_spec_mounting"), QStringLiteral("Specimen mounting: "), code);
        labelledRow(name, QStringLiteral("_pd_spec_mount_mode"), QStringLiteral("Data collection mode: "), code);
        labelledRow(name, QStringLiteral("_pd_meas_scan_method"), QStringLiteral("Scan method: "), code);
        // Kept for powderRangeRows, which picks fixed-angle, range and distance rows by this text.
        // It stays empty for blocks that are not powder.
        scanMethod = exptlItem(name, QStringLiteral("_pd_meas_scan_method")).value;
    } else {
        // These stand in for the mounting and mode rows of the powder branch, in the same order,
        // so that powder and single-crystal blocks line up in the comparison form.
        if (code.isB()) {
            sectionRows.append(placeholder(name, QStringLiteral("_pd_spec_mounting")));
            sectionRows.append(placeholder(name, QStringLiteral("_pd_spec_mount_mode")));
        }
        if (code.extended()) {
            labelledRow(name, QStringLiteral("_diffrn_measurement_method"), QStringLiteral("<!-- sup -->"), code);
        }
    }

    collectionWaveVectorRows(name, code);
    absorptionRows(name, powder, code);

    // Powder blocks end in this branch. The placeholders before and after powderRangeRows fill the
    // places that reflection counts, merging R, index limits and standards take for other blocks,
    // so their order must follow the order of the rows further down.
    if (powder) {
        if (code.isB()) {
            sectionRows.append(placeholder(name, QStringLiteral("_diffrn_reflns_number")));
            sectionRows.append(placeholder(name, QStringLiteral("_diffrn_reflns_av_R_equivalents")));
        }
        powderRangeRows(name, scanMethod, code);
        if (code.isB()) {
            for (const char *dummy :
                 {"_diffrn_reflns_limit_h_min", "_diffrn_standards_number", "_diffrn_standards_decay_%"})
                sectionRows.append(placeholder(name, QLatin1String(dummy)));
        }
        return code.isC() ? exptlTable(sectionRows) : QString();
    }

    QString classCounts;
    QString classR;
    // Must come before reflectionRows, which merges these two texts into its own rows. Both are
    // empty when the block has no reflection classes.
    reflectionClasses(name, &classCounts, &classR);
    reflectionRows(name, classCounts, classR, code);

    // Theta range, and for the comparison table the resolution it gives.
    CifDataItem theta = exptlItem(name, QStringLiteral("_diffrn_reflns_theta_max"));
    const QString thetaValue = theta.value;
    bool thetaRow = true;
    // A plain "C" table gives theta max only when showThetaMax finds the resolution too low; null
    // rows or extended rows switch that filter off. The call also logs the alert, so on this path
    // the message and the row appear together.
    if (code.isC() && !code.showNullRows && !code.extendedRows)
        thetaRow = showThetaMax({theta});
    if (thetaRow) {
        QString text;
        // The "C" form needs a value that the code accepts, whereas the comparison form writes the
        // label in any case, so its text is not empty below and its row is kept.
        if (code.isC() && code.taken(theta))
            text = (code.extendedRows ? QStringLiteral("<!-- sup -->") : QString()) + QStringLiteral("\\q~max~ = ") +
                   theta.html + QStringLiteral("\\%");
        else if (code.isB())
            text = QStringLiteral("\\q~max~ = ") + theta.html;
        if (code.extended()) {
            const CifDataItem minimum = exptlItem(name, QStringLiteral("_diffrn_reflns_theta_min"));
            if (!nullvalue(minimum.value)) {
                // When theta max gave no text, theta min opens the row and has to bring the
                // supplement mark itself; otherwise it follows after a comma.
                if (code.isC())
                    text = text.isEmpty()
                               ? QStringLiteral("<!-- sup -->\\q~min~ = ") + minimum.html + QStringLiteral("\\%")
                               : text + QStringLiteral(", \\q~min~ = ") + minimum.html + QStringLiteral("\\%");
                else
                    text += QStringLiteral(", \\q~min~ = ") + minimum.html;
            }
        }
        if (!text.isEmpty()) {
            theta.html = text;
            sectionRows.append(theta);
            if (code.isB()) {
                const CifDataItem wavelength = exptlItem(name, QStringLiteral("_diffrn_radiation_wavelength"));
                double angle = 0;
                double lambda = 0;
                // Both numbers are needed for the quotient. The saved theta text is used because
                // theta.html by now holds the label and perhaps the minimum too.
                if (numberOf(thetaValue, &angle) && numberOf(wavelength.value, &lambda)) {
                    CifDataItem resolution;
                    resolution.dataname = QStringLiteral("_diffrn_sin_theta_over_lambda_max");
                    // The factor turns degrees into the radians that std::sin expects. Theta 25
                    // with wavelength 0.71073 gives 0.4226 / 0.71073, shown as "0.595". The value
                    // is derived, so the item is filled by hand instead of being read from the
                    // block.
                    resolution.value = QString::number(std::sin(angle * 0.0174532) / lambda, 'f', 3);
                    resolution.blockName = name;
                    resolution.html = resolution.value;
                    sectionRows.append(resolution);
                } else {
                    // Every block keeps the row's place in the comparison form.
                    sectionRows.append(placeholder(name, QStringLiteral("_diffrn_sin_theta_over_lambda_max")));
                }
            }
        }
    }

    // The places of the two distance rows, which powderRangeRows puts right after the resolution
    // row for powder blocks.
    if (code.isB()) {
        sectionRows.append(placeholder(name, QStringLiteral("_pd_instr_dist_src/spec")));
        sectionRows.append(placeholder(name, QStringLiteral("_pd_instr_dist_spec/detc")));
    }

    // Index ranges.
    if (code.extended()) {
        QStringList texts;
        CifDataItem lMax;
        for (const char *index : {"h", "k", "l"}) {
            const QString letter = QLatin1String(index);
            const CifDataItem low =
                exptlItem(name, QStringLiteral("_diffrn_reflns_limit_") + letter + QStringLiteral("_min"));
            CifDataItem high =
                exptlItem(name, QStringLiteral("_diffrn_reflns_limit_") + letter + QStringLiteral("_max"));
            // Both limits are merged into the item of the upper limit, so the question mark test
            // below sees either of them: one unknown limit is enough to drop the row from a "C"
            // table without null rows.
            high.html = QStringLiteral("<!-- sup --><i>") + letter + QStringLiteral("</i> = ") + low.html +
                        QStringLiteral("\\\\rightarrow") + high.html;
            texts.append(high.html);
            if (code.isC() && (code.showNullRows || !high.html.contains(QLatin1Char('?'))))
                sectionRows.append(high);
            // After the loop this holds the item for l, which then carries the joined text of h, k
            // and l as the single row of the comparison form.
            lMax = high;
        }
        if (code.isB()) {
            lMax.html = texts.join(QStringLiteral(", "));
            sectionRows.append(lMax);
        }
    }

    standardRows(name, area, code);
    return code.isC() ? exptlTable(sectionRows) : QString();
}

// Adds up to three rows on how the wave vectors were determined: details, temperature and
// pressure. The comparison form gets all three whatever the values, so its rows keep their places;
// other forms skip rows without a value.
void cifZunaExptl::collectionWaveVectorRows(const QString &block, const ExptlCode &code)
{
    CifDataItem item = exptlItem(block, QStringLiteral("_cell_wave_vectors_meas_details"), QString(), QString(), true);
    if (code.isB()) {
        sectionRows.append(item);
    } else if (!nullvalue(item.value)) {
        item.html = QStringLiteral("Wave-vector determination: ") + item.html;
        sectionRows.append(item);
    }
    // Each entry holds the name of the minimum, the name of the maximum, the label and the unit;
    // the loop reads them by these positions.
    const QList<QStringList> ranges{
        {QStringLiteral("_cell_wave_vectors_temp_min"), QStringLiteral("_cell_wave_vectors_temp_max"),
         QStringLiteral("Wave-vector determination temperature: "), QStringLiteral(" K")},
        {QStringLiteral("_cell_wave_vectors_pressure_min"), QStringLiteral("_cell_wave_vectors_pressure_max"),
         QStringLiteral("Wave-vector determination pressure: "), QStringLiteral(" kPa")}};
    for (const QStringList &range : ranges) {
        const CifDataItem low = exptlItem(block, range.at(0), QString(), QString(), true);
        CifDataItem high = exptlItem(block, range.at(1), QString(), QString(), true);
        const QString lowText = nullvalue(low.value) ? QString() : low.html;
        const QString highText = nullvalue(high.value) ? QString() : high.html;
        QString text;
        // Limits of 120 and 130 give "120--130", a lower limit alone gives ">120", and an upper
        // limit alone gives "<130".
        if (!lowText.isEmpty() && !highText.isEmpty())
            text = lowText + QStringLiteral("--") + highText;
        else if (!lowText.isEmpty())
            text = QStringLiteral(">") + lowText;
        else
            text = QStringLiteral("<") + highText;
        if (code.isB()) {
            high.html = text;
            sectionRows.append(high);
        } else if (!nullvalue(high.value)) {
            high.html = range.at(2) + text + range.at(3);
            sectionRows.append(high);
        }
    }
}

// Writes two rows, one for the correction type with its details and one for the transmission
// factors. Each early return for the comparison form also leaves two rows, either placeholders or
// the stated type with one placeholder, so that the blocks stay aligned.
void cifZunaExptl::absorptionRows(const QString &block, bool powder, const ExptlCode &code)
{
    // A powder block's absorption follows its own mount mode, so that a
    // caller that builds the crystal data of several blocks first still gets
    // each block's own rows.
    bool transmission = transmissionMount;
    if (powder)
        transmission = exptlItem(block, QStringLiteral("_pd_spec_mount_mode"))
                           .value.toUpper()
                           .contains(QLatin1String("TRANSMISSION"));
    // Cleared before the first return, so that every path through this method leaves the flag
    // false for the next block.
    transmissionMount = false;
    auto placeholders = [&]() {
        if (code.isB()) {
            sectionRows.append(placeholder(block, QStringLiteral("_exptl_absorpt_correction_type")));
            sectionRows.append(placeholder(block, QStringLiteral("_exptl_absorpt_correction_T_max")));
        }
    };
    // A powder block whose mount mode does not mention transmission gets no absorption values.
    if (powder && !transmission) {
        placeholders();
        return;
    }
    const CifDataItem type = exptlItem(block, QStringLiteral("_exptl_absorpt_correction_type"));
    // No correction is a fact the comparison form states ("None"); only the
    // transmission factors do not apply.
    if (code.isB() && noneValue(type.value) && !nullvalue(type.value)) {
        // noneValue also matches a question mark, which is why the condition asks nullvalue too:
        // only a real statement such as "none" is shown as it stands.
        sectionRows.append(type);
        sectionRows.append(placeholder(block, QStringLiteral("_exptl_absorpt_correction_T_max")));
        return;
    }
    // What is left here is a correction that does not apply or, unless null rows are wanted, one
    // that is not given. In a "C" table the lambda adds nothing, so the rows are simply absent.
    if (noneValue(type.value) || (nullvalue(type.value) && !code.showNullRows)) {
        placeholders();
        return;
    }
    QString text;
    if (code.isC())
        text = QStringLiteral("Absorption correction: ") + type.html;
    else if (code.isB())
        text = type.html;
    CifDataItem details = exptlItem(block, QStringLiteral("_exptl_absorpt_process_details"));
    if ((code.isC() && code.taken(details)) || (code.isB() && !nullvalue(details.value)))
        text += QStringLiteral(" <br>") + details.html;
    // Type and details share one row, filed under the name of the details; the type comes first
    // and the details follow on a new line.
    details.html = text;
    sectionRows.append(details);

    const CifDataItem minimum = exptlItem(block, QStringLiteral("_exptl_absorpt_correction_T_min"));
    QString range;
    if (code.isC() && code.taken(minimum))
        range = QStringLiteral("<i>T</i>~min~ = ") + minimum.html;
    else if (code.isB())
        range = minimum.html;
    // The range is carried by the item of the maximum. Factors of 0.85 and 0.92 become "0.85,
    // 0.92" in the comparison form, while a "C" table labels both numbers.
    CifDataItem maximum = exptlItem(block, QStringLiteral("_exptl_absorpt_correction_T_max"));
    QString text2;
    if (code.isC() && code.taken(maximum))
        text2 = range + QStringLiteral(", <i>T</i>~max~ = ") + maximum.html;
    else if (code.isB())
        text2 = range + QStringLiteral(", ") + maximum.html;
    maximum.html = text2;
    sectionRows.append(maximum);
}

// Writes the 2theta row of a powder block, then the resolution placeholder and the distances from
// source to specimen and from specimen to detector. The scan method is compared exactly, in lower
// case, so any other text takes the range branch.
void cifZunaExptl::powderRangeRows(const QString &block, const QString &scanMethod, const ExptlCode &code)
{
    const bool fixed = scanMethod == QLatin1String("tof") || scanMethod == QLatin1String("disp") ||
                       scanMethod == QLatin1String("fixed");
    if (fixed) {
        // With a fixed detector there is one angle instead of a range; the processed name is tried
        // before the measured one.
        CifDataItem angle =
            exptlItem(block, QStringLiteral("_pd_proc_2theta_fixed"), QStringLiteral("_pd_meas_2theta_fixed"));
        if (code.taken(angle)) {
            angle.html = QStringLiteral("2\\q~fixed~ = ") + angle.html;
            sectionRows.append(angle);
        }
    } else {
        // The family (processed or measured) is the one the first given
        // value was found under; until then both are looked in.
        enum { Undecided, Processed, Measured } family = Undecided;
        auto names = [&family](const QString &stem) -> QPair<QString, QString> {
            const QString processed = QStringLiteral("_pd_proc_2theta_range_") + stem;
            const QString measured = QStringLiteral("_pd_meas_2theta_range_") + stem;
            if (family == Processed)
                return {processed, QString()};
            if (family == Measured)
                return {measured, QString()};
            return {processed, measured};
        };
        // A null value decides nothing. A minimum found as _pd_meas_2theta_range_min sets the
        // family to Measured, and from then on maximum and step are looked up only under _pd_meas_
        // names, so one row does not mix the two families.
        auto decide = [&family](const CifDataItem &item) {
            if (!nullvalue(item.value))
                family = item.dataname.startsWith(QLatin1String("_pd_proc_")) ? Processed : Measured;
        };
        const QString percent = code.isC() ? QStringLiteral("\\%") : QString();
        QString text;
        // A "C" table separates the parts with commas and gives each its degree sign; other forms
        // use a space and no sign. The comma is left out when nothing stands before the part, so a
        // missing minimum leaves no stray separator.
        auto grow = [&](const QString &label, const CifDataItem &item) {
            if (code.isC())
                text = (text.isEmpty() ? QString() : text + QStringLiteral(", ")) + label + item.html + percent;
            else
                text += QLatin1Char(' ') + label + item.html;
        };
        const CifDataItem minimum =
            exptlItem(block, names(QStringLiteral("min")).first, names(QStringLiteral("min")).second);
        if (code.taken(minimum)) {
            decide(minimum);
            text = QStringLiteral("2\\q~min~ = ") + minimum.html + percent;
        }
        // The names have to be asked for after the minimum was decided, since the lambda reads the
        // family at the moment of the call. The same holds for the step below.
        auto maxNames = names(QStringLiteral("max"));
        const CifDataItem maximum = exptlItem(block, maxNames.first, maxNames.second);
        if (code.taken(maximum)) {
            decide(maximum);
            grow(QStringLiteral("2\\q~max~ = "), maximum);
        }
        auto incNames = names(QStringLiteral("inc"));
        CifDataItem step = exptlItem(block, incNames.first, incNames.second);
        if (code.taken(step))
            grow(QStringLiteral("2\\q~step~ = "), step);
        // The whole range travels in the item of the step, so the row is filed under the step's
        // name even when only the limits were given.
        step.html = text;
        if (!code.isC() || code.showNullRows || !text.isEmpty())
            sectionRows.append(step);
    }
    // The resolution row of the comparison form, which powder data do not give.
    if (code.isB())
        sectionRows.append(placeholder(block, QStringLiteral("_diffrn_sin_theta_over_lambda_max")));
    // Distances are shown for "tof" and "disp" but not for "fixed", although all three share the
    // fixed-angle row above.
    if (scanMethod == QLatin1String("tof") || scanMethod == QLatin1String("disp")) {
        labelledRow(block, QStringLiteral("_pd_instr_dist_src/spec"),
                    QStringLiteral("Distance from source to specimen: "), code, QStringLiteral(" mm"));
        labelledRow(block, QStringLiteral("_pd_instr_dist_spec/detc"),
                    QStringLiteral("Distance from specimen to detector: "), code, QStringLiteral(" mm"));
    } else if (code.isB()) {
        sectionRows.append(placeholder(block, QStringLiteral("_pd_instr_dist_src/spec")));
        sectionRows.append(placeholder(block, QStringLiteral("_pd_instr_dist_spec/detc")));
    }
}

// Collects, for each reflection class, the measured, independent and observed counts and a merging
// R value, as two texts that reflectionRows inserts. Both outputs are cleared first, so a block
// without class codes returns them empty.
void cifZunaExptl::reflectionClasses(const QString &block, QString *counts, QString *rValues)
{
    counts->clear();
    rValues->clear();
    CifDataItem codes = exptlItem(block, QStringLiteral("_diffrn_reflns_class_code"), QString(), QString(), true);
    if (codes.value == QLatin1String("NOT FOUND"))
        codes = exptlItem(block, QStringLiteral("_reflns_class_code"), QString(), QString(), true);
    if (nullvalue(codes.value))
        return;
    // The codes may come from either loop. The name found decides which code and description
    // columns are read together, and also which code column selects rows from the collected loop.
    const bool reflnsCodes = codes.dataname == QLatin1String("_reflns_class_code");
    const QString codeName =
        reflnsCodes ? QStringLiteral("_reflns_class_code") : QStringLiteral("_diffrn_reflns_class_code");
    const QString descriptionName =
        reflnsCodes ? QStringLiteral("_reflns_class_description") : QStringLiteral("_diffrn_reflns_class_description");
    QStringList codeList;
    for (const QStringList &row : CifLoop(codes, QString()).getRows({codeName, descriptionName}, QStringList(), 0)) {
        if (nullvalue(row.at(0)))
            continue;
        // The description goes into a member and so outlasts this call; a code that occurs again
        // replaces its description. codeList keeps the first position of each code, so no class is
        // written twice and the order of the loop is kept.
        refnCodeDesc.insert(row.at(0), row.at(1));
        if (!codeList.contains(row.at(0)))
            codeList.append(row.at(0));
    }

    const CifLoop collected(exptlItem(block, QStringLiteral("_diffrn_reflns_class_number"), QString(), QString(), true),
                            QString());
    // The order matters: the loop below reads column 2 as the count, column 3 as the R value, and
    // columns 4 and 5 as the substitutes for it.
    const QStringList collectedNames{codeName,
                                     QStringLiteral("_diffrn_reflns_class_description"),
                                     QStringLiteral("_diffrn_reflns_class_number"),
                                     QStringLiteral("_diffrn_reflns_class_av_r_eq"),
                                     QStringLiteral("_diffrn_reflns_class_av_sgI/I"),
                                     QStringLiteral("_diffrn_reflns_class_av_uI/I")};
    // Either count can locate the loop, so a block that gives only the observed numbers is still
    // read.
    const CifLoop refined(exptlItem(block, QStringLiteral("_reflns_class_number_total"),
                                    QStringLiteral("_reflns_class_number_gt"), QString(), true),
                          QString());
    const QStringList refinedNames{QStringLiteral("_reflns_class_code"), QStringLiteral("_reflns_class_number_total"),
                                   QStringLiteral("_reflns_class_number_gt")};
    auto orQuestion = [](const QString &value) { return nullvalue(value) ? QStringLiteral("?") : value; };
    for (const QString &classCode : qAsConst(codeList)) {
        QList<QStringList> refinedRows = refined.getRows(refinedNames, {classCode}, 0);
        // A class without refined counts gets a row of question marks, so that first() and the
        // reads of columns 1 and 2 have something to work on.
        if (refinedRows.isEmpty())
            refinedRows.append({QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")});
        const QStringList &r = refinedRows.first();
        const QString described = refnCodeDesc.value(classCode);
        const QString className = nullvalue(described) ? classCode : described;
        for (const QStringList &d : collected.getRows(collectedNames, {classCode}, 0)) {
            // Counts are written if at least one of the three is known; the others show a question
            // mark. For example 1200, 400 and an unknown count in class "main" give "; 1200, 400,
            // ? (main)". The separator in front of the first class is stripped at the end.
            if (!(nullvalue(d.at(2)) && nullvalue(r.at(1)) && nullvalue(r.at(2)))) {
                const QString text =
                    builderLink(block, QStringLiteral("_diffrn_reflns_class_number"), orQuestion(d.at(2))) +
                    QStringLiteral(", ") +
                    builderLink(block, QStringLiteral("_reflns_class_number_total"), orQuestion(r.at(1))) +
                    QStringLiteral(", ") +
                    builderLink(block, QStringLiteral("_reflns_class_number_gt"), orQuestion(r.at(2)));
                *counts += QStringLiteral("; ") + text + QStringLiteral(" (") + className + QLatin1Char(')');
            }
            QString r0;
            if (!nullvalue(d.at(3))) {
                r0 = builderLink(block, QStringLiteral("_diffrn_reflns_class_av_r_eq"), d.at(3));
            } else {
                // Without an R value from equivalents, the first given of the two sigma ratios is
                // used and marked as R sigma, so the reader can tell it from a merging R.
                for (int column : {4, 5}) {
                    if (!nullvalue(d.at(column))) {
                        r0 = builderLink(block, collectedNames.at(column), d.at(column)) +
                             QStringLiteral(" (<i>R</i>~\\s~)");
                        break;
                    }
                }
            }
            if (!r0.isEmpty())
                *rValues += QStringLiteral(", ") + r0 + QStringLiteral(" (") + className + QLatin1Char(')');
        }
    }
    *counts = counts->remove(QRegExp(QStringLiteral("^\\s*;"))).trimmed();
    *rValues = rValues->remove(QRegExp(QStringLiteral("^\\s*,"))).trimmed();
}

// Writes the reflection counts with the threshold for observed reflections, followed by the
// merging R value. The class texts come from reflectionClasses and may be empty.
void cifZunaExptl::reflectionRows(const QString &block, const QString &classCounts, const QString &classR,
                                  const ExptlCode &code)
{
    // Counts in one row: every form but the plain "C" one, and "C" too when
    // the classes add their own counts.
    const bool oneRow = !code.isC() || !classCounts.isEmpty();
    QString text;
    CifDataItem item = exptlItem(block, QStringLiteral("_diffrn_reflns_number"));
    if (code.taken(item)) {
        if (oneRow) {
            text = item.html;
        } else {
            item.html += QStringLiteral(" measured reflections");
            sectionRows.append(item);
        }
    }
    item = exptlItem(block, QStringLiteral("_reflns_number_total"));
    if (code.taken(item)) {
        if (oneRow) {
            text += QStringLiteral(", ") + item.html;
        } else {
            item.html += QStringLiteral(" independent reflections");
            sectionRows.append(item);
        }
    }
    item = exptlItem(block, QStringLiteral("_reflns_number_gt"), QStringLiteral("_reflns_number_observed"));
    // In the single row the observed count joins the two before it, as in "1200, 400, 350". In the
    // plain form those already have rows of their own, so the text starts afresh as "350
    // reflections".
    if (code.taken(item))
        text = oneRow ? text + QStringLiteral(", ") + item.html : item.html + QStringLiteral(" reflections");
    if (!text.isEmpty()) {
        CifDataItem criterion = exptlItem(block, QStringLiteral("_reflns_threshold_expression"),
                                          QStringLiteral("_reflns_observed_criterion"));
        if (code.taken(criterion)) {
            if (oneRow) {
                const QString c = criterion.html;
                QString wrapped;
                // The outer brackets are chosen to differ from those inside: a criterion without
                // any gets round ones, "I>2\s(I)" has round ones and gets square ones, and one
                // with square brackets gets curly ones.
                if (QRegExp(QStringLiteral("[\\(\\[]")).indexIn(c) < 0)
                    wrapped = QStringLiteral(" (") + c + QLatin1Char(')');
                else if (!c.contains(QLatin1Char('[')))
                    wrapped = QStringLiteral(" [") + c + QLatin1Char(']');
                else
                    wrapped = QStringLiteral(" {") + c + QLatin1Char('}');
                text += QLatin1Char(' ') + wrapped;
                if (!classCounts.isEmpty()) {
                    text += QStringLiteral("; ") + classCounts;
                    if (code.isC())
                        text = QStringLiteral("No. of measured, independent and observed reflections: ") + text;
                }
                text.remove(QRegExp(QStringLiteral("^\\s*;\\s*")));
                // The combined row is filed under the measured count, the same name as the
                // placeholder that powder blocks put in this place.
                criterion.dataname = QStringLiteral("_diffrn_reflns_number");
            } else {
                text += QStringLiteral(" with ") + criterion.html;
            }
            criterion.html = text;
            sectionRows.append(criterion);
        }
    }

    item = exptlItem(block, QStringLiteral("_diffrn_reflns_av_R_equivalents"));
    if (code.taken(item)) {
        if (code.isC())
            item.html = QStringLiteral("<i>R</i>~int~ = ") + item.html;
        // Class values follow the overall R value, or replace it when the block gives none.
        if (!classR.isEmpty())
            item.html = nullvalue(item.value) ? classR : item.html + QStringLiteral(", ") + classR;
        sectionRows.append(item);
    }
}

// Writes the standard reflections with their checking interval, and then the intensity decay.
// Blocks measured with an area detector get placeholders in the comparison form and nothing
// otherwise.
void cifZunaExptl::standardRows(const QString &block, bool area, const ExptlCode &code)
{
    auto placeholders = [&]() {
        if (code.isB()) {
            sectionRows.append(placeholder(block, QStringLiteral("_diffrn_standards_number")));
            sectionRows.append(placeholder(block, QStringLiteral("_diffrn_standards_decay_%")));
        }
    };
    if (area) {
        placeholders();
        return;
    }
    CifDataItem standards = exptlItem(block, QStringLiteral("_diffrn_standards_number"));
    // No standards can be stated as a null value, as words such as "none", or as "0". A "C" table
    // that shows null rows still prints the value; there is no decay row in any of these cases.
    if (nullvalue(standards.value) || noneValue(standards.value) || standards.value == QLatin1String("0")) {
        if (code.isC() && code.showNullRows) {
            standards.html = QStringLiteral("Standard reflections: ") + standards.html;
            sectionRows.append(standards);
        } else {
            placeholders();
        }
        return;
    }
    QString text;
    // A value ending in a digit reads as a count, "3 standard reflections"; other text follows a
    // label and closes with a semicolon, so that the interval can come after it.
    if (code.isC())
        text = endsInDigit(standards.value)
                   ? standards.html + QStringLiteral(" standard reflections")
                   : QStringLiteral("Standard reflections: ") + standards.html + QLatin1Char(';');
    const CifDataItem interval = exptlItem(block, QStringLiteral("_diffrn_standards_interval_count"),
                                           QStringLiteral("_diffrn_standards_interval_time"));
    // The dataname tells a count from a time and so selects the unit: "every 200 reflections" or
    // "every 60 min".
    if (code.taken(interval))
        text += QStringLiteral(" every ") + interval.html +
                (interval.dataname == QLatin1String("_diffrn_standards_interval_count") ? QStringLiteral(" reflections")
                                                                                        : QStringLiteral(" min"));
    standards.html = text;
    sectionRows.append(standards);

    CifDataItem decay = exptlItem(block, QStringLiteral("_diffrn_standards_decay_%"));
    if (!code.taken(decay))
        return;
    if (code.isC()) {
        // A decay of nothing ("0" or ".") needs no unit; any other number
        // is a percentage, also when it carries its standard uncertainty.
        const bool nothing = QRegExp(QStringLiteral("^[0\\.]$")).indexIn(decay.value) >= 0;
        double number = 0;
        // "2.5" passes by its last digit and "2.5(3)" by numberOf, so both get a percent sign;
        // words such as "none" pass neither test.
        const bool percent = !nothing && (endsInDigit(decay.value) || numberOf(decay.value, &number));
        decay.html = QStringLiteral(" intensity decay: ") + decay.html + (percent ? QStringLiteral("%") : QString());
    }
    sectionRows.append(decay);
}

// Tells whether any of the items has a sin(theta)/lambda below 0.575, with the wavelength taken
// from the item's own block. The first such item is logged and ends the search, so one call logs
// at most one alert.
bool cifZunaExptl::showThetaMax(const QList<CifDataItem> &items)
{
    for (const CifDataItem &item : items) {
        const CifDataItem wavelength = exptlItem(item.blockName, QStringLiteral("_diffrn_radiation_wavelength"));
        double theta = 0;
        double lambda = 0;
        // An item without a readable theta or wavelength is passed over, so unreadable data alone
        // give false and no alert.
        if (!numberOf(item.value, &theta) || !numberOf(wavelength.value, &lambda))
            continue;
        // Theta 24 with wavelength 0.71073 gives 0.4067 / 0.71073 = 0.572 and raises the alert;
        // theta 25 gives 0.595 and does not. A ratio of exactly 0.575 does not count as low.
        const double ratio = std::sin(theta * 0.0174532) / lambda;
        if (ratio < 0.575) {
            logmsg(QStringLiteral("ALERT: sin(theta)/lambda = ") + QString::number(ratio, 'g', 6) +
                       QStringLiteral(" [LESS THAN 0.575]"),
                   2);
            return true;
        }
    }
    return false;
}
