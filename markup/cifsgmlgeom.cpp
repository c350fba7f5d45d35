/*
 * Turns the geometry data of one CIF block into two SGML tables, one for bonds, contacts, angles
 * and torsions and one for hydrogen bonds. Both entry points lead to geomSgml and differ only in
 * the layout flag. That method first sets up atom labels and symmetry operations, then fetches the
 * rows as td cells, and finally converts them to article rows and wraps them in table markup.
 * Table and footnote numbers run on through the caller's counters, so successive blocks have to be
 * handled with the same two variables.
 */
#include "markup/cifsgml.h"

#include "common/cifblock.h"
#include "common/textescape.h"
#include "common/cifdataitem.h"

#include <QHash>
#include <QRegExp>

namespace
{

const char tableStart[] = "<table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" pgwide=\"0\" id=\"table%1\">";
// These cells are still in td form because they join a list of rows that articleRow converts
// later. The blank row below is finished markup and is added directly.
const char emptyCells[] = "<td> </td><td> </td>";
const char blankRow[] = "<row><entry> </entry><entry> </entry><entry> </entry><entry> </entry></row>";
const char averageHeading[] =
    "<row><entry></entry><entry>Average</entry><entry>Minimum</entry><entry>Maximum</entry></row>";

// The mixed case has to be tested first, as bonds together with angles would otherwise be titled
// as bond lengths alone. The last line is meant for torsions alone but is also reached when all
// flags are false, so the caller asks for a caption only when some list has rows.
QString caption(bool bonds, bool contacts, bool angles, bool torsions)
{
    if ((bonds || contacts) && (angles || torsions))
        return QStringLiteral("Selected geometric parameters (&Aring;, &deg;)");
    if (bonds && contacts)
        return QStringLiteral("Selected interatomic  distances (&Aring;)");
    if (bonds)
        return QStringLiteral("Selected bond lengths (&Aring;)");
    if (contacts)
        return QStringLiteral("Selected interatomic distances (&Aring;)");
    if (angles && torsions)
        return QStringLiteral("Selected bond and torsion angles (&deg;)");
    if (angles)
        return QStringLiteral("Selected bond angles (&deg;)");
    return QStringLiteral("Selected torsion angles (&deg;)");
}

// A symmetry operation as an inline TeX formula; the operation is CIF text.
QString operationFormula(const QString &text)
{
    // The CIF text is escaped before the TeX is added, so the escaping sees none of the braces and
    // commands. As an example, x1+1/2 first becomes x1+{\script{1\over 2}} and then
    // x_{1}+{\script{1\over 2}}.
    QString operation = textEscape::sgmlText(text);
    operation.replace(QRegExp(QStringLiteral("([1-9]+)/([1-9]+)")), QStringLiteral("{\\script{\\1\\over \\2}}"));
    operation.replace(QRegExp(QStringLiteral("([xyz])(\\d)+")), QStringLiteral("\\1_{\\2}"));
    return QLatin1String("<fi type=\"tex\">") + operation + QLatin1String("</fi>");
}

// The symmetry-code footnote over the non-empty entries of the list, each
// keeping the numeral of its own position; empty when every entry is empty.
QString symmetryFootnote(const QStringList &operations, int *footnoteNo)
{
    QStringList entries;
    for (int i = 0; i < operations.size(); ++i) {
        if (!operations.at(i).isEmpty())
            entries.append(QStringLiteral(" (%1) %2").arg(cifStringF::intToRomNum(i + 1),
                                                          operationFormula(operations.at(i))));
    }
    if (entries.isEmpty())
        return QString();
    // The number is taken only once there is something to print, so a table without symmetry codes
    // leaves no gap in the footnote numbering.
    ++*footnoteNo;
    return QStringLiteral("<tfn id=\"tfnu%1\"><p>").arg(*footnoteNo)
           + (entries.size() == 1 ? QLatin1String("Symmetry code: ") : QLatin1String("Symmetry codes: "))
           + entries.join(QLatin1Char(';')) + QLatin1String(".</p></tfn>");
}

} // namespace

QStringList cifSgml::getGeomSgml(Cifblock *block, int *tableNo, int *footnoteNo)
{
    return geomSgml(block, tableNo, footnoteNo, false);
}

QStringList cifSgml::getGeomSgmlNew(Cifblock *block, int *tableNo, int *footnoteNo)
{
    return geomSgml(block, tableNo, footnoteNo, true);
}

// The list returned has two strings in fixed places, the geometry table and then the hydrogen-bond
// table, and a table without data is an empty string. The counters are read at the start and
// written back at the end, having moved on only for tables and footnotes that were really made.
QStringList cifSgml::geomSgml(Cifblock *block, int *tableNo, int *footnoteNo, bool newLayout)
{
    int tables = *tableNo;
    int footnotes = *footnoteNo;
    const QString name = block->name;
    const QString label = compoundLabel(name);

    // This is a copy, so sites fetched for a block that has none of its own are not stored in the
    // block. If a label occurs twice, the map keeps the markup of the later site.
    QList<CifAtomSite> sites = block->atomSites;
    if (sites.isEmpty())
        getAtomSiteData(name, &sites);
    QHash<QString, QString> labelMap;
    for (const CifAtomSite &site : sites)
        labelMap.insert(site.label, site.htmlLabel);

    QString operationName = QStringLiteral("_symmetry_equiv_pos_as_xyz");
    int position = findDataname(name, operationName);
    if (position == -1) {
        operationName = QStringLiteral("_space_group_symop_operation_xyz");
        position = findDataname(name, operationName);
    }
    getSymCodes(findDatavalueLoop(operationName, position, 1));

    const QString superspace = QStringLiteral("_space_group_symop_ssg_operation_algebraic");
    // Besides the superspace operations, any of twelve data names such as _geom_bond_distance_av
    // marks the block as modulated. The flag serves only to decide whether linked blocks are
    // searched for operations.
    bool modulated = findDataname(name, superspace) != -1;
    for (const char *kind : {"bond_distance", "contact_distance", "angle", "torsion"}) {
        for (const char *which : {"_av", "_min", "_max"}) {
            if (!modulated
                && findDataname(name, QLatin1String("_geom_") + QLatin1String(kind) + QLatin1String(which)) != -1)
                modulated = true;
        }
    }
    symmetryCodeList = getSymmetryCodes(name, superspace);
    if (modulated && symmetryCodeList.isEmpty()) {
        // Blocks in linkListB are tried before those in linkListA, and the first with operations
        // ends the search. The inner break leaves only one list, which is why the test is repeated
        // after it.
        for (const QStringList *related : {&block->linkListB, &block->linkListA}) {
            for (const QString &other : *related) {
                symmetryCodeList = getSymmetryCodes(other, superspace);
                if (!symmetryCodeList.isEmpty())
                    break;
            }
            if (!symmetryCodeList.isEmpty())
                break;
        }
    }

    QStringList codes;
    // The four calls share one list of symmetry codes. Items in braces are evaluated from left to
    // right, so bonds see the list first and torsions last. The positions matter too: the caption
    // and the column alignment below pick the kinds by index.
    QList<QStringList> lists{getGeomBondCells(name, &codes, QStringLiteral("SGML"), &labelMap),
                             getGeomContactCells(name, &codes, QStringLiteral("SGML"), &labelMap),
                             getGeomAngleCells(name, &codes, QStringLiteral("SGML"), &labelMap),
                             getGeomTorsionCells(name, &codes, QStringLiteral("SGML"), &labelMap)};
    // The hydrogen bonds work on a copy, so that codes they add stay out of the footnote of the
    // geometry table, which is made from the first list.
    QStringList hbondCodes = codes;
    QStringList hbondFootnote;
    const QStringList hbonds =
        getGeomHbondCells(name, &hbondCodes, QStringLiteral("SGML"), &labelMap, &sites, &hbondFootnote);

    // The cells hold their labels and values escaped, so that only the
    // cell tags are markup.
    const auto articleRow = [this](QString row) {
        row.replace(QLatin1String("<td>"), QLatin1String("<entry>"));
        row.replace(QLatin1String("</td>"), QLatin1String("</entry>"));
        bool paired = true;
        return QLatin1String("<row>") + ciftosgmlTableRows(row, &paired, true) + QLatin1String("</row>");
    };

    // The geometry table.
    QString groups;
    QString ruleMargin = QStringLiteral("20");
    for (int kind = 0; kind < lists.size(); ++kind) {
        QStringList rows = lists.at(kind);
        if (rows.isEmpty())
            continue;
        // Four cells mean an item with average, minimum and maximum; otherwise a row has an item
        // and one value. The first row decides for the whole list.
        const bool average = rows.first().count(QLatin1String("</td>")) == 4;
        if (newLayout) {
            if (rows.size() % 2 == 1)
                rows.append(QLatin1String(emptyCells));
            // In the new layout all kinds share one tgroup, opened by the first kind that has rows
            // and closed after the loop. Later kinds take over its columns and are set apart by a
            // blank row.
            if (!groups.isEmpty()) {
                groups += QLatin1String(blankRow);
            } else if (average) {
                groups = QStringLiteral("<tgroup cols=\"4\" colsep=\"0\" rowsep=\"0\" align=\"left\"><colspec colnum=\"1\" "
                                        "colname=\"col1\" align=\"left\"><colspec colnum=\"2\" colname=\"col2\" "
                                        "align=\"char\"><colspec colnum=\"3\" colname=\"col3\" align=\"%1\">"
                                        "<tbody valign=\"top\">")
                             .arg(kind < 2 ? QStringLiteral("left") : QStringLiteral("char"))
                         + QLatin1String(averageHeading);
            } else {
                groups = QStringLiteral("<tgroup cols=\"4\" colsep=\"0\" rowsep=\"0\" align=\"left\"><colspec colnum=\"1\" "
                                        "colname=\"col1\" align=\"left\"><colspec colnum=\"2\" colname=\"col2\" "
                                        "align=\"char\"><colspec colnum=\"3\" colname=\"col3\" align=\"left\">"
                                        "<colspec colnum=\"4\" colname=\"col4\" align=\"char\"><tbody valign=\"top\">");
            }
            if (average) {
                for (const QString &row : rows)
                    groups += articleRow(row);
            } else {
                // Two rows are set side by side, the second half next to the first. Five rows are
                // padded to six above, giving the pairs 1 and 4, 2 and 5, and 3 with empty cells.
                const int half = rows.size() / 2;
                for (int i = 0; i < half; ++i)
                    groups += articleRow(rows.at(i) + rows.at(i + half));
            }
            continue;
        }
        const int n = rows.size();
        int breakAt = n;
        if (average) {
            const QString start = QStringLiteral("<tgroup cols=\"4\" colsep=\"0\" rowsep=\"0\" align=\"left\"><colspec "
                                                 "colnum=\"1\" colname=\"col1\" align=\"left\"><colspec colnum=\"2\" "
                                                 "colname=\"col2\" align=\"char\"><colspec colnum=\"3\" colname=\"col3\" "
                                                 "align=\"char\"><tbody valign=\"top\">");
            groups += groups.isEmpty() ? start + QLatin1String(averageHeading) : start;
        } else {
            groups += QStringLiteral("<tgroup cols=\"2\" colsep=\"0\" rowsep=\"0\" align=\"left\"><colspec colnum=\"1\" "
                                     "colname=\"col1\" colwidth=\"3.916cm\" align=\"left\"><colspec colnum=\"2\" "
                                     "colname=\"col2\" colwidth=\"4.128cm\" align=\"char\"><tbody valign=\"top\">");
            // The column break comes after the first half, which gets the extra row: with five
            // rows it follows the third. Lists with averages keep the break after their last row.
            breakAt = (n + 1) / 2;
        }
        for (int i = 0; i < n; ++i) {
            groups += articleRow(rows.at(i));
            if (i + 1 == breakAt)
                groups += QLatin1String("<?show [colbreak]>");
        }
        groups += QLatin1String("</tbody></tgroup>");
        // Each kind overwrites this, so the last one with rows sets the margin of the closing
        // rule. Five rows give 12, while four rows or a single one give 20.
        ruleMargin = n % 2 == 1 && n > 1 ? QStringLiteral("12") : QStringLiteral("20");
    }

    QString geometryTable;
    if (!groups.isEmpty()) {
        // The new layout still has its shared tgroup open here, whereas the other has closed one
        // for each kind and needs only the rule.
        if (newLayout)
            groups += QLatin1String("</tbody></tgroup>");
        else
            groups += QStringLiteral("<?show \"\"[ctablerule tm=-%1pt]>").arg(ruleMargin);
        groups += symmetryFootnote(codes, &footnotes);
        ++tables;
        const QString tableCaption = caption(!lists.at(0).isEmpty(), !lists.at(1).isEmpty(), !lists.at(2).isEmpty(),
                                             !lists.at(3).isEmpty());
        if (!newLayout)
            geometryTable = QStringLiteral("<?show [localmod id=\"pretable%1\"]><p><?show [bondtable]>").arg(tables);
        else
            geometryTable = QStringLiteral("<p>");
        geometryTable += QString::fromLatin1(tableStart).arg(tables) + QLatin1String("<tbcaption>") + tableCaption
                         + QLatin1String(" for ") + label + QLatin1String("<schemer id=\"scheme1\"></tbcaption>");
        if (!newLayout)
            geometryTable += QLatin1String("<?show \"\"[ctablerule tm=-10pt]>");
        geometryTable += groups + QLatin1String("</table></p>");
    }

    // The hydrogen-bond table.
    QString hbondTable;
    // The first row is the heading, so a table needs at least two.
    if (hbonds.size() >= 2) {
        QString heading = hbonds.first();
        const int columns = heading.count(QLatin1String("<td>"));
        QString units;
        // The units move from the column headings to the caption: headings with both (\%A) and
        // (\%) give ångström and degree, separated by a comma. This has to be read before the
        // codes are removed and the heading is converted. The closing bracket keeps the degree
        // test from matching the ångström code.
        if (heading.contains(QLatin1String("(\\%A)")))
            units = QStringLiteral("&Aring;");
        if (heading.contains(QLatin1String("(\\%)")))
            units = units.isEmpty() ? QStringLiteral("&deg;") : units + QLatin1String(", &deg;");
        units = QLatin1Char('(') + units + QLatin1Char(')');
        heading.remove(QLatin1String(" (\\%A)"));
        heading.remove(QLatin1String(" (\\%)"));
        heading.replace(QLatin1String("<td>"), QLatin1String("<entry>"));
        heading.replace(QLatin1String("</td>"), QLatin1String("</entry>"));
        bool paired = true;
        heading = ciftosgmlTableRows(heading, &paired, true);

        CifDataItem item;
        const QString note = getCifDataSgml(&item, name, QStringLiteral("_vexa_geom_hbonds_special_details"),
                                            QString(), QString(), QString(), true, true);
        ++tables;
        hbondTable = (newLayout ? QStringLiteral("<p>")
                                : QStringLiteral("<?show [localmod id=\"pretable%1\"]><p>").arg(tables))
                     + QString::fromLatin1(tableStart).arg(tables) + QLatin1String("<tbcaption>Hydrogen-bond geometry ")
                     + units + QLatin1String(" for ") + label + QLatin1String("<schemer id=\"scheme1\"></tbcaption>");
        if (note != QLatin1String("&nbsp;"))
            hbondTable += QLatin1String("<tbheadn>") + note + QLatin1String("</tbheadn>");
        if (!newLayout)
            hbondTable += QLatin1String("<?show \"\"[ctablerule tm=-10pt]>");
        hbondTable += QStringLiteral("<tgroup cols=\"%1\" colsep=\"0\" rowsep=\"0\" align=\"left\">").arg(columns);
        for (int k = 1; k <= columns; ++k)
            hbondTable += QStringLiteral("<colspec colnum=\"%1\" colname=\"col%1\" colwidth=\"3.281cm\" align=\"left\">")
                              .arg(k);
        hbondTable += QLatin1String("<thead valign=\"bottom\"><row rowsep=\"1\">") + heading
                      + QLatin1String("</row></thead><tbody valign=\"top\">");
        for (int i = 1; i < hbonds.size(); ++i) {
            QString row = articleRow(hbonds.at(i));
            // Sets the Cg label in italics but not its number, so Cg1 keeps an upright 1. A word
            // that merely starts with Cg and goes on with another letter is left alone. The tag is
            // added after the conversion of the row, which therefore does not see it.
            row.replace(QRegExp(QStringLiteral("\\bCg(\\b|\\d)")), QStringLiteral("<it>Cg</it>\\1"));
            hbondTable += row;
        }
        hbondTable += QLatin1String("</tbody></tgroup>");
        if (!newLayout)
            hbondTable += QLatin1String("<?show \"\"[ctablerule tm=-12pt]>");
        // The same counter is used as for the geometry table, so this footnote takes the next
        // number after that table's.
        hbondTable += symmetryFootnote(hbondFootnote, &footnotes) + QLatin1String("</table></p>");
    }
    *tableNo = tables;
    *footnoteNo = footnotes;
    return {geometryTable, hbondTable};
}
