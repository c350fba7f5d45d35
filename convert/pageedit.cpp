/*
 * Cuts a page into text, tag and fixed pieces and rewrites chosen ones in one pass. The page hands
 * pieces to a callback; what that writes or keeps gathers in the writer as a second text with its
 * own piece list, and finish swaps both in together. Nothing is copied before the first change,
 * and kept pieces wait as a run that must be flushed before anything new is written. The remaining
 * functions rewrite single tags, turn a builder's escaped tags back into markup, and escape
 * ampersands outside tags.
 */
#include "convert/pageedit.h"

#include "convert/textsearch.h"

#include <QRandomGenerator>

#include <algorithm>

namespace pageEdit {

using htmlTokens::Token;

// Runs at the first write, or when edit reports a piece as replaced without writing; later calls
// return at once. A pass that changes nothing never gets here and costs no copy.
void writer::start()
{
    if (started)
        return;
    started = true;
    const QVector<piece> &list = source->pieces();
    const int prefix = at < list.size() ? list.at(at).from : source->html().size();
    html.reserve(source->html().size() + source->html().size() / 8);
    html.append(QStringView(source->html()).left(prefix));
    pieces.reserve(list.size() + list.size() / 8);
    for (int i = 0; i < at; ++i)
        pieces.append(list.at(i));
}

// The range is of piece indexes, to excluded. Pieces that an earlier edit consumed are cut off its
// front: after consume(7), a call with 5 and 9 keeps only 7 and 8.
void writer::keepUpTo(int from, int to)
{
    from = std::max(from, consumedTo);
    if (from >= to)
        return;
    // A gap means that the piece between was replaced or dropped. flush copies one unbroken
    // stretch, so the waiting run has to go out first; with nothing waiting, flush does nothing.
    if (keptTo != from)
        flush();
    if (keptFrom < 0)
        keptFrom = from;
    keptTo = to;
}

void writer::flush()
{
    if (keptFrom < 0)
        return;
    const QVector<piece> &list = source->pieces();
    const int textFrom = list.at(keptFrom).from;
    // Added to a place in the old text, this gives its place in the new one: a run from 120 that
    // lands at 100 has shift -20, and its piece 130 to 140 becomes 110 to 120.
    const int shift = html.size() - textFrom;
    html += QStringView(source->html()).mid(textFrom, list.at(keptTo - 1).to - textFrom);
    for (int i = keptFrom; i < keptTo; ++i) {
        const piece &kept = list.at(i);
        if (kept.kind == piece::Text && !pieces.isEmpty() && pieces.last().kind == piece::Text)
            pieces.last().to = kept.to + shift;
        else
            pieces.append({kept.kind, kept.from + shift, kept.to + shift});
    }
    keptFrom = keptTo = -1;
}

void writer::text(QStringView text)
{
    // Returning before start() means that an empty text alone does not begin the copy.
    if (text.isEmpty())
        return;
    start();
    flush();
    const int from = html.size();
    html += text;
    if (!pieces.isEmpty() && pieces.last().kind == piece::Text)
        pieces.last().to = html.size();
    else
        pieces.append({piece::Text, from, html.size()});
}

// The parameter hides the member of the same name. It must be exactly one tag, since its first two
// characters decide the kind of the whole piece.
void writer::tag(QStringView source)
{
    start();
    flush();
    const int from = html.size();
    html += source;
    pieces.append({source.startsWith(QLatin1String("</")) ? piece::EndTag : piece::StartTag, from, html.size()});
}

// The places in kept are those of the page before the pass, not of the text being written. Text
// goes through text() to join its neighbour; other pieces keep their kind, which tag() would
// derive from the characters.
void writer::keep(const piece &kept)
{
    if (kept.kind == piece::Text) {
        text(source->source(kept));
        return;
    }
    start();
    flush();
    const int from = html.size();
    html += source->source(kept);
    pieces.append({kept.kind, from, html.size()});
}

namespace {

piece::Kind kindOf(const Token &token)
{
    return token.kind == Token::Text       ? piece::Text
           : token.kind == Token::StartTag ? piece::StartTag
           : token.kind == Token::EndTag   ? piece::EndTag
                                           : piece::Fixed;
}

} // namespace

page::page(const QString &html) : text(html)
{
    const QVector<Token> tokens = htmlTokens::readPage(html);
    list.reserve(tokens.size());
    for (const Token &token : tokens) {
        // Only a comment that opens with "<!--" and holds something is cut up; any other stays one
        // Fixed piece, which commentEnd relies on.
        const bool comment = token.kind == Token::Comment && html.midRef(token.from, 4) == QLatin1String("<!--") &&
                             token.dataTo > token.dataFrom;
        if (!comment) {
            list.append({kindOf(token), token.from, token.to});
            continue;
        }
        // The builders keep markup of their own in comments (a table's
        // number put aside), which the steps tidy as they tidy the page:
        // a comment's text is read as HTML too, between its opening and
        // its close. A comment of CIF text holds no "<", quote or ">" but
        // as references, so nothing in it becomes a tag, nor its end.
        list.append({piece::Fixed, token.from, token.dataFrom});
        // The comment's text is read on its own, so its places count from 0 and dataFrom is added:
        // a tag at 3 in a text that begins at 50 becomes a piece from 53.
        const QString data = html.mid(token.dataFrom, token.dataTo - token.dataFrom);
        for (const Token &inside : htmlTokens::read(data))
            list.append({kindOf(inside), token.dataFrom + inside.from, token.dataFrom + inside.to});
        list.append({piece::Fixed, token.dataTo, token.to});
    }
}

// The empty piece given beyond the ends lets replaceRun compare past the last piece without a
// range check of its own.
piece page::at(int place) const
{
    return place >= 0 && place < list.size() ? list.at(place) : piece();
}

// "<!--a<b>c-->" is cut into five pieces; with its opening at place 5 the result is 9.
int commentEnd(const page &html, int at)
{
    const piece opening = html.at(at);
    if (opening.kind != piece::Fixed || !html.source(opening).startsWith(QLatin1String("<!--")))
        return -1;
    // The opening of a divided comment is just the four characters "<!--". A longer piece holds
    // the whole comment, which therefore ends where it begins.
    if (html.source(opening).size() > 4)
        return at;
    // The close is the first fixed piece behind that begins with its "--";
    // what the comment's text holds of that kind begins with "<".
    const int count = html.pieces().size();
    for (int end = at + 1; end < count; ++end) {
        const piece each = html.at(end);
        if (each.kind == piece::Fixed && html.source(each).startsWith(QLatin1Char('-')))
            return end;
    }
    return -1;
}

bool page::holds(QStringView needle) const
{
    return textSearch::find(text, needle) >= 0;
}

QVector<int> page::holding(std::initializer_list<QStringView> needles) const
{
    QVector<int> places;
    for (const QStringView needle : needles) {
        for (int found = textSearch::find(text, needle); found >= 0; found = textSearch::find(text, needle, found + 1)) {
            // Finds the first piece that begins behind the hit; the one before it holds the hit's
            // first character. With pieces from 0, 10 and 25, a hit at 12 gives index 2, so place
            // 1.
            const auto after = std::upper_bound(list.begin(), list.end(), found,
                                                [](int at, const piece &each) { return at < each.from; });
            places.append(int(after - list.begin()) - 1);
        }
    }
    // Hits come needle by needle and so out of order. edit skips a place that is not above the one
    // before it, so an unsorted list would lose pieces.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// The last kept run is still waiting here and would be lost without the flush. Views from source()
// taken before the pass must not be used after the swap.
void page::finish(writer &out)
{
    if (!out.started)
        return;
    out.flush();
    text.swap(out.html);
    list.swap(out.pieces);
}

void page::replaceRun(const QString &from, const QString &to)
{
    if (!holds(from))
        return;
    const page run(from);
    const page replacement(to);
    const QStringView first = run.sourceAt(0);
    edit(holding({first}), [&](const piece &each, int place, writer &out) {
        if (!each.isTag() || source(each) != first)
            return false;
        // The run's pieces, all but the last, stand whole; the last may be
        // the beginning of a text.
        const int count = run.pieces().size();
        // For "<i>x</i>S" against "<i>x</i>Sb" the first three pieces are equal and the fourth
        // passes because "Sb" begins with "S"; the "b" is written back behind the replacement.
        for (int k = 0; k < count; ++k) {
            const QStringView wanted = run.sourceAt(k);
            const QStringView here = sourceAt(place + k);
            const bool last = k == count - 1;
            if (here != wanted && !(last && at(place + k).kind == piece::Text && here.startsWith(wanted)))
                return false;
        }
        for (const piece &written : replacement.pieces())
            written.kind == piece::Text ? out.text(replacement.source(written)) : out.tag(replacement.source(written));
        const QStringView rest = sourceAt(place + count - 1).mid(run.sourceAt(count - 1).size());
        out.text(rest);
        // Without this, the pass would keep the run's pieces behind the first, and they would
        // stand in the page beside their replacement.
        out.consume(place + count);
        return true;
    });
}

QString withoutElement(const QString &html, QStringView name)
{
    if (!html.contains(QLatin1Char('<')))
        return html;
    page edited(html);
    // Returning true without writing drops the tag. What it enclosed lies in pieces of its own and
    // stays.
    edited.edit([&](const piece &each, int, writer &) {
        if (!each.isTag())
            return false;
        const Token tag = tagOf(edited.source(each));
        return htmlTokens::normalName(QStringRef(&edited.html(), each.from + tag.nameFrom, tag.nameTo - tag.nameFrom)) ==
               name;
    });
    return edited.html();
}

Token tagOf(QStringView tag)
{
    const QVector<Token> tokens = htmlTokens::read(tag.toString());
    return tokens.isEmpty() ? Token() : tokens.first();
}

// The cuts must not overlap. One whose from equals its to only inserts: {3, 3, " id=\"x\""} turns
// "<td>" into "<td id=\"x\">".
QString tagWith(QStringView tag, const QVector<cut> &cuts)
{
    QString written;
    int copied = 0;
    for (const cut &each : cuts) {
        written += tag.mid(copied, each.from - copied).toString() + each.text;
        copied = each.to;
    }
    return written + tag.mid(copied).toString();
}

namespace {

// The start tag "&lt;name attributes&gt;" or end tag "&lt;/name&gt;" of
// one of the forms at html[at], as a tag again; its length in *length.
QString builtTagAt(const QString &html, int at, std::initializer_list<builtTag> forms, const QString &keyMark,
                   int *length)
{
    static const QLatin1String lt("&lt;"), gt("&gt;"), quot("&quot;");
    int k = at + lt.size();
    const bool end = k < html.size() && html.at(k) == QLatin1Char('/');
    if (end)
        ++k;
    const int nameFrom = k;
    while (k < html.size() && html.at(k).isLetter() && html.at(k).unicode() < 128)
        ++k;
    const QStringRef name = html.midRef(nameFrom, k - nameFrom);
    const builtTag *form = nullptr;
    // The search does not stop at a match: of two forms for one element the last counts, and their
    // attributes are not joined.
    for (const builtTag &each : forms) {
        if (name == QLatin1String(each.element))
            form = &each;
    }
    if (!form || name.isEmpty())
        return QString();
    // The builder's key stands first; it is no attribute of the page's.
    if (!keyMark.isEmpty()) {
        if (html.midRef(k, keyMark.size()) != keyMark)
            return QString();
        k += keyMark.size();
    }
    QString tag = QLatin1String(end ? "</" : "<") + name;
    // No form holds an escaped "<": the tag ends before the next one, and
    // no search for its parts goes beyond it, so that reading every tag of
    // a text costs no more than the text.
    const int next = html.indexOf(lt, at + lt.size());
    // Cut at its end only, so a place in rest is the same place in html.
    const QStringRef rest = html.midRef(0, next < 0 ? html.size() : next);
    // An end tag never enters the loop, so attributes on it fail at the "&gt;" test below. A
    // single blank before "&gt;" is left for the code behind the loop.
    while (!end && html.midRef(k, 1) == QLatin1String(" ") && html.midRef(k + 1, gt.size()) != gt) {
        int equals = k + 1;
        while (equals < rest.size() && rest.at(equals).isLetter() && rest.at(equals).unicode() < 128)
            ++equals;
        if (equals == k + 1 || rest.mid(equals, 1) != QLatin1String("=") || rest.mid(equals + 1, quot.size()) != quot)
            return QString();
        const QStringRef attribute = html.midRef(k + 1, equals - k - 1);
        const int valueFrom = equals + 1 + quot.size();
        const int close = rest.indexOf(quot, valueFrom);
        if (close < 0)
            return QString();
        const QStringRef value = html.midRef(valueFrom, close - valueFrom);
        for (const QChar c : value) {
            // Between real quotes such a character could end the value or look like the edge of a
            // tag, so the whole tag stays text.
            if (c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>'))
                return QString();
        }
        if (value.contains(lt) || value.contains(gt))
            return QString();
        bool allowed = false;
        for (const char *each : form->attributes) {
            const QString written = QString::fromLatin1(each);
            const QString allowedName = written.section(QLatin1Char('='), 0, 0);
            if (attribute != allowedName)
                continue;
            if (!written.contains(QLatin1Char('='))) {
                allowed = true;
            } else {
                // For "class=fig*" the value "figure" passes and "afig" does not; "class=fig"
                // takes "fig" alone, and a plain "class" takes any value that got this far.
                const QString fixed = written.section(QLatin1Char('='), 1);
                allowed = fixed.endsWith(QLatin1Char('*')) ? value.startsWith(fixed.left(fixed.size() - 1))
                                                            : value == fixed;
            }
        }
        if (!allowed)
            return QString();
        tag += QLatin1Char(' ') + attribute + QLatin1String("=\"") + value + QLatin1Char('"');
        k = close + quot.size();
    }
    // A start tag of a builder names at least one attribute.
    if (!end && !tag.contains(QLatin1Char('=')))
        return QString();
    if (!end && html.midRef(k, 1) == QLatin1String(" ")) {
        tag += QLatin1Char(' ');
        ++k;
    }
    if (html.midRef(k, gt.size()) != gt)
        return QString();
    *length = k + gt.size() - at;
    return tag + QLatin1Char('>');
}

} // namespace

QString builtTagsRestored(const QString &converted, std::initializer_list<builtTag> forms, const QString &key)
{
    // The key as the conversion writes the mark of builtTagsMarked.
    const QString keyMark = key.isEmpty() ? QString() : QStringLiteral(" built=&quot;") + key + QStringLiteral("&quot;");
    QString out;
    int copied = 0;
    // A refused tag stays in the stretch not copied yet. After a restored one, at is set one short
    // of its end because the search goes on from at + 1: "&lt;/div&gt;" at 20 is 12 long, so
    // copied is 32, at is 31 and the search resumes at 32.
    for (int at = textSearch::find(converted, u"&lt;"); at >= 0; at = textSearch::find(converted, u"&lt;", at + 1)) {
        int length = 0;
        const QString tag = builtTagAt(converted, at, forms, keyMark, &length);
        if (tag.isEmpty())
            continue;
        out += converted.midRef(copied, at - copied);
        out += tag;
        copied = at + length;
        at = copied - 1;
    }
    if (copied == 0)
        return converted;
    return out + converted.midRef(copied);
}

QString builtTagKey()
{
    // Drawn once per process, so that marking and restoring use the same key. 24 letters of 26
    // give about 112 bits.
    static const QString key = [] {
        QString letters;
        for (int i = 0; i < 24; ++i)
            letters += QChar(u'a' + QRandomGenerator::system()->bounded(26));
        return letters;
    }();
    return key;
}

QString builtTagsMarked(const QString &own, const QString &key)
{
    if (key.isEmpty())
        return own;
    QString marked = own;
    const QString mark = QStringLiteral(" built=\"") + key + QLatin1Char('"');
    // Plain text replacement: each start tag in own must be written in lower case with a blank and
    // an attribute behind "<div", or it gets no mark.
    marked.replace(QLatin1String("<div "), QLatin1String("<div") + mark + QLatin1Char(' '));
    marked.replace(QLatin1String("</div>"), QLatin1String("</div") + mark + QLatin1Char('>'));
    return marked;
}

// References already standing in the text are escaped too ("&lt;" becomes "&amp;lt;"), so a text
// must pass through here only once.
QString ampersandsOfText(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    if (!text.contains(QLatin1Char('<')))
        return QString(text).replace(QLatin1Char('&'), QLatin1String("&amp;"));
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int copied = 0;
    const auto escapedUpTo = [&](int to) {
        for (int at = copied; at < to; ++at) {
            const QChar c = text.at(at);
            if (c == QLatin1Char('&'))
                out += QLatin1String("&amp;");
            else
                out += c;
        }
        copied = to;
    };
    // Tags are copied as written; other tokens are left to the next escapedUpTo. "a&b<i
    // title="&#945;">c&d" becomes "a&amp;b<i title="&#945;">c&amp;d".
    for (const Token &token : htmlTokens::read(text)) {
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        escapedUpTo(token.from);
        out += QStringView(text).mid(token.from, token.to - token.from);
        copied = token.to;
    }
    escapedUpTo(text.size());
    return out;
}

} // namespace pageEdit
