#ifndef KESTROW_PAPER_CIFEQUATIONS_H
#define KESTROW_PAPER_CIFEQUATIONS_H

#include "paper/cifzuna.h"
#include "print/cifequation.h"
#include "print/ciftexengine.h"
#include "print/htmltortf.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextCursor;
class QTextDocument;
class QWidget;

// The layer that keeps the paper's TeX equations: their loop leaves the CIF
// pane when a CIF is loaded, the equations are shown as images named after
// their identifiers, and the loop is written back, for the equations whose
// markers still stand in the text, when the CIF is saved.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifEquations : public cifZuna
{
public:
    explicit cifEquations(QWidget *parent);
    ~cifEquations() override;

    // Takes the equation loop out of the CIF pane into equationList, writing
    // each image to the engine's folder. The equations of a CIF read before
    // are dropped.
    void getEquationsFromCif();
    // Registers the image folder again for every equation's image name.
    void refreshSearchPaths(QTextDocument *document);
    // Inserts a copy of an edited equation under a new identifier at the cursor.
    void insertEquationInPreprint(QTextDocument *document, QTextCursor &cursor, CifEquation *equation);
    // The equation loop to write after the CIF text: the equations whose
    // markers stand anywhere in the pane's text, or "" when there is none.
    QString saveEquationsInLoop();
    // Puts the held equation loop back into the CIF pane.
    void storeEquationsInCif();

    // The marker of an equation in the paper's texts.
    static QString equationMarker(const QString &id);
    // The image file of an equation in folder; "" for an identifier that
    // cannot name a file (CifTexEngine::fileableIdentifier), and without a
    // folder.
    static QString imageFile(const QString &folder, const QString &id);
    // Writes an equation's image as its file.
    static QString equationImage(const QString &file, const QImage &image);

    // The equation loop as CIF text, as last read or last written.
    QString equationLoopText;
    // The files of equations and figures that the layers made but could
    // not write, each as "cannot write FILE: reason": the page names them
    // all the same, and a batch job fails on them. The job empties it.
    QStringList unwrittenFiles;
    // The equations of the paper that the layers' renderings made no image
    // of (an equation refused, one TeX could not typeset, one stopped for
    // time), each on one line as the log names it: a batch job names them
    // on standard error. A newly read CIF starts it afresh.
    QStringList unmadeEquations;
    // Takes an engine's reports: why an equation has no image goes to the
    // log, and each equation without one into unmadeEquations.
    void followTexEngine(CifTexEngine *engine);
    // Names an equation whose identifier cannot name its picture's file, as
    // the engine names one it made no image of: in the log and in
    // unmadeEquations.
    void nameEquationWithoutFile(const QString &id, const QString &tex);
    // Names an equation without a picture for reason, in the same way.
    void nameEquation(const QString &reason, const QString &tex);
    // Whether the paper's texts can show the picture of the equation with
    // this identifier.
    static bool shownIdentifier(const QString &id);

    // The paper's equations in the order read or inserted, the images the
    // preview shows (files "object_" + identifier + "_tex.png" of the
    // engine's folder), and the engine they name, which lives as long as the list.
    QList<CifEquation> equationList;
    CifTexEngine texEngine;

    // The folder of the equation images: the engine's, else the temporary folder.
    QString imageFolder();
    // The image files of the paper's equations, which exports carry.
    QStringList equationImageFiles();
    // The page with the resource names of the equation images (as the
    // preview shows them) made the image files of the folder.
    QString withEquationFiles(const QString &page);
    // The page as RTF that carries the equation images and otherImages as
    // pictures where the page shows them, within the bound of
    // exportImages::rtf (the log names the places beyond it); a picture
    // whose address the caller built inside one of linkFolders is a linked
    // picture field.
    QString rtfWithEquations(const QString &page, const QString &option, htmlToRtf::Source source,
                             const QStringList &otherImages = QStringList(),
                             const QStringList &linkFolders = QStringList());

private:
    void registerSearchPath(const QString &id);
};

#endif
