/*
 * Brings the whole article to its final markup through a fixed series of text replacements in
 * globalSgmlFormat. Later steps look for what earlier ones wrote: element names are changed first,
 * then ring symbols, reference ranges and captions, later entities, the equations of equationList
 * and the citations. Moving a step can therefore leave its pattern without a match. The helpers
 * change the text in place, and articleEntities::asciiMarkup gets the result last.
 */
#include "markup/cifsgml.h"

#include "common/articleentities.h"
#include "common/textescape.h"
#include "print/cifequation.h"

#include <QRegExp>

namespace
{

void replaceRx(QString *text, const QString &pattern, const QString &replacement)
{
    text->replace(QRegExp(pattern), replacement);
}

void articleTagNames(QString *text)
{
    text->replace(QLatin1String("<i>"), QLatin1String("<it>"));
    text->replace(QLatin1String("</i>"), QLatin1String("</it>"));
    text->replace(QLatin1String("<sub>"), QLatin1String("<inf>"));
    text->replace(QLatin1String("</sub>"), QLatin1String("</inf>"));
}

// Completes written ranges of references ("1-4" with the first and the last
// reference element) with the elements between, and writes the dash as an
// en dash.
void completeRanges(QString *text, const QString &pattern, const QString &element, const QString &joinerStart,
                    const QString &joinerEnd)
{
    // The pattern must have six groups, with the first number in 2, the dash in 4, the last number
    // in 5 and the second element in 6. For figures "1-4" the elements for fig2 and fig3 go in
    // behind the 4, before the one for fig4. For "1-2" the loop adds nothing and only the dash
    // changes.
    QRegExp rx(pattern);
    int pos = 0;
    while ((pos = rx.indexIn(*text, pos)) != -1) {
        const int first = rx.cap(2).toInt();
        const int last = rx.cap(5).toInt();
        QString inserted = joinerStart + rx.cap(5) + joinerEnd;
        for (int n = first + 1; n < last; ++n)
            inserted += element.arg(n);
        const int dashStart = rx.pos(4);
        const int secondElement = rx.pos(6);
        text->replace(dashStart, secondElement - dashStart, inserted);
        // The rewritten range would match the pattern again, en dash and all, so the search
        // resumes behind its second element; otherwise the same elements would be added over and
        // over.
        pos = dashStart + inserted.length() + rx.cap(6).length();
    }
}

// Cuts out every reference element whose number exceeds count.
void dropMissingReferences(QString *text, const QString &pattern, int count)
{
    QRegExp rx(pattern);
    int pos = 0;
    while ((pos = rx.indexIn(*text, pos)) != -1) {
        // After a cut the following text has moved up to pos, so pos stays. The number printed
        // beside the reference is not touched.
        if (rx.cap(2).toInt() > count)
            text->remove(pos, rx.matchedLength());
        else
            pos += rx.matchedLength();
    }
}

} // namespace

QString cifSgml::globalSgmlFormat(QString article)
{
    articleTagNames(&article);

    // Abstract: sub- and superscripts of ring descriptors stay text there.
    QRegExp abstract(QStringLiteral("(<abs>.*</abs>)"));
    abstract.setMinimal(true);
    const int abstractAt = abstract.indexIn(article);
    if (abstractAt != -1) {
        QString inside = abstract.cap(1);
        // The negative space put between the two scripts also parts their tags, so the italic ring
        // patterns below, which want them side by side, pass over the abstract.
        replaceRx(&inside, QStringLiteral("(<it>[RSC]</it><inf>\\d+</inf>)(<sup>\\d+</sup>)"),
                  QStringLiteral("\\1<?print h -3.5pt>\\2"));
        replaceRx(&inside, QStringLiteral("(<it>[RSC]</it><sup>\\d+</sup>)(<inf>\\d+</inf>)"),
                  QStringLiteral("\\1<?print h -3.5pt>\\2"));
        article.replace(abstractAt, abstract.matchedLength(), inside);
    }
    replaceRx(&article, QStringLiteral("<it>([RSC])</it><inf>(\\d+)</inf><sup>(\\d+)</sup>"),
              QStringLiteral("<fi type=\"tex\">\\1_{\\2}^{\\3}</fi>"));
    // The superscript was typed first here, so the groups are swapped: subscript 1 and superscript
    // 2 give R_{1}^{2} in either order.
    replaceRx(&article, QStringLiteral("<it>([RSC])</it><sup>(\\d+)</sup><inf>(\\d+)</inf>"),
              QStringLiteral("<fi type=\"tex\">\\1_{\\3}^{\\2}</fi>"));
    replaceRx(&article, QStringLiteral("\\b(C)<sup>(\\d+)</sup><inf>(\\d+)</inf>"),
              QStringLiteral("<fi type=\"tex\">\\1_{\\3}^{\\2}</fi>"));
    replaceRx(&article, QStringLiteral("&macr;([0-9])"), QStringLiteral("<fi type=\"tex\">\\overline{\\1}</fi>"));
    article.replace(QLatin1String("&thinsp;"), QLatin1String("&emsp14;"));
    article.replace(QLatin1String("<it>F</it><sup>"), QLatin1String("<it>F</it><?print h 1pt><sup>"));

    completeRanges(&article,
                   QStringLiteral("(<figr id=\"fig)(\\d+)(\">)(\\s?[-]+\\s?|\\s?&ndash;\\s?)(\\d+)(<figr id=\"fig\\d+\">)"),
                   QStringLiteral("<figr id=\"fig%1\">"), QStringLiteral("&ndash;"), QString());
    completeRanges(
        &article,
        QStringLiteral("(<tabler id=\"table)(\\d+)(\">)(\\s?[-]+\\s?|\\s?&ndash;\\s?)(\\d+)(<tabler id=\"table\\d+\">)"),
        QStringLiteral("<tabler id=\"table%1\">"), QStringLiteral("&ndash;"), QString());
    completeRanges(&article,
                   QStringLiteral("(<fdr id=\"fd)(\\d+)(\">)(\\s?[-]+\\s?|\\s?&ndash;\\s?)\\((\\d+)\\)(<fdr id=\"fd\\d+\">)"),
                   QStringLiteral("<fdr id=\"fd%1\">"), QStringLiteral("&ndash; ("), QStringLiteral(")"));

    // Each pattern starts from what the one before left. The loop has to run before "Fig. 1" gets
    // its &nbsp; below, which the blanks in these patterns would not match.
    for (const char *prefix :
         {"<caption><p>(<b>)?[Ff]ig\\.?u?r?e?\\.?\\s*[0-9]+(</b>)?<figr id=\"fig[0-9]+\">(</b>)?\\s*[:\\.]?(</b>)?\\s*(</b>)?",
          "<caption><p>(<b>)?[Ff]ig\\.?u?r?e?\\.?\\s*[0-9]+(</b>)?\\s*[:\\.]?(</b>)?\\s*(</b>)?",
          "<caption><p>\\s*[Ff]ig\\.?u?r?e?\\s*[0-9]+<figr id=\"fig[0-9]+\">\\.?\\s*",
          "<caption><p>\\s*[Ff]ig\\.?u?r?e?\\s*[0-9]+\\.?\\s*", "<caption><p>\\s*<figr id=\"fig[0-9]+\">\\.?\\s*",
          "<caption><p>\\s*:\\s*", "<caption><p>\\s*</b>\\.?\\s*"})
        replaceRx(&article, QLatin1String(prefix), QStringLiteral("<caption><p>"));

    replaceRx(&article, QStringLiteral("(<it>[WC]</it>)<sup>"), QStringLiteral("\\1<?h 1pt><sup>"));
    // From here on these tags carry an attribute, so a step that looks for the bare sup or inf tag
    // has to stand above.
    article.replace(QLatin1String("<sup>"), QLatin1String("<sup arrange=\"stagger\">"));
    article.replace(QLatin1String("<inf>"), QLatin1String("<inf arrange=\"stagger\">"));
    replaceRx(&article, QStringLiteral("<p>\\s+"), QStringLiteral("<p>"));
    replaceRx(&article, QStringLiteral("\\s+</p>"), QStringLiteral("</p>"));
    article.replace(QLatin1String("&zdbnd;"), QLatin1String("&z-dbnd;"));
    article.replace(QLatin1String("&ztbnd;"), QLatin1String("&z-tbnd;"));
    article.replace(QLatin1String("&zpdbond;"), QLatin1String("&z-pdbond;"));

    // An address becomes a link only if one of the closing characters follows, and that character
    // is put back behind it. The third group lets one &sim; through; the next step turns it into a
    // plain tilde in the locator, while the visible address keeps the entity.
    replaceRx(&article,
              QStringLiteral("(http://[A-Za-z]+\\.[A-Za-z0-9\\-]+\\.[A-Za-z0-9\\-\\./]+)([A-Za-z0-9\\./\\-]+)"
                             "([A-Za-z0-9\\./\\-]+|&sim;)([A-Za-z0-9\\./\\-]+)([\\.,;\\s\\]\\}\\)])"),
              QStringLiteral("<inter-ref locator=\"\\1\\2\\3\\4\" locator-type=\"url\" "
                             "object-type=\"html\">\\1\\2\\3\\4</inter-ref>\\5"));
    replaceRx(&article, QStringLiteral("(<inter-ref locator=\"[^\"]+)(&sim;)([^\"]+\")"), QStringLiteral("\\1~\\3"));
    replaceRx(&article, QStringLiteral("([0-9])\\?(\\([0-9])"), QStringLiteral("\\1 \\2"));

    if (article.contains(QRegExp(
            QStringLiteral("(&tilde;|&grave;|&acute;|&dot;|&caron;|&uml;|&breve;|&cedil;|&strok;|&macr;)"))))
        logmsg(QStringLiteral("<p><font color=red>Warning: pure accent entity found</font></p>"), 1);

    // Runs after completeRanges so that the elements inserted there are checked too: "1-4" with
    // three figures loses the link to fig4 but keeps the 4. The count is of figlnk elements; the
    // datafile form that getSgmlFigs writes for journal "e" is not among them.
    dropMissingReferences(&article, QStringLiteral("(<figr id=\"fig)(\\d+)(\">)"),
                          article.count(QLatin1String("<figlnk")));
    dropMissingReferences(&article, QStringLiteral("(<tabler id=\"table)(\\d+)(\">)"),
                          article.count(QLatin1String("<table ")));

    replaceRx(&article, QStringLiteral("Fig\\.\\s+([0-9])"), QStringLiteral("Fig.&nbsp;\\1"));
    replaceRx(&article, QStringLiteral("Table\\s+([0-9])"), QStringLiteral("Table&nbsp;\\1"));
    article.replace(QLatin1String("<nobreak>X-ray</nobreak>"),
                    QLatin1String("<?bk [?tjl=100mm]$262#[?tjl]$w>X-ray<?ek>"));
    // The soft return form is first turned into the nobreak form, which the next step then
    // rewrites, so the two must stay in this order.
    article.replace(QLatin1String("<?print show &softreturn;>diffractometer"),
                    QLatin1String("<nobreak>diffractometer</nobreak>"));
    article.replace(QLatin1String("<nobreak>diffractometer</nobreak>"),
                    QLatin1String("<?bk [?tjl=100mm]$262#[?tjl]$w>diffractometer<?ek>"));

    // "&#175;" is the macron: it keeps its own name (never the degree sign).
    article.replace(QLatin1String("&#183;"), QLatin1String("&middot;"));
    article.replace(QLatin1String("&#175;"), QLatin1String("&macr;"));
    article.replace(QLatin1String("&#8722;"), QLatin1String("&minus;"));
    article.replace(QLatin1String("&#8211;"), QLatin1String("&ndash;"));

    article.replace(QLatin1String("\\\\overline"), QLatin1String("\\overline"));
    article.replace(QLatin1String("\\\\over"), QLatin1String("\\over"));
    // The equation patterns below look for a single backslash before object_, so a double one has
    // to be reduced first.
    article.replace(QLatin1String("\\\\object"), QLatin1String("\\object"));
    replaceRx(&article, QStringLiteral("\\bNOT FOUND\\b"), QStringLiteral("?"));
    replaceRx(&article, QStringLiteral("<it><it>([^<]+)</it></it>"), QStringLiteral("<it>\\1</it>"));
    article.replace(QLatin1String("<it>et al</it>."), QLatin1String("<it>et al.</it>"));

    // &macr; is not in this list, unlike in the warning above: by now it also stands for &#175;
    // and would be removed with the others.
    const QRegExp accents(
        QStringLiteral("(&tilde;|&grave;|&acute;|&dot;|&caron;|&uml;|&breve;|&cedil;|&strok;|&ogon;)"));
    if (article.contains(accents)) {
        logmsg(QStringLiteral("Removing pure accent entities"), 2);
        article.remove(accents);
    }

    for (const CifEquation &equation : equationList) {
        const QString id = QRegExp::escape(equation.id);
        // The TeX source is CIF text, which the formula element holds as text.
        const QString tex = textEscape::sgmlText(equation.tex);
        const QString display = QLatin1String("<fd type=\"tex\">") + tex + QLatin1String("</fd>");
        const QString inlineForm = QLatin1String("<fi type=\"tex\">") + tex + QLatin1String("</fi>");
        // Literal replacements: a TeX source holds backslashes that a
        // replacement template would read as group references.
        const auto replaceAll = [&article](const QString &pattern, const QString &with) {
            QRegExp rx(pattern);
            int pos = 0;
            while ((pos = rx.indexIn(article, pos)) != -1) {
                article.replace(pos, rx.matchedLength(), with);
                // Continues behind the inserted text, so TeX that contains its own marker is not
                // expanded again without end.
                pos += with.length();
            }
        };
        // The whole-paragraph form goes first, because the inline pattern would also match inside
        // it. The _tex after the id keeps equation 1 from taking the marker of equation 10.
        replaceAll(QLatin1String("<p>\\s*\\\\object_") + id + QLatin1String("_tex\\s*</p>"), display);
        replaceAll(QLatin1String("\\\\object_") + id + QLatin1String("_tex"), inlineForm);
        replaceAll(QLatin1String("<p>\\s*&lt;img[^>]+src=[^>]+object_") + id + QLatin1String("_tex\\.[^>]+>\\s*</p>"),
                   QLatin1String("<p>") + display + QLatin1String("</p>"));
        replaceAll(QLatin1String("&lt;img[^>]+src=[^>]+object_") + id + QLatin1String("_tex\\.[^>]+>"), inlineForm);
    }

    // Drops a leading 9 from a four-digit number: bbr9012 becomes bbr012. Left in place, its first
    // three digits would be read below as reference 901.
    for (const char *form : {"(&#92;bbr)", "(\\\\\\\\bbr)", "(\\\\bbr)"})
        replaceRx(&article, QLatin1String(form) + QLatin1String("9([0-9][0-9][0-9])"), QStringLiteral("\\1\\2"));
    // Has to come before the patterns below, which would turn 000 into a link to bb0. A 9000 has
    // become 000 by now and goes as well.
    for (const char *form : {"&#92;bbr000", "\\\\\\\\bbr000", "\\\\bbr000"})
        replaceRx(&article, QLatin1String(form), QString());
    // The double backslash is tried before the single one, which would match its second half and
    // leave a stray backslash. Zeros are cut as in getSgmlFoot, so bbr012 points to bb12.
    for (const char *form : {"&#92;bbr", "\\\\\\\\bbr", "\\\\bbr"}) {
        replaceRx(&article, QLatin1String(form) + QLatin1String("00([0-9])"), QStringLiteral("<bbr id=\"bb\\1\">"));
        replaceRx(&article, QLatin1String(form) + QLatin1String("0([0-9][0-9])"), QStringLiteral("<bbr id=\"bb\\1\">"));
        replaceRx(&article, QLatin1String(form) + QLatin1String("([0-9][0-9][0-9])"),
                  QStringLiteral("<bbr id=\"bb\\1\">"));
    }
    // Sets a lone letter before a citation in italics, such as the a of 3a; the boundary keeps out
    // the last letter of a word. It needs the bbr elements written just above.
    replaceRx(&article, QStringLiteral("(\\b|\\d)([a-z])<bbr id=\""), QStringLiteral("\\1<it>\\2</it><bbr id=\""));
    articleTagNames(&article);
    // Last: the steps above write the names they look for themselves, and
    // the equations' TeX is CIF text as it was typed.
    return articleEntities::asciiMarkup(article);
}
