/*
 * Lets the user edit how crystals were grown, held in three CIF loops: growth, solutions and
 * solution components. The constructor builds the widgets, fills them from the loops and only then
 * connects the signals. Choosing a crystal or clicking a solution loads the data that belong to
 * it. The previews and OK both go through writeCifData, which checks the entries and brings the
 * loops up to date; OK then sends the loops out in one signal, while Cancel closes without one.
 */
#include "dialogs/xtlizefm.h"

#include "dialogs/ciftabledelegatex.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/helpbutton.h"
#include "dialogs/tabletip.h"
#include "services/kestrowresources.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

// The returned layout has no parent, so the caller must add it to another layout, which then owns
// it; the same holds for row().
QVBoxLayout *column(const QString &label, QWidget *field, QWidget *parent)
{
    auto *layout = new QVBoxLayout();
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label, parent));
    layout->addWidget(field);
    return layout;
}

QHBoxLayout *row()
{
    auto *layout = new QHBoxLayout();
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QComboBox *editableBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    return box;
}

// A grid pane of the splitter: a title line with its help button over the grid.
QWidget *gridPane(const QString &title, QPushButton *help, cifTableWidget *grid)
{
    // Made without a parent; the splitter takes the pane over when it is added.
    auto *pane = new QWidget();
    auto *layout = new QVBoxLayout(pane);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *titleLine = row();
    titleLine->addWidget(new QLabel(title, pane));
    titleLine->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    help->setParent(pane);
    titleLine->addWidget(help);
    layout->addLayout(titleLine);
    // Reparents the grid to the pane, so from here on it is deleted with the dialog's widget tree.
    layout->addWidget(grid);
    return pane;
}

} // namespace

xtlizeFm::xtlizeFm(const CifLoop &xtlLoop, const CifLoop &solLoop, const CifLoop &compLoop,
                   QList<dicDataItem> &dictionaryItems, QWidget *parent)
    : QDialog(parent), cifFromHtm(parent), xtlLoop(xtlLoop), solLoop(solLoop), compLoop(compLoop),
      compTable(new cifTableWidget(dictionaryItems, nullptr, nullptr)),
      solTable(new cifTableWidget(dictionaryItems, nullptr, nullptr))
{
    // Must run first: it creates idBox and the other fields that the lines below fill.
    setupui();
    setWindowTitle(tr("Kestrow crystallization data wizard"));
    checker = new cifTableDelegateX(this, dictionaryItems, nullptr);
    setWindowFlags(Qt::Tool);
    // close() also deletes the dialog, so it must be created with new and its pointer not used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The parameters hide the members of the same name; this-> reaches the dialog's own loops.
    idBox->addItems(this->xtlLoop.getUniqueValues(QStringLiteral("_exptl_crystal_grow.crystal_id")));
    currentXtlId.clear();
    fillGrid(solTable, this->solLoop);
    fillGrid(compTable, this->compLoop);
    // textActivated is emitted only for a choice by the user, so the first crystal has to be
    // loaded explicitly. With no crystals itemText(0) is an empty string.
    loadXtlData(idBox->itemText(0));
    // Labels go by column number, and the empty ones hold the places of the key columns hidden
    // below. A changed column order has to be followed in both lists and in the hiding calls.
    solTable->setHorizontalHeaderLabels({QString(), tr("Solution Id"), tr("Volume"), tr("Vol. unit"), tr("pH")});
    compTable->setHorizontalHeaderLabels({QString(), QString(), tr("Component name"), tr("Concentration"),
                                          tr("Conc. range"), tr("Conc. unit"), tr("Component Id")});
    // The keys are filled in by the wizard, never typed.
    solTable->setColumnHidden(0, true);
    compTable->setColumnHidden(0, true);
    compTable->setColumnHidden(1, true);
    connectStuff();
}

void xtlizeFm::setupui()
{
    // Stays ahead of the icon, whose ":/" path is looked up in the compiled-in resources.
    kestrowResources::init();
    setObjectName(QStringLiteral("xtlizeForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);

    QHBoxLayout *crystalRow = row();
    crystalRow->addWidget(new QLabel(tr("Crystal Id"), this));
    idBox = new QComboBox(this);
    crystalRow->addWidget(idBox);
    newXtlButton = new QPushButton(tr("Add new crystal"), this);
    crystalRow->addWidget(newXtlButton);
    crystalRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    helpA = makeHelpButton(this);
    crystalRow->addWidget(helpA);
    layout->addLayout(crystalRow);

    QHBoxLayout *growthRow = row();
    dicButton = makeHelpButton(this);
    dicButton->setIcon(QIcon(QStringLiteral(":/images/cifdic.png")));
    growthRow->addWidget(dicButton);
    methodBox = editableBox(this);
    growthRow->addLayout(column(tr("Crystallization method"), methodBox, this));
    tempEdit = new QLineEdit(this);
    growthRow->addLayout(column(tr("Temperature (K)"), tempEdit, this));
    tempDetailsBox = editableBox(this);
    growthRow->addLayout(column(tr("Temperature-control details"), tempDetailsBox, this));
    layout->addLayout(growthRow);

    layout->addWidget(new QLabel(tr("Crystallization solutions"), this));
    for (cifTableWidget *grid : {solTable, compTable}) {
        grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->setAcceptDrops(true);
        // Editing takes a double click, which leaves the single click in the solutions grid free
        // to load that solution's components.
        grid->setEditTriggers(QAbstractItemView::DoubleClicked);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    auto *splitter = new QSplitter(Qt::Vertical, this);
    helpB = makeHelpButton(this);
    helpC = makeHelpButton(this);
    splitter->addWidget(gridPane(tr("Solutions"), helpB, solTable));
    splitter->addWidget(gridPane(tr("Solution components"), helpC, compTable));
    layout->addWidget(splitter);

    QHBoxLayout *buttonRow = row();
    buttonRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    okButton = new QPushButton(tr("OK"), this);
    buttonRow->addWidget(okButton);
    cancelButton = new QPushButton(tr("Cancel"), this);
    buttonRow->addWidget(cancelButton);
    layout->addLayout(buttonRow);
    resize(600, 500);
}

// Called last in the constructor, so that filling the grids there cannot set off the edit slots.
// The grids share the dictionary slot, which passes the data name on, but each has its own slot
// for a finished cell.
void xtlizeFm::connectStuff()
{
    connect(idBox, &QComboBox::textActivated, this, &xtlizeFm::loadXtlData);
    connect(solTable, &cifTableWidget::ciftableItemClicked, this, &xtlizeFm::loadComponentData);
    connect(solTable, &cifTableWidget::ciftableDictionaryRequest, this, &xtlizeFm::dictionaryRequest);
    connect(compTable, &cifTableWidget::ciftableDictionaryRequest, this, &xtlizeFm::dictionaryRequest);
    connect(solTable, &cifTableWidget::finishedEditingCell, this, &xtlizeFm::solItemEdited);
    connect(compTable, &cifTableWidget::finishedEditingCell, this, &xtlizeFm::compItemEdited);
    connect(helpA, &QPushButton::clicked, this, &xtlizeFm::helpAclicked);
    connect(helpB, &QPushButton::clicked, this, &xtlizeFm::helpBclicked);
    connect(helpC, &QPushButton::clicked, this, &xtlizeFm::helpCclicked);
    connect(dicButton, &QPushButton::clicked, this, &xtlizeFm::dicBclicked);
    connect(newXtlButton, &QPushButton::clicked, this, &xtlizeFm::newXtlClicked);
    connect(okButton, &QPushButton::clicked, this, &xtlizeFm::okClicked);
    // No check and no signal on this path: whatever a preview wrote into the loops goes with the
    // dialog.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

void xtlizeFm::dictionaryRequest(const QString &name)
{
    emit lookupDicitem(name);
}

void xtlizeFm::dicBclicked()
{
    emit lookupDicitem(QStringLiteral("_exptl_crystal_grow.method"));
}

void xtlizeFm::newXtlClicked()
{
    tableTip::show(tr("<p>This button will take you to a crystal data 'wizard' where the _exptl_crystal.id's can be "
                      "edited along with other items in the _exptl_crystal. category</p>") +
                   tr("<p>The idea is to allow key id's to be edited in only one place, any changes being applied "
                      "throughout the CIF where necessary (the relationships should be apparent from the "
                      "dictionary), thus ensuring that the structure is not corrupted.</p>"));
}

// loop refers to one of the dialog's own loops, and writeCifData updates these before printLoop()
// runs, so the preview shows the entries just made. Passed by value, it would show the state
// before the call.
void xtlizeFm::showPreview(const QString &firstParagraph, const CifLoop &loop, const QString &category)
{
    bool ok = false;
    const QString messages = writeCifData(&ok);
    if (!ok)
        return tableTip::show(messages);
    // The tip text is HTML, so the loop is escaped: a CIF value such as "<0.5" could otherwise be
    // read as markup. The pre element keeps the loop's line breaks.
    tableTip::show(QStringLiteral("<p>") + firstParagraph + QStringLiteral("</p><p>") + tr("Preview of entire ") +
                   category + tr(" loop:") + QStringLiteral("</p><pre>") + loop.printLoop().toHtmlEscaped() +
                   QStringLiteral("</pre>"));
}

// The previews run the checks first, so they show the loops as the grids
// stand; the loops keep that state.
void xtlizeFm::helpAclicked()
{
    showPreview(tr("The _exptl_crystal_grow loop can contain more items than accessible here"), xtlLoop,
                QStringLiteral("_exptl_crystal_grow"));
}

void xtlizeFm::helpBclicked()
{
    showPreview(tr("The table shows all _pdbx_exptl_crystal_grow_sol data for the current crystal_id"), solLoop,
                QStringLiteral("_pdbx_exptl_crystal_grow_sol"));
}

// The first paragraph describes the table, limited to one crystal and solution; the preview under
// it prints the whole component loop.
void xtlizeFm::helpCclicked()
{
    showPreview(tr("The table shows all _pdbx_exptl_crystal_grow_comp data for the current crystal_id and sol_id"),
                compLoop, QStringLiteral("_pdbx_exptl_crystal_grow_comp"));
}

void xtlizeFm::okClicked()
{
    bool ok = false;
    const QString messages = writeCifData(&ok);
    // A failed check shows its messages and leaves the dialog open, so the entries can be
    // corrected.
    if (!ok)
        return tableTip::show(messages);
    // Sent before close(), which sets off the dialog's deletion; the loops are its members.
    emit finishedXtlizeFm(xtlLoop, solLoop, compLoop);
    close();
}
