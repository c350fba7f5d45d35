#include "common/fileread.h"

#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// What a read of a name in a received folder takes: a plain file, within
// its bound, inside the folder; a FIFO, a device, a link out of the
// folder or a file too large is refused at once, never waited on.
class FileReadTest : public QObject
{
    Q_OBJECT

private slots:
    void namesInAFolder_data();
    void namesInAFolder();
    void textKeepsEveryByte();
    void openReadsWhatWasChecked();
};

namespace
{

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

void FileReadTest::namesInAFolder_data()
{
    QTest::addColumn<QString>("plant"); // what stands under the name "info"
    QTest::addColumn<bool>("inFolder"); // read as a name of the folder's
    QTest::addColumn<bool>("read");
    for (const bool inFolder : {true, false}) {
        const QByteArray by = inFolder ? ", the folder's name" : ", the user's name";
        QTest::newRow("plain file" + by) << "plain" << inFolder << true;
        QTest::newRow("link inside the folder" + by) << "link inside" << inFolder << true;
        QTest::newRow("link out of the folder" + by) << "link outside" << inFolder << !inFolder;
        QTest::newRow("link into a linked folder" + by) << "link through" << inFolder << !inFolder;
        QTest::newRow("FIFO" + by) << "fifo" << inFolder << false;
        QTest::newRow("link to a FIFO" + by) << "link to fifo" << inFolder << false;
        QTest::newRow("link to a device" + by) << "link to device" << inFolder << false;
        QTest::newRow("folder" + by) << "folder" << inFolder << false;
        QTest::newRow("too large" + by) << "large" << inFolder << false;
        QTest::newRow("missing" + by) << "missing" << inFolder << false;
        QTest::newRow("dangling link" + by) << "dangling" << inFolder << false;
    }
}

void FileReadTest::namesInAFolder()
{
    QFETCH(QString, plant);
    QFETCH(bool, inFolder);
    QFETCH(bool, read);
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString folder = top.filePath("received");
    const QString elsewhere = top.filePath("elsewhere");
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
    QVERIFY(writeFile(folder + "/own", "within"));
    QVERIFY(writeFile(elsewhere + "/secret", "without"));
    const QString name = folder + "/info";
    const QByteArray fifo = QFile::encodeName(top.filePath("fifo"));
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    if (plant == "plain")
        QVERIFY(writeFile(name, "within"));
    else if (plant == "link inside")
        QVERIFY(QFile::link("own", name));
    else if (plant == "link outside")
        QVERIFY(QFile::link(elsewhere + "/secret", name));
    else if (plant == "link through")
        QVERIFY(QFile::link(elsewhere, folder + "/lnk"));
    else if (plant == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
    else if (plant == "link to fifo")
        QVERIFY(QFile::link(QFile::decodeName(fifo), name));
    else if (plant == "link to device")
        QVERIFY(QFile::link("/dev/zero", name));
    else if (plant == "folder")
        QVERIFY(QDir().mkpath(name));
    else if (plant == "large")
        QVERIFY(writeFile(name, QByteArray(1025, 'x')));
    else if (plant == "dangling")
        QVERIFY(QFile::link(elsewhere + "/none", name));
    const QString path = plant == "link through" ? folder + "/lnk/secret" : name;

    // The read runs on a thread of its own, so that one that waits on a
    // FIFO is told by the guard instead of hanging the run; a writer then
    // opened on the FIFOs lets it end.
    QByteArray content;
    std::future<QString> reading = std::async(std::launch::async, [&] {
        return fileRead::whole(path, &content, 1024, inFolder ? folder : QString());
    });
    const bool returned =
        reading.wait_for(std::chrono::milliseconds(testwaits::guardMs)) == std::future_status::ready;
    if (!returned) {
        for (const QByteArray &pipe : {QFile::encodeName(name), fifo}) {
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    }
    const QString reason = reading.get();
    QVERIFY2(returned, "a read waited");
    QCOMPARE(reason.isEmpty(), read);
    QCOMPARE(fileRead::isPlainFile(path, inFolder ? folder : QString()), read || plant == "large");
    if (read)
        QVERIFY(content == "within" || content == "without");
    else
        QVERIFY(content.isEmpty());
}

void FileReadTest::textKeepsEveryByte()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString utf8 = folder.filePath("utf8");
    const QString latin1 = folder.filePath("latin1");
    QVERIFY(writeFile(utf8, "J\xc3\xb6rg"));
    QVERIFY(writeFile(latin1, "J\xf6rg"));
    QString text;
    QVERIFY(fileRead::text(utf8, &text, fileRead::recordLimit, folder.path()).isEmpty());
    QCOMPARE(text, QString::fromUtf8("J\xc3\xb6rg"));
    QVERIFY(fileRead::text(latin1, &text, fileRead::recordLimit, folder.path()).isEmpty());
    QCOMPARE(text, QString::fromUtf8("J\xc3\xb6rg"));
}

// Once opened, the file read is the one checked: a name swapped for a link
// out of the folder afterwards changes nothing of what is read.
void FileReadTest::openReadsWhatWasChecked()
{
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString folder = top.filePath("received");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(top.filePath("secret"), "without"));
    const QString name = folder + "/fig.png";
    QVERIFY(writeFile(name, "within"));
    QFile file;
    QVERIFY(fileRead::open(&file, name, fileRead::pictureLimit, folder).isEmpty());
    QVERIFY(QFile::remove(name));
    QVERIFY(QFile::link(top.filePath("secret"), name));
    QCOMPARE(file.readAll(), QByteArray("within"));
    QFile again;
    QVERIFY(!fileRead::open(&again, name, fileRead::pictureLimit, folder).isEmpty());
    QVERIFY(!again.isOpen());
}

KESTROW_TEST(FileReadTest)
#include "filereadtest.moc"
