#ifndef KESTROW_CORE_CIFTEXTLINES_H
#define KESTROW_CORE_CIFTEXTLINES_H

#include <QString>
#include <QStringRef>
#include <QTextBlock>

class QTextDocument;

class cifTextSnapshot;

// A forward walk over the lines of a text document, the way every lookup of
// the text core reads the CIF pane: over a snapshot of the document kept up
// to date between lookups, or over the document itself. A line's text is
// valid until next().
//
// Reading one line of a document costs a search in the document's fragment
// tree; taking the whole text at once costs a copy of all of it. A walk of
// the document itself starts line by line and, once it has come far enough
// for the copy to be the cheaper way on, goes on in a copy of the text taken
// then.
class cifTextLines
{
public:
    // Starts at the line that holds position (the first line when the
    // position lies outside the document). Walks snapshot when it is given.
    cifTextLines(const QTextDocument *document, int position = 0, const cifTextSnapshot *snapshot = nullptr);

    bool atEnd() const { return end == -1; }
    void next();
    // In a snapshot, goes on to the next line whose first character that is
    // not white space, in lower case (a null character for a blank line), is
    // one of firstChars, or to the last line, without reading the lines
    // between: the caller must pass over every other line unchanged. In the
    // document itself, goes on to the next line.
    void nextWith(const QString &firstChars);

    int position() const { return start; }
    QStringRef text() const;
    bool isLastLine() const;

private:
    void takeWholeText();
    void showSnapshotLine();

    const QTextDocument *document = nullptr;
    const cifTextSnapshot *snapshot = nullptr;
    int lineNumber = 0; // in the snapshot
    QTextBlock line;    // while reading line by line
    QString lineText;   // while reading line by line
    QString wholeText;  // once the walk has taken the whole text
    bool inWholeText = false;
    int start = 0;  // position of the current line
    int end = -1;   // position just past its text; -1 after the last line
    int walked = 0; // characters read line by line
    int copyAfter = 0;
};

// Text conventions shared by the lookups.
namespace cifText
{

// The characters a walk reads line by line before a copy of the whole text
// of a document of characterCount characters is the cheaper way on.
int lineByLineLimit(int characterCount);

// The line's first character that is not white space; a null character for
// a blank line. Most lines can be passed over on this one character.
QChar firstNonBlank(const QStringRef &line);
// firstNonBlank(line).toLower(), without the library call for the ASCII
// characters that nearly every line begins with: the character that the
// walks pass over lines on.
QChar lineKey(const QStringRef &line);
// A line that, trimmed, begins with "data_" in any letter case.
bool isHeading(const QStringRef &trimmed);
// True when the trimmed line begins with "loop_" in any letter case.
bool isLoopKeyword(const QStringRef &trimmed);
// True when text begins with "_", ASCII letters, "_" or "." and an ASCII
// letter or a digit other than 0: the start of a data name as a loop
// header's lines hold them.
bool startsWithDataName(const QStringRef &text);
// text.startsWith(prefix, Qt::CaseInsensitive), answered at once where
// ASCII characters differ (most lines that a lookup passes over).
bool startsWithNoCase(const QStringRef &text, const QString &prefix);
// text.indexOf(needle, from, Qt::CaseInsensitive), with a plain search for
// one of the needle's ASCII characters that are no letters (such as "_" or
// "."), where it has one, instead of folding the case of every character
// of a text of megabytes.
int findNoCase(const QString &text, const QString &needle, int from = 0);
// The same for a match that ends at or before to: the text after it is not
// read.
int findNoCase(const QString &text, const QString &needle, int from, int to);
// line.simplified() written into *out, whose room is kept from line to line:
// the value lines of a loop are read one after the other into one text.
void simplifyInto(const QStringRef &line, QString *out);
// The part of a trimmed line before its first white space.
QStringRef firstWord(const QStringRef &trimmed);

} // namespace cifText

#endif
