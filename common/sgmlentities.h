#ifndef KESTROW_COMMON_SGMLENTITIES_H
#define KESTROW_COMMON_SGMLENTITIES_H

// The SGML entity names of the article markup, each with the one character
// it stands for: the names of the ISO public entity sets that the markup
// uses, the system's own names (the bond symbols "&ztbnd;", "&zdbnd;" and
// "&zpdbond;" among them) and "&Upsilon;". Both directions of the entity
// conversion read this table: names to characters in full, characters to
// names with the few exceptions that cifRefUtil keeps beside it.
namespace sgmlEntities
{

struct Row {
    const char *name; // without "&" and ";"; letters and digits, case-significant
    char16_t character;
};

// 710 rows. "amp" is the last, so that an escaped reference ("&amp;lt;")
// stays text when the rows are applied one after another.
extern const Row rows[];
extern const int rowCount;

} // namespace sgmlEntities

#endif
