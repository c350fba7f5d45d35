#ifndef KESTROW_READER_ZCIFNUMBER_H
#define KESTROW_READER_ZCIFNUMBER_H

#include <QString>
#include <QStringRef>

// The value checker's number pattern,
//   ^([\+\-]?[\d\.]+)(\([\d\.]+\))?([Ee][\+\-]?\d{1,3})?(\([\d+\.]+\))?$
// matched by a scan instead of the regular-expression engine, because it
// runs once for every numeric value of a file (a million times for a large
// structure). The pattern's parts cannot overlap, so the greedy scan finds
// the same parts as the engine; a test holds the two side by side.
namespace ZCifNumber {

struct Parts
{
    QStringRef mantissa;       // group 1
    QStringRef uncertainty;    // group 2, with its parentheses
    QStringRef exponent;       // group 3, with its "E"
    QStringRef lastUncertainty; // group 4, with its parentheses
};

bool split(const QString &text, Parts *parts);

// The number of a mantissa and exponent of split, exactly as
// QString::toDouble gives it for their text, and whether it is one. Plain
// decimals of up to 15 digits, which most values are, are worked out here
// (the digits and the power of ten are exact doubles, so their quotient is
// the correctly rounded number, as the library's is); anything else goes to
// the library.
double toDouble(const QStringRef &mantissa, const QStringRef &exponent, bool *ok);

} // namespace ZCifNumber

#endif
