// Construction of the reader for a reader mode, and the rule files.

#include "reader/zcifparser.h"

#include "common/cifencoding.h"
#include "reader/zcifaliastable.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Bulky data whose values are set aside while reading.
const char *const defaultCacheList[] = {
    "_pd_proc_intensity_bkg_fix",   "_pd_proc_intensity_bkg_calc",  "_pd_meas_intensity_container",
    "_pd_meas_intensity_background", "_pd_meas_counts_container",   "_pd_meas_counts_background",
    "_pd_calc_intensity_total",     "_pd_calc_intensity_net",       "_pd_meas_intensity_net",
    "_pd_proc_intensity_total",     "_pd_proc_intensity_net",       "_pd_meas_intensity_total",
    "_pd_meas_counts_total",        "_pd_meas_time_of_flight",      "_pd_proc_recip_len_q",
    "_pd_proc_d_spacing",           "_pd_proc_2theta_corrected",    "_pd_meas_2theta_corrected",
    "_pd_meas_2theta_scan",         "_pd_proc_point_id",            "_refln_index_l",
    "_refln_index_k",               "_refln_index_h",               "_diffrn_refln_index_l",
    "_diffrn_refln_index_k",        "_diffrn_refln_index_h",        "_shelx_res_file",
    "_shelx_hkl_file"};

// Ways to build a wanted macromolecular item from others, in the order they
// are tried; "%1" in a template stands for the other item's value.
const char *const alternativeRows[][2] = {
    {"_computing.data_reduction", "_computing.ndb_data_reduction_ii"},
    {"_computing.data_reduction", "_computing.ndb_data_reduction_ds"},
    {"_computing.data_reduction", "_computing.rcsb_data_reduction_ii"},
    {"_computing.data_reduction", "_computing.rcsb_data_reduction_ds"},
    {"_computing.data_reduction", "_computing.pdbx_data_reduction_ii"},
    {"_computing.data_reduction", "_computing.pdbx_data_reduction_ds"},
    {"_computing.structure_refinement", "_computing.ndb_structure_refinement_method"},
    {"_computing.structure_refinement", "_computing.rcsb_structure_refinement_method"},
    {"_computing.structure_refinement", "_computing.pdbx_structure_refinement_method"},
    {"_diffrn_radiation.pdbx_wavelength_list", "_diffrn_radiation_wavelength.wavelength"},
    {"_reflns_shell.pdbx_neti_over_sigmai_all", "_reflns_shell.meani_over_sigi_all"},
    {"_reflns_shell.pdbx_neti_over_sigmai_obs", "_reflns_shell.meani_over_sigi_obs"},
    {"_reflns.observed_criterion", "_reflns.observed_criterion_sigma_f %1\\s(F)"},
    {"_reflns.observed_criterion", "_reflns.observed_criterion_sigma_i %1\\s(I)"}};

// The lines of a rule file, or none when the name is blank or the file
// cannot be read.
QStringList ruleFileLines(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return QStringList();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringList();
    return CifEncoding::decode(file.readAll()).split(QLatin1Char('\n'));
}

// Deletion and request files: one case-insensitive pattern a line.
QList<QRegExp> patternFile(const QString &fileName)
{
    QList<QRegExp> rules;
    for (const QString &line : ruleFileLines(fileName)) {
        const QString rule = line.trimmed();
        if (rule.isEmpty() || rule.startsWith(QLatin1Char('#')))
            continue;
        const QRegExp pattern(rule, Qt::CaseInsensitive);
        if (pattern.isValid())
            rules.append(pattern);
    }
    return rules;
}

// "\\n" stands for a line feed, and a doubled backslash before digits for a
// back-reference, so that rules may be written either way.
QString replacementText(const QString &written)
{
    QString text = written;
    text.replace(QLatin1String("\\\\n"), QLatin1String("\n"));
    QString result;
    for (int k = 0; k < text.size(); ++k) {
        if (text.at(k) == QLatin1Char('\\') && k + 2 < text.size() && text.at(k + 1) == QLatin1Char('\\')
            && text.at(k + 2).isDigit())
            ++k;
        result += text.at(k);
    }
    return result;
}

} // namespace

zCifParser::zCifParser(const int &mode, const QString &deletionFile)
{
    for (const char *name : defaultCacheList)
        cacheList.append(QLatin1String(name));

    const QString folder = QCoreApplication::applicationDirPath();
    auto loadAll = [&](const QStringList &files) {
        for (const QString &file : files)
            getDictionaryData(folder + file, &dictionary, &aliases);
    };
    auto coreAliasPairs = [&]() {
        const QString pairs[][2] = {
            {QStringLiteral("_vexa_refine_instruction_details"), QStringLiteral("_vexa_refine_instructions_details")},
            {QStringLiteral("_atom_site_symetry_multiplicity"), QStringLiteral("_atom_site_symmetry_multiplicity")}};
        // A pair takes the place of the value a dictionary gave the alias
        // last, so that the pair wins.
        for (const auto &pair : pairs)
            aliases.replace(pair[0], pair[1]);
    };

    // A lookup of the alternatives gives the row added last first: they go
    // in backwards so that they come out in the order they are tried.
    if (mode == 2 || mode == 20) {
        for (int row = int(sizeof(alternativeRows) / sizeof(alternativeRows[0])) - 1; row >= 0; --row)
            alternatives.insert(QLatin1String(alternativeRows[row][0]), QLatin1String(alternativeRows[row][1]));
    }

    switch (mode) {
    case 1:
        loadAll({QStringLiteral("/dic/cif_core.dic"), QStringLiteral("/dic/cif_pd.dic"),
                 QStringLiteral("/dic/cif_ms.dic"), QStringLiteral("/dic/cif_rho.dic")});
        valueReplacements = getReplacements(folder + QStringLiteral("/dic/autorep.txt"));
        coreAliasPairs();
        break;
    case 10:
        valueReplacements = getReplacements(folder + QStringLiteral("/dic/autorep.txt"));
        coreAliasPairs();
        break;
    case 2:
        loadAll({QStringLiteral("/dic/cif_pdbx.dic"), QStringLiteral("/dic/cif_pd.dic"),
                 QStringLiteral("/dic/cif_ms.dic"), QStringLiteral("/dic/cif_rho.dic")});
        break;
    case 20:
        aliases.reserve(ZCifAliasTable::builtInPairCount);
        for (int k = 0; k < ZCifAliasTable::builtInPairCount; ++k)
            aliases.insert(QLatin1String(ZCifAliasTable::builtInPairs[k].alias),
                           QLatin1String(ZCifAliasTable::builtInPairs[k].preferred));
        break;
    default:
        break;
    }

    deletions = getDeletions(deletionFile);
}

QList<QRegExp> zCifParser::getDeletions(const QString &fileName)
{
    return patternFile(fileName);
}

QList<QRegExp> zCifParser::getRequestList(const QString &fileName)
{
    return patternFile(fileName);
}

QMultiHash<QString, zCifValueReplacement> zCifParser::getReplacements(const QString &fileName)
{
    QMultiHash<QString, zCifValueReplacement> table;
    for (const QString &line : ruleFileLines(fileName)) {
        const QString rule = line.trimmed();
        if (rule.isEmpty() || rule.startsWith(QLatin1Char('#')) || rule.count(QLatin1Char('\t')) != 2)
            continue;
        const QStringList parts = rule.split(QLatin1Char('\t'));
        const QString name = parts.at(0).trimmed().toLower();
        QString patternText = parts.at(1).trimmed();
        Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
        if (patternText.endsWith(QLatin1String("/i"))) {
            patternText.chop(2);
            sensitivity = Qt::CaseInsensitive;
        }
        const QRegExp pattern(patternText, sensitivity);
        if (name.isEmpty() || !pattern.isValid())
            continue;
        table.insert(name, zCifValueReplacement{name, pattern, replacementText(parts.at(2).trimmed())});
    }
    return table;
}

void zCifParser::setRequestList(const QList<QRegExp> &requests)
{
    requestList += requests;
}

void zCifParser::setDeletions(const QList<QRegExp> &rules)
{
    deletions += rules;
}
