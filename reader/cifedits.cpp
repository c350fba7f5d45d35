// Edits of a loaded document: single values, loops and block names, each in
// the model and, on a tagged document, in the block's tagged text.

#include "reader/cif.h"

#include "reader/zcif.h"
#include "reader/zcifvaluetext.h"

#include <QRegExp>

namespace {

// Appends text to a block's text on a line of its own, and keeps the block's
// text ending with a line end, so that the next block's header keeps its
// own line when the document is rebuilt.
void appendOnOwnLine(QString *blockText, const QString &text)
{
    if (!blockText->isEmpty() && !blockText->endsWith(QLatin1Char('\n')))
        *blockText += QLatin1Char('\n');
    *blockText += text;
    if (!blockText->endsWith(QLatin1Char('\n')))
        *blockText += QLatin1Char('\n');
}

} // namespace

QString cif::folioviewDataValue(const QString &value, QString *delimiter)
{
    const QString v = value.trimmed();
    if (v.isEmpty()) {
        delimiter->clear();
        return QStringLiteral("?");
    }
    auto textField = [&](const QString &content) {
        *delimiter = QStringLiteral(";");
        return QStringLiteral("\n;") + ZCifValueText::guardedTextField(content, false) + QStringLiteral("\n;");
    };
    if (v.size() > 76 || ZCifValueText::holdsLineEnd(v))
        return textField(wrapTextField(v, 80));
    if (ZCifValueText::needsDelimiters(v)) {
        const QChar quote = ZCifValueText::quoteFor(v);
        if (quote.isNull())
            return textField(v);
        *delimiter = quote;
        return quote + v + quote;
    }
    delimiter->clear();
    return v;
}

bool cif::replaceCifDataValue(zCifBlock *block, const QString &dataName, const QString &value, const bool &add)
{
    if (!block)
        return false;
    const QString key = dataName.toLower();
    const int count = block->items.count(key);
    if (count > 1 || (count == 0 && !add))
        return false;
    QString delimiter;
    const QString printed = folioviewDataValue(value, &delimiter);
    if (count == 0) {
        block->items.insert(key, zCifData{key, value, delimiter, false, -1, -1, -1});
        if (tagged)
            appendOnOwnLine(&block->blockText, QLatin1Char('\n') + ZCIF::tag_dn + key + QLatin1Char('\n')
                                                   + ZCIF::tag_dv + printed + ZCIF::tag_dv_end);
        return true;
    }

    const auto entry = block->items.find(key);
    if (entry->looped)
        return false;
    if (tagged) {
        // The line end before a text field's opening ";" stays outside the
        // value markers, where the old text field already has one.
        QString token = ZCIF::tag_dv;
        if (delimiter == QLatin1String(";")) {
            token = (entry->delimiter == QLatin1String(";") ? QString() : QStringLiteral("\n")) + ZCIF::tag_dv
                    + QLatin1Char(';') + printed.mid(2);
        } else {
            token += printed;
        }
        token += ZCIF::tag_dv_end;
        const QRegExp item(QLatin1Char('(') + ZCIF::tag_dnX + QRegExp::escape(key) + QStringLiteral("\\s[^")
                               + ZCIF::pattern_all_tags + QStringLiteral("]*)") + ZCIF::tag_dvX + QStringLiteral("[^")
                               + ZCIF::pattern_all_tags + QStringLiteral("]*") + ZCIF::tag_dv_endX,
                           Qt::CaseInsensitive);
        QString text;
        int copied = 0;
        for (int at = item.indexIn(block->blockText); at >= 0; at = item.indexIn(block->blockText, copied)) {
            text += block->blockText.midRef(copied, at - copied);
            text += item.cap(1);
            text += token;
            copied = at + item.matchedLength();
        }
        // An edit that the text does not show would be lost on writing.
        if (copied == 0)
            return false;
        text += block->blockText.midRef(copied);
        block->blockText = text;
    }
    entry->value = value;
    entry->delimiter = delimiter;
    return true;
}

bool cif::replaceCifDataValue(const QString &blockName, const QString &dataName, const QString &value,
                              const bool &add)
{
    zCifBlock *block = blockNamed(blockName);
    return block && replaceCifDataValue(block, dataName, value, add);
}

bool cif::replaceCifLoop(zCifBlock *block, const QStringList &listForm, const bool &add)
{
    zCifLoop loop(listForm, QString());
    const QStringList names = loop.datanames();
    // A loop without data names cannot be written as CIF.
    if (!block || names.isEmpty())
        return false;

    int index = -1;
    QString match;
    for (int k = 0; k < block->loops.size() && index < 0; ++k) {
        for (const QString &name : names) {
            if (block->loops.at(k).holdsName(name)) {
                index = k;
                match = name;
                break;
            }
        }
    }

    if (index < 0) {
        if (!add)
            return false;
        block->loops.append(loop);
        for (const QString &name : names)
            block->items.insert(name, zCifData{QString(), QString(), QString(), true, block->loops.size() - 1, -1, -1});
        if (tagged)
            appendOnOwnLine(&block->blockText, loop.printLoopTagged());
        return true;
    }

    if (tagged) {
        const QRegExp whole(ZCIF::pattern_loop_to_dn + QRegExp::escape(match) + ZCIF::pattern_loop_dn_to_loop_end,
                            Qt::CaseInsensitive);
        const int at = whole.indexIn(block->blockText);
        // An edit that the text does not show would be lost on writing.
        if (at < 0)
            return false;
        block->blockText.replace(at, whole.matchedLength(), loop.printLoopTagged());
    }
    for (const QString &name : block->loops[index].datanames()) {
        if (block->items.count(name) == 1) {
            block->items.remove(name);
            continue;
        }
        for (auto entry = block->items.find(name); entry != block->items.end() && entry.key() == name;) {
            if (entry->looped && entry->lineOrLoop == index)
                entry = block->items.erase(entry);
            else
                ++entry;
        }
    }
    for (const QString &name : names)
        block->items.insert(name, zCifData{QString(), QString(), QString(), true, index, -1, -1});
    block->loops[index] = loop;
    return true;
}

bool cif::renameDatablock(zCifBlock *block, const QString &newName)
{
    // A block of another document would lose its place in that document's
    // skeleton, and with it its text on writing.
    const int index = blockPointers.indexOf(block);
    if (index < 0)
        return false;
    if (tagged && !skeletonText.isEmpty()) {
        // Only this block's own marked name: another block may have the same
        // name, and each block must keep its place.
        const QVector<int> places = placeholders();
        if (index < places.size() && places.at(index) >= 0)
            skeletonText.replace(places.at(index) + ZCIF::tag_db.size(), block->name.size(), newName);
    }
    block->rename(newName);
    return true;
}

QString cif::wrapTextField(const QString &text, const int &width)
{
    // Its one caller puts the result right after the opening ";".
    return ZCifValueText::wrapTextField(text, width, false);
}
