// The print's count of the characters that reach the page, by the items of
// the paper, and the paragraphs a draw of a table's layout paints.
#include "print/trovhtmxcount.h"

#include "common/textescape.h"
#include "print/flowpieces.h"
#include "print/trovhtmxtablerows.h"

#include <QAbstractTextDocumentLayout>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace
{

// The characters the print shows of a paragraph. A preformatted paragraph
// does not wrap, and what of it runs past the page is the cut the print
// names for such lines: it is left to that note.
qint64 paragraphCharacters(const QTextBlock &block)
{
    return block.isVisible() && block.length() > 1 && !block.blockFormat().nonBreakableLines()
               ? CountingPrinter::countable(block.text())
               : 0;
}

// The characters the print shows of the paragraphs of a document from one
// position to another.
qint64 charactersWithin(const QTextDocument *doc, int from, int to)
{
    qint64 characters = 0;
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to; block = block.next())
        characters += paragraphCharacters(block);
    return characters;
}

// The characters the print shows of the cells that begin in rows first to
// last of table, and of the tables in them.
qint64 rowCharacters(QTextTable *table, int first, int last)
{
    if (first > last)
        return 0;
    // The cells stand in the document row after row: those of the rows,
    // where no cell spans into the first from above, from the first cell of
    // the first row to the last of the last.
    const QTextTableCell begin = table->cellAt(first, 0);
    if (begin.row() == first)
        return charactersWithin(table->document(), begin.firstPosition(),
                                table->cellAt(last, table->columns() - 1).lastPosition());
    qint64 characters = 0;
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                characters += charactersWithin(table->document(), cell.firstPosition(), cell.lastPosition());
        }
    }
    return characters;
}

// The characters the print shows of an item: of a paragraph, or of every
// paragraph of a table, its cells and the tables in them; of a long table
// read in pieces (rows: its rows over them), the rows of every piece that
// it prints.
qint64 itemCharacters(const PrintItem &item, const trovHtmX::TableRows *rows = nullptr)
{
    if (!item.table)
        return item.frame ? 0 : paragraphCharacters(item.block);
    if (!rows || rows->pieces.size() < 2)
        return charactersWithin(item.table->document(), item.table->firstPosition(), item.table->lastPosition());
    qint64 characters = 0;
    for (int k = 0; k < rows->pieces.size(); ++k) {
        const int printed = int(std::count_if(rows->rows.begin(), rows->rows.end(),
                                              [k](const trovHtmX::TableRows::Row &row) { return row.piece == k; }));
        // Each piece but the first begins with the row before its own.
        const int first = k == 0 ? 0 : 1;
        characters += rowCharacters(rows->pieces.at(k).table, first, first + printed - 1);
    }
    return characters;
}

// The beginning of an item's text, for the log: the table or paragraph a
// note is about.
QString itemBeginning(const PrintItem &item)
{
    QString text;
    if (!item.table) {
        text = item.block.text();
    } else {
        const QTextDocument *doc = item.table->document();
        for (QTextBlock block = doc->findBlock(item.table->firstPosition());
             block.isValid() && block.position() <= item.table->lastPosition() && text.size() < 200;
             block = block.next())
            text += block.text() + QLatin1Char(' ');
    }
    // Each character as the note shows it: a control character as every
    // message shows one, a run of white space as one blank between words,
    // and nothing of the other characters that print nothing.
    QStringList shown;
    const QString blank(QLatin1Char(' '));
    for (const QChar c : text.left(400)) {
        const QString one(c);
        const QString written = textEscape::messageText(one);
        if (written != one)
            shown.append(written);
        else if (c.isSpace() && !shown.isEmpty() && shown.last() != blank)
            shown.append(blank);
        else if (!c.isSpace() && CountingPrinter::countable(one) > 0)
            shown.append(one);
    }
    if (!shown.isEmpty() && shown.last() == blank)
        shown.removeLast();
    const int most = 40;
    const QString beginning = QStringList(shown.mid(0, most)).join(QString());
    return shown.size() > most ? beginning + QLatin1String("...") : beginning;
}

} // namespace

QVector<paperCount::Item> paperCount::itemsOf(const QVector<PrintItem> &items,
                                              const QHash<QTextTable *, trovHtmX::TableRows> *rows)
{
    QVector<Item> paper;
    for (const PrintItem &item : items) {
        if (!item.table && !item.frame && flowPieces::goesOn(item.block) && !paper.isEmpty() &&
            !paper.last().item.table && !paper.last().item.frame) {
            paper.last().held += itemCharacters(item);
            continue;
        }
        const trovHtmX::TableRows *tableRows = nullptr;
        if (item.table && rows) {
            const auto found = rows->constFind(item.table);
            if (found != rows->constEnd())
                tableRows = &found.value();
        }
        paper.append({item, itemCharacters(item, tableRows),
                      item.table ? item.table->firstPosition() - 1 : item.block.position()});
    }
    return paper;
}

QVector<int> paperCount::indexes(const QVector<PrintItem> &printed, const QVector<Item> &paper, const QTextDocument *doc)
{
    QVector<int> starts;
    for (const Item &item : paper)
        starts.append(item.start);
    QVector<int> indexes;
    for (const PrintItem &item : printed) {
        const QTextBlock first = item.table ? item.table->document()->findBlock(item.table->firstPosition()) : item.block;
        const QPair<const QTextDocument *, int> at = flowPieces::origin(first);
        if (at.first != doc || starts.isEmpty()) {
            indexes.append(indexes.isEmpty() ? 0 : indexes.last());
            continue;
        }
        indexes.append(qMax(0, int(std::upper_bound(starts.begin(), starts.end(), at.second) - starts.begin()) - 1));
    }
    return indexes;
}

QStringList paperCount::notes(const QVector<Item> &paper, const CountingPrinter &counter, const QString &document)
{
    QStringList notes;
    int tables = 0;
    int paragraphs = 0;
    for (int i = 0; i < paper.size(); ++i) {
        const PrintItem &item = paper.at(i).item;
        if (item.table)
            ++tables;
        else if (!item.frame && item.block.length() > 1)
            ++paragraphs;
        else
            continue;
        const qint64 held = paper.at(i).held;
        const CountingPrinter::Tally tally = counter.tally(i);
        if (tally.once >= held && qMin(tally.again, held) <= 0)
            continue;
        const QString name = QStringLiteral("%1 %2 of %3, which begins \"%4\"")
                                 .arg(item.table ? QStringLiteral("table") : QStringLiteral("paragraph"))
                                 .arg(item.table ? tables : paragraphs)
                                 .arg(document, itemBeginning(item));
        if (tally.once < held)
            notes << QStringLiteral("The print did not print %1 of the %2 characters of %3.")
                         .arg(held - tally.once)
                         .arg(held)
                         .arg(name);
        if (qMin(tally.again, held) > 0)
            notes << QStringLiteral("The print printed %1 of the %2 characters of %3, more than once.")
                         .arg(qMin(tally.again, held))
                         .arg(held)
                         .arg(name);
    }
    return notes;
}

CountingPrinter::Placed paperCount::place(const QTextBlock &block, const QTextLayout *layout, const QPointF &origin,
                                          int line)
{
    const QPair<const QTextDocument *, int> at = flowPieces::origin(block);
    return {block, block.position(), layout, origin, line, at.first, at.second};
}

paperCount::LaidOutParagraphs::LaidOutParagraphs(QAbstractTextDocumentLayout *layout, QTextTable *table, int first,
                                                 int last)
    : layout(layout), table(table), first(qMax(0, first)), last(qMin(table->rows() - 1, last))
{
}

// Whether take takes a paragraph of cell: the first whose foot is not
// above at, or one of those just after it (beside it, in a table in
// the cell).
template<typename Take>
bool paperCount::LaidOutParagraphs::inCell(const QTextTableCell &cell, const QPointF &at, const Take &take) const
{
    const QTextDocument *doc = table->document();
    int low = doc->findBlock(cell.firstPosition()).blockNumber();
    const int high = doc->findBlock(cell.lastPosition()).blockNumber();
    for (int end = high; low < end;) {
        const int middle = low + (end - low) / 2;
        if (layout->blockBoundingRect(doc->findBlockByNumber(middle)).bottom() + 2 < at.y())
            low = middle + 1;
        else
            end = middle;
    }
    QTextBlock block = doc->findBlockByNumber(low);
    for (int k = 0; k < 64 && block.isValid() && block.blockNumber() <= high; ++k, block = block.next()) {
        if (take(block))
            return true;
    }
    return false;
}

// Where the lines of block stand, its layout's origin at origin (to
// within the rounding of the draw's frames).
QRectF paperCount::LaidOutParagraphs::boxOf(const QTextBlock &block, const QPointF &origin)
{
    return block.layout()->boundingRect().translated(origin).adjusted(-2, -2, 2, 2);
}

// Whether the lines of block, where the layout puts them, hold at.
bool paperCount::LaidOutParagraphs::holds(const QTextBlock &block, const QPointF &at) const
{
    if (!block.isVisible() || !block.layout())
        return false;
    return boxOf(block, layout->blockBoundingRect(block).topLeft()).contains(at);
}

bool paperCount::LaidOutParagraphs::find(const QPointF &at, int candidate, CountingPrinter::Placed *placed) const
{
    int met = 0; // of those that hold at
    const auto take = [&](const QTextBlock &block) {
        if (!holds(block, at) || met++ < candidate)
            return false;
        if (block != found) {
            found = block;
            foundPlaced = place(block, block.layout(), layout->blockBoundingRect(block).topLeft());
            foundBox = boxOf(block, foundPlaced.origin);
        }
        *placed = foundPlaced;
        return true;
    };
    // The runs of a paragraph come one after the other.
    if (candidate == 0 && found.isValid() && foundBox.contains(at)) {
        *placed = foundPlaced;
        return true;
    }
    QTextBlock block = found;
    for (int k = 0; k < 16 && block.isValid(); ++k, block = block.next()) {
        if (take(block))
            return true;
    }
    QSet<int> seen;
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.isValid() && !seen.contains(cell.firstPosition()) && inCell(cell, at, take))
                return true;
            seen.insert(cell.firstPosition());
        }
    }
    return false;
}
