#include "trovauthors/trovhtmldoc.h"
#include "trovauthors/trovhtmldocentitytable.h"

#include "common/articleentities.h"

#include <QHash>
#include <QLatin1String>

#include <limits>

namespace
{

// The helper's own rows by character; a null replacement keeps the character.
const QHash<ushort, QLatin1String> &ownReplacements()
{
    static const QHash<ushort, QLatin1String> table = [] {
        QHash<ushort, QLatin1String> byCharacter;
        byCharacter.reserve(trovEntityRowCount);
        for (int i = 0; i < trovEntityRowCount; ++i)
            byCharacter.insert(trovEntityRows[i].character, QLatin1String(trovEntityRows[i].replacement));
        return byCharacter;
    }();
    return table;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Every decimal reference above 62 as its character, each examined once from
// the left; references up to ">" stay, so markup characters never appear.
QString decodeReferences(const QString &text)
{
    QString result;
    result.reserve(text.size());
    int copied = 0;
    for (int at = text.indexOf(QLatin1String("&#")); at >= 0; at = text.indexOf(QLatin1String("&#"), at + 1)) {
        int end = at + 2;
        while (end < text.size() && isAsciiDigit(text.at(end)))
            ++end;
        if (end == at + 2 || end >= text.size() || text.at(end) != QLatin1Char(';'))
            continue;
        bool ok = false;
        qlonglong number = text.midRef(at + 2, end - at - 2).toLongLong(&ok);
        if (!ok || number > std::numeric_limits<int>::max())
            number = 0; // too long to be a number: stays as written
        if (number <= 62)
            continue;
        result.append(text.midRef(copied, at - copied));
        // Beyond the last code point no character is named: U+FFFD stands in.
        const uint code = number > 0x10FFFF ? 0xFFFD : uint(number);
        if (code > 0xFFFF) {
            result.append(QChar(QChar::highSurrogate(code)));
            result.append(QChar(QChar::lowSurrogate(code)));
        } else {
            result.append(QChar(ushort(code)));
        }
        copied = end + 1;
        // The search goes on after the reference's ampersand; what the
        // reference became is never read again.
        at = end;
    }
    result.append(text.midRef(copied));
    return result;
}

} // namespace

QString trovHtmlDoc::htmtosgmlEnts(const QString &text)
{
    const QString decoded = decodeReferences(text);
    const QHash<ushort, QLatin1String> &own = ownReplacements();
    QString result;
    result.reserve(decoded.size() + decoded.size() / 8);
    for (const QChar c : decoded) {
        const ushort code = c.unicode();
        if (code >= 0xFF01 && code <= 0xFF5E) {
            // Fullwidth forms of printable ASCII fold to ASCII.
            result.append(QChar(ushort(code - 0xFF01 + 0x21)));
            continue;
        }
        if (code < 0xA0) {
            result.append(c);
            continue;
        }
        const auto found = own.constFind(code);
        const QLatin1String replacement =
            found == own.constEnd() ? articleEntities::referenceName(code) : found.value();
        if (replacement.data() == nullptr)
            result.append(c);
        else
            result.append(replacement);
    }
    // Last, so that a name that only the folding above completed counts too.
    result.replace(QLatin1String("&degrees;"), QLatin1String("&deg;"));
    return result;
}
