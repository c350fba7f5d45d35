#include "paper/cifzunaprogs.h"

cifZunaProgs::cifZunaProgs(QWidget *parent) : cifEquations(parent) {}

cifZunaProgs::~cifZunaProgs() = default;
