/*
 * Chooses how a value is written into CIF text and gives it that form, or joins a folded text
 * field up again. needsDelimiters decides between bare and delimited; afterName builds on it, asks
 * quoteFor for a mark and otherwise writes a text field guarded against closing early. Apart from
 * constant patterns the functions share no state, so they can be called in any order.
 */
#include "reader/zcifvaluetext.h"

#include "common/textfold.h"

#include <QRegExp>

namespace {

bool beginsReservedWord(const QString &value)
{
    for (const char *word : {"data_", "save_", "loop_", "global_", "stop_"}) {
        // A prefix is enough, in any case of letters: "Loop_1" counts just as "loop_" does.
        if (value.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool ZCifValueText::needsDelimiters(const QString &value)
{
    // The test for an empty value has to come first, because at(0) needs a character to read.
    if (value.isEmpty() || QStringLiteral("_'\"#;$[]{}").contains(value.at(0)) || beginsReservedWord(value))
        return true;
    for (const QChar c : value) {
        if (c.isSpace())
            return true;
    }
    return false;
}

bool ZCifValueText::holdsLineEnd(const QString &value)
{
    return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
}

QChar ZCifValueText::quoteFor(const QString &value)
{
    if (!value.contains(QLatin1Char('\'')))
        return QLatin1Char('\'');
    if (!value.contains(QLatin1Char('"')))
        return QLatin1Char('"');
    return QChar();
}

QChar ZCifValueText::cif1QuoteFor(const QString &value)
{
    if (holdsLineEnd(value))
        return QChar();
    for (const QChar quote : {QLatin1Char('\''), QLatin1Char('"')}) {
        // "5'-end" may stand in apostrophes, since "-" follows its mark; "dogs' tails" may not and
        // gets the double quote.
        if (QRegExp(QString(quote) + QStringLiteral("(\\s|$)")).indexIn(value) == -1)
            return quote;
    }
    return QChar();
}

QString ZCifValueText::afterName(const QString &value)
{
    if (!needsDelimiters(value))
        return QLatin1Char(' ') + value;
    const QChar quote = quoteFor(value);
    // quoteFor does not look at line ends, so they are tested here as well. The content begins
    // right behind the opening ";", not on a line of its own, hence the false.
    if (holdsLineEnd(value) || quote.isNull())
        return QStringLiteral("\n;") + guardedTextField(value, false) + QStringLiteral("\n;\n");
    return QLatin1Char(' ') + quote + value + quote;
}

QString ZCifValueText::renamedItem(const QString &item, const QString &name, const QString &newName)
{
    const int at = item.indexOf(name, 0, Qt::CaseInsensitive);
    QString rest = item.mid(at < 0 ? 0 : at + name.size());
    int blanks = 0;
    while (blanks < rest.size() && rest.at(blanks) == QLatin1Char(' '))
        ++blanks;
    // A tab's width depends on where it stands; a value on a line of its
    // own has no column to keep.
    const bool valueFollows = blanks > 0 && blanks < rest.size() && !rest.at(blanks).isSpace();
    // With "_a   5" renamed to "_abc", 3 + 2 - 4 leaves one blank and the value keeps its column.
    if (valueFollows)
        rest.replace(0, blanks, QString(qMax(1, blanks + int(name.size()) - int(newName.size())), QLatin1Char(' ')));
    return newName + rest;
}

QString ZCifValueText::guardedTextField(const QString &content, bool firstLineStartsALine)
{
    static const QRegExp lineStart(QStringLiteral("([\\n\\r]);"));
    QString guarded = content;
    guarded.replace(lineStart, QStringLiteral("\\1 ;"));
    if (firstLineStartsALine && guarded.startsWith(QLatin1Char(';')))
        guarded.prepend(QLatin1Char(' '));
    return guarded;
}

QString ZCifValueText::wrapTextField(const QString &text, int width, bool carriageReturnsToo)
{
    return textFold::foldToWidth(text, width, carriageReturnsToo);
}

QString ZCifValueText::unfold(const QString &content)
{
    // A fold mark is a backslash at the end of a line, blanks or tabs
    // allowed behind it; a field is folded when its first line is one.
    static const QRegExp firstLine(QStringLiteral("^\\\\[ \\t]*\\n"));
    static const QRegExp foldMark(QStringLiteral("\\\\[ \\t]*\\n"));
    if (!content.startsWith(QLatin1Char('\\')) || QRegExp(firstLine).indexIn(content) != 0)
        return content;
    QString joined = content;
    // The opening backslash line goes by the same pattern as the folds: "\", "ab\" and "cd" on
    // three lines become "abcd".
    return joined.remove(QRegExp(foldMark));
}
