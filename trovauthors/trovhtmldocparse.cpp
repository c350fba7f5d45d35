// The structure parse of one piece of the paper's HTML into the converter's lists.

#include "trovauthors/trovhtmldoc.h"

#include "common/qtpattern.h"
#include "common/textescape.h"
#include "convert/htmltokens.h"
#include "trovauthors/trovarticleforms.h"
#include "trovauthors/trovdocumenthtml.h"
#include "trovauthors/trovleftout.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <iterator>

namespace {

const QRegularExpression::PatternOptions anyLine = QRegularExpression::DotMatchesEverythingOption;
const QRegularExpression::PatternOptions anyCase = anyLine | QRegularExpression::CaseInsensitiveOption;

const QLatin1String fieldStart("<!--trov_field ");
const QLatin1String fieldEnd("-->");

// The entry of citationFields that a comment of the converter's text
// stands for, or -1.
int fieldNumber(const QStringRef &comment, const QStringList &fields)
{
    if (!comment.startsWith(fieldStart) || !comment.endsWith(fieldEnd))
        return -1;
    bool ok = false;
    const int n = comment.mid(fieldStart.size(), comment.size() - fieldStart.size() - fieldEnd.size()).toInt(&ok);
    return ok && n >= 0 && n < fields.size() ? n : -1;
}

// The citation comments back in place of their stand-ins.
QString withFields(const QString &text, const QStringList &fields)
{
    if (!text.contains(fieldStart))
        return text;
    QString result;
    int copied = 0;
    for (const htmlTokens::Token &token : htmlTokens::read(text)) {
        if (token.kind != htmlTokens::Token::Comment)
            continue;
        const int n = fieldNumber(text.midRef(token.from, token.to - token.from), fields);
        if (n < 0)
            continue;
        result += text.midRef(copied, token.from - copied) + fields.at(n);
        copied = token.to;
    }
    return result + text.midRef(copied);
}

// Where each link of a text ends that a mark of a footnote begins: after
// its own "</a>", the first one after its start tag before a link, a
// paragraph, a division or a part of a table begins or ends there (a
// browser ends the link's text at such a tag, and a "</a>" after it is
// another link's). Each end is found in time in proportion to the log of
// the text's length.
class linkEnds
{
public:
    explicit linkEnds(const QString &text)
    {
        static const QRegularExpression boundary(
            QStringLiteral("<(a|p|div|table|tr|td|th)[\\s>]|</(p|div|table|tr|td|th)>|</a>"));
        for (QRegularExpressionMatchIterator it = boundary.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            marks.append({m.capturedStart(), m.captured(0) == QLatin1String("</a>")});
        }
    }
    // Where the link whose start tag ends at from ends: after its "</a>",
    // or -1 where it has none of its own.
    int after(int from) const
    {
        const auto next = std::lower_bound(marks.begin(), marks.end(), from,
                                           [](const Mark &mark, int at) { return mark.at < at; });
        return next != marks.end() && next->linkEnd ? next->at + 4 : -1;
    }

private:
    struct Mark {
        int at;
        bool linkEnd; // "</a>", else a tag that ends the link's text
    };
    QVector<Mark> marks;
};

// The text without the word processor's number of a note ("[1]", its
// number as the note's division names it) right after each mark of the
// note whose link has no end of its own; inline format tags may stand
// between, and stay. referred gives the note a mark's start tag refers
// to, or -1.
QString withoutOpenMarkNumbers(const QString &text, const std::function<int(const QString &)> &referred,
                               const QStringList &numbers)
{
    if (!text.contains(QLatin1String("<a")))
        return text;
    static const QRegularExpression anchor(QStringLiteral("<a\\s+[^>]+>"));
    static const QRegularExpression number(QStringLiteral("(?:</?(?:span|sup|sub|b|i|u)(?:\\s[^>]*)?>)*\\[(\\d+)\\]"));
    const QRegularExpression::MatchOptions checked = qtPattern::searchable(text)
                                                         ? QRegularExpression::DontCheckSubjectStringMatchOption
                                                         : QRegularExpression::NoMatchOption;
    const linkEnds ends(text);
    QString kept;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = anchor.globalMatch(text, 0, QRegularExpression::NormalMatch, checked);
         it.hasNext();) {
        const QRegularExpressionMatch a = it.next();
        const int k = referred(a.captured(0));
        if (k < 0 || ends.after(a.capturedEnd()) >= 0)
            continue;
        const QRegularExpressionMatch n = number.match(text, a.capturedEnd(), QRegularExpression::NormalMatch,
                                                       checked | QRegularExpression::AnchoredMatchOption);
        if (!n.hasMatch() || n.capturedRef(1) != numbers.at(k))
            continue;
        kept += text.midRef(copied, n.capturedStart(1) - 1 - copied);
        copied = n.capturedEnd();
    }
    return copied == 0 ? text : kept + text.midRef(copied);
}

// Whether a text token holds more than blanks, no-break spaces among them.
bool holdsText(const QStringRef &text)
{
    static const QLatin1String noBreakSpaces[] = {QLatin1String("&nbsp;"), QLatin1String("&#160;"),
                                                  QLatin1String("&#xa0;")};
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace())
            continue;
        const auto written = std::find_if(std::begin(noBreakSpaces), std::end(noBreakSpaces), [&](QLatin1String name) {
            return text.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (written == std::end(noBreakSpaces))
            return true;
        i += written->size() - 1;
    }
    return false;
}

// A list's paragraph begins so, in the parse and in elementList: its
// word is the author's, never a heading the assembly may drop.
const QLatin1String listStart("<p trov_list");

bool isListParagraph(const QString &paragraph)
{
    return paragraph.startsWith(listStart) &&
           (paragraph.size() == listStart.size() || paragraph.at(listStart.size()) == QLatin1Char('>') ||
            paragraph.at(listStart.size()).isSpace());
}

// The paragraph with the list's mark at its start where it is a list's (of
// a list the paragraph lies in, or its own), else without it.
QString listMarked(QString paragraph, bool inList)
{
    const bool list = inList || isListParagraph(paragraph);
    if (isListParagraph(paragraph))
        paragraph.remove(2, listStart.size() - 2);
    if (list)
        paragraph.insert(2, listStart.mid(2));
    return paragraph;
}

// The text that stands in no paragraph, in paragraphs of its own: the
// converter keeps only its paragraphs, and a page that a browser or a web
// page wrote holds text in divisions, definition lists, quotations,
// captions, table cells and bare between blocks. A paragraph stands from
// its start tag to the next paragraph end (one begun inside it is parted
// from it when the paragraphs are split, and the text of both is kept);
// the structure of a table ends it. A run of such text, with the inline
// tags and the citation comments before it, ends at a paragraph's tag, at
// a block's and at a table's structure, a formula standing whole in it.
QString looseTextInParagraphs(const QString &text)
{
    static const QSet<QString> structure{QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("td"),
                                         QStringLiteral("th")};
    int tables = 0;
    bool inParagraph = false;
    bool inFormula = false;
    int runFrom = -1;  // where a run of inline tags before any text began
    bool open = false; // a paragraph of ours is open
    QString result;
    int copied = 0;
    const auto closeRun = [&](int at) {
        if (open) {
            result += text.midRef(copied, at - copied) + QLatin1String("</p>");
            copied = at;
        }
        open = false;
        runFrom = -1;
    };
    for (const htmlTokens::Token &token : htmlTokens::read(text)) {
        if (token.kind == htmlTokens::Token::Text) {
            if (!inParagraph && !open && holdsText(text.midRef(token.from, token.to - token.from))) {
                const int at = runFrom >= 0 ? runFrom : token.from;
                result += text.midRef(copied, at - copied) + QLatin1String("<p>");
                copied = at;
                open = true;
            }
            continue;
        }
        // A citation's comment goes with the text after it.
        if (token.kind == htmlTokens::Token::Comment && !inParagraph && !open && runFrom < 0)
            runFrom = token.from;
        if (token.kind != htmlTokens::Token::StartTag && token.kind != htmlTokens::Token::EndTag)
            continue;
        const QString name = htmlTokens::normalName(text.midRef(token.nameFrom, token.nameTo - token.nameFrom));
        const bool start = token.kind == htmlTokens::Token::StartTag;
        if (name == QLatin1String("trov_fi")) {
            inFormula = start;
        } else if (inFormula) {
            // A table begun in it still holds the cells after it.
            if (name == QLatin1String("table"))
                tables += start ? 1 : (tables > 0 ? -1 : 0);
            continue;
        } else if ((name == QLatin1String("table") && start) || (tables > 0 && structure.contains(name))) {
            // (A browser reads the structure of a table only inside one.)
            closeRun(token.from);
            inParagraph = false;
            if (name == QLatin1String("table"))
                tables += start ? 1 : -1;
            continue;
        } else if (name == QLatin1String("p")) {
            closeRun(token.from);
            inParagraph = start;
            continue;
        } else if (trovDocumentHtml::isBlock(name)) {
            closeRun(token.from);
            continue;
        }
        if (!inParagraph && !open && start && runFrom < 0)
            runFrom = token.from;
    }
    result += text.midRef(copied);
    if (open)
        result += QLatin1String("</p>");
    return result;
}

// The captions written in a journal table, taken out of it, each as a
// paragraph. A browser ends a caption where another one begins and shows
// the text after the inner one's end beside the table: a caption written
// in a caption runs to the end tag that balances its start tag (to its
// last end tag where none does), and the words of both and those after
// the inner end stand in paragraphs of their own, parted where the inner
// tags stood. A caption without an end tag stays in the table.
QString takeCaptions(QString *table)
{
    const QLatin1String start("<caption>");
    const QLatin1String end("</caption>");
    QString captions;
    QString rest;
    int copied = 0;
    for (int at = table->indexOf(start); at >= 0; at = table->indexOf(start, copied)) {
        int depth = 0;
        int close = -1;
        // The next tag of either kind is looked for again only once it is
        // passed: the table is read once, whatever runs of tags it holds.
        int nextStart = at;
        int nextEnd = table->indexOf(end, at);
        for (int from = at;;) {
            if (nextStart >= 0 && nextStart < from)
                nextStart = table->indexOf(start, from);
            if (nextEnd >= 0 && nextEnd < from)
                nextEnd = table->indexOf(end, from);
            if (nextEnd < 0)
                break;
            if (nextStart >= 0 && nextStart < nextEnd) {
                ++depth;
                from = nextStart + start.size();
                continue;
            }
            close = nextEnd;
            from = nextEnd + end.size();
            if (--depth == 0)
                break;
        }
        if (close < 0)
            break;
        QString inner = table->mid(at + start.size(), close - at - start.size());
        inner.replace(start, QLatin1String("</p><p>")).replace(end, QLatin1String("</p><p>"));
        captions += QLatin1String("<p>") + inner + QLatin1String("</p>");
        rest += table->midRef(copied, at - copied);
        copied = close + end.size();
    }
    if (copied > 0)
        *table = rest + table->midRef(copied);
    return captions;
}

} // namespace

QString trovHtmlDoc::takeFields(const QString &markup)
{
    // The document's reading leaves no comment but the citations', each
    // whole: they are taken out here, before any step edits the text, so
    // that none of them reads a field's text as the document's (its
    // formulas, its tags, its paragraphs) and none cuts a field short.
    citationFields.clear();
    QString text;
    int copied = 0;
    for (const htmlTokens::Token &token : htmlTokens::read(markup)) {
        if (token.kind != htmlTokens::Token::Comment)
            continue;
        text += markup.midRef(copied, token.from - copied) + fieldStart + QString::number(citationFields.size()) +
                fieldEnd;
        citationFields << markup.mid(token.from, token.to - token.from);
        copied = token.to;
    }
    return copied == 0 ? markup : text + markup.midRef(copied);
}

void trovHtmlDoc::addElement(const QString &html, const QString &cls)
{
    parseHtml(html, cls);
}

void trovHtmlDoc::parseHtml(const QString &html, const QString &cls)
{
    const bool htmlMode = cls == QLatin1String("html");
    // The document is read once as a browser reads it, and only the
    // markup the steps below read is written back: no text of it can become
    // a tag, a comment or one of the converter's own elements through what
    // a later step removes.
    QString text = takeFields(trovDocumentHtml::converterMarkup(html, &readingNotes));
    // The word processor's equations and text boxes go with the comments
    // that hold them; the notes name each.
    leftOut += trovLeftOut::inDocument(html);
    // Headings, preformatted blocks and lists become paragraphs.
    const QPair<const char *, const char *> blocks[] = {
        {"<[Hh][123456]\\s+([^>]*)>", "<p \\1>"}, {"<[Hh][123456]>", "<p>"}, {"</\\s*[Hh][123456]\\s*>", "</p>"},
        {"<(pre|PRE)\\s+([^>]*)>", "<p \\2>"}, {"<(pre|PRE)>", "<p>"}, {"</\\s*(pre|PRE)\\s*>", "</p>"},
        {"<(ul|UL|ol|OL)\\s+([^>]*)>", "<p trov_list \\2>"}, {"<(ul|UL|ol|OL)>", "<p trov_list>"},
        {"</\\s*(ul|UL|ol|OL)\\s*>", "</p>"},
    };
    for (const auto &block : blocks)
        text.replace(QRegularExpression(QLatin1String(block.first)), QLatin1String(block.second));

    // Inline formulas written as escaped "<sgmlfi>" ... "</sgmlfi>".
    static const QRegularExpression formula(QStringLiteral("&lt;sgmlfi&gt;(.*?)&lt;/sgmlfi&gt;"), anyLine);
    static const QRegularExpression paragraphOrStart(QStringLiteral("<p(\\s[^>]+>|>)"));
    QString formulas;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = formula.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString inner = m.captured(1);
        inner.remove(paragraphOrStart);
        inner.remove(QStringLiteral("</p>"));
        formulas += text.midRef(copied, m.capturedStart() - copied) + QStringLiteral(" <trov_fi>") + inner +
                    QStringLiteral("</trov_fi> ");
        copied = m.capturedEnd();
    }
    if (copied > 0)
        text = formulas + text.midRef(copied);

    text = parseFootnotes(text, &footnoteList);

    // Tables of the journal's table style, nested tables included.
    static const QRegularExpression journalTable(QStringLiteral("(<table[^>]*class=\"?Vexatable[^>]*>.*?</table>)"),
                                                 anyCase);
    static const QRegularExpression tableOpen(QStringLiteral("(<table\\s[^>]*>|<table>)"), anyCase);
    static const QRegularExpression tableClose(QStringLiteral("(</table\\s*>)"), anyCase);
    int from = 0;
    for (QRegularExpressionMatch m = journalTable.match(text, from); m.hasMatch(); m = journalTable.match(text, from)) {
        const int pos = m.capturedStart();
        int length = -1;
        if (m.captured(1).count(tableOpen) <= 1) {
            length = m.capturedLength();
        } else {
            for (QRegularExpressionMatch c = tableClose.match(text, m.capturedEnd()); c.hasMatch();
                 c = tableClose.match(text, c.capturedEnd())) {
                const QString segment = text.mid(pos, c.capturedEnd() - pos);
                if (segment.count(tableOpen) == segment.count(tableClose)) {
                    length = segment.size();
                    break;
                }
            }
        }
        if (length < 0) {
            // Never balanced: left in the text, and the search moves on.
            from = m.capturedEnd();
            continue;
        }
        // A caption written in the table, as a web page writes one, stands
        // before it as a paragraph: only the cells become entries.
        QString table = text.mid(pos, length);
        const QString captions = takeCaptions(&table);
        tableList << parseTable(table);
        const QString placeholder =
            captions + QStringLiteral("<p class=\"Vexatableplaceholder\">TABLE%1</p>").arg(tableList.size());
        text.replace(pos, length, placeholder);
        from = pos + placeholder.size();
    }

    text = looseTextInParagraphs(text);

    // The first bibliography content control is marked.
    static const QRegularExpression bibliography(QStringLiteral("<w:sdt\\s+[^>]*Bibliograph[^>]+>"), anyCase);
    const QRegularExpressionMatch b = bibliography.match(text);
    if (b.hasMatch()) {
        const int start = b.capturedStart();
        for (int e = text.indexOf(QStringLiteral("</w:sdt>"), start, Qt::CaseInsensitive); e >= 0;
             e = text.indexOf(QStringLiteral("</w:sdt>"), e + 7, Qt::CaseInsensitive)) {
            const QString segment = text.mid(start, e + 8 - start);
            if (segment.count(bibliography) == segment.count(QStringLiteral("</w:sdt>"), Qt::CaseInsensitive)) {
                text.replace(start, segment.size(),
                             QStringLiteral("<p class=\"biblio_start\">biblio start</p>") + segment +
                                 QStringLiteral("<p class=\"biblio_end\">biblio end</p>"));
                break;
            }
        }
    }

    // Paragraphs.
    static const QRegularExpression paragraphStart(QStringLiteral("(<p\\s[^>]*>|<p>)"));
    const QString classStart = QStringLiteral("<p class=\"") + cls + QStringLiteral("\" >");
    auto store = [&](const QString &segment) {
        if (htmlMode) {
            // The paragraphs of a list, those of a list in it and of its
            // items among them, are the list's.
            const bool list = isListParagraph(segment);
            for (const QString &paragraph : parsePara(segment))
                elementList << listMarked(paragraph, list);
            return;
        }
        QString joined = parsePara(segment).join(QString());
        joined.remove(paragraphStart);
        joined.remove(QStringLiteral("</p>"));
        elementList << classStart + joined + QStringLiteral("</p>");
    };
    // The text is checked once for the engine, not before each search.
    const QRegularExpression::MatchOptions checked = qtPattern::searchable(text)
                                                         ? QRegularExpression::DontCheckSubjectStringMatchOption
                                                         : QRegularExpression::NoMatchOption;
    QRegularExpressionMatch p = paragraphStart.match(text, 0, QRegularExpression::NormalMatch, checked);
    if (!p.hasMatch()) {
        if (htmlMode)
            elementList << parsePara(QStringLiteral("<p>") + text + QStringLiteral("</p>")).join(QString());
        else
            elementList << classStart + parsePara(text).join(QString()) + QStringLiteral("</p>");
        return;
    }
    while (p.hasMatch()) {
        const int s = p.capturedStart();
        int e = text.indexOf(QStringLiteral("</p>"), s);
        while (e >= 0) {
            const QString segment = text.mid(s, e + 4 - s);
            if (segment.count(paragraphStart) == segment.count(QStringLiteral("</p>")))
                break;
            e = text.indexOf(QStringLiteral("</p>"), e + 3);
        }
        if (e < 0) {
            store(text.mid(s));
            return;
        }
        store(text.mid(s, e + 4 - s));
        p = paragraphStart.match(text, e + 4, QRegularExpression::NormalMatch, checked);
    }
}

namespace {

// A citation of the reference manager rides in a conditional comment; every
// other comment goes. The comments are the text's tokens, each a field's
// stand-in or a comment as written.
QString takeCitations(trovHtmlDoc *doc, const QString &input)
{
    static const QRegularExpression opening(QStringLiteral("&gt;&lt;(?!/)"));
    QString text;
    int copied = 0;
    for (const htmlTokens::Token &token : htmlTokens::read(input)) {
        if (token.kind != htmlTokens::Token::Comment)
            continue;
        const int number = fieldNumber(input.midRef(token.from, token.to - token.from), doc->citationFields);
        const QString comment = number >= 0 ? doc->citationFields.at(number) : input.mid(token.from, token.to - token.from);
        text += input.midRef(copied, token.from - copied);
        copied = token.to;
        if (!comment.contains(QStringLiteral("EndNote&gt;&lt;Cite")))
            continue;
        // Outside the comment its hyphens are the field's own again.
        QString field = textEscape::commentText(doc->tidyHtml(comment, QStringList()));
        const QString n = QString::number(doc->citationList.size());
        field.replace(opening, QStringLiteral("&gt;<br />&lt;"));
        doc->citationList << QStringLiteral("<div><a name=\"bbr") + n + QStringLiteral("\">[") + n +
                                 QStringLiteral("]</a> ") + field + QStringLiteral("</div>");
        text += QStringLiteral("<trov_a href=\"#bbr") + n + QStringLiteral("\" class=\"trov_bbr\">[") + n +
                QStringLiteral("]</trov_a>");
    }
    return copied == 0 ? input : text + input.midRef(copied);
}

QString plainNames(QString text)
{
    return text.replace(QStringLiteral("<trov_"), QStringLiteral("<")).replace(QStringLiteral("</trov_"), QStringLiteral("</"));
}

} // namespace

QStringList trovHtmlDoc::parsePara(const QString &block)
{
    QString text = takeCitations(this, block);
    static const QRegularExpression listSpan(QStringLiteral("<span[^>]+class=\"?Vexalist[^>]*>"));
    const bool list = text.contains(listSpan);
    text = plainNames(tidyHtml(text, QStringList(QStringLiteral("p"))));
    text.replace(QRegularExpression(QStringLiteral("<p\\s[^>]*(class=\"?[^\\s>]+)[^>]*>")), QStringLiteral("<p \\1 >"));
    if (list)
        text.replace(QRegularExpression(QStringLiteral("<p[^>]*>")), QStringLiteral("<p class=Vexalist >"));

    static const QRegularExpression start(QStringLiteral("<p(\\s[^>]*>|>)"));
    if (text.count(start) <= 1)
        return QStringList(text);
    QStringList paragraphs;
    QRegularExpressionMatch m = start.match(text);
    while (m.hasMatch()) {
        const int s = m.capturedStart();
        const QRegularExpressionMatch next = start.match(text, m.capturedEnd());
        if (!next.hasMatch()) {
            paragraphs << text.mid(s);
            break;
        }
        const int e = text.indexOf(QStringLiteral("</p>"), s);
        if (e >= 0 && e < next.capturedStart()) {
            paragraphs << text.mid(s, e - s) + QStringLiteral("</p>");
            m = start.match(text, e + 4);
        } else {
            paragraphs << text.mid(s, next.capturedStart() - s) + QStringLiteral("</p>");
            m = next;
        }
    }
    return paragraphs;
}

QString trovHtmlDoc::parseTable(const QString &table)
{
    return plainNames(tidyHtml(takeCitations(this, table), QStringList(QStringLiteral("table"))));
}

QString trovHtmlDoc::parseFootnotes(const QString &html, QStringList *footnotes)
{
    const int base = footnotes->size();
    static const QRegularExpression body(QStringLiteral("<div[^>]+id[^>]+ftn(\\d+)[^>]*>(.*?)</div>"), anyLine);
    static const QRegularExpression backReference(QStringLiteral("<a\\s+[^>]+ftnref[^>]+>.*?</a>"), anyLine);
    // The footnotes' texts leave the text in one pass; of two with one
    // number, the first is the one referred to.
    QString text;
    QHash<QString, int> byNumber;
    QStringList bodies;
    QStringList numbers; // each body's number as the document wrote it
    int copied = 0;
    for (QRegularExpressionMatchIterator it = body.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!byNumber.contains(m.captured(1)))
            byNumber.insert(m.captured(1), bodies.size());
        bodies << m.captured(2);
        numbers << m.captured(1);
        text += html.midRef(copied, m.capturedStart() - copied);
        copied = m.capturedEnd();
    }
    if (byNumber.isEmpty())
        return html;
    text += html.midRef(copied);

    // A reference is an anchor whose tag names "ftnref" and a footnote's
    // number, to the anchor's end; of the footnotes its tag names it takes
    // the first.
    static const QRegularExpression anchor(QStringLiteral("<a\\s+[^>]+>"));
    static const QRegularExpression named(QStringLiteral("ftnref(\\d+)[\"'\\s]"));
    const auto referred = [&byNumber](const QString &tag) {
        int k = -1;
        // The name stands after the blank and one character more.
        for (QRegularExpressionMatchIterator n = named.globalMatch(tag, 4); n.hasNext();) {
            const auto found = byNumber.constFind(n.next().captured(1));
            if (found != byNumber.constEnd() && (k < 0 || found.value() < k))
                k = found.value();
        }
        return k;
    };

    // A mark whose link has no end of its own is its start tag alone: what
    // follows it is the text's, but for the word processor's number of the
    // note ("[1]"), which only pairs the mark with its note and goes as it
    // goes with a link that ends. So in the notes' texts too.
    text = withoutOpenMarkNumbers(text, referred, numbers);
    for (QString &each : bodies)
        each = withoutOpenMarkNumbers(each, referred, numbers);

    // The anchors of the text are read in one pass.
    const QRegularExpression::MatchOptions checked = qtPattern::searchable(text)
                                                         ? QRegularExpression::DontCheckSubjectStringMatchOption
                                                         : QRegularExpression::NoMatchOption;
    const auto anchorFrom = [&](int from) {
        return anchor.match(text, from, QRegularExpression::NormalMatch, checked);
    };
    const linkEnds textEnds(text);
    QString result;
    QSet<int> inText;    // the notes the text refers to
    QSet<int> firstOpen; // those of them whose first mark's link has no end, where the note is written
    copied = 0;
    for (QRegularExpressionMatch a = anchorFrom(0); a.hasMatch();) {
        const int k = referred(a.captured(0));
        if (k < 0) {
            a = anchorFrom(a.capturedStart() + 1);
            continue;
        }
        const int end = textEnds.after(a.capturedEnd());
        if (!inText.contains(k) && end < 0)
            firstOpen.insert(k);
        inText.insert(k);
        result += text.midRef(copied, a.capturedStart() - copied) +
                  QStringLiteral("<trov_span class=\"trov_footnote_ref\" >[%1]</trov_span>").arg(base + k);
        copied = end < 0 ? a.capturedEnd() : end;
        a = anchorFrom(copied);
    }
    // A note holds no note: where a note's text refers to a note that the
    // text does not, the first such reference holds that note's text in
    // parentheses, so that it is not lost; a note's own mark and every
    // other such reference go.
    static const QRegularExpression paragraphs(QStringLiteral("\\s*</?p(\\s[^>]*)?>\\s*"));
    QSet<int> inNotes;
    for (int i = 0; i < bodies.size(); ++i) {
        // A note's text as far as it is written, each checked once for the
        // engine.
        struct Part {
            QString text;
            int at;
            QRegularExpression::MatchOptions checked;
            linkEnds ends;
        };
        const auto part = [](const QString &text) {
            return Part{text, 0,
                        qtPattern::searchable(text) ? QRegularExpression::DontCheckSubjectStringMatchOption
                                                    : QRegularExpression::NoMatchOption,
                        linkEnds(text)};
        };
        // The note's text is written up to each reference of a note in it;
        // a note so taken in is read on from its start, and the text around
        // it from after the reference once its ")" is written.
        QVector<Part> open{part(bodies.at(i))};
        const int own = byNumber.value(numbers.at(i));
        QString written;
        bool noteBegins = false; // blanks at a note's start go
        while (!open.isEmpty()) {
            Part &last = open.last();
            const QRegularExpressionMatch a =
                anchor.match(last.text, last.at, QRegularExpression::NormalMatch, last.checked);
            const int k = a.hasMatch() ? referred(a.captured(0)) : -1;
            const int end = k < 0 ? -1 : last.ends.after(a.capturedEnd());
            const int to = !a.hasMatch() ? last.text.size() : k < 0 ? a.capturedStart() + 1 : a.capturedStart();
            int from = last.at;
            while (noteBegins && from < to && last.text.at(from).isSpace())
                ++from;
            noteBegins = noteBegins && from == to;
            written += last.text.midRef(from, to - from);
            if (!a.hasMatch()) {
                open.removeLast();
                if (!open.isEmpty()) {
                    while (!written.isEmpty() && written.at(written.size() - 1).isSpace())
                        written.chop(1);
                    if (written.endsWith(QLatin1String(" (")))
                        written.chop(2);
                    else
                        written += QLatin1Char(')');
                }
                continue;
            }
            last.at = k < 0 ? to : end < 0 ? a.capturedEnd() : end;
            if (k < 0 || k == own || inNotes.contains(k) || inText.contains(k))
                continue;
            inNotes.insert(k);
            nestedFootnoteNotes << QStringLiteral("Footnote %1 is referred to in footnote %2, which holds no footnote: its "
                                                  "text stands there in parentheses.")
                                       .arg(base + k + 1)
                                       .arg(base + i + 1);
            written += QLatin1String(" (");
            noteBegins = true;
            open.append(part(QString(bodies.at(k)).replace(paragraphs, QStringLiteral(" "))));
        }
        // A citation in a footnote leaves its field's text there; its
        // formulas take the article's names as a paragraph's do.
        *footnotes << trovArticleForms::balancedFormats(trovArticleForms::closedParagraphs(plainNames(tidyHtml(
            withFields(written, citationFields).remove(backReference), QStringList(QStringLiteral("p"))))));
    }
    for (int k = 0; k < bodies.size(); ++k)
        footnotePlaces.insert(base + k, firstOpen.contains(k) ? FootnotePlace::OpenMarks
                                        : inText.contains(k)  ? FootnotePlace::Marks
                                        : inNotes.contains(k) ? FootnotePlace::InNote
                                                              : FootnotePlace::Nowhere);
    return result + text.midRef(copied);
}

QString trovHtmlDoc::normalizeAndGetElementClass(QString *element)
{
    QString text = *element;
    static const QRegularExpression classPattern(QStringLiteral("<p\\s[^>]*class=\"?([^\\s\"]+)"));
    const QString cls = classPattern.match(text).captured(1);
    static const QRegularExpression paragraphStart(QStringLiteral("(<p\\s[^>]*>|<p>)"));
    text.remove(paragraphStart);
    text.remove(QStringLiteral("</p>"));

    // Footnote references are numbered for the article and their texts follow
    // the paragraph.
    static const QRegularExpression reference(
        QStringLiteral("<span\\s+class=\"trov_footnote_ref\"[^>]*>\\[(\\d+)\\]</span>"));
    QString footnotes;
    QString referred;
    int copied = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int n = m.captured(1).toInt();
        const QString number = QString::number(n + 1);
        if (n >= 0 && n < footnoteList.size() && !footnotesWritten.contains(n)) {
            footnotesWritten.insert(n);
            footnotes += QStringLiteral("<div class=\"fn\" id=\"fn") + number + QStringLiteral("\" >") + footnoteList.at(n) +
                         QStringLiteral("</div><!-- fn -->");
        }
        referred += text.midRef(copied, m.capturedStart() - copied) + QStringLiteral("<span class=\"fnr\" id=\"fn") +
                    number + QStringLiteral("\" >") + number + QStringLiteral("</span>");
        copied = m.capturedEnd();
    }
    if (copied > 0)
        text = referred + text.midRef(copied);
    if (!footnotes.isEmpty()) {
        footnotes.replace(QRegularExpression(QStringLiteral("<p\\s[^>]*>")), QStringLiteral("<p>"));
        text += footnotes;
    }

    // A paragraph that is only a section heading word is dropped: a
    // heading of the author's, where a list's item ("References" ending a
    // contents list) is the author's text.
    static const QString words =
        QStringLiteral("(references|figures?|abstract|synopsis|keywords|acknowledgements?|figure\\s+legends?)");
    static const QRegularExpression styledHeading(QStringLiteral("^\\s*(<b>|<i>)\\s*") + words +
                                                      QStringLiteral("[\\s*\\.:;]*(</b>|</i>)[\\s*\\.:;]*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plainHeading(QStringLiteral("^\\s*") + words + QStringLiteral("[\\s*\\.:;]*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (!isListParagraph(*element)) {
        text.remove(styledHeading);
        text.remove(plainHeading);
    }
    *element = text.trimmed();
    return cls;
}
