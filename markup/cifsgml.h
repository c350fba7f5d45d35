#ifndef KESTROW_MARKUP_CIFSGML_H
#define KESTROW_MARKUP_CIFSGML_H

#include "preprint/cifpreprintsc.h"

class QWidget;

// The layer that writes the paper as an SGML article and its supporting-files
// page; the top of the chain under the main window.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifSgml : public cifPreprintsC
{
public:
    explicit cifSgml(QWidget *parent);
    ~cifSgml() override;

    // The article's entity names as decimal references, for a page that
    // shows a piece of article text (a few names become plain letters).
    static QString sgmlToUnicode(const QString &text);
};

#endif
