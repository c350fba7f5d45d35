#include "net/jmolscriptcheck.h"

#include <QRegExp>
#include <QStringList>

namespace
{

// Commands that write files, run other scripts, macros, plug-ins or page
// scripts, or change the folder that later file names are read from.
const QStringList refusedCommands = {QStringLiteral("write"),  QStringLiteral("script"),
                                     QStringLiteral("source"), QStringLiteral("javascript"),
                                     QStringLiteral("macro"),  QStringLiteral("plugin"),
                                     QStringLiteral("cd"),     QStringLiteral("log")};

// The statements of a script: split at ";", line ends and braces, outside
// quoted strings.
QStringList statements(const QString &script)
{
    QStringList parts;
    QString current;
    QChar quote;
    for (const QChar character : script) {
        if (!quote.isNull()) {
            current += character;
            if (character == quote)
                quote = QChar();
            continue;
        }
        if (character == QLatin1Char('"') || character == QLatin1Char('\'')) {
            quote = character;
            current += character;
        } else if (character == QLatin1Char(';') || character == QLatin1Char('\n') ||
                   character == QLatin1Char('\r') || character == QLatin1Char('{') ||
                   character == QLatin1Char('}')) {
            parts.append(current.trimmed());
            current.clear();
        } else {
            current += character;
        }
    }
    parts.append(current.trimmed());
    parts.removeAll(QString());
    return parts;
}

} // namespace

QString jmolScriptCheck::refusal(const QString &script)
{
    // Functions of the script language that read, write or run something,
    // wherever they stand.
    static const QRegExp functions(
        QStringLiteral("\\b(load|write|script|javascript|eval)\\s*\\("), Qt::CaseInsensitive);
    // An address of the network, or a file name for the database look-ups
    // ("=1abc", "$caffeine", ":name", "*name").
    static const QRegExp address(QStringLiteral("[a-z][a-z0-9+.-]*://"), Qt::CaseInsensitive);
    static const QRegExp lookup(QStringLiteral("^load\\b.*(\\s|\")(=|\\$|:|\\*)"), Qt::CaseInsensitive);
    if (functions.indexIn(script) != -1)
        return functions.cap(0);
    for (const QString &statement : statements(script)) {
        const QString command = statement.section(QRegExp(QStringLiteral("[\\s(]")), 0, 0).toLower();
        if (refusedCommands.contains(command) || command.startsWith(QLatin1Char('@')))
            return statement;
        if (command == QLatin1String("set")) {
            const QString setting = statement.section(QRegExp(QStringLiteral("\\s+")), 1, 1).toLower();
            if (setting == QLatin1String("logfile"))
                return statement;
        }
        if (address.indexIn(statement) != -1 && command != QLatin1String("set"))
            return statement;
        if (command == QLatin1String("load") && lookup.indexIn(statement) != -1)
            return statement;
    }
    return QString();
}
