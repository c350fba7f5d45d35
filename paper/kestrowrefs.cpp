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

QString kestrowRefs::toggleRefVersion(const QString &identifier)
{
    logmsg(QStringLiteral("Unable to locate reference ") + identifier.toHtmlEscaped(), 1);
    return getCifData(QStringLiteral("BRELK"), QStringLiteral("_publ_section_references"), QString(), QString(), 1,
                      1, 0)
        .value;
}
