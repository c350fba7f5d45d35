#ifndef KESTROW_CORE_CIFSPACEGROUP_H
#define KESTROW_CORE_CIFSPACEGROUP_H

#include <QString>

// One row of the space-group list that the space-group checks read and
// search. The text core only holds the list; the checks fill and read it.
struct CifSpaceGroup
{
    QString code;
    QString hmSymbol;
    QString hallSymbol;
    QString hmAltSymbol;
    bool centric = false;
};

#endif
