#ifndef KESTROW_TESTS_MMCIF_MMFIXTURE_H
#define KESTROW_TESTS_MMCIF_MMFIXTURE_H

#include "dialogs/logform.h"
#include "mmcif/cifmm.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QWidget>

// The mmCIF layers bound to a document of CIF text, as the main window binds
// them to the CIF pane, with the block list filled.
struct MmFixture {
    explicit MmFixture(const QString &text = QString())
    {
        mm.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        setText(text);
    }

    void setText(const QString &text)
    {
        document.setPlainText(text);
        mm.setTextEdit(&document);
        mm.datablocks = mm.getDatablocks();
    }

    // The item of a data name of the first block, as the builders get it.
    CifDataItem item(const QString &name) { return mm.mmCifItem(name); }

    QString log() const { return mm.messageLog->logText(); }

    QWidget owner;
    QTextDocument document;
    cifMM mm{&owner};
};

#endif
