#ifndef KESTROW_TESTS_TESTRUNNER_H
#define KESTROW_TESTS_TESTRUNNER_H

// Every test's waits for other threads and processes are guards of one length.
#include "testwaits.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// One executable runs every test class of a subsystem group. Each class
// registers itself with KESTROW_TEST(ClassName) at the end of its .cpp.
//
// Run all:          test_reader
// Run one class:    test_reader ZCifParserTest [qtest options...]
namespace testrunner {

using Factory = QObject *(*)();

int registerTest(const char *className, Factory factory);

// The repository's own small fixtures (tests/fixtures/<name>).
QString ownFixture(const QString &name);

// The shared real-world fixtures beside the project (../shared/fixtures/<sub>),
// or an empty string when that folder is absent.
QString sharedFixtures(const QString &sub = QString());

// A new temporary folder whose path does not hold the hostile fixtures'
// mark "kq" (a random name does now and then): the tests that look for the
// mark in what the program wrote would take the path for CIF text.
std::unique_ptr<QTemporaryDir> unmarkedFolder();

} // namespace testrunner

#define KESTROW_TEST(Class)                                                     \
    static const int kestrowTestRegistered_##Class =                            \
        testrunner::registerTest(#Class, []() -> QObject * { return new Class; });

// Skips the current test cleanly when the shared fixture folder is absent.
#define KESTROW_REQUIRE_SHARED_FIXTURES(dirVariable, sub)                       \
    const QString dirVariable = testrunner::sharedFixtures(sub);                \
    if (dirVariable.isEmpty())                                                  \
        QSKIP("shared fixtures folder ../shared/fixtures is absent");

#endif
