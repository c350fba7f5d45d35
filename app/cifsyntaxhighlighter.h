#ifndef KESTROW_APP_CIFSYNTAXHIGHLIGHTER_H
#define KESTROW_APP_CIFSYNTAXHIGHLIGHTER_H

#include <QFont>
#include <QList>
#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <functional>

#include "core/cifsyntaxblockdata.h"

class QTextDocument;

// The CIF pane's highlighter: block headers and "loop_", data names,
// comments, the delimiters of quoted values and text fields, and the CIF
// markup inside values (code sequences, "~" and "^", italic and bold tags),
// rendered as the text it stands for. Lines in state 999 carry error marks
// from the checks and are underlined.
//
// Line states: 0 outside a text field (and its closing line), 10 plus the
// markup left open inside one, 999 an error mark waiting to be drawn.
class cifSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    cifSyntaxHighlighter(QTextDocument *document, bool enabled);

    bool isEnabled() const { return enabled; }

    // Runs setText, which gives the document newText as its whole text, and
    // highlights that text: only the lines that get a format are passed
    // through the highlighter, the others (most rows of a long loop) only
    // get their line state. The formats and states are those of a pass
    // over every line, which would give each of a CIF's hundred thousand
    // lines a layout of its own at once. A text given in pieces has each
    // one set at the end, at position at: a piece that starts a line,
    // after one that ended outside a text field.
    void highlightNewText(const QString &newText, const std::function<void()> &setText, int at = 0);

public slots:
    // Switches highlighting on or off and highlights the document anew.
    void setEnabled(bool on);
    // Colours by name ("#RRGGBB" or a colour name); an invalid name is
    // ignored. rehighlightAll highlights the whole document again.
    void setDatanameColour(const QString &colour, bool rehighlightAll = true);
    void setDelimiterColour(const QString &colour, bool rehighlightAll = true);
    void setCommentColour(const QString &colour, bool rehighlightAll = true);
    void setCodeColour(const QString &colour, bool rehighlightAll = true);
    void setTagColourIB(const QString &colour, bool rehighlightAll = true);
    void setTagColourSS(const QString &colour, bool rehighlightAll = true);
    // Check-box states: any non-zero value renders that markup.
    void setApplyFormatIB(int state, bool rehighlightAll = true);
    void setApplyFormatSS(int state, bool rehighlightAll = true);
    // Shows the whole document in the font's family.
    void setFontFamilyDefault(const QFont &font, bool unused = true);

protected:
    void highlightBlock(const QString &text) override;

private:
    // Highlights block and the lines after it while their state changes,
    // as rehighlightBlock does, but by Qt's own pass over changed text:
    // rehighlightBlock moves a cursor through the block, which lays the
    // line out (its text shaped), and a large CIF has thousands of lines to
    // highlight that the pane lays out only when it shows them.
    void highlightLine(const QTextBlock &block);
    void applyRules(const QString &text, const QList<QRegExp> &rules, const QTextCharFormat &format, QChar needed);
    void highlightTags(const QString &text);
    void drawErrors(const QString &text);
    bool setForeground(const QString &colour, const QList<QTextCharFormat *> &formats, bool rehighlightAll);

    QList<QRegExp> blockRules;
    QList<QRegExp> datanameRules;
    QList<QRegExp> commentRules;
    QList<QRegExp> codeRules;
    QRegExp textFieldMarker;
    QRegExp quotedValue;
    QTextCharFormat errorFormat;
    QTextCharFormat commentFormat;
    QTextCharFormat fieldDelimiterFormat;
    QTextCharFormat quoteDelimiterFormat;
    QTextCharFormat plainFormat;
    QTextCharFormat datanameFormat;
    QTextCharFormat blockFormat;
    QTextCharFormat codeFormat;
    QTextCharFormat tagFormatIB;
    QTextCharFormat tagFormatSS;
    bool enabled;
    int linesHighlighted = 0; // by highlightBlock, for highlightLine
    bool applyIB = true;
    bool applySS = true;
};

#endif
