/*
 * Turns CIF text values into article markup. getCifDataSgml fetches an item, cifToSgmlStr runs its
 * value through a fixed chain of replacements, and xsgmltextformat then settles the scheme
 * references. The steps depend on their order, since several leave placeholders or HTML tag names
 * that later ones resolve. The map rows and the hyphenation list are members filled on first use
 * and kept for later calls.
 */
#include "markup/cifsgml.h"

#include "common/cifblock.h"
#include "common/textescape.h"
#include "convert/formattingrules.h"
#include "convert/writtentext.h"
#include "common/cifdataitem.h"

#include <QCoreApplication>
#include <QRegExp>

namespace
{

QString programFile(const QString &relative)
{
    return QCoreApplication::applicationDirPath() + relative;
}

// Drops the anchor tags and keeps the text between them.
QString removeLinks(QString text)
{
    text.replace(QRegExp(QStringLiteral("<[Aa]\\s+href=[^>]+>")), QString());
    text.replace(QRegExp(QStringLiteral("</[Aa]>")), QString());
    return text;
}

} // namespace

// An empty value gives "?" and still counts as ok. ok turns false when formatting tags do not pair
// up; the text is returned all the same, so the caller has to report it. An unknown option selects
// the plain path without names, general or program formatting.
QString cifSgml::cifToSgmlStr(const QString &value, const QString &options, bool *ok, bool keepParagraphs,
                              bool sgmlTagNames)
{
    *ok = true;
    QString text = value.trimmed();
    if (text.isEmpty())
        return QStringLiteral("?");
    const bool fullFormat = options == QLatin1String("fullformat");
    const bool progFormat = options == QLatin1String("progformat");
    const bool noEsdSpace = options == QLatin1String("noesdsp");
    // Addresses and marked text stay as written through every step below.
    const writtenText::aside written(&text);

    if (fullFormat)
        text = formatBonds(text);
    text = removeLinks(text);
    text = atomlabelformat(&datablocks, text);
    bool paired = true;
    text = ciftosgml(text, &paired, keepParagraphs, false);
    // The letter is held in numeric form while the maps and the unit rules run, and turned back
    // after findreplaceUnits. Rows in those steps therefore meet the numeric form.
    text.replace(QLatin1String("&Aring;"), QLatin1String("&#197;"));
    if (!paired)
        *ok = false;
    // Marks the place between a number and its uncertainty, as between 1.234 and (5). The number
    // needs at least two digits, so 5(2) is left alone. The mark becomes a thin space below, or
    // nothing with noesdsp.
    text.replace(QRegExp(QStringLiteral("(\\b)(\\d+\\.?\\d+)(\\(\\d+\\))")), QStringLiteral("\\1\\2&esdsp;\\3"));
    text = findreplaceRexPy(text, QStringLiteral("(?<!<i>)\\b(et)\\.?\\s*(al)(\\.?|\\b)"),
                            QStringLiteral("<i>%1 %2</i>%3"), 1);
    // A dot that follows the italics is drawn inside first. In the reverse order, the second
    // replacement would add its own dot and leave the outer one, giving two.
    text.replace(QLatin1String("<i>et al</i>."), QLatin1String("<i>et al.</i>"));
    text.replace(QLatin1String("<i>et al</i>"), QLatin1String("<i>et al.</i>"));

    const QStringList articleMaps{programFile(QStringLiteral("/py/htmlsgml.map")),
                                  programFile(QStringLiteral("/py/sgml.map"))};
    // The full format runs the chemical names and the general HTML map ahead of the article maps;
    // progformat adds just the program names to the plain path.
    if (fullFormat) {
        text = formatChemicalNames(text);
        text = formatGeneral(text, {programFile(QStringLiteral("/py/html.map"))});
        text = formatGeneralSgml(text, articleMaps);
        text = formatComProgs(text, programFile(QStringLiteral("/py/prog.map")));
    } else {
        text = formatGeneralSgml(text, articleMaps);
        if (progFormat)
            text = formatComProgs(text, programFile(QStringLiteral("/py/prog.map")));
    }
    text = findreplaceUnits(text);
    text.replace(QLatin1String("&#197;"), QLatin1String("&Aring;"));
    text.replace(QLatin1String("&esdsp;"), noEsdSpace ? QString() : QStringLiteral("&emsp14;"));
    text.replace(QLatin1String("&unitsp;"), QLatin1String("&emsp14;"));
    // Repeated here so that an anchor brought in by the steps above does not reach the
    // hyphenation.
    text = removeLinks(text);
    // The list is loaded once and kept. If the map gives no entries, it is read again on the next
    // call.
    if (hyphenationList.isEmpty())
        getHyphenationList(programFile(QStringLiteral("/py/hyphen.map")));
    text = hyphenFormat(text);

    // Blanks around signs between coordinates must not break a line.
    text.replace(QRegExp(QStringLiteral("(<i>[xyz]</i>|\\d|</fi>)\\s&minus;\\s(<i>[xyz]</i>|\\d|<fi )")),
                 QStringLiteral("\\1&nbsp;&minus;&nbsp;\\2"));
    text.replace(QRegExp(QStringLiteral("(<i>[xyz]</i>|\\d|</fi>)\\s\\+\\s(<i>[xyz]</i>|\\d|<fi )")),
                 QStringLiteral("\\1&nbsp;+&nbsp;\\2"));
    // The same two rules again for text that already has it tags in place of i.
    text.replace(QRegExp(QStringLiteral("(<it>[xyz]</it>|\\d|</fi>)\\s&minus;\\s(<it>[xyz]</it>|\\d|<fi )")),
                 QStringLiteral("\\1&nbsp;&minus;&nbsp;\\2"));
    text.replace(QRegExp(QStringLiteral("(<it>[xyz]</it>|\\d|</fi>)\\s\\+\\s(<it>[xyz]</it>|\\d|<fi )")),
                 QStringLiteral("\\1&nbsp;+&nbsp;\\2"));
    text.replace(QLatin1String("X-ray"), QLatin1String("<nobreak>X-ray</nobreak>"));

    // If one kind of tag does not balance, all tags of that kind are removed and the others stay:
    // a sub without its end tag costs the text its subscripts but not its italics. This comes
    // before the renaming because the loop knows the HTML names.
    for (const char *tag : {"i", "b", "sup", "sub"}) {
        const QString name = QLatin1String(tag);
        if (tagpairsOK(text, {name}))
            continue;
        text.remove(QLatin1Char('<') + name + QLatin1Char('>'));
        text.remove(QLatin1String("</") + name + QLatin1Char('>'));
        *ok = false;
    }
    if (sgmlTagNames) {
        text.replace(QLatin1String("<sub>"), QLatin1String("<inf>"));
        text.replace(QLatin1String("</sub>"), QLatin1String("</inf>"));
        text.replace(QLatin1String("<i>"), QLatin1String("<it>"));
        text.replace(QLatin1String("</i>"), QLatin1String("</it>"));
    }
    // The text set aside at the start is put back last, so neither the tag check nor the renaming
    // touches it.
    return written.back(text, writtenAsArticle);
}

QString cifSgml::getCifDataSgml(CifDataItem *item, const QString &block, const QString &dataName,
                                const QString &altName1, const QString &altName2, const QString &options,
                                bool keepParagraphs, bool sgmlTagNames)
{
    *item = getCifData(block, dataName, altName1, altName2, 1, 0, 1);
    // A missing value and the untouched prompt text both give a non-breaking space, without
    // running the chain. The item is already filled by then, so the caller can still inspect it.
    if (nullvalue(item->value) || item->value.trimmed() == QLatin1String("(type here to add)"))
        return QStringLiteral("&nbsp;");
    bool ok = true;
    const QString text = cifToSgmlStr(item->value, options, &ok, keepParagraphs, sgmlTagNames);
    if (!ok)
        logMismatchedTags(item->dataname);
    return xsgmltextformat(&datablocks, text);
}

void cifSgml::logMismatchedTags(const QString &dataName)
{
    logmsg(QLatin1String("Warning: removed mismatched formatting tags in ") + textEscape::htmlText(dataName), 1);
}

QString cifSgml::formatGeneralSgml(const QString &text, const QStringList &mapFiles)
{
    // The maps are read while the list is empty, and later calls reuse the rows whatever files
    // they name. This fits cifToSgmlStr, which passes the same two maps in both of its calls.
    if (sgmlFindList.isEmpty()) {
        sgmlFindList.clear();
        sgmlReplaceList.clear();
        for (const QString &path : mapFiles)
            getSgmlRegExps(path);
    }
    QString result = text;
    // Each row works on the result of the one before, so the order of the files and of their rows
    // matters. The two lists are read by the same index and must stay equally long.
    for (int row = 0; row < sgmlFindList.size(); ++row)
        result = findreplaceRexPy(result, sgmlFindList.at(row), sgmlReplaceList.at(row), 1);
    cleanupHtml(&result);
    return result;
}

void cifSgml::getSgmlRegExps(const QString &path)
{
    // The article maps share the row format of the journal-style maps.
    FormattingRules rules;
    readFormattingMap(path, &rules);
    sgmlFindList.append(rules.patterns);
    sgmlReplaceList.append(rules.replacements);
}

// Expects schemeCount to be set for the current article. With no scheme, the schemer tags are
// removed; otherwise compound numbers get a reference to scheme1.
QString cifSgml::xsgmltextformat(QList<Cifblock> *blocks, const QString &text)
{
    QString result = text;
    if (schemeCount < 1) {
        result.remove(QRegExp(QStringLiteral("<schemer [^>]+>")));
        return result;
    }
    // Takes Roman numerals with at most one letter after them, such as IIa. As such names hold
    // letters only, they can go into the pattern below without escaping.
    const QRegExp compoundName(QStringLiteral("^[IVX]+[A-Za-z]?$"));
    for (const Cifblock &block : *blocks) {
        if (!block.structure || !compoundName.exactMatch(block.name))
            continue;
        // The number must have a blank before it and a blank or punctuation mark after it. In "
        // (II)," the reference goes between the bracket and the comma.
        result.replace(QRegExp(QLatin1String("(\\s+\\(") + block.name + QLatin1String("\\))([\\s,\\.:;])")),
                       QStringLiteral("\\1<schemer id=\"scheme1\">\\2"));
    }
    return result;
}
