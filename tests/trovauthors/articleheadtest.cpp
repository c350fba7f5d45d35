/*
 * Tests the pieces that open an article or a chapter, built from small template files and from
 * values read out of the document. initTestCase writes those files into a temporary folder once,
 * before the other tests, and editedBy, head and chapter read them from there. Codes and coming
 * issues are checked by themselves first; articleHead then combines a journal code, a date and a
 * template into one start of the document. Dates are passed in, so results do not depend on the
 * day of the run.
 */
#include "testrunner.h"
#include "trovauthors/trovarticlehead.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The head of the helper's article: codes from the document's paragraphs,
// the edited-by element, the coming issue and the root element.
class ArticleHeadTest : public QObject
{
    Q_OBJECT

    QTemporaryDir data;

    // A failed QVERIFY returns from this helper alone, but it still marks initTestCase as failed,
    // and Qt Test then skips the test functions.
    void write(const QString &name, const QByteArray &text)
    {
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        // The year, issue and volume here are placeholders that articleHead overwrites; the name
        // is kept.
        write("jnlinfo_c.txt", "  <jnlinfo name=\"J\" yr=\"2000\" issue=\"1\" volume=\"1\">\n");
        // A line counts when the paper code's letters, in either case, are followed by a blank.
        // For ab1234 the first line lacks the blank and the second has other letters, so the third
        // is used, and of its two elements just the first.
        write("editedby.txt", "ab<edited-by>No blank</edited-by>\n"
                              "xy <edited-by>Not this</edited-by>\n"
                              "AB   <edited-by role=\"x\">Name</edited-by> <edited-by>second</edited-by>\n"
                              "a. <edited-by>Dot</edited-by>\n");
        write("itinfo_c.txt", "<!DOCTYPE CH><ch chid=\"\" partid=\"\" volid=\"\">\n");
        write("itinfo_f.txt", "<ch chid=\"\" partid=\"\" volid=\"\">");
    }

    void codes_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("journalCode");
        QTest::newRow("synchrotron") << "Synchrotron studies" << "s";
        // The name holds both "applied" and "synchrotron", and the answer "s" shows that
        // synchrotron is looked up first.
        QTest::newRow("first row wins") << "Applied synchrotron work" << "s";
        QTest::newRow("applied") << "Applied methods" << "j";
        // A tag follows "applied" where a blank is needed, so nothing matches, and the whole name
        // comes back in lower case.
        QTest::newRow("tag before the blank") << "An <i>applied</i> science" << "an <i>applied</i> science";
        QTest::newRow("section") << "Zuna Cryst. Section F" << "f";
        QTest::newRow("section e") << "Zuna Cryst. Section E" << "zuna cryst. section e";
        QTest::newRow("vexaj") << "VexaJ" << "m";
    }
    void codes()
    {
        QFETCH(QString, journal);
        QFETCH(QString, journalCode);
        QCOMPARE(trovArticleHead::journalCode(journal), journalCode);
    }

    void categories()
    {
        QCOMPARE(trovArticleHead::categoryCode("research papers"), QString("fa"));
        QCOMPARE(trovArticleHead::categoryCode("Letters to the Editor"), QString("le"));
        QCOMPARE(trovArticleHead::categoryCode("Beamlines"), QString("bl"));
        QCOMPARE(trovArticleHead::categoryCode("Topical reviews"), QString("topical reviews"));
    }

    // Read as a pattern, "a." would also match the AB line, which comes first, and would return
    // the wrong name. A prefix without a line and a folder that does not exist both give an empty
    // string.
    void editedBy()
    {
        QCOMPARE(trovArticleHead::editedBy(data.path(), "ab1234"), QString("<edited-by role=\"x\">Name</edited-by>"));
        // The prefix is literal text: "a." names no other paper.
        QCOMPARE(trovArticleHead::editedBy(data.path(), "a.0001"), QString("<edited-by>Dot</edited-by>"));
        QCOMPARE(trovArticleHead::editedBy(data.path(), "a+1234"), QString());
        QCOMPARE(trovArticleHead::editedBy(data.path(), "qq1234"), QString());
        QCOMPARE(trovArticleHead::editedBy(data.path() + "/none", "ab1234"), QString());
    }

    void issue_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("volume");
        QTest::newRow("c in March") << "c" << QDate(2021, 3, 15) << 4 << 2021 << 77;
        // The issue number is not simply the next month: "a" gives 6 in September and 2 of the
        // following year in December. The volume moves with the issue's year, 77 for 2021 and 78
        // for 2022.
        QTest::newRow("a in December") << "a" << QDate(2021, 12, 5) << 2 << 2022 << 78;
        QTest::newRow("j in December") << "j" << QDate(2021, 12, 5) << 1 << 2022 << 55;
        QTest::newRow("m in July") << "m" << QDate(2021, 7, 1) << 5 << 2021 << 8;
        QTest::newRow("s in October") << "s" << QDate(2021, 10, 31) << 1 << 2022 << 29;
        QTest::newRow("b in January") << "b" << QDate(2021, 1, 31) << 2 << 2021 << 77;
        QTest::newRow("b in April") << "b" << QDate(2021, 4, 1) << 3 << 2021 << 77;
        QTest::newRow("b in October") << "b" << QDate(2021, 10, 1) << 6 << 2021 << 77;
        QTest::newRow("a in September") << "a" << QDate(2021, 9, 1) << 6 << 2021 << 77;
        QTest::newRow("other code in December") << "" << QDate(2021, 12, 1) << 1 << 2022 << 78;
        // Capital "A" is not the code "a", so it gets the ordinary rule, the month after today:
        // November gives 12.
        QTest::newRow("code compared whole") << "A" << QDate(2021, 11, 1) << 12 << 2021 << 77;
    }
    void issue()
    {
        QFETCH(QString, code);
        QFETCH(QDate, today);
        QFETCH(int, number);
        QFETCH(int, year);
        QFETCH(int, volume);
        const trovArticleHead::Issue issue = trovArticleHead::comingIssue(code, today);
        QCOMPARE(issue.number, number);
        QCOMPARE(issue.year, year);
        QCOMPARE(issue.volume, volume);
    }

    void head()
    {
        trovArticleHead::ArticleValues values;
        values.paperCode = "Xy1234";
        const QString doctype = "<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\">";
        QCOMPARE(trovArticleHead::articleHead(data.path(), values, QDate(2021, 3, 15)),
                 doctype + "<vexa-art pii=\"\" jid=\"\" aid=\"xy1234\" docsubty=\"\" crt=\"Vexa\" access=\"pay\" "
                           "language=\"0\" stylehints=\"numberedsections\"><?show \"^authorcopyrightquerytype\"2>");

        values.journalCode = "c";
        values.journalId = "C";
        values.subjectArea = "x";
        values.categoryText = "Research <b>\"papers\"";
        values.doiText = "10.9999/zz0001\"><x>";
        values.doiSuffix = "zz0001&";
        values.copyrightStatus = 0;
        // Values from the document cannot end a start tag early.
        QCOMPARE(trovArticleHead::articleHead(data.path(), values, QDate(2021, 3, 15)),
                 doctype + "<vexa-art pii=\"zz0001&#38;\" jid=\"c\" aid=\"xy1234\" docsubarea=\"x\" "
                           "docsubty=\"research &#60;b&#62;&#34;papers&#34;\" crt=\"cc2uk\" access=\"oa\" "
                           "language=\"0\" stylehints=\"numberedsections\"><?show \"^authorcopyrightquerytype\"0>"
                           "<jnlinfo doi=\"10.9999/zz0001&#34;&#62;&#60;x&#62;\" name=\"J\" yr=\"2021\" issue=\"4\" "
                           "volume=\"77\">");
        // The code selects the jnlinfo template; this one yields no element, and the rest of the
        // head is still written.
        values.journalCode = "c/";
        QVERIFY(!trovArticleHead::articleHead(data.path(), values, QDate(2021, 3, 15)).contains("jnlinfo"));
    }

    void chapter()
    {
        // The volume is the first two characters, C1, and the part adds the fifth and sixth, b3.
        // The document type line shows that the template was itinfo_c.txt.
        QCOMPARE(trovArticleHead::chapterHead(data.path(), "C12ab3o4"),
                 QString("<!DOCTYPE CH><ch chid=\"C12ab3o4\" partid=\"C1partb3\" volid=\"C1\">"));
        // Z takes its head from itinfo_f.txt, which has no document type line. The identifier is
        // too short for a part number, so the part ends after "part".
        QCOMPARE(trovArticleHead::chapterHead(data.path(), "Z9"),
                 QString("<ch chid=\"Z9\" partid=\"Z9part\" volid=\"Z9\">"));
        QCOMPARE(trovArticleHead::chapterHead(data.path(), "a1"), QString());
    }
};

#include "articleheadtest.moc"
KESTROW_TEST(ArticleHeadTest)
