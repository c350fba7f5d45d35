#ifndef KESTROW_TESTS_TESTWAITS_H
#define KESTROW_TESTS_TESTWAITS_H

#include <QTest>

// How long a test waits for what a child process, another thread or the
// event loop does before it takes the work for hung. It is a guard, never a
// stopwatch: a machine loaded by other work takes many times what a quiet
// one takes (a batch job on a CIF of 20 MB ran past a minute beside
// fourteen copies of itself), and a check that waits for the work it
// checks holds however long that is.
// CTest's limit for a test class (TIMEOUT in cmake/Kestrow.cmake) stays
// above both limits here, so that a hang is told by the check that waited
// for it.
namespace testwaits {

constexpr int guardMs = 10 * 60 * 1000;

// How long a test function may run before Qt Test takes it for hung and
// ends the run (its own limit is five minutes, shorter than one guard):
// room for a wait that meets the guard after the work before it.
constexpr int functionLimitMs = 2 * guardMs;

// Lets the event loop run until condition holds or the guard time is up;
// whether it holds.
template <typename Condition>
bool until(Condition condition)
{
    return QTest::qWaitFor(condition, guardMs);
}

} // namespace testwaits

// Qt's QTRY_ checks give up after five seconds, and when they do they wait
// twice as long again only to say whether more time would have done. Here
// they wait up to the guard time, once: a condition that holds ends the
// wait at once, so nothing waits longer than before unless it would have
// failed.
#define KESTROW_TRY_WAIT(condition, timeout)                                                  \
    do {                                                                                      \
        const bool kestrowTryMet = QTest::qWaitFor([&]() { return bool(condition); }, timeout); \
        Q_UNUSED(kestrowTryMet)                                                               \
    } while (false)

#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                               \
    do {                                                                                      \
        KESTROW_TRY_WAIT((expr), (timeout));                                                  \
        QVERIFY(expr);                                                                        \
    } while (false)

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), testwaits::guardMs)

#undef QTRY_VERIFY2_WITH_TIMEOUT
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout)                           \
    do {                                                                                      \
        KESTROW_TRY_WAIT((expr), (timeout));                                                  \
        QVERIFY2(expr, messageExpression);                                                    \
    } while (false)

#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                 \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), testwaits::guardMs)

#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                    \
    do {                                                                                      \
        KESTROW_TRY_WAIT(((expr) == (expected)), (timeout));                                  \
        QCOMPARE((expr), expected);                                                           \
    } while (false)

#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, testwaits::guardMs)

#endif
