// The loop values reader: every value of one loop, token by token, with the
// balance test, the data-name checks and the value checks.

#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifscan.h"

#include <QTextStream>
#include <QVector>

#include <algorithm>

using namespace ZCifScan;

namespace {

// The values read so far, in the loop's compact list form, and where each
// value's token stands in the values text (-1 when it gets no markers) and
// how long the token is. The places are kept only when markers are to be
// written.
struct LoopValues
{
    LoopValues(const QStringList &names, bool keepPlaces)
        : list(zCifListForm::withNames(names)), keepPlaces(keepPlaces)
    {
    }

    zCifListForm list;
    QVector<int> starts;
    QVector<int> tokenLengths;

    int size() const { return list.valueCount(); }

    void add(const QChar *value, int length, int start, int tokenLength)
    {
        list.appendValue(value, length);
        if (!keepPlaces)
            return;
        starts.append(start);
        tokenLengths.append(tokenLength);
    }

private:
    const bool keepPlaces;
};

// A value the checker had something to say about. Values are checked as
// they are read, so that no value has to be made a string of its own again
// afterwards; what the checker said waits here until the loop is known to be
// balanced, and only then becomes a report or a correction.
struct CheckedValue
{
    int index;       // the value's place among the loop's values
    int start;       // where its token stands in the values text, -1 for none
    int tokenLength;
    int fileLine;    // the file's line where its token begins
    QString value;   // as read
    QString delimiter;
    QString corrected; // the value and delimiter as the checker left them
    QString correctedDelimiter;
    QString answer;
};

// One string per delimiter, shared by every value that has it.
QString delimiterText(QChar quote)
{
    static const QString apostrophe = QStringLiteral("'");
    static const QString doubleQuote = QStringLiteral("\"");
    return quote == QLatin1Char('\'') ? apostrophe : doubleQuote;
}

struct Correction
{
    int start;
    int oldLength;
    QString token;
};

// Puts the loop value markers around every token that has a start.
QString markTokens(const QString &text, LoopValues *read)
{
    QString marked;
    marked.reserve(text.size() + 2 * read->starts.size() + 1);
    int copied = 0;
    const int last = read->starts.size() - 1;
    for (int k = 0; k <= last; ++k) {
        const int start = read->starts.at(k);
        if (start < 0)
            continue;
        marked += text.midRef(copied, start - copied);
        marked += ZCIF::tag_loop_dv;
        read->starts[k] = marked.size();
        marked += text.midRef(start, read->tokenLengths.at(k));
        marked += ZCIF::tag_loop_dv_end;
        if (k == last)
            marked += ZCIF::tag_loop_end;
        copied = start + read->tokenLengths.at(k);
    }
    marked += text.midRef(copied);
    return marked;
}

} // namespace

QStringList zCifParser::getLoopValues(const QStringList &names, QTextStream *stream, QString *line, int *next,
                                      int *lineNo, QList<zCifReport> *reports, const int &mode,
                                      const QString &blockName)
{
    QString text;
    numberGivenLine(*lineNo);
    const zCifListForm listForm =
        readLoopValues(names, stream, *line, 0, &text, next, lineNo, reports, mode, blockName, nullptr);
    *line = text;
    return listForm.mid(1 + names.size());
}

zCifListForm zCifParser::readLoopValues(const QStringList &names, QTextStream *stream, const QString &source,
                                       int start, QString *text, int *next, int *lineNo, QList<zCifReport> *reports,
                                       int mode, const QString &blockName, RestOfLine *rest)
{
    const int entryLine = *lineNo;
    const int entryFileLine = fileLine();
    const QString lastName = names.isEmpty() ? QString() : names.last();
    auto say = [&](const char *level, const QString &message) {
        report(reports, entryFileLine, entryLine, level, lastName, blockName, message);
    };
    const QString looped = QStringLiteral(" [looped item]");
    const bool cif2Quotes = cifVersion == 2 && targetVersion != 1;

    QString current = source;
    int at = start; // the remainder is current from here on
    bool needLine = at >= current.size();
    QString valuesText;
    const bool checking = mode > 0 && !dictionary.isEmpty();
    LoopValues read(names, tagging && mode > 0);

    // What the checker needs of each column, looked up once.
    struct ColumnCheck
    {
        bool known = false;
        QString key;
        QList<zCifValueReplacement> rules;
        const pDicData *definition = nullptr;
        // The column's last value checked and what the checker said of it.
        // A column often repeats one value row after row (a flag, "?"): the
        // checker's answer depends on the value and its delimiter alone, so
        // a repeat takes the same answer and shares its texts, instead of a
        // new check and new copies for every row of a long loop.
        bool checkedOne = false;
        QString value;
        QString delimiter;
        QString corrected;
        QString correctedDelimiter;
        QString answer;
    };
    QVector<ColumnCheck> columns;
    if (checking && !names.isEmpty()) {
        columns.resize(names.size());
        for (int column = 0; column < names.size(); ++column) {
            ColumnCheck &check = columns[column];
            const QString &name = names.at(column);
            check.known = dictionary.contains(name) || aliases.contains(name);
            check.key = keyOf(name);
            check.rules = rulesOf(check.key);
            check.definition = definitionOf(check.key);
        }
    }
    QVector<CheckedValue> checked;
    int tokenFileLine = entryFileLine; // the file's line where the value being read begins
    auto addCharacters = [&](const QChar *value, int length, const QString &delimiter, int start, int tokenLength) {
        const int index = read.size();
        read.add(value, length, start, tokenLength);
        if (columns.isEmpty())
            return;
        const int column = index % columns.size();
        ColumnCheck &check = columns[column];
        if (!check.known)
            return;
        const bool repeat = check.checkedOne && check.delimiter == delimiter && check.value.size() == length
                            && std::equal(value, value + length, check.value.constData());
        if (!repeat) {
            check.checkedOne = true;
            // Let go of the last answer's texts first, so that the value's
            // buffer is the column's own again and takes the new value in
            // place.
            check.corrected.clear();
            check.correctedDelimiter.clear();
            check.value.setUnicode(value, length);
            check.delimiter = delimiter;
            check.corrected = check.value;
            check.correctedDelimiter = delimiter;
            check.answer = checkResolved(names.at(column), check.key, check.rules, check.definition,
                                         &check.corrected, &check.correctedDelimiter);
        }
        if (!check.answer.isEmpty())
            checked.append(CheckedValue{index, start, tokenLength, tokenFileLine, check.value, check.delimiter,
                                        check.corrected, check.correctedDelimiter, check.answer});
    };
    auto add = [&](const QString &value, const QString &delimiter, int start, int tokenLength) {
        addCharacters(value.constData(), value.size(), delimiter, start, tokenLength);
    };
    QString open; // ";" while a text field is open, the triple quote while a triple-quoted value is
    bool prefixForm = false;
    QString gathered;
    int gatherStart = -1;
    int nextOffset = -1;
    // A line inside an open text field or triple-quoted value.
    auto continueOpenValue = [&]() {
        gathered += current.midRef(at);
        gathered += QLatin1Char('\n');
        valuesText += current.midRef(at);
        valuesText += QLatin1Char('\n');
        needLine = true;
    };

    for (;;) {
        if (needLine) {
            current = nextLine(stream);
            if (current.isNull())
                break;
            at = 0;
            needLine = false;
        }
        // Between values, the next one begins on this line.
        if (open.isEmpty())
            tokenFileLine = fileLine();
        const int textLength = valuesText.size();
        int tokenEnd = -1;

        if (open == QLatin1String(";")) {
            if (at < current.size() && current.at(at) == QLatin1Char(';')) {
                if (gathered.endsWith(QLatin1Char('\n')))
                    gathered.chop(1);
                open.clear();
                // CIF 1.1 wants white space (or a comment) after the closing
                // ";": what follows at once would otherwise be read as the
                // next value, ";;" even as a new text field, without a word.
                if (at + 1 < current.size() && !current.at(at + 1).isSpace() && current.at(at + 1) != QLatin1Char('#'))
                    report(reports, fileLine(), entryLine + int(valuesText.count(QLatin1Char('\n'))), "ERROR", lastName,
                           blockName, QStringLiteral("Unexpected string after closing semicolon") + looped);
                if (prefixForm) {
                    // The closing ";" of the prefix form does not reach the
                    // text; the rest of its line is read on.
                    add(gathered, QStringLiteral(";"), gatherStart, gathered.size());
                    prefixForm = false;
                    ++at;
                    if (at >= current.size()) {
                        if (!valuesText.endsWith(QLatin1Char('\n')))
                            valuesText += QLatin1Char('\n');
                        needLine = true;
                    }
                    continue;
                }
                add(gathered, QStringLiteral(";"), gatherStart, gathered.size() + 3);
                tokenEnd = at + 1;
            } else {
                if (prefixForm && current.midRef(at).startsWith(QLatin1String("CIF2>")))
                    current.remove(at, 5);
                continueOpenValue();
                continue;
            }
        } else if (!open.isEmpty()) {
            if (targetVersion == 1 && at < current.size() && current.at(at) == QLatin1Char(';'))
                current.insert(at, QLatin1Char(' '));
            const int close = current.indexOf(open, at);
            if (close < 0) {
                continueOpenValue();
                continue;
            }
            if (close + 3 < current.size() && !current.at(close + 3).isSpace())
                say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter") + looped);
            gathered += current.midRef(at, close - at);
            add(gathered, targetVersion == 1 ? QStringLiteral(";") : open, -1, 0);
            if (targetVersion == 1) {
                current = current.left(close) + QStringLiteral("\n; ") + current.mid(close + 3);
                say("INFOC", QStringLiteral("Converted CIF2 triple-quoted value to semicolon-delimited value") + looped);
            }
            open.clear();
            gathered.clear();
            tokenEnd = close + 3;
        } else {
            const int first = firstNonSpace(current, at);
            if (first >= current.size() || current.at(first) == QLatin1Char('#')) {
                valuesText += current.midRef(at);
                valuesText += QLatin1Char('\n');
                needLine = true;
                continue;
            }
            if (reservedOrNameAt(current, first)) {
                nextOffset = valuesText.size();
                if (rest) {
                    *rest = RestOfLine{current, at};
                } else {
                    valuesText += current.midRef(at);
                    valuesText += QLatin1Char('\n');
                }
                break;
            }
            const QString triple = cifVersion == 2 ? tripleQuoteAt(current, first) : QString();
            if (!triple.isEmpty()) {
                const int close = current.indexOf(triple, first + 3);
                if (close >= 0) {
                    if (close + 3 < current.size() && !current.at(close + 3).isSpace())
                        say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter") + looped);
                    const QString value = current.mid(first + 3, close - first - 3);
                    if (targetVersion == 1) {
                        // What followed the closing quote begins a new line
                        // after the text field. The field goes into the text
                        // here, and the line is read on where it was: a line
                        // of many such values is not copied once per value.
                        valuesText += current.midRef(at, first - at);
                        valuesText += QStringLiteral("\n;") + value + QStringLiteral("\n;\n");
                        at = close + 3;
                        add(value, QStringLiteral(";"), -1, 0);
                        tokenEnd = close + 3;
                        say("INFOC",
                            QStringLiteral("Converted CIF2 triple-quoted value to semicolon-delimited value  [looped item]"));
                    } else {
                        add(value, triple, -1, 0);
                        tokenEnd = close + 3;
                    }
                } else {
                    gathered = current.mid(first + 3) + QLatin1Char('\n');
                    open = triple;
                    if (targetVersion == 1) {
                        current = current.left(first) + QStringLiteral("\n; ") + current.mid(first + 3);
                        say("INFOC",
                            QStringLiteral("Converted CIF2 triple-quoted value to semicolon-delimited value") + looped);
                    }
                    valuesText += current.midRef(at);
                    valuesText += QLatin1Char('\n');
                    needLine = true;
                    continue;
                }
            } else if (isQuote(current.at(first))) {
                const QChar quote = current.at(first);
                const int close = closingQuote(current, first, cif2Quotes);
                if (close < 0) {
                    add(current.mid(at), delimiterText(quote), -1, 0);
                    say("ERROR", QStringLiteral("Missing closing delimiter ") + quote);
                    valuesText += current.midRef(at);
                    valuesText += QLatin1Char('\n');
                    needLine = true;
                    continue;
                }
                const QStringRef value(&current, first + 1, close - first - 1);
                QString delimiter = delimiterText(quote);
                int tokenLength = close + 1 - first;
                tokenEnd = close + 1;
                if (cifVersion == 2 && close + 1 < current.size() && !current.at(close + 1).isSpace())
                    say("ERROR", QStringLiteral("Unexpected string (") + current.at(close + 1)
                                     + QStringLiteral(") following closing delimiter ") + quote + looped);
                const int start = textLength + first - at;
                if (targetVersion == 2 && cifVersion == 1 && value.contains(quote)) {
                    // The token written anew goes into the text here, and the
                    // line is read on after it, as above.
                    QString token = current.mid(first, close + 1 - first);
                    tokenLength += redelimitForCif2(&token, 0, close - first, value.toString(), &delimiter);
                    valuesText += current.midRef(at, first - at);
                    valuesText += token;
                    at = tokenEnd;
                    say("INFOC", QStringLiteral("Converted single-quoted value to CIF2 format") + looped);
                }
                addCharacters(value.unicode(), value.size(), delimiter, start, tokenLength);
            } else if (current.at(at) == QLatin1Char(';')) {
                gatherStart = textLength;
                open = QStringLiteral(";");
                if (targetVersion == 2 && current.midRef(at).startsWith(QLatin1String(";CIF2>\\"))) {
                    // A CIF 2.0 list or table written as a CIF 1.1 text
                    // field: unfold it.
                    prefixForm = true;
                    gathered = current.mid(at + 7) + QLatin1Char('\n');
                    valuesText += gathered;
                } else {
                    gathered = current.mid(at + 1) + QLatin1Char('\n');
                    valuesText += current.midRef(at);
                    valuesText += QLatin1Char('\n');
                }
                needLine = true;
                continue;
            } else if (cifVersion == 2
                       && (current.at(first) == QLatin1Char('[') || current.at(first) == QLatin1Char('{'))) {
                QString value;
                RestOfLine after;
                int counter = entryLine;
                readCompound(stream, current, at, &value, &after, &counter, entryFileLine, reports, blockName, lastName,
                             nullptr);
                add(value, QStringLiteral(";"), textLength, value.size());
                valuesText += value;
                current = after.line;
                at = qMax(after.at, 0);
                if (at >= current.size()) {
                    // The line keeps one line end.
                    if (!valuesText.endsWith(QLatin1Char('\n')))
                        valuesText += QLatin1Char('\n');
                    needLine = true;
                }
                continue;
            } else {
                const int end = nextSpace(current, first);
                const QStringRef value(&current, first, end - first);
                addCharacters(value.unicode(), value.size(), QString(), textLength + first - at, value.size());
                tokenEnd = end;
                if (value.startsWith(QLatin1Char('$')))
                    say("ERROR", QStringLiteral("Values starting with $ should be delimited (use ' or \" ): ")
                                     + value.toString() + looped);
                if (value.startsWith(QLatin1Char('[')))
                    say("ERROR", QStringLiteral("Values starting with [ should be delimited (use ' or \" ): ")
                                     + value.toString() + looped);
                if (cifVersion == 2 && containsBracket(value))
                    say("ERROR", QStringLiteral("In CIF2 whitespace-delimited values that contain square [] or curly "
                                                "{} brackets should be delimited (use ' or \" ): ")
                                     + value.toString() + looped);
            }
        }

        // Step forward past the token; the rest of the line, blanks and all,
        // is examined next.
        if (tokenEnd < current.size()) {
            valuesText.append(current.constData() + at, tokenEnd - at);
            at = tokenEnd;
        } else {
            valuesText.append(current.constData() + at, current.size() - at);
            valuesText += QLatin1Char('\n');
            needLine = true;
        }
    }

    if (!open.isEmpty()) {
        // The text ended inside a text field or a triple-quoted value: keep
        // what was read of it, and say so.
        if (gathered.endsWith(QLatin1Char('\n')))
            gathered.chop(1);
        if (open == QLatin1String(";"))
            add(gathered, open, gatherStart, gathered.size() + (prefixForm ? 0 : 1));
        else
            add(gathered, targetVersion == 1 ? QStringLiteral(";") : open, -1, 0);
        const QString column = names.isEmpty() ? QString() : names.at((read.size() - 1) % names.size());
        say("ERROR", QStringLiteral("End of file reached while looking for value of ") + column + looped);
    }
    if (valuesText.endsWith(QLatin1Char('\n')) && !(rest && rest->at >= 0))
        valuesText.chop(1);

    int markerLength = 0;
    if (tagging && mode > 0 && !read.starts.isEmpty()) {
        const int before = valuesText.size();
        valuesText = markTokens(valuesText, &read);
        markerLength = valuesText.size() - before;
    }
    if (nextOffset >= 0)
        nextOffset += markerLength;

    if (checking) {
        for (const QString &name : names) {
            if (name == QLatin1String("_vexa_refine_instructions_details")
                || name == QLatin1String("_vexa_refine_instruction_details"))
                report(reports, entryFileLine, entryLine, "WARNING", name, blockName,
                       QStringLiteral("Would not expect ") + name + QStringLiteral(" to be looped"));
            if (!dictionary.contains(name) && !aliases.contains(name) && !dictionaryException(name))
                report(reports, entryFileLine, entryLine, "WARNING", name, blockName,
                       QStringLiteral("Looped data name ") + name + QStringLiteral(" not in loaded dictionaries"));
            if (blockBeingRead() && blockBeingRead()->items.contains(name))
                report(reports, entryFileLine, entryLine, "ERROR", name, blockName,
                       QStringLiteral("Duplicate data name ") + name + looped);
        }
    }

    bool balanced = true;
    if (names.isEmpty() && read.size() > 0) {
        balanced = false;
        say("ERROR", QStringLiteral("Loop without data names - its values are not stored"));
    } else if (!names.isEmpty() && read.size() % names.size() > 0) {
        balanced = false;
        say("ERROR", QStringLiteral("Loop imbalance - unable to check this loop further"));
    }

    QVector<Correction> corrections;
    if (balanced && !columns.isEmpty()) {
        // Line numbers of reports are counted as the text stands after the
        // earlier corrections: scan forward once, and add what the
        // corrections changed.
        int scanned = 0;
        int linesBefore = 0;
        int lineShift = 0;
        auto lineOf = [&](int start) {
            if (start < 0)
                return entryLine;
            for (; scanned < start; ++scanned) {
                if (valuesText.at(scanned) == QLatin1Char('\n'))
                    ++linesBefore;
            }
            return entryLine + linesBefore + lineShift;
        };
        // A value without a start names the line the values begin on, as in
        // the text.
        auto fileLineOf = [entryFileLine](const CheckedValue &value, int start) {
            return start < 0 ? entryFileLine : value.fileLine;
        };
        // What each column said last, so that a finding repeated down a
        // column shares its report text.
        struct Said
        {
            QString answer;
            const char *level = "WARNING";
            QString message;
        };
        QVector<Said> said(names.size());
        for (const CheckedValue &found : qAsConst(checked)) {
            const QString &name = names.at(found.index % names.size());
            const QString &answer = found.answer;
            // Markers moved the tokens.
            const int start = read.starts.isEmpty() ? found.start : read.starts.at(found.index);
            const char *level = "WARNING";
            QString message;
            if (answer.startsWith(QLatin1String("REPLACE:")) && mode == 2 && start >= 0) {
                const QString &delimiter = found.correctedDelimiter;
                const QString token = delimiter + found.corrected
                                      + (delimiter == QLatin1String(";") ? QStringLiteral("\n") : QString())
                                      + delimiter;
                const int line = lineOf(start);
                corrections.append(Correction{start, found.tokenLength, token});
                lineShift += token.count(QLatin1Char('\n'))
                             - valuesText.midRef(start, found.tokenLength).count(QLatin1Char('\n'));
                level = answer.startsWith(QLatin1String("REPLACE:Unnecessary delimiters")) ? "REPLACEDdelims"
                                                                                             : "REPLACED";
                message = QStringLiteral("Corrected ") + name + QStringLiteral(" from ")
                          + QString(found.delimiter + found.value + found.delimiter)
                                .replace(QLatin1Char('\n'), QLatin1Char(' '))
                          + QStringLiteral(" to ") + token;
                report(reports, fileLineOf(found, start), line, level, name, blockName, message);
                continue;
            }
            Said &last = said[found.index % names.size()];
            if (answer == last.answer) {
                level = last.level;
                message = last.message;
            } else if (answer.startsWith(QLatin1String("REPLACE:")) && mode == 2 && answer.contains(QLatin1String("ERROR:")))
                message = answer.mid(8).remove(QLatin1String("ERROR:"));
            else if (answer.startsWith(QLatin1String("REPLACE:Unnecessary delimiters"))) {
                level = "REPLACEDdelims";
                message = answer.mid(8);
            } else if (answer.startsWith(QLatin1String("REPLACE:")))
                message = answer.mid(8);
            else
                message = QString(answer).remove(QLatin1String("ERROR:"));
            last.answer = answer;
            last.level = level;
            last.message = message;
            report(reports, fileLineOf(found, start), lineOf(start), level, name, blockName, message);
        }
    }

    if (!corrections.isEmpty()) {
        // All corrections in one pass, so that many corrections in a large
        // loop do not move the whole text again and again.
        QString corrected;
        corrected.reserve(valuesText.size() + 64);
        int copied = 0;
        for (const Correction &correction : qAsConst(corrections)) {
            corrected += valuesText.midRef(copied, correction.start - copied);
            corrected += correction.token;
            copied = correction.start + correction.oldLength;
        }
        corrected += valuesText.midRef(copied);
        if (nextOffset >= 0)
            nextOffset += corrected.size() - valuesText.size();
        valuesText = corrected;
    }

    *next = nextOffset;
    *lineNo += valuesText.count(QLatin1Char('\n'));
    *text = valuesText;
    read.list.squeeze();
    return read.list;
}
