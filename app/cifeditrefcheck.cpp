// The reference check of the open CIF: the options asked for and the check
// started on the reference layer's checker, the preprint meanwhile showing
// the check's view (read-only, nothing written back into the CIF) until it
// is built anew or a CIF is loaded.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "dialogs/logform.h"
#include "dialogs/refoptfm.h"
#include "refs/trovrefs.h"
#include "services/windowwork.h"

#include <QAction>
#include <QApplication>

QStringList cifedit::referenceCheckOptions(int code, bool styleE, bool styleEX)
{
    QStringList options;
    switch (code) {
    case 1:
        // Sort and look up: the checker's defaults.
        break;
    case 2:
        options << QStringLiteral("-nolookup");
        break;
    case 3:
        options << QStringLiteral("-nosort");
        break;
    case 4:
        options << QStringLiteral("-nolookup") << QStringLiteral("-nosort");
        break;
    case 11:
    case 12:
        options << QStringLiteral("-pubmed") << QStringLiteral("-crossref");
        break;
    case 13:
    case 14:
        options << QStringLiteral("-nosort") << QStringLiteral("-pubmed") << QStringLiteral("-crossref");
        break;
    default:
        break;
    }
    if (styleE)
        options << QStringLiteral("-cife");
    else if (styleEX)
        options << QStringLiteral("-cifx");
    return options;
}

void cifedit::checkRefsAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Tool to parse references and check that all references have been cited"));
    // The checker reads a small-molecule paper's texts: an mmCIF or the
    // comparison table of several structures has none for it.
    if (comparisonTableView || mmCifView)
        return;
    logWindow->delMessages();
    checkReferences();
}

void cifedit::checkReferences()
{
    RefOptFm dialog(nullptr);
    const int code = prompter::instance()->exec(&dialog);
    if (code <= 0)
        return;
    const QStringList options = referenceCheckOptions(code, modeE, modeEX);

    if (navigationMode == 6)
        restoreDefaultMode();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (citationTagsShown)
        removeBbrTags();
    citationTagsShown = true;
    refCheckActive = true;
    referenceCheckRunning = true;
    // The preprint shows the results of the check until it is rebuilt, so it
    // is read-only and none of its edits goes back into the CIF.
    disableTextEditV(true);
    updatesSuspended = true;
    followInCif = followInPreprint = false;
    modeFiveAction->setChecked(true);
    logWindow->show();
    logmsg(QStringLiteral("Parsing reference list..."), 2);
    windowWork::letEventsRun();
    QApplication::restoreOverrideCursor();
    fullReferenceCheck(options);
}

void cifedit::referenceCheckFinished()
{
    if (!referenceCheckRunning)
        return;
    referenceCheckRunning = false;
    // A load or a build since the check began has ended its view already.
    if (!refCheckActive || cifClosed || currentFile.isEmpty())
        return;
    // The preprint keeps what the check wrote into it, its citations in
    // their colours, read-only until the author builds it anew or loads a
    // CIF.
    logmsg(tr("The reference check has ended: the preprint shows its findings, read-only; build the preprint anew "
              "(choose a journal style or Synchronize navigation) to edit it again"),
           1);
}

bool cifedit::refusedForReferenceCheck()
{
    if (!refCheckActive)
        return false;
    logmsg(referenceCheckRunning
               ? tr("The reference check is still running: this command can act once it has ended")
               : tr("The preprint shows the reference check: build the preprint anew (choose a journal style or "
                    "Synchronize navigation) to use this command"),
           1);
    return true;
}
