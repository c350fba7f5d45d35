// CIF 2.0 lists and tables: reads one compound value as text, so that the
// item and loop readers keep it whole, and writes it as a CIF 1.1 text field
// when the target version asks for CIF 1.1.
//
// The syntax of table entries (key, colon, value) is not checked yet: a
// table is read like a list, and its colons stay inside the word tokens.

#include "reader/zcif.h"
#include "reader/zcifparser.h"
#include "reader/zcifscan.h"

#include <QTextStream>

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
    return at >= line.size() || line.at(at).isSpace() || QByteArray(allowed).contains(line.at(at).toLatin1());
}

bool reservedAt(const QString &line, int at)
{
    const QStringRef rest = line.midRef(at);
    return rest.startsWith(QLatin1Char('_')) || rest.startsWith(QLatin1String("data_"))
           || rest.startsWith(QLatin1String("save_")) || rest.startsWith(QLatin1String("loop_"));
}

} // namespace

QStringList zCifParser::getCompoundItemValue(QTextStream *stream, QString *currentLine, int *valueLength,
                                             int *lineCounter, QList<zCifReport> *reports, const int &mode,
                                             const QString &blockName, const QString &dataName)
{
    Q_UNUSED(mode)
    const int entryLine = *lineCounter;
    auto say = [&](const char *level, const QString &message) {
        report(reports, entryLine, level, dataName, blockName, message);
    };

    QStringList tokens;
    QString valueText;
    QString remainder;
    QString line = *currentLine;
    int at = 0;
    bool needLine = false;
    int depth = 0;
    QString open; // ";" or a triple quote while a member continues on later lines
    QString gathered;

    for (;;) {
        if (needLine) {
            line = stream->readLine();
            if (line.isNull())
                break;
            at = 0;
            needLine = false;
        }
        if (open == QLatin1String(";")) {
            if (line.startsWith(QLatin1Char(';'))) {
                if (gathered.endsWith(QLatin1Char('\n')))
                    gathered.chop(1);
                tokens.append(gathered);
                open.clear();
                if (!fitsAfterClose(line, 1, "[]{}"))
                    say("ERROR", QStringLiteral("Unexpected string after closing semicolon delimiter"));
                valueText += QLatin1Char(';');
                at = 1;
            } else {
                gathered += line + QLatin1Char('\n');
                valueText += line + QLatin1Char('\n');
                needLine = true;
            }
            continue;
        }
        if (!open.isEmpty()) {
            const int close = line.indexOf(open, at);
            if (close < 0) {
                gathered += line.midRef(at) + QLatin1Char('\n');
                valueText += line.midRef(at) + QLatin1Char('\n');
                needLine = true;
                continue;
            }
            gathered += line.midRef(at, close - at);
            tokens.append(gathered);
            if (!fitsAfterClose(line, close + 3, ":]}"))
                say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
            open.clear();
            valueText += line.midRef(at, close + 3 - at);
            at = close + 3;
            continue;
        }

        const int first = firstNonSpace(line, at);
        if (first >= line.size() || line.at(first) == QLatin1Char('#')) {
            valueText += line.midRef(at) + QLatin1Char('\n');
            needLine = true;
            continue;
        }
        if (reservedAt(line, first)) {
            // An unfinished value ends where the next data name or keyword
            // begins; that text goes back to the caller.
            remainder = line.mid(at) + QLatin1Char('\n');
            break;
        }
        const QChar c = line.at(first);
        if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            tokens.append(c == QLatin1Char('[') ? ZCIF::tag_list_start : ZCIF::tag_table_start);
            ++depth;
            valueText += line.midRef(at, first + 1 - at);
            at = first + 1;
            continue;
        }
        if (c == QLatin1Char(']') || c == QLatin1Char('}')) {
            tokens.append(c == QLatin1Char(']') ? ZCIF::tag_list_end : ZCIF::tag_table_end);
            --depth;
            valueText += line.midRef(at, first + 1 - at);
            at = first + 1;
            if (depth < 1) {
                remainder = line.mid(at) + QLatin1Char('\n');
                break;
            }
            continue;
        }
        const QString triple = tripleQuoteAt(line, first);
        if (!triple.isEmpty()) {
            const int close = line.indexOf(triple, first + 3);
            if (close >= 0) {
                tokens.append(line.mid(first + 3, close - first - 3));
                if (!fitsAfterClose(line, close + 3, ":]}"))
                    say("ERROR", QStringLiteral("Unexpected string after closing triple-delimiter"));
                valueText += line.midRef(at, close + 3 - at);
                at = close + 3;
            } else {
                gathered = line.mid(first + 3) + QLatin1Char('\n');
                open = triple;
                valueText += line.midRef(at) + QLatin1Char('\n');
                needLine = true;
            }
            continue;
        }
        if (isQuote(c)) {
            const int close = line.indexOf(c, first + 1);
            if (close >= 0) {
                tokens.append(line.mid(first + 1, close - first - 1));
                if (!fitsAfterClose(line, close + 1, ":[]{}"))
                    say("ERROR", QStringLiteral("Unexpected string after closing delimiter"));
                valueText += line.midRef(at, close + 1 - at);
                at = close + 1;
            } else {
                say("ERROR", QStringLiteral("Missing closing delimiter ") + c);
                tokens.append(line.mid(at));
                valueText += line.midRef(at) + QLatin1Char('\n');
                needLine = true;
            }
            continue;
        }
        if (line.at(at) == QLatin1Char(';')) {
            gathered = line.mid(at + 1) + QLatin1Char('\n');
            open = QStringLiteral(";");
            valueText += line.midRef(at) + QLatin1Char('\n');
            needLine = true;
            continue;
        }
        int end = first;
        while (end < line.size() && !endsWord(line.at(end)))
            ++end;
        tokens.append(line.mid(first, end - first));
        valueText += line.midRef(at, end - at);
        at = end;
        if (at >= line.size()) {
            valueText += QLatin1Char('\n');
            needLine = true;
        }
    }

    if (valueText.endsWith(QLatin1Char('\n')))
        valueText.chop(1);
    if (targetVersion == 1) {
        // The CIF 1.1 text field in the "CIF2>" prefix form: every line of
        // the value keeps its text behind the prefix, so that no line of it
        // can close the field.
        valueText.replace(QLatin1Char('\n'), QStringLiteral("\nCIF2>"));
        valueText = QStringLiteral("\n;CIF2>\\\nCIF2>") + valueText + QStringLiteral("\n;\n");
        say("INFO", QStringLiteral("Converted CIF2 compound value to CIF1 semicolon-delimited value"));
    }
    *valueLength = valueText.size();
    *lineCounter += valueText.count(QLatin1Char('\n'));
    *currentLine = valueText + remainder;
    return tokens;
}
