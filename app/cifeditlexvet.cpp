// The syntax checker: the outside program run on a copy of the CIF, waited
// for or left to run in the background, and its report in the log window
// with every line number a link into the CIF pane. The "Check CIF" command
// runs it and then the dictionary check.
#include "app/cifedit.h"

#include "services/cifeditsettings.h"
#include "common/procthread.h"
#include "dialogs/logform.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QDir>
#include <QRegExp>

namespace
{

const QString hyphenLine()
{
    return QString(74, QLatin1Char('-'));
}

// How many polls of about a second a load waits for the checker.
const int loadCheckPolls = 10;

} // namespace

QString cifedit::lexvetReportHtml(QString report, bool hideLongLines, const QString &heading)
{
    // The checker's complaints about long lines are not shown; the last
    // line of the report has its line break back for that.
    if (hideLongLines) {
        report += QLatin1Char('\n');
        report.remove(QRegExp(QStringLiteral("CIF ERROR[^\\n]+exceeds 80 characters[^\\n]*\\n")));
        report.chop(report.endsWith(QLatin1Char('\n')) ? 1 : 0);
    }
    // At most 50 messages, one a line: the report comes trimmed, so 50 line
    // breaks already mean 51 messages.
    if (report.count(QLatin1Char('\n')) >= 50) {
        logmsg(QStringLiteral("LEXVET reported numerous messages - truncating"), 2);
        int at = -1;
        for (int found = 0; found < 50; ++found)
            at = report.indexOf(QLatin1Char('\n'), at + 1);
        report.truncate(at);
    }
    // The checker may quote the CIF: its report is text, shown as text.
    report = report.toHtmlEscaped();
    report = findreplace(report, QStringLiteral("\n"), QStringLiteral("</p><p>"));
    report = QLatin1String("<p>") + heading + report + QLatin1String("</p>");
    // Each line number links to its line of the pane, and names that line.
    QRegExp lineNumber(QStringLiteral("[Ll]ine ([0-9]{1,5})"));
    QString linked;
    int copied = 0;
    for (int at = lineNumber.indexIn(report); at >= 0; at = lineNumber.indexIn(report, at + lineNumber.matchedLength())) {
        const int line = lineNumber.cap(1).toInt();
        const int paneLine = lexvetLines.paneLine(line);
        const QString shown = paneLine == line ? lineNumber.cap(1) : QString::number(paneLine);
        linked += report.midRef(copied, at - copied);
        linked += QLatin1String("<A href=\"line ") + shown + QLatin1String("\">") + report.midRef(at, 5) + shown +
                  QLatin1String("</A>");
        copied = at + lineNumber.matchedLength();
    }
    return linked + report.midRef(copied);
}

QString cifedit::lexvetFailure(const QString &output)
{
    if (output.left(15) == QLatin1String(procThread::failedToStart))
        return QStringLiteral("LEXVET failed to start");
    if (lexvetRunner->succeeded())
        return QString();
    // The checker reports its findings with a clean exit; one that ended in
    // failure has checked nothing, whatever it said (for instance that the
    // program it runs is not installed).
    QString failure = QStringLiteral("LEXVET failed");
    if (!output.isEmpty())
        failure += QLatin1String(": ") + findreplace(output.toHtmlEscaped(), QStringLiteral("\n"), QStringLiteral("<br>"));
    return failure;
}

void cifedit::startLexvet(const QString &file, bool background, bool eventsFirst)
{
    if (citationTagsShown) {
        removeBbrTags();
        citationTagsShown = false;
    }
    logWindow->setMessage(QString());
    if (eventsFirst)
        windowWork::letEventsRun();
    // Only the latest run is kept: every check would otherwise leave a
    // finished runner behind until the window closes.
    delete lexvetRunner;
    lexvetRunner = new procThread(this);
    QString program = cifeditSettings::lexvetprogram();
    if (program.isEmpty())
        program = appDir + QLatin1String("lexvet");
    // Connected before the start, so that no end can be missed.
    if (background)
        connect(lexvetRunner, &QThread::finished, this, &cifedit::lexvetFinished);
    // The report names the copy's lines; its links lead to the pane's.
    lexvetLines = file == currentFile + QLatin1String(".tmp") ? checkCopyMap : checkCopyLines();
    lexvetRunner->startrun(program, {file}, QDir::toNativeSeparators(appDir), QString());
}

bool cifedit::runLexvet(const QString &file, const int &polls, bool *clean)
{
    *clean = true;
    startLexvet(file, polls < 1, true);
    return polls < 1 || reportLexvet(polls, clean);
}

bool cifedit::reportLexvet(int polls, bool *clean)
{
    *clean = true;
    logmsg(hyphenLine(), 2);
    logmsg(QStringLiteral("Results of LEXVET syntax checking..."), 2);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString output = lexvetRunner->getOutput().trimmed();
    // The wait cursor shows that the check goes on; the log is left for
    // its report.
    for (int poll = 1; output == QLatin1String(procThread::stillRunning); ++poll) {
        windowWork::letEventsRun();
        if (poll >= polls) {
            lexvetRunner->stoprun();
            logmsg(QStringLiteral("LEXVET error: process timed out"), 1);
            QApplication::restoreOverrideCursor();
            return false;
        }
        output = lexvetRunner->getOutput().trimmed();
    }
    const QString failure = lexvetFailure(output);
    if (!failure.isEmpty()) {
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
    logmsg(lexvetReportHtml(output, true, QString()), 2);
    *clean = false;
    logmsg(hyphenLine(), 2);
    QApplication::restoreOverrideCursor();
    return true;
}

bool cifedit::autoSaveAndCheckLoad(bool *clean)
{
    *clean = true;
    if (!writeCheckCopy())
        return false;
    // No events are processed before the checker starts, unlike a check the
    // user asks for: the work that the build left queued (the preprint's
    // tables written a slice at a time) would run first, and the open would
    // wait for it.
    startLexvet(currentFile + QLatin1String(".tmp"), false, false);
    const bool checked = reportLexvet(loadCheckPolls, clean);
    // A CIF just opened holds no edit, unless it is the autosave copy of
    // an earlier session.
    dropUneditedCopy();
    return checked;
}

void cifedit::lexvetFinished()
{
    // The end of a run that a newer one has replaced says nothing about it.
    if (sender() != lexvetRunner)
        return;
    logmsg(hyphenLine(), 2);
    logmsg(QStringLiteral("Results of LEXVET syntax checking..."), 2);
    QString output = lexvetRunner->getOutput().trimmed();
    // The runner stops waiting for a program that overruns its time; that
    // program has reported nothing yet.
    if (output == QLatin1String(procThread::stillRunning)) {
        lexvetRunner->stoprun();
        logmsg(QStringLiteral("LEXVET error: process timed out"), 1);
    } else if (const QString failure = lexvetFailure(output); !failure.isEmpty()) {
        logmsg(failure, 1);
    } else if (output.isEmpty()) {
        logmsg(QStringLiteral("LEXVET reported no errors"), 1);
    } else {
        logmsg(lexvetReportHtml(output, false, QStringLiteral("<b>LEXVET output:</b></p><p>")), 2);
        logWindow->setVisible(true);
    }
    logWindow->scrollToTop();
}

void cifedit::checkCif()
{
    if (currentFile.isEmpty())
        return explain(tr("Check CIF syntax and dictionary compliance"));
    // The preprint shows the checked reference list until it is rebuilt.
    if (refCheckActive)
        return explain(tr("This function is disabled while checking the references - please regenerate the preprint"));
    if (navigationMode == 6)
        updateAllTrov();
    logWindow->setMessage(QString());
    logWindow->show();
    windowWork::letEventsRun();
    // The checker reads a copy: one that could not be written would be an
    // older text of the CIF, or none.
    bool clean = true;
    if (!writeCheckCopy())
        logmsg(QStringLiteral("LEXVET could not check this CIF: its autosave copy could not be written"), 1);
    else
        runLexvet(currentFile + QLatin1String(".tmp"), 5, &clean);
    dropUneditedCopy();
    windowWork::letEventsRun();
    validationAddress = cifeditSettings::validationsite();
    parseCif();
}
