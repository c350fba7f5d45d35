/*
 * Hands the parent widget to cifZunaExptl; author, country and funding members start empty.
 */
#include "paper/cifzunaau.h"

cifZunaAu::cifZunaAu(QWidget *parent) : cifZunaExptl(parent) {}

cifZunaAu::~cifZunaAu() = default;
