/*
 * Prepares the refinement entries that need more than a plain lookup: the outer-shell value, the
 * omitted residues, the Ramachandran table and the displacement treatment. The getRefine methods
 * work in place on an item that was already looked up, changing its html and note and, in some
 * cases, its value and data name. The two getMMrefine methods do the lookup themselves, call the
 * matching getRefine method and return the result as converted HTML. highShellValue also serves
 * the refinement table, so a change to its choice of row shows there too.
 */
#include "mmcif/cifmmrefine.h"

#include "common/cifloop.h"
#include "common/textescape.h"

#include <QRegExp>

namespace
{

// The order matters: the range comes first and the four percentages follow in the order of the
// labels in getRefineRamaPlotData, which pairs them by index.
const QStringList ramaNames{QStringLiteral("_vexa_ramachandran_plot.sequence_range"),
                            QStringLiteral("_vexa_ramachandran_plot.percent_most_favoured"),
                            QStringLiteral("_vexa_ramachandran_plot.percent_additionally_allowed"),
                            QStringLiteral("_vexa_ramachandran_plot.percent_generously_allowed"),
                            QStringLiteral("_vexa_ramachandran_plot.percent_disallowed")};

const QString emptyRamaTable = QStringLiteral(
    "<table><tr><td>Sequence range</td><td></td></tr><tr><td>Most favoured regions (%)</td><td></td></tr>"
    "<tr><td>Additionally allowed regions (%)</td><td></td></tr><tr><td>Generously allowed regions (%)</td>"
    "<td></td></tr><tr><td>Disallowed regions (%)</td><td></td></tr></table>");

} // namespace

// The item must be looped, as its data name is the second column read. When no row gives a limit
// the result is false and *value is left untouched, so callers must not rely on it.
bool cifMMrefine::highShellValue(const CifDataItem &item, QString *value)
{
    const QStringList columns{QStringLiteral("_refine_ls_shell.d_res_high"), item.dataname};
    double bound = 10000;
    bool found = false;
    for (const QStringList &row : CifLoop(item, QString()).getRows(columns, QStringList(), 0)) {
        const QString limit = row.at(0);
        if (limit.isEmpty() || limit == QLatin1String("?") || limit == QLatin1String("."))
            continue;
        const double d = limit.toDouble();
        // The strict comparison keeps the first of several rows with the same limit. With limits
        // 2.50, 2.10 and 1.90 the value from the row of 1.90 is returned.
        if (d < bound) {
            bound = d;
            *value = row.at(1);
            found = true;
        }
    }
    return found;
}

// Changes html and note only. item->value stays as looked up, and an item without a loop, or whose
// loop gives no limit, keeps its html as well.
void cifMMrefine::getRefineHighShellData(CifDataItem *item)
{
    const QString name = item->dataname;
    QString chosen;
    // The chosen value in the journal's form of its data name (an R
    // factor's three decimals), as a single value reads, so that it
    // stands like the overall value before it.
    if (item->looped && highShellValue(*item, &chosen))
        item->html = mmItemLink(firstBlockName(), name, StandardFormatting(name, chosen));
    item->note = QLatin1Char('#') + name + QLatin1Char('#');
}

// Replaces the text of the item by a tally of phrases. "Missing, not refined, partial" gives "2
// missing, 1 partially refined", as "not refined" counts as missing too.
void cifMMrefine::getRefineMissingResData(CifDataItem *item)
{
    const QString text = item->value.toLower();
    int missing = 0;
    QRegExp phrase(QStringLiteral("(not\\s+refined|missing)"));
    // Each search starts behind the previous match. Neither alternative can match an empty string,
    // so the position moves forward every time and the loop ends.
    for (int at = phrase.indexIn(text); at >= 0; at = phrase.indexIn(text, at + phrase.matchedLength()))
        ++missing;
    const int partial = text.count(QLatin1String("partial"));
    QString counted;
    if (missing > 0)
        counted = QString::number(missing) + QStringLiteral(" missing");
    if (partial > 0)
        counted += (counted.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(partial) +
                   QStringLiteral(" partially refined");
    if (!counted.isEmpty())
        counted = QStringLiteral("<table><tr><td>Omitted residues</td><td>") + counted +
                  QStringLiteral("</td></tr></table>");
    // Set even when nothing was counted, so text without any of the phrases, including the "NOT
    // FOUND" of an absent item, leaves the entry empty.
    item->value = counted;
    item->html = counted;
    item->note = QStringLiteral("#_pdbx_feature_monomer.feature_name# Simply counts occurences of phrases: not "
                                "refined, missing, partial. NB datanames not in dictionary?");
}

void cifMMrefine::getRefineRamaPlotData(CifDataItem *item)
{
    CifLoop loop;
    if (item->looped) {
        loop = CifLoop(item, QStringLiteral("nodots"));
    } else {
        // Single values are laid out as a loop of one row, so that the code below serves both
        // cases: the number of columns, their names, then the values in the same order. The
        // leading "5" has to match the length of ramaNames, and a null value still needs its empty
        // place.
        QStringList list{QStringLiteral("5")};
        list << ramaNames;
        for (const QString &name : ramaNames) {
            const QString value = mmCifItem(name).value;
            list << (nullvalue(value) ? QString() : value);
        }
        loop.setLoop(list, QStringLiteral("nodots"));
    }
    const QList<QStringList> rows = loop.getRows(ramaNames, QStringList(), 0);
    const int count = rows.size();
    QVector<QString> cells(5);
    for (const QStringList &row : rows) {
        for (int i = 0; i < 5; ++i)
            cells[i] += QStringLiteral("<td>") + textEscape::htmlText(row.at(i)) + QStringLiteral("</td>");
    }
    const char *labels[] = {"Most favoured regions (%)", "Additionally allowed regions (%)",
                            "Generously allowed regions (%)", "Disallowed regions (%)"};
    QString body;
    for (int i = 1; i < 5; ++i) {
        // Drops a class whose cells are all blank. Unlike the fixed-layout rows of the refinement
        // table, a percentage of 0 is shown here as given and keeps its row.
        if (cells.at(i).count(QLatin1String("<td></td>")) < count)
            body += QStringLiteral("<tr><td>") + QLatin1String(labels[i - 1]) + QStringLiteral("</td>") +
                    cells.at(i) + QStringLiteral("</tr>");
    }
    // The ranges head the columns, which is needed only when there is more than one.
    if (count > 1 && !body.isEmpty())
        body = QStringLiteral("<tr><td>Sequence range</td>") + cells.at(0) + QStringLiteral("</tr>") + body;
    const QString table = body.isEmpty() ? emptyRamaTable : QStringLiteral("<table>") + body + QStringLiteral("</table>");
    item->value = table;
    item->html = table;
    item->dataname = QStringLiteral("_pdbx_feature_sequence_range.feature_name");
    item->note = QLatin1Char('#') + ramaNames.join(QLatin1Char('#')) +
                 QStringLiteral("##Extracts data where feature_name = 'Ramachandram plot', listing feature_identifier "
                                "in rows followed by feature (%) under columns headed by seq_range_id. NB: The "
                                "_pdbx_feature_sequence_range loop is not specifically for Ramachandram plot data and "
                                "there are no specific value definitions. NB: Examples in error?  [OwnFrame]");
}

// Lists the distinct treatments, with their classes in brackets once there are at least two, for
// instance "isotropic (water), anisotropic (polymer)". An item that is not looped keeps its html;
// data name and note are set in both cases.
void cifMMrefine::getRefineBisoData(CifDataItem *item)
{
    if (item->looped) {
        const CifLoop loop(item, QString());
        const QStringList treatments = loop.getUniqueValues(QStringLiteral("_refine_b_iso.treatment"));
        QString text;
        if (treatments.size() < 2) {
            text = treatments.join(QStringLiteral(", "));
        } else {
            const QStringList columns{QStringLiteral("_refine_b_iso.treatment"), QStringLiteral("_refine_b_iso.class")};
            for (const QString &treatment : treatments) {
                text += treatment;
                QStringList classes;
                for (const QStringList &row : loop.getRows(columns, QStringList(treatment), 0))
                    classes << row.at(1);
                if (!classes.isEmpty())
                    text += QStringLiteral(" (") + classes.join(QStringLiteral(", ")) + QLatin1Char(')');
                text += QStringLiteral(", ");
            }
            // Every treatment was followed by a comma and a space. Trimming takes off the last
            // space, and only then is the last character the comma to be cut.
            text = text.trimmed();
            text.chop(1);
        }
        item->html = mmItemLink(firstBlockName(), QStringLiteral("_refine_b_iso.treatment"), textEscape::htmlText(text));
    }
    item->dataname = QStringLiteral("_refine_b_iso.treatment");
    item->note = QStringLiteral("#_refine_b_iso.treatment#_refine_b_iso.class##class only printed if more than one "
                                "type of treatment");
}

QString cifMMrefine::getMMrefineMissingRes()
{
    CifDataItem item = mmCifItem(QStringLiteral("_pdbx_feature_monomer.feature_name"));
    getRefineMissingResData(&item);
    return refineHtml(item.html);
}

QString cifMMrefine::getMMrefineRamaPlot()
{
    CifDataItem item = mmCifItem(ramaNames.at(0));
    getRefineRamaPlotData(&item);
    return refineHtml(item.html);
}

// Both callers pass html that a getRefine method has just rewritten, so what arrives is a table or
// an empty string, not the raw looked-up text.
QString cifMMrefine::refineHtml(const QString &html)
{
    bool ok = true;
    QString text = ciftohtmEnts(html, appDir, &ok);
    text.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
    return text;
}
