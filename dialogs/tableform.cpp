#include "dialogs/tableform.h"

#include "common/cifloop.h"
#include "dialogs/loopgrid.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// The list form of an empty loop of extra-table columns.
QStringList emptyLoop(const QString &tableId, int columns, int rows)
{
    QStringList list{QString::number(columns)};
    for (int column = 1; column <= columns; ++column)
        list.append(QStringLiteral("_geom_extra_table") + tableId + QStringLiteral("_col_") + QString::number(column));
    for (int cell = 0; cell < columns * rows; ++cell)
        list.append(QStringLiteral("?"));
    return list;
}

} // namespace

tableForm::tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const int &columns,
                     const int &rows)
    : tableForm(parent, tableId, blockName, emptyLoop(tableId, columns, rows), QString(), QString(), QString())
{
}

tableForm::tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const QStringList &loopList,
                     const QString &headText, const QString &headnoteText, const QString &footnoteText)
    : QDialog(parent), tableId(tableId), blockName(blockName), table(new QTableWidget(this)),
      head(new QLineEdit(headText, this)), headnote(new QPlainTextEdit(headnoteText, this)),
      footnote(new QPlainTextEdit(footnoteText, this))
{
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Kestrow - custom table"));
    loopGrid::fill(table, CifLoop(loopList, QString()));
    auto *layout = new QVBoxLayout(this);
    auto *texts = new QFormLayout;
    texts->addRow(tr("Heading"), head);
    texts->addRow(tr("Headnote"), headnote);
    layout->addLayout(texts);
    layout->addWidget(table);
    auto *notes = new QFormLayout;
    notes->addRow(tr("Footnote"), footnote);
    layout->addLayout(notes);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &tableForm::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(700, 500);
}

void tableForm::okClicked()
{
    // The columns are named after the identifier, numbered from 1.
    CifLoop loop = loopGrid::read(table);
    for (int column = 0; column < loop.datanames.size(); ++column)
        loop.datanames[column] =
            QStringLiteral("_geom_extra_table") + tableId + QStringLiteral("_col_") + QString::number(column + 1);
    emit tableFinished(tableId, blockName, loop.printLoop(), head->text().trimmed(),
                       headnote->toPlainText().trimmed(), footnote->toPlainText().trimmed());
    close();
}
