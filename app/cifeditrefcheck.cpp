// The reference check of the open CIF: the options asked for, the check
// started on the reference layer's checker, and its results taken back.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "dialogs/logform.h"
#include "dialogs/refoptfm.h"
#include "refs/trovrefs.h"

#include <QAction>
#include <QApplication>
#include <QRegExp>

QStringList cifedit::referenceCheckOptions(int code, bool styleE, bool styleEX)
{
    QStringList options;
    switch (code) {
    case 1:
        // Sort and look up: the checker's defaults, written as one empty option.
        options << QString();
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
    // The preprint shows the results of the check until it is rebuilt, so it
    // is read-only and none of its edits goes back into the CIF.
    disableTextEditV(true);
    updatesSuspended = true;
    followInCif = followInPreprint = false;
    modeFiveAction->setChecked(true);
    logWindow->show();
    logmsg(QStringLiteral("Parsing reference list..."), 2);
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    fullReferenceCheck(options);
}

void cifedit::refCheckResults(const QString report, const QString sgml, const QStringList references,
                              const QStringList queries, const QString options)
{
    // Least form of the results: the checked list becomes the paper's list
    // (the version toggle works on it), the checked list is shown in the
    // preprint with its toggle links, and the report goes to the log. The
    // rewrite of the CIF's list, the citation highlights and the offer to
    // cite the uncited references in the text are still to come.
    Q_UNUSED(references);
    Q_UNUSED(queries);
    Q_UNUSED(options);
    paperRefs = refChecker->kestrowReferences();
    if (paperRefs.isEmpty()) {
        logmsg(QStringLiteral("No reference list!"), 1);
        return;
    }

    // The differences of the online check come as del and ins tags, which the
    // preview conversion would escape: a backslash before one is doubled so
    // that it stays a backslash, and the tags are put back afterwards.
    QString list = sgml;
    list.replace(QRegExp(QStringLiteral("\\\\(<del\\s+style=)")), QStringLiteral("\\\\\\1"));
    list.replace(QRegExp(QStringLiteral("\\\\(<ins\\s+style=)")), QStringLiteral("\\\\\\1"));
    bool tagsOk = true;
    list = cifToHtmStr(list, QStringLiteral("progformat nounitformat"), &tagsOk);
    for (const char *tag : {"del ", "/del", "ins ", "/ins"})
        list.replace(QLatin1String("&lt;") + QLatin1String(tag), QLatin1Char('<') + QLatin1String(tag));
    QCoreApplication::processEvents();
    writeToFrame(referencesFrame, list, 0);
    QCoreApplication::processEvents();

    logWindow->setMessage(QString());
    logmsg(QStringLiteral("<br><br><p><b>Reference checking</b></p>"), 2);
    logmsg(QStringLiteral("<br><br><p>The preprint has been set as 'read only'</p>"), 2);
    logmsg(QString(87, QLatin1Char('-')), 2);
    logmsg(report, 3);
    logWindow->show();
}
