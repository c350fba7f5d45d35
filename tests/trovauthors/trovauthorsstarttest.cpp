#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/singleinstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/trovauthors");
}

// A home of its own for each run of the program, so that no real instance,
// settings store or author database is touched.
QProcessEnvironment homeIn(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

int run(const QString &home, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(homeIn(home));
    process.start(program(), arguments);
    QSignalSpy finished(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    if (!finished.wait(30000) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return -100;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -101;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TrovAuthorsStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QProcess::ExitStatus>();
    }

    void splitDocumentArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("exchange");
        QTest::newRow("document and exchange file")
            << "/Users/me/Work/paper.docx_data.xml" << "/Users/me/Work" << "paper.docx" << "_data.xml";
        QTest::newRow("underscore only in a folder") << "/Users/me/a_b/paper" << "/Users/me" << "a" << "_b/paper";
        QTest::newRow("no underscore") << "/Users/me/paper.docx" << "/Users/me" << "paper.docx" << "/Users/me/paper.docx";
        QTest::newRow("no folder") << "X" << "" << "X" << "X";
    }

    void splitDocumentArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, exchange);
        QString gotFolder, gotName, gotExchange;
        Application::splitDocumentArgument(argument, &gotFolder, &gotName, &gotExchange);
        QCOMPARE(gotFolder, folder);
        QCOMPARE(gotName, name);
        QCOMPARE(gotExchange, exchange);
    }

    void cpDirCopiesOnceAndRmDirRemoves()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("source");
        QDir().mkpath(source + "/sub");
        QFile file(source + "/sub/a.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a");
        file.close();
        QVERIFY(Application::cpDir(source, dir.filePath("copy")));
        QCOMPARE(readAll(dir.filePath("copy/sub/a.txt")), QString("a"));
        // An existing destination is never completed or overwritten.
        QVERIFY(!Application::cpDir(source, dir.filePath("copy")));
        QVERIFY(Application::rmDir(dir.filePath("copy")));
        QVERIFY(!QFileInfo::exists(dir.filePath("copy")));
        QVERIFY(Application::rmDir(dir.filePath("missing")));
    }

    void withoutArgumentsEndsAtOnce()
    {
        QTemporaryDir home;
        QCOMPARE(run(home.path(), {}), 0);
    }

    // The batch store reads the exchange file ("_data.xml") beside the document (whose
    // folder name is not ASCII, so the argument must be read as the system
    // gives it) and writes the author database and its new master as UTF-8.
    void batchStoreWritesTheAuthorDatabase()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QString::fromUtf8("Pr\xc3\xa4sentation"));
        QVERIFY(QDir().mkpath(folder));
        const QString author = QString::fromUtf8("<author><forename>\xc5\x81ukasz</forename><surname>M\xc3\xbcller</surname>"
                                                 "<addrid>1</addrid><email>lm@example.org</email>"
                                                 "<corrauthor>y</corrauthor><contactauthor>Y</contactauthor></author>");
        const QString address = "<address><id>1</id><city>Bern</city><country>Switzerland</country></address>";
        QFile exchange(folder + "/_data.xml");
        QVERIFY(exchange.open(QIODevice::WriteOnly));
        exchange.write(("<vexa:authors xmlns:vexa=\"a\">" + author + "</vexa:authors><vexa:addresses xmlns:vexa=\"b\">" +
                        address + "</vexa:addresses>")
                           .toUtf8());
        exchange.close();

        QCOMPARE(run(home.path(), {folder + "/paper.docx_data.xml", "saveauthors"}), 0);

        const QString expected =
            QString::fromUtf8("<?xml version=\"1.0\" standalone=\"yes\"?><authors><author><forename>\xc5\x81ukasz"
                              "</forename><surname>M\xc3\xbcller</surname>") +
            address +
            "<email>lm@example.org</email><corrauthor></corrauthor><contactauthor></contactauthor></author></authors>";
        QCOMPARE(readAll(home.filePath("data/vexaword/resources201/trovauthors/authors.xml")), expected);
        QCOMPARE(readAll(folder + "/authors.xml"), expected);
    }

    // An argument without a folder: the exchange file is read from the
    // resource copy, which a marker file keeps as the user left it.
    void batchStoreWithoutDocumentFolder()
    {
        QTemporaryDir home;
        const QString copy = home.filePath("data/vexaword/resources201");
        QVERIFY(QDir().mkpath(copy + "/trovauthors"));
        QFile marker(copy + "/macscrlaunch");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QFile exchange(copy + "/trovauthors/X");
        QVERIFY(exchange.open(QIODevice::WriteOnly));
        exchange.write("<vexa:authors xmlns:vexa=\"a\"><author><forename>A</forename><surname>B</surname>"
                       "<addrid>1</addrid><corrauthor>y</corrauthor></author></vexa:authors>"
                       "<vexa:addresses xmlns:vexa=\"b\"><address><id>1</id><city>C</city></address></vexa:addresses>");
        exchange.close();

        QCOMPARE(run(home.path(), {"X", "saveauthors"}), 0);
        QCOMPARE(readAll(copy + "/trovauthors/authors.xml"),
                 QString("<?xml version=\"1.0\" standalone=\"yes\"?><authors><author><forename>A</forename>"
                         "<surname>B</surname><address><id>1</id><city>C</city></address>"
                         "<corrauthor></corrauthor></author></authors>"));
        // Nothing of the program's own resources was copied over the marked copy.
        QVERIFY(!QFileInfo::exists(copy + "/trovauthors/authorsonly.html"));
    }

    void secondStartWakesTheFirstAndEnds()
    {
        QTemporaryDir home;
        // This test stands in for the running instance: same home, same name.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        singleInstance first(QStringLiteral("trovauthors"));
        qputenv("HOME", oldHome);
        QVERIFY(first.listen());
        QSignalSpy messages(&first, &singleInstance::messageReceived);

        QCOMPARE(run(home.path(), {home.filePath("paper.docx_data.xml"), "saveauthors"}), 0);
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QString("Wake up!"));
        // Only the message: the second start stored nothing.
        QVERIFY(!QFileInfo::exists(home.filePath("data/vexaword/resources201")));
    }
};

#include "trovauthorsstarttest.moc"
KESTROW_TEST(TrovAuthorsStartTest)
