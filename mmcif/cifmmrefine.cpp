#include "mmcif/cifmmrefine.h"

cifMMrefine::cifMMrefine(QWidget *parent) : cifMMphase(parent) {}

cifMMrefine::~cifMMrefine() = default;
