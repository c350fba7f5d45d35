// CIF 2.0 lists and tables: reads one compound value as text, so that the
// item and loop readers keep it whole, checks the list and table syntax,
// and writes the value as a CIF 1.1 text field when the target version asks
// for CIF 1.1.

#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifprefixform.h"
#include "reader/zcifscan.h"

#include <QTextStream>

#include <cstring>

using namespace ZCifScan;

namespace {

bool endsWord(QChar c)
{
    return c.isSpace() || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('{')
           || c == QLatin1Char('}');
}

// After a closing delimiter only these may follow at once.
bool fitsAfterClose(const QString &line, int at, const char *allowed)
{
    if (at >= line.size() || line.at(at).isSpace())
        return true;
    const ushort c = line.at(at).unicode();
    return c < 0x80 && std::strchr(allowed, int(c)) != nullptr;
}

// A data name or one of the reserved words data_, save_ and loop_, written
// in small letters.
bool reservedAt(const QString &line, int at)
{
    const ushort c = line.at(at).unicode();
    if (c == '_')
        return true;
    if (c != 'd' && c != 's' && c != 'l')
        return false;
    const QStringRef word = line.midRef(at, 5);
    return word == QLatin1String("data_") || word == QLatin1String("save_") || word == QLatin1String("loop_");
}

// What a table expects next. Inside a list nothing is expected.
enum class Expect { Key, Colon, Value };

// What was read, for the table rule.
enum class Member { Quoted, TripleQuoted, TextField, ColonWord, Word, Open, Close };

// The table rule: the message of a member read out of turn (empty when it
// is in turn), and what is expected after it.
QString tableRule(Member member, QChar bracket, Expect *expect)
{
    const Expect was = *expect;
    *expect = Expect::Key;
    if (member == Member::Open || member == Member::Close) {
        const QString found = member == Member::Open ? QStringLiteral("new group")
                                                     : QStringLiteral("close of group ") + bracket;
        if (was == Expect::Colon)
            return QStringLiteral("Expecting colon in table type - found ") + found;
        if (was == Expect::Key && member == Member::Open)
            return QStringLiteral("Expecting key name in table type - found new group");
        if (was == Expect::Value && member == Member::Close)
            return QStringLiteral("Expecting key value in table type - found close of group ") + bracket;
        return QString();
    }
    if (was == Expect::Value)
        return QString();
    if (was == Expect::Colon && member == Member::ColonWord) {
        *expect = Expect::Value;
        return QString();
    }
    const QString kind = member == Member::Quoted         ? QStringLiteral("delimited value")
                         : member == Member::TripleQuoted ? QStringLiteral("triple-delimited value")
                         : member == Member::TextField    ? QStringLiteral("semicolon-delimited value")
                                                          : QStringLiteral("non-delimited value");
    if (was == Expect::Colon)
        return QStringLiteral("Expecting colon in table type - found ") + kind;
    // A quoted text is a key.
    if (member == Member::Quoted || member == Member::TripleQuoted) {
        *expect = Expect::Colon;
        return QString();
    }
    return QStringLiteral("Expecting key name in table type - found ") + kind;
}

} // namespace

QStringList zCifParser::getCompoundItemValue(QTextStream *stream, QString *currentLine, int *valueLength,
                                             int *lineCounter, QList<zCifReport> *reports, const int &mode,
                                             const QString &blockName, const QString &dataName)
{
    Q_UNUSED(mode)
    QStringList tokens;
    QString valueText;
    RestOfLine after;
    numberGivenLine(*lineCounter);
    readCompound(stream, *currentLine, 0, &valueText, &after, lineCounter, fileLine(), reports, blockName, dataName,
                 &tokens);
    *valueLength = valueText.size();
    *currentLine = after.at >= 0 ? valueText + after.line.midRef(after.at) + QLatin1Char('\n') : valueText;
    return tokens;
}

void zCifParser::readCompound(QTextStream *stream, const QString &source, int start, QString *valueText,
                              RestOfLine *after, int *lineCounter, int reportFileLine, QList<zCifReport> *reports,
                              const QString &blockName, const QString &dataName, QStringList *tokens)
{
    const int entryLine = *lineCounter;
    auto say = [&](const char *level, const QString &message) {
        report(reports, reportFileLine, entryLine, level, dataName, blockName, message);
    };
    // The tokens (and the text-field and triple-quoted members they need)
    // are made only for a caller who wants them.
    auto token = [&](const QStringRef &text) {
        if (tokens)
            tokens->append(text.toString());
    };

    QString &text = *valueText;
    text.clear();
    *after = RestOfLine();
    QString line = source;
    int at = start;
    int from = start; // what is consumed of the line from here on goes into the value text
    bool needLine = false;
    QString groups; // the open group characters, innermost last
    Expect expect = Expect::Key;
    QString open; // ";" or a triple quote while a member continues on later lines
    QString gathered;

    // The table rule applies only while the innermost group is a table.
    auto member = [&](Member kind, QChar bracket) {
        if (!groups.endsWith(QLatin1Char('{'))) {
            expect = Expect::Key;
            return;
        }
        const QString message = tableRule(kind, bracket, &expect);
        if (!message.isEmpty())
            say("ERROR", message);
    };
    auto gather = [&](const QStringRef &part, bool lineEnd) {
        if (!tokens)
            return;
        gathered += part;
        if (lineEnd)
            gathered += QLatin1Char('\n');
    };
    auto lineUsedUp = [&]() {
        text += line.midRef(from);
        text += QLatin1Char('\n');
        needLine = true;
    };

    for (;;) {
        if (needLine) {
            line = nextLine(stream);
            if (line.isNull())
                break;
            at = 0;
            from = 0;
            needLine = false;
        }
        if (open == QLatin1String(";")) {
            if (!line.startsWith(QLatin1Char(';'))) {
                gather(QStringRef(&line), true);
                lineUsedUp();
                continue;
            }
            if (gathered.endsWith(QLatin1Char('\n')))
                gathered.chop(1);
            token(QStringRef(&gathered));
            gathered.clear();
            open.clear();
            if (!fitsAfterClose(line, 1, "[]{}"))
                say("ERROR", QStringLiteral("Unexpected string after closing semicolon delimiter"));
            at = 1;
            continue;
        }
        if (!open.isEmpty()) {
            const int close = line.indexOf(open, at);
            if (close < 0) {
                gather(line.midRef(at), true);
                lineUsedUp();
                continue;
            }
            gather(line.midRef(at, close - at), false);
            token(QStringRef(&gathered));
            gathered.clear();
            if (!fitsAfterClose(line, close + 3, ":]}"))
                say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
            open.clear();
            at = close + 3;
            continue;
        }

        const int first = firstNonSpace(line, at);
        if (first >= line.size() || line.at(first) == QLatin1Char('#')) {
            lineUsedUp();
            continue;
        }
        if (reservedAt(line, first)) {
            // An unfinished value ends where the next data name or keyword
            // begins; that text goes back to the caller.
            text += line.midRef(from, at - from);
            *after = RestOfLine{line, at};
            break;
        }
        const QChar c = line.at(first);
        if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            member(Member::Open, c);
            token(QStringRef(c == QLatin1Char('[') ? &ZCIF::tag_list_start : &ZCIF::tag_table_start));
            groups += c;
            expect = Expect::Key;
            at = first + 1;
            continue;
        }
        if (c == QLatin1Char(']') || c == QLatin1Char('}')) {
            // The closing character alone picks the marker; a "]" may close
            // a table and a "}" a list.
            member(Member::Close, c);
            token(QStringRef(c == QLatin1Char(']') ? &ZCIF::tag_list_end : &ZCIF::tag_table_end));
            groups.chop(1);
            expect = Expect::Key;
            at = first + 1;
            if (groups.isEmpty()) {
                text += line.midRef(from, at - from);
                *after = RestOfLine{line, at};
                break;
            }
            continue;
        }
        const QString triple = tripleQuoteAt(line, first);
        if (!triple.isEmpty()) {
            member(Member::TripleQuoted, QChar());
            const int close = line.indexOf(triple, first + 3);
            if (close >= 0) {
                token(line.midRef(first + 3, close - first - 3));
                if (!fitsAfterClose(line, close + 3, ":]}"))
                    say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
                at = close + 3;
            } else {
                gathered.clear();
                gather(line.midRef(first + 3), true);
                open = triple;
                lineUsedUp();
            }
            continue;
        }
        if (isQuote(c)) {
            member(Member::Quoted, QChar());
            const int close = line.indexOf(c, first + 1);
            if (close >= 0) {
                token(line.midRef(first + 1, close - first - 1));
                if (!fitsAfterClose(line, close + 1, ":[]{}"))
                    say("ERROR", QStringLiteral("Unexpected string after closing delimiter"));
                at = close + 1;
            } else {
                say("ERROR", QStringLiteral("Missing closing delimiter ") + c);
                token(line.midRef(at));
                lineUsedUp();
            }
            continue;
        }
        if (line.at(at) == QLatin1Char(';')) {
            member(Member::TextField, QChar());
            gathered.clear();
            gather(line.midRef(at + 1), true);
            open = QStringLiteral(";");
            lineUsedUp();
            continue;
        }
        int end = first;
        while (end < line.size() && !endsWord(line.at(end)))
            ++end;
        const bool colon = c == QLatin1Char(':');
        const bool tableColon = colon && groups.endsWith(QLatin1Char('{')) && expect == Expect::Colon;
        member(colon ? Member::ColonWord : Member::Word, QChar());
        if (tableColon) {
            // The colon between a key and its value; what follows it is
            // read as the value.
            token(QStringRef(&ZCIF::tag_colon));
            end = first + 1;
        } else {
            token(line.midRef(first, end - first));
        }
        at = end;
        if (at >= line.size())
            lineUsedUp();
    }

    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (targetVersion == 1) {
        // The CIF 1.1 text field in the "CIF2>" prefix form: every line of
        // the value keeps its text behind the prefix, so that no line of it
        // can close the field.
        text = ZCifPrefixForm::folded(text);
        say("INFO", QStringLiteral("Converted CIF2 compound value to CIF1 semicolon-delimited value"));
    } else if (text.capacity() > text.size() + 64) {
        text.squeeze();
    }
    *lineCounter += text.count(QLatin1Char('\n'));
}
