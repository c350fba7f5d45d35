/*
 * Compares two texts and returns the deletions, insertions and equalities that turn the first into
 * the second. The shorter diff_main overloads fix one deadline; the longest one trims shared ends
 * and hands the differing middles to diff_compute. That either answers directly or splits the
 * texts and calls diff_main again, by way of the half match or diff_bisect, until the pieces are
 * trivial. For long texts, lines are first coded as single characters, compared, expanded and then
 * refined.
 */
#include "refs/diff_match_patch.h"

#include <QVector>

#include <ctime>
#include <limits>

// The difference computation: shortcuts first (equal texts, common prefix
// and suffix, containment, one character, a long common middle), then the
// line-level speed-up, then the middle-snake bisection.

QString diff_match_patch::safeMid(const QString &text, int position, int count)
{
    if (position >= text.length())
        return QLatin1String("");
    const QString piece = text.mid(position, count);
    return piece.isNull() ? QString(QLatin1String("")) : piece;
}

unsigned long diff_match_patch::noDeadline()
{
    // No clock reading cast to this type can exceed this value, so the time test in diff_bisect
    // never stops the search.
    return std::numeric_limits<unsigned long>::max();
}

QList<Diff> diff_match_patch::diff_main(const QString &text1, const QString &text2)
{
    return diff_main(text1, text2, true);
}

QList<Diff> diff_match_patch::diff_main(const QString &text1, const QString &text2, bool checklines)
{
    // The limit bounds processor time; the whole computation, recursions
    // included, shares this one deadline.
    unsigned long deadline = noDeadline();
    if (Diff_Timeout > 0)
        deadline = static_cast<unsigned long>(std::clock()) + static_cast<unsigned long>(Diff_Timeout * CLOCKS_PER_SEC);
    return diff_main(text1, text2, checklines, deadline);
}

QList<Diff> diff_match_patch::diff_main(const QString &text1, const QString &text2, bool checklines,
                                        unsigned long deadline)
{
    if (text1.isNull() || text2.isNull())
        throw "Null inputs. (diff_main)";

    QList<Diff> diffs;
    if (text1 == text2) {
        if (!text1.isEmpty())
            diffs.append(Diff(EQUAL, text1));
        return diffs;
    }

    int length = diff_commonPrefix(text1, text2);
    const QString prefix = text1.left(length);
    QString rest1 = safeMid(text1, length);
    QString rest2 = safeMid(text2, length);

    // The suffix is measured on what the prefix left over. For "aaa" and "aa" the prefix takes two
    // letters and the rests are "a" and "", so no letter is counted at both ends.
    length = diff_commonSuffix(rest1, rest2);
    const QString suffix = safeMid(rest1, rest1.length() - length);
    rest1 = rest1.left(rest1.length() - length);
    rest2 = rest2.left(rest2.length() - length);

    diffs = diff_compute(rest1, rest2, checklines, deadline);
    if (!prefix.isEmpty())
        diffs.prepend(Diff(EQUAL, prefix));
    if (!suffix.isEmpty())
        diffs.append(Diff(EQUAL, suffix));
    diff_cleanupMerge(diffs);
    return diffs;
}

QList<Diff> diff_match_patch::diff_compute(QString text1, QString text2, bool checklines, unsigned long deadline)
{
    QList<Diff> diffs;
    if (text1.isEmpty()) {
        diffs.append(Diff(INSERT, text2));
        return diffs;
    }
    if (text2.isEmpty()) {
        diffs.append(Diff(DELETE, text1));
        return diffs;
    }

    {
        const bool firstLonger = text1.length() > text2.length();
        const QString longtext = firstLonger ? text1 : text2;
        const QString shorttext = firstLonger ? text2 : text1;
        // With "xaby" and "ab" the result is delete "x", keep "ab", delete "y". Coming from
        // diff_main the shared ends are already trimmed, so neither outer piece is empty.
        const int i = longtext.indexOf(shorttext);
        if (i != -1) {
            const Operation op = firstLonger ? DELETE : INSERT;
            diffs.append(Diff(op, longtext.left(i)));
            diffs.append(Diff(EQUAL, shorttext));
            diffs.append(Diff(op, safeMid(longtext, i + shorttext.length())));
            return diffs;
        }
        if (shorttext.length() == 1) {
            // One character that the other text lacks: nothing is shared.
            diffs.append(Diff(DELETE, text1));
            diffs.append(Diff(INSERT, text2));
            return diffs;
        }
    }

    const QStringList halfMatch = diff_halfMatch(text1, text2);
    // A shared middle divides the problem into two independent ones, before and after it. This is
    // quick but may miss the shortest edit list.
    if (halfMatch.count() == 5) {
        diffs = diff_main(halfMatch.at(0), halfMatch.at(2), checklines, deadline);
        diffs.append(Diff(EQUAL, halfMatch.at(4)));
        diffs += diff_main(halfMatch.at(1), halfMatch.at(3), checklines, deadline);
        return diffs;
    }

    // Both texts need at least 100 code units. In this mode text1 and text2 are replaced by their
    // codes, so until diff_charsToLines runs the records hold codes, not text.
    const bool lineMode = checklines && text1.length() > 99 && text2.length() > 99;
    QStringList lineArray;
    if (lineMode) {
        const QList<QVariant> encoded = diff_linesToChars(text1, text2);
        text1 = encoded.at(0).toString();
        text2 = encoded.at(1).toString();
        lineArray = encoded.at(2).toStringList();
    }

    diffs = diff_bisect(text1, text2, deadline);

    if (lineMode) {
        // Codes must be expanded first: the semantic clean-up weighs lengths and looks at
        // characters, which mean something only in the real text.
        diff_charsToLines(diffs, lineArray);
        diff_cleanupSemantic(diffs);

        // Refine each replaced block of lines character by character.
        diffs.append(Diff(EQUAL, QLatin1String("")));
        // The empty equality just added closes a run of edits at the end of the list, since the
        // loop refines a run only on meeting an equality.
        int countDelete = 0;
        int countInsert = 0;
        QString textDelete = QLatin1String("");
        QString textInsert = QLatin1String("");
        for (int pointer = 0; pointer < diffs.size(); ++pointer) {
            switch (diffs.at(pointer).operation) {
            case INSERT:
                ++countInsert;
                textInsert += diffs.at(pointer).text;
                break;
            case DELETE:
                ++countDelete;
                textDelete += diffs.at(pointer).text;
                break;
            case EQUAL:
                if (countDelete >= 1 && countInsert >= 1) {
                    // The run lies directly before pointer, because the counts are reset at every
                    // equality. With pointer 3, one deletion and one insertion, first is 1; if
                    // refining gives four records, pointer becomes 5, which is the same equality
                    // again, and the loop steps past it.
                    const int first = pointer - countDelete - countInsert;
                    for (int k = 0; k < countDelete + countInsert; ++k)
                        diffs.removeAt(first);
                    const QList<Diff> refined = diff_main(textDelete, textInsert, false, deadline);
                    for (int k = 0; k < refined.size(); ++k)
                        diffs.insert(first + k, refined.at(k));
                    pointer = first + refined.size();
                }
                countInsert = 0;
                countDelete = 0;
                textDelete = QLatin1String("");
                textInsert = QLatin1String("");
                break;
            }
        }
        diffs.removeLast();
    }
    return diffs;
}

// Finds a cut on a shortest edit path by searching from both ends at once. Diagonal k holds the
// positions with x - y = k; forward and reverse store the furthest x reached on each, reverse
// counting from the text ends. Example: "ab" and "bc" give delta 0. At d = 1 the forward search
// reaches x = 2, y = 1 on diagonal 1 and the reverse one x = 1 on diagonal -1. As 2 >= 2 - 1, the
// cut is (2, 1): "ab" against "b", then "" against "c".
QList<Diff> diff_match_patch::diff_bisect(const QString &text1, const QString &text2, unsigned long deadline)
{
    const int length1 = text1.length();
    const int length2 = text2.length();
    const int maxD = (length1 + length2 + 1) / 2;
    // Diagonals run from -maxD - 1 to maxD + 1; -1 marks a diagonal not reached.
    const int offset = maxD + 1;
    // Lengths 3 and 4 give maxD 4, offset 5 and size 11, so diagonals -5 to 5 fit indexes 0 to 10.
    const int size = 2 * maxD + 3;
    QVector<int> forward(size, -1);
    QVector<int> reverse(size, -1);
    // Seeds for d = 0, where k = 0 reads its x from diagonal 1 and so starts at 0.
    forward[offset + 1] = 0;
    reverse[offset + 1] = 0;
    const int delta = length1 - length2;
    // The number of edits is odd just when delta is, so the searches first meet in the forward
    // half for an odd delta and in the reverse half for an even one.
    const bool front = (delta % 2 != 0);
    auto holds = [&](const QVector<int> &map, int k) {
        return k + offset >= 0 && k + offset < size && map.at(k + offset) != -1;
    };
    auto split = [&](int x, int y) {
        QList<Diff> diffs = diff_main(text1.left(x), text2.left(y), false, deadline);
        diffs += diff_main(safeMid(text1, x), safeMid(text2, y), false, deadline);
        return diffs;
    };

    for (int d = 0; d < maxD; ++d) {
        if (static_cast<unsigned long>(std::clock()) > deadline)
            break;

        for (int k = -d; k <= d; k += 2) {
            int x;
            // Coming from diagonal k + 1 keeps x and raises y, an insertion; coming from k - 1
            // raises x, a deletion. The outermost diagonals have one usable neighbour; elsewhere
            // the larger stored x wins, a tie going to the deletion.
            if (k == -d || (k != d && forward.at(offset + k - 1) < forward.at(offset + k + 1)))
                x = forward.at(offset + k + 1);
            else
                x = forward.at(offset + k - 1) + 1;
            int y = x - k;
            while (x < length1 && y < length2 && text1.at(x) == text2.at(y)) {
                ++x;
                ++y;
            }
            forward[offset + k] = x;
            // Forward diagonal k and reverse diagonal delta - k are the same line, and length1
            // minus the reverse x is that search's position counted from the start.
            if (front && holds(reverse, delta - k) && x >= length1 - reverse.at(offset + delta - k))
                return split(x, y);
        }

        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d || (k != d && reverse.at(offset + k - 1) < reverse.at(offset + k + 1)))
                x = reverse.at(offset + k + 1);
            else
                x = reverse.at(offset + k - 1) + 1;
            int y = x - k;
            while (x < length1 && y < length2 && text1.at(length1 - x - 1) == text2.at(length2 - y - 1)) {
                ++x;
                ++y;
            }
            reverse[offset + k] = x;
            if (!front && holds(forward, delta - k)) {
                const int x1 = forward.at(offset + delta - k);
                const int y1 = x1 - (delta - k);
                if (x1 >= length1 - x)
                    return split(x1, y1);
            }
        }
    }

    // Out of time or no overlap: the coarse but correct answer.
    QList<Diff> diffs;
    diffs.append(Diff(DELETE, text1));
    diffs.append(Diff(INSERT, text2));
    return diffs;
}

QStringList diff_match_patch::diff_halfMatch(const QString &text1, const QString &text2)
{
    const bool firstLonger = text1.length() > text2.length();
    const QString longtext = firstLonger ? text1 : text2;
    const QString shorttext = firstLonger ? text2 : text1;
    // The common middle must cover half the longer text, which a text under half that length
    // cannot hold. From length 4 on, a seed of a quarter of the length has at least one character.
    if (longtext.length() < 4 || shorttext.length() * 2 < longtext.length())
        return QStringList();

    // The seeds start near the second and third quarters: for length 10 at 3 and 5, two characters
    // each.
    const QStringList first = diff_halfMatchI(longtext, shorttext, (longtext.length() + 3) / 4);
    const QStringList second = diff_halfMatchI(longtext, shorttext, (longtext.length() + 1) / 2);
    QStringList best;
    if (first.isEmpty() && second.isEmpty())
        return QStringList();
    if (second.isEmpty())
        best = first;
    else if (first.isEmpty())
        best = second;
    else
        best = first.at(4).length() > second.at(4).length() ? first : second;

    if (firstLonger)
        return best;
    return QStringList{best.at(2), best.at(3), best.at(0), best.at(1), best.at(4)};
}

QStringList diff_match_patch::diff_halfMatchI(const QString &longtext, const QString &shorttext, int i)
{
    const QString seed = safeMid(longtext, i, longtext.length() / 4);
    int j = -1;
    QString bestCommon = QLatin1String("");
    QString bestLongBefore, bestLongAfter, bestShortBefore, bestShortAfter;
    // Restarting at j + 1 visits overlapping occurrences too. Each match is widened in both
    // directions, and only a strictly longer common part replaces the best, so the first of equals
    // stays.
    while ((j = shorttext.indexOf(seed, j + 1)) != -1) {
        const int prefixLength = diff_commonPrefix(safeMid(longtext, i), safeMid(shorttext, j));
        const int suffixLength = diff_commonSuffix(longtext.left(i), shorttext.left(j));
        if (bestCommon.length() < suffixLength + prefixLength) {
            bestCommon = safeMid(shorttext, j - suffixLength, suffixLength) + safeMid(shorttext, j, prefixLength);
            bestLongBefore = longtext.left(i - suffixLength);
            bestLongAfter = safeMid(longtext, i + prefixLength);
            bestShortBefore = shorttext.left(j - suffixLength);
            bestShortAfter = safeMid(shorttext, j + prefixLength);
        }
    }
    if (bestCommon.length() * 2 >= longtext.length())
        return QStringList{bestLongBefore, bestLongAfter, bestShortBefore, bestShortAfter, bestCommon};
    return QStringList();
}

QList<QVariant> diff_match_patch::diff_linesToChars(const QString &text1, const QString &text2)
{
    QStringList lineArray;
    QMap<QString, int> lineHash;
    // Entry 0 stays empty so that no line is coded as 0.
    lineArray.append(QLatin1String(""));
    // Both calls share one table, so a line has the same code in both texts. "a\nb\n" and "b\n"
    // give codes 1, 2 and 2, with the table "", "a\n", "b\n".
    const QString chars1 = diff_linesToCharsMunge(text1, lineArray, lineHash);
    const QString chars2 = diff_linesToCharsMunge(text2, lineArray, lineHash);
    return QList<QVariant>{chars1, chars2, lineArray};
}

QString diff_match_patch::diff_linesToCharsMunge(const QString &text, QStringList &lineArray,
                                                 QMap<QString, int> &lineHash)
{
    // Codes are single UTF-16 code units: once the table is full, the rest
    // of the text becomes one last line, which stays faithful to the text.
    const int maxLines = 65535;
    QString chars = QLatin1String("");
    int lineStart = 0;
    while (lineStart < text.length()) {
        int lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        // Without a further line feed the line runs to the end of the text. A line feed belongs to
        // the line it ends, so the joined lines give back the text exactly.
        if (lineEnd == -1 || lineArray.size() >= maxLines)
            lineEnd = text.length() - 1;
        const QString line = safeMid(text, lineStart, lineEnd + 1 - lineStart);
        lineStart = lineEnd + 1;
        const auto found = lineHash.constFind(line);
        if (found != lineHash.constEnd()) {
            chars += QChar(static_cast<ushort>(found.value()));
        } else {
            lineArray.append(line);
            lineHash.insert(line, lineArray.size() - 1);
            chars += QChar(static_cast<ushort>(lineArray.size() - 1));
        }
    }
    return chars;
}

void diff_match_patch::diff_charsToLines(QList<Diff> &diffs, const QStringList &lineArray)
{
    for (Diff &record : diffs) {
        QString text = QLatin1String("");
        for (const QChar code : record.text) {
            const int index = code.unicode();
            if (index < lineArray.size())
                text += lineArray.at(index);
        }
        record.text = text;
    }
}

int diff_match_patch::diff_commonPrefix(const QString &text1, const QString &text2)
{
    const int n = qMin(text1.length(), text2.length());
    for (int i = 0; i < n; ++i) {
        if (text1.at(i) != text2.at(i))
            return i;
    }
    return n;
}

int diff_match_patch::diff_commonSuffix(const QString &text1, const QString &text2)
{
    const int length1 = text1.length();
    const int length2 = text2.length();
    const int n = qMin(length1, length2);
    for (int i = 1; i <= n; ++i) {
        // i counts from the end, so at a mismatch i - 1 characters have matched: "xyz" and "ayz"
        // fail at i = 3 and give 2.
        if (text1.at(length1 - i) != text2.at(length2 - i))
            return i - 1;
    }
    return n;
}
