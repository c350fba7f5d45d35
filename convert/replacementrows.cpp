#include "convert/replacementrows.h"

#include "convert/textsearch.h"

namespace {

// True when every match of the pattern begins with "<": the pattern begins
// with "<" and has no alternative outside a group, or begins with "(<" and
// has no alternative at all.
bool everyMatchStartsWithLessThan(const QString &pattern)
{
    const bool direct = pattern.startsWith(QLatin1Char('<'));
    if (!direct && !pattern.startsWith(QLatin1String("(<")))
        return false;
    int depth = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            // A set ends at the first "]" that is not its first member.
            i = pattern.indexOf(QLatin1Char(']'), i + (pattern.mid(i, 3) == QLatin1String("[^]") ? 3 : 2));
            if (i < 0)
                return false;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char('|') && (!direct || depth == 0)) {
            return false;
        }
    }
    return true;
}

} // namespace

PatternRow::PatternRow(const QString &text, Qt::CaseSensitivity patternCase, bool minimal)
    : pattern(text, patternCase, QRegExp::RegExp)
{
    pattern.setMinimal(minimal);
    startsWithLessThan = everyMatchStartsWithLessThan(text);
    if (startsWithLessThan) {
        anchored = QRegExp(QStringLiteral("^(?:") + text + QLatin1Char(')'), patternCase, QRegExp::RegExp);
        anchored.setMinimal(minimal);
    }
}

int PatternRow::indexIn(const QString &text, int from) const
{
    if (!startsWithLessThan)
        return pattern.indexIn(text, from, QRegExp::CaretAtZero);
    for (int at = text.indexOf(QLatin1Char('<'), from); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        if (anchored.indexIn(text, at, QRegExp::CaretAtOffset) == at)
            return at;
    }
    return -1;
}

// "\N" for an existing group N is that group's text; every other backslash
// stands for itself.
void PatternRow::appendFilled(QString &out, const QString &replacement, const QRegExp &matched)
{
    const int groups = matched.captureCount();
    for (int i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c == QLatin1Char('\\') && i + 1 < replacement.size() && replacement.at(i + 1).isDigit()
            && replacement.at(i + 1).digitValue() <= groups) {
            out += matched.cap(replacement.at(++i).digitValue());
        } else {
            out += c;
        }
    }
}

void PatternRow::replaceAll(QString &text, const QString &replacement) const
{
    if (!pattern.isValid())
        return;
    int at = indexIn(text, 0);
    if (at < 0)
        return;
    const QRegExp &matched = startsWithLessThan ? anchored : pattern;
    // Built piece by piece: replacing in place would move the rest of a
    // long frame once for every match.
    QString out;
    out.reserve(text.size());
    int copied = 0;
    while (at >= 0) {
        const int length = matched.matchedLength();
        out.append(text.constData() + copied, at - copied);
        appendFilled(out, replacement, matched);
        copied = at + length;
        if (length == 0) {
            if (at >= text.size())
                break;
            out += text.at(at);
            copied = at + 1;
        }
        at = copied <= text.size() ? indexIn(text, copied) : -1;
    }
    if (copied < text.size())
        out.append(text.constData() + copied, text.size() - copied);
    text = out;
}

bool PatternRow::replaceWhole(const QString &text, const QString &replacement, QString *replaced) const
{
    if (!pattern.exactMatch(text))
        return false;
    replaced->clear();
    appendFilled(*replaced, replacement, pattern);
    return true;
}

ReplacementRows::ReplacementRows(std::initializer_list<std::vector<ReplacementRow>> lists)
{
    for (const std::vector<ReplacementRow> &list : lists)
        add(list.data(), list.data() + list.size(), Qt::CaseSensitive);
}

ReplacementRows::ReplacementRows(std::initializer_list<ReplacementRow> rows, Qt::CaseSensitivity patternCase)
{
    add(rows.begin(), rows.end(), patternCase);
}

void ReplacementRows::add(const ReplacementRow *first, const ReplacementRow *last, Qt::CaseSensitivity patternCase)
{
    for (const ReplacementRow *it = first; it != last; ++it) {
        Compiled entry;
        entry.isPattern = it->kind != ReplacementRow::Text;
        entry.find = QString::fromUtf8(it->find);
        entry.replacement = QString::fromUtf8(it->replacement);
        entry.needle = entry.isPattern ? QString::fromUtf8(it->needle) : entry.find;
        if (entry.isPattern)
            entry.pattern = PatternRow(entry.find, patternCase, it->kind == ReplacementRow::Minimal);
        compiled.push_back(entry);
    }
}

QString ReplacementRows::apply(QString text) const
{
    for (const Compiled &row : compiled) {
        // The needle test is exact for text rows and for case-sensitive
        // patterns; a case-blind pattern's needle is searched case-blind.
        if (!row.needle.isEmpty()) {
            const bool present = row.isPattern && !row.pattern.isCaseSensitive()
                ? text.contains(row.needle, Qt::CaseInsensitive)
                : textSearch::find(text, row.needle) >= 0;
            if (!present)
                continue;
        }
        if (row.isPattern)
            row.pattern.replaceAll(text, row.replacement);
        else
            replaceText(text, row.find, row.replacement);
    }
    return text;
}

void ReplacementRows::replaceText(QString &text, const QString &find, const QString &replacement)
{
    if (!find.isEmpty())
        textSearch::replaceAll(text, find, replacement);
}
