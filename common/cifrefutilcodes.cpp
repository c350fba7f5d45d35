// The members of cifRefUtil that convert between CIF markup codes and Unicode.
#include "common/cifrefutil.h"

#include "common/cifcodetables.h"

#include <QChar>
#include <QLatin1String>

QString cifRefUtil::cifToUnicode(const QString &text, const int &mode) const
{
    // An escaped backslash is set aside first, so that no code can begin at
    // it, and comes back as one backslash at the end.
    const QLatin1String escapedBackslash("&#92;&#92;");
    const QLatin1String backslashReference("&#92;");
    const QString backslash(QLatin1Char('\\'));

    QString result = text;
    result.replace(QLatin1String("\\\\"), escapedBackslash);
    for (int i = 0; i < cifCodes::accentCodeCount; ++i) {
        const cifCodes::AccentCode &row = cifCodes::accentCodes[i];
        const char code[] = {'\\', row.mark, row.letter, '\0'};
        result.replace(QLatin1String(code), QString(QChar(row.character)));
    }
    if (mode == 1) {
        for (int i = 0; i < cifCodes::greekCodeCount; ++i) {
            const cifCodes::GreekCode &row = cifCodes::greekCodes[i];
            const char code[] = {'\\', row.letter, '\0'};
            result.replace(QLatin1String(code), QString(QChar(row.character)));
        }
    }
    // The em dash before the en dash; the two-character spacing accents
    // after the letters, whose codes begin with the same two characters.
    result.replace(QLatin1String("---"), QString(QChar(0x2014)));
    result.replace(QLatin1String("--"), QString(QChar(0x2013)));
    for (int i = 0; i < cifCodes::spacingAccentCount; ++i) {
        const cifCodes::SpacingAccent &row = cifCodes::spacingAccents[i];
        const char code[] = {'\\', row.mark, '\0'};
        result.replace(QLatin1String(code), QString(QChar(row.character)));
    }
    result.replace(escapedBackslash, backslash);
    result.replace(backslashReference, backslash);
    return result;
}
