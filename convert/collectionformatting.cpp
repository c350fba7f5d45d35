// Data-collection items and the observed-reflection criteria in the
// notation of the journal: scans with Greek letters, italic quantities,
// "\s" for sigma and typographic minus signs.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"

#include <QLatin1String>
#include <QRegExp>

namespace {

enum class Criterion { Threshold, SigmaI, SigmaF };

// The rows shared by the threshold expression and the observed criteria;
// the sigma criteria skip the italic quantity that they do not hold.
QString criterionRows(cifToHtm &layer, const QString &value, Criterion kind)
{
    QString text = journalStyle::replaceRows(value, {{">=", " &ge; "}, {"-", "&minus;"}, {">", " > "}});
    if (kind != Criterion::SigmaI)
        text = layer.findreplace(text, QStringLiteral("F"), QStringLiteral("<i>F</i>"));
    if (kind != Criterion::SigmaF)
        text = layer.findreplace(text, QStringLiteral("I"), QStringLiteral("<i>I</i>"));
    // The sigma code and the word "sigma" end in the one form "\s".
    return journalStyle::replaceRows(text,
                                     {{"\\s", "&sigma;"},
                                      {"&sigma;", "sigma"},
                                      {"sigma", "\\s"},
                                      {"sqd", "^2^"},
                                      {"net", "~net~"},
                                      {"  ", " "}});
}

} // namespace

QString journalStyle::scanMethod(cifToHtm &layer, const QString &, const QString &value)
{
    static const char *const codes[][2] = {
        {"CONT", "continuous"},
        {"DISP", "energy dispersive"},
        {"TOF", "time of flight"},
        {"FIXED", "Stationary detector"},
    };
    QString text = value;
    for (const auto &code : codes) {
        if (text.toUpper() == QLatin1String(code[0]))
            text = QLatin1String(code[1]);
    }
    return capsOutsideE(layer, text);
}

QString journalStyle::measurementMethod(cifToHtm &, const QString &, const QString &value)
{
    QString text = replaceRows(value,
                               {{"--", "&ndash;"},
                                {"-", "&ndash;"},
                                {"Omega", "omega"},
                                {"omega", "\\w"},
                                {"Theta", "theta"},
                                {"theta", "\\q"}});
    if (!text.contains(QLatin1String("scan")))
        text += QLatin1String(" scans");
    return text;
}

QString journalStyle::standardsDecay(cifToHtm &layer, const QString &, const QString &value)
{
    if (value == QLatin1String("0"))
        return QStringLiteral("none");
    QString text = layer.findreplace(layer.RoundUp(value, 1), QStringLiteral("-"), QStringLiteral("&minus;"));
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    return text;
}

QString journalStyle::refineSpecialDetails(cifToHtm &layer, const QString &, const QString &value)
{
    QString text = value;
    text.replace(QLatin1String("<i>R</i>- "), QLatin1String("<i>R</i>-"));
    text = replaceRegExp(text, QStringLiteral("\\b([FI])sqd\\b"), QStringLiteral("\\1^2^"));
    text = replaceRegExp(text, QStringLiteral("\\b([FIRS])\\b"), QStringLiteral("<i>\\1</i>"));
    // A multiplier written before "sigma" (2sigma) stays in front of the code.
    text = replaceRegExp(text, QStringLiteral("(\\b|\\d)sigma\\b"), QStringLiteral("\\1\\s"));
    // An R that the italics step has just found before "- " loses that blank.
    text.replace(QLatin1String("<i>R</i>- "), QLatin1String("<i>R</i>-"));
    return capsOutsideE(layer, text);
}

QString journalStyle::thresholdExpression(cifToHtm &layer, const QString &, const QString &value)
{
    const QString text = criterionRows(layer, value, Criterion::Threshold);
    // A threshold written without its leading I.
    if (text == QLatin1String(" > 2\\s(<i>I</i>)"))
        return QStringLiteral("<i>I</i> > 2\\s(<i>I</i>)");
    return text;
}

QString journalStyle::criterionSigmaI(cifToHtm &layer, const QString &, const QString &value)
{
    const QString text = criterionRows(layer, value, Criterion::SigmaI);
    return text.contains(QLatin1String("\\s")) ? text : text + QLatin1String("\\s(<i>I</i>)");
}

QString journalStyle::criterionSigmaF(cifToHtm &layer, const QString &, const QString &value)
{
    const QString text = criterionRows(layer, value, Criterion::SigmaF);
    return text.contains(QLatin1String("\\s")) ? text : text + QLatin1String("\\s(<i>F</i>)");
}
