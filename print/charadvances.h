#ifndef KESTROW_PRINT_CHARADVANCES_H
#define KESTROW_PRINT_CHARADVANCES_H

#include <QFontMetricsF>
#include <QHash>

class QPaintDevice;
class QTextDocument;
class QTextFragment;

// The fonts of a document's text, on the device its layout measures for,
// and the advances of their characters, each found once: what a measure
// of a document's text without its layout reads for every character.
class charAdvances
{
public:
    explicit charAdvances(const QTextDocument *doc);

    // The metrics of the fragment's font (its format's, over the
    // document's).
    const QFontMetricsF &metrics(const QTextFragment &fragment);
    // The advance of c in the fragment's font, never below 0.
    double advance(const QTextFragment &fragment, QChar c);

private:
    const QTextDocument *doc;
    QPaintDevice *device;
    QHash<int, QFontMetricsF> measures; // by format index
    QHash<quint64, double> advances;    // by format index and character
};

#endif
