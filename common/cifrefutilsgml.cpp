// The members of cifRefUtil that convert between SGML entity names and Unicode.
#include "common/cifrefutil.h"

#include "common/charactertable.h"
#include "common/cifcodetables.h"
#include "common/cifencoding.h"
#include "common/sgmlentities.h"

#include <QChar>
#include <QHash>
#include <QLatin1String>
#include <QRegExp>

#include <algorithm>
#include <iterator>

namespace
{

const QHash<QString, QChar> &characterByName()
{
    static const QHash<QString, QChar> table = [] {
        QHash<QString, QChar> byName;
        byName.reserve(sgmlEntities::rowCount);
        for (int i = 0; i < sgmlEntities::rowCount; ++i)
            byName.insert(QLatin1String(sgmlEntities::rows[i].name), QChar(sgmlEntities::rows[i].character));
        return byName;
    }();
    return table;
}

// Names that are read but never written: the ampersand has a step of its
// own, and the characters of "&equiv;" and "&ap;" are written "&ztbnd;" and
// "&sime;".
const char *const readOnlyNames[] = {"amp", "equiv", "ap"};

// Characters written otherwise than the table reads them back.
const CharacterText writtenOnly[] = {
    {0x21DD, "&rarrw;"}, {0x2026, "&hellip;"}, {0x02DC, "&sim;"}, {0x0152, "OE"}, {0x0153, "oe"},
};

const CharacterTable &nameByCharacter()
{
    static const CharacterTable table = [] {
        CharacterTable byCharacter;
        for (int i = 0; i < sgmlEntities::rowCount; ++i) {
            const sgmlEntities::Row &row = sgmlEntities::rows[i];
            if (std::find_if(std::begin(readOnlyNames), std::end(readOnlyNames), [&row](const char *name) {
                    return qstrcmp(name, row.name) == 0;
                }) == std::end(readOnlyNames))
                byCharacter.insert(row.character, QLatin1Char('&') + QLatin1String(row.name) + QLatin1Char(';'));
        }
        byCharacter.insert(cifCodes::plainTypography, cifCodes::plainTypographyCount);
        byCharacter.insert(writtenOnly);
        return byCharacter;
    }();
    return table;
}

// The text that stands for the decimal reference with this value, or an
// empty text when the reference is to stay. Values up to 62 (">" and the
// characters below it, "&", "#", ";" and the digits among them) stay so
// that decoding never forms a new reference. Values 128 to 159 are read as
// Windows-1252, as HTML reads them: the word processors that wrote them
// meant dashes and quotation marks, and a C1 control character has no place
// in the article markup; the five values without a character there stay.
// Surrogates and values beyond Unicode stay as well.
QString decodedReference(int value)
{
    if (value <= 62 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return QString();
    if (value >= 128 && value <= 159) {
        const ushort character = CifEncoding::windows1252Character(uint(value));
        return character == 0 ? QString() : QString(QChar(character));
    }
    if (QChar::requiresSurrogates(uint(value))) {
        const QChar pair[2] = {QChar(QChar::highSurrogate(uint(value))), QChar(QChar::lowSurrogate(uint(value)))};
        return QString(pair, 2);
    }
    return QString(QChar(value));
}

bool isNameCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

QString cifRefUtil::sgmlToUnicodeEntities(const QString &text) const
{
    // One pass from left to right: a character written for a reference is
    // never read again, so "&amp;lt;" gives the text "&lt;", as when "&amp;"
    // is replaced after every other name.
    const QHash<QString, QChar> &table = characterByName();
    QString result;
    result.reserve(text.size());
    int position = 0;
    while (position < text.size()) {
        const int ampersand = text.indexOf(QLatin1Char('&'), position);
        if (ampersand < 0) {
            result += text.midRef(position);
            break;
        }
        result += text.midRef(position, ampersand - position);
        int end = ampersand + 1;
        while (end < text.size() && isNameCharacter(text.at(end)))
            ++end;
        if (end < text.size() && text.at(end) == QLatin1Char(';')) {
            const auto found = table.constFind(text.mid(ampersand + 1, end - ampersand - 1));
            if (found != table.constEnd()) {
                result += *found;
                position = end + 1;
                continue;
            }
        }
        result += QLatin1Char('&');
        position = ampersand + 1;
    }
    return result;
}

QString cifRefUtil::unicodeToSgmlEntities(const QString &text) const
{
    QString result = text;

    // Decimal references become characters. The search goes on one place
    // behind the start of each reference, whether it was decoded or not.
    const QRegExp reference(QStringLiteral("&#(\\d+);"));
    int position = 0;
    while ((position = reference.indexIn(result, position)) != -1) {
        bool fits = false;
        int value = reference.cap(1).toInt(&fits);
        if (!fits)
            value = 0;
        const QString character = decodedReference(value);
        if (!character.isEmpty())
            result.replace(position, reference.matchedLength(), character);
        ++position;
    }

    // Every ampersand that begins no named reference is escaped.
    result.replace(QRegExp(QStringLiteral("&(?![A-Za-z][A-Za-z0-9]+;)")), QStringLiteral("&amp;"));

    // Every character with an entry is written as its entry. The entries are
    // ASCII and the characters lie above it, so no entry is read again.
    return nameByCharacter().apply(result);
}
