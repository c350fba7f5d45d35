/*
 * Hyphenates words by rating the gaps between their letters against a trie of patterns. A language
 * tag is split into subtags, and the most specific pattern file that exists for it is read once,
 * when the hyphenator is constructed. Each call to hyphenate then matches the trie from successive
 * bytes of the word, keeps the highest rating of each gap and breaks where that is odd. Matching
 * goes byte by byte, while the minimum distances from the word's ends count UTF-8 characters.
 */
#include "print/hyphenator.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace RFC_3066
{

// Starts with one empty subtag so that back() is valid from the first character on. "de-1996" is
// accepted, while a digit before the first dash throws.
Language::Language(const std::string &tag)
    : subtags(1)
{
    static const char *lettersOnly = "RFC 3066 tags must contain only letters, spaces and dashes.";
    if (tag.empty())
        throw std::domain_error(lettersOnly);
    for (const char c : tag) {
        // The test for ASCII keeps the locale from deciding what bytes above 127 are; they always
        // end in the exception.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isdigit(byte)) {
            if (subtags.size() == 1)
                throw std::domain_error("RFC 3066 allows digits only in subtags.");
            subtags.back() += c;
        } else if (byte < 0x80 && std::isalpha(byte)) {
            subtags.back() += static_cast<char>(std::tolower(byte));
        } else if (c == '-') {
            subtags.emplace_back();
        } else {
            throw std::domain_error(lettersOnly);
        }
    }
}

// n is clamped to between 1 and the number of subtags, so 0 gives the first subtag.
std::string Language::concat(int n, const std::string &separator) const
{
    const int count = std::max(1, std::min(n, static_cast<int>(subtags.size())));
    std::string result = subtags.front();
    for (int i = 1; i < count; ++i)
        result += separator + subtags[i];
    return result;
}

// For "de-at" this tries prefix + "de-at", then prefix + "de", and throws if neither exists.
std::string Language::find_suitable_file(const std::string &prefix) const
{
    for (int k = static_cast<int>(subtags.size()); k >= 1; --k) {
        const std::string candidate = prefix + concat(k, "-");
        struct stat status;
        if (stat(candidate.c_str(), &status) == 0)
            return candidate;
    }
    throw std::domain_error("libhyphenate: No suitable hyphenation file for language " + std::string(*this) +
                            " found in " + prefix);
}

// Only the subtags both tags have are compared, so "de" equals "de-at" but "de-at" differs from
// "de-ch".
bool Language::operator==(const Language &other) const
{
    const size_t common = std::min(subtags.size(), other.subtags.size());
    for (size_t i = 0; i < common; ++i) {
        if (subtags[i] != other.subtags[i])
            return false;
    }
    return true;
}

bool Language::operator<(const Language &other) const
{
    const size_t common = std::min(subtags.size(), other.subtags.size());
    for (size_t i = 0; i < common; ++i) {
        if (subtags[i] != other.subtags[i])
            return subtags[i] < other.subtags[i];
    }
    // Equal as far as both go means neither is less, in agreement with ==.
    return false;
}

} // namespace RFC_3066

void HyphenationNode::insert(const char *letters, const std::vector<signed char> &values)
{
    HyphenationNode *node = this;
    for (const char *p = letters; *p; ++p) {
        std::unique_ptr<HyphenationNode> &child = node->children[static_cast<unsigned char>(*p)];
        if (!child)
            child = std::make_unique<HyphenationNode>();
        node = child.get();
    }
    node->pattern = std::make_unique<std::vector<signed char>>(values);
}

std::unique_ptr<HyphenationTable> read_hyphenation_table(const char *path)
{
    auto table = std::make_unique<HyphenationTable>();
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return table;
    if (std::fscanf(file, "%d %d", &table->leftmin, &table->rightmin) != 2) {
        std::fclose(file);
        return table;
    }
    // A pattern such as "a1b" becomes the letters "ab" and the values 0, 1, 0: one value more than
    // there are letters.
    std::string letters;
    std::vector<signed char> values;
    // True while the gap at the current position has no value yet; a gap written without a digit
    // gets 0.
    bool owed = true;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        if (std::isdigit(c)) {
            if (owed) {
                values.push_back(static_cast<signed char>(c - '0'));
                owed = false;
            } else {
                // Further digits in the same gap extend its number instead of starting a new
                // value.
                values.back() = static_cast<signed char>(values.back() * 10 + (c - '0'));
            }
            continue;
        }
        if (owed)
            values.push_back(0);
        if (std::isspace(c)) {
            if (!letters.empty())
                table->root.insert(letters.c_str(), values);
            letters.clear();
            values.clear();
        } else {
            letters += static_cast<char>(c);
        }
        owed = true;
    }
    std::fclose(file);
    return table;
}

void apply_patterns(const HyphenationNode &node, signed char *values, const char *text)
{
    const HyphenationNode *current = &node;
    for (int depth = 0; text[depth]; ++depth) {
        const auto child = current->children.find(static_cast<unsigned char>(text[depth]));
        if (child == current->children.end())
            return;
        current = child->second.get();
        // Shorter patterns on the way to a longer one apply too, so the walk doesn't stop at the
        // first match.
        if (current->pattern) {
            const std::vector<signed char> &pattern = *current->pattern;
            for (size_t j = 0; j < pattern.size(); ++j) {
                // Taking the maximum makes the result independent of the order in which patterns
                // match.
                if (pattern[j] > values[j])
                    values[j] = pattern[j];
            }
        }
    }
}

namespace Hyphenate
{

Hyphenator::Hyphenator(const RFC_3066::Language &language, const std::string &prefix)
    : table(read_hyphenation_table(language.find_suitable_file(prefix).c_str()))
{
}

namespace
{
std::string environmentPrefix()
{
    const char *path = std::getenv("LIBHYPHENATE_PATH");
    // The slash is added here, so the variable needs none at its end.
    return std::string(path ? path : "") + "/";
}
} // namespace

Hyphenator::Hyphenator(const RFC_3066::Language &language)
    : Hyphenator(language, environmentPrefix())
{
}

std::string Hyphenator::hyphenate(const std::string &word, const std::string &hyphen) const
{
    // The dots mark the word's ends, letting patterns that contain a dot match only there.
    const std::string text = "." + word + ".";
    // One value more than bytes, because a pattern that reaches the final dot also rates the gap
    // after it.
    std::vector<signed char> values(text.size() + 1, 0);
    // The index of the character each byte belongs to; continuation bytes
    // of UTF-8 share their lead byte's index.
    std::vector<int> index(text.size(), -1);
    for (size_t p = 1; p < text.size(); ++p) {
        const unsigned char byte = static_cast<unsigned char>(text[p]);
        index[p] = index[p - 1] + ((byte >= 0x80 && byte < 0xC0) ? 0 : 1);
    }
    const int last = text.size() >= 2 ? index[text.size() - 2] : -1;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        apply_patterns(table->root, values.data() + i, text.c_str() + i);

    std::string result;
    for (size_t p = 1; p + 1 < text.size(); ++p) {
        const int character = index[p];
        // No break falls inside a UTF-8 character. The index equals the number of characters
        // before the gap: with six letters, leftmin 2 and rightmin 3, last is 5 and breaks are
        // possible at 2 and 3 only.
        if (character != index[p - 1] && values[p] % 2 == 1 && character >= table->leftmin &&
            character <= last - table->rightmin + 1)
            result += hyphen;
        result += text[p];
    }
    return result;
}

} // namespace Hyphenate
