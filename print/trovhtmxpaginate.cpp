// The paginator: it walks the top level of a prepared clone of a print
// document (or of the document itself, in a batch export) and places its
// paragraphs line by line into one or two columns per page, keeping marked
// paragraphs (figures among them) with what follows, and drawing line
// numbers or figure file names in the margin. The text
// document's own pagination is not used: it knows nothing of columns, rules
// or keeping a figure with its caption.
#include "print/trovhtmx.h"

#include "print/countingprinter.h"
#include "print/flowpieces.h"
#include "print/talllayout.h"
#include "print/trovhtmxpagestate.h"
#include "print/trovhtmxcount.h"
#include "print/trovhtmxready.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QRegExp>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <memory>

namespace
{

// Whether the paragraph ends in an image, and the margin label of the image.
bool imageParagraph(const QTextBlock &block, QString *label, bool *figure)
{
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QTextImageFormat image = cursor.charFormat().toImageFormat();
    *figure = false;
    if (!image.isValid() || image.objectType() != QTextFormat::ImageObject)
        return false;
    const QString name = image.name();
    if (name.indexOf(QLatin1String("_tex.png")) > 0) {
        *label = QString(); // an equation
        return true;
    }
    QRegExp figureName(QStringLiteral("^.*(fig\\d+[a-z]?\\.[A-Za-z]+)$"));
    if (figureName.exactMatch(name)) {
        *label = figureName.cap(1);
        *figure = true;
        return true;
    }
    *label = name;
    label->replace(QRegExp(QStringLiteral("^.*scheme1000([a-z]?\\.[A-Za-z]+)$")), QStringLiteral("sch1\\1"));
    return true;
}

bool isImage(const QTextBlock &block)
{
    QString label;
    bool figure = false;
    return imageParagraph(block, &label, &figure);
}

bool isFigure(const QTextBlock &block)
{
    QString label;
    bool figure = false;
    imageParagraph(block, &label, &figure);
    return figure;
}

} // namespace

std::unique_ptr<QTextLayout> trovHtmX::ownLayout(const QTextBlock &block, QPaintDevice *device, double width,
                                                 double laterWidth, double laterX)
{
    auto layout = std::make_unique<QTextLayout>(block.text(), block.charFormat().font(), device);
    QVector<QTextLayout::FormatRange> formats;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        formats.append({fragment.position() - block.position(), fragment.length(), fragment.charFormat()});
    }
    layout->setFormats(formats);
    layout->setTextOption(block.layout()->textOption());
    layout->beginLayout();
    double y = 0;
    for (int i = 0;; ++i) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(i == 0 ? width : laterWidth);
        line.setPosition(QPointF(i == 0 ? 0 : laterX, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

void trovHtmX::drawLineNumber(PageState &state, const QString &label, double baseY, int pointSize)
{
    const CountingPrinter::Pause notText(state.printer);
    QPainter *painter = state.painter;
    painter->save();
    painter->setPen(Qt::gray);
    const QFont font(QStringLiteral("Optima"), pointSize, QFont::Normal, false);
    painter->setFont(font);
    const QFontMetricsF metrics(font, painter->device());
    const double width = metrics.horizontalAdvance(label);
    const int x = state.rightColumn() ? nearestInt(state.C + width + state.M) : nearestInt(-(width + state.M));
    painter->drawText(QPointF(x, nearestInt(baseY + metrics.height())), label);
    painter->restore();
}

// The paragraph path of the move to the next column or page; the table path
// wraps it in a restore and save of the painter.
void trovHtmX::moveOn(PageState &state)
{
    if (state.columns == 2 && state.counter % 2 == 1) {
        state.painter->translate(state.C + 200, 0);
        ++state.counter;
        return;
    }
    if (state.columns == 2)
        state.painter->translate(-(state.C + 200), 0);
    state.printer->newPage();
    if (!state.bannerText.isEmpty())
        printPageBanner(state.painter, state.bannerRect, state.bannerText);
    ++state.counter;
    if (!state.pageFormat.isEmpty())
        printPageRunners(state.counter + state.pageOffset, state.painter, state.headRect, state.columns,
                         state.runningHead, state.pageFormat);
}

namespace
{

struct Measure {
    const trovHtmX::PageState *state;

    // Heights of the lines alone: the margins are added as points.
    double h(const QTextBlock &block) const { return block.layout()->boundingRect().height(); }
    int lines(const QTextBlock &block) const { return block.layout()->lineCount(); }
    double t(const QTextBlock &block) const { return state->P(block.blockFormat().topMargin()); }
    double b(const QTextBlock &block) const { return state->P(block.blockFormat().bottomMargin()); }
    double F(const QTextBlock &block) const { return h(block) + lines(block) * state->G + b(block); }
    double firstLine(const QTextBlock &block) const
    {
        return block.layout()->lineCount() > 0 ? block.layout()->lineAt(0).height() : -1;
    }
    bool kept(const QTextBlock &block) const
    {
        return tallLayout::pageBreaks(block.blockFormat()) == QTextFormat::PageBreak_AlwaysBefore;
    }
};

// The paragraphs and tables of a frame in reading order. A frame that is
// no table (the preprint pane keeps each section in one) prints its own
// paragraphs and tables in its place.
void collectPrintItems(QTextFrame *frame, QVector<PrintItem> *items)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        PrintItem item;
        if (QTextFrame *child = it.currentFrame()) {
            item.table = qobject_cast<QTextTable *>(child);
            if (!item.table) {
                collectPrintItems(child, items);
                continue;
            }
            item.frame = child;
        } else {
            item.block = it.currentBlock();
            if (flowPieces::isEdge(item.block))
                continue;
        }
        items->append(item);
    }
}

// What the log calls a print document, by its type.
QString documentName(const QString &type)
{
    if (type == QLatin1String("art"))
        return QStringLiteral("the paper");
    if (type == QLatin1String("sup"))
        return QStringLiteral("the supporting information");
    if (type == QLatin1String("supx"))
        return QStringLiteral("the data report");
    return QStringLiteral("the printed text");
}

} // namespace

// Whether a kept paragraph must move to the next column or page so that it
// stays with what follows it.
bool trovHtmX::keepMoves(PageState &state, const QTextBlock &B, double blockY)
{
    const Measure m{&state};
    const int next = state.itemIndex + 1;
    if (next >= state.items.size())
        return false;
    const PrintItem &N = state.items.at(next);
    const PrintItem *NN = next + 1 < state.items.size() ? &state.items.at(next + 1) : nullptr;
    const double H = state.H;
    const auto tableSum = [&](QTextTable *table) {
        // The table's own layout: a piece of a long flow has one of its own.
        QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
        // A short table goes whole with its heading (the geometry table of a
        // small structure is a rule row and three rows): split, its last row
        // would stand alone at the top of the next page.
        if (table->rows() <= 4)
            return layout->frameBoundingRect(table).height() + state.M;
        double pad = 0;
        const double r0 = getTableRowGeom(layout, table, 0, pad).height();
        double r1 = 0;
        if (table->rows() >= 2 && r0 < state.P(30))
            r1 = getTableRowGeom(layout, table, 1, pad).height();
        return r0 + r1 + state.M;
    };
    if (N.table)
        return blockY + tableSum(N.table) + m.F(B) >= H;
    if (N.frame)
        return false;
    const QTextBlock &n = N.block;
    const bool bImage = isImage(B);
    const bool nImage = isImage(n);
    const bool nnParagraph = NN && !NN->frame;
    if (isFigure(B)) {
        if (nImage)
            return false;
        double sum = blockY + m.F(B) + m.t(n) + m.h(n) + m.lines(n) * state.G;
        if (nnParagraph)
            sum += m.t(NN->block) + m.h(NN->block) + m.lines(NN->block) * state.G;
        return sum >= H;
    }
    if (bImage && blockY + m.h(B) + m.b(B) + m.t(n) + state.P(24) >= H)
        return true;
    if (m.kept(n) && blockY > 0) {
        if (!NN)
            return false;
        if (NN->table)
            return blockY + tableSum(NN->table) + m.F(B) + m.F(n) + m.t(n) >= H;
        if (NN->frame)
            return false;
        const QTextBlock &nn = NN->block;
        const bool nnImage = isImage(nn);
        if (!bImage && nImage && nnImage)
            return blockY + m.F(B) + m.h(n) + m.b(n) + m.t(n) >= H;
        if (bImage && nImage)
            return false;
        if (bImage && !nImage && !nnImage)
            return blockY + m.h(B) + m.b(B) + m.h(n) + m.lines(n) * state.G + m.b(n) + m.t(n) + m.t(nn) + m.h(nn)
                       + m.lines(nn) * state.G
                   >= H;
        if (m.kept(nn))
            return blockY + m.F(B) + m.F(n) + m.t(n) + m.F(nn) + m.t(nn) + state.P(30) >= H;
        return blockY + state.P(24) + m.F(B) + m.F(n) + m.t(n) + m.t(nn) >= H;
    }
    const double first = m.firstLine(n);
    double rest = first < 0 ? state.P(24) : 2 * first + 2 * state.G;
    // A paragraph of one line (a figure's label under the "Figures"
    // heading) is no room to start on: the text after it needs two lines of
    // its own, and without them the heading stays at the foot with the label.
    if (!nImage && m.lines(n) == 1 && NN && !NN->table && !NN->frame && !isImage(NN->block) &&
        NN->block.length() > 1 && m.lines(NN->block) > 0)
        rest = m.F(n) + m.t(NN->block) + 2 * m.firstLine(NN->block) + 2 * state.G;
    return blockY + m.F(B) + m.t(n) + rest >= H;
}

void trovHtmX::printParagraph(PageState &state, const QTextBlock &block)
{
    if (block.length() <= 1) {
        state.y += state.G;
        return;
    }
    QString label;
    bool figure = false;
    const bool image = imageParagraph(block, &label, &figure);
    if (image)
        state.imageLabel = label;
    if (state.firstItem) {
        if (!state.bannerText.isEmpty())
            printPageBanner(state.painter, state.bannerRect, state.bannerText);
        if (!state.pageFormat.isEmpty())
            printPageRunners(state.counter + state.pageOffset, state.painter, state.headRect, state.columns,
                                    state.runningHead, state.pageFormat);
        state.y = 0;
    }
    const QTextBlockFormat format = block.blockFormat();
    double blockY = state.y + state.P(format.topMargin());
    if (tallLayout::pageBreaks(format) == QTextFormat::PageBreak_AlwaysBefore && keepMoves(state, block, blockY)) {
        moveOn(state);
        blockY = 0;
    }

    std::unique_ptr<QTextLayout> own;
    QTextLayout *layout = block.layout();
    if (block.userState() == 1) {
        // A hanging indent, which the document's layout cannot set.
        own = ownLayout(block, state.painter->device(), state.C, state.C - state.M, state.M);
        layout = own.get();
    }
    const int lineCount = layout->lineCount();
    const bool numberable = state.numbering && !block.text().trimmed().isEmpty();
    const double bottomMargin = state.P(format.bottomMargin());
    CountingPrinter::Placed placed = paperCount::place(block, layout, QPointF());
    for (int i = 0; i < lineCount; ++i) {
        QTextLine line = layout->lineAt(i);
        // Where the line's top stands below the paragraph's: its place in
        // the layout, which spaces lines by the paragraph's line height
        // (more than the lines' own heights added up where a style sheet
        // sets one), and the gaps the print adds between them.
        const double top = line.y() + i * state.G;
        bool breakHere;
        if (image)
            breakHere = lineCount == 1 && line.height() + bottomMargin + blockY >= state.H;
        else if (i == 0 || lineCount == 1)
            breakHere = 2 * layout->lineAt(0).height() + blockY + 2 * state.G >= state.H;
        else
            breakHere = line.height() + top + blockY >= state.H;
        if (breakHere) {
            blockY = -top;
            moveOn(state);
        }
        placed.origin = QPointF(0, blockY + i * state.G);
        placed.line = i;
        {
            const CountingPrinter::From from(state.painter, placed);
            line.draw(state.painter, placed.origin);
        }
        if (numberable && line.textLength() > 0) {
            const QString text = image ? state.imageLabel : QString::number(++state.lineCounter);
            drawLineNumber(state, text, blockY + top, 9);
        }
    }
    state.y = blockY + layout->boundingRect().height() + bottomMargin + lineCount * state.G;
    state.firstItem = false;
}

void trovHtmX::printX(QTextDocument *doc, QPrinter *printer, QPainter *painter, int const &columns,
                      QString const &runningHead, QString const &pageFormat, QString const &bannerText,
                      int *lineNumber, int *pageCounter)
{
    if (!painter->isActive())
        return;
    PageState state;
    state.printer = printer;
    state.painter = painter;
    state.columns = columns == 2 ? 2 : 1;
    state.runningHead = runningHead;
    state.pageFormat = pageFormat;
    state.bannerText = bannerText;
    state.pageOffset = *pageCounter;
    state.dpiX = painter->device()->logicalDpiX();
    state.dpiY = painter->device()->logicalDpiY();
    state.G = state.P(columns == 2 ? 1 : 4);
    state.M = state.P(10);
    state.MX = state.dpiX * 10 / 72.0;

    // Laid out for the page, once (trovhtmxready.cpp): a clone, so that
    // printing leaves the document as it was, unless the dialog prints its
    // documents themselves. Readied here when printdocs did not.
    const Readied *ready = readiedFor(doc, printer, painter);
    QTextDocument *clone = ready->doc;
    const QRect page = printer->pageRect();
    state.W = page.right() - page.left() + 1;
    state.H = page.bottom() - page.top() + 1;
    state.C = state.columns == 2 ? (state.W - 200) / 2 : state.W;
    state.bannerRect = QRectF(page.x(), page.y(), state.W, state.H);
    state.headRect = QRectF(0, 0, state.W, state.H);
    state.doc = clone;
    state.tableRows = &ready->rows;

    // A document too tall for one layout prints its pieces, one flow.
    if (ready->flow.isEmpty())
        collectPrintItems(clone->rootFrame(), &state.items);
    for (QTextDocument *piece : ready->flow)
        collectPrintItems(piece->rootFrame(), &state.items);

    const int passes = printer->collateCopies() ? 1 : printer->copyCount();
    const int firstCounter = printer->pageOrder() == QPrinter::LastPageFirst
                                 ? (ready->flow.isEmpty() ? clone : ready->flow.first())->pageCount()
                                 : 1;
    state.numbering = *lineNumber >= 0;
    // The characters that reach the page of each item of the paper, where
    // the printer counts them, against those the item holds: a shape the
    // layout or the paginator loses text of, or prints twice, is named in
    // the log. The paper's items are those of the document before its flow
    // was cut into pieces.
    auto *counter = dynamic_cast<CountingPrinter *>(printer);
    QVector<paperCount::Item> paper;
    QVector<int> paperIndex;
    if (counter) {
        QVector<PrintItem> whole;
        if (!ready->flow.isEmpty())
            collectPrintItems(clone->rootFrame(), &whole);
        paper = paperCount::itemsOf(ready->flow.isEmpty() ? state.items : whole, state.tableRows);
        paperIndex = paperCount::indexes(state.items, paper, clone);
        counter->clearTallies();
    }
    for (int pass = 0; pass < passes; ++pass) {
        state.counter = firstCounter;
        state.lineCounter = *lineNumber;
        state.firstItem = true;
        state.y = 0;
        for (state.itemIndex = 0; state.itemIndex < state.items.size(); ++state.itemIndex) {
            const PrintItem &item = state.items.at(state.itemIndex);
            if (counter) {
                counter->setCounting(pass == 0);
                counter->countFor(pass == 0 ? paperIndex.at(state.itemIndex) : -1);
            }
            if (item.table)
                printTable(state, item.table);
            else if (!item.frame)
                printParagraph(state, item.block);
            if (counter) {
                counter->setCounting(false);
                counter->countFor(-1);
            }
        }
        if (counter && pass == 0) {
            for (const QString &note : paperCount::notes(paper, *counter, documentName(doc->property("doctype").toString())))
                printNoteOnce(note);
            counter->clearTallies();
        }
        *pageCounter = state.counter;
        if (pass < passes - 1)
            printer->newPage();
    }
    *lineNumber = state.lineCounter;
}
