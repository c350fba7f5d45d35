#include "refs/trovrefs.h"

#include "refs/httprefs.h"

// One run of the checker: from the parsed list to the online lookup, and
// from the answers (or straight from the list) to the run's result.

void trovRefs::checkRefs()
{
    lastLookup = Lookup::NotAsked;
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
    for (int r = 0; r < references.size(); ++r) {
        CifReference &reference = references[r];
        if (wideSearch && (!reference.isJournal || reference.year == QLatin1String("9999") ||
                           reference.journal.isEmpty()))
            parseAgain(&reference, r);
        if (isZunaRef(&reference) || (wideSearch && isJournalRef(&reference)))
            queries.append(reference);
    }
    if (options.contains(QStringLiteral("-nolookup")) || queries.isEmpty()) {
        if (!queries.isEmpty())
            reflogmsg(QStringLiteral("<p>References checked offline: not verified online</p>"), 1);
        checkCitations();
        return;
    }
    if (!tableUpdateAsked) {
        tableUpdateAsked = true;
        checkForTableUpdate();
    }
    // One client serves every run of the checker: a new batch drops what is
    // left of the one before, whose answers then reach no run.
    if (!httpRefs) {
        httpRefs = new HttpRefs(this);
        connect(httpRefs, &HttpRefs::allRefsDone, this, &trovRefs::httpRefBatchSearchDone);
        connect(httpRefs, &HttpRefs::httpMsg, this, &trovRefs::httpMsg);
    }
    httpRefs->requestRefBatch(queries);
}
