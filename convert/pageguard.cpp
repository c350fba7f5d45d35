#include "convert/pageguard.h"

#include "common/asciichars.h"
#include "convert/htmladdress.h"
#include "convert/htmltokens.h"
#include "convert/safehtml.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <functional>

namespace pageGuard {

namespace {

using htmlTokens::Attribute;
using htmlTokens::Token;

// --- What the program's templates and builders write ---

// The attributes that the program writes on any of its elements.
const char *const everyElement[] = {"class",  "id",     "style",  "title",   "name",     "lang",  "dir",
                                    "align",  "valign", "width",  "height",  "border",   "bgcolor",
                                    "color",  "xml:lang"};

struct element {
    const char *name;
    std::initializer_list<const char *> attributes; // beyond those of every element
    bool pageOnly; // a script or form, which no document of the window holds
};

const element elements[] = {
    // The page and its head.
    {"html", {"xmlns", "xmlns:o", "xmlns:v", "xmlns:w", "xmlns:m", "xmlns:vexa"}, false},
    {"head", {}, false},
    {"body", {}, false},
    {"title", {}, false},
    {"meta", {"charset", "content", "http-equiv"}, false},
    {"link", {"rel", "type", "href", "media"}, false},
    {"style", {"type", "media"}, false},
    {"script", {"type", "src", "language"}, true},
    // Text and its markup.
    {"div", {}, false},
    {"span", {}, false},
    {"p", {}, false},
    {"br", {"clear"}, false},
    {"hr", {"size", "noshade"}, false},
    {"h1", {}, false},
    {"h2", {}, false},
    {"h3", {}, false},
    {"h4", {}, false},
    {"h5", {}, false},
    {"h6", {}, false},
    {"a", {"href", "target"}, false},
    {"img", {"src", "alt", "hspace", "vspace"}, false},
    {"b", {}, false},
    {"i", {}, false},
    {"u", {}, false},
    {"em", {}, false},
    {"strong", {}, false},
    {"sub", {}, false},
    {"sup", {}, false},
    {"tt", {}, false},
    {"code", {}, false},
    {"pre", {}, false},
    {"small", {}, false},
    {"big", {}, false},
    {"center", {}, false},
    {"blockquote", {}, false},
    {"font", {"face", "size"}, false},
    {"del", {}, false},
    {"ins", {}, false},
    {"nobr", {}, false},
    {"ul", {"type"}, false},
    {"ol", {"type", "start"}, false},
    {"li", {"value", "type"}, false},
    {"dl", {}, false},
    {"dt", {}, false},
    {"dd", {}, false},
    // Tables.
    {"table", {"cellpadding", "cellspacing", "summary", "frame", "rules"}, false},
    {"caption", {}, false},
    {"colgroup", {"span"}, false},
    {"col", {"span"}, false},
    {"thead", {}, false},
    {"tbody", {}, false},
    {"tfoot", {}, false},
    {"tr", {}, false},
    {"td", {"colspan", "rowspan", "nowrap"}, false},
    {"th", {"colspan", "rowspan", "nowrap", "scope"}, false},
    // The forms of the helper programs' pages.
    {"form", {"action", "method"}, true},
    {"input", {"type", "value", "size", "maxlength", "checked", "readonly", "disabled"}, true},
    {"textarea", {"rows", "cols", "readonly", "wrap"}, true},
    {"select", {"size", "multiple"}, true},
    {"option", {"value", "selected"}, true},
    // The word processor's data island and the author records that the
    // macromolecular pages carry for it.
    {"xml", {}, false},
    {"address", {}, false},
    {"id", {}, false},
    {"addrid", {}, false},
    {"author", {}, false},
    {"city", {}, false},
    {"contactauthor", {}, false},
    {"corrauthor", {}, false},
    {"country", {}, false},
    {"department", {}, false},
    {"email", {}, false},
    {"fax", {}, false},
    {"forename", {}, false},
    {"note", {}, false},
    {"organization", {}, false},
    {"phone", {}, false},
    {"prefix", {}, false},
    {"province", {}, false},
    {"street", {}, false},
    {"suffix", {}, false},
    {"surname", {}, false},
    {"vexa:addresses", {"xmlns:vexa"}, false},
    {"vexa:authors", {"xmlns:vexa"}, false},
    // The author helper's article preview, in the article's own markup:
    // lists, inline formulas and coloured text.
    {"l", {"type"}, false},
    {"fi", {}, false},
    {"styled-content", {"type"}, false},
};

// The handlers the program writes, as it writes them: calls of the page
// scripts' own functions, whose literal arguments may be any (see
// tokensOf).
const char *const ownHandlers[] = {
    "itemclicked(event, this); return false;",
    "cifitem('', '', this);return false;",
    "showhelp(this);",
    "changedCifData(this.id);",
};

// The script addresses the program writes, behind "javascript:".
const char *const ownScriptAddresses[] = {"void()", "void(0)", "void(0);"};

// The style properties the program sets beyond those of the look of text,
// which CIF text may set too and which are judged by the filter's rules:
// those of the layout of its own boxes. Their lengths are those of text,
// but a margin's, which paints nothing and may be larger; display is none
// alone, and a width or height only the size of a picture or a text area.
const char *const layoutProperties[] = {
    "background",       "border",           "border-bottom",    "border-collapse",  "border-left",
    "border-right",     "border-spacing",   "border-top",       "display",          "height",
    "letter-spacing",   "line-height",      "list-style",       "list-style-type",  "margin",
    "margin-bottom",    "margin-left",      "margin-right",     "margin-top",       "padding",
    "padding-bottom",   "padding-left",     "padding-right",    "padding-top",      "page-break-after",
    "page-break-before", "page-break-inside", "table-layout",   "text-indent",      "text-transform",
    "white-space",      "width",            "word-spacing",     "mso-border-alt",   "mso-border-bottom-alt",
    "mso-border-top-alt", "mso-element",    "mso-padding-alt",
};

// --- Reading values as a browser reads them ---

bool isAsciiAlnum(QChar c)
{
    return asciiChars::isDigit(c) || asciiChars::isLetter(c);
}

// A value with its character references read: the numeric ones and the
// few names the program writes. Where a reference of another name stands,
// which a browser may read as some character, *plain is cleared: no such
// value is one of the program's forms.
QString referencesRead(QStringView value, bool *plain)
{
    *plain = true;
    if (!value.contains(QLatin1Char('&')))
        return value.toString();
    static const QHash<QString, QChar> names{{QStringLiteral("amp"), QLatin1Char('&')},
                                             {QStringLiteral("lt"), QLatin1Char('<')},
                                             {QStringLiteral("gt"), QLatin1Char('>')},
                                             {QStringLiteral("quot"), QLatin1Char('"')},
                                             {QStringLiteral("apos"), QLatin1Char('\'')},
                                             {QStringLiteral("nbsp"), QChar(0xa0)}};
    QString read;
    read.reserve(value.size());
    for (int i = 0; i < value.size();) {
        if (value.at(i) != QLatin1Char('&')) {
            read += value.at(i++);
            continue;
        }
        int j = i + 1;
        if (j < value.size() && value.at(j) == QLatin1Char('#')) {
            const bool hex = j + 1 < value.size() && (value.at(j + 1).unicode() | 0x20) == 'x';
            int k = j + (hex ? 2 : 1);
            uint code = 0;
            const int digits = k;
            while (k < value.size() && isAsciiAlnum(value.at(k)) && (hex || value.at(k).isDigit())) {
                const int digit = value.at(k).isDigit() ? value.at(k).unicode() - '0'
                                                        : (value.at(k).unicode() | 0x20) - 'a' + 10;
                if (digit >= (hex ? 16 : 10)) {
                    *plain = false;
                    return read;
                }
                code = std::min<uint>(code * (hex ? 16 : 10) + uint(digit), 0x110000);
                ++k;
            }
            if (k == digits) { // "&#" with no digit is itself
                read += value.at(i++);
                continue;
            }
            if (k < value.size() && value.at(k) == QLatin1Char(';'))
                ++k;
            read += code > 0 && code < 0x110000 && (code < 0xd800 || code > 0xdfff) ? QString::fromUcs4(&code, 1)
                                                                                      : QString(QChar::ReplacementCharacter);
            i = k;
            continue;
        }
        while (j < value.size() && isAsciiAlnum(value.at(j)))
            ++j;
        const QString name = value.mid(i + 1, j - i - 1).toString();
        if (j < value.size() && value.at(j) == QLatin1Char(';') && names.contains(name)) {
            read += names.value(name);
            i = j + 1;
        } else if (name.isEmpty() || (j < value.size() && (value.at(j) == QLatin1Char('=') || isAsciiAlnum(value.at(j))))) {
            read += value.at(i++); // an ampersand a browser reads as itself
        } else {
            *plain = false;
            return read;
        }
    }
    return read;
}

bool isLineTerminator(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

bool isIdentifierCharacter(QChar c)
{
    return isAsciiAlnum(c) || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// A piece of script as the script reader cuts it into tokens: its names
// and words, each string literal "S", each number "N", every other sign a
// token of its own; white space only parts them, so that "returnfalse" is
// one name and no "return false". Two pieces of the same tokens do the
// same with other literals. A line break, which may end a statement where
// none was written, or a string that does not end, is no piece of the
// program's.
QStringList tokensOf(const QString &code, bool *ok)
{
    *ok = true;
    QStringList tokens;
    for (int i = 0; i < code.size();) {
        const QChar c = code.at(i);
        if (isLineTerminator(c)) {
            *ok = false;
            return tokens;
        }
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < code.size() && code.at(j) != c) {
                if (isLineTerminator(code.at(j))) {
                    *ok = false;
                    return tokens;
                }
                j += code.at(j) == QLatin1Char('\\') ? 2 : 1;
            }
            if (j >= code.size()) {
                *ok = false;
                return tokens;
            }
            tokens << QStringLiteral("S");
            i = j + 1;
        } else if (asciiChars::isDigit(c)) {
            // A number begins with an ASCII digit alone: its scan would not
            // move past a digit of another script.
            while (i < code.size() && (isIdentifierCharacter(code.at(i)) || code.at(i) == QLatin1Char('.')))
                ++i;
            tokens << QStringLiteral("N");
        } else if (isIdentifierCharacter(c)) {
            const int from = i;
            while (i < code.size() && isIdentifierCharacter(code.at(i)))
                ++i;
            tokens << code.mid(from, i - from);
        } else {
            tokens << QString(c);
            ++i;
        }
    }
    return tokens;
}

// Whether a piece of script does what one of the program's own does, token
// for token.
template <std::size_t N>
bool isOneOf(const char *const (&own)[N], const QString &code)
{
    bool ok = true;
    const QStringList tokens = tokensOf(code, &ok);
    return ok && std::any_of(std::begin(own), std::end(own), [&tokens](const char *each) {
               bool written = true;
               return tokensOf(QString::fromLatin1(each), &written) == tokens;
           });
}

// The names that the program's own scripts use: the page scripts' arrays
// and records of the CIF and its geometry, and the words and functions of
// the language they are written with. A script of other names is none of
// the program's.
const char *const ownScriptNames[] = {
    "Array", "angles", "bonds", "cifangle", "cifblock", "cifblocks", "cifbond", "cifcontact", "cifhinteraction",
    "ciftorsion", "contacts", "hinteractions", "length", "new", "push", "slice", "torsions", "var",
};

// Words after which a "/" begins a regular expression, not a division.
const char *const beforeExpression[] = {"return", "typeof", "case", "do", "else", "in", "instanceof",
                                        "new", "delete", "void", "throw"};

template <std::size_t N>
bool listed(const char *const (&list)[N], const QString &name)
{
    return std::any_of(std::begin(list), std::end(list), [&name](const char *each) { return name == QLatin1String(each); });
}

// Whether every name of a script, as the script reader reads them (its
// string, number and expression literals and its comments passed over), is
// known; false also where it holds what none of the program's scripts
// writes and the reader could read otherwise: a template literal, an
// escape or a letter beyond ASCII outside a literal, a literal or comment
// without its end.
bool scriptNames(QStringView code, const std::function<bool(QStringView name)> &known)
{
    bool lineStart = true; // only blanks and comments since the last line end
    bool operand = false;  // the last token ends an operand: a "/" divides
    for (int i = 0; i < code.size();) {
        const QChar c = code.at(i);
        const QStringView rest = code.mid(i);
        if (isLineTerminator(c)) {
            lineStart = true;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (rest.startsWith(QLatin1String("//")) || rest.startsWith(QLatin1String("<!--")) ||
                   (lineStart && rest.startsWith(QLatin1String("-->")))) {
            while (i < code.size() && !isLineTerminator(code.at(i)))
                ++i;
        } else if (rest.startsWith(QLatin1String("/*"))) {
            const int end = rest.indexOf(QLatin1String("*/"), 2);
            if (end < 0)
                return false;
            const QStringView comment = rest.left(end);
            if (std::any_of(comment.begin(), comment.end(), isLineTerminator))
                lineStart = true;
            i += end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (c == QLatin1Char('/') && !operand)) {
            // A string, or a regular expression with its classes and flags.
            bool inClass = false;
            int j = i + 1;
            for (; j < code.size(); ++j) {
                const QChar d = code.at(j);
                if (d == QLatin1Char('\\')) {
                    ++j;
                    continue;
                }
                if (isLineTerminator(d))
                    return false;
                if (c == QLatin1Char('/') && d == QLatin1Char('['))
                    inClass = true;
                else if (c == QLatin1Char('/') && d == QLatin1Char(']'))
                    inClass = false;
                else if (d == c && !inClass)
                    break;
            }
            if (j >= code.size())
                return false;
            i = j + 1;
            while (c == QLatin1Char('/') && i < code.size() && isAsciiAlnum(code.at(i)))
                ++i;
            lineStart = false;
            operand = true;
        } else if (asciiChars::isDigit(c) || (c == QLatin1Char('.') && i + 1 < code.size() && asciiChars::isDigit(code.at(i + 1)))) {
            while (i < code.size() && (isIdentifierCharacter(code.at(i)) || code.at(i) == QLatin1Char('.')))
                ++i;
            lineStart = false;
            operand = true;
        } else if (isIdentifierCharacter(c)) {
            const int from = i;
            while (i < code.size() && isIdentifierCharacter(code.at(i)))
                ++i;
            const QStringView name = code.mid(from, i - from);
            if (!known(name))
                return false;
            lineStart = false;
            operand = std::none_of(std::begin(beforeExpression), std::end(beforeExpression),
                                   [&name](const char *each) { return name == QLatin1String(each); });
        } else if (c == QLatin1Char('`') || c == QLatin1Char('\\') || c.unicode() > 127) {
            return false;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && rest.startsWith(QString(2, c))) {
            // An increment ends the operand it stands behind, as it found it.
            lineStart = false;
            i += 2;
        } else {
            lineStart = false;
            operand = c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
            ++i;
        }
    }
    return true;
}

// Whether a script's content is of the program's own: only its names.
bool isOwnScript(QStringView code)
{
    return scriptNames(code, [](QStringView name) {
        return std::any_of(std::begin(ownScriptNames), std::end(ownScriptNames),
                           [&name](const char *each) { return name == QLatin1String(each); });
    });
}

// Whether a style sheet's content is of the program's kind: rules of
// selectors and declarations, without an address, an import, a font
// fetched, an escape that could hide one, or script.
bool isOwnSheet(QStringView sheet)
{
    const QString lower = sheet.toString().toLower();
    for (const char *never : {"url(", "@import", "@font-face", "@namespace", "expression", "\\", "javascript:",
                              "behavior", "binding", "-qt-", "</"}) {
        if (lower.contains(QLatin1String(never)))
            return false;
    }
    return true;
}

// Whether a path below a folder never steps up out of it.
bool noStepUp(const QString &path)
{
    return !htmlAddress::pathAsRead(path).split(QLatin1Char('/')).contains(QLatin1String(".."));
}

// Whether a relative path stays inside the folder it starts from.
bool staysInside(const QString &path)
{
    return !htmlAddress::pathAsRead(path).startsWith(QLatin1Char('/')) && noStepUp(path);
}

// Whether an address is of a form the program writes: within the page
// (relative, inside the folder; in the pane also its own commands),
// on the web or to mail, one of the program's script forms, an equation it
// rendered, one of its built-in pictures, or a whole path or file address
// inside one of the folders.
bool isOwnAddress(const QString &value, const QStringList &folders, Exit exit)
{
    const QString address = htmlAddress::asRead(value);
    const QString scheme = htmlAddress::schemeOf(address);
    if (scheme.isEmpty() && htmlAddress::isPaneCommand(address))
        return exit == Exit::Pane;
    if (scheme.isEmpty())
        return address.startsWith(QLatin1Char('#')) || staysInside(address) ||
               std::any_of(folders.begin(), folders.end(), [&](const QString &folder) {
                   return address.startsWith(folder) && noStepUp(address.mid(folder.size()));
               });
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return true;
    if (scheme == QLatin1String("javascript"))
        return isOneOf(ownScriptAddresses, address.mid(scheme.size() + 1));
    if (scheme == QLatin1String("qrc"))
        return true;
    if (scheme == QLatin1String("file")) {
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(address.mid(5).toUtf8()));
        const QString local = path.startsWith(QLatin1String("//")) ? path.mid(2) : path;
        return std::any_of(folders.begin(), folders.end(), [&](const QString &folder) {
            return local.startsWith(folder) && noStepUp(local.mid(folder.size()));
        });
    }
    // An equation the program rendered: texN://object_N_tex.png.
    if (scheme.startsWith(QLatin1String("tex")) && scheme.size() > 3 &&
        std::all_of(scheme.begin() + 3, scheme.end(), [](QChar c) { return c.isDigit(); })) {
        const QString name = address.mid(scheme.size() + 3);
        return address.midRef(scheme.size() + 1, 2) == QLatin1String("//") && name.startsWith(QLatin1String("object_")) &&
               name.endsWith(QLatin1String("_tex.png")) && !name.contains(QLatin1Char('/'));
    }
    return false;
}

// Whether an address is on the web: the program writes such addresses in
// links, and in the style sheets of its own places on the web alone.
bool isWebAddress(const QString &value)
{
    const QString scheme = htmlAddress::schemeOf(htmlAddress::asRead(value));
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The elements on which the program hides what they hold ("display:none"):
// its divisions and paragraphs of data and script records, the CIF's copies
// in a pre or text area, and the spans of section numbers.
bool hidesOn(const QString &elementName, const QString &className)
{
    return elementName == QLatin1String("div") || elementName == QLatin1String("p") ||
           elementName == QLatin1String("pre") || elementName == QLatin1String("textarea") ||
           (elementName == QLatin1String("span") && className == QLatin1String("section_number"));
}

// The elements on which Qt writes its own properties ("-qt-block-indent")
// into the HTML of its documents: blocks, lists and tables, never a page
// that a browser shows.
bool qtPropertiesOn(const QString &elementName, Exit exit)
{
    static const QSet<QString> blocks{QStringLiteral("body"), QStringLiteral("p"),   QStringLiteral("div"),
                                      QStringLiteral("li"),   QStringLiteral("ul"),  QStringLiteral("ol"),
                                      QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("td"),
                                      QStringLiteral("th"),   QStringLiteral("pre"), QStringLiteral("blockquote"),
                                      QStringLiteral("h1"),   QStringLiteral("h2"),  QStringLiteral("h3"),
                                      QStringLiteral("h4"),   QStringLiteral("h5"),  QStringLiteral("h6")};
    return exit != Exit::Page && blocks.contains(elementName);
}

bool isMargin(const QString &property)
{
    return property == QLatin1String("margin") || property.startsWith(QLatin1String("margin-"));
}

// Whether a declaration of one of the program's layout properties is of
// the program's own kind on the element.
bool isOwnLayout(const QString &property, const QString &value, const QString &elementName, const QString &className)
{
    if (!listed(layoutProperties, property))
        return false;
    if (property == QLatin1String("display"))
        return value.trimmed() == QLatin1String("none") && hidesOn(elementName, className);
    if (property == QLatin1String("width") || property == QLatin1String("height"))
        return elementName == QLatin1String("img") || elementName == QLatin1String("textarea");
    if (isMargin(property))
        return !value.contains(QLatin1Char('-'));
    return safeHtml::hasTextLengths(value);
}

// Whether a style sets only what the program's markup sets, with no
// address, no escape or comment that could hide one, and no function but
// colours: of the look of text what CIF text may carry by the filter's
// rules, of the layout of boxes the program's own kind, and what Qt writes
// into the HTML of its documents.
bool isOwnStyle(const QString &style, const QString &elementName, const QString &className, Exit exit)
{
    const QString lower = style.toLower();
    for (const char *never : {"url(", "expression", "\\", "/*", "@", "javascript:", "behavior", "binding", "<"}) {
        if (lower.contains(QLatin1String(never)))
            return false;
    }
    for (const QString &declaration : lower.split(QLatin1Char(';'))) {
        if (declaration.trimmed().isEmpty())
            continue;
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        const QString property = declaration.left(colon).trimmed();
        const QString value = declaration.mid(colon + 1);
        for (int open = value.indexOf(QLatin1Char('(')); open >= 0; open = value.indexOf(QLatin1Char('('), open + 1)) {
            int start = open;
            while (start > 0 && (value.at(start - 1).isLetter() || value.at(start - 1) == QLatin1Char('-')))
                --start;
            const QString function = value.mid(start, open - start).trimmed();
            if (function != QLatin1String("rgb") && function != QLatin1String("rgba"))
                return false;
        }
        if (property.startsWith(QLatin1String("-qt-"))) {
            if (!qtPropertiesOn(elementName, exit))
                return false;
        } else if (!safeHtml::isTextDeclaration(declaration) && !isOwnLayout(property, value, elementName, className)) {
            return false;
        }
    }
    return true;
}

// Whether a title or class is one the program writes: its value written as
// a value, its angle brackets as references, never markup that a builder
// wrote into it (whose quotes would end the value and begin attributes).
bool isOwnText(QStringView written)
{
    return !written.contains(QLatin1Char('<')) && !written.contains(QLatin1Char('>'));
}

const element *find(const QString &name, Exit exit)
{
    static const QHash<QString, const element *> byName = [] {
        QHash<QString, const element *> table;
        for (const element &each : elements)
            table.insert(QString::fromLatin1(each.name), &each);
        return table;
    }();
    const element *found = byName.value(name);
    return found && found->pageOnly && exit != Exit::Page ? nullptr : found;
}

// Whether every element the program writes may carry the attribute.
bool onEveryElement(const QString &name)
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *each : everyElement)
            set.insert(QString::fromLatin1(each));
        return set;
    }();
    return names.contains(name);
}

bool isAddressAttribute(const QString &name)
{
    return name == QLatin1String("href") || name == QLatin1String("src") || name == QLatin1String("action");
}

// Whether a web address names a host and the path on it: a place with no
// host ("http:///", from a host setting left empty) would admit every
// address on the web.
bool onHost(const QString &address)
{
    if (!isWebAddress(address))
        return false;
    const int slashes = address.indexOf(QLatin1String("//"));
    return slashes >= 0 && address.indexOf(QLatin1Char('/'), slashes + 2) > slashes + 2;
}

class guard
{
public:
    // A folder that is no whole path would admit any.
    guard(const QString &page, Exit exit, const QStringList &folders, const QStringList &equationServices)
        : page(page), exit(exit)
    {
        for (const QString &folder : folders) {
            if ((folder.startsWith(QLatin1Char('/')) && folder.size() > 1) ||
                (folder.startsWith(QLatin1String("../")) && folder.size() > 3))
                this->folders << folder;
            else if (onHost(folder))
                webPlaces << htmlAddress::asRead(folder);
        }
        for (const QString &service : equationServices) {
            if (onHost(service))
                this->equationServices << htmlAddress::asRead(service);
        }
    }

    // Whether a start tag is the program's own: its element, each attribute
    // and each checked value.
    bool ownStartTag(const Token &tag) const
    {
        const QString name = htmlTokens::normalName(page.midRef(tag.nameFrom, tag.nameTo - tag.nameFrom));
        const element *kept = find(name, exit);
        if (!kept)
            return false;
        // The class, which decides where the program hides text; a meta
        // tag's pair of names and values.
        QString className;
        bool equivalent = false;
        QString content;
        QVarLengthArray<QPair<QString, QStringView>, 16> attributes;
        for (const Attribute &attribute : tag.attributes) {
            const QString attributeName =
                htmlTokens::normalName(page.midRef(attribute.nameFrom, attribute.nameTo - attribute.nameFrom));
            const QStringView written =
                attribute.valueFrom < 0 ? QStringView() : QStringView(page).mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom);
            attributes.append({attributeName, written});
            // A value with references of other names is none of these.
            bool plain = true;
            if (attributeName == QLatin1String("class") && className.isNull() &&
                (name == QLatin1String("span") || name == QLatin1String("img")))
                className = referencesRead(written, &plain).trimmed();
            else if (attributeName == QLatin1String("http-equiv"))
                equivalent = true;
            else if (attributeName == QLatin1String("content") && content.isNull() && name == QLatin1String("meta"))
                content = referencesRead(written, &plain);
            if (!plain)
                (attributeName == QLatin1String("class") ? className : content) = QStringLiteral("?");
        }
        for (const auto &attribute : qAsConst(attributes)) {
            if (!ownAttribute(name, *kept, attribute.first, attribute.second, className))
                return false;
        }
        // The content type the program's pages declare, UTF-8 text.
        if (equivalent && content.simplified().remove(QLatin1Char(' ')).toLower() != QLatin1String("text/html;charset=utf-8"))
            return false;
        return true;
    }

    // Whether a start tag opens a script or style sheet, whose content is
    // judged as well.
    bool opensContent(const Token &tag) const
    {
        const QString name = htmlTokens::normalName(page.midRef(tag.nameFrom, tag.nameTo - tag.nameFrom));
        return name == QLatin1String("script") || name == QLatin1String("style");
    }

    // Whether the content of a script or style sheet is of the program's
    // own (an empty one is).
    bool ownContent(const Token &tag, QStringView content) const
    {
        const QString name = htmlTokens::normalName(page.midRef(tag.nameFrom, tag.nameTo - tag.nameFrom));
        return name == QLatin1String("script") ? isOwnScript(content) : isOwnSheet(content);
    }

    bool ownEndTag(const Token &tag) const
    {
        return find(htmlTokens::normalName(page.midRef(tag.nameFrom, tag.nameTo - tag.nameFrom)), exit) != nullptr;
    }

private:
    bool ownAttribute(const QString &elementName, const element &kept, const QString &name, QStringView written,
                      const QString &className) const
    {
        const bool handler = name.startsWith(QLatin1String("on"));
        const bool known = handler || onEveryElement(name) || name.startsWith(QLatin1String("data-")) ||
                           std::any_of(kept.attributes.begin(), kept.attributes.end(),
                                       [&name](const char *each) { return name == QLatin1String(each); });
        if (!known)
            return false;
        const bool text = name == QLatin1String("title") || name == QLatin1String("class");
        const bool checked = handler || text || isAddressAttribute(name) || name == QLatin1String("style") ||
                             (elementName == QLatin1String("meta") &&
                              (name == QLatin1String("http-equiv") || name == QLatin1String("charset"))) ||
                             (elementName == QLatin1String("link") && name == QLatin1String("rel")) ||
                             (elementName == QLatin1String("input") && name == QLatin1String("type"));
        if (!checked)
            return true;
        // A title or class is text whatever references it holds.
        if (text)
            return isOwnText(written);
        bool plain = true;
        const QString value = referencesRead(written, &plain);
        if (!plain)
            return false;
        if (handler)
            return exit == Exit::Page && isOneOf(ownHandlers, value);
        if (isAddressAttribute(name)) {
            // On the web only a link, a style sheet of the program's own
            // places there, or an equation's picture drawn by the equation
            // service: no other picture, script, form or frame.
            if (isWebAddress(value) && elementName != QLatin1String("a"))
                return (elementName == QLatin1String("link") && isOwnWebSheet(htmlAddress::asRead(value))) ||
                       (elementName == QLatin1String("img") && className == QLatin1String("equationobject") &&
                        name == QLatin1String("src") && isEquationService(htmlAddress::asRead(value)));
            return isOwnAddress(value, folders, exit);
        }
        if (name == QLatin1String("style"))
            return isOwnStyle(value, elementName, className, exit);
        const QString lower = value.trimmed().toLower();
        if (name == QLatin1String("http-equiv"))
            return lower == QLatin1String("content-type");
        if (name == QLatin1String("charset"))
            return lower == QLatin1String("utf-8");
        if (name == QLatin1String("rel"))
            return lower == QLatin1String("stylesheet");
        return lower == QLatin1String("hidden") || lower == QLatin1String("button") || lower == QLatin1String("text") ||
               lower == QLatin1String("submit") || lower == QLatin1String("checkbox") || lower == QLatin1String("radio");
    }

    // A style sheet's address on the web that is one the program writes, or
    // lies below one of its places there (those ending in "/").
    bool isOwnWebSheet(const QString &address) const
    {
        return std::any_of(webPlaces.begin(), webPlaces.end(), [&address](const QString &place) {
            return place.endsWith(QLatin1Char('/')) ? address.startsWith(place) && noStepUp(address.mid(place.size()))
                                                    : address == place;
        });
    }

    // An address of an equation service: its own, with a query at most.
    bool isEquationService(const QString &address) const
    {
        return std::any_of(equationServices.begin(), equationServices.end(), [&address](const QString &service) {
            return address.startsWith(service) &&
                   (address.size() == service.size() || address.at(service.size()) == QLatin1Char('?'));
        });
    }

    const QString &page;
    const Exit exit;
    QStringList folders;
    QStringList webPlaces; // beginnings of the addresses of the program's style sheets on the web
    QStringList equationServices; // those with a host
};

// A tag as the log names it: at most a line.
QString shortened(QStringView tag)
{
    QString shown = tag.left(160).toString();
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return tag.size() > 160 ? shown + QStringLiteral("...") : shown;
}

} // namespace

QString checked(const QString &page, Exit exit, const QStringList &folders, QStringList *intruders,
                const QStringList &equationServices)
{
    const guard reader(page, exit, folders, equationServices);
    // A tag that is made text opens no raw text: what follows it is read as
    // the markup a browser then reads it as. A script or style sheet is the
    // program's own by its content too; what a refused one held is read
    // again as markup, in which a further one may begin. Past a few such
    // readings no script or sheet stays, so that the time stays in
    // proportion to the page.
    QSet<int> foreign;
    bool none = false;
    const auto stays = [&](const Token &start) {
        if (!reader.ownStartTag(start))
            return false;
        return !reader.opensContent(start) || (!none && !foreign.contains(start.from));
    };
    QVector<Token> tokens;
    for (int reading = 0;; ++reading) {
        tokens = htmlTokens::readPage(page, stays);
        bool more = false;
        for (int k = 0; k + 1 < tokens.size(); ++k) {
            const Token &start = tokens.at(k);
            if (start.kind != Token::StartTag || !reader.opensContent(start) || foreign.contains(start.from) ||
                !reader.ownStartTag(start))
                continue;
            const Token &content = tokens.at(k + 1);
            const QStringView text = content.kind == Token::RawText
                                         ? QStringView(page).mid(content.from, content.to - content.from)
                                         : QStringView();
            if (!reader.ownContent(start, text)) {
                foreign.insert(start.from);
                more = true;
            }
        }
        if (!more || none)
            break;
        if (reading == 3)
            none = true;
    }
    QString out;
    int copied = 0;
    for (const Token &token : tokens) {
        const bool own = token.kind == Token::StartTag
                             ? reader.ownStartTag(token) && !(reader.opensContent(token) && (none || foreign.contains(token.from)))
                         : token.kind == Token::EndTag ? reader.ownEndTag(token)
                                                       : true;
        if (own)
            continue;
        if (out.isNull())
            out.reserve(page.size() + 64);
        out += QStringView(page).mid(copied, token.from - copied);
        // Every "<" of it: one inside a value of the tag, read as text now,
        // would begin a tag of its own.
        copied = token.from;
        for (int at = token.from; at < token.to; ++at) {
            if (page.at(at) != QLatin1Char('<'))
                continue;
            out += QStringView(page).mid(copied, at - copied);
            out += QLatin1String("&lt;");
            copied = at + 1;
        }
        if (intruders)
            intruders->append(shortened(QStringView(page).mid(token.from, token.to - token.from)));
    }
    if (copied == 0)
        return page;
    out += QStringView(page).mid(copied);
    return out;
}

QString intruderNote(const QString &intruder)
{
    return QStringLiteral("Markup that the program does not write was shown as text: ") + intruder;
}

} // namespace pageGuard
