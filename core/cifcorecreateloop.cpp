#include "core/cifcore.h"

#include "core/ciftextlines.h"
#include "core/ciftextsnapshot.h"

#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace
{

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

bool isBlankLine(const QTextBlock &line)
{
    return line.text().trimmed().isEmpty();
}

// A looped item whose loop could be read (a loop given up on, or a "loop_"
// line with values on it, has no list form to gather from).
bool hasLoop(const CifDataItem &item)
{
    return item.looped && item.loopList.size() > 1;
}

// The names with one row of nulls.
CifLoop nullRow(const QStringList &names)
{
    QStringList form(QString::number(names.size()));
    form += names;
    for (int i = 0; i < names.size(); ++i)
        form.append(QStringLiteral("?"));
    return CifLoop(form, QString());
}

// The loops one after another, on the names followed by those of the first
// loop that the names lack (appended to *names in lower case).
CifLoop joinLoops(const QList<CifLoop> &loops, QStringList *names)
{
    for (const QString &name : qAsConst(loops.first().datanames)) {
        if (!containsName(*names, name))
            names->append(name.toLower());
    }
    return CifLoop::joined(loops, *names);
}

QString markerLine(const QString &block, const QString &name, const QString &end)
{
    return QStringLiteral("# kestrow ") + (block.isEmpty() ? QString() : block + QLatin1Char(' ')) + name +
           QStringLiteral(" loop ") + end;
}

} // namespace

int cifCore::nextHeading(int heading)
{
    // As the lookups end a block: at a heading outside the block's text
    // fields.
    cifTextLines lines = textLines(heading);
    lines.nextWith(QStringLiteral(";d"));
    return walkHeadings(lines, [this](const QStringRef &trimmed, int position, int fieldStart) {
        return fieldStart == -1 ||
               !checkDatanameInTextfield(cifText::firstWord(trimmed).toString(), position, fieldStart);
    });
}

void cifCore::removeMarkerLines(const QString &block, const QStringList &markers)
{
    // Only whole marker lines of the block itself, outside its text fields:
    // a marker text elsewhere (another block's markers, text in a field) is
    // the user's.
    const int heading = findDatablock(block);
    if (heading == -1)
        return;
    QList<int> found;
    int fieldStart = -1;
    for (cifTextLines lines = textLines(heading); !lines.atEnd(); lines.nextWith(QStringLiteral(";d#"))) {
        const QStringRef raw = lines.text();
        if (raw.startsWith(QLatin1Char(';')))
            fieldStart = fieldStart == -1 ? lines.position() : -1;
        const QStringRef trimmed = raw.trimmed();
        if (lines.position() != heading && cifText::isHeading(trimmed) &&
            (fieldStart == -1 || !checkDatanameInTextfield(trimmed.toString(), lines.position(), fieldStart)))
            break;
        if (fieldStart != -1 || !trimmed.startsWith(QLatin1String("# kestrow "), Qt::CaseInsensitive))
            continue;
        for (const QString &marker : markers) {
            if (trimmed.compare(marker, Qt::CaseInsensitive) == 0) {
                found.prepend(lines.position());
                break;
            }
        }
    }
    // From the last line up, so the positions still hold.
    for (int position : qAsConst(found)) {
        QTextCursor line(cifDocument);
        line.setPosition(position);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.removeSelectedText();
    }
}

CifLoop cifCore::createCifLoop(const QString &block, const QStringList &names, const QString &category, int mode,
                               const QStringList &defaults)
{
    if (names.isEmpty())
        return CifLoop(defaults, QString());
    const bool everyBlock = block.compare(QLatin1String("BRELK"), Qt::CaseInsensitive) == 0;
    // With every block searched there is no one block to write the loop
    // into: the items would be deleted and written nowhere, or moved into
    // another block. Such a call only gathers.
    const int effectiveMode = everyBlock && mode >= 1 && mode <= 98 ? 0 : mode;
    const bool removing = effectiveMode == 99;
    const bool editing = effectiveMode >= 1 && !removing;
    const bool placeholders = effectiveMode == 2 || effectiveMode == 3;

    QStringList nameList = names;
    const QString marker = names.first().toLower();
    if (!category.isEmpty() && !dicForms.isEmpty() && dicForms.first()) {
        for (const QString &name : dicForms.first()->getDatanamesInCategory(category)) {
            if (!containsName(nameList, name))
                nameList.append(name.toLower());
        }
    }

    QStringList handled;
    QList<CifLoop> loops;
    QList<CifDataItem> items;
    QStringList itemsToDelete; // deleted only once the loop is sure to be written
    QString anchor;

    auto replaceItem = [&](const QString &name, const QString &text) {
        QTextCursor cursor;
        replaceEntireCifItem(block, name, text, &cursor);
        return cursor;
    };
    auto commentOut = [&](const QString &name) {
        QTextCursor cursor;
        commentoutEntireCifItem(block, name, &cursor);
    };
    auto takeLoop = [&](const CifDataItem &item, const QString &name) {
        const CifLoop loop(item, QString());
        loops.append(loop);
        handled += loop.datanames;
        if (loops.size() == 1)
            anchor = name;
        return loops.size() == 1;
    };

    // First pass: the names asked for.
    for (const QString &name : qAsConst(nameList)) {
        if (containsName(handled, name))
            continue;
        const CifDataItem item = getCifDataAlpha(block, name, QString(), QString(), 1, 1, 0);
        if (hasLoop(item)) {
            const bool first = takeLoop(item, name);
            if (removing) {
                QTextCursor cursor = replaceItem(name, QStringLiteral("\n"));
                reduceBlankLines(cursor);
            } else if (editing && !first) {
                commentOut(name);
            } else if (placeholders && first) {
                replaceItem(name, QStringLiteral("\nloop_\n") + name + QStringLiteral("\n?\n"));
            }
        } else if (!item.looped && item.value != QLatin1String("NOT FOUND")) {
            items.append(item);
            if (removing)
                replaceItem(name, QStringLiteral("\n"));
            else if (editing)
                itemsToDelete.append(name);
        }
        handled.append(name);
    }

    // Second pass: further items of the first name's category in the text
    // (data names with a "." after the category, such as _atom_site.label).
    const QString first = nameList.first();
    if (first.indexOf(QLatin1Char('.')) >= 2) {
        const QString prefix = first.left(first.indexOf(QLatin1Char('.')));
        const QString tail = QStringLiteral("\\.([A-Za-z]+[A-Za-z1-9_%\\[\\]\\.]+\\s+)");
        const QRegExp search(prefix + tail, Qt::CaseInsensitive);
        const QRegExp standsAlone(QStringLiteral("\\s") + prefix + tail);
        // Every match starts with the prefix and a ".", and lies in one line:
        // with a plain prefix only the lines where they stand are searched,
        // as the document's own search would find them, instead of reading
        // the document block by block to its end.
        const bool plainPrefix =
            std::all_of(prefix.cbegin(), prefix.cend(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
        const QString literal = prefix + QLatin1Char('.');
        // Only the block's own lines can hold its items: searched to the end
        // of the text, every block of a CIF of thousands would read all of it.
        const int heading = everyBlock ? -1 : findDatablock(block);
        int blockEnd = heading == -1 ? -1 : nextHeading(heading);
        const auto nextMatch = [&](int start) {
            const cifTextSnapshot *snapshot = plainPrefix ? textSnapshot->update(cifDocument) : nullptr;
            if (!snapshot) {
                const QTextCursor found = cifDocument->find(search, start);
                return blockEnd != -1 && found.selectionStart() >= blockEnd ? QTextCursor() : found;
            }
            while (true) {
                const int next = snapshot->find(literal, start, blockEnd, Qt::CaseInsensitive);
                if (next < 0)
                    return QTextCursor();
                const QTextBlock line = cifDocument->findBlock(next);
                QString text = line.text();
                text.replace(QChar::Nbsp, QLatin1Char(' '));
                const int at = search.indexIn(text, std::max(start, line.position()) - line.position());
                if (at >= 0) {
                    QTextCursor found(cifDocument);
                    found.setPosition(line.position() + at);
                    found.setPosition(line.position() + at + search.matchedLength(), QTextCursor::KeepAnchor);
                    return found;
                }
                start = line.position() + line.length();
            }
        };
        int from = qMax(0, heading);
        while (true) {
            QTextCursor match = nextMatch(from);
            if (match.isNull())
                break;
            from = match.selectionEnd() + prefix.size();
            if (standsAlone.indexIn(QLatin1Char(' ') + match.block().text()) == -1)
                continue;
            const QString name = match.selectedText().trimmed();
            if (containsName(handled, name))
                continue;
            const CifDataItem item = getCifDataAlpha(block, name, QString(), QString(), 1, 1, 1);
            auto removeAndGoOn = [&]() {
                QTextCursor cursor = replaceItem(name, QStringLiteral(" "));
                if (!cursor.isNull() && isBlankLine(cursor.block())) {
                    cursor.select(QTextCursor::BlockUnderCursor);
                    cursor.removeSelectedText();
                }
                from = match.position();
                if (blockEnd != -1)
                    blockEnd = nextHeading(heading);
            };
            if (hasLoop(item)) {
                const bool firstLoop = takeLoop(item, name);
                if (removing)
                    removeAndGoOn();
                else if (editing && !firstLoop)
                    commentOut(name);
            } else if (!item.looped && item.value != QLatin1String("NOT FOUND")) {
                items.append(item);
                nameList.append(name.toLower());
                if (removing)
                    removeAndGoOn();
                else if (editing)
                    itemsToDelete.append(name);
            }
            handled.append(name);
        }
    }

    // Writing needs somewhere to write: the first loop, or the block's heading.
    const bool writing = editing && (!loops.isEmpty() || findDatablock(block) != -1);
    if (writing) {
        for (const QString &name : qAsConst(itemsToDelete))
            replaceItem(name, QString());
        removeMarkerLines(block, {markerLine(block, marker, QStringLiteral("start")),
                                  markerLine(block, marker, QStringLiteral("end")),
                                  markerLine(QString(), marker, QStringLiteral("start")),
                                  markerLine(QString(), marker, QStringLiteral("end"))});
    }

    CifLoop singles;
    if (!items.isEmpty()) {
        QStringList form(QString::number(items.size()));
        for (const CifDataItem &item : qAsConst(items))
            form.append(item.dataname);
        for (const CifDataItem &item : qAsConst(items))
            form.append(item.value);
        singles.setLoop(form, QString());
    }
    CifLoop result;
    if (!loops.isEmpty()) {
        result = joinLoops(loops, &nameList);
        if (!items.isEmpty())
            result = result.addLoop(singles);
    } else if (!items.isEmpty()) {
        result = singles.loopFromLoop(nameList);
    } else if (!defaults.isEmpty()) {
        result.setLoop(defaults, QString());
    } else {
        result = nullRow(nameList);
    }

    if (!writing)
        return result;
    const QString markerBlock = effectiveMode == 3 ? block : QString();
    QString text = result.printLoop();
    if (placeholders)
        text = markerLine(markerBlock, marker, QStringLiteral("start")) + QLatin1Char('\n') + text + QLatin1Char('\n') +
               markerLine(markerBlock, marker, QStringLiteral("end")) + QLatin1Char('\n');
    if (!loops.isEmpty()) {
        replaceItem(anchor, text);
    } else {
        QTextCursor cursor = cursorAfterHeading(findDatablock(block));
        cursor.insertText(placeholders ? QLatin1Char('\n') + text : text + QLatin1Char('\n'));
    }
    return result;
}

void cifCore::reduceBlankLines(QTextCursor cursor)
{
    // A run of blank lines around a removed loop keeps only its last line.
    if (cursor.isNull() || !isBlankLine(cursor.block()))
        return;
    int start = cursor.position();
    while (true) {
        start = cursor.position();
        if (!cursor.movePosition(QTextCursor::PreviousBlock) || !isBlankLine(cursor.block()))
            break;
    }
    cursor.setPosition(start);
    if (!cursor.movePosition(QTextCursor::NextBlock) || !isBlankLine(cursor.block()))
        return;
    int end = cursor.position();
    while (true) {
        end = cursor.position();
        if (!cursor.movePosition(QTextCursor::NextBlock) || !isBlankLine(cursor.block()))
            break;
    }
    if (start < end) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

CifLoop cifCore::createGlobalCifLoop(const QStringList &names, const QString &category, int mode)
{
    QStringList nameList = names;
    const int blockMode = mode == 100 ? 99 : mode;
    QString lastBlock;
    QList<CifLoop> accepted;
    for (int i = 0; i < datablocks.size(); ++i) {
        const QString block = datablocks.at(i).name;
        const CifLoop loop = createCifLoop(block, names, category, blockMode, QStringList());
        bool accept = loop.rows.size() != 1;
        if (!accept) {
            for (const QString &value : loop.rows.first()) {
                if (!nullvalue(value)) {
                    accept = true;
                    break;
                }
            }
        }
        if (i == datablocks.size() - 1) {
            lastBlock = block;
            accept = accept || accepted.isEmpty();
        }
        if (accept)
            accepted.append(loop);
    }

    CifLoop result;
    if (accepted.size() == 1)
        result = accepted.first();
    else if (accepted.size() > 1)
        result = joinLoops(accepted, &nameList);
    else if (!nameList.isEmpty())
        result = nullRow(nameList); // no data block at all
    if ((mode != 99 && mode != 100) || nameList.isEmpty())
        return result;

    const QString marker = nameList.first().toLower();
    if (!lastBlock.isEmpty())
        removeMarkerLines(lastBlock, {markerLine(lastBlock, marker, QStringLiteral("start")),
                                      markerLine(lastBlock, marker, QStringLiteral("end"))});
    if (mode != 99)
        return result;
    // A loop of nothing but nulls would only add "?" rows to the CIF.
    bool anyValue = false;
    for (const QStringList &row : qAsConst(result.rows)) {
        for (const QString &value : row)
            anyValue = anyValue || !nullvalue(value);
    }
    if (!anyValue)
        return result;

    QTextCursor cursor(cifDocument);
    cursor.movePosition(QTextCursor::End);
    while (isBlankLine(cursor.block())) {
        cursor.select(QTextCursor::BlockUnderCursor);
        cursor.removeSelectedText();
        if (!cursor.movePosition(QTextCursor::PreviousBlock))
            break;
    }
    cursor.movePosition(QTextCursor::End);
    const QString printed = result.printLoop().trimmed() + QLatin1Char('\n');
    cursor.insertText(isBlankLine(cursor.block()) ? printed : QLatin1Char('\n') + printed);
    return result;
}
