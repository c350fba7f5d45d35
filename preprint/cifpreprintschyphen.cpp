/*
 * Puts soft hyphens into the longer words of an HTML text. hyphenateHtml finds the words and
 * hyphenateWord answers each from hyphenatedWords, or works out the breaks from the patterns and
 * stores them there. That table thus serves as both word list and cache, and both files are read
 * on the first word.
 */
#include "preprint/cifpreprintsc.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegExp>
#include <QTextStream>
#include <QVector>

namespace {

const QString softHyphen = QStringLiteral("&#173;");

// The trimmed lines of a word-list file that are not "#" comments; none
// when the file cannot be read.
QStringList listLines(const QString &path)
{
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines.append(line);
    }
    return lines;
}

} // namespace

void cifPreprintsC::loadHyphenation(const QString &patternFile, const QString &wordFile)
{
    // Filled tables are not read again. If the pattern file gives nothing, it is tried anew for
    // each call.
    if (hyphenPatterns.isEmpty()) {
        const QRegExp notLetters(QStringLiteral("[\\.\\d]"));
        for (const QString &line : listLines(patternFile)) {
            const QString key = QString(line).remove(notLetters);
            if (key.isEmpty())
                continue;
            // The first key sets both lengths, so the values the members had before do not matter.
            if (hyphenPatterns.isEmpty()) {
                shortestPatternKey = key.size();
                longestPatternKey = key.size();
            }
            shortestPatternKey = qMin(shortestPatternKey, key.size());
            longestPatternKey = qMax(longestPatternKey, key.size());
            hyphenPatterns.insert(key, line);
        }
    }
    if (hyphenatedWords.isEmpty()) {
        // The line ta-ble is stored under table, with the soft hyphen in place of the dash.
        for (const QString &line : listLines(wordFile))
            hyphenatedWords.insert(QString(line).remove(QLatin1Char('-')), QString(line).replace(QLatin1Char('-'), softHyphen));
    }
}

QString cifPreprintsC::hyphenateWord(const QString &word)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/py/");
    loadHyphenation(folder + QStringLiteral("hypattern.map"), folder + QStringLiteral("hyword.map"));
    // The lookup keeps the case as written, so Table does not find an entry table and goes on to
    // the patterns, which are compared in lower case.
    const auto known = hyphenatedWords.constFind(word);
    if (known != hyphenatedWords.constEnd())
        return known.value();

    const QString w = word.toLower();
    const int n = w.size();
    // values[p + 1] belongs to the gap after letter p (p = -1: before the word).
    QVector<int> values(n + 1, 0);
    if (!hyphenPatterns.isEmpty()) {
        for (int i = 0; i <= n - shortestPatternKey; ++i) {
            const int longest = qMin(n - i, longestPatternKey);
            for (int l = shortestPatternKey; l <= longest; ++l) {
                const auto hit = hyphenPatterns.constFind(w.mid(i, l));
                if (hit == hyphenPatterns.constEnd())
                    continue;
                QString pattern = hit.value();
                // A dot ties the pattern to the start or end of the word.
                if (pattern.startsWith(QLatin1Char('.')) && i != 0)
                    continue;
                if (pattern.endsWith(QLatin1Char('.')) && i + l != n)
                    continue;
                pattern.remove(QLatin1Char('.'));
                int letters = 0;
                for (const QChar c : pattern) {
                    if (c.isDigit()) {
                        // A digit belongs to the gap before the next letter. For a1b found at i =
                        // 3 the position is 3, the gap after letter 3, stored in values[4].
                        const int position = i + letters - 1;
                        // Where patterns overlap, the highest digit wins; an odd one allows a
                        // break, an even one forbids it.
                        values[position + 1] = qMax(values[position + 1], c.digitValue());
                    } else {
                        ++letters;
                    }
                }
            }
        }
    }
    QString result = word;
    int inserted = 0;
    // The limits leave at least three letters before a break and two after it.
    for (int p = 2; p <= n - 3; ++p) {
        if (values[p + 1] % 2 == 1) {
            // Each soft hyphen is six characters long, so later positions shift by what was
            // inserted so far.
            result.insert(p + 1 + inserted, softHyphen);
            inserted += softHyphen.size();
        }
    }
    hyphenatedWords.insert(word, result);
    return result;
}

QString cifPreprintsC::hyphenateHtml(const QString &input)
{
    QString text = input;
    QRegExp word(QStringLiteral("(\\s)([A-Za-z]{5,})\\b(?![&\\-])"));
    int at = word.indexIn(text, 0);
    while (at >= 0) {
        const QString plain = word.cap(2);
        const QString hyphenated = hyphenateWord(plain);
        int next = at + word.matchedLength();
        if (hyphenated != plain) {
            // The white space before the word is part of the match, so a line break there becomes
            // a blank.
            const QString replacement = QLatin1Char(' ') + hyphenated;
            text.replace(at, word.matchedLength(), replacement);
            next = at + replacement.size();
        }
        at = word.indexIn(text, next);
    }
    return text;
}
