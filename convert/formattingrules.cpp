/*
 * Loads replacement rules from a text resource: the file is decoded and split into lines, each
 * line is parsed, and accepted ones are appended to two lists kept in step. Results go out through
 * pointers, and the lists are added to without being cleared first.
 */
#include "convert/formattingrules.h"

#include "common/cifencoding.h"

#include <QFile>
#include <QTextStream>

bool readResourceLines(const QString &path, QStringList *lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file written by hand may be in either encoding; no byte may be lost.
    QString text = CifEncoding::decode(file.readAll());
    QTextStream in(&text, QIODevice::ReadOnly);
    while (!in.atEnd())
        lines->append(in.readLine());
    return true;
}

bool parseFormattingMapLine(const QString &line, QString *pattern, QString *replacement)
{
    // Tested before trimming, so an indented "#" does not make the line a comment.
    if (line.startsWith(QLatin1Char('#')))
        return false;
    const QString rule = line.trimmed();
    int separator = -1;
    for (int i = 0; i < rule.length() && separator < 0; ++i) {
        if (rule.at(i) == QLatin1Char('/') && (i == 0 || rule.at(i - 1) != QLatin1Char('\\')))
            separator = i;
    }
    if (separator <= 0)
        return false;

    *pattern = rule.left(separator);
    pattern->replace(QLatin1String("\\/"), QLatin1String("/"));

    // The last character closes the rule, whatever it is.
    QString text = rule.mid(separator + 1);
    text.chop(1);
    text.replace(QLatin1String("\\/"), QLatin1String("/"));
    for (char digit = '1'; digit <= '9'; ++digit)
        text.replace(QString(QLatin1Char('\\')) + QLatin1Char(digit), QString(QLatin1Char('%')) + QLatin1Char(digit));
    // Doubling the backslashes comes last: done earlier, it would spoil the search for "\/" and
    // "\1". For example, "a\/b/x\1\/y/" splits at its second slash and gives the pattern "a/b" and
    // the replacement "x%1/y".
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    *replacement = text;
    return true;
}

bool readFormattingMap(const QString &path, FormattingRules *rules)
{
    QStringList lines;
    if (!readResourceLines(path, &lines))
        return false;
    for (const QString &line : lines) {
        QString pattern;
        QString replacement;
        if (parseFormattingMapLine(line, &pattern, &replacement)) {
            rules->patterns.append(pattern);
            rules->replacements.append(replacement);
        }
    }
    return true;
}
