#include "convert/htmltokens.h"

#include <QPair>

#include <climits>

namespace
{

using htmlTokens::Attribute;
using htmlTokens::Token;

// The white space that separates the parts of a tag; a carriage return is
// one too, since a browser reads every line break as a line feed first.
bool isSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode() | 0x20;
    return u >= 'a' && u <= 'z';
}

// The tokenizer's reading of what follows a "<" at html[at]. A tag,
// comment or declaration that the input ends in is no token: its "<" is
// text, and reading goes on behind it, as a filter must where HTML stands
// inside more of a page. So that a text of many such "<" still takes time
// in proportion to its length, what each reading that ran into the end of
// the input passed through is remembered: a later reading that comes to a
// place it passed, in the same state, would run into the end as well.
class markupReader
{
public:
    explicit markupReader(const QString &html) : s(html), n(html.size()) {}

    // The token that begins with the "<" at at, or false where that "<"
    // is a character of the text.
    bool read(int at, Token *token)
    {
        *token = Token();
        token->from = at;
        if (at + 1 >= n)
            return false;
        const QChar next = s.at(at + 1);
        if (isAsciiLetter(next))
            return tag(at + 1, Token::StartTag, token);
        if (next == QLatin1Char('/')) {
            if (at + 2 >= n)
                return false;
            if (isAsciiLetter(s.at(at + 2)))
                return tag(at + 2, Token::EndTag, token);
            if (s.at(at + 2) == QLatin1Char('>'))
                return false; // "</>" is dropped by a browser; it stays text here
            return bogusComment(at + 2, token);
        }
        if (next == QLatin1Char('?'))
            return bogusComment(at + 1, token);
        if (next == QLatin1Char('!'))
            return declaration(at + 2, token);
        return false;
    }

private:
    // The states of a tag, one bit each.
    enum State : quint16 {
        TagName = 1 << 0,
        BeforeAttributeName = 1 << 1,
        AttributeName = 1 << 2,
        AfterAttributeName = 1 << 3,
        BeforeValue = 1 << 4,
        DoubleQuoted = 1 << 5,
        SingleQuoted = 1 << 6,
        Unquoted = 1 << 7,
        AfterQuotedValue = 1 << 8,
        SelfClosing = 1 << 9,
    };

    bool finished(Token *token, int end)
    {
        token->to = end;
        return true;
    }

    // A reading of a tag that ran into the end of the input: the states it
    // passed through at each place are remembered.
    bool endless()
    {
        if (!recording)
            return false;
        if (endlessStates.isEmpty())
            endlessStates.fill(0, n + 1);
        for (const auto &step : qAsConst(path))
            endlessStates[step.first] |= step.second;
        return false;
    }

    // A start or end tag whose name begins at k. The places and states of
    // a reading are recorded only where it ran into the end of the input:
    // it is then read once more, recording, which costs no more than the
    // first reading did.
    bool tag(int k, Token::Kind kind, Token *token)
    {
        recording = false;
        if (tagFrom(k, kind, token))
            return true;
        recording = true;
        *token = Token();
        token->from = nameStart(k, kind);
        return tagFrom(k, kind, token);
    }

    // Where the tag whose name begins at k begins: its "<".
    static int nameStart(int k, Token::Kind kind) { return kind == Token::EndTag ? k - 2 : k - 1; }

    bool tagFrom(int k, Token::Kind kind, Token *token)
    {
        token->kind = kind;
        token->nameFrom = k;
        path.clear();
        Attribute attribute;
        const auto add = [&] {
            // An end tag's attributes mean nothing.
            if (kind == Token::StartTag)
                token->attributes.append(attribute);
        };
        State state = TagName;
        for (;;) {
            if (k >= n || (!endlessStates.isEmpty() && (endlessStates.at(k) & state)))
                return endless();
            if (recording)
                path.append(qMakePair(k, quint16(state)));
            const QChar c = s.at(k);
            switch (state) {
            case TagName:
                if (isSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>')) {
                    token->nameTo = k;
                    state = BeforeAttributeName; // "/" and ">" are read there
                    continue;
                }
                ++k;
                break;
            case BeforeAttributeName:
                if (isSpace(c)) {
                    ++k;
                } else if (c == QLatin1Char('/')) {
                    state = SelfClosing;
                    ++k;
                } else if (c == QLatin1Char('>')) {
                    return finished(token, k + 1);
                } else { // a "=" that begins a name belongs to it
                    attribute = Attribute();
                    attribute.nameFrom = k++;
                    state = AttributeName;
                }
                break;
            case AttributeName:
                if (isSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
                    attribute.nameTo = k;
                    state = AfterAttributeName;
                    continue;
                }
                ++k;
                break;
            case AfterAttributeName:
                if (isSpace(c)) {
                    ++k;
                } else if (c == QLatin1Char('=')) {
                    state = BeforeValue;
                    ++k;
                } else { // no value: "/", ">" or the next name follow
                    add();
                    state = BeforeAttributeName;
                }
                break;
            case BeforeValue:
                if (isSpace(c)) {
                    ++k;
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    attribute.quote = c;
                    attribute.valueFrom = ++k;
                    state = c == QLatin1Char('"') ? DoubleQuoted : SingleQuoted;
                } else if (c == QLatin1Char('>')) { // "name=" and nothing: an empty value
                    attribute.valueFrom = attribute.valueTo = k;
                    add();
                    return finished(token, k + 1);
                } else {
                    attribute.valueFrom = k;
                    state = Unquoted;
                }
                break;
            case DoubleQuoted:
            case SingleQuoted: {
                // No quote of its kind follows a value without its end, so
                // no later reading enters such a value inside this one.
                const int close = s.indexOf(attribute.quote, k);
                if (close < 0)
                    return endless();
                attribute.valueTo = close;
                add();
                k = close + 1;
                state = AfterQuotedValue;
                break;
            }
            case Unquoted:
                if (isSpace(c) || c == QLatin1Char('>')) {
                    attribute.valueTo = k;
                    add();
                    state = BeforeAttributeName;
                    continue;
                }
                ++k;
                break;
            case AfterQuotedValue:
                // Anything but a blank, "/" or ">" begins the next attribute.
                state = BeforeAttributeName;
                break;
            case SelfClosing:
                if (c == QLatin1Char('>')) {
                    token->selfClosing = true;
                    return finished(token, k + 1);
                }
                state = BeforeAttributeName; // a stray "/" separates attributes
                break;
            }
        }
    }

    // The ">" that ends a bogus comment or a declaration, at or behind
    // from; -1 without one.
    int greaterThan(int from)
    {
        if (from >= noGreaterThanFrom)
            return -1;
        const int close = s.indexOf(QLatin1Char('>'), from);
        if (close < 0)
            noGreaterThanFrom = from;
        return close;
    }

    // A comment of the forms a browser takes for one: "<?...>", "<!...>"
    // and "</ ...>", up to the first ">"; its text begins at from.
    bool bogusComment(int from, Token *token)
    {
        token->kind = Token::Comment;
        const int close = greaterThan(from);
        if (close < 0)
            return false;
        token->dataFrom = from;
        token->dataTo = close;
        return finished(token, close + 1);
    }

    // What follows "<!" at from: a comment, a document type, or a bogus
    // comment.
    bool declaration(int from, Token *token)
    {
        if (s.midRef(from).startsWith(QLatin1String("--")))
            return comment(from + 2, token);
        if (s.midRef(from).startsWith(QLatin1String("DOCTYPE"), Qt::CaseInsensitive)) {
            // Every state of a document type ends at its first ">".
            token->kind = Token::Declaration;
            const int close = greaterThan(from);
            return close >= 0 && finished(token, close + 1);
        }
        return bogusComment(from, token);
    }

    // A comment whose text may begin at i, behind "<!--". It ends at "-->",
    // at "--!>", at "->" or ">" right at its start, and where "--" is
    // followed by more dashes, at the ">" behind them; "<!--" inside
    // changes none of these.
    bool comment(int i, Token *token)
    {
        token->kind = Token::Comment;
        token->dataFrom = i;
        if (i < n && s.at(i) == QLatin1Char('>')) {
            token->dataTo = i;
            return finished(token, i + 1);
        }
        if (i + 1 < n && s.at(i) == QLatin1Char('-') && s.at(i + 1) == QLatin1Char('>')) {
            token->dataTo = i;
            return finished(token, i + 2);
        }
        if (i >= noCommentEndFrom)
            return false;
        for (int j = s.indexOf(QLatin1String("--"), i); j >= 0; j = s.indexOf(QLatin1String("--"), j + 1)) {
            if (j + 2 < n && s.at(j + 2) == QLatin1Char('>')) {
                token->dataTo = j;
                return finished(token, j + 3);
            }
            if (j + 3 < n && s.at(j + 2) == QLatin1Char('!') && s.at(j + 3) == QLatin1Char('>')) {
                token->dataTo = j;
                return finished(token, j + 4);
            }
        }
        noCommentEndFrom = i;
        return false;
    }

    const QString &s;
    const int n;
    // The places and states of the reading of a tag under way, and those
    // of the readings that ran into the end of the input.
    QVector<QPair<int, quint16>> path;
    bool recording = false;
    QVector<quint16> endlessStates;
    // Where no comment ends and no ">" stands any more from on.
    int noCommentEndFrom = INT_MAX;
    int noGreaterThanFrom = INT_MAX;
};

// What a start tag of the name opens, read as a browser reads a page.
enum class Content { Markup, RawText, Script, Plaintext };

Content contentOf(const QString &name)
{
    static const char *const rawText[] = {"style",    "xmp",     "iframe", "noembed",
                                          "noframes", "noscript", "title",  "textarea"};
    if (name == QLatin1String("script"))
        return Content::Script;
    if (name == QLatin1String("plaintext"))
        return Content::Plaintext;
    for (const char *each : rawText) {
        if (name == QLatin1String(each))
            return Content::RawText;
    }
    return Content::Markup;
}

// Whether the letters at html[at] are the name, in any case, followed by
// white space, "/" or ">": the end of an appropriate end tag's name, or
// of the "script" that opens and closes a script's double-escaped part.
bool namedHere(const QString &html, int at, QLatin1String name)
{
    if (at + name.size() >= html.size())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        if ((html.at(at + i).unicode() | 0x20) != name.at(i).unicode())
            return false;
    }
    const QChar after = html.at(at + name.size());
    return isSpace(after) || after == QLatin1Char('/') || after == QLatin1Char('>');
}

// Where raw text or a text area's text that begins at from ends: at the
// "<" of its element's end tag, or the end of the page.
int rawTextEnd(const QString &html, int from, const QString &name)
{
    const QByteArray bytes = name.toLatin1(); // held while the name is compared
    const QLatin1String latin(bytes);
    for (int at = html.indexOf(QLatin1String("</"), from); at >= 0; at = html.indexOf(QLatin1String("</"), at + 1)) {
        if (namedHere(html, at + 2, latin))
            return at;
    }
    return html.size();
}

// Where the text of a script that begins at from ends, following the
// tokenizer's script states: "<!--" begins an escaped part, which "-->"
// ends; inside it "<script" begins a double-escaped part, which
// "</script" ends again, and where "</script" does not end the script.
int scriptEnd(const QString &html, int from)
{
    const QLatin1String script("script");
    const int n = html.size();
    enum { Data, Escaped, DoubleEscaped } state = Data;
    int dashes = 0;
    for (int k = from; k < n;) {
        if (state == Data) {
            k = html.indexOf(QLatin1Char('<'), k);
            if (k < 0)
                return n;
            if (k + 1 < n && html.at(k + 1) == QLatin1Char('/') && namedHere(html, k + 2, script))
                return k;
            if (html.midRef(k, 4) == QLatin1String("<!--")) {
                state = Escaped;
                dashes = 2; // "<!-->" ends the part it begins
                k += 4;
            } else {
                ++k;
            }
            continue;
        }
        const QChar c = html.at(k);
        if (c == QLatin1Char('-')) {
            ++dashes;
            ++k;
            continue;
        }
        if (c == QLatin1Char('>') && dashes >= 2) {
            state = Data;
        } else if (c == QLatin1Char('<')) {
            const bool end = k + 1 < n && html.at(k + 1) == QLatin1Char('/');
            if (state == Escaped && end && namedHere(html, k + 2, script))
                return k;
            if (state == Escaped && !end && namedHere(html, k + 1, script)) {
                state = DoubleEscaped;
                k += 1 + script.size();
                dashes = 0;
                continue;
            }
            if (state == DoubleEscaped && end && namedHere(html, k + 2, script)) {
                state = Escaped;
                k += 2 + script.size();
                dashes = 0;
                continue;
            }
        }
        dashes = 0;
        ++k;
    }
    return n;
}

QVector<Token> tokens(const QString &html, bool wholePage, const std::function<bool(const Token &)> &staysTag = {})
{
    QVector<Token> tokens;
    markupReader reader(html);
    const int n = html.size();
    int textFrom = 0;
    const auto text = [&](int to, Token::Kind kind) {
        if (to <= textFrom)
            return;
        Token piece;
        piece.kind = kind;
        piece.from = textFrom;
        piece.to = to;
        tokens.append(piece);
    };
    Token token;
    for (int at = html.indexOf(QLatin1Char('<')); at >= 0 && at < n; at = html.indexOf(QLatin1Char('<'), at)) {
        if (!reader.read(at, &token)) {
            ++at;
            continue;
        }
        text(at, Token::Text);
        tokens.append(token);
        textFrom = at = token.to;
        if (!wholePage || token.kind != Token::StartTag)
            continue;
        const QString name = htmlTokens::normalName(html.midRef(token.nameFrom, token.nameTo - token.nameFrom));
        const Content content = contentOf(name);
        if (content == Content::Markup || (staysTag && !staysTag(token)))
            continue;
        at = content == Content::Script      ? scriptEnd(html, at)
             : content == Content::Plaintext ? n
                                             : rawTextEnd(html, at, name);
        text(at, Token::RawText);
        textFrom = at;
    }
    text(n, Token::Text);
    return tokens;
}

} // namespace

namespace htmlTokens
{

QString normalName(const QStringRef &written)
{
    QString name = written.toString();
    for (QChar &c : name) {
        const ushort u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            c = QChar(ushort(u | 0x20));
        else if (u == 0)
            c = QChar::ReplacementCharacter;
    }
    return name;
}

QString attributeValue(const QString &html, const Token &tag, QLatin1String name)
{
    for (const Attribute &each : tag.attributes) {
        // (a name of another length is another name: nothing to copy)
        if (each.nameTo - each.nameFrom == name.size() &&
            normalName(html.midRef(each.nameFrom, each.nameTo - each.nameFrom)) == name)
            return each.valueFrom < 0 ? QString(QLatin1String("")) : html.mid(each.valueFrom, each.valueTo - each.valueFrom);
    }
    return QString();
}

QVector<Token> read(const QString &html)
{
    return tokens(html, false);
}

QVector<Token> readPage(const QString &page)
{
    return tokens(page, true);
}

QVector<Token> readPage(const QString &page, const std::function<bool(const Token &)> &staysTag)
{
    return tokens(page, true, staysTag);
}

} // namespace htmlTokens
