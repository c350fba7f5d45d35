// Reading the print documents, and readying them for a print, side by side
// on worker threads. A long table is read in pieces (longtablesplit.h), each
// a document of its own; for a print every piece is laid out at the widths
// that the whole table's columns get, which a small table of the rows with
// the widest cells gives, and the paginator prints the rows of all pieces
// as the rows of one table, each where the layout of the whole table puts
// it.
#include "print/trovhtmx.h"

#include "convert/markupbounds.h"
#include "print/flowpieces.h"
#include "print/longtablesplit.h"
#include "print/metricsdevice.h"
#include "print/printdocument.h"
#include "print/printworkers.h"
#include "print/trovhtmxready.h"
#include "print/trovhtmxtablerows.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <deque>

namespace
{

bool hasPictures(const QTextDocument *doc)
{
    for (const QTextFormat &format : doc->allFormats()) {
        if (format.isImageFormat())
            return true;
    }
    return false;
}

// The tables of a frame in reading order, nested ones among them.
void collectTables(QTextFrame *frame, QVector<QTextTable *> *tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables->append(table);
        collectTables(child, tables);
    }
}

QVector<QTextTable *> tablesOf(QTextDocument *doc)
{
    QVector<QTextTable *> tables;
    collectTables(doc->rootFrame(), &tables);
    return tables;
}

// The tables the paginator prints row by row: those of the root frame and
// of frames that are no table, but lists set as tables.
void collectRuledTables(QTextFrame *frame, QVector<QTextTable *> *tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(child);
        if (!table)
            collectRuledTables(child, tables);
        else if (table->property("list").toInt() != 1)
            tables->append(table);
    }
}

// Whether the layout's own draw paints table rather than the paginator
// its cells' lines (a list table's entries, a ruled table's cells of text
// alone).
bool paintedWhole(QTextTable *table)
{
    return table->property("list").toInt() != 1 &&
           trovHtmX::TableRows(table->document()->documentLayout(), table).cells.isEmpty();
}

// Whether two formats are the same but for the object (a table of its own
// document) they belong to.
bool sameFormat(QTextFormat a, QTextFormat b)
{
    a.clearProperty(QTextFormat::ObjectIndex);
    b.clearProperty(QTextFormat::ObjectIndex);
    return a == b;
}

// Whether two cells hold the same paragraphs with the same formats.
bool sameCell(const QTextTableCell &a, const QTextTableCell &b)
{
    if (!sameFormat(a.format(), b.format()))
        return false;
    QTextFrame::iterator i = a.begin();
    QTextFrame::iterator j = b.begin();
    for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
        const QTextBlock first = i.currentBlock();
        const QTextBlock second = j.currentBlock();
        if (i.currentFrame() || j.currentFrame() || first.text() != second.text() ||
            !sameFormat(first.blockFormat(), second.blockFormat()) || !sameFormat(first.charFormat(), second.charFormat()))
            return false;
        QTextBlock::iterator f = first.begin();
        QTextBlock::iterator g = second.begin();
        for (; !f.atEnd() && !g.atEnd(); ++f, ++g) {
            if (f.fragment().text() != g.fragment().text() ||
                !sameFormat(f.fragment().charFormat(), g.fragment().charFormat()))
                return false;
        }
        if (!f.atEnd() || !g.atEnd())
            return false;
    }
    return i.atEnd() && j.atEnd();
}

bool sameRow(QTextTable *a, int rowA, QTextTable *b, int rowB)
{
    if (a->columns() != b->columns())
        return false;
    for (int c = 0; c < a->columns(); ++c) {
        if (!sameCell(a->cellAt(rowA, c), b->cellAt(rowB, c)))
            return false;
    }
    return true;
}

// The least width of a cell (its widest word) and its width on one line,
// as the table layout measures its cells before it gives the columns their
// widths: its paragraphs laid out without a width limit.
void measureCell(QTextDocument *doc, const QTextTableCell &cell, double *least, double *most)
{
    *least = 0;
    *most = 0;
    const double scale = doc->documentLayout()->paintDevice()->logicalDpiY() / double(markupBounds::layoutPixelDpi());
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        const QTextBlockFormat format = block.blockFormat();
        QTextOption option = doc->defaultTextOption();
        option.setTextDirection(block.textDirection());
        option.setTabs(format.tabPositions());
        if (format.hasProperty(QTextFormat::BlockAlignment))
            option.setAlignment(format.alignment());
        if (format.nonBreakableLines())
            option.setWrapMode(QTextOption::ManualWrap);
        QTextLayout *layout = block.layout();
        layout->setTextOption(option);
        const double margins = format.leftMargin() + format.rightMargin() + format.indent() * scale * doc->indentWidth();
        layout->beginLayout();
        for (bool first = true;; first = false) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(1e9 - margins - (first ? format.textIndent() : 0));
        }
        layout->endLayout();
        *least = qMax(*least, layout->minimumWidth() + margins);
        *most = qMax(*most, layout->maximumWidth() + margins);
    }
}

// The two largest values a column's cells have of one measure, and a row
// that has each.
struct Widest {
    double value[2] = {-1, -1};
    int row[2] = {-1, -1};

    void offer(double width, int at)
    {
        if (width == value[0] || width == value[1] || width < value[1])
            return;
        if (width > value[0]) {
            value[1] = value[0];
            row[1] = row[0];
            value[0] = width;
            row[0] = at;
        } else {
            value[1] = width;
            row[1] = at;
        }
    }
};

// The widest cells of each column of a long table, over the pieces
// measured so far.
struct ColumnWidths {
    QVector<Widest> least;
    QVector<Widest> most;

    void measure(QTextDocument *doc, QTextTable *table, int from, int to, int firstRow)
    {
        least.resize(table->columns());
        most.resize(table->columns());
        for (int r = from; r < to; ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                double narrow = 0;
                double wide = 0;
                measureCell(doc, table->cellAt(r, c), &narrow, &wide);
                least[c].offer(narrow, firstRow + r - from);
                most[c].offer(wide, firstRow + r - from);
            }
        }
    }

    void add(const ColumnWidths &other)
    {
        least.resize(qMax(least.size(), other.least.size()));
        most.resize(qMax(most.size(), other.most.size()));
        for (int c = 0; c < other.least.size(); ++c) {
            for (int k = 0; k < 2; ++k) {
                least[c].offer(other.least.at(c).value[k], other.least.at(c).row[k]);
                most[c].offer(other.most.at(c).value[k], other.most.at(c).row[k]);
            }
        }
    }

    // The rows with the widest cells, in their order: a table of them gets
    // the column widths of the whole table, whose layout takes from its
    // cells nothing but each column's largest widths.
    QVector<int> rows() const
    {
        QVector<int> rows;
        for (const QVector<Widest> *widths : {&least, &most}) {
            for (const Widest &widest : *widths) {
                for (int row : widest.row) {
                    if (row >= 0 && !rows.contains(row))
                        rows.append(row);
                }
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

// Every cell's first paragraph where the layout put it and how wide its
// lines are.
QVector<QRectF> cellPlaces(QTextDocument *doc, QTextTable *table)
{
    QVector<QRectF> places;
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextBlock block = doc->findBlock(table->cellAt(r, c).firstPosition());
            const QRectF box = doc->documentLayout()->blockBoundingRect(block);
            const QTextLayout *lines = block.layout();
            places << box << QRectF(lines->position(), QSizeF(lines->lineCount() ? lines->lineAt(0).width() : -1,
                                                              lines->lineCount()));
        }
    }
    return places;
}

// The fixed widths that give table's columns the widths the layout gave
// them; empty when a column has no paragraph to tell.
QVector<QTextLength> fixedWidths(QTextDocument *doc, QTextTable *table)
{
    const double scale = doc->documentLayout()->paintDevice()->logicalDpiY() / double(markupBounds::layoutPixelDpi());
    const QTextTableFormat tableFormat = table->format();
    QVector<QTextLength> widths;
    for (int c = 0; c < table->columns(); ++c) {
        double width = -1;
        for (int r = 0; r < table->rows() && width < 0; ++r) {
            const QTextTableCell cell = table->cellAt(r, c);
            const QTextBlock block = doc->findBlock(cell.firstPosition());
            if (block.layout()->lineCount() == 0)
                continue;
            const QTextBlockFormat format = block.blockFormat();
            const QTextCharFormat cellFormat = cell.format();
            const auto padding = [&](QTextFormat::Property side) {
                return cellFormat.hasProperty(side) ? cellFormat.doubleProperty(side) : tableFormat.cellPadding();
            };
            width = block.layout()->lineAt(0).width() + format.leftMargin() + format.rightMargin() + format.textIndent() +
                    format.indent() * scale * doc->indentWidth() +
                    (padding(QTextFormat::TableCellLeftPadding) + padding(QTextFormat::TableCellRightPadding)) * scale;
        }
        if (width < 0)
            return {};
        // In pixels, in the layout's own steps of 1/64.
        widths.append(QTextLength(QTextLength::FixedLength, qRound(width * 64 / scale) / 64.0));
    }
    return widths;
}

// Lets the cells of doc be measured on device. A document with a size is
// laid out at each change (a format, a new layout): it has none until it is
// readied for its page.
void measureOn(QTextDocument *doc, QPaintDevice *device)
{
    doc->setPageSize(QSizeF(0, 0));
    doc->documentLayout()->setPaintDevice(device);
}

void setWidths(QTextTable *table, const QVector<QTextLength> &widths)
{
    QTextTableFormat format = table->format();
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
}

// Hands a document laid out here to the program's thread. A line keeps the
// font engine it last asked for, and an engine of one thread used on
// another breaks (its font file is opened by the thread that made it): the
// lines forget them here, and the program's thread asks its own.
void finish(QTextDocument *doc)
{
    if (doc->thread() != QCoreApplication::instance()->thread()) {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            QTextLayout *layout = block.layout();
            layout->setFont(layout->font());
        }
    }
    PrintWorkers::handBack(doc);
}

// The document's text, and the pictures it names by a relative name, which
// its clones then carry; its paragraphs and pictures within the print's
// bounds, the lines for the log of what that changed added to *notes.
void readHtml(QTextDocument *doc, const QString &html, QStringList *notes)
{
    doc->setHtml(html);
    if (auto *printed = qobject_cast<printDocument *>(doc))
        printed->readPictures();
    markupBounds::forLayout(doc, notes);
}

// A clone of a print document with the extra formats of its lines.
QTextDocument *cloneOf(QTextDocument *doc)
{
    QTextDocument *clone = doc->clone();
    for (QTextBlock source = doc->begin(), target = clone->begin(); source.isValid() && target.isValid();
         source = source.next(), target = target.next())
        target.layout()->setFormats(source.layout()->formats());
    return clone;
}

} // namespace

// Enough rows that reading and laying out a piece outweighs making its
// document, few enough that the threads share the work of one long table
// evenly.
int trovHtmX::rowsPerPiece = 500;

trovHtmX::Pieces::~Pieces()
{
    for (const QVector<QTextDocument *> &table : qAsConst(docs))
        qDeleteAll(table);
}

trovHtmX::Readied::~Readied()
{
    qDeleteAll(flow);
    if (!clones)
        return;
    delete doc;
    for (const QVector<QTextDocument *> &table : qAsConst(pieces))
        qDeleteAll(table);
}

void trovHtmX::readLater(QTextDocument *doc, const QString &html, const QStringList &notes)
{
    pendingReads.append({doc, html, notes});
}

void trovHtmX::addBoundedNote(const QString &line)
{
    if (boundedNotes.contains(line))
        return;
    boundedNotes.append(line);
    if (notesHandedOn)
        emit boundedNote(line);
}

void trovHtmX::readDocuments(const QList<QTextDocument *> &docs)
{
    QList<PendingRead> reads;
    for (int i = 0; i < pendingReads.size();) {
        if (docs.contains(pendingReads.at(i).doc))
            reads.append(pendingReads.takeAt(i));
        else
            ++i;
    }
    if (reads.isEmpty())
        return;
    for (const PendingRead &read : qAsConst(reads)) {
        for (const QString &line : read.notes)
            addBoundedNote(line);
    }
    QVector<PrintWorkers::Task> tasks;
    // The notes of each task, in their order: the log's lines come in the
    // same order however the threads share the tasks.
    std::deque<QStringList> readNotes;
    const auto readTask = [&tasks, &readNotes](QTextDocument *doc, std::function<QString()> text, int size,
                                               bool pictures) {
        PrintWorkers::release(doc);
        readNotes.emplace_back();
        QStringList *notes = &readNotes.back();
        tasks.append({[doc, text, notes] {
                          PrintWorkers::take(doc);
                          readHtml(doc, text(), notes);
                          // Made on first use: here, not by the thread
                          // that clones the document.
                          doc->rootFrame();
                          PrintWorkers::handBack(doc);
                      },
                      pictures, size});
    };
    for (const PendingRead &read : qAsConst(reads)) {
        const bool pictures = read.html.contains(QLatin1String("<img"), Qt::CaseInsensitive);
        auto cut = std::make_shared<Pieces>();
        cut->html = read.html;
        if (rowsPerPiece > 0)
            cut->split = LongTableSplit::cut(read.html, read.doc->defaultStyleSheet(), rowsPerPiece);
        if (cut->split.isEmpty()) {
            const QString html = read.html;
            readTask(read.doc, [html] { return html; }, html.size(), pictures);
            continue;
        }
        const QString mainText = cut->split.mainText;
        readTask(read.doc, [mainText] { return mainText; }, mainText.size(), pictures);
        cut->docs.resize(cut->split.tables.size());
        for (int t = 0; t < cut->split.tables.size(); ++t) {
            const LongTableSplit::Table &table = cut->split.tables.at(t);
            for (int k = 0; k < table.cuts.size(); ++k) {
                QTextDocument *piece = newDocument();
                piece->setDefaultStyleSheet(read.doc->defaultStyleSheet());
                cut->docs[t].append(piece);
                // The piece's text is made where it is read: all at once they
                // would be the whole text again.
                const LongTableSplit *split = &cut->split;
                const QString *html = &cut->html;
                readTask(piece, [split, html, t, k] { return split->pieceText(*html, t, k); },
                         table.rowStarts.at(table.pieceEnd(k)) - table.rowStarts.at(table.cuts.at(k)), false);
            }
        }
        pieces.insert(read.doc, cut);
    }
    workers->run(tasks);
    for (const QStringList &notes : readNotes) {
        for (const QString &line : notes)
            addBoundedNote(line);
    }

    for (const PendingRead &read : qAsConst(reads)) {
        const std::shared_ptr<Pieces> cut = pieces.value(read.doc);
        if (cut && !readAlike(read.doc, *cut)) {
            pieces.remove(read.doc);
            QStringList notes;
            readHtml(read.doc, read.html, &notes);
            for (const QString &line : qAsConst(notes))
                addBoundedNote(line);
        }
        dropRepeatedHead(read.doc);
    }
}

// Whether the pieces read as the rows of the whole table read: each piece's
// first row as the row before it in the piece before, and the last row of
// the main text's table (the table's own last row) as the last piece's.
bool trovHtmX::readAlike(QTextDocument *doc, const Pieces &cut)
{
    const QVector<QTextTable *> tables = tablesOf(doc);
    for (int t = 0; t < cut.split.tables.size(); ++t) {
        const LongTableSplit::Table &table = cut.split.tables.at(t);
        QTextTable *main = tables.value(table.tableIndex);
        if (!main || main->rows() != table.cuts.first() + 1)
            return false;
        const int columns = main->columns();
        QTextTable *previous = main;
        int previousRow = main->rows() - 2;
        for (int k = 0; k < table.cuts.size(); ++k) {
            QTextTable *piece = tablesOf(cut.docs.at(t).at(k)).value(0);
            if (!piece || piece->rows() != table.pieceEnd(k) - table.cuts.at(k) + 1 || piece->columns() != columns ||
                !sameRow(previous, previousRow, piece, 0))
                return false;
            previous = piece;
            previousRow = piece->rows() - 1;
        }
        if (!sameRow(main, main->rows() - 1, previous, previousRow))
            return false;
    }
    return true;
}

void trovHtmX::wholeAgain(QTextDocument *doc)
{
    const std::shared_ptr<Pieces> cut = pieces.take(doc);
    readiedDocs.remove(doc);
    if (cut) {
        QStringList notes;
        readHtml(doc, cut->html, &notes);
        for (const QString &line : qAsConst(notes))
            addBoundedNote(line);
        dropRepeatedHead(doc);
    }
}

QString trovHtmX::readiedKey(const PrintGeometry &geometry, int columns)
{
    const QRect &page = geometry.pageRect;
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(geometry.device->logicalDpiX())
        .arg(geometry.device->logicalDpiY())
        .arg(page.x())
        .arg(page.y())
        .arg(page.width())
        .arg(page.height())
        .arg(geometry.fullPage)
        .arg(columns);
}

void trovHtmX::readyDocs(const QList<QTextDocument *> &docs, QPrinter *printer, QPainter *painter)
{
    readDocuments(docs);
    const PrintGeometry own = printGeometry(printer, painter);
    // Other threads lay out against a copy of the printer's metrics.
    MetricsDevice metrics(*painter->device());
    const PrintGeometry other{&metrics, own.pageRect, own.fullPage};

    // What one document and its pieces need for this print.
    struct Job {
        QTextDocument *source = nullptr;
        std::shared_ptr<Readied> ready;
        std::shared_ptr<Pieces> cut;
        int columns = 1;
        bool pictures = false;
        // Per piece of each long table (the first: the document itself), its
        // widest cells and its measured tables.
        QVector<QVector<ColumnWidths>> widths;
        QVector<QHash<QTextTable *, TableRows>> rows;
        QVector<QVector<QTextLength>> fixed;
        // Per document laid out with its long tables' pieces: whether it
        // is too tall for one layout (flowpieces.h), which they then are
        // not laid out in.
        QVector<char> tooTall;
    };
    QVector<Job> jobs;
    for (QTextDocument *doc : docs) {
        if (!doc)
            continue;
        Job job;
        job.source = doc;
        job.columns = doc->property("pagecols").toInt() == 2 ? 2 : 1;
        const QString key = readiedKey(own, job.columns);
        const std::shared_ptr<Readied> earlier = readiedDocs.value(doc);
        // Readied before for this printer, itself or as a clone: printed
        // again as it is, not laid out anew for each file or preview.
        if (earlier && earlier->key == key)
            continue;
        job.ready = std::make_shared<Readied>();
        job.ready->key = key;
        job.ready->clones = !printOriginals;
        job.cut = pieces.value(doc);
        job.pictures = hasPictures(doc);
        // The root frame is made on first use, by the document's own thread.
        doc->rootFrame();
        jobs.append(job);
    }
    if (jobs.isEmpty())
        return;

    const auto geometryFor = [&](bool ownThread) { return ownThread ? own : other; };
    // The documents a job works on, the first its own; -1: the pieces of
    // table t, piece k.
    const auto target = [](Job &job, int t, int k) -> QTextDocument *& {
        return t < 0 ? job.ready->doc : job.ready->pieces[t][k];
    };
    const auto sourceOf = [](const Job &job, int t, int k) {
        return t < 0 ? job.source : job.cut->docs.at(t).at(k);
    };
    // Takes the document to work on: the source itself, or a clone of it.
    const auto begin = [this](QTextDocument *source, QTextDocument **doc) {
        if (printOriginals) {
            PrintWorkers::take(source);
            *doc = source;
        } else {
            *doc = cloneOf(source);
        }
    };
    // flow, where given, receives the pieces of a document too tall for
    // one layout, laid out in its place; tooTall, where given, whether it
    // is, which then is not laid out.
    const auto layOut = [this](QTextDocument *doc, const PrintGeometry &geometry, int columns,
                               QHash<QTextTable *, TableRows> *rows, QVector<QTextDocument *> *flow = nullptr,
                               char *tooTall = nullptr) {
        double unlaidWidth = -1;
        prepareDoc(doc, geometry, columns, true, flow && !tooTall ? &unlaidWidth : nullptr);
        if (tooTall && (*tooTall = flowPieces::needed(doc, paintedWhole)))
            return;
        QVector<QTextDocument *> laidOut{doc};
        if (flow) {
            *flow = flowPieces::split(doc, paintedWhole, unlaidWidth);
            if (!flow->isEmpty())
                laidOut = *flow;
        }
        for (QTextDocument *each : qAsConst(laidOut)) {
            each->documentLayout()->documentSize(); // lays the whole document out, once
            QVector<QTextTable *> tables;
            collectRuledTables(each->rootFrame(), &tables);
            for (QTextTable *table : qAsConst(tables))
                rows->insert(table, TableRows(each->documentLayout(), table));
        }
    };

    // First round: documents without long tables are readied whole; those
    // with them are measured.
    QVector<PrintWorkers::Task> tasks;
    for (Job &job : jobs) {
        const bool ownThread = job.pictures;
        const PrintGeometry geometry = geometryFor(ownThread);
        if (printOriginals)
            PrintWorkers::release(job.source);
        if (!job.cut) {
            job.rows.resize(1);
            tasks.append({[&job, geometry, begin, layOut] {
                              begin(job.source, &job.ready->doc);
                              layOut(job.ready->doc, geometry, job.columns, &job.rows[0], &job.ready->flow);
                              finish(job.ready->doc);
                              for (QTextDocument *piece : qAsConst(job.ready->flow))
                                  finish(piece);
                          },
                          ownThread, job.source->characterCount()});
            continue;
        }
        const int tables = job.cut->split.tables.size();
        job.ready->pieces.resize(tables);
        job.widths.resize(tables);
        job.fixed.resize(tables);
        int segments = 1;
        for (int t = 0; t < tables; ++t) {
            const int count = job.cut->docs.at(t).size();
            job.ready->pieces[t].resize(count);
            job.widths[t].resize(count + 1);
            segments += count;
            for (QTextDocument *piece : job.cut->docs.at(t)) {
                if (printOriginals)
                    PrintWorkers::release(piece);
            }
        }
        job.rows.resize(segments);
        tasks.append({[&job, geometry, begin] {
                          begin(job.source, &job.ready->doc);
                          QTextDocument *doc = job.ready->doc;
                          measureOn(doc, geometry.device);
                          const QVector<QTextTable *> all = tablesOf(doc);
                          for (int t = 0; t < job.cut->split.tables.size(); ++t) {
                              QTextTable *table = all.at(job.cut->split.tables.at(t).tableIndex);
                              // Its last row is the last piece's.
                              job.widths[t][0].measure(doc, table, 0, table->rows() - 1, 0);
                          }
                          finish(doc);
                      },
                      ownThread, job.source->characterCount()});
        for (int t = 0; t < tables; ++t) {
            const LongTableSplit::Table &table = job.cut->split.tables.at(t);
            for (int k = 0; k < table.cuts.size(); ++k) {
                tasks.append({[&job, &table, t, k, begin, sourceOf, target, other] {
                                  QTextDocument *&doc = target(job, t, k);
                                  begin(sourceOf(job, t, k), &doc);
                                  measureOn(doc, other.device);
                                  QTextTable *piece = tablesOf(doc).first();
                                  job.widths[t][k + 1].measure(doc, piece, 1, piece->rows(), table.cuts.at(k));
                                  finish(doc);
                              },
                              false, sourceOf(job, t, k)->characterCount()});
            }
        }
    }
    workers->run(tasks);
    tasks.clear();

    // The widths of each long table's columns, from a table of its rows with
    // the widest cells, laid out here; checked by laying out that table
    // again at these widths.
    QVector<Job *> failed;
    for (Job &job : jobs) {
        if (!job.cut)
            continue;
        for (int t = 0; t < job.cut->split.tables.size() && !failed.contains(&job); ++t) {
            ColumnWidths widths;
            for (const ColumnWidths &piece : qAsConst(job.widths.at(t)))
                widths.add(piece);
            const QString probe = job.cut->split.rowsText(job.cut->html, t, widths.rows());
            const auto layOutProbe = [&](const QVector<QTextLength> &fixed) {
                auto doc = std::unique_ptr<QTextDocument>(newDocument());
                doc->setDefaultStyleSheet(job.source->defaultStyleSheet());
                doc->setHtml(probe);
                // As its rows are read in their pieces.
                markupBounds::forLayout(doc.get(), nullptr);
                QTextTable *table = tablesOf(doc.get()).value(0);
                if (table && !fixed.isEmpty())
                    setWidths(table, fixed);
                prepareDoc(doc.get(), own, job.columns);
                doc->documentLayout()->documentSize();
                return doc;
            };
            const std::unique_ptr<QTextDocument> natural = layOutProbe({});
            QTextTable *table = tablesOf(natural.get()).value(0);
            job.fixed[t] = table && table->rows() == widths.rows().size() ? fixedWidths(natural.get(), table)
                                                                           : QVector<QTextLength>();
            bool same = !job.fixed.at(t).isEmpty();
            if (same) {
                const std::unique_ptr<QTextDocument> fixed = layOutProbe(job.fixed.at(t));
                same = cellPlaces(fixed.get(), tablesOf(fixed.get()).value(0)) == cellPlaces(natural.get(), table);
            }
            if (!same)
                failed.append(&job);
        }
    }

    // Second round: the documents with long tables and their pieces, laid
    // out at those widths.
    for (Job &job : jobs) {
        if (!job.cut || failed.contains(&job))
            continue;
        const bool ownThread = job.pictures;
        const PrintGeometry geometry = geometryFor(ownThread);
        for (QTextDocument *doc : {job.ready->doc}) {
            PrintWorkers::release(doc);
        }
        job.tooTall.fill(0, job.rows.size());
        tasks.append({[&job, geometry, layOut] {
                          QTextDocument *doc = job.ready->doc;
                          PrintWorkers::take(doc);
                          const QVector<QTextTable *> all = tablesOf(doc);
                          for (int t = 0; t < job.fixed.size(); ++t)
                              setWidths(all.at(job.cut->split.tables.at(t).tableIndex), job.fixed.at(t));
                          layOut(doc, geometry, job.columns, &job.rows[0], nullptr, &job.tooTall[0]);
                          finish(doc);
                      },
                      ownThread, job.source->characterCount()});
        int segment = 1;
        for (int t = 0; t < job.fixed.size(); ++t) {
            for (int k = 0; k < job.ready->pieces.at(t).size(); ++k, ++segment) {
                QTextDocument *doc = job.ready->pieces.at(t).at(k);
                PrintWorkers::release(doc);
                tasks.append({[&job, doc, t, segment, other, layOut] {
                                  PrintWorkers::take(doc);
                                  setWidths(tablesOf(doc).first(), job.fixed.at(t));
                                  layOut(doc, other, job.columns, &job.rows[segment], nullptr, &job.tooTall[segment]);
                                  finish(doc);
                              },
                              false, doc->characterCount()});
            }
        }
    }
    workers->run(tasks);

    // Each long table's rows, over all its pieces.
    for (Job &job : jobs) {
        // Too tall for the layout even in these pieces: read whole, laid
        // out in pieces of the flow.
        if (job.tooTall.contains(1) && !failed.contains(&job))
            failed.append(&job);
        if (failed.contains(&job)) {
            // Laid out at other widths than the whole table's: printed as
            // one document, read again whole.
            wholeAgain(job.source);
            continue;
        }
        Readied &ready = *job.ready;
        ready.rows = job.rows.value(0);
        bool joined = true;
        int segment = 1;
        for (int t = 0; job.cut && t < job.cut->split.tables.size(); ++t) {
            QTextTable *table = tablesOf(ready.doc).at(job.cut->split.tables.at(t).tableIndex);
            TableRows &whole = ready.rows[table];
            // The table's last row, which the main text keeps to end the
            // table as the whole text does, is printed from the last piece.
            whole.dropLastRow();
            for (int k = 0; k < ready.pieces.at(t).size(); ++k, ++segment) {
                QTextTable *piece = tablesOf(ready.pieces.at(t).at(k)).first();
                joined = joined && whole.append(job.rows.at(segment).value(piece));
            }
        }
        // The pages are painted on the printer: so the layouts measure on it.
        for (QTextDocument *doc : {ready.doc})
            doc->documentLayout()->setPaintDevice(painter->device());
        for (QTextDocument *doc : qAsConst(ready.flow))
            doc->documentLayout()->setPaintDevice(painter->device());
        for (const QVector<QTextDocument *> &table : qAsConst(ready.pieces)) {
            for (QTextDocument *doc : table)
                doc->documentLayout()->setPaintDevice(painter->device());
        }
        if (!joined) {
            failed.append(&job);
            wholeAgain(job.source);
            continue;
        }
        readiedDocs.insert(job.source, job.ready);
    }
    // Those read again whole are readied as any other document.
    QList<QTextDocument *> again;
    for (Job *job : qAsConst(failed))
        again.append(job->source);
    if (!again.isEmpty())
        readyDocs(again, printer, painter);
}

const trovHtmX::Readied *trovHtmX::readiedFor(QTextDocument *doc, QPrinter *printer, QPainter *painter)
{
    const std::shared_ptr<Readied> ready = readiedDocs.value(doc);
    const int columns = doc->property("pagecols").toInt() == 2 ? 2 : 1;
    if (!ready || ready->key != readiedKey(printGeometry(printer, painter), columns))
        readyDocs({doc}, printer, painter);
    return readiedDocs.value(doc).get();
}
