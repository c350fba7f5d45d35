#ifndef KESTROW_PAPER_CIFZUNA_H
#define KESTROW_PAPER_CIFZUNA_H

#include "paper/kestrowrefs.h"

#include <QString>

class QWidget;

// The link between the reference layer and the equations layer; it keeps the
// preview pane's font family for the preview builders.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifZuna : public kestrowRefs
{
public:
    explicit cifZuna(QWidget *parent);
    ~cifZuna() override;

    // Filled from the setting "htmfont" at start.
    QString previewFontFamily;
};

#endif
