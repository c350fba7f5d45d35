#ifndef KESTROW_PREPRINT_CIFEXTRATABLE_H
#define KESTROW_PREPRINT_CIFEXTRATABLE_H

#include <QPointer>
#include <QString>

class QTextFrame;

// One extra table shown in the preprint: the block that holds it, its
// one-letter identifier X (of the data names _geom_extra_table<X>_col_<N>)
// and the frame that shows it. A plain value; the frame belongs to the
// preprint document, is compared by identity only and is written into only
// once it has been found among the preprint's frames.
struct CifExtraTable {
    QString blockName;
    QString tableId;
    QPointer<QTextFrame> frame;
};

#endif
