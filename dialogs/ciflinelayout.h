#ifndef KESTROW_DIALOGS_CIFLINELAYOUT_H
#define KESTROW_DIALOGS_CIFLINELAYOUT_H

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextOption>

#include <vector>

class QTextDocument;

// The layout of the CIF pane's document: plain text without line wrapping,
// one line per block and every line as high as the document's default font.
// So a block's place follows from its number alone, and an edit lays out
// only the blocks it touched, painting only the lines in view. The default
// document layout places every block after an edit anew, which makes typing
// in a CIF of a few hundred thousand lines lag.
//
// The document's text, positions and undo stack are untouched: the layout
// only says where things are and paints them.
class cifLineLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    // The text control reads and sets these two by name; without alignment
    // in the content it gives the document no page width, so that resizing
    // the pane lays out nothing anew.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
    Q_PROPERTY(bool contentHasAlignment READ contentHasAlignment)

public:
    explicit cifLineLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // The height of every line, from the document's default font.
    qreal lineHeight() const { return rowHeight; }
    int cursorWidth() const { return caretWidth; }
    void setCursorWidth(int width);
    bool contentHasAlignment() const { return false; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool takeSettings();
    void forgetAllLines();
    void startOver();
    QRectF rowRect(int row, qreal width) const;
    void ensureLaidOut(const QTextBlock &block) const;
    void layOut(const QTextBlock &block) const;
    void noteSizeChange() const;

    int caretWidth = 1;
    qreal rowHeight = 0;
    QFont font;
    QTextOption option;
    qreal margin = 0;
    // Natural width of each line by block number, 0 until the line is laid
    // out; the document is as wide as the widest line laid out so far.
    mutable std::vector<qreal> widths;
    mutable qreal widest = 0;
    mutable QSizeF lastSize;
    mutable bool painting = false;
    mutable bool sizeChangePending = false;
};

#endif
