/*
 * Rewrites the markup of a page piece by piece. A step usually picks candidate pieces by a text
 * they hold; its callback then checks the kind and the exact form, and either returns false, which
 * leaves the piece, or writes a replacement and returns true. When a replacement covers several
 * pieces, consume names the first piece behind them. dropRuns removes whole runs and cutValues
 * changes parts of attribute values for several steps. Steps that search for an end remember when
 * none is left, so that a page with many unclosed starts is not scanned to its end for each.
 */
#include "print/printtidy.h"

#include "convert/htmltokens.h"

#include <algorithm>

namespace printTidy
{

using pageEdit::piece;
using pageEdit::writer;

namespace
{

bool isBlank(QStringView text)
{
    // Empty text does not count as blank: the callers look for white space that is really there.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Whether the tag is the start tag written as the name, white space and
// then the rest ("<div" and "class=\"contentslist\">"), or, with prefix,
// one whose rest begins so.
bool writtenAs(QStringView tag, QStringView name, QStringView rest, bool prefix = false)
{
    if (!tag.startsWith(name))
        return false;
    int at = name.size();
    // At least one white space must follow the name, so "<divclass" does not match, while any
    // number of blanks or line breaks does.
    if (at >= tag.size() || !tag.at(at).isSpace())
        return false;
    while (at < tag.size() && tag.at(at).isSpace())
        ++at;
    // Without prefix the rest runs to the end of the tag, so one more attribute or a blank before
    // ">" makes the match fail.
    return prefix ? tag.mid(at).startsWith(rest) : tag.mid(at) == rest;
}

QString nameOf(const page &html, const piece &tag, int nameFrom, int nameTo)
{
    // nameFrom and nameTo count from the start of the tag, so tag.from is added to find the name
    // in the whole page.
    return htmlTokens::normalName(QStringRef(&html.html(), tag.from + nameFrom, nameTo - nameFrom));
}

// The name of a tag piece.
QString tagName(const page &html, const piece &tag)
{
    const htmlTokens::Token token = pageEdit::tagOf(html.source(tag));
    return nameOf(html, tag, token.nameFrom, token.nameTo);
}

// Whether the comment at the place (its last piece at end) says the words,
// each after white space, with white space behind the last, and closes with
// "-->": " NOT RTF ".
bool commentSays(const page &html, int at, int end, std::initializer_list<QStringView> words)
{
    // The comment must be exactly three pieces: its opening, one text and its closing.
    if (end != at + 2 || html.at(at + 1).kind != piece::Text || html.sourceAt(end) != QLatin1String("-->"))
        return false;
    const QStringView text = html.sourceAt(at + 1);
    int k = 0;
    for (const QStringView word : words) {
        const int blanks = k;
        while (k < text.size() && text.at(k).isSpace())
            ++k;
        // k still at blanks means that no white space stood before the word. In " NOT RTF " the
        // words end at 4 and 8, and the last blank, at 8, is left for the check below.
        if (k == blanks || !text.mid(k).startsWith(word))
            return false;
        k += word.size();
    }
    return k < text.size() && isBlank(text.mid(k));
}

// Every run of pieces from a start (startEnd gives its last piece, or -1
// where none stands at the place) through the first end behind it (endEnd
// likewise) goes. A start with no end behind it ends the step: no later
// start has one either.
template <typename StartEnd, typename EndEnd>
void dropRuns(page &html, QStringView needle, StartEnd startEnd, EndEnd endEnd)
{
    bool ended = false;
    const int count = html.pieces().size();
    html.edit(html.holding({needle}), [&](const piece &, int at, writer &out) {
        const int started = ended ? -1 : startEnd(at);
        if (started < 0)
            return false;
        // The search starts behind the last piece of the start, and the first end found closes the
        // run, so runs do not nest.
        for (int end = started + 1; end < count; ++end) {
            const int last = endEnd(end);
            if (last >= 0) {
                out.consume(last + 1);
                return true;
            }
        }
        ended = true;
        return false;
    });
}

// The tag written anew with the cuts that its attributes of the name
// need, each written in double quotes: change gives the range of the value
// to replace and what stands there instead (false for none).
template <typename Change>
bool cutValues(const page &html, const piece &tag, const char *name, writer &out, Change change)
{
    const QStringView source = html.source(tag);
    QVector<pageEdit::cut> cuts;
    for (const htmlTokens::Attribute &attribute : pageEdit::tagOf(source).attributes) {
        // Values in single quotes or without quotes stay as they are, even under the right name.
        if (attribute.quote != QLatin1Char('"') ||
            nameOf(html, tag, attribute.nameFrom, attribute.nameTo) != QLatin1String(name))
            continue;
        const QStringView value = source.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom);
        pageEdit::cut cut{0, 0, QString()};
        // The callback counts from the start of the value, the cut from the start of the tag. In
        // <img width="120px"> the value starts at 12, so a cut of 3 to 5 becomes 15 to 17.
        if (change(value, &cut))
            cuts.append({attribute.valueFrom + cut.from, attribute.valueFrom + cut.to, cut.text});
    }
    if (cuts.isEmpty())
        return false;
    out.tag(pageEdit::tagWith(source, cuts));
    return true;
}

bool digitsOnly(QStringView text)
{
    // Without this a bare "px" or a "?nocache=" with nothing behind it would pass as a number.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

void picturesBesideThePage(page &html)
{
    const QString folder = QStringLiteral("/teximages");
    html.edit(html.holding({folder}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::StartTag)
            return false;
        return cutValues(html, each, "src", out, [&](QStringView value, pageEdit::cut *cut) {
            // The last name of the folder that something follows.
            int at = value.lastIndexOf(folder);
            // A folder name that ends the value names no picture, so the one before it is tried.
            // The test for at > 0 is needed because a start of -1 makes lastIndexOf search from
            // the end again, which would find the same name for ever.
            while (at >= 0 && at + folder.size() == value.size())
                at = at > 0 ? value.lastIndexOf(folder, at - 1) : -1;
            *cut = {0, at, QStringLiteral(".")};
            // In "/home/x/teximages/e1.png" the name stands at 7, so the first 7 characters become
            // "." and the address "./teximages/e1.png". With no folder found, false keeps the
            // range ending at -1 from being used.
            return at >= 0;
        });
    });
}

void blanksBetweenRowsAndCells(page &html)
{
    const struct {
        QStringView end;
        QStringView start;
    } pairs[] = {{u"</tr>", u"<tr"}, {u"</td>", u"<td"}};
    for (const auto &pair : pairs) {
        html.edit(html.holding({pair.end}), [&](const piece &each, int at, writer &out) {
            if (each.kind != piece::EndTag || html.source(each) != pair.end || html.at(at + 1).kind != piece::Text ||
                !isBlank(html.sourceAt(at + 1)) || html.at(at + 2).kind != piece::StartTag ||
                !html.sourceAt(at + 2).startsWith(pair.start))
                return false;
            out.keep(each);
            // Only the end tag was kept, so the blank text goes. The next start tag lies outside
            // the replacement and stays in the page.
            out.consume(at + 2);
            return true;
        });
    }
}

void pixelWidthsAsNumbers(page &html)
{
    html.edit(html.holding({u"px\""}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::StartTag || tagName(html, each) != QLatin1String("img"))
            return false;
        return cutValues(html, each, "width", out, [](QStringView value, pageEdit::cut *cut) {
            if (!value.endsWith(QLatin1String("px")))
                return false;
            *cut = {int(value.size()) - 2, int(value.size()), QString()};
            // "120px" gives a cut from 3 to 5 and leaves "120". "7.5px" stays whole, since the
            // point is not a digit.
            return digitsOnly(value.left(cut->from));
        });
    });
}

void addressesWithoutNoCache(page &html)
{
    const QString query = QStringLiteral("?nocache=");
    html.edit(html.holding({query}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::StartTag)
            return false;
        return cutValues(html, each, "src", out, [&](QStringView value, pageEdit::cut *cut) {
            const int at = int(value.lastIndexOf(query));
            *cut = {at, int(value.size()), QString()};
            // In "a.png?nocache=12" the query stands at 5, with ".png" from 1 and "12" behind it,
            // so "a.png" remains. The test for at >= 4 also covers -1, when the query is missing,
            // and keeps the start of mid from going negative.
            return at >= 4 && value.mid(at - 4, 4) == QLatin1String(".png") && digitsOnly(value.mid(at + query.size()));
        });
    });
}

void partsLeftOut(page &html)
{
    // Gives the last piece of a matching comment or -1, the form that dropRuns expects of both its
    // functions.
    const auto says = [&](int at, std::initializer_list<QStringView> words) {
        const int end = pageEdit::commentEnd(html, at);
        return end >= 0 && commentSays(html, at, end, words) ? end : -1;
    };
    // This must run before all comments are dropped below: the marks are comments themselves, and
    // without them the part between would stay in print.
    dropRuns(
        html, u"<!--",
        [&](int at) {
            return says(at, {u"NOT", u"RTF"});
        },
        [&](int at) {
            return says(at, {u"/NOT", u"RTF"});
        });

    const auto endTag = [&](int at, QStringView written) {
        return html.at(at).kind == piece::EndTag && html.sourceAt(at) == written ? at : -1;
    };
    dropRuns(
        html, u"contentslist",
        [&](int at) {
            return html.at(at).kind == piece::StartTag &&
                           writtenAs(html.sourceAt(at), u"<div", u"class=\"contentslist\">")
                       ? at
                       : -1;
        },
        [&](int at) { return endTag(at, u"</div>"); });

    html.edit(html.holding({u"<!--"}), [&](const piece &, int at, writer &out) {
        const int end = pageEdit::commentEnd(html, at);
        // A comment that is never closed has no last piece and is left alone.
        if (end < 0)
            return false;
        out.consume(end + 1);
        return true;
    });

    dropRuns(
        html, u"toplink",
        [&](int at) {
            return html.at(at).kind == piece::StartTag &&
                           writtenAs(html.sourceAt(at), u"<span", u"class=\"toplink\"", true)
                       ? at
                       : -1;
        },
        [&](int at) { return endTag(at, u"</span>"); });
}

void primesInTimes(page &html)
{
    const QString reference = QStringLiteral("&#8242;");
    const QString open = QStringLiteral("<span style=\"font-family:'Times New Roman';\">");
    html.edit(html.holding({u"'", reference}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::Text)
            return false;
        const QStringView text = html.source(each);
        int copied = 0;
        for (int at = 0; at < text.size();) {
            int length = 0;
            if (text.at(at) == QLatin1Char('\'')) {
                const QChar next = at + 1 < text.size() ? text.at(at + 1) : QChar();
                // An apostrophe before a to z belongs to a word, as in "don't", and stays. In
                // "C1'" or "2'-C" it is a prime; at the end of the piece next is a null character,
                // which also makes it one.
                length = next >= QLatin1Char('a') && next <= QLatin1Char('z') ? 0 : 1;
            } else if (text.mid(at).startsWith(reference)) {
                length = reference.size();
            }
            if (length == 0) {
                ++at;
                continue;
            }
            // copied marks the end of what is already written. In "C1'-C2'" the first prime writes
            // "C1" and moves copied to 3, the second writes "-C2".
            out.text(text.mid(copied, at - copied));
            out.tag(open);
            out.text(reference);
            out.tag(u"</span>");
            at += length;
            copied = at;
        }
        // Each prime moves copied past 0, so 0 means that none was found and nothing has been
        // written.
        if (copied == 0)
            return false;
        out.text(text.mid(copied));
        return true;
    });
}

void linksToOutsidePagesOnly(page &html)
{
    const int count = html.pieces().size();
    bool ended = false;
    int keptTo = 0; // the pieces of a link that stays
    html.edit(html.holding({u"<a", u"<A"}), [&](const piece &each, int at, writer &out) {
        // A bare "<a>" is 3 characters long and has no address to judge, so it stays. Link starts
        // inside a link that stays are passed over through keptTo.
        if (ended || at < keptTo || each.kind != piece::StartTag || html.source(each).size() <= 3 ||
            tagName(html, each) != QLatin1String("a"))
            return false;
        int end = at + 1;
        while (end < count && !(html.at(end).kind == piece::EndTag &&
                                html.sourceAt(end).compare(QLatin1String("</a>"), Qt::CaseInsensitive) == 0))
            ++end;
        if (end == count) {
            ended = true;
            return false;
        }
        const QStringView tag = html.source(each);
        for (const htmlTokens::Attribute &attribute : pageEdit::tagOf(tag).attributes) {
            // An attribute without a value has no range to read, so it is ruled out before mid is
            // called.
            if (attribute.valueFrom >= 0 &&
                nameOf(html, each, attribute.nameFrom, attribute.nameTo) == QLatin1String("href") &&
                tag.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom)
                    .contains(QLatin1String("http:"))) {
                keptTo = end + 1;
                return false;
            }
        }
        // Only the tags at at and end are left out. The pieces between are copied unchanged, so a
        // further link start among them stays too.
        for (int inside = at + 1; inside < end; ++inside)
            out.keep(html.at(inside));
        out.consume(end + 1);
        return true;
    });
}

void idsAsData(page &html)
{
    // The search is case-sensitive, hence the four spellings. It only narrows the choice: a tag
    // with data-id="x" is found as well, and the comparison of the whole name below rejects it.
    html.edit(html.holding({u"id=\"", u"ID=\"", u"Id=\"", u"iD=\""}), [&](const piece &each, int, writer &out) {
        if (each.kind != piece::StartTag)
            return false;
        const QStringView tag = html.source(each);
        for (const htmlTokens::Attribute &attribute : pageEdit::tagOf(tag).attributes) {
            // Written id="value", after white space that stands behind at
            // least one character of the tag's name: the form the print
            // document's step has always converted.
            const int blank = attribute.nameFrom - 1;
            // valueFrom two behind nameTo means that just the equals sign and the quote stand
            // between, so id = "x" is passed over, and so is an empty id.
            if (blank < 3 || !tag.at(blank).isSpace() || attribute.quote != QLatin1Char('"') ||
                attribute.valueFrom != attribute.nameTo + 2 || attribute.valueTo <= attribute.valueFrom ||
                nameOf(html, each, attribute.nameFrom, attribute.nameTo) != QLatin1String("id"))
                continue;
            const QString data = QLatin1String(" data=\"id_") +
                                 tag.mid(attribute.valueFrom, attribute.valueTo - attribute.valueFrom).toString() +
                                 QLatin1Char('"');
            // The cut takes the blank before the name and the closing quote too, as data brings
            // both. In <td id="a1"> it runs from 3 to 11, and the tag becomes <td data="id_a1">.
            out.tag(pageEdit::tagWith(tag, {{blank, attribute.valueTo + 1, data}}));
            return true;
        }
        return false;
    });
}

void rulesOutOfPreformatted(page &html)
{
    // Only a rule written in small letters makes the step act, so a page without one needs no pass
    // over its pieces.
    if (!html.holds(u"<hr>"))
        return;
    const int count = html.pieces().size();
    const auto isRule = [&](int at, Qt::CaseSensitivity cs) {
        return html.at(at).kind == piece::StartTag && html.sourceAt(at).compare(QLatin1String("<hr>"), cs) == 0;
    };
    bool ended = false;
    int keptTo = 0; // the pieces of preformatted text without a rule
    html.edit([&](const piece &each, int at, writer &out) {
        if (ended || at < keptTo || each.kind != piece::StartTag ||
            !html.source(each).startsWith(QLatin1String("<pre"), Qt::CaseInsensitive) ||
            tagName(html, each) != QLatin1String("pre"))
            return false;
        int end = at + 1;
        bool rule = false;
        for (; end < count; ++end) {
            if (html.at(end).kind == piece::EndTag &&
                html.sourceAt(end).compare(QLatin1String("</pre>"), Qt::CaseInsensitive) == 0)
                break;
            rule = rule || isRule(end, Qt::CaseSensitive);
        }
        if (end == count) {
            ended = true;
            return false;
        }
        if (!rule) {
            // The next pieces up to the end tag need no second look, so the step passes over them.
            keptTo = end + 1;
            return false;
        }
        out.keep(each);
        for (int inside = at + 1; inside < end; ++inside) {
            // Once a small-letter rule has been found, rules in capitals in the same text are
            // taken out as well.
            if (!isRule(inside, Qt::CaseInsensitive)) {
                out.keep(html.at(inside));
                continue;
            }
            // <pre>a<hr>b</pre> becomes <pre>a</pre><hr><pre>b</pre>. The first start tag keeps
            // its attributes; those opened again here have none.
            out.tag(u"</pre>");
            out.tag(u"<hr>");
            out.tag(u"<pre>");
        }
        out.keep(html.at(end));
        out.consume(end + 1);
        return true;
    });
}

void cellSymbolsUnwrapped(page &html)
{
    const QString opening = QStringLiteral("<span style=\"font-family:'Times New Roman',Cosmetica;\">");
    const QVector<int> places = html.holding({opening});
    if (places.isEmpty())
        return;
    // Whether each place stands inside a cell: behind a cell's start with
    // no cell's end between.
    QVector<bool> inCell(places.size());
    // One pass in page order notes the state for every place before the edit, so no place has to
    // search backwards for its cell. It relies on places being in ascending order and stops after
    // the last one.
    bool cell = false;
    for (int at = 0, k = 0; k < places.size(); ++at) {
        while (k < places.size() && places.at(k) == at)
            inCell[k++] = cell;
        const piece each = html.at(at);
        if (each.kind == piece::StartTag && html.source(each).startsWith(QLatin1String("<td")))
            cell = true;
        else if (each.kind == piece::EndTag && html.source(each) == QLatin1String("</td>"))
            cell = false;
    }
    html.edit(places, [&](const piece &each, int at, writer &out) {
        const QStringView symbol = html.sourceAt(at + 1);
        if (each.kind != piece::StartTag || html.source(each) != opening || html.at(at + 1).kind != piece::Text ||
            html.at(at + 2).kind != piece::EndTag || html.sourceAt(at + 2) != QLatin1String("</span>"))
            return false;
        // One character reference.
        if (symbol.size() < 4 || !symbol.startsWith(QLatin1String("&#")) ||
            symbol.indexOf(QLatin1Char(';')) != symbol.size() - 1)
            return false;
        // The edit hands over the piece's index, while inCell is counted by place. The binary
        // search turns one into the other.
        if (!inCell.at(int(std::lower_bound(places.begin(), places.end(), at) - places.begin())))
            return false;
        // With "&#8722;" between the tags, the reference alone is written. "&#8722;5" has been
        // turned down above, because its first semicolon is not the last character.
        out.text(symbol);
        out.consume(at + 3);
        return true;
    });
}

} // namespace printTidy
