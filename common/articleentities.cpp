#include "common/articleentities.h"

#include "common/cifencoding.h"
#include "common/uncodedcharacters.h"

#include <QHash>
#include <QLatin1String>
#include <QVector>

#include <algorithm>

namespace articleEntities
{

namespace
{

const QLatin1String ellipsisDots("&#183;&#183;&#183;");

// The reference table by number, without the row of three middle dots.
const QHash<uint, QLatin1String> &nameByNumber()
{
    static const QHash<uint, QLatin1String> table = [] {
        QHash<uint, QLatin1String> byNumber;
        byNumber.reserve(referenceRowCount);
        for (int i = 0; i < referenceRowCount; ++i) {
            const QLatin1String searched(referenceRows[i].searched);
            if (searched == ellipsisDots)
                continue;
            byNumber.insert(QString(searched.mid(2, searched.size() - 3)).toUInt(),
                            QLatin1String(referenceRows[i].replacement));
        }
        return byNumber;
    }();
    return table;
}

QLatin1String ellipsisName()
{
    for (int i = 0; i < referenceRowCount; ++i) {
        if (QLatin1String(referenceRows[i].searched) == ellipsisDots)
            return QLatin1String(referenceRows[i].replacement);
    }
    return QLatin1String();
}

// The name table's row index of each entity name ("alpha" without "&" and
// ";").
const QHash<QString, int> &rowByName()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> byName;
        byName.reserve(nameRowCount);
        for (int i = 0; i < nameRowCount; ++i) {
            const QLatin1String entity(nameRows[i].searched);
            byName.insert(QString(entity.mid(1, entity.size() - 2)), i);
        }
        return byName;
    }();
    return table;
}

bool isNameCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The smallest row index after `after` among the entities of the text, or
// -1 when none is there.
int nextRowPresent(const QString &text, int after)
{
    const QHash<QString, int> &rows = rowByName();
    int best = -1;
    for (int at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        int end = at + 1;
        while (end < text.size() && isNameCharacter(text.at(end)))
            ++end;
        if (end == at + 1 || end >= text.size() || text.at(end) != QLatin1Char(';'))
            continue;
        const int row = rows.value(text.mid(at + 1, end - at - 1), -1);
        if (row > after && (best < 0 || row < best))
            best = row;
    }
    return best;
}

// The character a hexadecimal reference ("&#x3C;", "&#X3c;") at `at` of the
// text names, with *end set to its ";"; 0 where none stands there or it
// names no character (0, or beyond the last of Unicode).
uint hexadecimalReference(const QString &text, int at, int *end)
{
    if (!text.midRef(at).startsWith(QLatin1String("&#x"), Qt::CaseInsensitive))
        return 0;
    uint number = 0;
    int i = at + 3;
    for (; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        const int digit = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
        if (digit < 0)
            break;
        number = qMin<uint>(number * 16 + uint(digit), 0x110000);
    }
    if (i == at + 3 || i >= text.size() || text.at(i) != QLatin1Char(';') || number == 0 || number > 0x10FFFF)
        return 0;
    *end = i;
    return number;
}

// The number of a decimal reference's digits; 0x110000, beyond the last
// code point, for one of more digits than that has.
uint decimalNumber(QStringRef digits)
{
    int first = 0;
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    digits = digits.mid(first);
    return digits.size() > 7 ? 0x110000 : digits.toUInt();
}

// The article's form of a character: its entity name (or the text the
// table gives it), else its decimal reference.
QString articleForm(uint character, const QHash<uint, QLatin1String> &names)
{
    const auto found = names.constFind(character);
    return found != names.constEnd() ? QString(found.value())
                                     : QLatin1String("&#") + QString::number(character) + QLatin1Char(';');
}

// What stands for a code that names no character: the character that fits
// it, or "?".
QString inPlaceOf(uint code, const QHash<uint, QLatin1String> &names)
{
    const uint character = articleCharacter(code);
    return character ? articleForm(character, names) : QStringLiteral("?");
}

} // namespace

QLatin1String referenceName(uint number)
{
    return nameByNumber().value(number);
}

bool isArticleName(const QString &name)
{
    return rowByName().contains(name) || name == QLatin1String("quot") || name == QLatin1String("apos");
}

uint articleCharacter(uint code)
{
    if (uncodedCharacters::isCharacter(code))
        return code;
    return CifEncoding::windows1252Character(code);
}

QString noCharacterNote(uint code)
{
    const uint character = articleCharacter(code);
    const QString number = code > 0x10FFFF ? QStringLiteral("beyond U+10FFFF") : QString::number(code);
    const QString written = character
                                ? QStringLiteral("U+") +
                                      QString::number(character, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                                      QStringLiteral(" \"") + QString::fromUcs4(&character, 1) +
                                      QStringLiteral("\", the character Windows-1252 has for it,")
                                : QStringLiteral("\"?\"");
    return QStringLiteral("The numeric code ") + number + QStringLiteral(" names no character: the article holds ") +
           written + QStringLiteral(" in its place");
}

QString htmtosgmlEnts(const QString &text, QStringList *notes)
{
    // One scan from the left gives what the rows applied one after another
    // give: every searched text is a whole reference and no replacement
    // holds "&#", so no row can meet what another wrote.
    if (!text.contains(QLatin1String("&#")))
        return text;
    const QHash<uint, QLatin1String> &names = nameByNumber();
    QString result;
    result.reserve(text.size());
    int copied = 0;
    int end = 0;
    for (int at = text.indexOf(QLatin1String("&#")); at >= 0; at = text.indexOf(QLatin1String("&#"), copied)) {
        result.append(text.midRef(copied, at - copied));
        if (text.midRef(at, ellipsisDots.size()) == ellipsisDots) {
            result.append(ellipsisName());
            copied = at + ellipsisDots.size();
            continue;
        }
        // The article holds references to characters only.
        const auto noCharacter = [&](uint number) {
            result.append(inPlaceOf(number, names));
            if (notes) {
                const QString note = noCharacterNote(number);
                if (!notes->contains(note))
                    notes->append(note);
            }
            copied = end + 1;
        };
        // A hexadecimal reference is read as the decimal one of its
        // character, which the article can hold.
        const uint hexadecimal = hexadecimalReference(text, at, &end);
        if (hexadecimal > 0) {
            if (uncodedCharacters::isCharacter(hexadecimal)) {
                result.append(articleForm(hexadecimal, names));
                copied = end + 1;
            } else {
                noCharacter(hexadecimal);
            }
            continue;
        }
        end = at + 2;
        while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
            ++end;
        if (end > at + 2 && end < text.size() && text.at(end) == QLatin1Char(';')) {
            const uint number = decimalNumber(text.midRef(at + 2, end - at - 2));
            if (!uncodedCharacters::isCharacter(number)) {
                noCharacter(number);
                continue;
            }
        }
        // The rows are written without leading zeros.
        const bool decimal = end > at + 2 && end < text.size() && text.at(end) == QLatin1Char(';') &&
                             text.at(at + 2) != QLatin1Char('0') && end - at - 2 <= 9;
        const auto found = decimal ? names.constFind(text.midRef(at + 2, end - at - 2).toUInt()) : names.constEnd();
        if (found == names.constEnd()) {
            result.append(QLatin1Char('&'));
            copied = at + 1;
            continue;
        }
        result.append(found.value());
        copied = end + 1;
    }
    result.append(text.midRef(copied));
    return result;
}

QString ampersandsAsText(const QString &text, const std::function<bool(const QString &, int)> &isReference)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    int copied = 0;
    for (int at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        if (isReference(text, at))
            continue;
        result.append(text.midRef(copied, at + 1 - copied));
        result.append(QLatin1String("amp;"));
        copied = at + 1;
    }
    if (copied == 0)
        return text;
    result.append(text.midRef(copied));
    return result;
}

QString asciiMarkup(const QString &markup)
{
    const auto beyondAscii = [](QChar c) { return c.unicode() >= 128; };
    const auto first = std::find_if(markup.cbegin(), markup.cend(), beyondAscii);
    if (first == markup.cend())
        return markup;
    const QHash<uint, QLatin1String> &names = nameByNumber();
    QString result;
    result.reserve(markup.size() + markup.size() / 4);
    result.append(markup.midRef(0, int(first - markup.cbegin())));
    for (int i = int(first - markup.cbegin()); i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (!beyondAscii(c)) {
            result.append(c);
            continue;
        }
        uint code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < markup.size() && markup.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, markup.at(++i));
        code = articleCharacter(code);
        if (code == 0) {
            result.append(QLatin1Char('?'));
            continue;
        }
        const auto found = names.constFind(code);
        if (found != names.constEnd() && found.value().startsWith(QLatin1Char('&')))
            result.append(found.value());
        else
            result.append(QLatin1String("&#") + QString::number(code) + QLatin1Char(';'));
    }
    return result;
}

QString sgmlToUnicode(const QString &text)
{
    // The rows apply in table order, but only those whose entity is in the
    // text; after each, the text is looked at again, since a row that writes
    // a letter can complete the entity of a later row.
    QString result = text;
    for (int row = nextRowPresent(result, -1); row >= 0; row = nextRowPresent(result, row))
        result.replace(QLatin1String(nameRows[row].searched), QLatin1String(nameRows[row].replacement));
    return result;
}

} // namespace articleEntities
