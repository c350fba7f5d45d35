// The single data item reader.

#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifscan.h"

#include <QTextStream>
#include <QUuid>

using namespace ZCifScan;

zCifData zCifParser::getItem(QTextStream *stream, QString *line, int *next, int *lineNo, QList<zCifReport> *reports,
                             const int &mode, const QString &blockName)
{
    const QString incoming = *line;
    const int nameStart = firstNonSpace(incoming, 0);
    const QString name = incoming.mid(nameStart, nextSpace(incoming, nameStart) - nameStart);
    const int entryLine = *lineNo;
    int reportLine = entryLine;
    auto say = [&](const char *level, const QString &message) {
        report(reports, reportLine, level, name, blockName, message);
    };

    if (name == QLatin1String("_")) {
        say("ERROR", QStringLiteral("Unexpected string _ "));
        *next = incoming.indexOf(QLatin1Char('_')) + 1;
        return zCifData();
    }

    QString itemText = incoming.left(nameStart + name.size());
    QString remainder = incoming.mid(nameStart + name.size());
    bool needLine = remainder.isEmpty();
    if (needLine)
        itemText += QLatin1Char('\n');

    QString value;
    QString delimiter;
    QString open; // ";" while a text field is open, the triple quote while a triple-quoted value is
    bool prefixForm = false;
    int valueStart = -1;
    int valueEnd = -1;
    const bool cif2Quotes = cifVersion == 2 && targetVersion != 1;

    for (;;) {
        if (needLine) {
            remainder = stream->readLine();
            if (remainder.isNull()) {
                say("ERROR", QStringLiteral("End of file reached while looking for value of ") + name);
                valueEnd = -1;
                break;
            }
        }
        needLine = true;
        const int oldLen = itemText.size();

        if (open == QLatin1String(";")) {
            if (remainder.startsWith(QLatin1Char(';'))) {
                if (value.endsWith(QLatin1Char('\n')))
                    value.chop(1);
                // The prefix form written for CIF 1.1 loses its closing ";"
                // when it is unfolded.
                valueEnd = prefixForm ? oldLen : oldLen + 1;
                itemText += (prefixForm ? remainder.mid(1) : remainder) + QLatin1Char('\n');
                break;
            }
            if (prefixForm && remainder.startsWith(QLatin1String("CIF2>")))
                remainder.remove(0, 5);
            itemText += remainder + QLatin1Char('\n');
            value += remainder + QLatin1Char('\n');
            continue;
        }
        if (!open.isEmpty()) {
            // A text field being written for CIF 1.1 must not be closed by
            // a line of the triple-quoted value.
            if (targetVersion == 1 && remainder.startsWith(QLatin1Char(';')))
                remainder.prepend(QLatin1Char(' '));
            const int close = remainder.indexOf(open);
            if (close < 0) {
                itemText += remainder + QLatin1Char('\n');
                value += remainder + QLatin1Char('\n');
                continue;
            }
            if (close + 3 < remainder.size() && !remainder.at(close + 3).isSpace())
                say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
            value += remainder.left(close);
            if (targetVersion != 1) {
                itemText += remainder;
                valueEnd = oldLen + close + 3;
            } else {
                itemText += remainder.left(close) + QStringLiteral("\n;") + remainder.mid(close + 3) + QLatin1Char('\n');
                valueEnd = oldLen + close + 2;
                say("INFOC", QStringLiteral("Converted CIF2 triple-quoted value to semicolon-delimited value"));
            }
            break;
        }

        const int first = firstNonSpace(remainder, 0);
        if (first >= remainder.size() || remainder.at(first) == QLatin1Char('#')) {
            itemText += remainder + QLatin1Char('\n');
            continue;
        }
        if (reservedOrNameAt(remainder, first)) {
            valueEnd = itemText.size();
            itemText += remainder + QLatin1Char('\n');
            say("ERROR", QStringLiteral("Missing data value"));
            break;
        }

        const QString triple = cifVersion == 2 ? tripleQuoteAt(remainder, first) : QString();
        if (!triple.isEmpty()) {
            delimiter = targetVersion == 1 ? QStringLiteral(";") : triple;
            const int close = remainder.indexOf(triple, first + 3);
            if (close >= 0) {
                if (close + 3 < remainder.size() && !remainder.at(close + 3).isSpace())
                    say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
                value = remainder.mid(first + 3, close - first - 3);
                if (targetVersion != 1) {
                    itemText += remainder;
                    valueStart = oldLen + first;
                    valueEnd = oldLen + close + 3;
                } else {
                    // The value's token is the new text field, from its
                    // opening ";" (after the line end) to its closing one.
                    itemText += QStringLiteral("\n;") + value + QStringLiteral("\n;") + remainder.mid(close + 3)
                                + QLatin1Char('\n');
                    valueStart = oldLen + 1;
                    valueEnd = oldLen + value.size() + 4;
                    say("INFOC", QStringLiteral("Converted CIF2 triple-quoted value to CIF1 semicolon-delimited value"));
                }
                break;
            }
            valueStart = oldLen;
            value = remainder.mid(first + 3) + QLatin1Char('\n');
            open = triple;
            if (targetVersion == 1) {
                itemText += QStringLiteral("\n;") + remainder.mid(first + 3) + QLatin1Char('\n');
                say("INFOC", QStringLiteral("Converted CIF2 triple-quoted value to CIF1 semicolon-delimited value"));
            } else {
                itemText += remainder + QLatin1Char('\n');
            }
            continue;
        }

        if (isQuote(remainder.at(first))) {
            const QChar quote = remainder.at(first);
            delimiter = quote;
            const int close = closingQuote(remainder, first, cif2Quotes);
            if (close < 0) {
                value = remainder;
                valueEnd = oldLen + remainder.size();
                say("ERROR", QStringLiteral("Missing closing delimiter ") + quote + QLatin1Char(' ') + remainder);
                itemText += remainder + QLatin1Char('\n');
                break;
            }
            value = remainder.mid(first + 1, close - first - 1);
            valueStart = oldLen + first;
            valueEnd = oldLen + close + 1;
            if (cifVersion == 2 && close + 1 < remainder.size() && !remainder.at(close + 1).isSpace())
                say("ERROR", QStringLiteral("Unexpected string (") + remainder.at(close + 1)
                                 + QStringLiteral(") following closing delimiter ") + quote);
            if (targetVersion == 2 && cifVersion == 1 && value.contains(quote)) {
                valueEnd += redelimitForCif2(&remainder, first, close, value, &delimiter);
                say("INFOC", QStringLiteral("Converted CIF2 single-quoted value to CIF2 format"));
            }
            itemText += remainder + QLatin1Char('\n');
            break;
        }

        if (remainder.at(0) == QLatin1Char(';')) {
            valueStart = oldLen;
            delimiter = QStringLiteral(";");
            open = delimiter;
            if (targetVersion == 2 && remainder.startsWith(QLatin1String(";CIF2>\\"))) {
                // A CIF 2.0 list or table that was written as a CIF 1.1 text
                // field: unfold it.
                remainder.remove(0, 7);
                prefixForm = true;
                value = remainder + QLatin1Char('\n');
            } else {
                value = remainder.mid(1) + QLatin1Char('\n');
            }
            itemText += remainder + QLatin1Char('\n');
            continue;
        }

        if (cifVersion == 2 && (remainder.at(first) == QLatin1Char('[') || remainder.at(first) == QLatin1Char('{'))) {
            int end = -1;
            getCompoundItemValue(stream, &remainder, &end, &reportLine, reports, mode, blockName, name);
            value = end >= 0 ? remainder.left(end) : remainder;
            delimiter = QStringLiteral(";");
            valueStart = oldLen;
            valueEnd = end >= 0 ? oldLen + end : -1;
            itemText += remainder;
            break;
        }

        const int end = nextSpace(remainder, first);
        value = remainder.mid(first, end - first);
        valueStart = oldLen + first;
        valueEnd = oldLen + end;
        itemText += remainder + QLatin1Char('\n');
        if (value.startsWith(QLatin1Char('$')))
            say("ERROR", QStringLiteral("Values starting with $ should be delimited (use ' or \" ): ") + value);
        if (value.startsWith(QLatin1Char('[')))
            say("ERROR", QStringLiteral("Values starting with [ should be delimited (use ' or \" ): ") + value);
        if (cifVersion == 2 && containsBracket(value))
            say("ERROR", QStringLiteral("In CIF2 whitespace-delimited values that contain square [] or curly {} "
                                        "brackets should be delimited (use ' or \" ): ")
                             + value);
        break;
    }

    if (itemText.endsWith(QLatin1Char('\n')))
        itemText.chop(1);
    const QString lower = name.toLower();
    const bool removed = mode > 0 && removedByRules(name);
    if (lower == QLatin1String("_shelx_hkl_file") && !blocks.isEmpty())
        blocks.last().reflections = true;

    if (mode > 0 && !removed && cacheList.contains(name, Qt::CaseInsensitive) && valueStart >= 0
        && valueStart < valueEnd) {
        const QString id = QUuid::createUuid().toString();
        cachedItems.append(zCifCachedItem{name, itemText.mid(valueStart, valueEnd - valueStart), id, QString(), false});
        itemText.replace(valueStart, valueEnd - valueStart, id);
        *lineNo += itemText.count(QLatin1Char('\n'));
        int after = valueStart + id.size();
        if (tagging) {
            itemText.insert(after, ZCIF::tag_dv_end);
            itemText.insert(valueStart, ZCIF::tag_dv);
            itemText.insert(nameStart, ZCIF::tag_dn);
            after += 3;
        }
        *next = after;
        *line = itemText;
        return zCifData{name, id, QString(), false, entryLine, -1, -1};
    }

    if (mode > 0 && !dictionary.isEmpty() && !removed) {
        if (dictionary.contains(lower) || aliases.contains(lower)) {
            const QString answer = checkDataValue(lower, &value, &delimiter);
            if (answer.startsWith(QLatin1String("REPLACE:"))) {
                const bool delimitersOnly = answer.startsWith(QLatin1String("REPLACE:Unnecessary delimiters"));
                if (mode == 2 && valueStart >= 0 && valueStart < valueEnd) {
                    // A text field stays closed on a line of its own.
                    const QString newText = delimiter + value
                                            + (delimiter == QLatin1String(";") ? QStringLiteral("\n") : QString())
                                            + delimiter;
                    QString old = itemText.mid(valueStart, valueEnd - valueStart);
                    itemText.replace(valueStart, valueEnd - valueStart, newText);
                    valueEnd = valueStart + newText.size();
                    say(delimitersOnly ? "REPLACEDdelims" : "REPLACED",
                        QStringLiteral("Corrected ") + name + QStringLiteral(" from ")
                            + old.replace(QLatin1Char('\n'), QLatin1Char(' ')) + QStringLiteral(" to ") + newText);
                } else if (mode == 2) {
                    say("ERROR", answer.mid(8));
                } else {
                    say(delimitersOnly ? "REPLACEDdelims" : "WARNING", answer.mid(8));
                }
            } else if (!answer.isEmpty()) {
                say("WARNING", QString(answer).remove(QLatin1String("ERROR:")));
            }
        } else if (!dictionaryException(name)) {
            say("WARNING", QStringLiteral("Data name ") + name + QStringLiteral(" not in loaded dictionaries"));
        }
    }

    if (!removed && !blocks.isEmpty() && blocks.last().items.contains(lower))
        say("ERROR", QStringLiteral("Duplicate data name ") + name);

    if (removed) {
        itemText = valueEnd >= 0 ? itemText.mid(valueEnd) : QString();
        say("REMOVED", QStringLiteral("Removed ") + name);
        valueEnd = 0;
    }

    if (tagging && mode > 0 && !removed && valueStart >= 0 && nameStart < itemText.size()
        && valueStart < itemText.size()) {
        itemText.insert(valueEnd >= 0 ? valueEnd : itemText.size(), ZCIF::tag_dv_end);
        itemText.insert(valueStart, ZCIF::tag_dv);
        itemText.insert(nameStart, ZCIF::tag_dn);
        if (valueEnd >= 0)
            valueEnd += 3;
    }

    *lineNo += itemText.count(QLatin1Char('\n'));
    *next = valueEnd;
    *line = itemText;
    if (removed)
        return zCifData();
    // A long text field grew line by line; keep only what it holds.
    if (value.capacity() > value.size() + 4096)
        value.squeeze();
    return zCifData{name, value, delimiter, false, reportLine, -1, -1};
}

bool zCifParser::removedByRules(const QString &dataName)
{
    for (const QRegExp &rule : qAsConst(deletions)) {
        if (rule.indexIn(dataName) >= 0)
            return true;
    }
    return !requestList.isEmpty() && !matchesRequest(dataName);
}

bool zCifParser::matchesRequest(const QString &dataName)
{
    for (const QRegExp &rule : qAsConst(requestList)) {
        if (rule.indexIn(dataName) >= 0)
            return true;
    }
    return false;
}
