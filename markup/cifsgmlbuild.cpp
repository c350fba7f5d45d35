/*
 * Turns the open CIF into an article file and reports the outcome as a string. Both builds start
 * with sgmlPrepare, then call the head, body and foot builders in that order and clean up the
 * joined text with globalSgmlFormat. getZunaSgml asks for a file name, saves there and hands the
 * file to sgmlParseCheck; getZunaSgmlBatch writes to fixed names and compares with an earlier
 * article instead. The order matters, since the head and body builders leave schemeCount and
 * fundingStatement behind for the steps after them.
 */
#include "markup/cifsgml.h"

#include "common/filewrite.h"
#include "common/cifblock.h"
#include "common/procthread.h"
#include "common/textescape.h"
#include "markup/sgmlsettings.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

// The article build: the pieces of the article joined, cleaned up, saved
// where the user chooses and checked by the production parse check, whose
// findings reach the log. A write or a check that fails makes the build
// fail, so that nobody takes a faulty article for a good one.

namespace
{

const QString finished = QStringLiteral("<p><b>Finished</b></p>");
const QString hyphenLine = QString(74, QLatin1Char('-'));

// The test is case-sensitive: "paper" becomes "paper.sgml", and "paper.SGML" becomes
// "paper.SGML.sgml".
QString withEnding(QString name)
{
    if (!name.endsWith(QLatin1String(".sgml")))
        name += QStringLiteral(".sgml");
    return name;
}

// Every table footnote numbered in text order.
QString numberFootnotes(QString table)
{
    // Matches the whole start tag, so an id that is already there is replaced along with it.
    QRegExp tfn(QStringLiteral("<tfn[^>]*>"));
    int n = 0;
    int at = 0;
    while ((at = tfn.indexIn(table, at)) >= 0) {
        table.replace(at, tfn.matchedLength(),
                      QStringLiteral("<tfn id=\"tfnu") + QString::number(++n) + QStringLiteral("\">"));
        // Moves past the start of the tag just written, or the search would find the same tag
        // again and never end. For "<tfn id="tfnu1">" the step stops at the closing quote.
        at += 14;
    }
    return table;
}

} // namespace

QString cifSgml::sgmlPrepare()
{
    // Taken by reference, because the atom sites must be stored in the blocks themselves for the
    // builders that follow. A block without sites is logged and the run goes on.
    for (Cifblock &block : datablocks) {
        if (!block.structure)
            continue;
        QList<CifAtomSite> sites;
        if (!getAtomSiteData(block.name, &sites))
            logmsg(QStringLiteral("No atom site data?"), 2);
        block.atomSites = sites;
    }
    const QString code = getCifData(QStringLiteral("BRELK"), QStringLiteral("_journal_coeditor_code"), QString(),
                                    QString(), 1, 1, 1)
                             .value;
    // A null value comes back as an empty string, which is how both builds recognise that they
    // cannot go on.
    return nullvalue(code) ? QString() : code.toLower();
}

QString cifSgml::getZunaSgml(const QString &journal, const QString &cifPath)
{
    // The comparison table needs no co-editor code, so this path leaves before sgmlPrepare. It
    // also runs no parse check: "OK" here means only that the file was written.
    if (journal == QLatin1String("B")) {
        messageLog->setMessage(QString());
        messageLog->showLog();
        QString table = numberFootnotes(getDataCompareTable(3, QStringList(), QString(), QStringList(), 0, -1));
        table = globalSgmlFormat(table.simplified()).simplified();
        windowWork::letEventsRun();
        // Cuts four characters, the dot and a three-letter extension: "ab1234.cif" suggests
        // "ab1234_exptl.sgml".
        const QString name = prompter::instance()->saveFileName(
            nullptr, QStringLiteral("Save sgml"), cifPath.left(cifPath.size() - 4) + QStringLiteral("_exptl.sgml"),
            QStringLiteral("sgml files (*.sgml)"));
        windowWork::letEventsRun();
        if (name.isEmpty())
            return QString();
        if (const QString error = fileWrite::whole(withEnding(name), table.toUtf8()); !error.isEmpty()) {
            sgmlWarning(QStringLiteral("Unable to save sgml file %1: %2").arg(withEnding(name), error));
            return QString();
        }
        logmsg(finished, 2);
        return QStringLiteral("OK");
    }

    const QString code = sgmlPrepare();
    if (code.isEmpty()) {
        sgmlWarning(QStringLiteral("<p>The coeditor code is missing - unable to proceed</p>"));
        return QString();
    }
    QString messages;
    // Built before the file name is asked for, so a fatal note ends the run without a save dialog.
    // Other notes are logged and shown, and the build continues.
    const QString head = getSgmlHead(journal, cifPath, code, &messages, QString());
    if (!messages.isEmpty()) {
        logmsg(messages, 2);
        if (messages.contains(QLatin1String("<!-- FATAL -->"))) {
            sgmlWarning(messages + QStringLiteral("<p>ABORTING</p>"));
            return QString();
        }
        sgmlWarning(messages);
    }
    windowWork::letEventsRun();

    // Keeps the dot and swaps the three-letter extension, so "ab1234.cif" suggests "ab1234.sgml".
    // Cancelling here returns before the body and foot are built.
    QString name = prompter::instance()->saveFileName(nullptr, QStringLiteral("Save sgml"),
                                                      cifPath.left(cifPath.size() - 3) + QStringLiteral("sgml"),
                                                      QStringLiteral("sgml files (*.sgml)"));
    windowWork::letEventsRun();
    if (name.isEmpty())
        return QString();
    name = withEnding(name);

    // getSgmlBody does not touch the messages it is given, so without this the notes of the head
    // would be logged a second time.
    messages.clear();
    // In these modes only the body switches to the "ce" layout; the head and foot still get the
    // caller's journal code.
    const bool newStyle = modeCE || modeEE;
    const QString body = getSgmlBody(newStyle ? QStringLiteral("ce") : journal, cifPath, code, &messages, QString());
    logmsg(messages, 2);
    messages.clear();
    windowWork::letEventsRun();
    const QString foot = getSgmlFoot(journal, cifPath, code, &messages, QString());
    logmsg(messages, 2);
    windowWork::letEventsRun();

    // Runs of white space, line breaks included, shrink to single spaces both before and after the
    // clean-up, so the article is written as one line.
    QString article = globalSgmlFormat((head + body + foot).simplified()).simplified();
    if (newStyle)
        article.remove(QRegExp(QStringLiteral("<\\?show\\s+[^>]+nolinenumbers[^>]+>")));
    // Only meaningful after the body is built, because getSgmlSchemes sets the count there. A
    // paper category with an "i" in it, in either case, has its scheme reference tags removed with
    // a log entry; any other category, or none, brings a warning and leaves them in.
    if (schemeCount == 0) {
        const QString category = getCifData(QStringLiteral("BRELK"), QStringLiteral("_journal_paper_category"),
                                            QString(), QString(), 1, 1, 1)
                                     .value;
        if (category.toLower().contains(QLatin1Char('i'))) {
            article.remove(QRegExp(QStringLiteral("<schemer [^>]+>")));
            logmsg(QStringLiteral("No schemes - removing scheme references"), 2);
        } else {
            sgmlWarning(QStringLiteral("Unable to find any schemes"));
        }
    }
    if (!fundingStatement.isEmpty())
        sgmlWarning(QStringLiteral("Added funding data to SGML - please check it is OK"));

    // The checker is given a file name, so the article must be on disk before the check runs.
    if (const QString error = fileWrite::whole(name, article.toUtf8()); !error.isEmpty()) {
        sgmlWarning(QStringLiteral("Unable to save sgml file %1: %2").arg(name, error));
        return QString();
    }
    const bool passed = sgmlParseCheck(name);
    logmsg(finished, 2);
    if (!passed) {
        // The file stays where it was saved although the result is empty, so an empty result does
        // not mean that nothing was written.
        sgmlWarning(QStringLiteral("<p>The article was written to ") + QDir::toNativeSeparators(name) +
                    QStringLiteral(" but did not pass the SGML check: please see the log window</p>"));
        return QString();
    }
    return QStringLiteral("OK");
}

// Runs the production parse check on the article, or, where that program is
// not installed, onsgmls with the program's own document type.
bool cifSgml::sgmlParseCheck(const QString &fileName)
{
    QString program = sgmlSettings::parseprogram();
    QStringList arguments{fileName};
    if (!QFileInfo(program).isFile()) {
        program = QStringLiteral("onsgmls");
        // The "-s" option keeps onsgmls from printing its normal output and leaves only error
        // messages. The loop below relies on that, as it takes any output for a finding.
        arguments = QStringList{QStringLiteral("-s"), QStringLiteral("-c"),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"), fileName};
    }
    logmsg(QStringLiteral("Checking SGML (running ") + program + QLatin1Char(' ') + fileName + QLatin1Char(')'), 2);
    windowWork::letEventsRun();

    // The runner must outlive the program, also a killed one: it is released
    // with the event loop once its worker has ended.
    procThread *runner = new procThread(nullptr);
    // Connected before the start, so that a program that ends at once cannot finish unnoticed and
    // leave the runner behind.
    QObject::connect(runner, &QThread::finished, runner, &QObject::deleteLater);
    runner->setPollWait(parsePollWait);
    runner->startrun(program, arguments, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                     QString());
    bool passed = false;
    // Five polls at most, which at the default wait of 1000 ms gives the checker about five
    // seconds. After the fifth it is stopped, and the article counts as not passed.
    for (int poll = 1; poll <= 5; ++poll) {
        const QString output = runner->getOutput().trimmed();
        if (output == QLatin1String(procThread::stillRunning)) {
            logmsg(QStringLiteral("..."), 1);
            windowWork::letEventsRun();
            if (poll == 5) {
                runner->stoprun();
                logmsg(QStringLiteral("<p><font color=red>SGML parsing process timed out - PLEASE check "
                                      "independently</font></p>"),
                       2);
            }
            continue;
        }
        // Only the first 15 characters are compared, so the marker is recognised with further text
        // behind it.
        if (output.left(15) == QLatin1String(procThread::failedToStart)) {
            logmsg(QStringLiteral("<p><font color=red>SGML parsing program failed to run</font></p>"), 1);
            logmsg(hyphenLine, 2);
        } else if (!output.isEmpty()) {
            logmsg(QStringLiteral("<p>") + findreplace(output, QStringLiteral("\n"), QStringLiteral("</p><p>")) +
                       QStringLiteral("</p>"),
                   2);
        } else if (runner->succeeded()) {
            // The one way to pass: no output and a successful end. Findings fail the article
            // whatever the program's exit state, and a silent failure is caught by the last
            // branch.
            logmsg(QStringLiteral("<p>OK</p>"), 1);
            passed = true;
        } else {
            logmsg(QStringLiteral("<p><font color=red>SGML parsing program reported a failure</font></p>"), 1);
        }
        break;
    }
    return passed;
}

// The journal code goes to the body builder as given, so a caller who wants the "ce" layout must
// pass that code; the modes that getZunaSgml looks at are not consulted here.
QString cifSgml::getZunaSgmlBatch(const QString &journal, const QString &cifPath)
{
    // Read only while the list is empty, so several rebuilds in one process load the map once.
    if (comProgRegExps.isEmpty())
        getComProgRegExps(QCoreApplication::applicationDirPath() + QStringLiteral("/py/prog.map"));
    const QString code = sgmlPrepare();
    if (code.isEmpty())
        return QString();

    // The earlier value is put back rather than false, so a caller that had already turned dialogs
    // off keeps them off. A return added before the reset would leave the flag set.
    const bool noDialogsBefore = sgmlNoDialogs;
    sgmlNoDialogs = true;
    QString messages;
    const QString head = getSgmlHead(journal, cifPath, code, &messages, QString());
    logmsg(messages, 2);
    const QString body = getSgmlBody(journal, cifPath, code, &messages, QString());
    const QString foot = getSgmlFoot(journal, cifPath, code, &messages, QString());
    logmsg(messages, 2);
    sgmlNoDialogs = noDialogsBefore;

    const QString article = globalSgmlFormat((head + body + foot).simplified()).simplified();
    // The code is CIF text: the files it names stay in the CIF's folder.
    // Their names are the program's: a link found under one, in a folder
    // that somebody else filled, is replaced, never written through.
    const QString stem = QFileInfo(cifPath).path() + QLatin1Char('/') + textEscape::pathComponent(code);
    // With code "ab1234" and a CIF in /papers, the new article is /papers/ab1234.n.sgml; it is
    // compared with ab1234.o.sgml, and the report goes to ab1234.log in the same folder.
    const QString written = stem + QStringLiteral(".n.sgml");
    if (const QString error = fileWrite::whole(written, article.toUtf8(), fileWrite::Named::ByProgram);
        !error.isEmpty()) {
        logmsg(QStringLiteral("<p><font color=red>Unable to save ") + written.toHtmlEscaped() + QStringLiteral(": ") +
                   error.toHtmlEscaped() + QStringLiteral("</font></p>"),
               2);
        // The article of an earlier rebuild may still stand there: compared
        // in this one's place, it could answer "SAME" for a changed CIF.
        return QStringLiteral("ERROR: unable to save ") + written + QStringLiteral(": ") + error;
    }
    logmsg(QStringLiteral("Comparing old and new sgml files..."), 2);
    const QString report = sgmlFileCompare(stem + QStringLiteral(".o.sgml"), stem + QStringLiteral(".n.sgml"));
    logmsg(report, 2);
    const QString reportPath = stem + QStringLiteral(".log");
    // A report that cannot be saved is only logged, because the comparison itself is done and its
    // result still goes back to the caller.
    if (const QString error = fileWrite::whole(reportPath, report.toUtf8(), fileWrite::Named::ByProgram);
        !error.isEmpty())
        logmsg(QStringLiteral("<p><font color=red>Unable to save ") + reportPath.toHtmlEscaped() + QStringLiteral(": ") +
                   error.toHtmlEscaped() + QStringLiteral("</font></p>"),
               2);
    // A powder paper is compared like any other: its differences are real.
    return report.trimmed().isEmpty() ? QStringLiteral("SAME") : report;
}
