#ifndef KESTROW_PRINT_HYPHENATOR_H
#define KESTROW_PRINT_HYPHENATOR_H

#include <map>
#include <memory>
#include <string>
#include <vector>

// Liang's pattern hyphenation, as TeX does it: a pattern file rates the gaps
// between the letters of short letter strings, and a gap whose highest
// rating is odd is a permitted break. Files are chosen by a language tag.
// Errors (bad tags, no pattern file) are thrown as std::domain_error.
namespace RFC_3066
{

// A language tag as its subtags, letters in lower case. Never empty.
class Language
{
public:
    explicit Language(const std::string &tag);

    // The first n subtags (at least one) joined by separator.
    std::string concat(int n, const std::string &separator) const;
    // The most specific file prefix + tag, prefix + shorter tag, ... that exists.
    std::string find_suitable_file(const std::string &prefix) const;
    operator std::string() const { return concat(static_cast<int>(subtags.size()), "-"); }

    bool operator==(const Language &other) const;
    bool operator<(const Language &other) const;

private:
    std::vector<std::string> subtags;
};

} // namespace RFC_3066

// One node of the trie over the letter strings of the patterns.
struct HyphenationNode {
    std::map<unsigned char, std::unique_ptr<HyphenationNode>> children;
    // Present where a pattern's letters end: one value per gap, depth + 1 of them.
    std::unique_ptr<std::vector<signed char>> pattern;

    // Stores values at the end of the path of letters, replacing earlier ones.
    void insert(const char *letters, const std::vector<signed char> &values);
};

struct HyphenationTable {
    HyphenationNode root;
    int leftmin = 0;
    int rightmin = 0;
};

// Reads one pattern file: leftmin, rightmin, then patterns separated by white
// space. A file that cannot be read gives a table without patterns.
std::unique_ptr<HyphenationTable> read_hyphenation_table(const char *path);
// Raises values[j] to the values of every pattern that matches text from its
// first byte on; values[0] is the gap before that byte.
void apply_patterns(const HyphenationNode &node, signed char *values, const char *text);

namespace Hyphenate
{

class Hyphenator
{
public:
    // Patterns from prefix (ending in "/") + the most specific file of the tag.
    Hyphenator(const RFC_3066::Language &language, const std::string &prefix);
    // The prefix from the environment variable LIBHYPHENATE_PATH.
    explicit Hyphenator(const RFC_3066::Language &language);
    Hyphenator(const Hyphenator &) = delete;
    Hyphenator &operator=(const Hyphenator &) = delete;

    // word (UTF-8 bytes) with hyphen at every permitted break.
    std::string hyphenate(const std::string &word, const std::string &hyphen) const;

private:
    std::unique_ptr<HyphenationTable> table;
};

} // namespace Hyphenate

#endif
