#include "testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The cifread tool, run as a program: its listing and its exit status.
class CifreadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listing();
    void raw();
    void count();
    void out_data();
    void out();
    void exitStatus_data();
    void exitStatus();

private:
    int run(const QStringList &arguments, QByteArray *output = nullptr);
    QTemporaryDir dir;
    QString sample;
};

int CifreadTest::run(const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/cifread", arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void CifreadTest::initTestCase()
{
    sample = dir.filePath("small.cif");
    QFile file(sample);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data_a\r\n_x 'a b'\r\n_t\r\n;\r\nline1\r\nline2\r\n;\r\nloop_ _n _v 1 2 3\r\n");
}

void CifreadTest::listing()
{
    QByteArray output;
    QCOMPARE(run({"--mode", "0", sample}, &output), 0);
    QCOMPARE(QString::fromUtf8(output),
             "file " + sample
                 + "\nreader mode 0, check mode 1\nCIF version 1\ndata_a (line 1)\n  _x = a b\n"
                   "  _t = \\nline1\\nline2\n  loop_ (line 8) 2 names, 1 rows\n    _n\n    _v\n    | 1 | 2\n"
                   "    (1 values beyond the last complete row)\nreports 2\n"
                   "-1 INFO - -: 1 data block(s): data_a (4 datanames)\n"
                   "8 ERROR _v data_a: Loop imbalance - unable to check this loop further\n");
}

void CifreadTest::raw()
{
    QByteArray output;
    QCOMPARE(run({"--raw", "--mode", "0", sample}, &output), 0);
    QCOMPARE(output, QByteArray("data_a\n_x 'a b'\n_t\n;\nline1\nline2\n;\nloop_ _n _v 1 2 3\n"));
}

// The counts agree with the listing of the same file: one single item per
// name, the loop's complete rows, reports by level.
void CifreadTest::count()
{
    QByteArray output;
    QCOMPARE(run({"--count", "--mode", "0", sample}, &output), 0);
    QCOMPARE(QString::fromUtf8(output), "file " + sample
                                            + "\nblocks 1\nitems 2\nloops 1\nloop rows 1\nset aside 0\n"
                                              "reports ERROR 1\nreports WARNING 0\nreports INFO 1\nreports INFOC 0\n"
                                              "reports REPLACED 0\nreports REPLACEDdelims 0\nreports REMOVED 0\n");
}

void CifreadTest::out_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("as loaded") << QStringList() << QByteArray("data_h\nloop_ _refln_index_h 1 2\n_x caf\\'e\n");
    QTest::newRow("rebuilt") << QStringList{"--tagged"}
                             << QByteArray("\ndata_h\nloop_ _refln_index_h 1 2\n_x caf\\'e\n");
}

void CifreadTest::out()
{
    // The values set aside while reading are written back in place.
    QFETCH(QStringList, options);
    QFETCH(QByteArray, written);
    const QString path = dir.filePath("hkl.cif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data_h\nloop_ _refln_index_h 1 2\n_x caf\xc3\xa9\n");
    file.close();
    QByteArray output;
    QCOMPARE(run(QStringList{"--out", "--mode", "0"} + options + QStringList{path}, &output), 0);
    QCOMPARE(output, written);
    QCOMPARE(run({"--raw", "--mode", "0", path}, &output), 0);
    QVERIFY(!output.contains("1 2"));
}

void CifreadTest::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("no file") << QStringList() << 2;
    QTest::newRow("unknown option") << QStringList{"--fast", "x.cif"} << 2;
    QTest::newRow("check mode out of range") << QStringList{"--check", "3", "x.cif"} << 2;
    QTest::newRow("no reading without checks") << QStringList{"--check", "0", "x.cif"} << 2;
    QTest::newRow("raw and out together") << QStringList{"--raw", "--out", "x.cif"} << 2;
    QTest::newRow("count and raw together") << QStringList{"--count", "--raw", "x.cif"} << 2;
    QTest::newRow("mode without a number") << QStringList{"--mode", "x.cif"} << 2;
    QTest::newRow("file that cannot be opened") << QStringList{"--mode", "0", "/no/such/file.cif"} << 1;
}

void CifreadTest::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QCOMPARE(run(arguments), status);
}

KESTROW_TEST(CifreadTest)
#include "cifreadtest.moc"
