/*
 * Builds the phasing-method line and the phasing data tables, each opened by a method named in the
 * CIF. getMMphasingInfo refills the shared list phasingMethods; the table methods go through
 * firstPhasingMethod, which fills an empty list on demand and picks the entry that opens the
 * table. Rows are joined from the html of single items, and the finished table goes through
 * phasingHtml. Since a filled list is kept, getMMphasingInfo has to run again when the CIF
 * changes.
 */
#include "mmcif/cifmmphase.h"

#include "common/cifloop.h"

namespace
{

// Entries are lowered and then compared with these words as a whole, so a word has to be in lower
// case, and "miras" needs its own entry beside "mir".
const QStringList mirWords{QStringLiteral("mir"), QStringLiteral("sir"), QStringLiteral("miras"),
                           QStringLiteral("siras")};
const QStringList madWords{QStringLiteral("mad"), QStringLiteral("sad")};

// A detail cell whose shown text begins with a capital: for a link, the
// first character after its opening tag.
QString capitalShown(const QString &html)
{
    // Capitalising the whole html would act on the tag and not on the text the reader sees: the
    // "native" after a link's opening tag has to become "Native". A link whose opening tag has no
    // end falls through to the plain case.
    if (html.startsWith(QLatin1String("<A href=\""))) {
        const int at = html.indexOf(QLatin1String("\">"));
        if (at >= 0)
            return html.left(at + 2) + cifStringF::initcaps(html.mid(at + 2));
    }
    return cifStringF::initcaps(html);
}

} // namespace

cifMMphase::cifMMphase(QWidget *parent) : cifMMcoll(parent) {}

cifMMphase::~cifMMphase() = default;

void cifMMphase::getMMphaseMethods(CifDataItem *item)
{
    item->dataname = QStringLiteral("_phasing.method");
    item->note = QStringLiteral("#_phasing.method##_refine.pdbx_method_to_determine_struct#<p>For each method, will "
                                "extract relevent phasing data (may be more than one phasing method). </p>");
}

QString cifMMphase::getMMphasingInfo()
{
    // Without a data block there is no method to read and no line to show.
    if (firstBlockName().isEmpty()) {
        // Clearing keeps the methods of an earlier CIF from opening tables later.
        phasingMethods.clear();
        return QString();
    }
    CifDataItem item = mmCifItem(QStringLiteral("_phasing.method"));
    getMMphaseMethods(&item);
    phasingMethods = CifLoop(item, QString()).getUniqueValues(QStringLiteral("_phasing.method"));
    // Entries in the PDB's form name the method by which the structure was
    // solved with the refinement; an entry that names none shows no "?".
    QString shown = nullvalue(item.value) ? QString() : item.html;
    // This fallback changes only the line shown. phasingMethods still holds just the
    // "_phasing.method" values, so a method found under "_refine" opens no table.
    if (shown.isEmpty()) {
        const CifDataItem solved = mmCifItem(QStringLiteral("_refine.pdbx_method_to_determine_struct"));
        if (!nullvalue(solved.value))
            shown = solved.html;
    }
    return QStringLiteral("<p><A href=\"mmCifINFO _phasing.method\"> <img src=\"") + appDir +
           QStringLiteral("images/infowiz.png\"> </A> Phasing method(s): ") + shown + QStringLiteral("</p>");
}

bool cifMMphase::phasingMethodsRead()
{
    // getMMphasingInfo is called for its effect on the list, and its text is dropped. A list that
    // stays empty is read again on the next call.
    if (phasingMethods.isEmpty())
        getMMphasingInfo();
    return !phasingMethods.isEmpty();
}

QString cifMMphase::firstPhasingMethod(const QStringList &words)
{
    if (!phasingMethodsRead())
        return QString();
    // The order of phasingMethods decides, not that of words: with "MAD" and "SIRAS" in the list,
    // the isomorphous words give "SIRAS", in the case the CIF uses.
    for (const QString &method : qAsConst(phasingMethods)) {
        if (words.contains(method.toLower()))
            return method;
    }
    return QString();
}

QString cifMMphase::getMMphasingSetsAVE()
{
    phasingMethodsRead();
    return QString();
}

QString cifMMphase::getMMphasingDataAVE()
{
    phasingMethodsRead();
    return QString();
}

QString cifMMphase::getMMphasingSetsDM()
{
    phasingMethodsRead();
    return QString();
}

QString cifMMphase::getMMphasingDataDM()
{
    phasingMethodsRead();
    return QString();
}

QString cifMMphase::phasingHtml(const QString &text)
{
    if (text.isEmpty())
        return text;
    bool ok = true;
    // The conversion runs on the whole text at once, labels included, so a CIF code such as "\%A"
    // in a row label is handled along with those in the values. The replacements below work on its
    // output.
    QString html = cifToHtmStr(text, QStringLiteral("fullformat"), &ok);
    html.replace(QLatin1String("NOT FOUND"), QLatin1String("?"));
    html.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
    return html;
}

void cifMMphase::checkPhasingEntryId(const QString &itemName, const QString &start)
{
    const CifDataItem phasingId = mmCifItem(itemName);
    QString entry = mmCifItem(QStringLiteral("_entry.id")).value;
    // Without a usable "_entry.id" the block name stands in for it. A phasing id that is missing
    // or equal to the entry ends the check silently; a different one is logged, worded by whether
    // getDatabaseIds finds it.
    if (!usableValue(entry))
        entry = firstBlockName();
    if (!usableValue(phasingId.value) || phasingId.value == entry)
        return;
    if (getDatabaseIds(phasingId.value).isEmpty())
        logmsg(start + phasingId.html + QStringLiteral(" does not correspond to _entry.id"), 2);
    else
        logmsg(start + phasingId.html +
                   QStringLiteral(" does not correspond to _entry.id but is in _database_2.database_code list"),
               2);
}

QString cifMMphase::phasingDataTable(bool anomalous)
{
    // One table is made per family, headed by the first matching method: a CIF that lists MIR and
    // then SIRAS gets one table that starts with "MIR".
    const QString method = firstPhasingMethod(anomalous ? madWords : mirWords);
    if (method.isEmpty())
        return QString();
    const QString cat = anomalous ? QStringLiteral("_phasing_MAD.") : QStringLiteral("_phasing_MIR.");
    const auto h = [this, &cat](const char *attribute) { return mmCifItem(cat + QLatin1String(attribute)).html; };
    const auto row = [](const char *label, const QString &cell) {
        return QStringLiteral("<tr><td>") + QLatin1String(label) + QStringLiteral("</td><td>") + cell +
               QStringLiteral("</td></tr>");
    };
    checkPhasingEntryId(cat + QStringLiteral("entry_id"), cat + QStringLiteral("entry_id = "));
    QString text = QStringLiteral("<table>");
    text += row("Phasing method", method + QStringLiteral(", ") + h("method"));
    if (anomalous) {
        text += row("Details", capitalShown(h("details")));
        text += row("Location of scatterers", capitalShown(h("pdbx_anom_scat_method")));
        text += row("No. of sets used in phasing", h("pdbx_number_data_sets"));
        // The high-resolution limit is shown first, so limits of 2.1 and 40 read "2.1--40".
        const QString low = h("pdbx_d_res_low");
        text += row("Phasing resolution range (\\%A)", h("pdbx_d_res_high") + QStringLiteral("--") + low);
        text += row("No. of reflections used in phasing", h("pdbx_reflns"));
        const QString fom = h("pdbx_fom");
        const QString centric = h("pdbx_fom_centric");
        text += row("Figures of merit", fom + QStringLiteral(" (centric: ") + centric + QStringLiteral("; acentric: ") +
                                            h("pdbx_fom_acentric") + QStringLiteral(")"));
        const QString powerCentric = h("pdbx_power_centric");
        text += row("Phasing power", QStringLiteral("Centric: ") + powerCentric + QStringLiteral("; acentric: ") +
                                         h("pdbx_power_acentric"));
    } else {
        text += row("No. of derivatives", h("pdbx_number_derivatives"));
        text += row("Phasing strategy", capitalShown(h("details")));
        // The isomorphous limits and figure of merit have no "pdbx_" prefix in their names, unlike
        // the anomalous ones, so the two branches cannot share these reads.
        const QString low = h("d_res_low");
        text += row("Phasing resolution range (\\%A)", h("d_res_high") + QStringLiteral("--") + low);
        text += row("Figure of merit (all data)", h("fom"));
    }
    text += row("Solution software", mmCifItem(QStringLiteral("_computing.structure_solution")).html);
    text += QStringLiteral("</table>");
    return phasingHtml(text);
}

QString cifMMphase::getMMphasingDataMIR()
{
    return phasingDataTable(false);
}

QString cifMMphase::getMMphasingDataMAD()
{
    return phasingDataTable(true);
}

QString cifMMphase::getMMphasingDataMR()
{
    if (firstPhasingMethod({QStringLiteral("mr")}).isEmpty())
        return QString();
    QString text = QStringLiteral("<table><tr><td>Phasing method</td><td>Molecular replacement</td></tr>");
    text += QStringLiteral("<tr><td>Starting model data set</td><td>") +
            mmCifItem(QStringLiteral("_refine.pdbx_starting_model")).html + QStringLiteral("</td></tr>");
    text += QStringLiteral("<tr><td>Alterations to search model</td><td>") +
            capitalShown(mmCifItem(QStringLiteral("_pdbx_phasing_mr.model_details")).html) +
            QStringLiteral("</td></tr>");
    text += QStringLiteral("<tr><td>Solution software</td><td>") +
            mmCifItem(QStringLiteral("_computing.structure_solution")).html + QStringLiteral("</td></tr></table>");
    return phasingHtml(text);
}
