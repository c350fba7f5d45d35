#include "answeringprompter.h"
#include "filetext.h"
#include "helperfixture.h"
#include "httpstub.h"
#include "refs/refsettings.h"
#include "refs/trovrefs.h"
#include "testjob.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovhtmldoc.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {


const char vexaidPath[] = "/kestrow/application/services/pelm/verifyvexaid.php?pelm=1234&pelmn=Berg";
const char orcidPath[] = "/kestrow/application/services/pelm/verifyorcid.php?orcid=0000-0002-1825-0097&snm=Berg";

// The converter's reference step for one reference, the service stub giving
// the answer; the article it wrote and the service's reference searches.
void checkOneReference(const QString &reference, const QByteArray &answer, bool titles, QString *article,
                       int *searches)
{
    httpStub service(200, answer);
    refSettings::setServicehost(service.host());
    refSettings::setTimeout(testwaits::guardMs);
    QTemporaryDir folder;
    trovHtmlDoc doc;
    doc.setFilename(folder.filePath("ab1234.docx"));
    doc.fileItMode = titles ? 1 : 0;
    doc.sgmlText = "<art><bibl><bb id=\"bb1\">old</bb></bibl></art>";
    doc.parseReferences({reference});
    QSignalSpy finished(&doc, &trovHtmlDoc::referenceCheckFinished);
    doc.fullReferenceParse(QString());
    QTRY_COMPARE(finished.count(), 1);
    *searches = service.paths.filter("/refsearch.php?").size();
    *article = fileText(folder.filePath("ab1234.sgml"));
}


// The document's reference paragraphs made into the article in folder, then
// "Check references", the service stub giving the answer to every search
// (none: no service reached).
void checkDocumentReferences(trovHtmlDoc *doc, const QTemporaryDir &folder, const QStringList &paragraphs,
                             const QByteArray &answer)
{
    httpStub service(200, answer);
    refSettings::setServicehost(service.host());
    if (answer.isEmpty())
        service.close();
    refSettings::setTimeout(testwaits::guardMs);
    doc->setFilename(folder.filePath("ab1234.docx"));
    doc->addElement("<p class=Vexatitle>A title</p><p>Body.</p><p class=Vexareferences>" +
                        paragraphs.join("</p><p class=Vexareferences>") + "</p>",
                    "html");
    QFile saved(folder.filePath("ab1234.sgml"));
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.write(doc->getSgml(nullptr).toUtf8());
    saved.close();
    QSignalSpy finished(doc, &trovHtmlDoc::referenceCheckFinished);
    doc->fullReferenceParse(QString());
    QTRY_COMPARE(finished.count(), 1);
}

// The text of each reference item of an article as its parser reads it:
// onsgmls's data lines of every "bb" element, character numbers and the
// replacement texts of entity names (through the article's name table)
// read back as characters. *errors gets what onsgmls said.
QStringList referencesAsParsed(const QString &path, QString *errors)
{
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, "onsgmls", {"-c", QCoreApplication::applicationDirPath() + "/sgml/catalog", path});
    *errors = status.note.isEmpty() ? QString::fromLocal8Bit(parser.readAllStandardError()) : "onsgmls " + status.note;
    const auto characters = [](const QString &data) {
        QString text;
        for (int i = 0; i < data.size(); ++i) {
            if (data.at(i) != QLatin1Char('\\') || i + 1 == data.size()) {
                text += data.at(i);
            } else if (data.at(i + 1) == QLatin1Char('#')) {
                const int end = data.indexOf(QLatin1Char(';'), i);
                const uint code = data.mid(i + 2, end - i - 2).toUInt();
                text += QString::fromUcs4(&code, 1);
                i = end;
            } else if (data.at(i + 1) == QLatin1Char('|')) {
                // An entity's replacement text "[name]".
                const int end = data.indexOf(QStringLiteral("\\|"), i + 2);
                const QString name = data.mid(i + 3, end - i - 4);
                const QString reference = Application::sgmlToUnicode("&" + name + ";");
                const uint code = reference.mid(2, reference.size() - 3).toUInt();
                text += QString::fromUcs4(&code, 1);
                i = end + 1;
            } else {
                text += data.at(i + 1) == QLatin1Char('n') ? QChar('\n') : data.at(i + 1);
                ++i;
            }
        }
        return text;
    };
    QStringList items;
    bool inItem = false;
    for (const QString &line : QString::fromUtf8(parser.readAllStandardOutput()).split('\n')) {
        if (line == "(BB") {
            items.append(QString());
            inItem = true;
        } else if (line == ")BB") {
            inItem = false;
        } else if (inItem && line.startsWith('-')) {
            items.last() += characters(line.mid(1));
        }
    }
    return items;
}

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
        QString article;
        int searches = 0;
        checkOneReference(reference, answer, false, &article, &searches);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(searches, 1);
        QVERIFY2(article.contains("10.1000/abc") == taken, qPrintable(article));
    }

    // A reference the service matched, as the helper's article holds it:
    // the title after each year and none without one, only paper codes of
    // two letters and four digits, and the author's own text noted wherever
    // titles are asked for (and from an online index where the match was
    // not exact), its markup as characters and its brackets as parentheses.
    void helperReferenceUpdate_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QString>("item");
        const QString typed = "Smith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350.";
        const QString typedTitle = "Smith, J. K. (2005). A title. <i>Zuna Cryst. C</i>, <b>61</b>, 345-350.";
        const QByteArray found = "1\nSmith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351. ";
        const QByteArray online = "#CDOI10.1000/abc#PMID123#A title\n";
        const QString corrected = "<bb id=\"bb1\">Smith, J. K. (2005). <it>Zuna Cryst.</it> C<b>61</b>, 345&ndash;351.";
        const QString titled =
            "<bb id=\"bb1\">Smith, J. K. (2005). <article-title>A title </article-title><it>Zuna Cryst.</it> C<b>61</b>, "
            "345&ndash;351.";
        const QString tags = "<?[DOI: 10.1000/abc]><?[PMID123]>";
        const QString noted = "<?[ORIG: Smith, J. K. (2005). Zuna Cryst. C, 61, 345-350.]>";

        QTest::newRow("paper code of one letter and five digits")
            << typed << QByteArray(found + "#ATL:A title[CNOR:A12345]#\n") << false << corrected + "<?[OK]></bb>";
        QTest::newRow("title after every year")
            << typed
            << QByteArray("1\nSmith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351 (2006). " + online)
            << true
            << "<bb id=\"bb1\">Smith, J. K. (2005). <article-title>A title </article-title><it>Zuna Cryst.</it> "
               "C<b>61</b>, 345&ndash;351 (2006). <article-title>A title</article-title>" +
                   tags + noted + "</bb>";
        QTest::newRow("no title without a year")
            << "Smith, J. K. (1899). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350."
            << QByteArray("1\nSmith, J. K. (1899). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351. " + online) << true
            << "<bb id=\"bb1\">Smith, J. K. (1899). <it>Zuna Cryst.</it> C<b>61</b>, 345&ndash;351." + tags +
                   "<?[ORIG: Smith, J. K. (1899). Zuna Cryst. C, 61, 345-350.]></bb>";
        QTest::newRow("online index, titles asked, title typed")
            << typedTitle << QByteArray(found + online) << true
            << titled + tags + "<?[ORIG: Smith, J. K. (2005). A title. Zuna Cryst. C, 61, 345-350.]></bb>";
        QTest::newRow("online index, initials completed")
            << typed << QByteArray("1\nSmith, J. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351. " + online)
            << false << corrected + tags + noted + "</bb>";
        QTest::newRow("journal index, initials completed, no titles")
            << "Smith, J. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350." << QByteArray(found + "#ATL:A title#\n")
            << false << corrected + "<?[OK]></bb>";
        QTest::newRow("journal index, titles asked, title typed")
            << typedTitle << QByteArray(found + "#ATL:A title#\n") << true
            << titled + "<?[OK]><?[ORIG: Smith, J. K. (2005). A title. Zuna Cryst. C, 61, 345-350.]></bb>";
        QTest::newRow("ampersand of the service's line")
            << "Brown, L. &amp; Jones, K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350."
            << QByteArray("1\nBrown, L. & Jones, K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351. #ATL:A title#\n")
            << false << "<bb id=\"bb1\">Brown, L. &amp; Jones, K. (2005). <it>Zuna Cryst.</it> C<b>61</b>, 345&ndash;351.<?[OK]></bb>";
        QTest::newRow("ampersand of the service's line, online index")
            << "Brown, L. K. &amp; Jones, K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350."
            << QByteArray("1\nBrown, L. & Jones, K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351. " + online)
            << false
            << "<bb id=\"bb1\">Brown, L. K. &amp; Jones, K. (2005). <it>Zuna Cryst.</it> C<b>61</b>, 345&ndash;351." + tags +
                   "<?[ORIG: Brown, L. K. &amp; Jones, K. (2005). Zuna Cryst. C, 61, 345-350.]></bb>";
        QTest::newRow("ampersand of the service's line without a title")
            << "Brown, L. &amp; Jones, K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345-350."
            << QByteArray("1\nBrown, L. & Jones, K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351.\n")
            << false << "<bb id=\"bb1\">Brown, L. &amp; Jones, K. (2005). <it>Zuna Cryst.</it> C<b>61</b>, 345&ndash;351.</bb>";
        QTest::newRow("author's markup and brackets")
            << typed + " [In Zunish, CO<sub>2</sub> a &lt; b.]" << QByteArray(found + online) << true
            << titled + tags +
                   "<?[ORIG: Smith, J. K. (2005). Zuna Cryst. C, 61, 345-350. (In Zunish, "
                   "CO&lt;sub&gt;2&lt;/sub&gt; a &lt; b.)]></bb>";
    }
    void helperReferenceUpdate()
    {
        QFETCH(QString, reference);
        QFETCH(QByteArray, answer);
        QFETCH(bool, titles);
        QFETCH(QString, item);
        QString article;
        int searches = 0;
        checkOneReference(reference, answer, titles, &article, &searches);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(article, "<art><bibl>" + item + "</bibl></art>");
    }

    // The paper's references as the word processor writes them, with named
    // references, through a check that found nothing, one that corrected
    // the first, and one that reached no service: each reference keeps its
    // characters, every name written once, and with no service answering
    // the article keeps the references it had.
    void referencesStayWholeThroughTheCheck_data()
    {
        QTest::addColumn<QByteArray>("answer"); // of the stub to every search; empty: no service
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing found") << QByteArray("0\n")
                                       << QStringList{"<it>Zuna Cryst.</it> C<b>61</b>, 345&ndash;350.</bb>",
                                                      "M&uuml;ller, L. &amp; Jones, K. (2001)", "100&ndash;110.</bb>"}
                                       << "checked online";
        QTest::newRow("the first corrected")
            << QByteArray("1\nSmith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345--351. #CDOI10.1000/abc#PMID123#A title\n")
            << QStringList{"345&ndash;351.<?[DOI: 10.1000/abc]>", "100&ndash;110.</bb>"} << "checked online";
        QTest::newRow("no service") << QByteArray() << QStringList{} << "could not be reached";
    }
    void referencesStayWholeThroughTheCheck()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, parts);
        QFETCH(QString, said);
        httpStub service(200, answer);
        refSettings::setServicehost(service.host());
        if (answer.isEmpty())
            service.close();
        refSettings::setTimeout(testwaits::guardMs);
        QTemporaryDir folder;
        trovHtmlDoc doc;
        doc.setFilename(folder.filePath("ab1234.docx"));
        const QString before = "<art><bibl><bb id=\"bb1\">Smith, J. K. (2005). <it>Zuna Cryst. C</it>, <b>61</b>, "
                               "345&ndash;350.</bb><bb id=\"bb2\">M&uuml;ller, L. &amp; Jones, K. (2001). <it>J. Ostrel "
                               "Cryst.</it> <b>34</b>, 100&ndash;110.</bb></bibl></art>";
        doc.sgmlText = before;
        doc.parseReferences({"Smith, J. K. (2005). <i>Zuna Cryst. C</i>, <b>61</b>, 345&ndash;350.",
                             "M&uuml;ller, L. &amp; Jones, K. (2001). <i>J. Ostrel Cryst.</i> <b>34</b>, 100&ndash;110."});
        QSignalSpy finished(&doc, &trovHtmlDoc::referenceCheckFinished);
        doc.fullReferenceParse(QString());
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY2(doc.referenceCheckNote.contains(said), qPrintable(doc.referenceCheckNote));
        // A later post-processing writes what the check left.
        const QString article = fileText(folder.filePath("ab1234.sgml"));
        QCOMPARE(doc.postProcessSgml(), article);
        if (parts.isEmpty()) {
            QCOMPARE(article, before);
            return;
        }
        for (const QString &part : parts)
            QVERIFY2(article.contains(part), qPrintable(part + "\n" + article));
        QCOMPARE(article.count("ndash;"), article.count("&ndash;"));
        QVERIFY2(!article.contains("&amp;ndash;"), qPrintable(article));
    }

    // References typed with markup characters, numeric references and
    // characters beyond the basic plane, through the check as the window
    // runs it with no service reached: the article stays valid and its
    // parser reads each reference as the author typed it, every character
    // whole.
    void typedReferencesStayText_data()
    {
        QTest::addColumn<QString>("html"); // the reference paragraph's text in the document
        QTest::addColumn<QString>("typed");
        const char32_t open = 65596, close = 65598, face = 128512;
        QTest::newRow("script") << "KQr2 &lt;script&gt;alert(1)&lt;/script&gt;" << "KQr2 <script>alert(1)</script>";
        QTest::newRow("less than") << "KQr3 a&lt;b" << "KQr3 a<b";
        QTest::newRow("escaped names") << "KQr4 &amp;lt;y&amp;gt;" << "KQr4 &lt;y&gt;";
        QTest::newRow("numeric references") << "KQr5 &#60;z&#62;" << "KQr5 <z>";
        QTest::newRow("beyond the basic plane, and without a code of CIF text")
            << "KQr6 &#65596;b&#65598;bold&#65596;/b&#65598; &#128512; " + QString::fromUcs4(&face, 1) +
                   QString::fromUtf8(" \u5F20\u4F1F")
            << "KQr6 " + QString::fromUcs4(&open, 1) + "b" + QString::fromUcs4(&close, 1) + "bold" +
                   QString::fromUcs4(&open, 1) + "/b" + QString::fromUcs4(&close, 1) + " " +
                   QString::fromUcs4(&face, 1) + " " + QString::fromUcs4(&face, 1) + QString::fromUtf8(" \u5F20\u4F1F");
    }
    void typedReferencesStayText()
    {
        QFETCH(QString, html);
        QFETCH(QString, typed);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        checkDocumentReferences(&doc, folder, {html}, QByteArray());
        if (QTest::currentTestFailed())
            return;
        QString errors;
        const QStringList checked = referencesAsParsed(folder.filePath("ab1234.sgml"), &errors);
        QCOMPARE(errors, QString());
        QCOMPARE(checked.size(), 1);
        QVERIFY2(checked.first().startsWith(typed), qPrintable(checked.first()));
    }

    // References that end in addresses through "Check references" with no
    // service that checks them: formatted offline (none of them is one the
    // service looks up), kept as they were (the service could not be
    // reached), or formatted after the service found nothing. The article's
    // parser reads every address as written and the journal's section letter
    // once, and the log lists the references as the article holds them.
    void addressesKeptByTheCheck_data()
    {
        QTest::addColumn<QStringList>("html"); // the reference paragraphs of the document
        QTest::addColumn<QByteArray>("answer"); // of the stub to every search; empty: no service
        QTest::addColumn<QStringList>("written"); // what the article's references read
        QTest::addColumn<QString>("said");
        const QStringList offline{
            "Lee, A. (2018). A Book of Crystals. Oxford: Clarendon Press. doi:10.9999/book.2018.1.",
            "Berg, K. (2019). Diffraction Software. https://example.org/apex3?x=1&amp;y=2.",
            "Webb, R. (2021). Structure Search. https://www.example.org/structures/Search?Id=1234567&amp;Database=Published.",
            "Ode, K. (2019). Deposition Guide. www.example.org/cif/deposit_guide-v2%20final.html; also 10.5555/guide.2019.7.",
            "Kowalczyk, M. (2015). Data. Contact: m.kowalczyk@greenhaven.example.ac.uk.",
            "Lab, X. (2020). X-Ray Scans. https://data.example.org/X-Ray-scans,v2.html."};
        const QStringList addresses{"doi:10.9999/book.2018.1",
                                    "https://example.org/apex3?x=1&y=2",
                                    "https://www.example.org/structures/Search?Id=1234567&Database=Published",
                                    "www.example.org/cif/deposit_guide-v2%20final.html",
                                    "10.5555/guide.2019.7",
                                    "m.kowalczyk@greenhaven.example.ac.uk",
                                    "https://data.example.org/X-Ray-scans,v2.html"};
        const QStringList journals{"Park, C. (2020). Zuna Cryst. E76, 100-105. https://doi.org/10.5555/zce.2020.0012",
                                   "Nash, P. (2014). Zuna Cryst. A70, 20-30. https://doi.org/10.5555/zca.2014.0020#sec2."};
        const QStringList journalParts{"Zuna Cryst. E76, 100", "https://doi.org/10.5555/zce.2020.0012",
                                       "https://doi.org/10.5555/zca.2014.0020#sec2"};
        QTest::newRow("formatted offline") << offline << QByteArray("0\n") << addresses << "formatted offline";
        QTest::newRow("no service") << offline + journals << QByteArray() << addresses + journalParts
                                    << "could not be reached";
        QTest::newRow("the service found nothing")
            << journals << QByteArray("0\n") << journalParts << "checked online";
    }
    void addressesKeptByTheCheck()
    {
        QFETCH(QStringList, html);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, written);
        QFETCH(QString, said);
        if (QStandardPaths::findExecutable("onsgmls").isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        QTemporaryDir folder;
        trovHtmlDoc doc;
        checkDocumentReferences(&doc, folder, html, answer);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(doc.referenceCheckNote.contains(said), qPrintable(doc.referenceCheckNote));

        QString errors;
        const QStringList items = referencesAsParsed(folder.filePath("ab1234.sgml"), &errors);
        QCOMPARE(errors, QString());
        QCOMPARE(items.size(), html.size());
        const QString article = items.join('\n');
        for (const QString &part : written)
            QVERIFY2(article.contains(part), qPrintable(part + "\n" + article));
        QVERIFY2(!article.contains("Cryst. E E") && !article.contains("EE76"), qPrintable(article));

        QTextDocument log;
        log.setHtml(doc.refChecker->logText);
        const QString shown = log.toPlainText();
        const int listed = shown.lastIndexOf("The following will be included in the SGML:");
        QVERIFY2(listed != -1, qPrintable(shown));
        for (const QString &item : items)
            QVERIFY2(shown.indexOf(item, listed) != -1, qPrintable(item + "\n" + shown.mid(listed)));
    }

    // Only an answer that names the whole identifier confirms it, and only
    // one that answered and did not confirm it takes it out of the article;
    // one whose check is still out, or reached no service, stays unchecked.
    // Each taken out or kept unchecked is named.
    void identifiersConfirmedOnline_data()
    {
        QTest::addColumn<QByteArray>("vexaidAnswer");
        QTest::addColumn<QByteArray>("orcidAnswer");
        QTest::addColumn<QString>("service"); // "answers", "holds" (no answer yet) or "closed"
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("said"); // of both identifiers
        QTest::newRow("confirmed") << QByteArray("<p>Vexa1234OK</p>") << QByteArray("0000-0002-1825-0097OK")
                                   << "answers" << "<au vexaid=\"1234\" orcid=\"0000-0002-1825-0097\">" << QString();
        QTest::newRow("prefix of the identifier") << QByteArray("Vexa123OK") << QByteArray("0000-0002-1825-009OK")
                                                  << "answers" << "<au>" << "not confirmed";
        QTest::newRow("refused") << QByteArray("INVALID") << QByteArray("") << "answers" << "<au>" << "not confirmed";
        QTest::newRow("no answer yet") << QByteArray() << QByteArray() << "holds"
                                       << "<au vexaid=\"1234\" orcid=\"0000-0002-1825-0097\">" << "not answered yet";
        QTest::newRow("service not reached") << QByteArray() << QByteArray() << "closed"
                                             << "<au vexaid=\"1234\" orcid=\"0000-0002-1825-0097\">"
                                             << "could not be reached";
        QTest::newRow("service's error status") << QByteArray() << QByteArray() << "fails"
                                                << "<au vexaid=\"1234\" orcid=\"0000-0002-1825-0097\">"
                                                << "could not be reached";
    }

    void identifiersConfirmedOnline()
    {
        QFETCH(QByteArray, vexaidAnswer);
        QFETCH(QByteArray, orcidAnswer);
        QFETCH(QString, service);
        QFETCH(QString, kept);
        QFETCH(QString, said);
        httpStub stub(404, QByteArray());
        if (service == "answers") {
            stub.answer(vexaidPath, 200, vexaidAnswer);
            stub.answer(orcidPath, 200, orcidAnswer);
        } else if (service == "holds") {
            stub.hold(vexaidPath);
            stub.hold(orcidPath);
        }
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::identifierCheckHost), stub.host());
        if (service == "closed")
            stub.close();
        trovHtmlDoc doc;
        doc.sgmlText = doc.setAuthors("<author><surname>Berg</surname><vexaid>1234</vexaid>"
                                      "<orcid>0000-0002-1825-0097</orcid></author>",
                                      QString());
        QVERIFY(doc.sgmlText.startsWith("<aug><au vexaid=\"1234\" orcid=\"0000-0002-1825-0097\">"));
        const auto checked = [&doc]() {
            QList<trovHtmlDoc::CheckState> states = doc.vexaidChecks.values() + doc.orcidChecks.values();
            return states.size() == 2 && !states.contains(trovHtmlDoc::CheckState::Waiting);
        };
        if (service == "holds")
            QTRY_COMPARE(stub.paths.size(), 2);
        else
            QTRY_VERIFY(checked());
        const QString article = doc.postProcessSgml();
        QVERIFY2(article.startsWith("<aug>" + kept + "<fnm"), qPrintable(article));
        QCOMPARE(doc.identifierNotes.size(), said.isEmpty() ? 0 : 2);
        for (const QString &note : doc.identifierNotes)
            QVERIFY2(note.contains(said) && (note.contains("1234") || note.contains("0000-0002-1825-0097")),
                     qPrintable(note));
    }

    void postProcessSaysWhatBecameOfIdentifiers_data()
    {
        QTest::addColumn<QString>("orcid");
        QTest::addColumn<QString>("named"); // as the notes box names it
        QTest::addColumn<QString>("kept");  // how the article's attribute begins
        QTest::newRow("ORCID iD") << "0000-0002-1825-0097" << "0000-0002-1825-0097" << "0000-0002-1825-0097\"";
        // A document's control characters are shown as every message shows
        // them.
        QTest::newRow("ORCID iD with control characters")
            << "0000-0002-1825-0097\x1B]52;c;SGk=\a" << "0000-0002-1825-0097\\x1B]52;c;SGk=\\x07"
            << "0000-0002-1825-0097";
    }

    // The page's Post-process with no identifier service reached keeps the
    // ORCID and says it was not checked.
    void postProcessSaysWhatBecameOfIdentifiers()
    {
        QFETCH(QString, orcid);
        QFETCH(QString, named);
        QFETCH(QString, kept);
        httpStub stub(404, QByteArray());
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::identifierCheckHost), stub.host());
        stub.close();
        helperFixture f;
        QVERIFY(f.application->addHtmlElement("FILE:" + f.folder.filePath("ab1234.docx")));
        QVERIFY(f.application->addAuthorElements("<author><forename>Al</forename><surname>Berg</surname>"
                                                 "<orcid>" + orcid + "</orcid></author>",
                                                 QString()));
        trovHtmlDoc *doc = f.application->converter();
        QTRY_VERIFY(doc->orcidChecks.value(orcid) == trovHtmlDoc::CheckState::Unreached);
        doc->sgmlText = doc->authorMarkup;
        answeringPrompter prompts;
        QVERIFY(f.application->addHtmlElement("POSTPROCESS"));
        QCOMPARE(prompts.texts(), QStringList{"The ORCID iD " + named + " was not checked: the identifier service "
                                              "could not be reached, or gave no answer. It stays in the article."});
        QVERIFY(fileText(f.folder.filePath("ab1234.sgml")).contains(" orcid=\"" + kept));
    }
};

#include "onlinechecktest.moc"
KESTROW_TEST(OnlineCheckTest)
