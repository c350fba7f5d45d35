// Value rules that the dictionaries do not express: crystal colours, formula
// texts, and a crystal measured above its melting point.
#include "core/cifcore.h"

#include <QRegExp>

namespace
{

// A value as a plain number: its standard uncertainties removed, 0 when the
// rest is not a number.
double plainNumber(QString value)
{
    // "293(2)" becomes "293" and gives 293.0, while "?" gives 0, which meltingPointOK takes as no
    // usable number.
    value.remove(QRegExp(QStringLiteral("\\(\\d+\\)")));
    bool ok = false;
    const double x = value.trimmed().toDouble(&ok);
    return ok ? x : 0.0;
}

} // namespace

// Returns an HTML paragraph that states the objection, or an empty string when there is none.
QString cifCore::specialCheck(const QString &dataName, const QString &value)
{
    const QString name = dataName.toLower();
    if (name == QLatin1String("_exptl_crystal_colour")) {
        static const QString modifier = QStringLiteral("(metallic|dull|clear|light|dark|whitish|blackish|grayish|"
                                                       "brownish|reddish|pinkish|orangish|yellowish|greenish|bluish)");
        // Up to two modifiers may precede the colour, each part joined by blanks, a hyphen or
        // nothing: "clear light yellow" and "yellowish-green" pass, "pale yellow" does not.
        static const QRegExp colour(QStringLiteral("^") + modifier + QStringLiteral("?(\\s+|-)?") + modifier +
                                    QStringLiteral("?(\\s+|\\-)?(colourless|white|black|gray|brown|red|pink|orange|"
                                                   "yellow|green|blue|violet)$"));
        // A QRegExp stores the state of its last match, so the match runs on a copy and the shared
        // static pattern stays as it was.
        QRegExp pattern(colour);
        if (!pattern.exactMatch(value.toLower().trimmed()))
            return QStringLiteral("<p>") + dataName.toHtmlEscaped() + QStringLiteral(" value (") +
                   value.toHtmlEscaped() + QStringLiteral(") does not conform to dictionary</p>");
        return QString();
    }
    if (name.startsWith(QLatin1String("_chemical_formula_")) &&
        (value.contains(QLatin1Char('~')) || value.contains(QLatin1Char('^'))))
        return QStringLiteral("<p>") + dataName.toHtmlEscaped() + QStringLiteral(" = ") + value.toHtmlEscaped() +
               QStringLiteral(" should not contain ~ or ^</p>");
    return QString();
}

// Both pointers are input and output: an empty string is looked up in the block, a filled one is
// used as given. They are written back only when both values are present.
bool cifCore::meltingPointOK(const QString &block, QString *meltingPoint, QString *temperature)
{
    QString melting = *meltingPoint;
    QString diffraction = *temperature;
    if (melting.isEmpty())
        melting =
            getCifData(block, QStringLiteral("_chemical_melting_point"), QStringLiteral("_chemical_melting_point_lt"),
                       QStringLiteral("_chemical_melting_point_gt"), 1, 0, 1)
                .value;
    if (diffraction.isEmpty())
        diffraction =
            getCifData(block, QStringLiteral("_diffrn_ambient_temperature"), QString(), QString(), 1, 0, 1).value;
    if (nullvalue(melting) || nullvalue(diffraction))
        return true;
    *meltingPoint = melting;
    *temperature = diffraction;
    const double m = plainNumber(melting);
    const double t = plainNumber(diffraction);
    // A melting point of "280" with a temperature of "293(2)" fails; equal values pass, and so
    // does a pair in which either text gives 0.
    return !(m > 0 && t > 0 && t > m);
}
