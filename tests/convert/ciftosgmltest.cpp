#include "convert/ciftohtm.h"

#include "dialogs/logform.h"

#include "testrunner.h"

#include <QTest>
#include <QWidget>

// CIF text and character references as article markup.
class CifToSgmlTest : public QObject
{
    Q_OBJECT

private slots:
    void ciftosgml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepParagraphs");
        QTest::addColumn<bool>("entities");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("ok");
        QTest::newRow("escapes, tags admitted") << "<i>a</i> & <b>b</b> < c <script>" << false << true
                                                << "<i>a</i> &amp; <b>b</b> &lt; c &lt;script&gt;" << true;
        QTest::newRow("super- and subscripts")
            << "H~2~O, x^2^" << false << true << "H<inf>2</inf>O, x<sup>2</sup>" << true;
        QTest::newRow("subscripts stay without entities") << "H~2~O \\'e" << false << false << "H~2~O \\'e" << true;
        QTest::newRow("codes as entity names")
            << "Universit\\'e \\a" << false << true << "Universit&eacute; &alpha;" << true;
        QTest::newRow("paragraphs dropped") << "<p>one</p><p>two</p>" << false << true << "one two" << true;
        QTest::newRow("paragraphs kept") << "<p>one</p>" << true << true << "<p>one</p>" << true;
        QTest::newRow("white space simplified") << "  a\n\n  b " << false << true << "a b" << true;
        QTest::newRow("unpaired marker: flag cleared, converted all the same")
            << "x^2" << false << true << "x<sup>2" << false;
    }

    void ciftosgml()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepParagraphs);
        QFETCH(bool, entities);
        QWidget owner;
        cifToHtm layer(&owner);
        QFETCH(bool, ok);
        bool flag = !ok;
        QTEST(layer.ciftosgml(text, &flag, keepParagraphs, entities), "markup");
        QCOMPARE(flag, ok);
    }

    void htmtosgmlEnts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        QTest::newRow("escapes first") << "&#38;&#60;&#62;"
                                       << "&amp;&lt;&gt;";
        QTest::newRow("named characters") << "&#233;t&#233; &#945;"
                                          << "&eacute;t&eacute; &alpha;";
        QTest::newRow("no name stays") << "&#99999; &#12354;"
                                       << "&#99999; &#12354;";
        QTest::newRow("other text unchanged") << "<b>a &amp; b</b>"
                                              << "<b>a &amp; b</b>";
    }

    void htmtosgmlEnts()
    {
        QFETCH(QString, text);
        QTEST(cifToHtm::htmtosgmlEnts(text), "markup");
    }
};

KESTROW_TEST(CifToSgmlTest)
#include "ciftosgmltest.moc"
