#ifndef KESTROW_COMMON_CHARACTERTABLE_H
#define KESTROW_COMMON_CHARACTERTABLE_H

#include <QHash>
#include <QString>

// One row of a character table: a character and the ASCII text written
// for it.
struct CharacterText {
    char16_t character;
    const char *text;
};

// Replaces single UTF-16 units by texts in one pass over a text. It serves
// the conversions whose rows each replace one character by ASCII text: no
// row can then meet what another row wrote, and their order cannot matter.
class CharacterTable
{
public:
    // A later text for the same character replaces the earlier one.
    void insert(char16_t character, const QString &text);
    void insert(const CharacterText *rows, int count);
    template <int N> void insert(const CharacterText (&rows)[N]) { insert(rows, N); }

    // The text with every unit that has an entry replaced by its text.
    QString apply(const QString &text) const;

private:
    QHash<ushort, QString> texts;
};

#endif
