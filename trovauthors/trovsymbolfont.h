#ifndef KESTROW_TROVAUTHORS_TROVSYMBOLFONT_H
#define KESTROW_TROVAUTHORS_TROVSYMBOLFONT_H

#include <QString>
#include <QList>

// The Symbol font, in which a word processor writes the Greek letters and
// signs an author typed in that font as the Latin letters and Latin-1
// characters of the font's own codes: "W" for Omega, "a" for alpha, the
// yen sign for infinity. Without the font the text reads otherwise, so the
// article takes each such character as the one the font shows.
namespace trovSymbolFont
{

// The character the font shows for a character written in it: A to Z and a
// to z as the font's Greek capitals and small letters, its signs by their
// codes (0xA5 infinity, 0xB1 plus-minus, 0xB4 times, ...), and U+F020 to
// U+F0FF, the codes of the font's own table as a word processor writes a
// character placed from it, as the code minus 0xF000. 0 for a code the
// table leaves empty or does not hold.
uint shown(uint written);

// Text written in the font as the characters it shows. A blank stays a
// blank (a no-break space too: the author's, not the font's euro sign); a
// character the table names none for stays as written, and its code goes
// to *unnamed once (a control, which the article leaves out with a note of
// its own, not).
QString read(const QString &text, QList<uint> *unnamed);

} // namespace trovSymbolFont

#endif
