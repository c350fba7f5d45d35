/*
 * Checks the strings that trovFrontMatter builds for the start and end of an article, each
 * compared whole except one searched for its synopsis. The front matter comes in two pieces:
 * frontMatter() opens fm and leaves it open, and keywordGroup() closes it. The cases feed in
 * paragraph text with its trailing blank, as literals, so no document or window is needed.
 */
#include "testrunner.h"
#include "trovauthors/trovfrontmatter.h"

#include <QTest>

// The front matter of the helper's article from the collected paragraphs.
class FrontMatterTest : public QObject
{
    Q_OBJECT

private slots:
    void title()
    {
        QCOMPARE(trovFrontMatter::cleanTitle("A B "), QString("A B "));
        // Escaped tags go even when a line break splits one, and bold goes too, but italics and
        // the trailing blank stay.
        QCOMPARE(trovFrontMatter::cleanTitle("&lt;!DOCTYPE X&gt;&lt;vexa-art aid=\"x\"&gt;&lt;jnlinfo\nname=\"J\"&gt;"
                                             "&lt;fm&gt;&lt;atl&gt;<b>Bold</b> <i>it</i>&lt;/atl&gt; "),
                 QString("Bold <i>it</i> "));
    }

    void article()
    {
        trovFrontMatter::Texts texts;
        texts.title = "A B ";
        texts.synopsis = "<b>Synopsis:</b> ";
        texts.abstract = "<b>Abstract.</b> Text ";
        texts.received = "<re>";
        texts.editedBy = "<edited-by>E</edited-by>";
        // A synopsis that holds only its label counts as empty, so the query asking for one takes
        // its place.
        QCOMPARE(trovFrontMatter::frontMatter(texts, false),
                 QString("<fm><atl>A B </atl><shortatl>A B </shortatl><re><edited-by>E</edited-by><synopsis><p>"
                         "<query>Please provide a synopsis (of not more than two sentences) to appear in the "
                         "<it>Contents</it> listing of the journal.</query></p></synopsis><abs><p>Text</p></abs>"));
        texts.synopsis = "<b>Synopsis</b> Short. ";
        texts.authors = "<aug></aug>";
        // With true the same texts give ch-title and empty short titles; the synopsis, received
        // and edited-by parts are left out although they are still set.
        QCOMPARE(trovFrontMatter::frontMatter(texts, true),
                 QString("<fm><ch-title>A B </ch-title><shortch-title></shortch-title><shortpart-title>"
                         "</shortpart-title><aug></aug><abs><p>Text</p></abs>"));
        QVERIFY(trovFrontMatter::frontMatter(texts, false).contains("<synopsis><p>Short.</p></synopsis>"));
    }

    void keywords_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("group");
        QTest::newRow("none") << "" << "<kwdg><kwd></kwd></kwdg></fm>";
        QTest::newRow("heading and separators")
            << "<b>Keywords:</b> alpha; beta, gamma " << "<kwdg><kwd>alpha</kwd><kwd>beta</kwd><kwd>gamma</kwd></kwdg></fm>";
        QTest::newRow("paragraphs joined") << "alpha beta " << "<kwdg><kwd>alpha beta</kwd></kwdg></fm>";
        // The semicolon that ends a reference does not split: "&#x3b3;:caf&eacute;" parts only at
        // the colon.
        QTest::newRow("character references")
            << "&alpha;-helix; &#946;-sheet, &#x3b3;:caf&eacute; &amp; bar;x "
            << "<kwdg><kwd>&alpha;-helix</kwd><kwd>&#946;-sheet</kwd><kwd>&#x3b3;</kwd><kwd>caf&eacute; &amp; bar</kwd>"
               "<kwd>x</kwd></kwdg></fm>";
        QTest::newRow("word removed inside") << "myKEYWORDSx " << "<kwdg><kwd>myx</kwd></kwdg></fm>";
    }
    void keywords()
    {
        QFETCH(QString, keywords);
        QFETCH(QString, group);
        QCOMPARE(trovFrontMatter::keywordGroup(keywords), group);
    }

    void acknowledgements()
    {
        QCOMPARE(trovFrontMatter::backMatterStart("<b>Acknowledgements.</b> We thank the beamline staff. "),
                 QString("<bm><ack><p>We thank the beamline staff.</p></ack>"));
        // A heading with no text after it gives no ack element, just the opening bm, as empty
        // input does.
        QCOMPARE(trovFrontMatter::backMatterStart("<b>Acknowledgement</b> "), QString("<bm>"));
        QCOMPARE(trovFrontMatter::backMatterStart(""), QString("<bm>"));
    }
};

#include "frontmattertest.moc"
KESTROW_TEST(FrontMatterTest)
