#ifndef KESTROW_PRINT_TROVHTMJOB_H
#define KESTROW_PRINT_TROVHTMJOB_H

#include "print/trovhtm.h"

#include <QMap>
#include <QRegExp>
#include <QString>
#include <QStringList>

// The state of one job of the print-ready builder, set by the option and
// section steps and worked on in order by the table, text and output steps.
struct trovHtm::Job {
    QString html;
    QString inputPath;
    QString inputFolder;
    QString baseName;
    QString styleSheetMarker;
    QString sectionName = QStringLiteral("data reports");
    QString journalCode;
    bool cJournal = false;
    bool xJournal = false;
    QString runningHead;
    QString runningFoot;
    bool makeArticle = false;
    bool makeSupplement = false;
    bool makeCombined = false;
    QString articleName;
    QString supplementName;
    QString combinedName;
    bool lineNumbers = false;
    bool wantPostScript = true;
    bool wantPdf = false;
    QString dataFilesText;
    // Entry k is the target of link number k + 1.
    QStringList linkTargets;
    QMap<QString, QString> sections;
    QStringList paperBlocks;
    QStringList supportBlocks;
    QStringList supportExtraTables;
    QString extraTablesText;
};

// The regular expressions of the builder, in QRegExp's syntax.
namespace trovHtmRx
{

inline QRegExp pattern(const QString &text, bool minimal, Qt::CaseSensitivity cs)
{
    QRegExp rx(text, cs, QRegExp::RegExp);
    rx.setMinimal(minimal);
    return rx;
}
inline QRegExp lazy(const QString &text, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    return pattern(text, true, cs);
}
inline QRegExp greedy(const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return pattern(text, false, cs);
}

// Every match replaced in one pass; "\N" in the replacement is group N.
void replace(QString &text, const QRegExp &rx, const QString &replacement);
// Case-sensitive greedy pattern, the builder's usual row.
inline void replace(QString &text, const char *rx, const QString &replacement)
{
    replace(text, greedy(QString::fromUtf8(rx)), replacement);
}
// Repeats a replacement until the pattern no longer matches.
void replaceUntilStable(QString &text, const QRegExp &rx, const QString &replacement);

// The first division of a class from "from" on, up to the first comment
// "<!-- endNAME -->" behind its opening tag: what the minimal,
// case-insensitive pattern "<div\s+[^>]*class="CLASS"[^>]*>.*<!--\s+END\s+-->"
// finds, without running the pattern over the megabytes of a long page.
// classPattern is the class in the pattern's syntax; "\1" in endName
// stands for the text of its first group, as in the pattern. Returns the
// position, or -1, and the length.
int divisionAt(const QString &html, int from, const QString &classPattern, QString endName, int *length);

} // namespace trovHtmRx

#endif
