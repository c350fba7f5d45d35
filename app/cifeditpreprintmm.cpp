// The macromolecular view of the preprint pane: a read-only document of the
// experimental data of an mmCIF, section by section, each table in a frame
// of its own that the mmCIF update finds by data name.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "mmcif/sascif.h"
#include "reader/cif.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextFrame>
#include <QToolButton>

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
};

} // namespace

QString cifedit::preprintMmSection(const QString &builder)
{
    if (builder == QLatin1String("getMMtitleInfo"))
        return getMMtitleInfo();
    if (builder == QLatin1String("getMMsource"))
        return getMMsource();
    if (builder == QLatin1String("getMMproduction"))
        return getMMproduction();
    // The crystal, crystallization and data-collection tables, in the view's
    // layout (0).
    const struct {
        const char *name;
        QString (cifMMcoll::*build)();
    } plainTables[] = {{"getMMcrystalInfo", &cifMMcoll::getMMcrystalInfo},
                       {"getMMcrystallization", &cifMMcoll::getMMcrystallization},
                       {"getMMcrystallizationSol", &cifMMcoll::getMMcrystallizationSol},
                       {"getMMcrystallizationCryo", &cifMMcoll::getMMcrystallizationCryo},
                       {"getMMcrystalData", &cifMMcoll::getMMcrystalData},
                       {"getMMcollectionInfo", &cifMMcoll::getMMcollectionInfo}};
    for (const auto &table : plainTables) {
        if (builder == QLatin1String(table.name))
            return (this->*table.build)();
    }
    const struct {
        const char *name;
        QString (cifMMcoll::*build)(const int &);
    } layoutTables[] = {{"getMMcellData", &cifMMcoll::getMMcellData},
                        {"getMMdiffrnDataTemp", &cifMMcoll::getMMdiffrnDataTemp},
                        {"getMMdiffrnDataMeas", &cifMMcoll::getMMdiffrnDataMeas},
                        {"getMMdiffrnDataSrc", &cifMMcoll::getMMdiffrnDataSrc},
                        {"getMMdiffrnDataRad", &cifMMcoll::getMMdiffrnDataRad},
                        {"getMMdiffrnDataDet", &cifMMcoll::getMMdiffrnDataDet},
                        {"getMMreflnData", &cifMMcoll::getMMreflnData}};
    for (const auto &table : layoutTables) {
        if (builder == QLatin1String(table.name))
            return (this->*table.build)(0);
    }
    // Least form of the phasing and refinement builders: the view shows
    // where each table stands and says that it is not available yet. The
    // phasing parts and the missing residues are shown only when their
    // builders find data, so their least form is empty.
    if (builder.startsWith(QLatin1String("getMMphasingData")) || builder == QLatin1String("getMMrefineMissingRes"))
        return QString();
    return QStringLiteral("<p style=\"color:gray\"><i>") + builder + QStringLiteral(": not available yet</i></p>");
}

QString cifedit::scatteringTables()
{
    // The pane's text with the items it holds aside, read by the reader from
    // a copy, so that what is shown is what would be saved.
    const QString text = restoreHeldItems(textEdit->toPlainText());
    if (!text.contains(QLatin1String("_sas_result.")))
        return QString();
    QTemporaryDir folder;
    QFile copy(folder.filePath(QStringLiteral("scattering.cif")));
    if (!folder.isValid() || !copy.open(QIODevice::WriteOnly))
        return QString();
    copy.write(text.toUtf8());
    copy.close();
    cif doc;
    if (!doc.loadCif(copy.fileName(), 2, true))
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

void cifedit::getmmCifTable()
{
    generateButton->setDefaultAction(mmCifAction);
    preprintBusy = true;
    textEditV->clear();
    createDocLayout(QStringLiteral("M"));
    disableTextEditV(false);
    modeOneAction->setChecked(true);
    refCheckActive = updatesSuspended = followInCif = followInPreprint = false;
    textEditV->setReadOnly(true);
    QProgressDialog progress(tr("Building preprint...please be patient"), tr("View log"), 0, 100, this);
    progress.setMinimumDuration(0);
    connect(&progress, &QProgressDialog::canceled, this, &cifedit::showCifLog);
    progress.setValue(0);
    QCoreApplication::processEvents();
    datablocks = getDatablocks();
    const QString firstBlock = firstBlockName();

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
        progress.setValue(value);
        progress.setLabelText(label);
        QCoreApplication::processEvents();
    };

    writeToFrame(tablesFrame,
                 QStringLiteral("<p>This preprint is under development. The functionality is similar to that of Zuna "
                                "C/E preprints, though given the relational nature of mmCIFs and the more frequent use "
                                "of loops, more sophisticated input wizards are required. An example 'wizard' for "
                                "entering crystallization data can be activated by double-clicking the crystallization "
                                "tables. Double clicking elsewhere will activate 'generic' input boxes or loop "
                                "editors.</p><p>The help messages, shown by clicking <img src=\"") +
                     appDir +
                     QStringLiteral("images/infowiz.png\">,  provide lists of data items used as source for the "
                                    "presented tables. Full help documentation needs to be provided, with links to "
                                    "online documentation</p>") +
                     preprintMmSection(QStringLiteral("getMMtitleInfo")),
                 1);

    const mmSection sections[] = {
        {10, "Getting macromolecule details...", nullptr, "<p> Macromolecule details </p>", "getMMsource", nullptr},
        {20, "Getting macromolecule production details...", "_pdbx_entity_prod_protocol.protocol",
         "  Macromolecule production ", "getMMproduction", "_pdbx_entity_prod_protocol.protocol_type"},
        {30, "Getting crystallization details...", nullptr, "", "getMMcrystalInfo", nullptr},
        {0, nullptr, "_exptl_crystal_grow.method", " Crystallization ", "getMMcrystallization",
         "_exptl_crystal_grow.method"},
        {0, nullptr, "_pdbx_exptl_crystal_grow_sol.crystal_id", " Crystallization solutions",
         "getMMcrystallizationSol", "_pdbx_exptl_crystal_grow_sol.crystal_id"},
        {0, nullptr, "_pdbx_exptl_crystal_cryo_treatment.final_solution_details", " Cryo treatment",
         "getMMcrystallizationCryo", "_pdbx_exptl_crystal_cryo_treatment.final_solution_details"},
        {40, "Getting crystal data...", "_exptl_crystal.id", "  Crystal data", "getMMcrystalData",
         "_exptl_crystal.id"},
        {0, nullptr, nullptr, "<p>Unit-cell data</p>", "getMMcellData", nullptr},
        {50, "Getting data collection details...", nullptr, "<p>Data collection</p>", "getMMcollectionInfo",
         nullptr},
        {0, nullptr, nullptr, "", "getMMdiffrnDataTemp", "_diffrn.ambient_temp"},
        {0, nullptr, "_diffrn_measurement.diffrn_id", "Measurement device", "getMMdiffrnDataMeas",
         "_diffrn_measurement.diffrn_id"},
        {0, nullptr, "_diffrn_source.diffrn_id", "Beam source", "getMMdiffrnDataSrc", "_diffrn_source.diffrn_id"},
        {0, nullptr, "_diffrn_radiation.diffrn_id", "Radiation", "getMMdiffrnDataRad",
         "_diffrn_radiation.diffrn_id"},
        {0, nullptr, "_diffrn_detector.diffrn_id", "Detector", "getMMdiffrnDataDet", "_diffrn_detector.diffrn_id"},
        {60, "Getting reflection details...", "_reflns.d_resolution_low", "Reflection data", "getMMreflnData",
         "_reflns.d_resolution_low"},
        {80, "Getting phasing details...", nullptr, "", "getMMphasingInfo", nullptr},
    };
    for (const mmSection &section : sections) {
        if (section.progress > 0)
            step(section.progress, tr(section.label));
        const QString caption = QLatin1String(section.caption);
        if (section.link)
            writeToFrame(tablesFrame, link(QLatin1String(section.link), caption), 1);
        else if (!caption.isEmpty())
            writeToFrame(tablesFrame, caption, 1);
        const QString table = preprintMmSection(QLatin1String(section.builder));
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
        const QString method = QLatin1String(part.method);
        const QString data = preprintMmSection(QStringLiteral("getMMphasingData") + method);
        if (data.isEmpty())
            continue;
        writeToFrame(tablesFrame, QStringLiteral("<p><b>") + method + QStringLiteral("</b></p>") + data, 1);
        writeToFrame(tablesFrame, link(QLatin1String(part.link), QLatin1String(part.caption)), 1);
        ownFrame(QLatin1String(part.link), preprintMmSection(QStringLiteral("getMMphasingSets") + method));
    }

    step(90, tr("Getting refinement details..."));
    writeToFrame(tablesFrame,
                 QStringLiteral("<p> Refinement </p>") + preprintMmSection(QStringLiteral("getMMrefineData")) +
                     QStringLiteral("<p>  Model validation </p>") +
                     preprintMmSection(QStringLiteral("getMMrefineDataStat")),
                 1);
    const QString ramachandran = preprintMmSection(QStringLiteral("getMMrefineRamaPlot"));
    if (!ramachandran.isEmpty()) {
        writeToFrame(tablesFrame,
                     link(QStringLiteral("_pdbx_feature_sequence_range.feature_name"),
                          QStringLiteral("Ramachandram data")),
                     1);
        ownFrame(QStringLiteral("_pdbx_feature_sequence_range.feature_name"), ramachandran);
    }
    const QString missing = preprintMmSection(QStringLiteral("getMMrefineMissingRes"));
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
    preprintLive = true;
    preprintBusy = false;
    followInCif = true;
    followInPreprint = false;
}
