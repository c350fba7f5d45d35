#include "testjob.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The test may stand in for a running instance, which answers the job: the
// test's event loop runs while the job does.
jobStatus run(const QString &home, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(homeIn(home));
    return testJob::finishServing(process, testJob::start(process, program(), arguments));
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

    void secondStartWakesTheFirstAndEnds_data()
    {
        QTest::addColumn<QStringList>("words"); // after the document argument
        QTest::addColumn<bool>("woken");
        QTest::newRow("the editor") << QStringList() << true;
        // The batch store is a job of its own: it stores, and wakes nobody.
        QTest::newRow("the batch store") << QStringList{"saveauthors"} << false;
    }

    void secondStartWakesTheFirstAndEnds()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, woken);
        QTemporaryDir home;
        QFile exchange(home.filePath("_data.xml"));
        QVERIFY(exchange.open(QIODevice::WriteOnly));
        exchange.write("<vexa:authors xmlns:vexa=\"a\"><author><surname>B</surname></author></vexa:authors>");
        exchange.close();
        // This test stands in for the running instance: same home, same name.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        singleInstance first(QStringLiteral("trovauthors"));
        qputenv("HOME", oldHome);
        QVERIFY(first.listen());
        QSignalSpy messages(&first, &singleInstance::messageReceived);

        QCOMPARE(run(home.path(), QStringList{home.filePath("paper.docx_data.xml")} + words), 0);
        if (woken) {
            QTRY_COMPARE(messages.count(), 1);
            QCOMPARE(messages.at(0).at(0).toString(), QString("Wake up!"));
        } else {
            QTest::qWait(100);
            QCOMPARE(messages.count(), 0);
        }
        // Only the message, or only the store.
        QCOMPARE(readAll(home.filePath("authors.xml")).contains("<surname>B</surname>"), !woken);
    }

    void socketInAPrivateFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // the runtime folder's mode, or "none" for no such folder
        QTest::addColumn<bool>("taken");      // whether the socket lies in it
        QTest::newRow("the user's runtime folder") << "700" << true;
        QTest::newRow("a runtime folder others can enter") << "755" << false;
        QTest::newRow("no runtime folder") << "none" << false;
    }

    // The instance's socket lies where no other user can put one first: in
    // the user's runtime folder, or else in a folder of the user's own that
    // only the user may enter.
    void socketInAPrivateFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString folder = dir.filePath("runtime");
        if (runtime != "none") {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), runtime.toUInt(nullptr, 8)) == 0);
        }
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        const QString name = singleInstance(QStringLiteral("trovauthors")).serverName();
        qputenv("XDG_RUNTIME_DIR", oldRuntime);

        const QFileInfo socketFolder(QFileInfo(name).path());
        QVERIFY2(name.startsWith('/'), qPrintable(name));
        QCOMPARE(socketFolder.filePath() == folder, taken);
        struct stat status;
        QVERIFY(::lstat(QFile::encodeName(socketFolder.filePath()).constData(), &status) == 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_uid, ::getuid());
        QCOMPARE(status.st_mode & 0777, mode_t(0700));
    }

    // A listener of another user in the socket's place is not the running
    // instance: the message goes nowhere. (Root alone can make one there.)
    void anotherUsersListenerIsNotWoken()
    {
        if (::getuid() != 0)
            QSKIP("only root can listen as another user");
        const QString name = singleInstance(QStringLiteral("trovauthors-peer")).serverName();
        // Where a local socket of that name lies.
        const QByteArray path = QFile::encodeName(name.startsWith('/') ? name : QDir::tempPath() + '/' + name);
        ::unlink(path.constData());
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        QVERIFY(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGTERM, SIG_DFL);
            // The credentials a peer sees are those at listen().
            if (::setuid(65534) != 0 || ::listen(server, 1) != 0)
                ::_exit(1);
            const int peer = ::accept(server, nullptr, nullptr);
            char byte;
            ::_exit(peer >= 0 && ::read(peer, &byte, 1) == 1 ? 3 : 2);
        }
        ::close(server);
        QTest::qWait(200);
        QVERIFY(!singleInstance(QStringLiteral("trovauthors-peer")).sendMessage(QStringLiteral("Wake up!"), 2000));
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(!WIFEXITED(status) || WEXITSTATUS(status) != 3);
        ::unlink(path.constData());
    }
};

#include "trovauthorsstarttest.moc"
KESTROW_TEST(TrovAuthorsStartTest)
