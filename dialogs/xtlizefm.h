#ifndef KESTROW_DIALOGS_XTLIZEFM_H
#define KESTROW_DIALOGS_XTLIZEFM_H

#include "common/cifloop.h"
#include "dialogs/dicdataitem.h"

#include <QDialog>
#include <QList>

class QTableWidget;

// The crystallization data wizard of a macromolecular CIF: the crystal
// growth, solution and component loops edited together and handed back on
// OK in that order; Cancel or closing the window hands back nothing.
//
// Least form: each loop is one editable grid headed by its data names
// (double-clicking a heading asks for the name's dictionary entry). The
// crystal chooser, the grids per crystal and solution and the dictionary
// checks of the values come with the full wizard.
class xtlizeFm : public QDialog
{
    Q_OBJECT

public:
    xtlizeFm(const CifLoop &growth, const CifLoop &solutions, const CifLoop &components,
             QList<dicDataItem> &entries, QWidget *parent);

    // The grids of the growth, solution and component loops (0, 1, 2).
    QTableWidget *grid(int index) const { return grids[index]; }
    const QList<dicDataItem> &definitions() const { return entries; }

signals:
    void lookupDicitem(QString dataName);
    void finishedXtlizeFm(const CifLoop &growth, const CifLoop &solutions, const CifLoop &components);

public slots:
    // Hands the three loops back as the grids hold them and closes.
    void okClicked();

private:
    QTableWidget *grids[3];
    QList<dicDataItem> entries;
};

#endif
