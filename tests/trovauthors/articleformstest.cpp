#include "testrunner.h"
#include "trovauthors/trovarticleforms.h"

#include <QTest>

// The document's text in the forms the article's document type takes:
// inline formats whole within each paragraph, characters it refuses left
// out.
class ArticleFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void balancedFormats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("balanced");
        QTest::newRow("whole formats stay") << "<p class=\"x\" >a <b>b<sup>2</sup></b> <fi>x</fi></p>"
                                            << "<p class=\"x\" >a <b>b<sup>2</sup></b> <fi>x</fi></p>";
        QTest::newRow("open across paragraphs")
            << "<p>a <i>b<sub>c</p><p>d</sub>e</i> f</p>"
            << "<p>a <i>b<sub>c</sub></i></p><p><i><sub>d</sub>e</i> f</p>";
        QTest::newRow("crossed") << "<b>a<i>b</b>c</i>" << "<b>a<i>b</i></b><i>c</i>";
        // Coloured content has no colour to open with: its end goes.
        QTest::newRow("coloured content across a paragraph")
            << "<p><styled-content type=\"css\" style=\"color:red\">a</p><p>b</styled-content></p>"
            << "<p><styled-content type=\"css\" style=\"color:red\">a</styled-content></p><p>b</p>";
        QTest::newRow("formats inside a formula") << "<p><fi><i>x</i><b>2</fi> y</b></p>"
                                                  << "<p><b><fi>x2</fi> y</b></p>";
        QTest::newRow("formula across paragraphs") << "<p>a <fi>x</p><p>y</fi> <fi>z<fi></fi></fi></p>"
                                                   << "<p>a <fi>x</fi></p><p>y <fi>z</fi></p>";
        // No more than a few crossed formats open again after an end.
        QTest::newRow("many crossed") << "<u>" + QString("<b>").repeated(9) + "a</u>b"
                                      << "<u>" + QString("<b>").repeated(9) + "a" + QString("</b>").repeated(9) +
                                             "</u>b";
        // The end of a format not opened again closes nothing: the
        // paragraph gains no format it never had.
        QTest::newRow("end of a format not opened again")
            << "<p>plain <b><i><u><sub><sup><u><sub><sup><u><sub>x</b>y</i> z</p>"
            << "<p>plain <b><i><u><sub><sup><u><sub><sup><u><sub>x</sub></u></sup></sub></u></sup></sub></u></i></b>y z</p>";
    }
    void balancedFormats()
    {
        QFETCH(QString, text);
        QTEST(trovArticleForms::balancedFormats(text), "balanced");
    }

    void refusedCharacters_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << QString::fromUtf8("a\tb\nc\xc2\xa0\xf0\x9f\x98\x80&#1;") << ""
                              << "";
        QTest::newRow("controls, noncharacters, unpaired surrogate")
            << QString::fromUtf8("a\x01\x7f\xc2\x80\xef\xb7\x90\xf4\x8f\xbf\xbf") + QChar(0xdc00) + "b\x01"
            << "ab"
            << "The article leaves out 7 characters that its document type does not allow: U+0001, U+007F, U+0080, "
               "U+FDD0, U+10FFFF, U+DC00.";
        // What one parted stays apart: an "&" the parser read as a
        // character stays one, a reference it ended ends, "]]" and ">" end
        // no marked section.
        const QString five = "The article leaves out 5 characters that its document type does not allow: U+0001.";
        QTest::newRow("after an ampersand") << "a &\x01kq; &\x01#60; &\x01 &#\x01" "1; b&\x01"
                                            << "a &amp;kq; &amp;#60; & &amp;#1; b&" << five;
        QTest::newRow("after a reference") << "&lt\x01kq; &alpha\x01; &#945\x01" "0 &amp\x01 &lt\x01<i>"
                                           << "&lt;kq; &alpha;; &#945;0 &amp &lt<i>" << five;
        QTest::newRow("in a marked section's end") << "a ]]\x01> b ]\x01]>" << "a ]]&gt; b ]]&gt;"
                                                   << "The article leaves out 2 characters that its document type "
                                                      "does not allow: U+0001.";
    }
    void refusedCharacters()
    {
        QFETCH(QString, article);
        QFETCH(QString, kept);
        QFETCH(QString, note);
        QString said = "earlier";
        QCOMPARE(trovArticleForms::withoutRefusedCharacters(article, &said), kept.isEmpty() ? article : kept);
        QCOMPARE(said, note);
    }
};

#include "articleformstest.moc"
KESTROW_TEST(ArticleFormsTest)
