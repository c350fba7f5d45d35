/*
 * Checks globalSgmlFormat, which takes the text of an article and returns it with references,
 * entities and formulas rewritten. A table of short inputs covers the rewriting rules; separate
 * tests cover what goes into the log and how equations from equationList replace their
 * placeholders.
 */
#include "markupfixture.h"

#include "print/cifequation.h"

#include <QtTest>

// The clean-up pass over the whole article.
class SgmlFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void cleansArticle_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("expected");
        // The range 1 to 4 gets links for the figures between, 2 and 3, put before the link of its
        // end. The four figlnk elements stand for the figures the article has.
        QTest::newRow("figure range") << "1<figr id=\"fig1\">-4<figr id=\"fig4\"><figlnk><figlnk><figlnk><figlnk>"
                                      << "1<figr id=\"fig1\">&ndash;4<figr id=\"fig2\"><figr id=\"fig3\"><figr "
                                         "id=\"fig4\"><figlnk><figlnk><figlnk><figlnk>";
        // A range running backwards has nothing to fill in; only the hyphen becomes a dash.
        QTest::newRow("backward range") << "3<figr id=\"fig3\">-1<figr id=\"fig1\"><figlnk><figlnk><figlnk>"
                                        << "3<figr id=\"fig3\">&ndash;1<figr id=\"fig1\"><figlnk><figlnk><figlnk>";
        // The space before the hyphen goes and the one after it stays. Formula 2 is linked without
        // any element that stands for it.
        QTest::newRow("formula range") << "(1)<fdr id=\"fd1\"> - (3)<fdr id=\"fd3\">"
                                       << "(1)<fdr id=\"fd1\">&ndash; (3)<fdr id=\"fd2\"><fdr id=\"fd3\">";
        // Two figlnk elements mean two figures, so the reference to figure 3 is dropped and the
        // one to figure 2 stays.
        QTest::newRow("missing figure") << "<figlnk><figlnk>a<figr id=\"fig3\">b<figr id=\"fig2\">"
                                        << "<figlnk><figlnk>ab<figr id=\"fig2\">";
        QTest::newRow("caption label") << "<caption><p><b>Fig. 1.</b> The molecule"
                                       << "<caption><p>The molecule";
        QTest::newRow("ring descriptor") << "<it>R</it><inf>2</inf><sup>2</sup>(8)"
                                         << "<fi type=\"tex\">R_{2}^{2}</fi>(8)";
        // Inside the abstract the same descriptor must not become a TeX formula; staggered
        // inferior and superior take its place.
        QTest::newRow("ring descriptor in abstract")
            << "<abs><p><it>R</it><inf>2</inf><sup>2</sup>(8)</p></abs>"
            << "<abs><p><it>R</it><inf arrange=\"stagger\">2</inf><?print h -3.5pt><sup "
               "arrange=\"stagger\">2</sup>(8)</p></abs>";
        // Only "Fig." and "Table" with a capital and a space before the number are joined to it.
        QTest::newRow("no-break labels") << "Fig. 3 Table 2 Fig.3 table 2 Tables 2"
                                         << "Fig.&nbsp;3 Table&nbsp;2 Fig.3 table 2 Tables 2";
        // 9012 leads to bb12, and 000 gives no link but leaves the spaces around it, hence the two
        // in the result. The letter after a year is set in italics.
        QTest::newRow("citations") << "\\bbr9012 \\bbr000 2001a\\bbr005"
                                   << "<bbr id=\"bb12\">  2001<it>a</it><bbr id=\"bb5\">";
        QTest::newRow("not found") << "NOT FOUND NOT FOUNDED" << "? NOT FOUNDED";
        QTest::newRow("macron stays a macron") << "&#175;x" << "&macr;x";
        QTest::newRow("entity names") << "&#183;&#8722;&#8211;" << "&middot;&minus;&ndash;";
        // The comma after the address is punctuation and must stay outside the link.
        QTest::newRow("web address") << "see http://www.example.org/data/a.cif, now"
                                     << "see <inter-ref locator=\"http://www.example.org/data/a.cif\" "
                                        "locator-type=\"url\" object-type=\"html\">http://www.example.org/data/"
                                        "a.cif</inter-ref>, now";
        QTest::newRow("bond entities") << "&zdbnd;&ztbnd;&zpdbond;" << "&z-dbnd;&z-tbnd;&z-pdbond;";
    }
    void cleansArticle()
    {
        QFETCH(QString, article);
        QFETCH(QString, expected);
        MarkupFixture fixture;
        QCOMPARE(fixture.layer.globalSgmlFormat(article), expected);
    }

    void reportsAccents()
    {
        // A tilde entity standing alone is warned about and removed, leaving "ab".
        MarkupFixture fixture;
        QCOMPARE(fixture.layer.globalSgmlFormat(QStringLiteral("a&tilde;b")), QStringLiteral("ab"));
        QVERIFY(fixture.log().contains(QLatin1String("Warning: pure accent entity found")));
        QVERIFY(fixture.log().contains(QLatin1String("Removing pure accent entities")));

        // A second fixture is needed for a log of its own; the first one already holds a
        // "Removing" line. The macron is warned about but kept.
        MarkupFixture macron;
        QCOMPARE(macron.layer.globalSgmlFormat(QStringLiteral("a&macr;b")), QStringLiteral("a&macr;b"));
        QVERIFY(macron.log().contains(QLatin1String("Warning: pure accent entity found")));
        QVERIFY(!macron.log().contains(QLatin1String("Removing")));
    }

    void placesTexObjects()
    {
        MarkupFixture fixture;
        CifEquation equation;
        // The id is what ties the equation to its placeholder: "1" answers to \object_1_tex.
        equation.id = QStringLiteral("1");
        equation.tex = QStringLiteral("a \\over b");
        fixture.layer.equationList.append(equation);
        // A placeholder alone in its paragraph becomes a displayed formula and takes the place of
        // the paragraph; one among words becomes an inline formula. The replace calls act on the
        // expected text, taking away the p tags around the fd element.
        QCOMPARE(fixture.layer.globalSgmlFormat(QStringLiteral("<p>\\object_1_tex</p><p>x \\object_1_tex y</p>")),
                 QStringLiteral("<p><fd type=\"tex\">a \\over b</fd></p><p>x <fi type=\"tex\">a \\over b</fi> y</p>")
                     .replace(QLatin1String("<p><fd"), QLatin1String("<fd"))
                     .replace(QLatin1String("</fd></p>"), QLatin1String("</fd>")));

        // The TeX source is CIF text: the formula element holds it as text.
        MarkupFixture marked;
        // Only the TeX changes and the id stays "1". The source contains a closing fi tag, which
        // would end the element early if it were not escaped.
        equation.tex = QStringLiteral("x < y & z</fi><kq>]]>");
        marked.layer.equationList.append(equation);
        QCOMPARE(marked.layer.globalSgmlFormat(QStringLiteral("<p>x \\object_1_tex</p>")),
                 QStringLiteral("<p>x <fi type=\"tex\">x &lt; y &amp; z&lt;/fi&gt;&lt;kq&gt;]]&gt;</fi></p>"));
    }
};

KESTROW_TEST(SgmlFormatTest)
#include "sgmlformattest.moc"
