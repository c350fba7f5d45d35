// The single data item reader.

#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifscan.h"

#include <QTextStream>
#include <QUuid>

using namespace ZCifScan;

// Reads one data name with its value, pulling further lines from the stream as the value needs
// them, and returns the value along with the item's text. readItem copies the source into the item
// text, converts it where the CIF versions differ, and notes the offsets at which the value's
// token begins and ends. Those offsets then drive the later steps in a fixed order: caching,
// dictionary correction, removal and tagging. Each step that changes the text must therefore keep
// them right. getItem is the simple entry for a caller with one line in hand, and the rule
// matchers decide which names are dropped.
zCifData zCifParser::getItem(QTextStream *stream, QString *line, int *next, int *lineNo, QList<zCifReport> *reports,
                             const int &mode, const QString &blockName)
{
    QString text;
    // readItem takes fileLine() on entry as the line for its reports, so the numbering has to be
    // set before the call.
    numberGivenLine(*lineNo);
    // With no place for a rest, whatever follows the value on its line stays in the item text, and
    // *next tells where the value ended.
    const zCifData item = readItem(stream, *line, 0, &text, next, lineNo, reports, mode, blockName, nullptr);
    *line = text;
    return item;
}

// The source must hold a data name at or after start. *next is an offset into *text just behind
// the value, with tags counted, or -1 when the input ended first. *rest is set only if text
// remains on the line, so the caller must pass it in unset. A removed item or a lone "_" returns
// an empty zCifData.
zCifData zCifParser::readItem(QTextStream *stream, const QString &source, int start, QString *text, int *next,
                              int *lineNo, QList<zCifReport> *reports, int mode, const QString &blockName,
                              RestOfLine *rest)
{
    const int first0 = firstNonSpace(source, start);
    const QString name = source.mid(first0, nextSpace(source, first0) - first0);
    const int nameStart = first0 - start; // in the item text
    const int entryLine = *lineNo;
    int reportLine = entryLine;
    // Taken before any further line is read, so that reports on a value of many lines name the
    // line where the item starts.
    const int entryFileLine = fileLine();
    int reportFileLine = entryFileLine;
    auto say = [&](const char *level, const QString &message) {
        report(reports, reportFileLine, reportLine, level, name, blockName, message);
    };

    if (name == QLatin1String("_")) {
        say("ERROR", QStringLiteral("Unexpected string _ "));
        // Only the underscore is consumed; text behind it goes back as the rest, or stays in the
        // item text when no rest is wanted.
        const int after = source.indexOf(QLatin1Char('_'), start) + 1;
        if (rest && after < source.size()) {
            *text = source.mid(start, after - start);
            *rest = RestOfLine{source, after};
        } else {
            *text = source.mid(start);
        }
        *next = after - start;
        return zCifData();
    }

    // The remainder still to be examined is cur from offset at.
    QString itemText = source.mid(start, first0 + name.size() - start);
    QString cur = source;
    int at = first0 + name.size();
    // When the name ends its line, the value can only start on a later one.
    bool needLine = at >= cur.size();
    if (needLine)
        itemText += QLatin1Char('\n');

    // The value ended at offset end of the current line: what follows is
    // appended (with a line end unless the form says otherwise) or handed
    // back as the rest.
    auto finishLine = [&](int end, bool lineEnd) {
        // At the exact end of a line no rest is set, even for a caller who asked for one; the line
        // end is added instead.
        if (rest && end < cur.size()) {
            *rest = RestOfLine{cur, end};
            return;
        }
        itemText += cur.midRef(end);
        if (lineEnd)
            itemText += QLatin1Char('\n');
    };

    QString value;
    QString delimiter;
    QString open; // ";" while a text field is open, the triple quote while a triple-quoted value is
    bool prefixForm = false;
    // Both offsets count in itemText, the end being one past the token. A start of -1 means that
    // no token was located, and caching, correction and tagging then leave the text alone.
    int valueStart = -1;
    int valueEnd = -1;
    const bool cif2Quotes = cifVersion == 2 && targetVersion != 1;

    // Each pass handles one line. An open text field or triple-quoted value is continued first,
    // because inside it names, quotes and "#" are plain text.
    for (;;) {
        if (needLine) {
            cur = nextLine(stream);
            at = 0;
            // An empty line is not null, so only the end of the input gets here. What was gathered
            // so far is still returned.
            if (cur.isNull()) {
                say("ERROR", QStringLiteral("End of file reached while looking for value of ") + name);
                valueEnd = -1;
                break;
            }
        }
        needLine = true;
        // Position p of the current line lands at oldLen + p - at in the item text; the offsets
        // below all follow from this.
        const int oldLen = itemText.size();

        if (open == QLatin1String(";")) {
            if (cur.startsWith(QLatin1Char(';'))) {
                // The line end before the closing ";" belongs to the delimiter: "a\nb\n" is stored
                // as "a\nb".
                if (value.endsWith(QLatin1Char('\n')))
                    value.chop(1);
                // The prefix form written for CIF 1.1 loses its closing ";"
                // when it is unfolded.
                valueEnd = prefixForm ? oldLen : oldLen + 1;
                if (!prefixForm)
                    itemText += QLatin1Char(';');
                finishLine(1, true);
                break;
            }
            // Both the item text and the value get the line without its prefix, which restores the
            // CIF 2.0 form.
            if (prefixForm && cur.startsWith(QLatin1String("CIF2>")))
                cur.remove(0, 5);
            itemText += cur + QLatin1Char('\n');
            value += cur + QLatin1Char('\n');
            continue;
        }
        if (!open.isEmpty()) {
            // A text field being written for CIF 1.1 must not be closed by
            // a line of the triple-quoted value.
            if (targetVersion == 1 && cur.startsWith(QLatin1Char(';')))
                cur.prepend(QLatin1Char(' '));
            const int close = cur.indexOf(open);
            if (close < 0) {
                itemText += cur + QLatin1Char('\n');
                value += cur + QLatin1Char('\n');
                continue;
            }
            if (close + 3 < cur.size() && !cur.at(close + 3).isSpace())
                say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
            // Unlike in a text field, a line end just before the closing quotes is part of the
            // value and is kept.
            value += cur.leftRef(close);
            if (targetVersion != 1) {
                itemText += cur.leftRef(close + 3);
                valueEnd = oldLen + close + 3;
                finishLine(close + 3, false);
            } else {
                itemText += cur.leftRef(close) + QStringLiteral("\n;");
                // The closing quotes are exchanged for a line end and ";", two characters, hence
                // close + 2 where the other branch has close + 3.
                valueEnd = oldLen + close + 2;
                finishLine(close + 3, true);
                say("INFOC", QStringLiteral("Converted CIF2 triple-quoted value to semicolon-delimited value"));
            }
            break;
        }

        const int first = firstNonSpace(cur, at);
        // Blank lines and comments between name and value are kept in the item text, so they are
        // not lost on writing.
        if (first >= cur.size() || cur.at(first) == QLatin1Char('#')) {
            itemText += cur.midRef(at) + QLatin1Char('\n');
            continue;
        }
        // The next name or keyword stands where the value should be. It is handed back unread
        // where the caller takes a rest, and the item ends before it with an empty value.
        if (reservedOrNameAt(cur, first)) {
            valueEnd = itemText.size();
            finishLine(at, true);
            say("ERROR", QStringLiteral("Missing data value"));
            break;
        }

        // Only CIF 2.0 knows triple quotes; in older text the same characters are read as ordinary
        // quotes.
        const QString triple = cifVersion == 2 ? tripleQuoteAt(cur, first) : QString();
        if (!triple.isEmpty()) {
            delimiter = targetVersion == 1 ? QStringLiteral(";") : triple;
            // The search starts behind the opening quotes, which would otherwise be found as the
            // closing ones.
            const int close = cur.indexOf(triple, first + 3);
            if (close >= 0) {
                if (close + 3 < cur.size() && !cur.at(close + 3).isSpace())
                    say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
                value = cur.mid(first + 3, close - first - 3);
                if (targetVersion != 1) {
                    itemText += cur.midRef(at, close + 3 - at);
                    valueStart = oldLen + first - at;
                    valueEnd = oldLen + close + 3 - at;
                    finishLine(close + 3, false);
                } else {
                    // The value's token is the new text field, from its
                    // opening ";" (after the line end) to its closing one.
                    itemText += QStringLiteral("\n;") + value + QStringLiteral("\n;");
                    valueStart = oldLen + 1;
                    // The added text is the value and four more characters, two before and two
                    // after. The token leaves out the first line end, so it starts at oldLen + 1.
                    valueEnd = oldLen + value.size() + 4;
                    finishLine(close + 3, true);
                    say("INFOC", QStringLiteral("Converted CIF2 triple-quoted value to CIF1 semicolon-delimited value"));
                }
                break;
            }
            valueStart = oldLen;
            value = cur.mid(first + 3) + QLatin1Char('\n');
            open = triple;
            if (targetVersion == 1) {
                itemText += QStringLiteral("\n;") + cur.midRef(first + 3) + QLatin1Char('\n');
                say("INFOC", QStringLiteral("Converted CIF2 triple-quoted value to CIF1 semicolon-delimited value"));
            } else {
                itemText += cur.midRef(at) + QLatin1Char('\n');
            }
            continue;
        }

        if (isQuote(cur.at(first))) {
            const QChar quote = cur.at(first);
            delimiter = quote;
            const int close = closingQuote(cur, first, cif2Quotes);
            if (close < 0) {
                // The rest of the line, opening quote included, becomes the value. valueStart
                // stays -1, so the later steps do not touch this token.
                value = cur.mid(at);
                valueEnd = oldLen + value.size();
                say("ERROR", QStringLiteral("Missing closing delimiter ") + quote + QLatin1Char(' ') + value);
                itemText += value + QLatin1Char('\n');
                break;
            }
            value = cur.mid(first + 1, close - first - 1);
            // For "_a 'xy'" read from 0, at and oldLen are 2, first is 3 and close is 6: the token
            // runs from 3 to 7, quotes included.
            valueStart = oldLen + first - at;
            valueEnd = oldLen + close + 1 - at;
            if (cifVersion == 2 && close + 1 < cur.size() && !cur.at(close + 1).isSpace())
                say("ERROR", QStringLiteral("Unexpected string (") + cur.at(close + 1)
                                 + QStringLiteral(") following closing delimiter ") + quote);
            // CIF 1.1 lets a quote stand inside a value when no white space follows it, as in 'a
            // dog's life'; CIF 2.0 would end the value there. The new token may differ in length,
            // so valueEnd moves by the amount returned.
            if (targetVersion == 2 && cifVersion == 1 && value.contains(quote)) {
                QString token = cur.mid(at, close + 1 - at);
                valueEnd += redelimitForCif2(&token, first - at, close - at, value, &delimiter);
                itemText += token;
                say("INFOC", QStringLiteral("Converted CIF2 single-quoted value to CIF2 format"));
            } else {
                itemText += cur.midRef(at, close + 1 - at);
            }
            finishLine(close + 1, true);
            break;
        }

        // The test is at offset at, not first, because ";" opens a text field only in the first
        // column. An indented one is read as a plain word.
        if (cur.at(at) == QLatin1Char(';')) {
            valueStart = oldLen;
            delimiter = QStringLiteral(";");
            open = delimiter;
            if (targetVersion == 2 && cur.midRef(at).startsWith(QLatin1String(";CIF2>\\"))) {
                // A CIF 2.0 list or table that was written as a CIF 1.1 text
                // field: unfold it.
                prefixForm = true;
                // Seven characters are skipped, the ";" and the prefix with its backslash. The
                // item text receives the unfolded value without an opening ";".
                value = cur.mid(at + 7) + QLatin1Char('\n');
                itemText += value;
            } else {
                value = cur.mid(at + 1) + QLatin1Char('\n');
                itemText += cur.midRef(at) + QLatin1Char('\n');
            }
            continue;
        }

        if (cifVersion == 2 && (cur.at(first) == QLatin1Char('[') || cur.at(first) == QLatin1Char('{'))) {
            RestOfLine after;
            // reportLine is passed as the line counter and moves on by the line ends in the value;
            // no tokens are asked for, since only the text is needed here.
            readCompound(stream, cur, at, &value, &after, &reportLine, reportFileLine, reports, blockName, name,
                         nullptr);
            // The reports after it name the line where the value ends.
            reportFileLine = fileLine();
            delimiter = QStringLiteral(";");
            valueStart = oldLen;
            valueEnd = oldLen + value.size();
            itemText += value;
            if (after.at >= 0) {
                // The value may have ended on a later line, and the offset counts in that one, so
                // cur must be exchanged before finishLine uses it.
                cur = after.line;
                finishLine(after.at, true);
            }
            break;
        }

        const int end = nextSpace(cur, first);
        value = cur.mid(first, end - first);
        valueStart = oldLen + first - at;
        valueEnd = oldLen + end - at;
        itemText += cur.midRef(at, end - at);
        finishLine(end, true);
        if (value.startsWith(QLatin1Char('$')))
            say("ERROR", QStringLiteral("Values starting with $ should be delimited (use ' or \" ): ") + value);
        // In CIF 2.0 a leading "[" was already read as a list above, so this concerns older text.
        // These reports leave the value as it is.
        if (value.startsWith(QLatin1Char('[')))
            say("ERROR", QStringLiteral("Values starting with [ should be delimited (use ' or \" ): ") + value);
        if (cifVersion == 2 && containsBracket(value))
            say("ERROR", QStringLiteral("In CIF2 whitespace-delimited values that contain square [] or curly {} "
                                        "brackets should be delimited (use ' or \" ): ")
                             + value);
        break;
    }

    // The line end that the item text gained after its last line belongs,
    // while a rest is handed back, after that rest.
    const bool restHandedBack = rest && rest->at >= 0;
    // With a rest the line end must stay: if a value is missing, it is all that separates this
    // name from the one on the next line.
    if (itemText.endsWith(QLatin1Char('\n')) && !restHandedBack)
        itemText.chop(1);
    const QString lower = name.toLower();
    const bool removed = mode > 0 && removedByRules(name);
    // Done ahead of caching and removal, so the block is marked even if the item itself is
    // dropped.
    if (lower == QLatin1String("_shelx_hkl_file") && blockBeingRead())
        blockBeingRead()->reflections = true;

    // The token moves to cachedItems and a unique id takes its place in the text and in the
    // returned data, which lets the two be matched again. The early return skips the dictionary
    // check and the duplicate test.
    if (mode > 0 && !removed && cacheList.contains(name, Qt::CaseInsensitive) && valueStart >= 0
        && valueStart < valueEnd) {
        const QString id = QUuid::createUuid().toString();
        cachedItems.append(zCifCachedItem{name, itemText.mid(valueStart, valueEnd - valueStart), id, QString(), false});
        itemText.replace(valueStart, valueEnd - valueStart, id);
        *lineNo += itemText.count(QLatin1Char('\n'));
        int after = valueStart + id.size();
        if (tagging) {
            // Tags go in from back to front so that no insertion shifts an offset still to be
            // used. The end then moves by three, one for each tag.
            itemText.insert(after, ZCIF::tag_dv_end);
            itemText.insert(valueStart, ZCIF::tag_dv);
            itemText.insert(nameStart, ZCIF::tag_dn);
            after += 3;
        }
        *next = after;
        *text = itemText;
        return zCifData{name, id, QString(), false, entryLine, -1, -1};
    }

    if (mode > 0 && !dictionary.isEmpty() && !removed) {
        if (dictionary.contains(lower) || aliases.contains(lower)) {
            // This may change value and delimiter but not the item text, which still holds the old
            // token until mode 2 replaces it below.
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
                    // The tags and *next depend on this end. A token 'full' at 20 ended at 26;
                    // replaced by Full it ends at 24.
                    valueEnd = valueStart + newText.size();
                    say(delimitersOnly ? "REPLACEDdelims" : "REPLACED",
                        QStringLiteral("Corrected ") + name + QStringLiteral(" from ")
                            + old.replace(QLatin1Char('\n'), QLatin1Char(' ')) + QStringLiteral(" to ") + newText);
                } else if (mode == 2) {
                    // Mode 2 should write the correction but has no token to replace, so the
                    // message is raised to an error. mid(8) drops the leading "REPLACE:".
                    say("ERROR", answer.mid(8));
                } else {
                    say(delimitersOnly ? "REPLACEDdelims" : "WARNING", answer.mid(8));
                }
            } else if (!answer.isEmpty()) {
                say("WARNING", QString(answer).remove(QLatin1String("ERROR:")));
            }
        } else if (!dictionaryException(name)) {
            // Names that dictionaryException accepts may be absent from the dictionaries without a
            // warning.
            say("WARNING", QStringLiteral("Data name ") + name + QStringLiteral(" not in loaded dictionaries"));
        }
    }

    if (!removed && blockBeingRead() && blockBeingRead()->items.contains(lower))
        say("ERROR", QStringLiteral("Duplicate data name ") + name);

    if (removed) {
        // Name, value and any comments between them go; only text behind the value remains. After
        // an unfinished value nothing is left.
        itemText = valueEnd >= 0 ? itemText.mid(valueEnd) : QString();
        say("REMOVED", QStringLiteral("Removed ") + name);
        valueEnd = 0;
    }

    if (tagging && mode > 0 && !removed && valueStart >= 0 && nameStart < itemText.size()
        && valueStart < itemText.size()) {
        // An unfinished value is closed at the end of the text, and valueEnd stays -1 so that the
        // caller still sees that the input ended.
        itemText.insert(valueEnd >= 0 ? valueEnd : itemText.size(), ZCIF::tag_dv_end);
        itemText.insert(valueStart, ZCIF::tag_dv);
        itemText.insert(nameStart, ZCIF::tag_dn);
        if (valueEnd >= 0)
            valueEnd += 3;
    }

    *lineNo += itemText.count(QLatin1Char('\n'));
    *next = valueEnd;
    *text = itemText;
    if (removed)
        return zCifData();
    // A long text field grew line by line; keep only what it holds.
    if (value.capacity() > value.size() + 4096)
        value.squeeze();
    // For a list or table reportLine is the line where the value ends; otherwise it is the line of
    // the name.
    return zCifData{name, value, delimiter, false, reportLine, -1, -1};
}

bool zCifParser::removedByRules(const QString &dataName)
{
    // Deletion wins over a request for the same name. An empty request list asks for everything,
    // so it must be tested first: matchesRequest would answer false and each name would be
    // dropped.
    return matchesDeletion(dataName) || (!requestList.isEmpty() && !matchesRequest(dataName));
}

bool zCifParser::matchesDeletion(const QString &dataName) const
{
    for (const QRegExp &rule : deletions) {
        // A match at any position in the name is enough, unlike the value replacements, which must
        // match at the start.
        if (rule.indexIn(dataName) >= 0)
            return true;
    }
    return false;
}

bool zCifParser::matchesRequest(const QString &dataName)
{
    // The method is not const, so qAsConst keeps the loop from detaching the shared list.
    for (const QRegExp &rule : qAsConst(requestList)) {
        if (rule.indexIn(dataName) >= 0)
            return true;
    }
    return false;
}
