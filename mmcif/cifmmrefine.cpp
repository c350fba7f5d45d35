/*
 * Builds the HTML table of refinement statistics for an mmCIF entry, row by row, and converts the
 * CIF markup in the cells to HTML in one pass at the end. The entry's own figures come from
 * lookups by data name, while the atom counts and mean B values come from getMMrefineDataStats and
 * appear as #KJZ notes. The rows that need more than a lookup are made by private methods, which
 * return finished row markup to be appended. The lambdas of getMMrefineData share one item, so a
 * cell has to be read before the next lookup replaces it.
 */
#include "mmcif/cifmmrefine.h"

#include "common/cifloop.h"
#include "common/textescape.h"

#include <QRegExp>

#include <cmath>

namespace
{

// A number of the statistics as a count: six significant digits, no
// trailing zeros.
QString countForm(double value)
{
    // Occupancies can make a count fractional, and the fraction is kept: 1203.5 gives "1203.5",
    // while 1204 gives "1204" with no decimal point.
    return QString::number(value, 'g', 6);
}

QString bForm(double value)
{
    // One decimal is kept even for a whole number, so a mean B of 25 reads "25.0".
    return QString::number(value, 'f', 1);
}

int cifCount(const QString &value)
{
    // Text that does not read as a whole number, such as "?", "NOT FOUND" or an empty string,
    // counts as 0. An entry that states no count therefore agrees with a model that has no such
    // atoms, and no note is raised for it.
    bool ok = false;
    const int count = value.trimmed().toInt(&ok);
    return ok ? count : 0;
}

// Puts label and cell in as they stand, without escaping. Both may hold CIF markup or links for
// the conversion at the end, so raw text from the entry must be escaped before it gets here.
QString row(const char *label, const QString &cell)
{
    return QStringLiteral("<tr><td>") + QLatin1String(label) + QStringLiteral("</td><td>") + cell +
           QStringLiteral("</td></tr>");
}

// The form argument sets the number style inside the marker: 1204 with countForm gives "#KJZ:
// 1204//#", 25 with bForm gives "#KJZ: 25.0//#".
QString note(double value, QString (*form)(double))
{
    return QStringLiteral("#KJZ: ") + form(value) + QStringLiteral("//#");
}

// A cell's value followed by a note, or the note alone where the entry
// gives no value.
QString withNote(const QString &value, const QString &noteText)
{
    // With one of the two empty, joining them gives the other alone, without a stray space.
    if (value.isEmpty() || noteText.isEmpty())
        return value + noteText;
    return value + QLatin1Char(' ') + noteText;
}

} // namespace

cifMMrefine::cifMMrefine(QWidget *parent) : cifMMphase(parent) {}

cifMMrefine::~cifMMrefine() = default;

QString cifMMrefine::getMMrefineInfo()
{
    return QString();
}

QString cifMMrefine::getMMrefineDataStat()
{
    return QString();
}

// Appends the rows in their printed order and returns the converted table, or an empty string when
// there is nothing to show. Only mode 0 asks for the software and may stop early for an entry
// without diffraction data; in the other mode the data rows are built straight away.
QString cifMMrefine::getMMrefineData(const int &mode)
{
    // Without a data block there is nothing to tabulate.
    if (firstBlockName().isEmpty())
        return QString();
    // Holds the result of the latest lookup and is captured by reference in the lambdas below. A
    // second lookUp before blanked() or item.html is read would put the wrong item in the cell.
    CifDataItem item;
    const auto lookUp = [this, &item](const char *name, const char *alt1 = "", const char *alt2 = "") {
        item = mmCifItem(QLatin1String(name), QLatin1String(alt1), QLatin1String(alt2));
    };
    // Judges the plain value but returns the HTML form, so an unknown value leaves the cell blank
    // instead of showing a link to it. notNull below judges the string it is given, for cases
    // where value and html no longer speak of the same thing.
    const auto blanked = [&item]() { return nullvalue(item.value) ? QString() : item.html; };
    const auto notNull = [](const QString &html) { return nullvalue(html) ? QString() : html; };
    // For a looped item getRefineHighShellData replaces html with the outer shell's value but
    // leaves item.value as the lookup set it. Code that follows has to choose which of the two it
    // tests.
    const auto outerShell = [this, &item, &lookUp](const char *name, const char *alt1 = "", const char *alt2 = "") {
        lookUp(name, alt1, alt2);
        getRefineHighShellData(&item);
    };
    // Rows 6 to 9: the overall value, then the outer shell's in brackets,
    // each as the entry writes it.
    const auto shellRow = [&](const char *label, const char *overall, const char *overallAlt1,
                              const char *overallAlt2, const char *shell, const char *shellAlt1,
                              const char *shellAlt2) {
        lookUp(overall, overallAlt1, overallAlt2);
        // The overall value must go into the text here, because the outerShell call that follows
        // overwrites the shared item.
        QString text = QStringLiteral("<tr><td>") + QLatin1String(label) + QStringLiteral("</td><td>") + blanked();
        outerShell(shell, shellAlt1, shellAlt2);
        // Tests the looked-up value, not the chosen shell's, so the brackets are dropped when the
        // shell item itself is absent or null, but an unknown value in the outer shell's row still
        // shows.
        if (nullvalue(item.value))
            return text + QStringLiteral("</td></tr>");
        return text + QStringLiteral(" (") + item.html + QStringLiteral(")</td></tr>");
    };

    // Both exits that return a table pass through here, so the closing tag is added in one place.
    // The replacements work on the converted text: absent items read "?", and paragraph breaks
    // inside cells become line breaks.
    const auto finished = [this](QString text) {
        bool ok = true;
        text = cifToHtmStr(text + QStringLiteral("</table>"), QStringLiteral("fullformat"), &ok);
        text.replace(QLatin1String("NOT FOUND"), QLatin1String("?"));
        text.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
        return text;
    };

    QString text = QStringLiteral("<table>");
    if (mode == 0) {
        lookUp("_computing.structure_refinement", "_computing.pdbx_structure_refinement_method");
        // The entry's own wording wins; the software lists are searched only when it gives none.
        const QString software = blanked().isEmpty() ? refinementPrograms() : blanked();
        // An entry without diffraction data gets a table of this one row, or no table at all when
        // no software is named.
        if (!software.isEmpty())
            text += row("Refinement software", software);
        // The rest of the table is the refinement against diffraction data.
        if (!diffractionEntry())
            return software.isEmpty() ? QString() : finished(text);
        lookUp("_refine.ls_structure_factor_coef");
        text += row("Refinement on", blanked());
    }
    // The four limits each as the entry writes them.
    lookUp("_refine.ls_d_res_high");
    // The four limits are judged by their html, since for the shell limits below only html holds
    // the value of the outer shell.
    const QString high = notNull(item.html);
    lookUp("_refine.ls_d_res_low");
    const QString low = notNull(item.html);
    outerShell("_refine_ls_shell.d_res_high");
    const QString shellHigh = notNull(item.html);
    outerShell("_refine_ls_shell.d_res_low");
    const QString shellLow = notNull(item.html);
    // A limit the entry does not give leaves its place empty; a pair it
    // gives neither limit of, and its brackets, are left out.
    const auto range = [](const QString &from, const QString &to) {
        return from.isEmpty() && to.isEmpty() ? QString() : from + QStringLiteral("--") + to;
    };
    // Low resolution comes first in both pairs. Limits 50 and 2.0 with a shell of 2.1 to 2.0 give
    // "50--2.0 (2.1--2.0)"; trimming removes the leading space when only the shell's pair is
    // known.
    const QString shellRange = range(shellLow, shellHigh);
    text += row(
        "Resolution range (\\%A)",
        (range(low, high) + (shellRange.isEmpty() ? QString() : QStringLiteral(" (") + shellRange + QLatin1Char(')')))
            .trimmed());

    lookUp("_refine.ls_percent_reflns_obs");
    text += row("Completeness (%)", nullvalue(item.value) ? QString() : FormatNumbers(item.value, 1));

    lookUp("_refine.pdbx_ls_sigma_F", "_refine.pdbx_ls_sigma_I", "_refine.pdbx_ls_sigma_Fsqd");
    QString cutoff;
    if (!nullvalue(item.value)) {
        const QString found = item.dataname.toLower();
        if (found.endsWith(QLatin1String("fsqd")))
            cutoff = QStringLiteral("<i>F</i>^2^ > ") + item.html + QStringLiteral("\\s(<i>F</i>^2^)");
        else if (found.endsWith(QLatin1Char('i')))
            cutoff = QStringLiteral("<i>I</i> > ") + item.html + QStringLiteral("\\s(<i>I</i>)");
        else
            cutoff = QStringLiteral("<i>F</i> > ") + item.html + QStringLiteral("\\s(<i>F</i>)");
    }
    text += row("\\s cutoff", cutoff);

    text += workingSetRow();
    text += shellRow("No. of reflections, test set", "_refine.ls_number_reflns_R_free", "", "",
                     "_refine_ls_shell.number_reflns_R_free", "", "");
    text += shellRow("Final <i>R</i>~cryst~", "_refine.ls_R_factor_R_work", "_refine.ls_R_factor_obs",
                     "_refine.ls_R_factor_all", "_refine_ls_shell.R_factor_R_work", "_refine_ls_shell.R_factor_obs",
                     "_refine_ls_shell.R_factor_all");
    text += shellRow("Final <i>R</i>~free~", "_refine.ls_R_factor_R_free", "", "", "_refine_ls_shell.R_factor_R_free",
                     "", "");
    lookUp("_refine.overall_su_r_cruickshank_dpi");
    text += row("Cruickshank DPI", blanked());
    text += QStringLiteral("<tr><td>No. of non-H atoms</td><td></td></tr>");

    // Fetched once for all rows below, as it goes through every atom site. A key that is not in
    // the hash reads as 0.
    const QHash<QString, double> stats = getMMrefineDataStats();
    const auto stat = [&stats](const char *key) { return stats.value(QLatin1String(key), 0.0); };
    // A count the CIF states that the model does not bear out keeps the
    // CIF's value and shows the counted one as a note for the author.
    const auto checkedCount = [&](const char *key) {
        // Reads the shared item, so the lookup of the count must come directly before. An entry's
        // 1204 against a model's 1200 shows 1204 followed by "#KJZ: 1200//#"; equal counts show
        // the entry's value alone, and a missing one leaves just the note.
        return withNote(blanked(), cifCount(item.value) != stat(key) ? note(stat(key), countForm) : QString());
    };
    lookUp("_refine_hist.pdbx_number_atoms_protein");
    text += row("&nbsp;Protein", checkedCount("protein_number"));
    lookUp("_refine_hist.pdbx_number_atoms_nucleic_acid");
    if (item.value != QLatin1String("0") && !nullvalue(item.value))
        text += row("&nbsp;Nucleic acid", checkedCount("nucleic_number"));
    // Ions are taken from the model alone, so this row is a note without an entry value beside it.
    if (stat("ion_number") > 0)
        text += row("&nbsp;Ion", note(stat("ion_number"), countForm));
    lookUp("_refine_hist.pdbx_number_atoms_ligand");
    // Kept apart from the shared item because the mean B rows further down ask for it again. For
    // example, an entry's 46 against 44 ligand atoms and 2 ions in the model shows the note 44
    // here, with the 2 in the ion row.
    const int ligandCount = cifCount(item.value);
    // An entry's number of ligand atoms may count its ions too, which the
    // row of ions gives already: where the model does not bear it out, the
    // model's count stands alone.
    if (ligandCount > 0 && ligandCount == stat("ligand_number"))
        text += row("&nbsp;Ligand", item.html);
    else
        text += row("&nbsp;Ligand", note(stat("ligand_number"), countForm));
    lookUp("_refine_hist.number_atoms_solvent");
    // The label follows the outcome: "Water" where entry and model agree, "Solvent" with both
    // figures where they differ. An entry without a count and a model without water agree at 0 and
    // give a "Water" row with a blank cell.
    if (cifCount(item.value) == stat("water_number"))
        text += row("&nbsp;Water", blanked());
    else
        text += row("&nbsp;Solvent", withNote(blanked(), note(stat("water_number"), countForm)));
    lookUp("_refine_hist.number_atoms_total");
    if (item.value != QLatin1String("0") && !nullvalue(item.value))
        text += row("&nbsp;Total", item.html);

    if (mode == 0) {
        lookUp("_refine.ls_number_parameters");
        text += row("No. of refined parameters", blanked());
        lookUp("_refine.vexa_ls_restr_ncs_model_details");
        text += row("Non-crystallographic symmetry restraints", initcaps(blanked()));
        lookUp("_refine.solvent_model_details");
        QString solvent = initcaps(blanked());
        lookUp("_refine.solvent_model_param_bsol");
        if (!nullvalue(item.value))
            solvent += QStringLiteral("; <i>B</i>~SOL~ = ") + FormatNumbers(item.value, 2);
        lookUp("_refine.solvent_model_param_ksol");
        if (!nullvalue(item.value))
            solvent += QStringLiteral(", <i>K</i>~SOL~ = ") + FormatNumbers(item.value, 2);
        if (!solvent.isEmpty())
            text += row("Bulk solvent model", solvent);
    }

    text += restraintRows();

    lookUp("_refine.B_iso_mean");
    const QString meanB = nullvalue(item.value) ? QString() : item.value;
    if (mode == 0) {
        text += row("Overall average <i>B</i> factor (\\%A^2^)", meanB.isEmpty() ? QString() : FormatNumbers(meanB, 1));
    } else if (mode == 1) {
        // A heading row with an empty cell; the rows under it are indented by the non-breaking
        // space at the start of their labels.
        text += QStringLiteral("<tr><td>Average <i>B</i> factors (\\%A^2^)</td><td></td></tr>");
        text += row("&nbsp;Protein", note(stat("protein_biso"), bForm));
        if (stat("nucleic_biso") > 0)
            text += row("&nbsp;Nucleic acid", note(stat("nucleic_biso"), bForm));
        if (stat("ion_number") > 0)
            text += row("&nbsp;Ion", note(stat("ion_biso"), bForm));
        // The entry's count is enough to bring up this row, even where the model has no ligand
        // atoms; the mean then stands as 0.0.
        if (stat("ligand_number") > 0 || ligandCount > 0)
            text += row("&nbsp;Ligand", note(stat("ligand_biso"), bForm));
        if (stat("water_number") > 0)
            text += row("&nbsp;Water", note(stat("water_biso"), bForm));
        text += ramachandranRows();
    }
    return finished(text);
}

// Takes the stated working-set count if there is one, else works it out from the observed and
// test-set counts, else shows the observed count under a wider label. The outer shell follows the
// same reading of "observed" as the overall count, so that the two numbers in the row mean the
// same thing.
QString cifMMrefine::workingSetRow()
{
    const auto outerShell = [this](const char *name) {
        CifDataItem item = mmCifItem(QLatin1String(name));
        getRefineHighShellData(&item);
        return item;
    };
    // The value of a shell's item in the outer shell.
    const auto outerValue = [this](const CifDataItem &item) {
        // An item that is not looped has a single value, which stands. For a loop the outer
        // shell's row decides, and without a row that gives a limit there is no value.
        QString value = item.value;
        if (item.looped && !highShellValue(item, &value))
            value.clear();
        return value;
    };
    const auto linked = [&outerValue](const CifDataItem &item) {
        // The test uses the outer shell's value while the cell shows html, which for a loop
        // outerShell has already set to that same value with its link.
        return nullvalue(outerValue(item)) ? QString() : item.html;
    };
    // An outer shell the CIF gives as unknown shows so, as in the table's
    // other shell rows (a loop of one unknown value is no shell given).
    const auto unknown = [this](const CifDataItem &item) {
        QString value;
        return item.looped && highShellValue(item, &value) && nullvalue(value) && !nullvalue(item.value) ? item.html
                                                                                                         : QString();
    };
    const auto readCount = [](const QString &value, int *count) {
        bool read = false;
        *count = value.trimmed().toInt(&read);
        // A negative number is refused along with text that does not read, so the subtractions
        // below work on true counts.
        return read && *count >= 0;
    };
    // The observed reflections take in the test set: less the test set they
    // are the working set. A refinement program's own output may count the
    // working set alone under that name, as the test set's percentage then
    // shows.
    const CifDataItem observed = mmCifItem(QStringLiteral("_refine.ls_number_reflns_obs"));
    int all = 0;
    int test = 0;
    // Requiring the test set to be smaller than the observed count also makes the latter greater
    // than zero, which the division by it below relies on.
    const bool counted = readCount(observed.value, &all) &&
                         readCount(mmCifItem(QStringLiteral("_refine.ls_number_reflns_R_free")).value, &test) &&
                         test < all;
    bool percentRead = false;
    const double percent = mmCifItem(QStringLiteral("_refine.ls_percent_reflns_R_free")).value.toDouble(&percentRead);
    // Compares the stated test-set percentage with both readings. For 10000 observed and 500 test
    // reflections, it would be 500/10500 = 4.76 if the observed are the working set alone, and
    // 500/10000 = 5.00 if they include the test set. A stated 4.8 is nearer the first, so 10000 is
    // shown unchanged; a stated 5.0 leads to 9500.
    const bool observedWorking = counted && percentRead &&
                                 std::abs(100.0 * test / (all + test) - percent) < std::abs(100.0 * test / all - percent);

    QString overall = linked(mmCifItem(QStringLiteral("_refine.ls_number_reflns_R_work")));
    // The observed count keeps its link to the data item, but a difference is a plain number,
    // since no single item holds it.
    if (overall.isEmpty() && counted)
        overall = observedWorking ? observed.html : QString::number(all - test);
    const char *label = "No. of reflections, working set";
    QString shell;
    if (overall.isEmpty() && !nullvalue(observed.value)) {
        // Neither the working set nor the test set to take from the
        // observed ones: the count is all reflections, and so labelled.
        label = "No. of reflections";
        overall = observed.html;
        const CifDataItem shellObserved = outerShell("_refine_ls_shell.number_reflns_obs");
        shell = linked(shellObserved);
        if (shell.isEmpty())
            shell = unknown(shellObserved);
    } else {
        const CifDataItem shellWorking = outerShell("_refine_ls_shell.number_reflns_R_work");
        shell = linked(shellWorking);
        const CifDataItem shellObserved = outerShell("_refine_ls_shell.number_reflns_obs");
        int shellAll = 0;
        int shellTest = 0;
        // If the overall observed count proved to be the working set, the shell's is read the same
        // way. Otherwise the shell's own test set is taken off: 800 observed less 40 test gives
        // 760. Without a usable test count for the shell nothing is derived.
        if (shell.isEmpty() && observedWorking)
            shell = linked(shellObserved);
        else if (shell.isEmpty() && readCount(outerValue(shellObserved), &shellAll) &&
                 readCount(outerValue(outerShell("_refine_ls_shell.number_reflns_R_free")), &shellTest) &&
                 shellTest < shellAll)
            shell = QString::number(shellAll - shellTest);
        // Neither count told: the outer shell as the CIF gives it, where
        // that is unknown (a count of the observed ones that takes in the
        // test set is no working set).
        if (shell.isEmpty())
            shell = unknown(shellWorking.value == QLatin1String("NOT FOUND") ? shellObserved : shellWorking);
    }
    // The shell is added even when the overall count is blank, so the cell may hold the brackets
    // alone.
    if (!shell.isEmpty())
        overall += QStringLiteral(" (") + shell + QLatin1Char(')');
    return row(label, overall);
}

// Searches the general list first and turns to the NMR list only when that names no refinement
// program; the two are not merged.
QString cifMMrefine::refinementPrograms()
{
    for (const QString &category : {QStringLiteral("_software."), QStringLiteral("_pdbx_nmr_software.")}) {
        const QString nameName = category + QStringLiteral("name");
        QStringList names;
        QStringList programs;
        for (const QStringList &r : categoryRows(
                 {nameName, category + QStringLiteral("version"), category + QStringLiteral("classification")})) {
            // Rows without a name are passed over, as are programs of other classes. Case and
            // outer spaces of the classification do not matter, so " Refinement" is accepted.
            if (r.at(0).isEmpty() || r.at(2).trimmed().toLower() != QLatin1String("refinement"))
                continue;
            const QString program = r.at(1).isEmpty() ? r.at(0) : r.at(0) + QLatin1Char(' ') + r.at(1);
            // A program listed twice (a refinement program's own output
            // lists each of its runs) is named once, with its version.
            const int known = names.indexOf(r.at(0));
            // The two lists run in parallel, by name and by printed text. Where the text still
            // equals the name, the earlier row had no version, and a later row may supply it. Once
            // a version is known it stays, so "X 1.0" followed by "X 1.1" prints "X 1.0".
            if (known < 0) {
                names.append(r.at(0));
                programs.append(program);
            } else if (programs.at(known) == names.at(known)) {
                programs[known] = program;
            }
        }
        if (!programs.isEmpty())
            return mmItemLink(firstBlockName(), nameName, textEscape::htmlText(programs.join(QStringLiteral(", "))));
    }
    return QString();
}

// The deviations are read from a loop of restraint types; without a loop, or without a matching
// type, the rows are still returned with empty cells.
QString cifMMrefine::restraintRows()
{
    QString bond;
    QString angle;
    const CifDataItem item =
        mmCifItem(QStringLiteral("_refine_ls_restr.type"), QStringLiteral("_refine_ls_restr.dev_ideal"));
    if (item.looped) {
        // The types are lowercased before matching, and exactly one part without an underscore may
        // precede "_bond" or "_angle". The bond patterns end at a word boundary, and as an
        // underscore is a word character, "r_bond_refined_d_x" does not match. The angle patterns
        // have no such end, so that names in "_deg" match as well.
        const QRegExp refinedBond(QStringLiteral("^[^_]+_bond_refined_d\\b"));
        const QRegExp plainBond(QStringLiteral("^[^_]+_bond_d\\b"));
        const QRegExp refinedAngle(QStringLiteral("^[^_]+_angle_refined_d"));
        const QRegExp plainAngle(QStringLiteral("^[^_]+_angle_d"));
        const QStringList columns{QStringLiteral("_refine_ls_restr.type"), QStringLiteral("_refine_ls_restr.dev_ideal")};
        for (const QStringList &r : CifLoop(item, QString()).getRows(columns, QStringList(), 0)) {
            const QString type = r.at(0).toLower();
            const QString deviation = r.at(1);
            if (nullvalue(deviation))
                continue;
            // A refined type overwrites what was found before it, whereas a plain type only fills
            // a blank. With "c_bond_d" 0.010 and "r_bond_refined_d" 0.012 the result is 0.012 in
            // either order of rows.
            if (refinedBond.indexIn(type) >= 0)
                bond = FormatNumbers(deviation, 3);
            if (bond.isEmpty() && plainBond.indexIn(type) >= 0)
                bond = FormatNumbers(deviation, 3);
            if (refinedAngle.indexIn(type) >= 0)
                angle = FormatNumbers(deviation, 3);
            if (angle.isEmpty() && plainAngle.indexIn(type) >= 0)
                angle = FormatNumbers(deviation, 3);
        }
    }
    return QStringLiteral("<tr><td>R.m.s. deviations</td><td></td></tr>") + row("&nbsp;Bonds (\\%A)", bond) +
           row("&nbsp;Angles (\\%)", angle);
}

// Turns the loop on its side: each loop row becomes a column, and each class of regions a table
// row. When the loop is absent or holds no percentage above zero, two blank rows are returned for
// the author to fill in.
QString cifMMrefine::ramachandranRows()
{
    QString ramachandran;
    const CifDataItem item = mmCifItem(QStringLiteral("_vexa_ramachandran_plot.sequence_range"));
    if (item.looped) {
        const QStringList columns{QStringLiteral("_vexa_ramachandran_plot.sequence_range"),
                                  QStringLiteral("_vexa_ramachandran_plot.percent_most_favoured"),
                                  QStringLiteral("_vexa_ramachandran_plot.percent_additionally_allowed"),
                                  QStringLiteral("_vexa_ramachandran_plot.percent_generously_allowed"),
                                  QStringLiteral("_vexa_ramachandran_plot.percent_disallowed")};
        const QList<QStringList> rows = CifLoop(item, QStringLiteral("nodots")).getRows(columns, QStringList(), 0);
        const int count = rows.size();
        QString ranges;
        QVector<QString> cells(4);
        for (const QStringList &r : rows) {
            if (count > 1)
                ranges += QStringLiteral("<td>") + textEscape::htmlText(r.at(0)) + QStringLiteral("</td>");
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                const double percent = r.at(i + 1).trimmed().toDouble(&ok);
                // Each loop row adds exactly one cell to every class, blank for zero or unreadable
                // text, which keeps the columns in line and makes the count of blank cells below
                // meaningful.
                cells[i] += QStringLiteral("<td>") + (ok && percent > 0 ? textEscape::htmlText(r.at(i + 1)) : QString()) +
                            QStringLiteral("</td>");
            }
        }
        const char *labels[] = {"&nbsp;Favoured regions (%)", "&nbsp;Additionally allowed (%)",
                                "&nbsp;Generously allowed (%)", "&nbsp;Outliers (%)"};
        QString block;
        for (int i = 0; i < 4; ++i) {
            // A class is kept if at least one of its cells is filled. With two ranges holding 0
            // and 0.3, one blank cell is fewer than two, so the row stays; with 0 and 0 it goes.
            if (cells.at(i).count(QLatin1String("<td></td>")) < count)
                block += QStringLiteral("<tr><td>") + QLatin1String(labels[i]) + QStringLiteral("</td>") +
                         cells.at(i) + QStringLiteral("</tr>");
        }
        if (!block.isEmpty()) {
            // The ranges are collected only when there are several columns to tell apart. The
            // marker after them goes solely with rows that came from the loop, not with the blank
            // ones.
            if (!ranges.isEmpty())
                block = QStringLiteral("<tr><td>&nbsp;Sequence range</td>") + ranges + QStringLiteral("</tr>") + block;
            ramachandran = block + QStringLiteral("<!-- KJZMolProbity -->");
        }
    }
    return QStringLiteral("<tr><td>Ramachandran plot</td><td></td></tr>") +
           (ramachandran.isEmpty() ? QStringLiteral("<tr><td>&nbsp;Most favoured (%)</td><td></td></tr>"
                                                    "<tr><td>&nbsp;Allowed (%)</td><td></td></tr>")
                                   : ramachandran);
}
