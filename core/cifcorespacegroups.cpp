/*
 * Fills spaceGroups, the table behind the symbol lookups, from a text file with one group per line
 * and "@" between its five fields. The table is emptied first, so a file that cannot be opened
 * leaves it empty, which checkSpaceGroup reports.
 */
#include "core/cifcore.h"

#include <QFile>
#include <QTextStream>

void cifCore::getSpaceGroups()
{
    spaceGroups.clear();
    QFile file(appDir + QLatin1String("user/spacegrps.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('@'));
        if (fields.size() != 5)
            continue;
        CifSpaceGroup row;
        row.code = fields.at(0).trimmed();
        row.hmSymbol = fields.at(1).trimmed();
        row.hallSymbol = fields.at(2).trimmed();
        row.hmAltSymbol = fields.at(3).trimmed();
        row.centric = fields.at(4).trimmed() == QLatin1String("c");
        spaceGroups.append(row);
    }
}
