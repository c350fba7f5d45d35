// The main window's side of the single-value input wizard, and the choice
// of input aid for one item. After an insertion the CIF cursor stands on the
// new value and the preprint shows it where it showed the old one.

#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/inputwizform.h"

#include <QTextFrame>

void cifedit::showInputWizFm(const CifDataItem &item)
{
    if (mmCifView || inputWizOpen)
        return;
    const dicDataItem definition = getDicData(item.dataname, QString());
    if (definition.foundName == QLatin1String("NOT FOUND") || definition.isList)
        return;
    CifDataItem withDefinition = item;
    withDefinition.dicData = definition;
    const QString name = item.dataname.toLower();
    if (name == QLatin1String("_symmetry_cell_setting") || name == QLatin1String("_space_group_crystal_system")) {
        QStringList cell;
        for (const char *parameter : {"_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha",
                                      "_cell_angle_beta", "_cell_angle_gamma"})
            cell << getCifData(item.blockName, QLatin1String(parameter), QString(), QString(), 1, 0, 1).value;
        const QString indicated =
            checkCellData(item.value, cell.at(0), cell.at(1), cell.at(2), cell.at(3), cell.at(4), cell.at(5));
        if (indicated != QLatin1String("OK"))
            withDefinition.note = QStringLiteral("Cell data indicate: ") + indicated + QLatin1Char('?');
    }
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
    // The crystallization categories are edited together, whichever of
    // their names was asked for.
    if (dataName.contains(QLatin1String("_exptl_crystal_grow")))
        return openXtlizeWizard(block);
    if (item.looped)
        return openLoopEditor(block, dataName, item);
    if (inputWizOpen)
        return;
    CifDataItem copy = item;
    openInputWizard(copy);
}

void cifedit::insertFromWizFm(const QString &dataName, const QString &block, const QString &value)
{
    // Every way out clears the flag: the wizard sends an empty value when
    // it closes, and the next request may then open a new one.
    inputWizOpen = false;
    if (value.isEmpty())
        return;
    // The wizard's value is written as the wizard wrote it.
    QTextCursor written;
    replaceCifItem(block, dataName, value, QStringLiteral("REMOVE"), &written);
    if (written.isNull())
        return;
    if (mmCifView) {
        textEdit->setTextCursor(written);
        updatePreprintM(1);
        return;
    }
    if (dataName.toLower() == QLatin1String("_publ_contact_author_email")) {
        // The frame shows the address as the journal prints it; the CIF
        // cursor stays where it was.
        bool converted = true;
        const QString html = contactEmailHtml(value, &converted);
        if (converted)
            writeToFrame(contactEmailFrame, html, 0);
        else
            logmsg(QStringLiteral("Syntax error in ") + dataName.toHtmlEscaped() + QStringLiteral(" - see log"), 1);
        return;
    }
    textEdit->setTextCursor(written);
    showWizardValue(block, dataName);
}

void cifedit::showWizardValue(const QString &block, const QString &dataName)
{
    const Cifblock *record = nullptr;
    for (const Cifblock &candidate : qAsConst(datablocks)) {
        if (candidate.altName == block && candidate.structure) {
            record = &candidate;
            break;
        }
    }
    if (!record)
        return; // only structure blocks have cells in the preprint
    const QString name = dataName.toLower();
    QTextFrame *frame = record->exptlFrame;
    if (modeCB) {
        frame = nullptr;
        for (QTextFrame *table : qAsConst(tableFrames)) {
            if (table->property("cifName").toString() == QLatin1String("_publ_exptl"))
                frame = table;
        }
    } else if (name.startsWith(QLatin1String("_computing_"))) {
        frame = computingFrame;
    } else if (name.startsWith(QLatin1String("_geom_extra_table_head")) ||
               name.startsWith(QLatin1String("_geom_table_head")) || name.startsWith(QLatin1String("_geom_table_foot"))) {
        frame = tablesFrame;
    }
    QString html = getCifData(block, dataName, QString(), QString(), 1, 0, 1).html;
    // The preprint's links name the block as it was read.
    if (record->name != block)
        html = findreplace(html, QStringLiteral("<A href=\"") + block + QLatin1Char(' '),
                           QStringLiteral("<A href=\"") + record->name + QLatin1Char(' '));
    bool converted = true;
    replaceInFrame(frame, record->name + QLatin1Char(' ') + dataName, cifToHtmStr(html, QString(), &converted));
}
