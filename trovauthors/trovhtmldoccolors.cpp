// Coloured spans and the nearest named colour.

#include "trovauthors/trovhtmldoc.h"

#include <QRegularExpression>

#include <cmath>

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
    static const QRegularExpression opening(QStringLiteral("<span\\b[^>]*>"));
    static const QRegularExpression closing(QStringLiteral("</\\s*span\\s*>"));
    QString text = html;
    QRegularExpressionMatch found = start.match(text);
    while (found.hasMatch()) {
        const int p = found.capturedStart();
        const int length = found.capturedLength();
        const QString name = getNearestNamedColor(found.captured(2));
        int next = p + length;
        QRegularExpressionMatch close = end.match(text, p);
        while (close.hasMatch()) {
            const int e = close.capturedStart();
            const int m = close.capturedLength();
            const QString inner = text.mid(p + length, e - p - length);
            if (inner.count(opening) == inner.count(closing)) {
                const QString mark = QStringLiteral("<xcolor_") + name + QLatin1Char('>');
                text = text.left(p) + mark + text.mid(p, e - p + m) + QStringLiteral("</xcolor_") + name +
                       QLatin1Char('>') + text.mid(e + m);
                next += mark.size();
                break;
            }
            close = end.match(text, e + m);
        }
        found = start.match(text, next);
    }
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
