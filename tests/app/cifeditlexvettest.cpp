#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QTest>

class CifeditLexvetTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void longReportIsTruncated();
};

void CifeditLexvetTest::outcomes_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("polls");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<QString>("logged");
    // Runs that must end are given polls to spare, so a loaded machine cannot
    // turn them into time-outs; the time-out row has one.
    QTest::newRow("no messages") << "data_x\n" << 30 << true << true << "LEXVET reported no errors";
    QTest::newRow("messages with line links") << "data_x\n_a 1 # lexvet-error\n" << 30 << true << false
                                              << "CIF ERROR: <A href=\"line 2\">line 2</A>: value flagged";
    QTest::newRow("quoted CIF text is shown as text") << "data_x\n_a '<b>x</b>' # lexvet-error\n" << 30 << true
                                                      << false << "&lt;b&gt;x&lt;/b&gt;";
    QTest::newRow("checker missing") << "missing" << 30 << false << true << "LEXVET failed to start";
    QTest::newRow("checker fails without output") << "data_x\n# lexvet-crash\n" << 30 << false << true
                                                  << "LEXVET failed";
    QTest::newRow("checker fails with a message") << "data_x\n# lexvet-unchecked\n" << 30 << false << true
                                                  << "LEXVET failed: lexvet: &lt;no checker&gt; for";
    QTest::newRow("time-out") << "data_x\n# lexvet-sleep\n" << 1 << false << true
                              << "LEXVET error: process timed out";
}

void CifeditLexvetTest::outcomes()
{
    QFETCH(QString, checked);
    QFETCH(int, polls);
    QFETCH(bool, result);
    QFETCH(bool, clean);
    QFETCH(QString, logged);
    windowFixture fixture;
    if (checked == QLatin1String("missing"))
        cifeditSettings::setLexvetprogram(fixture.folder.path() + QLatin1String("/no-checker"));
    cifedit *window = fixture.open();
    const QString file = fixture.file(QStringLiteral("c.cif.tmp"), checked.toUtf8());
    bool reported = !clean;
    QCOMPARE(window->runLexvet(file, polls, &reported), result);
    QCOMPARE(reported, clean);
    QVERIFY2(window->logWindow->logText().contains(logged), qPrintable(window->logWindow->logText()));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("Results of LEXVET syntax checking...")));
}

void CifeditLexvetTest::longReportIsTruncated()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QByteArray text;
    for (int i = 0; i < 60; ++i)
        text += "_a" + QByteArray::number(i) + " 1 # lexvet-error\n";
    bool clean = true;
    QVERIFY(window->runLexvet(fixture.file(QStringLiteral("l.cif.tmp"), text), 30, &clean));
    const QString log = window->logWindow->logText();
    QVERIFY(log.contains(QLatin1String("LEXVET reported numerous messages - truncating")));
    QVERIFY(log.contains(QLatin1String("line 50\">line 50</A>")));
    QVERIFY(!log.contains(QLatin1String("line 51\">")));
}

KESTROW_TEST(CifeditLexvetTest)
#include "cifeditlexvettest.moc"
