/*
 * Constructs the parser with empty lists, handing the parent to cifRefTitles.
 */
#include "refs/cifrefs.h"

cifRefs::cifRefs(QObject *parent) : cifRefTitles(parent) {}

cifRefs::~cifRefs() = default;
