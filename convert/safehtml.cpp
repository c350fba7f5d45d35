#include "convert/safehtml.h"

#include "common/textescape.h"
#include "convert/htmladdress.h"
#include "convert/htmlfragment.h"
#include "convert/htmltokens.h"
#include "convert/markupbounds.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>


#include <algorithm>

namespace {

using htmlTokens::Attribute;
using htmlTokens::Token;

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Whether a comment's text has the form of the markers that the print
// reads from the program's own markup: a print marker ("vexarunhead: ...
// /vexarunhead", "vexadoctype:art", the print-ready builder's list of
// data files) or the mark of a two-column article. The builders write
// them after the conversion of CIF text, so no marker of theirs is left
// out. White space is any that QChar counts, and the case is any, since
// the readers of the markers take them so.
bool isMarkerForm(const QStringRef &comment)
{
    const QString text = comment.trimmed().toString();
    return text.startsWith(QLatin1String("vexa"), Qt::CaseInsensitive) ||
           text.compare(QLatin1String("Kestrow two column output"), Qt::CaseInsensitive) == 0;
}

// --- Reading a value as a browser reads it ---

// A value as written, line breaks as line feeds and a NUL character as
// U+FFFD, as a browser reads it before its references.
QString withoutReferences(const QStringRef &written)
{
    QString value = written.toString();
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QChar(0), QChar::ReplacementCharacter);
    return value;
}

// Whether a character of a value is one that the HTML5 parser, unlike a
// browser, reads as U+FFFD (the control characters but the white space,
// noncharacters, a lone surrogate, for which UTF-8 has no form), or a
// quote: none is part of a character reference, nor what decides how one
// ends (a letter, a digit or "="), so a value is read in runs between
// them.
bool endsARun(const QString &value, int i)
{
    const QChar c = value.at(i);
    const ushort u = c.unicode();
    if (u == '"' || u == '\'' || (u < 0x20 && u != '\t' && u != '\n' && u != '\f') || (u >= 0x7f && u < 0xa0))
        return true;
    if (u >= 0xfdd0 && u <= 0xfdef)
        return true;
    if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
        return (QChar::surrogateToUcs4(c, value.at(i + 1)) & 0xfffe) == 0xfffe;
    if (c.isLowSurrogate() && i > 0 && value.at(i - 1).isHighSurrogate())
        return (QChar::surrogateToUcs4(value.at(i - 1), c) & 0xfffe) == 0xfffe;
    return c.isSurrogate() || (u & 0xfffe) == 0xfffe;
}

// The values of attributes as the page holds them: line breaks as line
// feeds, a NUL character as U+FFFD, and their character references decoded
// by the HTML5 parser's own table and rules (named references with and
// without their ";", numeric ones, the exceptions of attribute values),
// every other character as written. The parser reads all the runs of
// values that hold a reference at once, each in a line break of its own,
// written in double quotes: a run holds no quote, and a line break is an
// element of no content, so that none of them nests in another.
QVector<QString> valuesAsRead(const QVector<QPair<QStringRef, QChar>> &values)
{
    QVector<QString> read(values.size());
    struct piece {
        int value;   // the value it belongs to
        QString text; // a run as written, or a character that ends one
        bool decoded;
    };
    QVector<piece> pieces;
    QByteArray tags;
    for (int i = 0; i < values.size(); ++i) {
        const QString value = withoutReferences(values.at(i).first);
        if (!value.contains(QLatin1Char('&'))) {
            read[i] = value;
            continue;
        }
        int from = 0;
        const auto run = [&](int to) {
            if (to <= from)
                return;
            const QString text = value.mid(from, to - from);
            const bool reference = text.contains(QLatin1Char('&'));
            pieces.append({i, text, reference});
            if (reference)
                tags += "<br a=\"" + text.toUtf8() + "\">";
        };
        for (int at = 0; at < value.size(); ++at) {
            if (!endsARun(value, at))
                continue;
            run(at);
            pieces.append({i, QString(value.at(at)), false});
            from = at + 1;
        }
        run(value.size());
    }
    QVector<QString> decodedRuns;
    if (!tags.isEmpty()) {
        htmlFragment::eachTopNode(tags, [&decodedRuns](const GumboNode *element) {
            if (element->type == GUMBO_NODE_ELEMENT && element->v.element.attributes.length > 0)
                decodedRuns.append(QString::fromUtf8(
                    static_cast<const GumboAttribute *>(element->v.element.attributes.data[0])->value));
        });
    }
    int next = 0;
    for (const piece &each : qAsConst(pieces))
        read[each.value] += each.decoded ? decodedRuns.value(next++, each.text) : each.text;
    return read;
}

// Whether the value, read as a browser reads an address, begins with a
// script scheme: the white space and control characters that address
// parsing drops left out, letters in any case.
bool isScriptAddress(const QString &value)
{
    QString significant;
    for (const QChar c : value) {
        if (c.unicode() > 0x20)
            significant.append(c.toLower());
        if (significant.size() >= 11)
            break;
    }
    return significant.startsWith(QLatin1String("javascript:")) || significant.startsWith(QLatin1String("vbscript:"));
}

// A link of CIF text leads to the web, to mail or within the paper's own
// pages; never to data, a local file or script, nor to a command of the
// pane that shows it.
bool isAllowedLink(const QString &value)
{
    const QString address = htmlAddress::asRead(value);
    const QString scheme = htmlAddress::schemeOf(address);
    if (scheme.isEmpty())
        return !htmlAddress::isPaneCommand(value) && !htmlAddress::isPaneCommand(address);
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

// Whether the path, read with its percent escapes and with "\" as "/" (as a
// browser reads both), stays in the folder it starts from.
bool staysInFolder(const QString &path)
{
    const QString beforeQuery = htmlAddress::pathAsRead(path);
    if (beforeQuery.startsWith(QLatin1Char('/')) || beforeQuery.section(QLatin1Char('/'), 0, 0).contains(QLatin1Char(':')))
        return false;
    return !beforeQuery.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

// The mark of this run inside the address of an equation marker's picture
// (safeHtml::equationPicture): letters only, so that no step between the
// conversion and the filter reads any of it as a code, a number or markup.
const QString &equationMark()
{
    static const QString mark = [] {
        QRandomGenerator *random = QRandomGenerator::system();
        QString letters;
        for (int i = 0; i < 26; ++i)
            letters += QChar(ushort('a' + random->bounded(26)));
        return QStringLiteral("tex") + letters;
    }();
    return mark;
}

// A picture a page may show: one of the paper's own folder (a relative path
// that stays inside it), one of the program's own pictures (its symbols and
// icons, which builders put beside CIF text), or the picture of an
// equation's marker, never an equation's picture that CIF text names.
bool isAllowedPicture(const QString &value, const QString &appFolder)
{
    static const QRegularExpression equation(QStringLiteral("^tex\\d+://object_\\d+_tex\\.png$"));
    const QString address = htmlAddress::asRead(value);
    if (address.startsWith(equationMark()) &&
        equation.match(QStringLiteral("tex") + address.midRef(equationMark().size())).hasMatch())
        return true;
    for (const char *pictures : {"symbols/", "images/"}) {
        const QString folder = appFolder + QLatin1String(pictures);
        if (!appFolder.isEmpty() && address.startsWith(folder))
            return staysInFolder(address.mid(folder.size()));
    }
    return staysInFolder(address);
}

// --- Styles ---

// The style as a style sheet reads it: comments dropped, escapes read,
// letters in lower case.
QString styleAsRead(const QString &style)
{
    QString read;
    read.reserve(style.size());
    for (int i = 0; i < style.size();) {
        if (style.midRef(i).startsWith(QLatin1String("/*"))) {
            const int end = style.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? style.size() : end + 2;
            continue;
        }
        if (style.at(i) != QLatin1Char('\\') || i + 1 >= style.size()) {
            read.append(style.at(i++));
            continue;
        }
        ++i;
        int j = i;
        uint code = 0;
        for (int digit; j < style.size() && j - i < 6 && (digit = digitValue(style.at(j), 16)) >= 0; ++j)
            code = code * 16 + uint(digit);
        if (j > i) {
            i = j < style.size() && isSpace(style.at(j)) ? j + 1 : j;
            const bool character = code > 0 && code < 0x110000 && (code < 0xd800 || code > 0xdfff);
            read.append(character ? QString::fromUcs4(&code, 1) : QString(QChar::ReplacementCharacter));
        } else if (style.at(i) == QLatin1Char('\n') || style.at(i) == QLatin1Char('\r') ||
                   style.at(i) == QLatin1Char('\f')) {
            // A backslash before a line end is no escape outside a quoted
            // string: a style sheet reads it as itself, and the line end
            // stays, so that no name is joined across them.
            read.append(QLatin1Char('\\'));
        } else {
            read.append(style.at(i));
            ++i;
        }
    }
    return read.toLower();
}

// The properties a style of CIF text may set: those of the look of text
// that the program's own markup sets (colour, font, decoration, the
// spelling check's underline, alignment). None places, sizes or stacks a
// box, which could lie over the page.
bool isTextProperty(const QStringRef &name)
{
    static const char *const properties[] = {
        "color",        "background-color",      "font",                 "font-family",
        "font-size",    "font-style",            "font-weight",          "font-variant",
        "text-decoration", "text-decoration-line", "text-decoration-style", "text-decoration-color",
        "text-underline-style", "text-underline-color", "text-align", "vertical-align",
    };
    for (const char *property : properties) {
        if (name == QLatin1String(property))
            return true;
    }
    return false;
}

// Whether every length of a value is one of text, no more than a large
// heading (96 pixels) either way: a number that begins a word outside a
// quoted name, with a unit of length or a percentage (of the font's size).
// A number without a unit (a weight, a colour's part) is no length; one
// with a unit of the window (vw, vh) or any other is none of text. A size
// of the font (sizesFont) is taken relative to the text around it, which
// may itself be sized so: there a relative length is no more than that
// text's size, so that sizes nested in each other never grow.
bool hasTextLengths(const QStringRef &value, bool sizesFont)
{
    static const struct {
        const char *unit;
        double pixels;
        double mostRelative; // of the text around, for a font's size; 0 for an absolute unit
    } units[] = {{"px", 1, 0},  {"pt", 4.0 / 3, 0}, {"pc", 16, 0}, {"in", 96, 0}, {"cm", 96 / 2.54, 0},
                 {"mm", 96 / 25.4, 0}, {"q", 96 / 101.6, 0}, {"em", 16, 1}, {"rem", 16, 0}, {"ex", 8, 2},
                 {"ch", 8, 2}, {"%", 0.16, 100}};
    const double largest = 96;
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const int n = value.size();
    for (int i = 0; i < n;) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int close = value.indexOf(c, i + 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        const bool startsNumber = isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(value.at(i + 1)));
        const bool wordStart = i == 0 || QStringLiteral(" \t\n\r\f:,(/+-").contains(value.at(i - 1));
        if (!startsNumber || !wordStart) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && (isDigit(value.at(end)) || value.at(end) == QLatin1Char('.')))
            ++end;
        if (end + 1 < n && value.at(end) == QLatin1Char('e') &&
            (isDigit(value.at(end + 1)) ||
             (end + 2 < n && (value.at(end + 1) == QLatin1Char('+') || value.at(end + 1) == QLatin1Char('-')) &&
              isDigit(value.at(end + 2))))) {
            end += 2;
            while (end < n && isDigit(value.at(end)))
                ++end;
        }
        int unitEnd = end;
        while (unitEnd < n && ((value.at(unitEnd) >= QLatin1Char('a') && value.at(unitEnd) <= QLatin1Char('z')) ||
                               value.at(unitEnd) == QLatin1Char('%')))
            ++unitEnd;
        const QStringRef unit = value.mid(end, unitEnd - end);
        // A number behind "/" in the shorthand is the height of the line, a
        // number without a unit a multiple of the font's size.
        const bool lineHeight = i > 0 && value.at(i - 1) == QLatin1Char('/');
        if (sizesFont && lineHeight && unit.isEmpty() && value.mid(i, end - i).toDouble() > 3)
            return false;
        if (!unit.isEmpty()) {
            const auto known = std::find_if(std::begin(units), std::end(units),
                                            [&unit](const auto &each) { return unit == QLatin1String(each.unit); });
            if (known == std::end(units))
                return false;
            const double number = value.mid(i, end - i).toDouble();
            if (number * known->pixels > largest)
                return false;
            if (sizesFont && known->mostRelative > 0 && number > known->mostRelative * (lineHeight ? 3 : 1))
                return false;
        }
        i = unitEnd;
    }
    return true;
}

// Whether the declaration's value uses no function but those of colours,
// so that no address ("url(", a picture set) stands in it.
bool hasColourFunctionsOnly(const QString &value)
{
    for (int at = value.indexOf(QLatin1Char('(')); at >= 0; at = value.indexOf(QLatin1Char('('), at + 1)) {
        int end = at;
        while (end > 0 && isSpace(value.at(end - 1)))
            --end;
        int start = end;
        while (start > 0 && (value.at(start - 1).isLetterOrNumber() || value.at(start - 1) == QLatin1Char('-') ||
                             value.at(start - 1) == QLatin1Char('_') || value.at(start - 1).unicode() >= 128))
            --start;
        const QStringRef function = value.midRef(start, end - start);
        if (function != QLatin1String("rgb") && function != QLatin1String("rgba") &&
            function != QLatin1String("hsl") && function != QLatin1String("hsla"))
            return false;
    }
    return true;
}

// Whether a declaration as a style sheet reads it sets the look of text
// alone. A size that grows with the text around it ("larger") would grow
// again in each element nested in another.
bool isTextDeclaration(const QString &declaration)
{
    const int colon = declaration.indexOf(QLatin1Char(':'));
    if (colon < 0) // a declaration without a value, which a browser passes over
        return hasColourFunctionsOnly(declaration);
    const QStringRef property = declaration.leftRef(colon).trimmed();
    const QString value = declaration.mid(colon + 1);
    const bool sizesFont = property == QLatin1String("font-size") || property == QLatin1String("font");
    if (!isTextProperty(property) || !hasTextLengths(QStringRef(&value), sizesFont) || !hasColourFunctionsOnly(value))
        return false;
    return !sizesFont || !value.contains(QLatin1String("larger"));
}

// The declarations of a style, split at every ";": a ";" that a browser
// reads inside a quoted name or a bracket only makes more parts to check,
// each of which must pass, while one left whole because it seemed quoted
// could hide a declaration that a browser reads on its own (a quote ends
// at a line's end, and one written as an escape is no quote to it).
QStringList declarationsOf(const QString &style)
{
    return style.split(QLatin1Char(';'));
}

// The style a CIF text may keep of the one it wrote: the declarations that
// set the look of text, each as written; the others are dropped. A style
// written with the escapes or comments of style sheets is kept whole or not
// at all, since what it declares is only plain once read. Empty when
// nothing is left.
QString keptStyle(const QString &style)
{
    if (style.contains(QLatin1Char('\\')) || style.contains(QLatin1String("/*"))) {
        for (const QString &declaration : declarationsOf(styleAsRead(style))) {
            if (!isTextDeclaration(declaration))
                return QString();
        }
        return style;
    }
    const QStringList declarations = declarationsOf(style);
    QStringList kept;
    for (const QString &declaration : declarations) {
        if (!declaration.trimmed().isEmpty() && isTextDeclaration(declaration.toLower()))
            kept.append(declaration.trimmed());
    }
    const bool whole = std::all_of(declarations.begin(), declarations.end(), [&kept](const QString &each) {
        return each.trimmed().isEmpty() || kept.contains(each.trimmed());
    });
    return whole ? style : kept.join(QLatin1String("; "));
}

// --- What each mode keeps ---

struct element {
    const char *name;
    std::initializer_list<const char *> attributes;
    bool isVoid;
};

// The elements that the preview's conversion admits of CIF text and writes
// itself, with the attributes the preview has a use for: the layout of the
// program's own tables, a paragraph's class, a link's address, name, title
// and class, a picture's source, size, border, alignment, class and
// alternative text, a font's colour, face, size and style, the style and
// class of the spans of symbol fonts.
// How a row the conversion shaded was written (safehtml.h).
const QString writtenRow = QStringLiteral("<tr>");

const element previewElements[] = {
    {"table", {"cellpadding", "cellspacing", "width", "border", "class", "summary"}, false},
    {"tr", {"bgcolor", "class", "align", "valign"}, false},
    {"td", {"width", "bgcolor", "class", "colspan", "rowspan", "align", "valign"}, false},
    {"colgroup", {"span", "width"}, false},
    {"col", {"span", "width"}, true},
    {"p", {"class"}, false},
    {"a", {"href", "name", "title", "class"}, false},
    {"img", {"src", "alt", "class", "border", "width", "height", "align"}, true},
    {"font", {"color", "face", "size", "style"}, false},
    {"span", {"style", "class"}, false},
    {"b", {}, false},
    {"i", {}, false},
    {"sub", {}, false},
    {"sup", {}, false},
    {"tt", {}, false},
    {"pre", {}, false},
    {"br", {}, true},
};

// The markup of running text that HTML held as it is (the funding
// statement) keeps: the spans with which the funding form marks funders and
// grants, paragraphs, line breaks, bold, italics, sub- and superscripts.
const element textElements[] = {
    {"span", {"class", "data-id"}, false}, {"p", {"class"}, false}, {"br", {}, true},
    {"b", {}, false},  {"i", {}, false},   {"sub", {}, false},       {"sup", {}, false},
};

template <std::size_t N>
const element *find(const element (&elements)[N], const QString &name)
{
    for (const element &each : elements) {
        if (name == QLatin1String(each.name))
            return &each;
    }
    return nullptr;
}

bool allows(const element &kept, const QString &attribute)
{
    return std::any_of(kept.attributes.begin(), kept.attributes.end(),
                       [&attribute](const char *name) { return attribute == QLatin1String(name); });
}

// A value written anew as every reader of the page reads it: the value as
// read, in double quotes, with "&", the double quote, "<" and ">" as the
// four references that every reader knows, and no other reference. Readers
// differ in the rest: Qt's (the preprint pane, the print document) reads
// "&#+110;" as "n", which HTML5 leaves as text, and a reference only with
// its ";", so a value kept in the references it was written in could
// mean one address to the filter and another to the pane. A plain word
// written without quotes stays so, as every reader reads it; one ending in
// "/" is quoted, since Qt reads that "/" and the ">" behind it as the end
// of an empty element.
void appendValue(QString *out, const QString &value, bool asWritten, const QStringRef &written, bool quoted)
{
    static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z0-9_.:#%+/@-]*[A-Za-z0-9_.:#%+@-]$"));
    if (asWritten && !quoted && plainWord.match(written).hasMatch()) {
        out->append(written);
        return;
    }
    out->append(QLatin1Char('"'));
    textEscape::appendHtmlText(out, value);
    out->append(QLatin1Char('"'));
}

// The end of a numeric reference at at ("&#" and digits, or "&#x" and hex
// digits, and its ";") whose number is past the last character; -1 where
// none stands there.
int endOfReferencePastUnicode(const QStringRef &text, int at)
{
    if (at + 2 >= text.size() || text.at(at + 1) != QLatin1Char('#'))
        return -1;
    int digit = at + 2;
    const bool hex = text.at(digit) == QLatin1Char('x') || text.at(digit) == QLatin1Char('X');
    if (hex)
        ++digit;
    const int first = digit;
    uint number = 0;
    for (; digit < text.size(); ++digit) {
        const ushort c = text.at(digit).unicode();
        const int value = c >= '0' && c <= '9'                ? c - '0'
                          : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                           : -1;
        if (value < 0)
            break;
        number = qMin<uint>(number * (hex ? 16 : 10) + uint(value), 0x110000);
    }
    if (digit == first || number <= 0x10ffff)
        return -1;
    return digit < text.size() && text.at(digit) == QLatin1Char(';') ? digit + 1 : digit;
}

// The filtered text with each numeric reference of its text to a number
// past the last character written as the first such number, "&#1114112;",
// which HTML5 reads as U+FFFD as it reads the number written, and the
// article conversion as a code of no character: readers differ on a longer
// number (one HTML5 parser, its number run past its counter, reads the "<"
// behind it as text). It runs over the whole text once it is written, since
// a comment left out can join a reference's start with digits behind it.
// No "<" of the filtered text is text, and no ">" stands in a tag's values
// or a comment's text, so a tag or comment reaches from a "<" to the next
// ">".
QString referencesWithinUnicode(const QString &filtered)
{
    if (!filtered.contains(QLatin1String("&#")))
        return filtered;
    const QStringRef all(&filtered);
    QString result;
    int copied = 0;
    for (int at = 0; at < filtered.size(); ++at) {
        const QChar c = filtered.at(at);
        if (c == QLatin1Char('<')) {
            const int end = filtered.indexOf(QLatin1Char('>'), at);
            if (end < 0)
                break;
            at = end;
            continue;
        }
        if (c != QLatin1Char('&'))
            continue;
        const int end = endOfReferencePastUnicode(all, at);
        if (end < 0)
            continue;
        result += filtered.midRef(copied, at - copied);
        result += QLatin1String("&#1114112;");
        copied = end;
        at = end - 1;
    }
    if (copied == 0)
        return filtered;
    return result + filtered.midRef(copied);
}

// Source text shown as the characters written: no "<" of it opens markup,
// and no quote or ">" of it can end or begin a value or a tag for a later
// step that edits the page as a string.
void appendAsText(QString *out, const QStringRef &text)
{
    int copied = 0;
    for (int at = 0; at < text.size(); ++at) {
        const ushort c = text.at(at).unicode();
        if (c != '<' && c != '>' && c != '"')
            continue;
        out->append(text.mid(copied, at - copied));
        out->append(c == '<' ? QLatin1String("&lt;") : c == '>' ? QLatin1String("&gt;") : QLatin1String("&quot;"));
        copied = at + 1;
    }
    out->append(text.mid(copied));
}

class writer
{
public:
    writer(const QString &html, const QString &appFolder, bool textOnly)
        : html(html), appFolder(appFolder), textOnly(textOnly)
    {
        out.reserve(html.size() + html.size() / 8);
    }

    QString filtered()
    {
        const QVector<Token> tokens = htmlTokens::read(html);
        // The values of the attributes the filter may keep, read at once.
        QVector<QPair<QStringRef, QChar>> written;
        for (const Token &token : tokens) {
            if (token.kind != Token::StartTag || !kept(htmlTokens::normalName(nameOf(token))))
                continue;
            for (const Attribute &attribute : token.attributes) {
                if (attribute.valueFrom >= 0)
                    written.append(qMakePair(valueOf(attribute), attribute.quote));
            }
        }
        values = valuesAsRead(written);
        nextValue = 0;
        for (const Token &token : tokens) {
            const QStringRef source = html.midRef(token.from, token.to - token.from);
            switch (token.kind) {
            case Token::StartTag:
                startTag(token, source);
                break;
            case Token::EndTag:
                endTag(token, source);
                break;
            case Token::Comment:
                comment(token, source);
                break;
            default:
                appendAsText(&out, source);
            }
        }
        // An element the HTML leaves open would take in what follows it in
        // its page.
        if (textOnly) {
            while (!open.isEmpty())
                closeLast();
        }
        return referencesWithinUnicode(out);
    }

private:
    QStringRef nameOf(const Token &token) const { return html.midRef(token.nameFrom, token.nameTo - token.nameFrom); }
    QStringRef valueOf(const Attribute &attribute) const
    {
        return html.midRef(attribute.valueFrom, attribute.valueTo - attribute.valueFrom);
    }

    const element *kept(const QString &name) const { return textOnly ? find(textElements, name) : find(previewElements, name); }

    // The attribute's value as it is written anew, or false where the
    // attribute is left out: one the element has no use for, one that could
    // run script, or one that would reach outside the paper.
    bool keptValue(const element &kept, const QString &name, bool hasValue, const QString &read, QString *value,
                   bool *asWritten) const
    {
        if (!allows(kept, name))
            return false;
        *value = hasValue ? read : QString();
        *asWritten = true;
        // A carriage return, which only a reference leaves in a value read,
        // is a line feed to HTML5 when written as it is and stays a carriage
        // return to Qt; no value of a paper needs one.
        if (isScriptAddress(*value) || value->contains(QLatin1Char('\r')))
            return false;
        if (name == QLatin1String("src"))
            return isAllowedPicture(*value, appFolder);
        if (name == QLatin1String("href"))
            return isAllowedLink(*value);
        if (name == QLatin1String("style")) {
            const QString kept = keptStyle(*value);
            *asWritten = kept == *value;
            *value = kept;
            return !value->isEmpty();
        }
        return true;
    }

    // The element a tag names when it is kept, else null, the tag then
    // written as text; the name as written and as read.
    const element *keptTag(const Token &token, const QStringRef &source, QStringRef *written, QString *name)
    {
        *written = nameOf(token);
        *name = htmlTokens::normalName(*written);
        const element *element = kept(*name);
        const bool start = token.kind == Token::StartTag;
        if (element && !(start ? bounds.startKept(*name) : bounds.endKept(*name))) {
            element = nullptr;
            for (const Attribute &attribute : token.attributes)
                nextValue += start && attribute.valueFrom >= 0; // its values are not written
        }
        if (!element) {
            const bool converted = !textOnly && source == QLatin1String(safeHtml::convertedRow);
            appendAsText(&out, converted ? QStringRef(&writtenRow) : source);
        }
        return element;
    }

    void startTag(const Token &token, const QStringRef &source)
    {
        QStringRef written;
        QString name;
        const element *element = keptTag(token, source, &written, &name);
        if (!element)
            return;
        if (textOnly && name == QLatin1String("p") && openCount.value(element) > 0) {
            while (open.last().first != element)
                closeLast();
            closeLast(); // a paragraph ends where the next begins
        }
        out.append(QLatin1Char('<'));
        out.append(written);
        // Of several attributes with one name the first that is kept is
        // written: the one a browser reads where none is dropped, and where
        // the first is a script address put before another for the web
        // pages' sake (the reference checker's links), the other.
        QStringList keptNames;
        for (const Attribute &attribute : token.attributes) {
            const QStringRef attributeName = html.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom);
            const QString normal = htmlTokens::normalName(attributeName);
            const QString read = attribute.valueFrom >= 0 ? values.at(nextValue++) : QString();
            QString value;
            bool asWritten = true;
            if (keptNames.contains(normal) || !keptValue(*element, normal, attribute.valueFrom >= 0, read, &value, &asWritten))
                continue;
            keptNames.append(normal);
            out.append(QLatin1Char(' '));
            out.append(attributeName);
            // An attribute without a value is written with an empty one,
            // which both readers read so; Qt reads a bare name as "1".
            out.append(QLatin1Char('='));
            appendValue(&out, value, asWritten, attribute.valueFrom >= 0 ? valueOf(attribute) : QStringRef(),
                        !attribute.quote.isNull());
        }
        out.append(QLatin1Char('>'));
        if (textOnly && !element->isVoid) {
            open.append(qMakePair(element, written));
            ++openCount[element];
        }
    }

    void endTag(const Token &token, const QStringRef &source)
    {
        QStringRef written;
        QString name;
        const element *element = keptTag(token, source, &written, &name);
        if (!element)
            return;
        if (name == QLatin1String("br")) { // "</br>" is a line break to a browser
            out.append(QLatin1Char('<')).append(written).append(QLatin1Char('>'));
            return;
        }
        if (!textOnly) {
            // The preview keeps its tags as written; the check of its pairs
            // reports those that do not match.
            out.append(QLatin1String("</")).append(written).append(QLatin1Char('>'));
            bounds.closed(name);
            return;
        }
        if (element->isVoid || openCount.value(element) == 0)
            return; // an end of nothing that is open ends nothing
        while (open.last().first != element)
            closeLast();
        closeLast();
    }

    void closeLast()
    {
        out.append(QLatin1String("</")).append(open.last().second).append(QLatin1Char('>'));
        bounds.closed(QLatin1String(open.last().first->name));
        --openCount[open.last().first];
        open.removeLast();
    }

    // A comment stays one in the preview, written anew, where nothing
    // written inside it could end it early; in HTML held as it is it is text.
    // Its quotes and angle brackets are written as references, which no
    // reader of a comment decodes, so that a later step that edits the page
    // as a string cannot pair them with the page's own.
    void comment(const Token &token, const QStringRef &source)
    {
        const QStringRef data = html.midRef(token.dataFrom, token.dataTo - token.dataFrom);
        const bool closes = data.startsWith(QLatin1Char('>')) || data.startsWith(QLatin1String("->")) ||
                            data.contains(QLatin1String("-->")) || data.contains(QLatin1String("--!>"));
        if (textOnly || closes) {
            appendAsText(&out, source);
            return;
        }
        // Left out are an empty one, whose end Qt's reader looks for one
        // character too late, taking in all that follows, one that holds
        // what Qt finds anywhere in a text as the ends of a pasted fragment,
        // dropping all around, and one of the form of the program's own
        // markers, which its builders and the print would take for theirs.
        const QString written = QLatin1String("<!--") + data + QLatin1String("-->");
        if (data.isEmpty() || written.contains(QLatin1String("<!--StartFragment-->")) ||
            written.contains(QLatin1String("<!--EndFragment-->")) || isMarkerForm(data))
            return;
        out.append(QLatin1String("<!--"));
        appendAsText(&out, data);
        out.append(QLatin1String("-->"));
    }

    const QString &html;
    const QString appFolder;
    const bool textOnly;
    QString out;
    // The values of the attributes of the tags kept, read, and the next
    // one to write.
    QVector<QString> values;
    int nextValue = 0;
    // The elements left open in HTML held as it is, with their names as
    // written, and how many of each are open.
    QVector<QPair<const element *, QStringRef>> open;
    QHash<const element *, int> openCount;
    // How far the kept markup nests (markupbounds.h).
    markupBounds bounds;
};

} // namespace

QString safeHtml::withAllowedAttributes(const QString &html, const QString &appFolder)
{
    return writer(html, appFolder, false).filtered();
}

QString safeHtml::withTextMarkupOnly(const QString &html)
{
    return writer(html, QString(), true).filtered();
}

QString safeHtml::equationPicture(const QString &number)
{
    return QStringLiteral("<img src=\"") + equationMark() + number + QStringLiteral("://object_") + number +
           QStringLiteral("_tex.png\">");
}

QString safeHtml::withEquationPictures(const QString &html)
{
    return QString(html).replace(equationMark(), QLatin1String("tex"));
}

bool safeHtml::isTextDeclaration(const QString &declaration)
{
    return ::isTextDeclaration(declaration);
}

bool safeHtml::hasTextLengths(const QString &value)
{
    return ::hasTextLengths(QStringRef(&value), false);
}
