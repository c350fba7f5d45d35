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
    // Group 1 spans the whole title, abbreviated or written out. Made when
    // asked for: the small words that may stand between two words of the
    // title take a few hundred characters, kept once here instead of at
    // every blank of every title (MB for a table of thousands).
    QString titlePattern() const;
    // The title pattern with a blank where the small words go.
    QString titleWords;
};

#endif
