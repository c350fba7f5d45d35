#ifndef KESTROW_DIALOGS_LOOPGRID_H
#define KESTROW_DIALOGS_LOOPGRID_H

#include "common/cifloop.h"

class QTableWidget;

// A loop shown in an editable grid and read back from it: one column per
// data name, headed by the name, one grid row per loop row. The loop editors
// share it so that a loop reads back exactly as it was shown.
namespace loopGrid
{

void fill(QTableWidget *grid, const CifLoop &loop);
// The grid's content as a loop under its column headings; an empty cell
// becomes "." (the loop's own rule for empty values).
CifLoop read(const QTableWidget *grid);

} // namespace loopGrid

#endif
