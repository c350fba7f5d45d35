// Readies a print document's clone for the paginator: the print HTML marks
// lists, ruled tables and hanging indents with border widths and margins,
// which become properties the paginator reads; soft hyphens at line ends of
// justified text become visible hyphens; equation pictures stand on the
// base line as TeX set them (equationbaseline.h).
#include "print/trovhtmx.h"

#include "print/equationbaseline.h"
#include "print/flowpieces.h"
#include "print/longwords.h"
#include "print/talllayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QVector>

namespace
{

const QChar softHyphen(0x00AD);

// A border of 10 marks a list set as a table; any other border marks ruled
// rows, and a border b above 1 also says that b - 1 head rows carry a rule
// below them. The layout draws no borders: the paginator does.
void prepareTable(QTextTable *table)
{
    QTextTableFormat format = table->format();
    const double border = format.border();
    if (border == 10) {
        table->setProperty("list", 1);
    } else if (border > 0) {
        table->setProperty("topbot", 1);
        const int headRows = int(border - 1);
        if (headRows >= 1)
            table->setProperty("headrow", headRows);
    }
    format.setBorder(0.0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0.0);
    // A table readied before (a document printed again) is left as it is.
    if (format != table->format())
        table->setFormat(format);
}

// Soft hyphens at which a justified line breaks are printed as "-"; the
// others are removed so that no printer shows them. lineEnds: the index of
// the last character of each of the paragraph's lines.
void resolveSoftHyphens(QTextDocument *doc, const QTextBlock &block, const QVector<int> &lineEnds)
{
    const QString text = block.text();
    const int position = block.position();
    for (int index : lineEnds) {
        if (index > 0 && index < text.length() && text.at(index) == softHyphen) {
            QTextCursor cursor(doc);
            cursor.setPosition(position + index);
            cursor.deleteChar();
            cursor.insertText(QStringLiteral("-"));
        }
    }
    // The rest go one by one, from the end so the earlier indexes hold: a
    // round trip through HTML would lose the paragraph's own format, its
    // justification among them.
    const QString changed = doc->findBlock(position).text();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (int index = changed.length() - 1; index >= 0; --index) {
        if (changed.at(index) == softHyphen) {
            cursor.setPosition(position + index);
            cursor.deleteChar();
        }
    }
    cursor.endEditBlock();
}

QVector<int> lineEndsOf(const QTextLayout *layout)
{
    QVector<int> ends;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        ends.append(line.textStart() + line.textLength() - 1);
    }
    return ends;
}

// Whether some frame or picture of the document floats: the lines of the
// paragraphs beside it are then shortened by it.
bool hasFloats(QTextDocument *doc)
{
    for (const QTextFormat &format : doc->allFormats()) {
        if (format.hasProperty(QTextFormat::CssFloat) && format.intProperty(QTextFormat::CssFloat) != QTextFrameFormat::InFlow)
            return true;
    }
    return false;
}

// Whether a paragraph of the root frame breaks into lines by itself: by its
// text and formats, the width and the document's settings alone. A picture
// (sized by its file) or a list (indented by its marker) asks for more.
bool breaksAlone(const QTextBlock &block)
{
    return !block.textList() && !block.text().contains(QChar::ObjectReplacementCharacter);
}

// Lays out in alone the paragraphs of doc as doc's layout would at width on
// device, the paragraphs alone in it.
void layOutAlone(QTextDocument *alone, const QTextDocument *doc, const QVector<QTextBlock> &blocks, qreal width,
                 QPaintDevice *device)
{
    alone->setDefaultFont(doc->defaultFont());
    alone->setDefaultTextOption(doc->defaultTextOption());
    alone->setIndentWidth(doc->indentWidth());
    alone->setUseDesignMetrics(doc->useDesignMetrics());
    alone->setBaseUrl(doc->baseUrl());
    alone->rootFrame()->setFrameFormat(doc->rootFrame()->frameFormat());
    QTextCursor cursor(alone);
    for (int i = 0; i < blocks.size(); ++i) {
        const QTextBlock &block = blocks.at(i);
        if (i == 0) {
            cursor.setBlockFormat(block.blockFormat());
            cursor.setBlockCharFormat(block.charFormat());
        } else {
            cursor.insertBlock(block.blockFormat(), block.charFormat());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it)
            cursor.insertText(it.fragment().text(), it.fragment().charFormat());
    }
    alone->documentLayout()->setPaintDevice(device);
    tallLayout::setWidth(alone, width);
    alone->documentLayout()->documentSize();
}

// The line ends of paragraphs of doc's root frame as the document's layout
// breaks them at width on device, found in a document that holds them
// alone: their lines do not depend on the tables between them, which need
// no layout for this.
QVector<QVector<int>> lineEndsAlone(QTextDocument *doc, const QVector<QTextBlock> &blocks, qreal width,
                                    QPaintDevice *device)
{
    QTextDocument alone;
    layOutAlone(&alone, doc, blocks, width, device);
    QVector<QVector<int>> ends;
    for (QTextBlock block = alone.begin(); block.isValid(); block = block.next())
        ends.append(lineEndsOf(block.layout()));
    return ends;
}

} // namespace

trovHtmX::PrintGeometry trovHtmX::printGeometry(QPrinter *printer, QPainter *painter)
{
    return {painter->device(), printer->pageRect(), printer->fullPage()};
}

void trovHtmX::prepareDoc(QTextDocument *doc, QPrinter *printer, QPainter *painter, int const &columns)
{
    prepareDoc(doc, printGeometry(printer, painter), columns);
}

void trovHtmX::prepareDoc(QTextDocument *doc, const PrintGeometry &geometry, int columns, bool keepGlyphs,
                          double *unlaidWidth)
{
    QPaintDevice *device = geometry.device;
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    const QFont font(QStringLiteral("Times New Roman"), 10);
    if (doc->defaultFont() != font)
        doc->setDefaultFont(font);

    // No layout until every change below is made: the page is one whole
    // layout of the readied document at the width of its column, as the
    // layout of a long supplement takes seconds. (A layout made and then
    // changed is not quite the whole layout: the paragraph after a table
    // loses its line.) A document without a size is not laid out.
    doc->setPageSize(QSizeF(0, 0));
    doc->documentLayout()->setPaintDevice(device);
    equationBaseline::place(doc);

    // Collect first: changing a paragraph replaces the frame's iterators.
    // Paragraphs are held by number, which removing soft hyphens from an
    // earlier paragraph does not shift, unlike positions.
    QList<QTextTable *> tables;
    QList<int> blockNumbers;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(frame))
                tables.append(table);
        } else if (it.currentBlock().isValid()) {
            blockNumbers.append(it.currentBlock().blockNumber());
        }
    }
    {
        QTextCursor edit(doc);
        edit.beginEditBlock();
        for (QTextTable *table : tables)
            prepareTable(table);
        edit.endEditBlock();
    }

    if (geometry.fullPage) {
        QTextFrameFormat rootFormat = doc->rootFrame()->frameFormat();
        rootFormat.setMargin(int(dpiY * 0.7874015748031495));
        doc->rootFrame()->setFrameFormat(rootFormat);
    }
    const QRect page = geometry.pageRect;
    const int pageWidth = page.right() - page.left() + 1;
    // Justified lines break at whole device units.
    const int breakWidth = columns == 2 ? (pageWidth - 200) / 2 : pageWidth;
    longWords::breakInCells(doc, breakWidth);
    // Before the first layout, which a cell of too many lines never ends.
    flowPieces::cutCellsOfManyLines(doc, breakWidth);

    // Indents in points become device units, once: a document printed
    // itself rather than a clone (see printOriginals) is readied again for
    // each print.
    const int indentDpi = doc->property("indentdpi").isValid() ? doc->property("indentdpi").toInt() : 72;
    doc->setProperty("indentdpi", dpiX);
    QVector<int> justified;
    bool alone = !hasFloats(doc);
    for (int number : blockNumbers) {
        QTextBlock block = doc->findBlockByNumber(number);
        if (!block.isValid() || (block.length() <= 1 && block.text().isEmpty()))
            continue;
        QTextBlockFormat format = block.blockFormat();
        if (format.rightMargin() == 100)
            block.setUserState(1);
        if (format.textIndent() > 0 && indentDpi != dpiX) {
            format.setTextIndent(format.textIndent() * dpiX / indentDpi);
            QTextCursor(block).setBlockFormat(format);
        }
        const Qt::Alignment alignment = format.alignment() ? format.alignment() : Qt::AlignLeft;
        if ((alignment & Qt::AlignJustify) && block.text().contains(softHyphen)) {
            justified.append(number);
            alone = alone && breaksAlone(block);
        }
    }
    if (!justified.isEmpty()) {
        QVector<QTextBlock> blocks;
        for (int number : justified)
            blocks.append(doc->findBlockByNumber(number));
        QVector<QVector<int>> lineEnds;
        if (alone) {
            lineEnds = lineEndsAlone(doc, blocks, breakWidth, device);
        } else {
            // Lines that depend on more than their paragraph: the
            // document's own layout, up to the last of them.
            tallLayout::setWidth(doc, breakWidth);
            for (const QTextBlock &block : blocks) {
                doc->documentLayout()->blockBoundingRect(block);
                lineEnds.append(lineEndsOf(block.layout()));
            }
            doc->setPageSize(QSizeF(0, 0));
        }
        for (int i = 0; i < justified.size(); ++i)
            resolveSoftHyphens(doc, doc->findBlockByNumber(justified.at(i)), lineEnds.at(i));
    }

    // The one layout, at the width of the printed column.
    if (geometry.fullPage) {
        QTextFrameFormat rootFormat = doc->rootFrame()->frameFormat();
        rootFormat.setMargin(int(dpiY * 20 / 25.4));
        doc->rootFrame()->setFrameFormat(rootFormat);
    }
    const double width = page.right() - page.left() + 1;
    if (keepGlyphs) {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }
    const double columnWidth = columns == 2 ? (width - 200) / 2 : width;
    if (unlaidWidth) {
        // Its pieces are laid out instead, each as long as the whole would
        // take.
        *unlaidWidth = flowPieces::cutsWhole(doc, columnWidth) ? columnWidth : -1;
        if (*unlaidWidth >= 0) {
            tallLayout::setBreaksAside(doc);
            return;
        }
    }
    tallLayout::setWidth(doc, columnWidth);
}

QString trovHtmX::preformattedCuts(const QTextDocument *doc, QPaintDevice *device, double width)
{
    QVector<QTextBlock> blocks;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().nonBreakableLines() && !block.text().isEmpty())
            blocks.append(block);
    }
    if (blocks.isEmpty())
        return QString();
    // Its lines do not depend on what stands around it; in a table's cell
    // they are held to the width of the page.
    QTextDocument alone;
    layOutAlone(&alone, doc, blocks, width, device);
    int lines = 0;
    qint64 past = 0;
    QString first;
    for (QTextBlock block = alone.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.x() + line.naturalTextWidth() <= width)
                continue;
            const int end = line.textStart() + line.textLength();
            past += end - qBound(line.textStart(), line.xToCursor(width - line.x(), QTextLine::CursorOnCharacter), end);
            if (lines++ == 0)
                first = block.text().mid(line.textStart(), 24).simplified();
        }
    }
    if (lines == 0)
        return QString();
    return QStringLiteral("The print cuts preformatted lines (pre) wider than the page at the page's edge: %1 of them, "
                          "%2 characters past the width of the text, the first beginning \"%3\".")
        .arg(lines)
        .arg(past)
        .arg(first);
}
