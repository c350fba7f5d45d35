#include "filetext.h"
#include "httpstub.h"
#include "refs/refsettings.h"
#include "testrunner.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovhtmldoc.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {


const char vexaidPath[] = "/kestrow/application/services/pelm/verifyvexaid.php?pelm=1234&pelmn=Berg";
const char orcidPath[] = "/kestrow/application/services/pelm/verifyorcid.php?orcid=0000-0002-1825-0097&snm=Berg";

} // namespace

// The converter's steps that wait on services: the reference list checked
// and formatted online, and the author identifiers confirmed online, both
// against a local stub.
class OnlineCheckTest : public QObject
{
    Q_OBJECT

private slots:
    // The paper's list goes to the reference service; its corrected entry,
    // with the DOI it found, becomes the article's bibliography on disk.
    void referencesCheckedOnline()
    {
        httpStub service(200, "1\nSmith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351. "
                              "#CDOI10.1000/abc#PMID123#A title\n");
        refSettings::setServicehost(service.host());
        refSettings::setTimeout(testwaits::guardMs);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        doc.setFilename(folder.filePath("ab1234.docx"));
        doc.sgmlText = "<art><styled-content type=\"css\" style=\"color:red\">Text</styled-content>"
                       "<bibl><bb id=\"bb1\">old</bb></bibl></art>";
        doc.parseReferences({"<styled-content type=\"css\" style=\"color:red\">Smith</styled-content>, J. K. "
                             "(2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345&#8211;350."});
        QSignalSpy finished(&doc, &trovHtmlDoc::referenceCheckFinished);
        doc.fullReferenceParse(QString());
        QTRY_COMPARE(finished.count(), 1);

        const QStringList searches = service.paths.filter("/refsearch.php?");
        QCOMPARE(searches.size(), 1);
        // The publisher's own journal is looked up by its section code.
        QVERIFY2(searches.first().contains("refsearch.php?journal=c&volume=61&year=9999&page=345&authors=Smith"),
                 qPrintable(searches.first()));
        // The colour marks are gone from the article and the list sent.
        QCOMPARE(doc.referenceList.first().left(6), QString("Smith,"));
        const QString article = fileText(folder.filePath("ab1234.sgml"));
        QVERIFY2(article.startsWith("<art>Text<bibl><bb"), qPrintable(article));
        QVERIFY2(article.contains("345&ndash;351.<?[DOI: 10.1000/abc]>"), qPrintable(article));
        QVERIFY2(article.endsWith("</bb></bibl></art>") && !article.contains(">old<"), qPrintable(article));
        QCOMPARE(doc.sgmlText, article);
    }

    // The helper takes a candidate of the reference service only where the
    // authors are found by name and the year agrees: a year that differs
    // is a note, however well the authors match at their places.
    void helperReferenceRules_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("taken");
        const QByteArray tags = " #CDOI10.1000/abc#PMID123#A title\n";
        QTest::newRow("same authors and year")
            << "Smith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350."
            << "1\nSmith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351." + tags << true;
        QTest::newRow("year different")
            << "Smith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350."
            << "1\nSmith, J. K. (2006). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351." + tags << false;
        QTest::newRow("authors found in another order")
            << "Smith, J. K. & Brown, L. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350."
            << "1\nBrown, L. & Smith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351." + tags << true;
    }
    void helperReferenceRules()
    {
        QFETCH(QString, reference);
        QFETCH(QByteArray, answer);
        QFETCH(bool, taken);
        httpStub service(200, answer);
        refSettings::setServicehost(service.host());
        refSettings::setTimeout(testwaits::guardMs);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        doc.setFilename(folder.filePath("ab1234.docx"));
        doc.sgmlText = "<art><bibl><bb id=\"bb1\">old</bb></bibl></art>";
        doc.parseReferences({reference});
        QSignalSpy finished(&doc, &trovHtmlDoc::referenceCheckFinished);
        doc.fullReferenceParse(QString());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(service.paths.filter("/refsearch.php?").size(), 1);
        const QString article = fileText(folder.filePath("ab1234.sgml"));
        QVERIFY2(article.contains("10.1000/abc") == taken, qPrintable(article));
    }

    // Only an answer that names the whole identifier confirms it; an
    // identifier still waiting for its answer is not kept.
    void identifiersConfirmedOnline_data()
    {
        QTest::addColumn<QByteArray>("vexaidAnswer");
        QTest::addColumn<QByteArray>("orcidAnswer");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("kept");
        QTest::newRow("confirmed") << QByteArray("<p>Vexa1234OK</p>") << QByteArray("0000-0002-1825-0097OK") << true
                                   << "<au vexaid=\"1234\" orcid=\"0000-0002-1825-0097\">";
        QTest::newRow("prefix of the identifier")
            << QByteArray("Vexa123OK") << QByteArray("0000-0002-1825-009OK") << true << "<au>";
        QTest::newRow("refused") << QByteArray("INVALID") << QByteArray("") << true << "<au>";
        QTest::newRow("no answer yet") << QByteArray() << QByteArray() << false << "<au>";
    }

    void identifiersConfirmedOnline()
    {
        QFETCH(QByteArray, vexaidAnswer);
        QFETCH(QByteArray, orcidAnswer);
        QFETCH(bool, answered);
        QFETCH(QString, kept);
        httpStub service(404, QByteArray());
        if (answered) {
            service.answer(vexaidPath, 200, vexaidAnswer);
            service.answer(orcidPath, 200, orcidAnswer);
        } else {
            service.hold(vexaidPath);
            service.hold(orcidPath);
        }
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::identifierCheckHost), service.host());
        trovHtmlDoc doc;
        doc.sgmlText = doc.setAuthors("<author><surname>Berg</surname><vexaid>1234</vexaid>"
                                      "<orcid>0000-0002-1825-0097</orcid></author>",
                                      QString());
        QVERIFY(doc.sgmlText.startsWith("<aug><au vexaid=\"1234\" orcid=\"0000-0002-1825-0097\">"));
        QTRY_COMPARE(service.paths.size(), 2);
        if (answered) {
            QTRY_COMPARE(doc.verifiedVexaids.size() + doc.verifiedOrcids.size(), 2);
        } else {
            QTest::qWait(50);
            QVERIFY(doc.verifiedVexaids.isEmpty() && doc.verifiedOrcids.isEmpty());
        }
        const QString article = doc.postProcessSgml();
        QVERIFY2(article.startsWith("<aug>" + kept + "<fnm"), qPrintable(article));
    }
};

#include "onlinechecktest.moc"
KESTROW_TEST(OnlineCheckTest)
