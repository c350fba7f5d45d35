// Refinement items in the wording of the journal's experimental table:
// code words written out as phrases, weighting formulae with italic symbols,
// and the closing figures of a refinement.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"

#include <QLatin1String>

namespace {

// A code word replaced by its phrase when the whole value equals it, in
// upper case where the CIF allows either case.
struct CodeWord {
    // With anyCase set this must be in upper case, since only the value is upper-cased before the
    // comparison: "Noref" is found as NOREF, while a code entered as "noref" would match nothing.
    const char *code;
    // Read through QLatin1String, one byte to a character, so a phrase must keep to Latin-1.
    const char *phrase;
    bool anyCase;
};

// A value that equals no code comes back as written, which lets an author's free text through. The
// table's size is deduced, so a row can be added without a count to update.
template <size_t n>
QString phraseFor(const QString &value, const CodeWord (&codes)[n])
{
    QString text = value;
    // The loop goes on after a match and compares the phrase with the rows below, so no phrase may
    // equal the code of a later row, or it would be replaced in turn.
    for (const CodeWord &word : codes) {
        const QString compared = word.anyCase ? text.toUpper() : text;
        if (compared == QLatin1String(word.code))
            text = QLatin1String(word.phrase);
    }
    return text;
}

// The weighting formula with italic symbols, subscripts, spaced operators
// and a line break before "where"; calcWord stands for "calc".
QString weightingFormula(cifToHtm &layer, const QString &value, const char *calcWord)
{
    // The longer words are cut to "calc" first, because the last row would find "calc" inside them
    // too: "calculated" would become "calculatedulated".
    QString text = journalStyle::replaceRows(value,
                                             {{"calculated", "calc"}, {"Calculated", "calc"}, {"calc", calcWord}});
    // A zero term goes whole, with its plus sign, before zeros are trimmed; afterwards it would be
    // down to "0P" and no longer match.
    text = journalStyle::replaceRows(text, {{" + 0.0000P", " "}, {"+0.0000P", " "}});
    // Trailing zeros of the coefficient of P go from its fraction only, and
    // a point left bare goes with them: 100.0000P is 100P, and 20P stays.
    text = journalStyle::replaceRegExp(text, QStringLiteral("(\\.\\d*)000P"), QStringLiteral("\\1P"));
    // The step above takes three zeros and this one a fourth: 100.0000P becomes 100.0P, then
    // 100.P, and the next step drops the point. 0.5000P is already 0.5P here and stays.
    text = journalStyle::replaceRegExp(text, QStringLiteral("(\\.\\d*)0P"), QStringLiteral("\\1P"));
    text = journalStyle::replaceRegExp(text, QStringLiteral("(\\d)\\.P"), QStringLiteral("\\1P"));
    // The order matters. "NOT FOUND" goes before the F row, which would break the word up. The w
    // row also hits "where", so the next row restores it before the break is added. The o and c
    // rows look for the italic letter, so Fo gets its italics first and its subscript afterwards.
    text = journalStyle::replaceRows(text,
                                     {{" ]", "]"},
                                      {"?", " "},
                                      {"NOT FOUND", " "},
                                      {"F", "<i>F</i>"},
                                      {"I", "<i>I</i>"},
                                      {"P", "<i>P</i>"},
                                      {"w", "<i>w</i>"},
                                      {"<i>w</i>here", "where"},
                                      {"where", " <br>where"},
                                      {"<i>F</i>o", "<i>F</i>~o~"},
                                      {"<i>I</i>o", "<i>I</i>~o~"},
                                      {"<i>F</i>c", "<i>F</i>~c~"},
                                      {"<i>I</i>c", "<i>I</i>~c~"},
                                      {"+", " + "},
                                      {"=", " = "}});
    return layer.initcaps(text);
}

QString weighting(cifToHtm &layer, const QString &value, const char *calcAnswer)
{
    const QString code = value.toUpper();
    if (code == QLatin1String("SIGMA"))
        return QStringLiteral("Weighting scheme based on measured s.u.'s ");
    // Only a value that is nothing but the code ends here; "calc" followed by a formula goes on to
    // weightingFormula.
    if (code == QLatin1String("CALC"))
        return QLatin1String(calcAnswer);
    // The value is passed in its own case, not as the upper-cased code, because the formula rows
    // tell w, F and P by case.
    return weightingFormula(layer, value, "calculated");
}

} // namespace

QString journalStyle::structureFactorCoef(cifToHtm &, const QString &, const QString &value)
{
    // "^2^" and "~net~" are CIF codes for superscript and subscript, so Fsqd ends as an italic F
    // squared.
    return replaceRows(value, {{"sqd", "^2^"}, {"net", "~net~"}, {"F", "<i>F</i>"}, {"I", "<i>I</i>"}});
}

QString journalStyle::matrixType(cifToHtm &layer, const QString &, const QString &value)
{
    static const CodeWord codes[] = {
        {".", "full", false},
        {"fullcycle", "full with fixed elements per cycle", false},
        {"atomblock", "block diagonal per atom", false},
        {"userblock", "user-defined blocks", false},
        {"diagonal", "diagonal elements only", false},
        {"sparse", "selected elements only", false},
    };
    return capsOutsideE(layer, phraseFor(value, codes));
}

QString journalStyle::hydrogenTreatment(cifToHtm &layer, const QString &, const QString &value)
{
    static const CodeWord codes[] = {
        {"NONE", "No H atoms present", true},
        {"UNDEF", "H-atom parameters not defined", true},
        {".", "H-atom parameters not defined", false},
        {"?", "H-atom parameters not defined?", false},
        {"NOREF", "H-atom parameters not refined", true},
        {"REFALL", "All H-atom parameters refined", true},
        {"REFXYZ", "Only H-atom coordinates refined", true},
        {"REFU", "Only H-atom displacement parameters refined", true},
        {"MIXED", "H atoms treated by a mixture of independent and constrained refinement", true},
        {"CONSTR", "H-atom parameters constrained", true},
    };
    // Only the abbreviation is written out: a word that goes on with letters
    // ("constrained", "constraints") is the author's own and stays.
    QString text = replaceRegExp(phraseFor(value, codes), QStringLiteral("constr(?![A-Za-z])"),
                                 QStringLiteral("constrained"));
    // The lookahead also protects the phrases phraseFor has just written, whose "constrained"
    // would otherwise grow a second ending. "Constr." becomes "constrained." with its point kept.
    text = replaceRegExp(text, QStringLiteral("Constr(?![A-Za-z])"), QStringLiteral("constrained"));
    return layer.initcaps(text);
}

QString journalStyle::weightingScheme(cifToHtm &layer, const QString &, const QString &value)
{
    return weighting(layer, value, " ");
}

QString journalStyle::powderWeight(cifToHtm &layer, const QString &, const QString &value)
{
    // HTML keeps a non-breaking space where it may collapse an ordinary one.
    return weighting(layer, value, "&nbsp;");
}

QString journalStyle::weightingDetails(cifToHtm &layer, const QString &, const QString &value)
{
    QString text = value;
    if (text.toUpper() == QLatin1String("SIGMA"))
        text = QStringLiteral(" ");
    if (text.toUpper() == QLatin1String("CALC"))
        text = QStringLiteral(" ");
    // A blank for calcWord drops the word and keeps the formula behind it, where weighting writes
    // "calculated".
    return weightingFormula(layer, text, " ");
}

QString journalStyle::shiftMax(cifToHtm &layer, const QString &, const QString &value)
{
    const QString text = layer.FormatNumbers(value, 3);
    // Zero is recognised as text, with up to four decimals, so "0.00" gives the bound while
    // "0.002" is returned as formatted.
    for (const char *zero : {"0.0000", "0.000", "0.00", "0.0", "0"}) {
        if (text == QLatin1String(zero))
            return QStringLiteral("&lt; 0.001");
    }
    return text;
}

QString journalStyle::shiftMaxLessThan(cifToHtm &layer, const QString &, const QString &value)
{
    // There is no test for zero as in shiftMax: the sign goes before every value.
    return QStringLiteral("&lt; ") + layer.FormatNumbers(value, 3);
}

QString journalStyle::textWithPrograms(cifToHtm &layer, const QString &, const QString &value)
{
    return layer.formatComProgs(capsOutsideE(layer, value), QStringLiteral("NOT_KNOWN"));
}

QString journalStyle::extinctionCoef(cifToHtm &layer, const QString &, const QString &value)
{
    return layer.FormatNumbers(capsOutsideE(layer, value), 999);
}

QString journalStyle::solutionMethod(cifToHtm &layer, const QString &, const QString &value)
{
    // The codes match in lower case and as the whole value only, so "direct methods" stays the
    // author's wording.
    static const CodeWord codes[] = {
        {"difmap", "difference Fourier map", false},
        {"vecmap", "real-space vector search", false},
        {"heavy", "heavy-atom method", false},
        {"direct", "structure-invariant direct methods", false},
        {"geom", "inferred from neighbouring sites", false},
        {"disper", "anomalous-dispersion techniques", false},
        {"isomor", "isomorphous structure methods", false},
    };
    return capsOutsideE(layer, phraseFor(value, codes));
}
