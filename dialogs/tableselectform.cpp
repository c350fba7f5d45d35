/*
 * Lets the user pick a table kind and a data block, checks that the two fit and reports the choice
 * by signal. The constructor calls setupUI first, then fills the block list, storing with each
 * name a 1 or 0 for whether the block holds a structure; okClicked reads that mark back. A choice
 * that fails a check brings a warning and leaves the dialog open, while a good one emits one of
 * the two launch signals and closes it.
 */
#include "dialogs/tableselectform.h"

#include "common/cifblock.h"
#include "dialogs/helpbutton.h"
#include "dialogs/tabletip.h"
#include "services/kestrowresources.h"
#include "services/prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// The kinds of table, in the order of their buttons, with the data name
// that stands for each.
const char *const kindNames[6][2] = {
    {QT_TRANSLATE_NOOP("tableSelectForm", "Bonds"), "_geom_bond_atom_site_label_1"},
    {QT_TRANSLATE_NOOP("tableSelectForm", "Contacts"), "_geom_contact_atom_site_label_1"},
    {QT_TRANSLATE_NOOP("tableSelectForm", "Angles"), "_geom_angle_atom_site_label_1"},
    {QT_TRANSLATE_NOOP("tableSelectForm", "Torsion angles"), "_geom_torsion_atom_site_label_1"},
    {QT_TRANSLATE_NOOP("tableSelectForm", "Hydrogen bonds"), "_geom_hbond_atom_site_label_d"},
    {QT_TRANSLATE_NOOP("tableSelectForm", "Custom"), "_geom_extra_table"},
};
// The last row of kindNames. okClicked ends its scan here, so a new kind goes in before it, and
// this index, the array sizes and the loop in setupUI change together.
const int customKind = 5;

} // namespace

tableSelectForm::tableSelectForm(QList<Cifblock> *blocks, QWidget *parent) : QDialog(parent)
{
    setupUI();
    blockBox->addItem(QString());
    QList<int> structures;
    for (const Cifblock &block : *blocks) {
        blockBox->addItem(block.name, block.structure ? 1 : 0);
        // The empty first entry shifts the indices by one: if only the second of three blocks has
        // a structure, 2 is stored. With two or more structures the empty entry stays current, and
        // the user has to choose.
        if (block.structure)
            structures.append(blockBox->count() - 1);
    }
    // A paper of one structure, or of one block, has nothing to choose.
    if (structures.size() == 1)
        blockBox->setCurrentIndex(structures.first());
    else if (blocks->size() == 1)
        blockBox->setCurrentIndex(1);
}

void tableSelectForm::setupUI()
{
    kestrowResources::init();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Choose the type of table<br /> you would like to edit"), this));
    auto *kindColumn = new QVBoxLayout();
    for (int kind = 0; kind < 6; ++kind) {
        kinds[kind] = new QRadioButton(tr(kindNames[kind][0]), this);
        kindColumn->addWidget(kinds[kind]);
    }
    // Hydrogen bonds. The buttons share one parent, so Qt keeps them exclusive, and with one
    // checked from the start there is always a choice.
    kinds[4]->setChecked(true);
    layout->addLayout(kindColumn);
    auto *blockRow = new QHBoxLayout();
    blockRow->addWidget(new QLabel(tr("Choose the data block"), this));
    blockBox = new QComboBox(this);
    blockBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    blockRow->addWidget(blockBox);
    layout->addLayout(blockRow);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    auto *ok = new QPushButton(tr("OK"), this);
    connect(ok, &QPushButton::clicked, this, &tableSelectForm::okClicked);
    buttons->addWidget(ok);
    auto *close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    QPushButton *help = makeHelpButton(this);
    connect(help, &QPushButton::clicked, this, &tableSelectForm::showHelp);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    setWindowTitle(tr("Kestrow - Table Wizard"));
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
}

void tableSelectForm::okClicked()
{
    int kind = 0;
    // The custom button is not tested: it is what remains when the first five are unchecked. With
    // Angles checked the scan stops at 2, whose data name is _geom_angle_atom_site_label_1.
    while (kind < customKind && !kinds[kind]->isChecked())
        ++kind;
    const QString block = blockBox->currentText();
    if (block.isEmpty())
        return prompter::instance()->warning(this, QStringLiteral("Kestrow"), tr("<p>Please select a data block</p>"));
    // Only the standard loops need the mark; a custom table can go into a block without a
    // structure.
    if (kind != customKind && blockBox->currentData().toInt() != 1)
        return prompter::instance()->warning(this, QStringLiteral("Kestrow"),
                                             QStringLiteral("<p>") + block.toHtmlEscaped() +
                                                 tr(" contains no atom site data</p>"));
    if (kind == customKind)
        emit launchExtraTableWizard(block);
    else
        emit launchTableWizard(QLatin1String(kindNames[kind][1]), block);
    close();
}

void tableSelectForm::showHelp()
{
    tableTip::show(tr("The custom table type allows any data to be entered. The other table types are standard CIF "
                      "loops. <b>Important</b>: if your structure involves hydrogen bonding, the standard CIF loop "
                      "should <b>always be used</b> to archive the data (even if it is not used in the printed "
                      "paper)"));
}

void tableSelectForm::closeEvent(QCloseEvent *event)
{
    // Accepts without calling QDialog::closeEvent, so closing does not pass through reject.
    event->accept();
}
