#ifndef KESTROW_TESTS_MARKUP_MARKUPFIXTURE_H
#define KESTROW_TESTS_MARKUP_MARKUPFIXTURE_H

#include "dialogs/logform.h"
#include "markup/cifsgml.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

// The article-markup layer bound to a document of CIF text, as the main
// window binds it to the CIF pane, with the block list filled and a paper
// folder of its own.
struct MarkupFixture {
    explicit MarkupFixture(const QString &text = QString())
    {
        setText(text);
    }

    void setText(const QString &text)
    {
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    }

    QString log() const { return layer.messageLog->logText(); }
    // A file of the paper folder, written with the given text.
    QString write(const QString &name, const QByteArray &text = QByteArray()) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    QWidget owner;
    QTextDocument document;
    cifSgml layer{&owner};
    QTemporaryDir folder;
};

// The text of one of the repository's own fixtures.
inline QString markupFixtureText(const QString &name)
{
    QFile file(testrunner::ownFixture(QStringLiteral("markup/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

#endif
