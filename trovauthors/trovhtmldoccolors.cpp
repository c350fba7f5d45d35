// Coloured spans and the nearest named colour.

#include "trovauthors/trovhtmldoc.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The CSS colour keywords in the spelling the article's styles use, with
// "gray" spellings only. Aqua stands before Cyan and Fuchsia before Magenta:
// of two equally near colours the first one examined wins.
const char *const colorNames[] = {
    "AliceBlue", "AntiqueWhite", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black",
    "BlanchedAlmond", "Blue", "BlueViolet", "Brown", "BurlyWood", "CadetBlue", "Chartreuse",
    "Chocolate", "Coral", "CornflowerBlue", "Cornsilk", "Crimson", "Cyan", "DarkBlue", "DarkCyan",
    "DarkGoldenRod", "DarkGray", "DarkGreen", "DarkKhaki", "DarkMagenta", "DarkOliveGreen",
    "DarkOrange", "DarkOrchid", "DarkRed", "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue",
    "DarkSlateGray", "DarkTurquoise", "DarkViolet", "DeepPink", "DeepSkyBlue", "DimGray",
    "DodgerBlue", "FireBrick", "FloralWhite", "ForestGreen", "Fuchsia", "Gainsboro", "GhostWhite",
    "Gold", "GoldenRod", "Gray", "Green", "GreenYellow", "HoneyDew", "HotPink", "IndianRed",
    "Indigo", "Ivory", "Khaki", "Lavender", "LavenderBlush", "LawnGreen", "LemonChiffon",
    "LightBlue", "LightCoral", "LightCyan", "LightGoldenRodYellow", "LightGray", "LightGreen",
    "LightPink", "LightSalmon", "LightSeaGreen", "LightSkyBlue", "LightSlateGray",
    "LightSteelBlue", "LightYellow", "Lime", "LimeGreen", "Linen", "Magenta", "Maroon",
    "MediumAquaMarine", "MediumBlue", "MediumOrchid", "MediumPurple", "MediumSeaGreen",
    "MediumSlateBlue", "MediumSpringGreen", "MediumTurquoise", "MediumVioletRed", "MidnightBlue",
    "MintCream", "MistyRose", "Moccasin", "NavajoWhite", "Navy", "OldLace", "Olive", "OliveDrab",
    "Orange", "OrangeRed", "Orchid", "PaleGoldenRod", "PaleGreen", "PaleTurquoise",
    "PaleVioletRed", "PapayaWhip", "PeachPuff", "Peru", "Pink", "Plum", "PowderBlue", "Purple",
    "Red", "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon", "SandyBrown", "SeaGreen",
    "SeaShell", "Sienna", "Silver", "SkyBlue", "SlateBlue", "SlateGray", "Snow", "SpringGreen",
    "SteelBlue", "Tan", "Teal", "Thistle", "Tomato", "Turquoise", "Violet", "Wheat", "White",
    "WhiteSmoke", "Yellow", "YellowGreen",
};

// A colour in the forms the styles allow: "#" with 3, 6, 9 or 12 hexadecimal
// digits, a colour keyword in any case, or "transparent". Other forms the
// platform would take (eight digits with alpha, names with blanks) are not
// colours here.
bool parseColor(const QString &text, QColor *color)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{9}|[0-9A-Fa-f]{12})$"));
    static const QRegularExpression word(QStringLiteral("^[A-Za-z]+$"));
    if (!hex.match(text).hasMatch() && !word.match(text).hasMatch())
        return false;
    if (!QColor::isValidColor(text))
        return false;
    color->setNamedColor(text.toLower());
    return color->isValid();
}

// A span wrapped in the marks of its colour: from its start tag to behind
// its end tag.
struct ColorSpan {
    int from = 0;
    int to = 0;
    QString name;
};

// A span tag that is counted: where it starts, the position of its ">", and
// whether it opens (+1) or closes (-1) a span.
struct Tag {
    int start = 0;
    int close = 0;
    int sign = 0;
};

// The index of the first of the sorted positions at or after position.
int firstAtOrAfter(const QVector<int> &positions, int position)
{
    return int(std::lower_bound(positions.cbegin(), positions.cend(), position) - positions.cbegin());
}

// Which end tag closes a coloured span: the first end tag behind the span's
// colour declaration before which the text from the declaration on holds as
// many span start tags as span end tags. A tag counts only when its ">"
// lies in that text; start tags are counted where they overlap too
// ("<span a=<span b>" holds two). The tags are found once, and each span's
// end takes a few binary searches, so that deeply nested spans cost no more
// than flat ones.
class SpanBalance
{
public:
    SpanBalance(const QString &html, const QRegularExpression &opening, const QRegularExpression &closing,
                const QRegularExpression &end)
    {
        for (int i = 0; i < html.size(); ++i) {
            if (html.at(i) == QLatin1Char('>'))
                m_greater.append(i);
        }
        // A start tag reaches to the first ">" behind "<span"; without one
        // it is none.
        QVector<Tag> starts;
        QRegularExpressionMatchIterator found = opening.globalMatch(html);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            const int close = firstAtOrAfter(m_greater, match.capturedEnd());
            if (close < m_greater.size())
                starts.append({match.capturedStart(), m_greater.at(close), 1});
        }
        QVector<Tag> closes;
        found = closing.globalMatch(html);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            closes.append({match.capturedStart(), match.capturedEnd() - 1, -1});
        }
        QVector<Tag> counted;
        std::merge(starts.cbegin(), starts.cend(), closes.cbegin(), closes.cend(), std::back_inserter(counted),
                   [](const Tag &a, const Tag &b) { return a.start < b.start; });
        m_byStart.append(0);
        for (const Tag &tag : qAsConst(counted)) {
            m_starts.append(tag.start);
            m_byStart.append(m_byStart.last() + tag.sign);
        }
        std::stable_sort(counted.begin(), counted.end(), [](const Tag &a, const Tag &b) { return a.close < b.close; });
        m_byClose.append(0);
        for (const Tag &tag : qAsConst(counted)) {
            m_closes.append(tag.close);
            m_byClose.append(m_byClose.last() + tag.sign);
        }
        found = end.globalMatch(html);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            m_endStarts.append(match.capturedStart());
            m_endEnds.append(match.capturedEnd());
            m_endsByBalance[closedBefore(match.capturedStart())].append(m_endStarts.size() - 1);
        }
    }

    // The position behind the end tag of the span whose colour declaration
    // ends at the position given; -1 when no end tag balances it.
    int endOf(int declarationEnd) const
    {
        // No end tag can begin inside the declaration, which holds no ">".
        const int first = firstAtOrAfter(m_endStarts, declarationEnd);
        if (first == m_endStarts.size())
            return -1;
        // Before the first ">" behind the declaration no tag is whole: an
        // end tag there balances at once.
        const int index = firstAtOrAfter(m_greater, declarationEnd);
        const int greater = index < m_greater.size() ? m_greater.at(index) : std::numeric_limits<int>::max();
        if (m_endStarts.at(first) < greater)
            return m_endEnds.at(first);
        // Behind that ">", the tags counted are those closed before the end
        // tag, less those closed before that ">" or at it but begun in front
        // of the declaration: the same balance for every end tag behind it.
        const int balance = closedBefore(greater + 1) - (startedBefore(greater) - startedBefore(declarationEnd));
        const auto candidates = m_endsByBalance.constFind(balance);
        if (candidates == m_endsByBalance.constEnd())
            return -1;
        const int next = firstAtOrAfter(candidates.value(), first);
        return next < candidates->size() ? m_endEnds.at(candidates->at(next)) : -1;
    }

private:
    // The sum of the signs of the counted tags whose ">" is before position.
    int closedBefore(int position) const { return m_byClose.at(firstAtOrAfter(m_closes, position)); }
    // The sum of the signs of the counted tags that start before position.
    int startedBefore(int position) const { return m_byStart.at(firstAtOrAfter(m_starts, position)); }

    QVector<int> m_greater;
    QVector<int> m_starts, m_byStart;
    QVector<int> m_closes, m_byClose;
    QVector<int> m_endStarts, m_endEnds;
    QHash<int, QVector<int>> m_endsByBalance;
};

// The text with the marks of the spans written in: the opening mark before
// each span's start tag, the closing mark behind its end tag. Closing marks
// at one place stand innermost span first, that is the span found last, and
// before the opening mark of a span that starts there.
QString writeMarks(const QString &html, const QVector<ColorSpan> &spans)
{
    struct Mark {
        int position;
        int order;
        QString text;
    };
    QVector<Mark> marks;
    for (int k = 0; k < spans.size(); ++k) {
        marks.append({spans.at(k).from, 1, QStringLiteral("<xcolor_") + spans.at(k).name + QLatin1Char('>')});
        marks.append({spans.at(k).to, -k - 1, QStringLiteral("</xcolor_") + spans.at(k).name + QLatin1Char('>')});
    }
    std::sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) {
        return a.position != b.position ? a.position < b.position : a.order < b.order;
    });
    QString text;
    int written = 0;
    for (const Mark &mark : qAsConst(marks)) {
        text += html.midRef(written, mark.position - written);
        text += mark.text;
        written = mark.position;
    }
    return text + html.midRef(written);
}

} // namespace

QString trovHtmlDoc::getNearestNamedColor(const QString &color)
{
    if (namedColors.isEmpty()) {
        for (const char *name : colorNames) {
            const QString text = QString::fromLatin1(name);
            namedColors.append(qMakePair(text, QColor(QColor(text.toLower()).name())));
        }
    }
    QColor parsed;
    if (!parseColor(color, &parsed))
        return QStringLiteral("black");
    const auto cached = nearestColorCache.constFind(color);
    if (cached != nearestColorCache.constEnd())
        return cached.value();
    const int r = parsed.red(), g = parsed.green(), b = parsed.blue();
    double best = 1000000.0;
    QString answer;
    for (const auto &entry : qAsConst(namedColors)) {
        const double dr = r - entry.second.red(), dg = g - entry.second.green(), db = b - entry.second.blue();
        const double distance = std::sqrt(dr * dr + dg * dg + db * db);
        if (distance < best) {
            best = distance;
            answer = entry.first.toLower();
        }
    }
    nearestColorCache.insert(color, answer);
    return answer;
}

QString trovHtmlDoc::replaceColorSpans(const QString &html)
{
    static const QRegularExpression start(
        QStringLiteral("(<span[^>]+style=[^>]*[\\s|;|'|\"])color\\s*:\\s*(#?[A-Za-z0-9]+)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("</\\s*span\\s*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression opening(QStringLiteral("<span\\b"));
    static const QRegularExpression closing(QStringLiteral("</\\s*span\\s*>"));
    // Each span's end is found in the text as it came: the marks written
    // around a span hold no span tag, an opening mark stands in front of all
    // that a later span counts, and a closing mark behind a ">", cutting no
    // tag.
    const SpanBalance balance(html, opening, closing, end);
    QVector<ColorSpan> spans;
    QRegularExpressionMatch found = start.match(html);
    while (found.hasMatch()) {
        const QString name = getNearestNamedColor(found.captured(2));
        const int spanEnd = balance.endOf(found.capturedEnd());
        if (spanEnd >= 0)
            spans.append({found.capturedStart(), spanEnd, name});
        found = start.match(html, found.capturedEnd());
    }
    QString text = writeMarks(html, spans);
    text.replace(start, QStringLiteral("\\1"));
    for (const char *mark : {"</xcolor_black>", "<xcolor_black>", "</xcolor_white>", "<xcolor_white>"})
        text.remove(QLatin1String(mark));
    text.replace(QRegularExpression(QStringLiteral("</xcolor_([^>]+)>")), QStringLiteral("</xtrov_styled-content>"));
    // Only the marks written above, each behind its "<": a text that reads
    // "xcolor_red>" stays as written.
    text.replace(QRegularExpression(QStringLiteral("<xcolor_([^>]+)>")),
                 QStringLiteral("<xtrov_styled-content type=\"css\" style=\"color:\\1\">"));
    text.replace(QRegularExpression(QStringLiteral("<xtrov_styled-content[^>]+>\\s+</xtrov_styled-content>")),
                 QStringLiteral(" "));
    text.remove(QRegularExpression(QStringLiteral("<xtrov_styled-content[^>]+></xtrov_styled-content>")));
    return text;
}
