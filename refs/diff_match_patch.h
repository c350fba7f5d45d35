#ifndef KESTROW_REFS_DIFF_MATCH_PATCH_H
#define KESTROW_REFS_DIFF_MATCH_PATCH_H

#include "refs/diff.h"
#include "refs/patch.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The text-difference engine of the reference report: compares two texts
// into a list of Diff records (Myers' bisection behind cheap shortcuts and a
// line-level speed-up), tidies such lists for people or for machines, writes
// them as HTML or as a compact delta, finds a pattern near an expected place
// despite small differences, and makes, writes, reads and applies patches.
//
// Lengths and positions count UTF-16 code units; a null string is distinct
// from an empty one. Operations that take a list change it in place.
//
// Unlike the rest of the program the engine reports misuse and malformed
// input by throwing: the null-input checks, the pattern-length check and the
// fixed messages as a plain character string (const char *), the two text
// readers a QString with the filled-in message. It catches nothing itself,
// so every caller that can meet such input catches them.
class diff_match_patch
{
public:
    diff_match_patch() = default;

    // Processor time a diff_main may spend, in seconds; 0 or less: no limit.
    float Diff_Timeout = 1.0f;
    // Cost of one edit, weighed against short equalities (efficiency clean-up).
    short Diff_EditCost = 4;
    // Highest score a fuzzy match may have (0.0 exact, 1.0 very loose).
    float Match_Threshold = 0.5f;
    // Distance from the expected location that adds 1.0 to a match score.
    int Match_Distance = 1000;
    // How closely a large deletion must match when a patch is applied.
    float Patch_DeleteThreshold = 0.5f;
    // Length of the context kept around a patch.
    short Patch_Margin = 4;
    // Longest pattern the bit-parallel match handles; largest patch.
    short Match_MaxBits = 32;

    // --- difference computation ---
    QList<Diff> diff_main(const QString &text1, const QString &text2);
    QList<Diff> diff_main(const QString &text1, const QString &text2, bool checklines);
    // deadline: processor-clock reading after which the search gives up;
    // the largest value means no limit.
    QList<Diff> diff_main(const QString &text1, const QString &text2, bool checklines, unsigned long deadline);

    QList<Diff> diff_compute(QString text1, QString text2, bool checklines, unsigned long deadline);
    QList<Diff> diff_bisect(const QString &text1, const QString &text2, unsigned long deadline);
    // Text 1 before, text 1 after, text 2 before, text 2 after, common
    // middle; or an empty list when the texts share no long middle.
    QStringList diff_halfMatch(const QString &text1, const QString &text2);
    QStringList diff_halfMatchI(const QString &longtext, const QString &shorttext, int i);
    // Text 1 encoded, text 2 encoded (QString each), the line table (QStringList).
    QList<QVariant> diff_linesToChars(const QString &text1, const QString &text2);
    QString diff_linesToCharsMunge(const QString &text, QStringList &lineArray, QMap<QString, int> &lineHash);
    void diff_charsToLines(QList<Diff> &diffs, const QStringList &lineArray);
    int diff_commonPrefix(const QString &text1, const QString &text2);
    int diff_commonSuffix(const QString &text1, const QString &text2);

    // --- clean-ups ---
    void diff_cleanupMerge(QList<Diff> &diffs);
    void diff_cleanupSemantic(QList<Diff> &diffs);
    void diff_cleanupSemanticLossless(QList<Diff> &diffs);
    void diff_cleanupEfficiency(QList<Diff> &diffs);
    int diff_cleanupSemanticScore(const QString &one, const QString &two);
    int diff_commonOverlap(const QString &text1, const QString &text2);

    // --- text forms and measures ---
    QString diff_prettyHtml(const QList<Diff> &diffs);
    QString diff_toDelta(const QList<Diff> &diffs);
    QList<Diff> diff_fromDelta(const QString &text1, const QString &delta);
    QString diff_text1(const QList<Diff> &diffs);
    QString diff_text2(const QList<Diff> &diffs);
    int diff_levenshtein(const QList<Diff> &diffs);
    int diff_xIndex(const QList<Diff> &diffs, int loc);

    // --- fuzzy match ---
    int match_main(const QString &text, const QString &pattern, int loc);
    int match_bitap(const QString &text, const QString &pattern, int loc);
    double match_bitapScore(int e, int x, int loc, const QString &pattern);
    QMap<QChar, int> match_alphabet(const QString &pattern);

    // --- patches ---
    QList<Patch> patch_make(const QString &text1, const QString &text2);
    QList<Patch> patch_make(const QList<Diff> &diffs);
    QList<Patch> patch_make(const QString &text1, const QString &text2, const QList<Diff> &diffs);
    QList<Patch> patch_make(const QString &text1, const QList<Diff> &diffs);
    void patch_addContext(Patch &patch, const QString &text);
    QList<Patch> patch_deepCopy(const QList<Patch> &patches);
    QString patch_addPadding(QList<Patch> &patches);
    void patch_splitMax(QList<Patch> &patches);
    QPair<QString, QList<bool>> patch_apply(const QList<Patch> &patches, QString text);
    QString patch_toText(const QList<Patch> &patches);
    QList<Patch> patch_fromText(const QString &textline);

private:
    // The text from position on, count code units or to its end; never null,
    // empty when position lies at or past the end. QString::mid gives a null
    // string there, which the null-input checks would take for no text.
    static QString safeMid(const QString &text, int position, int count = -1);
    // The largest processor-clock reading: no deadline.
    static unsigned long noDeadline();
};

#endif
