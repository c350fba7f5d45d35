#include "refs/trovrefs.h"

#include "refs/httprefs.h"

// One run of the checker: from the parsed list to the online lookup, and
// from the answers (or straight from the list) to the run's result.

void trovRefs::checkRefs()
{
    if (references.isEmpty()) {
        const QString none = QStringLiteral("<p><b>No references found</b></p>");
        reflogmsg(none, 1);
        // Nothing was checked: a run from the command line fails.
        finished(none, 1);
        return;
    }
    reflogmsg(QStringLiteral("<p>Parsing references...</p>"), 1);
    const bool wideSearch = options.contains(QStringLiteral("-pubmed")) || options.contains(QStringLiteral("-crossref"));
    QList<CifReference> queries;
    for (CifReference &reference : references) {
        if (isZunaRef(&reference) || (wideSearch && isJournalRef(&reference)))
            queries.append(reference);
    }
    if (options.contains(QStringLiteral("-nolookup")) || queries.isEmpty()) {
        checkCitations();
        return;
    }
    if (!tableUpdateAsked) {
        tableUpdateAsked = true;
        checkForTableUpdate();
    }
    // An earlier client stays alive until the checker goes, but its answers
    // no longer reach this run.
    if (httpRefs)
        disconnect(httpRefs, nullptr, this, nullptr);
    httpRefs = new HttpRefs(this);
    connect(httpRefs, &HttpRefs::allRefsDone, this, &trovRefs::httpRefBatchSearchDone);
    connect(httpRefs, &HttpRefs::httpMsg, this, &trovRefs::httpMsg);
    httpRefs->requestRefBatch(queries);
}

// Least form of the citation check: each text item is tagged with the
// list and its report collected; the run then ends in the form its options
// ask for.
void trovRefs::checkCitations()
{
    QString citationReport;
    for (cifRefTextItem &item : textItems) {
        const QStringList texts = item.values.isEmpty() ? QStringList{item.text} : item.values;
        for (const QString &text : texts) {
            QString itemReport;
            tagItem(item.name, text, &references, &itemReport);
            citationReport += itemReport;
        }
    }
    if (options.contains(QStringLiteral("-retsgml"))) {
        formatReferencesSgml();
        return;
    }
    if (options.contains(QStringLiteral("-retxml"))) {
        formatReferencesXml();
        return;
    }
    QStringList checked;
    for (const CifReference &reference : references)
        checked.append(reference.queryText);
    if (options.contains(QStringLiteral("-nolookup")) && onlineReport.isEmpty())
        onlineReport = QStringLiteral("<p><b>References checked offline</b></p>");
    const QString result = onlineReport + citationReport + QLatin1String("<p>") +
                           checked.join(QLatin1String("</p>\n<p>")) + QLatin1String("</p>");
    if (options.contains(QStringLiteral("-kestrow"))) {
        emit kestrowRefsDone(onlineReport + citationReport, sgmlReferences, checked, queryList, QString());
        return;
    }
    finished(result);
}
