#include "core/cifcore.h"

#include "core/ciftextlines.h"
#include "core/loopdelimiters.h"
#include "reader/zcifvaluetext.h"

#include <QHash>
#include <QRegExp>
#include <QTextDocument>
#include <QVector>

#include <algorithm>

namespace
{

const QChar bareDelimiter(QLatin1Char(' '));

// The closing quote of a quoted value opened before from: the first quote
// character that ends the text or is followed by a blank or a tab. A quote
// followed by anything else belongs to the value (it's here).
int closingQuote(const QString &text, int from, QChar quote)
{
    for (int i = from; i < text.size(); ++i) {
        if (text.at(i) != quote)
            continue;
        if (i == text.size() - 1 || text.at(i + 1) == QLatin1Char(' ') || text.at(i + 1) == QLatin1Char('\t'))
            return i;
    }
    return -1;
}

QString lineText(const QString &line)
{
    return line;
}

QString lineText(const QStringRef &line)
{
    return line.toString();
}

// The content of the text field that the line open starts: every line
// simplified, the opening ";" dropped. False when no line closes the field;
// otherwise *close is the index of the closing line. The lines are the
// loop's own (QString) or views into its text (QStringRef).
template <typename Lines> bool readTextField(const Lines &lines, int open, QString *content, int *close)
{
    QString text = lineText(lines.at(open)).simplified();
    if (text.startsWith(QLatin1Char(';')))
        text = text.mid(1).simplified();
    for (int j = open + 1; j < lines.size(); ++j) {
        if (lines.at(j).startsWith(QLatin1Char(';'))) {
            *content = ZCifValueText::unfold(text);
            *close = j;
            return true;
        }
        text += QLatin1Char('\n') + lineText(lines.at(j)).simplified();
    }
    return false;
}

// A closing line that goes on with a value after its ";".
bool closingLineGoesOn(const QString &line)
{
    static const QRegExp goesOn(QStringLiteral(";\\s+[^#]"));
    return goesOn.indexIn(line) == 0;
}

// Whether the text, trimmed, starts something that ends the loop.
bool endsLoop(const QStringRef &trimmed)
{
    // Most values begin with none of the three first letters.
    const ushort first = trimmed.isEmpty() ? 0 : trimmed.at(0).unicode();
    if (first != '_' && first != 'd' && first != 'D' && first != 'l' && first != 'L')
        return false;
    return trimmed.startsWith(QLatin1Char('_')) || trimmed.startsWith(QLatin1String("data_"), Qt::CaseInsensitive) ||
           trimmed.startsWith(QLatin1String("loop_"), Qt::CaseInsensitive);
}

int firstSpace(const QString &text, int from)
{
    for (int i = from; i < text.size(); ++i) {
        if (text.at(i).isSpace())
            return i;
    }
    return -1;
}

} // namespace

QStringList cifCore::findDatavalueLoopFromString(const QString &loopText, QList<int> *errorLines)
{
    // Views into the loop's text: a large loop's lines are not copied out.
    const QVector<QStringRef> lines = loopText.splitRef(QLatin1Char('\n'));
    const QRegExp dataName(QStringLiteral("_[A-Za-z][A-Za-z][\\._A-Za-z1-9]+"));
    const int loopLine = cifDocument ? qMax(0, cifDocument->findBlock(lastValueStart).blockNumber()) : 0;

    QStringList names;
    QString current;
    int line = -1; // the line the values begin on; -1 while there are none
    bool startsLine = false;

    // Data names, first on the "loop_" line and then on the lines after it,
    // up to the first text that is not a data name.
    for (int k = 0; k < lines.size() && line == -1; ++k) {
        QString rest =
            k == 0 ? lines.at(0).toString().simplified().mid(5).trimmed() : lines.at(k).toString().simplified();
        bool wholeLine = true;
        while (!rest.isEmpty() && !rest.startsWith(QLatin1Char('#'))) {
            if (dataName.indexIn(rest) != 0) {
                if (k == 0 && names.isEmpty())
                    return QStringList(QStringLiteral("SYNTAX ERROR"));
                current = rest;
                line = k;
                startsLine = k > 0 && wholeLine;
                break;
            }
            const QString name = cifText::firstWord(QStringRef(&rest)).toString();
            names.append(name);
            rest = rest.mid(name.size()).trimmed();
            wholeLine = false;
        }
    }

    QStringList list(QString::number(names.size()));
    list += names;
    QString delimiters(list.size(), loopDelimiters::none);
    // A large loop holds hundreds of thousands of values: room for most of
    // them at once rather than growing the lists step by step.
    list.reserve(list.size() + loopText.size() / 4);
    delimiters.reserve(list.size() + loopText.size() / 4);

    // Most columns repeat the value of the row above (a residue's name, a
    // chain, a model number, "?" or "."): such a value shares the text the
    // list holds already instead of being copied again. So does a value seen
    // before further up in a column of few different values (the atom labels
    // of a geometry loop); a column past that many keeps to the row above.
    const int columnCount = names.size();
    const int sharedPerColumn = 1024;
    QVector<QString> above(qMax(1, columnCount));
    QVector<QHash<QStringView, QString>> seen(qMax(1, columnCount));
    // The column of the value at place countedTo of the list, walked on to
    // the next value's place (past values appended elsewhere, text fields
    // and values left open) without a division for every value.
    int countedTo = list.size();
    int columnThere = 0;
    const auto appendValue = [&](const QChar *text, int size) {
        for (; countedTo < list.size(); ++countedTo) {
            if (++columnThere >= columnCount)
                columnThere = 0;
        }
        const int column = columnThere;
        QString &previous = above[column];
        if (previous.isNull() || previous.size() != size || !std::equal(text, text + size, previous.constData())) {
            QHash<QStringView, QString> &earlier = seen[column];
            const auto found =
                earlier.size() < sharedPerColumn ? earlier.constFind(QStringView(text, size)) : earlier.constEnd();
            if (found != earlier.constEnd()) {
                previous = *found;
            } else {
                previous = QString(text, size);
                if (earlier.size() < sharedPerColumn)
                    earlier.insert(QStringView(previous), previous);
            }
        }
        list.append(previous);
    };

    // The values are read from the line simplified once: what is left of a
    // simplified line after a value is simplified but for the one blank
    // that may lead it, which is stepped over.
    current = current.simplified();
    int at = 0; // the line's rest begins here
    const auto takeRawLine = [&](const QStringRef &raw) {
        cifText::simplifyInto(raw, &current);
        at = 0;
    };
    const auto stepTo = [&](int position) {
        at = position < current.size() && current.at(position) == QLatin1Char(' ') ? position + 1 : position;
    };
    while (line != -1 && line < lines.size()) {
        if (at >= current.size() || current.at(at) == QLatin1Char('#')) {
            if (++line < lines.size())
                takeRawLine(lines.at(line));
            else
                takeRawLine(QStringRef());
            startsLine = true;
            continue;
        }
        const QChar first = current.at(at);
        if (first == QLatin1Char(';') && startsLine) {
            QString content;
            int close = 0;
            if (!readTextField(lines, line, &content, &close))
                break;
            list.append(content);
            delimiters.append(QLatin1Char(';'));
            line = close;
            takeRawLine(closingLineGoesOn(lines.at(close).toString()) ? lines.at(close).mid(1) : QStringRef());
            startsLine = false;
            continue;
        }
        if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
            const int close = closingQuote(current, at + 1, first);
            if (close == -1) {
                logMissingQuote(first, loopLine + line, errorLines);
                list.append(QString());
                stepTo(at + 1);
            } else {
                appendValue(current.constData() + at + 1, close - at - 1);
                stepTo(close + 1);
            }
            delimiters.append(first);
            startsLine = false;
            continue;
        }
        if (endsLoop(QStringRef(&current, at, current.size() - at)))
            break;
        const int end = firstSpace(current, at + 1);
        appendValue(current.constData() + at, (end == -1 ? current.size() : end) - at);
        delimiters.append(bareDelimiter);
        stepTo(end == -1 ? current.size() : end);
        startsLine = false;
    }

    const int columns = list.at(0).toInt();
    for (int i = loopImbalance(columns, list.size() - 1 - columns, loopLine, errorLines); i > 0; --i) {
        list.append(QStringLiteral("DUMMY"));
        delimiters.append(bareDelimiter);
    }
    lastDelimiter = loopDelimiters::joined(delimiters);
    lastLoopDelimiters = delimiters;
    return list;
}

QList<CifLoopItem> cifCore::findDatavalueLoopFromStringAndSelectItem(const QString &loopText, int *selection,
                                                                     QList<int> *errorLines)
{
    QStringList lines = loopText.split(QLatin1Char('\n'));
    QList<int> lineStarts;
    for (int k = 0, at = 0; k < lines.size(); at += lines.at(k).size() + 1, ++k)
        lineStarts.append(at);
    const int loopLine = cifDocument ? qMax(0, cifDocument->findBlock(lastValueStart).blockNumber()) : 0;
    const int wanted = selection ? *selection : -1;

    // Only the keyword is blanked out, so that offsets stay exact and a data
    // name that contains "loop_" keeps its name.
    const QString keywordLine = lines.at(0).trimmed();
    if (keywordLine.startsWith(QLatin1String("loop_"), Qt::CaseInsensitive))
        lines[0].replace(lines.at(0).indexOf(QLatin1String("loop_"), 0, Qt::CaseInsensitive), 5,
                         QStringLiteral("     "));

    QRegExp dataName(QStringLiteral("^\\s*(_[A-Za-z][A-Za-z][\\._A-Za-z1-9]+)(\\s|$)"));
    QList<CifLoopItem> items;
    QString delimiters;
    int line = -1;
    int offset = 0;
    bool startsLine = false;
    for (int k = 0; k < lines.size() && line == -1; ++k) {
        int at = 0;
        while (true) {
            const QString rest = lines.at(k).mid(at);
            const QString trimmed = rest.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                break;
            if (dataName.indexIn(rest) != 0) {
                if (k == 0 && items.isEmpty())
                    return QList<CifLoopItem>();
                line = k;
                offset = at;
                startsLine = k > 0 && at == 0;
                break;
            }
            CifLoopItem item;
            item.kind = QStringLiteral("dataname");
            item.text = dataName.cap(1);
            item.lineIndex = k;
            items.append(item);
            delimiters.append(loopDelimiters::none);
            // The line goes on at the white space after the name.
            at += dataName.pos(1) + item.text.size();
        }
    }
    CifLoopItem count;
    count.kind = QStringLiteral("columns");
    count.text = QString::number(items.size());
    items.prepend(count);
    delimiters.prepend(loopDelimiters::none);
    const int columns = items.size() - 1;

    int selected = -1;
    auto appendValue = [&](const CifLoopItem &item, QChar delimiter, bool holdsSelection) {
        items.append(item);
        delimiters.append(delimiter);
        if (holdsSelection)
            selected = items.size() - 2;
    };

    while (line != -1 && line < lines.size()) {
        const QString &text = lines.at(line);
        const QString trimmed = text.mid(offset).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            ++line;
            offset = 0;
            startsLine = true;
            continue;
        }
        const QChar first = trimmed.at(0);
        CifLoopItem item;
        item.kind = QStringLiteral("data");
        item.lineIndex = line;
        if (first == QLatin1Char(';') && startsLine) {
            int close = 0;
            if (!readTextField(lines, line, &item.text, &close))
                break;
            item.delimiter = QStringLiteral(";");
            item.lineIndex = close;
            item.startOffset = lineStarts.at(line);
            item.endOffset = lineStarts.at(close) + 1;
            bool holds = wanted > lineStarts.at(line) && wanted <= lineStarts.at(line) + text.size();
            for (int j = line + 1; j < close && !holds; ++j)
                holds = wanted >= lineStarts.at(j) && wanted <= lineStarts.at(j) + lines.at(j).size();
            holds = holds || wanted == lineStarts.at(close);
            appendValue(item, QLatin1Char(';'), holds);
            line = closingLineGoesOn(lines.at(close)) ? close : close + 1;
            offset = line == close ? 1 : 0;
            startsLine = line != close;
            continue;
        }
        if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
            const int open = text.indexOf(first, offset);
            const int close = closingQuote(text, open + 1, first);
            item.delimiter = QString(first);
            item.startOffset = lineStarts.at(line) + open;
            if (close == -1) {
                logMissingQuote(first, loopLine + line, errorLines);
                item.endOffset = item.startOffset + 1;
                offset = open + 1;
            } else {
                item.text = text.mid(open + 1, close - open - 1);
                item.endOffset = lineStarts.at(line) + close + 1;
                offset = close + 1;
            }
            appendValue(item, first, wanted > item.startOffset && wanted < item.endOffset);
            startsLine = false;
            continue;
        }
        if (endsLoop(QStringRef(&trimmed)))
            break;
        int start = offset;
        while (text.at(start).isSpace())
            ++start;
        int end = firstSpace(text, start + 1);
        if (end == -1)
            end = text.size();
        item.text = text.mid(start, end - start);
        item.startOffset = lineStarts.at(line) + start;
        item.endOffset = lineStarts.at(line) + end;
        appendValue(item, bareDelimiter, wanted >= item.startOffset && wanted <= item.endOffset);
        offset = end;
        startsLine = false;
    }

    for (int i = loopImbalance(columns, items.size() - 1 - columns, loopLine, errorLines); i > 0; --i) {
        items.append(CifLoopItem());
        delimiters.append(bareDelimiter);
    }
    lastDelimiter = loopDelimiters::joined(delimiters);
    if (selection)
        *selection = selected;
    return items;
}

void cifCore::logMissingQuote(QChar quote, int lineNumber, QList<int> *errorLines)
{
    logmsg(QStringLiteral("Syntax error: missing closing ") +
               (quote == QLatin1Char('\'') ? QStringLiteral("single") : QStringLiteral("double")) +
               QStringLiteral(" quote (<A href=\"") + QString::number(documentLineStart(lineNumber)) +
               QStringLiteral("\">go to line</A>)"),
           1);
    if (errorLines)
        errorLines->append(lineNumber);
}

int cifCore::loopImbalance(int columns, int values, int loopLine, QList<int> *errorLines)
{
    // A loop of one data name, or none, cannot be out of balance.
    if (columns < 2 || values % columns == 0)
        return 0;
    logmsg(QStringLiteral("Warning: loop imbalance (<A href=\"") + QString::number(lastValueStart) +
               QStringLiteral("\">go to loop</A>)"),
           1);
    if (errorLines)
        errorLines->append(loopLine);
    // Filler values complete a single row.
    return qMax(0, columns - values);
}
