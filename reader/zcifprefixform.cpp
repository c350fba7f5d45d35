#include "reader/zcifprefixform.h"

namespace {

const QLatin1String prefix("CIF2>");
const QLatin1String opening(";CIF2>\\");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The line that begins at start, without its line end.
QStringRef lineAt(const QString &text, int start)
{
    const int end = text.indexOf(QLatin1Char('\n'), start);
    return text.midRef(start, (end < 0 ? text.size() : end) - start);
}

// The start of the first line at or after from that begins with ";", which
// opens or closes a text field; -1 when there is none.
int nextFieldLine(const QString &text, int from)
{
    if (from == 0 && text.startsWith(QLatin1Char(';')))
        return 0;
    const int at = text.indexOf(QLatin1String("\n;"), qMax(0, from - 1));
    return at < 0 ? -1 : at + 1;
}

// The value that the field opening at start and closing at close holds,
// when it is a whole list or table in the prefix form, every line behind
// the prefix and the closing ";" alone on its line; else a null text.
QString foldedValue(const QString &text, int start, int close)
{
    if (lineAt(text, close) != QLatin1String(";"))
        return QString();
    QString value;
    value.reserve(close - start);
    for (int at = start + opening.size() + 1; at < close;) {
        const QStringRef line = lineAt(text, at);
        if (!line.startsWith(prefix))
            return QString();
        value += line.mid(prefix.size());
        value += QLatin1Char('\n');
        at += line.size() + 1;
    }
    value.chop(1);
    const QStringRef whole = QStringRef(&value).trimmed();
    const bool group = (whole.startsWith(QLatin1Char('[')) && whole.endsWith(QLatin1Char(']'))) ||
                       (whole.startsWith(QLatin1Char('{')) && whole.endsWith(QLatin1Char('}')));
    return group ? value : QString();
}

} // namespace

bool ZCifPrefixForm::declaresCif2(const QStringRef &text)
{
    return text.startsWith(QLatin1String("#\\#CIF_2.0"));
}

QString ZCifPrefixForm::folded(const QString &valueText)
{
    // Made to its exact size: a large file holds a value like this for
    // every list.
    QString field;
    field.reserve(valueText.size() + prefix.size() * valueText.count(QLatin1Char('\n')) + 17);
    field += QLatin1String("\n;CIF2>\\\n");
    int copied = 0;
    for (int lineEnd = valueText.indexOf(QLatin1Char('\n')); lineEnd >= 0;
         lineEnd = valueText.indexOf(QLatin1Char('\n'), copied)) {
        field += prefix;
        field += valueText.midRef(copied, lineEnd + 1 - copied);
        copied = lineEnd + 1;
    }
    field += prefix;
    field += valueText.midRef(copied);
    field += QLatin1String("\n;\n");
    return field;
}

QString ZCifPrefixForm::unfolded(const QString &text)
{
    QString result;
    bool changed = false;
    int copied = 0;
    // Where the value unfolded last ends, when a value beside it on its
    // line may follow it again; -1 when none may.
    int joinable = -1;
    // Every line that begins with ";" opens a text field or closes the one
    // that is open: only a line that opens one can begin a field of the
    // prefix form.
    for (int start = nextFieldLine(text, 0); start >= 0;) {
        const int close = nextFieldLine(text, start + 1);
        if (close < 0)
            break; // a field open to the end of the text
        const QString value = lineAt(text, start) == opening ? foldedValue(text, start, close) : QString();
        if (value.isNull()) {
            start = nextFieldLine(text, close + 1);
            continue;
        }
        if (!changed)
            result.reserve(text.size());
        changed = true;
        // Folding began the field on a line of its own. The value goes back
        // to the end of the line before it when a blank stood between the
        // two, and no comment ends that line; when it began a line, it
        // takes the place of the empty line that folding left before it.
        int from = start;
        if (joinable >= 0 && start == joinable + 2 && text.at(joinable + 1) == QLatin1Char('\n') &&
            isBlank(value.at(0))) {
            // Two lists side by side: the empty line between the fields
            // is the line end of each.
            from = joinable;
        } else if (start > 0) {
            const int lineStart = start >= 2 ? text.lastIndexOf(QLatin1Char('\n'), start - 2) + 1 : 0;
            const QStringRef before = text.midRef(lineStart, start - 1 - lineStart);
            if (before.isEmpty() || (isBlank(value.at(0)) && !before.contains(QLatin1Char('#'))))
                from = start - 1;
        }
        // What stood after the value on its line was put on the line after
        // the field: it goes back behind the value, which ends with its
        // closing bracket. A line that begins with no blank was a line of
        // its own.
        int to = close + 1;
        const bool noComment = !value.midRef(value.lastIndexOf(QLatin1Char('\n')) + 1).contains(QLatin1Char('#'));
        joinable = -1;
        if (noComment && to + 1 < text.size() && text.at(to) == QLatin1Char('\n')) {
            if (isBlank(text.at(to + 1)))
                ++to;
            else
                joinable = to;
        }
        result += text.midRef(copied, from - copied);
        result += value;
        copied = to;
        start = nextFieldLine(text, close + 1);
    }
    if (!changed)
        return text;
    result += text.midRef(copied);
    return result;
}

QString ZCifPrefixForm::forWriting(const QString &cifText)
{
    return declaresCif2(QStringRef(&cifText)) ? unfolded(cifText) : cifText;
}
