#ifndef KESTROW_PAPER_LITERATUREKEYWORDS_H
#define KESTROW_PAPER_LITERATUREKEYWORDS_H

#include "refs/cifreference.h"

#include <QList>
#include <QStringList>

// Asks the author, in a modal window, which keyword each reference of the
// related-literature paragraph is about; every choice is written at once
// into litKeyword of the records. True when the author chose to sort by
// keyword. Declared here for the reference layer and defined with the
// window, which sits above it.
bool askLiteratureKeywords(QList<CifReference> *references, const QStringList &keywords);

#endif
