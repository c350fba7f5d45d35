#ifndef KESTROW_FUZZ_PRINTEDPAGES_H
#define KESTROW_FUZZ_PRINTEDPAGES_H

// Whether a page could be one of the print's, for the fuzz targets of the
// print's bounds and of the print: a page that no CIF text and no builder
// of the program can make, and that Qt's reader takes minutes to read, is
// left out. What CIF text brings into a page is read as Qt's reader reads
// it in CifToHtmEntsTest::markupOnlyOfTheKindsWritten: no style sheet, no
// "<" in its text, no end tag with more than its name, no start tag closed
// in itself, no element but those of text, pictures, links, paragraphs and
// tables, and those nested no deeper than the print's bounds.

#include "convert/htmltokens.h"
#include "convert/markupbounds.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

namespace printedPages
{

// Whether the page could be one of the print's: the filter of CIF text
// keeps its elements of text and its tables within markupBounds' depths
// before the print's builders place it (the builders' own markup nests a
// few levels), and Qt's reader takes time in the cube of a deeper nest,
// which the print's bounds are not there to cut short. A fuzzer's page
// nesting deeper is bounded but not read.
inline bool nestsAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    static const QStringList textElements = {QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("sub"),
                                             QStringLiteral("sup"), QStringLiteral("tt"), QStringLiteral("font"),
                                             QStringLiteral("span"), QStringLiteral("a"), QStringLiteral("pre")};
    int texts = 0;
    int tables = 0;
    for (const htmlTokens::Token &token : tokens) {
        if (token.kind != htmlTokens::Token::StartTag && token.kind != htmlTokens::Token::EndTag)
            continue;
        const QString name = page.mid(token.nameFrom, token.nameTo - token.nameFrom).toLower();
        int *depth = name == QLatin1String("table") ? &tables : textElements.contains(name) ? &texts : nullptr;
        if (!depth || token.selfClosing)
            continue;
        if (token.kind == htmlTokens::Token::EndTag)
            *depth = qMax(0, *depth - 1);
        else if (++*depth > (depth == &tables ? markupBounds::tableDepth : markupBounds::textDepth) + 8)
            return false;
    }
    return true;
}

// Whether the page nests elements no deeper than a page of the program can:
// the filter of CIF text shows every element but those it keeps as
// written, and keeps its text elements and tables within markupBounds'
// depths (see nestsAsPrinted), so that no element nests deeper than those,
// their rows and cells and the builders' own few levels. A fuzzer's piece
// repeated may nest thousands of elements (unknown ones, as a "<s>" or a
// "<style" with a control character in its name, whose end tag ends
// nothing; divisions, lists), and Qt's reader takes time in the square of
// their depth, minutes for a megabyte; so would the bounds' own reading of
// a page of many pictures (markupBounds::forPrint).
inline bool elementsNestAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    const int deepest = markupBounds::textDepth + 3 * markupBounds::tableDepth + 16;
    // Elements without content, and those that a start tag of their name
    // ends where it stands in one, as Qt's reader reads them: a row ends
    // what is open in its table, a cell what is open in its row.
    static const QStringList voids = {QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr"),
                                      QStringLiteral("meta"), QStringLiteral("link"), QStringLiteral("col"),
                                      QStringLiteral("input"), QStringLiteral("base"), QStringLiteral("area")};
    static const QStringList notSelfNesting = {QStringLiteral("p"), QStringLiteral("li"), QStringLiteral("dt"),
                                               QStringLiteral("dd"), QStringLiteral("option")};
    QVector<QString> open; // the elements open, the innermost last
    QHash<QString, int> openCount;
    const auto closeLast = [&] {
        --openCount[open.last()];
        open.removeLast();
    };
    const auto openOne = [&](const QString &name) {
        open.append(name);
        ++openCount[name];
    };
    const QString table = QStringLiteral("table");
    const QString row = QStringLiteral("tr");
    // The tables written and not ended, as the bounds count them: they pass
    // over a row, cell or caption written where none is open
    // (markupBounds::withTextBeforeTables), so that Qt's reader never ends
    // at it what is open there (a piece repeated holding an unknown element
    // and a cell outside any table nests thousands of the unknown elements
    // once the cells are passed over).
    int tablesWritten = 0;
    for (const htmlTokens::Token &token : tokens) {
        if (token.kind != htmlTokens::Token::StartTag && token.kind != htmlTokens::Token::EndTag)
            continue;
        const QString name = page.mid(token.nameFrom, token.nameTo - token.nameFrom).toLower();
        if (name == table)
            tablesWritten = token.kind == htmlTokens::Token::StartTag ? tablesWritten + 1 : qMax(0, tablesWritten - 1);
        else if (tablesWritten == 0 && token.kind == htmlTokens::Token::StartTag &&
                 (name == row || name == QLatin1String("td") || name == QLatin1String("th") ||
                  name == QLatin1String("caption")))
            continue;
        if (token.selfClosing || voids.contains(name))
            continue;
        if (token.kind == htmlTokens::Token::EndTag) {
            // It ends the innermost element of its name and those in it,
            // or nothing.
            if (openCount.value(name) > 0) {
                while (open.last() != name)
                    closeLast();
                closeLast();
            }
            continue;
        }
        const bool isCell = name == QLatin1String("td") || name == QLatin1String("th");
        if (!open.isEmpty() && open.last() == name && notSelfNesting.contains(name))
            closeLast();
        // Outside a table, the reader makes one of them.
        if (name == row || isCell) {
            if (openCount.value(name == row ? table : row) == 0) {
                openOne(table);
                if (isCell)
                    openOne(row);
            }
            while (open.last() != (name == row ? table : row))
                closeLast();
        }
        openOne(name);
        if (open.size() > deepest)
            return false;
    }
    return true;
}

// Whether each end tag of the page ends where Qt's reader ends it: at its
// first ">", quotes or not, where the bounds (as a browser) pass over one
// in a quoted value, so that the tags in such a value ("</x a=\"<tr><td
// rowspan=9>\">") are tags to the reader alone. The print's pages hold no
// end tag with a value: the filter of CIF text writes a kept end tag
// without its attributes and shows any other as written.
inline bool endTagsAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    for (const htmlTokens::Token &token : tokens) {
        if (token.kind == htmlTokens::Token::EndTag &&
            page.midRef(token.from, token.to - token.from - 1).contains(QLatin1Char('>')))
            return false;
    }
    return true;
}

// Whether the page's text holds no "<": Qt's reader begins a tag at every
// one, whatever follows it ("<8tyle>" is an element to it, nested as an
// unknown element is), where a browser and the bounds read one before a
// character that begins no tag as text. The program writes every "<" of
// CIF text as "&lt;" (the abstract of the sample holding 32 768 pieces
// "<8tyle>p{}</style><img src=x>" prints in 1.7 s, the sample in 0.45 s),
// so the print never meets one; a piece repeated that holds one takes Qt's
// reader, and the bounds' own reading of a page of many pictures
// (markupBounds::forPrint), time in the square of the times repeated.
inline bool textAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    for (const htmlTokens::Token &token : tokens) {
        if (token.kind == htmlTokens::Token::Text && page.midRef(token.from, token.to - token.from).contains(QLatin1Char('<')))
            return false;
    }
    return true;
}

// Whether the page holds no more style sheets than a page of the program:
// its pages hold one, in their heads, and the filter of CIF text keeps no
// style element (it shows the tags as written). Qt's reader matches each
// element of a page against every rule of all its sheets, and a piece
// repeated that holds a sheet and an element takes minutes, in the square
// of the times repeated; so would the bounds' own reading of a page of
// many pictures (markupBounds::forPrint), the print never meeting it. The
// sheets are counted as Qt's reader begins them, at every "<style" of the
// page: a style element left open makes the rest of the page its text to a
// browser and the bounds, but not to Qt's reader (a piece repeated 128
// times after an open style element took it 21 s, 256 times 198 s).
inline bool sheetsAsPrinted(const QString &page)
{
    static const QRegularExpression sheet(QStringLiteral("<style(?![A-Za-z0-9])"),
                                          QRegularExpression::CaseInsensitiveOption);
    int sheets = 0;
    for (QRegularExpressionMatchIterator it = sheet.globalMatch(page); it.hasNext(); it.next()) {
        if (++sheets > 1)
            return false;
    }
    return true;
}

// Whether no row or cell of the page is closed in its start tag ("<tr/>",
// "<td/>"): Qt's reader ends the element there, and the cells after such a
// row go into the cell before it, each row a table deeper, where a browser
// and the bounds read the rows and cells on as written: a page of 8 192
// rows "<tr/>" and their cells takes Qt's reader seconds, and once bounded,
// far longer.
// The filter of CIF text writes every tag it keeps without the "/", and no
// builder of the program writes one.
inline bool tablePartsAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    for (const htmlTokens::Token &token : tokens) {
        if (token.kind != htmlTokens::Token::StartTag || !token.selfClosing)
            continue;
        const QString name = page.mid(token.nameFrom, token.nameTo - token.nameFrom).toLower();
        if (name == QLatin1String("tr") || name == QLatin1String("td") || name == QLatin1String("th") ||
            name == QLatin1String("table"))
            return false;
    }
    return true;
}

// Whether no script of the page holds "<script" in its text: Qt's reader
// begins a script element there (in any case of the name), which the
// script's end tag then ends, so that the rest of the page is the outer
// script's and shows nothing, where a browser and the bounds read it as the
// script's text. A page of the program holds one in a script only from CIF
// text in a string of it (a res file's "REM <script x>"), and the print
// never reads a page's scripts: its documents are the paper's sections of
// the page (trovhtmtext.cpp).
inline bool scriptsAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    static const QRegularExpression nested(QStringLiteral("<script(?![A-Za-z0-9])"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (int i = 1; i < tokens.size(); ++i) {
        const htmlTokens::Token &token = tokens.at(i);
        const htmlTokens::Token &tag = tokens.at(i - 1);
        if (token.kind == htmlTokens::Token::RawText && tag.kind == htmlTokens::Token::StartTag &&
            page.midRef(tag.nameFrom, tag.nameTo - tag.nameFrom).compare(QLatin1String("script"), Qt::CaseInsensitive) == 0 &&
            nested.match(page.midRef(token.from, token.to - token.from)).hasMatch())
            return false;
    }
    return true;
}

// The page that an input of a fuzz target stands for, the rest of the input
// after its first byte (way) as given: with the way's high bit clear, that
// rest; with it set, a beginning, a "\x01", a piece, a "\x01" and an end (or
// the piece alone, without the marks), and the page is the beginning, the
// piece 2^n times, n being the way's five low bits (at most mostPower), and
// the end, the pieces together holding at most room characters (with
// wholePage, the page at most room where the beginning and end leave it).
inline QString pageOf(const QString &given, int way, int mostPower, int room, bool wholePage)
{
    if (!(way & 0x80))
        return given;
    const int first = given.indexOf(QChar(1));
    const int second = first < 0 ? -1 : given.indexOf(QChar(1), first + 1);
    const QString piece = second < 0 ? given : given.mid(first + 1, second - first - 1);
    if (piece.isEmpty())
        return given;
    const int around = wholePage && second >= 0 ? given.size() - piece.size() - 2 : 0;
    const int times = qMax(1, qMin(1 << qMin(way & 0x1f, mostPower), (room - around) / piece.size()));
    return second < 0 ? piece.repeated(times) : given.left(first) + piece.repeated(times) + given.mid(second + 1);
}

// All of the above: a page the print may meet.
inline bool asPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    return sheetsAsPrinted(page) && elementsNestAsPrinted(tokens, page) && endTagsAsPrinted(tokens, page) &&
           textAsPrinted(tokens, page) && tablePartsAsPrinted(tokens, page) && scriptsAsPrinted(tokens, page);
}

} // namespace printedPages

#endif
