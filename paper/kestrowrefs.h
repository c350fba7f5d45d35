#ifndef KESTROW_PAPER_KESTROWREFS_H
#define KESTROW_PAPER_KESTROWREFS_H

#include "core/cifcore.h"

class QWidget;
class trovRefs;

// The layer that holds the paper's reference list and owns the main window's
// one reference-list checker.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class kestrowRefs : public cifCore
{
public:
    explicit kestrowRefs(QWidget *parent);
    ~kestrowRefs() override;

    // Strips the citation markers of a reference check from the CIF pane's
    // text. The markers are written only by the reference check, which is not
    // built yet; until it is, there is nothing to strip.
    void removeBbrTags();
    // Switches a reference between its text as typed and its corrected
    // version; returns the reference list. Least form until the reference
    // check keeps corrected versions: there is none to switch to, so the
    // reference is reported as not found and the list comes back unchanged.
    QString toggleRefVersion(const QString &identifier);

    // Created without a parent and owned by the layer.
    trovRefs *refChecker;
};

#endif
