#include "common/pagepicture.h"

#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

// The one rule by which a page built from CIF text takes its pictures and
// an output beside the paper names them. The pane's and the print's
// pictures are drawn in their own tests; here, what the rule says of the
// names no picture of a test folder shows.
class PagePictureTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedNames_data();
    void refusedNames();
    void builtIn_data();
    void builtIn();
    void nameable_data();
    void nameable();
};

void PagePictureTest::refusedNames_data()
{
    QTest::addColumn<QString>("name"); // ROOT: the test's folder, which holds the paper's folder "paper"
    QTest::addColumn<QString>("reason");
    QTest::newRow("a device") << "/dev/zero" << "it is not a plain file";
    QTest::newRow("a device's file address") << "file:///dev/zero" << "it is not a plain file";
    QTest::newRow("a FIFO of the paper") << "fifo" << "it is not a plain file";
    QTest::newRow("a FIFO by its whole path") << "ROOT/paper/fifo" << "it is not a plain file";
    QTest::newRow("a file of the system") << "/etc/passwd" << "it leads out of its folder";
    QTest::newRow("an address of the web") << "http://127.0.0.1:9/p.png" << "it is no file of this machine";
    QTest::newRow("a data address") << "data:image/png;base64,iVBORw0KGgo=" << "it is no file of this machine";
    QTest::newRow("a search path not an equation's") << "tex7://p.png" << "it is no file of this machine";
}

// Refused at once with the reason, never read.
void PagePictureTest::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir root;
    const QString rootPath = QDir(root.path()).canonicalPath();
    QVERIFY(QDir(rootPath).mkpath(QStringLiteral("paper")));
    QCOMPARE(::mkfifo(QFile::encodeName(rootPath + QStringLiteral("/paper/fifo")).constData(), 0600), 0);
    QDir::setSearchPaths(QStringLiteral("tex7"), {rootPath});
    QString refused;
    const QImage image =
        pagePicture::read(QUrl(QString(name).replace(QLatin1String("ROOT"), rootPath)), rootPath + "/paper", &refused);
    QVERIFY(image.isNull());
    QCOMPARE(refused, reason);
}

void PagePictureTest::builtIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("by its resource path") << ":/qt-project.org/styles/commonstyle/images/file-16.png";
    QTest::newRow("by its resource address") << "qrc:/qt-project.org/styles/commonstyle/images/file-16.png";
}

// A built-in picture needs no paper.
void PagePictureTest::builtIn()
{
    QFETCH(QString, name);
    QString refused;
    QCOMPARE(pagePicture::read(QUrl(name), QString(), &refused).size(), QSize(16, 16));
    QCOMPARE(refused, QString());
}

void PagePictureTest::nameable_data()
{
    QTest::addColumn<QString>("source"); // ROOT: the test's folder; the paper's folder is ROOT/paper
    QTest::addColumn<bool>("named");
    QTest::newRow("a figure of the paper's") << "fig.png" << true;
    QTest::newRow("a figure not there yet") << "sub/later.png" << true;
    QTest::newRow("through a link within") << "within/fig.png" << true;
    QTest::newRow("through a link out") << "lnk/outside.png" << false;
    QTest::newRow("through a link out, not there") << "lnk/later.png" << false;
    QTest::newRow("a dangling link") << "dangling.png" << false;
    QTest::newRow("a step up") << "../outside/outside.png" << false;
    QTest::newRow("the paper's, by its whole path") << "ROOT/paper/fig.png" << true;
    QTest::newRow("a whole path elsewhere") << "ROOT/outside/outside.png" << false;
    QTest::newRow("a file address elsewhere") << "file://ROOT/outside/outside.png" << false;
    QTest::newRow("an address of the web") << "http://127.0.0.1:9/f.png" << true;
}

// What an output standing beside the paper may name: nothing that leads
// out of the paper's folder through a link, nor a path elsewhere.
void PagePictureTest::nameable()
{
    QFETCH(QString, source);
    QFETCH(bool, named);
    QTemporaryDir root;
    const QString rootPath = QDir(root.path()).canonicalPath();
    QVERIFY(QDir(rootPath).mkpath(QStringLiteral("paper/sub")) && QDir(rootPath).mkpath(QStringLiteral("outside")));
    for (const char *file : {"paper/fig.png", "outside/outside.png"}) {
        QFile made(rootPath + QLatin1Char('/') + QLatin1String(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(rootPath + QStringLiteral("/outside"), rootPath + QStringLiteral("/paper/lnk")));
    QVERIFY(QFile::link(rootPath + QStringLiteral("/paper/sub"), rootPath + QStringLiteral("/paper/within")));
    QVERIFY(QFile::link(rootPath + QStringLiteral("/outside/none.png"), rootPath + QStringLiteral("/paper/dangling.png")));
    QFile::link(rootPath + QStringLiteral("/paper/fig.png"), rootPath + QStringLiteral("/paper/sub/fig.png"));
    QCOMPARE(pagePicture::nameable(QString(source).replace(QLatin1String("ROOT"), rootPath), rootPath + "/paper"),
             named);
}

KESTROW_TEST(PagePictureTest)
#include "pagepicturetest.moc"
