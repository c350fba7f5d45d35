#ifndef KESTROW_APP_DATANAMEFINDER_H
#define KESTROW_APP_DATANAMEFINDER_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBlock>

class QTextDocument;

// Finds the data name a line of the CIF pane belongs to: the nearest data
// name line above it within its block and loop (among a loop's values, the
// loop's last name), or none when a "loop_" or "data_" line comes first.
//
// Every key typed in the pane asks this, and a line in the middle of a loop
// of tens of thousands of rows would walk back over half of them. So the
// finder remembers the line where its last walk ended and the run of lines
// after it that it found to be plain values; a later walk stops as soon as
// it reaches that run. An edit cuts the run back to the lines above it, so
// the answer is always the one a full walk gives.
class dataNameFinder : public QObject
{
    Q_OBJECT

public:
    explicit dataNameFinder(QObject *parent = nullptr);

    // The lines of this document are remembered; lines of another are
    // looked up by a full walk.
    void follow(QTextDocument *document);

    // The data name line leaves its position in *linePosition; an empty
    // name when the line belongs to none (then *linePosition is untouched).
    QString dataNameAbove(QTextBlock line, int *linePosition);

    // The same without memory: a walk back over every line.
    static QString walkBack(QTextBlock line, int *linePosition, int *endLine = nullptr);

private:
    void contentsChange(int position, int removed, int added);

    QPointer<QTextDocument> followed;
    // The line number where the last walk stopped (a data name, "loop_" or
    // "data_" line), or -1 when nothing is remembered.
    int stopLine = -1;
    // The lines after stopLine up to and including this one hold none of those.
    int plainUntil = -1;
};

#endif
