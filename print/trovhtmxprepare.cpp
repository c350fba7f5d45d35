// Readies a print document's clone for the paginator: the print HTML marks
// lists, ruled tables and hanging indents with border widths and margins,
// which become properties the paginator reads; soft hyphens at line ends of
// justified text become visible hyphens.
#include "print/trovhtmx.h"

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
    table->setFormat(format);
}

// Soft hyphens at which a justified line breaks are printed as "-"; the
// others are removed so that no printer shows them.
void resolveSoftHyphens(QTextDocument *doc, const QTextBlock &block)
{
    doc->documentLayout()->blockBoundingRect(block); // lays the block out if it is not yet
    QList<int> lineEnds;
    const QTextLayout *layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        lineEnds.append(line.textStart() + line.textLength() - 1);
    }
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

} // namespace

void trovHtmX::prepareDoc(QTextDocument *doc, QPrinter *printer, QPainter *painter, int const &columns)
{
    QPaintDevice *device = painter->device();
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    doc->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 10));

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
    // One edit for all tables: each table's own edit would lay the document
    // out again from that table on, over and over in a long supplement.
    {
        QTextCursor edit(doc);
        edit.beginEditBlock();
        for (QTextTable *table : tables)
            prepareTable(table);
        edit.endEditBlock();
    }

    // Laid out for the page only now: a layout made before the tables'
    // edit would be made again from the first table on.
    doc->documentLayout()->setPaintDevice(device);
    if (printer->fullPage()) {
        QTextFrameFormat rootFormat = doc->rootFrame()->frameFormat();
        rootFormat.setMargin(int(dpiY * 0.7874015748031495));
        doc->rootFrame()->setFrameFormat(rootFormat);
    }
    const QRect page = printer->pageRect();
    const int pageWidth = page.right() - page.left() + 1;
    doc->setTextWidth(columns == 2 ? (pageWidth - 200) / 2 : pageWidth);

    // Indents in points become device units, once: a document printed
    // itself rather than a clone (see printOriginals) is readied again for
    // each print.
    const int indentDpi = doc->property("indentdpi").isValid() ? doc->property("indentdpi").toInt() : 72;
    doc->setProperty("indentdpi", dpiX);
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
        if (alignment & Qt::AlignJustify)
            resolveSoftHyphens(doc, doc->findBlockByNumber(number));
    }
}
