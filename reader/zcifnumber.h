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

} // namespace ZCifNumber

#endif
