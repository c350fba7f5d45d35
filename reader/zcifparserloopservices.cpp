// The loop services of the alias and deletion rules: columns whose names a
// deletion rule matches are dropped, alias columns take their defining
// names, and the loop is written anew.

#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifvaluetext.h"

namespace {

// A value as a loop token, delimited wherever it would not read back as
// itself when written bare, so that a rebuilt loop reads back with the same
// values.
QString formatValue(const QString &value, bool tagging, bool *textField)
{
    const QString open = tagging ? ZCIF::tag_loop_dv : QString();
    const QString close = tagging ? ZCIF::tag_loop_dv_end : QString();
    const bool delimit = ZCifValueText::needsDelimiters(value);
    const QChar quote = ZCifValueText::quoteFor(value);
    *textField = delimit && (ZCifValueText::holdsLineEnd(value) || quote.isNull());
    if (*textField)
        return QStringLiteral("\n") + open + QLatin1Char(';') + ZCifValueText::guardedTextField(value, false)
               + QStringLiteral("\n;") + close + QLatin1Char('\n');
    if (delimit)
        return open + quote + value + quote + close;
    return open + value + close;
}

} // namespace

QString zCifParser::rebuildLoop(const QStringList &names, const QStringList &values, const QList<bool> &kept,
                                int width, bool blankBeforeFirst) const
{
    QString text = (tagging ? ZCIF::tag_loop : QString()) + QStringLiteral("loop_\n");
    for (int column = 0; column < names.size(); ++column) {
        if (kept.at(column))
            text += (tagging ? ZCIF::tag_loop_dn : QString()) + names.at(column) + QLatin1Char('\n');
    }
    // A row starts on a line of its own; a line breaks when the values after
    // its first one pass 80 characters.
    for (int k = 0; k < values.size(); ++k) {
        const int column = k % names.size();
        if (!kept.at(column))
            continue;
        bool textField = false;
        const QString token = formatValue(values.at(k), tagging, &textField);
        bool blank = true;
        if (textField) {
            width = -1;
        } else if (width >= 0) {
            width += token.size() - (tagging ? 2 : 0);
            if (width > 80) {
                text += QLatin1Char('\n');
                width = -1;
                blank = false;
            }
        }
        if (blank && column == 0 && !text.endsWith(QLatin1Char('\n'))) {
            text += QLatin1Char('\n');
            width = -1;
            blank = false;
        }
        if (blank && (blankBeforeFirst || k > 0))
            text += QLatin1Char(' ');
        text += token;
        if (width == -1)
            width = 0;
    }
    if (tagging)
        text += ZCIF::tag_loop_end;
    return text;
}

QString zCifParser::processLoopDeletions(QStringList *names, QStringList *values, QString *report)
{
    QList<bool> kept;
    QStringList matched;
    for (const QString &name : qAsConst(*names)) {
        const bool match = matchesDeletion(name);
        kept.append(!match);
        if (match)
            matched.append(name);
    }
    if (matched.isEmpty())
        return QString();
    // A loop whose values do not fill its rows still loses only the matched
    // columns: each value belongs to the column of its place in the row, so
    // the other columns keep every value they have.
    if (matched.size() == names->size()) {
        *report = QStringLiteral("Removed entire loop containing ") + matched.join(QStringLiteral(", "));
        return QString();
    }
    const QString text = rebuildLoop(*names, *values, kept, 0, true);
    QStringList keptNames;
    QStringList keptValues;
    for (int column = 0; column < names->size(); ++column) {
        if (kept.at(column))
            keptNames.append(names->at(column));
    }
    for (int k = 0; k < values->size(); ++k) {
        if (kept.at(k % names->size()))
            keptValues.append(values->at(k));
    }
    *names = keptNames;
    *values = keptValues;
    *report = QStringLiteral("deleted something");
    return text;
}

QString zCifParser::processLoopAliases(QStringList *names, QStringList *values, QString *report)
{
    const int count = names->size();
    QStringList renamed = *names;
    QList<bool> kept;
    bool anyAlias = false;
    QString changes;
    for (int column = 0; column < count; ++column) {
        kept.append(true);
        const QString lower = names->at(column).toLower();
        if (!aliases.contains(lower))
            continue;
        anyAlias = true;
        const QString defining = aliases.value(lower).toLower();
        int present = -1;
        for (int other = 0; other < count && present < 0; ++other) {
            if (names->at(other).compare(defining, Qt::CaseInsensitive) == 0)
                present = other;
        }
        if (present < 0) {
            renamed[column] = defining;
            changes += QStringLiteral("Changed alias ") + names->at(column) + QStringLiteral(" to ") + defining
                       + QLatin1Char('\n');
            continue;
        }
        // The defining column is there: its null values take the alias
        // column's values. The alias column goes only when every one of its
        // values found a place, so that no value is lost.
        bool allTaken = true;
        const int rows = (values->size() + count - 1) / count;
        for (int row = 0; row < rows; ++row) {
            const int target = row * count + present;
            const int source = row * count + column;
            if (target >= values->size() || source >= values->size()) {
                allTaken = false;
                continue;
            }
            if (nullvalue(values->at(target)))
                (*values)[target] = values->at(source);
            else
                allTaken = false;
        }
        kept[column] = !allTaken;
    }
    if (!anyAlias)
        return QString();

    const QString text = rebuildLoop(renamed, *values, kept, 1, false);
    QStringList keptNames;
    QStringList keptValues;
    for (int column = 0; column < count; ++column) {
        if (kept.at(column))
            keptNames.append(renamed.at(column));
    }
    for (int k = 0; k < values->size(); ++k) {
        if (kept.at(k % count))
            keptValues.append(values->at(k));
    }
    *names = keptNames;
    *values = keptValues;
    *report = changes;
    return text;
}
