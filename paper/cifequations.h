#ifndef KESTROW_PAPER_CIFEQUATIONS_H
#define KESTROW_PAPER_CIFEQUATIONS_H

#include "paper/cifzuna.h"
#include "print/cifequation.h"
#include "print/ciftexengine.h"

#include <QList>

#include <QString>

class QWidget;

// The layer that keeps the paper's TeX equations: taken out of the CIF when it
// is loaded, written back as their loop when it is saved.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// Until the TeX engine exists the equations stay in the CIF text as their
// ordinary loop: reading takes nothing out, and saving has no loop of its own
// to add, so nothing is lost either way.
class cifEquations : public cifZuna
{
public:
    explicit cifEquations(QWidget *parent);
    ~cifEquations() override;

    // Takes the equations of the loaded CIF into the layer.
    void getEquationsFromCif();
    // The equation loop to write after the CIF text, or "" when the layer
    // holds no equation.
    QString saveEquationsInLoop();

    // The equation loop as CIF text, as last read or last written.
    QString equationLoopText;

    // Least form of the paper's equation records until the equation
    // section keeps them: the records whose images the preview shows (files
    // "object_" + identifier + "_tex.png" of the temporary folder), and the
    // engine they name, which lives as long as the list.
    QList<CifEquation> equationList;
    CifTexEngine texEngine;
};

#endif
