#include "print/talllayout.h"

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
// text and formats without laying it out: each paragraph in as many lines
// as it can break into, each line as tall as its tallest font, each
// picture on a line of its own, each table row as tall as its tallest
// cell. It is far above the layout's height for running text (about five
// times for a paper), near it for tables of short cells.
class HeightBound
{
public:
    HeightBound(const QTextDocument *doc, double width)
        : doc(doc), width(width), device(doc->documentLayout()->paintDevice())
    {
        scale = device ? device->logicalDpiY() / 96.0 : 1.0;
    }

    double ofFrame(QTextFrame *frame, bool root)
    {
        const QTextFrameFormat format = frame->frameFormat();
        return (format.topMargin() + format.bottomMargin() + 2 * (format.border() + format.padding())) * scale +
               ofContent(frame->begin(), root);
    }

private:
    struct Metrics {
        double lineHeight;
        double widest;
    };

    // The paragraphs, tables and frames from it on, in the root frame or
    // within another.
    double ofContent(QTextFrame::iterator it, bool root)
    {
        double height = 0;
        for (; !it.atEnd() && height < untilNoPage; ++it) {
            if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
                height += ofTable(table);
            else if (QTextFrame *child = it.currentFrame())
                height += ofFrame(child, false);
            else
                height += ofBlock(it.currentBlock(), root);
        }
        return height;
    }

    Metrics metricsOf(const QTextFragment &fragment)
    {
        const int index = fragment.charFormatIndex();
        const auto found = metrics.constFind(index);
        if (found != metrics.constEnd())
            return *found;
        const QFont font = fragment.charFormat().font().resolve(doc->defaultFont());
        const QFontMetricsF measure = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        const Metrics made{measure.lineSpacing(), measure.maxWidth()};
        metrics.insert(index, made);
        return made;
    }

    double pictureHeight(const QTextImageFormat &format)
    {
        double height = format.height();
        if (height <= 0) {
            const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
            QSizeF size;
            if (resource.canConvert<QImage>())
                size = resource.value<QImage>().size();
            else if (resource.canConvert<QPixmap>())
                size = resource.value<QPixmap>().size();
            height = size.height();
            if (format.width() > 0 && size.width() > 0)
                height = height * format.width() / size.width();
        }
        return std::max(height, 32.0) * scale;
    }

    double ofBlock(const QTextBlock &block, bool root)
    {
        const QTextBlockFormat format = block.blockFormat();
        double lineHeight = 0;
        double widest = 0;
        double pictures = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            if (charFormat.isImageFormat()) {
                pictures += fragment.length() * pictureHeight(charFormat.toImageFormat());
                continue;
            }
            const Metrics m = metricsOf(fragment);
            lineHeight = std::max(lineHeight, m.lineHeight);
            widest = std::max(widest, m.widest);
        }
        if (lineHeight <= 0) {
            const QFontMetricsF measure = device ? QFontMetricsF(doc->defaultFont(), device)
                                                 : QFontMetricsF(doc->defaultFont());
            lineHeight = measure.lineSpacing();
            widest = measure.maxWidth();
        }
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
        // Each line holds a piece or more (a cell is as wide as its widest
        // piece), a piece wider than the column breaks where it must; in
        // the column's full width each line but the last is filled to the
        // column less the longest piece.
        const double column =
            width - (format.leftMargin() + format.rightMargin() + std::abs(format.textIndent())) * scale -
            format.indent() * doc->indentWidth() * scale;
        if (widest <= 0)
            widest = lineHeight;
        double lines = pieces + (column > 0 ? text.size() * widest / column : text.size());
        if (root && column > 0 && longest * widest <= column / 2)
            lines = std::min(lines, 2 * text.size() * widest / column);
        return (1 + breaks + lines) * lineHeight + pictures + (format.topMargin() + format.bottomMargin()) * scale;
    }

    double ofTable(QTextTable *table)
    {
        const QTextTableFormat format = table->format();
        const double perRow = (format.cellSpacing() + 2 * format.cellPadding() + 2 * format.border()) * scale;
        double height = (format.topMargin() + format.bottomMargin() + format.cellSpacing() + 2 * format.border()) * scale;
        for (int row = 0; row < table->rows() && height < untilNoPage; ++row) {
            double tallest = 0;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (!cell.isValid() || cell.row() != row || cell.column() != column)
                    continue;
                tallest = std::max(tallest, ofContent(cell.begin(), false));
            }
            height += tallest + perRow;
        }
        return height;
    }

    const QTextDocument *doc;
    const double width;
    QPaintDevice *device;
    double scale = 1;
    QHash<int, Metrics> metrics;
};

} // namespace

bool tallLayout::needsTallPage(const QTextDocument *doc, double width)
{
    // Half the reach of the layout without a page height, for the rounding
    // of a layout that the bound does not follow to the unit.
    return HeightBound(doc, width).ofFrame(doc->rootFrame(), true) >= untilNoPage / 2;
}

void tallLayout::setWidth(QTextDocument *doc, double width)
{
    if (!needsTallPage(doc, width)) {
        doc->setTextWidth(width);
        return;
    }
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
    doc->setPageSize(QSizeF(width, pageHeight));
}

QTextFormat::PageBreakFlags tallLayout::pageBreaks(const QTextFormat &format)
{
    if (format.hasProperty(setAsideBreaks))
        return QTextFormat::PageBreakFlags(format.intProperty(setAsideBreaks));
    return QTextFormat::PageBreakFlags(format.intProperty(QTextFormat::PageBreakPolicy));
}

bool tallLayout::onePage(const QTextDocument *doc)
{
    const double height = doc->pageSize().height();
    return height <= 0 || height >= pageHeight;
}
