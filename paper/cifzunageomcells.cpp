#include "paper/cifzunageom.h"

#include "common/parallelranges.h"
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
    const bool modulated = geomLoopModulated(kind, block);
    QList<QStringList> rows;
    if (!geomLoopRows(kind, block, modulated, &rows))
        return QStringList();
    return modulated ? modulatedCells(kind, rows, codes, mode, labelMap)
                     : plainCells(kind, rows, codes, mode, labelMap);
}

QStringList cifZunaGeom::plainCells(const GeomKind &kind, const QList<QStringList> &rows, QStringList *codes,
                                    const QString &mode, const QHash<QString, QString> *labelMap)
{
    const bool supplementary = mode == QLatin1String("sup");
    const bool sgml = mode == QLatin1String("SGML");
    // A table holds tens of thousands of rows. What a row shows depends on
    // the row alone, so the rows are looked at in ranges side by side;
    // only the numbering of the operations follows the rows (and reports
    // an unknown code row by row), done in order on this thread.
    enum : char { hidden, shown, flagged };
    QVector<char> shows(rows.size());
    char *const show = shows.data();
    parallelRanges::run(rows.size(), 4096, [&](int begin, int end) {
        for (int index = begin; index < end; ++index) {
            const QStringList &row = rows.at(index);
            show[index] = kind.labelMissing(row)      ? hidden
                          : geomRowFlagged(kind, row) ? flagged
                          : supplementary             ? shown
                                                      : hidden;
        }
    });
    QVector<PlainEntry> entries;
    QVector<QString> operations; // kind.atoms for each row that has any
    QVector<int> numbers;
    for (int index = 0; index < rows.size(); ++index) {
        if (show[index] == hidden)
            continue;
        const QStringList &row = rows.at(index);
        PlainEntry entry;
        entry.row = index;
        entry.flagged = show[index] == flagged;
        QString rowOperations[4];
        bool any = false;
        for (int k = 0; k < kind.atoms; ++k) {
            rowOperations[k] = rowOperation(row.at(kind.codeColumn(k)), false);
            any = any || !rowOperations[k].isEmpty();
        }
        if (any) {
            entry.links = operations.size();
            for (int k = 0; k < kind.atoms; ++k) {
                operations.append(rowOperations[k]);
                numbers.append(rowOperations[k].isEmpty() ? 0 : operationNumber(codes, rowOperations[k]));
            }
        }
        entries.append(entry);
    }

    // The texts around a plain cell's parts, the same for every row of a
    // flag. Each cell is written in one piece of room kept from row to row,
    // then copied out at its size. The site labels of the SGML form are
    // read on one thread.
    const QString openings[2] = {plainCellOpening(kind, false, mode), plainCellOpening(kind, true, mode)};
    const QLatin1String middles[2] = {plainCellMiddle(false, mode), plainCellMiddle(true, mode)};
    const QString none[4];
    const int unnumbered[4] = {0, 0, 0, 0};
    QStringList cells;
    cells.reserve(entries.size());
    for (int index = 0; index < entries.size(); ++index)
        cells.append(QString());
    parallelRanges::run(
        entries.size(), 2048,
        [&](int begin, int end) {
            QString cell;
            cell.reserve(256);
            for (int index = begin; index < end; ++index) {
                const PlainEntry &entry = entries.at(index);
                const QStringList &row = rows.at(entry.row);
                const bool linked = entry.links >= 0;
                cell.resize(0);
                cell += openings[entry.flagged];
                appendNumberedAtomsPart(&cell, kind, row, linked ? operations.constData() + entry.links : none,
                                        linked ? numbers.constData() + entry.links : unnumbered, sgml, labelMap);
                cell += middles[entry.flagged];
                cell += plainCellValue(kind, row);
                cell += QLatin1String("</td>");
                cells[index] = QString(cell.constData(), cell.size());
            }
        },
        sgml ? 1 : 0);
    return cells;
}

QStringList cifZunaGeom::modulatedCells(const GeomKind &kind, const QList<QStringList> &rows, QStringList *codes,
                                        const QString &mode, QHash<QString, QString> *labelMap)
{
    const bool sgml = mode == QLatin1String("SGML");
    QStringList cells;
    // Filled anew for each row, in place.
    QStringList values;
    for (int k = 0; k < 3; ++k)
        values << QString();
    QStringList operations;
    for (int k = 0; k < kind.atoms; ++k)
        operations << QString();
    for (const QStringList &row : qAsConst(rows)) {
        if (kind.labelMissing(row))
            continue;
        if (!geomRowFlagged(kind, row) && mode != QLatin1String("sup"))
            continue;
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
        for (int k = 0; k < kind.atoms; ++k)
            operations[k] = rowOperation(kind.rowCode(row, k, true), true);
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
    // "y" or "yes" in any case, asked of every row: read without a lowered copy.
    const QString &flag = row.at(kind.flagColumn());
    const auto letter = [&flag](int at, char lower) {
        const ushort c = flag.at(at).unicode();
        return c == ushort(lower) || c == ushort(lower - 'a' + 'A');
    };
    if (flag.size() != 1 && flag.size() != 3)
        return false;
    return letter(0, 'y') && (flag.size() == 1 || (letter(1, 'e') && letter(2, 's')));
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
    QString numbered[4];
    int numbers[4] = {0, 0, 0, 0};
    for (int k = 0; k < kind.atoms; ++k) {
        numbered[k] = operations.at(k);
        numbers[k] = numbered[k].isEmpty() ? 0 : operationNumber(codes, numbered[k]);
    }
    appendNumberedAtomsPart(out, kind, row, numbered, numbers, sgml, labelMap);
}

void cifZunaGeom::appendNumberedAtomsPart(QString *out, const GeomKind &kind, const QStringList &row,
                                          const QString *operations, const int *numbers, bool sgml,
                                          const QHash<QString, QString> *labelMap)
{
    for (int k = 0; k < kind.atoms; ++k) {
        if (k > 0)
            *out += kind.separator;
        if (sgml)
            *out += displayLabel(labelMap, row.at(k));
        else
            *out += labelText(row.at(k));
        if (!operations[k].isEmpty())
            *out += codeLink(operations[k], numbers[k]);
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
