// Cell, crystal, absorption, radiation and instrument items in the wording of
// the crystal-data and data-collection parts of the experimental table.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"

#include <QLatin1String>
#include <QRegExp>

namespace {

// An angle with nothing but zeros behind its point is printed as a whole
// number; an angle with an s.u. or a real decimal keeps its form.
QString wholeAngle(const QString &value, bool hexagonal)
{
    if (value.length() < 4)
        return value;
    const auto zerosAfter = [&value](int start) {
        bool ok = false;
        const int rest = value.mid(start).toInt(&ok, 10);
        return ok && rest == 0;
    };
    if (value.startsWith(QLatin1String("90.")))
        return zerosAfter(3) ? QStringLiteral("90") : value;
    if (hexagonal && value.startsWith(QLatin1String("120.")))
        return zerosAfter(4) ? QStringLiteral("120") : value;
    return value;
}

// The colour words of the core dictionary: up to two lustre or modifier
// words, then one primary colour.
const char *const colourVocabulary =
    "^(metallic|dull|clear|light|dark|whitish|blackish|grayish|brownish|reddish|pinkish|orangish|yellowish|"
    "greenish|bluish)?(\\s+|-)?(metallic|dull|clear|light|dark|whitish|blackish|grayish|brownish|reddish|"
    "pinkish|orangish|yellowish|greenish|bluish)?(\\s+|-)?(colourless|white|black|gray|brown|red|pink|"
    "orange|yellow|green|blue|violet)$";

// Code words of the absorption correction, compared in upper case with the
// whole value.
QString absorptionPhrase(const QString &value, bool withMultiScan)
{
    const QString code = value.toUpper();
    if (withMultiScan && (code == QLatin1String("MULTI-SCAN") || code == QLatin1String("MULTISCAN")))
        return QStringLiteral("multi-scan");
    if (code == QLatin1String("CYLINDER"))
        return QStringLiteral("for a cylinder mounted on the \\f axis");
    if (code == QLatin1String("SPHERE"))
        return QStringLiteral("for a sphere");
    return value;
}

QString absorptionWords(cifToHtm &layer, const QString &value, bool withRefdelfCapitals)
{
    QString text = journalStyle::replaceRows(value,
                                             {{"empirical", "empirical (using intensity measurements)"},
                                              {"psi-scan", "\\y scan"},
                                              {"refdelf", "part of the refinement model (\\D<i>F</i>)"}});
    if (withRefdelfCapitals)
        text = layer.findreplace(text, QStringLiteral("REFDELF"),
                                 QStringLiteral("part of the refinement model (\\D<i>F</i>)"));
    return text;
}

} // namespace

QString journalStyle::cellLength(cifToHtm &layer, const QString &, const QString &value)
{
    // A final zero carried with an s.u. of 10 is one decimal too many.
    const QString text =
        replaceRegExp(value, QStringLiteral("(^[\\d\\.]+[\\d\\.]+)0\\(10\\)$"), QStringLiteral("\\1(1)"));
    return layer.FormatNumbers(text, 6);
}

QString journalStyle::cellAngle(cifToHtm &layer, const QString &name, const QString &value)
{
    return wholeAngle(cellLength(layer, name, value), false);
}

QString journalStyle::cellGamma(cifToHtm &layer, const QString &name, const QString &value)
{
    return wholeAngle(cellLength(layer, name, value), true);
}

QString journalStyle::temperature(cifToHtm &layer, const QString &, const QString &value)
{
    return layer.FormatNumbers(replaceRegExp(value, QStringLiteral("\\([\\d\\.]+\\)"), QString()), 0);
}

QString journalStyle::crystalColour(cifToHtm &layer, const QString &, const QString &value)
{
    const QString text = value.toLower();
    // Compiled once: the expression is long, and matching changes the object.
    static thread_local QRegExp vocabulary(QLatin1String(colourVocabulary), Qt::CaseSensitive, QRegExp::RegExp);
    if (vocabulary.indexIn(text) == -1)
        layer.logmsg(QStringLiteral("c"), 1);
    return capsOutsideE(layer, text);
}

QString journalStyle::absorptionCorrection(cifToHtm &layer, const QString &, const QString &value)
{
    QString text = absorptionPhrase(absorptionWords(layer, value, true), true);
    text = layer.formatComProgs(text, QStringLiteral("NOT_KNOWN"));
    return layer.modeE || layer.modeCPlus ? layer.initlower(text) : layer.initcaps(text);
}

QString journalStyle::absorptionProcess(cifToHtm &layer, const QString &, const QString &value)
{
    const QString text = absorptionPhrase(absorptionWords(layer, value, false), false);
    return layer.formatComProgs(text, QStringLiteral("NOT_KNOWN"));
}

QString journalStyle::radiationType(cifToHtm &layer, const QString &, const QString &value)
{
    // Every K, also the one written for the alpha and beta lines, gets its
    // italics with a blank before it; the blank step then joins two blanks.
    QString text = replaceRows(value,
                               {{"MO", "Mo "},
                                {"CU", "Cu "},
                                {"Molybdenum", "Mo "},
                                {"molybdenum", "Mo "},
                                {"Copper", "Cu "},
                                {"copper", "Cu "},
                                {"k", "K"},
                                {"Ka", " K\\a"},
                                {"Kb", " K\\b"},
                                {"K", " <i>K</i>"},
                                {"  ", " "}});
    text = replaceRegExp(text, QStringLiteral("([A-Z][a-z])\\-"), QStringLiteral("\\1 "));
    return layer.initcaps(text);
}

QString journalStyle::measurementDevice(cifToHtm &layer, const QString &, const QString &value)
{
    return replaceRows(layer.initcaps(value),
                       {{" diffractometer", " <br>diffractometer"},
                        {"\ndiffractometer", " <br>diffractometer"},
                        {"-diffractometer", "-<br>diffractometer"}});
}
