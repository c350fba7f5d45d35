#include "core/cifcore.h"

#include "common/textfold.h"
#include "core/ciftextlines.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// The cursor tag of the preview, alone or in the empty split of a formatted
// span that the conversion back to CIF text made around it. Tried from the
// first alternative on.
const QString cursorTagPattern = QStringLiteral(
    "(\\^</i>\\x2323<i>\\^|~</i>\\x2323<i>~|</i>\\x2323<i>|\\^</b>\\x2323<b>\\^|~</b>\\x2323<b>~|</b>\\x2323<b>|"
    "\\^\\x2323\\^|~\\x2323~|\\x2323)");

// A value that CIF 1.1 reads back unchanged without delimiters.
bool fitsBare(const QString &value)
{
    if (value.isEmpty() || QStringLiteral("_#$'\"[];").contains(value.at(0)))
        return false;
    for (const QChar c : value) {
        if (c.isSpace())
            return false;
    }
    for (const char *reserved : {"data_", "loop_", "save_", "global_", "stop_"}) {
        if (value.startsWith(QLatin1String(reserved), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// A value that CIF 1.1 reads back unchanged between two quote characters:
// one line, and no quote of that kind that a blank follows or that ends it.
bool fitsQuotes(const QString &value, QChar quote)
{
    if (value.contains(QLatin1Char('\n')))
        return false;
    for (int i = value.indexOf(quote); i != -1; i = value.indexOf(quote, i + 1)) {
        if (i == value.size() - 1 || value.at(i + 1) == QLatin1Char(' ') || value.at(i + 1) == QLatin1Char('\t'))
            return false;
    }
    return true;
}

// A text field's content between its two semicolon lines.
QString fieldContent(const QString &value)
{
    return QLatin1Char('\n') + textFold::protectLineStarts(value) + QLatin1Char('\n');
}

// A value in the write form ";": folded to the text field's line length,
// the fold mark (if any) right after the opening ";" where it is read as one.
// The fold is kept as it comes: it holds no blank at either end but the one
// that guards a ";" at its start, and a line end at its end belongs to it.
QString foldedFieldContent(const QString &value, const textFold::unbrokenParts &keepWhole)
{
    return textFold::fieldBody(textFold::foldTextField(value, keepWhole)) + QLatin1Char('\n');
}

// The value with delimiters that read back as the value: quotes where they
// do, else a text field on lines of its own.
QString delimited(const QString &value, const QString &plain)
{
    if (fitsQuotes(plain, QLatin1Char('\'')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    if (fitsQuotes(plain, QLatin1Char('"')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return QStringLiteral("\n;") + fieldContent(value) + QLatin1Char(';');
}

} // namespace

void cifCore::replaceCifItem(const QString &block, const QString &dataName, const QString &value,
                             const QString &writeForm, QTextCursor *cursor, const textFold::unbrokenParts &keepWhole)
{
    *cursor = QTextCursor();
    const int namePosition = findDataname(block, dataName);
    if (namePosition == -1) {
        logmsg(QStringLiteral("Unable to find ") + dataName, 2);
        return;
    }
    const QTextBlock nameLine = cifDocument->findBlock(namePosition);
    if (cifText::isLoopKeyword(nameLine.text().trimmed().midRef(0))) {
        logmsg(QStringLiteral("Unable to replace looped data item: ") + dataName, 1);
        QTextCursor atLine(cifDocument);
        atLine.setPosition(nameLine.position());
        *cursor = atLine;
        return;
    }

    const bool remove = writeForm == QLatin1String("REMOVE");
    const bool textField = writeForm == QLatin1String(";");
    QTextCursor working;
    const QString current = findDatavalue(QString(), dataName, namePosition, remove ? 9 : 0, &working, 1);
    if (lastTexTag == QLatin1String("TeX")) {
        logmsg(dataName + QStringLiteral(" is tagged (\"%T\") as containing TeX - not updating"), 1);
        return;
    }
    // A field that is never closed holds the rest of the text: writing into
    // it would replace all of that.
    if (lastDelimiter == QLatin1String(";") && cifDocument->characterAt(lastValueEnd) != QLatin1Char(';')) {
        logmsg(QStringLiteral("Syntax error: text field of ") + dataName +
                   QStringLiteral(" is not closed - not updating (<A href=\"") + QString::number(lastValueStart) +
                   QStringLiteral("\">go to line</A>)"),
               1);
        return;
    }

    // The written value must read back as the value: where the old value's
    // delimiters cannot hold it, it gets delimiters that can.
    const QString plain = cifStringF::findreplaceRex(value.trimmed(), cursorTagPattern, QString(), 1);
    auto fitted = [&](const QString &text) -> QString {
        if (lastDelimiter == QLatin1String(";"))
            return fieldContent(text);
        if (lastDelimiter.isEmpty() ? fitsBare(plain) : fitsQuotes(plain, lastDelimiter.at(0)))
            return text;
        findDatavalue(QString(), dataName, namePosition, 9, &working, 1);
        return delimited(text.trimmed(), plain);
    };

    QString prepared;
    if (lastValueStart == -1) {
        // The name has no value: the value goes after the name on its line.
        const QString line = nameLine.text();
        working = QTextCursor(cifDocument);
        working.setPosition(nameLine.position() + line.indexOf(dataName, 0, Qt::CaseInsensitive) + dataName.size());
        if (textField)
            prepared = QStringLiteral("\n;") + foldedFieldContent(value, keepWhole) + QLatin1Char(';');
        else if (remove)
            prepared = (value.startsWith(QLatin1Char(';')) ? QStringLiteral("\n") : QStringLiteral(" ")) + value;
        else
            prepared = QLatin1Char(' ') + (fitsBare(plain) ? value.trimmed() : delimited(value.trimmed(), plain));
    } else if (textField) {
        prepared = foldedFieldContent(value, keepWhole);
        if (lastDelimiter != QLatin1String(";")) {
            findDatavalue(QString(), dataName, namePosition, 9, &working, 1);
            const int end = working.selectionEnd();
            const QTextBlock endLine = cifDocument->findBlock(end);
            if (endLine.text().contains(dataName, Qt::CaseInsensitive)) {
                prepared = QStringLiteral("\n;") + prepared + QStringLiteral(";\n");
            } else {
                working.setPosition(endLine.position());
                working.setPosition(end, QTextCursor::KeepAnchor);
                prepared = QLatin1Char(';') + prepared + QStringLiteral(";\n");
            }
        }
    } else {
        if (refCheckActive) {
            working.insertText(remove ? value : fitted(value));
            *cursor = working;
            return;
        }
        prepared = remove ? value : value.trimmed();
        if (remove) {
            if (current.startsWith(QLatin1Char(';')) && prepared.startsWith(QLatin1String("\n;")))
                prepared.remove(0, 1);
            else if (prepared.startsWith(QLatin1Char(';')))
                prepared.prepend(QLatin1Char('\n'));
        } else {
            prepared = fitted(prepared);
        }
        if (!prepared.startsWith(QLatin1Char('\n'))) {
            const QString line = cifDocument->findBlock(working.position()).text();
            if (line.trimmed().startsWith(dataName, Qt::CaseInsensitive) &&
                line.size() + prepared.size() - current.size() > 75)
                prepared.prepend(QLatin1Char('\n'));
        }
    }

    if (refCheckActive) {
        working.insertText(prepared);
        *cursor = working;
        return;
    }
    if (updatesSuspended && !refsUpdating) {
        logmsg(QStringLiteral("CIF updates have been suspended - not updating ") + dataName, 1);
        return;
    }
    if (!refsUpdating && (!cifsupsubpairsOK(current) || !tagpairsOK(current, QStringList()))) {
        logmsg(dataName + QStringLiteral(" contains mismatched tags - suspending updates"), 1);
        updatesSuspended = true;
        return;
    }
    const int tagAt = QRegExp(cursorTagPattern).indexIn(prepared);
    if (tagAt == -1) {
        working.insertText(prepared);
        *cursor = working;
        return;
    }
    prepared = cifStringF::findreplaceRex(prepared, cursorTagPattern, QString(), 1);
    const int start = working.selectionStart();
    working.insertText(prepared);
    QTextCursor atTag(cifDocument);
    atTag.setPosition(start + tagAt);
    atTag.setPosition(qMin(start + tagAt + 1, cifDocument->characterCount() - 1), QTextCursor::KeepAnchor);
    *cursor = atTag;
}

bool cifCore::selectEntireCifItem(const QString &block, const QString &dataName, QTextCursor *cursor)
{
    if (dataName.trimmed().isEmpty() || block.trimmed().isEmpty())
        return false;
    *cursor = QTextCursor();
    QTextCursor working;
    const CifDataItem item = getDatavalue(block, dataName, 0, &working, 0);
    if (item.looped) {
        findPureLoopText(item.namePosition, 0, &working, 0);
        if (working.isNull())
            return false;
        *cursor = working;
        return true;
    }
    if (working.isNull() || item.namePosition >= item.valueEnd)
        return false;
    const int end = item.delimiter.isEmpty() ? item.valueEnd : item.valueEnd + 1;
    QTextCursor selection(cifDocument);
    selection.setPosition(item.namePosition);
    selection.setPosition(qMin(end, cifDocument->characterCount() - 1), QTextCursor::KeepAnchor);
    *cursor = selection;
    return true;
}

bool cifCore::commentoutEntireCifItem(const QString &block, const QString &dataName, QTextCursor *cursor)
{
    *cursor = QTextCursor();
    QTextCursor selection;
    if (!selectEntireCifItem(block, dataName, &selection))
        return false;
    QString text = selection.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\n#"));
    selection.insertText(QStringLiteral("# Following commented-out by Kestrow\n#") + text + QStringLiteral("\n#"));
    *cursor = selection;
    return true;
}

bool cifCore::replaceEntireCifItem(const QString &block, const QString &dataName, const QString &text,
                                   QTextCursor *cursor)
{
    *cursor = QTextCursor();
    QTextCursor selection;
    if (!selectEntireCifItem(block, dataName, &selection))
        return false;
    if (!text.isEmpty()) {
        selection.insertText(text);
    } else {
        selection.removeSelectedText();
        if (selection.block().text().isEmpty())
            selection.deleteChar();
    }
    *cursor = selection;
    return true;
}
