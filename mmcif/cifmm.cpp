/*
 * Chooses, by data name, the builder that turns an mmCIF item into what the view shows.
 * getmmCifItem handles one name and sends it to a member function for its category, or marks it as
 * a plain item. getmmCifItemList reads an item and, for a loop, calls getmmCifItem column by
 * column. The two work together through the item's note, where a builder lists the names it has
 * dealt with, so that a column already covered is not shown again.
 */
#include "mmcif/cifmm.h"

namespace
{

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

bool begins(const QString &name, const char *prefix)
{
    return name.startsWith(QLatin1String(prefix));
}

} // namespace

cifMM::cifMM(QWidget *parent) : cifMMrefine(parent) {}

cifMM::~cifMM() = default;

// An item with a data name is used as given and saves a second read; then block and mode play no
// part in fetching. Otherwise the item is read here under the lower-case key.
CifDataItem cifMM::getmmCifItem(const QString &block, const QString &name, const CifDataItem &item, const int &mode)
{
    const QString key = name.toLower().trimmed();
    CifDataItem result =
        item.dataname.isEmpty() ? getCifData(block, key, QString(), QString(), 1, mode, 1) : item;
    // Done before the choice below, so the builders start from text already prepared for a table
    // cell.
    tableSafe(&result);

    // The key is in lower case, so the names compared with it must be too. The dot at the end of
    // most prefixes separates categories: "_diffrn." does not catch "_diffrn_source.", and
    // "_exptl_crystal." does not catch "_exptl_crystal_grow.".
    if (key == QLatin1String("_exptl.crystals_number")) {
        getXtlNum(&result);
    } else if (key == QLatin1String("_phasing.method")) {
        getMMphaseMethods(&result);
    } else if (isOneOf(key, {"_struct_ref.db_name", "_struct_ref.db_code"})) {
        getStructureReference(&result);
    } else if (isOneOf(key, {"_entity.pdbx_description", "_entity.pdbx_mutation", "_entity.pdbx_modification",
                             "_entity.details", "_entity.id"})) {
        getEntityDetails(&result, QMultiHash<QString, QString>());
    } else if (begins(key, "_entity_name_sys.")) {
        getEntityNameSys(&result);
    } else if (key == QLatin1String("_struct_biol.details")) {
        getStructBiolDetails(&result);
    } else if (isOneOf(key, {"_struct_biol.pdbx_formula_weight", "_struct_biol.pdbx_formula_weight_method"})) {
        getStructBiolWt(&result);
    } else if (isOneOf(key, {"_entity_src_gen.pdbx_gene_src_scientific_name", "_entity_src_gen.gene_src_details",
                             "_entity_src_gen.gene_src_strain", "_entity_src_gen.entity_id"})) {
        getEntitySrcGen(&result);
    } else if (isOneOf(key, {"_entity_src_nat.pdbx_organism_scientific", "_entity_src_nat.details",
                             "_entity_src_nat.strain", "_entity_src_nat.entity_id"})) {
        getEntitySrcNat(&result);
    } else if (isOneOf(key, {"_pdbx_entity_prod_protocol.protocol_type", "_pdbx_entity_prod_protocol.protocol",
                             "_pdbx_entity_prod_protocol.entity_id"})) {
        getEntityProd(&result);
    } else if (begins(key, "_exptl_crystal_grow.")) {
        getXtlGrow(&result);
    } else if (begins(key, "_pdbx_exptl_crystal_grow_")) {
        getXtlGrowSol(&result);
    } else if (begins(key, "_pdbx_exptl_crystal_cryo_treatment.")) {
        getXtlCryo(&result);
    } else if (begins(key, "_exptl_crystal.")) {
        getXtlData(&result);
    } else if (begins(key, "_diffrn_measurement.")) {
        getCollMeas(&result, 0);
    } else if (begins(key, "_diffrn.")) {
        getCollTemp(&result, 0);
    } else if (begins(key, "_diffrn_source.")) {
        getCollSrc(&result, 0);
    } else if (begins(key, "_diffrn_radiation.")) {
        getCollRad(&result, 0);
    } else if (begins(key, "_diffrn_detector.")) {
        getCollDet(&result, 0);
    } else if (begins(key, "_reflns_shell.") || begins(key, "_reflns.")) {
        getReflnShellData(&result, 0);
    } else if (begins(key, "_phasing_mad_set.")) {
        getPhaseSetsMAD(&result);
    } else if (begins(key, "_phasing_mir_der.")) {
        getPhaseSetsMIR(&result);
    } else if (key == QLatin1String("_refine_b_iso.treatment")) {
        getRefineBisoData(&result);
    } else if (begins(key, "_refine_ls_shell.")) {
        // The builder is given the requested name here, as an item passed in may carry another
        // column's.
        result.dataname = key;
        getRefineHighShellData(&result);
    } else if (begins(key, "_pdbx_feature_sequence_range.")) {
        getRefineRamaPlotData(&result);
    } else if (key == QLatin1String("_pdbx_feature_monomer.feature_name")) {
        getRefineMissingResData(&result);
    } else {
        result.dataname = key;
        result.blockName = block;
        // The same #name# form that getmmCifItemList looks for, so a plain column counts as
        // covered once it is built.
        result.note = QLatin1Char('#') + key + QLatin1Char('#');
    }
    return result;
}

QList<CifDataItem> cifMM::getmmCifItemList(const QString &block, const QString &name, const int &mode)
{
    CifDataItem item = getCifData(block, name, QString(), QString(), 1, mode, 1);
    // The view shows an item no builder takes in a cell of its table too.
    tableSafe(&item);
    // Outside a loop the built form is used only if its note asks for a frame of its own;
    // otherwise the item is shown as read.
    if (!item.looped) {
        const CifDataItem built = getmmCifItem(block, name, item, 0);
        return {built.note.contains(QLatin1String("OwnFrame")) ? built : item};
    }
    QList<CifDataItem> items;
    QString covered;
    // The loop list starts with the number of columns, followed by their names: "2", "_entity.id",
    // "_entity.details". A missing, unreadable or negative count becomes 0 and gives an empty
    // result.
    const int count = qMax(0, item.loopList.value(0).trimmed().toInt());
    for (const QString &column : item.loopList.mid(1, count)) {
        // The # on both sides makes this a match of whole names, so a covered "_entity.id" does
        // not hide a longer name that begins the same way.
        if (covered.contains(QLatin1Char('#') + column.toLower() + QLatin1Char('#')))
            continue;
        // The one item is reused for every column with a new value. Its data name stays that of
        // the item first read, which is why the column is passed separately.
        item.value = joinedDataFromList(item.loopList, column, QStringLiteral(", "));
        const CifDataItem built = getmmCifItem(block, column, item, 0);
        covered += built.note.toLower();
        items.append(built);
    }
    return items;
}
