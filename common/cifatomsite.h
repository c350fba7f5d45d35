#ifndef KESTROW_COMMON_CIFATOMSITE_H
#define KESTROW_COMMON_CIFATOMSITE_H

#include <QRegExp>
#include <QSharedPointer>
#include <QString>

// One row of the atom-site loop. Values are kept as written (trimmed, with
// their standard uncertainties); "?" and "." are not filtered out.
struct CifAtomSite {
    QString label;
    QString typeSymbol;
    QString htmlLabel;       // the label as HTML: letters after the element in italics, primes
    bool refined = true;     // position refined freely
    bool calculated = false; // not located from the diffraction data
    QString x;
    QString y;
    QString z;
    QString uIso;
    QString bIso;
    QString adpType;
    QString occupancy;
    QString disorderGroup;
    // Finds the raw label as a whole word in other text; null when the
    // label needs no rewriting (htmlLabel equals label). A pattern holds a
    // few hundred bytes even when empty, and a large structure has tens of
    // thousands of sites, nearly all of them without one; copies of a site
    // share it.
    QSharedPointer<const QRegExp> labelPattern;
};

#endif
