/*
 * Feeds short lists of classed paragraphs through trovArticleBody and compares the exact markup it
 * builds up. The helper route() plays the caller's part and ends with finish(), while sec(), app()
 * and list() spell out the expected opening markup. Most cases are rows of one table. The others
 * look at collected references, appendix letters, state set by hand, and the wrapped elements,
 * once after conversion by trovHtmlDoc.
 */
#include "testrunner.h"
#include "trovauthors/trovarticlebody.h"
#include "trovauthors/trovhtmldoc.h"

#include <QTest>

namespace {

// Routes the paragraphs ("class|text") as the article assembly does: empty
// ones dropped, the list check first, bibliography markers, headings, the rest.
trovArticleBody route(const QStringList &elements, QStringList *references = nullptr)
{
    trovArticleBody body;
    for (const QString &element : elements) {
        const QString elementClass = element.section(QLatin1Char('|'), 0, 0);
        // Takes everything after the first bar, so the text may hold further bars.
        const QString text = element.section(QLatin1Char('|'), 1);
        if (text.isEmpty())
            continue;
        // Must come after the empty check: an empty "Normal" paragraph would otherwise reach the
        // list check and could end a list that should run on.
        body.listCheck(elementClass);
        if (elementClass == QLatin1String("biblio_start"))
            body.inBibliography = true;
        else if (elementClass == QLatin1String("biblio_end"))
            body.inBibliography = false;
        else if (trovArticleBody::isHeadingClass(elementClass))
            body.heading(elementClass, text);
        else
            body.paragraph(elementClass, text, references);
    }
    // Closes what is still open; the expected strings count on these closing tags at the end.
    body.finish();
    return body;
}

QString sec(const QString &id, int level, const QString &title)
{
    // Leaves the div open, because subsections nest inside it. The expected string must add one
    // "</div>" for each sec().
    return QStringLiteral("<div class=\"sec\" id=\"sec%1\"><h%2>%3</h%2>").arg(id).arg(level).arg(title);
}

QString app(const QString &id, const QString &title)
{
    return QStringLiteral("<div class=\"app\" id=\"app%1\"><h1>%2</h1>").arg(id, title);
}

QString list(int number, const QStringList &items)
{
    QString text = QStringLiteral("<l type=\"unord\" id=\"l%1\">").arg(number);
    // The item goes in with the last arg(), so a percent sign followed by a digit in its text is
    // not taken for a placeholder. The second item of list 1 gets the id "l1li2".
    for (int i = 0; i < items.size(); ++i)
        text += QStringLiteral("<li id=\"l%1li%2\"><p>%3</p></li>").arg(number).arg(i + 1).arg(items.at(i));
    return text + QStringLiteral("</l>");
}

} // namespace

// The article's body and appendices: numbered sections, appendices and lists
// from the routed paragraphs.
class ArticleBodyTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs body() once for each row, matched by the "_data" suffix. The column names and
    // types must agree with the QFETCH lines there.
    void body_data()
    {
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QString>("bodyText");
        QTest::addColumn<QString>("appendixText");
        const QString end = "</div>";
        // The list sits inside the paragraph opened by "A", and "B" continues that same paragraph,
        // so there is one <p> in all.
        QTest::newRow("paragraphs and a list, no heading")
            << QStringList{"Normal|A", "Vexalist|x", "Vexalist|y", "Normal|B"}
            << "<p>A" + list(1, {"x", "y"}) + "B</p>" << "";
        // The first heading opens level 1 although its class says 3, and the next class 3 heading
        // goes one level deeper, to 1.1. "Sib" closes 1.1 and becomes 1.2. "Two" closes both open
        // levels, hence two end tags before section 2.
        QTest::newRow("levels never skipped, siblings and shallower closed")
            << QStringList{"Normal|Intro", "Vexaheading3|<b>1 First</b>", "Vexaheading3|Deep", "Vexaheading2|Sib",
                           "Vexaheading4|Not a heading", "Vexaheading1|Two"}
            << "<p>Intro</p>" + sec("1", 1, "First") + sec("1.1", 2, "Deep") + end + sec("1.2", 2, "Sib") +
                   "<p>Not a heading</p>" + end + end + sec("2", 1, "Two") + end
            << "";
        // "<b></b>" is not an empty string, so it passes route() and still opens a section, with
        // an empty title. The typed "2.1" is dropped in favour of the counted 1.1.
        QTest::newRow("typed number and empty heading")
            << QStringList{"Vexaheading1|<b></b>", "Vexaheading2|<b>2.1 Methods</b>"}
            << sec("1", 1, "") + sec("1.1", 2, "Methods") + end + end << "";
        QTest::newRow("references heading dropped, deep level a paragraph")
            << QStringList{"Vexaheading1|S", "Vexaheading4|<b>References</b> and notes", "Vexaheading8|Eight"}
            << sec("1", 1, "S") + "<p>Eight</p>" + end << "";
        // The same class 8 that gives a paragraph inside section 1 above opens a section here,
        // where none is open yet.
        QTest::newRow("deep level first opens the top level")
            << QStringList{"Vexaheading8|E", "Vexaheading|No level"} << sec("1", 1, "E") + end + sec("2", 1, "No level") + end
            << "";
        QTest::newRow("x heading at level four")
            << QStringList{"Vexaheading1|A", "Vexaheading2|B", "Vexaheading3|C", "Vexaxheading4|D"}
            << sec("1", 1, "A") + sec("1.1", 2, "B") + sec("1.1.1", 3, "C") + sec("1.1.1.1", 4, "D") + end.repeated(4)
            << "";
        // The first appendix heading closes 1.1 and 1 in the body. From then on a plain
        // "Vexaheading1" opens an appendix too, so "Third" becomes appendix c. Subsections take
        // the letter as prefix and start at h2, as in "seca1".
        QTest::newRow("appendices close the body and number again")
            << QStringList{"Vexaheading1|Body", "Vexaheading2|Sub", "Vexaappendixheading1|Appendix A. Data",
                           "Normal|x", "Vexaappendixheading2|More", "Vexaappendixheading1|<b>Appendix B. Extra</b>",
                           "Vexaheading1|Third"}
            << sec("1", 1, "Body") + sec("1.1", 2, "Sub") + end + end
            << app("a", "Data") + "<p>x</p>" + sec("a1", 2, "More") + "</div></div><!-- app -->" + app("b", "Extra") +
                   "</div><!-- app -->" + app("c", "Third") + "</div><!-- app -->";
        // The list counter is not reset at the appendix, so the list ids stay unique across both
        // texts.
        QTest::newRow("list numbers run on into the appendix")
            << QStringList{"Vexalist|a", "Normal|b", "Vexalist|c", "Vexaappendixheading|X", "Vexalist|d"}
            << "<p>" + list(1, {"a"}) + "b" + list(2, {"c"}) + "</p>"
            << app("a", "X") + "<p>" + list(3, {"d"}) + "</p></div><!-- app -->";
        // "Vexalisttext" adds a second item to the open list. The heading ends both list and
        // paragraph, so "c" starts list 2.
        QTest::newRow("empty paragraph keeps the list")
            << QStringList{"Vexalist|a", "Normal|", "Vexalisttext|b", "Vexaheading1|H", "Vexalist|c"}
            << "<p>" + list(1, {"a", "b"}) + "</p>" + sec("1", 1, "H") + "<p>" + list(2, {"c"}) + "</p>" + end << "";
        // Paragraphs between the markers stay out of the body, but a heading there still opens its
        // section. No reference list is passed, so this also covers the null pointer.
        QTest::newRow("bibliography block")
            << QStringList{"biblio_start|biblio start", "Normal|Ref one", "Vexalist|Ref two", "Vexaheading1|Head",
                           "biblio_end|biblio end", "Normal|After"}
            << sec("1", 1, "Head") + "<p>After</p>" + end << "";
    }
    void body()
    {
        QFETCH(QStringList, elements);
        QFETCH(QString, bodyText);
        QFETCH(QString, appendixText);
        const trovArticleBody body = route(elements);
        QCOMPARE(body.bodyText, bodyText);
        QCOMPARE(body.appendixText, appendixText);
        QCOMPARE(body.sectionLevel, 0);
        QVERIFY(!body.inList);
    }

    void bibliography()
    {
        QStringList references;
        // Only the paragraphs inside the block are collected, list class included. "Head" is a
        // heading and "After" follows the end marker, so neither is added.
        route({"biblio_start|s", "Normal|Ref one", "Vexalist|Ref two", "Vexaheading1|Head", "Normal|Ref three",
               "biblio_end|e", "Normal|After"},
              &references);
        QCOMPARE(references, QStringList({"Ref one", "Ref two", "Ref three"}));
    }

    void manyAppendices()
    {
        QStringList elements;
        // 27 appendices are one more than the alphabet has letters: index 25 gets "z" and index 26
        // goes on with "aa".
        for (int i = 0; i < 27; ++i)
            elements << "Vexaappendixheading1|T" + QString::number(i);
        const QString text = route(elements).appendixText;
        QVERIFY(text.contains("id=\"appz\""));
        QVERIFY(text.endsWith(app("aa", "T26") + "</div><!-- app -->"));
    }

    // Appendix text with no appendix open gets one of its own, after those
    // already written.
    void missingHeading()
    {
        // The state is set by hand, bypassing route(). The new appendix is lettered "a" although
        // text is already there, so letters count the appendices opened, not what the text holds.
        trovArticleBody body;
        body.appendixText = "<p>kept</p>";
        body.appendixMode = true;
        body.paragraph("Normal", "x", nullptr);
        body.finish();
        QCOMPARE(body.appendixText, "<p>kept</p>" + app("a", "Missing heading") + "<p>x</p></div><!-- app -->");
    }

    // The end comment of a top-level appendix is what the conversion to
    // article markup tells appendices from sections by.
    void converted()
    {
        const trovArticleBody body =
            route({"Vexaheading1|Body", "Normal|P", "Vexaappendixheading1|Appendix A. Data", "Vexaheading2|Sub",
                   "Vexalist|i", "Vexaheading1|Next"});
        trovHtmlDoc doc;
        // Both elements are converted in one call. The divs turn into sec or app, their headings
        // into st, and the end comments do not appear in the result.
        QCOMPARE(doc.htmtosgml(body.bodyElement(false) + body.appendixElement()),
                 QString("<bdy><sec id=\"sec1\"><st>Body</st><p>P</p></sec></bdy><appm><app id=\"appa\"><st>Data</st>"
                         "<sec id=\"seca1\"><st>Sub</st><p><l type=\"unord\" id=\"l1\"><li id=\"l1li1\"><p>i</p></li>"
                         "</l></p></sec></app><app id=\"appb\"><st>Next</st></app></appm>"));
    }

    void placed()
    {
        trovArticleBody body;
        body.bodyText = "<p>B</p>";
        QCOMPARE(body.bodyElement(false), QString("<bdy><p>B</p></bdy>"));
        QCOMPARE(body.bodyElement(true), QString("<bdy><subch><p>B</p></subch></bdy>"));
        QCOMPARE(body.appendixElement(), QString());
        // With no appendix text the element was an empty string, not an empty appm pair; the
        // wrapper appears once there is text.
        body.appendixText = "<p>A</p>";
        QCOMPARE(body.appendixElement(), QString("<appm><p>A</p></appm>"));
    }
};

#include "articlebodytest.moc"
KESTROW_TEST(ArticleBodyTest)
