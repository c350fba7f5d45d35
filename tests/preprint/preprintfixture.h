#ifndef KESTROW_TESTS_PREPRINT_PREPRINTFIXTURE_H
#define KESTROW_TESTS_PREPRINT_PREPRINTFIXTURE_H

#include "dialogs/logform.h"
#include "preprint/cifpreprintsc.h"

#include <QTextDocument>
#include <QWidget>

// The interactive-preprint layer bound to a document of CIF text, as the
// main window binds it to the CIF pane, with the block list filled.
struct PreprintFixture {
    explicit PreprintFixture(const QString &text = QString())
    {
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    }

    QString log() const { return layer.logWindow->logText(); }

    QWidget owner;
    QTextDocument document;
    cifPreprintsC layer{&owner};
};

#endif
