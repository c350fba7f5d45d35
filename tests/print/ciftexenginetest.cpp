#include "print/cifequation.h"
#include "print/ciftexengine.h"

#include "testrunner.h"
#include "texavailable.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The equation engine with Debian's TeX and dvipng through the shipped
// script; the cases that need them skip where they are missing.
class CifTexEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void document_data();
    void document();
    void rendersToPngWithSource();
    void failures_data();
    void failures();
    void fencedIn_data();
    void fencedIn();
    void asynchronous();
    void recordsReplaceTheirOwnFiles();
};

namespace
{

// An engine on a work folder whose path holds a blank: the script must get
// the folder whole.
struct WorkFolder {
    WorkFolder()
    {
        QDir(top.path()).mkdir(QStringLiteral("work folder"));
        engine.workDir = path();
    }
    QString path() const { return top.path() + QLatin1String("/work folder"); }
    QStringList files() const { return QDir(path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    QTemporaryDir top;
    CifTexEngine engine;
};

} // namespace

void CifTexEngineTest::document_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<QString>("document");
    QTest::newRow("empty") << QString() << "\\nopagenumbers $$$$ \\end";
    QTest::newRow("kept as written") << "\\frac{a}{b} \\$ x\ny"
                                     << "\\nopagenumbers $$\\frac{a}{b} \\$ x\ny$$ \\end";
}

void CifTexEngineTest::document()
{
    QFETCH(QString, tex);
    QFETCH(QString, document);
    QCOMPARE(CifTexEngine::texDocument(tex), document);
}

void CifTexEngineTest::rendersToPngWithSource()
{
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    QSignalSpy logged(&engine, &CifTexEngine::logMessage);
    const QImage image = engine.getimg(QStringLiteral("x^2 + \\sqrt{y}"), QStringLiteral("given"), 10);
    QVERIFY(!image.isNull());
    const QString document = CifTexEngine::texDocument(QStringLiteral("x^2 + \\sqrt{y}"));
    QCOMPARE(image.text(QStringLiteral("TeXsource")), document);
    // The job's other files are gone; its image stays, with the source.
    QCOMPARE(folder.files(), QStringList{QStringLiteral("given.png")});
    QCOMPARE(QImage(folder.path() + QLatin1String("/given.png")).text(QStringLiteral("TeXsource")), document);
    QCOMPARE(logged.count(), 0);
}

void CifTexEngineTest::failures_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<int>("polls");
    QTest::addColumn<bool>("withoutTeX");
    QTest::addColumn<QString>("reason");
    QTest::newRow("TeX error") << "\\undefinedcommand" << 10 << false << "TeX could not typeset";
    QTest::newRow("TeX missing") << "x" << 10 << true << "TeX ('tex') is not installed";
    QTest::newRow("endless source") << "\\def\\x{\\x}\\x" << 1 << false << "did not finish within 1 s";
}

void CifTexEngineTest::failures()
{
    QFETCH(QString, tex);
    QFETCH(int, polls);
    QFETCH(bool, withoutTeX);
    QFETCH(QString, reason);
    if (!withoutTeX)
        REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    QSignalSpy logged(&engine, &CifTexEngine::logMessage);
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bashOnly;
    if (withoutTeX) {
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("bash")), bashOnly.path() + "/bash"));
        qputenv("PATH", QFile::encodeName(bashOnly.path()));
    }
    const QImage image = engine.getimg(tex, QString(), polls);
    qputenv("PATH", path);
    QVERIFY(image.isNull());
    QCOMPARE(logged.count(), 1);
    const QString message = logged.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QLatin1String("No image of the TeX equation: ")) && message.contains(reason),
             qPrintable(message));
    QCOMPARE(folder.files(), QStringList());
}

void CifTexEngineTest::fencedIn_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<QString>("mustNotExist");
    // %1: the folder that holds the work folder; %2: the work folder.
    QTest::newRow("shell escape") << "x \\immediate\\write18{touch %1/shell-ran}"
                                  << "%1/shell-ran";
    QTest::newRow("writing beside the job") << "x \\immediate\\openout1=../written.tex \\immediate\\write1{x}"
                                            << "%2/written.tex";
    QTest::newRow("writing by absolute path") << "x \\immediate\\openout1=%1/absolute.tex \\immediate\\write1{x}"
                                              << "%1/absolute.tex";
}

// TeX from a CIF can neither run a program nor write outside the job's own
// private folder, nor read a file by its absolute path.
void CifTexEngineTest::fencedIn()
{
    QFETCH(QString, tex);
    QFETCH(QString, mustNotExist);
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    engine.getimg(tex.arg(folder.top.path()), QString(), 10);
    QVERIFY(!QFile::exists(mustNotExist.arg(folder.top.path(), folder.path())));
    QVERIFY(engine.getimg(QStringLiteral("\\input /etc/hostname"), QString(), 10).isNull());
}

void CifTexEngineTest::asynchronous()
{
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    QSignalSpy rendered(&engine, &CifTexEngine::texProcResult);
    QVERIFY(engine.getimg(QStringLiteral("a_1"), QString(), 0).isNull());
    QVERIFY(rendered.wait(10000));
    const QImage image = rendered.at(0).at(0).value<QImage>();
    QVERIFY(!image.isNull());
    QVERIFY(image.text(QStringLiteral("TeXsource")).isEmpty());
    QCOMPARE(folder.files(), QStringList());

    // A source that makes no image reports nothing.
    engine.getimg(QStringLiteral("\\undefinedcommand"), QString(), 0);
    QSignalSpy logged(&engine, &CifTexEngine::logMessage);
    QVERIFY(logged.wait(10000));
    QCOMPARE(rendered.count(), 1);
}

// Rendering an equation again, or a rebuild making its record anew, replaces
// the image file it left instead of adding one more.
void CifTexEngineTest::recordsReplaceTheirOwnFiles()
{
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    CifEquation placed(QStringLiteral("3"), QStringLiteral("x"), &engine);
    QVERIFY(!placed.image.isNull());
    placed.settex(QStringLiteral("x^2"));
    CifEquation rebuilt(QStringLiteral("3"), QStringLiteral("x^2"), &engine);
    QCOMPARE(folder.files().size(), 1);

    CifEquation added(QString(), QStringLiteral("y"), &engine);
    added.settex(QStringLiteral("y^2"));
    added.settex(QStringLiteral("y^3"));
    QCOMPARE(folder.files().size(), 2);

    CifEquation copy = placed;
    QCOMPARE(copy.engine, &engine);
    copy.settex(QStringLiteral("z"));
    QVERIFY(copy.image != placed.image);
    QCOMPARE(folder.files().size(), 2);

    // An identifier from the CIF names a file in the work folder only.
    CifEquation odd(QStringLiteral("../../x"), QStringLiteral("w"), &engine);
    QVERIFY(!odd.image.isNull());
    QCOMPARE(folder.files().size(), 3);
}

KESTROW_TEST(CifTexEngineTest)
#include "ciftexenginetest.moc"
