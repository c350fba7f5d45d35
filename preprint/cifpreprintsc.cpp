/*
 * Hands the parent widget to the base layer and leaves destruction to the members.
 */
#include "preprint/cifpreprintsc.h"

cifPreprintsC::cifPreprintsC(QWidget *parent) : cifPreprints(parent) {}

cifPreprintsC::~cifPreprintsC() = default;
