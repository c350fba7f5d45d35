/*
 * Writes the parsed CIF and its dictionary as script text that assigns two objects, dic and cif,
 * for the interactive page. cifToJavascriptCif writes the dictionary entries and calls
 * cifBlockToJavascript for each data block, which adds the single items, the loops and two powder
 * flags. Names and values pass through textEscape::scriptString before they are put between
 * quotes. Members are written with a comma after each, and the last comma is taken off when an
 * object is closed.
 */
#include "preprint/cifpreprintsc.h"

#include "common/textescape.h"
#include "reader/zcifblock.h"
#include "reader/zcifparser.h"

#include <QRegExp>

#include <algorithm>

namespace {

// Removes the comma (and the blanks after it) that follows the last member.
QString withoutLastComma(const QString &members)
{
    return QString(members).remove(QRegExp(QStringLiteral(",\\s*$")));
}

// The texts must be escaped already. An empty list would come out as one empty string, which is
// why the loop cells are tested for emptiness before the call.
QString quotedJoined(const QStringList &texts)
{
    return "\"" + texts.join(QStringLiteral("\", \"")) + "\"";
}

QStringList escapedList(const QStringList &texts)
{
    QStringList escaped;
    for (const QString &text : texts)
        escaped.append(textEscape::scriptString(text));
    return escaped;
}

} // namespace

QString cifPreprintsC::escapeJavascript(const QString &text)
{
    return textEscape::scriptString(text);
}

QString cifPreprintsC::cifBlockToJavascript(zCifBlock &block)
{
    // The label is the block name without its data_ prefix in any letter case: data_abc and
    // DATA_abc both give abc.
    const QString label = escapeJavascript(QString(block.name).remove(QRegExp(QStringLiteral("^\\s*data_"), Qt::CaseInsensitive)));

    // Single items in the order they stand in the CIF, so that the page is
    // the same at every run whatever order the item table keeps.
    QList<const zCifData *> singles;
    // Runs parallel to singles. The sort below moves only indexes, so an item and its key stay
    // together.
    QList<QString> singleKeys;
    for (auto it = block.items.constBegin(); it != block.items.constEnd(); ++it) {
        if (!it.value().looped) {
            singles.append(&it.value());
            singleKeys.append(it.key());
        }
    }
    QList<int> order;
    for (int i = 0; i < singles.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (singles.at(a)->lineOrLoop != singles.at(b)->lineOrLoop)
            return singles.at(a)->lineOrLoop < singles.at(b)->lineOrLoop;
        // The offset separates items that share a line, and the name settles what is still equal,
        // so the order never depends on the table.
        if (singles.at(a)->startOffset != singles.at(b)->startOffset)
            return singles.at(a)->startOffset < singles.at(b)->startOffset;
        return singleKeys.at(a) < singleKeys.at(b);
    });

    bool powderData = false;
    QString items;
    for (int i : order) {
        const QString &name = singleKeys.at(i);
        if (name.contains(QLatin1String("_pd_proc_")))
            powderData = true;
        // Items with embedded SHELX res or hkl text can hold whole files, so they are kept out of
        // the page.
        const QString lower = name.toLower();
        if (lower.contains(QLatin1String("_shelx_res_")) || lower.contains(QLatin1String("_shelx_hkl_")))
            continue;
        const QString id = escapeJavascript(name);
        items += "\n\"" + id + "\":{\"id\":\"" + id + "\", \"value\":\"" + escapeJavascript(singles.at(i)->value) +
                 "\", \"looped\":false},";
    }

    QString loops;
    for (const zCifLoop &loop : block.loops) {
        const QStringList list = loop.listForm.toStringList();
        // The list form starts with the number of heads, followed by the heads and then the cells:
        // 2, _a, _b, 5, 6 gives the heads _a and _b and the cells 5 and 6. An unreadable or
        // negative number counts as 0.
        const int count = list.isEmpty() ? 0 : qMax(0, list.first().toInt());
        QStringList heads;
        QStringList cells;
        for (int i = 1; i < list.size(); ++i) {
            if (i <= count)
                heads.append(escapeJavascript(list.at(i).toLower()));
            else
                cells.append(escapeJavascript(list.at(i)));
        }
        // The joined heads are the key of the loop. Each head also gets an item entry without a
        // value whose id is this key, so that a column name leads to its loop: _a and _b both
        // carry the id "_a _b".
        const QString id = heads.join(QLatin1Char(' '));
        for (const QString &head : heads)
            items += "\n\"" + head + "\":{\"id\":\"" + id + "\", \"value\":null, \"looped\":true},";
        loops += "\n\"" + id + "\": {\"loopheads\": [" + quotedJoined(heads) + "], \"loopvalues\":[" +
                 (cells.isEmpty() ? QString() : quotedJoined(cells)) + "]},";
    }

    return "\"" + label + "\": {\"powderdata\":" + (powderData ? "true" : "false") +
           ", \"powderprofile\":" + (hasPlottablePowderData(&block) ? "true" : "false") + ",\"cifitems\":{" +
           withoutLastComma(items) + " },\"cifloops\":{" + withoutLastComma(loops) + " }}";
}

QString cifPreprintsC::cifToJavascriptCif(zCifParser *parser)
{
    // Dictionary entries by name, so that the page is the same at every run.
    QStringList names = parser->dictionary.uniqueKeys();
    std::sort(names.begin(), names.end());
    QString entries;
    for (const QString &name : names) {
        // A name with several definitions is written several times under the same key. In a script
        // object the last one counts, so the order of the definitions decides which one the page
        // sees.
        QList<pDicData> definitions = parser->dictionary.values(name);
        std::reverse(definitions.begin(), definitions.end()); // in the order they were read
        for (const pDicData &definition : definitions) {
            // Without an enumeration the entry still gets an array, holding one empty string.
            const QStringList enumeration = definition.enumeration.isEmpty() ? QStringList{QString()} : definition.enumeration;
            // Keys and dictionary fields reach the page's script too: every
            // one is escaped, so that no dictionary text can end the string.
            entries += "\"" + escapeJavascript(name) + "\":{ \"type\":\"" + escapeJavascript(definition.type) +
                       "\", \"enum\": [\"" + escapedList(enumeration).join(QStringLiteral("\",\"")) +
                       "\"], \"max\": \"" + escapeJavascript(definition.max) + "\", \"min\":\"" +
                       escapeJavascript(definition.min) + "\",\n \"definition\":\"" +
                       escapeJavascript(definition.definition) + "\"},\n";
        }
    }
    QStringList blocks;
    for (zCifBlock &block : parser->blocks)
        blocks.append(cifBlockToJavascript(block));
    return "\ndic={" + withoutLastComma(entries) + "};" + "\ncif={\"blocks\": {" + blocks.join(QStringLiteral(",\n")) +
           "}};";
}
