/*
 * Builds the hydrogen-bond table with anchored cells, plus script records and index entries if
 * they are wanted. Rows are first turned into separate label and value cells, and the table is put
 * together only afterwards, when it is known which of the four geometry columns hold a value.
 * Symmetry operations are numbered along the way through the caller's list of codes.
 */
#include "paper/cifzunageom.h"

#include "paper/geomhbondcolumns.h"

using namespace geomHbond;

QStringList cifZunaGeom::getGeomHbondCellsTagged(const QString &block, QStringList *codes, const QString &mode,
                                                 QHash<QString, QString> *labelMap, QList<CifAtomSite> *sites,
                                                 QStringList *usedCodes, const int &number, QString *script,
                                                 QMultiHash<QString, QString> *valueIndex,
                                                 QMultiHash<QString, QString> *labelIndex)
{
    const QString blockNumber = QString::number(number);
    const bool scripting = script && number >= 0;
    QList<QStringList> rows;
    bool hasFlags = false;
    if (!hbondLoopRows(block, &rows, &hasFlags))
        return QStringList();

    // A column is set here as soon as one shown row has a value in it. Columns that stay false are
    // left out of the header and of the rows alike.
    bool present[4] = {false, false, false, false};
    QList<int> used;
    QString lines;
    QStringList labelCells;
    QList<QStringList> valueCells;
    for (int index = 0; index < rows.size(); ++index) {
        const QStringList &asRead = rows.at(index);
        if (labelCount(asRead) < 2)
            continue;
        // Without a flag column every hydrogen bond counts as published.
        const QString flag = hasFlags ? anchoredFlag(asRead.at(Flag)) : QStringLiteral("y");
        const QString rowId = blockNumber + "_hinteractions_" + QString::number(index);

        QStringList operations;
        QStringList markers;
        // The label position k also serves as the offset into the symmetry columns and the index
        // into the three joiners below, so the labels must stay at 0 to 2.
        for (int k = LabelD; k <= LabelA; ++k) {
            const QString operation = rowOperation(asRead.at(SymmetryD + k), false);
            operations << operation;
            QString marker;
            if (!operation.isEmpty()) {
                const int position = operationNumber(codes, operation);
                // Positions count from 1 for the Roman numerals, but are kept here counting from
                // 0.
                used << position - 1;
                marker = "<!-- sc -->^" + intToRomNum(position) + "^";
            }
            markers << marker;
        }
        const QString anchor =
            "<a name=\"" + rowId + " " + anchorKey(asRead.mid(LabelD, 3), asRead.mid(SymmetryD, 3)) + "\">";

        if (scripting) {
            // Three labels, three code and operation pairs, four values, flag, datablock number
            // and index make 16 fields, in the order the script record expects.
            QStringList fields = asRead.mid(LabelD, 3);
            for (int k = LabelD; k <= LabelA; ++k)
                fields << asRead.at(SymmetryD + k) << operations.at(k);
            fields << asRead.mid(DistanceDH, 4) << flag << blockNumber << QString::number(index);
            lines += scriptRecord(QStringLiteral("hinteractions.push(new cifhinteraction("), fields);
            for (int k = DistanceDH; k <= AngleDHA; ++k) {
                if (!nullvalue(asRead.at(k)))
                    valueIndex->insert(asRead.at(k), rowId);
            }
            for (const QString &chain : labelChains(asRead.mid(LabelD, 3)))
                labelIndex->insert(chain, rowId);
        }

        // Formatting works on a copy, because the null tests on the labels below still need the
        // text as read.
        QStringList row = asRead;
        if (mode.isEmpty())
            escapeHbondRow(&row);
        else
            formatHbondRow(&row, labelMap, sites);

        QString cell = "<!-- trov=" + flag + " --><td>" + anchor;
        static const char *const joiners[3] = {"", "---", "..."};
        for (int k = LabelD; k <= LabelA; ++k) {
            // A missing label drops out together with its joiner, so a row without a hydrogen
            // label reads D...A.
            if (!nullvalue(asRead.at(k)))
                cell += QLatin1String(joiners[k]) + row.at(k) + markers.at(k);
        }
        labelCells << cell + "</a></td>";
        QStringList values;
        for (int k = 0; k < 4; ++k) {
            const QString value = row.at(DistanceDH + k);
            const bool missing = nullvalue(value);
            present[k] = present[k] || !missing;
            values << "<td>" + anchor + value + "</a></td>";
            // The paper may quote the rounded value; file it without blanks.
            const QString compact = QString(value).remove(QLatin1Char(' '));
            if (scripting && !missing && compact != value)
                valueIndex->insert(compact, rowId);
        }
        valueCells << values;
    }

    QStringList result;
    if (!labelCells.isEmpty()) {
        QString header = "<td><i>D</i>---H...<i>A</i></td>";
        for (int k = 0; k < 4; ++k) {
            if (present[k])
                header += headings().at(k);
        }
        // The header is the first entry of the result, ahead of the rows. If no row was shown
        // there is no header either, and the result is empty.
        result << header;
        for (int r = 0; r < labelCells.size(); ++r) {
            QString text = labelCells.at(r);
            for (int k = 0; k < 4; ++k) {
                if (present[k])
                    text += valueCells.at(r).at(k);
            }
            result << text;
        }
    }
    // This runs after the loop, when the list of codes holds the operations of the rows shown.
    appendUsedCodes(*codes, used, usedCodes);
    if (scripting)
        script->append(lines);
    return result;
}
