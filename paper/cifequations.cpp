#include "paper/cifequations.h"

cifEquations::cifEquations(QWidget *parent) : cifZuna(parent) {}

cifEquations::~cifEquations() = default;

void cifEquations::getEquationsFromCif() {}

QString cifEquations::saveEquationsInLoop()
{
    return QString();
}
