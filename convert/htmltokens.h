#ifndef KESTROW_CONVERT_HTMLTOKENS_H
#define KESTROW_CONVERT_HTMLTOKENS_H

#include <QLatin1String>
#include <QString>
#include <QVector>

#include <functional>

// HTML cut into its tokens as a browser's tokenizer cuts it: text, start
// and end tags with their attributes, comments and declarations, following
// the HTML5 tokenizer's data state and its tag, attribute, comment and
// declaration states step by step (where a tag ends, which "<" starts
// one, how quotes, "/" and "=" separate attributes, where each form of
// comment ends). A tag, comment or declaration that the input ends in is
// no token: its "<" is text, and what follows it is read on. Any input
// takes time in proportion to its length.
//
// Every token is a range of the source: nothing is copied. read() enters
// none of the states that the page around the HTML decides (the raw text
// of a script or a text area, the character data of embedded graphics):
// HTML that is filtered keeps none of those elements, so their content is
// read as ordinary text and tags. readPage() reads a whole page, whose
// scripts, styles and hidden text areas hold text that is no markup.
namespace htmlTokens
{

struct Attribute {
    int nameFrom = 0;
    int nameTo = 0;
    // The value's range without its quotes; valueFrom is -1 for an
    // attribute written without "=".
    int valueFrom = -1;
    int valueTo = -1;
    // '"' or '\'' for a quoted value, else a null character.
    QChar quote;
};

struct Token {
    enum Kind {
        Text,       // characters and character references, as written
        StartTag,
        EndTag,
        Comment,    // also the bogus comments of "<?", "<!x" and "</ x"
        Declaration, // "<!DOCTYPE ...>"
        RawText,    // the content of a script, style, text area ... (readPage)
    };
    Kind kind = Text;
    int from = 0; // the token's range in the source
    int to = 0;
    // A tag's name as written (its letters in any case).
    int nameFrom = 0;
    int nameTo = 0;
    // A comment's text as written, between its opening and its close.
    int dataFrom = 0;
    int dataTo = 0;
    bool selfClosing = false;
    // A start tag's attributes in their order, all of them: of several with
    // one name (in any case) a browser keeps the first.
    QVector<Attribute> attributes;
};

QVector<Token> read(const QString &html);

// The tokens of a whole page: as read() gives them, but the content of an
// element whose text a browser does not read as markup is one RawText
// token, up to the end tag of its element: script (with the escaped parts
// that "<!--" and "<script" open in it), style, xmp, iframe, noembed,
// noframes and noscript (raw text), title and textarea (text with
// references but no tags), and plaintext, to the end of the page.
QVector<Token> readPage(const QString &page);
// The same where only the start tags for which staysTag holds enter those
// states: a guard that makes a tag text reads what follows it as markup,
// as a browser then will.
QVector<Token> readPage(const QString &page, const std::function<bool(const Token &start)> &staysTag);

// A tag or attribute name as the tokenizer makes it: ASCII letters in
// lower case, a NUL character as U+FFFD.
QString normalName(const QStringRef &written);

// The value of the tag's first attribute of that name (in lower case), as
// written: a null string where it has none, an empty one where it is
// written without a value.
QString attributeValue(const QString &html, const Token &tag, QLatin1String name);

} // namespace htmlTokens

#endif
