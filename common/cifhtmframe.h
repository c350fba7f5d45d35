#ifndef KESTROW_COMMON_CIFHTMFRAME_H
#define KESTROW_COMMON_CIFHTMFRAME_H

#include <QPointer>
#include <QString>

class QTextFrame;

// One frame of the preprint that shows the text of one CIF data item, so
// that an edit on either side finds its counterpart. A plain value; the
// frame belongs to the preprint document, never to the record, and the
// pointer is null once the document has deleted the frame.
struct CifHtmFrame {
    QString blockName;
    QString dataName;
    QPointer<QTextFrame> frame;
};

#endif
