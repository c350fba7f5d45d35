#ifndef KESTROW_COMMON_UNCODEDCHARACTERS_H
#define KESTROW_COMMON_UNCODEDCHARACTERS_H

#include <QString>
#include <QList>
#include <QStringList>

// What becomes of the characters of a text written into a CIF that the CIF
// markup codes do not cover. Superscript and subscript digits and signs, as
// pasted from a word processor ("mm⁻¹"), are CIF markup ("mm^-1^"). Any
// other character without a code stays as it is in a CIF 2.0 file, which is
// UTF-8. Written into a CIF 1.1 file, which may hold only ASCII, it becomes
// its numeric character code ("\\u000189" for U+00BD, "\\u008364" for the
// euro sign), which the program reads back and its pages render as the
// character; one outside the known set of the reference classes gets a note
// that says which character it was, for other programs show the code as it
// stands. What a CIF 1.1 file already holds when it is read stays as it is,
// with a note too: changing it would lose the author's text.
//
// Stateless: any thread may call the functions.
class uncodedCharacters
{
public:
    // Every run of superscript digits and signs as one "^...^", of
    // subscript ones as one "~...~": "H₂O" becomes "H~2~O", "10⁻³" "10^-3^".
    static QString scriptsAsMarkup(const QString &text);

    // What the text says in a CIF: each character for which passes is false
    // is kept in a CIF 2.0 file (unicodeCif); otherwise it is written as its
    // numeric character code, with one note per character outside the known
    // set in *notes, in order of first appearance and none twice. A
    // character beyond U+FFFF is one character and one code here; the few
    // beyond U+F423F, whose code points six digits cannot hold (all of them
    // for private use), become "?" with their note. Control characters,
    // unpaired surrogates and noncharacters become "?" in either version,
    // without a note.
    static QString written(const QString &text, bool (*passes)(QChar), bool unicodeCif, QStringList *notes);

    // What a CIF 1.1 file read holds: every such character is kept, with
    // one note per character, as in written; controls too, which no "?"
    // may replace. lines, when given, receives the line (counted from 1 in
    // text) of each note's character where it first appears. For a file
    // read as Latin-1 (latin1File) the notes say that a file written, which
    // is UTF-8, holds other bytes for the character than that file.
    static QString asRead(const QString &text, bool (*passes)(QChar), QStringList *notes,
                          QList<int> *lines = nullptr, bool latin1File = false);

    // The note of a character that CIF 1.1 text cannot hold (plain text):
    // written as its numeric code, or as "?" where none holds it (note), or
    // kept as the file read had it (keptNote).
    static QString note(uint codePoint);
    // The numeric character code of a character: two backslashes, "u" and
    // the code point in decimal, six digits with leading zeros; an empty
    // text for a code point above 999999.
    static QString numericCode(uint codePoint);
    // True for a character of the known set, the one that the reference
    // classes have always written as numeric codes.
    static bool known(uint codePoint);
    static QString keptNote(uint codePoint);
    // The note of a character kept that a file read as Latin-1 held as one
    // byte (for a character beyond Latin-1, a byte of Windows-1252).
    static QString keptFromLatin1Note(uint codePoint);
    // True when text holds either note.
    static bool holdsNote(const QString &text);
    // Whether the code point names a character that text may hold: none
    // beyond U+10FFFF, no surrogate, no noncharacter and no control
    // character but tab, line feed and carriage return.
    static bool isCharacter(uint codePoint);
};

#endif
