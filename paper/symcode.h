#ifndef KESTROW_PAPER_SYMCODE_H
#define KESTROW_PAPER_SYMCODE_H

#include <QString>

// One three-dimensional symmetry operation of a block, split per coordinate
// so that a site-symmetry code can shift each coordinate's translation.
// operation is lower case without blanks ("-x+1/2,y+1/2,-z"); a rotation is
// the variable terms of one coordinate ("-x", "x-y"), its translation what
// is left ("+1/2", "1/2" or empty). id is the identifier that codes name.
struct SymCode {
    QString operation;
    QString xTerm;
    QString yTerm;
    QString zTerm; // the third field, and a fourth one after a comma
    QString xRotation;
    QString yRotation;
    QString zRotation;
    QString xTranslation;
    QString yTranslation;
    QString zTranslation;
    QString id;
};

#endif
