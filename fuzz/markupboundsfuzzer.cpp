// libFuzzer target of the print's bounds (markupBounds::forPrint), which
// every page of the print passes before Qt's reader reads it. The first
// byte chooses how the rest, a page in UTF-8, is taken: with its high bit
// clear, as it is; with it set, as a piece repeated, the shapes the bounds
// are for being larger than a fuzzer's input (a paragraph of 200 000
// characters or 4 000 line breaks, a table of 10 000 cells): the rest is
// a beginning, a "\x01", the piece, a "\x01" and an end (or the piece
// alone, without the marks), and the page is the beginning, the piece 2^n
// times, n being the first byte's five low bits, and the end, the pieces
// together holding at most 2^20 characters.
//
// Findings: a crash, a hang, a sanitizer report; and a page whose text, as
// Qt's reader reads it (the text of its document), does not keep its words
// in their order once bounded: the bounds may begin a paragraph where a
// blank stood and let a line break inside a word, never lose, add or join
// a word, nor part one but where it runs on to twice the longest
// paragraph. A line break let inside a word (a zero-width space) is no
// part of the word; each picture is a word of its own, as a paragraph may
// begin before it. A page nesting deeper than the filter of CIF text lets
// any (see nestsAsPrinted) is bounded but not read; one whose text Qt's
// reader would take minutes to read (see readInTime) is bounded, and the
// bounded page read, but not compared; one of more style sheets than the
// program's pages hold (see sheetsAsPrinted), nesting elements of any
// kind deeper than they do (see elementsNestAsPrinted), with an end tag
// that Qt's reader ends sooner than the bounds (see endTagsAsPrinted), or
// with a "<" in its text (see textAsPrinted), is neither bounded nor read.

#include "convert/htmltokens.h"
#include "convert/markupbounds.h"

#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QGuiApplication *application = nullptr;

// The words of the page's text as its document holds it, each picture one.
QStringList wordsOf(const QString &page)
{
    QTextDocument document;
    document.setHtml(page);
    QString text = document.toPlainText();
    text.remove(QChar(0x200b));
    QStringList words;
    int from = -1;
    for (int i = 0; i <= text.size(); ++i) {
        const bool picture = i < text.size() && text.at(i) == QChar::ObjectReplacementCharacter;
        const bool blank = i == text.size() || text.at(i).isSpace() || picture;
        if (!blank && from < 0) {
            from = i;
        } else if (blank && from >= 0) {
            words.append(text.mid(from, i - from));
            from = -1;
        }
        if (picture)
            words.append(text.mid(i, 1));
    }
    return words;
}

// Whether the page could be one of the print's: the filter of CIF text
// keeps its elements of text and its tables within markupBounds' depths
// before the print's builders place it (the builders' own markup nests a
// few levels), and Qt's reader takes time in the cube of a deeper nest,
// which the print's bounds are not there to cut short. A fuzzer's page
// nesting deeper is bounded but not read.
bool nestsAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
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
bool elementsNestAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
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
    for (const htmlTokens::Token &token : tokens) {
        if (token.kind != htmlTokens::Token::StartTag && token.kind != htmlTokens::Token::EndTag)
            continue;
        const QString name = page.mid(token.nameFrom, token.nameTo - token.nameFrom).toLower();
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
bool endTagsAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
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
bool textAsPrinted(const QVector<htmlTokens::Token> &tokens, const QString &page)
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
bool sheetsAsPrinted(const QString &page)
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

// Whether Qt's reader reads the page in time to compare its words (a "<"
// in the text, which it takes in the square of their number, is left out
// before: see textAsPrinted). It takes time in the length of a paragraph
// times the tags in it, which is what the bounds cut short: a page as long
// as the program's longest, or one of few tags, is read in time, a
// megabyte of repeated pictures in one paragraph is not.
bool readInTime(const QVector<htmlTokens::Token> &tokens, const QString &page)
{
    const auto tags = std::count_if(tokens.begin(), tokens.end(),
                                    [](const htmlTokens::Token &token) { return token.kind != htmlTokens::Token::Text; });
    return page.size() <= 65536 || tags <= 1024;
}

[[noreturn]] void fail(const QString &what, const QString &page, const QString &bounded)
{
    std::fprintf(stderr, "%s\n--- page:\n%s\n--- bounded:\n%s\n", qPrintable(what), page.left(20000).toUtf8().constData(),
                 bounded.left(20000).toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);
    // Qt's reader warns of every colour or length it does not know.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The fonts are set up on first use and kept for the process: set up
    // here, their allocations are not taken for a leak of one input.
    wordsOf(QStringLiteral("<p>a <b>b</b><img src=x></p>"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QString given = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QString page = given;
    if (data[0] & 0x80) {
        const int first = given.indexOf(QChar(1));
        const int second = first < 0 ? -1 : given.indexOf(QChar(1), first + 1);
        const QString piece = second < 0 ? given : given.mid(first + 1, second - first - 1);
        if (!piece.isEmpty()) {
            const int times = qMin(1 << qMin(data[0] & 0x1f, 20), (1 << 20) / piece.size());
            page = second < 0 ? piece.repeated(times)
                              : given.left(first) + piece.repeated(times) + given.mid(second + 1);
        }
    }
    const QVector<htmlTokens::Token> tokens = htmlTokens::readPage(page);
    if (!sheetsAsPrinted(page) || !elementsNestAsPrinted(tokens, page) || !endTagsAsPrinted(tokens, page) ||
        !textAsPrinted(tokens, page))
        return 0;
    QStringList notes;
    const QString bounded = markupBounds::forPrint(page, &notes);
    if (bounded == page)
        return 0;
    if (!nestsAsPrinted(tokens, page))
        return 0;
    // The print reads the bounded page: a hang there is a finding.
    const QStringList after = wordsOf(bounded);
    if (!readInTime(tokens, page))
        return 0;
    const QStringList before = wordsOf(page);
    // A word is parted only where it runs on to twice the longest
    // paragraph (as the bounds count its characters: the parts Qt's reader
    // reads may be a little shorter).
    int b = 0;
    int a = 0;
    QString rest; // of word b, beyond the parts of it met
    while (b < before.size() && a < after.size()) {
        const QString &word = rest.isNull() ? before.at(b) : rest;
        if (word == after.at(a)) {
            ++b;
            ++a;
            rest = QString();
        } else if (after.at(a).size() >= markupBounds::paragraphCharacters && word.startsWith(after.at(a))) {
            rest = word.mid(after.at(a).size());
            ++a;
        } else {
            break;
        }
    }
    if (b < before.size() || a < after.size())
        fail(QStringLiteral("word %1 of %2 is \"%3\", bounded \"%4\" (word %5 of %6); %7")
                 .arg(b + 1)
                 .arg(before.size())
                 .arg(before.value(b).left(80), after.value(a).left(80))
                 .arg(a + 1)
                 .arg(after.size())
                 .arg(notes.join(QLatin1Char(' '))),
             given, bounded);
    return 0;
}
