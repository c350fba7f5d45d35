// The macromolecular view of the preprint pane: a read-only document of the
// paper of an mmCIF, followed by the data of its tables section by section,
// each table in a frame of its own that the mmCIF update finds by data name.
#include "app/cifedit.h"

#include "common/filewrite.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "mmcif/sascif.h"
#include "preprint/mmtablecells.h"
#include "reader/cif.h"
#include "services/windowwork.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextFrame>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace
{

// One row of the view: a progress step (value 0: none), what is appended
// before the table, the section builder and the data name of the table's
// own frame (empty: the table goes into the tables frame itself).
struct mmSection {
    int progress;
    const char *label;
    const char *link;     // data name of the info link, or null
    const char *caption;  // caption after the link, or a heading paragraph
    const char *builder;  // the section builder's name
    const char *frameKey; // data name of the own frame, or null
    bool diffraction;     // a section of crystals, diffraction data or phasing
};

} // namespace

QString cifedit::scatteringTables()
{
    // The pane's text with the items it holds aside, read by the reader from
    // a copy, so that what is shown is what would be saved.
    const QString text = restoreHeldItems(fileText(textEdit->document()));
    if (!text.contains(QLatin1String("_sas_result.")))
        return QString();
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("scattering.cif"));
    if (!folder.isValid() || !fileWrite::whole(copy, text.toUtf8()).isEmpty())
        return QString();
    cif doc;
    if (!doc.loadCif(copy, 2, true))
        return QString();
    QString table = sascif(QString(), QString()).getTables(&doc, QStringLiteral("plain"));
    // Across the pane, with rules, so that the narrow heading column stays
    // readable.
    if (table.startsWith(QLatin1String("<table>")))
        table.replace(0, 7, QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"));
    return table;
}

void cifedit::mmCifAction_activated()
{
    if (mmCifView)
        getmmCifTable();
}

void cifedit::rebuildMmView()
{
    if (!mmCifView || !mmViewShown || !preprintLive || cifClosed ||
        textEdit->document()->revision() == mmViewRevision)
        return;
    if (preprintBusy)
        return mmViewTimer->start();
    // Where the author was: the view's scroll position and the focus.
    QWidget *focused = QApplication::focusWidget();
    const int scrolled = textEditV->verticalScrollBar()->value();
    getmmCifTable(false);
    textEditV->verticalScrollBar()->setValue(scrolled);
    if (focused && QApplication::focusWidget() != focused)
        focused->setFocus();
}

void cifedit::getmmCifTable(bool withProgress)
{
    generateButton->setDefaultAction(mmCifAction);
    preprintBusy = true;
    textEditV->clear();
    createDocLayout(QStringLiteral("M"));
    disableTextEditV(false);
    modeOneAction->setChecked(true);
    refCheckActive = updatesSuspended = followInCif = followInPreprint = false;
    textEditV->setReadOnly(true);
    std::unique_ptr<QProgressDialog> progress;
    if (withProgress) {
        progress.reset(new QProgressDialog(tr("Building preprint...please be patient"), tr("View log"), 0, 100, this));
        progress->setMinimumDuration(0);
        connect(progress.get(), &QProgressDialog::canceled, this, &cifedit::showCifLog);
        progress->setValue(0);
        windowWork::letEventsRun();
    }
    const QString firstBlock = firstBlockName();
    // The author's view of the tables: the notes the builders leave for the
    // author show as the author's copies of the paper show them.
    const auto sectionTable = [this](const QString &builder) {
        return mmTableCells::authorNotesShown(mmSectionTable(builder));
    };

    const auto link = [this](const QString &dataName, const QString &caption) {
        return QStringLiteral("<p> <A href=\"mmCifINFO ") + dataName + QStringLiteral("\"> <img src=\"") + appDir +
               QStringLiteral("images/infowiz.png\"> </A>") + caption + QStringLiteral("</p>");
    };
    const auto ownFrame = [&](const QString &dataName, const QString &html) {
        QTextFrame *frame = appendFrameTo(tablesFrame, QTextFrameFormat());
        if (!datablocks.isEmpty())
            datablocks.first().frames.append({firstBlock, dataName, frame});
        writeToFrame(frame, html, 0);
    };
    const auto step = [&](int value, const QString &label) {
        if (!progress)
            return;
        progress->setValue(value);
        progress->setLabelText(label);
        windowWork::letEventsRun();
    };

    // The paper as its page is exported: head, body, references, Tables 1
    // to 3 and figures; then the data of those tables section by section,
    // each in a frame of its own that double-clicking opens for editing.
    const QString paper = getMMCifPreprint(QStringList());
    preprintBusy = true;
    datablocks = getDatablocks();
    writeToFrame(tablesFrame,
                 paper +
                     QStringLiteral("<h2>Data of the tables</h2><p>The sections below show the data of the "
                                    "paper's tables item by item. Double-clicking a table opens its input "
                                    "wizard (the crystallization tables) or a loop editor; the help links ") +
                     QStringLiteral("<img src=\"") + appDir +
                     QStringLiteral("images/infowiz.png\"> list the data items each table is built from.</p>") +
                     sectionTable(QStringLiteral("getMMtitleInfo")),
                 1);

    const mmSection sections[] = {
        {10, "Getting macromolecule details...", nullptr, "<p> Macromolecule details </p>", "getMMsource", nullptr,
         false},
        {20, "Getting macromolecule production details...", "_pdbx_entity_prod_protocol.protocol",
         "  Macromolecule production ", "getMMproduction", "_pdbx_entity_prod_protocol.protocol_type", false},
        {30, "Getting crystallization details...", nullptr, "", "getMMcrystalInfo", nullptr, true},
        {0, nullptr, "_exptl_crystal_grow.method", " Crystallization ", "getMMcrystallization",
         "_exptl_crystal_grow.method", true},
        {0, nullptr, "_pdbx_exptl_crystal_grow_sol.crystal_id", " Crystallization solutions", "getMMcrystallizationSol",
         "_pdbx_exptl_crystal_grow_sol.crystal_id", true},
        {0, nullptr, "_pdbx_exptl_crystal_cryo_treatment.final_solution_details", " Cryo treatment",
         "getMMcrystallizationCryo", "_pdbx_exptl_crystal_cryo_treatment.final_solution_details", true},
        {40, "Getting crystal data...", "_exptl_crystal.id", "  Crystal data", "getMMcrystalData", "_exptl_crystal.id",
         true},
        {0, nullptr, nullptr, "<p>Unit-cell data</p>", "getMMcellData", nullptr, true},
        {50, "Getting data collection details...", nullptr, "<p>Data collection</p>", "getMMcollectionInfo", nullptr,
         true},
        {0, nullptr, nullptr, "", "getMMdiffrnDataTemp", "_diffrn.ambient_temp", true},
        {0, nullptr, "_diffrn_measurement.diffrn_id", "Measurement device", "getMMdiffrnDataMeas",
         "_diffrn_measurement.diffrn_id", true},
        {0, nullptr, "_diffrn_source.diffrn_id", "Beam source", "getMMdiffrnDataSrc", "_diffrn_source.diffrn_id", true},
        {0, nullptr, "_diffrn_radiation.diffrn_id", "Radiation", "getMMdiffrnDataRad", "_diffrn_radiation.diffrn_id",
         true},
        {0, nullptr, "_diffrn_detector.diffrn_id", "Detector", "getMMdiffrnDataDet", "_diffrn_detector.diffrn_id",
         true},
        {60, "Getting reflection details...", "_reflns.d_resolution_low", "Reflection data", "getMMreflnData",
         "_reflns.d_resolution_low", true},
        {80, "Getting phasing details...", nullptr, "", "getMMphasingInfo", nullptr, true},
    };
    // An NMR or electron-microscopy entry has no crystal, no diffraction
    // data and no phasing: their sections, captions and frames are left out.
    const bool diffraction = diffractionEntry();
    for (const mmSection &section : sections) {
        if (section.diffraction && !diffraction)
            continue;
        if (section.progress > 0)
            step(section.progress, tr(section.label));
        const QString caption = QLatin1String(section.caption);
        if (section.link)
            writeToFrame(tablesFrame, link(QLatin1String(section.link), caption), 1);
        else if (!caption.isEmpty())
            writeToFrame(tablesFrame, caption, 1);
        const QString table = sectionTable(QLatin1String(section.builder));
        if (section.frameKey)
            ownFrame(QLatin1String(section.frameKey), table);
        else
            writeToFrame(tablesFrame, table, 1);
    }

    const struct {
        const char *method;
        const char *link;
        const char *caption;
    } phasing[] = {{"MAD", "_phasing_mad_set.set_id", "MAD phasing sets"},
                   {"MIR", "_phasing_mir_der.id", "MIR phasing sets"},
                   {"MR", "_phasing_set.id", "MR phasing sets"}};
    for (const auto &part : phasing) {
        if (!diffraction)
            break;
        const QString method = QLatin1String(part.method);
        const QString data = sectionTable(QStringLiteral("getMMphasingData") + method);
        if (data.isEmpty())
            continue;
        writeToFrame(tablesFrame, QStringLiteral("<p><b>") + method + QStringLiteral("</b></p>") + data, 1);
        writeToFrame(tablesFrame, link(QLatin1String(part.link), QLatin1String(part.caption)), 1);
        ownFrame(QLatin1String(part.link), sectionTable(QStringLiteral("getMMphasingSets") + method));
    }

    step(90, tr("Getting refinement details..."));
    writeToFrame(tablesFrame,
                 QStringLiteral("<p> Refinement </p>") + sectionTable(QStringLiteral("getMMrefineData")) +
                     QStringLiteral("<p>  Model validation </p>") + sectionTable(QStringLiteral("getMMrefineDataStat")),
                 1);
    const QString ramachandran = sectionTable(QStringLiteral("getMMrefineRamaPlot"));
    if (!ramachandran.isEmpty()) {
        writeToFrame(tablesFrame,
                     link(QStringLiteral("_pdbx_feature_sequence_range.feature_name"),
                          QStringLiteral("Ramachandram data")),
                     1);
        ownFrame(QStringLiteral("_pdbx_feature_sequence_range.feature_name"), ramachandran);
    }
    const QString missing = sectionTable(QStringLiteral("getMMrefineMissingRes"));
    if (!missing.isEmpty())
        writeToFrame(tablesFrame,
                     link(QStringLiteral("_pdbx_feature_monomer.feature_name"),
                          QStringLiteral("Missing/partial residues")) +
                         missing,
                     1);
    const QString scattering = scatteringTables();
    if (!scattering.isEmpty())
        writeToFrame(tablesFrame, QStringLiteral("<p> Small-angle scattering </p>") + scattering, 1);
    step(100, tr("Done"));
    mmViewShown = preprintLive = true;
    mmViewRevision = textEdit->document()->revision();
    preprintBusy = false;
    followInCif = true;
    followInPreprint = false;
}
