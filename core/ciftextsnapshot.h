#ifndef KESTROW_CORE_CIFTEXTSNAPSHOT_H
#define KESTROW_CORE_CIFTEXTSNAPSHOT_H

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringRef>
#include <QTextCursor>
#include <QVector>

class QTextDocument;

// A copy of a text document's text with the start and the first character
// of every line, kept between lookups so that a lookup need not read the
// document's lines again (a preprint build makes hundreds of lookups in a
// CIF of several megabytes).
//
// The copy is held in pieces of whole lines of some kilobytes each, so that
// taking in an edit costs the piece it falls in rather than every character
// and line after it: an edit in each of thousands of blocks in turn (an
// item written into every block) would otherwise move the whole rest of the
// text once per block.
//
// A copy that lags behind the document would make an edit land in the wrong
// place, so every change of the text must reach it:
// - contentsChange gives the range of a change; only the lines in that
//   range are read again, the rest of the copy is moved along.
// - The document sends contentsChange only while it has a layout (the CIF
//   pane gives it one; a document made for a batch run has none), and not
//   for a change made from within a contentsChange handler. So a cursor is
//   kept at the end of the text: every change that removes text or inserts
//   it at or before that cursor moves it, and the document reports the
//   move. A move that came without a range, or after the document's
//   revision moved on from the range's, a length other than the last range
//   left, or the cursor found anywhere but at the end (an insertion at the
//   end can leave it behind, QTextDocument::clear() puts it at the start)
//   make the next lookup take the whole text anew. The cursor that made an
//   append ends at the end as well and reports the move a second time;
//   with the length and revision the range left, that is the same change.
// - Binding another document, or the bound one's deletion, drops the copy.
// The one change this cannot tell: one of the same length made from within
// a contentsChange handler that runs after this one, in a document whose
// undo is switched off (the revision then stays). Nothing in Kestrow edits
// the CIF from such a handler; the syntax highlighter there only formats.
class cifTextSnapshot
{
public:
    cifTextSnapshot() = default;
    ~cifTextSnapshot();
    cifTextSnapshot(const cifTextSnapshot &) = delete;
    cifTextSnapshot &operator=(const cifTextSnapshot &) = delete;

    // Switched off, nothing is kept and update() answers null: every walk
    // reads the document itself, as a check of the copy can.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }

    // Brings the copy up to date with document, binding to it first when it
    // is not the one bound; null while switched off or without a document.
    const cifTextSnapshot *update(QTextDocument *document);

    // Binds to document and takes plainText, the text the caller has just
    // given the document with setPlainText(), as the copy, where reading it
    // back out of the document would copy megabytes again (a batch run). A
    // text whose lines the document may have split otherwise (carriage
    // returns, paragraph separators, frame marks) or of another length is
    // not taken: the next update reads the document.
    void adoptPlainText(QTextDocument *document, QString plainText);

    // The raw text: the lines' texts with a paragraph separator between
    // lines, each at its position in the document. A copy of all of it.
    QString text() const;
    int lineCount() const { return lines; }
    int lineStart(int line) const;
    // Just past the line's text.
    int lineEnd(int line) const;
    // The line's text.
    QStringRef lineText(int line) const;
    // Where needle first stands in the raw text at or after from, ending at
    // or before to (-1: the end of the text), or -1; as QString::indexOf
    // finds it, or cifText::findNoCase without case.
    int find(const QString &needle, int from, int to, Qt::CaseSensitivity sensitivity) const;
    // The line that holds position; the first line outside the text, as
    // QTextDocument::findBlock and begin() give it.
    int lineOf(int position) const;
    // The first line from line on whose first character that is not white
    // space, in lower case (a null character for a blank line), is one of
    // firstChars; the last line when none is.
    int nextLineWith(int line, const QString &firstChars) const;
    // Moves on with every change of the copy, so that what a caller keeps
    // about the text (where the blocks begin) can tell that it is stale.
    int changes() const { return changeCount; }
    // Whether the copy changed once since the count since, in lines none of
    // which, before the change or after it, begins with one of firstChars;
    // then the change began at *from (a line start) and moved the text
    // after it by *delta. What a caller keeps about such lines alone holds
    // still, at positions moved along.
    bool onlyChangeSince(int since, const QString &firstChars, int *from, int *delta) const;

private:
    // Which first characters occur in a run of lines, or are asked for:
    // ASCII ones as bits, any other as one flag.
    struct KeyBits {
        void add(QChar key)
        {
            if (key.unicode() < 128)
                bits[key.unicode() >> 6] |= quint64(1) << (key.unicode() & 63);
            else
                nonAscii = true;
        }
        bool holds(QChar key) const
        {
            return key.unicode() < 128 && (bits[key.unicode() >> 6] >> (key.unicode() & 63)) & 1;
        }
        bool meets(const KeyBits &other) const
        {
            return (bits[0] & other.bits[0]) || (bits[1] & other.bits[1]) || (nonAscii && other.nonAscii);
        }
        quint64 bits[2] = {0, 0};
        bool nonAscii = false;
    };

    // A piece of the text: whole lines, with a paragraph separator between
    // two of them; between two pieces stands one separator that neither
    // holds.
    struct Piece {
        QString text;
        QVector<int> starts; // of its lines in text
        QVector<QChar> keys; // the lines' first characters, as lineKey has them
        QVector<KeyBits> runs;
    };

    void bind(QTextDocument *document);
    void release();
    void rebuild();
    // Takes whole as the copy and counts all its lines anew.
    void indexWholeText(const QString &whole);
    bool splice();
    // Brings the copy to fresh, the document's whole text, reading only the
    // lines that differ; false without a sound index of the old text.
    bool respliceFrom(const QString &fresh);
    // Lines first to last - 1 become the lines of region (a text without
    // the separator after its last line), which moved the text after them
    // by delta characters.
    void replaceLines(int first, int last, const QString &region, int delta);
    // The pieces of text cut at line ends near pieceSize characters, their
    // lines counted, in place of pieces first to last - 1.
    void setPieces(int first, int last, const QString &text);
    // Where the pieces from first on begin, after a change of pieces.
    void placePieces(int first);
    int pieceOfLine(int line) const;
    int pieceOfPosition(int position) const;
    // How many characters the copy and other have in common at their start,
    // and at their end (at most n).
    int commonStart(const QString &other) const;
    int commonEnd(const QString &other, int n) const;
    void rangeChanged(int position, int added);
    void cursorMoved(const QTextCursor &cursor);
    void finish();

    bool enabled = true;
    QPointer<QTextDocument> bound;
    QMetaObject::Connection rangeConnection;
    QMetaObject::Connection moveConnection;
    QTextCursor sentinel; // at the end of the text

    bool whole = false;     // rebuild before the next use
    int changedFrom = -1;   // start of what changed since the copy; -1: nothing
    int unchangedTail = 0;  // characters at the end of the document left alone
    bool rangeSeen = false; // a range came since the last move of the sentinel
    bool rangeTaken = false; // the last range was taken in by a move of the sentinel
    int expectedCount = 0;  // the document's characterCount() the ranges leave
    int rangeRevision = 0;  // the document's revision() at the last range
    bool indexed = false;   // starts, keys and runs describe wholeText
    int changeCount = 0;
    // The last change, when the lines were read again in part (-1 for none
    // or the whole text): where, by how much, and the first characters of
    // the lines it removed and wrote.
    int lastSplice = -1;
    int spliceFrom = 0;
    int spliceDelta = 0;
    KeyBits spliceKeys;

    QVector<Piece> pieces;
    QVector<int> pieceStarts; // the position of each piece's first character
    QVector<int> pieceLines;  // the number of each piece's first line
    int size = 0;             // characters of the raw text
    int lines = 0;
    mutable int lastPiece = 0; // of the last look-up: walks go on in it
};

#endif
