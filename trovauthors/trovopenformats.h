#ifndef KESTROW_TROVAUTHORS_TROVOPENFORMATS_H
#define KESTROW_TROVAUTHORS_TROVOPENFORMATS_H

#include <QString>
#include <QVector>

#include <array>

// The inline formats (i, b, u, sub, sup) open where the reading of the
// document's HTML has come to, tag by tag, so that an end tag of a format
// that closes none is told from one that closes one: a browser ignores it,
// where the article's balancing would open the format at the start of the
// paragraph and format every word before it. A format is open from its
// start tag to its end tag across paragraphs, headings and lists (the
// article opens it again in each paragraph it runs into, as a browser does
// for b, i and u). A table cell is a scope of its own, as for a browser: a
// format opened in it ends with it, and one opened outside it is none that
// an end tag in it closes.
class trovOpenFormats
{
public:
    // Takes the start or end tag of the element of the name (in lower
    // case) and says whether it stays: false only for an end tag of a
    // format that closes none.
    bool take(const QString &name, bool start);

private:
    using counts = std::array<int, 5>;
    struct cell {
        int table;      // of the tables open, the cell's own
        counts outside; // the formats open outside it
    };
    void endCell();

    counts open{};
    QVector<cell> cells;
    int tables = 0;
};

#endif
