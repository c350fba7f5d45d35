/*
 * Joins converted CIF texts with generated tables, figures and schemes into one string between the
 * body tags. getSgmlBody takes one of two paths by journal code: for "x" and "ce" the tables and
 * figures go into the end of the text that sgmlBodyX or sgmlBodyCE built, while other codes get a
 * second section that holds the tables. Single texts come through sgmlBodyText, whose placeholder
 * for a missing item is compared with a constant kept here. Schemes are built before the text but
 * placed after the tables, because their position is searched for in the assembled string.
 */
#include "markup/cifsgml.h"

#include "common/cifloop.h"
#include "common/textescape.h"
#include "common/cifdataitem.h"

#include <QFileInfo>
#include <QRegExp>

// The body of the article: the paper's text sections, laid out by journal
// code, with the experimental section, its tables, the computing programs,
// the figures and schemes and the supporting-information footnote.

namespace
{

const QString noLineNumbers = QStringLiteral("<?show \"^nolinenumbers\"0>");
// Must stay equal to what getCifDataSgml gives for a missing item, since the tests for a missing
// text compare the whole string with it.
const QString absent = QStringLiteral("&nbsp;");

// The code is used twice, escaped for each place: as given in the locator attribute and in upper
// case as visible text, so "ab1234" is shown as AB1234.
QString footnote(const QString &code)
{
    return QStringLiteral("<fn id=\"fnu1\"><p>Supporting information for this paper is available from the Vexa "
                          "electronic archives (Reference: <intra-ref locator=\"") +
           textEscape::sgmlAttribute(code) + QStringLiteral("\" locator-type=\"CODE\" object-type=\"CIF\">") +
           textEscape::sgmlText(code.toUpper()) + QStringLiteral("</intra-ref>).</p></fn>");
}

QString section(const QString &id, const QString &title, const QString &text)
{
    return QStringLiteral("<sec id=\"sec") + id + QStringLiteral("\"><st>") + title + QStringLiteral("</st>") + text +
           QStringLiteral("</sec>");
}

// Every paragraph of the text in the experimental style, without line numbers.
QString experimentalParagraphs(QString text)
{
    // A missing text becomes one empty paragraph, so that the replacement below still finds a
    // "<p>" and the result still starts with the instruction that getSgmlBody looks for when it
    // adds the table anchors.
    if (text == absent)
        text = QStringLiteral("<p></p>");
    // The search goes on behind the inserted text, so the "<p>" inside the replacement is not
    // matched a second time. A paragraph tag with attributes does not match and stays unstyled.
    text.replace(QStringLiteral("<p>"), noLineNumbers + QStringLiteral("<p><?show \"\"[expstyle]>"));
    return text;
}

} // namespace

QString cifSgml::sgmlBodyText(const QString &dataName)
{
    CifDataItem item;
    return getCifDataSgml(&item, QStringLiteral("BRELK"), dataName, QString(), QString(), QString(), true, true);
}

QString cifSgml::getSgmlBody(const QString &journal, const QString &cifPath, const QString &coeditorCode,
                             QString *, const QString &)
{
    const QString folder = QFileInfo(cifPath).path();
    const bool tablesInText = journal == QLatin1String("x") || journal == QLatin1String("ce");
    // Has to run before the text is built: getSgmlSchemes sets schemeCount, and sgmlBodyCE passes
    // its contents through xsgmltextformat, whose result depends on whether the article has
    // schemes. Journal "x" skips the call and so gets no schemes.
    const QString schemes = journal == QLatin1String("x")
                                ? QString()
                                : getSgmlSchemes(journal, coeditorCode, folder, QString());

    QString body;
    if (journal == QLatin1String("e")) {
        body = QStringLiteral("<sec id=\"sec1\"><st>Related literature</st>") +
               sgmlBodyText(QStringLiteral("_publ_section_related_literature")) + noLineNumbers +
               QStringLiteral("</sec>");
    } else if (journal == QLatin1String("x")) {
        body = sgmlBodyX();
    } else if (journal == QLatin1String("ce")) {
        body = sgmlBodyCE();
    } else {
        body = QStringLiteral("<sec id=\"sec1\"><st>Comment</st>") +
               sgmlBodyText(QStringLiteral("_publ_section_comment")) + noLineNumbers + QStringLiteral("</sec>");
    }

    if (tablesInText) {
        // Only fills the pointer parameter that getSgmlExptl hands through; nothing reads it
        // afterwards.
        QString scratch;
        QString tables = getSgmlExptl(journal, cifPath, coeditorCode, &scratch, QString());
        // The tables are about to be set inside an open paragraph, so their own paragraph tags
        // come off first; otherwise paragraphs would be nested.
        tables.replace(QStringLiteral("<p><table "), QStringLiteral("<table "));
        tables.replace(QStringLiteral("</table></p>"), QStringLiteral("</table>"));
        const QString insert = tables + getSgmlFigs(journal, coeditorCode, folder, QString()) +
                               QStringLiteral("<!-- ") + textEscape::sgmlComment(footnote(coeditorCode)) +
                               QStringLiteral(" -->");
        // Finds the last paragraph end that has only section ends behind it, however many are
        // nested. In "<p>Text</p></sec></sec>" the insert lands directly after "Text". Without
        // such a paragraph, the insert gets one of its own before the final section end.
        const int at = body.indexOf(QRegExp(QStringLiteral("</p>\\s*(</sec>\\s*)+$")));
        if (at > 0)
            body.insert(at, insert);
        else
            body.replace(QRegExp(QStringLiteral("</sec>\\s*$")),
                         QStringLiteral("<p>") + insert + QStringLiteral("</p></sec>"));
    }

    // The schemes end the first paragraph of the text.
    if (!schemes.isEmpty()) {
        int at = body.indexOf(QStringLiteral("</p>"));
        if (at > 0) {
            // With no paragraph in the text, the next choice is the line-number instruction that
            // follows the text in the one-section layouts. For a missing comment the schemes then
            // stand in a new paragraph between "&nbsp;" and that instruction.
            body.insert(at, schemes);
        } else if ((at = body.indexOf(noLineNumbers)) > 0) {
            body.insert(at, QStringLiteral("<p>") + schemes + QStringLiteral("</p>"));
        } else {
            body.replace(QStringLiteral("</sec>"), QStringLiteral("<p>") + schemes + QStringLiteral("</p></sec>"));
        }
    }

    // Stays empty for "x" and "ce", whose tables are already in the body by now.
    QString experimental;
    if (!tablesInText) {
        const bool journalE = journal == QLatin1String("e");
        const bool journalC = journal == QLatin1String("c");
        if (journalE)
            experimental = noLineNumbers;
        experimental += QStringLiteral("<sec id=\"sec2\"><st>Experimental</st>");
        if (journalE)
            experimental += noLineNumbers;
        if (journalC) {
            QString synthesis = experimentalParagraphs(sgmlBodyText(QStringLiteral("_publ_section_exptl_prep")));
            // The pattern is tied to the end of the string, so only the last synthesis paragraph
            // gets the instruction.
            synthesis.replace(QRegExp(QStringLiteral("</p>$")), QStringLiteral("<?tpb=20pt></p>"));
            experimental += synthesis;
        }
        QString scratch;
        experimental += getSgmlExptl(journal, cifPath, coeditorCode, &scratch, QString());
        if (journalC) {
            QString refinement =
                experimentalParagraphs(sgmlBodyText(QStringLiteral("_publ_section_exptl_refinement")));
            // The text starts with this instruction because experimentalParagraphs puts one before
            // every paragraph. Tying the pattern to the start places the table anchors once, ahead
            // of the first paragraph.
            refinement.replace(QRegExp(QStringLiteral("^<\\?show \"\\^nolinenumbers\"0>")),
                               noLineNumbers + QStringLiteral("<?print show [ctableanchors]>"));
            experimental += refinement;
        }
        experimental += noLineNumbers;
        const QString programs = htmtosgml(getComputerProgs(0, 3, QStringList(), nullptr), false);
        experimental += QStringLiteral("<?show [localmod id=\"presoftware\"]><p><?show \"\"[expstyle]>") + programs +
                        QStringLiteral("</p>");
        // Only journal "c" has figures in this section; "x" and "ce" had theirs placed with the
        // tables.
        if (journalC)
            experimental += QStringLiteral("<p>") + getSgmlFigs(journal, coeditorCode, folder, QString()) +
                            QStringLiteral("</p>");
        // Ends the "sec2" section opened above, so whatever belongs to the experimental part must
        // be added before this line.
        experimental += QStringLiteral("<p>") + footnote(coeditorCode) + QStringLiteral("</p></sec>");
    }
    return QStringLiteral("<bdy>") + body + experimental + QStringLiteral("</bdy>");
}

// Structure description, synthesis and refinement, numbered as they are present.
QString cifSgml::sgmlBodyX()
{
    const QString summary =
        QStringLiteral("<p>Crystal data, data collection and structure refinement details are summarized in "
                       "Table 1</p>");
    // Counts the sections in use. It is raised only when a text is present, so a missing one
    // leaves no gap: with synthesis and refinement alone, these become sec1 and sec2. The three
    // items must therefore be read in printing order.
    int n = 0;
    QString description = sgmlBodyText(QStringLiteral("_publ_manuscript_text"));
    description = description == absent ? QString() : section(QString::number(++n), "Structure description", description);
    QString synthesis = sgmlBodyText(QStringLiteral("_publ_section_exptl_prep"));
    synthesis = synthesis == absent ? QString()
                                    : section(QString::number(++n), "Synthesis and crystallization", synthesis);
    QString refinement = sgmlBodyText(QStringLiteral("_publ_section_exptl_refinement"));
    refinement = refinement == absent ? QString() : section(QString::number(++n), "Refinement", refinement);
    // The summary stands in for a missing refinement text: a lone description is sec1 and the
    // summary section sec2. With no text at all, a single section holds it. Either way the body
    // ends in a paragraph, where getSgmlBody can insert the tables.
    if (n == 0)
        description = section(QStringLiteral("1"), QStringLiteral("Experimental"), summary);
    else if (refinement.isEmpty())
        refinement = section(QString::number(n + 1), QStringLiteral("Refinement"), summary);
    return description + synthesis + refinement;
}

// The paper's own titled sections and subsections, then comment, synthesis
// and refinement.
QString cifSgml::sgmlBodyCE()
{
    const QString title = QStringLiteral("_publ_body_title");
    const QString contents = QStringLiteral("_publ_body_contents");
    const QString element = QStringLiteral("_publ_body_element");
    const CifLoop loop = loopOrOneRow({title, contents}, contents);
    QStringList columns{title, contents};
    const bool withLevels = loop.datanames.contains(element, Qt::CaseInsensitive);
    if (withLevels)
        columns.append(element);

    // The counters s, u and v number the three levels, and depth is how many sections are open in
    // body. Each row leaves its section open, so that deeper rows can nest in it; a later row of
    // the same or a higher level closes it.
    int s = 0;
    int u = 0;
    int v = 0;
    int depth = 0;
    QString body;
    auto closeSections = [&body](int count) {
        for (int i = 0; i < count; ++i)
            body += QStringLiteral("</sec>");
    };
    const QString missingParent = QStringLiteral("<sec><st>MISSING</st>");
    for (const QStringList &row : loop.getRows(columns, QStringList(), 0)) {
        QString level = QStringLiteral("section");
        // A row with no level counts as a top-level section. A level without the word "section" in
        // it drops the row, title and contents alike.
        if (withLevels && !nullvalue(row.value(2))) {
            if (!row.value(2).contains(QLatin1String("section")))
                continue;
            level = row.value(2).trimmed();
        }
        bool ok = true;
        QString heading = absent;
        if (!nullvalue(row.value(0)) && row.value(0).trimmed() != QLatin1String("(type here to add)")) {
            heading = cifToSgmlStr(row.value(0), QString(), &ok, false, true);
            if (!ok)
                logmsg(QStringLiteral("Warning: removed mismatched formatting tags in publ_body_title"), 1);
        }
        QString text = absent;
        if (!nullvalue(row.value(1)) && row.value(1).trimmed() != QLatin1String("(type here to add)")) {
            text = cifToSgmlStr(row.value(1), QString(), &ok, true, true);
            if (!ok)
                logmsg(QStringLiteral("Warning: removed mismatched formatting tags in publ_body_contents"), 1);
            text = xsgmltextformat(&datablocks, text);
        }
        // An empty row is skipped before the counters move, so it uses up no number.
        if (heading == absent && text == absent)
            continue;
        // When only one half is missing, its placeholder is blanked to keep "&nbsp;" out of the
        // article.
        if (heading == absent)
            heading.clear();
        if (text == absent)
            text.clear();

        QString number;
        if (level == QLatin1String("section")) {
            // A new section restarts both lower counters and closes everything open. The levels
            // section, subsection, subsubsection, section give 1, 1.1, 1.1.1 and 2, and the last
            // row closes three sections first.
            ++s;
            u = v = 0;
            number = QString::number(s);
            closeSections(depth);
            depth = 1;
        } else if (level == QLatin1String("subsection")) {
            ++u;
            v = 0;
            // The parent section stays open and only deeper ones are closed: at depth 3 two are
            // closed, at depth 2 one, at depth 1 none.
            number = QString::number(s) + QLatin1Char('.') + QString::number(u);
            if (depth == 0)
                body += missingParent;
            else
                closeSections(depth - 1);
            depth = 2;
        } else if (level == QLatin1String("subsubsection")) {
            ++v;
            // Skipped levels are filled with untitled parents to keep the nesting whole, but these
            // do not count. A subsubsection straight after section 1 gets one filler and the
            // number 1.0.1.
            number = QString::number(s) + QLatin1Char('.') + QString::number(u) + QLatin1Char('.') + QString::number(v);
            if (depth == 0)
                body += missingParent + missingParent;
            else if (depth == 1)
                body += missingParent;
            else
                closeSections(depth - 2);
            depth = 3;
        }
        body += QStringLiteral("<sec id=\"sec") + number + QStringLiteral("\"><st>") + heading +
                QStringLiteral("</st>") + text;
    }
    // The remaining sections must be closed here, because the fixed ones below stand at top level.
    closeSections(depth);

    // The fixed sections carry on the top-level count: after two sections of the paper's own, a
    // comment becomes sec3. Missing ones take no number.
    const QString comment = sgmlBodyText(QStringLiteral("_publ_section_comment"));
    if (comment != absent)
        body += section(QString::number(++s), QStringLiteral("Comment"), comment);
    const QString synthesis = sgmlBodyText(QStringLiteral("_publ_section_exptl_prep"));
    if (synthesis != absent)
        body += section(QString::number(++s), QStringLiteral("Synthesis and crystallization"), synthesis);
    const QString refinement = sgmlBodyText(QStringLiteral("_publ_section_exptl_refinement"));
    if (refinement != absent)
        body += section(QString::number(s + 1), QStringLiteral("Refinement"), refinement);
    // Ends in a paragraph like ordinary text, which gives getSgmlBody a place for the tables.
    if (body.isEmpty())
        body = QStringLiteral("<sec id=\"sec1\"><st>MISSING</st><p>MISSING</p></sec>");
    return body;
}
