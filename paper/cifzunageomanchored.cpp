/*
 * Turns the bond, contact, angle and torsion loops of a datablock into table cells whose text sits
 * inside named anchors. The four public methods differ only in the kind they pass on, and one
 * shared routine does the work for them. In the same pass it can write a script record for each
 * row shown and file the row's values and labels under its anchor name, so that table, script and
 * indexes agree on the names.
 */
#include "paper/cifzunageom.h"

#include "common/textescape.h"
#include "paper/geomkind.h"

using textEscape::htmlText;

// The unnamed parameters are ignored here and in the three methods below.
QStringList cifZunaGeom::getGeomBondCellsTagged(const QString &block, QStringList *codes, const QString &,
                                                QHash<QString, QString> *, const int &number, QString *script,
                                                QMultiHash<QString, QString> *valueIndex,
                                                QMultiHash<QString, QString> *labelIndex)
{
    return geomCellsTagged(GeomKind::bond(), block, codes, number, script, valueIndex, labelIndex);
}

QStringList cifZunaGeom::getGeomContactCellsTagged(const QString &block, QStringList *codes, const QString &,
                                                   QHash<QString, QString> *, const int &number, QString *script,
                                                   QMultiHash<QString, QString> *valueIndex,
                                                   QMultiHash<QString, QString> *labelIndex)
{
    return geomCellsTagged(GeomKind::contact(), block, codes, number, script, valueIndex, labelIndex);
}

QStringList cifZunaGeom::getGeomAngleCellsTagged(const QString &block, QStringList *codes, const QString &,
                                                 QHash<QString, QString> *, const int &number, QString *script,
                                                 QMultiHash<QString, QString> *valueIndex,
                                                 QMultiHash<QString, QString> *labelIndex)
{
    return geomCellsTagged(GeomKind::angle(), block, codes, number, script, valueIndex, labelIndex);
}

QStringList cifZunaGeom::getGeomTorsionCellsTagged(const QString &block, QStringList *codes, const QString &,
                                                   QHash<QString, QString> *, const int &number, QString *script,
                                                   QMultiHash<QString, QString> *valueIndex,
                                                   QMultiHash<QString, QString> *labelIndex)
{
    return geomCellsTagged(GeomKind::torsion(), block, codes, number, script, valueIndex, labelIndex);
}

// Returns one string for each row shown, holding the cells for the atoms and for the value or, if
// the loop is modulated, for three averages. An empty list means that the loop could not be read
// or that no row was fit to show.
QStringList cifZunaGeom::geomCellsTagged(const GeomKind &kind, const QString &block, QStringList *codes,
                                         const int &number, QString *script, QMultiHash<QString, QString> *valueIndex,
                                         QMultiHash<QString, QString> *labelIndex)
{
    const QString blockNumber = QString::number(number);
    // A null script or a negative number turns off the records and both indexes. The index
    // pointers are used only when this is true, and must then be valid.
    const bool scripting = script && number >= 0;
    const bool modulated = geomLoopModulated(kind, block);
    QList<QStringList> rows;
    if (!geomLoopRows(kind, block, modulated, &rows))
        return QStringList();

    const int n = kind.atoms;
    QStringList cells;
    QString lines;
    // The index counts the rows read, not the rows shown. If row 1 of 0, 1, 2 is skipped, the
    // anchors end in 0 and 2, and the script records carry the same numbers.
    for (int index = 0; index < rows.size(); ++index) {
        QStringList row = rows.at(index);
        const QStringList labels = row.mid(0, n);
        if (kind.labelMissing(row))
            continue;
        if (modulated) {
            bool anyValue = false;
            // Three adjacent columns hold the average, the minimum and the maximum. A null one is
            // blanked so that its cell stays empty, and one real value is enough to keep the row.
            for (int column = kind.averageColumn(); column < kind.averageColumn() + 3; ++column) {
                if (nullvalue(row.at(column)))
                    row[column].clear();
                else
                    anyValue = true;
            }
            // A row that shows no value gets no cell, so its operations must
            // not be numbered for the footnote either.
            if (!anyValue)
                continue;
        }
        const QString flag = anchoredFlag(row.at(kind.flagColumn()));
        const QString rowId = blockNumber + kind.tableWord + QString::number(index);

        QStringList rowCodes;
        QStringList operations;
        QString atomsPart;
        // Codes and operations gain an entry for each atom, even an empty one, so that position k
        // means the same atom in both lists. Only an atom with an operation gets a Roman numeral
        // after its label.
        for (int k = 0; k < n; ++k) {
            const QString code = kind.rowCode(row, k, modulated);
            const QString operation = rowOperation(code, modulated);
            rowCodes << code;
            operations << operation;
            if (k > 0)
                atomsPart += kind.separator;
            atomsPart += labelText(labels.at(k));
            if (!operation.isEmpty())
                atomsPart += "<!-- sc -->^" + intToRomNum(operationNumber(codes, operation)) + "^";
        }

        // The script reads these fields by position: labels, a code and operation pair for each
        // atom, value, flag, datablock number and index. Two atoms give 2 + 4 + 4 = 10 fields, and
        // a modulated row adds its three averages to make 13.
        QStringList fields = labels;
        for (int k = 0; k < n; ++k)
            fields << rowCodes.at(k) << operations.at(k);
        fields << row.at(kind.valueColumn()) << flag << blockNumber << QString::number(index);

        QStringList values;
        if (modulated) {
            const QString anchor = "<a name=\"" + rowId + "\">";
            const QStringList averages = row.mid(kind.averageColumn(), 3);
            cells << "<!-- trov=" + flag + " --><td width=\"40%\">" + anchor + atomsPart +
                         "</a></td><td width=\"20%\">" + anchor + htmlText(averages.at(0)) +
                         "</a><!-- av --></td><td width=\"20%\">" + anchor + htmlText(averages.at(1)) +
                         "</a><!-- min --></td><td width=\"20%\">" + anchor + htmlText(averages.at(2)) +
                         "</a><!-- max --></td>";
            fields << averages;
            values = averages;
        } else {
            // Here the anchor carries a second name after the row id, made from the labels and
            // symmetry codes. The modulated branch uses the row id alone.
            const QString anchor = "<a name=\"" + rowId + " " + anchorKey(labels, rowCodes) + "\">";
            const QString asRead = row.at(kind.valueColumn());
            const QString value = FormatNumbers(htmlText(asRead), 4);
            cells << "<!-- trov=" + flag + " --><td width=\"30%\">" + anchor + atomsPart +
                         "</a></td><td width=\"20%\">" + anchor + value + "</a></td>";
            values << asRead;
            // The value is filed as the CIF gives it and also as printed with the blanks taken
            // out. The comparison avoids a double entry, since a multi-hash would keep both.
            const QString compact = QString(value).remove(QLatin1Char(' '));
            if (compact != asRead)
                values << compact;
        }
        if (!scripting)
            continue;
        lines += scriptRecord(kind.scriptPrefix, fields);
        // Several rows may share a value or a chain of labels, so each key can lead to more than
        // one row id.
        for (const QString &value : values)
            valueIndex->insert(value, rowId);
        for (const QString &chain : labelChains(labels))
            labelIndex->insert(chain, rowId);
    }
    // The records are added in one piece after the loop, so a failed read leaves the script
    // untouched.
    if (scripting)
        script->append(lines);
    return cells;
}
