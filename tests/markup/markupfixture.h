#ifndef KESTROW_TESTS_MARKUP_MARKUPFIXTURE_H
#define KESTROW_TESTS_MARKUP_MARKUPFIXTURE_H

#include "dialogs/logform.h"
#include "markup/cifsgml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

// The article-markup layer bound to a document of CIF text, as the main
// window binds it to the CIF pane, with the block list filled and a folder
// for the paper's files.
struct MarkupFixture {
    explicit MarkupFixture(const QString &text = QString())
    {
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    }

    QString log() const { return layer.logWindow->logText(); }
    // Writes a file of the paper's folder; its path.
    QString write(const QString &name, const QString &text) const
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        return path;
    }

    QWidget owner;
    QTextDocument document;
    cifSgml layer{&owner};
    QTemporaryDir folder;
};

#endif
