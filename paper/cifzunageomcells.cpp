#include "paper/cifzunageom.h"

#include "common/textescape.h"
#include "paper/geomkind.h"

using textEscape::htmlText;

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
    for (const QStringList &row : rows) {
        if (kind.labelMissing(row))
            continue;
        const bool flagged = geomRowFlagged(kind, row);
        if (!flagged && !supplementary)
            continue;

        QStringList values;
        if (modulated) {
            for (int column = kind.averageColumn(); column < kind.averageColumn() + 3; ++column)
                values << (nullvalue(row.at(column)) ? QString() : htmlText(row.at(column)));
            // A row without any of its three values shows nothing, so its
            // operations must not reach the footnote either.
            if (values.join(QString()).isEmpty())
                continue;
        }

        QStringList operations;
        for (int k = 0; k < kind.atoms; ++k)
            operations << rowOperation(kind.rowCode(row, k, modulated), modulated);
        const QString atomsPart = geomAtomsPart(kind, row, operations, codes, sgml, labelMap);

        // Modulated rows are never shaded: callers read only their four
        // cells and the av, min and max comments.
        if (modulated) {
            if (sgml)
                cells << "<td>" + atomsPart + "</td><td>" + values.join(QLatin1String("</td><td>")) + "</td>";
            else
                cells << "<td width=\"40%\">" + atomsPart + "</td><td width=\"20%\">" + values.at(0) +
                             "<!-- av --></td><td width=\"20%\">" + values.at(1) +
                             "<!-- min --></td><td width=\"20%\">" + values.at(2) + "<!-- max --></td>";
            continue;
        }
        cells << geomPlainCell(kind, row, atomsPart, flagged, mode);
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
    for (int k = 0; k < kind.atoms; ++k) {
        if (k > 0)
            atomsPart += kind.separator;
        atomsPart += sgml ? displayLabel(labelMap, row.at(k)) : htmlText(row.at(k));
        if (!operations.at(k).isEmpty())
            atomsPart += codeLink(operations.at(k), operationNumber(codes, operations.at(k)));
    }
    return atomsPart;
}

QString cifZunaGeom::geomPlainCell(const GeomKind &kind, const QStringList &row, const QString &atomsPart,
                                   bool flagged, const QString &mode)
{
    // One string per cell: a table holds tens of thousands of them.
    const QString value = FormatNumbers(htmlText(row.at(kind.valueColumn())), 4);
    QString cell;
    cell.reserve(atomsPart.size() + value.size() + 80);
    if (mode == QLatin1String("SGML")) {
        cell += QLatin1String("<td>");
        cell += atomsPart;
        cell += QLatin1String("</td><td>");
    } else if (mode == QLatin1String("sup") && flagged) {
        cell += kind.shadedCell;
        cell += atomsPart;
        cell += QLatin1String("</td><td width=\"20%\" bgcolor=\"#e0e3ff\">");
    } else {
        cell += QLatin1String("<td width=\"30%\">");
        cell += atomsPart;
        cell += QLatin1String("</td><td width=\"20%\">");
    }
    cell += value;
    cell += QLatin1String("</td>");
    return cell;
}
