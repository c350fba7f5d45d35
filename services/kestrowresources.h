#ifndef KESTROW_SERVICES_KESTROWRESOURCES_H
#define KESTROW_SERVICES_KESTROWRESOURCES_H

// The program's built-in resources (":/images/..."). They live in the
// program library, whose resource initialiser a static link would drop
// unless some code calls it: every class that shows a built-in image
// calls init first. Calling it again does no harm.
namespace kestrowResources
{
void init();
}

#endif
