#ifndef KESTROW_PREPRINT_CIFGRAPHIC_H
#define KESTROW_PREPRINT_CIFGRAPHIC_H

#include <QList>
#include <QTextFormat>

class QTextFrame;

// One image of a figure as the preprint shows it: the frame that holds it
// and the image's text format (for a molecular-viewer figure the image name
// carries "jmol.", the figure name and "."). The document owns the frame.
struct CifHtmImageFrame {
    QTextFrame *frame = nullptr;
    QTextFormat format;
};

// One figure or scheme of the paper with the frames that show its images.
struct CifGraphic {
    QList<CifHtmImageFrame> imageFrames;
};

#endif
