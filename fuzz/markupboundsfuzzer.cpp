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
// Qt's reader reads it (the text of its document) once the text a table
// holds in none of its cells stands before the table, where a browser sets
// it, does not keep its words in their order once bounded: the bounds may
// begin a paragraph where a blank stood and let a line break inside a
// word, never lose, add or join a word, nor part one but where it runs on
// to twice the longest paragraph. A line break let inside a word (a
// zero-width space) is no part of the word; each picture is a word of its
// own, as a paragraph may begin before it. A page nesting deeper than the
// filter of CIF text lets
// any (see printedPages::nestsAsPrinted) is bounded but not read; one whose text Qt's
// reader would take minutes to read (see readInTime) is bounded, and the
// bounded page read, but not compared; one of more style sheets than the
// program's pages hold (see printedPages::sheetsAsPrinted), nesting elements of any
// kind deeper than they do (see printedPages::elementsNestAsPrinted), with an end tag
// that Qt's reader ends sooner than the bounds (see printedPages::endTagsAsPrinted),
// with a "<" in its text (see printedPages::textAsPrinted), or with a row or cell
// closed in its start tag (see printedPages::tablePartsAsPrinted), is neither
// bounded nor read.

#include "convert/htmltokens.h"
#include "convert/markupbounds.h"
#include "printedpages.h"

#include <QGuiApplication>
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
    const QString page = printedPages::pageOf(given, data[0], 20, 1 << 20, false);
    const QVector<htmlTokens::Token> tokens = htmlTokens::readPage(page);
    if (!printedPages::asPrinted(tokens, page))
        return 0;
    QStringList notes;
    const QString bounded = markupBounds::forPrint(page, &notes);
    if (bounded == page)
        return 0;
    if (!printedPages::nestsAsPrinted(tokens, page))
        return 0;
    // The print reads the bounded page: a hang there is a finding.
    const QStringList after = wordsOf(bounded);
    if (!readInTime(tokens, page))
        return 0;
    // The text a table holds in none of its cells is read where a browser
    // sets it, before the table (what the bounds do first, checked against
    // the HTML5 parser by MarkupBoundsTest), with no marker of a pasted
    // fragment, for which Qt's reader would drop the words before it.
    const QString unmarked = markupBounds::withoutFragmentMarkers(page);
    const QStringList before = wordsOf(markupBounds::withTextBeforeTables(
        unmarked, unmarked == page ? tokens : htmlTokens::readPage(unmarked)));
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
