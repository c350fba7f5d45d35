#ifndef KESTROW_APP_CHECKCOPYLINES_H
#define KESTROW_APP_CHECKCOPYLINES_H

#include "reader/zcifcacheditem.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

// Where the lines of the copy of the CIF that the syntax checker reads stand
// in the CIF pane. The copy leaves out the blank lines that open the pane
// and has the values the reader held aside put back, each of which the pane
// shows as one line; the checker's line numbers are the copy's, and a link
// in its report must lead to the pane's line.
class checkCopyLines
{
public:
    // A copy that is the pane's text as it stands.
    checkCopyLines() = default;
    // The copy made of paneText: trimmed, and the held values put back.
    checkCopyLines(const QString &paneText, const QList<zCifCachedItem> &held);

    // The pane's line (counted from 1) of the copy's line copyLine; a line
    // of a held value is the line of the pane that stands for it.
    int paneLine(int copyLine) const;

private:
    int dropped = 0; // the pane's lines before the copy's first
    // Pane line (from 1) of each held value and how many lines more than
    // that one it has in the copy, in the order of the lines.
    QVector<QPair<int, int>> expanded;
};

#endif
