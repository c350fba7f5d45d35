/*
 * Reads the value of a data item straight from the CIF text in the document. getDatavalue locates
 * the name and hands its position to findDatavalue, which recognises text fields, quoted values
 * and bare values; loops go through readLoopItem. Besides the returned string, the delimiter, TeX
 * tag, positions and loop list are left in the shared last... members. The next lookup overwrites
 * them, so they must be copied or used straight after the call, as getDatavalue does.
 */
#include "core/cifcore.h"

#include "core/ciftextlines.h"
#include "reader/zcifvaluetext.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// Marks the place of the text cursor inside a value. replaceCifItem searches for the same
// character to set the cursor again and takes it out before writing.
const QChar cursorTag(0x2323);

// What follows a value on its line: nothing, or a comment.
bool onlyCommentFollows(const QString &rest)
{
    static const QRegExp comment(QStringLiteral("^\\s*#"));
    return comment.indexIn(rest) == 0 || rest.trimmed().isEmpty();
}

// The link target is the bare character position in the document.
QString syntaxError(const QString &what, int position)
{
    return QStringLiteral("Syntax error: ") + what + QStringLiteral(" (<A href=\"") + QString::number(position) +
           QStringLiteral("\">go to line</A>)");
}

} // namespace

// namePosition must be the start of the line that holds the name, or the loop keyword's line.
// Option 9 selects the value with its delimiters, and a larger option is a document position at
// which a text field gets the cursor tag. Smaller options select the content alone.
QString cifCore::findDatavalue(const QString &block, const QString &dataName, int namePosition, int option,
                               QTextCursor *cursor, const int &loopMode)
{
    Q_UNUSED(block)
    lastDelimiter.clear();
    lastTexTag.clear();
    const QString notFound = QStringLiteral("NOT FOUND");
    if (namePosition == -1 || !cifDocument)
        return notFound;
    const QTextBlock nameLine = cifDocument->findBlock(namePosition);
    if (!nameLine.isValid())
        return notFound;

    // With option 0 this branch is skipped, so a caller using 0 must have ruled out a loop itself,
    // as replaceCifItem does.
    if (option != 0 && cifText::isLoopKeyword(nameLine.text().trimmed().midRef(0))) {
        readLoopItem(dataName, namePosition, loopMode);
        return listToTable(lastLoopList, 0);
    }

    // The line on which the value starts, and its form.
    QTextBlock line = nameLine;
    QString remainder;
    // The value may stand on the name's line or further down, so blank lines and comment lines are
    // passed over. For "_cell_length_a 10.1(2)" the remainder is "10.1(2)" at once.
    for (; line.isValid(); line = line.next()) {
        remainder = line.text().trimmed();
        if (line.position() == namePosition)
            remainder = remainder.mid(dataName.size()).trimmed();
        if (!remainder.isEmpty() && !remainder.startsWith(QLatin1Char('#')))
            break;
    }
    // An underscore here begins the next data name. The -1 positions tell replaceCifItem to insert
    // a value after the name instead of replacing one.
    if (!line.isValid() || remainder.startsWith(QLatin1Char('_'))) {
        // No value: nothing to select, and no position that an edit could
        // mistake for one.
        *cursor = QTextCursor(cifDocument);
        lastValueStart = -1;
        lastValueEnd = -1;
        return QString();
    }

    const int lineStart = line.position();
    const QString text = line.text();
    const QChar first = remainder.at(0);
    QTextCursor selection(cifDocument);
    QString value;

    if (first == QLatin1Char(';')) {
        const int column = text.indexOf(QLatin1Char(';'));
        lastDelimiter = QStringLiteral(";");
        // The tag counts only when the opening line is exactly ";%T". replaceCifItem refuses to
        // write to such a field.
        lastTexTag = remainder == QLatin1String(";%T") ? QStringLiteral("TeX") : QString();
        const int valueStart = lineStart + column + 1;

        // The closing line; a field that is never closed runs to the end of
        // the text, as a CIF reader would read it.
        QTextBlock closing = line.next();
        // One line end is added per line, just as the document counts one position between blocks,
        // so an offset in value equals the document position minus valueStart.
        value = text.mid(column + 1) + QLatin1Char('\n');
        for (; closing.isValid() && !closing.text().startsWith(QLatin1Char(';')); closing = closing.next())
            value += closing.text() + QLatin1Char('\n');
        int valueEnd = cifDocument->characterCount() - 1;
        if (closing.isValid()) {
            valueEnd = closing.position();
            const QString after = closing.text().mid(1);
            if (!onlyCommentFollows(after)) {
                logmsg(syntaxError(QStringLiteral("all text after semicolon ignored"), valueEnd), 1);
                markErrorLine(closing, 0);
            }
        } else {
            // The last line of the document has no line end after it, so the one added by the loop
            // goes.
            value.chop(1);
        }

        // The tag goes in before unfolding and trimming, which would shift the offsets. With
        // valueStart 100, option 106 and a value of 4 characters, two blanks are added and the tag
        // lands at offset 6.
        if (option > 9 && option > valueStart) {
            const int at = option - valueStart;
            if (at > value.size())
                value += QString(at - value.size(), QLatin1Char(' '));
            value.insert(at, cursorTag);
        }
        value = ZCifValueText::unfold(value).trimmed();
        // For a text field the start is that of the opening line, not of the content. The end is
        // the position of the closing ";", which replaceCifItem checks to detect an open field.
        lastValueStart = lineStart;
        lastValueEnd = valueEnd;
        // An open field has no closing semicolon to include, so it is selected without delimiters
        // even for option 9.
        const bool withDelimiters = option == 9 && closing.isValid();
        selection.setPosition(withDelimiters ? valueStart - 1 : valueStart);
        selection.setPosition(withDelimiters ? valueEnd + 1 : valueEnd, QTextCursor::KeepAnchor);
    } else if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
        const bool single = first == QLatin1Char('\'');
        const int open = text.indexOf(first);
        lastDelimiter = QString(first);
        if (single)
            line.setUserState(0);
        int close = open + 1;
        // A quote closes the value only before a blank, a tab or the line end, so in 'a dog's
        // life' the inner quote is part of the value.
        for (; close < text.size(); ++close) {
            if (text.at(close) == first && (close == text.size() - 1 || text.at(close + 1) == QLatin1Char(' ') ||
                                            text.at(close + 1) == QLatin1Char('\t')))
                break;
        }
        const QString kind = single ? QStringLiteral("single") : QStringLiteral("double");
        if (close >= text.size()) {
            logmsg(syntaxError(QStringLiteral("missing closing ") + kind + QStringLiteral(" quote"),
                               single ? lineStart : lineStart + 1),
                   1);
            markErrorLine(line, open);
            close = text.size() - 1;
        }
        if (!onlyCommentFollows(text.mid(close + 1))) {
            logmsg(syntaxError(QStringLiteral("all text after ") + kind + QStringLiteral(" quote ignored"), lineStart),
                   1);
            markErrorLine(line, open);
        }
        value = text.mid(open + 1, close - open - 1).trimmed();
        lastValueStart = lineStart + open + 1;
        // For a lone quote at the end of the line close equals open; qMax then gives an empty
        // range instead of an end before the start.
        lastValueEnd = lineStart + qMax(close, open + 1);
        selection.setPosition(option == 9 ? lastValueStart - 1 : lastValueStart);
        selection.setPosition(option == 9 ? qMin(lastValueEnd + 1, lineStart + text.size()) : lastValueEnd,
                              QTextCursor::KeepAnchor);
    } else {
        int start = 0;
        // The search runs on the untrimmed line, so that start stays an offset from lineStart, and
        // ignores case, since the name may be written differently in the CIF.
        if (line.position() == namePosition)
            start = text.indexOf(dataName, 0, Qt::CaseInsensitive) + dataName.size() + 1;
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        int end = start + 1;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        if (!onlyCommentFollows(text.mid(end))) {
            logmsg(syntaxError(QStringLiteral("all text after space ignored"), lineStart + 1), 1);
            markErrorLine(line, end);
        }
        // Underscores in a bare value are read as blanks: "light_yellow" is returned as "light
        // yellow", while the document and the selection keep the underscore.
        value =
            cifStringF::findreplace(text.mid(start, end - start).trimmed(), QStringLiteral("_"), QStringLiteral(" "));
        lastValueStart = lineStart + start;
        lastValueEnd = lineStart + end;
        selection.setPosition(lastValueStart);
        selection.setPosition(lastValueEnd, QTextCursor::KeepAnchor);
    }
    *cursor = selection;
    return value;
}

void cifCore::readLoopItem(const QString &dataName, int loopPosition, int loopMode)
{
    lastDelimiter.clear();
    lastTexTag.clear();
    lastLoopList = findDatavalueLoop(dataName.toLower(), loopPosition, loopMode);
}

// joinMode 1 or 2 turns a looped item into one comma-separated string; other modes give the table
// text. A missing name gives "NOT FOUND" and a null cursor.
CifDataItem cifCore::getDatavalue(const QString &block, const QString &dataName, const int &joinMode,
                                  QTextCursor *cursor, const int &loopMode)
{
    *cursor = QTextCursor();
    CifDataItem item;
    // Emptied here so that the list of an earlier loop is not left behind when this item is not
    // looped.
    lastLoopList.clear();
    item.dataname = dataName;
    item.blockName = block;
    const int namePosition = findDataname(block, dataName);
    if (namePosition == -1) {
        item.value = QStringLiteral("NOT FOUND");
        return item;
    }
    // For a looped item the position found is that of the loop keyword's line, which is how loops
    // are told apart here.
    item.looped = cifText::isLoopKeyword(cifDocument->findBlock(namePosition).text().trimmed().midRef(0));
    const bool joined = joinMode == 1 || joinMode == 2;
    if (item.looped && joined) {
        // The value becomes the joined column below, or "NOT FOUND" for a
        // loop that cannot be read: the table findDatavalue would make of
        // the loop is never used.
        readLoopItem(dataName, namePosition, loopMode);
    } else {
        // Option 1 lets findDatavalue take its loop branch, yet asks for neither delimiters nor a
        // cursor tag.
        item.value = findDatavalue(block, dataName, namePosition, 1, cursor, loopMode).trimmed();
    }
    item.delimiter = lastDelimiter;
    item.namePosition = namePosition;
    item.valueStart = lastValueStart;
    item.valueEnd = lastValueEnd;
    item.texTag = lastTexTag;
    if (item.looped) {
        // The cursor of a looped item covers one character at the start position, not the whole
        // column.
        QTextCursor one(cifDocument);
        one.setPosition(item.valueStart);
        one.setPosition(item.valueStart + 1, QTextCursor::KeepAnchor);
        *cursor = one;
        item.loopList = lastLoopList;
        // A loop that could not be read (too long, or a text field left open
        // in it) gives no values, like an absent item.
        if (lastLoopList.size() == 1 && lastLoopList.at(0) == QLatin1String("NOT FOUND"))
            item.value = lastLoopList.at(0);
        else if (joined)
            item.value = joinedDataFromList(item.loopList, dataName, QStringLiteral(", "), joinMode == 2 ? 2 : -1);
    }
    return item;
}
