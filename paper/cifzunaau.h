#ifndef KESTROW_PAPER_CIFZUNAAU_H
#define KESTROW_PAPER_CIFZUNAAU_H

#include "paper/cifzunaexptl.h"

#include <QString>

class QWidget;

// The layer that builds the author list, affiliations and funders.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifZunaAu : public cifZunaExptl
{
public:
    explicit cifZunaAu(QWidget *parent);
    ~cifZunaAu() override;

    // The paper's funding statement as HTML. While the paper is open it lives
    // here, out of the CIF text; saving writes it back as its item.
    QString fundingHtml;
};

#endif
