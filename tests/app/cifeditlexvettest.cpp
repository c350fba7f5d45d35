/*
 * Runs the LEXVET syntax check of a cifedit window and reads the outcome from the window's log.
 * Marker comments inside the CIF text, such as "# lexvet-error", select how the checker behaves,
 * so a data row steers the run through the file it checks. Most tests call runLexvet directly with
 * a file, a number of polls and a flag to fill; the last two go through the window's own commands
 * and loadFile. With polls above zero the call waits for the verdict; with zero it returns first
 * and the log is filled later from the event loop.
 */
#include "app/cifedit.h"
#include "common/procthread.h"
#include "services/cifeditsettings.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

class CifeditLexvetTest : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void longReportIsTruncated_data();
    void longReportIsTruncated();
    void backgroundRun_data();
    void backgroundRun();
    void checkInTheReferenceCheckViewReadsThePane();
    void loadRunsNoQueuedWorkBeforeItsCheck();
};

void CifeditLexvetTest::outcomes_data()
{
    // The columns "result" and "clean" are independent: the rows where the checker fails expect a
    // false return and still a true flag, so the flag alone does not tell that a check took place.
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("polls");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<QString>("logged");
    // Runs that must end are given a guard's worth of polls (of about a
    // second each), so a loaded machine cannot turn them into time-outs;
    // the time-out row has one.
    const int patience = testwaits::guardMs / procThread::defaultPollWait;
    QTest::newRow("no messages") << "data_x\n" << patience << true << true << "LEXVET reported no errors";
    QTest::newRow("messages with line links") << "data_x\n_a 1 # lexvet-error\n" << patience << true << false
                                              << "CIF ERROR: <A href=\"line 2\">line 2</A>: value flagged";
    // The log is HTML: markup quoted from the CIF has to arrive escaped, or it would be shown as
    // bold text instead of as the characters in the file.
    QTest::newRow("quoted CIF text is shown as text") << "data_x\n_a '<b>x</b>' # lexvet-error\n" << patience << true
                                                      << false << "&lt;b&gt;x&lt;/b&gt;";
    // The link target is in lower case while the visible text keeps the checker's capital.
    QTest::newRow("capitalised line word") << "data_x\n# lexvet-capital\n" << patience << true << false
                                           << "<A href=\"line 12\">Line 12</A>";
    // The link takes five digits of the number; the sixth follows the closing tag as plain text.
    QTest::newRow("six-digit line number") << "data_x\n# lexvet-capital-long\n" << patience << true << false
                                           << "<A href=\"line 12345\">Line 12345</A>6";
    // The heading is followed directly by the closing dashes: a waiting run lists no long-line
    // complaint, yet the flag still comes back false. The background run below does show them.
    QTest::newRow("only long-line complaints") << "data_x\n# lexvet-long-lines\n" << patience << true << false
                                               << "Results of LEXVET syntax checking...<br><br>---";
    // "missing" and "not executable" are keywords that outcomes() compares to swap the checker
    // program; they also end up as the content of the checked file.
    QTest::newRow("checker missing") << "missing" << patience << false << true << "LEXVET failed to start";
    QTest::newRow("checker not executable") << "not executable" << patience << false << true << "LEXVET failed to start";
    QTest::newRow("checker fails without output") << "data_x\n# lexvet-crash\n" << patience << false << true
                                                  << "LEXVET failed";
    QTest::newRow("checker fails with a message") << "data_x\n# lexvet-unchecked\n" << patience << false << true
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
    if (checked == QLatin1String("not executable"))
        cifeditSettings::setLexvetprogram(fixture.file(QStringLiteral("lexvet"), "#!/bin/sh\necho unchecked\n"));
    cifedit *window = fixture.open();
    const QString file = fixture.file(QStringLiteral("c.cif.tmp"), checked.toUtf8());
    // Starts as the opposite of the expected value, so the comparison passes only if runLexvet
    // really wrote the flag.
    bool reported = !clean;
    QCOMPARE(window->runLexvet(file, polls, &reported), result);
    QCOMPARE(reported, clean);
    QVERIFY2(window->logWindow->logText().contains(logged), qPrintable(window->logWindow->logText()));
    // The heading is expected in the failing rows too, even where the checker never started.
    QVERIFY(window->logWindow->logText().contains(QLatin1String("Results of LEXVET syntax checking...")));
    // A wait for the checker leaves no line of dots.
    QVERIFY(!(QStringLiteral("<br>") + window->logWindow->logText()).contains(QLatin1String("<br>...<br>")));
}

void CifeditLexvetTest::longReportIsTruncated_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<bool>("truncated");
    // The limit lies between these two rows: 50 messages are listed in full, the 51st brings the
    // truncation notice.
    QTest::newRow("50 messages") << 50 << false;
    QTest::newRow("51 messages") << 51 << true;
    QTest::newRow("60 messages") << 60 << true;
}

void CifeditLexvetTest::longReportIsTruncated()
{
    QFETCH(int, messages);
    QFETCH(bool, truncated);
    windowFixture fixture;
    cifedit *window = fixture.open();
    QByteArray text;
    // There is no data_ line, so item i stands on line i + 1 and message number n names line n.
    for (int i = 0; i < messages; ++i)
        text += "_a" + QByteArray::number(i) + " 1 # lexvet-error\n";
    bool clean = true;
    QVERIFY(window->runLexvet(fixture.file(QStringLiteral("l.cif.tmp"), text), 30, &clean));
    const QString log = window->logWindow->logText();
    QCOMPARE(log.contains(QLatin1String("LEXVET reported numerous messages - truncating")), truncated);
    QVERIFY(log.contains(QLatin1String("line 50\">line 50</A>")));
    QCOMPARE(log.contains(QLatin1String("line 51\">")), !truncated && messages > 50);
}

void CifeditLexvetTest::backgroundRun_data()
{
    QTest::addColumn<QByteArray>("checked");
    QTest::addColumn<QString>("logged");
    QTest::newRow("messages, long lines shown")
        << QByteArray("data_x\n_a 1 # lexvet-error\n# lexvet-long-lines\n")
        << "<b>LEXVET output:</b><br>CIF ERROR: <A href=\"line 2\">line 2</A>: value flagged by the test: _a 1 "
           "# lexvet-error<br>CIF ERROR: <A href=\"line 3\">line 3</A> exceeds 80 characters";
    QTest::newRow("no messages") << QByteArray("data_x\n") << "LEXVET reported no errors";
    QTest::newRow("crash without a word") << QByteArray("data_x\n# lexvet-crash\n") << "LEXVET failed";
}

void CifeditLexvetTest::backgroundRun()
{
    QFETCH(QByteArray, checked);
    QFETCH(QString, logged);
    windowFixture fixture;
    cifedit *window = fixture.open();
    bool clean = false;
    // Zero polls means no waiting: the call returns true and sets the flag to true before the
    // verdict is known, even for the rows with errors or a crash. The flag is no verdict here.
    QVERIFY(window->runLexvet(fixture.file(QStringLiteral("b.cif.tmp"), checked), 0, &clean));
    QVERIFY(clean);
    // Keeps the event loop running until the checker's output has reached the log.
    QTRY_VERIFY2(window->logWindow->logText().contains(logged), qPrintable(window->logWindow->logText()));
    // The message of success may appear only in the row that expects it.
    QVERIFY(!window->logWindow->logText().contains(QLatin1String("LEXVET reported no errors")) ||
            logged == QLatin1String("LEXVET reported no errors"));
}

void CifeditLexvetTest::checkInTheReferenceCheckViewReadsThePane()
{
    // The autosave pauses while the reference check's results are shown:
    // the copy a check sends (here the online validation's) holds what the
    // pane holds all the same, not an older copy. The CIF check itself waits
    // until the preprint is rebuilt.
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("c.cif"), "data_x\n_a 1\n");
    cifedit *window = fixture.open(path);
    // Leaves a copy without the _b item, so that the copy read at the end shows whether it was
    // written anew.
    QVERIFY(window->autoSave());
    // Set by hand in place of a real reference check, and before the edit, so the new text arrives
    // while the autosave is paused.
    window->refCheckActive = true;
    QTextCursor end(window->textEdit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("\n_b 2 # lexvet-error\n"));
    const QString log = window->logWindow->logText();
    window->checkCif();
    // An unchanged log shows that checkCif started nothing in this view.
    QCOMPARE(window->logWindow->logText(), log);
    window->onlineAuditrixAction_activated();
    QFile copy(path + QLatin1String(".tmp"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll().contains("_b 2 # lexvet-error"));
}

void CifeditLexvetTest::loadRunsNoQueuedWorkBeforeItsCheck()
{
    // Work that the build leaves queued (the preprint's tables, written a
    // slice at a time while the window takes input) waits until the open is
    // done: the open does not wait for it before its check. Here the work is
    // queued when the build writes the dated audit record into the CIF.
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), "data_a\n_x 1\n" + shortCommunication));
    QTextDocument *cif = window->textEdit->document();
    bool queued = false;
    bool ran = false;
    // Connected after the first CIF is open, so only changes made by the second load are seen.
    connect(cif, &QTextDocument::contentsChange, window, [&] {
        // The signal comes for many edits; the flag makes sure that only one timer is queued.
        if (queued || cif->find(QStringLiteral("_audit_update_record")).isNull())
            return;
        queued = true;
        // A zero timer fires as soon as the event loop handles timers, so any such pass inside
        // loadFile would set "ran" too early.
        QTimer::singleShot(0, window, [&ran] { ran = true; });
    });
    const QString next = fixture.file(QStringLiteral("b.cif"), "data_b\n_y 2 # lexvet-error\n" + shortCommunication);
    QVERIFY(window->loadFile(next));
    QVERIFY(queued);
    QVERIFY(!ran);
    // The finding is already in the log when loadFile returns, so the load waited for its check
    // without letting the queued work in.
    QVERIFY2(window->logWindow->logText().contains(QLatin1String("value flagged by the test: _y 2")),
             qPrintable(window->logWindow->logText()));
    // The work is delayed, not dropped: it runs once the event loop is back.
    QTRY_VERIFY(ran);
}

KESTROW_TEST(CifeditLexvetTest)
#include "cifeditlexvettest.moc"
