#include "convert/safehtml.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <utility>

namespace {

bool isTagSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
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

// The named references that stand for characters of addresses and styles;
// any other name stays as written (none stands for a letter or digit).
const struct {
    const char *name;
    char character;
} namedCharacters[] = {{"colon;", ':'},  {"Tab;", '\t'},   {"NewLine;", '\n'}, {"sol;", '/'},    {"bsol;", '\\'},
                       {"period;", '.'}, {"percnt;", '%'}, {"lpar;", '('},     {"rpar;", ')'},   {"num;", '#'},
                       {"quest;", '?'},  {"amp;", '&'},    {"quot;", '"'},     {"apos;", '\''},  {"ast;", '*'},
                       {"midast;", '*'}, {"semi;", ';'},   {"comma;", ','},    {"plus;", '+'},   {"commat;", '@'}};

// The character of an attribute value that begins at *i, as a browser reads
// it: a character reference decoded, in decimal or hexadecimal, with or
// without its ";". *i moves behind it.
uint readCharacter(const QStringRef &value, int *i)
{
    uint code = value.at(*i).unicode();
    ++*i;
    if (code != '&' || *i >= value.size())
        return code;
    if (value.at(*i) == QLatin1Char('#')) {
        const bool hex = *i + 1 < value.size() && value.at(*i + 1).toLower() == QLatin1Char('x');
        const int base = hex ? 16 : 10;
        int j = *i + (hex ? 2 : 1);
        const int digitsStart = j;
        uint decoded = 0;
        for (int digit; j < value.size() && (digit = digitValue(value.at(j), base)) >= 0; ++j)
            decoded = std::min<uint>(decoded * base + uint(digit), 0x110000);
        if (j > digitsStart) {
            *i = j < value.size() && value.at(j) == QLatin1Char(';') ? j + 1 : j;
            return decoded;
        }
        return code;
    }
    for (const auto &named : namedCharacters) {
        if (value.mid(*i).startsWith(QLatin1String(named.name))) {
            *i += int(qstrlen(named.name));
            return uint(uchar(named.character));
        }
    }
    return code;
}

// The whole value as a browser reads it, character references decoded.
QString asRead(const QStringRef &value)
{
    if (!value.contains(QLatin1Char('&')))
        return value.toString();
    QString read;
    read.reserve(value.size());
    for (int i = 0; i < value.size();) {
        const uint code = readCharacter(value, &i);
        read.append(code < 0x110000 ? QString::fromUcs4(&code, 1) : QString(QChar::ReplacementCharacter));
    }
    return read;
}

// The address as the address parser sees it: tabs and line breaks dropped
// wherever they stand, blanks and control characters at both ends.
QString addressAsRead(const QStringRef &value)
{
    QString address = asRead(value);
    address.remove(QRegularExpression(QStringLiteral("[\\t\\n\\r]")));
    int from = 0;
    int to = address.size();
    while (from < to && address.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && address.at(to - 1).unicode() <= 0x20)
        --to;
    return address.mid(from, to - from);
}

// The scheme an address begins with, in lower case, or an empty text for
// an address relative to the page.
QString schemeOf(const QString &address)
{
    if (address.isEmpty() || address.at(0).unicode() >= 128 || !address.at(0).isLetter())
        return QString();
    for (int i = 1; i < address.size(); ++i) {
        const ushort c = address.at(i).unicode();
        if (c == ':')
            return address.left(i).toLower();
        if (!(c < 128 && (QChar(c).isLetterOrNumber() || c == '+' || c == '-' || c == '.')))
            break;
    }
    return QString();
}

// Whether the value, read as a browser reads an address, begins with a
// script scheme: character references decoded, the white space and control
// characters that address parsing drops left out, letters in any case.
bool isScriptAddress(const QStringRef &value)
{
    const QLatin1String schemes[] = {QLatin1String("javascript:"), QLatin1String("vbscript:")};
    bool possible[] = {true, true};
    int matched = 0; // significant characters read so far
    int i = 0;
    while (i < value.size() && (possible[0] || possible[1])) {
        const uint code = readCharacter(value, &i);
        if (code <= 0x20)
            continue;
        const QChar lower = code < 0x10000 ? QChar(ushort(code)).toLower() : QChar();
        for (int s = 0; s < 2; ++s) {
            possible[s] = possible[s] && lower == QLatin1Char(schemes[s].at(matched));
            if (possible[s] && matched + 1 == schemes[s].size())
                return true;
        }
        ++matched;
    }
    return false;
}

// A link of CIF text leads to the web, to mail or within the paper's own
// pages; never to data, a local file or script.
bool isAllowedLink(const QStringRef &value)
{
    const QString scheme = schemeOf(addressAsRead(value));
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

// Whether the path, read with its percent escapes and with "\" as "/" (as a
// browser reads both), stays in the folder it starts from.
bool staysInFolder(const QString &path)
{
    const QString read =
        QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8())).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString beforeQuery = read.section(QRegularExpression(QStringLiteral("[?#]")), 0, 0);
    if (beforeQuery.startsWith(QLatin1Char('/')) || beforeQuery.section(QLatin1Char('/'), 0, 0).contains(QLatin1Char(':')))
        return false;
    return !beforeQuery.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

// A picture a page may show: one of the paper's own folder (a relative path
// that stays inside it), one of the program's own pictures (its symbols and
// icons, which builders put beside CIF text), or an equation the program
// rendered.
bool isAllowedPicture(const QStringRef &value, const QString &appFolder)
{
    static const QRegularExpression equation(QStringLiteral("^tex\\d+://object_\\d+_tex\\.png$"));
    const QString address = addressAsRead(value);
    if (equation.match(address).hasMatch())
        return true;
    for (const char *pictures : {"symbols/", "images/"}) {
        const QString folder = appFolder + QLatin1String(pictures);
        if (!appFolder.isEmpty() && address.startsWith(folder))
            return staysInFolder(address.mid(folder.size()));
    }
    return staysInFolder(address);
}

// The style as a style sheet reads it: character references decoded,
// comments dropped, escapes read, letters in lower case.
QString styleAsRead(const QStringRef &value)
{
    const QString style = asRead(value);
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
            i = j < style.size() && isTagSpace(style.at(j)) ? j + 1 : j;
            read.append(code > 0 && code < 0x110000 ? QString::fromUcs4(&code, 1) : QString(QChar::ReplacementCharacter));
        } else {
            if (style.at(i) != QLatin1Char('\n'))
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
        "color",        "background-color",      "font-family",          "font-size",
        "font-style",   "font-weight",           "font-variant",         "text-decoration",
        "text-decoration-line", "text-decoration-style", "text-decoration-color", "text-underline-style",
        "text-underline-color", "text-align",    "vertical-align",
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
// with a unit of the window (vw, vh) or any other is none of text.
bool hasTextLengths(const QStringRef &value)
{
    static const struct {
        const char *unit;
        double pixels;
    } units[] = {{"px", 1},      {"pt", 4.0 / 3}, {"pc", 16},   {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4},
                 {"q", 96 / 101.6}, {"em", 16},   {"rem", 16},  {"ex", 8},  {"ch", 8},         {"%", 0.16}};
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
        if (!unit.isEmpty()) {
            const auto known = std::find_if(std::begin(units), std::end(units),
                                            [&unit](const auto &each) { return unit == QLatin1String(each.unit); });
            if (known == std::end(units) || value.mid(i, end - i).toDouble() * known->pixels > largest)
                return false;
        }
        i = unitEnd;
    }
    return true;
}

// A style of CIF text fetches nothing: of the functions of style values it
// may use only those of colours, so no address ("url(", a picture set)
// can stand in it. It sets the look of its text alone (isTextProperty,
// hasTextLengths); a declaration without a value, which a browser passes
// over, is no matter.
bool isAllowedStyle(const QStringRef &value)
{
    const bool plain =
        !value.contains(QLatin1Char('&')) && !value.contains(QLatin1Char('\\')) && !value.contains(QLatin1Char('/'));
    const QString style = !plain ? styleAsRead(value) : value.toString().toLower();
    for (const QStringRef &declaration : style.splitRef(QLatin1Char(';'))) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QStringRef property = declaration.left(colon).trimmed();
        if (!isTextProperty(property) || !hasTextLengths(declaration.mid(colon + 1)))
            return false;
    }
    for (int at = style.indexOf(QLatin1Char('(')); at >= 0; at = style.indexOf(QLatin1Char('('), at + 1)) {
        int end = at;
        while (end > 0 && isTagSpace(style.at(end - 1)))
            --end;
        int start = end;
        while (start > 0 && (style.at(start - 1).isLetterOrNumber() || style.at(start - 1) == QLatin1Char('-') ||
                             style.at(start - 1) == QLatin1Char('_') || style.at(start - 1).unicode() >= 128))
            --start;
        const QStringRef function = style.midRef(start, end - start);
        if (!function.isEmpty() && function != QLatin1String("rgb") && function != QLatin1String("rgba") &&
            function != QLatin1String("hsl") && function != QLatin1String("hsla"))
            return false;
    }
    return true;
}

// Whether an attribute would reach outside the paper: a picture's source,
// a link's address or a style that names something the page would fetch
// or open.
bool reachesOutside(const QStringRef &name, const QStringRef &value, const QString &appFolder)
{
    if (name.compare(QLatin1String("src"), Qt::CaseInsensitive) == 0)
        return !isAllowedPicture(value, appFolder);
    if (name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0)
        return !isAllowedLink(value);
    if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
        return !isAllowedStyle(value);
    return false;
}

bool isScriptAttribute(const QStringRef &name, const QStringRef &value)
{
    return name.startsWith(QLatin1String("on"), Qt::CaseInsensitive) || isScriptAddress(value);
}

// False where the first characters already rule a script attribute out: an
// ASCII name that does not begin with "o" in any case, and a value that is
// empty or begins with an ASCII character that is neither white space, a
// control character, "&" nor the "j" or "v" of a script scheme. Most
// attributes of a long page are ruled out here.
bool mayBeScriptAttribute(QChar nameStart, const QStringRef &value)
{
    const ushort name = nameStart.unicode();
    if (name >= 128 || (name | 0x20) == 'o')
        return true;
    if (value.isEmpty())
        return false;
    const ushort first = value.at(0).unicode();
    return first >= 128 || first <= 0x20 || first == '&' || (first | 0x20) == 'j' || (first | 0x20) == 'v';
}

// Where a comment whose text begins at from ends, as a browser ends it: at
// once with ">" or "->", otherwise behind the first "-->" or "--!>". -1
// without an end.
int commentEnd(const QString &html, int from)
{
    if (html.midRef(from).startsWith(QLatin1Char('>')))
        return from + 1;
    if (html.midRef(from).startsWith(QLatin1String("->")))
        return from + 2;
    for (int at = html.indexOf(QLatin1String("--"), from); at >= 0; at = html.indexOf(QLatin1String("--"), at + 1)) {
        if (html.midRef(at + 2).startsWith(QLatin1Char('>')))
            return at + 3;
        if (html.midRef(at + 2).startsWith(QLatin1String("!>")))
            return at + 4;
    }
    return -1;
}

// The attributes that the elements a CIF text may write keep, by element:
// the layout of the program's own tables, a paragraph's class, a link's
// address and name, a picture's source and size, a font's look; null for
// any other element.
const char *const *allowedAttributes(const QStringRef &element)
{
    static const char *const table[] = {"cellpadding", "cellspacing", "width", "border", "class", "summary", nullptr};
    static const char *const row[] = {"bgcolor", "class", "align", "valign", nullptr};
    static const char *const cell[] = {"width", "bgcolor", "class", "colspan", "rowspan", "align", "valign", nullptr};
    static const char *const column[] = {"span", "width", nullptr};
    static const char *const paragraph[] = {"class", nullptr};
    static const char *const link[] = {"href", "name", "title", "class", nullptr};
    static const char *const picture[] = {"src", "alt", "class", "border", "width", "height", "align", nullptr};
    static const char *const font[] = {"color", "face", "size", "style", nullptr};
    static const struct {
        const char *element;
        const char *const *attributes;
    } elements[] = {{"table", table}, {"tr", row}, {"td", cell},     {"colgroup", column}, {"col", column},
                    {"p", paragraph}, {"a", link}, {"img", picture}, {"font", font}};
    for (const auto &entry : elements) {
        if (element.compare(QLatin1String(entry.element), Qt::CaseInsensitive) == 0)
            return entry.attributes;
    }
    return nullptr;
}

// The elements of running text that HTML held as it is (the funding
// statement) keeps, with their attributes: the spans with which the
// funding form marks funders and grants, paragraphs, line breaks, bold,
// italics, sub- and superscripts; null for any other element.
const char *const *textAttributes(const QStringRef &element)
{
    static const char *const span[] = {"class", "data-id", nullptr};
    static const char *const paragraph[] = {"class", nullptr};
    static const char *const none[] = {nullptr};
    static const struct {
        const char *element;
        const char *const *attributes;
    } elements[] = {{"span", span}, {"p", paragraph}, {"br", none},  {"b", none},
                    {"i", none},    {"sub", none},    {"sup", none}};
    for (const auto &entry : elements) {
        if (element.compare(QLatin1String(entry.element), Qt::CaseInsensitive) == 0)
            return entry.attributes;
    }
    return nullptr;
}

bool isAllowed(const char *const *attributes, const QStringRef &name)
{
    for (; *attributes; ++attributes) {
        if (name.compare(QLatin1String(*attributes), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isTagNameEnd(QChar c)
{
    return isTagSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>');
}

// The HTML with the attributes of its start tags that the preview allows
// (see withAllowedAttributes). With textOnly only the elements of
// textAttributes are markup, with the attributes it names: every other tag,
// comment, declaration or instruction, and a tag without its end, is shown
// as the characters written.
QString filtered(const QString &html, const QString &appFolder, bool textOnly)
{
    const int n = html.size();
    struct cut {
        int from, to;          // [from, to) of an attribute, or a "<" shown as text
        const char *with = ""; // what stands there instead
    };
    QVector<cut> cuts;
    const auto asText = [&cuts](int at) { cuts.append({at, at + 1, "&lt;"}); };
    int i = html.indexOf(QLatin1Char('<'));
    while (i >= 0 && i < n) {
        if (textOnly && i + 1 < n && html.at(i + 1) == QLatin1Char('/')) {
            // An end tag of the text's own elements stays; any other is text.
            int k = i + 2;
            while (k < n && !isTagNameEnd(html.at(k)))
                ++k;
            if (!textAttributes(html.midRef(i + 2, k - i - 2)) || html.indexOf(QLatin1Char('>'), k) < 0)
                asText(i);
            i = html.indexOf(QLatin1Char('<'), i + 1);
            continue;
        }
        if (textOnly && (i + 1 >= n || !html.at(i + 1).isLetter())) {
            asText(i);
            i = html.indexOf(QLatin1Char('<'), i + 1);
            continue;
        }
        if (i + 1 >= n)
            break;
        if (i + 3 < n && html.at(i + 1) == QLatin1Char('!') && html.at(i + 2) == QLatin1Char('-') &&
            html.at(i + 3) == QLatin1Char('-')) {
            // Without an end the rest is read as tags, and the comment is
            // shown as text: left open, it would hide the page that holds
            // this HTML up to the page's own next comment end.
            const int end = commentEnd(html, i + 4);
            if (end < 0)
                asText(i);
            i = html.indexOf(QLatin1Char('<'), end < 0 ? i + 1 : end);
            continue;
        }
        if (!html.at(i + 1).isLetter()) { // end tags carry no attributes a browser uses
            i = html.indexOf(QLatin1Char('<'), i + 1);
            continue;
        }
        int k = i + 1;
        while (k < n && !isTagNameEnd(html.at(k)))
            ++k;
        const QStringRef element = html.midRef(i + 1, k - i - 1);
        const char *const *allowed = textOnly ? textAttributes(element) : allowedAttributes(element);
        if (textOnly && !allowed) {
            asText(i);
            i = html.indexOf(QLatin1Char('<'), i + 1);
            continue;
        }
        const int tagStart = i;
        const int cutsBefore = cuts.size();
        for (;;) {
            const int separatorStart = k;
            while (k < n && (isTagSpace(html.at(k)) || html.at(k) == QLatin1Char('/')))
                ++k;
            if (k >= n || html.at(k) == QLatin1Char('>'))
                break;
            const int nameStart = k++; // a leading "=" belongs to the name
            while (k < n && !isTagSpace(html.at(k)) && html.at(k) != QLatin1Char('/') && html.at(k) != QLatin1Char('>')
                   && html.at(k) != QLatin1Char('='))
                ++k;
            const int nameEnd = k;
            int look = k;
            while (look < n && isTagSpace(html.at(look)))
                ++look;
            QStringRef value;
            if (look < n && html.at(look) == QLatin1Char('=')) {
                k = look + 1;
                while (k < n && isTagSpace(html.at(k)))
                    ++k;
                if (k < n && (html.at(k) == QLatin1Char('"') || html.at(k) == QLatin1Char('\''))) {
                    const int close = html.indexOf(html.at(k), k + 1);
                    const int end = close < 0 ? n : close;
                    value = html.midRef(k + 1, end - k - 1);
                    k = close < 0 ? n : close + 1;
                } else {
                    const int valueStart = k;
                    while (k < n && !isTagSpace(html.at(k)) && html.at(k) != QLatin1Char('>'))
                        ++k;
                    value = html.midRef(valueStart, k - valueStart);
                }
            }
            const QStringRef name = html.midRef(nameStart, nameEnd - nameStart);
            if ((allowed && !isAllowed(allowed, name)) ||
                (mayBeScriptAttribute(html.at(nameStart), value) && isScriptAttribute(name, value)) ||
                reachesOutside(name, value, appFolder))
                cuts.append({separatorStart, k});
        }
        if (textOnly && k >= n) {
            // A tag left open would take in the markup that follows this
            // HTML in its page.
            cuts.resize(cutsBefore);
            asText(tagStart);
            i = html.indexOf(QLatin1Char('<'), tagStart + 1);
            continue;
        }
        i = k < n ? html.indexOf(QLatin1Char('<'), k) : -1;
    }
    if (cuts.isEmpty())
        return html;
    QString safe;
    safe.reserve(n);
    int copied = 0;
    for (const cut &each : qAsConst(cuts)) {
        safe.append(html.midRef(copied, each.from - copied));
        safe.append(QLatin1String(each.with));
        copied = each.to;
    }
    safe.append(html.midRef(copied));
    return safe;
}

} // namespace

QString safeHtml::withAllowedAttributes(const QString &html, const QString &appFolder)
{
    return filtered(html, appFolder, false);
}

QString safeHtml::withTextMarkupOnly(const QString &html)
{
    return filtered(html, QString(), true);
}
