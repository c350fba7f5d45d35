// The article-markup production run: the paper is checked, its article
// markup built and saved, the CIF saved, the supplementary PostScript made
// when asked, and the production workflow's post-processing run on the
// result.
#include "app/cifedit.h"

#include "common/procthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

void cifedit::createArticleActions()
{
    ciftosgmlActionSup = new QAction(tr("CIF to SGML"), this);
    ciftosgmlActionSup->setWhatsThis(tr("Generate SGML + SUP PostScript"));
    connect(ciftosgmlActionSup, &QAction::triggered, this, &cifedit::ciftosgmlActionSup_activated);
    ciftosgmlAction = new QAction(tr("CIF to SGML (excl. SUP)"), this);
    ciftosgmlAction->setWhatsThis(tr("Generate SGML"));
    connect(ciftosgmlAction, &QAction::triggered, this, &cifedit::ciftosgmlAction_activated);
    ciftosgmlActionOldE = new QAction(tr("CIF to SGML (Previous version)"), this);
    ciftosgmlActionOldE->setWhatsThis(tr("Generate SGML"));
    connect(ciftosgmlActionOldE, &QAction::triggered, this, &cifedit::ciftosgmlActionOldE_activated);
}

void cifedit::ciftosgmlActionSup_activated()
{
    // Cleared before anything else, so that no earlier run can leave the
    // previous layout on.
    sgmlOldE = false;
    if (currentFile.isEmpty())
        return explain(tr("Generate SGML + SUP PostScript"));
    makeZunaSgml(1);
}

void cifedit::ciftosgmlAction_activated()
{
    sgmlOldE = false;
    if (currentFile.isEmpty())
        return explain(tr("Generate SGML"));
    makeZunaSgml(0);
}

void cifedit::ciftosgmlActionOldE_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Generate SGML"));
    sgmlOldE = true;
    makeZunaSgml(0);
    sgmlOldE = false;
}

void cifedit::makeZunaSgml(const int &supplementaryMode)
{
    if (mmCifView)
        return;
    auto refreshCopy = [this]() {
        closeAllForms();
        // A copy that cannot be written leaves the run going: the CIF itself
        // is saved later.
        writeCheckCopy();
    };
    if (comparisonTableView || modeCB) {
        refreshCopy();
        getZunaSgml(QStringLiteral("B"), currentFile);
        return;
    }

    checkCountry();
    const QString letter = productionJournalLetter(QStringLiteral("cebx"));
    if (letter.isEmpty())
        return;
    if (textEdit->document()->find(QStringLiteral("\\\\bbr")).isNull())
        prompter::instance()->warning(this, tr("Kestrow"), tr("Warning: there are no \\\\bbr tags in the CIF"));
    const QString problems = meltingPointProblems();
    if (!problems.isEmpty()) {
        prompter::instance()->warning(this, tr("Kestrow"), problems);
        return;
    }

    refreshCopy();
    const QString basePath = currentFile.left(currentFile.size() - 4);
    logWindow->setMessage(QString());
    logWindow->raise();
    logWindow->setVisible(true);

    if (letter == QLatin1String("x")) {
        const QString numbered = basePath + QLatin1String("scheme1-3D1.tif");
        const QString single = basePath + QLatin1String("scheme-3D1.tif");
        if (!QFileInfo(numbered).isFile() && !QFileInfo(single).isFile()) {
            logmsg(QStringLiteral("<p>Creating 3D schemes...</p>"), 2);
            double scale = -1;
            if (!schemeList.isEmpty() && !schemeList.first().frames.isEmpty())
                scale = schemeList.first().frames.first().scale;
            logmsg(QString::number(scale, 'g', 6), 1);
            printDefaultJmolFigs(&schemeList, basePath, scale);
        } else {
            if (QFileInfo(numbered).isFile())
                logmsg(QLatin1String("<p><img width=\"620\"  src=\"") + numbered + QLatin1String("\"></p>"), 2);
            else
                logmsg(QLatin1String("<p><img width=\"620\" src=\"") + single + QLatin1String("\"></p>"), 2);
            logmsg(QStringLiteral("3D scheme already created"), 2);
        }
    }

    // The builder reports its own problems, a failed check included, and
    // says "OK" only for an article it wrote and that passed: anything else
    // leaves the CIF unsaved and the workflow untouched.
    if (getZunaSgml(letter, currentFile) != QLatin1String("OK"))
        return;

    const QString kept = fileText(textEdit->document());
    const bool saved = save();
    if (supplementaryMode > 0)
        makeZunaSup(letter, supplementaryMode);
    // The pane shows the citation tags again; the next save strips them.
    if (fileText(textEdit->document()) != kept)
        textEdit->setPlainText(kept);
    citationTagsShown = true;
    // A CIF that could not be written keeps its edits marked as unsaved, so
    // that closing the window still offers to save them.
    textEdit->document()->setModified(!saved);
    documentWasModified();
    if (!saved)
        logmsg(QStringLiteral("<p style=\"color:red;\">The CIF was not saved</p>"), 2);

    QString script = cifeditSettings::sgmldonescript();
    if (script.isEmpty())
        script = appDir + QLatin1String("sgmlDone.sh");
    const QStringList arguments{basePath, letter};
    logmsg(QLatin1String("Running ") + script + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')), 2);
    // The script is left to finish on its own; its runner goes once it has.
    auto *runner = new procThread(nullptr);
    runner->startrun(script, arguments, QDir::toNativeSeparators(appDir), QString());
    QString output = runner->getOutput().trimmed();
    for (int poll = 1; poll < 6000 && output == QLatin1String(procThread::stillRunning); ++poll) {
        windowWork::letEventsRun();
        logmsg(QStringLiteral("waiting for sgml post-processing...\n"), 2);
        output = runner->getOutput().trimmed();
    }
    connect(runner, &QThread::finished, runner, &QObject::deleteLater);
    if (runner->isFinished())
        runner->deleteLater();
    logmsg(output, 2);
}
