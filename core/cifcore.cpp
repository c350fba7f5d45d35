/*
 * Hands the parent widget to the cifToHtm base and defines the destructor out of line.
 */
#include "core/cifcore.h"

cifCore::cifCore(QWidget *parent) : cifToHtm(parent) {}

cifCore::~cifCore() = default;
