// The template jobs of the batch window for the word-processor side: the
// template preprint page ("-htmPX"), the clickable comparison-table
// fragment ("-htmPXb") and the template page after a reference check
// without online look-up ("-htmPP").
#include "app/cifedit.h"

#include <QFileInfo>
#include <QRegExp>

void cifedit::batchCompareFragment()
{
    batchCifFolder = QFileInfo(batchCifPath).canonicalPath();
    comparisonTableView = true;
    QString table = getDataCompareTable(2, QStringList(), QString(), QStringList(), 0, -1);
    comparisonTableView = false;
    table.replace(QRegExp(QStringLiteral("(<[Aa]\\s[^>]*)href(=[^>]+>)")),
                  QStringLiteral("\\1 class=\"cifitem\" onclick=\"itemclicked(event, this); return false;\" name\\2"));
    table = tidyHtmlC(table);
    // Equation images live in the CIF's folder, as in the other jobs that
    // place them.
    table.replace(QRegExp(QStringLiteral("tex\\d+://(object_\\d+_tex)")), batchCifFolder + QStringLiteral("/\\1"));
    table.remove(QStringLiteral("style=\"table-layout:fixed;\""));
    batchWrite(table);
}

void cifedit::batchTemplatePreprint()
{
    batchBuilderMissing(QStringLiteral("the template preprint"));
}

void cifedit::batchReferenceCheckPage()
{
    batchBuilderMissing(QStringLiteral("the template preprint"));
}
