// CIF text and preview HTML as text of the SGML article. Both conversions
// are fixed sequences of replacements: each step works on what the one
// before left, so the order below is behaviour.
#include "convert/ciftohtm.h"

#include "common/articleentities.h"
#include "convert/sgmlcodetable.h"

#include <QRegExp>

namespace
{

void replacePattern(QString *text, const char *pattern, const QString &replacement)
{
    text->replace(QRegExp(QLatin1String(pattern)), replacement);
}

void replaceText(QString *text, const char *searched, const char *replacement)
{
    text->replace(QLatin1String(searched), QLatin1String(replacement));
}

// The tags of the article that CIF text may hold: "<" was escaped
// everywhere, these are let through again. "\&lt;" is the caron code.
void admitTags(QString *text)
{
    const char *const literal[][2] = {
        {"&lt;b>", "<b>"}, {"&lt;/b>", "</b>"}, {"&lt;i>", "<i>"}, {"&lt;/i>", "</i>"},
        {"\\&lt;", "\\<"}, {"&lt;=", "&le;"},   {"&lt;br>", "<br>"},
    };
    for (const auto &row : literal)
        replaceText(text, row[0], row[1]);
    replacePattern(text, "&lt;br\\s[^>]*>", QStringLiteral("<br>"));
    replaceText(text, "&lt;?print", "<?print");
    // Every line break tag is a soft return of the article.
    replacePattern(text, "<br[^>]*>", QStringLiteral("<?print show &softreturn;>"));
    replaceText(text, "&lt;nobreak>", "<nobreak>");
    replaceText(text, "&lt;/nobreak>", "</nobreak>");
    replacePattern(text, "&lt;(entry[^>]*>)", QStringLiteral("<\\1"));
    replaceText(text, "&lt;/entry>", "</entry>");
    replacePattern(text, "&lt;(row[^>]*>)", QStringLiteral("<\\1"));
    replaceText(text, "&lt;/row>", "</row>");
    for (const char *tag : {"thead", "tbody"}) {
        text->replace(QStringLiteral("&lt;%1>").arg(QLatin1String(tag)), QStringLiteral("<%1>").arg(QLatin1String(tag)));
        text->replace(QStringLiteral("&lt;/%1>").arg(QLatin1String(tag)),
                      QStringLiteral("</%1>").arg(QLatin1String(tag)));
    }
}

void removeLinks(QString *text)
{
    replacePattern(text, "<[Aa]\\s+[^>]+>", QString());
    replacePattern(text, "</[Aa]>", QString());
    replacePattern(text, "<CIF\\s+[^>]+>", QString());
    replaceText(text, "</CIF>", "");
}

void removeEmptyPairs(QString *text)
{
    for (const char *pair : {"<sup></sup>", "<sub></sub>", "<i></i>", "<b></b>"})
        replaceText(text, pair, "");
}

// Numeric codes of one form as decimal references, leading zeros dropped
// where two or more significant digits remain, then as entity names.
void numericCodesToNames(QString *text, const char *pattern)
{
    QRegExp code{QString(QLatin1String(pattern))};
    if (code.indexIn(*text) < 0)
        return;
    text->replace(code, QStringLiteral("&#\\1;"));
    replacePattern(text, "&#0+([1-9]\\d+);", QStringLiteral("&#\\1;"));
    *text = articleEntities::htmtosgmlEnts(*text);
}

} // namespace

QString cifToHtm::ciftosgml(const QString &text, bool *pairsOk, bool keepParagraphs, bool sgmlTagNames)
{
    *pairsOk = true;
    QString markup = text;

    removeLinks(&markup);
    // An "&" that begins no named reference is text; the sharp-s code keeps
    // its own.
    replacePattern(&markup, "&(?![A-Za-z][A-Za-z0-9]+;)", QStringLiteral("&amp;"));
    replaceText(&markup, "\\&amp;s", "\\&s");
    markup.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    admitTags(&markup);

    // The accent codes for circumflex and tilde are no pair markers.
    replaceText(&markup, "\\^", "#CaRoN#");
    replaceText(&markup, "\\~", "#TiLdE#");
    bool paired = true;
    markup = findreplacepair(markup, QStringLiteral("~"), QStringLiteral("<sub>"), QStringLiteral("</sub>"), &paired);
    if (!paired)
        *pairsOk = false;
    markup = findreplacepair(markup, QStringLiteral("^"), QStringLiteral("<sup>"), QStringLiteral("</sup>"), &paired);
    if (!paired)
        *pairsOk = false;
    replaceText(&markup, "#CaRoN#", "\\^");
    replaceText(&markup, "#TiLdE#", "\\~");

    // A blank line separates paragraphs; a single line break is a blank.
    replacePattern(&markup, "\\n\\s*\\n", QStringLiteral("\n\n"));
    replacePattern(&markup, "\\n\\n+", QStringLiteral("</p><p>"));
    markup = QLatin1String("<p>") + markup + QLatin1String("</p>");
    markup.replace(QLatin1Char('\n'), QLatin1Char(' '));

    sgmlCodeTable::applySymbols(&markup);

    // Citations and schemes.
    replacePattern(&markup, "(\\\\\\\\bbr)9(\\d\\d\\d)", QStringLiteral("\\1\\2"));
    replacePattern(&markup, "\\\\\\\\bbr000", QString());
    replacePattern(&markup, "\\\\\\\\sch([0-9])", QStringLiteral("<schemer id=\"scheme\\1\">"));
    replacePattern(&markup, "\\\\\\\\bbr00([0-9])", QStringLiteral("<bbr id=\"bb\\1\">"));
    replacePattern(&markup, "\\\\\\\\bbr0([0-9][0-9])", QStringLiteral("<bbr id=\"bb\\1\">"));
    replacePattern(&markup, "\\\\\\\\bbr([0-9][0-9][0-9])", QStringLiteral("<bbr id=\"bb\\1\">"));
    // The letter of a year such as 2005a right before a citation.
    replacePattern(&markup, "(\\b|\\d)([a-z])<bbr id=\"", QStringLiteral("\\1<i>\\2</i><bbr id=\""));

    // The single-backslash codes must not match inside a double-backslash
    // code that nothing above converted.
    replaceText(&markup, "\\\\", "&#92;&#92;");
    sgmlCodeTable::applyLetters(&markup);

    removeEmptyPairs(&markup);
    if (sgmlTagNames) {
        replaceText(&markup, "<sub>", "<inf>");
        replaceText(&markup, "</sub>", "</inf>");
        replaceText(&markup, "<i>", "<it>");
        replaceText(&markup, "</i>", "</it>");
    }
    replaceText(&markup, "&#92;", "\\");

    numericCodesToNames(&markup, "\\\\\\\\u(\\d\\d\\d\\d\\d\\d)");
    numericCodesToNames(&markup, "\\\\#(\\d\\d+);");

    if (!keepParagraphs) {
        replaceText(&markup, "<p>", "");
        replaceText(&markup, "</p>", " ");
    }
    return markup.simplified();
}

QString cifToHtm::htmtosgml(const QString &html)
{
    QString markup = html;
    // The preview's own spaces and its spacer pictures are quarter-em spaces.
    for (const char *space : {"&unitsp;", "&esdsp;", "&thinsp;"})
        replaceText(&markup, space, "&emsp14;");
    removeLinks(&markup);
    replacePattern(&markup, "<img\\s+[^>]+src=[^>]+(?:esdsp|unitsp|thinsp)[^>]+>", QStringLiteral("&emsp14;"));
    // Characters of the preview that the article writes in another form;
    // before the entity names, which then name the new references.
    const char *const characters[][2] = {
        {"&#978;", "&#933;"}, {"&#65309;", "&#9552;"}, {"&#8764;", "~"},
        {"\\&amp;s", "&#223;"}, {"&#731;S", "&#350;"}, {"&#731;s", "&#351;"},
    };
    for (const auto &row : characters)
        replaceText(&markup, row[0], row[1]);
    replacePattern(&markup, "<img\\s+[^>]+>", QString());
    replacePattern(&markup, "<span\\s+[^>]+>", QString());
    replaceText(&markup, "</span>", "");
    replacePattern(&markup, "<font\\s+[^>]+>", QString());
    replaceText(&markup, "</font>", "");
    replacePattern(&markup, "<div\\s+[^>]+>", QString());
    replaceText(&markup, "<div>", "");
    replaceText(&markup, "</div>", "");
    for (const char *lineBreak : {"<br>", "<br/>", "<br />"})
        replaceText(&markup, lineBreak, " ");
    replaceText(&markup, "<hr>", "");
    replaceText(&markup, "<hr />", "");
    markup = articleEntities::htmtosgmlEnts(markup);
    removeEmptyPairs(&markup);
    replaceText(&markup, "<sub>", "<inf>");
    replaceText(&markup, "</sub>", "</inf>");
    replaceText(&markup, "<i>", "<it>");
    replaceText(&markup, "</i>", "</it>");
    return markup;
}

QString cifToHtm::htmtosgmlEnts(const QString &text)
{
    return articleEntities::htmtosgmlEnts(text);
}
