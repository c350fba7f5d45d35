#include "refs/httprefs.h"
#include "refs/refsettings.h"

#include "httpstub.h"
#include "testrunner.h"

#include <QSignalSpy>
#include <QTest>

// The online reference search client against local stubs.
class HttpRefsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyBatch();
    void threeReferences();
    void refusedFirstRequest();
    void timeOut();
    void serviceAbsent();
    void eachReferenceToItsOwnHost();
    void credentials_data();
    void credentials();
};

namespace
{
const QString first = QStringLiteral("/refs/refsearch.php?journal=Acta%20Test&title=a%2Bb%26c");
const QString second = QStringLiteral("/refs/refsearch.php?journal=B");
const QString third = QStringLiteral("/refs/refsearch.php?journal=C");
} // namespace

// One batch through a client, with everything it signals.
struct Batch {
    HttpRefs client;
    QSignalSpy done{&client, &HttpRefs::allRefsDone};
    QSignalSpy messages{&client, &HttpRefs::httpMsg};
    QSignalSpy answered{&client, &HttpRefs::refDone};

    // Runs references with these addresses; returns the final status.
    QString run(const QStringList &addresses)
    {
        QList<CifReference> references;
        for (int i = 0; i < addresses.size(); ++i) {
            CifReference reference;
            reference.text = QStringLiteral("Reference <%1>").arg(i + 1);
            reference.queryPath = addresses.at(i);
            references.append(reference);
        }
        client.requestRefBatch(references);
        if (done.isEmpty() && !done.wait(testwaits::guardMs))
            return QStringLiteral("no end");
        return done.first().first().toString();
    }
    QString message(int i) const { return messages.at(i).first().toString(); }
};

void HttpRefsTest::init()
{
    refSettings::setTimeout(testwaits::guardMs);
}

void HttpRefsTest::emptyBatch()
{
    Batch batch;
    batch.client.requestRefBatch({});
    // Emitted before the call returns.
    QCOMPARE(batch.done.count(), 1);
    QCOMPARE(batch.done.first().first().toString(), QStringLiteral("ERROR - no references submitted"));
    QVERIFY(batch.client.getDownloadResults().isEmpty());
}

void HttpRefsTest::threeReferences()
{
    httpStub service(404, QByteArray());
    service.answer(first, 200, "Acta Test 1 \xc3\xa5\xe2\x82\xac");
    service.answer(second, 200, "  \n");
    service.answer(third, 200, "third answer");
    Batch batch;
    QCOMPARE(batch.run({service.host() + first, service.host() + second, service.host() + third}),
             QStringLiteral("OK\n"));
    // The encoded query reaches the service as it was written.
    QCOMPARE(service.paths, (QStringList{first, second, third}));
    QCOMPARE(batch.messages.count(), 3);
    QCOMPARE(batch.message(0), QString("<p>Online search for Reference &lt;1&gt;<br/>(" + first.toHtmlEscaped() +
                                       ")<br/>returned:</p><p>Acta Test 1 "
                                       "\u00e5\u20ac</p>"));
    QVERIFY(batch.message(1).endsWith("<p>NOTHING</p>"));
    QCOMPARE(batch.answered.count(), 3);
    const QList<CifReference> results = batch.client.getDownloadResults();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(0).queryPath, QString("Acta Test 1 \u00e5\u20ac"));
    QCOMPARE(results.at(1).queryPath, QStringLiteral("  \n"));
    QCOMPARE(results.at(2).queryPath, QStringLiteral("third answer"));
    QCOMPARE(batch.answered.at(2).first().value<CifReference>().queryPath, QStringLiteral("third answer"));
}

void HttpRefsTest::refusedFirstRequest()
{
    httpStub service(404, QByteArray("not here"));
    Batch batch;
    QCOMPARE(batch.run({service.host() + first, service.host() + second, service.host() + third}),
             QStringLiteral("ERROR\n\nNot Found"));
    QCOMPARE(batch.messages.count(), 0);
    QCOMPARE(batch.answered.count(), 0);
    QCOMPARE(service.paths, QStringList{first});
    for (const CifReference &reference : batch.client.getDownloadResults())
        QVERIFY(reference.queryPath.isEmpty());
}

void HttpRefsTest::timeOut()
{
    httpStub service(200, QByteArray("late"));
    service.hold(first);
    refSettings::setTimeout(300);
    Batch batch;
    QCOMPARE(batch.run({service.host() + first, service.host() + second}),
             QStringLiteral("ERROR\n\nNo answer from 127.0.0.1 within 300 ms"));
    QCOMPARE(batch.answered.count(), 1);
    QVERIFY(batch.answered.first().first().value<CifReference>().queryPath.isEmpty());
    QCOMPARE(batch.messages.count(), 1);
    QVERIFY(batch.message(0).contains("failed: No answer from 127.0.0.1 within 300 ms"));
    QCOMPARE(service.paths, QStringList{first});
}

void HttpRefsTest::serviceAbsent()
{
    QString address;
    {
        httpStub closed(200, QByteArray());
        address = closed.host() + first;
    }
    Batch batch;
    QVERIFY(batch.run({address}).startsWith("ERROR\n\nConnection refused"));
    QCOMPARE(batch.messages.count(), 1);
    QVERIFY(batch.message(0).contains("failed: Connection refused"));
}

void HttpRefsTest::eachReferenceToItsOwnHost()
{
    httpStub one(200, QByteArray("from one"));
    httpStub two(200, QByteArray("from two"));
    Batch batch;
    QCOMPARE(batch.run({one.host() + first, two.host() + second, one.host() + third}), QStringLiteral("OK\n"));
    QCOMPARE(one.paths, (QStringList{first, third}));
    QCOMPARE(two.paths, QStringList{second});
    const QList<CifReference> results = batch.client.getDownloadResults();
    QCOMPARE(results.at(1).queryPath, QStringLiteral("from two"));
    QCOMPARE(results.at(2).queryPath, QStringLiteral("from one"));
}

void HttpRefsTest::credentials_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("plain http") << "http://user:secret@example.org/refs/refsearch.php?journal=A%2B"
                                << "http://example.org/refs/refsearch.php?journal=A%2B" << true;
    QTest::newRow("https") << "https://user:secret@example.org/refs/refsearch.php?journal=A"
                           << "https://user:secret@example.org/refs/refsearch.php?journal=A" << false;
    QTest::newRow("no credentials") << "http://example.org:8080/refsearch.php?journal=A%20B"
                                    << "http://example.org:8080/refsearch.php?journal=A%20B" << false;
}

void HttpRefsTest::credentials()
{
    QFETCH(QString, address);
    QFETCH(QString, sent);
    QFETCH(bool, dropped);
    bool wasDropped = !dropped;
    QCOMPARE(HttpRefs::requestAddress(address, &wasDropped).toString(QUrl::FullyEncoded), sent);
    QCOMPARE(wasDropped, dropped);
    if (!dropped)
        return;

    // Against a stub: the request carries neither the name nor the password.
    httpStub service(200, QByteArray("answer"));
    Batch batch;
    QCOMPARE(batch.run({"http://user:secret@127.0.0.1:" + QString::number(service.serverPort()) + first}),
             QStringLiteral("OK\n"));
    QCOMPARE(service.requests.size(), 1);
    QVERIFY(!service.requests.first().contains("secret"));
    QVERIFY(!service.requests.first().toLower().contains("authorization"));
    QVERIFY(batch.message(0).contains("were not sent"));
    QVERIFY(!batch.message(0).contains("secret"));
}

KESTROW_TEST(HttpRefsTest)
#include "httprefstest.moc"
