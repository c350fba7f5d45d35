#include "paper/cifzunageom.h"

#include "paper/geomhbondcolumns.h"

#include <QRegExp>

using namespace geomHbond;

QStringList cifZunaGeom::getGeomHbondCells(const QString &block, QStringList *codes, const QString &mode,
                                           QHash<QString, QString> *labelMap, QList<CifAtomSite> *sites,
                                           QStringList *usedCodes)
{
    const bool supplementary = mode == QLatin1String("sup");
    QList<QStringList> rows;
    bool hasFlags = false;
    if (!hbondLoopRows(block, &rows, &hasFlags))
        return QStringList();

    bool present[4] = {false, false, false, false};
    bool commentEmpty = true;
    QList<int> used;
    QStringList labelCells;
    QList<QStringList> valueCells;
    for (QStringList row : rows) {
        if (labelCount(row) < 2)
            continue;
        const QString flag = row.at(Flag).toLower();
        if (flag != QLatin1String("y") && flag != QLatin1String("yes") && hasFlags && !supplementary)
            continue;

        QStringList links;
        for (int k = LabelD; k <= LabelA; ++k) {
            const QString operation = rowOperation(row.at(SymmetryD + k), false);
            if (operation.isEmpty()) {
                links << QString();
                continue;
            }
            const int number = operationNumber(codes, operation);
            used << number - 1;
            links << codeLink(operation, number);
        }

        if (!mode.isEmpty()) {
            formatHbondRow(&row, labelMap, sites);
            commentEmpty = false;
        } else {
            escapeHbondRow(&row);
        }

        QString cell = "<td>";
        static const char *const joiners[3] = {"", "---", "..."};
        for (int k = LabelD; k <= LabelA; ++k) {
            if (!nullvalue(row.at(k)))
                cell += QLatin1String(joiners[k]) + row.at(k) + links.at(k);
        }
        labelCells << cell + "</td>";
        QStringList values;
        for (int k = 0; k < 4; ++k) {
            present[k] = present[k] || !nullvalue(row.at(DistanceDH + k));
            values << "<td>" + row.at(DistanceDH + k) + "</td>";
        }
        valueCells << values;
    }

    QStringList result;
    if (!labelCells.isEmpty()) {
        // Columns without any value are left out, or kept as comments where
        // the values are shown as read (the comparison page, the preview).
        auto column = [&](int k, const QString &cell) {
            if (present[k])
                return cell;
            return commentEmpty ? "<!-- " + cell + " -->" : QString();
        };
        QString header = "<td><i>D</i>---H...<i>A</i></td>";
        for (int k = 0; k < 4; ++k)
            header += column(k, headings().at(k));
        result << header;
        for (int r = 0; r < labelCells.size(); ++r) {
            QString text = labelCells.at(r);
            for (int k = 0; k < 4; ++k)
                text += column(k, valueCells.at(r).at(k));
            result << text;
        }
    }
    appendUsedCodes(*codes, used, usedCodes);
    return result;
}
