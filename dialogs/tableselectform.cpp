#include "dialogs/tableselectform.h"

#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QWhatsThis>

namespace
{

// The kinds in the order shown, each with the data name its editor opens
// on; the custom table has none.
const struct {
    const char *kind;
    const char *dataName;
} kinds[] = {{"Bonds", "_geom_bond_atom_site_label_1"},
             {"Contacts", "_geom_contact_atom_site_label_1"},
             {"Angles", "_geom_angle_atom_site_label_1"},
             {"Torsion angles", "_geom_torsion_atom_site_label_1"},
             {"Hydrogen bonds", "_geom_hbond_atom_site_label_d"},
             {"Custom", ""}};

} // namespace

tableSelectForm::tableSelectForm(QList<Cifblock> *blocks, QWidget *parent)
    : QDialog(parent), blockList(new QComboBox(this)), kindList(new QComboBox(this))
{
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Kestrow - add or edit a table"));
    blockList->addItem(QString(), 0);
    for (const Cifblock &block : *blocks)
        blockList->addItem(block.name, block.structure ? 1 : 0);
    for (const auto &entry : kinds)
        kindList->addItem(tr(entry.kind));
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Data block"), blockList);
    layout->addRow(tr("Table"), kindList);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &tableSelectForm::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addRow(buttons);
}

void tableSelectForm::okClicked()
{
    const QString block = blockList->currentText();
    if (block.isEmpty()) {
        QWhatsThis::showText(QCursor::pos(), tr("<p>Please select a data block</p>"));
        return;
    }
    const int kind = kindList->currentIndex();
    if (kind < 0)
        return;
    if (QLatin1String(kinds[kind].dataName).isEmpty()) {
        emit launchExtraTableWizard(block);
    } else if (blockList->currentData().toInt() == 1) {
        emit launchTableWizard(QLatin1String(kinds[kind].dataName), block);
    } else {
        QWhatsThis::showText(QCursor::pos(), QStringLiteral("<p>") + block.toHtmlEscaped() +
                                                 tr(" contains no atom site data</p>"));
        return;
    }
    close();
}
