// The paper's commands whose subsystems are still to come (wizards, the
// molecular viewer, the online validation): each explains itself when no
// CIF is open and otherwise says that it is not available yet. The syntax
// and dictionary checks and the standard references are built. The
// subsystems replace these bodies in place.
#include "app/cifedit.h"

#include "services/cifeditsettings.h"
#include "app/httpinfo.h"
#include "dialogs/ciftextedit.h"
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

void cifedit::standardRefsAction_activated()
{
    // A few characters selected in the CIF are taken as search words.
    const QString selected =
        textEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (selected.size() > 2) {
        refDialog->searchRefs(selected);
        refDialog->setSearchText(selected);
    }
    refDialog->setVisible(true);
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

void cifedit::runHttpJmol(const int &mode, const QString &figure)
{
    if (!currentFile.isEmpty())
        notBuiltYet(mode == 1 ? tr("Molecular viewer on %1").arg(figure.toHtmlEscaped())
                               : tr("Molecular viewer figures"));
}

void cifedit::getFundingData()
{
    // Least form until the funding page is built: the preprint's funding
    // section says so instead of opening it.
    if (!currentFile.isEmpty())
        notBuiltYet(tr("Funding information"));
}
