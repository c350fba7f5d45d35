/*
 * Narrows a text search over a table's lines through a hash from runs of three characters to line
 * numbers. cover fills the hash and must come before the queries, which reduce each text to its
 * rarest run and return or merge the lists found there. The lists are ascending and free of
 * duplicates, and the queries rely on both.
 */
#include "refs/lineindex.h"

#include <algorithm>
#include <iterator>
#include <numeric>

// Packs three 16-bit units into separate parts of the number, so different runs never share a key.
// "abc" becomes 0x006100620063.
quint64 lineIndex::key(const QChar *run)
{
    return quint64(run[0].unicode()) << 32 | quint64(run[1].unicode()) << 16 | run[2].unicode();
}

void lineIndex::cover(const QStringList &lines)
{
    if (lines == indexed)
        return;
    indexed = lines;
    linesByRun.clear();
    for (int number = 0; number < lines.size(); ++number) {
        const QString &line = lines.at(number);
        for (int at = 0; at + 3 <= line.size(); ++at) {
            QVector<int> &listed = linesByRun[key(line.constData() + at)];
            // A run that comes again in the same line lists it once.
            if (listed.isEmpty() || listed.last() != number)
                listed.append(number);
        }
    }
}

// Sets absent but never clears it, so the caller passes it as false. The returned list belongs to
// the hash and is valid until cover rebuilds it.
const QVector<int> *lineIndex::rarestRun(const QString &text, bool *absent) const
{
    static const QVector<int> none;
    const QVector<int> *rarest = nullptr;
    for (int at = 0; at + 3 <= text.size(); ++at) {
        const auto found = linesByRun.constFind(key(text.constData() + at));
        // One run that no line holds rules out the whole text.
        if (found == linesByRun.constEnd()) {
            *absent = true;
            return &none;
        }
        if (!rarest || found->size() < rarest->size())
            rarest = &found.value();
    }
    return rarest;
}

QVector<int> lineIndex::allLines() const
{
    QVector<int> numbers(indexed.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

QVector<int> lineIndex::mayHoldAll(const QStringList &texts) const
{
    const QVector<int> *rarest = nullptr;
    for (const QString &text : texts) {
        bool absent = false;
        const QVector<int> *lines = rarestRun(text, &absent);
        if (absent)
            return {};
        // A single list is enough, as a line holding all texts is in every one of them; the
        // shortest leaves the caller the fewest lines to test.
        if (lines && (!rarest || lines->size() < rarest->size()))
            rarest = lines;
    }
    return rarest ? *rarest : allLines();
}

QVector<int> lineIndex::mayHoldAny(const QStringList &texts) const
{
    QVector<int> numbers;
    for (const QString &text : texts) {
        bool absent = false;
        const QVector<int> *lines = rarestRun(text, &absent);
        // A text found nowhere adds no lines, but the others may still match.
        if (absent)
            continue;
        if (!lines)
            return allLines();
        QVector<int> merged;
        merged.reserve(numbers.size() + lines->size());
        // The union needs sorted input and keeps the result sorted: 3, 7 and 1, 7 give 1, 3, 7.
        std::set_union(numbers.cbegin(), numbers.cend(), lines->cbegin(), lines->cend(), std::back_inserter(merged));
        numbers.swap(merged);
    }
    return numbers;
}
