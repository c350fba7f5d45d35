#include "mmcif/cifmm.h"

cifMM::cifMM(QWidget *parent) : cifMMrefine(parent) {}

cifMM::~cifMM() = default;
