#ifndef KESTROW_COMMON_ARTICLEENTITIES_H
#define KESTROW_COMMON_ARTICLEENTITIES_H

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <functional>

// The entity names of the SGML article and the decimal character references
// they stand for, in both directions. The article markup is written with
// entity names; a page that shows a piece of it needs references instead.
// Both tables are ordered lists of literal replacements (written by
// tools/articleentities.py); neither needs any state, so every program that
// writes or reads article markup uses these two functions.
namespace articleEntities
{

struct Row {
    const char *searched;    // a reference ("&#945;") or an entity ("&alpha;")
    const char *replacement; // the other form; a few rows give plain text
};

// 715 rows, references to names. "&#183;&#183;&#183;" (an ellipsis written
// as three middle dots) comes before the single middle dot; "&#92;" becomes a
// plain backslash.
extern const Row referenceRows[];
extern const int referenceRowCount;

// 731 rows, names to references. Thirteen Greek capitals become the Latin
// capital of their CIF code, "&hellip;" three full stops.
extern const Row nameRows[];
extern const int nameRowCount;

// The name (or text) the reference table gives the decimal reference of a
// character, or a null string when the table has no row for it.
QLatin1String referenceName(uint number);

// Whether the article's document type declares the entity name (written
// without "&" and ";", case-sensitive): the names of the name table and the
// quotation marks "quot" and "apos", with which text is escaped for
// markup.
bool isArticleName(const QString &name);

// Every decimal reference of the reference table in the text as its entity
// name; a hexadecimal reference is read as the decimal one of its
// character (its entity name, or the decimal reference where the table has
// no row). A reference whose number names no character (a decimal one of
// any number, a hexadecimal one within Unicode) is what articleCharacter
// gives in its place, and *notes, when given, receives noCharacterNote of
// each such number once. Other decimal references with leading zeros or
// without a row stay as written, as do hexadecimal ones of 0 or beyond
// Unicode and everything else.
QString htmtosgmlEnts(const QString &text, QStringList *notes = nullptr);

// The text with every "&" that isReference (given the text and the index
// of the "&") does not take for the start of a reference the article holds
// written "&amp;", so that what follows reads as the characters written.
QString ampersandsAsText(const QString &text, const std::function<bool(const QString &, int)> &isReference);

// The character the article holds for a numeric code (a decimal reference,
// "\#NNN;" or "\\uNNNNNN" of CIF text): the code point itself when it names
// a character (uncodedCharacters::isCharacter); for a control code of 128
// to 159 the character Windows-1252 has for that byte, as the reader takes
// such a control; 0 where nothing fits, and the article holds "?".
uint articleCharacter(uint code);
// What the log says of a numeric code that names no character: which
// character or "?" the article holds in its place.
QString noCharacterNote(uint code);

// The article markup with every character beyond ASCII as the entity name
// the reference table gives it, or else as its decimal character reference
// (a pair of surrogates as the one character they form); one that is no
// character (a lone surrogate, a noncharacter, a control) as what
// articleCharacter gives in its place. The article's
// SGML declaration reads the file byte by byte and makes bytes 0x80 to
// 0x9F no characters, which the UTF-8 form of many characters holds; the
// references name every character the same in any reading.
QString asciiMarkup(const QString &markup);

// Every entity of the name table in the text as its replacement, the rows
// applied one after another in table order, so a letter that a row writes
// can complete the entity of a later row. Unknown names, names in another
// letter case and numeric references stay as written.
QString sgmlToUnicode(const QString &text);

} // namespace articleEntities

#endif
