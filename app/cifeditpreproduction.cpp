// Pre-production checks of a C or E paper and the conversion of the CIF to
// article markup by the production workflow's own script.
#include "app/cifedit.h"

#include "common/procthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QIcon>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// Each of the two actions passes its journal code to checkForProduction, which tests the
// production data against the patterns from rulesFor and adds the melting point findings. Problems
// are gathered into one text and shown together, and a non-empty text ends the work there.
// Otherwise runPyCifToSgm asks for an output name, starts the python script and polls it until a
// report arrives or the polls run out. The CIF is saved afterwards.
const char hyphenLine[] = "--------------------------------------------------------------------------";

// What the production data of a paper must look like for one journal.
struct JournalRules {
    // These are QRegExp patterns tried with indexIn, so a match anywhere in the value counts
    // unless the pattern has its own anchors. C123456 fits the C form.
    const char *productionNumber;
    const char *categories;
    // An E paper may still carry the category of its old section letter.
    const char *renamedCategories;
};

// A code other than ex gets the C rules, where the null last field switches off the category
// rewrite.
JournalRules rulesFor(const QString &journalCode)
{
    if (journalCode == QLatin1String("ex"))
        return {"[Ee][0-9][0-9][0-9][0-9][0-9][0-9]",
                "^([Qq][OoMmIi]|[Gg][OoMmIi]|[Hh][OoMmIi]|[Aa][Dd]|[Ss][Cc])$", "^([Ee][OoMmIi])$"};
    return {"[Cc][0-9][0-9][0-9][0-9][0-9][0-9]", "^([CcFf][OoMmIi]|[Aa][Dd]|[Ss][Cc])$", nullptr};
}

} // namespace

void cifedit::createPreproductionActions()
{
    ciftosgmlActionC = new QAction(tr("CIF to SGML (Zuna C)"), this);
    connect(ciftosgmlActionC, &QAction::triggered, this, &cifedit::ciftosgmlActionC_activated);
    ciftosgmlActionE = new QAction(tr("CIF to SGML (Zuna E)"), this);
    connect(ciftosgmlActionE, &QAction::triggered, this, &cifedit::ciftosgmlActionE_activated);
}

void cifedit::ciftosgmlActionC_activated()
{
    checkForProduction(QStringLiteral("c"));
}

void cifedit::ciftosgmlActionE_activated()
{
    checkForProduction(QStringLiteral("ex"));
}

// Gives one line for each block that fails, or an empty string, which the caller can append
// without a test.
QString cifedit::meltingPointProblems()
{
    QString problems;
    for (const Cifblock &block : qAsConst(datablocks)) {
        QString melting;
        QString temperature;
        if (!meltingPointOK(block.name, &melting, &temperature))
            problems += QLatin1String("Melting point (") + melting +
                        QLatin1String(") is less than diffraction temperature (") + temperature +
                        QLatin1String(") in block ") + block.name + QLatin1String("!\n");
    }
    return problems;
}

void cifedit::checkForProduction(const QString &journalCode)
{
    if (mmCifView)
        return;
    checkCountry();
    // The literal stands for two backslashes followed by bbr, searched as plain text. A CIF
    // without it brings a warning, but the checks go on.
    if (textEdit->document()->find(QStringLiteral("\\\\bbr")).isNull())
        prompter::instance()->warning(this, tr("Kestrow"), tr("Warning: there are no \\\\bbr tags in the CIF"));

    const JournalRules rules = rulesFor(journalCode);
    const QString dateForm = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    struct Item {
        const char *dataName;
        QString form;
        const char *message;
    };
    const Item items[] = {
        {"_journal_techeditor_code", QLatin1String(rules.productionNumber),
         "Production number (_journal_techeditor_code = "},
        {"_journal_paper_category", QLatin1String(rules.categories), "Paper category (_journal_paper_category = "},
        {"_journal_date_recd_electronic", dateForm, "Received date (_journal_date_recd_electronic =  = "},
        {"_journal_date_accepted", dateForm, "Accepted date (_journal_date_accepted = "},
    };
    QString problems;
    for (const Item &item : items) {
        QTextCursor cursor;
        const QString dataName = QLatin1String(item.dataName);
        const QString value = getDatavalue(QStringLiteral("BRELK"), dataName, 1, &cursor, 1).value;
        if (QRegExp(item.form).indexIn(value) >= 0)
            continue;
        // The first letter is swapped for Q and the rest kept, so EO becomes QO and em becomes Qm.
        // Both fit the Q alternative of the ex categories, so the new value needs no second test.
        // The rewrite stays in the CIF text even if another item then stops the conversion.
        if (rules.renamedCategories && dataName == QLatin1String("_journal_paper_category") &&
            QRegExp(QLatin1String(rules.renamedCategories)).indexIn(value) >= 0) {
            QTextCursor written;
            replaceCifItem(QStringLiteral("BRELK"), dataName, QLatin1Char('Q') + value.mid(1), QString(), &written);
            continue;
        }
        problems += QLatin1String(item.message) + value + QLatin1String(") in error.\n");
    }
    problems += meltingPointProblems();
    if (!problems.isEmpty()) {
        prompter::instance()->warning(this, tr("Kestrow"), problems);
        return;
    }
    runPyCifToSgm(journalCode);
    // runPyCifToSgm reports no result, so this is reached after a cancelled file dialog or a
    // timeout as well.
    save();
}

void cifedit::runPyCifToSgm(const QString &journalCode)
{
    logWindow->setMessage(QString());
    QString notes;
    const int access = checkCopyright(journalCode, currentFile, &notes);
    if (!notes.isEmpty())
        prompter::instance()->warning(this, QStringLiteral("Kestrow"), notes);
    logmsg(QStringLiteral("Please wait while the sgml is generated..."), 1);
    // The script reads the CIF as the pane shows it; a copy that cannot be
    // written leaves the script the one on disk.
    writeCheckCopy();
    // Cutting three characters leaves the dot in place: paper.cif gives paper.sgml. This counts on
    // an extension of three letters.
    const QString proposed = currentFile.left(currentFile.size() - 3) + QLatin1String("sgml");
    closeAllForms();
    QString output =
        prompter::instance()->saveFileName(this, tr("Save sgml"), proposed, tr("sgml files (*.sgml)"));
    if (output.isEmpty())
        return;
    if (!output.endsWith(QLatin1String(".sgml")))
        output += QLatin1String(".sgml");

    // A script named in the settings goes before the program's own. appDir is joined without a
    // separator, so it must end in one.
    QString script = cifeditSettings::cif2sgmscript();
    if (script.isEmpty())
        script = appDir + QLatin1String("py/cif2sgm.py");
    cif2sgmRunner = new procThread(this);
    cif2sgmRunner->startrun(QStringLiteral("python"),
                            {script, appDir + QLatin1String("py/"), currentFile + QLatin1String(".tmp"), output,
                             journalCode, QString::number(access)},
                            QDir::toNativeSeparators(appDir), QString());
    // Override pointers form a stack, so each way out from here on must restore exactly once. The
    // branch for red messages restores and sets another, which keeps the count at one for the last
    // restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString report = QLatin1String(procThread::stillRunning);
    // getOutput gives the stillRunning marker until there is a report. If the marker is still
    // there after the loop, the polls have run out and the process is stopped.
    for (int poll = 0; poll < cif2sgmPolls && report == QLatin1String(procThread::stillRunning); ++poll) {
        report = cif2sgmRunner->getOutput().trimmed();
        if (report == QLatin1String(procThread::stillRunning)) {
            logmsg(QStringLiteral("..."), 1);
            windowWork::letEventsRun();
        }
    }
    if (report == QLatin1String(procThread::stillRunning)) {
        cif2sgmRunner->stoprun();
        logmsg(QStringLiteral("CIF to SGM error: python process timed out"), 1);
        QApplication::restoreOverrideCursor();
        return;
    }
    // The first 15 characters are compared with the whole marker, so text after it is ignored only
    // if the marker is itself 15 characters long. Change the two together.
    if (report.left(15) == QLatin1String(procThread::failedToStart)) {
        logmsg(QStringLiteral("python failed to start"), 1);
        QApplication::restoreOverrideCursor();
        logmsg(QLatin1String(hyphenLine), 2);
        return;
    }
    if (report.isEmpty()) {
        logmsg(QStringLiteral("There seems to be a problem with python"), 1);
        QApplication::restoreOverrideCursor();
        return;
    }
    // The test looks for the script's own red markup in its report, not into the sgml file. The
    // report is logged in either case.
    if (report.contains(QLatin1String("color=red"))) {
        // The program's own picture as the pointer while the warning is up.
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(QCursor(windowIcon().pixmap(32, 32)));
        prompter::instance()->warning(this, tr("Kestrow"),
                                      tr("Sgml may not be compliant - see <font color=red>red</font> messages in log!"));
    }
    // The script's report is its own HTML, lines marked in red included.
    logmsg(QLatin1String("<p>") + report.replace(QLatin1Char('\n'), QLatin1String("</p><p>")) + QLatin1String("</p>"),
           2);
    QApplication::restoreOverrideCursor();
}
