#ifndef KESTROW_APP_GEOMETRYSLICES_H
#define KESTROW_APP_GEOMETRYSLICES_H

#include "app/slicecolumns.h"

#include <QList>
#include <QVector>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QTextDocument;
class QTextEdit;
class QTextFrame;
class QTimer;

// The preprint's long tables, held as runs of short tables. A change inside
// a table makes the pane lay the whole table out again, and an angle loop
// fills tens of thousands of rows: a table of a few dozen rows is laid out
// in a few milliseconds. A frame's HTML is cut into pieces: each table of
// more rows than splitAbove becomes tables of rowsPerTable or
// longRowsPerTable rows (the first keeps what stood before its first row,
// the column headings), everything else stays as it was. The first table of
// each run is written with the rest of the frame at once; the others follow
// on the event loop, a few at a time, so the window takes input meanwhile,
// but only as the reader comes to them: while the end of a run's written
// part lies in or near the part of the document the pane shows (see watch).
// Every table of a finished preprint costs memory and layout, several
// hundred MB for three angle loops of tens of thousands of rows, which
// few readers ever scroll through. Whatever reads a frame's whole text
// first writes its waiting tables (complete, completeWithin).
// A later write of the same frame rewrites only the rows that changed, in
// place; the other tables of a run whose columns had to grow take the new
// widths at once, those of a long run on the event loop, wherever they
// are. The pieces written for a frame are remembered until the frame
// leaves the document or another kind of text is written into it.
class geometrySlices : public QObject
{
    Q_OBJECT

public:
    // A table of more rows than splitAbove is cut into tables of
    // rowsPerTable rows: a key typed into a row makes the pane lay out the
    // whole table that holds it, tens of ms for a few hundred rows. Each
    // table written costs a pass over the document's frames, so a table of
    // more rows than longAbove (a geometry loop of thousands) is cut into
    // tables of longRowsPerTable.
    static constexpr int splitAbove = 50;
    static constexpr int rowsPerTable = 25;
    static constexpr int longAbove = 400;
    static constexpr int longRowsPerTable = 100;
    // Where a key widened the columns of a run, so many of its other tables
    // at most take the new widths at once; those of a longer run follow on
    // the event loop.
    static constexpr int widenedAtOnce = 16;

    struct piece {
        QString html;
        // The piece's text before it is made HTML, while it waits, in
        // UTF-8: the tables of three long loops that wait hold tens of MB
        // of text, nearly all of it ASCII. Empty once html is made.
        QByteArray raw;
        // The widths in pixels that a slice's first row gives its columns,
        // the same in every slice of a run, where the table's cells carry
        // none (see sliceColumns); as shares of the table's width when the
        // table has a width of its own.
        QVector<qreal> columnWidths;
        bool widthShares = false;
        QStringList widths() const { return sliceColumns::attributes(columnWidths, widthShares); }
        int tables = 0;     // the tables the piece makes in the document
        bool slice = false; // one of the short tables a large one was cut into
        // For the first slice of a run, where the whole table stood in the
        // text it was cut from.
        int tableFrom = -1;
        int tableLength = 0;
        int rows = 0;       // a slice's rows
        bool written = false;
        // Written, but with other column widths than html has: given them
        // at once in a short run, on the event loop in a long one.
        bool stale = false;
    };
    // Makes one piece of a frame's text HTML, as the whole text is made.
    using converter = std::function<QString(const QString &)>;

    // insertGuard is raised while the document is changed here, as for every
    // programmatic change of the preprint.
    geometrySlices(QTextDocument *document, bool *insertGuard, QObject *parent);

    // What each piece of HTML becomes before it is put into the document
    // (the window's guard of the pane); unset, the piece as it is.
    std::function<QString(const QString &html)> guardHtml;

    // The pieces of a frame's HTML; a single piece when no table is large
    // enough to cut or a table holds another. With waiting, each cut table
    // is left as its raw text, not yet made HTML (see writeRaw).
    static QList<piece> split(const QString &html, bool waiting = false);

    // Writes html into frame, cut where it is large. False, with nothing
    // written and the frame forgotten, when no table is large enough: the
    // caller writes it as it writes any frame.
    // rewritten tells whether the whole frame was written again, its other
    // text too, rather than only tables whose rows changed.
    bool write(QTextFrame *frame, const QString &html, bool *rewritten = nullptr);
    // As write, for a frame's text still to be made HTML, into a frame not
    // written here yet: raw is cut as write cuts HTML, the pieces written at
    // once are made HTML now (before and after framing the whole), and each
    // waiting table is made HTML by convert only when it is written or read.
    // Making the whole text at once costs as much as its many rows, and the
    // made text of the tables that wait would be held meanwhile. The caller
    // vouches that its pieces made one by one read as the whole made at
    // once. False, with nothing written, when no table is large enough to
    // cut or the frame is written here already.
    bool writeRaw(QTextFrame *frame, const QString &before, const QString &raw, const QString &after,
                  const converter &convert);
    // Whether the frame's text is written here (a fragment built elsewhere
    // for it is older).
    bool holds(QTextFrame *frame) const;
    // A frame's text moved into another frame, as a whole: its tables,
    // written and waiting, go with it (none when to is null).
    void repoint(QTextFrame *from, QTextFrame *to);
    // Rewrites one row of the run-th run of cut tables of frame (counted
    // from 0 over the whole run) in place, its cells' text replaced: rowHtml
    // is its "<tr>" element, which must hold as many cells as it had. False,
    // with nothing changed, unless the row held exactly wasHtml, or when the
    // run's columns were given widths (the row may need wider ones).
    bool replaceRow(QTextFrame *frame, int run, int row, const QString &wasHtml, const QString &rowHtml);
    // The pane that shows the document: a run's waiting tables are written
    // only while the end of its written part lies within a viewport's
    // height above or below what the pane shows, looked at again when the
    // pane scrolls, changes its size or is shown, and after each change of
    // the document. A run whose written end is far from the view waits, so
    // a jump past it writes nothing. Without a pane every table is written
    // in turn; a pane that is hidden writes none.
    void watch(QTextEdit *pane);
    // Writes every table still waiting, at once: before the whole document
    // is read. The wait cursor shows meanwhile when it is many.
    void complete();
    // Writes, at once, the waiting tables of every run whose written part
    // ends between the positions from and to, both included: before that
    // stretch of the document is read. True when it wrote any, which moves
    // the text after them.
    bool completeWithin(int from, int to);
    // The same for the whole of frame: before its text is read.
    void completeFrame(QTextFrame *frame);
    // Whether tables near the view wait to be written, or a look whether
    // any do is queued: false once the part of the document around the
    // view is written, though tables further off may wait.
    bool pending() const;
    // While held, waiting tables are not written on the event loop: a build
    // or a load that lets events through now and then does its own work
    // first, and the tables follow once the window is usable. Holds nest:
    // each hold(true) is ended by one hold(false).
    void hold(bool held);
    // The user types: the waiting tables are written once the keys pause,
    // so that no key waits for a step of writing.
    void restForInput();
    // How long the filling rests after a key, in milliseconds: a step lays
    // out new tables for tens of ms, which a key typed meanwhile would wait
    // for. Tests set it.
    int restMilliseconds = 400;
    void forgetAll();

    // The table a run of cut tables begins with, for any table of it: the
    // one with the column headings. Any other table is its own.
    static QTextFrame *firstOfRun(QTextFrame *table);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // True when tables near the view start being written, false once none
    // near it waits.
    void filling(bool running);

private:
    struct record {
        QPointer<QTextFrame> frame;
        QList<piece> pieces;
        converter convert; // for pieces that wait unmade
    };

    // The timer's interval for filling, or for looking whether a hold ended.
    void setPace();
    // A piece's HTML, made now if it waited unmade.
    static const QString &made(record &entry, int index);
    // Gives the slices of each run of pieces the column widths of the whole
    // table, where its cells carry none: each table is laid out on its own.
    // The widths are measured on the whole table in text, the text the
    // pieces were cut from. The slices still to be made HTML by convert take
    // them once made. For a frame written again, the widths its runs were
    // given (in before) stay while the text fits into them.
    void fixColumns(QList<piece> &pieces, const QString &text, const converter &convert,
                    const QList<piece> &before = {}) const;
    // Records the frame's pieces at place at of the records (at the end when
    // negative) and writes its first tables; the whole text when they made
    // other tables than counted, the frame then forgotten.
    void writeNew(QTextFrame *frame, const QList<piece> &pieces, const converter &convert, int at);

    // The frame's text with the first table of each run; false when the
    // document made other tables of it than counted (then all is written).
    bool writeWhole(record &entry);
    void writeAll(record &entry);
    // The slices waiting from index on, at most most of them, after the
    // table before them; how many were written, 0 when the frame lost its
    // counted tables.
    int writeSlices(record &entry, int index, int most);
    // False when the frame no longer holds the tables counted on.
    bool replaceSlice(record &entry, int index, const QString &html);
    // Gives the written slice html in place, where it was written of
    // wasHtml: its changed rows rewritten (see tableRows::rewriteTable), and
    // its columns the widths html gives where they changed. An empty wasHtml
    // is html's text, written under other widths. False where the slice is
    // to be written anew.
    bool rewriteSlice(record &entry, int index, const QString &wasHtml, const QString &html, bool widthsChanged);
    // The table piece index made in the frame (its slices are one table each).
    QTextFrame *tableOf(const record &entry, int index) const;
    // The empty block the document keeps between two tables, drawn as thin
    // as it can be, so a run of tables reads as one.
    void tightenSeamAfter(QTextFrame *table);
    // The seams after each of the tables, in one edit; the only way the
    // seams are tightened, with the insert guard raised.
    void tightenSeamsAfter(const QVector<QTextFrame *> &tables);
    void insertAt(int from, int to, const QString &html);
    // Whether the waiting slice index of a run is to be written now.
    using wanted = std::function<bool(const record &entry, int index)>;
    // The stretch of the document's positions from a viewport's height
    // above the pane's view to one below it: all of it without a pane;
    // false, with none, while the pane is hidden.
    bool nearStretch(int *from, int *to) const;
    // Whether the written part before slice index ends between the
    // positions from and to, both included; true when the frame lost the
    // tables counted on (it is then written whole).
    bool endsWithin(const record &entry, int index, int from, int to) const;
    // Whether the written part before slice index ends near the view.
    bool nearView(const record &entry, int index) const;
    // Whether any slice waits, or a written one is stale.
    bool anyWaiting() const;
    // Whether a step of filling has work: a stale slice, or a waiting one
    // near the view.
    bool nearWork() const;
    // Queues a look whether tables near the view wait.
    void lookSoon();
    // Starts the filling when tables near the view wait, ends it when none do.
    void startFilling();
    // Writes waiting tables that take for about so long (all of them when
    // negative), and every stale one; true when the pass came to the end.
    bool fillSome(qint64 milliseconds, const wanted &take);
    // fillSome at once for all that take takes, under the wait cursor when
    // that is many tables; true when it wrote any.
    bool completeNow(const wanted &take);
    void fillStep();
    void dropDeleted();

    QTextDocument *document;
    bool *guard;
    QTimer *timer;
    QTimer *looker; // a single look, after the events that asked for it
    QPointer<QTextEdit> view;
    QList<record> records;
    int holding = 0;
    bool resting = false;
    QElapsedTimer lastKey; // since the last key typed, for looks that start the filling
};

#endif
