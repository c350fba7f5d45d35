#include "convert/journalstyle.h"

#include "common/qtpattern.h"
#include "convert/textsearch.h"

#include <QVarLengthArray>

namespace
{

// A row's Latin-1 text as UTF-16, without a QString for each row and call.
using Chars = QVarLengthArray<QChar, 32>;

QStringView widened(const char *latin1, Chars *chars)
{
    chars->clear();
    for (const char *c = latin1; *c; ++c)
        chars->append(QLatin1Char(*c));
    return QStringView(chars->constData(), chars->size());
}

} // namespace

QString journalStyle::replaceRows(QString text, std::initializer_list<Row> rows)
{
    // The search tables of QString::replace cost more than a whole short
    // value takes to scan; the results are the same.
    Chars search;
    Chars replacement;
    for (const Row &row : rows) {
        const QStringView from = widened(row.first, &search);
        if (!from.isEmpty())
            textSearch::replaceAll(text, from, widened(row.second, &replacement));
    }
    return text;
}

QString journalStyle::replaceRegExp(const QString &text, const QString &pattern, const QString &replacement)
{
    QString result = text;
    qtPattern::replaceAll(result, pattern, replacement);
    return result;
}
