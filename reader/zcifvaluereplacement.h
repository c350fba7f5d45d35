#ifndef KESTROW_READER_ZCIFVALUEREPLACEMENT_H
#define KESTROW_READER_ZCIFVALUEREPLACEMENT_H

#include <QRegExp>
#include <QString>

// One requested value-replacement rule of the rule file: every value of the
// data name that the pattern matches from its first character is rewritten.
struct zCifValueReplacement
{
    QString dataname; // lower case; also the key the rule is stored under
    QRegExp pattern;
    QString replacement; // may refer to captured groups (\1 ...)
};

#endif
