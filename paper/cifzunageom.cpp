#include "paper/cifzunageom.h"

cifZunaGeom::cifZunaGeom(QWidget *parent) : cifZunaProgs(parent) {}

cifZunaGeom::~cifZunaGeom() = default;
