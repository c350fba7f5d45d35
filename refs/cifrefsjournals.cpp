/*
 * Sets a book title or journal name in italics by finding where it ends or by recognising it, and
 * returns the text unchanged apart from trimming and comma clean-up when nothing fits. tagTitle
 * cuts at words such as pp., vol. or edited by. tagJournalName has two ways: way 1 looks for known
 * journals, any other value takes what stands before the volume number or, failing that, before
 * in-press words. Both leave patents alone, and both step over numbers or words inside addresses.
 */
#include "refs/cifrefs.h"

#include "common/refaddresses.h"

#include <QRegExp>

// Finding the title or the journal name in the part of a reference after
// the year, and setting it in italics.

namespace
{

const QRegExp &patent()
{
    static const QRegExp pattern(
        QStringLiteral("(\\b[Pp]atent\\b|\\bPat\\.?\\s+No\\b|\\bPat\\.?\\s+Num|\\bPat\\.?\\s+\\d|\\bPat\\.?\\s+Appl)"));
    return pattern;
}

} // namespace

// "In: Methods, pp. 1-20" keeps "In: " as an upright prefix, sets "Methods" in italics and leaves
// the rest as it was. If no end word is found, nothing is set in italics, but the text comes back
// trimmed.
QString cifRefs::tagTitle(const QString &text)
{
    static const QRegExp leadingWord(QStringLiteral("([Ee]ditors?[\\.,;:\\s]+|[Ee]ds?\\.\\s+|[Ii]n[,;:\\s]+)"));
    static const QRegExp titleEnd(
        QStringLiteral("([\\s,:;\\(\\[\\{]+([Pp][Pp]?|[Vv][Oo]?[Ll]?[Ss]?|[Cc][Hh]\\.|[Vv]e?r?s?i?o?n?|[Ee]dited\\s+by|"
                       "[Ee]ditors?|[Ee]ds?\\.|[Hh][Tt][Tt][Pp]|www)[\\.,;:\\s\\)\\]\\}]+)"));
    if (patent().indexIn(text) != -1)
        return text;
    QString title = text.trimmed();
    QString prefix;
    if (leadingWord.indexIn(title) == 0) {
        prefix = leadingWord.cap(1);
        title = title.mid(leadingWord.matchedLength());
    }
    // A title ends before an address, never inside one.
    int end = titleEnd.indexIn(title);
    // The ranges are half open, and one pass over them is enough only if they come in ascending
    // order: a new end found behind one address is checked against those still to come. Once the
    // search fails, end is -1 and no range can hold it.
    for (const QPair<int, int> &address : refAddresses::in(title)) {
        if (end >= address.first && end < address.second)
            end = titleEnd.indexIn(title, address.second);
    }
    if (end > 0)
        title = QLatin1String("<i>") + title.left(end) + QLatin1String("</i>") + title.mid(end);
    return prefix + title;
}

// candidates is filled in way 1 alone, and not when the text is returned early for a patent or an
// editor. In other cases the caller's list keeps what it held.
QString cifRefs::tagJournalName(const QString &text, int way, QStringList *candidates)
{
    static const QRegExp editors(QStringLiteral("(\\b[Ee]dited\\s+by|\\b[Ee]ditor|\\([Ee][Dd].?\\))"));
    static const QRegExp doubledComma(QStringLiteral(",\\s*,"));
    if (patent().indexIn(text) != -1 || editors.indexIn(text) != -1)
        return text;
    QString tagged = text;

    if (way == 1) {
        static const QRegExp natureLondon(QStringLiteral("\\b(Nature\\s*\\(?London\\)?)([\\.,:;\\s]+\\d+)"));
        static const QRegExp oneWord(
            QStringLiteral("\\b(Science|Structure|Proteomics|Nature|Cell|Virology|"
                           "Ultramicroscopy|Electronics|Physica\\s+[ABCDE])([\\.,:;\\s]+\\d+)"));
        QString abbreviated = abbrevJournalName(text);
        // The square brackets hold single letters, not a word, so Cryst followed by any run of
        // them, as in Crystallographica, is shortened to Cryst.
        abbreviated.replace(QRegExp(QStringLiteral("Zuna\\s+Cryst[alogrphic\\.]+\\b")), QStringLiteral("Zuna Cryst."));
        abbreviated.replace(QRegExp(QStringLiteral("Ostrel\\s+Cryst[alogrphic\\.]+\\b")),
                            QStringLiteral("Ostrel Cryst."));

        // Of all matches of all journals found, the one that ends furthest
        // to the right is set in italics; on equal ends the longer one.
        QStringList found;
        int bestEnd = -1;
        int bestLength = -1;
        int bestStart = -1;
        for (const cifRefJnl &entry : journalEntries) {
            // The key is looked for in the abbreviated text, and the title in the original
            // wording. Positions therefore refer to tagged, which must not change until the loop
            // is done.
            if (compiledRule(entry.keyPattern, Qt::CaseInsensitive).indexIn(abbreviated) == -1)
                continue;
            QRegExp title = compiledRule(entry.titlePattern(), Qt::CaseInsensitive);
            int position = title.indexIn(tagged);
            if (position == -1)
                continue;
            if (!found.contains(entry.fullTitle))
                found.append(entry.fullTitle);
            while (position != -1) {
                const int start = title.pos(1);
                const int length = title.matchedLength();
                const int end = start + length;
                // Of two matches that both end at 20, one starting at 10 and one at 14, the first
                // wins with length 10 against 6.
                if (end > bestEnd || (end == bestEnd && length > bestLength)) {
                    bestEnd = end;
                    bestLength = length;
                    bestStart = start;
                }
                // The search goes on behind the match and at least two characters further, so even
                // an empty match cannot hold the loop.
                position = title.indexIn(tagged, position + qMax(1, length) + 1);
            }
        }
        if (bestStart != -1) {
            tagged = tagged.left(bestStart) + QLatin1String("<i>") + tagged.mid(bestStart, bestLength) +
                     QLatin1String("</i>") + tagged.mid(bestEnd);
            tagged.replace(doubledComma, QStringLiteral(","));
        }
        QRegExp single = oneWord;
        // A name just set in italics does not match again at that place, because its closing tag
        // now stands between the name and the number.
        if (natureLondon.indexIn(tagged) != -1)
            found.append(QStringLiteral("Nature"));
        else if (single.indexIn(tagged) != -1)
            found.append(single.cap(1));
        if (!found.isEmpty())
            reflogmsg(QLatin1String("Possible journals in ") + tagged + QLatin1String(": ") +
                          found.join(QLatin1String("; ")),
                      2);
        if (candidates != nullptr)
            *candidates = found;
        if (bestStart == -1) {
            // The fallback for text in which no listed journal was found. "Nature (London) 171"
            // becomes an italic Nature followed by 171, with the place name dropped; the second
            // replacement then can't match it again.
            tagged.replace(natureLondon, QStringLiteral("<i>Nature</i>\\2"));
            tagged.replace(oneWord, QStringLiteral("<i>\\1</i>\\2"));
        }
        return tagged;
    }

    // The journal name is what stands before the volume number, which is no
    // number of an address ("doi:10.1021/...").
    static const QRegExp volumeStart(QStringLiteral("([\\s,:;]+([A-Z]<b>|<b>)?([A-Z])?[0-9])"));
    QRegExp volume = volumeStart;
    int volumeAt = volume.indexIn(tagged);
    for (const QPair<int, int> &address : refAddresses::in(tagged)) {
        // The pattern ends in a single digit, so this is the position of that digit. The digit is
        // tested and not the start of the match, because the separators before it may lie outside
        // the address.
        const int digit = volumeAt + volume.matchedLength() - 1;
        if (volumeAt != -1 && digit >= address.first && digit < address.second)
            volumeAt = volume.indexIn(tagged, address.second);
    }
    // Fewer than two characters before the number are not taken for a name, and the in-press words
    // are tried instead.
    if (volumeAt >= 2) {
        static const QRegExp trailing(
            QStringLiteral("([\\s,:;]+([Pp][Pp]?|[Vv][Oo]?[Ll]?|[Cc][Hh]|[Vv]e?r?s?i?o?n?)?[\\.:,]?\\s*$|[\\s,:;]+$)"));
        static const QRegExp trailingWord(
            QStringLiteral("([Pp][Pp]?|[Vv][Oo]?[Ll]|[Cc][Hh]|[Vv]e?r?s?i?o?n?)[\\.:,]?\\s*$"));
        QString journal = tagged.left(volumeAt);
        int restStart = volumeAt;
        const int cut = trailing.indexIn(journal);
        if (cut != -1) {
            // A page or volume word before the number stays with the number.
            const int word = trailingWord.indexIn(journal, cut);
            // In "Zuna Cryst., Vol. 65" the name is cut at 11, before the comma, and the rest
            // starts at 13 with "Vol.", so the word stays with its number and the comma between
            // them goes.
            restStart = word != -1 ? word : cut;
            journal = journal.left(cut);
        }
        journal = QLatin1String("<i>") + journal +
                  (journal.endsWith(QLatin1Char('.')) ? QLatin1String("</i>") : QLatin1String("</i>,"));
        tagged = journal + QLatin1Char(' ') + tagged.mid(restStart);
        // A name without a final stop gets a comma of its own, so "Nature, 171" has two for a
        // moment; they are merged into one here.
        return tagged.replace(doubledComma, QStringLiteral(","));
    }

    // No volume: the journal name is what stands before in-press words.
    static const QRegExp inPress(QStringLiteral("[\\s,:;]+([Ii]n\\s+[Pp]repa?r?a?t?i?o?n?|[Ii]n\\s+t?h?e?\\s*[Pp]ress|"
                                                "[Ss]ubmitted|[Ii]n\\s+[Pp]rint)"));
    static const QRegExp pressWords(
        QStringLiteral("([Ii]n\\s+[Pp]repa?r?a?t?i?o?n?|[Ii]n\\s+t?h?e?\\s*[Pp]ress|[Ss]ubmitted|[Ii]n\\s+[Pp]rint)"));
    const int pressAt = inPress.indexIn(tagged);
    if (pressAt == -1)
        return tagged;
    QString journal = tagged.left(pressAt);
    // Starts the rest at the words themselves, which drops the separators before them: "Nature, in
    // press" becomes an italic Nature, a full stop and "in press".
    int restStart = pressWords.indexIn(tagged, pressAt);
    if (restStart == -1)
        restStart = pressAt;
    journal = QLatin1String("<i>") + journal +
              (journal.endsWith(QLatin1Char('.')) ? QLatin1String("</i>") : QLatin1String("</i>."));
    return journal + QLatin1Char(' ') + tagged.mid(restStart);
}
