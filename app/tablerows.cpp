#include "app/tablerows.h"

#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace
{

const QString tableOpen = QStringLiteral("<table");
const QString tableClose = QStringLiteral("</table>");
const QString rowOpen = QStringLiteral("<tr");
const Qt::CaseSensitivity anyCase = Qt::CaseInsensitive;

// Past so many changed rows a table is written whole: each row rewritten is
// an edit of its own.
const int mostRows = 16;

// A frame's HTML as its tables and the text around them: a table's start
// tag, what stands before its first row, and its rows, each from its "<tr"
// to the next row or the table's end.
struct table {
    QStringRef start;
    QStringRef head;
    QList<QStringRef> rows;
};
struct tables {
    // The text before each table (from the end tag of the one before it on)
    // and after the last.
    QList<QStringRef> around;
    QList<table> list;
};

// False for a table inside a table, or one that does not end.
bool readTables(const QString &html, tables *read)
{
    int at = 0;
    for (;;) {
        const int open = html.indexOf(tableOpen, at, anyCase);
        if (open < 0) {
            read->around << html.midRef(at);
            return true;
        }
        read->around << html.midRef(at, open - at);
        const int openEnd = html.indexOf(QLatin1Char('>'), open);
        const int close = openEnd < 0 ? -1 : html.indexOf(tableClose, openEnd, anyCase);
        if (close < 0)
            return false;
        const int inner = html.indexOf(tableOpen, openEnd, anyCase);
        if (inner >= 0 && inner < close)
            return false;
        table found;
        found.start = html.midRef(open, openEnd + 1 - open);
        int row = html.indexOf(rowOpen, openEnd, anyCase);
        if (row < 0 || row > close)
            row = close;
        found.head = html.midRef(open, row - open);
        while (row < close) {
            int next = html.indexOf(rowOpen, row + rowOpen.size(), anyCase);
            if (next < 0 || next > close)
                next = close;
            found.rows << html.midRef(row, next - row);
            row = next;
        }
        read->list << found;
        at = close;
    }
}

// The rows of is that differ from the rows of was, the table written
// before, appended to *changed; false when is is another table: another
// text before its first row or another number of rows.
bool differingRows(const table &was, const table &is, QList<int> *changed)
{
    if (was.head != is.head || was.rows.size() != is.rows.size())
        return false;
    for (int row = 0; row < is.rows.size(); ++row) {
        if (was.rows.at(row) != is.rows.at(row))
            changed->append(row);
    }
    return true;
}

// Whether two cells are of one format, in whatever table or document.
bool sameCell(const QTextTableCell &one, const QTextTableCell &other)
{
    QTextCharFormat first = one.format();
    QTextCharFormat second = other.format();
    first.clearProperty(QTextFormat::ObjectIndex);
    second.clearProperty(QTextFormat::ObjectIndex);
    return first == second;
}

// Rewrites the listed rows of target with those of is, the table's new
// HTML; false at the first row that cannot be (the target holds the rows
// before it).
bool replaceRows(QTextTable *target, const table &is, const QList<int> &rows)
{
    if (!target || target->rows() != is.rows.size())
        return false;
    const QString start = is.start.toString();
    for (const int row : rows) {
        if (!tableRows::replaceCells(target, row, start, is.rows.at(row).toString()))
            return false;
    }
    return true;
}

} // namespace

tableRows::tableRows(bool *insertGuard) : guard(insertGuard) {}

bool tableRows::replaceCells(QTextTable *table, int row, const QString &tableOpen, const QString &rowHtml)
{
    if (!table || row < 0 || row >= table->rows())
        return false;
    // The new cells as the document makes them of the table's HTML: each
    // cell's text, with its formats, takes the place of the old one.
    QTextDocument made;
    QTextCursor(&made).insertFragment(QTextDocumentFragment::fromHtml(tableOpen + rowHtml + tableClose));
    const QList<QTextFrame *> madeFrames = made.rootFrame()->childFrames();
    auto *madeTable = madeFrames.size() == 1 ? qobject_cast<QTextTable *>(madeFrames.first()) : nullptr;
    if (!madeTable || madeTable->rows() != 1 || madeTable->columns() != table->columns())
        return false;
    // Only the cells' text is written: a cell of another format (shaded
    // now, or spanning) needs the table written anew.
    for (int column = 0; column < table->columns(); ++column) {
        if (!sameCell(madeTable->cellAt(0, column), table->cellAt(row, column)))
            return false;
    }
    // One edit of the document: the pane lays the table out once.
    QTextCursor cursor(table->document());
    cursor.beginEditBlock();
    for (int column = table->columns() - 1; column >= 0; --column) {
        const QTextTableCell source = madeTable->cellAt(0, column);
        QTextCursor text(&made);
        text.setPosition(source.firstCursorPosition().position());
        text.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        const QTextTableCell target = table->cellAt(row, column);
        cursor.setPosition(target.firstCursorPosition().position());
        cursor.setPosition(target.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        if (text.hasSelection())
            cursor.insertFragment(QTextDocumentFragment(text));
        else
            cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    return true;
}

bool tableRows::rewriteTable(QTextTable *table, const QString &wasHtml, const QString &html)
{
    tables before;
    tables after;
    QList<int> changed;
    if (!table || !readTables(wasHtml, &before) || !readTables(html, &after) || before.list.size() != 1 ||
        after.list.size() != 1 || before.around != after.around ||
        !differingRows(before.list.first(), after.list.first(), &changed) || changed.size() > mostRows)
        return false;
    QTextCursor edit(table->document());
    edit.beginEditBlock();
    const bool rewritten = replaceRows(table, after.list.first(), changed);
    edit.endEditBlock();
    return rewritten;
}

QString tableRows::textOf(QTextFrame *frame)
{
    QTextCursor range(frame->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return range.selectedText();
}

tableRows::record *tableRows::find(QTextFrame *frame)
{
    for (int i = records.size() - 1; i >= 0; --i) {
        if (!records.at(i).frame)
            records.removeAt(i);
    }
    for (record &entry : records) {
        if (entry.frame == frame)
            return &entry;
    }
    return nullptr;
}

void tableRows::written(QTextFrame *frame, const QString &html)
{
    if (!frame)
        return;
    record *entry = find(frame);
    if (!entry) {
        records.append({frame, QString(), QString()});
        entry = &records.last();
    }
    entry->html = html;
    entry->text = textOf(frame);
}

void tableRows::forget(QTextFrame *frame)
{
    for (int i = records.size() - 1; i >= 0; --i) {
        if (!records.at(i).frame || records.at(i).frame == frame)
            records.removeAt(i);
    }
}

void tableRows::forgetAll()
{
    records.clear();
}

bool tableRows::rewrite(QTextFrame *frame, const QString &html)
{
    record *entry = frame ? find(frame) : nullptr;
    if (!entry)
        return false;
    // What the frame shows is what was written last: nobody else has
    // written into it since.
    const bool untouched = textOf(frame) == entry->text;
    if (untouched && entry->html == html)
        return true;
    tables before;
    tables after;
    QList<QList<int>> changed; // the rows of each table that differ
    bool fits = untouched && readTables(entry->html, &before) && readTables(html, &after) &&
                before.around == after.around && before.list.size() == after.list.size() &&
                frame->childFrames().size() == after.list.size();
    int rows = 0;
    for (int index = 0; fits && index < after.list.size(); ++index) {
        changed.append(QList<int>());
        fits = differingRows(before.list.at(index), after.list.at(index), &changed.last());
        rows += changed.last().size();
        fits = fits && rows <= mostRows;
    }
    if (fits) {
        const QList<QTextFrame *> children = frame->childFrames();
        const QScopedValueRollback<bool> raised(*guard, true);
        for (int index = 0; fits && index < after.list.size(); ++index)
            fits = replaceRows(qobject_cast<QTextTable *>(children.at(index)), after.list.at(index), changed.at(index));
    }
    if (!fits) {
        forget(frame);
        return false;
    }
    entry->html = html;
    entry->text = textOf(frame);
    return true;
}
