// The journal jobs of the batch window.
#include "app/cifedit.h"

void cifedit::batchSupportingPage(const QString &stylesheet)
{
    Q_UNUSED(stylesheet);
    batchBuilderMissing(QStringLiteral("the supporting-information page"));
}

void cifedit::batchJournalPreprint(const QString &stylesheet, const QString &layout, bool accepted)
{
    Q_UNUSED(stylesheet);
    Q_UNUSED(layout);
    Q_UNUSED(accepted);
    batchBuilderMissing(QStringLiteral("the journal preprint"));
}
