#ifndef KESTROW_TROVAUTHORS_MATHMLENTITYTABLE_H
#define KESTROW_TROVAUTHORS_MATHMLENTITYTABLE_H

// MathML and HTML entity names ("&alpha;") to hexadecimal numeric references
// ("&#x003B1;"), in the order they are applied; a name that stands twice
// takes its first row's replacement.
namespace mathmlEntities {

struct Row {
    const char *name;
    const char *replacement;
};

extern const Row rows[];
extern const int rowCount;

} // namespace mathmlEntities

#endif
