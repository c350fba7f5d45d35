/*
 * Records log messages as paragraphs, turns program-map entries into search patterns and converts
 * titles and markup characters. Of the functions here only the logging one changes the object; the
 * others work on their arguments and can be called in any order.
 */
#include "common/cifrefutil.h"

#include "common/progmap.h"

#include <QChar>
#include <QRegExp>
#include <QStringList>

cifRefUtil::cifRefUtil(QObject *parent) : QObject(parent) {}

void cifRefUtil::reflogmsg(const QString &message, const int &level)
{
    Q_UNUSED(level)
    if (message.isEmpty())
        return;
    const QString paragraph =
        message.startsWith(QLatin1String("<p>")) ? message : QLatin1String("<p>") + message + QLatin1String("</p>");
    // Stored before the signal goes out, so a directly connected slot that reads logText already
    // finds the message.
    logText += paragraph;
    emit logMessage(paragraph);
}

void cifRefUtil::getComProgRegExps(const QString &fileName, QStringList *patterns, QStringList *keys) const
{
    QList<progmap::Entry> entries;
    if (!progmap::readEntries(fileName, &entries))
        return;
    for (const progmap::Entry &entry : entries) {
        // A name written with a leading capital is matched as written; any
        // other name matches in either case, letter by letter.
        QString pattern;
        if (!entry.name.isEmpty() && entry.name.at(0) >= QLatin1Char('A') && entry.name.at(0) <= QLatin1Char('Z')) {
            pattern = entry.name;
        } else {
            for (const QChar c : entry.name) {
                if (c.isLetter())
                    pattern += QLatin1Char('[') + c.toUpper() + c + QLatin1Char(']');
                else
                    pattern += c;
            }
        }
        pattern.replace(QLatin1String("-"), QLatin1String("[-]"));
        // A bare plus would repeat the character before it; in brackets it stands for itself. The
        // name xds-2 ends up as [Xx][Dd][Ss][-]2.
        pattern.replace(QLatin1String("+"), QLatin1String("[+]"));
        patterns->append(pattern);
        keys->append(entry.key);
    }
}

QString cifRefUtil::titleCase(const QString &text) const
{
    QString copy = text;
    // Short words such as "of" stay small. The hyphen is a word boundary, so "X-ray" first becomes
    // "X-Ray", which the last step undoes.
    const QRegExp wordStart(QStringLiteral("\\b[a-z][a-z][a-z]"));
    int position = 0;
    while ((position = wordStart.indexIn(copy, position)) != -1) {
        copy[position] = copy.at(position).toUpper();
        ++position;
    }
    return copy.replace(QLatin1String("X-Ray"), QLatin1String("X-ray"));
}

QString cifRefUtil::xmlSpecialChars(const QString &text) const
{
    // The ampersand goes first, so the references written after it stay as they are.
    QString copy = text;
    copy.replace(QLatin1String("&"), QLatin1String("&#38;"));
    copy.replace(QLatin1String("<"), QLatin1String("&#60;"));
    copy.replace(QLatin1String(">"), QLatin1String("&#62;"));
    return copy;
}
