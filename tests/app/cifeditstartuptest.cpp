/*
 * Checks how the main window starts and closes: which folder it takes for the user's data, which
 * dialogs and questions it raises, and which settings it reads and writes back. A test builds a
 * windowFixture, arranges the stored settings and scripted replies, and only then calls open(),
 * because the start itself reads them. The results are read from the window's fields, from the
 * cifeditSettings getters and from what the fixture recorded in answers. The dueCheckVersion table
 * needs no window and calls its function directly.
 */
#include "app/cifedit.h"
#include "services/cifeditsettings.h"
#include "app/httpinfo.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/setupform.h"
#include "dialogs/setuppaths.h"

#include "testrunner.h"
#include "httpstub.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSplitter>
#include <QTest>

class CifeditStartupTest : public QObject
{
    Q_OBJECT

private slots:
    void configuredStart();
    void highlightingSetting_data();
    void highlightingSetting();
    void firstStartRunsTheSetupDialogs();
    void firstStartAsksWhereTheDataFolderCannotBeMade();
    void storedSizeIsKept();
    void missingUserFolderFallsBack();
    void dueCheckVersion_data();
    void dueCheckVersion();
    void settingsWrittenOnClose();
    void movedProgramFolderIsLogged();
    void versionNoticeAtStart();
    void spaceGroupList();
};

void CifeditStartupTest::configuredStart()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrow"));
    QCOMPARE(window->appDir, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QCOMPARE(window->userDir, fixture.userFolder);
    QVERIFY(QFileInfo(fixture.userFolder + "tmp").isDir());
    QVERIFY(window->textEdit->isReadOnly());
    QVERIFY(window->textEditV->isReadOnly());
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("This pane shows the text of the CIF")));
    // Looked up in the HTML, because an APPDIR left unreplaced in a link or image address would
    // not show in the plain text.
    QVERIFY(!window->textEdit->toHtml().contains(QLatin1String("APPDIR")));
    QCOMPARE(window->splitState, 1);
    QCOMPARE(window->navigationMode, -1);
    // A text document has one block more than it has line breaks, so 4999 blocks stand for 4998
    // breaks; the column is filled even with no CIF open.
    QCOMPARE(window->lineNos->document()->blockCount(), 4999);
    QCOMPARE(window->splitter->widget(0), window->cifSide);
    QVERIFY(fixture.answers.asked.isEmpty());
    QVERIFY(fixture.answers.dialogsRun.isEmpty());
}

void CifeditStartupTest::highlightingSetting_data()
{
    QTest::addColumn<int>("stored");
    QTest::newRow("on") << 1;
    QTest::newRow("off") << 0;
}

void CifeditStartupTest::highlightingSetting()
{
    QFETCH(int, stored);
    windowFixture fixture;
    cifeditSettings::setCifsyntaxhighlighting(stored);
    cifedit *window = fixture.open();
    QCOMPARE(window->highlightAction->isChecked(), stored == 1);
    window->writeSettings();
    QCOMPARE(cifeditSettings::cifsyntaxhighlighting(), stored);
}

void CifeditStartupTest::firstStartRunsTheSetupDialogs()
{
    windowFixture fixture;
    // Removes every key, the user folder stored by the fixture included, so that open() takes the
    // path of a first start. It has to come after the fixture is built and before open().
    QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
    fixture.answers.onDialog = [&](QDialog *dialog) {
        if (auto *preferences = qobject_cast<setupForm *>(dialog)) {
            preferences->setModal(true);
            preferences->changeSettings();
        }
        return int(QDialog::Accepted);
    };
    cifedit *window = fixture.open();
    // The user folder is made in the platform's data folder without a
    // question: the preferences are the only dialog of a first start.
    QCOMPARE(fixture.answers.dialogsRun, (QStringList{"setupForm"}));
    QVERIFY(fixture.answers.asked.isEmpty());
    const QString automatic =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/trovusr/");
    QCOMPARE(window->userDir, automatic);
    QCOMPARE(cifeditSettings::usrfilepath(), automatic);
    QVERIFY(QFileInfo(automatic + QLatin1String("tmp")).isDir());
    QVERIFY(QFileInfo(automatic + QLatin1String("userrefs.txt")).isFile());
    QCOMPARE(window->htmFontSize, 12);
    QCOMPARE(window->cifFontSize, 10);
    QCOMPARE(cifeditSettings::appdir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(QApplication::quitOnLastWindowClosed());
    // The first window takes four fifths of the free screen width and the
    // upper part of its height; the log window, shown when a CIF is
    // opened, goes below it.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // Multiplying first keeps the integer arithmetic right: 1366 * 4 / 5 is 5464 / 5 = 1092, while
    // 4 / 5 alone would be 0.
    QCOMPARE(window->width(), free.width() * 4 / 5);
    QVERIFY(window->height() >= free.height() * 3 / 5);
    QVERIFY(free.contains(window->frameGeometry().topLeft()));
    // On a free height of 1080 the window is at least 648 high and leaves at least 270 below it.
    // bottom() is one less than top plus height for both rectangles, so the difference is the true
    // gap.
    QVERIFY(free.bottom() - window->frameGeometry().bottom() >= free.height() / 4);
    // Nothing was stored before: the program folder is taken as a new one,
    // and the log says so once.
    QCOMPARE(window->logWindow->logText().count(QLatin1String("seems to have moved")), 1);
    // Both windows are shown first, since frameGeometry() includes the title bar and borders only
    // once the window system has added them.
    window->show();
    window->logWindow->show();
    QVERIFY(!window->logWindow->frameGeometry().intersects(window->frameGeometry()));
}

void CifeditStartupTest::firstStartAsksWhereTheDataFolderCannotBeMade()
{
    windowFixture fixture;
    QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
    // A plain file where the data folder would go.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An earlier test or run may have left the folder here, and a file cannot be opened for
    // writing on a folder's path.
    QDir(data).removeRecursively();
    QDir().mkpath(QFileInfo(data).path());
    QFile blocker(data);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString chosen = fixture.folder.path() + QLatin1String("/new/place");
    QString proposed;
    fixture.answers.answers = {0}; // yes, create the missing folder
    fixture.answers.onDialog = [&](QDialog *dialog) {
        if (auto *preferences = qobject_cast<setupForm *>(dialog)) {
            preferences->setModal(true);
            preferences->changeSettings();
        } else if (auto *paths = qobject_cast<setupPaths *>(dialog)) {
            proposed = paths->pathEdit()->text();
            paths->pathEdit()->setText(chosen);
            paths->changeSettings();
        }
        return int(QDialog::Accepted);
    };
    cifedit *window = fixture.open();
    // Removed before the checks, because a failing QCOMPARE leaves the function at once and the
    // file would then block the data folder for the tests that follow.
    QFile::remove(data);
    QCOMPARE(fixture.answers.dialogsRun, (QStringList{"setupForm", "setupPaths"}));
    QCOMPARE(proposed, QDir::homePath());
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(fixture.answers.asked.at(0).text.contains(QLatin1String("does not exist")));
    // The folder entered is only the parent: trovusr/ is added to it, both in the window and in
    // the settings.
    QCOMPARE(window->userDir, chosen + QLatin1String("/trovusr/"));
    QCOMPARE(cifeditSettings::usrfilepath(), chosen + QLatin1String("/trovusr/"));
    QVERIFY(QFileInfo(chosen + QLatin1String("/trovusr/tmp")).isDir());
}

void CifeditStartupTest::storedSizeIsKept()
{
    windowFixture fixture;
    cifeditSettings::setSize(QSize(640, 480));
    cifeditSettings::setCiffontsize(11);
    // Storing the user folder leaves the other keys alone.
    cifeditSettings::setUsrfilepath(fixture.userFolder);
    QCOMPARE(cifeditSettings::ciffontsize(), 11);
    cifedit *window = fixture.open();
    QCOMPARE(window->size(), QSize(640, 480));
    QCOMPARE(window->cifFontSize, 11);
}

void CifeditStartupTest::missingUserFolderFallsBack()
{
    windowFixture fixture;
    cifeditSettings::setUsrfilepath(fixture.folder.path() + QLatin1String("/gone/"));
    cifedit *window = fixture.open();
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(fixture.answers.asked.at(0).text.contains(QLatin1String("/gone/ no longer exists.")));
    const QString fallback = QCoreApplication::applicationDirPath() + QLatin1String("/user/");
    QCOMPARE(window->userDir, fallback);
    // The fallback also replaces the stored path, so the settings no longer name the missing
    // folder.
    QCOMPARE(cifeditSettings::usrfilepath(), fallback);
    QVERIFY(window->logWindow->logText().contains(QLatin1String("no longer exists.")));
}

void CifeditStartupTest::dueCheckVersion_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("due");
    // The stored number is 1 for a check at each start, or the silenced month plus one. June is
    // stored as 7: in month 6 the value still fits (6 + 1 = 7) and is kept, in month 7 it does not
    // (7 + 1 = 8) and falls back to 1.
    QTest::newRow("silenced for June, in June") << 7 << 6 << 7;
    QTest::newRow("silenced for June, in July") << 7 << 7 << 1;
    QTest::newRow("always checking") << 1 << 3 << 1;
    // December gives 13 and does not wrap round to 1, which would mean checking again.
    QTest::newRow("December silenced") << 13 << 12 << 13;
    QTest::newRow("January after December") << 13 << 1 << 1;
}

void CifeditStartupTest::dueCheckVersion()
{
    QFETCH(int, stored);
    QFETCH(int, month);
    QFETCH(int, due);
    QCOMPARE(cifedit::dueCheckVersion(stored, month), due);
}

void CifeditStartupTest::settingsWrittenOnClose()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->resize(700, 520);
    window->htmFontSize = 14;
    window->cifFontFamily = QStringLiteral("DejaVu Sans Mono");
    QVERIFY(window->close());
    QCOMPARE(cifeditSettings::size(), QSize(700, 520));
    QCOMPARE(cifeditSettings::htmfontsize(), 14);
    QCOMPARE(cifeditSettings::ciffont(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(cifeditSettings::checkversion(), QDate::currentDate().month() + 1);
}

void CifeditStartupTest::movedProgramFolderIsLogged()
{
    windowFixture fixture;
    cifeditSettings::setAppdir(QStringLiteral("/somewhere/else/"));
    cifedit *window = fixture.open();
    QVERIFY(window->logWindow->logText().contains(QLatin1String("Kestrow seems to have moved since")));
    QCOMPARE(cifeditSettings::appdir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // The word KESTROW is not taken as a path: it selects the program's own folder.
    window->setAppdir(QStringLiteral("KESTROW"));
    QCOMPARE(window->appDir, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void CifeditStartupTest::versionNoticeAtStart()
{
    windowFixture fixture;
    httpStub server(200, "MAC:2.0\tNew preprint layouts\n");
    cifeditSettings::setVersionsite(server.base());
    // The value 1 makes the check due in any month, so the start sends its request to the local
    // server set above; both settings are needed before open().
    cifeditSettings::setCheckversion(1);
    cifedit *window = fixture.open();
    // The reply arrives through the event loop, so the notice is waited for; findChild() gives
    // null until it exists.
    QTRY_VERIFY(window->findChild<HttpInfo *>() && window->findChild<HttpInfo *>()->isVisible());
    QCOMPARE(server.paths, QStringList{QStringLiteral("/kestrow/version1.txt")});
    // Closing the notice with the box ticked silences it; the window stores
    // the choice when it closes.
    HttpInfo *notice = window->findChild<HttpInfo *>();
    notice->findChild<QCheckBox *>()->setChecked(true);
    notice->close();
    QCOMPARE(window->checkVersion, HttpInfo::silenceValue(QDate::currentDate(), true));
    window->writeSettings();
    QCOMPARE(cifeditSettings::checkversion(), window->checkVersion);
}

void CifeditStartupTest::spaceGroupList()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    // Fields are separated by @. The heading line, the empty line and the row for 4, which has
    // three fields in place of five, are left out, so rows 14 and 19 remain. The third field is
    // the Hall symbol, and the fifth is c for centric or n for not.
    fixture.file(QStringLiteral("user/spacegrps.txt"), "# code@H-M@Hall@alternative@centric\n"
                                                       "14@P 1 21/c 1@-P 2ybc@P 21/c@c\n"
                                                       "4@P 1 21 1@P 2yb@P 21\n"
                                                       "\n"
                                                       "19@P 21 21 21@P 2ac 2ab@P212121@n\n");
    // Redirects the lookup to the file just written; appDir ends in a slash here as it does after
    // a normal start.
    window->appDir = fixture.folder.path() + QLatin1Char('/');
    window->getSpaceGroups();
    QCOMPARE(window->spaceGroups.size(), 2);
    QCOMPARE(window->spaceGroups.at(0).hallSymbol, QStringLiteral("-P 2ybc"));
    QVERIFY(window->spaceGroups.at(0).centric);
    QVERIFY(!window->spaceGroups.at(1).centric);
}

KESTROW_TEST(CifeditStartupTest)
#include "cifeditstartuptest.moc"
