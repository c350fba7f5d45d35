#ifndef KESTROW_PREPRINT_CIFFIGS_H
#define KESTROW_PREPRINT_CIFFIGS_H

#include "net/cifjmol.h"

class QWidget;

// The layer that keeps the paper's figures, schemes and extra tables.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifFigs : public cifJmol
{
public:
    explicit cifFigs(QWidget *parent);
    ~cifFigs() override;
};

#endif
