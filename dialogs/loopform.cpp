#include "dialogs/loopform.h"

#include "dialogs/ciftabledelegate.h"
#include "dialogs/ciftabledelegatex.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/tableeditbar.h"
#include "dialogs/tabletip.h"
#include "services/kestrowresources.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegExp>
#include <QSpacerItem>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

const QColor headerColour(Qt::lightGray);
const QColor publishedColour(224, 227, 255);
const QColor plainColour(Qt::white);

bool isFlagName(const QString &name)
{
    return name.trimmed().toLower().endsWith(QLatin1String("_publ_flag"));
}

// "yes" or "y" in any case, the whole (trimmed) value.
bool flagSet(const QString &value)
{
    return QRegExp(QStringLiteral("([Yy][Ee][Ss]|[Yy])$")).indexIn(value.trimmed()) == 0;
}

// The name ends with its first occurrence of the suffix.
bool endsWithFirst(const QString &name, const QString &suffix)
{
    const int at = name.indexOf(suffix);
    return at >= 0 && at + suffix.size() == name.size();
}

// The column heading of a data name (trimmed, lower case).
QString headingOf(const QString &name)
{
    static const char *const hbondHeadings[][2] = {
        {"_geom_hbond_atom_site_label_d", "Donor (D)"},   {"_geom_hbond_atom_site_label_h", "H atom"},
        {"_geom_hbond_atom_site_label_a", "Acceptor (A)"}, {"_geom_hbond_distance_dh", "D---H distance"},
        {"_geom_hbond_distance_ha", "H...A distance"},     {"_geom_hbond_distance_da", "D...A distance"},
        {"_geom_hbond_angle_dha", "D---H...A angle"},      {"_geom_hbond_site_symmetry_d", "Symmetry D"},
        {"_geom_hbond_site_symmetry_h", "Symmetry H"},     {"_geom_hbond_site_symmetry_a", "Symmetry A"},
    };
    for (const auto &entry : hbondHeadings) {
        if (name == QLatin1String(entry[0]))
            return QLatin1String(entry[1]);
    }
    if (name.indexOf(QLatin1String("_publ_flag")) > 0)
        return QStringLiteral("Publish");
    if (QRegExp(QStringLiteral("_label_[1234]")).indexIn(name) > 0)
        return QStringLiteral("Site ") + name.right(1);
    if (QRegExp(QStringLiteral("_symmetry_[1234]")).indexIn(name) > 0)
        return QStringLiteral("Symmetry ") + name.right(1);
    static const char *const valueHeadings[][2] = {
        {"_geom_bond_distance", "Distance"},
        {"_geom_contact_distance", "Distance"},
        {"_geom_angle", "Angle"},
        {"_geom_torsion", "Torsion"},
    };
    for (const auto &entry : valueHeadings) {
        if (name == QLatin1String(entry[0]))
            return QLatin1String(entry[1]);
    }
    for (const char *suffix : {"_min", "_max", "_av"}) {
        if (endsWithFirst(name, QLatin1String(suffix))) {
            QString heading = QLatin1String(suffix + 1);
            heading[0] = heading.at(0).toUpper();
            return heading;
        }
    }
    return QString();
}

} // namespace

loopForm::loopForm(QWidget *parent, const QString &loopName, const QString &blockName, const QStringList &loopList,
                   QList<dicDataItem> &definitions, QList<SymmetryCode> &symmetryOperations, QString extraName,
                   QString extraValue, QString extraLabel)
    : QDialog(parent), cifFromHtm(parent), extraMode(!extraName.isEmpty()),
      table(new cifTableWidget(definitions, &symmetryOperations, this))
{
    setup(loopName, blockName, loopList, definitions);
    if (extraMode) {
        this->extraLabel->setText(extraLabel);
        extraEdit->setPlainText(extraValue);
        this->extraName = extraName;
    }
}

loopForm::loopForm(QWidget *parent, const QString &loopName, const QString &blockName, const QStringList &loopList,
                   QList<dicDataItem> &definitions)
    : QDialog(parent), cifFromHtm(parent), table(new cifTableWidget(definitions, nullptr, this))
{
    setup(loopName, blockName, loopList, definitions);
}

void loopForm::setup(const QString &loopName, const QString &blockName, const QStringList &loopList,
                     const QList<dicDataItem> &definitions)
{
    connectStuff();
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
    loadDataFromList(loopList);
    this->loopName = loopName;
    this->blockName = blockName;
    for (const dicDataItem &item : definitions)
        permittedNames.append(item.dataName);
    valueChecker = table->cellEditor()->checker();
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
}

void loopForm::connectStuff()
{
    kestrowResources::init();
    setWindowTitle(tr("Kestrow table wizard"));
    setWindowIcon(QIcon(QStringLiteral(":/images/scheme.xpm")));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *buttonRow = new QHBoxLayout();
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    bar = new tableEditBar(this, buttonRow, table);
    // The loop's shape is fixed by its data names: no swapping here.
    bar->transposeButton->hide();
    connect(bar->modeButton, &QPushButton::clicked, this, &loopForm::setEditMode);
    connect(bar->pasteButton, &QToolButton::clicked, this, &loopForm::pasteAction);
    connect(bar->undoButton, &QToolButton::clicked, this, &loopForm::undoAction);
    connect(bar->sortAscending, &QAction::triggered, this, &loopForm::sortSelectionUp);
    connect(bar->sortDescending, &QAction::triggered, this, &loopForm::sortSelectionDown);
    QToolButton *helpB = tableEditBar::toolButton(this, QStringLiteral("infowiz.png"), QString());
    connect(helpB, &QToolButton::clicked, this, &loopForm::showHelpB);
    buttonRow->addWidget(helpB);
    layout->addLayout(buttonRow);

    table->setAcceptDrops(true);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->setRowCount(20);
    table->setColumnCount(10);
    layout->addWidget(table);
    connect(table, &QTableWidget::itemClicked, this, &loopForm::tableItemClicked);
    connect(table, &cifTableWidget::finishedEditingCell, this, &loopForm::itemEdited);
    connect(table, &cifTableWidget::ciftableDictionaryRequest, this, &loopForm::dictionaryRequest);
    connect(table, &cifTableWidget::ciftableColumnsChanged, this, &loopForm::updateHorizontalHeaderLabels);

    if (extraMode) {
        extraLabel = new QLabel(tr("Extra item"), this);
        extraLabel->setTextFormat(Qt::PlainText);
        layout->addWidget(extraLabel);
        extraEdit = new QTextEdit(this);
        extraEdit->setAcceptRichText(false);
        extraEdit->setMaximumHeight(60);
        layout->addWidget(extraEdit);
    }

    auto *bottom = new QHBoxLayout();
    info = new QLabel(this);
    // Atom labels and symmetry codes come from the CIF: shown as text.
    info->setTextFormat(Qt::PlainText);
    bottom->addWidget(info);
    bottom->addItem(new QSpacerItem(301, 23, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *add = new QPushButton(tr("Add to CIF"), this);
    connect(add, &QPushButton::clicked, this, &loopForm::okClicked);
    bottom->addWidget(add);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(cancel);
    QToolButton *helpC = tableEditBar::toolButton(this, QStringLiteral("infowiz.png"), QString());
    connect(helpC, &QToolButton::clicked, this, &loopForm::showHelpC);
    bottom->addWidget(helpC);
    layout->addLayout(bottom);
    resize(600, 400);
}

void loopForm::loadDataFromList(const QStringList &loopList)
{
    table->clearPasteSelection();
    const int columns = loopList.value(0).toInt();
    QList<int> flagged;
    // A list that counts no columns leaves the cells as they are; the
    // headings and colours are set all the same.
    if (columns > 0) {
        const int rows = (loopList.size() - 1) / columns;
        // Thousands of cells go in faster without a repaint for each.
        table->setUpdatesEnabled(false);
        table->clearContents();
        table->setRowCount(rows);
        table->setColumnCount(columns);
        const QIcon nameIcon(QStringLiteral(":/images/cifdic.png"));
        int flagColumn = -1;
        for (int i = 1; i < loopList.size(); ++i) {
            const int row = (i - 1) / columns;
            const int column = (i - 1) % columns;
            if (row >= rows)
                break;
            auto *cell = new QTableWidgetItem(loopList.at(i).trimmed());
            if (row == 0) {
                cell->setData(Qt::DecorationRole, nameIcon);
                if (isFlagName(cell->text()))
                    flagColumn = column;
            }
            table->setItem(row, column, cell);
        }
        for (int row = 1; flagColumn >= 0 && row < rows; ++row) {
            QTableWidgetItem *cell = table->item(row, flagColumn);
            if (flagSet(cell->text()))
                flagged.append(row);
            cell->setText(cell->text().trimmed().toLower());
        }
    }
    updateHorizontalHeaderLabels();
    table->setRowColour(0, headerColour);
    for (int row : qAsConst(flagged))
        table->setRowColour(row, publishedColour);
    table->fitColumnsToNames();
    table->setUpdatesEnabled(true);
}

void loopForm::updateHorizontalHeaderLabels()
{
    const QIcon nameIcon(QStringLiteral(":/images/cifdic.png"));
    QStringList headings;
    for (int column = 0; column < table->columnCount(); ++column) {
        QTableWidgetItem *name = table->item(0, column);
        if (!name) {
            headings << QString();
            continue;
        }
        name->setData(Qt::DecorationRole, nameIcon);
        headings << headingOf(name->text().trimmed().toLower());
    }
    table->setHorizontalHeaderLabels(headings);
    colourTrovCells();
    table->setRowColour(0, headerColour);
}

void loopForm::colourTrovCells()
{
    int flagColumn = -1;
    for (int column = 0; column < table->columnCount() && flagColumn < 0; ++column) {
        const QTableWidgetItem *name = table->item(0, column);
        if (name && isFlagName(name->text()))
            flagColumn = column;
    }
    if (flagColumn < 0)
        return;
    table->setRowColour(0, headerColour);
    for (int row = 1; row < table->rowCount(); ++row) {
        if (const QTableWidgetItem *cell = table->item(row, flagColumn))
            table->setRowColour(row, flagSet(cell->text()) ? publishedColour : plainColour);
    }
}

void loopForm::itemEdited(int row, int column)
{
    const QTableWidgetItem *nameCell = row > 0 ? table->item(0, column) : nullptr;
    if (!nameCell)
        return;
    const QString name = nameCell->text().trimmed().toLower();
    if (isFlagName(name)) {
        const QTableWidgetItem *cell = table->item(row, column);
        table->setRowColour(row, flagSet(cell ? cell->text() : QString()) ? publishedColour : plainColour);
        return;
    }
    if (name.startsWith(QLatin1String("_geom_hbond_")))
        showInfo(hydrogenBond(row));
}

// The hydrogen bond of a row as D---H...A, each atom label followed by the
// operator of its site-symmetry code unless that is the identity.
QString loopForm::hydrogenBond(int row) const
{
    QString parts[3];
    const QString atoms = QStringLiteral("dha");
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *nameCell = table->item(0, column);
        const QTableWidgetItem *cell = table->item(row, column);
        if (!nameCell || !cell)
            continue;
        const QString name = nameCell->text().trimmed().toLower();
        const QString value = cell->text().trimmed();
        // The name's last letter (d, h or a) says which atom the column is of.
        const int atom = atoms.indexOf(name.right(1));
        const QString stem = name.left(name.size() - 1);
        if (atom < 0)
            continue;
        if (stem == QLatin1String("_geom_hbond_atom_site_label_")) {
            parts[atom].prepend(value);
        } else if (stem == QLatin1String("_geom_hbond_site_symmetry_")) {
            if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("?"))
                continue;
            const QString symmetryOperator = valueChecker->transformSymmetryCode(value);
            if (symmetryOperator == QLatin1String("x, y, z"))
                continue;
            parts[atom] += QLatin1Char('(') + (symmetryOperator.isEmpty() ? value + QLatin1Char('?') : symmetryOperator) +
                           QLatin1Char(')');
        }
    }
    QString text = parts[0];
    if (!parts[1].isEmpty())
        text += QStringLiteral("---") + parts[1];
    if (!parts[2].isEmpty())
        text += QStringLiteral("...") + parts[2];
    return text;
}

QString loopForm::infoText() const
{
    return info->text();
}

void loopForm::showInfo(const QString &text)
{
    info->setText(text);
}

void loopForm::tableItemClicked(QTableWidgetItem *item)
{
    if (item)
        itemEdited(item->row(), item->column());
}

void loopForm::dictionaryRequest(const QString &dataName)
{
    emit lookupDicitem(dataName);
}

void loopForm::undoAction()
{
    table->selUndo();
    colourTrovCells();
    updateHorizontalHeaderLabels();
}

void loopForm::pasteAction()
{
    table->pasteCellSelection();
    colourTrovCells();
    updateHorizontalHeaderLabels();
}

void loopForm::setEditMode()
{
    bar->setEditMode(bar->modeButton->isChecked());
}

void loopForm::sortSelectionDown()
{
    table->sortSelection(1);
    colourTrovCells();
}

void loopForm::sortSelectionUp()
{
    table->sortSelection(0);
    colourTrovCells();
}

void loopForm::showHelpB()
{
    table->clearPasteSelection();
    tableTip::show(
        tr("<b>Standard geometry table editor</b><br><br>") +
        tr("Double-click a cell to edit its contents or enter <b>Data input mode</b> to edit cells on a single mouse "
           "click.") +
        tr("<br><br><b>Note</b> that although it is unlikely that the standard tables (loops) will require "
           "rearrangement using the other editing buttons,") +
        tr(" they are provided should you wish to e.g. copy some of this table to a non-standard table opened with "
           "the <b>Custom table wizard</b>") +
        tr(" (copy some cells then use the <b>Import data</b> button of the <b>Custom table wizard</b>)."));
}
