/*
 * Changes a page's markup in steps, each working on the pieces the page was split into. A step
 * asks holding() for the indexes of the pieces that contain its search string and hands them to
 * edit() with a lambda. The lambda checks the piece's kind and exact source, because the search
 * may also have hit an attribute value or a longer tag; it then either returns false without
 * writing, or writes the new content and returns true. A step works on what the step before it
 * wrote, so firstSteps, symbolSteps and lastSteps depend on their order.
 */
#include "convert/pagetidy.h"

#include "common/qtpattern.h"
#include "convert/ciftohtm.h"

#include <QRegularExpression>

#include <algorithm>

namespace pageTidy {

using pageEdit::piece;
using pageEdit::writer;

// Which lists run is settled on the page as it stands before the walk. A list whose searches are
// all absent then is skipped, even if an earlier list would write one of them, so a step that
// builds on another's output belongs in a call of its own.
void inText(page &html, std::initializer_list<rows> passes)
{
    QVector<const rows *> needed;
    QVector<int> places;
    for (const rows &pass : passes) {
        bool held = false;
        for (const textSearch::Row &row : pass) {
            if (!html.holds(row.search))
                continue;
            held = true;
            places += html.holding({row.search});
        }
        if (held)
            needed.append(&pass);
    }
    if (needed.isEmpty())
        return;
    // Several rows can find the same piece. Sorted and without doubles, each piece is visited once
    // and gets all needed lists in that one visit.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    html.edit(places, [&](const piece &each, int, writer &out) {
        if (each.kind != piece::Text)
            return false;
        QString text = html.source(each).toString();
        for (const rows *pass : qAsConst(needed))
            textSearch::replaceEach(text, *pass);
        out.text(text);
        return true;
    });
}

void tagsWritten(page &html, std::initializer_list<textSearch::Row> rows)
{
    QVector<int> places;
    for (const textSearch::Row &row : rows)
        places += html.holding({row.search});
    std::sort(places.begin(), places.end());
    html.edit(places, [&](const piece &each, int, writer &out) {
        if (!each.isTag())
            return false;
        for (const textSearch::Row &row : rows) {
            // The comparison is with the whole tag and minds letter case: "</A>" matches, "</A >"
            // does not.
            if (html.source(each) == row.search) {
                // With an empty replacement nothing is written, yet the piece counts as handled,
                // and so the tag disappears.
                if (!row.replacement.isEmpty())
                    out.tag(row.replacement);
                return true;
            }
        }
        return false;
    });
}

void tagStarts(page &html, QStringView start, QStringView replacement, QStringView unless)
{
    html.edit(html.holding({start}), [&](const piece &each, int, writer &out) {
        const QStringView source = html.source(each);
        if (each.kind != piece::StartTag || !source.startsWith(start))
            return false;
        // What follows the start is carried over unchanged, so the attributes survive: with "<A "
        // and "<a ", the tag <A href="x"> becomes <a href="x">.
        const QStringView rest = source.mid(start.size());
        if (!unless.isEmpty() && rest.startsWith(unless))
            return false;
        out.tag(replacement.toString() + rest.toString());
        return true;
    });
}

void tagsMatching(page &html, const QString &pattern, const QString &text)
{
    // The group keeps an alternation in the pattern inside both anchors, so that no branch can
    // match just a part of the tag.
    const QRegularExpression &whole = qtPattern::compiled(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z"));
    // What every match begins with: the pattern's letters before its first
    // special character.
    int literal = 1;
    // For "<CIF\s+[^>]+>" this stops at the backslash and gives "<CIF". The first character is
    // taken as it is, so a pattern has to begin with a plain one such as "<". The last letter
    // counted must not carry a "?" or "*", since tags without that letter would then never be
    // looked at.
    while (literal < pattern.size() && pattern.at(literal).isLetter())
        ++literal;
    const QString start = pattern.left(literal);
    html.edit(html.holding({start}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::StartTag || !html.source(each).startsWith(start) ||
            !whole.match(html.source(each).toString()).hasMatch())
            return false;
        out.text(text);
        return true;
    });
}

void removeBackgrounds(page &html)
{
    html.edit(html.holding({u"bgcolor=\""}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::StartTag)
            return false;
        const QStringView tag = html.source(each);
        QVector<pageEdit::cut> cuts;
        for (const htmlTokens::Attribute &attribute : pageEdit::tagOf(tag).attributes) {
            if (tag.mid(attribute.nameFrom, attribute.nameTo - attribute.nameFrom) != QLatin1String("bgcolor") ||
                attribute.quote != QLatin1Char('"') || attribute.valueTo <= attribute.valueFrom)
                continue;
            // The cut takes in the white space before the name but stops at the end of the cut
            // before it, so cuts never overlap. In <td bgcolor="#fff" x> the name begins at 4 and
            // the value ends at 17; the cut runs from 3 to 18, closing quote included, and leaves
            // <td x>.
            int start = attribute.nameFrom;
            while (start > (cuts.isEmpty() ? 0 : cuts.last().to) && tag.at(start - 1).isSpace())
                --start;
            cuts.append({start, attribute.valueTo + 1, QString()});
        }
        if (cuts.isEmpty())
            return false;
        out.tag(pageEdit::tagWith(tag, cuts));
        return true;
    });
}

void wrapSymbols(page &html, std::initializer_list<int> numbers, bool closed)
{
    // A character reference as the text writes it, and the start tag of the span that belongs to
    // it.
    struct symbol {
        QString reference;
        QString open;
    };
    QVector<symbol> symbols;
    QVector<int> places;
    for (const int number : numbers) {
        const QString reference = QStringLiteral("&#%1;").arg(number);
        if (!html.holds(reference))
            continue;
        symbols.append({reference, QStringLiteral("<span class=\"symbol%1\">").arg(number)});
        places += html.holding({reference});
    }
    if (symbols.isEmpty())
        return;
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    const QString close = QStringLiteral("</span>");
    // The first reference of any of the symbols at or after from, or -1;
    // each symbol's next place is searched for again only once passed, so
    // that a text of many references is read once for each symbol.
    QVector<int> next(symbols.size());
    const auto first = [&](QStringView text, int from, const symbol **which) {
        int found = -1;
        for (int k = 0; k < symbols.size(); ++k) {
            // -2 means not searched yet, -1 that no more follow, so a symbol at -1 costs no
            // further search. For 487 and 501 in "&#501; &#487;" the first call stores 7 and 0 and
            // returns 0; the next, from 6, searches again for 501 alone, gets -1 and returns the
            // stored 7.
            if (next[k] == -2 || (next[k] >= 0 && next[k] < from))
                next[k] = textSearch::find(text, symbols.at(k).reference, from);
            if (next[k] >= 0 && (found < 0 || next[k] < found)) {
                found = next[k];
                *which = &symbols.at(k);
            }
        }
        return found;
    };
    html.edit(places, [&](const piece &each, int at, writer &out) {
        if (each.kind != piece::Text)
            return false;
        const QStringView text = html.source(each);
        const symbol *which = nullptr;
        // The stored places are offsets into one text and mean nothing in the next, so they are
        // reset for every piece.
        next.fill(-2); // not searched yet
        int copied = 0;
        for (int found = first(text, 0, &which); found >= 0;
             found = first(text, found + which->reference.size(), &which)) {
            // Only a reference at the very start of its text can stand right behind the span's
            // tag. In <span class="symbol9552">&#9552;x</span> it counts as wrapped without
            // closed; with closed it does not, because "x" follows, and it gets a span of its own
            // inside the first.
            bool inside = found == 0 && html.sourceAt(at - 1) == which->open;
            if (closed)
                inside = inside && found + which->reference.size() == text.size() && html.sourceAt(at + 1) == close;
            // The copied mark stays where it is, so the reference goes out unchanged with the next
            // stretch of text.
            if (inside)
                continue;
            out.text(text.mid(copied, found - copied));
            out.tag(which->open);
            out.text(which->reference);
            out.tag(close);
            copied = found + which->reference.size();
        }
        out.text(text.mid(copied));
        return true;
    });
}

void divisionLines(page &html, bool ends, bool replace)
{
    const QStringView needle = ends ? u"</div>" : u"<div";
    const auto division = [&](int at) {
        const piece each = html.at(at);
        return ends ? each.kind == piece::EndTag && html.source(each) == needle
                    : each.kind == piece::StartTag && html.source(each).startsWith(needle);
    };
    // The places are built in ascending order without doubles. Neighbouring divisions share
    // pieces: the one after the first tag may be the one before the second, or the second tag
    // itself, hence the comparisons with the last place.
    QVector<int> places;
    for (const int at : html.holding({needle})) {
        if (!division(at))
            continue;
        // The line feeds beside the tag stand in the texts around it.
        if (replace && at > 0 && (places.isEmpty() || places.last() < at - 1))
            places.append(at - 1);
        if (places.isEmpty() || places.last() < at)
            places.append(at);
        if (replace && at + 1 < html.pieces().size())
            places.append(at + 1);
    }
    const QLatin1Char lineFeed('\n');
    html.edit(places, [&](const piece &each, int at, writer &out) {
        if (division(at)) {
            // Each tag brings its own two line feeds, so two adjacent tags end up with two between
            // them.
            out.text(QString(lineFeed));
            out.keep(each);
            out.text(QString(lineFeed));
            return true;
        }
        if (each.kind != piece::Text)
            return false;
        QStringView text = html.source(each);
        // Texts are among the places only with replace. The line feeds taken off here are those
        // the tag's own visit writes anew, so running the step again with replace does not pile
        // them up.
        if (division(at - 1)) {
            while (!text.isEmpty() && text.front() == lineFeed)
                text = text.mid(1);
        }
        if (division(at + 1)) {
            while (!text.isEmpty() && text.back() == lineFeed)
                text.chop(1);
        }
        out.text(text);
        return true;
    });
}

void overlineDigits(page &html)
{
    const QString macron = QStringLiteral("&#175;");
    const QString overline = QStringLiteral("<span style=\"text-decoration:overline\">");
    const QString close = QStringLiteral("</span>");
    if (!html.holds(macron))
        return;
    // Only the ASCII digits count, and a macron at the end of its text has no digit to cover.
    const auto digit = [](QStringView text, int at) {
        return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
    };
    // The reference before a digit, in the text.
    html.edit(html.holding({macron}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::Text)
            return false;
        const QStringView text = html.source(each);
        int copied = 0;
        for (int found = textSearch::find(text, macron); found >= 0; found = textSearch::find(text, macron, found + 1)) {
            if (!digit(text, found + macron.size()))
                continue;
            out.text(text.mid(copied, found - copied));
            out.tag(overline);
            // One digit goes under the line: "&#175;12" gives an overlined 1 followed by a plain
            // 2.
            out.text(text.mid(found + macron.size(), 1));
            out.tag(close);
            copied = found + macron.size() + 1;
        }
        out.text(text.mid(copied));
        return true;
    });
    // The macron's symbol span before a digit.
    const QString symbol = QStringLiteral("<span class=\"symbol175\">");
    // The first walk cannot see this form, since here the digit stands in another piece than the
    // macron. Four pieces have to follow each other: start tag, macron alone, end tag, and a text
    // that begins with a digit.
    html.edit(html.holding({symbol}), [&](const piece &each, int at, writer &out) {
        const QStringView after = html.sourceAt(at + 3);
        if (each.kind != piece::StartTag || html.source(each) != symbol || html.sourceAt(at + 1) != macron ||
            html.sourceAt(at + 2) != close || html.at(at + 3).kind != piece::Text || !digit(after, 0))
            return false;
        out.tag(overline);
        out.text(after.left(1));
        out.tag(close);
        out.text(after.mid(1));
        // The fourth piece is used up too, which is why the rest of its text was written just
        // before.
        out.consume(at + 4);
        return true;
    });
}

void blankEmptyElements(page &html, const char *tag)
{
    const QString start = QStringLiteral("<%1>").arg(QLatin1String(tag));
    const QString end = QStringLiteral("</%1>").arg(QLatin1String(tag));
    // Only the tag without attributes is taken, and a text must stand between the tags: <i> </i>
    // becomes a blank, while <i></i> stays.
    html.edit(html.holding({start}), [&](const piece &each, int at, writer &out) {
        const QStringView inside = html.sourceAt(at + 1);
        if (each.kind != piece::StartTag || html.source(each) != start || html.at(at + 1).kind != piece::Text ||
            inside.isEmpty() || html.sourceAt(at + 2) != end)
            return false;
        for (const QChar c : inside) {
            if (!qtPattern::isSpace(c))
                return false;
        }
        out.text(u" ");
        out.consume(at + 3);
        return true;
    });
}

namespace {

// Whether the declaration that begins at a place of a style goes on to its
// end with nothing but white space: "font-family:Times" is no declaration
// of "font-family:Times New Roman".
bool endsDeclaration(QStringView style, int at)
{
    for (; at < style.size() && style.at(at) != QLatin1Char(';'); ++at) {
        if (!style.at(at).isSpace())
            return false;
    }
    return true;
}

// Every declaration of the style that is the search, whole, replaced; true
// where one was.
bool replaceDeclarations(QString &style, const QString &search, const QString &replacement)
{
    QString out;
    int copied = 0;
    for (int found = textSearch::find(style, search); found >= 0; found = textSearch::find(style, search, found + 1)) {
        // A match has to begin the style or follow a semicolon or white space, so "color:red" is
        // not found inside "background-color:red".
        const bool starts = found == 0 || style.at(found - 1) == QLatin1Char(';') || style.at(found - 1).isSpace();
        if (!starts || !endsDeclaration(style, found + search.size()))
            continue;
        out += QStringView(style).mid(copied, found - copied);
        out += replacement;
        copied = found + search.size();
        // The loop adds one before it searches again, so the search goes on right behind the
        // replaced declaration.
        found = copied - 1;
    }
    if (copied == 0)
        return false;
    out += QStringView(style).mid(copied);
    style = out;
    return true;
}

} // namespace

void inStyleValues(page &html, const QVector<int> &places, const std::function<bool(QString *value)> &edit)
{
    html.edit(places, [&](const piece &each, int, writer &out) {
        if (each.kind != piece::StartTag)
            return false;
        const QStringView tag = html.source(each);
        QVector<pageEdit::cut> cuts;
        for (const htmlTokens::Attribute &attribute : pageEdit::tagOf(tag).attributes) {
            const QString name = htmlTokens::normalName(
                QStringRef(&html.html(), each.from + attribute.nameFrom, attribute.nameTo - attribute.nameFrom));
            if (name != QLatin1String("style") || attribute.valueFrom < 0)
                continue;
            // The callback gets a copy of the value as the source spells it, character references
            // not decoded. If it returns false, whatever it did to the copy is dropped.
            QString value = tag.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom).toString();
            if (!edit(&value))
                continue;
            // A value is written anew in double quotes, which nothing of the
            // replacement can end.
            value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
            if (attribute.quote == QLatin1Char('"')) {
                cuts.append({attribute.valueFrom, attribute.valueTo, value});
                continue;
            }
            // Single quotes are cut away with the value, and an unquoted value gains quotes:
            // style='color:red' and style=color:red are both written back with double ones.
            const bool single = attribute.quote == QLatin1Char('\'');
            cuts.append({attribute.valueFrom - (single ? 1 : 0), attribute.valueTo + (single ? 1 : 0),
                         QLatin1Char('"') + value + QLatin1Char('"')});
        }
        if (cuts.isEmpty())
            return false;
        out.tag(pageEdit::tagWith(tag, cuts));
        return true;
    });
}

void inStyles(page &html, const QString &search, const QString &replacement)
{
    inStyleValues(html, html.holding({search}),
                  [&](QString *value) { return replaceDeclarations(*value, search, replacement); });
}

QString withSymbolFont(const QString &html, const QString &declaration)
{
    const QString family = QStringLiteral("font-family:Standard Symbols l");
    if (!html.contains(family))
        return html;
    // Mostly the family stands in the symbol spans alone, as the conversion
    // writes them: their "<" no text holds.
    const QString span = QLatin1String("<span style=\"") + family + QLatin1String("\">");
    // If the family is gone once those spans are removed from a copy, a plain replacement of the
    // span's tag is enough and the page need not be split into pieces. Otherwise inStyles finds
    // the declarations within the style attributes.
    if (!QString(html).remove(span).contains(family)) {
        QString named = html;
        // This path bypasses inStyleValues, so the declaration's double quotes are escaped here;
        // unescaped, they would end the attribute.
        const QString written = QString(declaration).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        return named.replace(span, QLatin1String("<span style=\"") + written + QLatin1String("\">"));
    }
    page edited(html);
    inStyles(edited, family, declaration);
    return edited.html();
}

void firstSteps(page &html, bool patterns, bool closed)
{
    inText(html, {{{u"&unitsp;", u" "}, {u"&esdsp;", u" "}, {u"&thinsp;", u" "}, {u"&middot;", u"&#183;"}}});
    // The blank in the search keeps longer tag names that begin with A out of it.
    tagStarts(html, u"<A ", u"<a ");
    tagsWritten(html, {{u"</A>", u"</a>"}});
    if (patterns) {
        tagsMatching(html, QStringLiteral("<CIF\\s+[^>]+>"), QString());
        tagsWritten(html, {{u"</CIF>", u""}});
        tagsMatching(html, QStringLiteral("<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>"), QStringLiteral(" "));
    }
    // This has to come before wrapSymbols: "&#65309;" turns into "&#9552;" here, and only then can
    // it get the span of 9552.
    inText(html, {{{u"&#978;", u"&#933;"}}, {{u"&#65309;", u"&#9552;"}}});
    wrapSymbols(html, {9552}, closed);
    inText(html, {{{u"&#8764;", u"~"}}, {{u"\\&amp;s", u"&#223;"}}, {{u"&square;", u"&#x25A1;"}}});
}

void symbolSteps(page &html, bool closed)
{
    // The Times span goes first, or the symbol's span would be put inside it. The same holds for
    // the other two symbols below.
    html.replaceRun(QStringLiteral("<span style=\"font-family:Times\">&#9001;</span>"), QStringLiteral("&#9001;"));
    wrapSymbols(html, {9001}, closed);
    html.replaceRun(QStringLiteral("<span style=\"font-family:Times\">&#9002;</span>"), QStringLiteral("&#9002;"));
    wrapSymbols(html, {9002}, closed);
    html.replaceRun(QStringLiteral("<span style=\"font-family:Times\">&#8723;</span>"), QStringLiteral("&#8723;"));
    // "&mnplus;" becomes "&#8723;" here, so the wrapping of 8723 has to follow.
    inText(html, {{{u"&minus;", u"&#8722;"}, {u"&ndash;", u"&#8211;"}, {u"&plusmn;", u"&#177;"}, {u"&mnplus;", u"&#8723;"}}});
    wrapSymbols(html, {8723}, closed);
    inText(html, {{{u"&Aring;", u"&#197;"}, {u"&deg;", u"&#176;"}, {u"&times;", u"&#215;"}, {u"&rarr;", u"&#8594;"}},
                  {{u"&nbsp;", u"&#160;"}}});
    tagsWritten(html, {{u"<table>", u"<table width=\"100%\">"}});
}

void lastSteps(page &html, bool patterns, bool closed)
{
    if (patterns)
        overlineDigits(html);
    wrapSymbols(html, {487, 501, 8776, 8784}, closed);
    cifToHtm::cleanupPage(html);
    // In this form an end tag stands between the reference and the letter, out of reach of a
    // replacement within one text, so the run of pieces is replaced as a whole. The bare form,
    // handled last, gets the new reference without a span.
    html.replaceRun(QStringLiteral("<span class=\"symbol731\">&#731;</span>S"),
                    QStringLiteral("<span class=\"symbol350\">&#350;</span>"));
    html.replaceRun(QStringLiteral("<span class=\"symbol731\">&#731;</span>s"),
                    QStringLiteral("<span class=\"symbol351\">&#351;</span>"));
    inText(html, {{{u"&#731;S", u"&#350;"}}, {{u"&#731;s", u"&#351;"}}});
}

} // namespace pageTidy
