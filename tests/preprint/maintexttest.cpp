/*
 * Checks the main text that getPreprintHtmlMain builds from a CIF: section numbers, heading
 * levels, alerts and the contents list. bodyLoop() writes the CIF loop from short rows, a
 * PreprintFixture holds the document and the layer, and numbers() reads the section numbers back
 * out of the HTML. The contents list is a member of the layer, so it is looked at after the call
 * on the same fixture. Alerts are read from the fixture's log, not from the page.
 */
#include "preprintfixture.h"

#include <QRegularExpression>
#include <QTest>

namespace
{

// A body loop of rows "element|title|text".
QString bodyLoop(const QStringList &rows, bool withElement = true)
{
    // Without the element column both its name and its values must go, or the loop's values would
    // shift against its names. The first cell of a row is still needed then and is ignored.
    QString loop = QStringLiteral("loop_\n") + (withElement ? QStringLiteral("_publ_body_element\n") : QString()) +
                   QStringLiteral("_publ_body_title\n_publ_body_contents\n");
    for (const QString &row : rows) {
        // A row needs three cells and no further bar in its text. "section|A|a" becomes the word
        // section, the quoted title 'A' and the text a between lines that start with a semicolon,
        // as CIF requires for a text field.
        const QStringList cells = row.split(QLatin1Char('|'));
        if (withElement)
            loop += cells.at(0) + QLatin1Char(' ');
        loop += QLatin1Char('\'') + cells.at(1) + QStringLiteral("'\n;\n") + cells.at(2) + QStringLiteral("\n;\n");
    }
    return loop;
}

// The numbers of the body's section spans, in text order.
QStringList numbers(const QString &html)
{
    QStringList found;
    // Matches only headings with the hidden number span. A heading without it, such as that of the
    // related literature, does not appear in the result.
    const QRegularExpression span(QStringLiteral("<div class=\"(heading\\d)\"><span style=\"display:none;\" "
                                                 "class=\"section_number\" data-section-level=\"[^\"]*\" >S([^<]*)</span>"));
    for (auto match = span.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        // The number comes before the class, so "S1.1. " in a heading3 gives "1.1. heading3". A
        // span with no number leaves an empty string before the blank, hence " heading2" among the
        // expected values.
        found << m.captured(2).trimmed() + QLatin1Char(' ') + m.captured(1);
    }
    return found;
}

} // namespace

class MainTextTest : public QObject
{
    Q_OBJECT

private slots:
    void numbering_data();
    void numbering();
    void classicSections();
    void emptyPaper();
};

void MainTextTest::numbering_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("alert"); // empty: none
    // A new section restarts the lower levels, so D is 2. after 1.2. The subsubsection E follows
    // with no subsection between, which gives the 0 in 2.0.1. and raises the alert.
    QTest::newRow("three levels")
        << bodyLoop({"section|A|a", "subsection|B|b", "subsection|C|c", "section|D|d", "subsubsection|E|e"}) << "Vexa"
        << QStringList{"1. heading2", "1.1. heading3", "1.2. heading3", "2. heading2", "2.0.1. heading4"}
        << "ALERT: erroneous section numbering";
    // The x cells are not written to the CIF; with no element given, the rows all count as
    // sections.
    QTest::newRow("no element column") << bodyLoop({"x|A|a", "x|B|b", "x|C|c"}, false) << "Vexa"
                                       << QStringList{"1. heading2", "2. heading2", "3. heading2"} << "";
    // Four rows leave two section headings, the second without a number, and no alert is logged.
    QTest::newRow("other elements") << bodyLoop({"section|A|a", "figure|F|f", "Section|G|g", "section2|H|h"}) << "Vexa"
                                    << QStringList{"1. heading2", " heading2"} << "";
    QTest::newRow("missing text written") << bodyLoop({"section|A|?", "section|B|b"}) << "Vexa"
                                          << QStringList{"1. heading2", "2. heading2"} << "ALERT: missing section text";
    // In this mode A disappears and B takes the number 1., yet the missing text is still reported.
    // The row above has the same CIF in the other mode, where A keeps its place.
    QTest::newRow("missing text dropped in production")
        << bodyLoop({"section|A|?", "section|B|b"}) << "C-" << QStringList{"1. heading2"} << "ALERT: missing section text";
    QTest::newRow("placeholder title") << bodyLoop({"section|(section title)|a"}) << "Vexa" << QStringList{"1. heading2"}
                                       << "ALERT: missing section title";
}

void MainTextTest::numbering()
{
    QFETCH(QString, body);
    QFETCH(QString, mode);
    QFETCH(QStringList, numbers);
    QFETCH(QString, alert);
    PreprintFixture f(QStringLiteral("data_global\n") + body);
    const QString html = f.layer.getPreprintHtmlMain(mode, QString(), QStringLiteral("paper"));
    // QFETCH has declared a local variable named numbers, which hides the function; the leading
    // colons reach the function.
    QCOMPARE(::numbers(html), numbers);
    // A row with no alert demands that no alert of any kind is in the log, not just that a certain
    // one is absent.
    if (alert.isEmpty())
        QVERIFY(!f.log().contains(QLatin1String("ALERT")));
    else
        QVERIFY2(f.log().contains(alert), qPrintable(f.log()));
    // Sections dropped from the text must be missing from the contents list too, and an unnumbered
    // one still has its entry.
    QCOMPARE(f.layer.contentsList.filter(QStringLiteral("<li class=\"bodysection\">")).size(), numbers.size());
}

// The classic sections go on from the body's numbers; the body texts stand
// again in the structure description, a synthesis part only without the
// experimental item.
void MainTextTest::classicSections()
{
    // The two body sections take the numbers 1 and 2, so the comment expects S3 and the refinement
    // S4. Related literature has a heading without a number and uses none up.
    PreprintFixture f(QStringLiteral("data_global\n") +
                      bodyLoop({"section|Introduction|Intro text", "section|Synthesis and crystallization|Grown"}) +
                      QStringLiteral("_publ_section_comment 'A comment'\n_publ_section_related_literature 'Related'\n"
                                     "_publ_section_exptl_refinement 'Refined'\n"));
    const QString html = f.layer.getPreprintHtmlMain(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    QVERIFY(html.contains(QStringLiteral("<div class=\"comment\"><a name=\"comment\"></a><div class=\"heading2\"><span "
                                         "style=\"display:none;\" class=\"section_number\" data-section-level=\"section\" "
                                         ">S3. </span>Comment")));
    QVERIFY(html.contains(QStringLiteral(">S4. </span>Refinement")));
    QVERIFY(html.contains(QStringLiteral("<div class=\"relatedliterature\"><a name=\"relatedliterature\"></a>"
                                         "<div class=\"heading2\">Related literature")));
    // The same texts also stand in the sections themselves, so the description is cut out first;
    // otherwise those could satisfy the checks.
    const QString description = html.mid(html.indexOf(QStringLiteral("<div class=\"manuscripttext\">")));
    // The paragraphs must follow each other directly, so the text of the synthesis section cannot
    // stand among them.
    QVERIFY(description.contains(QStringLiteral("<p>Intro text</p><p>A comment</p><p>Related</p>")));
    QVERIFY(description.contains(QStringLiteral("Synthesis and crystallization <span class=\"toplink\">")));
    // The refinement text given above has its own section but gets no such heading in the
    // description.
    QVERIFY(!description.contains(QStringLiteral("Refinement details")));
}

// Nothing but the computing details after the contents placeholder.
void MainTextTest::emptyPaper()
{
    // One cell length is enough to make a block with data but without title, sections or text.
    PreprintFixture f(QStringLiteral("data_global\n_cell_length_a 5\n"));
    const QString html = f.layer.getPreprintHtmlMain(QStringLiteral("Vexa"), QString(), QStringLiteral("paper"));
    QVERIFY(html.contains(QStringLiteral("<div class=\"trovtitle\"><h3><span class=\"symbol160\"></span></h3></div><!-- endtrovtitlediv -->\n")));
    // Testing the end of the page, from the contents placeholder on, shows that no empty section
    // is written between or after.
    QVERIFY(html.endsWith(QStringLiteral("\n<div id=\"contentslist\">\n</div>\n<div class=\"computingdetails\">"
                                         "<a name=\"computingdetails\"></a><div class=\"heading2\">Computing details <span "
                                         "class=\"toplink\"><a class=\"buttons\" href=\"#top\">top</a></span><!-- "
                                         "endtoplinkspan --></div><!-- endheading2div --><p></p></div><!-- "
                                         "endcomputingdetailsdiv -->\n\n")));
    // The whole list is compared: an opening ul line and one entry, with no closing line among
    // them.
    QCOMPARE(f.layer.contentsList,
             QStringList({QStringLiteral("<ul>"),
                          QStringLiteral("<li class=\"computingdetails\"><a title=\"Computing details\" "
                                         "href=\"#computingdetails\">Computing details</a></li>")}));
}

KESTROW_TEST(MainTextTest)
#include "maintexttest.moc"
