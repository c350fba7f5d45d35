// Rule-based soft hyphens in systematic chemical names, for the narrow
// columns of the journal layout.

#include "convert/ciftohtm.h"
#include "convert/writtentext.h"
#include "convert/journalstyle.h"

#include <QRegExp>

namespace {

using journalStyle::replaceRegExp;

// Replaces every match for as long as the expression still matches: a tag
// or an entity may hold several soft hyphens, one removed per round.
QString replaceWhileMatching(const QString &text, const QString &pattern, const QString &replacement)
{
    QString result = text;
    const QRegExp expression(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    while (expression.indexIn(result) >= 0)
        result.replace(expression, replacement);
    return result;
}

// Breaks one or two letters apart, or before a last fragment of one or two
// letters, are too short to be of use.
QString dropShortFragments(const QString &text)
{
    const QString result =
        replaceRegExp(text, QStringLiteral("&shy;([a-z]{1,2})&shy;"), QStringLiteral("&shy;\\1"));
    return replaceRegExp(result, QStringLiteral("&shy;([a-z]{1,2})([\\-\\s,\\.;])"), QStringLiteral("\\1\\2"));
}

// No break next to a hyphen.
QString dropBreaksAtHyphens(const QString &text)
{
    return journalStyle::replaceRows(text, {{"-&shy;", "-"}, {"&shy;-", "-"}});
}

// A word of the list that is letters and digits only matches as it is
// spelt; every rule for it needs it in the text (case counts), so a text
// without it is left as it is.
bool isPlainWord(const QString &word)
{
    for (const QChar c : word) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

} // namespace

QString cifToHtm::hyphenFormat(const QString &text)
{
    QString result = text;
    // No soft hyphen breaks an address.
    const writtenText::aside written(&result);
    for (const QString &word : hyphenationList) {
        if (word.isEmpty() || (isPlainWord(word) && !result.contains(word)))
            continue;
        const QString part = QLatin1Char('(') + word + QLatin1Char(')');
        result = replaceRegExp(result, part + QStringLiteral("([a-z][a-z][a-z]|[\\(\\[\\{])"),
                               QStringLiteral("\\1&shy;\\2"));
        result = replaceRegExp(result, part + QStringLiteral("([\\)\\]\\}])([a-z])"), QStringLiteral("\\1\\2&shy;\\3"));
        result = replaceRegExp(result, QStringLiteral("(yl|ane|ene|yne|ano|ene)") + part, QStringLiteral("\\1&shy;\\2"));
        result = replaceRegExp(result, QStringLiteral("([aeiou])") + part, QStringLiteral("\\1&shy;\\2"));
    }

    static const char *const fixedRules[][2] = {
        {"oxy\\b", "&shy;oxy"},
        {"idene\\b", "&shy;idene"},
        {"idyne\\b", "&shy;idyne"},
        {"\\bbis", "bis&shy;"},
        {"\\btris", "tris&shy;"},
        {"([Tt]etra|[Pp]enta|[Hh]exa|[Hh]epta|[Oo]cta|[Nn]ona|[Dd]eca|[Cc]osa|[Cc]onta)(kis|ene)", "\\1&shy;\\2&shy;"},
        {"&shy;(&shy;)+", "&shy;"},
    };
    for (const auto &rule : fixedRules)
        result = replaceRegExp(result, QLatin1String(rule[0]), QLatin1String(rule[1]));

    result = dropBreaksAtHyphens(result);
    result = journalStyle::replaceRows(result, {{"hydr&shy;oxy", "hy&shy;droxy"},
                                                {"Hydr&shy;oxy", "Hy&shy;droxy"},
                                                {"ydro&shy;gen", "ydrogen"},
                                                {"ydro&shy;ly", "ydroly"},
                                                {"arboxy&shy;lic", "arboxylic"},
                                                {"&shy;x", "x"},
                                                {"deca&shy;de", "decade"},
                                                {"&shy;yl ", "yl "},
                                                {"&shy;yl-", "yl-"}});
    result = dropBreaksAtHyphens(dropShortFragments(result));
    result = replaceRegExp(result, QStringLiteral("\\s&shy;"), QStringLiteral(" "));
    result = replaceRegExp(result, QStringLiteral("&shy;\\s"), QStringLiteral(" "));
    result = dropShortFragments(result);

    // Breaks inside tags and entity references are found on the character,
    // which no tag or entity name can hold otherwise.
    const QChar softHyphen(0x00AD);
    result.replace(QLatin1String("&shy;"), softHyphen);
    result = replaceWhileMatching(result, QStringLiteral("(<[^>]*)\\x00ad([^>]*>)"), QStringLiteral("\\1\\2"));
    result = replaceWhileMatching(result, QStringLiteral("(&[A-Za-z]+)\\x00ad([A-Za-z]*;)"), QStringLiteral("\\1\\2"));
    result.replace(softHyphen, QLatin1String("&shy;"));
    return written.back(replaceRegExp(result, QStringLiteral("&shy;(\\s*</)"), QStringLiteral("\\1")));
}
