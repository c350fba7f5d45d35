/*
 * Builds an AppleScript for one document and starts the command from the settings on a script
 * file. The two functions share no state: updateScript() only returns text, and run() takes the
 * path of a script already written.
 */
#include "trovauthors/wordbridge.h"

#include "trovauthors/trovauthorssettings.h"

#include <QProcess>

wordBridge::Result wordBridge::run(const QString &scriptPath)
{
    const QString command =
        trovAuthorsSettings::store().value(QLatin1String(trovAuthorsSettings::wordBridge)).toString().trimmed();
    // Double quotes keep a program path with spaces in one piece. A blank setting gives an empty
    // list, which has to be caught before takeFirst().
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return NotSet;
    const QString program = arguments.takeFirst();
    arguments.append(scriptPath);
    // The process is detached, so Started tells only that the program was launched, not that the
    // script succeeded.
    return QProcess::startDetached(program, arguments) ? Started : FailedToStart;
}

QString wordBridge::updateScript(const QString &documentName)
{
    QString name = documentName;
    // Backslashes go first: a"b becomes a\"b, and in the other order the backslash added for the
    // quote would itself be doubled.
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    // The first try block lets the macro run even when unprotecting fails.
    const QString lines[] = {
        QStringLiteral("tell application \"System Events\""),
        QStringLiteral("activate"),
        QStringLiteral("if not (UI elements enabled) then set (UI elements enabled) to true"),
        QStringLiteral("\tend tell"),
        QStringLiteral("tell application \"Microsoft Word\""),
        QStringLiteral("    #activate"),
        QStringLiteral("    activate object document (\"") + name + QStringLiteral("\")"),
        QStringLiteral("    try"),
        QStringLiteral("        unprotect active document"),
        QStringLiteral("    on error errmsg"),
        QStringLiteral("    end try"),
        QStringLiteral("    try"),
        QStringLiteral("        run VB macro macro name \"Vexa_authors.VexaA_updateAuthors\""),
        QStringLiteral("    on error errmsg"),
        QStringLiteral("        display dialog \"Unable to locate Vexa document - please make sure it is open\""),
        QStringLiteral("    end try"),
        QStringLiteral("end tell"),
    };
    QString script;
    for (const QString &line : lines)
        script += line + QLatin1Char('\n');
    return script;
}
