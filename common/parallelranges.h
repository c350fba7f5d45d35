#ifndef KESTROW_COMMON_PARALLELRANGES_H
#define KESTROW_COMMON_PARALLELRANGES_H

#include <functional>

// Work over the places 0 to count - 1 that falls apart into independent
// pieces (the cells of a table of tens of thousands of rows): the places are
// cut into consecutive ranges, each done on a thread of its own, and the
// call returns when all are done. The work must touch nothing that another
// range touches or that anything else may change meanwhile: no members of
// the caller it does not only read, no static caches, no text document, no
// log. Fewer places than smallest to a range, or a single worker, run on
// the calling thread alone.
namespace parallelRanges
{

// The most threads one call uses.
int workerLimit();

void run(int count, int smallest, const std::function<void(int begin, int end)> &work, int workers = 0);

} // namespace parallelRanges

#endif
