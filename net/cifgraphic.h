#ifndef KESTROW_NET_CIFGRAPHIC_H
#define KESTROW_NET_CIFGRAPHIC_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextFormat>

class QTextFrame;

// One image of a figure or scheme. A plain value; the frame belongs to the
// preprint document and is null until the image is written into it, and
// again once the document has deleted it.
struct CifHtmImageFrame {
    QString kind = QStringLiteral("Kestrowgraphic");
    QString file;                // the file shown: a time-stamped PNG copy, or the file itself
    QPointer<QTextFrame> frame;  // the preprint frame that holds the image
    QTextFormat format;          // an image format: the file shown and its size in pixels
    QString sourceFile;          // the file as found or given, before any copy
    double scale = 100;          // percent of width and height
    double width = 0;            // the size when the image was attached
    double height = 0;
};

// One figure or scheme of the paper: its 0-based number, its caption in CIF
// markup ("[ADD CAPTION]" for an image added without one; empty for an
// entry that only holds a place) and its images in the order attached.
struct CifGraphic {
    int number = 0;
    QString caption;
    QList<CifHtmImageFrame> frames;
};

#endif
