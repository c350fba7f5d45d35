// Data and order of the CIF codes that the article markup writes as entity
// names.
#include "convert/sgmlcodetable.h"

#include "convert/textsearch.h"

#include <QVector>

#include <utility>

namespace
{

using Rows = QVector<std::pair<QString, QString>>;

void apply(const Rows &rows, QString *text)
{
    for (const auto &row : rows) {
        if (textSearch::find(*text, row.first) >= 0)
            textSearch::replaceAll(*text, row.first, row.second);
    }
}

// Each code with a trailing blank comes before the same code without it,
// so that the blank which ends the code goes with it; "\\simeq" before its
// prefix "\\sim".
const Rows &symbolRows()
{
    static const Rows rows = {
        {QStringLiteral("<="), QStringLiteral("&le;")},
        {QStringLiteral(" >="), QStringLiteral(" &ge;")},
        {QStringLiteral("\\\\tb "), QStringLiteral("&ztbnd;")},
        {QStringLiteral("\\\\db "), QStringLiteral("&zdbnd;")},
        {QStringLiteral("\\\\ddb "), QStringLiteral("&zpdbond;")},
        {QStringLiteral("\\\\tb"), QStringLiteral("&ztbnd;")},
        {QStringLiteral("\\\\db"), QStringLiteral("&zdbnd;")},
        {QStringLiteral("\\\\ddb"), QStringLiteral("&zpdbond;")},
        {QStringLiteral("\\\\dagger"), QStringLiteral("&dagger;")},
        {QStringLiteral("\\\\times"), QStringLiteral("&times;")},
        {QStringLiteral("\\\\leftarrow"), QStringLiteral("&larr;")},
        {QStringLiteral("\\\\rightarrow"), QStringLiteral("&rarr;")},
        {QStringLiteral("\\\\infty"), QStringLiteral("&infin;")},
        {QStringLiteral("\\\\simeq"), QStringLiteral("&sime;")},
        {QStringLiteral("\\\\sim "), QStringLiteral("&sim;")},
        {QStringLiteral("\\\\sim"), QStringLiteral("&sim;")},
        {QStringLiteral("\\\\neq"), QStringLiteral("&ne;")},
        {QStringLiteral("\\\\langle"), QStringLiteral("&lang;")},
        {QStringLiteral("\\\\rangle"), QStringLiteral("&rang;")},
        {QStringLiteral("\\\\cdot"), QStringLiteral("&middot;")},
    };
    return rows;
}

// The accented letters: a backslash, the mark and the letter give "&", the
// letter, the accent word and ";". The letters of each mark are those that
// have an entity of that form.
struct AccentMark {
    char mark;
    const char *word;
    const char *letters;
};

const AccentMark accentMarks[] = {
    {'`', "grave", "AEIOUaeiou"},
    {'\'', "acute", "ACEILNORSUYZacegilnorsuyz"},
    {'^', "circ", "ACEGHIJOSUWYaceghijosuwy"},
    {'~', "tilde", "AINOUainou"},
    {'"', "uml", "AEIOUYaeiouy"},
    {'%', "ring", "AUau"},
    {',', "cedil", "CGKLNRSTcklnrst"},
    {'=', "macr", "AEIOUaeiou"},
    {'(', "breve", "AGUagu"},
    {';', "ogon", "AEIUaeiu"},
    {'.', "dot", "CEGIZcegz"},
    {'<', "caron", "ACDELNRSTZacdeglnrstz"},
    {'>', "dblac", "OUou"},
    {'/', "strok", "DHLTdhlt"},
    {'?', "nodot", "i"},
};

// The Greek letters: a backslash and a Latin letter.
const char *const greekRows[][2] = {
    {"A", "Alpha"}, {"a", "alpha"},     {"B", "Beta"},    {"b", "beta"},   {"G", "Gamma"},   {"g", "gamma"},
    {"D", "Delta"}, {"d", "delta"},     {"E", "Epsi"},    {"e", "epsiv"},  {"Z", "Zeta"},    {"z", "zeta"},
    {"H", "Eta"},   {"h", "eta"},       {"Q", "Theta"},   {"q", "thetas"}, {"I", "Iota"},    {"i", "iota"},
    {"K", "Kappa"}, {"k", "kappa"},     {"L", "Lambda"},  {"l", "lambda"}, {"M", "Mu"},      {"m", "mu"},
    {"N", "Nu"},    {"n", "nu"},        {"X", "Xi"},      {"x", "xi"},     {"O", "Omicron"}, {"o", "ogr"},
    {"P", "Pi"},    {"p", "pi"},        {"R", "Rho"},     {"r", "rho"},    {"S", "Sigma"},   {"s", "sigma"},
    {"T", "Tau"},   {"t", "tau"},       {"U", "Upsilon"}, {"u", "upsi"},   {"F", "Phi"},     {"f", "phiv"},
    {"C", "Chi"},   {"c", "chi"},       {"Y", "Psi"},     {"y", "psi"},    {"W", "Omega"},   {"w", "omega"},
};

// A mark still in the text once the letters have taken theirs: the spacing
// accent; the ring stands for the degree sign ("25\%C").
const char *const loneMarks[][2] = {
    {"\"", "uml"}, {"=", "macr"}, {"(", "breve"}, {".", "dot"}, {"%", "deg"},
    {";", "ogon"}, {"^", "circ"}, {"`", "grave"}, {"~", "tilde"}, {">", "dblac"},
};

QString entity(const QString &name)
{
    return QLatin1Char('&') + name + QLatin1Char(';');
}

// Plus-minus before the dashes ("+--" is a plus-minus and a hyphen); within
// the dashes the longer first; the letters and dotted letters before the
// lone marks, so that a mark goes with its letter where it has one; the
// left-over caron last.
const Rows &letterRows()
{
    static const Rows rows = [] {
        Rows table = {{QStringLiteral("+-"), QStringLiteral("&plusmn;")},
                      {QStringLiteral("-+"), QStringLiteral("&mnplus;")}};
        for (const AccentMark &accent : accentMarks) {
            for (const char *letter = accent.letters; *letter; ++letter) {
                table.append({QString(QLatin1Char('\\')) + QLatin1Char(accent.mark) + QLatin1Char(*letter),
                              entity(QString(QLatin1Char(*letter)) + QLatin1String(accent.word))});
            }
        }
        // The letters whose entity is not named by the rule.
        table.append({QStringLiteral("\\/O"), QStringLiteral("&Oslash;")});
        table.append({QStringLiteral("\\/o"), QStringLiteral("&oslash;")});
        table.append({QStringLiteral("\\;S"), QStringLiteral("&Scedil;")});
        table.append({QStringLiteral("\\;s"), QStringLiteral("&scedil;")});
        table.append({QStringLiteral("\\&s"), QStringLiteral("ss")});
        for (const auto &greek : greekRows)
            table.append({QString(QLatin1Char('\\')) + QLatin1String(greek[0]), entity(QLatin1String(greek[1]))});
        table.append({QStringLiteral("---"), QStringLiteral("&mdash;")});
        table.append({QStringLiteral("--"), QStringLiteral("&ndash;")});
        table.append({QStringLiteral("..."), QStringLiteral("&ctdot;")});
        table.append({QStringLiteral("\\.o"), QStringLiteral("&odot;")});
        table.append({QStringLiteral("\\.l"), QStringLiteral("&ldot;")});
        for (const auto &mark : loneMarks)
            table.append({QString(QLatin1Char('\\')) + QLatin1String(mark[0]), entity(QLatin1String(mark[1]))});
        table.append({QStringLiteral("\\<"), QStringLiteral("\\&lt;")});
        return table;
    }();
    return rows;
}

} // namespace

namespace sgmlCodeTable
{

void applySymbols(QString *text)
{
    if (text->contains(QLatin1Char('\\')) || text->contains(QLatin1Char('=')))
        apply(symbolRows(), text);
}

void applyLetters(QString *text)
{
    apply(letterRows(), text);
}

} // namespace sgmlCodeTable
