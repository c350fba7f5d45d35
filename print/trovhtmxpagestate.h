#ifndef KESTROW_PRINT_TROVHTMXPAGESTATE_H
#define KESTROW_PRINT_TROVHTMXPAGESTATE_H

#include "print/trovhtmx.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QTextBlock>
#include <QVector>

#include <cmath>

class QTextFrame;

// One top-level item of a print document: a paragraph, a table or another
// frame (which prints nothing).
struct PrintItem {
    QTextBlock block;
    QTextFrame *frame = nullptr;
    QTextTable *table = nullptr;
};

// The running state of one pass of the paginator, shared by its paragraph
// and table branches. All lengths are device units of the printer.
struct trovHtmX::PageState {
    QTextDocument *doc = nullptr;
    QPrinter *printer = nullptr;
    QPainter *painter = nullptr;
    int columns = 1;
    QString runningHead;
    QString pageFormat;
    QString bannerText;
    int pageOffset = 0;

    double dpiX = 72;
    double dpiY = 72;
    double W = 0; // page width
    double H = 0; // page (column) height
    double C = 0; // column width
    double G = 0; // line gap
    double M = 0; // margin unit from dpiY
    double MX = 0; // margin unit from dpiX
    QRectF bannerRect;
    QRectF headRect;

    QVector<PrintItem> items;
    int itemIndex = 0;
    // The document's ruled tables as measured when it was readied.
    const QHash<QTextTable *, TableRows> *tableRows = nullptr;

    int counter = 1; // counts pages, or columns in two columns (odd: left)
    double y = 0;
    int lineCounter = -1;
    bool numbering = false;
    bool firstItem = true;
    QString imageLabel;

    double P(double value) const { return value * dpiY / 72.0; }
    bool rightColumn() const { return columns == 2 && counter % 2 == 0; }
};

// Rounds to the nearest integer, halves upwards (-2.5 gives -2).
inline int nearestInt(double value)
{
    return int(std::floor(value + 0.5));
}

#endif
