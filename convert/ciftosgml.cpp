// CIF text and preview HTML as text of the SGML article. Both conversions
// are fixed sequences of replacements: each step works on what the one
// before left, so the order below is behaviour.
#include "convert/ciftohtm.h"

#include "common/articleentities.h"
#include "common/textescape.h"
#include "convert/pageedit.h"
#include "convert/sgmlcodetable.h"
#include "convert/textsearch.h"

#include <QHash>
#include <QRegExp>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

namespace
{

// The expression of a pattern literal, compiled once for each thread: the
// conversions run for every value and cell of an article, and compiling
// their patterns anew each time costs far more than applying them.
const QRegExp &compiled(const char *pattern)
{
    thread_local QHash<const char *, QRegExp> expressions;
    auto found = expressions.find(pattern);
    if (found == expressions.end())
        found = expressions.insert(pattern, QRegExp(QLatin1String(pattern)));
    return found.value();
}

void replacePattern(QString *text, const char *pattern, const QString &replacement)
{
    text->replace(compiled(pattern), replacement);
}

void replaceText(QString *text, const char *searched, const char *replacement)
{
    text->replace(QLatin1String(searched), QLatin1String(replacement));
}

// The markup of the preprint that CIF text may hold, as the article's: "<"
// was escaped everywhere, these are let through again. "\\&lt;" is the
// caron code. Every other tag stays the characters written; the table tags
// of the article are its builders' (see ciftosgmlTableRows).
void admitTags(QString *text)
{
    // A typesetter's instruction runs to the first ">": one that ends before
    // any other "<" is let through, ahead of the tags, which it would
    // otherwise swallow.
    replacePattern(text, "&lt;\\?print((?:[^&>]|&(?!lt;))*)>", QStringLiteral("<?print\\1>"));
    const char *const literal[][2] = {
        {"&lt;b>", "<b>"}, {"&lt;/b>", "</b>"}, {"&lt;i>", "<i>"}, {"&lt;/i>", "</i>"},
        {"\\&lt;", "\\<"}, {"&lt;=", "&le;"},   {"&lt;br>", "<br>"},
    };
    for (const auto &row : literal)
        replaceText(text, row[0], row[1]);
    replacePattern(text, "&lt;br\\s[^>]*>", QStringLiteral("<br>"));
    // Every line break tag is a soft return of the article.
    replacePattern(text, "<br[^>]*>", QStringLiteral("<?print show &softreturn;>"));
    replaceText(text, "&lt;nobreak>", "<nobreak>");
    replaceText(text, "&lt;/nobreak>", "</nobreak>");
    // A paragraph tag is a paragraph break, but one that opens or closes the
    // whole text.
    replacePattern(text, "^\\s*&lt;p(\\s+class=[^>]*)?>", QString());
    replacePattern(text, "&lt;/p>\\s*$", QString());
    replacePattern(text, "&lt;/?p(\\s+class=[^>]*)?>", QStringLiteral("\n\n"));
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Every "&" that begins no reference to a name of the article's document
// type written as "&amp;"; decimal references of a character stay when
// numericReferences is set (the article knows no hexadecimal ones, and
// none beyond the last character of Unicode).
QString escapeAmpersands(const QString &text, bool numericReferences)
{
    return articleEntities::ampersandsAsText(text, [numericReferences](const QString &markup, int at) {
        int end = at + 1;
        if (end < markup.size() && isAsciiLetter(markup.at(end))) {
            while (end < markup.size() && (isAsciiLetter(markup.at(end)) || isAsciiDigit(markup.at(end))))
                ++end;
            return end < markup.size() && markup.at(end) == QLatin1Char(';') &&
                   articleEntities::isArticleName(markup.mid(at + 1, end - at - 1));
        }
        if (numericReferences && end < markup.size() && markup.at(end) == QLatin1Char('#')) {
            const int digits = ++end;
            while (end < markup.size() && isAsciiDigit(markup.at(end)))
                ++end;
            bool number = false;
            return end > digits && end < markup.size() && markup.at(end) == QLatin1Char(';') &&
                   (markup.midRef(digits, end - digits).toUInt(&number) <= 0x10FFFF && number);
        }
        return false;
    });
}

// The end of a marked section, which the article cannot hold as text.
void escapeMarkedSectionEnds(QString *text)
{
    replaceText(text, "]]>", "]]&gt;");
}

// The elements of the article that converted text may hold, each with the
// attributes the article's document type gives it: inline elements, and the
// table model, whose row elements builders write around the text of cells.
struct ArticleElement {
    const char *name;
    const char *attributes; // blank-separated
    bool row;
};

const ArticleElement articleElements[] = {
    {"p", "", false},
    {"b", "", false},
    {"i", "", false},
    {"it", "", false},
    {"sub", "", false},
    {"inf", "arrange", false},
    {"sup", "arrange", false},
    {"tgroup", "cols colsep rowsep align", false},
    {"colspec", "colnum colname colwidth align", false},
    {"thead", "valign", true},
    {"tbody", "valign", true},
    {"row", "rowsep", true},
    {"entry", "namest nameend morerows align valign", true},
};

// The element of the name, of the row elements alone with rowsOnly; null
// when there is none.
const ArticleElement *findElement(const QStringRef &name, bool rowsOnly)
{
    for (const ArticleElement &element : articleElements) {
        if ((element.row || !rowsOnly) && name == QLatin1String(element.name))
            return &element;
    }
    return nullptr;
}

// The element whose start or end tag begins at `at` (where "<" stands), or
// null: its name must end there, so that "<entrymode>" is none.
const ArticleElement *tagElement(const QString &text, int at, bool rowsOnly, int *nameEnd)
{
    int i = at + 1;
    if (i < text.size() && text.at(i) == QLatin1Char('/'))
        ++i;
    const int nameStart = i;
    while (i < text.size() && (isAsciiLetter(text.at(i)) || isAsciiDigit(text.at(i))))
        ++i;
    *nameEnd = i;
    return findElement(text.midRef(nameStart, i - nameStart), rowsOnly);
}

// A start or end tag at `at` of one of the elements, written again with the
// attributes the document type defines for it whose values hold only
// letters, digits, blanks and ".#%-"; length 0 when no such tag begins
// there. allKept tells whether the tag had no other attribute.
struct ArticleTag {
    int length = 0;
    QString markup;
    bool allKept = true;
};

ArticleTag articleTag(const QString &text, int at, bool rowsOnly)
{
    const int size = text.size();
    const auto skipBlanks = [&](int i) {
        while (i < size && text.at(i).isSpace())
            ++i;
        return i;
    };
    int i = 0;
    const ArticleElement *element = tagElement(text, at, rowsOnly, &i);
    if (!element)
        return {};
    const bool endTag = text.at(at + 1) == QLatin1Char('/');
    ArticleTag tag;
    tag.markup = (endTag ? QLatin1String("</") : QLatin1String("<")) + QLatin1String(element->name);
    const QStringList defined = QString::fromLatin1(element->attributes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QRegExp plainValue(QStringLiteral("[A-Za-z0-9 .#%-]*"));
    for (;;) {
        const int blanks = i;
        i = skipBlanks(i);
        if (i >= size)
            return {};
        if (text.at(i) == QLatin1Char('>'))
            break;
        if (endTag || i == blanks)
            return {};
        const int attributeStart = i;
        while (i < size && (isAsciiLetter(text.at(i)) || text.at(i) == QLatin1Char('-')))
            ++i;
        if (i == attributeStart)
            return {};
        const QString attribute = text.mid(attributeStart, i - attributeStart);
        i = skipBlanks(i);
        QString value;
        bool valued = false;
        if (i < size && text.at(i) == QLatin1Char('=')) {
            i = skipBlanks(i + 1);
            if (i >= size)
                return {};
            const QChar quote = text.at(i);
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const int close = text.indexOf(quote, i + 1);
                if (close < 0)
                    return {};
                value = text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const int valueStart = i;
                while (i < size && !text.at(i).isSpace() && text.at(i) != QLatin1Char('>'))
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
            valued = true;
        }
        if (valued && defined.contains(attribute) && plainValue.exactMatch(value))
            tag.markup += QLatin1Char(' ') + attribute + QLatin1String("=\"") + value + QLatin1Char('"');
        else
            tag.allKept = false;
    }
    tag.markup += QLatin1Char('>');
    tag.length = i + 1 - at;
    return tag;
}

// A comment at `at` ("<!--") that the article can hold: its length, or 0.
int commentLength(const QString &text, int at)
{
    if (text.midRef(at, 4) != QLatin1String("<!--"))
        return 0;
    const int end = text.indexOf(QLatin1String("-->"), at + 4);
    if (end < 0 || text.midRef(at + 4, end - at - 4).contains(QLatin1String("--")) ||
        text.at(end - 1) == QLatin1Char('-'))
        return 0;
    return end + 3 - at;
}

// Every tag of the preview HTML as the article's element, with only the
// attributes its document type defines, or as the characters written when
// the article has no such element; comments and processing instructions stay.
QString articleTags(const QString &html)
{
    QString result;
    result.reserve(html.size() + 16);
    int copied = 0;
    int at = html.indexOf(QLatin1Char('<'));
    while (at >= 0) {
        result.append(html.midRef(copied, at - copied));
        int length = commentLength(html, at);
        if (length == 0 && html.midRef(at, 2) == QLatin1String("<?")) {
            const int end = html.indexOf(QLatin1Char('>'), at);
            length = end < 0 ? 0 : end + 1 - at;
        }
        if (length > 0) {
            result.append(html.midRef(at, length));
        } else {
            const ArticleTag tag = articleTag(html, at, false);
            if (tag.length > 0) {
                result.append(tag.markup);
                length = tag.length;
            } else {
                result.append(QLatin1String("&lt;"));
                length = 1;
            }
        }
        copied = at + length;
        at = html.indexOf(QLatin1Char('<'), copied);
    }
    result.append(html.midRef(copied));
    return result;
}

void removeLinks(QString *text)
{
    replacePattern(text, "<[Aa]\\s+[^>]+>", QString());
    replacePattern(text, "</[Aa]>", QString());
    replacePattern(text, "<CIF\\s+[^>]+>", QString());
    replaceText(text, "</CIF>", "");
}

void removeEmptyPairs(QString *text)
{
    for (const char *pair : {"<sup></sup>", "<sub></sub>", "<i></i>", "<b></b>"})
        replaceText(text, pair, "");
}

// Numeric codes of one form as decimal references, leading zeros dropped
// where two or more significant digits remain, then as entity names; a
// code of no character is what fits it or "?", with a note in *notes.
void numericCodesToNames(QString *text, const char *pattern, QStringList *notes)
{
    QRegExp code = compiled(pattern);
    if (code.indexIn(*text) < 0)
        return;
    text->replace(code, QStringLiteral("&#\\1;"));
    replacePattern(text, "&#0+([1-9]\\d+);", QStringLiteral("&#\\1;"));
    *text = articleEntities::htmtosgmlEnts(*text, notes);
}

// The paragraph tags of a text that opens and closes its paragraphs itself
// as breaks between paragraphs, so that no tag a CIF text wrote can close
// the paragraph it stands in or open one inside it: each run of them
// becomes one end and one start tag, the white space between them kept.
void paragraphBreaks(QString *text)
{
    const QLatin1String start("<p>");
    const QLatin1String end("</p>");
    if (!text->startsWith(start) || !text->endsWith(end) || text->size() < start.size() + end.size())
        return;
    const QRegExp run(QStringLiteral("</?p>(\\s*</?p>)*"));
    const QString inner = text->mid(start.size(), text->size() - start.size() - end.size());
    QString result = start;
    int copied = 0;
    for (int at = run.indexIn(inner); at >= 0; at = run.indexIn(inner, at + run.matchedLength())) {
        result += inner.midRef(copied, at - copied);
        QString blanks = run.cap(0);
        blanks.remove(QRegExp(QStringLiteral("</?p>")));
        result += end + blanks + start;
        copied = at + run.matchedLength();
    }
    result += inner.midRef(copied);
    *text = result + end;
}

// The inline elements that converted text may open and close, and the
// marker a subscript or superscript was written with: an opening tag whose
// partner is missing came from a marker without its partner.
struct InlineElement {
    const char *name;
    char marker;
};

const InlineElement inlineElements[] = {
    {"b", 0}, {"i", 0}, {"it", 0}, {"nobreak", 0}, {"sup", '^'}, {"sub", '~'}, {"inf", '~'},
};

int inlineElement(const QStringRef &name)
{
    for (int i = 0; i < int(sizeof inlineElements / sizeof *inlineElements); ++i) {
        if (name == QLatin1String(inlineElements[i].name))
            return i;
    }
    return -1;
}

// The article's elements that hold inline text: an inline element open at
// one of their ends is closed there and opened again in the next.
bool holdsInlineText(const QStringRef &name)
{
    return name == QLatin1String("p") || name == QLatin1String("entry");
}

// One piece of converted text: characters, a tag, a comment or an
// instruction.
struct Piece {
    enum Kind { Text, Open, Close, Boundary, Other } kind;
    int from;
    int length;
    int element; // the inline element of an Open or Close
    bool start;  // a Boundary's start tag
    int partner; // the piece an Open or Close pairs with, or -1
};

QVector<Piece> pieces(const QString &text)
{
    QVector<Piece> found;
    int copied = 0;
    for (int at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), copied)) {
        if (at > copied)
            found.append({Piece::Text, copied, at - copied, -1, false, -1});
        int end = -1;
        if (text.midRef(at, 4) == QLatin1String("<!--")) {
            end = text.indexOf(QLatin1String("-->"), at + 4);
            end = end < 0 ? -1 : end + 2;
        } else {
            end = text.indexOf(QLatin1Char('>'), at);
        }
        if (end < 0) {
            copied = at;
            break;
        }
        Piece piece{Piece::Other, at, end + 1 - at, -1, false, -1};
        const bool closing = text.at(at + 1) == QLatin1Char('/');
        int nameEnd = at + (closing ? 2 : 1);
        while (nameEnd < end && (isAsciiLetter(text.at(nameEnd)) || isAsciiDigit(text.at(nameEnd))))
            ++nameEnd;
        const int nameStart = at + (closing ? 2 : 1);
        const QStringRef name = text.midRef(nameStart, nameEnd - nameStart);
        if (!name.isEmpty()) {
            const int element = inlineElement(name);
            if (element >= 0) {
                piece.kind = closing ? Piece::Close : Piece::Open;
                piece.element = element;
            } else if (holdsInlineText(name)) {
                piece.kind = Piece::Boundary;
                piece.start = !closing;
            }
        }
        found.append(piece);
        copied = end + 1;
    }
    if (copied < text.size())
        found.append({Piece::Text, copied, text.size() - copied, -1, false, -1});
    return found;
}

// The text with its inline elements well formed: each closing tag pairs
// with the last opening tag of its element before it that has none; an
// opening tag without a partner goes (one a marker made is the marker
// again), as does a closing tag without one; elements that cross are
// closed and opened again around the one that ends, and an element open at
// the end of a paragraph or cell is closed there and opened again in the
// next. *repaired tells whether a tag had no partner or tags crossed.
QString wellFormed(const QString &text, bool *repaired)
{
    *repaired = false;
    if (!text.contains(QLatin1Char('<')))
        return text;
    QVector<Piece> all = pieces(text);
    QVector<QVector<int>> unpaired(int(sizeof inlineElements / sizeof *inlineElements));
    bool anyInline = false;
    for (int i = 0; i < all.size(); ++i) {
        Piece &piece = all[i];
        if (piece.kind == Piece::Open) {
            unpaired[piece.element].append(i);
            anyInline = true;
        } else if (piece.kind == Piece::Close && !unpaired[piece.element].isEmpty()) {
            piece.partner = unpaired[piece.element].takeLast();
            all[piece.partner].partner = i;
        } else if (piece.kind == Piece::Close) {
            anyInline = true;
        }
    }
    if (!anyInline)
        return text;

    QString result;
    result.reserve(text.size() + 16);
    QVector<int> open;    // the inline elements open, innermost last
    QVector<int> carried; // those closed at the end of a paragraph or cell
    const auto openTag = [](int element) {
        return QLatin1Char('<') + QLatin1String(inlineElements[element].name) + QLatin1Char('>');
    };
    const auto closeTag = [](int element) {
        return QLatin1String("</") + QLatin1String(inlineElements[element].name) + QLatin1Char('>');
    };
    for (const Piece &piece : qAsConst(all)) {
        const QStringRef written = text.midRef(piece.from, piece.length);
        switch (piece.kind) {
        case Piece::Open:
            if (piece.partner < 0) {
                *repaired = true;
                if (inlineElements[piece.element].marker)
                    result += QLatin1Char(inlineElements[piece.element].marker);
                break;
            }
            result += written;
            open.append(piece.element);
            break;
        case Piece::Close: {
            const int at = open.lastIndexOf(piece.element);
            if (piece.partner < 0 || at < 0) {
                *repaired = *repaired || piece.partner < 0;
                break;
            }
            if (at != open.size() - 1)
                *repaired = true;
            for (int k = open.size() - 1; k > at; --k)
                result += closeTag(open.at(k));
            result += written;
            for (int k = at + 1; k < open.size(); ++k)
                result += openTag(open.at(k));
            open.remove(at);
            break;
        }
        case Piece::Boundary:
            for (int k = open.size() - 1; k >= 0; --k)
                result += closeTag(open.at(k));
            carried += open;
            open.clear();
            result += written;
            if (piece.start) {
                for (int element : qAsConst(carried))
                    result += openTag(element);
                open = carried;
                carried.clear();
            }
            break;
        default:
            result += written;
        }
    }
    for (int k = open.size() - 1; k >= 0; --k)
        result += closeTag(open.at(k));
    return result;
}

} // namespace

QString cifToHtm::writtenAsArticle(const QString &run, writtenText::Kind kind)
{
    if (kind == writtenText::Kind::Marked)
        return textEscape::sgmlText(run);
    QString markup = escapeAmpersands(run, false);
    markup.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escapeMarkedSectionEnds(&markup);
    return markup;
}

QString cifToHtm::ciftosgml(const QString &text, bool *pairsOk, bool keepParagraphs, bool sgmlTagNames)
{
    *pairsOk = true;
    QString markup = text;
    // Addresses and marked text stay as written: no step below reaches them.
    const writtenText::aside written(&markup);

    removeLinks(&markup);
    // An "&" that begins no reference to an entity name of the article is
    // text; the sharp-s code keeps its own.
    markup = escapeAmpersands(markup, false);
    replaceText(&markup, "\\&amp;s", "\\&s");
    // The CIF's own "&lt;" is the character: it forms no tag below.
    replaceText(&markup, "&lt;", "&#60;");
    escapeMarkedSectionEnds(&markup);
    markup.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    admitTags(&markup);

    // The accent codes for circumflex and tilde are no pair markers.
    replaceText(&markup, "\\^", "#CaRoN#");
    replaceText(&markup, "\\~", "#TiLdE#");
    bool paired = true;
    markup = findreplacepair(markup, QStringLiteral("~"), QStringLiteral("<sub>"), QStringLiteral("</sub>"), &paired);
    if (!paired)
        *pairsOk = false;
    markup = findreplacepair(markup, QStringLiteral("^"), QStringLiteral("<sup>"), QStringLiteral("</sup>"), &paired);
    if (!paired)
        *pairsOk = false;
    replaceText(&markup, "#CaRoN#", "\\^");
    replaceText(&markup, "#TiLdE#", "\\~");

    // A blank line separates paragraphs; a single line break is a blank.
    replacePattern(&markup, "\\n\\s*\\n", QStringLiteral("\n\n"));
    replacePattern(&markup, "\\n\\n+", QStringLiteral("</p><p>"));
    markup = QLatin1String("<p>") + markup + QLatin1String("</p>");
    markup.replace(QLatin1Char('\n'), QLatin1Char(' '));

    sgmlCodeTable::applySymbols(&markup);

    // Citations and schemes.
    replacePattern(&markup, "(\\\\\\\\bbr)9(\\d\\d\\d)", QStringLiteral("\\1\\2"));
    replacePattern(&markup, "\\\\\\\\bbr000", QString());
    replacePattern(&markup, "\\\\\\\\sch([0-9])", QStringLiteral("<schemer id=\"scheme\\1\">"));
    replacePattern(&markup, "\\\\\\\\bbr00([0-9])", QStringLiteral("<bbr id=\"bb\\1\">"));
    replacePattern(&markup, "\\\\\\\\bbr0([0-9][0-9])", QStringLiteral("<bbr id=\"bb\\1\">"));
    replacePattern(&markup, "\\\\\\\\bbr([0-9][0-9][0-9])", QStringLiteral("<bbr id=\"bb\\1\">"));
    // The letter of a year such as 2005a right before a citation.
    replacePattern(&markup, "(\\b|\\d)([a-z])<bbr id=\"", QStringLiteral("\\1<i>\\2</i><bbr id=\""));

    // The single-backslash codes must not match inside a double-backslash
    // code that nothing above converted.
    replaceText(&markup, "\\\\", "&#92;&#92;");
    sgmlCodeTable::applyLetters(&markup);

    removeEmptyPairs(&markup);
    if (sgmlTagNames) {
        replaceText(&markup, "<sub>", "<inf>");
        replaceText(&markup, "</sub>", "</inf>");
        replaceText(&markup, "<i>", "<it>");
        replaceText(&markup, "</i>", "</it>");
    }
    replaceText(&markup, "&#92;", "\\");

    QStringList notes;
    numericCodesToNames(&markup, "\\\\\\\\u(\\d\\d\\d\\d\\d\\d)", &notes);
    numericCodesToNames(&markup, "\\\\#(\\d\\d+);", &notes);
    for (const QString &note : qAsConst(notes))
        logmsgOnce(note, 1);

    if (!keepParagraphs) {
        replaceText(&markup, "<p>", "");
        replaceText(&markup, "</p>", " ");
    }
    bool repaired = false;
    markup = wellFormed(markup, &repaired);
    if (repaired)
        *pairsOk = false;
    replaceText(&markup, "&#60;", "&lt;");
    return written.back(markup.simplified(), writtenAsArticle);
}

QString cifToHtm::ciftosgmlTableRows(const QString &rows, bool *pairsOk, bool sgmlTagNames)
{
    *pairsOk = true;
    // Marked text, such as a block name in a head, is no row markup.
    QString text = rows;
    const writtenText::aside held(&text);
    QString result;
    result.reserve(rows.size() + 16);
    // A cell's text keeps a blank where it began or ended with white space,
    // as the conversion of the whole row would have.
    const auto convert = [&](const QStringRef &piece) {
        if (piece.trimmed().isEmpty()) {
            if (!piece.isEmpty())
                result.append(QLatin1Char(' '));
            return;
        }
        bool paired = true;
        if (piece.at(0).isSpace())
            result.append(QLatin1Char(' '));
        result.append(ciftosgml(piece.toString(), &paired, false, sgmlTagNames));
        if (piece.at(piece.size() - 1).isSpace())
            result.append(QLatin1Char(' '));
        if (!paired)
            *pairsOk = false;
    };
    int copied = 0;
    for (int at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        const ArticleTag tag = articleTag(text, at, true);
        if (tag.length == 0 || !tag.allKept)
            continue;
        convert(text.midRef(copied, at - copied));
        result.append(tag.markup);
        copied = at + tag.length;
        at = copied - 1;
    }
    convert(text.midRef(copied));
    return held.back(result.simplified(), writtenAsArticle);
}

QStringList cifToHtm::keywordParts(const QString &text, const QRegularExpression &separator)
{
    static const QRegularExpression referenceBefore(QStringLiteral("&#?[A-Za-z0-9]+$"));
    QStringList parts;
    int start = 0;
    QRegularExpressionMatchIterator matches = separator.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        int first = match.capturedStart();
        while (first < match.capturedEnd() && text.at(first).isSpace())
            ++first;
        if (first < match.capturedEnd() && text.at(first) == QLatin1Char(';') &&
            referenceBefore.match(text.left(first)).hasMatch())
            continue;
        parts << text.mid(start, match.capturedStart() - start);
        start = match.capturedEnd();
    }
    parts << text.mid(start);
    return parts;
}

QString cifToHtm::tableCellText(const QString &text)
{
    QString cell = text;
    for (int at = cell.lastIndexOf(QLatin1Char('<')); at >= 0;
         at = at > 0 ? cell.lastIndexOf(QLatin1Char('<'), at - 1) : -1) {
        int nameEnd = 0;
        if (tagElement(cell, at, true, &nameEnd))
            cell.replace(at, 1, QLatin1String("&lt;"));
    }
    return cell;
}

QString cifToHtm::htmtosgml(const QString &html, bool keepParagraphs)
{
    // The preview writes the quotes and ">" of its text as references; the
    // article has always held them as the characters.
    pageEdit::page preview(html);
    preview.edit(preview.holding({u"&gt;", u"&quot;"}), [&preview](const pageEdit::piece &each, int, pageEdit::writer &out) {
        if (each.kind != pageEdit::piece::Text)
            return false;
        QString text = preview.source(each).toString();
        textSearch::replaceAll(text, u"&gt;", u">");
        textSearch::replaceAll(text, u"&quot;", u"\"");
        out.text(text);
        return true;
    });
    QString markup = preview.html();
    // The preview's own spaces and its spacer pictures are quarter-em spaces.
    for (const char *space : {"&unitsp;", "&esdsp;", "&thinsp;"})
        replaceText(&markup, space, "&emsp14;");
    removeLinks(&markup);
    replacePattern(&markup, "<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>", QStringLiteral("&emsp14;"));
    // Characters of the preview that the article writes in another form;
    // before the entity names, which then name the new references.
    const char *const characters[][2] = {
        {"&#978;", "&#933;"}, {"&#65309;", "&#9552;"}, {"&#8764;", "~"},
        {"\\&amp;s", "&#223;"}, {"&#731;S", "&#350;"}, {"&#731;s", "&#351;"},
    };
    for (const auto &row : characters)
        replaceText(&markup, row[0], row[1]);
    replacePattern(&markup, "<img\\s+[^>]+>", QString());
    replacePattern(&markup, "<span\\s+[^>]+>", QString());
    replaceText(&markup, "</span>", "");
    replacePattern(&markup, "<font\\s+[^>]+>", QString());
    replaceText(&markup, "</font>", "");
    replacePattern(&markup, "<div\\s+[^>]+>", QString());
    replaceText(&markup, "<div>", "");
    replaceText(&markup, "</div>", "");
    for (const char *lineBreak : {"<br>", "<br/>", "<br />"})
        replaceText(&markup, lineBreak, " ");
    replaceText(&markup, "<hr>", "");
    replaceText(&markup, "<hr />", "");
    escapeMarkedSectionEnds(&markup);
    markup = articleTags(markup);
    if (keepParagraphs) {
        paragraphBreaks(&markup);
    } else {
        replaceText(&markup, "<p>", " ");
        replaceText(&markup, "</p>", " ");
    }
    markup = articleEntities::htmtosgmlEnts(markup);
    markup = escapeAmpersands(markup, true);
    removeEmptyPairs(&markup);
    replaceText(&markup, "<sub>", "<inf>");
    replaceText(&markup, "</sub>", "</inf>");
    replaceText(&markup, "<i>", "<it>");
    replaceText(&markup, "</i>", "</it>");
    bool repaired = false;
    return wellFormed(markup, &repaired);
}

QString cifToHtm::htmtosgmlEnts(const QString &text)
{
    return articleEntities::htmtosgmlEnts(text);
}
