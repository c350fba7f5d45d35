#include "mmcif/cifmmcoll.h"

cifMMcoll::cifMMcoll(QWidget *parent) : cifMMxtl(parent) {}

cifMMcoll::~cifMMcoll() = default;
