#ifndef KESTROW_READER_CIF_UNICODE_H
#define KESTROW_READER_CIF_UNICODE_H

#include <QString>

// Turns any text into CIF text: printable ASCII and white space only.
//
// The conversion deletes what has no place in a CIF, writes accented Latin
// letters, Greek letters and a set of symbols as CIF markup codes, and every
// other character outside ASCII as a numeric code ("\#1046;"), so nothing is
// lost. A backslash already in the text is left alone, so text that is
// already written in codes keeps them, and a second pass changes nothing.
//
// No state: the functions may be called from any thread.
class CIF_UNICODE
{
public:
    // The whole conversion: the steps below, in this order.
    static QString uniToCifText(const QString &text);
    // Deletes byte-order marks, control characters other than tab, line
    // feed and carriage return, surrogates, U+FFFE/U+FFFF and the whole
    // private-use range, which holds the reader's tag markers.
    static QString uniToCifClean(const QString &text);
    // The no-break space (deleted), accented capital letters and a few others.
    static QString uniToCifAccentsUC(const QString &text);
    // Accented small letters and a few others.
    static QString uniToCifAccentsLC(const QString &text);
    static QString uniToCifSymbolsGrk(const QString &text);
    // Symbols, dashes, spacing accents and bond signs.
    static QString uniToCifSymbolsSpec(const QString &text);
    // Every character that is neither printable ASCII nor white space
    // becomes a backslash, "#", its code in decimal and ";".
    static QString uniToCifEnts(const QString &text);
};

#endif
