#include "services/kestrowresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the initialiser at block scope, which must not lie
// inside a namespace.
static void initBuiltInResources()
{
    Q_INIT_RESOURCE(kestrow);
}

void kestrowResources::init()
{
    initBuiltInResources();
}
