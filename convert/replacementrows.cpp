#include "convert/replacementrows.h"

#include "convert/textsearch.h"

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
        const ReplacementRow &row = *it;
        Compiled entry;
        entry.isPattern = row.kind != ReplacementRow::Text;
        entry.find = QString::fromUtf8(row.find);
        entry.replacement = QString::fromUtf8(row.replacement);
        entry.needle = entry.isPattern ? QString::fromUtf8(row.needle) : entry.find;
        if (entry.isPattern) {
            entry.pattern = QRegExp(entry.find, patternCase, QRegExp::RegExp);
            entry.pattern.setMinimal(row.kind == ReplacementRow::Minimal);
        }
        compiled.push_back(entry);
    }
}

QString ReplacementRows::apply(QString text) const
{
    for (const Compiled &row : compiled) {
        // The needle test is exact for text rows and for case-sensitive
        // patterns; a case-blind pattern's needle is searched case-blind.
        if (!row.needle.isEmpty()) {
            const bool present = row.isPattern && row.pattern.caseSensitivity() == Qt::CaseInsensitive
                ? text.contains(row.needle, Qt::CaseInsensitive)
                : textSearch::find(text, row.needle) >= 0;
            if (!present)
                continue;
        }
        if (row.isPattern)
            replacePattern(text, row.pattern, row.replacement);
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

namespace {

// "\N" for an existing group N is that group's text; every other backslash
// stands for itself.
void appendFilled(QString &out, const QString &templ, const QRegExp &pattern)
{
    const int groups = pattern.captureCount();
    for (int i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        if (c == QLatin1Char('\\') && i + 1 < templ.size() && templ.at(i + 1).isDigit()
            && templ.at(i + 1).digitValue() <= groups) {
            out += pattern.cap(templ.at(++i).digitValue());
        } else {
            out += c;
        }
    }
}

} // namespace

void ReplacementRows::replacePattern(QString &text, const QRegExp &pattern, const QString &replacement)
{
    if (!pattern.isValid())
        return;
    int at = pattern.indexIn(text, 0, QRegExp::CaretAtZero);
    if (at < 0)
        return;
    // Built piece by piece: replacing in place would move the rest of a
    // long frame once for every match.
    QString out;
    out.reserve(text.size());
    int copied = 0;
    while (at >= 0) {
        const int length = pattern.matchedLength();
        out.append(text.constData() + copied, at - copied);
        appendFilled(out, replacement, pattern);
        copied = at + length;
        if (length == 0) {
            if (at >= text.size())
                break;
            out += text.at(at);
            copied = at + 1;
        }
        at = copied <= text.size() ? pattern.indexIn(text, copied, QRegExp::CaretAtZero) : -1;
    }
    if (copied < text.size())
        out.append(text.constData() + copied, text.size() - copied);
    text = out;
}
