#include "common/pagestylesheet.h"

#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The style sheets a page of the paper links are the program's own: read
// from the program's folder and from nowhere else, neither from the
// working folder (in the window the opened CIF's) nor by a path elsewhere.
class PageStyleSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void fromTheProgramsFolderOnly_data();
    void fromTheProgramsFolderOnly();
};

void PageStyleSheetTest::fromTheProgramsFolderOnly_data()
{
    QTest::addColumn<QString>("name"); // PROGRAM: the program's folder; WORK: the working folder
    QTest::addColumn<bool>("read");
    QTest::newRow("the program's own, by a relative name") << "py/kestrowc.css" << true;
    QTest::newRow("the same from the folder itself") << "./py/kestrowc.css" << true;
    QTest::newRow("the program's own, by its whole path") << "PROGRAM/py/kestrowc.css" << true;
    QTest::newRow("the program's own, by a file address") << "file://PROGRAM/py/kestrowc.css" << true;
    QTest::newRow("only in the working folder") << "w.css" << false;
    QTest::newRow("a whole path in the working folder") << "WORK/w.css" << false;
    // The build's cache beside the program's folder.
    QTest::newRow("a step up out of the program's folder") << "../CMakeCache.txt" << false;
    QTest::newRow("a device") << "/dev/zero" << false;
    QTest::newRow("an address of the web") << "http://127.0.0.1:9/py/kestrowc.css" << false;
}

void PageStyleSheetTest::fromTheProgramsFolderOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, read);
    const QString program = QCoreApplication::applicationDirPath();
    QFile own(program + QStringLiteral("/py/kestrowc.css"));
    QVERIFY(own.open(QIODevice::ReadOnly));
    const QString ownText = QString::fromUtf8(own.readAll());
    QVERIFY(!ownText.isEmpty());

    QTemporaryDir work;
    QFile planted(work.filePath(QStringLiteral("w.css")));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write("p {color:#0c0c0c}\n");
    planted.close();
    if (name.startsWith(QLatin1String("../")) && !QFile::exists(program + QLatin1Char('/') + name))
        QSKIP("no file beside the program's folder");
    const QString started = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    const QString sheet = pageStyleSheet::read(
        QUrl(QString(name).replace(QLatin1String("PROGRAM"), program).replace(QLatin1String("WORK"), work.path())));
    QDir::setCurrent(started);
    QCOMPARE(sheet, read ? ownText : QString());
}

KESTROW_TEST(PageStyleSheetTest)
#include "pagestylesheettest.moc"
