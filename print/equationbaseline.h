#ifndef KESTROW_PRINT_EQUATIONBASELINE_H
#define KESTROW_PRINT_EQUATIONBASELINE_H

#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>

class QTextDocument;
class QTextFormat;

// An equation's picture on a printed page stands on the base line of its
// text as TeX set it: the rows of its depth (CifTexEngine::depthOf) below
// the line, the rest above, and its line high and deep enough for both, so
// that the picture's foot is neither lifted above the line nor cut off, and
// the line no higher or deeper than the picture and its text need.
//
// The text layout sets a picture with its foot on the base line: its box
// is all above the line. So an equation picture that knows its depth takes
// a box of the part above the line and is drawn from its top down through
// the line; a mark of no width before it reaches as deep as the depth, so
// that its line makes room below the base line (the layout gives only a
// centred object a part below the line). Other pictures stay as they are:
// this handler of a document's pictures hands them to the one it replaces.
class equationBaseline : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Readies doc, before its layout, for a print: on a document readied
    // before, and on a clone of one, nothing is added.
    static void place(QTextDocument *doc);

    QSizeF intrinsicSize(QTextDocument *doc, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int position,
                    const QTextFormat &format) override;

private:
    equationBaseline(QTextObjectInterface *pictures, QObject *parent);

    // A picture's size in the layout and the part of it below its base
    // line; false for a picture that does not say its depth.
    bool measure(QTextDocument *doc, int position, const QTextFormat &format, QSizeF *size, double *below) const;

    QTextObjectInterface *pictures; // the handler replaced, the layout's own
};

#endif
