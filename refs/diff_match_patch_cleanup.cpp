/*
 * Rewrites a difference list so that it still turns the same first text into the same second one,
 * but with fewer or better placed edits. The semantic and efficiency passes scan forward, dissolve
 * short equalities, step back to weigh earlier ones again, and leave joining the pieces to
 * diff_cleanupMerge. The semantic pass then slides edits to natural boundaries and brings back
 * overlaps. Equalities are remembered by value, so their positions are found by walking back
 * through the list.
 */
#include "refs/diff_match_patch.h"

#include <QRegExp>
#include <QStack>

// The clean-ups rewrite a difference list in place into one that describes
// the same two texts: merged and normalised, readable for a person
// (semantic), or cheap for a machine (efficiency).

namespace
{

// Walks back from index from, that record included, to the nearest record
// equal to wanted. The remembered records always lie at or before from.
int walkBack(const QList<Diff> &diffs, int from, const Diff &wanted)
{
    // The nearest of several equal records wins. Index 0 is returned without being compared, so
    // callers must pass a record known to lie in the list.
    int index = from;
    while (index > 0 && diffs.at(index) != wanted)
        --index;
    return index;
}

// Turns the remembered equality, found walking back from index from, into
// a deletion and an insertion of its text; returns the deletion's index.
int dissolveEquality(QList<Diff> &diffs, int from, const Diff &equality)
{
    const int at = walkBack(diffs, from, equality);
    diffs[at] = Diff(DELETE, equality.text);
    diffs.insert(at + 1, Diff(INSERT, equality.text));
    return at;
}

} // namespace

// The first pass turns each run of edits into at most one deletion followed by one insertion and
// joins neighbouring equalities; the second slides single edits. Example: keep "k", delete "abx",
// insert "aby" becomes keep "kab", delete "x", insert "y".
void diff_match_patch::diff_cleanupMerge(QList<Diff> &diffs)
{
    diffs.append(Diff(EQUAL, QLatin1String(""))); // sentinel
    int countDelete = 0;
    int countInsert = 0;
    QString textDelete = QLatin1String("");
    QString textInsert = QLatin1String("");
    int previousEqual = -1;
    int pointer = 0;
    while (pointer < diffs.size()) {
        switch (diffs.at(pointer).operation) {
        case INSERT:
            ++countInsert;
            textInsert += diffs.at(pointer).text;
            previousEqual = -1;
            break;
        case DELETE:
            ++countDelete;
            textDelete += diffs.at(pointer).text;
            previousEqual = -1;
            break;
        case EQUAL:
            if (countDelete + countInsert > 1) {
                const int first = pointer - countDelete - countInsert;
                for (int k = 0; k < countDelete + countInsert; ++k)
                    diffs.removeAt(first);
                pointer = first;
                if (countDelete != 0 && countInsert != 0) {
                    // Text both sides share moves out of the run of edits.
                    const int prefix = diff_commonPrefix(textInsert, textDelete);
                    if (prefix != 0) {
                        if (first > 0) {
                            // The record before the run must be an equality, as an edit there
                            // would have been counted in the run.
                            if (diffs.at(first - 1).operation != EQUAL)
                                throw "Previous diff should have been an equality.";
                            diffs[first - 1].text += textInsert.left(prefix);
                        } else {
                            diffs.insert(0, Diff(EQUAL, textInsert.left(prefix)));
                            ++pointer;
                        }
                        textInsert = safeMid(textInsert, prefix);
                        textDelete = safeMid(textDelete, prefix);
                    }
                    // Measured after the prefix has been cut off, so the two never claim the same
                    // characters. The shared end goes in front of the closing equality, which may
                    // be the sentinel; it then holds real text and stays in the list.
                    const int suffix = diff_commonSuffix(textInsert, textDelete);
                    if (suffix != 0) {
                        diffs[pointer].text =
                            safeMid(textInsert, textInsert.length() - suffix) + diffs.at(pointer).text;
                        textInsert = textInsert.left(textInsert.length() - suffix);
                        textDelete = textDelete.left(textDelete.length() - suffix);
                    }
                }
                // The deletion goes before the insertion, and an empty side is left out. Each
                // insert moves pointer along so that it stays on the closing equality.
                if (!textDelete.isEmpty())
                    diffs.insert(pointer++, Diff(DELETE, textDelete));
                if (!textInsert.isEmpty())
                    diffs.insert(pointer++, Diff(INSERT, textInsert));
            } else if (previousEqual != -1) {
                diffs[previousEqual].text += diffs.at(pointer).text;
                diffs.removeAt(pointer);
                pointer = previousEqual;
            }
            countInsert = 0;
            countDelete = 0;
            textDelete = QLatin1String("");
            textInsert = QLatin1String("");
            previousEqual = pointer;
            break;
        }
        ++pointer;
    }
    if (diffs.last().text.isEmpty())
        diffs.removeLast();

    // Single edits between two equalities slide sideways where that
    // swallows one of the equalities: "A<ins>BA</ins>C" becomes "<ins>AB</ins>AC".
    bool changes = false;
    pointer = 1;
    while (pointer < diffs.size() - 1) {
        Diff &previous = diffs[pointer - 1];
        Diff &middle = diffs[pointer];
        Diff &next = diffs[pointer + 1];
        if (previous.operation == EQUAL && next.operation == EQUAL) {
            if (middle.text.endsWith(previous.text)) {
                middle.text = previous.text + middle.text.left(middle.text.length() - previous.text.length());
                next.text = previous.text + next.text;
                diffs.removeAt(pointer - 1);
                changes = true;
            } else if (middle.text.startsWith(next.text)) {
                // The mirrored case: with "CB" inserted between "A" and "C", the first equality
                // grows to "AC" and the insertion becomes "BC".
                previous.text += next.text;
                middle.text = safeMid(middle.text, next.text.length()) + next.text;
                diffs.removeAt(pointer + 1);
                changes = true;
            }
        }
        ++pointer;
    }
    // Losing an equality can put two edits side by side, which only another first pass joins.
    if (changes)
        diff_cleanupMerge(diffs);
}

// Dissolves equalities that are small beside the changes around them. Example: insert "ab", keep
// "c", insert "xy". Length 1 does not exceed the 2 on either side, so "c" becomes a deletion and
// an insertion, and merging gives delete "c", insert "abcxy".
void diff_match_patch::diff_cleanupSemantic(QList<Diff> &diffs)
{
    if (diffs.isEmpty())
        return;
    bool changes = false;
    QStack<Diff> equalities;
    bool hasLastEquality = false;
    QString lastEquality;
    // Lengths of the insertions and deletions before and after the last equality.
    int insertions1 = 0;
    int deletions1 = 0;
    int insertions2 = 0;
    int deletions2 = 0;
    int pointer = 0;
    while (pointer < diffs.size()) {
        const Diff record = diffs.at(pointer);
        if (record.operation == EQUAL) {
            equalities.push(record);
            // What followed the previous equality precedes this one. At the start of the list both
            // lengths are 0, so a non-empty leading equality is kept.
            insertions1 = insertions2;
            deletions1 = deletions2;
            insertions2 = 0;
            deletions2 = 0;
            lastEquality = record.text;
            hasLastEquality = true;
            ++pointer;
            continue;
        }
        if (record.operation == INSERT)
            insertions2 += record.text.length();
        else
            deletions2 += record.text.length();
        // An equality no longer than the edits on both sides of it only
        // splits one change into two: it becomes a deletion and an insertion.
        if (hasLastEquality && lastEquality.length() <= qMax(insertions1, deletions1) &&
            lastEquality.length() <= qMax(insertions2, deletions2)) {
            const int at = dissolveEquality(diffs, pointer, equalities.pop());
            // The equality before it needs weighing again.
            if (!equalities.isEmpty())
                equalities.pop();
            // Scanning resumes at the last equality still remembered, or at the start. The lengths
            // go back to 0 because the edits from there on are read and counted again.
            pointer = equalities.isEmpty() ? 0 : walkBack(diffs, at, equalities.top());
            insertions1 = 0;
            deletions1 = 0;
            insertions2 = 0;
            deletions2 = 0;
            hasLastEquality = false;
            lastEquality.clear();
            changes = true;
            continue;
        }
        ++pointer;
    }

    if (changes)
        diff_cleanupMerge(diffs);
    diff_cleanupSemanticLossless(diffs);

    // A deletion whose end the following insertion repeats at its start:
    // the repeated text is kept, "abcxxx" to "xxxdef" gives abc, xxx, def.
    pointer = 1;
    while (pointer < diffs.size()) {
        if (diffs.at(pointer - 1).operation == DELETE && diffs.at(pointer).operation == INSERT) {
            const QString deletion = diffs.at(pointer - 1).text;
            const QString insertion = diffs.at(pointer).text;
            const int overlap = diff_commonOverlap(deletion, insertion);
            if (overlap != 0) {
                diffs.insert(pointer, Diff(EQUAL, insertion.left(overlap)));
                diffs[pointer - 1].text = deletion.left(deletion.length() - overlap);
                diffs[pointer + 1].text = safeMid(insertion, overlap);
                // The kept text now sits between the two edits, so pointer passes three places in
                // all: from 1 it goes to 4 and compares records 3 and 4. Without an overlap it
                // goes from 1 to 3.
                ++pointer;
            }
            ++pointer;
        }
        ++pointer;
    }
}

// Slides an edit between two equalities to the place with the best boundary scores, changing
// neither text. Example: "The c", insert "at c", "ame." first moves left to "The", " cat", "
// came." with score 2 + 2. One step right gives "The ", "cat ", "came.", also 4, which wins as the
// later one; the next steps cut words and score 0.
void diff_match_patch::diff_cleanupSemanticLossless(QList<Diff> &diffs)
{
    int pointer = 1;
    while (pointer < diffs.size() - 1) {
        if (diffs.at(pointer - 1).operation != EQUAL || diffs.at(pointer + 1).operation != EQUAL) {
            ++pointer;
            continue;
        }
        QString equality1 = diffs.at(pointer - 1).text;
        QString edit = diffs.at(pointer).text;
        QString equality2 = diffs.at(pointer + 1).text;

        // Shift the edit as far left as it goes, then try every position
        // to the right.
        const int common = diff_commonSuffix(equality1, edit);
        if (common != 0) {
            const QString shared = safeMid(edit, edit.length() - common);
            equality1 = equality1.left(equality1.length() - common);
            edit = shared + edit.left(edit.length() - common);
            equality2 = shared + equality2;
        }
        QString bestEquality1 = equality1;
        QString bestEdit = edit;
        QString bestEquality2 = equality2;
        int bestScore = diff_cleanupSemanticScore(equality1, edit) + diff_cleanupSemanticScore(edit, equality2);
        // The edit can give up its first character on the left only if the following equality
        // begins with the same one, which the edit then takes in at its end.
        while (!edit.isEmpty() && !equality2.isEmpty() && edit.at(0) == equality2.at(0)) {
            equality1 += edit.at(0);
            edit = safeMid(edit, 1) + equality2.at(0);
            equality2 = safeMid(equality2, 1);
            const int score = diff_cleanupSemanticScore(equality1, edit) + diff_cleanupSemanticScore(edit, equality2);
            // Among equal scores the rightmost wins: white space then ends an
            // edit instead of starting it.
            if (score >= bestScore) {
                bestScore = score;
                bestEquality1 = equality1;
                bestEdit = edit;
                bestEquality2 = equality2;
            }
        }

        bool nextRemoved = false;
        if (diffs.at(pointer - 1).text != bestEquality1) {
            if (!bestEquality1.isEmpty()) {
                diffs[pointer - 1].text = bestEquality1;
            } else {
                diffs.removeAt(pointer - 1);
                --pointer;
            }
            diffs[pointer].text = bestEdit;
            if (!bestEquality2.isEmpty()) {
                diffs[pointer + 1].text = bestEquality2;
            } else {
                diffs.removeAt(pointer + 1);
                nextRemoved = true;
            }
        }
        // With the next record gone, the same middle record is looked at
        // again beside the record that followed the removed one.
        if (!nextRemoved)
            ++pointer;
    }
}

// Rates a boundary: 10 at the edge of a text, 0 inside a word, 1 beside punctuation, 2 at white
// space, 3 at a line break or another control character such as a tab, 4 at a blank line. After
// the edge test the checks run upwards, each relying on the earlier ones having failed. "one.\n\n"
// before "Two" gets 4.
int diff_match_patch::diff_cleanupSemanticScore(const QString &one, const QString &two)
{
    if (one.isEmpty() || two.isEmpty())
        return 10;
    const QChar last = one.at(one.length() - 1);
    const QChar first = two.at(0);
    if (last.isLetterOrNumber() && first.isLetterOrNumber())
        return 0;
    if (!last.isSpace() && !first.isSpace())
        return 1;
    if (last.category() != QChar::Other_Control && first.category() != QChar::Other_Control)
        return 2;
    static const QRegExp blankLineEnd(QStringLiteral("\\n\\r?\\n$"));
    static const QRegExp blankLineStart(QStringLiteral("^\\r?\\n\\r?\\n"));
    if (blankLineEnd.indexIn(one) != -1 || blankLineStart.indexIn(two) != -1)
        return 4;
    return 3;
}

// Dissolves equalities too short to be worth a record of their own. With a Diff_EditCost of 4, up
// to 3 characters go when both kinds of edit stand on both sides, and at most 1 when three of
// these four are present. Insert "A", delete "B", keep "xyz", insert "C", delete "D" becomes
// delete "BxyzD", insert "AxyzC".
void diff_match_patch::diff_cleanupEfficiency(QList<Diff> &diffs)
{
    if (diffs.isEmpty())
        return;
    bool changes = false;
    QStack<Diff> equalities;
    bool hasLastEquality = false;
    QString lastEquality;
    bool preInsert = false;
    bool preDelete = false;
    bool postInsert = false;
    bool postDelete = false;
    // Index of the record before which nothing is changed any more; the walk back aims for it when
    // no equality is remembered.
    int safe = 0;
    int pointer = 0;
    while (pointer < diffs.size()) {
        const Diff record = diffs.at(pointer);
        if (record.operation == EQUAL) {
            if (record.text.length() < Diff_EditCost && (postInsert || postDelete)) {
                equalities.push(record);
                preInsert = postInsert;
                preDelete = postDelete;
                lastEquality = record.text;
                hasLastEquality = true;
            } else {
                // Long enough to keep: nothing before it is examined again.
                equalities.clear();
                hasLastEquality = false;
                lastEquality.clear();
                safe = pointer;
            }
            postInsert = false;
            postDelete = false;
            ++pointer;
            continue;
        }
        if (record.operation == DELETE)
            postDelete = true;
        else
            postInsert = true;
        const int flags = int(preInsert) + int(preDelete) + int(postInsert) + int(postDelete);
        if (hasLastEquality && (flags == 4 || (lastEquality.length() < Diff_EditCost / 2 && flags == 3))) {
            const int at = dissolveEquality(diffs, pointer, equalities.pop());
            hasLastEquality = false;
            lastEquality.clear();
            changes = true;
            if (preInsert && preDelete) {
                // Edits on both sides before it too: nothing earlier changes.
                postInsert = true;
                postDelete = true;
                equalities.clear();
                safe = at + 1;
                // The new deletion is at index at and the new insertion behind it, so scanning
                // goes on with the edit that followed the equality. That pair is why both post
                // flags are set.
                pointer = at + 2;
            } else {
                if (!equalities.isEmpty())
                    equalities.pop();
                const Diff wanted = equalities.isEmpty() ? diffs.at(safe) : equalities.top();
                pointer = walkBack(diffs, at + 1, wanted);
                // Edits from the resumed record on are read again and set these flags anew. The
                // pre flags can stay, as they are consulted only once another equality is
                // remembered, which sets them.
                postInsert = false;
                postDelete = false;
            }
            continue;
        }
        ++pointer;
    }
    if (changes)
        diff_cleanupMerge(diffs);
}

int diff_match_patch::diff_commonOverlap(const QString &text1, const QString &text2)
{
    if (text1.isEmpty() || text2.isEmpty())
        return 0;
    QString one = text1;
    QString two = text2;
    if (one.length() > two.length())
        one = safeMid(one, one.length() - two.length());
    else if (one.length() < two.length())
        two = two.left(one.length());
    const int length = qMin(text1.length(), text2.length());
    // Equal texts must leave here: the loop counts on never finding a match at full length.
    if (one == two)
        return length;

    int best = 0;
    int size = 1;
    while (true) {
        const QString pattern = safeMid(one, length - size);
        const int found = two.indexOf(pattern);
        if (found == -1)
            return best;
        // With the pattern first occurring at found, an overlap of at least size characters cannot
        // be shorter than size + found, so the lengths between are skipped. "abcxxx" and "xxxdef"
        // match at sizes 1, 2 and 3; "cxxx" is not found, so 3 is returned.
        size += found;
        if (found == 0 || safeMid(one, length - size) == two.left(size)) {
            best = size;
            ++size;
        }
    }
}
