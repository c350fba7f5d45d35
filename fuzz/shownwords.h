#ifndef KESTROW_FUZZ_SHOWNWORDS_H
#define KESTROW_FUZZ_SHOWNWORDS_H

// The words of a page that a browser shows, read by the HTML5 parser
// (gumbo), for the print's target to find each of them on the sheet. A word
// is a run of ASCII letters and digits; format characters (a zero-width
// space, a soft hyphen), which the print puts into long words, are no part
// of the text on either side.
//
// The page's text is read where it stands in the page, each text of the
// page in its order there (also the text a browser moves out of a table,
// which it shows before the table, run on with the text before the table
// and with the other text moved there: the words at either end of such a
// text, and those before the table that it may run on with, are not
// counted). Between two texts stand tags: where they are all of elements
// of text (b, i, span, font, a, ...), the words on either side run on;
// where one begins an element that begins a line (p, div, br, a table and
// its rows and cells, a list item, a picture, ...), they end. A word is not counted where the page may be read
// otherwise by another reader, that is where it touches:
// - a character reference (a reader may know the name or not, or end it
//   elsewhere) but "&lt;", "&gt;", "&amp;", "&quot;" and a number of a
//   printable ASCII character, which every reader reads alike; or a
//   control character;
// - a tag of another element, an end tag alone (that may close nothing),
//   a comment, or anything else between two texts that is no tag the
//   parser kept (a tag it passed over, as a cell outside a table);
// - the text of an element that a browser does not show as the page's text
//   (head, title, script, style, template, noscript, form controls and
//   their options, embedded and foreign content), which is not counted
//   itself;
// - where asked, the text of a preformatted element, of a cell that does
//   not wrap, or of an element whose style says how its lines wrap;
// - where asked (the print says it lets a line break within a word of more
//   than so many changes of type), a tag of an element of text within a
//   word whose run of text, from white space or a line's beginning to the
//   next, crosses more such tags than that: the print may break the line
//   there, as the fonts place the line's end. A picture in the run crosses
//   two (into it and out of it), as the print counts it within the word.
// A page whose tags are not all written plainly (plainlyWritten) is not
// read so: the two readers may end a tag at other places.

#include "fuzz/gumboread.h"

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <gumbo.h>

#include <algorithm>

namespace shownWords {

// Where a word may not be counted, in a text read; and where one may not
// be counted that runs on across it, which a blank on either side makes a
// blank.
const QChar openEdge(0xe000);
const QChar softEdge(0xe001);
// While a text is read: tags of elements of text that a word runs on
// across, and a picture that ends the words on either side but not the
// print's run of text.
const QChar typeChange(0xe002);
const QChar pictureChange(0xe003);

inline bool isWordCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// The words of a text, each with the times it stands there; those that
// touch an open edge are left out.
inline QHash<QString, int> wordsOf(const QString &read)
{
    QString text;
    for (const QChar c : read) {
        if (c.category() != QChar::Other_Format)
            text += c;
    }
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != softEdge)
            continue;
        int after = i + 1;
        while (after < text.size() && text.at(after) == softEdge)
            ++after;
        const bool runsOn =
            i > 0 && after < text.size() && isWordCharacter(text.at(i - 1)) && isWordCharacter(text.at(after));
        for (; i < after; ++i)
            text[i] = runsOn ? openEdge : QChar(' ');
    }
    QHash<QString, int> words;
    int from = -1;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && isWordCharacter(text.at(i))) {
            if (from < 0)
                from = i;
            continue;
        }
        if (from >= 0 && (from == 0 || text.at(from - 1) != openEdge) && (i == text.size() || text.at(i) != openEdge))
            ++words[text.mid(from, i - from)];
        from = -1;
    }
    return words;
}

// The words of texts drawn, each text on its own.
inline QHash<QString, int> wordsOf(const QStringList &texts)
{
    QHash<QString, int> words;
    for (const QString &text : texts) {
        const QHash<QString, int> own = wordsOf(text);
        for (auto it = own.begin(); it != own.end(); ++it)
            words[it.key()] += it.value();
    }
    return words;
}

// Whether each "<" of the page but one before a "\\" (a script's "<\\/")
// begins a tag written as the program writes its tags (a name; attributes
// apart by white space, each a name and a value in quotes or one of no
// quote, "<", ">", "=" or "`"; and nothing else), a comment that ends at
// its first "-->" and begins with no "-" or ">", or a document type: Qt's
// reader ends another tag otherwise than a browser (at the first ">", at a
// quote within a name or value, at a "<" within it; it reads a tag at every
// "<", in a script too, where a browser reads text, and so may read the
// script's end tag into it), and reads what follows it otherwise. Nor may
// the page hold a NUL character, at which Qt's reader ends the page.
inline bool plainlyWritten(const QString &page)
{
    if (page.contains(QChar(0)))
        return false;
    static const QRegularExpression tag(QStringLiteral(
        "\\G<(/?)[A-Za-z][A-Za-z0-9]*(\\s+[^\\s\"'<>/=`]+(\\s*=\\s*(\"[^\"<]*\"|'[^'<]*'|[^\\s\"'=<>`]+))?)*\\s*/?>"));
    for (int at = page.indexOf(QLatin1Char('<')); at >= 0; at = page.indexOf(QLatin1Char('<'), at + 1)) {
        const QChar next = at + 1 < page.size() ? page.at(at + 1) : QChar();
        if (next == QLatin1Char('\\'))
            continue; // a script's "<\\/", which both read as text
        if (page.midRef(at, 4) == QLatin1String("<!--")) {
            const int end = page.indexOf(QLatin1String("-->"), at + 4);
            if (end < 0 || page.at(at + 4) == QLatin1Char('>') || page.midRef(at + 4, 2) == QLatin1String("->") ||
                page.midRef(at + 4, end - at - 4).contains(QLatin1String("--!>")))
                return false;
            at = end;
        } else if (page.midRef(at, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) == 0) {
            at = page.indexOf(QLatin1Char('>'), at);
            if (at < 0)
                return false;
        } else {
            const QRegularExpressionMatch match = tag.match(page, at);
            if (!match.hasMatch())
                return false;
            at = match.capturedEnd() - 1;
        }
    }
    return true;
}

// The page as a browser reads it: its texts and its tags, where they stand
// in the page.
class PageReading
{
public:
    // preformatted: whether the texts of preformatted elements (and those
    // whose lines do not wrap) are left out; typeChanges, where at least 0:
    // a word may be broken at a change of type in a run of more changes than
    // that.
    PageReading(const QByteArray &page, bool preformatted, int typeChanges = -1)
        : page(page), leavePreformatted(preformatted), typeChanges(typeChanges)
    {
        GumboOutput *parsed = gumbo_parse_with_options(&kGumboDefaultOptions, page.constData(), size_t(page.size()));
        walk(parsed->document, {});
        gumbo_destroy_output(&kGumboDefaultOptions, parsed);
        std::sort(texts.begin(), texts.end(), [](const Piece &a, const Piece &b) { return a.from < b.from; });
        std::sort(tags.begin(), tags.end(), [](const Piece &a, const Piece &b) { return a.from < b.from; });
        std::sort(tables.begin(), tables.end(), [](const Piece &a, const Piece &b) { return a.from < b.from; });
        // The tables written around each text, innermost last: a text
        // that is not in the innermost one was moved out of it.
        QVector<Piece> around;
        int next = 0;
        for (Piece &piece : texts) {
            for (; next < tables.size() && tables.at(next).from <= piece.from; ++next) {
                while (!around.isEmpty() && around.last().to <= tables.at(next).from)
                    around.removeLast();
                around.append(tables.at(next));
            }
            while (!around.isEmpty() && around.last().to <= piece.from)
                around.removeLast();
            if (!around.isEmpty() && around.last().from != piece.table) {
                piece.fostered = true;
                fosterPoints.append(around.last().from);
            }
        }
        std::sort(fosterPoints.begin(), fosterPoints.end());
    }

    // The page's text in its order, an open edge where a word may not be
    // counted.
    QString text() const
    {
        QString read;
        int tag = 0;
        int end = -1; // where the text before ends
        for (const Piece &piece : texts) {
            if (end < 0)
                read += QLatin1Char(' ');
            else if (piece.from < end)
                read += softEdge;
            else if (fosteredBetween(end, piece.from))
                read += openEdge;
            else
                read += between(end, piece.from, &tag);
            end = qMax(end, piece.to);
            // A browser moves it before its table, where it runs on with
            // the text before the table and that moved with it: the words
            // at its ends are not known.
            if (piece.fostered)
                read += openEdge;
            // A browser shows nothing there, or the words are left out: a
            // word on either side may run on to the other.
            if (piece.hidden || (piece.preformatted && leavePreformatted)) {
                read += softEdge;
                continue;
            }
            read += textOf(page.mid(piece.from, piece.to - piece.from));
            if (piece.fostered)
                read += openEdge;
        }
        return withTypeChanges(read);
    }

private:
    // A text, a tag or a table where it stands in the page; for a text
    // whether a browser shows it, whether its lines wrap, the table it
    // stands in (where that table begins; -1: none) and whether a browser
    // moved it out of the table it is written in.
    struct Piece {
        int from = 0;
        int to = 0;
        bool hidden = false;
        bool preformatted = false;
        int table = -1;
        bool fostered = false;
    };

    int offsetOf(const char *data) const { return int(data - page.constData()); }

    bool inPage(const GumboStringPiece &piece) const
    {
        return piece.length > 0 && piece.data >= page.constData() &&
               piece.data + piece.length <= page.constData() + page.size();
    }

    // in: what the elements around node make of its text.
    void walk(const GumboNode *node, Piece in)
    {
        switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            for (unsigned i = 0; i < node->v.document.children.length; ++i)
                walk(static_cast<const GumboNode *>(node->v.document.children.data[i]), in);
            return;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            if (inPage(node->v.text.original_text)) {
                in.from = offsetOf(node->v.text.original_text.data);
                in.to = in.from + int(node->v.text.original_text.length);
                texts.append(in);
            }
            return;
        case GUMBO_NODE_COMMENT:
            if (inPage(node->v.text.original_text)) {
                const int from = offsetOf(node->v.text.original_text.data);
                tags.append({from, from + int(node->v.text.original_text.length)});
            }
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        }
        const GumboElement &element = node->v.element;
        const QString name = gumboRead::nameOf(element);
        if (element.tag == GUMBO_TAG_TABLE && inPage(element.original_tag)) {
            in.table = offsetOf(element.original_tag.data);
            const int to = inPage(element.original_end_tag)
                               ? offsetOf(element.original_end_tag.data) + int(element.original_end_tag.length)
                               : int(element.end_pos.offset);
            tables.append({in.table, qMax(to, in.table + 1)});
        }
        for (const GumboStringPiece &tag : {element.original_tag, element.original_end_tag}) {
            if (inPage(tag))
                tags.append({offsetOf(tag.data), offsetOf(tag.data) + int(tag.length)});
        }
        static const QSet<QString> unshown{"head", "title", "script", "style", "template", "noscript", "textarea",
                                           "select", "option", "optgroup", "datalist", "button", "input", "iframe",
                                           "object", "embed", "video", "audio", "canvas", "map", "frameset",
                                           "noframes"};
        const GumboAttribute *style = gumbo_get_attribute(&element.attributes, "style");
        const QString styled = style ? QString::fromUtf8(style->value) : QString();
        static const QRegularExpression none(QStringLiteral("display\\s*:\\s*none"), QRegularExpression::CaseInsensitiveOption);
        in.hidden = in.hidden || node->type == GUMBO_NODE_TEMPLATE || element.tag_namespace != GUMBO_NAMESPACE_HTML ||
                    unshown.contains(name) || none.match(styled).hasMatch();
        in.preformatted = in.preformatted || name == QLatin1String("pre") ||
                          gumbo_get_attribute(&element.attributes, "nowrap") ||
                          styled.contains(QLatin1String("white-space"), Qt::CaseInsensitive);
        for (unsigned i = 0; i < element.children.length; ++i)
            walk(static_cast<const GumboNode *>(element.children.data[i]), in);
    }

    // The text read with its changes of type: each an open edge in a run of
    // more than typeChanges of them (a picture two), else nothing; a
    // picture's a blank.
    QString withTypeChanges(const QString &read) const
    {
        QString text;
        text.reserve(read.size());
        for (int from = 0; from < read.size();) {
            int to = from;
            int changes = 0;
            while (to < read.size() && read.at(to) != QLatin1Char(' ')) {
                changes += read.at(to) == typeChange ? 1 : read.at(to) == pictureChange ? 2 : 0;
                ++to;
            }
            const bool breaks = typeChanges >= 0 && changes > typeChanges;
            for (int i = from; i < to; ++i) {
                const QChar c = read.at(i);
                if (c == typeChange) {
                    if (breaks)
                        text += openEdge;
                } else if (c == pictureChange) {
                    text += QLatin1Char(' ');
                } else {
                    text += c;
                }
            }
            for (; to < read.size() && read.at(to) == QLatin1Char(' '); ++to)
                text += QLatin1Char(' ');
            from = to;
        }
        return text;
    }

    // Whether a table that a browser moved text before begins between two
    // places of the page.
    bool fosteredBetween(int from, int to) const
    {
        const auto first = std::lower_bound(fosterPoints.begin(), fosterPoints.end(), from);
        return first != fosterPoints.end() && *first < to;
    }

    // What stands between two texts, from one place of the page to another,
    // as read: nothing where the words run on (a change of type where tags
    // stand between them), a blank where they end (a picture's change where
    // pictures alone end them), an open edge where that is not known. tag:
    // the first tag not before from.
    QString between(int from, int to, int *tag) const
    {
        static const QSet<QString> ofText{"a",    "abbr", "b",   "big",  "cite",   "code",   "dfn", "em",
                                          "font", "i",    "kbd", "nobr", "s",      "samp",   "small", "span",
                                          "strike", "strong", "sub", "sup", "tt", "u", "var"};
        static const QSet<QString> lineBeginning{"address", "blockquote", "br", "center", "dd",    "div",   "dl",
                                                 "dt",      "h1",         "h2", "h3",     "h4",    "h5",    "h6",
                                                 "hr",      "img",        "li", "ol",     "p",     "pre",   "table",
                                                 "tbody",   "td",         "tfoot", "th",  "thead", "tr",    "ul"};
        while (*tag < tags.size() && tags.at(*tag).from < from)
            ++*tag;
        bool begins = false;
        bool endsAlone = false;
        bool crossed = false;
        bool picturesOnly = true;
        int at = from;
        for (; *tag < tags.size() && tags.at(*tag).from < to; ++*tag) {
            const Piece &piece = tags.at(*tag);
            if (piece.from > at)
                return QString(softEdge); // something no tag the parser kept
            at = qMax(at, piece.to);
            // A comment, or a tag with its name as written.
            const QByteArray written = page.mid(piece.from, piece.to - piece.from);
            if (!written.startsWith("<") || written.startsWith("<!") || written.startsWith("<?"))
                return QString(softEdge);
            const bool end = written.startsWith("</");
            int nameEnd = end ? 2 : 1;
            while (nameEnd < written.size() && QChar(written.at(nameEnd)).isLetterOrNumber())
                ++nameEnd;
            const QString name = QString::fromLatin1(written.mid(end ? 2 : 1, nameEnd - (end ? 2 : 1))).toLower();
            crossed = true;
            if (ofText.contains(name))
                continue;
            if (!lineBeginning.contains(name))
                return QString(softEdge);
            picturesOnly = picturesOnly && name == QLatin1String("img");
            (end ? endsAlone : begins) = true;
        }
        if (at < to)
            return QString(softEdge);
        if (begins)
            return picturesOnly && !endsAlone ? QString(pictureChange) : QStringLiteral(" ");
        return endsAlone ? QString(softEdge) : crossed ? QString(typeChange) : QString();
    }

    // The printable ASCII character of a reference (its name or number
    // without "&" and ";") that every reader reads alike: "lt", "gt",
    // "amp", "quot" and a number; none for another.
    static QChar knownReference(const QString &name)
    {
        static const QHash<QString, QChar> names{{QStringLiteral("lt"), QLatin1Char('<')},
                                                 {QStringLiteral("gt"), QLatin1Char('>')},
                                                 {QStringLiteral("amp"), QLatin1Char('&')},
                                                 {QStringLiteral("quot"), QLatin1Char('"')}};
        if (names.contains(name))
            return names.value(name);
        bool number = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&number, 16)
                          : name.startsWith(QLatin1Char('#'))                         ? name.mid(1).toUInt(&number, 10)
                                                                                      : 0;
        return number && code >= 0x20 && code < 0x7f ? QChar(ushort(code)) : QChar();
    }

    // A text of the page as written: a reference every reader reads alike
    // is its character, another and a control character are open edges,
    // white space a blank, and a tag in it (one the parser passed over,
    // between two parts of the text) what stands between texts where that
    // is not known.
    static QString textOf(const QByteArray &written)
    {
        QString text = QString::fromUtf8(written);
        QString read;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const ushort u = c.unicode();
            if (c == QLatin1Char('<')) {
                const int end = text.indexOf(QLatin1Char('>'), i);
                i = end < 0 ? text.size() : end;
                read += softEdge;
            } else if (c == QLatin1Char('&')) {
                int end = i + 1;
                while (end < text.size() && (isWordCharacter(text.at(end)) || text.at(end) == QLatin1Char('#')))
                    ++end;
                const bool closed = end < text.size() && text.at(end) == QLatin1Char(';');
                const QChar known = closed ? knownReference(text.mid(i + 1, end - i - 1)) : QChar();
                read += known.isNull() ? openEdge : known;
                i = closed ? end : end - 1;
            } else if (u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f') {
                read += QLatin1Char(' ');
            } else if (u < 0x20 || (u >= 0x7f && u < 0xa0) || c == QChar::ReplacementCharacter) {
                read += openEdge;
            } else {
                read += c;
            }
        }
        return read;
    }

    const QByteArray page;
    const bool leavePreformatted;
    const int typeChanges;
    QVector<Piece> texts;
    QVector<Piece> tags;
    QVector<Piece> tables;
    QVector<int> fosterPoints; // where the tables begin that text was moved before
};

} // namespace shownWords

#endif
