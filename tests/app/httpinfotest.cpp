/*
 * Checks the notice of a newer version, from the comparison of a version file to the widget that
 * shows it. The comparison and the silence value are static calls fed by tables; the other tests
 * point an HttpInfo at a local httpStub and watch its showMe signal. Qt Test pairs a slot with the
 * one named the same plus _data, so both must be renamed together.
 */
#include "app/httpinfo.h"

#include "httpstub.h"
#include "testrunner.h"

#include <QDate>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class HttpInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void versionComparison_data();
    void versionComparison();
    void newerVersionShowsTheNotice();
    void failuresLeaveItHidden_data();
    void failuresLeaveItHidden();
    void silenceValue_data();
    void silenceValue();
};

void HttpInfoTest::versionComparison_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("note");
    // The rows take 1.9.21 as the running version, so 1.9.22 is newer and a bare 1.9 is not. The
    // note is the text after the tab, compared only where a newer version is expected.
    QTest::newRow("the running version") << "MAC:1.9.21\n" << false << "";
    QTest::newRow("next patch") << "MAC:1.9.22\n" << true << "";
    QTest::newRow("next minor") << "MAC:2.0\n" << true << "";
    QTest::newRow("no patch") << "MAC:1.9\n" << false << "";
    QTest::newRow("patch with a note") << "MAC:1.9.30\tBug fixes\n" << true << "Bug fixes";
    QTest::newRow("other platforms only") << "WIN:2.0\nLINUX:2.0\n" << false << "";
    QTest::newRow("line among others") << "WIN:1.0\r\nMAC:1.9.25\r\n" << true << "";
}

void HttpInfoTest::versionComparison()
{
    QFETCH(QString, file);
    QFETCH(bool, newer);
    QFETCH(QString, note);
    QString found;
    QCOMPARE(HttpInfo::newerVersion(file, &found), newer);
    if (newer)
        QCOMPARE(found, note);
}

void HttpInfoTest::newerVersionShowsTheNotice()
{
    httpStub server(200, "MAC:1.9.30\tBug fixes\n");
    QWidget window;
    auto *notice = new HttpInfo(server.base(), &window);
    QSignalSpy shown(notice, &HttpInfo::showMe);
    QVERIFY(shown.wait(testwaits::guardMs));
    QCOMPARE(server.paths, QStringList{QStringLiteral("/kestrow/version1.txt")});
    QCOMPARE(notice->messageLabel()->text(),
             QStringLiteral("A new version of Kestrow is now available<br />Bug fixes"));
    QVERIFY(notice->isVisible());
}

void HttpInfoTest::failuresLeaveItHidden_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // This body alone would announce 2.0, so the status has to keep the notice hidden.
    QTest::newRow("status 404") << 404 << QByteArray("MAC:2.0\n");
    QTest::newRow("same version") << 200 << QByteArray("MAC:1.9.21\n");
}

void HttpInfoTest::failuresLeaveItHidden()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    httpStub server(status, body);
    QWidget window;
    auto *notice = new HttpInfo(server.base(), &window);
    QSignalSpy shown(notice, &HttpInfo::showMe);
    QTRY_COMPARE(server.paths.size(), 1);
    // The stub records the path before it writes its answer, so without this wait the zero count
    // could pass before the answer arrives.
    QTest::qWait(200);
    QCOMPARE(shown.count(), 0);
    QVERIFY(!notice->isVisible());
}

void HttpInfoTest::silenceValue_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("silenced");
    QTest::addColumn<int>("value");
    QTest::newRow("not silenced") << QDate(2024, 3, 15) << false << 1;
    QTest::newRow("15 March") << QDate(2024, 3, 15) << true << 4;
    QTest::newRow("28 March") << QDate(2024, 3, 28) << true << 5;
    // The rows on the 15th expect the month plus 1, those on the 28th plus 2: March gives 4 and 5.
    // December's 14 wraps round to 2, while 13 stays.
    QTest::newRow("28 December") << QDate(2024, 12, 28) << true << 2;
    QTest::newRow("15 December") << QDate(2024, 12, 15) << true << 13;
}

void HttpInfoTest::silenceValue()
{
    QFETCH(QDate, date);
    QFETCH(bool, silenced);
    QFETCH(int, value);
    QCOMPARE(HttpInfo::silenceValue(date, silenced), value);
}

KESTROW_TEST(HttpInfoTest)
#include "httpinfotest.moc"
