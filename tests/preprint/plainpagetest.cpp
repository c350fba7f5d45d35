/*
 * Checks the plain HTML page that getZunaCPreprintAsString() builds from a CIF text in one of the
 * modes C+, C and E. A PageFixture binds the layer to a document and fills its block list; a test
 * may then change the layer's font, figure list or block list before asking for the page. The
 * checks look for pieces of HTML that must or must not be in the returned string.
 */
#include "dialogs/logform.h"
#include "preprint/cifpreprints.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>
#include <QWidget>
#include <QtTest>

namespace
{

// The preprint layer bound to a document of CIF text, with the block list filled.
struct PageFixture {
    // The order matters: the text is set and the document bound before getDatablocks() is asked
    // for the blocks, as it takes no argument and works from what the layer has been given.
    explicit PageFixture(const QString &text)
    {
        layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        document.setPlainText(text);
        layer.setTextEdit(&document);
        layer.datablocks = layer.getDatablocks();
    }

    QString log() const { return layer.messageLog->logText(); }

    // Members are destroyed in reverse order, so the layer goes first, while the document and the
    // widget it points to still exist. Keep it declared last.
    QWidget owner;
    QTextDocument document;
    cifPreprints layer{&owner};
};

// Gives one item for each section whose presence depends on the mode, and two unknown values (?)
// that must leave no trace. The semicolons of the multi-line value have to stand at the start of a
// line, as CIF requires.
const char paper[] = "data_global\n"
                     "_publ_section_title 'A title'\n"
                     "_publ_section_title_footnote 'A note'\n"
                     "_publ_section_abstract 'The abstract.'\n"
                     "_publ_section_comment 'The comment.'\n"
                     "_publ_section_related_literature 'Related.'\n"
                     "_publ_section_acknowledgements ?\n"
                     "_vrf_PLAT001_global\n;\nPROBLEM: p\nRESPONSE: r\n;\n"
                     "_vrf_PLAT002_global ?\n";

} // namespace

class PlainPageTest : public QObject
{
    Q_OBJECT
private slots:
    void frontMatter_data();
    void frontMatter();
    void fontInStyleRules();
    void figuresKeepTheirNumbers();
    void realStructure();
};

void PlainPageTest::frontMatter_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Expected in each of the modes. The dagger behind the title comes from the title footnote,
    // whose text follows the same sign among the addresses.
    const QStringList always{"<title>html exported by Kestrow</title>",
                             "<p class=title>A title &#8224;</p>",
                             " <br>Correspondence e-mail: ",
                             "<p class=addresses>&#8224; ",
                             "The abstract.",
                             "<p class=heading>References</p>",
                             "</body></html>"};
    // C+ is the mode that prints the _vrf_ replies, and just the one with a value: PLAT002 is
    // unknown and left out. E prints the related literature where the other two print the comment.
    QTest::newRow("C+") << "C+"
                        << always + QStringList{"<p><b>_vrf_PLAT001_global</b></p><p>", "</p><p>RESPONSE:",
                                                "The comment.", "<p class=heading>Figures</p>"}
                        << QStringList{"_vrf_PLAT002_global", "Related literature"};
    QTest::newRow("C") << "C" << always + QStringList{"The comment.", "<p class=heading>Experimental</p><p>"}
                       << QStringList{"_vrf_", "Related literature"};
    QTest::newRow("E") << "E"
                       << always + QStringList{"<p class=heading>Related literature</p><p>",
                                               "</p><p class=heading>Experimental</p>"}
                       << QStringList{"The comment.", "<p class=heading>Figures</p>", "_vrf_"};
}

void PlainPageTest::frontMatter()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    PageFixture f(QString::fromLatin1(paper));
    const QString page = f.layer.getZunaCPreprintAsString(mode, QString());
    for (const QString &text : present)
        QVERIFY2(page.contains(text), qPrintable(text));
    for (const QString &text : absent)
        QVERIFY2(!page.contains(text), qPrintable(text));
    // The paper has no e-mail address, for one, yet the text for an absent item must not appear on
    // the page.
    QVERIFY(!page.contains("NOT FOUND"));
}

void PlainPageTest::fontInStyleRules()
{
    PageFixture f(QString::fromLatin1(paper));
    QVERIFY(f.layer.getZunaCPreprintAsString("C", QString())
                .contains("P { FONT-FAMILY: Times New Roman, Times, Serif; FONT-SIZE: 10pt }\n"));
    f.layer.previewFontFamily = "Serifa";
    // The same layer is asked again, so the font must be read at each call. The chosen family goes
    // in front of the default list in the P, TD and CIF rules, which leaves the defaults as
    // fallbacks; the title rule keeps its own fonts.
    const QString page = f.layer.getZunaCPreprintAsString("C", QString());
    QVERIFY(page.contains("P { FONT-FAMILY: Serifa, Times New Roman, Times, Serif; FONT-SIZE: 10pt }\n"));
    QVERIFY(page.contains("TD {FONT-FAMILY: Serifa, Times New Roman, Times, Serif; FONT-SIZE: 10pt}\n"));
    QVERIFY(page.contains("CIF {FONT-FAMILY: Serifa, Times New Roman, Times, Serif; FONT-SIZE: 10pt; }\n"));
    QVERIFY(page.contains("P.title { FONT-FAMILY: Sans, Arial, Helvetica; FONT-SIZE: 14pt; FONT-WEIGHT:600 }"));
}

void PlainPageTest::figuresKeepTheirNumbers()
{
    PageFixture f(QString::fromLatin1(paper));
    CifGraphic first;
    CifGraphic second;
    second.caption = "The second figure.";
    CifHtmImageFrame image;
    image.file = "/tmp/fig\"2.png";
    second.frames.append(image);
    // The number comes from the place in the list. The first figure has neither caption nor image
    // and is not printed, but the second is still Figure 2, so references to it in the text stay
    // right.
    f.layer.figureList = {first, second};
    const QString page = f.layer.getZunaCPreprintAsString("C", QString());
    QVERIFY(!page.contains("<b>Figure 1</b>"));
    QVERIFY(page.contains("<p><img src=\"/tmp/fig&quot;2.png\" /></p><p><b>Figure 2</b></p><p>"));
}

void PlainPageTest::realStructure()
{
    // The macro also declares dir, which the next line uses.
    KESTROW_REQUIRE_SHARED_FIXTURES(dir, "cif");
    QFile file(dir + "/1000000.cif");
    QVERIFY(file.open(QIODevice::ReadOnly));
    PageFixture f(QString::fromUtf8(file.readAll()));
    const int blocks = f.layer.datablocks.size();
    // Shortening the list makes it differ from what getDatablocks() would give. If the page
    // refilled the list and left it so, the size at the end would be blocks and not blocks - 1.
    // The file must hold at least one block, since removeLast() may not be called on an empty
    // list.
    f.layer.datablocks.removeLast();
    const QString page = f.layer.getZunaCPreprintAsString("C+", "fullformat");
    // The page numbers its tables and gives the caller its block list back.
    QVERIFY(page.contains("<span class=\"tablenum\"><b>Table 1</b></span><br>"));
    // This is the place holder for a table number; none may be left once the numbers are filled
    // in.
    QVERIFY(!page.contains("<!-- tnum -->"));
    QVERIFY(page.contains("<i>Crystal data</i>"));
    QVERIFY(page.contains("<table cellpadding=5>"));
    QCOMPARE(f.layer.datablocks.size(), blocks - 1);
}

KESTROW_TEST(PlainPageTest)
#include "plainpagetest.moc"
