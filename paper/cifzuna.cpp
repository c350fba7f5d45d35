/*
 * Hands the parent widget to the reference layer; previewFontFamily starts empty.
 */
#include "paper/cifzuna.h"

cifZuna::cifZuna(QWidget *parent) : kestrowRefs(parent) {}

cifZuna::~cifZuna() = default;
