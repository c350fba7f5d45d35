#ifndef KESTROW_PREPRINT_CIFPREPRINTS_H
#define KESTROW_PREPRINT_CIFPREPRINTS_H

#include "preprint/ciffigs.h"
#include "convert/ciffromhtm.h"

class QWidget;

// The layer that builds the static HTML preprint, its structure tables, the
// macromolecular preprint and the mmCIF entry forms. Its second base, the
// HTML-to-CIF converter, gives every method of the main window the
// conversion back to CIF text.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifPreprints : public cifFigs, public cifFromHtm
{
public:
    explicit cifPreprints(QWidget *parent);
    ~cifPreprints() override;

    // Writes the HTML of one item back into the CIF as its value (or removes
    // a blank synopsis, acknowledgement or title footnote).
    void formatCifItem(const QString &block, const QString &dataName, const QString &html);
};

#endif
