#ifndef KESTROW_READER_CIF_UNICODE_H
#define KESTROW_READER_CIF_UNICODE_H

#include <QString>

// Turns any text into CIF text: printable ASCII and white space only.
//
// For now the conversion deletes what has no place in a CIF and writes every
// other character outside ASCII as a numeric code ("\#1046;"), which loses
// nothing; the accent, Greek-letter and symbol codes of the CIF markup
// conventions come in front of the numeric step when they are added.
class CIF_UNICODE
{
public:
    // The whole conversion.
    static QString uniToCifText(const QString &text);
    // Deletes byte-order marks, control characters other than tab, line
    // feed and carriage return, surrogates, U+FFFE/U+FFFF and the whole
    // private-use range, which holds the reader's tag markers.
    static QString uniToCifClean(const QString &text);
    // Every character that is neither printable ASCII nor white space
    // becomes a backslash, "#", its code in decimal and ";".
    static QString uniToCifEnts(const QString &text);
};

#endif
