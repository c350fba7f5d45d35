#ifndef KESTROW_COMMON_ASCIICHARS_H
#define KESTROW_COMMON_ASCIICHARS_H

#include <QChar>

// The ASCII letters and digits, where markup, references and scripts take
// these alone (QChar::isDigit and isLetter take those of every script).
namespace asciiChars
{

inline bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

inline bool isLetter(QChar c)
{
    const ushort u = c.unicode() | 0x20;
    return u >= 'a' && u <= 'z';
}

inline bool isHexDigit(QChar c)
{
    const ushort u = c.unicode() | 0x20;
    return isDigit(c) || (u >= 'a' && u <= 'f');
}

} // namespace asciiChars

#endif
