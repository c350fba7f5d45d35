#ifndef KESTROW_CONVERT_JOURNALSTYLE_H
#define KESTROW_CONVERT_JOURNALSTYLE_H

#include <QString>

#include <initializer_list>
#include <utility>

class cifToHtm;

// Replacement helpers of the journal-style formatting, and the branches of
// cifToHtm::StandardFormatting that need more than one operation. Each
// branch takes the layer (for its mode flags and number formatting), the
// working data name and the cleaned value, and returns the formatted value.
namespace journalStyle {

using Row = std::pair<const char *, const char *>;

// Literal replace-all of every row, one row after another over the whole
// text; the order of the rows is the house style.
QString replaceRows(QString text, std::initializer_list<Row> rows);
// Replace-all of a case-sensitive, greedy expression; "\1" in the
// replacement stands for the first captured group.
QString replaceRegExp(const QString &text, const QString &pattern, const QString &replacement);
// The value with its first letter in upper case, except in the E and C+
// styles, which keep the author's case.
QString capsOutsideE(cifToHtm &layer, const QString &value);

// Chemical formulae and symmetry.
QString formula(cifToHtm &layer, const QString &name, const QString &value);
QString hermannMauguin(cifToHtm &layer, const QString &name, const QString &value);
QString superspaceGroup(cifToHtm &layer, const QString &name, const QString &value);

// Cell and crystal.
QString cellLength(cifToHtm &layer, const QString &name, const QString &value);
QString cellAngle(cifToHtm &layer, const QString &name, const QString &value);
QString cellGamma(cifToHtm &layer, const QString &name, const QString &value);
QString temperature(cifToHtm &layer, const QString &name, const QString &value);
QString crystalColour(cifToHtm &layer, const QString &name, const QString &value);

// Absorption, radiation and instrument.
QString absorptionCorrection(cifToHtm &layer, const QString &name, const QString &value);
QString absorptionProcess(cifToHtm &layer, const QString &name, const QString &value);
QString radiationType(cifToHtm &layer, const QString &name, const QString &value);
QString measurementDevice(cifToHtm &layer, const QString &name, const QString &value);

// Data collection and observed criteria.
QString scanMethod(cifToHtm &layer, const QString &name, const QString &value);
QString measurementMethod(cifToHtm &layer, const QString &name, const QString &value);
QString standardsDecay(cifToHtm &layer, const QString &name, const QString &value);
QString refineSpecialDetails(cifToHtm &layer, const QString &name, const QString &value);
QString thresholdExpression(cifToHtm &layer, const QString &name, const QString &value);
QString criterionSigmaI(cifToHtm &layer, const QString &name, const QString &value);
QString criterionSigmaF(cifToHtm &layer, const QString &name, const QString &value);

// Refinement.
QString structureFactorCoef(cifToHtm &layer, const QString &name, const QString &value);
QString matrixType(cifToHtm &layer, const QString &name, const QString &value);
QString hydrogenTreatment(cifToHtm &layer, const QString &name, const QString &value);
QString weightingScheme(cifToHtm &layer, const QString &name, const QString &value);
QString weightingDetails(cifToHtm &layer, const QString &name, const QString &value);
QString powderWeight(cifToHtm &layer, const QString &name, const QString &value);
QString shiftMax(cifToHtm &layer, const QString &name, const QString &value);
QString shiftMaxLessThan(cifToHtm &layer, const QString &name, const QString &value);
QString textWithPrograms(cifToHtm &layer, const QString &name, const QString &value);
QString extinctionCoef(cifToHtm &layer, const QString &name, const QString &value);
QString solutionMethod(cifToHtm &layer, const QString &name, const QString &value);

} // namespace journalStyle

#endif
