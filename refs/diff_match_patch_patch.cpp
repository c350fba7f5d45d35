/*
 * Builds patches from a difference list, applies them to a text that may have changed, and writes
 * and reads them as text. While building, each patch counts its positions in the text as the
 * patches before it left it, so the order of the list matters. Applying works on a copy in a fixed
 * order: pad the edges, split what is too long for the search, then locate and edit piece by
 * piece. The outcome is the new text and a success flag for each piece.
 */
#include "refs/diff_match_patch.h"

#include <QRegExp>

// Patches: pieces of a difference list with context around them, so that a
// change still applies to a text that has moved on since.

QList<Patch> diff_match_patch::patch_make(const QString &text1, const QString &text2)
{
    if (text1.isNull() || text2.isNull())
        throw "Null inputs. (patch_make)";
    QList<Diff> diffs = diff_main(text1, text2, true);
    // One or two records leave nothing to tidy between changes, so both clean-up passes start at
    // three.
    if (diffs.size() > 2) {
        diff_cleanupSemantic(diffs);
        diff_cleanupEfficiency(diffs);
    }
    return patch_make(text1, diffs);
}

QList<Patch> diff_match_patch::patch_make(const QList<Diff> &diffs)
{
    // The source text is rebuilt from the list's equalities and deletions, so the caller needs no
    // copy of it.
    return patch_make(diff_text1(diffs), diffs);
}

QList<Patch> diff_match_patch::patch_make(const QString &text1, const QString &text2, const QList<Diff> &diffs)
{
    Q_UNUSED(text2)
    return patch_make(text1, diffs);
}

QList<Patch> diff_match_patch::patch_make(const QString &text1, const QList<Diff> &diffs)
{
    if (text1.isNull())
        throw "Null inputs. (patch_make)";
    QList<Patch> patches;
    if (diffs.isEmpty())
        return patches;

    Patch patch;
    // count1 is the position in prepatch and count2 the position in postpatch; both stand before
    // the current record until the end of the loop body.
    int count1 = 0;
    int count2 = 0;
    // prepatch is the text in which the patch being built counts its
    // positions; postpatch is that text with the patch applied.
    QString prepatch = text1;
    QString postpatch = text1;
    for (int index = 0; index < diffs.size(); ++index) {
        const Diff &record = diffs.at(index);
        const int n = record.text.length();
        // The first change opens a patch, and its starts are taken before the counts move. After
        // an equality of 3 characters both starts are 3.
        if (patch.diffs.isEmpty() && record.operation != EQUAL) {
            patch.start1 = count1;
            patch.start2 = count2;
        }
        switch (record.operation) {
        case INSERT:
            patch.diffs.append(record);
            patch.length2 += n;
            // Everything before count2 already has its final form, so the insertion goes in there
            // and the rest of the text moves right.
            postpatch = postpatch.left(count2) + record.text + safeMid(postpatch, count2);
            break;
        case DELETE:
            patch.length1 += n;
            patch.diffs.append(record);
            postpatch = postpatch.left(count2) + safeMid(postpatch, count2 + n);
            break;
        case EQUAL:
            // The list's last record is the one compared by place, not by
            // content: an inner equality that reads the same as the last one
            // belongs to the patch, or the patch would not rebuild the text.
            if (n <= 2 * Patch_Margin && !patch.diffs.isEmpty() && index != diffs.size() - 1) {
                // A small equality inside a patch.
                patch.diffs.append(record);
                patch.length1 += n;
                patch.length2 += n;
            }
            // With a margin of 4, an inner equality of exactly 8 characters passes both tests: it
            // joins the patch and then closes it. A longer one, or the last record, closes it
            // without joining; patch_addContext then takes the context from the text.
            if (n >= 2 * Patch_Margin && !patch.diffs.isEmpty()) {
                // A large equality ends the patch.
                patch_addContext(patch, prepatch);
                patches.append(patch);
                patch = Patch();
                // The next patch is made against the text with this one applied. Both counts must
                // therefore agree from here on, or its starts would point into different texts.
                prepatch = postpatch;
                count1 = count2;
            }
            break;
        }
        if (record.operation != INSERT)
            count1 += n;
        if (record.operation != DELETE)
            count2 += n;
    }
    // A list that ends in a change or in a short equality leaves its patch open, so it is closed
    // here.
    if (!patch.diffs.isEmpty()) {
        patch_addContext(patch, prepatch);
        patches.append(patch);
    }
    return patches;
}

void diff_match_patch::patch_addContext(Patch &patch, const QString &text)
{
    if (text.isEmpty())
        return;
    // start2 is the right index here because text is the prepatch, which already holds the effect
    // of the earlier patches.
    QString pattern = safeMid(text, patch.start2, patch.length1);
    int padding = 0;
    // Widen the context until the pattern is unique in the text, or as long
    // as the fuzzy match can handle. Without a margin it never widens.
    while (Patch_Margin > 0 && text.indexOf(pattern) != text.lastIndexOf(pattern) &&
           pattern.length() < Match_MaxBits - Patch_Margin - Patch_Margin) {
        // With a 32-character limit and a margin of 4, widening goes on only while the pattern is
        // shorter than 24. Each round adds up to 4 characters on each side, fewer at the edges of
        // the text.
        padding += Patch_Margin;
        const int from = qMax(0, patch.start2 - padding);
        const int to = qMin(text.length(), patch.start2 + patch.length1 + padding);
        pattern = safeMid(text, from, to - from);
    }
    // One more margin is added in any case, so a pattern that was unique from the beginning gets
    // context too.
    padding += Patch_Margin;

    const int prefixStart = qMax(0, patch.start2 - padding);
    const QString prefix = safeMid(text, prefixStart, qMax(0, patch.start2 - prefixStart));
    if (!prefix.isEmpty())
        patch.diffs.prepend(Diff(EQUAL, prefix));
    const int suffixStart = patch.start2 + patch.length1;
    const int suffixEnd = qMin(text.length(), suffixStart + padding);
    const QString suffix = safeMid(text, suffixStart, qMax(0, suffixEnd - suffixStart));
    if (!suffix.isEmpty())
        patch.diffs.append(Diff(EQUAL, suffix));

    // Only the prefix moves the starts, while both contexts count in both lengths. Starts of 10
    // with lengths 1 and 2, given 4 characters on each side, become starts of 6 with lengths 9 and
    // 10.
    patch.start1 -= prefix.length();
    patch.start2 -= prefix.length();
    patch.length1 += prefix.length() + suffix.length();
    patch.length2 += prefix.length() + suffix.length();
}

QList<Patch> diff_match_patch::patch_deepCopy(const QList<Patch> &patches)
{
    QList<Patch> copy;
    for (const Patch &patch : patches) {
        // The records are built anew because padding and splitting rewrite their texts and the
        // patch's numbers.
        Patch twin;
        for (const Diff &record : patch.diffs)
            twin.diffs.append(Diff(record.operation, record.text));
        twin.start1 = patch.start1;
        twin.start2 = patch.start2;
        twin.length1 = patch.length1;
        twin.length2 = patch.length2;
        copy.append(twin);
    }
    return copy;
}

QString diff_match_patch::patch_addPadding(QList<Patch> &patches)
{
    const int paddingLength = Patch_Margin;
    QString padding = QLatin1String("");
    // With a margin of 4 the padding is the characters with codes 1 to 4. It gives patches at the
    // very start or end of the text something to match against.
    for (int x = 1; x <= paddingLength; ++x)
        padding += QChar(static_cast<ushort>(x));

    // The text will get the padding in front of it, so every position moves right by that much.
    for (Patch &patch : patches) {
        patch.start1 += paddingLength;
        patch.start2 += paddingLength;
    }

    // The list must not be empty here; patch_apply returns early in that case.
    Patch &first = patches.first();
    if (first.diffs.isEmpty() || first.diffs.first().operation != EQUAL) {
        first.diffs.prepend(Diff(EQUAL, padding));
        // The patch now begins inside the padding, which takes back the shift made above: a start
        // of 0 became 4 and is 0 again.
        first.start1 -= paddingLength;
        first.start2 -= paddingLength;
        first.length1 += paddingLength;
        first.length2 += paddingLength;
    } else if (paddingLength > first.diffs.first().text.length()) {
        Diff &record = first.diffs.first();
        const int extra = paddingLength - record.text.length();
        // Only the missing part is added, from the end of the padding, since that part touches the
        // text. With a margin of 4 and a context of 2, codes 3 and 4 go in front and the start
        // moves from 4 to 2.
        record.text = safeMid(padding, record.text.length()) + record.text;
        first.start1 -= extra;
        first.start2 -= extra;
        first.length1 += extra;
        first.length2 += extra;
    }

    // With a single patch this is the same one as first, and it is padded at both ends.
    Patch &last = patches.last();
    if (last.diffs.isEmpty() || last.diffs.last().operation != EQUAL) {
        last.diffs.append(Diff(EQUAL, padding));
        last.length1 += paddingLength;
        last.length2 += paddingLength;
    } else if (paddingLength > last.diffs.last().text.length()) {
        Diff &record = last.diffs.last();
        const int extra = paddingLength - record.text.length();
        // Behind the text the padding begins with its first character, so here the missing part
        // comes from its left end.
        record.text += padding.left(extra);
        last.length1 += extra;
        last.length2 += extra;
    }
    return padding;
}

void diff_match_patch::patch_splitMax(QList<Patch> &patches)
{
    const int patchSize = Match_MaxBits;
    for (int x = 0; x < patches.size(); ++x) {
        if (patches.at(x).isNull())
            break;
        // Only the source side is searched for, so length1 decides; a long insertion alone needs
        // no split.
        if (patches.at(x).length1 <= patchSize)
            continue;
        Patch bigpatch = patches.takeAt(x);
        int insertAt = x;
        int start1 = bigpatch.start1;
        int start2 = bigpatch.start2;
        // Holds the end of the previous piece's result, which becomes the leading context of the
        // next piece.
        QString precontext = QLatin1String("");
        while (!bigpatch.diffs.isEmpty()) {
            Patch piece;
            bool empty = true;
            piece.start1 = start1 - precontext.length();
            piece.start2 = start2 - precontext.length();
            if (!precontext.isEmpty()) {
                piece.length1 = piece.length2 = precontext.length();
                piece.diffs.append(Diff(EQUAL, precontext));
            }
            // One margin is kept free for the context that follows. With a limit of 32 and a
            // margin of 4, a piece is filled up to 28.
            while (!bigpatch.diffs.isEmpty() && piece.length1 < patchSize - Patch_Margin) {
                const Operation type = bigpatch.diffs.first().operation;
                QString text = bigpatch.diffs.first().text;
                if (type == INSERT) {
                    // An insertion adds nothing to length1, so it goes in whole, whatever its
                    // length.
                    piece.length2 += text.length();
                    start2 += text.length();
                    piece.diffs.append(bigpatch.diffs.takeFirst());
                    empty = false;
                } else if (type == DELETE && piece.diffs.size() == 1 && piece.diffs.first().operation == EQUAL &&
                           text.length() > 2 * patchSize) {
                    // A large deletion passes in one piece.
                    piece.length1 += text.length();
                    // This takes length1 beyond the limit, which makes patch_apply locate the
                    // piece by its two ends.
                    start1 += text.length();
                    empty = false;
                    piece.diffs.append(Diff(type, text));
                    bigpatch.diffs.removeFirst();
                } else {
                    // Takes what still fits: at length1 20, with a limit of 32 and a margin of 4,
                    // that is 8 characters. The loop condition leaves room for at least one, so
                    // each pass makes progress.
                    text = text.left(qMin(text.length(), patchSize - piece.length1 - Patch_Margin));
                    piece.length1 += text.length();
                    start1 += text.length();
                    if (type == EQUAL) {
                        piece.length2 += text.length();
                        start2 += text.length();
                    } else {
                        empty = false;
                    }
                    piece.diffs.append(Diff(type, text));
                    if (text == bigpatch.diffs.first().text)
                        bigpatch.diffs.removeFirst();
                    else
                        bigpatch.diffs.first().text = safeMid(bigpatch.diffs.first().text, text.length());
                }
            }
            // Pieces are applied in order, so the text before the next piece will already be
            // changed: its leading context comes from the result side.
            precontext = diff_text2(piece.diffs);
            precontext = safeMid(precontext, qMax(0, precontext.length() - Patch_Margin));
            // The text after this piece is still unchanged when it is applied, so this context
            // comes from the source side. It stays in bigpatch, and the starts do not advance over
            // it, because the next piece covers it again.
            const QString postcontext = diff_text1(bigpatch.diffs).left(Patch_Margin);
            if (!postcontext.isEmpty()) {
                piece.length1 += postcontext.length();
                piece.length2 += postcontext.length();
                if (!piece.diffs.isEmpty() && piece.diffs.last().operation == EQUAL)
                    piece.diffs.last().text += postcontext;
                else
                    piece.diffs.append(Diff(EQUAL, postcontext));
            }
            // A piece of equalities alone changes nothing and is dropped; the starts and the
            // precontext have still moved past it.
            if (!empty)
                patches.insert(insertAt++, piece);
        }
        // Go on after the pieces; they are not examined again.
        x = insertAt - 1;
    }
}

QPair<QString, QList<bool>> diff_match_patch::patch_apply(const QList<Patch> &patches, QString text)
{
    if (patches.isEmpty())
        return qMakePair(text, QList<bool>());

    // Work on a copy so that the caller's patches stay as they are.
    QList<Patch> copy = patch_deepCopy(patches);
    // Padding comes before splitting because it lengthens the first and last patch, which may push
    // them over the limit.
    const QString padding = patch_addPadding(copy);
    text = padding + text + padding;
    patch_splitMax(copy);

    // How far the text has drifted from the expected positions. If a patch expected at 10 is found
    // at 13, the next one is looked for 3 further right.
    int delta = 0;
    QList<bool> results;
    // The flags follow the list after splitting, so there can be more of them than patches passed
    // in.
    for (int x = 0; x < copy.size(); ++x)
        results.append(false);
    for (int x = 0; x < copy.size(); ++x) {
        const Patch &patch = copy.at(x);
        const int expected = patch.start2 + delta;
        // A patch of insertions only has a null source text; it is located
        // as an empty pattern, at its expected place.
        QString text1 = diff_text1(patch.diffs);
        if (text1.isNull())
            text1 = QLatin1String("");
        int start;
        int end = -1;
        if (text1.length() > Match_MaxBits) {
            // Too long for the fuzzy match: locate both ends instead.
            start = match_main(text, text1.left(Match_MaxBits), expected);
            if (start != -1) {
                // For a source of 70 characters expected at 10, with a limit of 32, the tail is
                // looked for near 48.
                end = match_main(text, safeMid(text1, text1.length() - Match_MaxBits),
                                 expected + text1.length() - Match_MaxBits);
                // The tail has to be found behind the head, or the two do not enclose one place.
                if (end == -1 || start >= end)
                    start = -1;
            }
        } else {
            start = match_main(text, text1, expected);
        }
        if (start == -1) {
            results[x] = false;
            // Later starts assume that this patch took effect. If it would have added 3
            // characters, they now lie 3 further left.
            delta -= patch.length2 - patch.length1;
            continue;
        }
        results[x] = true;
        delta = start - expected;
        const QString text2 =
            end == -1 ? safeMid(text, start, text1.length()) : safeMid(text, start, end + Match_MaxBits - start);
        if (text1 == text2) {
            // The found text is exactly the source side, so it can be replaced as a whole, context
            // included.
            text = text.left(start) + diff_text2(patch.diffs) + safeMid(text, start + text1.length());
            continue;
        }
        // The place was found but reads differently. This list maps positions in the expected text
        // to positions in the found one.
        QList<Diff> diffs = diff_main(text1, text2, false);
        // The check is for long sources, where only the two ends were compared and the middle may
        // be quite different.
        if (text1.length() > Match_MaxBits &&
            diff_levenshtein(diffs) / static_cast<float>(text1.length()) > Patch_DeleteThreshold) {
            // The located text differs too much: most likely not the place.
            results[x] = false;
            continue;
        }
        diff_cleanupSemanticLossless(diffs);
        int index1 = 0;
        for (const Diff &record : patch.diffs) {
            // Equalities are not written back, so the text's own differences in the context
            // survive.
            if (record.operation != EQUAL) {
                const int index2 = diff_xIndex(diffs, index1);
                if (record.operation == INSERT) {
                    text = text.left(start + index2) + record.text + safeMid(text, start + index2);
                } else {
                    // Both ends of the deletion are mapped, so the stretch removed may be longer
                    // or shorter than the record's text.
                    text = text.left(start + index2) +
                           safeMid(text, start + diff_xIndex(diffs, index1 + record.text.length()));
                }
            }
            // index1 moves over text that remains after the patch: equalities and insertions
            // count, deleted text does not.
            if (record.operation != DELETE)
                index1 += record.text.length();
        }
    }
    // Cuts off as many characters at each end as the padding added.
    text = safeMid(text, padding.length(), qMax(0, text.length() - 2 * padding.length()));
    return qMakePair(text, results);
}

QString diff_match_patch::patch_toText(const QList<Patch> &patches)
{
    QString text = QLatin1String("");
    for (const Patch &patch : patches)
        text += patch.toString();
    return text;
}

QList<Patch> diff_match_patch::patch_fromText(const QString &textline)
{
    QList<Patch> patches;
    if (textline.isEmpty())
        return patches;
    // Skipping empty parts ensures that each line has a first character to read as its sign.
    QStringList lines = textline.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QRegExp header(QStringLiteral("^@@ -(\\d+),?(\\d*) \\+(\\d+),?(\\d*) @@$"));
    // "5" is one character at 5 (counting from 1), "5,0" an empty hunk
    // before position 5 (counting from 0), "5,n" n characters at 5.
    auto readSide = [&header](int group, int *start, int *length) {
        *start = header.cap(group).toInt();
        const QString count = header.cap(group + 1);
        if (count.isEmpty()) {
            --*start;
            *length = 1;
        } else if (count == QLatin1String("0")) {
            *length = 0;
        } else {
            --*start;
            *length = count.toInt();
        }
    };
    while (!lines.isEmpty()) {
        if (!header.exactMatch(lines.first()))
            throw QString(QStringLiteral("Invalid patch string: %1")).arg(lines.first());
        Patch patch;
        // "@@ -21,4 +21,10 @@" gives starts of 20 and lengths of 4 and 10. Each side uses two
        // groups of the expression, hence 1 and 3.
        readSide(1, &patch.start1, &patch.length1);
        readSide(3, &patch.start2, &patch.length2);
        lines.removeFirst();

        while (!lines.isEmpty()) {
            const QString line = lines.first();
            const QChar sign = line.at(0);
            QString text = safeMid(line, 1);
            // A plus sign in the encoded text is a literal plus sign.
            text.replace(QLatin1String("+"), QLatin1String("%2B"));
            text = Diff::decodeText(text);
            if (sign == QLatin1Char('-')) {
                patch.diffs.append(Diff(DELETE, text));
            } else if (sign == QLatin1Char('+')) {
                patch.diffs.append(Diff(INSERT, text));
            } else if (sign == QLatin1Char(' ')) {
                patch.diffs.append(Diff(EQUAL, text));
            } else if (sign == QLatin1Char('@')) {
                // The line stays in the list, so the outer loop reads it as the next header.
                break;
            } else {
                throw QString(QStringLiteral("Invalid patch mode '%1' in: %2")).arg(QString(sign), text);
            }
            lines.removeFirst();
        }
        patches.append(patch);
    }
    return patches;
}
