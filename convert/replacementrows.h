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

    // One text row and one pattern row, for rows built at run time.
    static void replaceText(QString &text, const QString &find, const QString &replacement);
    static void replacePattern(QString &text, const QRegExp &pattern, const QString &replacement);

private:
    void add(const ReplacementRow *first, const ReplacementRow *last, Qt::CaseSensitivity patternCase);

    struct Compiled {
        bool isPattern;
        QString find;
        QString replacement;
        QString needle;
        QRegExp pattern;
    };
    std::vector<Compiled> compiled;
};

#endif
