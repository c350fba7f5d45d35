#include "trovauthors/trovdocumenthtml.h"
#include "trovauthors/trovopenformats.h"

#include "common/asciichars.h"
#include "common/cifencoding.h"
#include "common/textescape.h"
#include "common/uncodedcharacters.h"
#include "convert/htmlfragment.h"
#include "convert/htmltokens.h"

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
        for (const QChar c : qAsConst(characters)) {
            if (c == QLatin1Char('<'))
                out->append(QLatin1String("&lt;"));
            else if (c == QLatin1Char('&'))
                out->append(QLatin1String("&amp;"));
            else
                out->append(c);
        }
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
void appendCitation(QString *out, QStringView data)
{
    int from = 0;
    int to = 0;
    conditionalContent(data, &from, &to);
    out->append(QLatin1String("<!--"));
    out->append(textEscape::htmlComment(data.left(from).toString() +
                                        converterMarkup(data.mid(from, to - from).toString()) +
                                        data.mid(to).toString()));
    out->append(QLatin1String("-->"));
}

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

QString converterMarkup(const QString &html)
{
    const QVector<Token> tokens = htmlTokens::read(html);
    QString out;
    out.reserve(html.size());
    trovOpenFormats formats;
    for (const Token &token : tokens) {
        const QStringView source = range(html, token.from, token.to);
        switch (token.kind) {
        case Token::Text:
            appendTextRead(&out, source);
            break;
        case Token::RawText:
            appendText(&out, source);
            break;
        case Token::StartTag:
        case Token::EndTag: {
            const QString name = htmlTokens::normalName(html.midRef(token.nameFrom, token.nameTo - token.nameFrom));
            if (isWorkingName(name)) {
                appendText(&out, source);
            } else if (!formats.take(name, token.kind == Token::StartTag)) {
                // An end tag that closes no format, which a browser ignores.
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
                appendCitation(&out, data);
            break;
        }
        case Token::Declaration:
            break;
        }
    }
    return out;
}

} // namespace trovDocumentHtml
