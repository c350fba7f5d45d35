#include "preprint/cifpreprintsc.h"

#include "convert/pageedit.h"

#include <QPair>
#include <QRegExp>
#include <QVector>

#include <algorithm>

namespace {

const QString label = QStringLiteral("(\\b[A-Z][A-Za-z\\d\\(\\)/<>]*)");
const QString joiner = QStringLiteral("(?:&ndash;|&#8211;|&mdash;|&#8212;|&#183;&#183;&#183;|&#9552;)");

// Where a text's tags, comments and raw text stand: the places that a
// match may neither begin nor end inside, so that no anchor goes into a
// value or a tag.
class markupPlaces
{
public:
    explicit markupPlaces(const QString &html)
    {
        const pageEdit::page page(html);
        for (const pageEdit::piece &each : page.pieces()) {
            if (each.kind != pageEdit::piece::Text)
                ranges.append({each.from, each.to});
        }
    }

    // The start of the markup that the place lies inside, or -1 where it
    // lies in text or between two pieces.
    int markupAround(int at) const
    {
        const auto after = std::upper_bound(ranges.begin(), ranges.end(), at,
                                            [](int place, const QPair<int, int> &range) { return place < range.first; });
        if (after == ranges.begin())
            return -1;
        const QPair<int, int> &range = *(after - 1);
        return range.first < at && at < range.second ? range.first : -1;
    }

private:
    QVector<QPair<int, int>> ranges;
};

// Wraps every match of the pattern that keyOf turns into a key of the table
// in an anchor naming the table's cells; other matches stay as they are.
// A match stands in text: one that begins inside markup is none, and one
// that ends inside a tag ("C2<a" of "C2<a name=...>") ends before it.
template <typename KeyOf>
QString tagMatches(const QString &text, QRegExp pattern, const QMultiHash<QString, QString> &anchors, KeyOf keyOf)
{
    const markupPlaces markup(text);
    QString out;
    int copied = 0;
    int at = pattern.indexIn(text, 0);
    while (at >= 0) {
        int length = pattern.matchedLength();
        int next = at + std::max(length, 1);
        const QRegExp *found = &pattern;
        QRegExp shorter = pattern;
        const int cut = markup.markupAround(at + length);
        if (markup.markupAround(at) >= 0 || (cut >= 0 && !shorter.exactMatch(text.mid(at, cut - at)))) {
            length = 0;
        } else if (cut >= 0) {
            length = cut - at;
            found = &shorter;
        }
        // values() lists the anchors added last first; the page reads them in
        // the order the tables were built.
        QStringList names = length > 0 ? anchors.values(keyOf(*found)) : QStringList();
        std::reverse(names.begin(), names.end());
        if (!names.isEmpty()) {
            out += QStringView(text).mid(copied, at - copied);
            out += "<a class=\"fuzzy\" name=\"" + names.join(QLatin1Char(' ')) + "\">";
            out += QStringView(text).mid(at, length);
            out += QLatin1String("</a>");
            copied = next = at + length;
        }
        at = pattern.indexIn(text, next);
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

QString cifPreprintsC::tagGeometry(const QString &html)
{
    if (geomValueAnchors.isEmpty() && atomChainAnchors.isEmpty())
        return html;
    const QRegExp value(QStringLiteral("(-|&minus;|&#8722;|\\b)(\\d{1,3}\\.\\d{1,4})(\\s|&nbsp;|&#160;)(\\(\\d{1,2}\\))"));
    QString text = tagMatches(html, value, geomValueAnchors, [](const QRegExp &match) {
        QString sign = match.cap(1);
        if (sign == QLatin1String("&minus;") || sign == QLatin1String("&#8722;"))
            sign = QStringLiteral("-");
        return sign + match.cap(2) + match.cap(4);
    });

    const QRegExp chain(label + joiner + label + "(" + joiner + label + ")?(" + joiner + label + ")?");
    return tagMatches(text, chain, atomChainAnchors, [](const QRegExp &match) {
        QString key = match.cap(1) + "-" + match.cap(2);
        if (!match.cap(4).isEmpty())
            key += "-" + match.cap(4);
        if (!match.cap(6).isEmpty())
            key += "-" + match.cap(6);
        key.remove(QStringLiteral("<i>"));
        key.remove(QStringLiteral("</i>"));
        QRegExp sup(QStringLiteral("<sup>[^<]+</sup>"));
        sup.setMinimal(true);
        QRegExp sub(QStringLiteral("<sub>[^<]+</sub>"));
        sub.setMinimal(true);
        return key.remove(sup).remove(sub);
    });
}
