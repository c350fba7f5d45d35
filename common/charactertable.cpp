/*
 * Fills a hash keyed by UTF-16 unit through both inserts, which apply then only reads, so an empty
 * table gives the text back unchanged.
 */
#include "common/charactertable.h"

#include <QChar>
#include <QLatin1String>

void CharacterTable::insert(char16_t character, const QString &text)
{
    texts.insert(ushort(character), text);
}

void CharacterTable::insert(const CharacterText *rows, int count)
{
    for (int i = 0; i < count; ++i)
        insert(rows[i].character, QLatin1String(rows[i].text));
}

QString CharacterTable::apply(const QString &text) const
{
    QString result;
    // A starting size only; longer replacements make the string grow.
    result.reserve(text.size());
    for (const QChar c : text) {
        // The halves of a surrogate pair are looked up separately; an entry with empty text drops
        // its unit.
        const auto found = texts.constFind(c.unicode());
        if (found == texts.constEnd())
            result += c;
        else
            result += *found;
    }
    return result;
}
