// The print-ready export of the batch window ("-htmcoPdf", "-htmcoPs",
// "-htmcoX"), called by the dispatcher in cifeditbatch.cpp.
#include "app/cifedit.h"

void cifedit::batchPrintReady(const QString &option)
{
    Q_UNUSED(option);
    batchBuilderMissing(QStringLiteral("the print-ready export"));
}

