#include "mmcif/cifmmphase.h"

cifMMphase::cifMMphase(QWidget *parent) : cifMMcoll(parent) {}

cifMMphase::~cifMMphase() = default;
