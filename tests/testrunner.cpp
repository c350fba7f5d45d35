/*
 * Collects the test classes linked into one executable and runs them, all or one by name, in a
 * private home folder. Registration happens during static initialization, so the list is complete
 * before main starts. main first points the environment at a temporary folder, then creates the
 * application, sorts the arguments and hands each chosen class to Qt Test, adding up the failures.
 */
#include "testrunner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QString, testrunner::Factory>> &registry()
{
    // Built on first call, because the registering statics of other source files may run before
    // any static of this one.
    static std::vector<std::pair<QString, testrunner::Factory>> tests;
    return tests;
}

} // namespace

int testrunner::registerTest(const char *className, Factory factory)
{
    registry().emplace_back(QString::fromLatin1(className), factory);
    return int(registry().size());
}

QString testrunner::ownFixture(const QString &name)
{
    return QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/") + name;
}

QString testrunner::sharedFixtures(const QString &sub)
{
    QString dir = QDir::cleanPath(QStringLiteral(KESTROW_SOURCE_DIR "/../shared/fixtures"));
    if (!sub.isEmpty())
        dir += QLatin1Char('/') + sub;
    return QFileInfo(dir).isDir() ? dir : QString();
}

std::unique_ptr<QTemporaryDir> testrunner::unmarkedFolder()
{
    std::unique_ptr<QTemporaryDir> folder;
    // The replacement is created before the rejected folder is deleted, so the same path cannot
    // come straight back.
    do
        folder = std::make_unique<QTemporaryDir>();
    while (folder->path().contains(QLatin1String("kq"), Qt::CaseInsensitive));
    return folder;
}

int main(int argc, char **argv)
{
    // Each run gets its own settings and user folders, so no test reads or
    // writes the settings of the person running it.
    // The user folder lies in it, and its path reaches the pages.
    const std::unique_ptr<QTemporaryDir> homeFolder = testrunner::unmarkedFolder();
    const QTemporaryDir &home = *homeFolder;
    // Test mode puts the settings under $HOME/.qttest, so HOME must be the
    // run's own too: test executables run side by side under ctest.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path() + "/runtime"));
    // Set before QApplication, which reads it when constructed; a value from the caller's
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(testwaits::functionLimitMs));
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);

    QString only;
    std::vector<char *> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Only a first argument without a dash names a class: "ZCifParserTest -v2" sets only to
        // ZCifParserTest and leaves argv[0] and "-v2" for Qt Test.
        if (i == 1 && argv[i][0] != '-')
            only = QString::fromLocal8Bit(argv[i]);
        else
            args.push_back(argv[i]);
    }

    int failed = 0;
    bool ran = false;
    for (const auto &[name, factory] : registry()) {
        if (!only.isEmpty() && name != only)
            continue;
        ran = true;
        std::unique_ptr<QObject> test(factory());
        // qExec returns the failure count of one class.
        failed += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    if (!ran) {
        std::fprintf(stderr, "no test class named %s\n", qPrintable(only));
        return 2;
    }
    // The sum is not the exit status, since POSIX keeps its low eight bits and 256 failures would
    // read as 0.
    return failed == 0 ? 0 : 1;
}
