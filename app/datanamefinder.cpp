#include "app/datanamefinder.h"

#include "core/ciftextlines.h"

#include <QAbstractTextDocumentLayout>
#include <QRegExp>
#include <QTextDocument>

namespace
{

bool isDatanameLine(const QString &trimmed)
{
    static const QRegExp dataname(QStringLiteral("_[A-Za-z]+[A-Za-z_\\.]+[\\._][A-Za-z1-9]"));
    return dataname.indexIn(trimmed) == 0;
}

// What a line says to a walk back: nothing (a value or comment), a data name,
// or the start of a loop or block, which ends the walk without a name.
enum class lineKind { plain, dataName, boundary };

lineKind kindOf(const QTextBlock &line, QString *dataName)
{
    const QString trimmed = line.text().trimmed();
    const QStringRef words(&trimmed);
    if (isDatanameLine(trimmed)) {
        *dataName = cifText::firstWord(words).toString();
        return lineKind::dataName;
    }
    if (cifText::isLoopKeyword(words) || cifText::isHeading(words))
        return lineKind::boundary;
    return lineKind::plain;
}

} // namespace

dataNameFinder::dataNameFinder(QObject *parent) : QObject(parent) {}

void dataNameFinder::follow(QTextDocument *document)
{
    if (followed)
        disconnect(followed, nullptr, this, nullptr);
    followed = document;
    stopLine = plainUntil = -1;
    if (!document)
        return;
    // A document reports where it changed only once it has a layout; the
    // pane's has one, a document of text alone gets one here.
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &dataNameFinder::contentsChange);
}

void dataNameFinder::contentsChange(int position, int, int)
{
    if (stopLine < 0 || !followed)
        return;
    // The edited line and everything below it may have changed; the lines
    // above it keep their numbers and their text.
    const int edited = followed->findBlock(position).blockNumber();
    if (edited <= stopLine)
        stopLine = plainUntil = -1;
    else
        plainUntil = qMin(plainUntil, edited - 1);
}

QString dataNameFinder::walkBack(QTextBlock line, int *linePosition, int *endLine)
{
    for (; line.isValid(); line = line.previous()) {
        QString name;
        const lineKind kind = kindOf(line, &name);
        if (kind == lineKind::plain)
            continue;
        if (endLine)
            *endLine = line.blockNumber();
        if (kind == lineKind::boundary)
            return QString();
        *linePosition = line.position();
        return name;
    }
    if (endLine)
        *endLine = -1;
    return QString();
}

QString dataNameFinder::dataNameAbove(QTextBlock line, int *linePosition)
{
    if (!line.isValid())
        return QString();
    if (!followed || line.document() != followed)
        return walkBack(line, linePosition);

    const int start = line.blockNumber();
    // Walk back only until the run of lines already known to be plain.
    QTextBlock at = line;
    for (; at.isValid(); at = at.previous()) {
        const int number = at.blockNumber();
        if (stopLine >= 0 && number > stopLine && number <= plainUntil)
            break;
        QString name;
        const lineKind kind = kindOf(at, &name);
        if (kind == lineKind::plain)
            continue;
        stopLine = number;
        plainUntil = start;
        if (kind == lineKind::boundary)
            return QString();
        *linePosition = at.position();
        return name;
    }
    if (!at.isValid()) {
        // The walk reached the first line: nothing to remember.
        stopLine = plainUntil = -1;
        return QString();
    }
    plainUntil = qMax(plainUntil, start);
    const QTextBlock stop = followed->findBlockByNumber(stopLine);
    QString name;
    if (kindOf(stop, &name) != lineKind::dataName)
        return QString();
    *linePosition = stop.position();
    return name;
}
