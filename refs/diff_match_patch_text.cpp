/*
 * Converts lists of Diff records to HTML, to delta text and back, and to either of the two texts
 * they describe, and measures edits and positions along them. Throughout, the EQUAL and DELETE
 * records in list order spell the source text, and the EQUAL and INSERT records the target text.
 * The functions keep no state between calls. Lengths and positions count QString's UTF-16 units,
 * so a delta can be read back only against a source text of the same length.
 */
#include "refs/diff_match_patch.h"

#include <QRegExp>

// Text forms of a difference list (the reference report's HTML, the compact
// delta) and the measures that the patches build on.

QString diff_match_patch::diff_prettyHtml(const QList<Diff> &diffs)
{
    const QString lineBreak = QStringLiteral("<br /></span><span>");
    QString html;
    for (const Diff &record : diffs) {
        QString text = record.text;
        // The ampersand goes first: done later, it would also hit the entities made for the angle
        // brackets and turn &lt; into &amp;lt;.
        text.replace(QLatin1String("&"), QLatin1String("&amp;"));
        text.replace(QLatin1String("<"), QLatin1String("&lt;"));
        text.replace(QLatin1String(">"), QLatin1String("&gt;"));
        switch (record.operation) {
        case EQUAL:
            html += text.replace(QLatin1String("\n"), lineBreak);
            break;
        case INSERT: {
            // Only a line feed that ends the inserted text ends the line.
            QString piece = QLatin1String("<ins style=\"background:#E6FFE6;\">") +
                            text.replace(QLatin1String("\n"), QLatin1String("<br>")) + QLatin1String("</ins>");
            // The line break moves outside the ins element because it closes and reopens the
            // surrounding span, which must not happen inside an open element. Inserted "a\nb\n"
            // keeps a plain br after a, and its last line feed becomes the span break.
            html += piece.replace(QLatin1String("<br></ins>"), QLatin1String("</ins>") + lineBreak);
            break;
        }
        case DELETE: {
            QString piece = QLatin1String("<del style=\"background:#FFA07A;text-decoration:line-through;\">") +
                            text.replace(QLatin1String("\n"), QLatin1String("<br>")) + QLatin1String("</del>");
            html += piece.replace(QLatin1String("<br></del>"), QLatin1String("</del>") + lineBreak);
            break;
        }
        }
    }
    html = QLatin1String("<span>") + html + QLatin1String("</span>");

    // Each line is one span; those that hold an edit are marked as changes.
    QRegExp span(QStringLiteral("<span>(.*)</span>"));
    // With greedy matching, the first match would run to the last closing span and take all lines
    // as one.
    span.setMinimal(true);
    const QRegExp edit(QStringLiteral("(<(ins|del)\\s+[^>]+>|</(ins|del)>)"));
    const QString changedStart = QStringLiteral("<span class=\"changes\">");
    int position = 0;
    while ((position = span.indexIn(html, position)) != -1) {
        const QString content = span.cap(1);
        const int length = span.matchedLength();
        if (edit.indexIn(content) != -1) {
            html =
                html.left(position) + changedStart + content + QLatin1String("</span>") + html.mid(position + length);
            // The match grew by the difference between the two opening tags: the new one has 22
            // characters, the replaced "<span>" 6, so the next search starts 16 characters further
            // than the old length alone would give.
            position += length + changedStart.length() - 6;
        } else {
            position += length;
        }
    }
    // The spans marked as changes no longer read "<span>", and angle brackets of the text itself
    // were escaped above, so this reaches just the unmarked lines.
    return html.replace(QLatin1String("<span>"), QLatin1String("<span class=\"nochanges\">"));
}

// Deleted and equal texts are written as lengths, since diff_fromDelta can cut them out of the
// source text; inserted text has to be carried whole. EQUAL "ab" followed by DELETE "c" gives
// "=2", a tab and "-1".
QString diff_match_patch::diff_toDelta(const QList<Diff> &diffs)
{
    QStringList tokens;
    for (const Diff &record : diffs) {
        switch (record.operation) {
        case INSERT:
            tokens.append(QLatin1Char('+') + Diff::encodeText(record.text));
            break;
        case DELETE:
            tokens.append(QLatin1Char('-') + QString::number(record.text.length()));
            break;
        case EQUAL:
            tokens.append(QLatin1Char('=') + QString::number(record.text.length()));
            break;
        }
    }
    return tokens.join(QLatin1Char('\t'));
}

QList<Diff> diff_match_patch::diff_fromDelta(const QString &text1, const QString &delta)
{
    QList<Diff> diffs;
    int pointer = 0;
    const QStringList tokens = delta.split(QLatin1Char('\t'));
    for (const QString &token : tokens) {
        // Splitting an empty delta yields one empty token, and a trailing tab yields another;
        // neither stands for a record.
        if (token.isEmpty())
            continue;
        const QChar sign = token.at(0);
        const QString parameter = safeMid(token, 1);
        if (sign == QLatin1Char('+')) {
            diffs.append(Diff(INSERT, Diff::decodeText(parameter)));
        } else if (sign == QLatin1Char('-') || sign == QLatin1Char('=')) {
            const int n = parameter.toInt();
            if (n < 0)
                throw QString(QStringLiteral("Negative number in diff_fromDelta: %1")).arg(parameter);
            const QString text = safeMid(text1, pointer, n);
            // Insertions leave the pointer alone because they take nothing from the source text.
            pointer += n;
            diffs.append(Diff(sign == QLatin1Char('=') ? EQUAL : DELETE, text));
        } else {
            throw QString(QStringLiteral("Invalid diff operation in diff_fromDelta: %1")).arg(sign);
        }
    }
    // The equal and deleted lengths must use up the source exactly. For a source of 5 characters,
    // "=3" and "-1" stop at 4 and throw; lengths that run past the end throw here too.
    if (pointer != text1.length())
        throw QString(QStringLiteral("Delta length (%1) smaller than source text length (%2)"))
            .arg(pointer)
            .arg(text1.length());
    return diffs;
}

QString diff_match_patch::diff_text1(const QList<Diff> &diffs)
{
    // Null, not empty, when nothing contributes: the patch maker's
    // null-input check relies on that.
    QString text;
    for (const Diff &record : diffs) {
        if (record.operation != INSERT)
            text += record.text;
    }
    return text;
}

QString diff_match_patch::diff_text2(const QList<Diff> &diffs)
{
    QString text;
    for (const Diff &record : diffs) {
        if (record.operation != DELETE)
            text += record.text;
    }
    return text;
}

// Edits between two EQUAL records form one run, which costs the larger of its inserted and deleted
// lengths. DELETE "abc", INSERT "xy", EQUAL "q", INSERT "z" costs 3 + 1 = 4.
int diff_match_patch::diff_levenshtein(const QList<Diff> &diffs)
{
    int distance = 0;
    int insertions = 0;
    int deletions = 0;
    for (const Diff &record : diffs) {
        switch (record.operation) {
        case INSERT:
            insertions += record.text.length();
            break;
        case DELETE:
            deletions += record.text.length();
            break;
        case EQUAL:
            // A deletion beside an insertion counts as substitutions.
            distance += qMax(insertions, deletions);
            insertions = 0;
            deletions = 0;
            break;
        }
    }
    // A run at the end of the list has no EQUAL after it to add it, so it is added here.
    return distance + qMax(insertions, deletions);
}

// Maps a position in the source text to the matching one in the target text. With DELETE "a",
// INSERT "1234", EQUAL "xyz" and loc 2, the EQUAL record passes loc while last1 is 1 and last2 is
// 4, so the result is 4 + (2 - 1) = 5.
int diff_match_patch::diff_xIndex(const QList<Diff> &diffs, int loc)
{
    int chars1 = 0;
    int chars2 = 0;
    int last1 = 0;
    int last2 = 0;
    const Diff *overshoot = nullptr;
    for (const Diff &record : diffs) {
        if (record.operation != INSERT)
            chars1 += record.text.length();
        if (record.operation != DELETE)
            chars2 += record.text.length();
        // The comparison is strict, so a position at the very end of a record moves on to the next
        // one, and text inserted at that point shifts it. The break leaves last1 and last2 at the
        // totals before the record that passed loc.
        if (chars1 > loc) {
            overshoot = &record;
            break;
        }
        last1 = chars1;
        last2 = chars2;
    }
    // A position inside deleted text maps to the place of the deletion.
    if (overshoot != nullptr && overshoot->operation == DELETE)
        return last2;
    // A loc at or beyond the end of the source lands here as well and keeps its distance from the
    // end.
    return last2 + (loc - last1);
}
