#include "mmcif/cifmmids.h"

cifMMids::cifMMids(QWidget *parent) : cifZunaAu(parent) {}

cifMMids::~cifMMids() = default;
