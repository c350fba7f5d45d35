// The print-ready jobs of the batch window: the print-ready export
// ("-htmcoPdf", "-htmcoPs", "-htmcoX") and the accepted-article PDF
// ("-acceptedpdf"). The dispatcher in cifeditbatch.cpp calls these two
// entries; the jobs behind them come with the print-ready paper.
#include "app/cifedit.h"

void cifedit::batchPrintReady(const QString &option)
{
    Q_UNUSED(option);
    batchBuilderMissing(QStringLiteral("the print-ready export"));
}

void cifedit::batchAcceptedPdf(const QString &page)
{
    Q_UNUSED(page);
    batchBuilderMissing(QStringLiteral("the accepted-article PDF"));
}
