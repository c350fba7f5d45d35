#include "preprint/ciffigs.h"

cifFigs::cifFigs(QWidget *parent) : cifJmol(parent) {}

cifFigs::~cifFigs() = default;
