#include "markup/cifsgml.h"

cifSgml::cifSgml(QWidget *parent) : cifPreprintsC(parent) {}

cifSgml::~cifSgml() = default;
