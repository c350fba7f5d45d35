/*
 * Builds the table of reflection statistics, with the overall values followed by those of the
 * outer shell in brackets. The shell's texts are collected first, from the loop row with the
 * smallest high-resolution limit or from single items, and an Rrim estimate fills a gap where it
 * can. The overall values are then read by name, the shell texts are checked or bracketed, and the
 * rows are put together according to the layout. Last come the shading, the item and its note. The
 * Shell positions tie the name list, the texts and the loop columns together, and the texts must
 * be read bare before they are bracketed.
 */
#include "mmcif/cifmmcoll.h"

#include <QRegExp>

#include <cmath>

namespace
{

// The outer shell's names in the order of its texts.
const char *const shellNames[] = {"_reflns_shell.d_res_high",
                                  "_reflns_shell.d_res_low",
                                  "_reflns_shell.number_unique_all",
                                  "_reflns_shell.percent_possible_all",
                                  "_reflns_shell.pdbx_redundancy",
                                  "_reflns_shell.pdbx_neti_over_sigmai_all",
                                  "_reflns_shell.pdbx_neti_over_sigmai_obs",
                                  "_reflns_shell.rmerge_i_obs",
                                  "_reflns_shell.rmerge_i_all",
                                  "_reflns_shell.rmerge_f_obs",
                                  "_reflns_shell.rmerge_f_all",
                                  "_reflns_shell.number_measured_all",
                                  "_reflns_shell.pdbx_rrim_i_all",
                                  "_reflns_shell.pdbx_rsym_value"};

// Listed in the note after the shell's names, as the help has always shown them.
const char *const overallNames[] = {"_reflns.d_resolution_high",
                                    "_reflns.d_resolution_low",
                                    "_reflns.number_all",
                                    "_reflns.percent_possible_obs",
                                    "_reflns.pdbx_redundancy",
                                    "_reflns.pdbx_neti_over_sigmai",
                                    "_reflns.pdbx_res_neti_over_sigmai_2",
                                    "_reflns.pdbx_rmerge_i_obs",
                                    "_reflns.pdbx_rmerge_i_all",
                                    "_reflns.rmerge_f_obs",
                                    "_reflns.rmerge_f_all",
                                    "_reflns.pdbx_rrim_i_all",
                                    "_reflns.pdbx_rpim_i_all",
                                    "_reflns.pdbx_d_opt",
                                    "_reflns.number_obs",
                                    "_reflns.observed_criterion",
                                    "_reflns.observed_criterion_sigma_i",
                                    "_reflns.observed_criterion_sigma_f",
                                    "_reflns.pdbx_number_measured_all",
                                    "_reflns.pdbx_rrim_i_all"};

// Other names under which entries give an outer-shell or overall value
// (the observed-reflection and mean I/sigma forms of the PDB's entries),
// read when the first name holds nothing, and listed in the note after
// the names above.
const char *const shellUnique[] = {"_reflns_shell.number_unique_obs"};
// Tried from left to right. The first name also stands in shellNames, so its column is requested
// twice.
const char *const shellSigma[] = {"_reflns_shell.pdbx_neti_over_sigmai_obs", "_reflns_shell.meani_over_sigi_all",
                                  "_reflns_shell.meani_over_sigi_obs"};
const char *const shellMeasured[] = {"_reflns_shell.number_measured_obs"};
// Second choice for the overall mean I/sigma, and the last name in the note.
const char overallSigmaAverage[] = "_reflns.pdbx_neti_over_av_sigmai";

// The same positions serve shellNames, texts and the front part of columns, so a new value needs
// the same place here and in shellNames. ShellCount has to stay last, as the loops run up to it;
// it is 14, the number of shell names.
enum Shell {
    High,
    Low,
    Unique,
    Completeness,
    Redundancy,
    SigmaAll,
    SigmaObs,
    RmergeIObs,
    RmergeIAll,
    RmergeFObs,
    RmergeFAll,
    Measured,
    Rrim,
    Rsym,
    ShellCount
};

// The label cell is left open, so that a marker comment can be put inside it before it is closed.
const char rrimLabel[] = "<tr><td><i>R</i>~r.i.m.~";
// Ends with the value cell already open, unlike the label above.
const char wilsonLabel[] = "<tr><td>Overall <i>B</i> factor from Wilson plot (\\%A^2^)</td><td>";

// The other names of an outer-shell value, in order of preference.
QStringList alternatives(int position)
{
    QStringList names;
    // Taking the array by reference keeps its length, which the range loop needs; the lists have
    // different lengths.
    const auto add = [&names](const auto &list) {
        for (const char *name : list)
            names << QLatin1String(name);
    };
    // A position not named here has no other names and gives an empty list.
    if (position == Unique)
        add(shellUnique);
    else if (position == SigmaAll)
        add(shellSigma);
    else if (position == Measured)
        add(shellMeasured);
    return names;
}

// A positive number, or 0 for any other text.
double positive(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A NaN fails the comparison and so also becomes 0.
    return ok && value > 0 ? value : 0;
}

// A number, or 0 for a text that does not read as one.
double numberOrZero(const QString &text)
{
    // Unlike positive(), this keeps negative numbers and NaN.
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

QString withoutLinks(QString text)
{
    // The space required after the letter keeps other tags that begin with an a, such as abbr, in
    // the text.
    text.remove(QRegExp(QStringLiteral("<[Aa]\\s[^>]+>")));
    text.remove(QRegExp(QStringLiteral("</[Aa]>")));
    return text;
}

// A value flagged for the author below its threshold, or when missing.
QString checked(const QString &text, double threshold, const QString &marker)
{
    // A missing value gets no brackets, just the marker.
    if (cifStringF::nullvalue(text))
        return QLatin1Char(' ') + marker;
    // Shell values from a loop come wrapped in a link, which would keep them from reading as
    // numbers.
    const QString value = withoutLinks(text);
    const double number = numberOrZero(value);
    // With a threshold of 70, "98.5" gives " (98.5)". NaN is tested separately because it fails
    // the comparison and would otherwise be flagged.
    if (number >= threshold || std::isnan(number))
        return QStringLiteral(" (") + value + QLatin1Char(')');
    // With the same threshold, "65" is kept inside an author note and followed by the marker. Text
    // that is no number counts as 0 and ends here too.
    return QStringLiteral(" (#KJZ: ") + value + QStringLiteral("//#) ") + marker;
}

// An empty string does not count as missing here.
bool missingValue(const QString &value)
{
    return value == QLatin1String(".") || value == QLatin1String("?") || value == QLatin1String("NOT FOUND");
}

} // namespace

// Rrim from Rmerge and the redundancy: R (N / (N - 1))^1/2, three decimals.
// A redundancy of 1 or below gives no estimate rather than an infinite one.
static QString rrimEstimate(double rmerge, double redundancy)
{
    // Rmerge 0.05 with redundancy 4 gives 0.05 * sqrt(4 / 3) = 0.0577, printed as "0.058". A
    // redundancy of 1 divides by zero, and one between 0 and 1 puts a negative number under the
    // root; isfinite rejects both results.
    const double x = rmerge * std::sqrt(redundancy / (redundancy - 1));
    return std::isfinite(x) && x > 0 ? QString::number(x, 'f', 3) : QString();
}

// Reads its values by data name, so the given item is only an output. Layout decides on the
// Rmerge, Rrim and Wilson rows near the end.
void cifMMcoll::getReflnShellData(CifDataItem *item, const int &layout)
{
    QStringList shellList;
    for (const char *name : shellNames)
        shellList << QLatin1String(name);
    // Starts each text as CIF's unknown mark, which remains if the loop has no usable shell.
    QStringList texts;
    for (int k = 0; k < ShellCount; ++k)
        texts << QStringLiteral("?");

    // The columns read: the shell's names, then the other names of each.
    QStringList columns = shellList;
    // For each Shell position, the places in columns of its other names: Unique has 14, SigmaAll
    // has 15 to 17, Measured has 18, and the rest have none.
    QList<QList<int>> otherColumns;
    for (int k = 0; k < ShellCount; ++k) {
        otherColumns.append(QList<int>());
        for (const QString &name : alternatives(k)) {
            // The size is taken before the name is added, so it is the index the name is about to
            // get.
            otherColumns[k] << columns.size();
            columns << name;
        }
    }
    // Finds out whether the shells form a loop, which decides between the two ways of reading
    // them.
    const CifDataItem probe = mmCifItem(shellList.at(High), shellList.at(Low), shellList.at(Unique));
    if (probe.looped) {
        // The item takes over the loop's description, since the finished table stands for the
        // whole loop.
        item->looped = true;
        item->loopList = probe.loopList;
        const QList<QStringList> rows = CifLoop(probe, QString()).getRows(columns, QStringList(), 0);
        // A start value above any resolution limit expected in ångströms, so the first real limit
        // replaces it.
        double minimum = 10000;
        int outer = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const QString &high = rows.at(i).at(High);
            if (high.isEmpty() || high == QLatin1String("?") || high == QLatin1String("."))
                continue;
            const double value = numberOrZero(high);
            // Limits of 2.5, 1.8 and 3.0 make the second row the outer shell. The strict
            // comparison keeps the earlier of two equal rows.
            if (value < minimum) {
                minimum = value;
                outer = i;
            }
        }
        if (outer >= 0) {
            // A copy, because values from other columns are written into it below.
            QStringList shell = rows.at(outer);
            for (int k = 0; k < ShellCount; ++k) {
                QString name = shellList.at(k);
                for (const int column : otherColumns.at(k)) {
                    // Once a value is filled in, this test fails for the remaining columns, so the
                    // first given name wins.
                    if (nullvalue(shell.at(k)) && !nullvalue(shell.at(column))) {
                        shell[k] = shell.at(column);
                        name = columns.at(column);
                    }
                }
                // The link carries the block and the name the value really came from, so it points
                // at the right item when a second name was used.
                texts[k] = QStringLiteral("<A href=\"") + firstBlockName() + QLatin1Char(' ') + name +
                           QStringLiteral("\">") + shell.at(k) + QStringLiteral("</A>");
            }
            const double redundancy = positive(shell.at(Redundancy));
            // A given Rrim is left alone; the estimate only fills a gap, and it needs a positive
            // redundancy.
            if (nullvalue(shell.at(Rrim)) && redundancy > 0) {
                // The first Rmerge given decides: one that is no positive number stops the estimate.
                for (const int k : {RmergeIAll, RmergeIObs, Rsym}) {
                    if (nullvalue(shell.at(k)))
                        continue;
                    if (positive(shell.at(k)) > 0)
                        texts[Rrim] = rrimEstimate(positive(shell.at(k)), redundancy);
                    break;
                }
            }
        }
    } else {
        double redundancy = 0;
        double rmerge = 0;
        bool rrimMissing = false;
        QHash<int, QString> values;
        for (int k = 0; k < ShellCount; ++k) {
            CifDataItem shellItem = mmCifItem(shellList.at(k));
            for (const int column : otherColumns.at(k)) {
                // A further name is read only while the value is still missing.
                if (nullvalue(shellItem.value))
                    shellItem = mmCifItem(columns.at(column));
            }
            texts[k] = shellItem.html;
            // The raw value is kept beside the HTML text, because markup would spoil the number
            // tests below.
            values.insert(k, shellItem.value);
        }
        if (!nullvalue(values.value(Redundancy)))
            redundancy = positive(values.value(Redundancy));
        for (const int k : {RmergeIAll, RmergeIObs, Rsym}) {
            // Goes on past a value that is not positive, so an Rmerge_I_all of 0 gives way to
            // Rmerge_I_obs.
            if (!nullvalue(values.value(k)) && positive(values.value(k)) > 0) {
                rmerge = positive(values.value(k));
                break;
            }
        }
        rrimMissing = nullvalue(values.value(Rrim));
        if (rrimMissing && redundancy > 0 && rmerge > 0)
            texts[Rrim] = rrimEstimate(rmerge, redundancy);
    }

    // The overall values and the outer shell's, each as the entry writes it.
    const auto blanked = [](const CifDataItem &overall) {
        // Turns a missing overall value into an empty text, so the row shows the shell's part
        // alone instead of a question mark.
        return cifStringF::nullvalue(overall.value) ? QString() : overall.html;
    };
    const CifDataItem high = mmCifItem(QStringLiteral("_reflns.d_resolution_high"));
    const CifDataItem low = mmCifItem(QStringLiteral("_reflns.d_resolution_low"));
    const QString highText = blanked(high);
    const QString lowText = blanked(low);
    const QString measured = blanked(mmCifItem(QStringLiteral("_reflns.pdbx_number_measured_all")));
    const QString unique =
        blanked(mmCifItem(QStringLiteral("_reflns.number_all"), QStringLiteral("_reflns.number_obs")));
    const CifDataItem overallCompleteness = mmCifItem(QStringLiteral("_reflns.percent_possible_obs"));
    const QString completenessText = blanked(overallCompleteness);
    const CifDataItem redundancyItem = mmCifItem(QStringLiteral("_reflns.pdbx_redundancy"));
    const QString redundancyText = blanked(redundancyItem);
    const QString sigmaText =
        blanked(mmCifItem(QStringLiteral("_reflns.pdbx_neti_over_sigmai"), QLatin1String(overallSigmaAverage)));
    // The Rrim row of layout 1 calls this again, so the order of preference is written once.
    const auto overallRmerge = [this]() {
        return mmCifItem(QStringLiteral("_reflns.pdbx_rmerge_i_all"), QStringLiteral("_reflns.pdbx_rmerge_i_obs"),
                         QStringLiteral("_reflns.pdbx_rsym_value"));
    };
    const CifDataItem rmerge = overallRmerge();
    const QString rmergeText = blanked(rmerge);
    // The outer shell's value of the quantity the overall value is, else of
    // the other intensity-based Rmerge forms.
    const QString overallName = rmerge.dataname.toLower();
    // Keeps the pair comparable: an overall Rsym is followed by the shell's Rsym if there is one,
    // and by another form only if there is not.
    const QList<int> shellOrder =
        overallName == QLatin1String("_reflns.pdbx_rsym_value")     ? QList<int>{Rsym, RmergeIObs, RmergeIAll}
        : overallName == QLatin1String("_reflns.pdbx_rmerge_i_obs") ? QList<int>{RmergeIObs, RmergeIAll, Rsym}
                                                                    : QList<int>{RmergeIAll, RmergeIObs, Rsym};
    // Stays -1 when the shell gives none of the three. It is chosen while the texts are still
    // without brackets.
    int shellRmerge = -1;
    for (const int k : shellOrder) {
        if (shellRmerge < 0 && !cifStringF::nullvalue(texts.at(k)))
            shellRmerge = k;
    }

    // The outer shell's texts as they follow the overall values.
    const auto bracketed = [](const QString &text) {
        return cifStringF::nullvalue(text) ? QString() : QStringLiteral(" (") + text + QLatin1Char(')');
    };
    // Low comes before high, giving for example " (1.90--1.80)". One given limit is enough for the
    // brackets to appear.
    const QString range =
        nullvalue(texts.at(High)) && nullvalue(texts.at(Low))
            ? QString()
            : QStringLiteral(" (") + texts.at(Low) + QStringLiteral("--") + texts.at(High) + QLatin1Char(')');
    // Has to run before the bracketing below: " (98)" does not read as a number, would count as 0
    // and would be flagged.
    const QString completeness = checked(texts.at(Completeness), 70, QStringLiteral("<!-- KJZCompletenessPROBLEM -->"));
    const QString sigma = checked(texts.at(SigmaAll), 2, QStringLiteral("<!-- KJZSigmaiProblem -->"));
    // High and Low are already used up in range, and the two checked texts have brackets of their
    // own, so these four are left out.
    for (int k = Unique; k < ShellCount; ++k) {
        if (k != Completeness && k != SigmaAll)
            texts[k] = bracketed(texts.at(k));
    }

    const auto rowOf = [](const char *label, const QString &cells) {
        return QStringLiteral("<tr><td>") + QLatin1String(label) + QStringLiteral("</td><td>") + cells +
               QStringLiteral("</td></tr>");
    };
    QString table = QStringLiteral("<table>");
    // With overall limits of 50 and 1.80 the cell reads "50--1.80 (1.90--1.80)"; with neither of
    // them it holds the shell's range alone.
    table += rowOf("Resolution range (\\%A)", nullvalue(high.value) && nullvalue(low.value)
                                                  ? range
                                                  : lowText + QStringLiteral("--") + highText + range);
    table += rowOf("Total No. of reflections", measured + texts.at(Measured));
    table += rowOf("No. of unique reflections", unique + texts.at(Unique));
    bool isNumber = false;
    const double overall = overallCompleteness.value.toDouble(&isNumber);
    // Written as a negated comparison so that NaN is flagged as well. A completeness of exactly 92
    // is flagged too.
    const bool flagged = nullvalue(overallCompleteness.value) || !isNumber || !(overall > 92);
    // One marker per row is enough. Overall 90 with shell 85 adds it here; overall 90 with shell
    // 60 already has it from checked().
    table += QStringLiteral("<tr><td>Completeness (%)</td><td>") + completenessText + completeness +
             (flagged && !completeness.contains(QLatin1String("KJZCompletenessPROBLEM"))
                  ? QStringLiteral(" <!-- KJZCompletenessPROBLEM --></td></tr>")
                  : QStringLiteral("</td></tr>"));
    // The number is needed for the Rrim estimate further down; the row itself prints the text as
    // written.
    const double overallRedundancy = nullvalue(redundancyItem.value) ? 0 : numberOrZero(redundancyItem.value);
    table += rowOf("Redundancy", redundancyText + texts.at(Redundancy));
    table += rowOf("\\\\langle <i>I</i>/\\s(<i>I</i>)\\\\rangle", sigmaText + sigma);
    const CifDataItem spacing = mmCifItem(QStringLiteral("_reflns.pdbx_res_neti_over_sigmai_2"));
    if (!nullvalue(spacing.value))
        table += rowOf("<i>d</i> spacing at \\\\langle <i>I</i>/\\s(<i>I</i>)\\\\rangle = 2 (\\%A)", spacing.html);

    if (layout == 0) {
        // The index is tested first, as -1 would be outside the list.
        QString cells = rmergeText + (shellRmerge >= 0 ? texts.at(shellRmerge) : QString());
        if (missingValue(rmerge.value)) {
            const CifDataItem byF =
                mmCifItem(QStringLiteral("_reflns.rmerge_f_all"), QStringLiteral("_reflns.rmerge_f_obs"));
            // The F-based values replace the whole cell, and the shell value is taken from the
            // same kind, all or observed, as the overall one.
            if (!missingValue(byF.value))
                cells =
                    byF.html + (byF.dataname.toLower() == QLatin1String("_reflns.rmerge_f_all") ? texts.at(RmergeFAll)
                                                                                                : texts.at(RmergeFObs));
        }
        table += rowOf("<i>R</i>~merge~", cells);
    }
    const CifDataItem rrim = mmCifItem(QStringLiteral("_reflns.pdbx_rrim_i_all"));
    // Layout 1 tries to supply a missing overall Rrim, which takes a positive redundancy. Without
    // one, control falls to the branch below and the row has no marker.
    if (nullvalue(rrim.value) && layout == 1 && overallRedundancy > 0) {
        const CifDataItem rmerge = overallRmerge();
        if (nullvalue(rmerge.value)) {
            // With no Rmerge to start from, the overall part stays empty and the marker says that
            // the value is missing.
            table += QLatin1String(rrimLabel) + QStringLiteral("</td><td>") + texts.at(Rrim) +
                     QStringLiteral(" <!-- KJZRrimMISSING --></td></tr>");
        } else {
            // The marker in the label cell tells that the number was calculated. An Rmerge that is
            // not positive leaves the estimate empty.
            const double value = positive(rmerge.value);
            const QString estimate = value > 0 ? rrimEstimate(value, overallRedundancy) : QString();
            table += QLatin1String(rrimLabel) + QStringLiteral("<!-- KJZRrimCALC --></td><td>") + estimate +
                     texts.at(Rrim) + QStringLiteral("</td></tr>");
        }
    } else if (layout == 1 || !nullvalue(rrim.html)) {
        table += QLatin1String(rrimLabel) + QStringLiteral("</td><td>") + blanked(rrim) + texts.at(Rrim) +
                 QStringLiteral("</td></tr>");
    }
    // This row and the next appear in any layout, but only when the entry gives the value.
    const CifDataItem rpim = mmCifItem(QStringLiteral("_reflns.pdbx_rpim_i_all"));
    if (!nullvalue(rpim.value))
        table += rowOf("<i>R</i>~p.i.m.~", rpim.html);
    const CifDataItem dOpt = mmCifItem(QStringLiteral("_reflns.pdbx_d_opt"));
    if (!nullvalue(dOpt.value))
        table += rowOf("<i>d</i>~opt~", dOpt.html);
    if (layout == 1) {
        const CifDataItem wilson = mmCifItem(QStringLiteral("_reflns.b_iso_wilson_estimate"));
        // The row and its marker are written even without a value, leaving the cell for the author
        // to fill in.
        table += QLatin1String(wilsonLabel) + (nullvalue(wilson.value) ? QString() : wilson.html) +
                 QStringLiteral("<!-- KJZWilsonNote --></td></tr>");
    }
    table = shaded(table + QStringLiteral("</table>"));

    QStringList noteNames = shellList;
    for (const char *name : overallNames)
        noteNames << QLatin1String(name);
    // Adds the part of columns after the first 14, as the shell names are already in the list.
    noteNames << columns.mid(ShellCount) << QLatin1String(overallSigmaAverage);
    fillTable(item, table, QStringLiteral("_reflns.d_resolution_low"));
    // Set after the table is filled in, and it replaces any earlier note. The names stand between
    // "#" signs, followed by the rule and the OwnFrame mark, as in fillSetItem.
    item->note = QLatin1Char('#') + noteNames.join(QLatin1Char('#')) + QLatin1Char('#') +
                 QStringLiteral("If reflns_shell.. looped, finds highest-resolution (lowest value of d spacing) shell "
                                "as outer shell (NB examples conflict with dictionary example?). NB Prints "
                                "Rmerge_I_all if found, otherwise looks for I_obs, then F_all, F_obs.") +
                 QStringLiteral(" [OwnFrame]");
}

QString cifMMcoll::getMMreflnData(const int &layout)
{
    if (datablocks.isEmpty())
        return QString();
    // An empty item is enough, because the builder looks up its values by name.
    CifDataItem item;
    getReflnShellData(&item, layout);
    return entitiesHtml(item.html);
}
