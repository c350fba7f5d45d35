#include "core/ciftextlines.h"

#include "common/cifstringf.h"

#include <QRegExp>
#include <QTextDocument>

cifTextLines::cifTextLines(const QTextDocument *document, int position)
{
    if (!document)
        return;
    line = document->findBlock(position);
    if (!line.isValid())
        line = document->begin();
    load();
}

void cifTextLines::next()
{
    linePosition += line.length();
    line = line.next();
    if (line.isValid())
        lineText = line.text();
}

void cifTextLines::load()
{
    if (!line.isValid())
        return;
    linePosition = line.position();
    lineText = line.text();
}

bool cifText::isHeading(const QStringRef &trimmed)
{
    return trimmed.startsWith(QLatin1String("data_"), Qt::CaseInsensitive);
}

bool cifText::isLoopKeyword(const QStringRef &trimmed)
{
    return trimmed.startsWith(QLatin1String("loop_"), Qt::CaseInsensitive);
}

QStringRef cifText::firstWord(const QStringRef &trimmed)
{
    for (int i = 0; i < trimmed.size(); ++i) {
        if (trimmed.at(i).isSpace())
            return trimmed.left(i);
    }
    return trimmed;
}

QString cifText::unfold(const QString &value)
{
    if (!value.startsWith(QLatin1String("\\\n")))
        return value;
    QString joined = cifStringF::findreplace(value, QStringLiteral("\\\n"), QString());
    static const QRegExp blanksBeforeBreak(QStringLiteral("\\\\[ ]+\\n"));
    return joined.remove(blanksBeforeBreak);
}
