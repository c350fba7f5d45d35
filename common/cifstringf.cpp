#include "common/cifstringf.h"

#include "dialogs/logform.h"

cifStringF::cifStringF(QWidget *parent) : statusText(QLatin1String("")), logWindow(new logForm(parent)) {}

cifStringF::~cifStringF() = default;
