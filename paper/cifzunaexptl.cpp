#include "paper/cifzunaexptl.h"

cifZunaExptl::cifZunaExptl(QWidget *parent) : cifZunaGeom(parent) {}

cifZunaExptl::~cifZunaExptl() = default;
