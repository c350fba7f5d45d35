#include "print/talllayout.h"

#include "print/charadvances.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace
{

// Where a format keeps the page breaks it asked for.
const int setAsideBreaks = QTextFormat::UserProperty + 0x510;

void setAside(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        QTextFrameFormat format = child->frameFormat();
        if (format.pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
            format.setProperty(setAsideBreaks, int(format.pageBreakPolicy()));
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            child->setFrameFormat(format);
        }
        setAside(child);
    }
}

// The largest position Qt's layout reaches on a page without a height:
// 2^23 device units, less one.
const double untilNoPage = 8388607;

// How tall a document's layout can be at most, found from its paragraphs'
// text and formats without laying it out: each line as tall as its
// tallest font, each picture on a line of its own, a paragraph on one line
// between its line breaks where its text is narrower than its column, else
// in as many lines as it can break into, and a table row as tall as its
// tallest cell, each cell's text in the width of its column (a column of
// 1 % holds a character a line), unbroken where the widths of their text
// fit the table's columns. It is some five times the layout's height for
// running text, near it for tables.
class HeightBound
{
public:
    HeightBound(const QTextDocument *doc, double width)
        : doc(doc), width(width), device(doc->documentLayout()->paintDevice()), characters(doc)
    {
        scale = device ? device->logicalDpiY() / 96.0 : 1.0;
    }

    // The height of the items of a frame or cell (broken: laid out in a
    // width the bound does not know, else in one their text fits), and the
    // width of its widest line unbroken.
    struct Size {
        double height = 0;
        double unbroken = 0;
        double natural = 0;
        void add(const Size &item)
        {
            height += item.height;
            unbroken += item.unbroken;
            natural = std::max(natural, item.natural);
        }
    };

    // available: the width the frame is laid out in (at least).
    Size ofFrame(QTextFrame *frame, bool root, double available)
    {
        const QTextFrameFormat format = frame->frameFormat();
        const double edges = (format.topMargin() + format.bottomMargin() + 2 * (format.border() + format.padding())) * scale;
        const double sides = (format.leftMargin() + format.rightMargin() + 2 * (format.border() + format.padding())) * scale;
        Size size = ofContent(frame->begin(), root, root ? available : available - sides);
        size.height += edges;
        size.unbroken += edges;
        return size;
    }

    struct Metrics {
        double lineHeight;
        double widest;
    };

    // The paragraphs, tables and frames from it on, in the root frame or
    // within another, laid out in a width of available at least.
    Size ofContent(QTextFrame::iterator it, bool root, double available)
    {
        Size size;
        // (Unbroken is never the taller: past the reach both are.)
        for (; !it.atEnd() && (complete || size.unbroken < untilNoPage); ++it) {
            if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
                size.add(ofTable(table, root, available));
            else if (QTextFrame *child = it.currentFrame())
                size.add(ofFrame(child, false, available));
            else
                size.add(ofBlock(it.currentBlock(), root, available));
        }
        return size;
    }

    Metrics metricsOf(const QTextFragment &fragment)
    {
        const int index = fragment.charFormatIndex();
        const auto found = metrics.constFind(index);
        if (found != metrics.constEnd())
            return *found;
        const Metrics made{characters.metrics(fragment).lineSpacing(), characters.metrics(fragment).maxWidth()};
        metrics.insert(index, made);
        return made;
    }

    QSizeF pictureSize(const QTextImageFormat &format)
    {
        QSizeF size(format.width(), format.height());
        if (size.width() <= 0 || size.height() <= 0) {
            const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
            QSizeF natural;
            if (resource.canConvert<QImage>())
                natural = resource.value<QImage>().size();
            else if (resource.canConvert<QPixmap>())
                natural = resource.value<QPixmap>().size();
            if (size.width() <= 0 && size.height() > 0 && natural.height() > 0)
                size.setWidth(natural.width() * size.height() / natural.height());
            else if (size.height() <= 0 && size.width() > 0 && natural.width() > 0)
                size.setHeight(natural.height() * size.width() / natural.width());
            else if (size.width() <= 0 && size.height() <= 0)
                size = natural;
        }
        return QSizeF(std::max(size.width(), 32.0) * scale, std::max(size.height(), 32.0) * scale);
    }

    Size ofBlock(const QTextBlock &block, bool root, double available)
    {
        const QTextBlockFormat format = block.blockFormat();
        double lineHeight = 0;
        double widest = 0;
        double pictures = 0;
        // The text's width in all, that of its widest line unbroken, and
        // of the line being measured.
        double total = 0;
        double natural = 0;
        double line = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            if (charFormat.isImageFormat()) {
                const QSizeF picture = pictureSize(charFormat.toImageFormat());
                pictures += fragment.length() * picture.height();
                line += fragment.length() * picture.width();
                total += fragment.length() * picture.width();
                natural = std::max(natural, line);
                continue;
            }
            // A raised or lowered run makes its line the taller.
            const Metrics m = metricsOf(fragment);
            const bool shifted = charFormat.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
                                 charFormat.verticalAlignment() == QTextCharFormat::AlignSubScript;
            lineHeight = std::max(lineHeight, m.lineHeight * (shifted ? 1.5 : 1.0));
            widest = std::max(widest, m.widest);
            const QString text = fragment.text();
            for (const QChar c : text) {
                if (c == QChar::LineSeparator) {
                    line = 0;
                    continue;
                }
                const double w = characters.advance(fragment, c);
                line += w;
                total += w;
                natural = std::max(natural, line);
            }
        }
        if (lineHeight <= 0) {
            const QFontMetricsF measure = device ? QFontMetricsF(doc->defaultFont(), device)
                                                 : QFontMetricsF(doc->defaultFont());
            lineHeight = measure.lineSpacing();
            widest = measure.maxWidth();
        }
        if (widest <= 0)
            widest = lineHeight;
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            lineHeight *= std::max(1.0, format.lineHeight() / 100);
        else if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
            lineHeight = std::max(lineHeight, format.lineHeight() * scale) * 2;

        // The pieces a line may break between (runs of letters, digits
        // and the punctuation that joins them, and each other character),
        // the longest run, and the line breaks.
        const QString text = block.text();
        int pieces = 0;
        int longest = 0;
        int breaks = 0;
        static const QString joining = QStringLiteral(".,:;()'\"");
        for (int i = 0, run = 0; i <= text.size(); ++i) {
            const QChar c = i < text.size() ? text.at(i) : QChar(QChar::Space);
            const bool joins = (c.isLetterOrNumber() && c.unicode() < 0x2E80) || c.isMark() || joining.contains(c);
            if (joins) {
                ++run;
                continue;
            }
            if (run > 0)
                ++pieces;
            longest = std::max(longest, run + 1);
            run = 0;
            if (c == QChar::LineSeparator)
                ++breaks;
            else if (!c.isSpace() && c != QChar::ObjectReplacementCharacter)
                ++pieces;
        }
        const double margins = (format.topMargin() + format.bottomMargin()) * scale;
        const double indents = (format.leftMargin() + format.rightMargin() + std::abs(format.textIndent()) +
                                format.indent() * doc->indentWidth()) *
                               scale;
        Size size;
        size.natural = natural + indents;
        size.unbroken = (1 + breaks) * lineHeight + pictures + margins;
        // Each line holds a piece or more (a cell is as wide as its widest
        // piece), a piece wider than the column breaks where it must, and
        // no line holds less than a character (a column narrower than one
        // takes one a line); in the column's full width each line but the
        // last is filled to the column less the longest piece, and a text
        // narrower than the column takes one line between its breaks.
        const double column = available - indents;
        if (root && column > 0 && size.natural <= width) {
            size.height = size.unbroken;
            return size;
        }
        double lines = pieces + (column > 0 ? text.size() * widest / column : text.size());
        lines = std::min(lines, double(text.size()));
        if (root && column > 0 && longest * widest <= column / 2)
            lines = std::min(lines, 2 * total / column + 1);
        size.height = (1 + breaks + lines) * lineHeight + pictures + margins;
        return size;
    }

    // A table's rows each as tall as its tallest cell, its cells' text in
    // the widths of their columns: a column of a fixed or a percentage
    // width gets that width (Qt makes it no narrower than a character),
    // the others share the rest. In the root frame its cells are unbroken
    // where the widths of their text fit its columns as Qt gives them
    // out, each as wide as its text where all of it fits. Within a cell
    // its height unbroken holds for a table of no widths set, in a column
    // as wide as its text.
    // rowBounds, where given, receives the bound of each row's height
    // (its cells broken), and unbrokenRows that of its tallest cell
    // unbroken, with the cell's padding.
    Size ofTable(QTextTable *table, bool root, double available, QVector<double> *rowBounds = nullptr,
                 QVector<double> *unbrokenRows = nullptr)
    {
        const QTextTableFormat format = table->format();
        const int columns = table->columns();
        const double perRow = (format.cellSpacing() + 2 * format.cellPadding() + 2 * format.border()) * scale;
        const double edges = (format.topMargin() + format.bottomMargin() + format.cellSpacing() + 2 * format.border()) * scale;
        const double perColumn = (format.cellSpacing() + 2 * format.cellPadding()) * scale;
        const QVector<QTextLength> constraints = format.columnWidthConstraints();

        double room = available - (format.leftMargin() + format.rightMargin()) * scale;
        if (format.width().type() == QTextLength::PercentageLength)
            room = std::min(room, format.width().rawValue() / 100 * room);
        else if (format.width().type() == QTextLength::FixedLength)
            room = std::min(room, format.width().rawValue() * scale);
        room -= (2 * format.border() + format.cellSpacing()) * scale + columns * perColumn;
        // The width of each column's text: that it is given, or a share
        // of what those given leave.
        double percentages = 0;
        for (int column = 0; column < columns; ++column) {
            if (constraints.value(column).type() == QTextLength::PercentageLength)
                percentages += std::max(0.0, constraints.value(column).rawValue());
        }
        QVector<double> columnWidths(columns, -1);
        double left = room;
        int shares = 0;
        for (int column = 0; column < columns; ++column) {
            const QTextLength constraint = constraints.value(column);
            if (constraint.type() == QTextLength::PercentageLength)
                columnWidths[column] = std::max(0.0, constraint.rawValue()) / std::max(percentages, 100.0) * room;
            else if (constraint.type() == QTextLength::FixedLength)
                columnWidths[column] = constraint.rawValue() * scale;
            if (columnWidths.at(column) < 0)
                ++shares;
            else
                left -= columnWidths.at(column);
        }
        for (double &w : columnWidths) {
            if (w < 0)
                w = std::max(0.0, left) / shares;
        }

        QVector<double> naturals(columns, 0);
        double broken = edges;
        double unbroken = edges;
        for (int row = 0; row < table->rows() && (complete || unbroken < untilNoPage); ++row) {
            double tallest = 0;
            double tallestUnbroken = 0;
            for (int column = 0; column < columns; ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (!cell.isValid() || cell.row() != row || cell.column() != column)
                    continue;
                const QTextTableCellFormat own = cell.format().toTableCellFormat();
                const double padding = (own.topPadding() + own.bottomPadding()) * scale;
                const double sides = (own.leftPadding() + own.rightPadding()) * scale;
                double cellWidth = (cell.columnSpan() - 1) * perColumn - sides;
                for (int spanned = column; spanned < std::min(columns, column + cell.columnSpan()); ++spanned)
                    cellWidth += columnWidths.at(spanned);
                const Size content = ofContent(cell.begin(), false, cellWidth);
                tallest = std::max(tallest, content.height + padding);
                tallestUnbroken = std::max(tallestUnbroken, content.unbroken + padding);
                naturals[column] = std::max(naturals[column], content.natural + sides);
            }
            broken += tallest + perRow;
            unbroken += tallestUnbroken + perRow;
            if (rowBounds)
                rowBounds->append(tallest + perRow);
            if (unbrokenRows)
                unbrokenRows->append(tallestUnbroken);
        }
        Size size;
        size.natural = (2 * format.border() + format.cellSpacing()) * scale;
        for (double w : naturals)
            size.natural += w + perColumn;

        bool widthsSet = format.width().type() != QTextLength::VariableLength;
        for (const QTextLength &constraint : constraints)
            widthsSet = widthsSet || constraint.type() != QTextLength::VariableLength;
        if (!root) {
            size.height = broken;
            size.unbroken = widthsSet ? broken : unbroken;
            return size;
        }
        double shared = room;
        double variable = 0;
        bool fits = room > 0;
        for (int column = 0; column < columns && fits; ++column) {
            const QTextLength constraint = constraints.value(column);
            double given = -1;
            if (constraint.type() == QTextLength::PercentageLength)
                given = constraint.rawValue() / 100 * room;
            else if (constraint.type() == QTextLength::FixedLength)
                given = constraint.rawValue() * scale;
            if (given < 0) {
                variable += naturals.at(column);
            } else {
                fits = naturals.at(column) <= given;
                shared -= given;
            }
        }
        size.height = fits && variable <= shared ? std::min(broken, unbroken) : broken;
        size.unbroken = size.height;
        return size;
    }

    // Whether the bounds go on past the reach of a layout without a page
    // height, where a bound that needs no more stops.
    bool complete = false;

private:
    const QTextDocument *doc;
    const double width;
    QPaintDevice *device;
    double scale = 1;
    charAdvances characters;
    QHash<int, Metrics> metrics;
};

} // namespace

struct tallLayout::Bounds::Measure : HeightBound {
    using HeightBound::HeightBound;
};

tallLayout::Bounds::Bounds(const QTextDocument *doc, double width)
    : width(width), measure(std::make_unique<Measure>(doc, width))
{
    measure->complete = true;
}

tallLayout::Bounds::~Bounds() = default;

double tallLayout::Bounds::ofBlock(const QTextBlock &block) const
{
    return measure->ofBlock(block, true, width).height;
}

double tallLayout::Bounds::ofFrame(QTextFrame *frame) const
{
    if (auto *table = qobject_cast<QTextTable *>(frame))
        return measure->ofTable(table, true, width).height;
    return measure->ofFrame(frame, false, width).height;
}

QVector<double> tallLayout::Bounds::ofRows(QTextTable *table) const
{
    QVector<double> rows;
    measure->ofTable(table, true, width, &rows);
    return rows;
}

QVector<double> tallLayout::Bounds::ofRowsUnbroken(QTextTable *table) const
{
    QVector<double> rows;
    measure->ofTable(table, true, width, nullptr, &rows);
    return rows;
}

bool tallLayout::needsTallPage(const QTextDocument *doc, double width)
{
    // Half the reach of the layout without a page height, for the rounding
    // of a layout that the bound does not follow to the unit.
    const double bound = HeightBound(doc, width).ofFrame(doc->rootFrame(), true, width).height;
    return bound >= untilNoPage / 2;
}

void tallLayout::setWidth(QTextDocument *doc, double width)
{
    if (!needsTallPage(doc, width)) {
        doc->setTextWidth(width);
        return;
    }
    setBreaksAside(doc);
    doc->setPageSize(QSizeF(width, pageHeight));
}

void tallLayout::setBreaksAside(QTextDocument *doc)
{
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            continue;
        format.setProperty(setAsideBreaks, int(format.pageBreakPolicy()));
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(block).setBlockFormat(format);
    }
    setAside(doc->rootFrame());
    edit.endEditBlock();
}

QTextFormat::PageBreakFlags tallLayout::pageBreaks(const QTextFormat &format)
{
    if (format.hasProperty(setAsideBreaks))
        return QTextFormat::PageBreakFlags(format.intProperty(setAsideBreaks));
    return QTextFormat::PageBreakFlags(format.intProperty(QTextFormat::PageBreakPolicy));
}

void tallLayout::setPageBreaks(QTextFormat *format, QTextFormat::PageBreakFlags breaks)
{
    if (format->hasProperty(setAsideBreaks))
        format->setProperty(setAsideBreaks, int(breaks));
    else
        format->setProperty(QTextFormat::PageBreakPolicy, int(breaks));
}

bool tallLayout::onePage(const QTextDocument *doc)
{
    const double height = doc->pageSize().height();
    return height <= 0 || height >= pageHeight;
}
