// Sentence case and organism names in loop values: free text that
// macromolecular CIFs carry in capitals, made fit for a table.
#include "common/cifloop.h"

#include <QRegExp>
#include <QSet>

namespace
{

const QString organismOption = QStringLiteral("forganism");

// Two-letter words that are lowered when they stand alone; any other
// two-letter run of capitals is taken for an abbreviation.
const QStringList &shortWords()
{
    // Entries are in lower case, so a word has to be lowered before it is looked up.
    static const QStringList words{"no", "go", "an", "up", "if", "do", "on", "or", "by", "we",
                                   "so", "at", "as", "be", "is", "it", "in", "to", "of"};
    return words;
}

const QStringList &listOrEmpty(const QStringList *list)
{
    // A null pointer counts as an empty list. The static list keeps the returned reference valid
    // after the call.
    static const QStringList none;
    return list ? *list : none;
}

// Every match replaced by a fixed text (QString::replace would read "\1" in it).
QString replaceMatches(QString text, QRegExp rx, const QString &replacement)
{
    int pos = 0;
    while ((pos = rx.indexIn(text, pos)) != -1) {
        const int length = rx.matchedLength();
        text.replace(pos, length, replacement);
        // The search goes on behind the inserted text, otherwise a genus just put between italic
        // tags would be found again without end. An empty match moves on by one more character for
        // the same reason.
        pos += replacement.size() + (length == 0 ? 1 : 0);
    }
    return text;
}

QRegExp wholeWord(const QString &pattern, Qt::CaseSensitivity sensitivity)
{
    // The word boundaries keep an entry such as COLI from matching inside COLIFORM.
    return QRegExp(QStringLiteral("\\b") + pattern + QStringLiteral("\\b"), sensitivity, QRegExp::RegExp);
}

// Runs of capitals become small unless they look like an abbreviation, a
// formula or a listed word.
QString lowerCapitalRuns(QString text, const QStringList &upperCaseWords)
{
    // The run needs two capitals, so a name already restored as "Tris" is not touched.
    const QRegExp run(QStringLiteral("(\\b[A-Z][A-Z]+)"), Qt::CaseSensitive, QRegExp::RegExp);
    const QRegExp vowel(QStringLiteral("[AEIOUY]"), Qt::CaseSensitive, QRegExp::RegExp);
    int pos = 0;
    while ((pos = run.indexIn(text, pos)) != -1) {
        const QString word = run.cap(1);
        const int end = pos + word.size();
        const QChar next = end < text.size() ? text.at(end) : QChar();
        bool lower = false;
        // "NMR" has no vowel and stays, and so does "ZNO" in "ZNO2" because a digit follows. "DNA"
        // holds an A and stays only if it is listed. A two-letter word is lowered only before
        // white space.
        if (next.isDigit() || !word.contains(vowel))
            lower = false;
        else if (word.size() == 2)
            lower = next.isSpace() && shortWords().contains(word.toLower());
        else
            lower = !upperCaseWords.contains(word);
        if (lower)
            text.replace(pos, word.size(), word.toLower());
        // Lowering A to Z keeps the length, so the end computed before the replacement still
        // holds.
        pos = end;
    }
    return text;
}

// The word after a full stop gets its capital back.
QString capitaliseSentences(QString text)
{
    const QRegExp start(QStringLiteral("((?:\\.)(?:\\s|<br>)+)([a-z])([a-z]+)"), Qt::CaseSensitive, QRegExp::RegExp);
    int pos = 0;
    while ((pos = start.indexIn(text, pos)) != -1) {
        // The first group covers the full stop and the gap, so its length leads to the letter: in
        // ". crystals" it is 2. A number such as 1.5 has no gap and does not match.
        const int letter = pos + start.cap(1).size();
        text[letter] = text.at(letter).toUpper();
        pos += start.matchedLength();
    }
    return text;
}

} // namespace

CifLoop CifLoop::formatItems(const QStringList &names, const QString &option, const QStringList *properNames,
                             const QStringList *genera, const QStringList *italicNames,
                             const QStringList *upperCaseWords) const
{
    QSet<int> chosen;
    for (const QString &name : names) {
        const int column = columnIndex.value(name, -1);
        if (column >= 0)
            chosen.insert(column);
    }
    // The conversion works on a copy of the complete rows; this loop stays as it is, and an
    // incomplete last row is not carried over.
    QList<QStringList> converted = rows;
    for (QStringList &row : converted) {
        for (int column = 0; column < row.size(); ++column) {
            const QString &value = row.at(column);
            // The placeholders "." and "?" are not free text and pass unchanged.
            if (!chosen.contains(column) || value.isEmpty() || value == QLatin1String(".") ||
                value == QLatin1String("?"))
                continue;
            row[column] = upperToLower(value, option, properNames, genera, italicNames, upperCaseWords);
        }
    }
    return fromRows(datanames, converted);
}

QString CifLoop::upperToLower(const QString &text, const QString &option, const QStringList *properNames,
                              const QStringList *genera, const QStringList *italicNames,
                              const QStringList *upperCaseWords) const
{
    QString t = text;
    // Only the link tags go; the text between them stays.
    t.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]+>"), Qt::CaseSensitive, QRegExp::RegExp));
    t.remove(QRegExp(QStringLiteral("</[Aa]>"), Qt::CaseSensitive, QRegExp::RegExp));
    // Text copied from the remark records of protein structure files.
    t.remove(QRegExp(QStringLiteral("^REMARK\\s+\\d+"), Qt::CaseSensitive, QRegExp::RegExp));
    // The line break is put back so that the lines stay apart. The first line has none before it
    // and was handled by the anchored pattern above.
    t.replace(QRegExp(QStringLiteral("\\nREMARK\\s+\\d+"), Qt::CaseSensitive, QRegExp::RegExp), QStringLiteral("\n"));
    t = t.trimmed();

    // Empty entries would match at every word boundary.
    for (const QString &name : listOrEmpty(properNames)) {
        // The capital form is searched and the listed spelling written, so TRIS becomes Tris. This
        // must precede the lowering, which would turn TRIS into tris and leave nothing to find.
        if (!name.isEmpty())
            t = replaceMatches(t, wholeWord(name.toUpper(), Qt::CaseSensitive), name);
    }
    if (option == organismOption) {
        t = formatOrganisms(t, genera);
    } else {
        for (const QString &genus : listOrEmpty(genera)) {
            if (!genus.isEmpty())
                t = replaceMatches(t, wholeWord(genus, Qt::CaseInsensitive), "<i>" + genus + "</i>");
        }
    }
    for (const QString &name : listOrEmpty(italicNames)) {
        if (!name.isEmpty())
            t = replaceMatches(t, wholeWord(name, Qt::CaseInsensitive), "<i>" + name + "</i>");
    }
    // A single capital is no run for lowerCapitalRuns, so the article is lowered here.
    t.replace(QStringLiteral(" A "), QStringLiteral(" a "));
    t = lowerCapitalRuns(t, listOrEmpty(upperCaseWords));
    // Sentences come last, because the pattern looks for small letters. With Tris as a proper
    // name, "GROWN IN TRIS. CRYSTALS FORMED" becomes "grown in Tris. Crystals formed".
    return capitaliseSentences(t);
}

QString CifLoop::formatOrganisms(const QString &text, const QStringList *genera) const
{
    // Matches one or two words of at least four letters in either case. The second group includes
    // the white space before its word, so the parts can be joined again without adding a blank.
    const QRegExp names(QStringLiteral("\\b([A-Z][A-Z][A-Z][A-Z]+)(\\s+[A-Z][A-Z][A-Z][A-Z]+)?\\b"),
                        Qt::CaseInsensitive, QRegExp::RegExp);
    const QRegExp virus(QStringLiteral("(virus|viroid)$"), Qt::CaseInsensitive, QRegExp::RegExp);
    QString t = text;
    int pos = 0;
    while ((pos = names.indexIn(t, pos)) != -1) {
        const QString first = names.cap(1);
        const QString second = names.cap(2);
        // Up to nine letters must name a genus exactly; a longer word needs
        // to agree in its first ten.
        const QRegExp lookup(QLatin1Char('^') + (first.size() > 9 ? first.left(10) + "[A-Z]*" : first),
                             Qt::CaseInsensitive, QRegExp::RegExp);
        bool found = false;
        for (const QString &genus : listOrEmpty(genera)) {
            // The listed genus must match as a whole. ESCHERICHIO has 11 letters, so only
            // ESCHERICHI is compared and Escherichia is accepted.
            if (lookup.exactMatch(genus)) {
                found = true;
                break;
            }
        }
        if (!found) {
            // Only the first word is skipped, so the second gets its turn as a genus: in "FROM
            // HOMO SAPIENS" the first match is "FROM HOMO", the next "HOMO SAPIENS".
            pos += first.size();
            continue;
        }
        const QString genus = "<i>" + first.left(1).toUpper() + first.mid(1).toLower();
        // After a name ending in virus or viroid the italics close before the second word, as in
        // "<i>Lentivirus</i> particles"; otherwise both words are enclosed, as in "<i>Homo
        // sapiens</i>".
        const QString marked =
            virus.indexIn(first) != -1 ? genus + "</i>" + second.toLower() : genus + second.toLower() + "</i>";
        t.replace(pos, names.matchedLength(), marked);
        pos += marked.size();
    }
    return t;
}
