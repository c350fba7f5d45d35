#ifndef KESTROW_APP_TABLEROWS_H
#define KESTROW_APP_TABLEROWS_H

#include <QList>
#include <QPointer>
#include <QString>

class QTextFrame;
class QTextTable;

// The rows of the preprint's tables rewritten in place. A table written
// anew is laid out anew, every row of it: a coordinate table of a few hundred
// atoms costs some 40 ms at each key typed into one of its sites, where the
// cells of the one row that changed cost a millisecond or two.
//
// A frame written whole is remembered with its HTML and the text it then
// shows; a later HTML for it is written by rewriting only the rows that
// differ, as long as the frame still shows that text and both HTMLs are the
// same tables, with the same text around them and the same number of rows,
// in which few rows changed. Anything else is left to a write of the whole.
class tableRows
{
public:
    // insertGuard is raised while the document is changed here, as for every
    // programmatic change of the preprint.
    explicit tableRows(bool *insertGuard);

    // Rewrites row of table with rowHtml, a "<tr" element as it stands in
    // the table element whose start tag is tableOpen: each cell's text, with
    // its formats, takes the place of the old cell's, in one edit. False,
    // with nothing changed, when the row makes another number of cells than
    // the table has.
    static bool replaceCells(QTextTable *table, int row, const QString &tableOpen, const QString &rowHtml);
    // Gives table, written of wasHtml (one table element), what html makes
    // of it by rewriting the rows that differ, in one edit; the columns keep
    // their widths. False when html is another table (another start tag or
    // text before the first row, another number of rows) or too many rows
    // differ, with nothing changed; false too when a row's cells are other
    // cells (another number, another format), with the table then holding
    // some of the new rows: it is to be written anew.
    static bool rewriteTable(QTextTable *table, const QString &wasHtml, const QString &html);

    // The frame has just been written whole, with html.
    void written(QTextFrame *frame, const QString &html);
    void forget(QTextFrame *frame);
    void forgetAll();
    // Writes html into frame through the rows that differ from the HTML
    // written last; true once the frame shows html (at once when nothing
    // differs). False, with the frame forgotten, where the whole must be
    // written; the frame may then hold some of the new rows already.
    bool rewrite(QTextFrame *frame, const QString &html);

private:
    struct record {
        QPointer<QTextFrame> frame;
        QString html;
        QString text; // what the frame showed once html was written
    };

    static QString textOf(QTextFrame *frame);
    record *find(QTextFrame *frame);

    bool *guard;
    QList<record> records;
};

#endif
