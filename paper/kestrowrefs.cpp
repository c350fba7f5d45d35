#include "paper/kestrowrefs.h"

#include "refs/trovrefs.h"

kestrowRefs::kestrowRefs(QWidget *parent)
    : cifCore(parent), refChecker(new trovRefs(QStringLiteral("/data"), nullptr))
{
}

kestrowRefs::~kestrowRefs()
{
    delete refChecker;
}

void kestrowRefs::removeBbrTags() {}
