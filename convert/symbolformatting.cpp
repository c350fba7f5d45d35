// Chemical formulae and space-group symbols in journal style: counts and
// screw axes as subscripts, charges as superscripts, symbols in italics.

#include "convert/ciftohtm.h"
#include "convert/journalstyle.h"
#include "convert/screwaxes.h"

#include <QLatin1String>

namespace {

// Full monoclinic symbols with unique axis b and the short symbols printed
// for them; other settings keep their full form.
const char *const monoclinicShortSymbols[][2] = {
    {"P 1 2 1", "P 2"},         {"P 1 21 1", "P 21"},       {"C 1 2 1", "C 2"},         {"A 1 2 1", "A 2"},
    {"I 1 2 1", "I 2"},         {"P 1 m 1", "P m"},         {"P 1 c 1", "P c"},         {"P 1 n 1", "P n"},
    {"P 1 a 1", "P a"},         {"C 1 m 1", "C m"},         {"A 1 m 1", "A m"},         {"I 1 m 1", "I m"},
    {"C 1 c 1", "C c"},         {"A 1 n 1", "A n"},         {"I 1 a 1", "I a"},         {"P 1 2/m 1", "P 2/m"},
    {"C 1 2/m 1", "C 2/m"},     {"A 1 2/m 1", "A 2/m"},     {"I 1 2/m 1", "I 2/m"},     {"P 1 2/c 1", "P 2/c"},
    {"P 1 2/n 1", "P 2/n"},     {"P 1 2/a 1", "P 2/a"},     {"P 1 21/c 1", "P 21/c"},   {"P 1 21/n 1", "P 21/n"},
    {"P 1 21/a 1", "P 21/a"},   {"C 1 2/c 1", "C 2/c"},     {"A 1 2/n 1", "A 2/n"},     {"I 1 2/a 1", "I 2/a"},
};

// The lookup sentinel and the empty value pass the symbol rules untouched:
// italicising the letters of "&unitsp;" would break the entity.
bool isNoSymbol(const QString &value)
{
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("&unitsp;");
}

} // namespace

QString journalStyle::formula(cifToHtm &layer, const QString &name, const QString &value)
{
    if (value.contains(QLatin1Char('~')) || value.contains(QLatin1Char('^'))) {
        // The log window shows HTML: the value's own angle brackets stay text
        // (its "&" are already written "&amp;").
        QString shown = value;
        shown.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
        layer.logmsg(name + QLatin1Char(' ') + shown + QStringLiteral(" should not contain ~ or ^"), 1);
    }

    QString text = value + QLatin1Char(' ');
    // Counts to subscripts: a count stands behind a letter, brace or closing
    // bracket and before a blank, comma, bracket or brace.
    static const char *const counts[][2] = {
        {"([A-Za-z}{])([0-9.]+)([ ,[}{])", "%1~%2~%3"},
        {"([A-Za-z}{])([0-9.]+)\\]", "%1~%2~]"},
        {"([A-Za-z}{])([0-9.]+)\\)", "%1~%2~)"},
        {"([A-Za-z}{])([0-9.]+)\\(", "%1~%2~("},
        {"\\]([0-9.]+)([ ,[}{])", "]~%1~%2"},
        {"\\]([0-9.]+)\\(", "]~%1~("},
        {"\\]([0-9.]+)\\)", "]~%1~)"},
        {"\\]([0-9.]+)\\]", "]~%1~]"},
        {"\\)([0-9.]+)([ ,[}{])", ")~%1~%2"},
        {"\\)([0-9.]+)\\]", ")~%1~]"},
        {"\\)([0-9.]+)\\)", ")~%1~)"},
        {"\\)([0-9.]+)\\(", ")~%1~("},
    };
    for (const auto &rule : counts)
        text = layer.findreplaceRex(text, QLatin1String(rule[0]), QLatin1String(rule[1]), 1);

    // Charges to superscripts; minus signs are held as "@" meanwhile so that
    // a hyphen cannot be read as part of a count.
    text = layer.findreplace(text, QStringLiteral("-"), QStringLiteral("@"));
    text = layer.findreplaceRex(text, QStringLiteral("([A-Za-z}{ ])([0-9]+[+@])"), QStringLiteral("%1^%2^"), 1);
    text = layer.findreplaceRex(text, QStringLiteral("([A-Za-z}{ ])([+@])"), QStringLiteral("%1^%2^"), 1);
    // The single group fills "%2", the lowest marker of the template.
    text = layer.findreplaceRex(text, QStringLiteral("\\]([0-9]+[+@])"), QStringLiteral("]^%2^"), 1);
    text = replaceRows(text, {{"]+", "]^+^"}, {"]@", "]^@^"}});
    text = layer.findreplaceRex(text, QStringLiteral("\\)([0-9]+[+@])"), QStringLiteral(")^%1^"), 1);
    text = replaceRows(text, {{")+", ")^+^"}, {")@", ")^@^"}, {"@", "--"}, {",", "&middot;"}});

    // Moieties joined by a middle dot, without blanks.
    text = replaceRegExp(text, QStringLiteral("\\s*&middot;\\s*"), QStringLiteral("&middot;"));
    text = layer.findreplace(text, QStringLiteral(" "), QString());

    // A charge or count of one is not printed; minus signs are typographic.
    text = replaceRows(text, {{"^1--^", "^-^"}, {"--^", "-^"}, {"^1+^", "^+^"}, {"~1~", ""}, {"-", "&minus;"}});
    return text.trimmed();
}

QString journalStyle::hermannMauguin(cifToHtm &layer, const QString &, const QString &value)
{
    if (isNoSymbol(value))
        return value;
    QString text = value.simplified();
    // Only full monoclinic symbols written with blanks are shortened; one
    // written without blanks keeps its own form ("P12(1)/n1" gives P12~1~/n1).
    if (text.contains(QLatin1Char(' '))) {
        text = replaceRegExp(text, QStringLiteral("\\(([123456])\\)"), QStringLiteral("\\1"));
        for (const auto &row : monoclinicShortSymbols) {
            if (text == QLatin1String(row[0])) {
                text = QLatin1String(row[1]);
                break;
            }
        }
    }
    text = screwAxes::marked(text);
    text = layer.findreplaceRex(text, QStringLiteral("([A-Za-z])"), QStringLiteral("<i>%1</i>"), 1);
    return replaceRows(text, {{" ", ""}, {"-", "\\="}});
}

QString journalStyle::superspaceGroup(cifToHtm &, const QString &, const QString &value)
{
    if (isNoSymbol(value))
        return value;
    QString text = replaceRegExp(screwAxes::markedSuperspace(value.trimmed()), QStringLiteral("([A-Za-z])"),
                                 QStringLiteral("<i>\\1</i>"));
    // A letter behind a backslash is a CIF code (a Greek letter) and stays upright.
    text = replaceRegExp(text, QStringLiteral("(\\\\)(<i>)([A-Za-z])"), QStringLiteral("\\1\\3\\2"));
    return replaceRows(text, {{" ", ""}, {"-", "\\="}});
}
