#ifndef KESTROW_READER_CIF_UNICODE_H
#define KESTROW_READER_CIF_UNICODE_H

#include <QString>
#include <QStringList>

// Turns any text into CIF text.
//
// The conversion deletes what has no place in a CIF, writes accented Latin
// letters, Greek letters and a set of symbols as CIF markup codes,
// superscript and subscript digits and signs as CIF markup ("mm^-1^"), and
// keeps every other character outside ASCII as it is, with a note naming
// it: a CIF 1.1 file may not hold it, but no code writes it, and "?" in its
// place would lose the author's text at the next save. No numeric code of
// our own is written, which no other CIF reader would know. A backslash
// already in the text is left alone, so text that is already written in
// codes keeps them, and a second pass changes nothing.
//
// No state: the functions may be called from any thread.
class CIF_UNICODE
{
public:
    // The whole conversion: the steps below, in this order. notes, when
    // given, receives the note of each character kept without a code.
    // lines receives the line of each note's character (counted from 1).
    // A C1 control character that Windows-1252 has a character for (a file
    // in that encoding read as Latin-1) is first that character. The notes
    // of a text read from a file as Latin-1 (latin1File) say that a file
    // written, in UTF-8, holds other bytes for the character.
    static QString uniToCifText(const QString &text, QStringList *notes = nullptr, QList<int> *lines = nullptr,
                                bool latin1File = false);
    // A C1 control in CIF text is a byte of a Windows-1252 file, the
    // encoding of most 8-bit CIFs, which the file was read without (as
    // Latin-1): each becomes the character it stands for there, so that the
    // codes write it as they write that character. A byte that Windows-1252
    // leaves empty stays as it is.
    static QString windows1252Controls(const QString &text);
    // Deletes byte-order marks, control characters other than tab, line
    // feed and carriage return, surrogates without their other half (a pair
    // is a character beyond U+FFFF, and stays), U+FFFE/U+FFFF, the frame
    // marks and the whole private-use range of U+E000 to U+F8FF, which
    // holds the reader's tag markers; the line and paragraph separators
    // become blanks.
    static QString uniToCifClean(const QString &text);
    // Whether uniToCifClean deletes the character.
    static bool isDeleted(ushort c);
    // The noncharacters U+FDD0 and U+FDD1, with which Qt's text documents
    // mark where a frame begins and ends: a text document or a page made of
    // one turns them into line ends, so no text of a CIF keeps them.
    static bool isFrameMark(ushort c) { return c == 0xFDD0 || c == 0xFDD1; }
    // The line separator U+2028 and the paragraph separator U+2029: white
    // space to the reader, and line ends to Qt's text documents, so in the
    // text of a CIF each becomes the blank the reader took it for.
    static bool isSeparator(ushort c) { return c == 0x2028 || c == 0x2029; }
    // Whether text holds a frame mark or a separator, and text without
    // them, as uniToCifClean writes it.
    static bool holdsTextBreak(const QString &text);
    static QString withoutTextBreaks(const QString &text);
    // The no-break space (deleted), accented capital letters and a few others.
    static QString uniToCifAccentsUC(const QString &text);
    // Accented small letters and a few others.
    static QString uniToCifAccentsLC(const QString &text);
    static QString uniToCifSymbolsGrk(const QString &text);
    // Symbols, dashes, spacing accents and bond signs.
    static QString uniToCifSymbolsSpec(const QString &text);
    // Superscripts and subscripts as CIF markup; then every character that
    // is neither printable ASCII nor white space is kept, with a note for
    // each (uncodedCharacters::asRead).
    static QString uniToCifUncoded(const QString &text, QStringList *notes = nullptr, QList<int> *lines = nullptr,
                                   bool latin1File = false);
};

#endif
