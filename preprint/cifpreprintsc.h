#ifndef KESTROW_PREPRINT_CIFPREPRINTSC_H
#define KESTROW_PREPRINT_CIFPREPRINTSC_H

#include "preprint/cifpreprints.h"

class QWidget;

// The layer that fills the HTML paper templates and builds the interactive
// preprint page.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifPreprintsC : public cifPreprints
{
public:
    explicit cifPreprintsC(QWidget *parent);
    ~cifPreprintsC() override;
};

#endif
