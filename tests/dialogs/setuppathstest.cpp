/*
 * Checks how setupPaths turns a typed folder into the user folder "trovusr" inside it. Each test
 * works in its own temporary folder, and where files are copied a "templates" folder there is the
 * source. changeSettings() asks before it creates a missing parent, copies the template files,
 * stores the path and reports it with pathSettingsChanged. The questions go to an
 * answeringPrompter, which has to exist before changeSettings() is called and records what was
 * asked.
 */
#include "dialogs/setuppaths.h"

#include "services/cifeditsettings.h"

#include "answeringprompter.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class SetupPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void makesUserFolder_data();
    void makesUserFolder();
    void existingFilesAreKept();
    void proposesHomeWithNothingStored();
};

namespace
{

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // On failure this leaves the helper only; the test that called it runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

void SetupPathsTest::init()
{
    // The tests count on an empty user path at the start, both for the declined folder and for the
    // home folder proposed at first.
    QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
}

void SetupPathsTest::makesUserFolder_data()
{
    QTest::addColumn<QString>("typed");     // relative to the test folder
    // Answer 0 creates the folder and 1 declines; an empty list means that no question may be
    // asked.
    QTest::addColumn<QList<int>>("answers"); // to the question whether to create it
    QTest::addColumn<bool>("made");
    QTest::newRow("existing folder") << "home" << QList<int>() << true;
    QTest::newRow("trailing slash") << "home/" << QList<int>() << true;
    QTest::newRow("blanks around") << "  home  " << QList<int>() << true;
    QTest::newRow("missing folder, created") << "fresh/sub" << QList<int>{0} << true;
    QTest::newRow("missing folder, declined") << "fresh/sub" << QList<int>{1} << false;
}

void SetupPathsTest::makesUserFolder()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, answers);
    QFETCH(bool, made);
    QTemporaryDir folder;
    const QString source = folder.path() + QLatin1String("/templates/");
    // The source gets a subfolder as well, so that the last check can show that only its files are
    // copied.
    QDir().mkpath(source + QLatin1String("sub"));
    writeFile(source + QLatin1String("userrefs.txt"), "refs\n");
    QDir().mkpath(folder.path() + QLatin1String("/home"));
    answeringPrompter prompts;
    prompts.answers = answers;

    setupPaths dialog(source, nullptr);
    QSignalSpy reported(&dialog, &setupPaths::pathSettingsChanged);
    // Blanks typed around a name have to end up around the whole path, so those in front are put
    // before the temporary folder and those behind are added again after the name.
    const QString leading = typed.startsWith(QLatin1Char(' ')) ? QStringLiteral("  ") : QString();
    dialog.pathEdit()->setText(leading + folder.path() + QLatin1Char('/') + typed.trimmed() +
                               (typed.endsWith(QLatin1Char(' ')) ? QStringLiteral("  ") : QString()));
    dialog.changeSettings();

    // Cleaning drops a trailing slash, so "home" and "home/" lead to the same user folder.
    const QString parent = QDir::cleanPath(folder.path() + QLatin1Char('/') + typed.trimmed());
    const QString user = parent + QLatin1String("/trovusr/");
    QCOMPARE(prompts.asked.size(), answers.size());
    if (!made) {
        QVERIFY(reported.isEmpty());
        QVERIFY(!QFileInfo::exists(parent));
        QVERIFY(cifeditSettings::usrfilepath().isEmpty());
        // After a refusal nothing is stored or reported until the dialog closes, which then sends
        // an empty path.
        dialog.close();
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.at(0).at(0).toString(), QString());
        return;
    }
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).at(0).toString(), user);
    QCOMPARE(cifeditSettings::usrfilepath(), user);
    // The dialog makes this folder itself, as the templates hold no "tmp".
    QVERIFY(QFileInfo(user + QLatin1String("tmp")).isDir());
    QVERIFY(QFileInfo(user + QLatin1String("userrefs.txt")).isFile());
    QVERIFY(!QFileInfo::exists(user + QLatin1String("sub")));
}

void SetupPathsTest::existingFilesAreKept()
{
    QTemporaryDir folder;
    const QString source = folder.path() + QLatin1String("/templates/");
    QDir().mkpath(source);
    writeFile(source + QLatin1String("userrefs.txt"), "template\n");
    QDir().mkpath(folder.path() + QLatin1String("/home/trovusr"));
    // The text differs from the template's, so copying over the file would show in the last
    // comparison.
    writeFile(folder.path() + QLatin1String("/home/trovusr/userrefs.txt"), "mine\n");
    answeringPrompter prompts;
    setupPaths dialog(source, nullptr);
    dialog.pathEdit()->setText(folder.path() + QLatin1String("/home"));
    dialog.changeSettings();
    QFile kept(folder.path() + QLatin1String("/home/trovusr/userrefs.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("mine\n"));
}

void SetupPathsTest::proposesHomeWithNothingStored()
{
    QTemporaryDir folder;
    {
        // The block destroys this dialog before a path is stored; the second one is built
        // afterwards, so that it opens with the stored path.
        setupPaths dialog(folder.path(), nullptr);
        QCOMPARE(dialog.pathEdit()->text(), QDir::homePath());
    }
    // A stored user folder shows the folder it was made in.
    cifeditSettings::setUsrfilepath(folder.path() + QLatin1String("/trovusr/"));
    setupPaths dialog(folder.path(), nullptr);
    // Taking "trovusr/" off the stored path leaves the slash in front of it, hence the slash
    // expected here.
    QCOMPARE(dialog.pathEdit()->text(), folder.path() + QLatin1Char('/'));
}

KESTROW_TEST(SetupPathsTest)
#include "setuppathstest.moc"
