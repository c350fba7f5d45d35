#include "preprint/cifpreprints.h"

cifPreprints::cifPreprints(QWidget *parent) : cifFigs(parent), cifFromHtm(parent) {}

cifPreprints::~cifPreprints() = default;
