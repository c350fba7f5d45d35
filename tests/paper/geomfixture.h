#ifndef KESTROW_TESTS_PAPER_GEOMFIXTURE_H
#define KESTROW_TESTS_PAPER_GEOMFIXTURE_H

#include "dialogs/logform.h"
#include "paper/cifzunageom.h"
#include "testrunner.h"

#include <QFile>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

// A geometry layer bound to a document of CIF text, as the main window
// binds it to the CIF pane, with the block list filled. The owner widget
// takes the log window with it.
struct GeomFixture {
    explicit GeomFixture(const QString &text = QString())
    {
        document.setPlainText(text);
        geom.setTextEdit(&document);
        geom.datablocks = geom.getDatablocks();
    }

    QString log() const { return geom.messageLog->logText(); }
    // The loop of a data name of the (only) block, in list form.
    QStringList loop(const QString &dataName)
    {
        return geom.findDatavalueLoop(dataName, geom.findDataname("BRELK", dataName), 1);
    }

    QWidget owner;
    QTextDocument document;
    cifZunaGeom geom{&owner};
};

// A loop in list form from its names and values.
inline QStringList listForm(const QStringList &names, const QStringList &values)
{
    return QStringList{QString::number(names.size())} + names + values;
}

// An atom site of the given label and type, every other field at its default.
inline CifAtomSite atomSite(const QString &label, const QString &type)
{
    CifAtomSite site;
    site.label = label;
    site.typeSymbol = type;
    return site;
}

// The text of one of the repository's own fixtures under paper/.
inline QString paperFixture(const QString &name)
{
    QFile file(testrunner::ownFixture("paper/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

#endif
