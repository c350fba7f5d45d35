#ifndef KESTROW_CONVERT_REPLACEMENTROWS_H
#define KESTROW_CONVERT_REPLACEMENTROWS_H

#include <QRegExp>
#include <QString>

#include <initializer_list>
#include <vector>

// One row of a replacement step of the HTML-to-CIF conversion. A text row
// replaces its literal text; a pattern row (QRegExp syntax) replaces every
// match, and in its replacement a backslash followed by the number of one
// of the pattern's groups stands for that group's text. Both work left to
// right without overlap and never search again what they wrote.
struct ReplacementRow {
    enum Kind { Text, Greedy, Minimal };
    Kind kind;
    const char *find;        // UTF-8
    const char *replacement; // UTF-8
    // A literal that every match of a pattern row holds: a text without it
    // is passed over without running the pattern. Empty: always run.
    const char *needle = "";
};

// A compiled pattern row. A pattern whose every match begins with "<" is
// tried only where the text holds the literal text it begins with ("<span
// style=\"", "<img "), which gives the same matches as QRegExp's own scan
// of every position, many times faster on long HTML. A run of white space
// before a literal (\s+</i>) is found from the literal back.
class PatternRow
{
public:
    PatternRow() = default;
    PatternRow(const QString &pattern, Qt::CaseSensitivity patternCase, bool minimal);
    // Every match in text replaced, left to right.
    void replaceAll(QString &text, const QString &replacement) const;
    // The replacement for the whole of text when the pattern matches all of
    // it; false when it does not.
    bool replaceWhole(const QString &text, const QString &replacement, QString *replaced) const;
    bool isCaseSensitive() const { return pattern.caseSensitivity() == Qt::CaseSensitive; }

private:
    // The first match at or after from, and its length.
    int indexIn(const QString &text, int from, int *length) const;
    int candidate(const QString &text, int from) const;
    int whiteSpaceRunBefore(const QString &text, int from, int *length) const;
    static void appendFilled(QString &out, const QString &replacement, const QRegExp &matched);

    QRegExp pattern;
    // The same pattern tied to the place where the search is tried.
    QRegExp anchored;
    bool startsWithLessThan = false;
    QString leading; // what every match begins with, when startsWithLessThan
    // The literal of a pattern that is white space and a literal, found
    // without the pattern engine; empty for other patterns.
    QString afterWhiteSpace;
};

// An ordered list of rows, applied one after another to the whole text.
// QRegExp keeps match state in the object, so each thread that converts
// needs lists of its own: keep them thread_local.
class ReplacementRows
{
public:
    ReplacementRows(std::initializer_list<ReplacementRow> rows,
                    Qt::CaseSensitivity patternCase = Qt::CaseSensitive);
    // Lists of rows one after another, for steps that repeat a list.
    explicit ReplacementRows(std::initializer_list<std::vector<ReplacementRow>> lists);
    // The rows, in order, applied to text.
    QString apply(QString text) const;

    // One text row, for rows built at run time.
    static void replaceText(QString &text, const QString &find, const QString &replacement);

private:
    void add(const ReplacementRow *first, const ReplacementRow *last, Qt::CaseSensitivity patternCase);

    struct Compiled {
        bool isPattern;
        QString find;
        QString replacement;
        QString needle;
        PatternRow pattern;
    };
    std::vector<Compiled> compiled;
};

#endif
