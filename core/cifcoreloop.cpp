#include "core/cifcore.h"

#include "core/ciftextlines.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

const int longLoopLines = 1000;

// A line after the values that starts a new item, block, loop or frame.
bool startsNewItem(const QStringRef &clean)
{
    // Most value lines begin with an ASCII character that none of the
    // words can begin with, in any case ("s" is also the case fold of the
    // long s, which is not ASCII).
    const ushort first = clean.isEmpty() ? 0 : clean.at(0).unicode();
    if (first < 128 && first != '_' && first != 'd' && first != 'D' && first != 'l' && first != 'L' &&
        first != 's' && first != 'S')
        return false;
    return clean.startsWith(QLatin1Char('_')) || clean.startsWith(QLatin1String("data_"), Qt::CaseInsensitive) ||
           clean.startsWith(QLatin1String("loop_"), Qt::CaseInsensitive) ||
           clean.startsWith(QLatin1String("save_"), Qt::CaseInsensitive);
}

} // namespace

QString cifCore::findPureLoopText(const int &position, const int &loopMode, QTextCursor *cursor, int keepTrailing)
{
    *cursor = QTextCursor();
    const QString notFound = QStringLiteral("NOT FOUND");
    if (position < 1 || !cifDocument)
        return notFound;
    const QTextBlock loopLine = cifDocument->findBlock(position);
    if (!loopLine.isValid() || !cifText::isLoopKeyword(loopLine.text().trimmed().midRef(0)))
        return notFound;

    // Mode 1 checks the loop and gives up on one that runs past
    // longLoopLines lines; mode 2 checks it the same way whatever its length
    // (the table readers, which must not drop a table for its size).
    const bool strict = loopMode == 1 || loopMode == 2;
    const bool capped = loopMode == 1;
    const QRegExp nameLine(QStringLiteral("_[A-Za-z]+[\\._A-Za-z1-9]"));
    QString loopText = loopLine.text() + QLatin1Char('\n');
    int end = loopLine.position() + loopLine.length() - 1;
    int provisionalEnd = end;
    int pendingEnd = -1;
    int count = 0;
    bool inHeader = true;
    bool inTextField = false;
    bool viewerScript = false;
    bool ended = false;

    cifTextLines lines = textLines(loopLine.position());
    for (lines.next(); !lines.atEnd(); lines.next()) {
        const int start = lines.position();
        const QStringRef raw = lines.text();
        // Only the first characters of a value line are looked at: trimmed in
        // place, they read as the simplified line does.
        const QStringRef trimmed = raw.trimmed();
        if (++count > longLoopLines && capped && !viewerScript) {
            logmsg(QStringLiteral("Note: very long loop - not checking"), 2);
            lastValueEnd = provisionalEnd;
            return notFound;
        }
        if (inHeader) {
            const QString clean = raw.toString().simplified();
            if (clean.startsWith(QLatin1Char('_')) && nameLine.indexIn(clean) == 0) {
                if (clean.contains(QLatin1String("_kestrow_jmolscript")))
                    viewerScript = true;
            } else if (!clean.isEmpty() && !clean.startsWith(QLatin1Char('#'))) {
                inHeader = false;
                inTextField = raw.startsWith(QLatin1Char(';'));
            }
        } else {
            if (raw.startsWith(QLatin1Char(';')))
                inTextField = !inTextField;
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
                --count;
                if (keepTrailing == 0 && pendingEnd == -1)
                    pendingEnd = start - 1;
            } else if (startsNewItem(trimmed)) {
                if (!inTextField) {
                    end = pendingEnd != -1 ? pendingEnd : start - 1;
                    ended = true;
                    break;
                }
                const QString link =
                    QStringLiteral("(<A href=\"") + QString::number(start) + QStringLiteral("\">go to line</A>).");
                const QString warning = QStringLiteral("Warning: found line starting with ") +
                                        raw.left(5).toString().toHtmlEscaped() +
                                        QStringLiteral("... in text field in loop. This could indicate that the "
                                                       "text field has not been closed properly (with ;).");
                if (strict && !viewerScript) {
                    logmsg(warning + QStringLiteral(" Therefore suspending loop processing ") + link, 1);
                    lastValueEnd = provisionalEnd;
                    return notFound;
                }
                if (!viewerScript)
                    logmsg(warning + QStringLiteral("  ") + link, 1);
            } else {
                pendingEnd = -1;
            }
        }
        loopText += raw;
        loopText += QLatin1Char('\n');
        if (pendingEnd != -1)
            provisionalEnd = pendingEnd;
        else if (lines.isLastLine())
            provisionalEnd = start + raw.size();
        else
            provisionalEnd = start;
    }
    if (!ended)
        end = provisionalEnd;

    QTextCursor selection(cifDocument);
    selection.setPosition(position);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    *cursor = selection;
    lastValueEnd = end;
    return loopText;
}

QStringList cifCore::findDatavalueLoop(const QString &dataName, int loopPosition, const int &loopMode)
{
    Q_UNUSED(dataName)
    lastValueStart = loopPosition;
    QTextCursor selection;
    const QString loopText =
        findPureLoopText(lastValueStart, loopMode == 1 || loopMode == 2 ? loopMode : 0, &selection, 0);
    if (loopText == QLatin1String("NOT FOUND"))
        return QStringList(loopText);
    QList<int> errorLines;
    const QStringList list = findDatavalueLoopFromString(loopText, &errorLines);
    for (int lineNumber : qAsConst(errorLines))
        markErrorLine(cifDocument->findBlockByNumber(lineNumber), 0);
    return list;
}
