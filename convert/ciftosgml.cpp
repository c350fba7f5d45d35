// Least forms of the conversions into article markup. They serve the author
// group and the funder block until the article-markup conversion is built
// in full; they reuse the entity table and the CIF code conversion of the
// reference classes rather than rows of their own.
#include "convert/ciftohtm.h"

#include "common/cifrefutil.h"
#include "common/sgmlentities.h"

#include <QHash>
#include <QRegExp>

namespace
{

const QHash<char16_t, QString> &entityByCharacter()
{
    static const QHash<char16_t, QString> names = [] {
        QHash<char16_t, QString> table;
        for (int i = 0; i < sgmlEntities::rowCount; ++i) {
            const sgmlEntities::Row &row = sgmlEntities::rows[i];
            if (!table.contains(row.character))
                table.insert(row.character, QLatin1Char('&') + QLatin1String(row.name) + QLatin1Char(';'));
        }
        return table;
    }();
    return names;
}

} // namespace

QString cifToHtm::ciftosgml(const QString &text, bool *ok, bool keepParagraphs, bool entities)
{
    *ok = cifsupsubpairsOK(text) && tagpairsOK(text, QStringList());
    const cifRefUtil characters;
    QString markup = entities ? characters.cifToUnicode(text, 1) : text;
    markup.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    markup.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    markup.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    for (const char *tag : {"i", "b", "sup", "sub", "p"}) {
        markup.replace(QStringLiteral("&lt;%1&gt;").arg(QLatin1String(tag)),
                       QStringLiteral("<%1>").arg(QLatin1String(tag)));
        markup.replace(QStringLiteral("&lt;/%1&gt;").arg(QLatin1String(tag)),
                       QStringLiteral("</%1>").arg(QLatin1String(tag)));
    }
    if (!keepParagraphs) {
        markup.remove(QLatin1String("<p>"));
        markup.replace(QLatin1String("</p>"), QLatin1String(" "));
    }
    bool paired = true;
    markup = findreplacepair(markup, QStringLiteral("^"), QStringLiteral("<sup>"), QStringLiteral("</sup>"), &paired);
    if (entities) {
        markup =
            findreplacepair(markup, QStringLiteral("~"), QStringLiteral("<inf>"), QStringLiteral("</inf>"), &paired);
        markup = characters.unicodeToSgmlEntities(markup);
    }
    return markup.simplified();
}

QString cifToHtm::htmtosgmlEnts(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("&#38;"), QLatin1String("&amp;"));
    result.replace(QLatin1String("&#60;"), QLatin1String("&lt;"));
    result.replace(QLatin1String("&#62;"), QLatin1String("&gt;"));
    const QRegExp reference(QStringLiteral("&#(\\d+);"));
    int position = 0;
    while ((position = reference.indexIn(result, position)) >= 0) {
        bool fits = false;
        const uint code = reference.cap(1).toUInt(&fits);
        const QString name = fits && code <= 0xFFFF ? entityByCharacter().value(char16_t(code)) : QString();
        if (name.isEmpty()) {
            position += reference.matchedLength();
            continue;
        }
        result.replace(position, reference.matchedLength(), name);
        position += name.size();
    }
    return result;
}
