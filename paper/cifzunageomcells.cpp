#include "paper/cifzunageom.h"

#include "common/textescape.h"
#include "paper/geomkind.h"

using textEscape::htmlText;

namespace
{

// What a plain cell holds before its labels part, and between that and its
// value, in the table of the mode ("sup", "SGML" or none).
QString plainCellOpening(const GeomKind &kind, bool flagged, const QString &mode)
{
    if (mode == QLatin1String("SGML"))
        return QStringLiteral("<td>");
    if (mode == QLatin1String("sup") && flagged)
        return kind.shadedCell;
    return QStringLiteral("<td width=\"30%\">");
}

QLatin1String plainCellMiddle(bool flagged, const QString &mode)
{
    if (mode == QLatin1String("SGML"))
        return QLatin1String("</td><td>");
    if (mode == QLatin1String("sup") && flagged)
        return QLatin1String("</td><td width=\"20%\" bgcolor=\"#e0e3ff\">");
    return QLatin1String("</td><td width=\"20%\">");
}

} // namespace

QStringList cifZunaGeom::getGeomBondCells(const QString &block, QStringList *codes, const QString &mode,
                                          QHash<QString, QString> *labelMap)
{
    return geomCells(GeomKind::bond(), block, codes, mode, labelMap);
}

QStringList cifZunaGeom::getGeomContactCells(const QString &block, QStringList *codes, const QString &mode,
                                             QHash<QString, QString> *labelMap)
{
    return geomCells(GeomKind::contact(), block, codes, mode, labelMap);
}

QStringList cifZunaGeom::getGeomAngleCells(const QString &block, QStringList *codes, const QString &mode,
                                           QHash<QString, QString> *labelMap)
{
    return geomCells(GeomKind::angle(), block, codes, mode, labelMap);
}

QStringList cifZunaGeom::getGeomTorsionCells(const QString &block, QStringList *codes, const QString &mode,
                                             QHash<QString, QString> *labelMap)
{
    return geomCells(GeomKind::torsion(), block, codes, mode, labelMap);
}

QStringList cifZunaGeom::geomCells(const GeomKind &kind, const QString &block, QStringList *codes, const QString &mode,
                                   QHash<QString, QString> *labelMap)
{
    const bool supplementary = mode == QLatin1String("sup");
    const bool sgml = mode == QLatin1String("SGML");
    const bool modulated = geomLoopModulated(kind, block);
    QList<QStringList> rows;
    if (!geomLoopRows(kind, block, modulated, &rows))
        return QStringList();

    QStringList cells;
    if (supplementary)
        cells.reserve(rows.size());
    // The texts around a plain cell's parts, the same for every row of a
    // flag; each cell is written in one piece of room kept from row to row,
    // then copied out at its size: a table holds tens of thousands of them.
    const QString openings[2] = {plainCellOpening(kind, false, mode), plainCellOpening(kind, true, mode)};
    const QLatin1String middles[2] = {plainCellMiddle(false, mode), plainCellMiddle(true, mode)};
    QString cell;
    cell.reserve(256);
    // Filled anew for each row, in place.
    QStringList values;
    if (modulated) {
        for (int k = 0; k < 3; ++k)
            values << QString();
    }
    QStringList operations;
    for (int k = 0; k < kind.atoms; ++k)
        operations << QString();
    for (const QStringList &row : qAsConst(rows)) {
        if (kind.labelMissing(row))
            continue;
        const bool flagged = geomRowFlagged(kind, row);
        if (!flagged && !supplementary)
            continue;

        if (modulated) {
            bool shown = false;
            for (int k = 0; k < 3; ++k) {
                const QString &value = row.at(kind.averageColumn() + k);
                values[k] = nullvalue(value) ? QString() : htmlText(value);
                shown = shown || !values.at(k).isEmpty();
            }
            // A row without any of its three values shows nothing, so its
            // operations must not reach the footnote either.
            if (!shown)
                continue;
        }

        for (int k = 0; k < kind.atoms; ++k)
            operations[k] = rowOperation(kind.rowCode(row, k, modulated), modulated);
        if (!modulated) {
            cell.resize(0);
            cell += openings[flagged];
            appendAtomsPart(&cell, kind, row, operations, codes, sgml, labelMap);
            cell += middles[flagged];
            cell += plainCellValue(kind, row);
            cell += QLatin1String("</td>");
            cells << QString(cell.constData(), cell.size());
            continue;
        }
        // Modulated rows are never shaded: callers read only their four
        // cells and the av, min and max comments.
        const QString atomsPart = geomAtomsPart(kind, row, operations, codes, sgml, labelMap);
        if (sgml)
            cells << "<td>" + atomsPart + "</td><td>" + values.join(QLatin1String("</td><td>")) + "</td>";
        else
            cells << "<td width=\"40%\">" + atomsPart + "</td><td width=\"20%\">" + values.at(0) +
                         "<!-- av --></td><td width=\"20%\">" + values.at(1) +
                         "<!-- min --></td><td width=\"20%\">" + values.at(2) + "<!-- max --></td>";
    }
    return cells;
}

bool cifZunaGeom::geomRowFlagged(const GeomKind &kind, const QStringList &row)
{
    const QString flag = row.at(kind.flagColumn()).toLower();
    return flag == QLatin1String("y") || flag == QLatin1String("yes");
}

QString cifZunaGeom::geomAtomsPart(const GeomKind &kind, const QStringList &row, const QStringList &operations,
                                   QStringList *codes, bool sgml, QHash<QString, QString> *labelMap)
{
    QString atomsPart;
    atomsPart.reserve(64);
    appendAtomsPart(&atomsPart, kind, row, operations, codes, sgml, labelMap);
    return atomsPart;
}

void cifZunaGeom::appendAtomsPart(QString *out, const GeomKind &kind, const QStringList &row,
                                  const QStringList &operations, QStringList *codes, bool sgml,
                                  QHash<QString, QString> *labelMap)
{
    for (int k = 0; k < kind.atoms; ++k) {
        if (k > 0)
            *out += kind.separator;
        *out += sgml ? displayLabel(labelMap, row.at(k)) : htmlText(row.at(k));
        if (!operations.at(k).isEmpty())
            *out += codeLink(operations.at(k), operationNumber(codes, operations.at(k)));
    }
}

QString cifZunaGeom::plainCellValue(const GeomKind &kind, const QStringList &row)
{
    return FormatNumbers(htmlText(row.at(kind.valueColumn())), 4);
}

QString cifZunaGeom::geomPlainCell(const GeomKind &kind, const QStringList &row, const QString &atomsPart,
                                   bool flagged, const QString &mode)
{
    // One string per cell: a table holds tens of thousands of them.
    const QString value = plainCellValue(kind, row);
    const QString opening = plainCellOpening(kind, flagged, mode);
    const QLatin1String middle = plainCellMiddle(flagged, mode);
    QString cell;
    cell.reserve(opening.size() + atomsPart.size() + middle.size() + value.size() + 5);
    cell += opening;
    cell += atomsPart;
    cell += middle;
    cell += value;
    cell += QLatin1String("</td>");
    return cell;
}
