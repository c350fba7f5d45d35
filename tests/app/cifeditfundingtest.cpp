#include "app/cifedit.h"
#include "app/fundingpage.h"
#include "app/webdialog.h"
#include "convert/safehtml.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace
{

QJsonArray parsed(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    return document.array();
}

const QByteArray statement =
    "<span class=\"funder\"><span class=\"fundref-name\" data-id=\"501100000266\">Research Council</span> "
    "(award No. <span class=\"fundref-grant-group\"><span class=\"fundref-grant-id\">EP/1</span> to "
    "<span class=\"fundref-grant-recipient\">A. Lee</span></span>)</span>";

QString frameText(cifedit *window, QTextFrame *frame)
{
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return range.selection().toPlainText().trimmed();
}

// Waits for the funding page of the dialog to have run its start-up.
QWebFrame *loadedPage(cifedit *window)
{
    QWebFrame *frame = window->fundingDialog->view()->page()->mainFrame();
    testwaits::until([frame] {
        return frame
            ->evaluateJavaScript(QStringLiteral("typeof getFundingDataHtml == 'function' && "
                                                "document.getElementById('funders').childNodes.length > 0"))
            .toBool();
    });
    return frame;
}

} // namespace

// The funding statement: held out of the CIF text while the paper is open,
// written back as its item on saving, edited on the funding form page.
class CifeditFundingTest : public QObject
{
    Q_OBJECT

private slots:
    void funderData_data();
    void funderData();
    void pageDataStaysInsideTheScript();
    void statementsOfTwoBlocksBothKept();
    void statementSavedAndLoadedAgain();
    void formEditsTheStatement();
};

void CifeditFundingTest::funderData_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("json");
    QTest::newRow("no spans: one empty funder")
        << "Funded by goodwill." << R"([{"grants":[],"id":"","name":"","subid":"","subname":""}])";
    QTest::newRow("spans before the first funder are dropped")
        << R"(<span class="fundref-name">Stray</span><span class="funder"><span class="fundref-name" )"
           R"(data-id="12">Fund &amp; "Co"</span><span class="fundref-grant">A1</span></span>)"
        << R"([{"grants":[{"id":"A1","recipients":[],"type":"award"}],"id":"12","name":"Fund & \"Co\"",)"
           R"("subid":"","subname":""}])";
    QTest::newRow("grant group with only its number")
        << R"(<span class="funder"><span class="fundref-grant-group"><span class="fundref-grant-id">G7)"
           R"(</span></span></span>)"
        << R"([{"grants":[{"id":"G7","recipients":[""],"type":"award"}],"id":"","name":"","subid":"","subname":""}])";
    QTest::newRow("character references")
        << R"(<span class="funder"><span class="fundref-name">Fundaci&#243;n &#x00e9;</span></span>)"
        << QString::fromUtf8(R"([{"grants":[],"id":"","name":"Fundación é","subid":"","subname":""}])");
}

// The funders read from the statement, as the page's script data.
void CifeditFundingTest::funderData()
{
    QFETCH(QString, html);
    QFETCH(QString, json);
    QCOMPARE(parsed(fundingPage::funderData(html)), parsed(json));
}

// Funding text and author names that hold markup or a script's end go into
// the page as data inside its script, never as markup of the page.
void CifeditFundingTest::pageDataStaysInsideTheScript()
{
    const QString page = QStringLiteral("<script>\n/*fdata*/;\n/*recipients*/;\n</script>");
    const QString filled = fundingPage::filledPage(
        page,
        QStringLiteral("<span class=\"funder\"><span class=\"fundref-name\">&lt;/script&gt;&lt;script&gt;alert(1)"
                       "</span></span>"),
        {QStringLiteral("</script><!--")});
    QCOMPARE(filled.count(QLatin1String("</script>")), 1);
    QVERIFY(!filled.contains(QLatin1String("<!--")));
    QVERIFY(filled.contains(QLatin1String("fdata=[")));
    QVERIFY(filled.contains(QLatin1String("recipients=[{\"id\":\"0\"")));
    // Without a statement or authors the markers stay.
    QCOMPARE(fundingPage::filledPage(page, QString(), {}), page);
}

// A funding item in each of two blocks: both statements are kept, and
// neither item stays in the CIF text.
void CifeditFundingTest::statementsOfTwoBlocksBothKept()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("f.cif"), "data_a\n_kestrow_funding_html\n;\nFirst grant\n;\n" + shortCommunication +
                                     "data_b\n_kestrow_funding_html\n;\nSecond grant\n;\n"));
    QVERIFY(window->fundingHtml.contains(QLatin1String("First grant")));
    QVERIFY(window->fundingHtml.contains(QLatin1String("Second grant")));
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("_kestrow_funding_html")));
}

// Saved at the end of the CIF and taken out again by the next load, as it
// was; the preprint says it in one sentence.
void CifeditFundingTest::statementSavedAndLoadedAgain()
{
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("s.cif"), "data_a\n_cell_length_a 5\n" + shortCommunication);
    cifedit *window = fixture.open(path);
    window->fundingHtml = QString::fromLatin1(statement);
    QVERIFY(window->save());
    QVERIFY(window->loadFile(path));
    QCOMPARE(window->fundingHtml, QString::fromLatin1(statement));
    QCOMPARE(frameText(window, window->fundingFrame),
             QStringLiteral("Funding for this research was provided by: Research Council (award No. EP/1 to "
                            "A. Lee)"));
}

// The form opens on the statement's funders and the paper's authors; OK
// takes the page's statement into the preprint, Cancel changes nothing.
void CifeditFundingTest::formEditsTheStatement()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("g.cif"), "data_a\nloop_\n_publ_author_name\n_publ_author_address\n'Lee, Ann'\n;\nLab\n;\n"
                                 "_kestrow_funding_html\n;\n" +
                                     statement + "\n;\n" + shortCommunication));
    window->getFundingData();
    QVERIFY(window->fundingDialog->isVisible());
    QWebFrame *page = loadedPage(window);
    QCOMPARE(page->evaluateJavaScript(QStringLiteral("fdata[0].name")).toString(), QStringLiteral("Research Council"));
    QCOMPARE(page->evaluateJavaScript(QStringLiteral("recipients[0].value")).toString(), QStringLiteral("A. Lee"));
    // The page gives the statement back in the form it was read from.
    const QString written = page->evaluateJavaScript(QStringLiteral("getFundingDataHtml()")).toString();
    QCOMPARE(parsed(fundingPage::funderData(written)), parsed(fundingPage::funderData(QString::fromLatin1(statement))));
    // What the form writes is shown as it is: the pages keep all of its markup.
    QCOMPARE(safeHtml::withTextMarkupOnly(written), written);

    page->evaluateJavaScript(QStringLiteral("document.getElementsByClassName('funder-name')[0].value = "
                                            "'Science & <Art>'"));
    window->updateFundingData(0);
    QCOMPARE(window->fundingHtml, QString::fromLatin1(statement));
    page->evaluateJavaScript(QStringLiteral("document.getElementById('ok').click()"));
    QCOMPARE(window->fundingDialog->result(), 1);
    QTRY_VERIFY(window->fundingHtml.contains(QLatin1String("Science &amp; &lt;Art&gt;")));
    QCOMPARE(safeHtml::withTextMarkupOnly(window->fundingHtml), window->fundingHtml);
    QVERIFY(frameText(window, window->fundingFrame).contains(QLatin1String("Science & <Art>")));
}

KESTROW_TEST(CifeditFundingTest)
#include "cifeditfundingtest.moc"
