// The main window's side of the single-value input wizard and of the
// dictionary browsers that show a data name. Least form: the cell check of
// the crystal-system items, the crystallization wizard and the loop editor
// of macromolecular CIFs, and the refresh of the preview after an insertion
// come with the parts of the window they belong to.

#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/dicform.h"
#include "dialogs/inputwizform.h"

void cifedit::showInputWizFm(const CifDataItem &item)
{
    if (mmCifView || inputWizOpen)
        return;
    const dicDataItem definition = getDicData(item.dataname, QString());
    if (definition.foundName == QLatin1String("NOT FOUND") || definition.isList)
        return;
    CifDataItem withDefinition = item;
    withDefinition.dicData = definition;
    openInputWizard(withDefinition);
}

void cifedit::openInputWizard(CifDataItem &item)
{
    auto *wizard = new inputWizForm(this, item, userDir, appDir);
    connect(wizard, &inputWizForm::lookupDic, this, &cifedit::lookupDatanameA);
    connect(wizard, &inputWizForm::inputWizFinished, this, &cifedit::insertFromWizFm);
    inputWizOpen = true;
    inputWizWindow = wizard;
    wizard->show();
}

void cifedit::requestItemInput(const QString &block, const QString &dataName)
{
    const CifDataItem item = getCifData(block, dataName, QString(), QString(), 1, 0, 1);
    if (!mmCifView)
        return showInputWizFm(item);
    if (dataName.contains(QLatin1String("_exptl_crystal_grow")) || item.looped) {
        notBuiltYet(tr("Macromolecular entry forms"));
        return;
    }
    if (inputWizOpen)
        return;
    CifDataItem copy = item;
    openInputWizard(copy);
}

void cifedit::insertFromWizFm(const QString &dataName, const QString &block, const QString &value)
{
    if (!value.isEmpty()) {
        // The wizard's value is written as the wizard wrote it.
        QTextCursor written;
        replaceCifItem(block, dataName, value, QStringLiteral("REMOVE"), &written);
        if (!written.isNull() && mmCifView)
            textEdit->setTextCursor(written);
    }
    inputWizOpen = false;
}

void cifedit::lookupDatanameA(const QString &dataName)
{
    if (dicForms.isEmpty())
        dicForms.append(new dicForm(this, appDir + QStringLiteral("dic/cif_core.dic")));
    const QString name = dataName.trimmed();
    bool shown = false;
    if (!name.isEmpty()) {
        for (dicForm *browser : qAsConst(dicForms)) {
            if (browser && browser->displayDicItem(name).toUpper() != QLatin1String("NOT FOUND")) {
                browser->setVisible(true);
                shown = true;
            }
        }
    }
    if (!shown && dicForms.first())
        dicForms.first()->setVisible(true);
}
