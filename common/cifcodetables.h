#ifndef KESTROW_COMMON_CIFCODETABLES_H
#define KESTROW_COMMON_CIFCODETABLES_H

#include "common/charactertable.h"

// The CIF markup codes for characters: a backslash, a mark and a letter for
// an accented letter, a backslash and a Latin letter for a Greek letter, a
// backslash and a mark for a spacing accent. Both directions of the
// conversion (codes to Unicode and Unicode to codes) read these rows; each
// direction keeps beside them the few rows that only it has.
namespace cifCodes
{

struct AccentCode {
    char mark;
    char letter;
    char16_t character;
};

struct GreekCode {
    char letter;
    char16_t character;
};

struct SpacingAccent {
    char mark;
    char16_t character;
};

// A combining mark behind an ASCII letter: the letter is written between
// before and after (a code such as "\'" before it, or nothing when the mark
// is dropped).
struct CombiningMark {
    char16_t mark;
    const char *before;
    const char *after;
};

// A character written as plain ASCII text.
struct PlainForm {
    char16_t character;
    const char *text;
};

struct CodePointRange {
    int first;
    int last; // included
};

// The accented and special letters (170 codes: 84 capitals, 86 small).
extern const AccentCode accentCodes[];
extern const int accentCodeCount;

// The spacing accents written with a mark alone.
extern const SpacingAccent spacingAccents[];
extern const int spacingAccentCount;

// The Greek letters (46 codes: 22 capitals, 24 small).
extern const GreekCode greekCodes[];
extern const int greekCodeCount;

// The combining marks behind a letter, ascending by mark: the order in
// which they must be applied.
extern const CombiningMark combiningMarks[];
extern const int combiningMarkCount;

// Typographic quotation marks, the f with hook and the modifier
// circumflex, which CIF text and the article markup both write as plain
// ASCII.
extern const CharacterText plainTypography[];
extern const int plainTypographyCount;

// The characters that may stand in CIF text as a numeric character code
// (two backslashes, "u" and six decimal digits), ascending, 714 in all.
extern const CodePointRange numericCodeRanges[];
extern const int numericCodeRangeCount;

} // namespace cifCodes

#endif
