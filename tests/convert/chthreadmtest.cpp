/*
 * Exercises a worker thread that turns HTML into a text fragment for one frame of a document. A
 * test calls startrun(), the worker announces the end of a run with itsdone, and the receiving
 * FragmentWriter fetches the result with takeFragment() and writes it into the frame. Requests
 * carry version numbers, so the text found in a frame tells which request was written last. The
 * tests call settle() to wait for the threads and deliver the queued signals before they check
 * results. A Qt warning from any thread during a test makes cleanup() fail it.
 */
#include "convert/chthreadm.h"

#include "testrunner.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// The HTML of version n of a frame; a long table makes each conversion take
// long enough for requests to pile up behind it.
QString versionHtml(const QString &frameName, int version, int rows = 0)
{
    // The version is the second word of the first line, where FragmentWriter reads it back, so a
    // frame name with a blank in it would break the version records.
    QString html = QStringLiteral("<p>%1 %2</p>").arg(frameName).arg(version);
    if (rows > 0) {
        html += QLatin1String("<table>");
        for (int i = 0; i < rows; ++i)
            html += QLatin1String("<tr><td>x</td><td>y</td></tr>");
        html += QLatin1String("</table>");
    }
    return html;
}

// Reads the text between the frame's first and last positions. Paragraphs come back separated by
// line feeds.
QString frameText(QTextFrame *frame)
{
    QTextCursor cursor(frame->document());
    cursor.setPosition(frame->firstPosition());
    cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selection().toPlainText();
}

// Warnings from any thread, such as Qt's about objects made across threads.
std::atomic<int> warnings{0};
// Set by init() before a test and put back by cleanup(). countWarnings() calls it without a check,
// so it may only be installed in between.
QtMessageHandler previousHandler = nullptr;

// Counts warnings only, but passes messages of every type on, so the test log stays complete. It
// can run in a worker's thread, hence the atomic counter.
void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        ++warnings;
    previousHandler(type, context, message);
}

} // namespace

// Stands in for the main window's receiver: writes each fragment into its
// frame the way the preprint does, and records the versions it wrote.
class FragmentWriter : public QObject
{
    Q_OBJECT

public:
    // Counted before any check, so it includes signals that lead to no write, such as those for a
    // null frame.
    int notifications = 0;
    QList<QTextFrame *> notifiedFrames;
    QHash<QTextFrame *, QList<int>> writtenVersions;

public slots:
    // Needs to be called through a signal: sender() is what names the worker that holds the
    // fragment. When takeFragment() returns false there is nothing to write and the frame stays as
    // it is.
    void writeFragmentM(QTextFrame *frame)
    {
        ++notifications;
        notifiedFrames.append(frame);
        auto *worker = qobject_cast<chThreadm *>(sender());
        QTextDocumentFragment fragment;
        if (!worker || !frame || !worker->takeFragment(frame, &fragment))
            return;
        QTextCursor cursor(frame->document());
        cursor.setPosition(frame->firstPosition());
        cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        // An empty fragment inserts nothing, not even over a selection.
        cursor.removeSelectedText();
        cursor.insertFragment(fragment);
        // For a frame that reads "a 7" and then table rows, the first line is "a 7", its second
        // word "7", and 7 is recorded. An emptied frame is recorded as 0, since toInt() gives 0
        // for an empty string.
        writtenVersions[frame].append(frameText(frame).section(QLatin1Char('\n'), 0, 0).section(' ', 1, 1).toInt());
    }
};

class ChThreadmTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, so no test sees the
    // frames or workers of another.
    void init();
    void cleanup();
    void firstRequestDeliversOnce();
    void emptyTextGivesEmptyFragment();
    void nullFrameIsHandedBackAndIgnored();
    void burstForOneFrameEndsWithTheLastText();
    void otherFrameWaitsForTheRunningOne();
    void manyFramesUnderLoad();
    void removedFrameIsNeverWritten();
    void destroyingWaitsForTheConversion();

private:
    QTextFrame *addFrame();
    chThreadm *addWorker();
    void settle();

    // Members are destroyed in reverse order, so the workers go first, then the writer, then the
    // document whose frames both refer to. cleanup() keeps the same order.
    std::unique_ptr<QTextDocument> document;
    std::unique_ptr<FragmentWriter> writer;
    std::vector<std::unique_ptr<chThreadm>> workers;
};

void ChThreadmTest::init()
{
    warnings = 0;
    previousHandler = qInstallMessageHandler(countWarnings);
    document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    writer = std::make_unique<FragmentWriter>();
}

// The workers go first, as their destruction waits for a running conversion. Destroying the writer
// then drops signals still queued for it. The message handler is restored only after that, so
// warnings raised during the teardown count too, and before the comparison, so a failure cannot
// leave it installed.
void ChThreadmTest::cleanup()
{
    workers.clear();
    writer.reset();
    document.reset();
    qInstallMessageHandler(previousHandler);
    QCOMPARE(warnings.load(), 0);
}

// Inserts at the end of the root frame, so the frames follow one another and are not nested.
QTextFrame *ChThreadmTest::addFrame()
{
    QTextCursor cursor = document->rootFrame()->lastCursorPosition();
    return cursor.insertFrame(QTextFrameFormat());
}

// The returned pointer stays valid while the vector grows, because the vector holds owning
// pointers and not the workers themselves. It dangles once workers is cleared.
chThreadm *ChThreadmTest::addWorker()
{
    workers.push_back(std::make_unique<chThreadm>(nullptr));
    connect(workers.back().get(), &chThreadm::itsdone, writer.get(), &FragmentWriter::writeFragmentM);
    return workers.back().get();
}

// Lets every worker finish and every notification reach the writer.
void ChThreadmTest::settle()
{
    // Waiting comes first: once the threads have ended, no further signal can be queued, and a
    // single delivery reaches them all.
    for (const auto &worker : workers)
        worker->wait();
    QCoreApplication::sendPostedEvents();
}

void ChThreadmTest::firstRequestDeliversOnce()
{
    chThreadm *worker = addWorker();
    QTextFrame *frame = addFrame();
    worker->startrun(versionHtml("a", 1), frame);
    settle();
    QCOMPARE(writer->notifications, 1);
    QCOMPARE(frameText(frame), QStringLiteral("a 1"));
    QTextDocumentFragment again;
    // A fragment is handed out once. The writer has already taken this one, so a second call
    // returns false.
    QVERIFY(!worker->takeFragment(frame, &again));
}

void ChThreadmTest::emptyTextGivesEmptyFragment()
{
    chThreadm *worker = addWorker();
    QTextFrame *frame = addFrame();
    // Puts text into the frame first, so the empty result has something to clear. With a frame
    // that was empty from the start, the test would pass even if nothing were removed.
    worker->startrun(versionHtml("a", 1), frame);
    settle();
    worker->startrun(QString(), frame);
    settle();
    QCOMPARE(writer->notifications, 2);
    QCOMPARE(frameText(frame), QString());
}

void ChThreadmTest::nullFrameIsHandedBackAndIgnored()
{
    chThreadm *worker = addWorker();
    worker->startrun(versionHtml("a", 1), nullptr);
    settle();
    // The signal does arrive, with a null frame, and the writer returns before it would use that
    // pointer.
    QCOMPARE(writer->notifiedFrames, QList<QTextFrame *>{nullptr});
    QVERIFY(writer->writtenVersions.isEmpty());
}

void ChThreadmTest::burstForOneFrameEndsWithTheLastText()
{
    chThreadm *worker = addWorker();
    QTextFrame *frame = addFrame();
    const int requests = 40;
    for (int version = 1; version <= requests; ++version) {
        worker->startrun(versionHtml("a", version, 400), frame);
        if (version % 7 == 0)
            QCoreApplication::sendPostedEvents(); // the receiver runs while the worker does
    }
    settle();
    const QList<int> written = writer->writtenVersions.value(frame);
    QVERIFY(!written.isEmpty());
    QCOMPARE(written.last(), requests);
    // Only an upper bound, since timing decides how many requests are replaced by a newer one
    // before they are converted.
    QVERIFY(writer->notifications <= requests);
    // A superseded text is never written after a newer one.
    for (int i = 1; i < written.size(); ++i)
        QVERIFY(written.at(i - 1) < written.at(i));
}

void ChThreadmTest::otherFrameWaitsForTheRunningOne()
{
    chThreadm *worker = addWorker();
    QTextFrame *first = addFrame();
    QTextFrame *second = addFrame();
    // The 2000 rows keep this conversion running while the next two requests come in. The expected
    // results rest on that: one notification for the first frame, with version 2 only.
    worker->startrun(versionHtml("a", 1, 2000), first);
    worker->startrun(versionHtml("a", 2, 2000), first); // restart pending for the first frame
    worker->startrun(versionHtml("b", 1), second);       // returns after the first frame's run
    settle();
    QCOMPARE(writer->notifiedFrames, (QList<QTextFrame *>{first, second}));
    QCOMPARE(writer->writtenVersions.value(first), QList<int>{2});
    QCOMPARE(frameText(second), QStringLiteral("b 1"));
}

void ChThreadmTest::manyFramesUnderLoad()
{
    // Three workers with frames of their own, requests for the same and for
    // other frames in a random order, the receiver running in between.
    const int frameCount = 9;
    QList<QTextFrame *> frames;
    for (int i = 0; i < frameCount; ++i)
        frames.append(addFrame());
    for (int i = 0; i < 3; ++i)
        addWorker();
    // The fixed seed repeats the same frames and table sizes in each run. The timing of the
    // threads still varies.
    QRandomGenerator random(20240607);
    QHash<QTextFrame *, int> lastVersion;
    for (int request = 1; request <= 600; ++request) {
        const int index = random.bounded(frameCount);
        QTextFrame *frame = frames.at(index);
        // A frame stays with one worker, for instance frames 0, 3 and 6 with worker 0, so a single
        // worker sees all its requests in order. The request number serves as version and
        // therefore rises within each frame.
        workers.at(index % 3)->startrun(versionHtml("f", request, random.bounded(60)), frame);
        lastVersion[frame] = request;
        if (random.bounded(4) == 0)
            QCoreApplication::sendPostedEvents();
    }
    settle();
    for (QTextFrame *frame : frames) {
        // A frame that the random order never picked has no version to compare.
        if (!lastVersion.contains(frame))
            continue;
        const QList<int> written = writer->writtenVersions.value(frame);
        QVERIFY(!written.isEmpty());
        QCOMPARE(written.last(), lastVersion.value(frame));
        for (int i = 1; i < written.size(); ++i)
            QVERIFY(written.at(i - 1) < written.at(i));
    }
}

void ChThreadmTest::removedFrameIsNeverWritten()
{
    chThreadm *worker = addWorker();
    QTextFrame *kept = addFrame();
    QTextFrame *removed = addFrame();
    QPointer<QTextFrame> removedGuard(removed);
    worker->startrun(versionHtml("gone", 1, 200), removed);
    QTextCursor cursor(document.get());
    // One position further out on both sides takes in the markers that open and close the frame.
    // Removing only the text between them would leave the frame in place.
    cursor.setPosition(removed->firstPosition() - 1);
    cursor.setPosition(removed->lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Confirms that the removal deleted the frame object while its request was under way. From
    // here on the plain pointer must not be used.
    QVERIFY(removedGuard.isNull());
    settle();
    // The run still announces its end, but nothing is written. The request for the other frame
    // below shows that the worker remains usable.
    QCOMPARE(writer->notifications, 1);
    QVERIFY(writer->writtenVersions.isEmpty());
    QVERIFY(!document->toPlainText().contains(QLatin1String("gone")));
    worker->startrun(versionHtml("kept", 1), kept);
    settle();
    QCOMPARE(frameText(kept), QStringLiteral("kept 1"));
}

void ChThreadmTest::destroyingWaitsForTheConversion()
{
    chThreadm *worker = addWorker();
    QTextFrame *frame = addFrame();
    std::atomic<int> runsEnded{0};
    // The direct connection runs the lambda in the thread that emits the signal, so the count does
    // not depend on event delivery, which this test never triggers. The counter is atomic for that
    // reason and has to outlive the worker.
    connect(worker, &chThreadm::itsdone, worker, [&runsEnded] { ++runsEnded; }, Qt::DirectConnection);
    worker->startrun(versionHtml("a", 1, 3000), frame);
    worker->startrun(versionHtml("a", 2, 3000), frame);
    workers.clear(); // must wait, not abort the program
    // One signal for two requests: the second arrived during the first conversion and replaced it,
    // and the destructor returned only after that run had ended.
    QCOMPARE(runsEnded.load(), 1);
}

KESTROW_TEST(ChThreadmTest)
#include "chthreadmtest.moc"
