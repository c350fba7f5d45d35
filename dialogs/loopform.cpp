#include "dialogs/loopform.h"

#include "dialogs/loopgrid.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

loopForm::loopForm(QWidget *parent, const QString &dataName, const QString &block, const QStringList &loopList,
                   QList<dicDataItem> &entries)
    : QDialog(parent), dataName(dataName), block(block), table(new QTableWidget(this)), entries(entries)
{
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Loop editor"));
    auto *layout = new QVBoxLayout(this);
    // Block and data names come from the CIF: shown as text, never as markup.
    auto *heading = new QLabel(tr("Loop of %1 in data block %2").arg(dataName, block), this);
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    loopGrid::fill(table, CifLoop(loopList, QString()));
    connect(table->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        if (const QTableWidgetItem *name = table->horizontalHeaderItem(column))
            emit lookupDicitem(name->text());
    });
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *add = buttons->addButton(tr("Add to CIF"), QDialogButtonBox::AcceptRole);
    connect(add, &QPushButton::clicked, this, &loopForm::addToCif);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(800, 400);
}

loopForm::loopForm(QWidget *parent, const QString &dataName, const QString &block, const QStringList &loopList,
                   QList<dicDataItem> &entries, QList<SymmetryCode> &symmetry, QString extraName, QString extraText,
                   QString extraLabel)
    : loopForm(parent, dataName, block, loopList, entries)
{
    operations = symmetry;
    this->extraName = extraName;
    if (extraName.isEmpty())
        return;
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *label = new QLabel(extraLabel, this);
    label->setTextFormat(Qt::PlainText);
    extra = new QPlainTextEdit(extraText, this);
    extra->setMaximumHeight(100);
    layout->insertWidget(layout->count() - 1, label);
    layout->insertWidget(layout->count() - 1, extra);
}

void loopForm::addToCif()
{
    emit tableFinished(dataName, block, loopGrid::read(table).printLoop());
    if (extra) {
        CifLoop wrapper;
        emit tableXitemFinished(extraName, block,
                                QStringLiteral(";\n") + wrapper.wrapTextField(extra->toPlainText().trimmed()) +
                                    QStringLiteral("\n;\n"));
    }
    close();
}
