#include "mmcif/cifmmmol.h"

cifMMmol::cifMMmol(QWidget *parent) : cifMMids(parent) {}

cifMMmol::~cifMMmol() = default;
