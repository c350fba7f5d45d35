#include "mmcif/cifmmphase.h"

cifMMphase::cifMMphase(QWidget *parent) : cifMMcoll(parent) {}

cifMMphase::~cifMMphase() = default;

void cifMMphase::getMMphaseMethods(CifDataItem *item)
{
    item->dataname = QStringLiteral("_phasing.method");
    item->note = QStringLiteral("#_phasing.method#<p>For each method, will extract relevent phasing data (may be "
                                "more than one phasing method). </p>");
}
