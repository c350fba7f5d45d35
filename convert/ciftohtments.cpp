#include "convert/ciftohtm.h"

#include "convert/htmsymboltable.h"
#include "convert/htmltokens.h"
#include "convert/safehtml.h"
#include "convert/textsearch.h"
#include "convert/writtentext.h"

#include "common/qtpattern.h"
#include "common/textescape.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace {

const QString cursorMarker(QChar(0x2323));

// Every match replaced, left to right, by what make returns for it; the
// search goes on behind the match. Unlike QString's own replacement, the
// replacement text is taken literally, folder paths included.
template <typename Make> QString replaceMatches(const QString &text, const QString &pattern, Make make)
{
    QRegularExpressionMatchIterator matches = qtPattern::matches(qtPattern::compiled(pattern), text);
    if (!matches.hasNext())
        return text;
    QString out;
    out.reserve(text.size() + 64);
    int copied = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out.append(text.midRef(copied, match.capturedStart() - copied));
        out.append(make(match));
        copied = match.capturedEnd();
    }
    out.append(text.midRef(copied));
    return out;
}

// "\N" in the template stands for group N; the rest is literal.
QString replacePattern(const QString &text, const QString &pattern, const QString &templ)
{
    return replaceMatches(text, pattern, [&templ](const QRegularExpressionMatch &match) {
        QString filled;
        for (int i = 0; i < templ.size(); ++i) {
            if (templ.at(i) == QLatin1Char('\\') && i + 1 < templ.size() && templ.at(i + 1).isDigit())
                filled += match.captured(templ.at(++i).digitValue());
            else
                filled += templ.at(i);
        }
        return filled;
    });
}

struct Literal {
    const char *search;
    const char *replacement;
};

// What follows the escaped "<" of a text, up to three characters. The
// admission steps only take escaped "<" away, writing "<" or "&le;" in
// their place, and no step looks for an escaped "<" followed by those: the
// starts found before the first step serve every step, and a step whose tag
// start is not among them has nothing to do.
class EscapedTagStarts
{
public:
    // places: where "&lt;" stands in the text.
    EscapedTagStarts(const QString &text, const QVector<int> &places)
    {
        quint64 last = ~quint64(0); // no key: a key holds at most three characters
        for (const int at : places) {
            const int available = std::min(3, text.size() - at - 4);
            const quint64 longest = key(text.constData() + at + 4, available);
            // Most tags repeat the one before: the same start adds nothing.
            if (longest == last)
                continue;
            last = longest;
            for (int length = 1; length <= available; ++length)
                starts.insert(key(text.constData() + at + 4, length));
            if (available == 0)
                starts.insert(key(nullptr, 0));
        }
    }

    bool has(const QString &start) const { return starts.contains(key(start.constData(), std::min(3, start.size()))); }

private:
    // Up to three characters and their number, as one number.
    static quint64 key(const QChar *start, int length)
    {
        quint64 key = quint64(length) << 48;
        for (int i = 0; i < length; ++i)
            key |= quint64(start[i].unicode()) << (16 * i);
        return key;
    }

    QSet<quint64> starts;
};

// A row of a table as strings, with the tag start that an admission row
// (one that begins with an escaped "<") needs in the text.
struct Row {
    QString search;
    QString replacement;
    bool admission;
    QString tagStart;
    bool joinable; // see joinable() below
};

// Whether the row can share one walk over the escaped "<" of a text with
// the admission rows next to it, with the result of applying them one after
// the other. It can where its search text holds "&" and "<" only in the
// "&lt;" it begins with, and its replacement is not empty, begins with "<"
// or "&" and holds no other "&" (nor begins with "&lt;"). Then two matches
// of such rows never overlap unless they begin at the same "&lt;", where the
// earlier row takes it; a replacement, which begins with a character no
// search text holds after its start, never becomes part of a later row's
// match, nor can one begin inside it; and the text of a match that no
// earlier row touched stands unchanged when the later row comes to it.
bool joinable(const QString &search, const QString &replacement)
{
    const QLatin1String escaped("&lt;");
    if (!search.startsWith(escaped) || search.size() <= escaped.size() || replacement.isEmpty())
        return false;
    const QStringRef rest = search.midRef(1);
    if (rest.contains(QLatin1Char('&')) || rest.contains(QLatin1Char('<')))
        return false;
    if (replacement.at(0) == QLatin1Char('<'))
        return !replacement.contains(QLatin1Char('&'));
    return replacement.at(0) == QLatin1Char('&') && replacement.size() >= escaped.size() &&
           !replacement.startsWith(escaped) && replacement.indexOf(QLatin1Char('&'), 1) < 0;
}

// The rows of a table as strings, made once per thread: a short value
// would otherwise spend most of its conversion making them.
const QVector<Row> &tableRows(const Literal *steps, int count)
{
    thread_local QHash<const Literal *, QVector<Row>> tables;
    auto table = tables.find(steps);
    if (table == tables.end()) {
        const QLatin1String escaped("&lt;");
        QVector<Row> rows;
        for (int i = 0; i < count; ++i) {
            const QString search = QString::fromUtf8(steps[i].search);
            const bool admission = search.startsWith(escaped);
            const QString replacement = QString::fromUtf8(steps[i].replacement);
            rows.append({search, replacement, admission, admission ? search.mid(escaped.size()) : QString(),
                         joinable(search, replacement)});
        }
        table = tables.insert(steps, rows);
    }
    return *table;
}

// A text with the places of its escaped "<" ("&lt;"), found once and kept
// up to date by the admission steps, which know what they change: each
// takes escaped "<" away or leaves them, and writes none (see joinable()).
// Any other step leaves the places to be found again.
class EscapedText
{
public:
    explicit EscapedText(const QString &text) : text(text) {}

    const QVector<int> &places()
    {
        if (stale) {
            found.clear();
            for (int at = textSearch::find(text, u"&lt;"); at >= 0; at = textSearch::find(text, u"&lt;", at + 4))
                found.append(at);
            stale = false;
        }
        return found;
    }
    void changed() { stale = true; }
    void update(const QString &newText, const QVector<int> &newPlaces)
    {
        text = newText;
        found = newPlaces;
        stale = false;
    }

    QString text;

private:
    QVector<int> found;
    bool stale = true;
};

// The joinable rows applied in one walk over the escaped "<" of the text:
// at each, the first row whose search text stands there. No search text
// holds an "&" behind its start, so no escaped "<" lies inside a match.
void replaceJoined(EscapedText &escaped, const QVector<const Row *> &rows)
{
    const QString &text = escaped.text;
    const QStringView view(text);
    QString out;
    QVector<int> kept;
    int copied = 0;
    for (const int at : escaped.places()) {
        const Row *hit = nullptr;
        if (at + 4 < text.size()) {
            const QChar next = text.at(at + 4);
            for (const Row *row : rows) {
                if (row->search.at(4) == next && view.mid(at).startsWith(row->search)) {
                    hit = row;
                    break;
                }
            }
        }
        if (!hit) {
            kept.append(at - copied + out.size());
            continue;
        }
        if (copied == 0)
            out.reserve(text.size());
        out.append(text.constData() + copied, at - copied);
        out.append(hit->replacement);
        copied = at + hit->search.size();
    }
    if (copied == 0)
        return;
    out.append(text.constData() + copied, text.size() - copied);
    escaped.update(out, kept);
}

QString replaceLiterals(QString text, const Literal *steps, int count)
{
    for (const Row &row : tableRows(steps, count))
        textSearch::replaceAll(text, row.search, row.replacement);
    return text;
}

// The rows of an admission table; a row whose tag start the text lacks has
// nothing to do.
void replaceLiterals(EscapedText &escaped, const Literal *steps, int count, const EscapedTagStarts &starts)
{
    QVector<const Row *> joined;
    const auto flush = [&] {
        if (!joined.isEmpty())
            replaceJoined(escaped, joined);
        joined.clear();
    };
    for (const Row &row : tableRows(steps, count)) {
        if (row.admission && !starts.has(row.tagStart))
            continue;
        if (row.joinable) {
            joined.append(&row);
            continue;
        }
        flush();
        textSearch::replaceAll(escaped.text, row.search, row.replacement);
        escaped.changed();
    }
    flush();
}

template <int N> QString replaceLiterals(const QString &text, const Literal (&steps)[N])
{
    return replaceLiterals(text, steps, N);
}

template <int N> void replaceLiterals(EscapedText &escaped, const Literal (&steps)[N], const EscapedTagStarts &starts)
{
    replaceLiterals(escaped, steps, N, starts);
}

// Every "<" written as "&lt;", as QString::replace writes it, in one copy.
QString escapeLessThan(const QString &text)
{
    int at = text.indexOf(QLatin1Char('<'));
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int copied = 0;
    for (; at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        out.append(text.constData() + copied, at - copied);
        out.append(QLatin1String("&lt;"));
        copied = at + 1;
    }
    out.append(text.constData() + copied, text.size() - copied);
    return out;
}

// Numeric references first, so the character stages find a reference
// written with leading zeros; then every "<" is escaped. Each expression
// runs only where its literal start stands in the text.
QString normaliseReferences(QString text)
{
    if (textSearch::find(text, u"\\#") >= 0)
        text = replacePattern(text, QStringLiteral(R"(\\#(\d\d+);)"), QStringLiteral(R"(&#\1;)"));
    if (textSearch::find(text, u"\\\\u") >= 0)
        text = replacePattern(text, QStringLiteral(R"(\\\\u(\d\d\d\d\d\d))"), QStringLiteral(R"(&#\1;)"));
    if (textSearch::find(text, u"&#0") >= 0)
        text = replacePattern(text, QStringLiteral(R"(&#0+([1-9]\d+);)"), QStringLiteral(R"(&#\1;)"));
    return escapeLessThan(text);
}

// What the expression "&lt;(" + start + "[^>]*)>" (with at least `least`
// characters before the ">") replaced by "<\1>" does, without an engine
// search over the whole text: every escaped tag start followed by a ">" is
// admitted, left to right. The match runs to the first ">" behind the start;
// where none follows, no later start can match either. The search goes on
// behind each match, so a start inside an admitted tag stays escaped. A
// start that ends with the element's name is that element's only: white
// space, "/" or ">" must follow it, so that "<tablerzq>" is no table.
void admitTagStarts(EscapedText &escaped, QLatin1String start, int least)
{
    const QString &text = escaped.text;
    const QString wanted = QLatin1String("&lt;") + start;
    const bool nameOnly = start.size() > 0 && QChar(start.at(start.size() - 1)).isLetter();
    QString out;
    QVector<int> kept;
    int copied = 0;
    int resume = 0; // where the search goes on behind the last match
    bool closed = true;
    for (const int at : escaped.places()) {
        if (closed && at >= resume && text.midRef(at, wanted.size()) == wanted &&
            (!nameOnly || (at + wanted.size() < text.size() &&
                           (text.at(at + wanted.size()).isSpace() || text.at(at + wanted.size()) == QLatin1Char('/') ||
                            text.at(at + wanted.size()) == QLatin1Char('>'))))) {
            const int from = at + wanted.size();
            const int close = text.indexOf(QLatin1Char('>'), from);
            closed = close >= 0;
            if (closed && close - from >= least) {
                if (copied == 0)
                    out.reserve(text.size());
                out.append(text.constData() + copied, at - copied);
                out.append(QLatin1Char('<'));
                copied = at + 4;
                resume = close + 1;
                continue;
            }
        }
        kept.append(at - copied + out.size());
    }
    if (copied == 0)
        return;
    out.append(text.constData() + copied, text.size() - copied);
    escaped.update(out, kept);
}

// The table elements that a text may write in the preview, each admitted
// with the layout attributes the preview allows it.
const char *const tableElements[] = {"table", "tr", "td", "colgroup", "col"};

// Re-admits the tags authors may write. Every admitted form is written with
// "&lt;", since the step before escaped every "<".
QString admitTags(QString text)
{
    static const Literal paragraphs[] = {
        {"&lt;p>", "<p>"},       {"&lt;/p>", "</p>"}, {"&lt;tt>", "<tt>"},   {"&lt;/tt>", "</tt>"},
        {"&lt;pre>", "<pre>"},   {"&lt;/pre>", "</pre>"}, {"&lt;br>", "<br>"}, {"&lt;br/>", "<br>"},
        {"&lt;br />", "<br>"},   {"&lt;tr>", safeHtml::convertedRow},
    };
    static const Literal rows[] = {{"&lt;tr >", "<tr>"}, {"&lt;/tr>", "</tr>"}, {"&lt;td>", "<td>"}};
    static const Literal tables[] = {
        {"&lt;/td>", "</td>"},
        {"&lt;table>", "<table>"},
        {"&lt;/table>", "</table>"},
        {"&lt;table cellpadding=", "<table cellpadding="},
    };
    static const Literal columnEnds[] = {{"&lt;/colgroup>", "</colgroup>"}, {"&lt;/col>", "</col>"}};
    static const Literal links[] = {
        {"&lt;A href=", "<A href="},
        {"&lt;/A>", "</A>"},
        {"&lt;CIF href=", "<A href="},
        {"&lt;/CIF>", "</A>"},
        {"&lt;a href=", "<A href="},
        {"&lt;/a>", "</A>"},
        {"&lt;A name=", "<A name="},
        {"&lt;/A>", "</A>"},
        {"&lt;CIF name=", "<A name="},
        {"&lt;/CIF>", "</A>"},
        {"&lt;a name=", "<A name="},
        {"&lt;/a>", "</A>"},
        {"&lt;img src=", "<img src="},
        {"&lt;/font>", "</font>"},
        {"&lt;b>", "<b>"},
        {"&lt;/b>", "</b>"},
        {"&lt;i>", "<i>"},
        {"&lt;/i>", "</i>"},
        {"&lt;=", "&le;"},
        {" >=", " &ge;"},
    };
    EscapedText escaped(text);
    const EscapedTagStarts starts(text, escaped.places());
    const auto pattern = [&](const QString &start, const QString &expression, const QString &templ) {
        if (starts.has(start)) {
            escaped.text = replacePattern(escaped.text, expression, templ);
            escaped.changed();
        }
    };
    pattern(QStringLiteral("p"), QStringLiteral(R"(&lt;(p\s+class=[^>]+>))"), QStringLiteral(R"(<\1)"));
    replaceLiterals(escaped, paragraphs, starts);
    // The steps up to the last admission replace ASCII text by ASCII text
    // that is never empty, which leaves every surrogate beside what it stood
    // beside: the text is searchable for the expression engine all along or
    // never.
    const bool searchable = qtPattern::searchable(text);
    const auto admit = [&](const char *start, int least) {
        if (searchable && starts.has(QLatin1String(start)))
            admitTagStarts(escaped, QLatin1String(start), least);
    };
    // A row with its own background keeps it.
    admit("tr bgcolor=", 1);
    replaceLiterals(escaped, rows, starts);
    admit("td", 0);
    replaceLiterals(escaped, tables, starts);
    for (const char *tag : tableElements)
        admit(tag, 0);
    replaceLiterals(escaped, columnEnds, starts);
    if (starts.has(QStringLiteral("A")) || starts.has(QStringLiteral("a"))) {
        escaped.text =
            replacePattern(escaped.text, QStringLiteral(R"(&lt;[Aa]\s+(href|title|name)=)"), QStringLiteral(R"(<A \1=)"));
        escaped.changed();
    }
    replaceLiterals(escaped, links, starts);
    if (starts.has(QStringLiteral("font")))
        admitTagStarts(escaped, QLatin1String("font"), 0);
    text = escaped.text;
    // Bold and italic tags with the cursor inside: the tag is admitted and
    // the cursor moves directly behind it. Those without a cursor marker are
    // all admitted by now.
    if (!text.contains(cursorMarker))
        return text;
    const QString marker = QStringLiteral(R"((\x2323)?)");
    for (const char *tag : {"b", "i", "/b", "/i"}) {
        QString expression = QLatin1String("&lt;") + marker;
        for (const QChar c : QString::fromLatin1(tag))
            expression += c + marker;
        text = replacePattern(text, expression + QLatin1Char('>'),
                              QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>') + cursorMarker);
    }
    return text;
}

// Blank lines become paragraph breaks; a single line feed stays.
QString breakParagraphs(QString text)
{
    textSearch::replaceAll(text, u"\n\n", u"</p><p>");
    if (text.contains(cursorMarker.at(0)))
        text.replace(QLatin1Char('\n') + cursorMarker + QLatin1Char('\n'), QLatin1String("</p><p>") + cursorMarker);
    if (text.contains(cursorMarker))
        text = replacePattern(text, QStringLiteral(R"(\n\s*\x2323\s*\n)"), QLatin1String("</p><p>") + cursorMarker);
    if (text.contains(QLatin1Char('\n')))
        text = replacePattern(text, QStringLiteral(R"(\n\s+\n)"), QStringLiteral("</p><p>"));
    return text;
}

// Leftover accent marks, escaped tags that the pipeline itself writes, empty
// raised or lowered elements. Runs after every character stage, whose codes
// these steps would otherwise break.
const Literal escapedMarkRows[] = {
    {R"(\^)", "&#94;"},          {R"(\~)", "&#126;"},         {R"(\")", "&#168;"},
    {R"(\=)", "&#175;"},         {R"(\<)", R"(\&lt;)"},       {R"(\&lt;img height=12)", R"(\<img height=12)"},
    {R"(\&lt;span style=)", R"(\<span style=)"}, {R"(\&lt;b>)", R"(\<b>)"}, {R"(\&lt;i>)", R"(\<i>)"},
    {R"(\&lt;/b>)", R"(\</b>)"}, {R"(\&lt;/i>)", R"(\</i>)"}, {R"(\&lt;/sup>)", R"(\</sup>)"},
    {R"(\&lt;/sub>)", R"(\</sub>)"}, {R"(\()", "&#728;"},     {R"(\.)", "&#729;"},
    {R"(\%)", "&#176;"},         {R"(\;)", "&#731;"},
};
const Literal emptyElements[] = {
    {"<sup></sup>", ""}, {"<sub></sub>", ""}, {"<i></i>", ""}, {"<b></b>", ""},
};

// The escaped-mark rows as a table of plain replacements, which finds the
// search text of each row from the places of the backslashes in the text
// rather than by a scan of the whole text per row.
const htmSymbolTable &escapedMarks()
{
    static const htmSymbolTable table = [] {
        htmSymbolTable marks({nullptr, 0});
        for (const Literal &row : escapedMarkRows)
            marks.append(QString::fromUtf8(row.search), ciftohtmTables::Form::Plain,
                         QString::fromUtf8(row.replacement));
        return marks;
    }();
    return table;
}

// The length of the text right behind a symbol picture that one of the
// whitespace steps takes: a white-space character, optionally preceded by a
// white-space character and the given closing (and reopening) tags. -1 when
// it does not follow.
int blankBehind(const QString &text, int at, QLatin1String tags)
{
    const auto isSpace = [&text](int i) { return i < text.size() && text.at(i).isSpace(); };
    // The first step has no tags and no optional blank before them.
    for (int optional : {1, 0}) {
        if (optional && (tags.size() == 0 || !isSpace(at)))
            continue;
        const int tagsAt = at + optional;
        if (text.midRef(tagsAt, tags.size()) == tags && isSpace(tagsAt + tags.size()))
            return optional + tags.size() + 1;
    }
    return -1;
}

// A white-space character after a symbol picture would be lost beside it: it
// becomes the whitespace picture of its place. A symbol picture is an "<img "
// element whose source holds "/symbols/"; each of the five steps runs over
// the result of the one before.
QString keepBlanksBesideSymbols(QString text, const QString &appFolder)
{
    const QString start = QLatin1String("<img height=12 src=\"") + appFolder;
    const QString plainBlank = start + QLatin1String("symbols/whitespace.png\">");
    struct Step {
        QLatin1String tags; // closing tags between the picture and the blank
        QString replacement;
    };
    const Step steps[] = {
        {QLatin1String(""), plainBlank},
        {QLatin1String("</sub><sub>"), start + QLatin1String("symbols/sub/whitespace.png\"></sub><sub> ")},
        {QLatin1String("</sub>"), QLatin1String("</sub>") + plainBlank},
        {QLatin1String("</sup><sup>"), start + QLatin1String("symbols/sup/whitespace.png\"></sup><sup> ")},
        {QLatin1String("</sup>"), QLatin1String("</sup>") + plainBlank},
    };
    const QString image = QStringLiteral("<img ");
    const QString symbolsFolder = QStringLiteral("/symbols/");
    for (const Step &step : steps) {
        int at = textSearch::find(text, image);
        if (at < 0)
            return text;
        QString out;
        int copied = 0;
        while (at >= 0) {
            const int end = text.indexOf(QLatin1Char('>'), at);
            if (end < 0)
                break;
            // "<img " [^>]+ "/symbols/" [^>]+ ">": something on both sides.
            // The blank is looked for first, being cheaper and rarer.
            int behind = blankBehind(text, end + 1, step.tags);
            if (behind >= 0 && !(end - at > 15 && text.midRef(at + 6, end - at - 7).contains(symbolsFolder)))
                behind = -1;
            if (behind >= 0) {
                out.append(text.midRef(copied, end + 1 - copied));
                out.append(step.replacement);
                copied = end + 1 + behind;
            }
            at = textSearch::find(text, image, behind >= 0 ? copied : at + 1);
        }
        if (copied > 0) {
            out.append(text.midRef(copied));
            text = out;
        }
    }
    return text;
}

// The values of the admitted tags' attributes are the author's characters,
// no CIF text to convert: each is put aside behind a marker of
// noncharacters, which no step below reads or writes, so that no span,
// sub- or superscript of the conversion lands inside a value and no code of
// a value pairs with a code of the text. A text that holds such characters
// already keeps its values in place.
const QChar asideOpen(0xfdd0);
const QChar asideClose(0xfdd1);
const ushort asideDigit = 0xfde0; // and the 15 after it

// The noncharacters between the marker's and the digits' hold the runs of
// writtenText, which this step leaves to that module.
bool holdsAsideMarks(const QString &text)
{
    for (const QChar c : text) {
        if (c == asideOpen || c == asideClose || (c.unicode() >= asideDigit && c.unicode() <= asideDigit + 15))
            return true;
    }
    return false;
}

QString valuesPutAside(const QString &html, QStringList *values)
{
    if (!html.contains(QLatin1Char('<')) || holdsAsideMarks(html))
        return html;
    QString out;
    int copied = 0;
    for (const htmlTokens::Token &token : htmlTokens::read(html)) {
        if (token.kind != htmlTokens::Token::StartTag)
            continue;
        for (const htmlTokens::Attribute &attribute : token.attributes) {
            if (attribute.valueTo <= attribute.valueFrom)
                continue;
            out += html.midRef(copied, attribute.valueFrom - copied);
            out += asideOpen;
            for (int number = values->size(); number > 0; number /= 16)
                out += QChar(ushort(asideDigit + number % 16));
            out += asideClose;
            values->append(html.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom));
            copied = attribute.valueTo;
        }
    }
    if (values->isEmpty())
        return html;
    return out + html.midRef(copied);
}

QString valuesBack(const QString &html, const QStringList &values)
{
    if (values.isEmpty())
        return html;
    QString out;
    int copied = 0;
    for (int at = html.indexOf(asideOpen); at >= 0; at = html.indexOf(asideOpen, at + 1)) {
        const int close = html.indexOf(asideClose, at);
        if (close < 0)
            break;
        int number = 0;
        for (int k = close - 1; k > at; --k)
            number = number * 16 + (html.at(k).unicode() - asideDigit);
        out += html.midRef(copied, at - copied);
        out += values.value(number);
        copied = close + 1;
        at = close;
    }
    return out + html.midRef(copied);
}

} // namespace

QString cifToHtm::writtenAsPreview(const QString &run, writtenText::Kind kind)
{
    if (kind == writtenText::Kind::Marked)
        return textEscape::htmlText(run);
    QString html = run;
    textSearch::replaceAll(html, u"<", u"&lt;");
    textSearch::replaceAll(html, u">", u"&gt;");
    if (html.contains(cursorMarker))
        html.replace(cursorMarker, QLatin1String("<A name=cursortag></A>"));
    return html;
}

QString cifToHtm::ciftohtmEnts(const QString &text, const QString &appFolder, bool *ok)
{
    *ok = true;
    // Angle brackets the text already writes as references are text: kept
    // apart from those this conversion escapes, they are neither admitted as
    // tags nor joined into comments by the steps below.
    QString html = text;
    // Addresses and marked text stay as written: no step below reaches them.
    const writtenText::aside written(&html);
    textSearch::replaceAll(html, u"&lt;", u"#LtReF#");
    textSearch::replaceAll(html, u"&gt;", u"#GtReF#");
    html = admitTags(normaliseReferences(html));
    html = breakParagraphs(html);
    QStringList values;
    html = valuesPutAside(html, &values);

    // Escaped markers are neither counted nor paired.
    textSearch::replaceAll(html, uR"(\^)", u"#CaRoN#");
    textSearch::replaceAll(html, uR"(\~)", u"#TiLdE#");
    bool paired = true;
    html = findreplacepair(html, QStringLiteral("~"), QStringLiteral("<sub>"), QStringLiteral("</sub>"), &paired);
    *ok = *ok && paired;
    html = findreplacepair(html, QStringLiteral("^"), QStringLiteral("<sup>"), QStringLiteral("</sup>"), &paired);
    *ok = *ok && paired;
    textSearch::replaceAll(html, u"#CaRoN#", uR"(\^)");
    textSearch::replaceAll(html, u"#TiLdE#", uR"(\~)");
    // The sign of a charge or exponent (Cl^-^, SO~4~^2-^, mm^-1^) is a
    // minus sign; the operator stage below writes it.
    if (textSearch::find(html, u"-</sup>") >= 0)
        html =
            replacePattern(html, QStringLiteral(R"(<sup>([0-9]*)-</sup>)"), QStringLiteral(R"(<sup>\1&minus;</sup>)"));
    if (textSearch::find(html, u"<sup>-") >= 0)
        html =
            replacePattern(html, QStringLiteral(R"(<sup>-([0-9]+)</sup>)"), QStringLiteral(R"(<sup>&minus;\1</sup>)"));

    const QString scheme = QLatin1String("<img src=\"") + appFolder + QLatin1String("symbols/xtla.png\">");
    if (textSearch::find(html, uR"(\\sch)") >= 0)
        html = replaceMatches(html, QStringLiteral(R"(\\\\sch[0-9])"), [&scheme](const QRegularExpressionMatch &) { return scheme; });
    // An equation is placed by its marker, in the form the filter below
    // keeps and no CIF text can write. The marker names a number in ASCII
    // digits: of another script's digits (U+0663) the filter would keep
    // no picture.
    if (textSearch::find(html, uR"(\\object_)") >= 0)
        html = replaceMatches(html, QStringLiteral(R"(\\\\object_([0-9]+)_tex\b)"), [](const QRegularExpressionMatch &match) {
            return safeHtml::equationPicture(match.captured(1));
        });

    const bool images = symbolImagesInUse();
    using Stage = htmSymbolTable::Stage;
    html = htmSymbolTable::stage(Stage::Symbols).applyInOrder(html, images);
    for (Stage stage : {Stage::Accents, Stage::Greek, Stage::Operators, Stage::Technical})
        html = htmSymbolTable::stage(stage).applyInOnePass(html, images);

    html = escapedMarks().applyInOrder(html, images);
    html = replaceLiterals(html, emptyElements);
    html = keepBlanksBesideSymbols(html, appFolder);
    textSearch::replaceAll(html, htmSymbolTable::appFolderPlaceholder(), appFolder);
    if (html.contains(cursorMarker.at(0)))
        html.replace(cursorMarker, QLatin1String("<A name=cursortag></A>"));
    // An arrow written "->" shows as such; then the comments that the
    // escaping and the en dash took apart are restored.
    textSearch::replaceAll(html, u"->", u"-&gt;");
    textSearch::replaceAll(html, u"&lt;!&#8211;", u"<!--");
    textSearch::replaceAll(html, u"&#8211;&gt;", u"-->");
    textSearch::replaceAll(html, u"&#8211;>", u"-->");
    html = valuesBack(html, values);
    textSearch::replaceAll(html, u"#LtReF#", u"&lt;");
    textSearch::replaceAll(html, u"#GtReF#", u"&gt;");

    // The admitted tags keep of the attributes the author wrote those the
    // preview allows them; none may run script in the pages that show it,
    // nor fetch or open anything outside the paper.
    html = safeHtml::withEquationPictures(safeHtml::withAllowedAttributes(html, appFolder));
    html = written.back(html, writtenAsPreview);

    if (!tagpairsOK(html, QStringList()))
        *ok = false;
    updatesSuspended = !*ok;
    if (!*ok)
        mismatchedMarkup = true;
    return html;
}
