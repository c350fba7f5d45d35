// Italics in systematic chemical names: atom locants before a name part,
// stereodescriptors, indicated hydrogen, o-/m-/p- and kappa notation.

#include "convert/ciftohtm.h"
#include "convert/textsearch.h"

#include <QLatin1String>
#include <QRegExp>

#include <algorithm>
#include <iterator>

namespace {

// Known parts of systematic names. They are marked only to tell which
// single capitals stand before a name part; the order matters, since a part
// marked earlier hides a longer one (ethyl before methyl).
const char *const nameParts[] = {
    "acetat[eo]", "acetic", "acetoxy", "acetyl", "acyl", "aldehyde", "alkoxy", "alkyl", "allyl", "amide",
    "amidine", "amido", "amine", "amino", "ammonio", "ammonium", "aqua", "aryl", "aza", "azido", "benzene",
    "benzeno", "benzyl", "benzoic", "benzoyl", "bromo", "butane", "butoxy", "butyl", "carbonyl", "carboxyl",
    "carboxy", "chloro", "contane", "contyl", "cosane", "cosyl", "cyanato", "cyano", "cyclo", "decane", "decyl",
    "deoxy", "diazo", "dioxy", "epoxy", "ethano", "ethoxy", "ethyl", "fluoro", "formyl", "fulvalen[eo]", "furan",
    "heptyl", "hexane", "hexyl", "hydrogeno", "hydroxy", "hydro", "iodo", "imidazol[eo]", "imide", "imidoyl",
    "imine", "imino", "inden[eo]", "indol[eo]", "methane", "methano", "methoxy", "methyl", "morpholin[eo]",
    "naphthalen[eo]", "naphthyl", "nitrile", "nitrilo", "nitro", "pentane", "pentyl", "peroxy", "phenanthren[eo]",
    "phenone", "phenyl", "phenoxy", "phosphono", "phosphonium", "phospho", "piperidin[eo]", "propan[eo]", "propyl",
    "pyran", "pyrazol[eo]", "pyrazin[eo]", "pyridin[eo]", "pyrimidin[eo]", "pyrrole", "quinolin[eo]", "quinone",
    "seleno", "spiro", "sulfat[eo]", "sulfide", "sulfinic", "sulfinyl", "sulfonat[eo]", "sulfon[eo]", "sulfonic",
    "sulfonium", "sulfonyl", "sulfoxid[eo]", "thia", "thiol", "thiophen[eo]", "thio", "toluen[eo]", "tolyl",
    "tosyl", "vinyl",
};

// Each rule with the text that every match of its expression holds, which
// a text must hold for the expression to run (empty: none).
struct Rule {
    const char *expression;
    const char *replacement;
    const char *required;
};

const Rule endingsAndPrefixes[] = {
    {"oxy\\b", "&shy;oxy", "oxy"},
    {"idene\\b", "&shy;idene", "idene"},
    {"idyne\\b", "&shy;idyne", "idyne"},
    {"\\bbis", "bis&shy;", "bis"},
    {"\\btris", "tris&shy;", "tris"},
    {"\\b(tetra|penta|hexa|hepta|octa|nona|deca|cosa|conta)kis", "%1kis&shy;", "akis"},
};

const Rule italicLetters[] = {
    {"([\\(,][0-9]+)([HRS])([\\*,\\)])", "%1<i>%2</i>%3", ""},
    {"\\b([omp])\\-", "<i>%1</i>-", "-"},
    {"\\(([RZ])\\)", "(<i>%1</i>)", ")"},
    {"([:,])([CENPORS])\\b", "%1<i>%2</i>", ""},
    {"&kappa;([A-Z][a-z]?)\\b", "&kappa;<i>%1</i>", "&kappa;"},
    {"(&kappa;<sup>[0-9]+</sup>)([A-Z][a-z]?)\\b", "%1<i>%2</i>", "&kappa;<sup>"},
    {"&#954;</span>([A-Z][a-z]?)\\b", "&#954;</span><i>%1</i>", "&#954;</span>"},
    {"(&#954;</span><sup>[0-9]+</sup>)([A-Z][a-z]?)\\b", "%1<i>%2</i>", "&#954;</span><sup>"},
    {"\\b([0-9]+)H\\-+", "%1<i>H</i>-", "H-"},
    // Written with opening brackets on both sides: with closing brackets it
    // would also catch ordinary text such as "crystal(s)" or "(a)".
    {"([\\[\\{\\(])([a-z])([\\[\\{\\(])", "%1<i>%2</i>%3", ""},
};


// A candidate locant stays roman where its neighbours show that it is not
// one: the text around it decides, and tells where to search again.
struct Neighbour {
    int offset;        // of the compared range from the letter: negative before it
    const char *text;  // the range's text
    int resume;        // the search goes on at the letter plus this
};

const Neighbour romanNeighbours[] = {
    {-3, "<i>", 5},     {-4, "sub>", 2},    {1, "<sub", 5},     {1, "&shy", 5},
    {1, "---", 4},      {1, "...", 4},      {-3, "---", 2},     {-3, "...", 2},
    {1, "&mdash;", 8},  {1, "&ctdot;", 8},  {-7, "&mdash;", 2}, {-7, "&ctdot;", 2},
};

bool rangeEquals(const QString &text, int start, const char *expected)
{
    const QLatin1String wanted(expected);
    return start >= 0 && start + wanted.size() <= text.length() && text.midRef(start, wanted.size()) == wanted;
}

} // namespace

QString cifToHtm::formatChemicalNames(const QString &text)
{
    QString result = text;
    // No name part of an address is set as a locant.
    const writtenText::aside written(&result);
    textSearch::LetterTriples triples(result);
    for (const char *part : nameParts) {
        const QString stem = QLatin1String(part);
        // The letters behind the first up to a choice of letters stand in
        // every match as written: without them the text has no match.
        const QString letters = stem.mid(1, stem.indexOf(QLatin1Char('[')) - 1);
        if (!triples.mayHold(letters) || textSearch::find(result, letters) < 0)
            continue;
        const QString pattern = QStringLiteral("([") + stem.at(0) + stem.at(0).toUpper() + QLatin1Char(']')
                                + stem.mid(1) + QLatin1Char(')');
        result = findreplaceRex(result, pattern, QStringLiteral("&shy;%1&shy;"), 1);
        triples = textSearch::LetterTriples(result);
    }
    const auto apply = [&result](const Rule &rule) {
        if (textSearch::find(result, QString::fromLatin1(rule.required)) >= 0)
            result = findreplaceRex(result, QLatin1String(rule.expression), QLatin1String(rule.replacement), 1);
    };
    std::for_each(std::begin(endingsAndPrefixes), std::end(endingsAndPrefixes), apply);
    std::for_each(std::begin(italicLetters), std::end(italicLetters), apply);

    // A single capital other than I with a marked name part behind it.
    QRegExp locant(QStringLiteral("(\\b[A-HJ-Z]\\b)(\\S+&shy;)"), Qt::CaseSensitive, QRegExp::RegExp);
    locant.setMinimal(true);
    int position = 0;
    while ((position = locant.indexIn(result, position)) >= 0) {
        int resume = 0;
        for (const Neighbour &neighbour : romanNeighbours) {
            if (rangeEquals(result, position + neighbour.offset, neighbour.text)) {
                resume = neighbour.resume;
                break;
            }
        }
        if (resume == 0 && locant.cap(2).contains(QLatin1String("</entry><entry>")))
            resume = 2;
        if (resume == 0) {
            result.replace(position, locant.matchedLength(),
                           QStringLiteral("<i>") + locant.cap(1) + QStringLiteral("</i>") + locant.cap(2));
            resume = 7;
        }
        position += resume;
    }

    result.replace(QLatin1String("&shy;"), QString());
    cleanupHtml(&result);
    return written.back(result);
}
