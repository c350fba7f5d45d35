#ifndef KESTROW_READER_ZCIFALIASTABLE_H
#define KESTROW_READER_ZCIFALIASTABLE_H

// The reader's own data-name tables that come from no file: the built-in
// alias table of reader mode 20. Every name is in lower case and no alias
// appears twice.
namespace ZCifAliasTable {

struct Pair
{
    const char *alias;
    const char *preferred;
};

extern const Pair builtInPairs[];
extern const int builtInPairCount;

} // namespace ZCifAliasTable

#endif
