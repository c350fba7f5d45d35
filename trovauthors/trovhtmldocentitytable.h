#ifndef KESTROW_TROVAUTHORS_TROVHTMLDOCENTITYTABLE_H
#define KESTROW_TROVAUTHORS_TROVHTMLDOCENTITYTABLE_H

// The character table of the helper's article converter: each row names one
// character and the ASCII text that replaces it in the article markup (most
// often one entity reference, a few plain text or markup, one empty). Rows
// run in table order, so where a character has two rows the first wins.
// Written by tools/trovauthorsentities.py.
struct trovEntityRow {
    unsigned short character;
    const char *replacement;
};

extern const trovEntityRow trovEntityRows[];
extern const int trovEntityRowCount;

#endif
