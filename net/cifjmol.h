#ifndef KESTROW_NET_CIFJMOL_H
#define KESTROW_NET_CIFJMOL_H

#include "common/cifloop.h"
#include "mmcif/cifmm.h"
#include "net/cifgraphic.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class QWidget;
class procThread;

// The layer of the molecular-viewer figures: the viewer-script loop
// "_kestrow_jmolscript" of the CIF (one row per saved control of a figure),
// the headless renderings of the figures' main scripts, and the 3D scheme.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifJmol : public cifMM
{
public:
    explicit cifJmol(QWidget *parent);
    ~cifJmol() override;

    // The loop gathered from every block, and moved to the end of the CIF
    // text, where the server's later copies replace it.
    CifLoop getJmolScripts();
    // Replaces the CIF's loop by this one; with none in the CIF, the loop is
    // added at the end, so that what the viewer pages saved is never lost.
    void writeJmolScripts(const CifLoop &loop);
    void removeJmolScripts();
    // The caption of each figure's main view in the CIF's loop, by figure
    // number; figures whose caption is a null value are left out.
    QHash<int, QString> storedFigureCaptions();

    // Renders the main script of every figure of the loop to a 500 x 500 PNG
    // in the working folder, from its copy "test.cif", in the background;
    // the figure list waits for jmolProcess. Scripts that would do more than
    // show the structure are not run, and the log says so.
    void printJmolFigs();
    // The 3D scheme: the structure rendered by the viewer beside the 2D
    // scheme drawing stem + "scheme1.tif" (when there is one) on a template,
    // written as a 600-dpi TIFF beside the CIF. scale: percent (30 to 100) of
    // the 2D drawing, or below 0 for a default from the formula's size;
    // with schemes in the paper the author is asked.
    void printDefaultJmolFigs(QList<CifGraphic> *schemes, const QString &stem, const double &scale);
    // The default scale of the 2D drawing for the number of non-hydrogen
    // atoms n of the formula (100 for n below 1).
    static double defaultSchemeScale(int n);

    // The working folder of the open CIF (no final "/"): made anew for every
    // load, it receives the copy "test.cif", the viewer's renderings and the
    // time-stamped copies of the figure images. Empty while no CIF is open.
    QString scratchFolder;
    // The process runner of the latest headless viewer run; null until one
    // has run. The figure list waits for it before it looks for renderings.
    QPointer<procThread> jmolProcess;
    // How many polls of about a second the 3D scheme waits for the viewer
    // and for its post-processing; tests shorten them.
    int schemeRenderPolls = 6000;
    int schemeFinishPolls = 1000;

private:
    // Writes the loop at the end of the CIF text, unless it holds nothing
    // but null values.
    void appendJmolScripts(const CifLoop &loop);
    // Waits for jmolProcess at most polls times, logging waiting each
    // time; returns its last answer.
    QString waitForJmolProcess(int polls, const QString &waiting);
};

#endif
