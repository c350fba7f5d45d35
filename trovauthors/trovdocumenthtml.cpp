#include "trovauthors/trovdocumenthtml.h"
#include "trovauthors/trovarticleforms.h"
#include "trovauthors/trovdocumentstyles.h"
#include "trovauthors/trovopenformats.h"
#include "trovauthors/trovsymbolfont.h"

#include "common/asciichars.h"
#include "common/cifencoding.h"
#include "common/textescape.h"
#include "common/uncodedcharacters.h"
#include "convert/htmlfragment.h"
#include "convert/htmltokens.h"
#include "convert/showntext.h"

#include <QSet>
#include <QStringView>
#include <QVector>


#include <algorithm>
#include <initializer_list>

namespace trovDocumentHtml
{

namespace
{

using htmlTokens::Attribute;
using htmlTokens::Token;

struct readElement {
    const char *name;
    std::initializer_list<const char *> attributes;
    // The bibliography's content control is found by any of its attributes.
    bool anyPlainAttribute;
};

// The elements whose tags the converter's steps read, with the attributes
// they read: the paragraph class that names the article's part, the list
// and colour marks of spans, the footnotes' anchors and bodies, the
// journal's table class and the spans of cells (with the table layout the
// preview shows). The tidy drops the attributes of the inline formats.
const readElement elements[] = {
    {"p", {"class"}, false},
    {"h1", {"class"}, false},
    {"h2", {"class"}, false},
    {"h3", {"class"}, false},
    {"h4", {"class"}, false},
    {"h5", {"class"}, false},
    {"h6", {"class"}, false},
    {"pre", {"class"}, false},
    {"ul", {"class"}, false},
    {"ol", {"class"}, false},
    {"i", {}, false},
    {"b", {}, false},
    {"u", {}, false},
    {"sub", {}, false},
    {"sup", {}, false},
    {"span", {"class", "style"}, false},
    {"a", {"href", "name"}, false},
    {"div", {"id"}, false},
    {"w:sdt", {}, true},
    {"table", {"class", "border", "cellspacing", "cellpadding", "width", "align"}, false},
    {"tr", {"align", "valign"}, false},
    {"td", {"rowspan", "colspan", "width", "align", "valign"}, false},
    {"th", {"rowspan", "colspan", "width", "align", "valign"}, false},
};

// The elements a browser lays out as blocks of their own that the steps
// read only as the bounds of text standing in no paragraph (a definition
// list's term, a quotation, a caption beside its table or figure, ...):
// their tags are written bare, and the tidy deletes them inside a
// paragraph. All but a caption and a legend end a paragraph open before
// them, as a browser ends it there.
struct blockElement {
    const char *name;
    bool endsParagraph;
};

const blockElement blocks[] = {
    {"address", true}, {"article", true}, {"aside", true},    {"blockquote", true}, {"caption", false},
    {"center", true},  {"dd", true},      {"details", true},  {"dialog", true},     {"dir", true},
    {"dl", true},      {"dt", true},      {"fieldset", true}, {"figcaption", true}, {"figure", true},
    {"footer", true},  {"form", true},    {"header", true},   {"hgroup", true},     {"hr", true},
    {"legend", false}, {"listing", true}, {"main", true},     {"menu", true},       {"nav", true},
    {"search", true},  {"section", true}, {"summary", true},  {"xmp", true},
};

const blockElement *findBlock(const QString &name)
{
    const auto found = std::find_if(std::begin(blocks), std::end(blocks),
                                    [&name](const blockElement &each) { return name == QLatin1String(each.name); });
    return found == std::end(blocks) ? nullptr : found;
}

const readElement *find(const QString &name)
{
    const auto found = std::find_if(std::begin(elements), std::end(elements),
                                    [&name](const readElement &each) { return name == QLatin1String(each.name); });
    return found == std::end(elements) ? nullptr : found;
}

// The names the converter gives its own elements until its last steps.
bool isWorkingName(const QString &name)
{
    return name.startsWith(QLatin1String("trov_")) || name.startsWith(QLatin1String("xtrov_")) ||
           name.startsWith(QLatin1String("xcolor_"));
}

// Letters, digits, ":" and "_": no name of this form ends a comment or a
// tag where it stands.
bool isPlainName(QStringView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        const ushort u = c.unicode();
        return u < 128 && (c.isLetterOrNumber() || u == ':' || u == '_');
    });
}

// Whether an "&" at of the text may begin a reference: a letter follows
// it, or "#" and a digit, or "#x" and a hexadecimal digit.
bool mayBeginReference(QStringView text, int at)
{
    const QStringView next = text.mid(at + 1);
    if (!next.isEmpty() && asciiChars::isLetter(next.at(0)))
        return true;
    if (next.size() < 2 || next.at(0) != QLatin1Char('#'))
        return false;
    if (asciiChars::isDigit(next.at(1)))
        return true;
    return next.size() >= 3 && (next.at(1).unicode() | 0x20) == 'x' && asciiChars::isHexDigit(next.at(2));
}

// Text with its "<" as "&lt;", and an "&" that begins no reference (at
// the text's end too, before a tag) as "&amp;": no tag that a later step
// removes makes a reference of the text around it.
void appendText(QString *out, QStringView text)
{
    int copied = 0;
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != QLatin1Char('<') && (c != QLatin1Char('&') || mayBeginReference(text, at)))
            continue;
        out->append(text.mid(copied, at - copied));
        out->append(c == QLatin1Char('<') ? QLatin1String("&lt;") : QLatin1String("&amp;"));
        copied = at + 1;
    }
    out->append(text.mid(copied));
}

// The end of the reference that begins at at, a letter and the letters and
// digits after it, or "#" and digits, or "#x" and hexadecimal digits (its
// ";" not counted); at itself where none begins there.
int endOfReference(QStringView text, int at)
{
    if (!mayBeginReference(text, at))
        return at;
    int end = at + 1;
    if (text.at(end) != QLatin1Char('#')) {
        while (end < text.size() && text.at(end).unicode() < 128 && text.at(end).isLetterOrNumber())
            ++end;
        return end;
    }
    const bool hexadecimal = (text.at(end + 1).unicode() | 0x20) == 'x';
    end += hexadecimal ? 2 : 1;
    while (end < text.size() && (hexadecimal ? asciiChars::isHexDigit(text.at(end)) : asciiChars::isDigit(text.at(end))))
        ++end;
    return end;
}

// The number of the numeric reference from at to end (its ";" not
// counted); 0x110000, past the last code point, for any larger one.
qint64 referenceNumber(QStringView text, int at, int end)
{
    const bool hexadecimal = (text.at(at + 2).unicode() | 0x20) == 'x';
    qint64 number = 0;
    for (int i = at + (hexadecimal ? 3 : 2); i < end && number <= 0x10FFFF; ++i) {
        const ushort c = text.at(i).unicode();
        number = number * (hexadecimal ? 16 : 10) + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return qMin<qint64>(number, 0x110000);
}

// Whether a browser reads a numeric reference to the number as the
// character of that number, as the steps after this one read a reference
// with its ";": no control but the blanks (a carriage return is none), and
// none of what numberAsRead reads otherwise.
bool readAsWritten(qint64 number)
{
    return number == '\f' || (number != '\r' && uncodedCharacters::isCharacter(uint(number)));
}

// The character a browser reads for a numeric reference to the number, by
// the HTML5 rules (the parser itself wraps numbers past 32 bits): 128 to
// 159 as Windows-1252 has them (the dashes and quotes of old pages and word
// processors), 0, a surrogate and a number past U+10FFFF as U+FFFD, any
// other as the character of that number, a control or noncharacter too,
// which the article then leaves out with a note.
QString numberAsRead(qint64 number)
{
    if (number == 0 || (number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF)
        return QString(QChar::ReplacementCharacter);
    const ushort windows1252 = CifEncoding::windows1252Character(uint(number));
    const uint code = windows1252 != 0 ? windows1252 : uint(number);
    return QString::fromUcs4(&code, 1);
}

// The names written without their ";", each read by the HTML5 parser as a
// browser reads it in text: a legacy name as its character and the rest of
// the letters after it. All are read at once, each parted from the next by
// a line break, an element of no content (a reference holds no "<"); none
// where the parser read them otherwise.
QVector<QString> namesAsRead(const QVector<QStringView> &names)
{
    QByteArray fragment;
    for (const QStringView name : names)
        fragment += name.toUtf8() + "<br>";
    QVector<QString> read;
    htmlFragment::eachTopNode(fragment, [&read](const GumboNode *node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
            read.append(QString::fromUtf8(node->v.text.text));
    });
    if (read.size() != names.size())
        read.clear();
    return read;
}

// Characters read, each "<" and "&" of them as a reference: none begins a
// tag or a reference of the text.
void appendCharacters(QString *out, QStringView characters)
{
    for (const QChar c : characters) {
        if (c == QLatin1Char('<'))
            out->append(QLatin1String("&lt;"));
        else if (c == QLatin1Char('&'))
            out->append(QLatin1String("&amp;"));
        else
            out->append(c);
    }
}

// What the notes say of the characters of the Symbol font's text that its
// table names none for, which the article holds as written.
QString unnamedSymbolsNote(const QList<uint> &codes)
{
    return QStringLiteral("Text in the Symbol font holds %1 character%2 that the font's table names none for, kept "
                          "as written: %3.")
        .arg(codes.size())
        .arg(codes.size() == 1 ? QString() : QStringLiteral("s"))
        .arg(trovArticleForms::namedCharacters(codes));
}

// Text as appendText writes it, with each reference that a browser reads
// without its ";" as the characters it reads (its "<" and "&" as
// references): the steps after this one read a reference only with its ";",
// and would leave "&ltK" as written, which a browser shows as "<K". A name
// followed by a ";" is read so only where the ";" is not its own ("&ltK;"
// is "<K;", as "&ltK" and ";"), a numeric reference with its ";" only
// where a browser reads it otherwise than as its number's character
// (readAsWritten); a name that the parser leaves as written stays so.
void appendTextRead(QString *out, QStringView text)
{
    struct reference {
        int from;
        int to;      // a name's ";" not counted
        bool closed; // a name a ";" follows
        bool numeric;
        QString characters; // what a browser reads, for a numeric one
    };
    QVector<reference> found;
    QVector<QStringView> names;
    for (int at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        const int end = endOfReference(text, at);
        if (end == at)
            continue;
        const bool closed = end < text.size() && text.at(end) == QLatin1Char(';');
        if (text.at(at + 1) == QLatin1Char('#')) {
            const qint64 number = referenceNumber(text, at, end);
            if (closed && readAsWritten(number))
                continue;
            // Its ";" is its own.
            found.append({at, end + (closed ? 1 : 0), false, true, numberAsRead(number)});
        } else {
            found.append({at, end, closed, false, QString()});
            names.append(text.mid(at, end - at));
        }
        at = end - 1;
    }
    if (found.isEmpty()) {
        appendText(out, text);
        return;
    }
    const int nameCount = names.size();
    for (const reference &each : qAsConst(found))
        if (each.closed)
            names.append(text.mid(each.from, each.to - each.from + 1));
    const QVector<QString> read = names.isEmpty() ? QVector<QString>() : namesAsRead(names);
    int copied = 0;
    int nextName = 0;
    int nextClosed = nameCount;
    for (const reference &each : qAsConst(found)) {
        QString characters = each.characters;
        int to = each.to;
        if (!each.numeric) {
            const int name = nextName++;
            const int closedAt = each.closed ? nextClosed++ : -1;
            if (read.isEmpty() || read.at(name) == names.at(name))
                continue;
            characters = read.at(name);
            if (each.closed) {
                // The name read whole with its ";" stays for the steps after.
                if (read.at(closedAt) != characters + QLatin1Char(';'))
                    continue;
                characters += QLatin1Char(';');
                ++to;
            }
        }
        appendText(out, text.mid(copied, each.from - copied));
        appendCharacters(out, characters);
        copied = to;
    }
    appendText(out, text.mid(copied));
}

// A value as the steps' patterns read it, as the tokenizer did: always in
// double quotes, whatever quotes the document gave it (the span patterns
// need a quote after the digits), with its angle brackets and double quotes
// as references, and each numeric reference, with or without its ";", that
// a browser reads otherwise than as its number's character (readAsWritten)
// as the character it reads, as in text.
void appendValue(QString *out, QStringView value)
{
    out->append(QLatin1Char('"'));
    for (int at = 0; at < value.size(); ++at) {
        const QChar c = value.at(at);
        const int end = c == QLatin1Char('&') ? endOfReference(value, at) : at;
        if (end > at && value.at(at + 1) == QLatin1Char('#')) {
            const qint64 number = referenceNumber(value, at, end);
            if (!readAsWritten(number)) {
                // Never a quote or a bracket.
                out->append(numberAsRead(number));
                at = end < value.size() && value.at(end) == QLatin1Char(';') ? end : end - 1;
                continue;
            }
        }
        if (c == QLatin1Char('"'))
            out->append(QLatin1String("&quot;"));
        else if (c == QLatin1Char('<'))
            out->append(QLatin1String("&lt;"));
        else if (c == QLatin1Char('>'))
            out->append(QLatin1String("&gt;"));
        else
            out->append(c);
    }
    out->append(QLatin1Char('"'));
}

QStringView range(const QString &html, int from, int to)
{
    return QStringView(html).mid(from, to - from);
}

void appendStartTag(QString *out, const QString &html, const Token &tag, const readElement &element)
{
    // The names as a browser reads them, in lower case, as the steps read
    // them (those of the bibliography's control as written).
    out->append(QLatin1Char('<'));
    out->append(QLatin1String(element.name));
    QSet<QString> seen;
    for (const Attribute &attribute : tag.attributes) {
        const QStringView written = range(html, attribute.nameFrom, attribute.nameTo);
        const QString name =
            htmlTokens::normalName(html.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom));
        // Of two with one name a browser keeps the first.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const bool read = element.anyPlainAttribute
                              ? isPlainName(written)
                              : std::any_of(element.attributes.begin(), element.attributes.end(),
                                            [&name](const char *each) { return name == QLatin1String(each); });
        if (!read)
            continue;
        out->append(QLatin1Char(' '));
        out->append(element.anyPlainAttribute ? written : QStringView(name));
        if (attribute.valueFrom >= 0) {
            out->append(QLatin1Char('='));
            appendValue(out, range(html, attribute.valueFrom, attribute.valueTo));
        }
    }
    out->append(QLatin1Char('>'));
}

// A comment of the reference manager's citation, which the word processor
// writes as a conditional comment: its condition and end as written, what
// stands between read as the document is, and the whole written as a
// comment's text (textEscape::htmlComment), so that no "--" that a dropped
// tag brought before a ">" ends it early.
void appendCitation(QString *out, QStringView data, QStringList *notes)
{
    int from = 0;
    int to = 0;
    conditionalContent(data, &from, &to);
    out->append(QLatin1String("<!--"));
    out->append(textEscape::htmlComment(data.left(from).toString() +
                                        converterMarkup(data.mid(from, to - from).toString(), notes) +
                                        data.mid(to).toString()));
    out->append(QLatin1String("-->"));
}

// Where the writing stands among the paragraphs, so that a word of the
// document stays a word and a paragraph ends where a browser ends it.
// A list item's end, a line break and the bounds of a block (in a list or a
// heading, say) part the text before them from the text after them with a
// blank, unless one stands already: the tidy deletes their tags without
// one. The blank is owed until more text is written, and forgiven where the
// converter's paragraph ends (outside tables: a journal table's cell keeps
// no paragraphs), so that no paragraph begins or ends with it.
class paragraphWriting
{
public:
    // Text, from the reading of the token given.
    void text(QString *out, QStringView source, void (*append)(QString *, QStringView))
    {
        const bool blanks = std::all_of(source.begin(), source.end(), [](QChar c) { return c.isSpace(); });
        if (owed && written && !source.isEmpty() && !source.front().isSpace() && !out->isEmpty() &&
            !out->back().isSpace())
            out->append(QLatin1Char(' '));
        owed = false;
        written = written || !blanks;
        append(out, source);
    }

    // Before a tag of the element named is written (or left out): the
    // paragraph end that a browser makes before a block, written.
    void tag(QString *out, const QString &name, bool start)
    {
        static const QSet<QString> paragraphs{"p", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "ul", "ol"};
        static const QSet<QString> structure{"table", "tr", "td", "th"};
        const blockElement *block = findBlock(name);
        const bool bound = block || name == QLatin1String("div");
        if (bound || name == QLatin1String("br") || name == QLatin1String("li"))
            owed = true;
        // (A browser reads the structure of a table only inside one.)
        if (name == QLatin1String("table") && start) {
            levels.append(level());
            ended();
            return;
        }
        if (structure.contains(name)) {
            if (!inTable())
                return;
            if (name == QLatin1String("table"))
                levels.removeLast();
            else
                levels.last() = level();
            ended();
            return;
        }
        const bool paragraph = paragraphs.contains(name);
        if (start && !paragraph && levels.last().paragraphOpen &&
            (name == QLatin1String("div") || name == QLatin1String("li") || (block && block->endsParagraph))) {
            out->append(QLatin1String("</p>"));
            levels.last() = level();
            endedOutsideTables();
        }
        if (paragraph) {
            levels.last() = level{start && name == QLatin1String("p"), start};
            endedOutsideTables();
        } else if (bound && !levels.last().inParagraph) {
            // A run of text that stands in no paragraph ends there.
            endedOutsideTables();
        }
    }

    // Where an element that a style lays out as a block begins or ends:
    // it parts the words on either side as a list item's end does.
    void part() { owed = true; }

    bool inTable() const { return levels.size() > 1; }

private:
    void ended()
    {
        written = false;
        owed = false;
    }

    void endedOutsideTables()
    {
        if (!inTable())
            ended();
    }

    // For the page and for each table open in it (each cell anew).
    struct level {
        bool paragraphOpen = false; // a "p"
        bool inParagraph = false;   // of the converter's: the last paragraph tag a start
    };
    QVector<level> levels{level()};
    bool written = false; // text of the converter's paragraph written
    bool owed = false;    // a blank owed before more text
};

} // namespace

void conditionalContent(QStringView data, int *from, int *to)
{
    *from = 0;
    *to = data.size();
    if (data.startsWith(QLatin1String("[if"))) {
        const int close = data.indexOf(QLatin1String("]>"));
        const QStringView condition = data.left(qMax(close, 0));
        if (close > 0 && !condition.contains(QLatin1Char('<')) && !condition.contains(QLatin1Char('>')))
            *from = close + 2;
    }
    static const QLatin1String end("<![endif]");
    if (data.endsWith(end) && *to - end.size() >= *from)
        *to -= end.size();
}

bool isBlock(const QString &name)
{
    return name == QLatin1String("div") || name == QLatin1String("w:sdt") || findBlock(name);
}

QString converterMarkup(const QString &html)
{
    return converterMarkup(html, nullptr);
}

QString converterMarkup(const QString &html, QStringList *notes)
{
    // The text of a script, a style and a title is no text of the page:
    // only theirs is read as a browser reads it, the rest as markup.
    static const QSet<QString> hidden{"script", "style", "title"};
    const QVector<Token> tokens = htmlTokens::readPage(html, [&html](const Token &start) {
        return hidden.contains(htmlTokens::normalName(html.midRef(start.nameFrom, start.nameTo - start.nameFrom)));
    });
    const trovDocumentStyles styles(html, tokens);
    QList<uint> unnamed; // of the Symbol font's text
    QString out;
    out.reserve(html.size());
    trovOpenFormats formats;
    paragraphWriting writing;
    for (const Token &token : tokens) {
        const QStringView source = range(html, token.from, token.to);
        switch (token.kind) {
        case Token::Text:
            if (styles.inSymbolFont(token.from, token.to)) {
                // The characters the font shows, every one of them as
                // text: none begins a reference or a tag.
                const QString shown = trovSymbolFont::read(shownText::of(source.toString()), &unnamed);
                writing.text(&out, shown, appendCharacters);
            } else {
                writing.text(&out, source, appendTextRead);
            }
            break;
        case Token::RawText: // a script's, a style's or a title's
            break;
        case Token::StartTag:
        case Token::EndTag: {
            const QString name = htmlTokens::normalName(html.midRef(token.nameFrom, token.nameTo - token.nameFrom));
            const bool start = token.kind == Token::StartTag;
            if (isWorkingName(name)) {
                writing.text(&out, source, appendText);
                break;
            }
            // An end tag that closes no format, which a browser ignores.
            if (!formats.take(name, start))
                break;
            if (styles.boundsBlock(token.from))
                writing.part();
            writing.tag(&out, name, start);
            const blockElement *block = findBlock(name);
            // A caption outside a table is no element for a browser.
            if (block && (name != QLatin1String("caption") || writing.inTable())) {
                out.append(start ? QLatin1String("<") : QLatin1String("</"));
                out.append(QLatin1String(block->name));
                out.append(QLatin1Char('>'));
            } else if (const readElement *element = find(name)) {
                if (token.kind == Token::StartTag) {
                    appendStartTag(&out, html, token, *element);
                } else {
                    out.append(QLatin1String("</"));
                    out.append(QLatin1String(element->name));
                    out.append(QLatin1Char('>'));
                }
            }
            break;
        }
        case Token::Comment: {
            const QStringView data = range(html, token.dataFrom, token.dataTo);
            if (source.startsWith(QLatin1String("<!--")) && data.contains(QLatin1String("EndNote&gt;&lt;Cite")))
                appendCitation(&out, data, notes);
            break;
        }
        case Token::Declaration:
            break;
        }
    }
    if (notes && !unnamed.isEmpty())
        notes->append(unnamedSymbolsNote(unnamed));
    return out;
}

} // namespace trovDocumentHtml
