/*
 * Builds the HTML for an entry's title and for three layouts of its macromolecule source table.
 * For the tables, an item is read by name with mmCifItem, handed to a builder that fills in its
 * html, and that html goes into a row; one item variable is reused, so its html has to be taken
 * before the next read. sourceOrganisms supplies the organism text of all three tables. Colouring
 * and clean-up run on the joined text, which then passes through sectionHtml.
 */
#include "mmcif/cifmmmol.h"

#include <QRegExp>

namespace
{

const char greyRow[] = "<tr bgcolor=\"#e6e6e6\">";

// Label and content go in without escaping, so a caller has to pass text that is already HTML.
QString plainRow(const QString &label, const QString &content)
{
    return QStringLiteral("<tr><td>") + label + QStringLiteral("</td><td>") + content + QStringLiteral("</td></tr>");
}

QString withoutLeadingBreaks(const QString &text)
{
    // One match takes the white space and a single break after a cell's opening tag: "<td>
    // <br>Homo sapiens" becomes "<td>Homo sapiens", while "<td><br><br>A" keeps its second break.
    // Such a break arises when sourceOrganisms has no engineered source.
    QString result = text;
    result.replace(QRegExp(QStringLiteral("<td>\\s*<br>")), QStringLiteral("<td>"));
    return result;
}

} // namespace

QString cifMMmol::infoLinkRow(const QString &dataName, const QString &label, const QString &content) const
{
    return QStringLiteral("<tr><td> <A href=\"mmCifINFO ") + dataName + QStringLiteral("\"> <img src=\"") + appDir +
           QStringLiteral("images/infowiz.png\"> </A> ") + label + QStringLiteral("</td><td>") + content +
           QStringLiteral("</td></tr>");
}

QString cifMMmol::sourceOrganisms()
{
    // The natural sources are looked up under the scientific name itself, so
    // that a looped category reaches the builder as its loop.
    CifDataItem item = mmCifItem(QStringLiteral("_entity_src_gen.pdbx_gene_src_scientific_name"));
    getEntitySrcGen(&item);
    // Saved before item is reassigned for the natural source. The break between the two parts is
    // added even if one is empty, so callers have to cope with a leading or lone break.
    const QString engineered = item.html;
    item = mmCifItem(QStringLiteral("_entity_src_nat.pdbx_organism_scientific"));
    getEntitySrcNat(&item);
    return engineered + QStringLiteral("<br>") + item.html;
}

QString cifMMmol::getMMtitleInfo()
{
    const CifDataItem item = mmCifItem(QStringLiteral("_publ.section_title"), QStringLiteral("_struct.title"));
    return sectionHtml(nullvalue(item.value) ? QString() : item.html, QStringLiteral("<br />"));
}

QString cifMMmol::getMMsource()
{
    QString text = QStringLiteral("<table>");
    CifDataItem item = mmCifItem(QStringLiteral("_entry.id"));
    const QString entryCode = nullvalue(item.value) ? QString() : item.value;
    text += infoLinkRow(QStringLiteral("_entry.id"), QStringLiteral("Database code(s)"),
                        QStringLiteral("PDB code: ") + shownHtml(item));
    // A row the entry gives nothing for is left out.
    const auto addRow = [this, &text](const QString &dataName, const QString &label, const QString &content) {
        // The tags are stripped from a copy only to see whether text remains: a lone "<br>" leaves
        // nothing and gives no row, while "<br>Homo sapiens" is added with its markup intact.
        QString shown = content;
        shown.remove(QRegExp(QStringLiteral("<[^>]*>")));
        if (!shown.trimmed().isEmpty())
            text += infoLinkRow(dataName, label, content);
    };
    item = mmCifItem(QStringLiteral("_struct_ref.db_code"));
    getStructureReference(&item, entryCode);
    if (item.html != QLatin1String("?"))
        addRow(QStringLiteral("_struct_ref.db_code"), QStringLiteral(" "), item.html);
    item = mmCifItem(QStringLiteral("_entity.pdbx_description"));
    getEntityDetails(&item, QMultiHash<QString, QString>());
    addRow(QStringLiteral("_entity.pdbx_description"), QStringLiteral("Component molecules"), item.html);
    item = mmCifItem(QStringLiteral("_entity_name_sys.entity_id"));
    getEntityNameSys(&item);
    addRow(QStringLiteral("_entity_name_sys.entity_id"), QStringLiteral("Additional molecular identifiers"), item.html);
    item = mmCifItem(QStringLiteral("_struct_biol.details"));
    getStructBiolDetails(&item);
    addRow(QStringLiteral("_struct_biol.details"), QStringLiteral("Macromolecular assembly"), item.html);
    item = mmCifItem(QStringLiteral("_struct_biol.pdbx_formula_weight"));
    getStructBiolWt(&item);
    addRow(QStringLiteral("_struct_biol.pdbx_formula_weight"), QStringLiteral("Mass (Da)"), item.html);
    addRow(QStringLiteral("_entity_src_gen.pdbx_gene_src_scientific_name"), QStringLiteral("Source organism"),
           sourceOrganisms());
    // Colouring waits until the rows are joined, so it also reaches bare "<tr>" tags that came in
    // with a builder's html; a tag with attributes is left alone.
    text.replace(QLatin1String("<tr>"), QLatin1String(greyRow));
    text += QStringLiteral("</table>");
    return sectionHtml(text, QStringLiteral("<br><br>"));
}

QString cifMMmol::getMMsourceP(const QString &mode)
{
    QString text = QStringLiteral("<table>");
    CifDataItem item = mmCifItem(QStringLiteral("_entry.id"));
    const QString entryCode = nullvalue(item.value) ? QString() : item.value;
    // This row stays open so that the structure reference can follow the code after "; ". The
    // branch below closes it under the same test on mode, and the two have to stay paired.
    if (mode.isEmpty())
        text += QStringLiteral("<tr><td>Database code(s)</td><td>PDB code: ") + shownHtml(item);
    item = mmCifItem(QStringLiteral("_entity_name_sys.entity_id"));
    // The identifiers are gathered first because getEntityDetails takes them as its second
    // argument; getMMsource passes an empty hash there and gives the identifiers a row of their
    // own.
    const QMultiHash<QString, QString> identifiers = getEntityNameSys(&item);
    item = mmCifItem(QStringLiteral("_struct_ref.db_code"));
    getStructureReference(&item, entryCode);
    if (mode.isEmpty()) {
        if (!nullvalue(item.html))
            text += QStringLiteral("; ") + item.html;
        text += QStringLiteral("</td></tr>\n");
    }
    item = mmCifItem(QStringLiteral("_entity.pdbx_description"));
    getEntityDetails(&item, identifiers);
    text += plainRow(QStringLiteral("Component molecules"), nullvalue(item.html) ? QString() : item.html);
    item = mmCifItem(QStringLiteral("_struct_biol.details"));
    getStructBiol(&item);
    // This html is added between rows without a wrapper, so getStructBiol has to supply complete
    // rows.
    text += item.html;
    text += infoLinkRow(QStringLiteral("_entity_src_gen.pdbx_gene_src_scientific_name"),
                        QStringLiteral("Source organism"), sourceOrganisms());
    text.replace(QLatin1String("<tr>"), QLatin1String(greyRow));
    text = withoutLeadingBreaks(text) + QStringLiteral("</table>");
    return sectionHtml(text, QStringLiteral("<br><br>"));
}

QString cifMMmol::getMMsourcePS(const QString &mode)
{
    // Organism and sequence are filled from the CIF, and the six labels between them get empty
    // cells. The rows keep their plain tag, as no colouring is applied here.
    Q_UNUSED(mode)
    QString text = QStringLiteral("<table>") + plainRow(QStringLiteral("Source organism"), sourceOrganisms());
    for (const char *label : {"DNA source", "Forward primer", "Reverse primer", "Cloning vector", "Expression vector",
                              "Expression host"})
        text += plainRow(QLatin1String(label), QString());
    CifDataItem item =
        mmCifItem(QStringLiteral("_entity_poly.entity_id"), QStringLiteral("_entity_poly.pdbx_seq_one_letter_code_can"),
                  QStringLiteral("_entity_poly.pdbx_seq_one_letter_code"));
    getEntityPolySeq(&item);
    text += plainRow(QStringLiteral("Complete amino acid sequence of the construct produced"), item.html);
    text = withoutLeadingBreaks(text) + QStringLiteral("</table>");
    return sectionHtml(text, QStringLiteral("<br><br>"));
}
