/*
 * Keeps a CIF loop in three forms side by side, flat values, columns and rows, and writes it out
 * as CIF text. setLoop fills them from a list form, and the operations that build a new loop
 * assemble such a list and pass through setLoop again, so names are lowered and empty texts become
 * "." there. The row edits change rows in place and must end with rebuild, which derives the other
 * two forms from rows. Output runs from printLoop through loopText and writtenValue to
 * appendRowValue, which breaks the lines.
 */
#include "common/cifloop.h"

#include "common/textfold.h"
#include "common/cifdataitem.h"

#include <QRegExp>
#include <QSet>

namespace
{

const QString noDots = QStringLiteral("nodots");

QStringList itemListForm(const CifDataItem &item)
{
    if (item.looped)
        return item.loopList;
    return QStringList{QStringLiteral("1"), item.dataname, item.value};
}

// The first name whose column is the given one, or -1.
int firstNameOfColumn(const QHash<QString, int> &columnIndex, const QStringList &names, int column)
{
    // A name the loop lacks maps to -1, which equals no column here, as the callers count columns
    // from 0. When two names stand for one column, the first wins, and with it the key or new
    // value at its position.
    for (int k = 0; k < names.size(); ++k) {
        if (columnIndex.value(names.at(k), -1) == column)
            return k;
    }
    return -1;
}

// A value of 70 characters still fits a line of its own when quoted: 72 characters, within 77.
const int rowLineWidth = 77;
const int longestBareValue = 70;

// A text field of content as the folds of textFold give it, on lines of
// its own in the row.
QString asTextField(const QString &content)
{
    // The semicolon opens or closes a text field only at the start of a line, hence the line
    // breaks before both. appendRowValue recognises a field by its first and last line break.
    return QStringLiteral("\n;") + textFold::fieldBody(content) + QStringLiteral("\n;\n");
}

// Bare values that a CIF reader would take for something else: a comment,
// a quoted string, a text field, a save frame reference, a bracket, or one
// of the reserved words.
bool misreadWhenBare(const QString &value)
{
    // The whole value must match: "data_x" is reserved, while "loop_1" is not. The value must not
    // be empty, because its first character is read; writtenValue has dealt with empty ones
    // before.
    const QRegExp reserved(QStringLiteral("(loop_|stop_|global_|data_.*|save_.*)"), Qt::CaseInsensitive,
                           QRegExp::RegExp);
    static const QString specialStarts = QStringLiteral("#$'\";[]");
    return specialStarts.contains(value.at(0)) || reserved.exactMatch(value);
}

QString quoted(const QString &value)
{
    // A value with an apostrophe, such as 5' end, goes into double quotes. One holding both kinds
    // of quote can only stand in a text field; it is a single line of at most 70 characters, so it
    // is not folded.
    if (!value.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    if (!value.contains(QLatin1Char('"')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return asTextField(textFold::protectLineStarts(value));
}

} // namespace

CifLoop::CifLoop(const QStringList &list, const QString &option)
{
    setLoop(list, option);
}

CifLoop::CifLoop(const CifDataItem &item, const QString &option)
{
    setLoop(itemListForm(item), option);
}

CifLoop::CifLoop(const CifDataItem *item, const QString &option)
{
    // The pointer is dereferenced without a test, so it must not be null.
    setLoop(itemListForm(*item), option);
}

int CifLoop::setLoop(const QStringList &list, const QString &option)
{
    // Emptied before the list is checked, so a list refused below leaves an empty loop and not the
    // former one.
    values.clear();
    columns.clear();
    rows.clear();
    datanames.clear();
    columnIndex.clear();

    const bool nodots = option == noDots;
    QStringList copy = list;
    // The anchors limit this to values that are exactly "." or "?"; "1.5" keeps its point.
    if (nodots)
        copy.replaceInStrings(QRegExp(QStringLiteral("^(\\.|\\?)$"), Qt::CaseSensitive, QRegExp::RegExp), QString());
    // An empty list or a first entry that is no number gives 0 here, which the next test refuses.
    const int n = copy.value(0).toInt();
    // A list that names no columns, or fewer names than it counts, is no loop:
    // it gives the empty loop rather than values without a column.
    if (n <= 0 || copy.size() < n + 1)
        return 1;

    for (int i = 1; i <= n; ++i) {
        const QString name = copy.at(i).toLower();
        columns.append(QStringList());
        datanames.append(name);
        // If a name is listed twice, the index points to its last column, though both columns are
        // kept.
        columnIndex.insert(name, i - 1);
    }
    QStringList row;
    for (int i = n + 1; i < copy.size(); ++i) {
        // With n = 3 the values start at index 4: indexes 4, 5 and 6 give columns 0, 1 and 2, and
        // column 2 closes the row. A seventh value would reach columns and values but no row.
        const int column = (i - n - 1) % n;
        if (copy.at(i).isEmpty() && !nodots)
            copy[i] = QStringLiteral(".");
        row.append(copy.at(i));
        columns[column].append(copy.at(i));
        if (column == n - 1) {
            rows.append(row);
            row.clear();
        }
    }
    values = copy.mid(n + 1);
    return 1;
}

QList<QStringList> CifLoop::getRows(const QStringList &names, const QStringList &filterValues, const int &mode) const
{
    // Columns are looked up once, before the rows are walked. The filter list may be shorter than
    // the names; a missing filter reads as empty and tests nothing.
    QList<int> wanted;
    int filters = 0;
    for (int j = 0; j < names.size(); ++j) {
        wanted.append(columnIndex.value(names.at(j).toLower(), -1));
        if (!filterValues.value(j).isEmpty())
            ++filters;
    }
    QList<QStringList> result;
    for (const QStringList &row : rows) {
        QStringList out;
        int mismatches = 0;
        for (int j = 0; j < wanted.size(); ++j) {
            if (wanted.at(j) < 0) {
                out.append(QString());
                continue;
            }
            const QString &value = row.at(wanted.at(j));
            out.append(value);
            const QString filter = filterValues.value(j);
            if (!filter.isEmpty() && value != filter)
                ++mismatches;
        }
        // With two filters, mode 1 keeps a row with one mismatch (1 < 2) and drops one with two. A
        // filter on a name the loop lacks is counted but cannot mismatch.
        if (mismatches == 0 || (mode == 1 && mismatches < filters))
            result.append(out);
    }
    return result;
}

QStringList CifLoop::getValues(const QString &name) const
{
    const int column = columnIndex.value(name.toLower(), -1);
    return column < 0 ? QStringList() : columns.value(column);
}

QStringList CifLoop::getUniqueValues(const QString &name) const
{
    const int column = columnIndex.value(name.toLower(), -1);
    if (column < 0)
        return QStringList{QString()};
    QStringList unique;
    QSet<QString> seen;
    for (const QString &value : columns.value(column)) {
        if (!seen.contains(value)) {
            seen.insert(value);
            unique.append(value);
        }
    }
    return unique;
}

CifLoop CifLoop::fromRows(const QStringList &names, const QList<QStringList> &rowList)
{
    // Values are assigned to columns by position alone, so each row must hold one entry per name,
    // or the values after it shift into wrong columns.
    QStringList list{QString::number(names.size())};
    list += names;
    for (const QStringList &row : rowList)
        list += row;
    return CifLoop(list, QString());
}

QStringList CifLoop::listForm() const
{
    QStringList list{QString::number(datanames.size())};
    list += datanames;
    list += values;
    return list;
}

CifLoop CifLoop::loopFromLoop(const QStringList &names) const
{
    return fromRows(names, getRows(names, QStringList(), 0));
}

CifLoop CifLoop::addLoop(const CifLoop &other) const
{
    return joined({*this, other}, datanames);
}

CifLoop CifLoop::joined(const QList<CifLoop> &loops, const QStringList &names)
{
    QStringList all;
    QSet<QString> seen; // case-folded, as the names compare
    for (const QString &name : names) {
        all.append(name.toLower());
        seen.insert(all.last().toCaseFolded());
    }
    for (const CifLoop &loop : loops) {
        for (const QString &name : loop.datanames) {
            const QString folded = name.toCaseFolded();
            if (!seen.contains(folded)) {
                seen.insert(folded);
                all.append(name.toLower());
            }
        }
    }
    // For names {b} and loops over (a, b) and (b, c), the list is b, a, c. Each loop is asked for
    // the full list, so its rows have equal length and lacking names come out as ".".
    QStringList list{QString::number(all.size())};
    list += all;
    for (const CifLoop &loop : loops) {
        for (const QStringList &row : loop.getRows(all, QStringList(), 0))
            list += row;
    }
    return CifLoop(list, QString());
}

CifLoop CifLoop::replaceInRows(const QStringList &keyNames, const QStringList &keyValues, const QStringList &names,
                               const QStringList &newValues, bool *changed, int mode) const
{
    *changed = false;
    if (keyNames.size() != keyValues.size() || names.size() != newValues.size())
        return *this;
    QList<QStringList> work = rows;
    for (QStringList &row : work) {
        int matches = 0;
        for (int c = 0; c < row.size(); ++c) {
            const int key = firstNameOfColumn(columnIndex, keyNames, c);
            if (key >= 0 && row.at(c) == keyValues.at(key))
                ++matches;
        }
        // Every key has to match its column. An empty key list therefore changes no row, and
        // neither does a key whose name the loop lacks.
        if (matches == 0 || matches != keyValues.size())
            continue;
        for (int c = 0; c < row.size(); ++c) {
            const int name = firstNameOfColumn(columnIndex, names, c);
            if (name >= 0) {
                row[c] = newValues.at(name);
                *changed = true;
            }
        }
        // Mode 1 stops after the first matching row.
        if (mode == 1)
            break;
    }
    return fromRows(datanames, work);
}

void CifLoop::deleteRow(const int &row)
{
    if (row < 0 || row >= rows.size())
        return;
    rows.removeAt(row);
    rebuild();
}

void CifLoop::moveRow(const int &from, const int &to)
{
    if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size())
        return;
    // The target is the index the row has afterwards: moving 0 to 2 turns a, b, c into b, c, a.
    rows.move(from, to);
    rebuild();
}

void CifLoop::addRow(const int &position, const QString &value, const QHash<QString, QString> *defaults)
{
    QStringList row;
    // A given value fills every column. The defaults are looked up by the lower-case data name,
    // and an empty text stays empty here, unlike in setLoop.
    for (const QString &name : datanames) {
        if (!value.isEmpty())
            row.append(value);
        else if (defaults && defaults->contains(name))
            row.append(defaults->value(name));
        else
            row.append(QString());
    }
    if (position == -1 || position >= rows.size())
        rows.append(row);
    else if (position < 0)
        rows.prepend(row);
    else
        rows.insert(position, row);
    rebuild();
}

void CifLoop::rebuild()
{
    values.clear();
    columns.clear();
    // A column must exist for each name even when no row is left. Names and columnIndex need no
    // update, since row edits leave them alone.
    for (int k = 0; k < datanames.size(); ++k)
        columns.append(QStringList());
    for (const QStringList &row : rows) {
        values += row;
        for (int k = 0; k < columns.size() && k < row.size(); ++k)
            columns[k].append(row.at(k));
    }
}

QString CifLoop::printLoop() const
{
    return loopText(datanames, rows, textFold::foldTextField);
}

QString CifLoop::loopText(const QStringList &names, const QList<QStringList> &rowList,
                          QString (*fold)(const QString &))
{
    QString text = QStringLiteral("loop_\n") + names.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (rowList.isEmpty()) {
        for (int k = 0; k < names.size(); ++k)
            text += QStringLiteral("? ");
        return text;
    }
    for (const QStringList &row : rowList) {
        QString rowText;
        for (int c = 0; c < names.size() && c < row.size(); ++c)
            appendRowValue(rowText, writtenValue(row.at(c), fold));
        // The line break comes before the row, so an empty line separates the names from the first
        // row.
        text += QLatin1Char('\n') + rowText;
    }
    return text;
}

QString CifLoop::writtenValue(const QString &text, QString (*fold)(const QString &))
{
    const QRegExp whitespace(QStringLiteral("\\s"), Qt::CaseSensitive, QRegExp::RegExp);
    const QString value = text.trimmed();
    if (value.isEmpty())
        return QStringLiteral(".");
    // A carriage return ends a CIF line as a line feed does, so it
    // cannot stand inside a quoted value either.
    if (value.size() > longestBareValue || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return asTextField(fold(value));
    // Line breaks were handled above; tested here first, they would count as white space and end
    // up inside quotes.
    if (value.contains(whitespace) || value.startsWith(QLatin1Char('_')) || misreadWhenBare(value))
        return quoted(value);
    return value;
}

void CifLoop::appendRowValue(QString &rowText, const QString &written)
{
    if (written.startsWith(QLatin1Char('\n')) || rowText.endsWith(QLatin1Char('\n'))) {
        rowText += written;
        return;
    }
    // Without a line break lastIndexOf gives -1, so the whole text counts. With 70 characters
    // used, a value of 6 stays on the line (70 + 1 + 6 = 77) and one of 7 moves to the next.
    const int used = rowText.size() - rowText.lastIndexOf(QLatin1Char('\n')) - 1;
    rowText += (used + 1 + written.size() <= rowLineWidth ? QLatin1Char(' ') : QLatin1Char('\n')) + written;
}

QString CifLoop::wrapTextField(const QString &text) const
{
    return textFold::foldTextField(text);
}
