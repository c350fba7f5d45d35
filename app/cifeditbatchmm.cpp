// The macromolecular jobs of the batch window.
#include "app/cifedit.h"

void cifedit::batchMacromolecular(const QStringList &options)
{
    Q_UNUSED(options);
    batchBuilderMissing(QStringLiteral("the macromolecular preprint"));
}
