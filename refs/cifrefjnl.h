#ifndef KESTROW_REFS_CIFREFJNL_H
#define KESTROW_REFS_CIFREFJNL_H

#include <QString>

// One journal of the abbreviation table whose abbreviation has two or more
// words. The patterns are kept as text and compiled by whoever matches them,
// without regard to case: keyPattern (the first two words) is cheap and
// picks the few entries whose long titlePattern is worth trying.
struct cifRefJnl {
    QString abbreviation; // as the file writes it, simplified
    QString fullTitle;    // in capitals, simplified
    QString keyPattern;
    // Group 1 spans the whole title, abbreviated or written out.
    QString titlePattern;
};

#endif
