#include "app/geometryslices.h"

#include "app/slicecolumns.h"
#include "app/tablerows.h"
#include "app/waitcursor.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScopedPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include <limits>

namespace
{

const QLatin1String tableOpen("<table");
const QLatin1String tableClose("</table>");
const QLatin1String rowOpen("<tr");

// The time one step of filling may take before the window handles its
// input again.
const int stepMilliseconds = 15;
const int slicesWhenCompleting = 16;
// How often a held timer looks whether it may go on.
const int heldMilliseconds = 50;

// Marks the thin block between two tables of one run.
const int seamProperty = QTextFormat::UserProperty + 0x6951;

geometrySlices::piece otherPiece(const QString &html)
{
    geometrySlices::piece part;
    part.html = html;
    part.tables = html.count(tableOpen, Qt::CaseInsensitive);
    return part;
}

} // namespace

geometrySlices::geometrySlices(QTextDocument *document, bool *insertGuard, QObject *parent)
    : QObject(parent), document(document), guard(insertGuard), timer(new QTimer(this)), looker(new QTimer(this))
{
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, this, &geometrySlices::fillStep);
    looker->setSingleShot(true);
    looker->setInterval(0);
    connect(looker, &QTimer::timeout, this, &geometrySlices::startFilling);
    // The layout follows a change only after its signal: the look waits.
    connect(document, &QTextDocument::contentsChange, this, &geometrySlices::lookSoon);
}

void geometrySlices::watch(QTextEdit *pane)
{
    if (view) {
        disconnect(view->verticalScrollBar(), nullptr, this, nullptr);
        view->viewport()->removeEventFilter(this);
    }
    view = pane;
    if (!pane)
        return;
    connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this, &geometrySlices::lookSoon);
    pane->viewport()->installEventFilter(this);
    lookSoon();
}

bool geometrySlices::eventFilter(QObject *watched, QEvent *event)
{
    if (view && watched == view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        lookSoon();
    return QObject::eventFilter(watched, event);
}

QList<geometrySlices::piece> geometrySlices::split(const QString &html, bool waiting)
{
    QList<piece> pieces;
    int position = 0;
    int otherStart = 0; // where the text since the last run begins
    // One pass from tag to tag: a table of thousands of rows is read once,
    // not once for its end, once for a table inside it and once for its
    // rows. The tags are told in any letter case.
    const QStringView text(html);
    const auto tagAt = [&text](int at, QLatin1String tag) { return sliceColumns::startsAt(text, at, tag); };
    const auto nextTag = [&text](int from) {
        return from < text.size() ? int(text.indexOf(QLatin1Char('<'), from)) : -1;
    };
    for (;;) {
        int open = nextTag(position);
        while (open >= 0 && !tagAt(open, tableOpen))
            open = nextTag(open + 1);
        const int openEnd = open < 0 ? -1 : int(text.indexOf(QLatin1Char('>'), open));
        if (openEnd < 0)
            break;
        QList<int> rows;
        int inner = -1;
        int close = -1;
        for (int at = nextTag(openEnd); at >= 0 && close < 0; at = nextTag(at + 1)) {
            if (tagAt(at, tableClose))
                close = at;
            else if (tagAt(at, tableOpen))
                inner = inner < 0 ? at : inner;
            else if (tagAt(at, rowOpen))
                rows.append(at);
        }
        if (close < 0)
            break;
        if (inner >= 0) // a table inside a table: no cut is safe
            return {otherPiece(html)};
        position = close + tableClose.size();
        if (rows.size() <= splitAbove)
            continue;
        // Every run has a piece of other text before it, empty or not, so
        // that the first table of a run is always the one after such a piece.
        pieces.append(otherPiece(html.mid(otherStart, open - otherStart)));
        const QString opening = html.mid(open, openEnd + 1 - open);
        const QString closing = html.mid(close, tableClose.size());
        const int perTable = rows.size() > longAbove ? longRowsPerTable : rowsPerTable;
        for (int first = 0; first < rows.size(); first += perTable) {
            const int start = first == 0 ? openEnd + 1 : rows.at(first);
            const int end = first + perTable < rows.size() ? rows.at(first + perTable) : close;
            piece slice;
            slice.html = opening + html.midRef(start, end - start) + closing;
            if (waiting) {
                // The conversion leaves room for three bytes a character.
                slice.raw = slice.html.toUtf8();
                slice.raw.squeeze();
                slice.html.clear();
            }
            slice.tables = 1;
            slice.slice = true;
            slice.rows = qMin(perTable, rows.size() - first);
            if (first == 0) {
                slice.tableFrom = open;
                slice.tableLength = position - open;
            }
            pieces.append(slice);
        }
        otherStart = position;
    }
    if (pieces.isEmpty())
        return {otherPiece(html)};
    pieces.append(otherPiece(html.mid(otherStart)));
    return pieces;
}

bool geometrySlices::holds(QTextFrame *frame) const
{
    for (const record &entry : records) {
        if (entry.frame && entry.frame == frame)
            return true;
    }
    return false;
}

bool geometrySlices::pending() const
{
    // A look queued when nothing waits any more has nothing to find.
    return timer->isActive() || (looker->isActive() && anyWaiting());
}

void geometrySlices::forgetAll()
{
    records.clear();
    looker->stop();
    if (timer->isActive()) {
        timer->stop();
        emit filling(false);
    }
}

QTextFrame *geometrySlices::firstOfRun(QTextFrame *table)
{
    QTextFrame *parent = table ? table->parentFrame() : nullptr;
    if (!parent)
        return table;
    const QList<QTextFrame *> children = parent->childFrames();
    for (int index = children.indexOf(table); index > 0; --index) {
        const QTextBlock seam = table->document()->findBlock(table->firstPosition() - 1);
        if (!seam.blockFormat().boolProperty(seamProperty) ||
            children.at(index - 1)->lastPosition() + 1 != seam.position())
            break;
        table = children.at(index - 1);
    }
    return table;
}

void geometrySlices::repoint(QTextFrame *from, QTextFrame *to)
{
    for (int index = records.size() - 1; index >= 0; --index) {
        if (records.at(index).frame != from)
            continue;
        if (to)
            records[index].frame = to;
        else
            records.removeAt(index);
    }
}

void geometrySlices::dropDeleted()
{
    for (int index = records.size() - 1; index >= 0; --index) {
        if (!records.at(index).frame || records.at(index).frame->document() != document)
            records.removeAt(index);
    }
}

bool geometrySlices::write(QTextFrame *frame, const QString &html, bool *rewritten)
{
    if (rewritten)
        *rewritten = false;
    dropDeleted();
    int at = -1;
    for (int index = 0; index < records.size(); ++index) {
        if (records.at(index).frame == frame)
            at = index;
    }
    QList<piece> pieces = split(html);
    if (pieces.size() == 1) {
        if (at >= 0)
            records.removeAt(at);
        return false;
    }
    const QList<piece> cut = pieces;
    fixColumns(pieces, html, converter(), at >= 0 ? records.at(at).pieces : QList<piece>());
    if (at >= 0) {
        record &entry = records[at];
        // The same runs of the same length and the same text around them:
        // only the tables whose rows differ are written again.
        bool same = entry.pieces.size() == pieces.size();
        for (int index = 0; same && index < pieces.size(); ++index)
            same = entry.pieces.at(index).slice == pieces.at(index).slice &&
                   (pieces.at(index).slice || made(entry, index) == pieces.at(index).html);
        // One edit: the tables changed in place are laid out once.
        QTextCursor edit(document);
        edit.beginEditBlock();
        int stale = 0;
        for (int index = 0; same && index < pieces.size(); ++index) {
            piece &old = entry.pieces[index];
            const QStringList oldWidths = old.widths();
            old.columnWidths = pieces.at(index).columnWidths;
            old.widthShares = pieces.at(index).widthShares;
            // A table still waiting takes the new text unread.
            if (!old.written) {
                old.html = pieces.at(index).html;
                old.raw.clear();
                continue;
            }
            if (old.html == pieces.at(index).html)
                continue;
            // A table whose text stays and whose columns grew takes the new
            // widths below.
            if (!oldWidths.isEmpty() && sliceColumns::withWidths(cut.at(index).html, oldWidths) == old.html) {
                old.html = pieces.at(index).html;
                old.stale = true;
                ++stale;
                continue;
            }
            // The rows that changed are written into the table in place: a
            // table written anew is laid out twice, once for the table and
            // once for its seams.
            same = rewriteSlice(entry, index, old.html, pieces.at(index).html, oldWidths != old.widths()) ||
                   replaceSlice(entry, index, pieces.at(index).html);
        }
        // A few such tables take them at once, in the same edit; those of a
        // long run follow on the event loop: giving the tables of a run of
        // thousands of rows their widths at once takes seconds, while a key
        // typed into one of them widened the run.
        for (int index = 0; same && stale <= widenedAtOnce && index < pieces.size(); ++index) {
            if (entry.pieces.at(index).stale)
                same = rewriteSlice(entry, index, QString(), entry.pieces.at(index).html, true) ||
                       replaceSlice(entry, index, entry.pieces.at(index).html);
        }
        edit.endEditBlock();
        if (same) {
            startFilling();
            return true;
        }
        records.removeAt(at);
    }
    if (rewritten)
        *rewritten = true;
    writeNew(frame, pieces, converter(), at);
    return true;
}

bool geometrySlices::writeRaw(QTextFrame *frame, const QString &before, const QString &raw, const QString &after,
                              const converter &convert)
{
    dropDeleted();
    if (!frame || holds(frame))
        return false;
    // The whole text is made HTML with the blanks at its ends trimmed; a
    // piece would lose its own at a cut.
    const QString text = raw.trimmed();
    const QList<piece> cut = split(text, true);
    if (cut.size() == 1)
        return false;
    for (int index = 0; index < cut.size(); ++index) {
        const QString &text = cut.at(index).html;
        if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
            return false;
    }
    QList<piece> pieces;
    pieces.reserve(cut.size());
    for (int index = 0; index < cut.size(); ++index) {
        piece part = cut.at(index);
        if (!part.slice) {
            // The text between runs is written at once; the first and the
            // last piece are never slices.
            QString html = part.html.isEmpty() ? QString() : convert(part.html);
            if (index == 0)
                html.prepend(before);
            if (index == cut.size() - 1)
                html.append(after);
            part = otherPiece(html);
        }
        pieces.append(part);
    }
    fixColumns(pieces, text, convert);
    writeNew(frame, pieces, convert, -1);
    return true;
}

void geometrySlices::writeNew(QTextFrame *frame, const QList<piece> &pieces, const converter &convert, int at)
{
    record entry;
    entry.frame = frame;
    entry.pieces = pieces;
    entry.convert = convert;
    // A frame written again keeps its place in the order of filling.
    if (at < 0 || at > records.size())
        at = records.size();
    records.insert(at, entry);
    if (!writeWhole(records[at]))
        records.removeAt(at);
    startFilling();
}

const QString &geometrySlices::made(record &entry, int index)
{
    piece &part = entry.pieces[index];
    if (!part.raw.isEmpty()) {
        part.html = sliceColumns::withWidths(entry.convert(QString::fromUtf8(part.raw)), part.widths());
        part.raw.clear();
    }
    return part.html;
}

void geometrySlices::fixColumns(QList<piece> &pieces, const QString &text, const converter &convert,
                                const QList<piece> &before) const
{
    for (int first = 0; first < pieces.size(); ++first) {
        if (!pieces.at(first).slice)
            continue;
        int last = first;
        while (last + 1 < pieces.size() && pieces.at(last + 1).slice)
            ++last;
        // The run's slices hold the table's rows, each slice in the table's
        // start tag: the whole table reads as they do, without a copy of
        // each slice.
        const QStringView table = QStringView(text).mid(pieces.at(first).tableFrom, pieces.at(first).tableLength);
        const bool widths = sliceColumns::carriesWidths(table);
        QString measuring = widths ? QString() : sliceColumns::measuringTable(table);
        if (convert && !measuring.isEmpty())
            measuring = convert(measuring);
        // Cells the text takes widths from when made HTML keep them too.
        bool shares = false;
        QVector<qreal> measured = widths || sliceColumns::carriesWidths(measuring)
                                      ? QVector<qreal>()
                                      : sliceColumns::measure(measuring, document, &shares);
        // The run stood at the same place when the frame was written before.
        if (!measured.isEmpty() && first < before.size() && before.at(first).slice &&
            !before.at(first).columnWidths.isEmpty())
            measured = sliceColumns::keptOrWidened(before.at(first).columnWidths, measured);
        const QStringList columns = sliceColumns::attributes(measured, shares);
        for (int index = first; index <= last && !columns.isEmpty(); ++index) {
            piece &part = pieces[index];
            part.columnWidths = measured;
            part.widthShares = shares;
            if (part.raw.isEmpty())
                part.html = sliceColumns::withWidths(part.html, columns);
        }
        first = last;
    }
}

bool geometrySlices::writeWhole(record &entry)
{
    QString html;
    bool sync = true;
    int tables = 0;
    for (int index = 0; index < entry.pieces.size(); ++index) {
        piece &part = entry.pieces[index];
        // The first table of a run is written now, the others wait.
        part.written = !part.slice || sync;
        sync = !part.slice;
        if (part.written) {
            html += made(entry, index);
            tables += part.tables;
        }
    }
    insertAt(entry.frame->firstPosition(), entry.frame->lastPosition(), html);
    if (entry.frame->childFrames().size() == tables)
        return true;
    // The HTML made tables of its own (a nested one the count missed): the
    // whole text at once, as any frame is written.
    writeAll(entry);
    return false;
}

void geometrySlices::writeAll(record &entry)
{
    QString html;
    for (int index = 0; index < entry.pieces.size(); ++index) {
        html += made(entry, index);
        entry.pieces[index].written = true;
        entry.pieces[index].stale = false;
    }
    insertAt(entry.frame->firstPosition(), entry.frame->lastPosition(), html);
}

QTextFrame *geometrySlices::tableOf(const record &entry, int index) const
{
    int before = 0;
    int total = 0;
    for (int at = 0; at < entry.pieces.size(); ++at) {
        const piece &part = entry.pieces.at(at);
        if (!part.written)
            continue;
        if (at < index)
            before += part.tables;
        total += part.tables;
    }
    const QList<QTextFrame *> children = entry.frame->childFrames();
    // An edit of the preprint that took a table away leaves nothing to count on.
    if (children.size() != total || !entry.pieces.at(index).written || entry.pieces.at(index).tables != 1)
        return nullptr;
    return children.at(before);
}

bool geometrySlices::replaceSlice(record &entry, int index, const QString &html)
{
    QTextFrame *table = tableOf(entry, index);
    if (!table)
        return false;
    insertAt(table->firstPosition() - 1, table->lastPosition() + 1, html);
    entry.pieces[index].html = html;
    entry.pieces[index].stale = false;
    table = tableOf(entry, index);
    if (!table)
        return false;
    // The seams on either side keep their thin form.
    QVector<QTextFrame *> before;
    if (index > 0 && entry.pieces.at(index - 1).slice) {
        if (QTextFrame *previous = tableOf(entry, index - 1))
            before.append(previous);
    }
    if (index + 1 < entry.pieces.size() && entry.pieces.at(index + 1).slice && entry.pieces.at(index + 1).written)
        before.append(table);
    tightenSeamsAfter(before);
    return true;
}

bool geometrySlices::rewriteSlice(record &entry, int index, const QString &wasHtml, const QString &html,
                                  bool widthsChanged)
{
    auto *table = qobject_cast<QTextTable *>(tableOf(entry, index));
    if (!table)
        return false;
    const QScopedValueRollback<bool> raised(*guard, true);
    QTextCursor edit(document);
    edit.beginEditBlock();
    const bool rewritten = (!widthsChanged || sliceColumns::giveWidths(table, html)) &&
                           (wasHtml.isEmpty() || tableRows::rewriteTable(table, wasHtml, html));
    edit.endEditBlock();
    if (!rewritten)
        return false;
    entry.pieces[index].html = html;
    entry.pieces[index].stale = false;
    return true;
}

bool geometrySlices::replaceRow(QTextFrame *frame, int run, int row, const QString &wasHtml, const QString &rowHtml)
{
    dropDeleted();
    for (record &entry : records) {
        if (entry.frame != frame)
            continue;
        // The run's first slice: each run follows a piece that is no slice.
        int index = -1;
        for (int at = 0, runs = 0; at < entry.pieces.size() && index < 0; ++at) {
            if (entry.pieces.at(at).slice && (at == 0 || !entry.pieces.at(at - 1).slice) && runs++ == run)
                index = at;
        }
        if (index < 0 || row < 0)
            return false;
        int local = row;
        while (local >= entry.pieces.at(index).rows) {
            local -= entry.pieces.at(index).rows;
            if (++index >= entry.pieces.size() || !entry.pieces.at(index).slice)
                return false;
        }
        // Widths measured on the run's text may be too narrow for the new
        // row: a write of the whole frame measures them anew.
        if (!entry.pieces.at(index).columnWidths.isEmpty())
            return false;
        made(entry, index);
        piece &part = entry.pieces[index];
        int start = part.html.indexOf(rowOpen);
        for (int skip = 0; start >= 0 && skip < local; ++skip)
            start = part.html.indexOf(rowOpen, start + rowOpen.size());
        if (start < 0)
            return false;
        int end = part.html.indexOf(rowOpen, start + rowOpen.size());
        if (end < 0)
            end = part.html.indexOf(tableClose, start);
        if (end < 0 || part.html.midRef(start, end - start) != wasHtml)
            return false;
        const QString html = part.html.left(start) + rowHtml + part.html.midRef(end);
        if (!part.written) {
            part.html = html;
            return true;
        }
        auto *table = qobject_cast<QTextTable *>(tableOf(entry, index));
        const QScopedValueRollback<bool> raised(*guard, true);
        if (!tableRows::replaceCells(table, local, part.html.left(part.html.indexOf(QLatin1Char('>')) + 1), rowHtml))
            return false;
        part.html = html;
        return true;
    }
    return false;
}

int geometrySlices::writeSlices(record &entry, int index, int most)
{
    QTextFrame *previous = tableOf(entry, index - 1);
    if (!previous)
        return 0;
    QString html;
    int count = 0;
    for (; count < most && index + count < entry.pieces.size(); ++count) {
        if (!entry.pieces.at(index + count).slice || entry.pieces.at(index + count).written)
            break;
        html += made(entry, index + count);
    }
    const int at = previous->lastPosition() + 1;
    // The slices are the document's own layout, not an edit to undo: on a
    // page whose building left nothing to undo they leave nothing either.
    const bool nothingToUndo = !document->isUndoAvailable();
    insertAt(at, at, html);
    for (int written = 0; written < count; ++written)
        entry.pieces[index + written].written = true;
    QVector<QTextFrame *> before;
    for (int seam = index - 1; seam < index + count - 1; ++seam) {
        if (QTextFrame *table = tableOf(entry, seam))
            before.append(table);
    }
    tightenSeamsAfter(before);
    if (nothingToUndo)
        document->clearUndoRedoStacks(QTextDocument::UndoStack);
    return count;
}

void geometrySlices::tightenSeamsAfter(const QVector<QTextFrame *> &tables)
{
    // Every edit of the document lays out again from the edit to the end of
    // the frames around it, and each seam takes two: all of them in one
    // edit are laid out once. A seam changes no frame, so the tables stay
    // where they were found.
    const QScopedValueRollback<bool> raised(*guard, true);
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (QTextFrame *table : tables)
        tightenSeamAfter(table);
    edit.endEditBlock();
}

void geometrySlices::tightenSeamAfter(QTextFrame *table)
{
    const QTextBlock seam = document->findBlock(table->lastPosition() + 1);
    if (!seam.isValid() || seam.length() != 1)
        return;
    QTextBlockFormat block = seam.blockFormat();
    block.setTopMargin(0);
    block.setBottomMargin(0);
    block.setLineHeight(0, QTextBlockFormat::FixedHeight);
    block.setProperty(seamProperty, true);
    QTextCharFormat character = seam.charFormat();
    character.setFontPointSize(1);
    QTextCursor cursor(seam);
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(character);
}

void geometrySlices::insertAt(int from, int to, const QString &html)
{
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QScopedValueRollback<bool> raised(*guard, true);
    cursor.insertFragment(QTextDocumentFragment::fromHtml(guardHtml ? guardHtml(html) : html));
}

bool geometrySlices::nearStretch(int *from, int *to) const
{
    *from = 0;
    *to = std::numeric_limits<int>::max();
    if (!view)
        return true;
    if (!view->isVisible())
        return false;
    // The document's positions a viewport's height above and below the
    // view: the layout is made only down to there, as the pane soon makes
    // it to paint, not down to a run's end far below.
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const qreal top = view->verticalScrollBar()->value();
    const qreal height = view->viewport()->height();
    *from = qMax(0, layout->hitTest(QPointF(0, qMax<qreal>(0, top - height)), Qt::FuzzyHit));
    const int bottom = layout->hitTest(QPointF(0, top + 2 * height), Qt::FuzzyHit);
    *to = bottom < 0 ? document->characterCount() : bottom;
    return true;
}

bool geometrySlices::endsWithin(const record &entry, int index, int from, int to) const
{
    QTextFrame *table = index > 0 ? tableOf(entry, index - 1) : nullptr;
    // A frame that lost its tables is written whole wherever it is.
    if (!table)
        return true;
    // Where the next table goes.
    const int end = table->lastPosition() + 1;
    return end >= from && end <= to;
}

bool geometrySlices::nearView(const record &entry, int index) const
{
    int from = 0;
    int to = 0;
    return nearStretch(&from, &to) && endsWithin(entry, index, from, to);
}

bool geometrySlices::anyWaiting() const
{
    for (const record &entry : records) {
        for (const piece &part : entry.pieces) {
            if (!part.written || part.stale)
                return true;
        }
    }
    return false;
}

bool geometrySlices::nearWork() const
{
    int from = 0;
    int to = 0;
    const bool shown = nearStretch(&from, &to);
    for (const record &entry : records) {
        if (!entry.frame || entry.frame->document() != document)
            continue;
        for (int index = 0; index < entry.pieces.size(); ++index) {
            const piece &part = entry.pieces.at(index);
            if (part.stale)
                return true;
            if (part.written)
                continue;
            if (shown && endsWithin(entry, index, from, to))
                return true;
            // The rest of the run waits behind this slice.
            while (index + 1 < entry.pieces.size() && entry.pieces.at(index + 1).slice)
                ++index;
        }
    }
    return false;
}

void geometrySlices::lookSoon()
{
    if (!looker->isActive() && anyWaiting())
        looker->start();
}

void geometrySlices::startFilling()
{
    // The end of a hold looks again.
    if (holding > 0)
        return;
    const bool work = nearWork();
    if (work && !timer->isActive()) {
        // Right after a key the filling rests as it would have, had it run.
        const qint64 sinceKey = lastKey.isValid() ? lastKey.elapsed() : restMilliseconds;
        resting = sinceKey < restMilliseconds;
        if (resting) {
            timer->start(int(restMilliseconds - sinceKey));
        } else {
            setPace();
            timer->start();
        }
        emit filling(true);
    } else if (!work && timer->isActive()) {
        timer->stop();
        resting = false;
        emit filling(false);
    }
}

bool geometrySlices::fillSome(qint64 milliseconds, const wanted &take)
{
    QElapsedTimer clock;
    clock.start();
    dropDeleted();
    const auto waitingSlice = [this](int at, int index) {
        const QList<piece> &pieces = records.at(at).pieces;
        return index < pieces.size() && pieces.at(index).slice && !pieces.at(index).written;
    };
    for (int at = 0; at < records.size(); ++at) {
        for (int index = 0; index < records.at(at).pieces.size(); ++index) {
            const piece &part = records.at(at).pieces.at(index);
            if (part.written && !part.stale)
                continue;
            int written = 0;
            if (part.stale) {
                // Its text stays: only its columns take the new widths.
                const QString html = part.html;
                written =
                    rewriteSlice(records[at], index, QString(), html, true) || replaceSlice(records[at], index, html)
                        ? 1
                        : 0;
            } else if (!take(records.at(at), index)) {
                // The run's other slices wait behind this one.
                while (waitingSlice(at, index + 1))
                    ++index;
                continue;
            } else {
                // A step writes one table at a time, so that the window takes
                // input between them, and looks again where the run ends;
                // writing all waits on nothing but the insertions, each of
                // which costs a pass over the document's frames, so they take
                // several at once, the whole run once it is taken.
                const int most = milliseconds < 0 ? slicesWhenCompleting : 1;
                written = writeSlices(records[at], index, most);
                while (milliseconds < 0 && written > 0 && waitingSlice(at, index + written)) {
                    const int more = writeSlices(records[at], index + written, most);
                    if (more == 0)
                        break;
                    written += more;
                }
                index += written - 1;
            }
            if (written == 0) {
                // The frame no longer has the tables counted on: it is written
                // whole, and forgotten.
                writeAll(records[at]);
                records.removeAt(at--);
                break;
            }
            if (milliseconds >= 0 && clock.elapsed() >= milliseconds)
                return false;
        }
    }
    return true;
}

void geometrySlices::hold(bool held)
{
    holding = qMax(0, holding + (held ? 1 : -1));
    if (!resting)
        setPace();
    if (holding == 0)
        lookSoon();
}

void geometrySlices::setPace()
{
    // A held timer need not wake the event loop at once: a load waiting on
    // a checker lets events through, and would spin meanwhile.
    const int interval = holding > 0 ? heldMilliseconds : 0;
    if (timer->interval() != interval)
        timer->setInterval(interval);
}

void geometrySlices::restForInput()
{
    lastKey.start();
    if (!timer->isActive())
        return;
    resting = true;
    timer->start(restMilliseconds);
}

void geometrySlices::fillStep()
{
    if (resting) {
        resting = false;
        setPace();
    }
    if (holding)
        return;
    const auto near = [this](const record &entry, int index) { return nearView(entry, index); };
    if (fillSome(stepMilliseconds, near))
        startFilling(); // ends the filling, unless the writes brought another run near
}

bool geometrySlices::completeNow(const wanted &take)
{
    dropDeleted();
    int tables = 0;
    for (const record &entry : qAsConst(records)) {
        for (int index = 0; index < entry.pieces.size(); ++index) {
            if (entry.pieces.at(index).written)
                continue;
            const bool taken = take(entry, index);
            for (; index < entry.pieces.size() && entry.pieces.at(index).slice; ++index)
                tables += taken ? 1 : 0;
        }
    }
    {
        // A few tables take a moment; a long run, seconds.
        QScopedPointer<waitCursor> waiting(tables > slicesWhenCompleting ? new waitCursor : nullptr);
        fillSome(-1, take);
    }
    startFilling();
    return tables > 0;
}

void geometrySlices::complete()
{
    if (anyWaiting())
        completeNow([](const record &, int) { return true; });
}

bool geometrySlices::completeWithin(int from, int to)
{
    if (!anyWaiting())
        return false;
    return completeNow([this, from, to](const record &entry, int index) { return endsWithin(entry, index, from, to); });
}

void geometrySlices::completeFrame(QTextFrame *frame)
{
    if (frame)
        completeWithin(frame->firstPosition(), frame->lastPosition());
}
