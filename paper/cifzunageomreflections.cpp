#include "paper/cifzunageom.h"

#include "core/cifcore.h"
#include "reader/cif.h"

#include <QRegExp>

#include <cmath>

namespace
{

// The first of the names that the loop's columns hold, or an empty text.
QString firstColumn(const QStringList &columns, const QStringList &names)
{
    for (const QString &name : names) {
        if (columns.contains(name))
            return name;
    }
    return QString();
}

// The wavelength as a plain number. A value with its s.u. ("1.54184(2)")
// is read without it: the uncertainty does not make the wavelength unknown.
double wavelengthValue(const QString &value)
{
    return cifZunaGeom::parseOutSu(value.trimmed()).toDouble();
}

// The diffractogram identifier of a block: a single item, or a loop
// column of exactly one value.
QString diffractogramId(cif *document, zCifBlock *block)
{
    zCifData item;
    zCifLoop loop;
    const QStringList name = {QStringLiteral("_pd_block_diffractogram_id")};
    const int found = document->getCifData(block, name, &item, &loop);
    if (found == 1)
        return item.value;
    if (found == 2) {
        const QStringList values = loop.getValues(name.first());
        return values.size() == 1 ? values.first() : QString();
    }
    return QString();
}

// The wavelength of a block, or of the block that shares its powder
// diffractogram; 0 when none can be found.
double blockWavelength(cif *document, int index)
{
    const QStringList wavelengthName = {QStringLiteral("_diffrn_radiation_wavelength")};
    zCifData item;
    zCifLoop loop;
    zCifBlock *block = document->blockPointers.at(index);
    const int found = document->getCifData(block, wavelengthName, &item, &loop);
    if (found == 1)
        return wavelengthValue(item.value);
    if (found == 2)
        return wavelengthValue(loop.getValues(wavelengthName.first()).value(0));

    const QString id = diffractogramId(document, block);
    if (cifStringF::nullvalue(id))
        return 0;
    const QStringList idName = {QStringLiteral("_pd_block_diffractogram_id")};
    for (int other = 0; other < document->blockPointers.size(); ++other) {
        if (other == index)
            continue;
        zCifBlock *candidate = document->blockPointers.at(other);
        const int kind = document->getCifData(candidate, idName, &item, &loop);
        const bool matches =
            (kind == 1 && item.value == id) || (kind == 2 && loop.getValues(idName.first()).contains(id));
        if (!matches)
            continue;
        // A wavelength given as a loop there does not say which one applies.
        if (document->getCifData(candidate, wavelengthName, &item, &loop) == 1)
            return wavelengthValue(item.value);
        return 0;
    }
    return 0;
}

} // namespace

QString cifZunaGeom::getReflectionData(const QString &)
{
    if (!useCifObject || !cifObject)
        return QString();
    QString tables;
    const QRegExp indexForm(QStringLiteral("^[\\d\\-]+\\s+[\\d\\-]+\\s+[\\d\\-]+$"));
    for (int index = 0; index < cifObject->blockPointers.size(); ++index) {
        bool notFound = true;
        zCifLoop loop = cifObject->getCifLoop(cifObject->blockPointers.at(index), {"_refln_index_h"}, &notFound);
        if (notFound)
            continue;
        const QStringList columns = loop.datanames();
        const int h = columns.indexOf(QStringLiteral("_refln_index_h"));
        const int k = columns.indexOf(QStringLiteral("_refln_index_k"));
        const int l = columns.indexOf(QStringLiteral("_refln_index_l"));
        const int d = columns.indexOf(firstColumn(columns, {"_refln_d_spacing", "_pd_refln_d_spacing"}));
        const int intensity =
            columns.indexOf(firstColumn(columns, {"_gsas_i100_meas", "_pd_refln_i100_meas", "_refln_intensity_meas"}));
        const int status = columns.indexOf(QStringLiteral("_refln_observed_status"));
        if (h < 0 || k < 0 || l < 0 || d < 0 || intensity < 0)
            continue;

        const double lambda = blockWavelength(cifObject, index);
        bool angleColumn = false;
        QString rows;
        for (const QStringList &row : loop.rows()) {
            if (status >= 0 && row.value(status) != QLatin1String("o"))
                continue;
            const QString indices =
                row.value(h).trimmed() + " " + row.value(k).trimmed() + " " + row.value(l).trimmed();
            if (!indexForm.exactMatch(indices))
                continue;
            const QString &spacing = row.at(d);
            if (nullvalue(spacing) || nullvalue(row.value(intensity)))
                continue;
            QString angleCell;
            if (lambda > 0) {
                const double dValue = parseOutSu(spacing).toDouble();
                if (dValue == 0)
                    continue;
                angleColumn = true;
                // Beyond the limiting sphere (d below lambda/2) there is no
                // angle: the cell stays empty rather than showing "nan".
                const double sine = lambda / (2 * dValue);
                const QString angle =
                    std::fabs(sine) <= 1 ? QString::number(std::asin(sine) * 114.591559026, 'g', 6) : QString();
                angleCell = "<td>" + FormatNumbers(angle, 4) + "</td>";
            }
            rows += "<tr><td>" + FormatNumbers(spacing.toHtmlEscaped(), 4) + "</td>" + angleCell + "<td>" + indices +
                    "</td><td>" + FormatNumbers(row.value(intensity).toHtmlEscaped(), 3) + "</td></tr>\n";
        }
        if (rows.isEmpty())
            continue;
        tables += "<div class=\"tablewrapxtable\" id=\"\"><div class=\"tableheadwrap\"><p class=\"tablehead\">"
                  "<!-- tnum -->Diffraction data</p></div><!-- endtableheadwrapdiv --><table>";
        tables += "<tr><td><i>d</i><sub><i>hkl</i></sub> (&#197;)</td>";
        if (angleColumn)
            tables += "<td>2&#952; (&#176;)</td>";
        tables += "<td><i>h k l</i></td><td><i>I</i><sub>obs</sub></td></tr>";
        tables += rows + "</table></div><!-- endtablewrapxtablediv -->";
    }
    return tables;
}

QString cifZunaGeom::parseOutSu(const QString &value)
{
    QString text = value;
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QLatin1String("-.")) || text.startsWith(QLatin1String("+.")))
        text.insert(1, QLatin1Char('0'));
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    QRegExp number(
        QStringLiteral("^([\\+\\-]?[\\d\\.]+)(\\([\\d\\.]+\\))?([Ee][\\+\\-]?\\d{1,3})?(\\([\\d+\\.]+\\))?$"));
    if (!number.exactMatch(text))
        return QStringLiteral("null");
    return number.cap(1) + number.cap(3);
}
