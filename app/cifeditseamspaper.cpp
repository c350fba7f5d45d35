// The paper's commands whose subsystems are still to come (wizards, tables,
// figures, spelling, the reference check, the online validation): each
// explains itself when no CIF is open and otherwise says that it is not
// available yet. The syntax and dictionary checks are built. The subsystems replace these
// bodies in place.
#include "app/cifedit.h"

#include "app/cifeditsettings.h"
#include "app/httpinfo.h"
#include "dialogs/logform.h"
#include "dialogs/refform.h"

#include <QCoreApplication>

void cifedit::checkCif()
{
    if (currentFile.isEmpty())
        return explain(tr("Check CIF syntax and dictionary compliance"));
    if (navigationMode == 6)
        updateAllTrov();
    logWindow->setMessage(QString());
    logWindow->show();
    QCoreApplication::processEvents();
    // The checker reads the autosave copy: one that could not be written
    // would be an older text of the CIF, or none.
    bool clean = true;
    if (!autoSave())
        logmsg(QStringLiteral("LEXVET could not check this CIF: its autosave copy could not be written"), 1);
    else
        runLexvet(currentFile + QLatin1String(".tmp"), 5, &clean);
    QCoreApplication::processEvents();
    validationAddress = cifeditSettings::validationsite();
    parseCif();
}

void cifedit::spellCheckHtm()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Spellcheck Preprint"));
}

void cifedit::checkRefsAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Tool to parse references and check that all references have been cited"));
    notBuiltYet(tr("Check citations"));
}

void cifedit::standardRefsAction_activated()
{
    refDialog->show();
}

void cifedit::lookupRefAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Lookup reference online (place cursor in reference in the CIF window and press CTRL+R)"));
    notBuiltYet(tr("Check current reference online"));
}

void cifedit::onlineAuditrixAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Submit the open CIF for online checking"));
    autoSave();
    notBuiltYet(tr("Online Auditrix"));
    if (checkVersion == 1) {
        versionNotice = new HttpInfo(QString(), nullptr);
        connect(versionNotice, &HttpInfo::showMe, this, &cifedit::versionAlert);
        connect(versionNotice, &HttpInfo::setcheckversion, this, &cifedit::setCheckVersion);
    }
}

void cifedit::refCheckResults(const QString report, const QString sgml, const QStringList references,
                              const QStringList queries, const QString options)
{
    Q_UNUSED(report);
    Q_UNUSED(sgml);
    Q_UNUSED(references);
    Q_UNUSED(queries);
    Q_UNUSED(options);
}

void cifedit::trovwizAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Forms to assist in writing a paper in the style of <i>Zuna Cryst. Sect. E</i>"));
    notBuiltYet(tr("Kestrow paper creation wizard"));
}

void cifedit::editAuthorsAction_activated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Edit authors"));
}

void cifedit::saveAuthorsAction_activated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Save authors in database"));
}

void cifedit::loopeditAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table (loop) editor"));
    notBuiltYet(tr("Table wizard"));
}

void cifedit::tableWizAction_Activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table editor"));
    notBuiltYet(tr("Table wizard"));
}

void cifedit::getFundingData()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Funding"));
}

void cifedit::runHttpJmol(const int &mode, const QString &figure)
{
    if (!currentFile.isEmpty())
        notBuiltYet(mode == 1 ? tr("Molecular viewer on %1").arg(figure.toHtmlEscaped()) : tr("Molecular viewer"));
}

void cifedit::tableWizSelectAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Table editor"));
    notBuiltYet(tr("Table wizard"));
}

void cifedit::addFigActionActivated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Add image"));
}

void cifedit::delFigActionActivated()
{
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Remove image"));
}

void cifedit::resizeFigActionActivated(QAction *entry)
{
    Q_UNUSED(entry);
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Scale image"));
}
