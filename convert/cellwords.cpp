#include "convert/cellwords.h"

#include <QFont>
#include <QLatin1String>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace
{

using htmlTokens::Token;

// The printer's resolution, at which the print measures its text.
const int printerDpi = 1200;

// Where a line may break, within text.
bool breaksWord(uint c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == 0x200B;
}

// The character a reference at page[at] (its "&") stands for, and its
// length; 0 for one this reading does not know, whose characters are then
// read as written (no narrower than the character).
uint referenceAt(const QString &page, int at, int to, int *length)
{
    int end = at + 1;
    if (end < to && page.at(end) == QLatin1Char('#'))
        ++end;
    while (end < to && end - at < 12 && page.at(end).isLetterOrNumber())
        ++end;
    if (end >= to || page.at(end) != QLatin1Char(';'))
        return 0;
    *length = end + 1 - at;
    const QStringRef name = page.midRef(at + 1, end - at - 1);
    if (name.startsWith(QLatin1Char('#'))) {
        bool read = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&read, 16)
                                                                                      : name.mid(1).toUInt(&read, 10);
        return read && code > 0 && code <= 0x10FFFF ? code : 0xFFFD;
    }
    static const struct {
        const char *name;
        uint code;
    } known[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    for (const auto &each : known) {
        if (name == QLatin1String(each.name))
            return each.code;
    }
    return 0;
}

QString nameOf(const QString &page, const Token &token)
{
    return htmlTokens::normalName(page.midRef(token.nameFrom, token.nameTo - token.nameFrom));
}

} // namespace

cellWords::cellWords(int pixelDpi) : pixelDpi(pixelDpi), device(1, 1, QImage::Format_Mono)
{
    const int dotsPerMeter = qRound(printerDpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    QFont roman(QStringLiteral("Times New Roman"), 10);
    QFont bold = roman;
    bold.setBold(true);
    const QFont typewriter(QStringLiteral("Courier New"), 10);
    for (const QFont &font : {roman, bold, typewriter})
        metrics.append(QFontMetricsF(font, &device));
}

int cellWords::faceWithin(const QString &open)
{
    const auto found = faces.constFind(open);
    if (found != faces.constEnd())
        return *found;
    if (faces.size() >= fontsRead)
        return -1;
    // Qt's reader makes the font of the tags, nested as they are, as it
    // reads them for the print: its 10 point Times New Roman around them.
    QTextDocument reading;
    reading.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 10));
    reading.setHtml(open + QLatin1Char('x'));
    QFont font = reading.defaultFont();
    for (auto it = reading.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().text().contains(QLatin1Char('x')))
            font = it.fragment().charFormat().font();
    }
    // A size in pixels is one of the layout's pixels, not the printer's.
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / pixelDpi);
    const int face = metrics.size();
    metrics.append(QFontMetricsF(font, &device));
    faces.insert(open, face);
    return face;
}

double cellWords::advance(QChar c, int face)
{
    const quint64 key = (quint64(face) << 16) | c.unicode();
    const auto found = advances.constFind(key);
    if (found != advances.constEnd())
        return *found;
    const double points = std::max(0.0, metrics.at(face).horizontalAdvance(c)) * 72 / printerDpi;
    advances.insert(key, points);
    return points;
}

double cellWords::widest(const QString &page, const QVector<Token> &tokens, int from, int to)
{
    double widestWord = 0;
    double word = 0;
    int bold = 0;
    int typewriter = 0;
    // The tags of fonts and styled spans open, as written, and their names.
    QStringList open;
    QStringList openNames;
    const auto endWord = [&] {
        widestWord = std::max(widestWord, word);
        word = 0;
    };
    for (int i = from; i < to; ++i) {
        const Token &token = tokens.at(i);
        if (token.kind == Token::Text) {
            int face = typewriter > 0 ? Typewriter : bold > 0 ? Bold : Roman;
            const QString fonts = open.join(QString());
            if (!fonts.isEmpty()) {
                // Bold and typewriter text within them as Qt reads it too.
                face = faceWithin((bold > 0 ? QStringLiteral("<b>") : QString()) +
                                  (typewriter > 0 ? QStringLiteral("<tt>") : QString()) + fonts);
                if (face < 0)
                    return -1;
            }
            for (int at = token.from; at < token.to; ++at) {
                uint code = page.at(at).unicode();
                int length = 1;
                if (code == '&') {
                    const uint referred = referenceAt(page, at, token.to, &length);
                    code = referred ? referred : code;
                    length = referred ? length : 1;
                }
                at += length - 1;
                if (breaksWord(code)) {
                    endWord();
                } else if (code > 0xFFFF) {
                    // (beyond the first plane: its two halves, each no
                    // narrower than the character to the font's metrics)
                    word += advance(QChar(QChar::highSurrogate(code)), face) + advance(QChar(QChar::lowSurrogate(code)), face);
                } else {
                    word += advance(QChar(ushort(code)), face);
                }
            }
            continue;
        }
        if (token.kind != Token::StartTag && token.kind != Token::EndTag)
            continue;
        const QString name = nameOf(page, token);
        const bool start = token.kind == Token::StartTag;
        if (name == QLatin1String("b") || name == QLatin1String("strong")) {
            bold = std::max(0, bold + (start ? 1 : -1));
        } else if (name == QLatin1String("tt") || name == QLatin1String("code")) {
            typewriter = std::max(0, typewriter + (start ? 1 : -1));
        } else if (name == QLatin1String("table") || name == QLatin1String("pre")) {
            return -1;
        } else if (name == QLatin1String("font") || name == QLatin1String("span")) {
            // An end tag closes the last of its name open; a tag that sets
            // nothing of the font adds nothing to the text's.
            if (!start) {
                const int last = openNames.lastIndexOf(name);
                if (last >= 0) {
                    open.removeAt(last);
                    openNames.removeAt(last);
                }
            } else {
                const bool sets = !htmlTokens::attributeValue(page, token, QLatin1String("size")).isNull() ||
                                  !htmlTokens::attributeValue(page, token, QLatin1String("face")).isNull() ||
                                  !htmlTokens::attributeValue(page, token, QLatin1String("style")).isNull();
                open.append(sets ? page.mid(token.from, token.to - token.from) : QString());
                openNames.append(name);
            }
        } else if (start && name == QLatin1String("img")) {
            bool given = false;
            const double pixels = htmlTokens::attributeValue(page, token, QLatin1String("width")).toDouble(&given);
            if (!given || !(pixels >= 0))
                return -1;
            word += pixels * 72 / pixelDpi;
        } else if (name == QLatin1String("br") || name == QLatin1String("p") || name == QLatin1String("div") ||
                   name == QLatin1String("li")) {
            endWord();
        }
    }
    endWord();
    return widestWord;
}
