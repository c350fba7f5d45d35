#ifndef KESTROW_CORE_CIFSYNTAXBLOCKDATA_H
#define KESTROW_CORE_CIFSYNTAXBLOCKDATA_H

#include <QList>
#include <QTextBlockUserData>

// One marked range of a line of the CIF pane.
struct cifError {
    int start = 0;  // column in the line
    int length = 0; // characters marked
};

// Per-line data of the CIF pane: the markup tags left open at the end of the
// line and the error ranges the checks put on it. The text line owns it.
class syntaxBlockData : public QTextBlockUserData
{
public:
    int italicCount = 0;
    int boldCount = 0;
    int superscriptCount = 0;
    int subscriptCount = 0;
    QList<cifError> errors;
};

#endif
