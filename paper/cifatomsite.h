#ifndef KESTROW_PAPER_CIFATOMSITE_H
#define KESTROW_PAPER_CIFATOMSITE_H

// One row of the atom-site loop. So far only carried, whole, in the
// data-block records; the atom-site reader gives it its fields.
struct CifAtomSite {
};

#endif
