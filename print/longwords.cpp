#include "print/longwords.h"

#include "print/charadvances.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace
{

const QChar zeroWidthSpace(0x200B);

// How much wider than the widest column a word's first part is: the
// advances added up here leave out what shaping adds or takes.
const double firstPartMargin = 1.1;

struct CellBlock {
    int number;
    double widest; // the widest its column could be
    double narrowest; // where its column may be as narrow as its widest character, that one's; else 0
};

// The widest each column could be, and the widest character of a column
// that may be as narrow as that (else 0).
struct ColumnWidths {
    QVector<double> widest;
    QVector<double> narrowest;
};

double leastWidth(QTextTable *table, double scale, charAdvances &characters);

// What widens a cell's column: the widest character of its paragraphs,
// with their margins and indent (character), and the least width of the
// tables in it (tables). False where it holds what cannot break (a picture,
// a frame but a table, a paragraph of lines that do not break) or
// characters set apart by a spacing of their own.
bool cellContent(const QTextTableCell &cell, double scale, charAdvances &characters, double *character, double *tables)
{
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            auto *nested = qobject_cast<QTextTable *>(frame);
            const double least = nested ? leastWidth(nested, scale, characters) : -1;
            if (least < 0)
                return false;
            *tables = std::max(*tables, least);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat paragraph = block.blockFormat();
        if (paragraph.nonBreakableLines())
            return false;
        // A paragraph's margins and indent widen its column by as much, and
        // the lines of the column's other paragraphs.
        const double indents =
            (paragraph.leftMargin() + paragraph.rightMargin() + std::abs(paragraph.textIndent())) * scale;
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() || format.hasProperty(QTextFormat::FontLetterSpacing) ||
                format.hasProperty(QTextFormat::FontWordSpacing))
                return false;
            *character = std::max(*character, characters.metrics(fragment).maxWidth() + indents);
        }
    }
    return true;
}

// The least width Qt's layout gives table in a cell, however narrow the
// cell, or more: each column's widest character or table, and that
// character more, with its cells' padding and borders, and the table's
// margins, or a fixed width; -1 where it holds what cannot break or a cell
// that spans columns.
double leastWidth(QTextTable *table, double scale, charAdvances &characters)
{
    const QTextTableFormat format = table->format();
    const QVector<QTextLength> constraints = format.columnWidthConstraints();
    const double border = format.border();
    double least =
        (2 * border + format.cellSpacing() + format.leftMargin() + format.rightMargin() + 2 * format.padding()) * scale;
    for (int column = 0; column < table->columns(); ++column) {
        double widest = 0;
        for (int row = 0; row < table->rows(); ++row) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.columnSpan() != 1)
                return -1;
            if (cell.row() != row)
                continue; // (seen in its first row)
            double character = 0;
            double tables = 0;
            if (!cellContent(cell, scale, characters, &character, &tables))
                return -1;
            const QTextTableCellFormat own = cell.format().toTableCellFormat();
            const double padding = std::max(own.leftPadding() + own.rightPadding(), 2 * format.cellPadding());
            widest = std::max(widest, std::max(character, tables) + character + (padding + 2 * border) * scale);
        }
        if (column < constraints.size() && constraints.at(column).type() == QTextLength::FixedLength)
            widest = std::max(widest, constraints.at(column).rawValue() * scale);
        least += widest + format.cellSpacing() * scale;
    }
    if (format.width().type() == QTextLength::FixedLength)
        least = std::max(least, format.width().rawValue() * scale);
    return least;
}

// The widest each column of table could be: widest, but for a column of a
// share of the table's width that share of widest, or the widest character
// of its cells or the least width of a table in them where that is wider,
// and that character more. Qt's layout makes such a column no wider: a word
// in it breaks between any two of its characters, so that only what cannot
// break in one of its cells (see cellContent) widens it. Such a column may
// be as narrow as its widest character: a line of one character whose glyph
// reaches past its advance (an em dash) is then wider than the column, and
// after such a line Qt's layout breaks the paragraph's lines at word
// boundaries only, leaving a word wider than the column whole past its
// edge. The words of its paragraphs that hold characters of about that
// width get a place to break between each two characters.
ColumnWidths columnWidths(QTextTable *table, double widest, double scale, charAdvances &characters)
{
    const QVector<QTextLength> constraints = table->format().columnWidthConstraints();
    ColumnWidths widths{QVector<double>(table->columns(), widest), QVector<double>(table->columns(), 0.0)};
    for (int column = 0; column < table->columns() && column < constraints.size(); ++column) {
        if (constraints.at(column).type() != QTextLength::PercentageLength)
            continue;
        double character = 0;
        double tables = 0;
        bool breaks = true;
        for (int row = 0; row < table->rows() && breaks; ++row) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row)
                continue; // (seen in its first row)
            breaks = cellContent(cell, scale, characters, &character, &tables);
        }
        if (breaks) {
            const double share = constraints.at(column).rawValue() / 100 * widest;
            widths.widest[column] = std::min(widest, std::max({share, character, tables}) + character);
            if (std::max(share, tables) < 2 * character)
                widths.narrowest[column] = character;
        }
    }
    return widths;
}

void cellBlocks(QTextFrame *frame, double widest, double scale, charAdvances &characters, QVector<CellBlock> *blocks);

// The paragraphs of the cells of table, each with the widest its column
// could be: widest or the table's share of it, or a fixed width of the
// table or of one of its columns, or its share of those (see
// columnWidths); and those of the tables in its cells, which are no wider
// than the cell that holds them.
void tableBlocks(QTextTable *table, double widest, double scale, charAdvances &characters, QVector<CellBlock> *blocks)
{
    double own = widest;
    const QTextTableFormat format = table->format();
    if (format.width().type() == QTextLength::FixedLength)
        own = std::max(own, format.width().rawValue() * scale);
    else if (format.width().type() == QTextLength::PercentageLength && format.width().rawValue() < 100)
        own = std::max(0.0, format.width().rawValue()) / 100 * widest;
    for (const QTextLength &constraint : format.columnWidthConstraints()) {
        if (constraint.type() == QTextLength::FixedLength)
            own = std::max(own, constraint.rawValue() * scale);
    }
    const ColumnWidths columns = columnWidths(table, own, scale, characters);
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            double cellWidest = 0;
            for (int spanned = column; spanned < column + cell.columnSpan() && spanned < columns.widest.size();
                 ++spanned)
                cellWidest += columns.widest.at(spanned);
            cellWidest = std::min(own, cellWidest);
            const double narrowest = cell.columnSpan() == 1 ? columns.narrowest.at(column) : 0.0;
            // (A paragraph of lines that do not break, a pre, is never
            // broken by the layout.)
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (QTextFrame *inner = it.currentFrame()) {
                    if (auto *nested = qobject_cast<QTextTable *>(inner))
                        tableBlocks(nested, cellWidest, scale, characters, blocks);
                    else
                        cellBlocks(inner, cellWidest, scale, characters, blocks);
                } else if (!it.currentBlock().blockFormat().nonBreakableLines()) {
                    blocks->append({it.currentBlock().blockNumber(), cellWidest, narrowest});
                }
            }
        }
    }
}

// The paragraphs of the cells of every table within frame, which is no
// wider than widest (see tableBlocks).
void cellBlocks(QTextFrame *frame, double widest, double scale, charAdvances &characters, QVector<CellBlock> *blocks)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tableBlocks(table, widest, scale, characters, blocks);
        else
            cellBlocks(child, widest, scale, characters, blocks);
    }
}

class Breaker
{
public:
    explicit Breaker(QTextDocument *doc) : doc(doc), characters(doc) {}

    // The paragraph's words wider than widest, broken as above; in a
    // column that may be as narrow as its widest character, narrowest, each
    // word of a paragraph of characters of about that width between every
    // two of its characters.
    void breakWords(const QTextBlock &block, double widest, double narrowest)
    {
        const QString text = block.text();
        QVector<Run> runs;
        double widestCharacter = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position() - block.position();
            const Run run{start, start + fragment.length(), fragment, fragment.charFormat()};
            runs.append(run);
            if (!run.format.isImageFormat())
                widestCharacter = std::max(widestCharacter, characters.metrics(fragment).maxWidth());
        }
        const bool narrow = narrowest > 0 && 2 * widestCharacter >= narrowest;
        if (widestCharacter <= 0 || text.size() * widestCharacter <= (narrow ? widestCharacter : widest))
            return;
        const double firstPart = narrow ? 0.0 : firstPartMargin * widest;

        // Where a zero-width space goes: before each of these, in order.
        QVector<int> places;
        QTextBoundaryFinder words(QTextBoundaryFinder::Line, text);
        int run = 0;
        for (int start = 0, end = words.toNextBoundary(); end > 0; start = end, end = words.toNextBoundary()) {
            int last = end;
            while (last > start && text.at(last - 1).isSpace())
                --last;
            if ((last - start) * widestCharacter <= firstPart)
                continue;
            const QString word = text.mid(start, last - start);
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
            double wide = 0;
            for (int from = 0, to = characters.toNextBoundary(); to > 0; from = to, to = characters.toNextBoundary()) {
                if (wide > firstPart) {
                    places.append(start + from);
                    continue;
                }
                while (run + 1 < runs.size() && runs.at(run).end <= start + from)
                    ++run;
                if (runs.at(run).format.isImageFormat())
                    break;
                wide += advance(runs.at(run), word.mid(from, to - from));
            }
        }

        // Each run's characters before those places rewritten with their
        // spaces, in the run's format (a space goes with the character
        // before it, on whose line the layout leaves it), from the last
        // run on.
        QTextCursor edit(doc);
        int next = places.size() - 1;
        for (int r = runs.size() - 1; r >= 0 && next >= 0; --r) {
            const int last = next;
            while (next >= 0 && places.at(next) > runs.at(r).start)
                --next;
            if (last == next || runs.at(r).format.isImageFormat())
                continue;
            const int from = places.at(next + 1) - 1;
            const int to = places.at(last);
            QString rewritten;
            rewritten.reserve(2 * (to - from));
            for (int i = from, k = next + 1; i < to; ++i) {
                rewritten.append(text.at(i));
                if (k <= last && places.at(k) == i + 1) {
                    rewritten.append(zeroWidthSpace);
                    ++k;
                }
            }
            edit.setPosition(block.position() + from);
            edit.setPosition(block.position() + to, QTextCursor::KeepAnchor);
            edit.insertText(rewritten, runs.at(r).format);
        }
    }

private:
    // A fragment of the paragraph, from start to end.
    struct Run {
        int start;
        int end;
        QTextFragment fragment; // (measured before any change)
        QTextCharFormat format;
    };

    // The advance of one character (a letter and the marks on it) in the
    // run's format.
    double advance(const Run &run, const QString &character)
    {
        if (character.size() == 1)
            return characters.advance(run.fragment, character.at(0));
        return std::max(0.0, characters.metrics(run.fragment).horizontalAdvance(character));
    }

    QTextDocument *doc;
    charAdvances characters;
};

} // namespace

void longWords::breakInCells(QTextDocument *doc, double width)
{
    QPaintDevice *device = doc->documentLayout()->paintDevice();
    const double scale = device ? device->logicalDpiY() / 96.0 : 1.0;
    QVector<CellBlock> blocks;
    charAdvances characters(doc);
    cellBlocks(doc->rootFrame(), width, scale, characters, &blocks);
    if (blocks.isEmpty())
        return;
    // From the last paragraph on: a paragraph's words change no number of
    // another.
    std::sort(blocks.begin(), blocks.end(), [](const CellBlock &a, const CellBlock &b) { return a.number > b.number; });
    Breaker breaker(doc);
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (const CellBlock &cell : blocks)
        breaker.breakWords(doc->findBlockByNumber(cell.number), cell.widest, cell.narrowest);
    edit.endEditBlock();
}
