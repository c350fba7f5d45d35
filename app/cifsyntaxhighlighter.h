#ifndef KESTROW_APP_CIFSYNTAXHIGHLIGHTER_H
#define KESTROW_APP_CIFSYNTAXHIGHLIGHTER_H

#include <QList>
#include <QSyntaxHighlighter>
#include <QTextBlockUserData>
#include <QTextCharFormat>

class QTextDocument;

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

// The CIF pane's highlighter, for now only as far as the error marks go:
// a line whose state is 999 at the start of a pass gets its error ranges
// painted. The colouring of data names, text fields and markup is still to
// come; this class is where it belongs.
class cifSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    cifSyntaxHighlighter(QTextDocument *document, bool enabled);

    bool isEnabled() const { return enabled; }
    // Switches highlighting on or off and highlights the document anew.
    void setEnabled(const bool &on);

protected:
    void highlightBlock(const QString &text) override;

private:
    bool enabled;
    QTextCharFormat errorFormat;
};

#endif
