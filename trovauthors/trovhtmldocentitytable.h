#ifndef KESTROW_TROVAUTHORS_TROVHTMLDOCENTITYTABLE_H
#define KESTROW_TROVAUTHORS_TROVHTMLDOCENTITYTABLE_H

// The character table of the helper's article converter, as far as it
// differs from the main program's reference table (common/articleentities.h),
// whose names every other character from U+00A0 on takes: each row names one
// character and the ASCII text that replaces it in the article markup (an
// entity reference, plain text or markup, or nothing), or, with a null
// replacement, a character the helper leaves as it is although that table
// names it. Written by tools/trovauthorsentities.py.
struct trovEntityRow {
    unsigned short character;
    const char *replacement;
};

extern const trovEntityRow trovEntityRows[];
extern const int trovEntityRowCount;

#endif
