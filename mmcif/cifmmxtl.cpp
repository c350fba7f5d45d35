#include "mmcif/cifmmxtl.h"

cifMMxtl::cifMMxtl(QWidget *parent) : cifMMmol(parent) {}

cifMMxtl::~cifMMxtl() = default;
