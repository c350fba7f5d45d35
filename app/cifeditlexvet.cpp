#include "app/cifedit.h"

#include "services/cifeditsettings.h"
#include "common/procthread.h"
#include "dialogs/logform.h"

#include <QApplication>
#include <QDir>
#include <QRegExp>

namespace
{

const QString hyphenLine()
{
    return QString(74, QLatin1Char('-'));
}

} // namespace

bool cifedit::runLexvet(const QString &file, const int &polls, bool *clean)
{
    if (citationTagsShown) {
        removeBbrTags();
        citationTagsShown = false;
    }
    logWindow->setMessage(QString());
    QCoreApplication::processEvents();
    // Only the latest run is kept: every check would otherwise leave a
    // finished runner behind until the window closes.
    delete lexvetRunner;
    lexvetRunner = new procThread(this);
    QString program = cifeditSettings::lexvetprogram();
    if (program.isEmpty())
        program = appDir + QLatin1String("lexvet");
    lexvetRunner->startrun(program, {file}, QDir::toNativeSeparators(appDir), QString());
    *clean = true;
    if (polls < 1)
        return true;

    logmsg(hyphenLine(), 2);
    logmsg(QStringLiteral("Results of LEXVET syntax checking..."), 2);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString output = lexvetRunner->getOutput().trimmed();
    for (int poll = 1; output == QLatin1String(procThread::stillRunning); ++poll) {
        logmsg(QStringLiteral("..."), 1);
        QCoreApplication::processEvents();
        if (poll >= polls) {
            lexvetRunner->stoprun();
            logmsg(QStringLiteral("LEXVET error: process timed out"), 1);
            QApplication::restoreOverrideCursor();
            return false;
        }
        output = lexvetRunner->getOutput().trimmed();
    }
    if (output.left(15) == QLatin1String(procThread::failedToStart)) {
        logmsg(QStringLiteral("LEXVET failed to start"), 1);
        QApplication::restoreOverrideCursor();
        logmsg(hyphenLine(), 2);
        return false;
    }
    if (!lexvetRunner->succeeded()) {
        // The checker reports its findings with a clean exit; one that ended
        // in failure has checked nothing, whatever it said (for instance that
        // the program it runs is not installed).
        QString failure = QStringLiteral("LEXVET failed");
        if (!output.isEmpty())
            failure +=
                QLatin1String(": ") + findreplace(output.toHtmlEscaped(), QStringLiteral("\n"), QStringLiteral("<br>"));
        logmsg(failure, 1);
        QApplication::restoreOverrideCursor();
        logmsg(hyphenLine(), 2);
        return false;
    }
    if (output.isEmpty()) {
        logmsg(QStringLiteral("LEXVET reported no errors"), 1);
        logmsg(hyphenLine(), 2);
        QApplication::restoreOverrideCursor();
        return true;
    }

    // The checker's complaints about long lines are not shown.
    output.remove(QRegExp(QStringLiteral("CIF ERROR[^\\n]+exceeds 80 characters[^\\n]*\\n")));
    if (output.count(QLatin1Char('\n')) > 50) {
        logmsg(QStringLiteral("LEXVET reported numerous messages - truncating"), 2);
        int at = -1;
        for (int found = 0; found < 50; ++found)
            at = output.indexOf(QLatin1Char('\n'), at + 1);
        output.truncate(at);
    }
    // The checker may quote the CIF: its report is text, shown as text.
    output = output.toHtmlEscaped();
    output = findreplace(output, QStringLiteral("\n"), QStringLiteral("</p><p>"));
    output = QLatin1String("<p>") + output + QLatin1String("</p>");
    int mode = 0;
    output = findreplaceRex(output, QStringLiteral("[Ll]ine ([0-9]{1,5})"),
                            QStringLiteral("<A href=\"line %2\">%1</A>"), mode);
    logmsg(output, 2);
    *clean = false;
    logmsg(hyphenLine(), 2);
    QApplication::restoreOverrideCursor();
    return true;
}
