#include "convert/ciftohtm.h"

cifToHtm::cifToHtm(QWidget *parent) : cifStringF(parent) {}

cifToHtm::~cifToHtm() = default;
