/*
 * Drives three network clients against a local stub that gives canned replies and records the
 * paths and requests it receives. The upload tests store the stub's address in the settings before
 * they create a client, while the downloader is given its address directly. Replies arrive through
 * the event loop, so the tests wait with the QTRY macros before they look at results. Body
 * building, report rewriting and form extraction are static functions and are checked on plain
 * strings without any network.
 */
#include "net/httpauditrix.h"
#include "net/httpdownload.h"
#include "net/httpjmol.h"
#include "net/netsettings.h"

#include "addresscatcher.h"
#include "answeringprompter.h"
#include "httpstub.h"
#include "testrunner.h"

#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace
{

// The reply form sits between its two marker lines inside the HTML. Upload tests rely on both
// parts: the table text has to show up in the window, the form in the signal.
const QByteArray report = "<html><body><TABLE border=1><TD>PLAT001</TD></TABLE><P>Alert"
                          "<a href=\"javascript:makeHelpWindow(\"PLAT001.html\")\">help</a></P>\n"
                          "# start Validation Reply Form\n_vrf_PLAT001_I\n;\nPROBLEM: one\nRESPONSE: ...\n;\n"
                          "# end Validation Reply Form\n</body></html>";

} // namespace

// The validation-service client, the text downloader and the older viewer
// client, each against a stub on 127.0.0.1.
class OnlineClientsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void uploadAndReply();
    void charactersOfTheCif_data();
    void charactersOfTheCif();
    void refusedUpload();
    void reportRewrite_data();
    void reportRewrite();
    void replyForm_data();
    void replyForm();
    void download_data();
    void download();
    void viewerClientPollsUntilClosed();
};

void OnlineClientsTest::init()
{
    // Qt Test calls init before each test function and each data row, so values stored under these
    // names do not leak from one case into the next. The temporary object writes the cleared state
    // back when it is destroyed at the end of the statement.
    QSettings(QStringLiteral("kestrow.example.org"), QStringLiteral("kestrow")).clear();
}

void OnlineClientsTest::uploadAndReply()
{
    httpStub stub(200, report);
    netSettings::setAuditrixhost(stub.host());
    QTemporaryDir folder;
    const QString cif = folder.path() + QLatin1String("/paper.cif.tmp");
    QFile file(cif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data_x\n_cell_length_a 5\n");
    // Closing flushes the buffered text, so the client finds the whole file on disk when it opens
    // it by name.
    file.close();
    HttpAuditrix client(folder.path() + QLatin1String("/images/"), nullptr);
    QSignalSpy done(&client, &HttpAuditrix::checkDone);
    client.submitKestrow(cif);
    // The button turns enabled only after the reply has come in, which makes it the point from
    // which the stub's records and the other widgets can be checked.
    QTRY_VERIFY(client.addVrfButton->isEnabled());
    QCOMPARE(stub.paths, QStringList{QStringLiteral("/cgi-bin/auditrix_hkl.pl")});
    const QByteArray request = stub.requests.first();
    QVERIFY(request.startsWith("POST /cgi-bin/auditrix_hkl.pl HTTP/1.1\r\n"));
    QVERIFY(request.contains("\r\ncontent-type: multipart/form-data; boundary=\"6G+f\"\r\n"));
    // The boundary here has to be the one named in the request header above. Each part opens with
    // two hyphens and the boundary, and the last line adds two more hyphens to end the body.
    QCOMPARE(HttpAuditrix::requestBody(QStringLiteral("data_x\n_cell_length_a 5\n")),
                 QByteArray("\r\n--6G+f\r\nContent-Disposition: form-data; name=\"submit\"\r\n1\r\n--6G+f\r\n"
                            "Content-Disposition: form-data; name=\"validtype\"\r\nContent-Type: text/plain\r\n\r\n"
                            "auditrix_only\r\n--6G+f\r\nContent-Disposition: form-data; name=\"file\"; "
                            "filename=\"test.cif\"\r\nContent-Type: text/plain\r\n\r\n"
                            "data_x\n_cell_length_a 5\n\r\n\r\n--6G+f--\r\n"));
    QVERIFY(client.printButton->isEnabled());
    QVERIFY(client.checkButton->isEnabled());
    QVERIFY(client.resultText->toPlainText().contains(QLatin1String("PLAT001")));
    client.addVrfButton->click();
    // A click emits its signals before it returns, so the count needs no waiting.
    QCOMPARE(done.size(), 1);
    // The signal carries the form with its marker lines but none of the HTML around it.
    QVERIFY(done.first().first().toString().startsWith(QLatin1String("# start Validation Reply Form\n_vrf_PLAT001_I")));
    QVERIFY(done.first().first().toString().endsWith(QLatin1String("# end Validation Reply Form")));
}

void OnlineClientsTest::charactersOfTheCif_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent");
    // The encoding is chosen for the text as a whole. The accented e goes out as the single byte
    // E9 here, but as C3 A9 in the next row, where one Greek letter moves everything to UTF-8.
    QTest::newRow("Latin-1: one byte each") << QStringLiteral("caf\u00e9") << QByteArray("caf\xe9");
    QTest::newRow("beyond Latin-1: UTF-8, nothing turned into ?")
        << QStringLiteral("caf\u00e9 \u03b1") << QByteArray("caf\xc3\xa9 \xce\xb1");
}

void OnlineClientsTest::charactersOfTheCif()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);
    const QByteArray body = HttpAuditrix::requestBody(text);
    // The blank line before and the closing boundary after pin down the complete file content, so
    // stray bytes on either side would fail the test. The body is printed on failure.
    QVERIFY2(body.contains("\r\n\r\n" + sent + "\r\n\r\n--6G+f--\r\n"), body.constData());
}

void OnlineClientsTest::refusedUpload()
{
    httpStub stub(404, "gone");
    netSettings::setAuditrixhost(stub.host());
    QTemporaryDir folder;
    const QString cif = folder.path() + QLatin1String("/p.cif.tmp");
    QFile file(cif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data_x\n");
    file.close();
    answeringPrompter answers;
    HttpAuditrix client(folder.path() + QLatin1String("/images/"), nullptr);
    client.submitKestrow(cif);
    // A failure is written to the same text widget that otherwise shows the report.
    QTRY_VERIFY(client.resultText->toPlainText().startsWith(QLatin1String("Upload failed: ")));
    QTRY_VERIFY(client.checkButton->isEnabled());
    QVERIFY(!client.addVrfButton->isEnabled());
    QVERIFY(!client.printButton->isEnabled());
    // An unreadable file: the warning, nothing sent.
    client.submitKestrow(folder.path() + QLatin1String("/missing.cif.tmp"));
    // One question in total means that the refused upload asked nothing itself and reported only
    // in the text widget.
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY(answers.asked.first().text.startsWith(QLatin1String("Cannot read file ")));
    QCOMPARE(stub.paths.size(), 1);
}

void OnlineClientsTest::reportRewrite_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("rewritten");
    // The table tag loses its attributes, the blanks between tags go, and the missing row end is
    // added.
    QTest::newRow("cells straight in a table") << "<TABLE border=\"1\"> <TD>a</TD> </TABLE>"
                                               << "<table><TD>a</td></tr></table>";
    // A width of 750 is brought down to 600, with or without quotes, while 599 in the row after
    // next stays untouched.
    QTest::newRow("a wide image") << "<img src=\"a.gif\" width=\"750\">" << "<img src=\"a.gif\"  width=\"600\" >";
    QTest::newRow("a wide image, no quotes") << "<img width=750 src=\"a.gif\">"
                                             << "<img  width=\"600\"  src=\"a.gif\">";
    QTest::newRow("a narrow image") << "<img src=\"a.gif\" width=599>" << "<img src=\"a.gif\" width=599>";
    // An opening paragraph tag of either case becomes a line break and the closing one disappears.
    QTest::newRow("paragraphs") << "<p>a</p><P>b</P>" << "<br />a<br />b";
    // The page name is taken out of the script call and put behind the given host and a fixed
    // path, giving an ordinary link.
    QTest::newRow("help window") << "<a href=\"javascript:makeHelpWindow(\"PLAT420.html\")\">"
                                 << "<a href=\"http://help.example/services/cif/checking/PLAT420.html\">";
}

void OnlineClientsTest::reportRewrite()
{
    QFETCH(QString, html);
    QFETCH(QString, rewritten);
    QString result = HttpAuditrix::rewriteReport(html, QStringLiteral("http://help.example"));
    // The first two rows put a row around cells standing straight in a table.
    result.replace(QLatin1String("<tr>"), QString());
    // Only opening row tags were taken out, so the closing ones still count in this comparison.
    QCOMPARE(result, rewritten);
}

void OnlineClientsTest::replyForm_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("form");
    // Without a complete pair of markers the result is empty. QCOMPARE treats a null and an empty
    // QString as equal, so either would pass.
    QTest::newRow("none") << QByteArray("<html>all fine</html>") << QString();
    QTest::newRow("no end marker") << QByteArray("# start Validation Reply Form\n_vrf_x\n") << QString();
    // Text between two forms is kept: the result runs from the first start marker to the last end
    // marker, including the line mid.
    QTest::newRow("two forms, first start to last end")
        << QByteArray("x# start Validation Reply Form\nA\n# end Validation Reply Form\nmid\n"
                      "# start Validation Reply Form\nB\n# end Validation Reply Form\ny")
        << QStringLiteral("# start Validation Reply Form\nA\n# end Validation Reply Form\nmid\n"
                          "# start Validation Reply Form\nB\n# end Validation Reply Form");
}

void OnlineClientsTest::replyForm()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, form);
    QCOMPARE(HttpAuditrix::extractVrf(reply), form);
}

void OnlineClientsTest::download_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty body") << 200 << QByteArray() << QString();
    // The body of an error reply is dropped and the fixed word FAILED is delivered through the
    // same signal as a normal text.
    QTest::newRow("missing file") << 404 << QByteArray("no") << QStringLiteral("FAILED");
    // The explicit length of 7 is needed because a QByteArray built from the bare literal would
    // itself stop at the zero byte.
    QTest::newRow("cut at a zero byte") << 200 << QByteArray("abc\0def", 7) << QStringLiteral("abc");
}

void OnlineClientsTest::download()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    httpStub stub(status, body);
    // Construction alone starts the download. The spy is attached before the event loop runs
    // again, so it is in place when the reply is handled.
    HttpDownload download(stub.host() + QLatin1String("/tmp/1.txt?x=1"), nullptr);
    QSignalSpy got(&download, &HttpDownload::downloadedText);
    QTRY_COMPARE(got.size(), 1);
    QCOMPARE(got.first().first().toString(), text);
    QCOMPARE(stub.paths, QStringList{QStringLiteral("/tmp/1.txt")});
}

void OnlineClientsTest::viewerClientPollsUntilClosed()
{
    httpStub stub(404, "no");
    // Only the upload page succeeds. Every poll for a result gets the 404 set above, which keeps
    // the client polling.
    stub.answer(QStringLiteral("/jmol-11.4.RC1/cif/cifupload.php"), 200, "ok");
    netSettings::setViewerhost(stub.host());
    addressCatcher browser;
    QTemporaryDir folder;
    const QString cif = folder.path() + QLatin1String("/p.cif.tmp");
    QFile file(cif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data_x\n");
    file.close();
    HttpJmol client(folder.path() + QLatin1String("/images/"), nullptr);
    // Both delays have to be shortened before the upload, which sets the polling going.
    client.firstPollDelay = 10;
    client.pollDelay = 10;
    client.show();
    client.uploadKestrow(cif);
    // Three requests are the upload and at least two polls, so polling is known to repeat after a
    // failed answer.
    QTRY_VERIFY(stub.paths.size() >= 3);
    // Kept in a copy because the second upload below replaces the identifier.
    const QString first = client.uploadId;
    QVERIFY(stub.paths.at(1).startsWith(QLatin1String("/jmol-11.4.RC1/cif/tmp/") + first));
    client.close();
    // A poll under way when the window closed may still reach the service;
    // once it has been answered, none follows.
    QTRY_VERIFY(client.findChildren<HttpDownload *>().isEmpty());
    const int polls = stub.paths.size();
    // The wait is far longer than the poll delay, so a timer still running would raise the count.
    QTest::qWait(200);
    QCOMPARE(stub.paths.size(), polls);
    QTRY_COMPARE(browser.taken().size(), 1);
    QCOMPARE(browser.taken().first(),
             stub.host() + QLatin1String("/jmol-11.4.RC1/cif/runjmolf.php?kestrowid=") + first);
    // Two uploads in one second get identifiers of their own.
    client.uploadKestrow(cif);
    // Compared without waiting, so the new identifier has to be set before uploadKestrow returns.
    QVERIFY(client.uploadId != first);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here for the signals and slots code to be built.
KESTROW_TEST(OnlineClientsTest)
#include "onlineclientstest.moc"
