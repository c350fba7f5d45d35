#include "convert/hcthread.h"

#include "testrunner.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

// The background converter: what it reports, in which order, and that the
// GUI thread never waits for it.
class HcThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void oneHandIn();
    void sameTextAsTheDirectPath();
    void burstsMergeInOrderAndNeverBlock();
    void lastEditAlwaysArrives();
    void destroyedWhileConverting();
};

namespace {

const QString font = QStringLiteral("Times New Roman");

QString paragraph(const QString &text)
{
    return QStringLiteral("<html><body><p style=\" margin-top:0px;\">") + text + QStringLiteral("</p></body></html>");
}

struct Report {
    QString text;
    QString block;
    QString dataName;
};

// Collects the reports on the worker thread, as they are emitted.
class Recorder
{
public:
    void record(const QString &text, const QString &block, const QString &dataName)
    {
        QMutexLocker locker(&lock);
        reports.push_back({text, block, dataName});
    }
    int count()
    {
        QMutexLocker locker(&lock);
        return reports.size();
    }
    QList<Report> all()
    {
        QMutexLocker locker(&lock);
        return reports;
    }

private:
    QMutex lock;
    QList<Report> reports;
};

} // namespace

void HcThreadTest::oneHandIn()
{
    hcThread converter(nullptr);
    QSignalSpy spy(&converter, &hcThread::itsdone);
    converter.startrun(paragraph("H<span style=\" vertical-align:sub;\">2</span>O"), font, "BRELK",
                       "_publ_section_title");
    QVERIFY(spy.wait(testwaits::guardMs));
    QTest::qWait(50);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("\nH~2~O\n"));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("BRELK"));
    QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("_publ_section_title"));
}

void HcThreadTest::sameTextAsTheDirectPath()
{
    // An en space and the cursor image: the background path writes the
    // space entity and the marker as the direct path does.
    const QString html = paragraph("a\u2002b<img src=\":/images/cursor.png\" />c \u03b1");
    hcThread converter(nullptr);
    QSignalSpy spy(&converter, &hcThread::itsdone);
    converter.startrun(html, font, "b", "_publ_section_comment");
    QVERIFY(spy.wait(testwaits::guardMs));
    const QString direct = cifFromHtm(nullptr).htmToCifTranslation(html, font);
    QCOMPARE(direct, QStringLiteral("\na&ensp;b\u2323c \\a\n"));
    QCOMPARE(spy.at(0).at(0).toString(), direct);
}

void HcThreadTest::burstsMergeInOrderAndNeverBlock()
{
    hcThread converter(nullptr);
    Recorder recorder;
    QSemaphore entered;
    QSemaphore release;
    std::atomic<bool> held{false};
    connect(
        &converter, &hcThread::itsdone, &converter,
        [&](const QString &text, const QString &block, const QString &dataName) {
            recorder.record(text, block, dataName);
            if (recorder.count() == 1) {
                held = true;
                entered.release();
                release.tryAcquire(1, testwaits::guardMs);
                held = false;
            }
        },
        Qt::DirectConnection);

    converter.startrun(paragraph("x"), font, "b", "_x");
    QVERIFY(entered.tryAcquire(1, testwaits::guardMs));
    // The worker is held in its first report until the hand-ins below have
    // returned: one that waited for the worker would return only once the
    // worker gave up its hold, at the end of the guard time.
    converter.startrun(paragraph("a1"), font, "b", "_a");
    converter.startrun(paragraph("a2"), font, "b", "_a");
    converter.startrun(paragraph("b1"), font, "b", "_b");
    converter.startrun(paragraph("b2"), font, "b", "_b");
    converter.startrun(paragraph("a3"), font, "b", "_a");
    converter.startrun(paragraph("a4"), font, "other", "_a");
    QVERIFY2(held, "a hand-in waited for the worker");
    release.release();

    QTRY_COMPARE(recorder.count(), 5);
    QTest::qWait(50);
    const QList<Report> reports = recorder.all();
    QCOMPARE(reports.size(), 5);
    const QStringList expected{"x _x", "a2 _a", "b2 _b", "a3 _a", "a4 _a"};
    for (int i = 0; i < reports.size(); ++i)
        QCOMPARE(reports.at(i).text.trimmed() + " " + reports.at(i).dataName, expected.at(i));
    QCOMPARE(reports.at(4).block, QStringLiteral("other"));
}

void HcThreadTest::lastEditAlwaysArrives()
{
    // Edits typed faster than they convert: each report is of an edit
    // handed in, in the order typed, and the last one is the last edit.
    hcThread converter(nullptr);
    Recorder recorder;
    connect(
        &converter, &hcThread::itsdone, &converter,
        [&](const QString &text, const QString &block, const QString &dataName) {
            recorder.record(text, block, dataName);
        },
        Qt::DirectConnection);
    const QString filler = QString("<span style=\" font-style:italic;\">word</span> ").repeated(200);
    const int edits = 300;
    for (int i = 1; i <= edits; ++i)
        converter.startrun(paragraph(filler + "#" + QString::number(i)), font, "b", "_t");
    QTRY_VERIFY(recorder.count() > 0 && recorder.all().constLast().text.endsWith("#" + QString::number(edits) + "\n"));
    int previous = 0;
    for (const Report &report : recorder.all()) {
        const int edit = report.text.section('#', -1).trimmed().toInt();
        QVERIFY(edit > previous);
        previous = edit;
    }
    QVERIFY(recorder.count() < edits);
}

void HcThreadTest::destroyedWhileConverting()
{
    // The worker is held inside the conversion, where it tells of a
    // character without a code, until the destructor has asked it to stop
    // (waitForAll returns then): the destructor meets a conversion under
    // way however slow the machine. One that did not stop the worker would
    // not return, and a conversion stopped must not be reported.
    auto converter = std::make_unique<hcThread>(nullptr);
    hcThread *worker = converter.get();
    QSemaphore converting;
    worker->unwrittenCharacter = [&](const QString &) {
        converting.release();
        worker->waitForAll();
    };
    QSignalSpy spy(worker, &hcThread::itsdone);
    const QString large = QString("<span style=\" font-weight:600;\">\u03b1 b</span> ").repeated(40000);
    worker->startrun(paragraph(large + "\u4e2d"), font, "b", "_t");
    QVERIFY(converting.tryAcquire(1, testwaits::guardMs));
    converter.reset();
    QCOMPARE(spy.count(), 0);
}

KESTROW_TEST(HcThreadTest)
#include "hcthreadtest.moc"
