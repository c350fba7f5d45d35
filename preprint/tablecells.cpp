#include "preprint/tablecells.h"

#include "common/qtpattern.h"
#include "convert/textsearch.h"

#include <algorithm>
#include <iterator>

namespace
{

// The end of the cell start tag that the expression matches at `at` (where
// "<td" stands), or -1; width gets what its group captures, null where a
// form without a width matched. Each "[^>]+" runs to the first ">" behind
// it, so only the width form ever gives characters back: its closing quote,
// or its last digit where the ">" follows the digits.
int cellTagEnd(const QString &text, int at, QStringRef *width)
{
    *width = QStringRef();
    const int size = text.size();
    const int behind = at + 3;
    const QChar *chars = text.constData();
    const auto formAt = [&](QLatin1String form) {
        if (behind + form.size() > size)
            return false;
        for (int i = 0; i < form.size(); ++i) {
            if (chars[behind + i] != QLatin1Char(form.at(i)))
                return false;
        }
        return true;
    };
    const QLatin1String widthForm(" width=");
    if (formAt(widthForm)) {
        const int value = behind + widthForm.size();
        const int digits = value + (value < size && chars[value] == QLatin1Char('"'));
        int end = digits;
        while (end < size && chars[end] >= QLatin1Char('0') && chars[end] <= QLatin1Char('9'))
            ++end;
        const int close = end > digits ? text.indexOf(QLatin1Char('>'), end) : -1;
        if (close > end) {
            // A quote right before the ">" goes to "[^>]+" instead.
            *width = text.midRef(digits, end - digits);
            return close + 1;
        }
        if (close == end && end - digits >= 2) {
            *width = text.midRef(digits, end - digits - 1);
            return close + 1;
        }
    }
    for (const QLatin1String form : {QLatin1String(" valign="), QLatin1String(" bgcolor=")}) {
        if (formAt(form)) {
            const int close = text.indexOf(QLatin1Char('>'), behind + form.size());
            if (close > behind + form.size())
                return close + 1;
        }
    }
    int end = behind;
    while (end < size && qtPattern::isSpace(chars[end]))
        ++end;
    return end < size && chars[end] == QLatin1Char('>') ? end + 1 : -1;
}

// Every occurrence of search replaced, left to right, as QString's own
// replacement does; returns whether there was one. The tables hold a "</"
// in nearly every cell but few line breaks: the search looks for the part
// of the search text from its break on and checks what stands before it.
bool replaceFromBreak(QString &text, const QString &search, const QString &replacement)
{
    const int anchor = std::max(0, search.indexOf(QLatin1String("<br")));
    const QStringView head = QStringView(search).left(anchor);
    const QStringView tail = QStringView(search).mid(anchor);
    QString out;
    int copied = 0;
    for (int at = textSearch::find(text, tail, anchor); at >= 0;) {
        const int start = at - anchor;
        if (QStringView(text).mid(start, anchor) != head) {
            at = textSearch::find(text, tail, at + 1);
            continue;
        }
        out.append(text.constData() + copied, start - copied);
        out.append(replacement);
        copied = start + search.size();
        at = textSearch::find(text, tail, copied + anchor);
    }
    if (copied == 0)
        return false;
    out.append(text.constData() + copied, text.size() - copied);
    text = out;
    return true;
}

} // namespace

bool tableCells::rewriteStartTags(QString &text)
{
    // The engine matches nothing in a text with a broken surrogate pair.
    if (!qtPattern::searchable(text))
        return false;
    const QString plainCell = QStringLiteral("<td class=\"tabledata\" >");
    // The width is digits only: written in place of "%1" of
    // <td width="%1%" class="tabledata" >.
    const QLatin1String widthStart("<td width=\"");
    const QLatin1String widthEnd("%\" class=\"tabledata\" >");
    const QString start = QStringLiteral("<td");
    QString out;
    int copied = 0;
    for (int at = textSearch::find(text, start); at >= 0;) {
        QStringRef width;
        const int end = cellTagEnd(text, at, &width);
        if (end < 0) {
            at = textSearch::find(text, start, at + 1);
            continue;
        }
        if (copied == 0)
            out.reserve(text.size() + text.size() / 4);
        out += text.midRef(copied, at - copied);
        if (width.isNull()) {
            out += plainCell;
        } else {
            out += widthStart;
            out += width;
            out += widthEnd;
        }
        copied = end;
        at = textSearch::find(text, start, end);
    }
    if (copied == 0)
        return false;
    out += text.midRef(copied);
    text = out;
    return true;
}

bool tableCells::mayHoldRuleComment(const QString &text)
{
    for (int at = textSearch::find(text, u"<!--"); at >= 0; at = textSearch::find(text, u"<!--", at + 1)) {
        int behind = at + 4;
        while (behind < text.size() && qtPattern::isSpace(text.at(behind)))
            ++behind;
        if (behind > at + 4 && QStringView(text).mid(behind, 2) == QLatin1String("hr"))
            return true;
    }
    return false;
}

tableCells::CommentedText::CommentedText(QString &text) : text(text)
{
    findStarts();
}

void tableCells::CommentedText::replace(const QString &search, const QString &replacement)
{
    const int anchor = search.indexOf(QLatin1String("<!"));
    if (anchor < 0) {
        if (replaceFromBreak(text, search, replacement))
            findStarts();
        return;
    }
    // Every occurrence has a comment start at anchor: the leftmost one
    // behind the last replacement is found among the known starts.
    QString out;
    QVector<int> kept;  // known starts in the new text
    QVector<int> wrote; // where each replacement begins in it
    int copied = 0;
    int known = 0;
    const auto copyUpTo = [&](int end) {
        // The starts that lie wholly in the copied part move with it.
        while (known < starts.size() && starts.at(known) < copied)
            ++known;
        for (; known < starts.size() && starts.at(known) + 1 < end; ++known)
            kept.append(starts.at(known) - copied + out.size());
        out.append(text.constData() + copied, end - copied);
    };
    for (const int place : qAsConst(starts)) {
        const int start = place - anchor;
        if (start < copied || QStringView(text).mid(start, search.size()) != search)
            continue;
        copyUpTo(start);
        wrote.append(out.size());
        out.append(replacement);
        copied = start + search.size();
    }
    if (wrote.isEmpty())
        return;
    copyUpTo(text.size());
    // New starts can only lie in a replacement or span its edges.
    QVector<int> found;
    for (const int at : qAsConst(wrote)) {
        const int last = std::min(at + int(replacement.size()), int(out.size()) - 1);
        for (int i = std::max(0, at - 1); i < last; ++i) {
            if (out.at(i) == QLatin1Char('<') && out.at(i + 1) == QLatin1Char('!') &&
                (found.isEmpty() || found.last() < i))
                found.append(i);
        }
    }
    starts.clear();
    std::merge(kept.begin(), kept.end(), found.begin(), found.end(), std::back_inserter(starts));
    text = out;
}

void tableCells::CommentedText::findStarts()
{
    starts.clear();
    for (int at = textSearch::find(text, u"<!"); at >= 0; at = textSearch::find(text, u"<!", at + 1))
        starts.append(at);
}
