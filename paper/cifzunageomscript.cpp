#include "paper/cifzunageom.h"

#include "common/cifloop.h"
#include "paper/geomhbondcolumns.h"
#include "paper/geomkind.h"

namespace
{

// The flag as the page scripts read it: lowered, "yes" turned into "y";
// any other value stays as it is, so an absent flag stays empty.
QString scriptFlag(const QString &flag)
{
    return flag.toLower().replace(QLatin1String("yes"), QLatin1String("y"));
}

} // namespace

QList<QStringList> cifZunaGeom::gatheredGeomRows(const QString &block, const QStringList &columns)
{
    QList<QStringList> rows =
        createCifLoop(block, columns, QString(), 0, QStringList()).getRows(columns, QStringList(), 0);
    for (int column = 0; column < columns.size(); ++column) {
        if (findDataname(block, columns.at(column)) != -1)
            continue;
        for (QStringList &row : rows)
            row[column].clear();
    }
    return rows;
}

QString cifZunaGeom::getGeomJavascript(const QString &block, const QString &tag)
{
    const bool modulated = holdsAveragedGeometry(block);

    QString result;
    for (const GeomKind *kind : {&GeomKind::bond(), &GeomKind::contact(), &GeomKind::angle(), &GeomKind::torsion()}) {
        if (findDataname(block, kind->labelNames().first()) == -1)
            continue;
        const QStringList columns = kind->columns(modulated);
        const QList<QStringList> rows = gatheredGeomRows(block, columns);
        const int n = kind->atoms;
        for (int index = 0; index < rows.size(); ++index) {
            const QStringList &row = rows.at(index);
            if (nullvalue(row.at(0)))
                continue;
            QStringList fields = row.mid(0, n);
            for (int k = 0; k < n; ++k) {
                const QString code = kind->rowCode(row, k, modulated);
                fields << code << rowOperation(code, modulated);
            }
            fields << row.at(kind->valueColumn()) << scriptFlag(row.at(kind->flagColumn())) << tag
                   << QString::number(index);
            if (modulated) {
                for (int column = kind->averageColumn(); column < kind->averageColumn() + 3; ++column)
                    fields << (nullvalue(row.at(column)) ? QString() : row.at(column));
            }
            result += scriptRecord(kind->scriptPrefix, fields);
        }
    }

    using namespace geomHbond;
    if (findDataname(block, columns().first()) == -1)
        return result;
    const QList<QStringList> rows = gatheredGeomRows(block, columns());
    for (int index = 0; index < rows.size(); ++index) {
        const QStringList &row = rows.at(index);
        if (nullvalue(row.at(LabelD)))
            continue;
        QStringList fields = row.mid(LabelD, 3);
        for (int k = LabelD; k <= LabelA; ++k)
            fields << row.at(SymmetryD + k) << rowOperation(row.at(SymmetryD + k), false);
        fields << row.mid(DistanceDH, 4) << scriptFlag(row.at(Flag)) << tag << QString::number(index);
        result += scriptRecord(QStringLiteral("hinteractions.push(new cifhinteraction("), fields);
    }
    return result;
}
