#ifndef KESTROW_CONVERT_TEXTSEARCH_H
#define KESTROW_CONVERT_TEXTSEARCH_H

#include <QString>
#include <QStringView>

#include <bitset>
#include <initializer_list>

// Literal search and replacement for the long HTML of the markup
// conversion, which a conversion searches dozens of times. Qt's own search
// for short texts goes character by character; these look at eight places
// at once (sixteen where the processor can) for the first character of the
// needle and one more: the last, or the one before a closing ";". Results
// are those of QString.
namespace textSearch {

// As QString::indexOf(needle, from) for from >= 0, case-sensitive.
int find(QStringView text, QStringView needle, int from = 0);
// The first place at or after from that holds one of the given characters
// (at most four of them), or -1.
int findAnyOf(QStringView text, QStringView characters, int from = 0);
// As text.replace(search, replacement) for a search text that is not empty.
void replaceAll(QString &text, QStringView search, QStringView replacement);

// A search text and what replaces it.
struct Row
{
    QStringView search; // not empty
    QStringView replacement;
};

// All rows in one pass, left to right: at each place the first row whose
// search stands there is replaced, and the pass goes on behind it. The same
// as replaceAll row after row wherever no two searches can overlap in any
// text and no replacement can make, with what stands around it, a match of
// a later row's search: the caller must be sure of both. Fastest where the
// searches begin with at most four different characters and go on with at
// most four different second ones, in pairs rare in the text ("&m", "&n").
void replaceEach(QString &text, std::initializer_list<Row> rows);

// Which runs of three small ASCII letters a text holds: a text that lacks
// one run of some letters cannot hold them, and most of the names that the
// formatting looks for are absent from most texts.
class LetterTriples
{
public:
    explicit LetterTriples(QStringView text);
    // False when the text cannot hold these letters as they stand; any
    // character but a small ASCII letter stands for itself.
    bool mayHold(QStringView letters) const;

private:
    std::bitset<26 * 26 * 26> present;
};

} // namespace textSearch

#endif
