/*
 * Decides whether a CIF data block holds a powder pattern that can be drawn, and supplies the two
 * value readers this rests on. hasPlottablePowderData gathers the loops with intensity columns,
 * then looks for an x axis, either as a numeric column or as a row count that fits a 2-theta range
 * given by single items. Both tests go through parseOutSus, which rewrites the strings it is given
 * and returns an empty list when none of them is a number.
 */
#include "preprint/cifpreprintsc.h"

#include "common/cifloop.h"
#include "reader/zcifblock.h"

#include <QRegExp>

#include <cmath>

namespace {

// The order minimum, maximum, increment matters here and in the next list, because rangePoints
// reads the values by position.
const QStringList measuredRange = {QStringLiteral("_pd_meas_2theta_range_min"), QStringLiteral("_pd_meas_2theta_range_max"),
                                   QStringLiteral("_pd_meas_2theta_range_inc")};
const QStringList processedRange = {QStringLiteral("_pd_proc_2theta_range_min"), QStringLiteral("_pd_proc_2theta_range_max"),
                                    QStringLiteral("_pd_proc_2theta_range_inc")};
const QStringList xAxisNames = {QStringLiteral("_pd_meas_2theta_scan"),    QStringLiteral("_pd_proc_2theta_corrected"),
                                QStringLiteral("_pd_proc_d_spacing"),      QStringLiteral("_pd_proc_energy_incident"),
                                QStringLiteral("_pd_proc_energy_detection"), QStringLiteral("_pd_proc_recip_len_q"),
                                QStringLiteral("_pd_meas_time_of_flight"), QStringLiteral("_pd_proc_wavelength")};
const QStringList observedNames = {QStringLiteral("_pd_meas_counts_total"), QStringLiteral("_pd_meas_intensity_total"),
                                   QStringLiteral("_pd_proc_intensity_net"), QStringLiteral("_pd_proc_intensity_total")};
const QStringList calculatedNames = {QStringLiteral("_pd_calc_intensity_net"), QStringLiteral("_pd_calc_intensity_total")};
const QStringList backgroundNames = {QStringLiteral("_pd_meas_counts_background"), QStringLiteral("_pd_meas_counts_container"),
                                     QStringLiteral("_pd_meas_intensity_background"), QStringLiteral("_pd_meas_intensity_container"),
                                     QStringLiteral("_pd_proc_intensity_bkg_calc"), QStringLiteral("_pd_proc_intensity_bkg_fix")};

// The number of points of a 2-theta range given as single items (minimum,
// maximum, increment); 0 when it gives none.
int rangePoints(zCifBlock *block, const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values.append(cifPreprintsC::getCifDataValue(block, {name}));
    if (cifPreprintsC::parseOutSus(&values).size() != 3)
        return 0;
    const double minimum = values.at(0).toDouble();
    const double maximum = values.at(1).toDouble();
    const double increment = values.at(2).toDouble();
    // The 1.0 counts both ends of the range and the 0.5 makes the cast round to the nearest: 5 to
    // 6 in steps of 0.5 gives 2 + 0.5 + 1 = 3.5, so 3 points.
    const double count = (maximum - minimum) / increment + 0.5 + 1.0;
    // Casting a double that int cannot hold is undefined behaviour, so the bounds are tested
    // before the cast.
    if (!std::isfinite(count) || count >= 2147483648.0 || count < 1.0)
        return 0;
    return int(count);
}

// True when the loop has the column and it holds at least one number.
bool numericColumn(const CifLoop &loop, const QString &name)
{
    if (!loop.columnIndex.contains(name))
        return false;
    // parseOutSus overwrites its argument, so it is given a local list.
    QStringList values = loop.getValues(name);
    return !cifPreprintsC::parseOutSus(&values).isEmpty();
}

} // namespace

// Strips the standard uncertainties from the values in place and returns them in a list with the
// same indexes. A value that is no number becomes null in both lists; a number without an
// uncertainty has null only in the returned one.
QStringList cifPreprintsC::parseOutSus(QStringList *values)
{
    static const QRegExp number(
        QStringLiteral("^([\\+\\-]?[\\d\\.]+)(\\([\\d\\.]+\\))?([Ee][\\+\\-]?\\d{1,3})?(\\([\\d+\\.]+\\))?$"));
    QStringList sus;
    bool anyNumber = false;
    for (QString &value : *values) {
        QRegExp match = number;
        if (!match.exactMatch(value)) {
            value = QStringLiteral("null");
            sus.append(QStringLiteral("null"));
            continue;
        }
        anyNumber = true;
        const QString mantissa = match.cap(1);
        const QString exponent = match.cap(3);
        value = mantissa + exponent;
        QString su = match.cap(2).isEmpty() ? match.cap(4) : match.cap(2);
        if (su.isEmpty()) {
            sus.append(QStringLiteral("null"));
            continue;
        }
        su = su.mid(1, su.size() - 2);
        double size;
        if (su.contains(QLatin1Char('.'))) {
            size = su.toDouble();
        } else {
            size = su.toDouble();
            const int point = mantissa.indexOf(QLatin1Char('.'));
            // An uncertainty without a point counts units of the last digit: 1.234(5) has three
            // decimals, so 5 becomes 0.005. An exponent scales it too: 12.3(4)E2 gives 4 * 0.1 *
            // 100 = 40.
            if (point >= 0)
                size *= std::pow(10.0, -(mantissa.size() - point - 1));
            if (!exponent.isEmpty())
                size *= std::pow(10.0, exponent.mid(1).toInt());
        }
        sus.append(size == 0.0 ? QStringLiteral("null") : QString::number(size, 'g', 6));
    }
    // The empty list tells callers that no value was a number; the values have been set to null
    // all the same.
    return anyNumber ? sus : QStringList();
}

// Tries the names in order and returns the first usable value, or a question mark when there is
// none. Looped items and names that occur more than once in the block are passed over.
QString cifPreprintsC::getCifDataValue(zCifBlock *block, const QStringList &names)
{
    QString result = QStringLiteral("?");
    for (const QString &name : names) {
        if (block->items.count(name) != 1)
            continue;
        const zCifData entry = block->items.value(name);
        result = entry.looped ? QString() : entry.value.trimmed();
        if (result == QLatin1String("?") || result == QLatin1String(".") || result.isEmpty()) {
            result = QStringLiteral("?");
            continue;
        }
        break;
    }
    // A backslash at the end of a line, with or without spaces after it, folds a long CIF line;
    // removing it with the line break joins the parts again.
    result.remove(QRegExp(QStringLiteral("\\\\\\n")));
    result.remove(QRegExp(QStringLiteral("\\\\ +\\n")));
    return result;
}

bool cifPreprintsC::hasPlottablePowderData(zCifBlock *block)
{
    const QStringList intensityNames = observedNames + calculatedNames + backgroundNames;
    QList<int> taken;
    QList<CifLoop> candidates;
    for (const QString &name : intensityNames) {
        for (int i = 0; i < block->loops.size(); ++i) {
            // A loop is taken once, however many intensity columns it has.
            if (!taken.contains(i) && block->loops.at(i).namesLine.contains(name)) {
                taken.append(i);
                candidates.append(CifLoop(block->loops[i].listForm.toStringList(), QStringLiteral("nodots")));
                break;
            }
        }
    }
    if (candidates.isEmpty())
        return false;

    const int measuredPoints = rangePoints(block, measuredRange);
    const int processedPoints = rangePoints(block, processedRange);
    // Once one candidate has an x axis it stays found for the later ones.
    bool xAxis = false;
    for (const CifLoop &loop : candidates) {
        for (const QString &name : xAxisNames) {
            if (numericColumn(loop, name))
                xAxis = true;
        }
        const int rows = loop.rows.size();
        // The tests for a count above 0 keep a loop without rows from matching a range that is not
        // given.
        if ((measuredPoints > 0 && rows == measuredPoints) || (processedPoints > 0 && rows == processedPoints))
            xAxis = true;
        if (!xAxis)
            continue;
        // Background columns can make a loop a candidate, but they are not enough for a plot.
        for (const QString &name : observedNames + calculatedNames) {
            if (numericColumn(loop, name))
                return true;
        }
    }
    return false;
}
