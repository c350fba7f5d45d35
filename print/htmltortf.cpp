#include "print/htmltortf.h"

#include "common/folderfile.h"
#include "common/textescape.h"

#include <QDir>
#include <QRegExp>
#include <QStringList>
#include <QUrl>

#include <initializer_list>

namespace htmlToRtf
{
namespace
{

enum Kind { Literal, Pattern, Minimal, MinimalNoCase };
// Which HTML a row is for: both, the print preview's or the preprint's.
enum For { Both, Preview, Preprint };

struct Row {
    For use;
    Kind kind;
    const char *pattern;
    const char *replacement;
};

void applyAll(QString &text, Source source, std::initializer_list<Row> rows)
{
    for (const Row &row : rows) {
        if ((row.use == Preview && source != Source::PrintPreview) || (row.use == Preprint && source != Source::Preprint))
            continue;
        const QString pattern = QString::fromUtf8(row.pattern);
        const QString replacement = QString::fromUtf8(row.replacement);
        if (row.kind == Literal) {
            text.replace(pattern, replacement);
            continue;
        }
        QRegExp expression(pattern, row.kind == MinimalNoCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        expression.setMinimal(row.kind != Pattern);
        text.replace(expression, replacement);
    }
}

// The paragraph that each closing body tag of a preview document becomes.
const char *const originParagraph = "<p>Prepared with <b>Kestrow</b>, which turns a CIF into a journal paper.</p>";

const char *const rtfHeader = "{\\rtf1\\ansi \\uc1\\deff0\\deflang1024\n"
                              "{\\fonttbl\n"
                              "{\\f0\\froman Times New Roman;}\n"
                              "{\\f1\\froman Symbol;}\n"
                              "{\\f2\\fswiss Arial;}\n"
                              "{\\f3\\froman MS Serif;}\n"
                              "{\\f4\\fswiss MS Sans Serif;}\n"
                              "}\n"
                              "\\pard\\plain\\ql\\li0\\ri0\\sa140\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright"
                              "\\rin0\\lin0\\itap0 \\f0\\fs22\\lang2057\\langfe1033\\cgrid\\langnp2057\\langfenp1033 \\par\n";

// Signs with a character of the document's ANSI code page or a control
// word of their own; every other reference becomes a Unicode escape, so
// the document holds the page's characters themselves (a Greek letter
// written as a Latin letter of the Symbol font looks right in some readers
// only, and reads, searches and copies as that Latin letter in all).
const struct {
    For use;
    const char *reference;
    const char *replacement;
} otherSigns[] = {
    {Preview, "&Aring;", "{\\f0\\'c5}"},
    {Preview, "&deg;", "{\\f0\\'b0}"},
    {Both, "&#177;", "{\\f0\\'b1}"},
    {Both, "&ndash;", "{\\endash}"},
    {Both, "&emsp14;", " "},
    {Both, "&emsp;", " "},
    {Both, "&#160;", "\\~"},
    {Both, "&#8723;", "{\\f0\\uc2\\u8723 -+}\\f0 "},
};

void symbolReferences(QString &text, Source source)
{
    for (const auto &sign : otherSigns) {
        if (sign.use == Both || source == Source::PrintPreview)
            text.replace(QLatin1String(sign.reference), QLatin1String(sign.replacement));
    }
}

// RTF's own special characters of the page's text. From the first step to
// the last each stands as a character that no row names, and it becomes
// its RTF escape only at the very end: the rows look for the program's own
// control words ("\page", "\par", "\f0" ...) and would otherwise find
// them in an escaped backslash and the text after it too (a title's
// "\page" became a line end and a real page break). The page's own
// characters of these codes (noncharacters, which no text interchanges)
// become references first, so that none is taken for an escape.
const struct {
    ushort held;
    char character;
    const char *escape;
} specialCharacters[] = {{0xFDD0, '\\', "\\\\"}, {0xFDD1, '{', "\\{"}, {0xFDD2, '}', "\\}"}};

void holdSpecialCharacters(QString &text)
{
    for (const auto &special : specialCharacters)
        text.replace(QChar(special.held), QStringLiteral("&#%1;").arg(special.held));
    for (const auto &special : specialCharacters)
        text.replace(QLatin1Char(special.character), QChar(special.held));
}

bool holdsSpecialCharacter(const QString &text)
{
    for (const auto &special : specialCharacters) {
        if (text.contains(QChar(special.held)))
            return true;
    }
    return false;
}

void releaseSpecialCharacters(QString &text)
{
    for (const auto &special : specialCharacters)
        text.replace(QChar(special.held), QLatin1String(special.escape));
}

// The named references left in the text, last of all: as characters now,
// they can no longer be taken for markup. "&amp;" goes last, so that a
// reference written as text ("&amp;lt;") stays text.
void namedReferences(QString &text)
{
    static const struct {
        const char *name;
        ushort code;
    } names[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&minus;", 0x2212},
                 {"&nbsp;", 0x00A0}, {"&amp;", '&'}};
    for (const auto &name : names)
        text.replace(QLatin1String(name.name), QString(QChar(name.code)));
}

// Replaces each match of pattern in text, left to right and never inside a
// replacement, by what replacement() gives for it (it reads the captures of
// pattern). The text is built once, so a large page with many matches costs
// one pass instead of a move of its tail per match.
template <typename Replacement>
void replaceEachMatch(QString &text, QRegExp &pattern, Replacement replacement)
{
    QString result;
    int copied = 0;
    int position = 0;
    while ((position = pattern.indexIn(text, position)) >= 0) {
        if (result.isEmpty())
            result.reserve(text.size() + text.size() / 4);
        result += text.midRef(copied, position - copied);
        result += replacement();
        position += qMax(1, pattern.matchedLength());
        copied = position;
        if (pattern.matchedLength() == 0)
            result += text.at(position - 1);
    }
    if (copied == 0)
        return;
    result += text.midRef(copied);
    text = result;
}

// Decimal references left over become Unicode escapes: one for each
// UTF-16 unit, as a signed 16-bit number, as RTF reads them.
void numericReferences(QString &text)
{
    QRegExp reference(QStringLiteral("&#(\\d+);"));
    replaceEachMatch(text, reference, [&reference]() {
        bool ok = false;
        const uint code = reference.cap(1).toUInt(&ok);
        if (!ok || code > 0x10FFFF)
            return reference.cap(0);
        QString escapes;
        for (const QChar unit : QString::fromUcs4(&code, 1))
            escapes += QStringLiteral("\\u%1 ?").arg(static_cast<short>(unit.unicode()));
        return QStringLiteral("{\\f0") + escapes + QStringLiteral("}\\f0 ");
    });
}

// The right edges of a row of count cells within 8000 twips: equal cells,
// or for the preprint without "equalcols" a first column of 2000 and equal
// cells after it.
QList<int> cellEdges(int count, bool equal)
{
    QList<int> edges;
    if (count == 1 || equal) {
        const int width = 8000 / count;
        for (int i = 1; i <= count; ++i)
            edges << i * width;
        return edges;
    }
    const int width = 6000 / (count - 1);
    edges << 2000;
    for (int i = 1; i < count; ++i)
        edges << 2000 + i * width;
    return edges;
}

// Every table row gets its row definition: one bordered cell per cell.
void rowDefinitions(QString &text, bool equal)
{
    QRegExp row(QStringLiteral("(<tr[^>]*>)(.*</tr>)"));
    row.setMinimal(true);
    replaceEachMatch(text, row, [&row, equal]() {
        const QString cells = row.cap(2);
        const int count = qMax(1, cells.count(QLatin1String("</td>")));
        QString definition = QStringLiteral("{\\trowd\\trgaph50");
        for (int edge : cellEdges(count, equal))
            definition += QStringLiteral("\\clbrdrt\\brdrs \\clbrdrl\\brdrs \\clbrdrb\\brdrs \\clbrdrr\\brdrs\\cellx%1 ")
                              .arg(edge);
        return definition + QLatin1Char('\n') + row.cap(1) + cells;
    });
}

// Returns to font 0 inside a heading return to the heading's Arial instead.
void headingFonts(QString &text, Source source)
{
    QRegExp heading(source == Source::PrintPreview ? QStringLiteral("(<h[1234][^>]*>.*</h[1234]>)")
                                                   : QStringLiteral("(<h[1234]>.*</h[1234]>)"));
    heading.setMinimal(true);
    replaceEachMatch(text, heading, [&heading]() {
        QString changed = heading.cap(1);
        changed.replace(QLatin1String("\\f0"), QLatin1String("\\f2"));
        return changed;
    });
}

// An image as its alternative text, or nothing when it has none.
QString alternativeText(const QString &image)
{
    QRegExp alternative(QStringLiteral("\\salt\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"), Qt::CaseInsensitive);
    if (alternative.indexIn(image) == -1)
        return QString();
    // As text: a "<" of the attribute must not become markup of a row below.
    QString shown = alternative.cap(2) + alternative.cap(3);
    shown.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    shown.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return shown;
}

// The folder the RTF is to stand in, a path of this machine among the link
// folders; an empty text when there is none.
QString ownFolder(const QStringList &linkFolders)
{
    for (const QString &folder : linkFolders) {
        if (QDir::isAbsolutePath(folder))
            return folder;
    }
    return QString();
}

// The link folder, other than the RTF's own, under which the quoted
// address lies; an empty text when there is none.
QString folderOf(const QString &quoted, const QStringList &linkFolders)
{
    for (const QString &folder : linkFolders) {
        if (!folder.isEmpty() && !QDir::isAbsolutePath(folder) && quoted.midRef(1).startsWith(folder))
            return folder;
    }
    return QString();
}

// Whether a quoted image address is one the caller built: it lies inside one
// of the link folders, as a plain percent-encoded path that cannot climb out
// of it (a "/" at its start is one more level below the folder). The link
// folder that is a path of this machine is the RTF's own, where the RTF is
// to stand: a figure under none of the other folders is linked by its
// relative name when that name stays inside, by its text and on the disk
// (no link on its way leads out of the folder: the word processor would
// follow it). The name is judged as the conversion has left it: one that
// held a character the conversion writes with a backslash (a brace, an
// apostrophe, a line break, a backslash) or a double quote, which the
// field's quotes cannot hold, is not linked.
bool linkedAddress(const QString &quoted, const QStringList &linkFolders, bool figure)
{
    const QString address = quoted.mid(1, quoted.size() - 2);
    const QString folder = folderOf(quoted, linkFolders);
    if (folder.isEmpty()) {
        const QString own = ownFolder(linkFolders);
        return figure && !own.isEmpty() && textEscape::staysInFolder(address, true) &&
               !address.contains(QLatin1String("&quot;")) && !holdsSpecialCharacter(address) &&
               folderFile::leadsInside(own, address);
    }
    const QRegExp plainPath(QStringLiteral("[A-Za-z0-9._~%/!$'()*+,;=:@?&-]+"));
    const QString rest = address.mid(folder.size());
    const QString path = QUrl::fromPercentEncoding(rest.section(QLatin1Char('?'), 0, 0).toLatin1());
    return plainPath.exactMatch(rest) && textEscape::staysInFolder(path, false);
}

QString pictureField(const QString &quoted)
{
    return QStringLiteral("{\\field\\fldedit{\\*\\fldinst { INCLUDEPICTURE ") + quoted +
           QStringLiteral(" \\\\d \\* MERGEFORMATINET }}{\\fldrslt {}}}");
}

// Images. A figure or an equation whose address the caller built inside
// one of linkFolders becomes a field that links its picture: a figure on a
// new page in a paragraph of its own, an equation in the running text.
// Every other image becomes its alternative text: the RTF names no picture
// for the word processor to fetch whose address CIF text wrote. The
// pictures the program has itself are carried by the caller
// (exportImages::rtf) before the conversion.
void images(QString &text, const QStringList &linkFolders)
{
    QRegExp figure(QStringLiteral("<img\\s+[^>]*class=\"figurelink\"[^>]+src=(\"[^\"]+\")[^>]+>"));
    figure.setMinimal(true);
    replaceEachMatch(text, figure, [&figure, &linkFolders]() {
        if (!linkedAddress(figure.cap(1), linkFolders, true))
            return figure.cap(0);
        return QStringLiteral("\\page{\\pard\n") + pictureField(figure.cap(1)) +
               QStringLiteral("\n\\par}{\n\\par}\n");
    });
    QRegExp equation(QStringLiteral("<img\\s+[^>]*src=(\"[^\"]+\")[^>]+class=\"equationobject\"[^>]+>"));
    equation.setMinimal(true);
    replaceEachMatch(text, equation, [&equation, &linkFolders]() {
        if (!linkedAddress(equation.cap(1), linkFolders, false))
            return equation.cap(0);
        return QLatin1Char(' ') + pictureField(equation.cap(1)) + QLatin1Char(' ');
    });
    QRegExp image(QStringLiteral("<img\\b[^>]*>"), Qt::CaseInsensitive);
    replaceEachMatch(text, image, [&image]() { return alternativeText(image.cap(0)); });
}

} // namespace

QString unicodeEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
    }
    return out;
}

QString forStream(const QString &rtf)
{
    QString written;
    written.reserve(rtf.size() + rtf.size() / 16);
    for (const QChar c : rtf) {
        if (c == QLatin1Char('<'))
            written += QLatin1String("\\'3c");
        else if (c == QLatin1Char('>'))
            written += QLatin1String("\\'3e");
        else if (c == QLatin1Char('&'))
            written += QLatin1String("\\'26");
        else
            written += c;
    }
    return written;
}

QString convert(const QString &html, const QString &option, Source source, const QStringList &linkFolders)
{
    QString text = html;
    holdSpecialCharacters(text);
    applyAll(text, source,
             {
                 // headings and section blocks
                 {Both, Pattern, "<span\\s+class=\"heading2\">", "<h2>"},
                 {Both, Pattern, "</span><!--\\s+endheading2span\\s+-->", "</h2>"},
                 {Preview, Pattern, "<div\\s+class=\"heading2\">", "<h2>"},
                 {Preview, Pattern, "</div>\\s*<!-- endheading2div -->", "</h2>"},
                 {Both, Pattern, "<span\\s+class=\"heading3\">", "<h3>"},
                 {Both, Pattern, "</span><!--\\s+endheading3span\\s+-->", "</h3>"},
                 {Preview, Pattern, "<span\\s+class=\"heading3b\">", "<h3>"},
                 {Preview, Minimal, "<p\\s+[^>]*class=\"heading([1234])[^>]*>(.*)</p>", "<h\\1>\\2</h\\1>"},
                 {Preview, Minimal, "<p\\s+[^>]*class=\"figureheading[^>]*>(.*)</p>", "<h3>\\1</h3>"},
                 {Preview, Minimal, "<p\\s+[^>]*class=\"tablehead[^>]*>(.*)</p>", "<h4>\\1</h4>"},
                 {Preview, Pattern, "<div\\s+class=\"trovaffiliations\">\\s*<p[^>]*>", "<h4>"},
                 {Preprint, Pattern, "<div\\s+class=\"trovaffiliations\">\\s*<p\\s+class=\"trovaffiliations\">", "<h4>"},
                 {Both, Pattern, "</p>\\s*</div>\\s*<!-- endtrovaffiliationsdiv -->", "</h4>"},
                 {Preview, Pattern, "<div\\s+class=\"auemail\">\\s*<p[^>]*>", "<h4>"},
                 {Preprint, Pattern, "<div\\s+class=\"auemail\">\\s*<p\\s+class=\"auemail\">", "<h4>"},
                 {Both, Pattern, "</p>\\s*</div>\\s*<!-- endauemaildiv -->", "</h4>"},
                 {Preview, Pattern, "<div\\s+class=\"trovaunote\">\\s*<p[^>]*>", "<h4>"},
                 {Preprint, Pattern, "<div\\s+class=\"trovaunote\">\\s*<p\\s+class=\"trovaunote\">", "<h4>"},
                 {Both, Pattern, "</p>\\s*</div>\\s*<!-- endtrovaunotediv -->", "</h4>"},
                 // table repairs
                 {Preview, Literal, "</td><tr", "</td></tr><tr"},
                 {Preview, Pattern, "<tr><![^>]+><td", "<tr><td"},
                 {Both, Pattern, "</tr>\\s+<tr", "</tr><tr"},
                 {Both, Pattern, "</td>\\s+<td", "</td><td"},
                 // the bar of a rotoinversion axis stands over its digit: the
                 // digit and a combining overline, as a word processor shows it
                 {Both, Pattern, "<span\\s+style=\"text-decoration:overline\">(\\d)</span>", "\\1&#773;"},
                 // a note for the author, bold and underlined as on the page
                 {Both, Pattern, "<span\\s+style=\"text-decoration:underline;\"><b>([^<]*)</b></span>", "{\\ul <b>\\1</b>}"},
                 // line breaks of the source
                 {Preview, Pattern, "\n+", "\n"},
                 {Both, Literal, "\n", " \n"},
                 // page breaks
                 {Both, Pattern, "<!--\\s+nopagebreak\\s+-->\\s*<div\\s+class=\"tablehead\"\\s*>", "<div>"},
                 {Both, Literal, "<div class=\"tablehead\">", "\\page\\pard<p> </p>\n"},
                 {Both, Literal, "<!-- pagebreak -->", "\\page\\pard<p> </p>\n"},
                 // what the RTF does not carry
                 {Both, Minimal, "<!--\\s+NOT\\s+RTF\\s+-->.*<!--\\s+/NOT\\s+RTF\\s+-->", ""},
                 {Both, Minimal, "<div\\s+class=\"contentslist\">.*</div>", ""},
                 {Both, Minimal, "<!--.*-->", ""},
                 // column groups, with or without attributes (the preprint's
                 // tables give theirs a span)
                 {Both, Minimal, "<colgroup[^>]*>.*</colgroup>", ""},
                 {Both, Minimal, "<span\\s+class=\"toplink\">.*</span>", ""},
                 // containers and inline wrappers
                 {Both, Pattern, "<div[^>]*>", ""},
                 {Both, Literal, "</div>", ""},
                 {Both, Pattern, "<tbody[^>]*>", ""},
                 {Both, Literal, "</tbody>", ""},
                 {Both, Pattern, "<font[^>]+>", ""},
                 {Both, Literal, "<font>", ""},
                 {Both, Literal, "</font>", ""},
                 {Both, Pattern, "<span[^>]+>", ""},
                 {Both, Literal, "<span>", ""},
                 {Both, Literal, "</span>", ""},
                 {Both, Pattern, "<[Aa]>", ""},
                 {Both, Pattern, "<[Aa][^>]+>", ""},
                 {Both, Pattern, "</[Aa]>", ""},
                 // the document wrapper of a preview document
                 {Preview, MinimalNoCase, "<html[^>]*>", ""},
                 {Preview, MinimalNoCase, "</html[^>]*>", ""},
                 {Preview, MinimalNoCase, "<!doctype[^>]*>", ""},
                 {Preview, MinimalNoCase, "<body[^>]*>", ""},
                 {Preview, MinimalNoCase, "</body[^>]*>", originParagraph},
                 {Preview, MinimalNoCase, "<head[^>]*>.*</head>", ""},
             });
    symbolReferences(text, source);
    numericReferences(text);
    rowDefinitions(text, source == Source::PrintPreview || option == QLatin1String("equalcols"));
    applyAll(text, source,
             {
                 // tables
                 {Both, Pattern, "<table[^>]*>", "\n{\\pard\n"},
                 {Both, Pattern, "<tr[^>]+>", ""},
                 {Both, Literal, "<tr>", ""},
                 {Both, Literal, "</tr>", "\\row}\n"},
                 {Both, Literal, "</td>", "\\cell "},
                 {Both, Pattern, "<td[^>]+>", "\\intbl\\sb50\\sa50\\fs20 "},
                 {Both, Literal, "<td>", "\\intbl\\sb50\\sa50\\fs20 "},
                 {Both, Literal, "\\intbl\\sb50\\sa50\\fs20  ", "\\intbl\\sb50\\sa50\\fs20 "},
                 {Both, Literal, "</table>", "}\\par\n"},
             });
    images(text, linkFolders);
    applyAll(text, source,
             {
                 // inline markup
                 {Both, Literal, "<sub>", "{\\sub "},
                 {Both, Literal, "</sub>", "}"},
                 {Both, Literal, "<sup>", "{\\super "},
                 {Both, Literal, "</sup>", "}"},
                 {Both, Literal, "<i>", "{\\i "},
                 {Both, Literal, "</i>", "}"},
                 {Both, Literal, "<b>", "{\\b "},
                 {Both, Literal, "</b>", "}"},
                 // paragraphs
                 {Both, Pattern, "<p\\s+class=\"trovreferencesp\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                 {Both, Pattern, "<p\\s+class=\"tableheadnotep\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs20\n"},
                 {Both, Pattern, "<p\\s+class=\"tablefootnotep\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs20\n"},
                 {Both, Pattern, "<p\\s+class=\"figurecaptionp\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                 {Both, Pattern, "<p\\s+class=\"noindentp\"[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                 {Both, Pattern, "<p\\s+[^>]+>", "<p>"},
                 {Preview, Literal, "<p>", "{\\pard\\sa140\\sl360\\slmult1\\fi0\\f0\\fs22\n"},
                 {Preprint, Literal, "<p>", "{\\pard\\sa140\\sl360\\slmult1\\fi360\\f0\\fs22\n"},
                 {Both, Literal, "</p>", "\\par}\n"},
             });
    headingFonts(text, source);
    applyAll(text, source,
             {
                 {Preview, Pattern, "<h1[^>]*>", "{\\pard\\sa140\\fi0{\\f2\\fs30\\b\n"},
                 {Preprint, Literal, "<h1>", "{\\pard\\sa140\\fi0{\\f2\\fs30\\b\n"},
                 {Both, Literal, "</h1>", "}\\par}\n"},
                 {Preview, Pattern, "<h2[^>]*>", "{\\pard\\sa140\\fi0{\\f2\\fs22\\b\n"},
                 {Preprint, Literal, "<h2>", "{\\pard\\sa140\\fi0{\\f2\\fs22\\b\n"},
                 {Both, Literal, "</h2>", "}\\par}\n"},
                 {Preview, Pattern, "<h3[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0{\\f2\\fs22\\b\n"},
                 {Preprint, Literal, "<h3>", "{\\pard\\sa140\\sl360\\slmult1\\fi0{\\f2\\fs22\\b\n"},
                 {Both, Literal, "</h3>", "}\\par}\n"},
                 {Preview, Pattern, "<h4[^>]*>", "{\\pard\\sa140\\sl360\\slmult1\\fi0{\\f2\\fs22\\i\n"},
                 {Preprint, Literal, "<h4>", "{\\pard\\sa140\\sl360\\slmult1\\fi0{\\f2\\fs22\\i\n"},
                 {Both, Literal, "</h4>", "}\\par}\n"},
                 {Both, Literal, "<br>", "\\line\n"},
                 {Both, Literal, "<br />", "\\line\n"},
                 {Both, Pattern, "  [ ]+", " "},
             });
    text = QLatin1String(rtfHeader) + text + QLatin1String("}\n");
    applyAll(text, source,
             {
                 {Both, Pattern, "\\\\par\\}\\s+\\{", "\\par}\n{"},
                 {Both, Pattern, "\\\\par\\s+\\{", "\\par\n{"},
                 {Both, Pattern, "\\\\line\\s+\\{", "\\line\n{"},
                 {Both, Pattern, "\\s*\\\\page\\s*", "\n\\page\n"},
                 {Preview, Pattern, "\n+", "\n"},
                 {Preview, Pattern, "( \n)+", " \n"},
             });
    namedReferences(text);
    releaseSpecialCharacters(text);
    return unicodeEscapes(text);
}

} // namespace htmlToRtf
