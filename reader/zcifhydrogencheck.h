#ifndef KESTROW_READER_ZCIFHYDROGENCHECK_H
#define KESTROW_READER_ZCIFHYDROGENCHECK_H

#include "reader/zcifblock.h"
#include "reader/zcifdata.h"
#include "reader/zcifreport.h"

#include <QList>

// Compares the stated hydrogen treatment of a block with what the flags of
// its atom-site loop show, and reports a stated value that does not fit. It
// only reports; the value is never changed.
namespace ZCifHydrogenCheck {

void check(const zCifBlock &block, const zCifData &treatment, QList<zCifReport> *reports);

} // namespace ZCifHydrogenCheck

#endif
