// The molecular viewer from the main window: the local viewer server for the
// open CIF, the viewer-script loop it hands back, and the 3D scheme.
#include "app/cifedit.h"

#include "common/filewrite.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "net/jmolserver.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QRegExp>

// Gathers what the 3D viewer needs from the open CIF and hands it to a single server window, made
// on first use and kept for later calls. Structure names and model types go in only when that
// window is constructed; a later call passes it just a fresh script loop, until closeViewerServer
// drops it. Scripts come back by signal to addHttpJmolScripts, which passes them on to be written.
// The 3D schemes are drawn without the server, from the frames in schemeList.
void cifedit::runHttpJmol(const int &mode, const QString &figure)
{
    if (currentFile.isEmpty())
        return explain(tr("Jmol"));
    // The pages load this copy of the CIF through the server.
    if (!scratchFolder.isEmpty())
        fileWrite::wholeText(scratchFolder + QLatin1String("/test.cif"), fileText(textEdit->document()),
                             fileWrite::Named::ByProgram);

    QStringList structures;
    QList<int> modelTypes;
    // Stays 0 for an mmCIF, so the single-structure launch at the end never applies to one.
    int structureBlocks = 0;
    if (mmCifView) {
        if (!datablocks.isEmpty())
            structures.append(datablocks.first().name);
        modelTypes.append(2);
    } else {
        // One style for every structure of the CIF: from the paper's
        // category, else organic when the formula holds C and H.
        int modelType = 0;
        const QString category = getCifData(QStringLiteral("BRELK"), QStringLiteral("_journal_paper_category"),
                                            QStringLiteral("_publ_requested_category"), QString(), 1, 0, 1)
                                     .value;
        // Exactly two letters must match: "FM" gives 1 here and "qi" gives 0 below, while an empty
        // or longer category falls through to the formula.
        if (QRegExp(QStringLiteral("^([EeFfQq][OoMm])$")).indexIn(category) != -1) {
            modelType = 1;
        } else if (QRegExp(QStringLiteral("^([EeFfQq][Ii])$")).indexIn(category) != -1) {
            modelType = 0;
        } else {
            const QString formula =
                getCifData(QStringLiteral("BRELK"), QStringLiteral("_chemical_formula_iupac"),
                           QStringLiteral("_chemical_formula_moiety"), QStringLiteral("_chemical_formula_sum"), 1, 0, 1)
                    .value;
            // A case-sensitive search for both letters: "C6 H6 O" gives 1, "Fe2 O3" gives 0.
            modelType = formula.contains(QLatin1Char('C')) && formula.contains(QLatin1Char('H')) ? 1 : 0;
        }
        for (const Cifblock &block : qAsConst(datablocks)) {
            if (!block.structure)
                continue;
            // Names and model types are appended in pairs, so one index serves both lists.
            structures.append(block.name);
            modelTypes.append(modelType);
            ++structureBlocks;
        }
    }

    CifLoop scripts = getJmolScripts();
    getFigCaptions(&figureList);
    if (!mmCifView) {
        // Figure groups count from 1 but the list from 0: "fig1" takes the caption of
        // figureList.at(0). An empty caption is skipped and leaves its row alone.
        for (int k = 1; k <= figureList.size(); ++k) {
            const QString caption = figureList.at(k - 1).caption;
            if (caption.isEmpty())
                continue;
            bool changed = false;
            scripts = scripts.replaceInRows(
                {QStringLiteral("_kestrow_jmolscript.group"), QStringLiteral("_kestrow_jmolscript.type")},
                {QStringLiteral("fig%1").arg(k), QStringLiteral("jmolApplet")},
                {QStringLiteral("_kestrow_jmolscript.caption")}, {caption}, &changed, 1);
        }
    }

    auto *server = qobject_cast<jmolServer *>(jmolServerWindow.data());
    if (server) {
        server->setScriptLoop(scripts);
    } else {
        server = new jmolServer(appDir + QLatin1String("jmolcif/"), scratchFolder + QLatin1Char('/'), scripts,
                                structures, modelTypes, figureList, &viewerPort, this);
        jmolServerWindow = server;
        // Connected only on creation; connecting on every call would deliver each signal several
        // times.
        connect(server, &jmolServer::scriptsAvailable, this, &cifedit::addHttpJmolScripts);
        connect(server, &jmolServer::insertFigData, this, &cifedit::addFig);
    }
    server->show();
    server->raise();
    // A named figure wins over the mode. With no figure and a mode below 1, a CIF holding no
    // structure or several just shows the window, as no single one can be picked.
    if (!figure.isEmpty())
        server->launchJmol(mode, -1, figure);
    else if (mode >= 1)
        server->launchJmol(mode, -1, QString());
    else if (mmCifView)
        server->launchJmol(1, 2, QString());
    else if (structureBlocks == 1)
        server->launchJmol(1, modelTypes.first(), QString());
}

void cifedit::addHttpJmolScripts(const CifLoop &loop)
{
    writeJmolScripts(loop);
}

void cifedit::closeViewerServer()
{
    if (!jmolServerWindow)
        return;
    // The server may be waiting for a rendering inside one of its own
    // answers: it goes once control is back in the event loop.
    QWidget *server = jmolServerWindow;
    // Cleared before the deferred deletion, so that runHttpJmol builds a new server even while the
    // old one still exists.
    jmolServerWindow = nullptr;
    server->hide();
    server->deleteLater();
}

void cifedit::makeZunaXschemes()
{
    if (currentFile.isEmpty())
        return explain(tr("Jmol schemes"));
    logWindow->raise();
    logWindow->show();
    logWindow->setMessage(QString());
    windowWork::letEventsRun();
    logmsg(QStringLiteral("<p>Creating 3D schemes...</p>"), 2);
    // Remains -1 when there is no scheme or the first has no frames; both are tested before
    // first(), which needs a non-empty list.
    double scale = -1;
    if (!schemeList.isEmpty() && !schemeList.first().frames.isEmpty())
        scale = schemeList.first().frames.first().scale;
    // Drops the last four characters: "paper.cif" becomes "paper".
    printDefaultJmolFigs(&schemeList, currentFile.left(currentFile.size() - 4), scale);
}
