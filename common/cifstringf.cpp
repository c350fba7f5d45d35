#include "common/cifstringf.h"

#include "common/textescape.h"
#include "common/textfold.h"

#include <QRegExp>
#include <QVarLengthArray>

#include <cstring>

namespace
{

const int statusLineLimit = 200;

// Fills the markers of a template from the captured texts, starting at index
// first. Each QString::arg call replaces the lowest marker still present, so a
// captured text that itself holds a marker is filled by the next one. Once no
// marker is left nothing can change any more, and stopping there spares Qt's
// "argument missing" warning. (The expressions here are never static: a
// QRegExp keeps its last match, and worker threads use these operations too.)
QString fillTemplate(QString templ, const QStringList &captured, int first)
{
    const QRegExp marker(QStringLiteral("%L?\\d"), Qt::CaseSensitive, QRegExp::RegExp);
    for (int i = first; i < captured.size(); ++i) {
        if (marker.indexIn(templ) == -1)
            break;
        templ = templ.arg(captured.at(i), 0, QLatin1Char(' '));
    }
    return templ;
}

// The position at which the search goes on behind a replacement. An empty
// match would be found again at the same place for ever, so the search steps
// over one character of the text behind it.
int nextSearchPosition(int matchPosition, int matchLength, int insertedLength)
{
    return matchPosition + insertedLength + (matchLength == 0 ? 1 : 0);
}

// The leading "(?<!X)" group of an expression: on success behind holds "(X)"
// and main the rest of the expression. False when the group is not closed or
// empty, in which case the caller leaves its text alone.
bool splitLookBehind(const QString &expression, QString *behind, QString *main)
{
    int depth = 1;
    int close = -1;
    for (int i = 3; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        const bool escaped = i > 0 && expression.at(i - 1) == QLatin1Char('\\');
        if (c == QLatin1Char('(') && !escaped)
            ++depth;
        else if (c == QLatin1Char(')') && !escaped && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == -1 || close == 4)
        return false;
    *behind = QLatin1Char('(') + expression.mid(4, close - 4) + QLatin1Char(')');
    *main = expression.mid(close + 1);
    return true;
}

// True when a match of rx found backwards from the end of before ends exactly there.
bool endsRightBefore(QRegExp &rx, const QString &before)
{
    const int at = rx.lastIndexIn(before, before.size(), QRegExp::CaretAtZero);
    return at != -1 && at + rx.matchedLength() == before.size();
}

// The text of a look-behind group "(X)" when X holds no character with a
// meaning in an expression; a null string otherwise. Such a group matches
// right before a place exactly when the text there ends with X.
QString literalGroup(const QString &group)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    const QString inner = group.mid(1, group.size() - 2);
    for (const QChar c : inner) {
        if (special.contains(c))
            return QString();
    }
    return inner;
}

// The text X of a look-behind group "(X\s*)" when X holds no character with
// a meaning in an expression; a null string otherwise. Such a group
// matches right before a place exactly when the text there, its white
// space at the end left out, ends with X.
QString literalGroupThenBlanks(const QString &group)
{
    const QLatin1String blanks("\\s*)");
    if (!group.endsWith(blanks))
        return QString();
    return literalGroup(group.left(group.size() - blanks.size()) + QLatin1Char(')'));
}

// Whether the text ends with end once its white space at the end is left
// out: the look-up goes back over that white space only.
bool endsBeforeBlanks(const QString &text, const QString &end)
{
    int to = text.size();
    while (to > 0 && text.at(to - 1).isSpace())
        --to;
    return QStringView(text).left(to).endsWith(end);
}

// What endsRightBefore gives for \s(src|href)="[^"]* and the text that
// ends at position, given the place of the last quotation mark in it (-1
// when it has none): a match that ends right there has no quotation mark
// behind its own, so its own is that last one.
bool insideAddressValue(const QString &text, int quote)
{
    const auto attributeAt = [&](QLatin1String name) {
        const int start = quote - name.size() - 2; // the white space before the name
        return start >= 0 && text.at(start).isSpace() &&
               text.midRef(start + 1, name.size() + 1) == name + QLatin1Char('=');
    };
    return quote > 0 && (attributeAt(QLatin1String("src")) || attributeAt(QLatin1String("href")));
}

// The status-line form of a flattened level-1 message.
QString statusLine(const QString &message)
{
    const bool isLong = message.contains(QLatin1String("<br>")) || message.contains(QLatin1String("<br />")) ||
                        message.size() > statusLineLimit;
    if (!isLong)
        return message;
    const QString oneLine = cifStringF::findreplace(message, QStringLiteral("<br>"), QStringLiteral(" "));
    if (oneLine.size() <= statusLineLimit)
        return oneLine;
    QRegExp anchor(QStringLiteral("(<[Aa] href=\"[^<]+</[Aa]>)"), Qt::CaseSensitive, QRegExp::RegExp);
    if (anchor.indexIn(oneLine) == -1)
        return QStringLiteral("Please view log messages");
    return QStringLiteral("Please view log messages (") + anchor.cap(1) + QLatin1Char(')');
}

// A paragraph tag that flattening replaces: at its place in the text, its
// length and whether a line break tag stands in for it.
struct paragraphTag {
    int at;
    int length;
    bool lineBreak;
};

// Whether the text that flattening leaves before position (with tags, the
// ones found before it, taken away or replaced) ends in a "<" that no ">"
// follows, within its last three characters: there the "<p>" at position,
// taken away, would join a "</p>" (as in "</<p>p>") that the three
// replacements, one after the other, would take away in turn.
bool endsInOpenTag(const QChar *text, int position, const QVarLengthArray<paragraphTag, 16> &tags)
{
    int k = tags.size() - 1;
    for (int left = 3; left > 0 && position > 0;) {
        if (k >= 0 && tags.at(k).at + tags.at(k).length == position) {
            if (tags.at(k).lineBreak)
                return false; // "<br>" ends in ">"
            position = tags.at(k).at;
            --k;
            continue;
        }
        --position;
        --left;
        if (text[position] == QLatin1Char('>'))
            return false;
        if (text[position] == QLatin1Char('<'))
            return true;
    }
    return false;
}

} // namespace

void cifStringF::flattenParagraphs(QString &text)
{
    // The tags are found in one search for "<" over the text, which is not
    // changed while it runs: a tag that only the three replacements one
    // after the other would take away leaves the text to them.
    QVarLengthArray<paragraphTag, 16> tags;
    const QChar *chars = text.constData();
    const int size = text.size();
    const auto holds = [chars, size](int at, const char *what) {
        for (; *what; ++at, ++what) {
            if (at >= size || chars[at] != QLatin1Char(*what))
                return false;
        }
        return true;
    };
    for (int at = text.indexOf(QLatin1Char('<')); at != -1;) {
        int length = 0;
        bool lineBreak = false;
        if (holds(at + 1, "p>")) {
            if (endsInOpenTag(chars, at, tags)) {
                text.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
                text.replace(QLatin1String("<p>"), QLatin1String(""));
                text.replace(QLatin1String("</p>"), QLatin1String(""));
                return;
            }
            length = 3;
        } else if (holds(at + 1, "/p>")) {
            lineBreak = holds(at + 4, "<p>");
            length = lineBreak ? 7 : 4;
        }
        if (length > 0)
            tags.append({at, length, lineBreak});
        at = text.indexOf(QLatin1Char('<'), at + qMax(length, 1));
    }
    if (tags.isEmpty())
        return;
    // Only the text after the first tag moves, once.
    QChar *out = text.data();
    int written = tags.at(0).at;
    for (int k = 0; k < tags.size(); ++k) {
        if (tags.at(k).lineBreak) {
            for (const char c : {'<', 'b', 'r', '>'})
                out[written++] = QLatin1Char(c);
        }
        const int from = tags.at(k).at + tags.at(k).length;
        const int until = k + 1 < tags.size() ? tags.at(k + 1).at : size;
        std::memmove(out + written, out + from, size_t(until - from) * sizeof(QChar));
        written += until - from;
    }
    text.truncate(written);
}

cifStringF::cifStringF(QWidget *parent, logService *log)
    : statusText(QLatin1String("")), messageLog(log ? log : makeLogWindow(parent))
{
}

cifStringF::~cifStringF() = default;

QString cifStringF::findreplace(const QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        return text;
    // Every occurrence left to right, never inside a replacement already
    // made; in one pass, since a message can hold megabytes of matches.
    QString result = text;
    return result.replace(search, replacement, Qt::CaseSensitive);
}

QString cifStringF::findreplaceRex(const QString &text, const QString &expression, const QString &templ,
                                   const int &mode)
{
    if (expression.isEmpty())
        return text;
    QRegExp rx(expression, Qt::CaseSensitive, QRegExp::RegExp);
    rx.setMinimal(mode == 2);
    const int first = mode == 0 ? 0 : 1;
    QString result = text;
    int pos = 0;
    while ((pos = rx.indexIn(result, pos, QRegExp::CaretAtZero)) != -1) {
        const int length = rx.matchedLength();
        const QString filled = templ.isEmpty() ? templ : fillTemplate(templ, rx.capturedTexts(), first);
        result.replace(pos, length, filled);
        pos = nextSearchPosition(pos, length, filled.size());
    }
    return result;
}

QString cifStringF::findreplaceRexPy(const QString &text, const QString &expression, const QString &templ,
                                     const int &mode)
{
    if (expression.isEmpty())
        return text;
    QString mainExpression = expression;
    QString behindExpression;
    const bool hasLookBehind = expression.startsWith(QLatin1String("(?<!"));
    if (hasLookBehind && !splitLookBehind(expression, &behindExpression, &mainExpression))
        return text;

    QRegExp rx(mainExpression, Qt::CaseSensitive, QRegExp::RegExp);
    rx.setMinimal(mode == 2);
    QRegExp behind(behindExpression, Qt::CaseSensitive, QRegExp::RegExp);
    const QString behindText = hasLookBehind ? literalGroup(behindExpression) : QString();
    const QString behindBeforeBlanks =
        hasLookBehind && behindText.isNull() ? literalGroupThenBlanks(behindExpression) : QString();
    const int first = mode == 0 ? 0 : 1;

    // The text is written once, left to right, into result; rest holds the
    // text not yet searched from position next on. The search reads rest,
    // where every character after next is the one the replaced text has
    // there. Only the character before next may differ (a replacement ends
    // it), and an expression reads it only for a word boundary: it is made
    // the one the replaced text has, or, while nothing is written, the
    // search starts there as at the start of a text.
    QString rest = text;
    QString result;
    result.reserve(text.size());
    int next = 0;
    int lastQuote = -1; // in result
    const auto write = [&](const QChar *from, int size) {
        for (int i = size - 1; i >= 0; --i) {
            if (from[i] == QLatin1Char('"')) {
                lastQuote = result.size() + i;
                break;
            }
        }
        result.append(from, size);
    };
    while (next <= rest.size()) {
        const QChar before = result.isEmpty() ? QChar(QLatin1Char(' ')) : result.at(result.size() - 1);
        if (next > 0 && rest.at(next - 1) != before) {
            // QRegExp keeps the text it last searched: it lets it go, so
            // that the one character changed does not copy the whole text.
            rx.indexIn(QString());
            rest[next - 1] = before;
        }
        const int pos = rx.indexIn(rest, next, result.isEmpty() ? QRegExp::CaretAtOffset : QRegExp::CaretAtZero);
        if (pos == -1)
            break;
        const int length = rx.matchedLength();
        const QStringList captured = rx.capturedTexts();
        write(rest.constData() + next, pos - next);
        // A literal look-behind, with white space behind it or without,
        // needs no search backwards over the text.
        const bool behindMatches =
            hasLookBehind && (!behindText.isNull()           ? result.endsWith(behindText)
                              : !behindBeforeBlanks.isNull() ? endsBeforeBlanks(result, behindBeforeBlanks)
                                                             : endsRightBefore(behind, result));
        if (behindMatches || insideAddressValue(result, lastQuote)) {
            write(rest.constData() + pos, length);
        } else {
            const QString filled = templ.isEmpty() ? templ : fillTemplate(templ, captured, first);
            write(filled.constData(), filled.size());
        }
        next = pos + length;
        // An empty match would be found again at the same place for ever:
        // the search steps over one character of the text behind it.
        if (length == 0) {
            if (next < rest.size())
                write(rest.constData() + next, 1);
            ++next;
        }
    }
    if (next < rest.size())
        write(rest.constData() + next, rest.size() - next);
    return result;
}

QString cifStringF::initcaps(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1);
}

QString cifStringF::initlower(const QString &text)
{
    QRegExp rx(QStringLiteral("[A-Z][a-z]"), Qt::CaseSensitive, QRegExp::RegExp);
    const int at = rx.indexIn(text);
    if (at == -1)
        return text;
    QString result = text;
    result[at] = result.at(at).toLower();
    return result;
}

int cifStringF::nameComma(const QString &name, QLatin1String separator)
{
    for (int at = name.indexOf(separator); at >= 0; at = name.indexOf(separator, at + 1)) {
        if (!codeComma(name, at))
            return at;
    }
    return -1;
}

bool cifStringF::codeComma(const QString &text, int at)
{
    return at > 0 && at < text.size() && text.at(at) == QLatin1Char(',') && text.at(at - 1) == QLatin1Char('\\');
}

bool cifStringF::nullvalue(const QString &value)
{
    // Most values start with a letter or digit, and it stays their first
    // character (a link tag starts with "<", a blank is not trimmed from
    // before it): none of the null forms does, but for the "N" of "NOT FOUND".
    if (!value.isEmpty() && value.at(0).isLetterOrNumber() && value.at(0) != QLatin1Char('N'))
        return false;
    QString text = value;
    // Link tags are taken away first; most values hold no tag at all.
    if (text.contains(QLatin1Char('<'))) {
        text.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]+>"), Qt::CaseSensitive, QRegExp::RegExp));
        text.remove(QRegExp(QStringLiteral("</[Aa]>"), Qt::CaseSensitive, QRegExp::RegExp));
    }
    text = text.trimmed();
    return text.isEmpty() || text == QLatin1String("?") || text == QLatin1String(".") ||
           text == QLatin1String("NOT FOUND") || text == QLatin1String("NOT_FOUND");
}

void cifStringF::logmsg(const QString &message, const int &level)
{
    logFinding(message, level, QString());
}

void cifStringF::logmsg(QString &&message, const int &level)
{
    logTaken(std::move(message), level, QString());
}

bool cifStringF::logFinding(const QString &message, const int &level, const QString &key)
{
    return logTaken(message, level, key);
}

bool cifStringF::logTaken(QString text, int level, const QString &key)
{
    if (text.isEmpty())
        return false;
    if (level >= 3) {
        statusText = QLatin1String("");
    } else {
        // In place: a message may be a report of tens of MB, and each
        // replacement done on a copy of it made one more. A message handed
        // over is this text's own, and is changed without any copy.
        flattenParagraphs(text);
        // The status line shows the message as the log keeps it.
        statusText = level == 1 ? statusLine(textEscape::messageText(text)) : QLatin1String("");
    }
    // The log window announces the change, on which the main window shows the
    // status text: so the text is set first.
    return messageLog->takeKeyedMessage(std::move(text), key);
}

void cifStringF::clearStatusAbout(const QString &dataName)
{
    // Level-1 messages of a check name their item first.
    if (dataName.isEmpty() || !statusText.startsWith(dataName.toHtmlEscaped() + QLatin1Char(' ')))
        return;
    const QString was = statusText;
    statusText.clear();
    statusTextCleared(was);
}

void cifStringF::logmsgOnce(const QString &message, const int &level)
{
    if (!messageLog->viewShows(message))
        logmsg(message, level);
}

namespace
{

// The number of data names of a list form; 0 when it is none.
int listColumnCount(const QStringList &list)
{
    bool ok = false;
    const int n = list.value(0).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The list-form indexes of the values in the column named dataName (the
// names compared trimmed and without regard to case, the last of several
// winning); none when the list is no loop or lacks the name.
QList<int> columnValueIndexes(const QStringList &list, int n, const QString &dataName)
{
    const int column = cifStringF::listColumnOf(list, dataName);
    QList<int> indexes;
    for (int i = n + column; column > 0 && i < list.size(); i += n)
        indexes.append(i);
    return indexes;
}

} // namespace

int cifStringF::listColumnOf(const QStringList &list, const QString &dataName)
{
    const int n = listColumnCount(list);
    const QString wanted = dataName.toLower();
    int column = -1;
    for (int k = 1; k <= n && k < list.size(); ++k) {
        if (list.at(k).trimmed().toLower() == wanted)
            column = k;
    }
    return column;
}

QStringList cifStringF::getDataFromList(const QStringList &list, const QString &dataName, const int &mode)
{
    const int n = listColumnCount(list);
    QStringList result;
    for (int i : columnValueIndexes(list, n, dataName))
        result.append(list.at(i).trimmed());
    // Keeps columns taken from one loop aligned when one name is missing.
    if (mode == 1 && n > 0 && result.isEmpty()) {
        for (int row = 0; row < (list.size() - n - 1) / n; ++row)
            result.append(QStringLiteral("?"));
    }
    return result;
}

QString cifStringF::joinedDataFromList(const QStringList &list, const QString &dataName, const QString &separator,
                                       int most)
{
    QList<int> indexes = columnValueIndexes(list, listColumnCount(list), dataName);
    if (most > 0 && indexes.size() > most)
        indexes.erase(indexes.begin() + most, indexes.end());
    int length = 0;
    for (int i : indexes)
        length += list.at(i).size() + separator.size();
    QString joined;
    joined.reserve(length);
    for (int k = 0; k < indexes.size(); ++k) {
        if (k > 0)
            joined += separator;
        joined += QStringRef(&list.at(indexes.at(k))).trimmed();
    }
    // Nothing joined gives the null text, as QStringList::join does.
    return joined.isEmpty() ? QString() : joined;
}

QStringList cifStringF::getDataFromListAndDelims(const QStringList &list, const QString &dataName,
                                                 const QStringList &delims)
{
    QStringList result;
    for (int i : columnValueIndexes(list, listColumnCount(list), dataName)) {
        result.append(list.at(i).trimmed());
        result.append(i < delims.size() ? delims.at(i) : QStringLiteral(" "));
    }
    return result;
}

QString cifStringF::listToTable(const QStringList &list, int mode)
{
    // A list that is no loop gives the table of no columns.
    const int n = listColumnCount(list);
    const QString marker = QStringLiteral("<!-- hr") + QString::number(n) + QStringLiteral(" -->");
    QString header;
    if (mode == 1) {
        for (int k = 1; k <= n && k < list.size(); ++k)
            header += QStringLiteral("<td><b>") + list.at(k).trimmed() + QStringLiteral("</b></td>");
    }
    const bool widths = n > 1 && 100 / n > 5;
    const QString widthCell =
        widths ? QStringLiteral("<td width=") + QString::number(100 / n) + QStringLiteral("%>") : QString();
    QString body;
    // Values without markup (the numbers of a geometry loop) are written
    // with their final cell tags at once; a value with "<" in it takes the
    // replacements over the whole table, which also reach into values.
    bool markup = false;
    for (int i = n + 1; n > 0 && i < list.size(); ++i) {
        QString value = list.at(i).trimmed();
        if (value == QLatin1String(".") || value == QLatin1String("?"))
            value.clear();
        markup = markup || value.contains(QLatin1Char('<'));
        body += markup || !widths ? QStringLiteral("<td>") : widthCell;
        body += value;
        body += i % n != 0 ? QLatin1String("</td>") : QLatin1String("</td></tr><tr>");
    }
    if (markup) {
        body += QStringLiteral("</tr></table>");
        if (widths)
            body = findreplace(body, QStringLiteral("<td>"), widthCell);
        body = findreplace(body, QStringLiteral("<tr></tr></table>"), QStringLiteral("</table>"));
        body.replace(QStringLiteral("</table>"), marker + QStringLiteral("</table>"));
    } else if (body.endsWith(QLatin1String("</tr><tr>"))) {
        body.chop(4);
        body += marker + QStringLiteral("</table>");
    } else {
        body += QStringLiteral("</tr>") + marker + QStringLiteral("</table>");
    }
    QString head = QStringLiteral("<table>") + marker + QStringLiteral("<tr>");
    if (mode == 1)
        head += header + QStringLiteral("</tr>") + marker + QStringLiteral("<tr>");
    return head + body;
}

QString cifStringF::spliteigthy(const QString &text)
{
    return textFold::foldTextField(text);
}
