#ifndef KESTROW_CORE_CIFTEXTLINES_H
#define KESTROW_CORE_CIFTEXTLINES_H

#include <QString>
#include <QStringRef>
#include <QTextBlock>

class QTextDocument;

// A forward walk over the lines of a text document, the way every lookup of
// the text core reads the CIF pane: each call walks anew, nothing is kept
// between walks. A line's text is valid until next().
class cifTextLines
{
public:
    // Starts at the line that holds position (the first line when the
    // position lies outside the document).
    cifTextLines(const QTextDocument *document, int position = 0);

    bool atEnd() const { return !line.isValid(); }
    void next();

    int position() const { return linePosition; }
    QStringRef text() const { return QStringRef(&lineText); }
    bool isLastLine() const { return !line.next().isValid(); }
    QTextBlock block() const { return line; }

private:
    void load();

    QTextBlock line;
    int linePosition = 0;
    QString lineText;
};

// Text conventions shared by the lookups.
namespace cifText {

// A line that, trimmed, begins with "data_" in any letter case.
bool isHeading(const QStringRef &trimmed);
// True when the trimmed line begins with "loop_" in any letter case.
bool isLoopKeyword(const QStringRef &trimmed);
// The part of a trimmed line before its first white space.
QStringRef firstWord(const QStringRef &trimmed);
// A text field's content in the line-folding form (a backslash right after
// the opening ";") joined up again.
QString unfold(const QString &value);

} // namespace cifText

#endif
