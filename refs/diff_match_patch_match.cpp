#include "refs/diff_match_patch.h"

#include <QVector>

#include <cmath>

// Fuzzy location of a pattern near an expected place: two exact tests, then
// a bit-parallel (Bitap) search that weighs errors against the distance from
// the expected place.

int diff_match_patch::match_main(const QString &text, const QString &pattern, int loc)
{
    if (text.isNull() || pattern.isNull())
        throw "Null inputs. (match_main)";
    loc = qMax(0, qMin(loc, text.length()));
    if (text == pattern)
        return 0;
    if (text.isEmpty())
        return -1;
    if (loc + pattern.length() <= text.length() && text.midRef(loc, pattern.length()) == pattern)
        return loc;
    return match_bitap(text, pattern, loc);
}

int diff_match_patch::match_bitap(const QString &text, const QString &pattern, int loc)
{
    // The bit rows are 32 bits wide: with the length test switched off
    // (Match_MaxBits 0) a longer pattern is still refused, never searched
    // with shifts past the word.
    if ((Match_MaxBits != 0 && pattern.length() > Match_MaxBits) || pattern.length() > 32)
        throw "Pattern too long for this application.";

    const QMap<QChar, int> alphabet = match_alphabet(pattern);
    double threshold = Match_Threshold;

    // Exact occurrences near loc bound the score any fuzzy match must beat.
    int bestLoc = text.indexOf(pattern, loc);
    if (bestLoc != -1) {
        threshold = qMin(match_bitapScore(0, bestLoc, loc, pattern), threshold);
        bestLoc = text.lastIndexOf(pattern, loc + pattern.length());
        if (bestLoc != -1)
            threshold = qMin(match_bitapScore(0, bestLoc, loc, pattern), threshold);
    }

    const quint32 matchmask = 1u << (pattern.length() - 1);
    bestLoc = -1;
    int binMin;
    int binMid;
    int binMax = pattern.length() + text.length();
    QVector<quint32> lastRow;
    for (int d = 0; d < pattern.length(); ++d) {
        // How far from loc a match with d errors can still score within the threshold.
        binMin = 0;
        binMid = binMax;
        while (binMin < binMid) {
            if (match_bitapScore(d, loc + binMid, loc, pattern) <= threshold)
                binMin = binMid;
            else
                binMax = binMid;
            binMid = (binMax - binMin) / 2 + binMin;
        }
        binMax = binMid;
        int start = qMax(1, loc - binMid + 1);
        const int finish = qMin(loc + binMid, text.length()) + pattern.length();

        QVector<quint32> row(finish + 2, 0);
        row[finish + 1] = (1u << d) - 1;
        for (int j = finish; j >= start; --j) {
            const quint32 charMatch =
                (j - 1 >= text.length()) ? 0u : static_cast<quint32>(alphabet.value(text.at(j - 1), 0));
            if (d == 0) {
                row[j] = ((row.at(j + 1) << 1) | 1u) & charMatch;
            } else {
                row[j] = (((row.at(j + 1) << 1) | 1u) & charMatch) | (((lastRow.at(j + 1) | lastRow.at(j)) << 1) | 1u) |
                         lastRow.at(j + 1);
            }
            if ((row.at(j) & matchmask) != 0) {
                const double score = match_bitapScore(d, j - 1, loc, pattern);
                if (score <= threshold) {
                    threshold = score;
                    bestLoc = j - 1;
                    if (bestLoc > loc) {
                        // Do not stray further left of loc than the match lies right of it.
                        start = qMax(1, 2 * loc - bestLoc);
                    } else {
                        break;
                    }
                }
            }
        }
        if (match_bitapScore(d + 1, loc, loc, pattern) > threshold)
            break;
        lastRow = row;
    }
    return bestLoc;
}

double diff_match_patch::match_bitapScore(int e, int x, int loc, const QString &pattern)
{
    const float accuracy = static_cast<float>(e) / pattern.length();
    const int proximity = std::abs(loc - x);
    if (Match_Distance == 0)
        return proximity == 0 ? accuracy : 1.0;
    return accuracy + (proximity / static_cast<float>(Match_Distance));
}

QMap<QChar, int> diff_match_patch::match_alphabet(const QString &pattern)
{
    QMap<QChar, int> alphabet;
    for (const QChar c : pattern)
        alphabet.insert(c, 0);
    for (int i = 0; i < pattern.length(); ++i) {
        const QChar c = pattern.at(i);
        alphabet.insert(c, alphabet.value(c) | (1 << (pattern.length() - i - 1)));
    }
    return alphabet;
}
