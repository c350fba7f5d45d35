// The paper's commands whose subsystems are still to come (the molecular
// viewer): each says that it is not available yet while a CIF is open. The
// subsystems replace these bodies in place.
#include "app/cifedit.h"

void cifedit::runHttpJmol(const int &mode, const QString &figure)
{
    if (!currentFile.isEmpty())
        notBuiltYet(mode == 1 ? tr("Molecular viewer on %1").arg(figure.toHtmlEscaped())
                               : tr("Molecular viewer figures"));
}
