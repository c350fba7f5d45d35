#ifndef KESTROW_COMMON_FREEDMEMORY_H
#define KESTROW_COMMON_FREEDMEMORY_H

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Gives the memory that the C library keeps for reuse back to the system:
// after tens of MB were freed (the working buffers of a large loop, what a
// build or a thread of its own left), before more is taken, so that the two
// do not stand on top of each other.
inline void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

#endif
