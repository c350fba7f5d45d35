#ifndef KESTROW_CONVERT_CIFTOHTMTABLES_H
#define KESTROW_CONVERT_CIFTOHTMTABLES_H

// The ordered replacement tables of the middle stages of the markup-to-HTML
// pipeline: symbols, accented letters, Greek and other characters,
// mathematical operators, and technical, shape and ligature characters.
// Each row is written once, here; the pipeline applies them.
namespace ciftohtmTables {

enum class Form : unsigned char {
    Image, // a symbol picture, only while symbol pictures are in use
    Span,  // a character in the symbol-font span
    Plain, // a literal replacement
};

struct Row {
    const char *search; // ASCII, matched literally and case-sensitively
    Form form;
    int codePoint;    // > 0: the replacement is the reference "&#N;"
    const char *text; // otherwise: the picture's file (Image) or the replacement
};

struct Table {
    const Row *rows;
    int count;
};

// Bond, arrow and relation codes, angle brackets, overbar digits, the
// escaped backslash, the caron marker and Latin-1 entity names. Order is
// behaviour here: the rows must run one after another.
Table symbolStage();

// The stages below have no search text inside another one (apart from "---"
// before "--") and no replacement that makes a later search text, so one
// left-to-right pass gives what row after row would give.

// The Latin letters and the division sign written as entity names; with the
// accent codes of the character conversion they make the accent-code stage.
Table latinEntities();
Table greekStage();
Table operatorStage();
Table technicalStage();

} // namespace ciftohtmTables

#endif
