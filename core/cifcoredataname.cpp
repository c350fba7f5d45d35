#include "core/cifcore.h"

#include "core/cifheadingindex.h"
#include "core/ciftextlines.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace
{

// The digit range of these patterns is 1 to 9, as the data names they were
// made for are written.
const QString namesThenValue = QStringLiteral("(_[A-Za-z]+[_\\.][A-Za-z1-9_%\\[\\]\\.]+\\s+)+[^#\\s]");
const QString nameThenValue = QStringLiteral("_[A-Za-z]+[_\\.][A-Za-z1-9_%\\[\\]\\.]+\\s+[^#\\s]");
const QString namesBefore = QStringLiteral("(_[A-Za-z]+[_\\.][A-Za-z1-9_%\\[\\]\\.]+\\s+)+");
const QString nameAlone = QStringLiteral("_[A-Za-z]+[A-Za-z_\\.]+[\\._A-Za-z0-9%\\[\\]]+(\\s+#|\\s*$)");

bool matchesAtStart(const QRegExp &expression, const QString &text)
{
    return expression.indexIn(text) == 0;
}

// t begins with word (any case) and ends there or goes on with a blank or tab.
bool beginsWithWord(const QStringRef &t, const QString &word)
{
    if (!t.startsWith(word, Qt::CaseInsensitive))
        return false;
    if (t.size() == word.size())
        return true;
    const QChar next = t.at(word.size());
    return next == QLatin1Char(' ') || next == QLatin1Char('\t');
}

} // namespace

int cifCore::findDataname(const QString &block, const QString &dataName)
{
    if (!cifDocument)
        return -1;
    const QString name = dataName.toLower();
    const QString heading = QStringLiteral("data_") + block.toLower();
    const bool everyBlock = heading == QLatin1String("data_brelk");
    bool inBlock = everyBlock;
    bool inLoopHeader = false;
    int loopPosition = -1;
    int fieldStart = -1;

    // Made only for a header line with white space in it, the first time
    // one comes: most lookups meet none.
    QRegExp headerEndsMany;
    QRegExp headerEndsOne;
    QRegExp behindOthers;
    const QChar nameStart = name.isEmpty() ? QChar() : name.at(0);
    const QString outsideBlock = QStringLiteral(";d");
    const QString insideBlock = QStringLiteral(";dl") + nameStart;
    auto nextLine = [&](cifTextLines &lines) {
        if (inLoopHeader)
            lines.next();
        else
            lines.nextWith(inBlock ? insideBlock : outsideBlock);
    };

    cifTextLines lines = textLines();
    // A block's lookup starts at its heading, where a walk from the first
    // line would take it; a name with a blank is left to that walk.
    const cifHeadingIndex *index = everyBlock ? nullptr : headingIndex();
    if (index && !heading.contains(QLatin1Char(' ')) && !heading.contains(QLatin1Char('\t'))) {
        int start = -1;
        for (const int at : index->byWord.value(heading.toCaseFolded())) {
            if (!index->headings.at(at).inTextField) {
                start = index->positionOf(at);
                break;
            }
            logTextFieldWarning(heading, index->positionOf(at));
        }
        if (start == -1)
            return -1;
        lines = textLines(start);
        inBlock = true;
        nextLine(lines);
    }
    for (; !lines.atEnd(); nextLine(lines)) {
        const int at = lines.position();
        const QStringRef raw = lines.text();
        if (!raw.isEmpty() && raw.at(0) == QLatin1Char(';'))
            fieldStart = fieldStart == -1 ? at : -1;
        // Outside a loop header only a heading, a "loop_" line or the name
        // itself matters, and each has its own first character.
        const QChar first = cifText::lineKey(raw);
        if (!inLoopHeader && first != QLatin1Char('d') &&
            (!inBlock || (first != QLatin1Char('l') && first != nameStart)))
            continue;
        QStringRef t = raw.trimmed();

        if (!inBlock) {
            if (!beginsWithWord(t, heading))
                continue;
            if (fieldStart != -1 && checkDatanameInTextfield(heading, at, fieldStart))
                logTextFieldWarning(heading, at);
            else {
                fieldStart = -1;
                inBlock = true;
            }
            continue;
        }

        // Only "L" folds to "l" and only "D" to "d", so other lines cannot
        // begin with "loop_" or "data_".
        if (first == QLatin1Char('l') && cifText::isLoopKeyword(t)) {
            loopPosition = at;
            t = t.mid(5).trimmed();
            inLoopHeader = true;
        }
        const QChar head = t.isEmpty() ? QChar() : t.at(0);
        if ((head == QLatin1Char('d') || head == QLatin1Char('D')) && cifText::isHeading(t)) {
            bool insideField = false;
            if (fieldStart != -1 && checkDatanameInTextfield(t.toString(), at, fieldStart)) {
                logTextFieldWarning(t.toString(), at);
                logmsgOnce(QStringLiteral("Please avoid lines starting with data_ in text fields as they need "
                                          "extra checking which can slow the program"),
                           2);
                insideField = true;
            }
            if (!insideField && !everyBlock)
                return -1;
        }
        if (cifText::startsWithNoCase(t, name)) {
            if (!beginsWithWord(t, name))
                continue;
            if (fieldStart == -1 || !checkDatanameInTextfield(name, at, fieldStart))
                return inLoopHeader ? loopPosition : at;
            logTextFieldWarning(name, at);
            logmsgOnce(QStringLiteral("Please avoid lines starting with data names in text fields as they need "
                                      "extra checking which can slow the program"),
                       2);
            continue;
        }
        if (!inLoopHeader)
            continue;
        // Every pattern below begins with "_", so other lines need no matching.
        const bool underscore = t.startsWith(QLatin1Char('_'));
        if (underscore) {
            // The patterns of several names, or of a name and a value, on
            // one line need white space in it: most header lines hold one
            // name alone and need no matching.
            const bool spaced = std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isSpace(); });
            if (spaced) {
                const QString text = t.toString();
                const QString lower = text.toLower();
                if (lower.contains(name)) {
                    if (behindOthers.isEmpty())
                        behindOthers = QRegExp(namesBefore + name + QStringLiteral("(\\s|$)"));
                    if (matchesAtStart(behindOthers, lower))
                        return loopPosition;
                }
                if (headerEndsMany.isEmpty()) {
                    headerEndsMany = QRegExp(namesThenValue);
                    headerEndsOne = QRegExp(nameThenValue);
                }
                if (matchesAtStart(headerEndsMany, text) || matchesAtStart(headerEndsOne, text))
                    inLoopHeader = false;
            }
            if (!cifText::startsWithDataName(t))
                inLoopHeader = false;
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char('#'))) {
            inLoopHeader = false;
        }
    }
    return -1;
}

bool cifCore::checkDatanameInTextfield(const QString &text, const int &linePosition, const int &fieldStart)
{
    if (!cifDocument)
        return false;
    const QRegExp lone(nameAlone);
    const QTextBlock opening = cifDocument->findBlock(fieldStart);
    if (!opening.isValid())
        return false;

    // The field must follow a line that holds only a data name; blank and
    // comment lines may stand between them.
    bool afterName = false;
    for (QTextBlock line = opening.previous(); line.isValid(); line = line.previous()) {
        const QString trimmed = line.text().trimmed();
        if (trimmed.startsWith(QLatin1Char('_')) && matchesAtStart(lone, trimmed)) {
            afterName = true;
            break;
        }
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            return false;
    }
    if (!afterName)
        return false;

    // ...and a closing ";" line must follow the line in question.
    int position = opening.position() + opening.length();
    QTextBlock before = opening;
    for (QTextBlock line = opening.next(); line.isValid(); line = line.next()) {
        if (position > linePosition && line.text().startsWith(QLatin1Char(';'))) {
            const QString trimmed = text.trimmed();
            if (before.position() == linePosition && matchesAtStart(lone, trimmed))
                textFieldDatanames.append(cifText::firstWord(QStringRef(&trimmed)).toString());
            return true;
        }
        position += line.length();
        before = line;
    }
    return false;
}

bool cifCore::addDataItem(const QString &block, const QString &text)
{
    const int heading = findDatablock(block);
    if (heading == -1)
        return false;
    QTextCursor cursor = cursorAfterHeading(heading);
    cursor.insertText(QStringLiteral("\n") + text + QStringLiteral("\n"));
    return true;
}
