// The paper body after an edit of its _publ_body loop in the CIF: typing
// inside one title or text rewrites that value's frame only; moving to
// another value of the loop rewrites every row once (which moves the cursor
// marker); a change in the number of values lays the body out again.
#include "app/cifedit.h"

#include "common/cifloop.h"
#include "common/cifstringf.h"
#include "dialogs/ciftextedit.h"

#include <QTextCursor>

namespace
{

const QChar cursorMarker(0x2323);

// The index among the loop's first columns items of the column name, or -1.
int columnOf(const QList<CifLoopItem> &items, int columns, const char *name)
{
    for (int index = 0; index < columns && index < items.size(); ++index) {
        if (items.at(index).text.toLower() == QLatin1String(name))
            return index;
    }
    return -1;
}

} // namespace

void cifedit::updateBodyRows(const QString &block, const QString &dataName, const int &position)
{
    const int loopPosition = findDataname(block, dataName);
    if (loopPosition <= 0)
        return;
    QTextCursor loopCursor;
    const QString loopText = findPureLoopText(loopPosition, 1, &loopCursor, 0);
    const int loopStart = loopCursor.isNull() ? loopPosition : loopCursor.selectionStart();
    const int cursorOffset = textEdit->textCursor().position() - loopStart;
    int selected = cursorOffset;
    QList<int> problems;
    QList<CifLoopItem> items = findDatavalueLoopFromStringAndSelectItem(loopText, &selected, &problems);
    // Syntax faults of the loop are in the log already.
    if (!problems.isEmpty() || items.size() <= 4)
        return;
    const int columns = items.takeFirst().text.toInt();
    if (selected < 1 || selected >= items.size() || datablocks.isEmpty())
        return;
    int blockIndex = 0;
    for (int index = 0; index < datablocks.size(); ++index) {
        if (datablocks.at(index).name == block) {
            blockIndex = index;
            break;
        }
    }

    if (items.size() != bodyLoopSize || position > 1) {
        // The rows changed in number: the body is laid out again.
        const CifDataItem item = getCifData(block, QStringLiteral("_publ_body_title"),
                                            QStringLiteral("_publ_body_contents"), QString(), 1, 1, 0);
        if (!item.looped)
            return;
        CifLoop loop(item, QStringLiteral("nodots"));
        updateTrovBody(blockIndex, &loop, QString(), nullptr);
        bodyLoopSize = items.size();
        return;
    }

    if (columns < 1)
        return;
    if (columns >= items.size()) {
        bodyRowMarker = selected;
        return;
    }
    if (selected == bodyRowMarker) {
        // Typing inside one value: only its own frame changes.
        const int row = (selected - selected % columns) / columns;
        updateBodyRow(row, columns, items, selected, cursorOffset, items.at(selected % columns).text.toLower(),
                      blockIndex);
        return;
    }
    for (int row = 1; row < items.size() / columns; ++row)
        updateBodyRow(row, columns, items, selected, cursorOffset, QString(), blockIndex);
    bodyRowMarker = selected;
}

void cifedit::updateBodyRow(int row, int columns, const QList<CifLoopItem> &items, int selected, int cursorOffset,
                            const QString &selectedColumn, int blockIndex)
{
    const int start = row * columns;
    const int element = columnOf(items, columns, "_publ_body_element");
    if (element >= 0 && start + element < items.size()) {
        const QString level = items.at(start + element).text;
        if (!cifStringF::nullvalue(level) && !level.contains(QLatin1String("section")))
            return;
    }
    const auto frameOf = [this, blockIndex, row](const QString &prefix) -> QTextFrame * {
        for (const CifHtmFrame &shown : datablocks.at(blockIndex).frames) {
            if (shown.dataName.toLower() == prefix + QString::number(row))
                return shown.frame;
        }
        return nullptr;
    };
    // The value, with the cursor marker where the CIF cursor stands in it.
    const auto marked = [&](int index, QString value) {
        if (index != selected)
            return value;
        const CifLoopItem &item = items.at(index);
        const int at = cursorOffset - item.startOffset - (item.delimiter.isEmpty() ? 0 : 1);
        value.insert(qBound(0, at, value.size()), cursorMarker);
        return value;
    };

    const int title = columnOf(items, columns, "_publ_body_title");
    if (title >= 0 && start + title < items.size() &&
        (selectedColumn.isEmpty() || selectedColumn == QLatin1String("_publ_body_title"))) {
        bool ok = true;
        QString html = cifToHtmStr(marked(start + title, items.at(start + title).text), QString(), &ok);
        html.remove(QLatin1String("<p>"));
        html.remove(QLatin1String("</p>"));
        if (!ok) {
            logmsg(QStringLiteral("Syntax error in _publ_body_title - see log"), 1);
            return;
        }
        QTextFrame *frame = frameOf(QStringLiteral("_publ_body_title_"));
        if (frame)
            writeToFrame(frame, QStringLiteral("<font face=\"Sans serif\"><b>") + html + QStringLiteral("</b></font>"),
                         0);
    }

    const int contents = columnOf(items, columns, "_publ_body_contents");
    if (contents >= 0 && start + contents < items.size() &&
        (selectedColumn.isEmpty() || selectedColumn == QLatin1String("_publ_body_contents"))) {
        QString value = items.at(start + contents).text;
        if (cifStringF::nullvalue(value))
            value.clear();
        bool ok = true;
        QString html = cifToHtmStr(marked(start + contents, value), QString(), &ok);
        if (cifStringF::nullvalue(html))
            html = QStringLiteral("&nbsp;");
        if (!ok) {
            logmsg(QStringLiteral("Syntax error in _publ_body_contents - see log"), 1);
            return;
        }
        QTextFrame *frame = frameOf(QStringLiteral("_publ_body_contents_"));
        if (frame)
            writeToFrame(frame, html, 0);
    }
}
