#include "dialogs/xtlizefm.h"

#include "dialogs/loopgrid.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

xtlizeFm::xtlizeFm(const CifLoop &growth, const CifLoop &solutions, const CifLoop &components,
                   QList<dicDataItem> &entries, QWidget *parent)
    : QDialog(parent), entries(entries)
{
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Crystallization data"));
    auto *layout = new QVBoxLayout(this);
    const CifLoop *loops[3] = {&growth, &solutions, &components};
    const char *const titles[3] = {QT_TR_NOOP("Crystal growth"), QT_TR_NOOP("Solutions"),
                                   QT_TR_NOOP("Solution components")};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QStringLiteral("<b>") + tr(titles[i]) + QStringLiteral("</b>"), this));
        grids[i] = new QTableWidget(this);
        loopGrid::fill(grids[i], *loops[i]);
        QTableWidget *grid = grids[i];
        connect(grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this, grid](int column) {
            if (const QTableWidgetItem *heading = grid->horizontalHeaderItem(column))
                emit lookupDicitem(heading->text());
        });
        layout->addWidget(grid);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &xtlizeFm::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(900, 600);
}

void xtlizeFm::okClicked()
{
    emit finishedXtlizeFm(loopGrid::read(grids[0]), loopGrid::read(grids[1]), loopGrid::read(grids[2]));
    close();
}
