#include "net/cifjmol.h"

cifJmol::cifJmol(QWidget *parent) : cifMM(parent) {}

cifJmol::~cifJmol() = default;

void cifJmol::printJmolFigs() {}
