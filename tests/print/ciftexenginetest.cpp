#include "print/cifequation.h"
#include "print/ciftexengine.h"

#include "testjob.h"
#include "testrunner.h"
#include "texavailable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    void imageKnowsItsDepth_data();
    void imageKnowsItsDepth();
    void linksInTheWorkFolder_data();
    void linksInTheWorkFolder();
    void failures_data();
    void failures();
    void fencedIn_data();
    void fencedIn();
    void namesNoFile_data();
    void namesNoFile();
    void dviSpecialNeverDrawn();
    void sharedFontFolderNotRead();
    void asynchronous();
    void recordsReplaceTheirOwnFiles();
    void timeOfABuildIsBounded();
    void noImageLeavesNoEarlierOne();
};

namespace
{

// The polls, of about a second each, given to a rendering that must end by
// itself: a guard's worth, so that a loaded machine never turns one into a
// time-out.
constexpr int patience = testwaits::guardMs / 1000;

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
    const QImage image = engine.getimg(QStringLiteral("x^2 + \\sqrt{y}"), QStringLiteral("given"), patience);
    QVERIFY(!image.isNull());
    const QString document = CifTexEngine::texDocument(QStringLiteral("x^2 + \\sqrt{y}"));
    QCOMPARE(image.text(QStringLiteral("TeXsource")), document);
    // The job's other files are gone; its image stays, with the source.
    QCOMPARE(folder.files(), QStringList{QStringLiteral("given.png")});
    QCOMPARE(QImage(folder.path() + QLatin1String("/given.png")).text(QStringLiteral("TeXsource")), document);
    QCOMPARE(logged.count(), 0);
}

void CifTexEngineTest::imageKnowsItsDepth_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<int>("depth"); // TeX's depth of the display at 150 pixels an inch
    QTest::newRow("nothing below the base line") << "x^2" << 0;
    // Parentheses and brackets reach 2.5 pt below; so does the subscript.
    QTest::newRow("a weighting scheme") << "w = 1/[\\sigma^2(F_o^2) + (0.0489P)^2]" << 5;
    QTest::newRow("a fraction") << "{a\\over b_1}" << 17;
}

// The image says how deep its foot lies below the equation's base line, in
// its file too and when it comes by signal, so that a page can set it on
// the base line of its text.
void CifTexEngineTest::imageKnowsItsDepth()
{
    QFETCH(QString, tex);
    QFETCH(int, depth);
    REQUIRE_TEX();
    WorkFolder folder;
    const QImage image = folder.engine.getimg(tex, QStringLiteral("deep"), patience);
    QVERIFY(!image.isNull());
    QCOMPARE(CifTexEngine::depthOf(image), depth);
    QCOMPARE(CifTexEngine::depthOf(QImage(folder.path() + QLatin1String("/deep.png"))), depth);
    QSignalSpy rendered(&folder.engine, &CifTexEngine::texProcResult);
    folder.engine.getimg(tex, QString(), 0);
    QVERIFY(rendered.wait(testwaits::guardMs));
    const QImage signalled = rendered.at(0).at(0).value<QImage>();
    QCOMPARE(CifTexEngine::depthOf(signalled), depth);
    // The depth lies within the image: the rest stands above the line.
    QVERIFY(depth < image.height());
    QCOMPARE(signalled.size(), image.size());
}

void CifTexEngineTest::linksInTheWorkFolder_data()
{
    QTest::addColumn<int>("polls");
    QTest::newRow("waiting for the image") << patience;
    QTest::newRow("image by signal") << 0;
}

// A received folder may hold links under the names of a job's files, a
// dangling one too: the job writes through none of them, and its image
// beside the CIF becomes a file of its own.
void CifTexEngineTest::linksInTheWorkFolder()
{
    QFETCH(int, polls);
    REQUIRE_TEX();
    WorkFolder folder;
    const QString outside = folder.top.path() + QLatin1String("/outside");
    QVERIFY(QDir().mkpath(outside + QLatin1String("/folder")));
    QFile kept(outside + QLatin1String("/kept"));
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept\n") == 5);
    kept.close();
    const QString job = folder.path() + QLatin1String("/given");
    QVERIFY(QFile::link(outside + QLatin1String("/profile"), job + QLatin1String(".tex")));
    QVERIFY(QFile::link(outside + QLatin1String("/kept"), job + QLatin1String(".png")));
    for (const char *extension : {".log", ".dvi", ".fls"})
        QVERIFY(QFile::link(outside + QLatin1String("/written") + QLatin1String(extension),
                            job + QLatin1String(extension)));
    QVERIFY(QFile::link(outside + QLatin1String("/folder"), job + QLatin1String(".texpng")));
    CifTexEngine &engine = folder.engine;
    QSignalSpy rendered(&engine, &CifTexEngine::texProcResult);
    const QImage image = engine.getimg(QStringLiteral("x^2"), QStringLiteral("given"), polls);
    if (polls == 0) {
        QVERIFY(rendered.wait(testwaits::guardMs));
    } else {
        QVERIFY(!image.isNull());
        QVERIFY(!QFileInfo(job + QLatin1String(".png")).isSymLink());
        QVERIFY(!QImage(job + QLatin1String(".png")).isNull());
    }
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("folder"), QStringLiteral("kept")}));
    QCOMPARE(QDir(outside + QLatin1String("/folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept\n"));
}

void CifTexEngineTest::failures_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<int>("polls");
    QTest::addColumn<QString>("without"); // what the machine lacks: "TeX", "temporary folder" or nothing
    QTest::addColumn<QString>("reason");
    QTest::newRow("TeX error") << "\\undefinedcommand" << patience << QString() << "TeX could not typeset";
    QTest::newRow("TeX missing") << "x" << patience << "TeX" << "TeX ('tex') is not installed";
    QTest::newRow("no temporary folder") << "x" << patience << "temporary folder"
                                         << "no temporary folder for the TeX job could be made";
    QTest::newRow("endless source") << "\\def\\x{\\x}\\x" << 1 << QString() << "did not finish within 1 s";
    // The log TeX writes is bounded: a flood of messages ends long before
    // the time limit.
    QTest::newRow("message flood") << "\\def\\x{\\message{a flood of messages}\\x}\\x" << patience << QString()
                                   << "TeX wrote more than";
    QTest::newRow("image too large") << "\\vrule width 3000pt height 1pt" << patience << QString()
                                     << "larger than 4000 pixels";
    // One that would take dvipng hundreds of MiB is never drawn.
    QTest::newRow("image far too large") << "\\vrule width 7000pt height 7000pt" << patience << QString()
                                         << "within 256 MiB of memory";
}

void CifTexEngineTest::failures()
{
    QFETCH(QString, tex);
    QFETCH(int, polls);
    QFETCH(QString, without);
    QFETCH(QString, reason);
    const bool withoutTeX = without == QLatin1String("TeX");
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
    const QByteArray temporary = qgetenv("TMPDIR");
    if (without == QLatin1String("temporary folder")) {
        // A file in the temporary folder's place: no folder can be made in
        // it, whoever runs the test.
        QFile notAFolder(folder.top.path() + QLatin1String("/file"));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        qputenv("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    }
    const QImage image = engine.getimg(tex, QString(), polls);
    qputenv("PATH", path);
    if (temporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporary);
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
    // A missing font would start TeX's font generators, with the name the
    // CIF chose, and their trees in the home folder.
    QTest::newRow("missing font by path") << "\\font\\x=/some/name \\x x" << QString();
    QTest::newRow("missing font by name") << "\\font\\x=kestrowmissing \\x x" << QString();
}

// TeX from a CIF can neither run a program nor write outside the job's own
// private folder (the home folder neither), nor read a file by its absolute
// path.
void CifTexEngineTest::fencedIn()
{
    QFETCH(QString, tex);
    QFETCH(QString, mustNotExist);
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    // TeX's generators, found first on the path, note that they ran.
    const QString home = folder.top.path() + QLatin1String("/home");
    const QString generators = folder.top.path() + QLatin1String("/generators");
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(generators));
    for (const char *name : {"mktextfm", "mktexpk", "mktexmf", "mktextex", "mktexfmt"}) {
        QFile generator(generators + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(generator.open(QIODevice::WriteOnly));
        generator.write("#!/bin/sh\necho \"$0\" >>\"" + QFile::encodeName(folder.top.path()) +
                        "/generators ran\"\nexit 1\n");
        generator.close();
        QVERIFY(generator.setPermissions(generator.permissions() | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    const QByteArray homeBefore = qgetenv("HOME");
    qputenv("PATH", QFile::encodeName(generators) + ':' + path);
    qputenv("HOME", QFile::encodeName(home));
    engine.getimg(tex.arg(folder.top.path()), QString(), patience);
    qputenv("PATH", path);
    if (homeBefore.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", homeBefore);
    if (!mustNotExist.isEmpty())
        QVERIFY(!QFile::exists(mustNotExist.arg(folder.top.path(), folder.path())));
    QVERIFY(!QFile::exists(folder.top.path() + QLatin1String("/generators ran")));
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(engine.getimg(QStringLiteral("\\input /etc/hostname"), QString(), patience).isNull());
}

void CifTexEngineTest::namesNoFile_data()
{
    QTest::addColumn<QString>("tex");
    QTest::addColumn<QString>("refused"); // the primitive the log names; empty: the equation renders
    // %1: a PNG picture outside the work folder; %2: a font metric file
    // outside it; %3: the same metrics in TeX's tree, by path.
    const QString picture = QStringLiteral("{PSfile=%1 llx=0 lly=0 urx=200 ury=60 rwi=2000}");
    QTest::newRow("special drawing a picture") << "x^2\\special" + picture << "\\special";
    QTest::newRow("special without sizes") << "x^2\\special{PSfile=%1}"
                                           << "\\special";
    QTest::newRow("special named through csname") << "x^2\\csname special\\endcsname" + picture << "\\special";
    QTest::newRow("special spelled with a character code") << "x^2\\^^73pecial" + picture << "\\special";
    QTest::newRow("special under another name") << "\\let\\x=\\special x^2\\x" + picture << "\\special";
    QTest::newRow("special named by macros")
        << "\\def\\a{spe}\\def\\b{cial}\\expandafter\\let\\expandafter\\x\\csname\\a\\b\\endcsname x^2\\x" + picture
        << "\\special";
    QTest::newRow("reading a file by its absolute path") << "\\openin1=/etc/hostname \\read1 to\\x x\\x"
                                                         << "\\openin";
    QTest::newRow("reading the terminal") << "\\read16 to\\x x"
                                          << "\\read";
    QTest::newRow("input of a file") << "x\\input story"
                                     << "\\input";
    QTest::newRow("font metrics by absolute path") << "\\font\\f=%2 \\hbox{\\f x}"
                                                   << "reading a file outside TeX's own tree";
    QTest::newRow("font metrics by relative path") << "\\font\\f=../../metrics \\hbox{\\f x}"
                                                   << "reading a file outside TeX's own tree";
    QTest::newRow("font of TeX's tree by its path") << "\\font\\f=%3 \\hbox{\\f x}"
                                                    << "a font named by its path";
    // A font TeX finds by its name in its own tree.
    QTest::newRow("font by its name") << "{\\font\\big=cmr10 at 14pt \\big x^2}" << QString();
    QTest::newRow("writing a file") << "x \\immediate\\openout1=w.tex"
                                    << "\\openout";
    // Allocating a register writes a line to the log: no file of its own.
    QTest::newRow("a register allocated") << "\\newdimen\\gap \\gap=1pt x^{\\the\\gap}" << QString();
}

// TeX from a CIF reads, writes and shows no file but its own: an equation
// that names one in any spelling makes no image, and the log says which
// equation was refused and why.
void CifTexEngineTest::namesNoFile()
{
    QFETCH(QString, tex);
    QFETCH(QString, refused);
    REQUIRE_TEX();
    WorkFolder folder;
    QImage red(200, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = folder.top.path() + QLatin1String("/picture.png");
    QVERIFY(red.save(picture));
    QProcess kpsewhich;
    QCOMPARE(testJob::run(kpsewhich, QStringLiteral("kpsewhich"), {QStringLiteral("cmr10.tfm")}).note, QString());
    const QString metrics = folder.top.path() + QLatin1String("/metrics");
    QString treeMetrics = QString::fromLocal8Bit(kpsewhich.readAllStandardOutput()).trimmed();
    QVERIFY(QFile::copy(treeMetrics, metrics + ".tfm"));
    treeMetrics.chop(4);
    CifTexEngine &engine = folder.engine;
    QSignalSpy logged(&engine, &CifTexEngine::logMessage);
    const QString equation = QString(tex)
                                 .replace(QLatin1String("%1"), picture)
                                 .replace(QLatin1String("%2"), metrics)
                                 .replace(QLatin1String("%3"), treeMetrics);
    // The job's own folder is made in the temporary folder: there, two
    // levels below the metrics, a relative path reaches them.
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder.top.path()));
    const QImage image = engine.getimg(equation, QString(), patience);
    if (temporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporary);
    if (refused.isEmpty()) {
        QVERIFY(!image.isNull());
        QCOMPARE(logged.count(), 0);
        return;
    }
    QVERIFY(image.isNull());
    QCOMPARE(logged.count(), 1);
    const QString message = logged.at(0).at(0).toString();
    QVERIFY2(message.contains(QLatin1String("refused ") + refused), qPrintable(message));
    // The equation as the log window shows it: its text, escaped for the page.
    QVERIFY2(message.endsWith(QLatin1String("the equation: ") + equation.toHtmlEscaped()), qPrintable(message));
    QCOMPARE(folder.files(), QStringList());
}

// Whatever a TeX program left in the DVI file, dvipng meets no special: a
// DVI that holds one, here made by a TeX run without the script's fence,
// makes no image.
void CifTexEngineTest::dviSpecialNeverDrawn()
{
    REQUIRE_TEX();
    QTemporaryDir folder;
    QImage red(200, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(folder.filePath(QStringLiteral("picture.png"))));
    QFile source(folder.filePath(QStringLiteral("job.tex")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("\\nopagenumbers $$x\\special{PSfile=" + QFile::encodeName(folder.filePath("picture.png")) +
                 " llx=0 lly=0 urx=200 ury=60 rwi=2000}$$ \\end");
    source.close();
    // A TeX of its own that typesets the job's source as it was written.
    const QString programs = folder.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(programs));
    QFile tex(programs + QLatin1String("/tex"));
    QVERIFY(tex.open(QIODevice::WriteOnly));
    tex.write(
        "#!/bin/bash\ncp ../job.tex job.tex\nexec /usr/bin/tex \"$@\"\n");
    tex.close();
    QVERIFY(tex.setPermissions(tex.permissions() | QFile::ExeOwner));
    QProcess script;
    script.setWorkingDirectory(folder.path());
    const jobStatus status =
        testJob::run(script, QStringLiteral("bash"),
                     {QCoreApplication::applicationDirPath() + QLatin1String("/py/texpng.sh"), QStringLiteral("job"),
                      folder.path(), QStringLiteral("tex"), QStringLiteral("dvipng"), programs});
    QCOMPARE(status.note, QString());
    const QString output = QString::fromLocal8Bit(script.readAllStandardOutput());
    QVERIFY2(status != 0 && output.contains(QLatin1String("refused a special")), qPrintable(output));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("job.png"))));
}

// TeX's default folder for generated fonts is shared by every user of the
// machine (one under the system's temporary folder): a font metric file
// that somebody put there is not read, and an equation that names it makes
// no image; the fonts of TeX's own tree still serve.
void CifTexEngineTest::sharedFontFolderNotRead()
{
    REQUIRE_TEX();
    QProcess kpsewhich;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VARTEXFONTS"));
    kpsewhich.setProcessEnvironment(environment);
    QCOMPARE(testJob::run(kpsewhich, QStringLiteral("kpsewhich"), {QStringLiteral("-var-value"), QStringLiteral("VARTEXFONTS")})
                 .note,
             QString());
    const QString shared = QString::fromLocal8Bit(kpsewhich.readAllStandardOutput()).trimmed();
    if (shared.isEmpty() || !QDir::isAbsolutePath(shared))
        QSKIP("TeX names no shared folder for generated fonts here");
    QCOMPARE(testJob::run(kpsewhich, QStringLiteral("kpsewhich"), {QStringLiteral("cmr10.tfm")}).note, QString());
    const QString metrics = QString::fromLocal8Bit(kpsewhich.readAllStandardOutput()).trimmed();
    // The planted font has a name of this run alone, and goes with the
    // folders this test made for it.
    const QString folder = shared + QLatin1String("/tfm");
    QStringList made;
    for (QString missing = folder; !QFileInfo::exists(missing); missing = QFileInfo(missing).path())
        made.prepend(missing);
    if (!QDir().mkpath(folder))
        QSKIP(qPrintable(QLatin1String("no font can be planted in ") + folder));
    const QString name = QStringLiteral("kestrowplanted%1").arg(QCoreApplication::applicationPid());
    const QString planted = folder + QLatin1Char('/') + name + QLatin1String(".tfm");
    const bool copied = QFile::copy(metrics, planted);
    WorkFolder work;
    QSignalSpy logged(&work.engine, &CifTexEngine::logMessage);
    const QImage image = work.engine.getimg(QStringLiteral("{\\font\\p=%1 \\p x}").arg(name), QString(), patience);
    const QImage own = work.engine.getimg(QStringLiteral("{\\font\\p=cmr10 at 14pt \\p x}"), QString(), patience);
    QFile::remove(planted);
    for (int i = made.size() - 1; i >= 0; --i)
        QDir().rmdir(made.at(i));
    if (!copied)
        QSKIP(qPrintable(QLatin1String("no font can be planted in ") + folder));
    QVERIFY2(image.isNull(), "the planted font was read");
    QCOMPARE(logged.count(), 1);
    QVERIFY2(logged.at(0).at(0).toString().contains(QLatin1String("TeX could not typeset")),
             qPrintable(logged.at(0).at(0).toString()));
    QVERIFY(!own.isNull());
}

void CifTexEngineTest::asynchronous()
{
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    QSignalSpy rendered(&engine, &CifTexEngine::texProcResult);
    QVERIFY(engine.getimg(QStringLiteral("a_1"), QString(), 0).isNull());
    QVERIFY(rendered.wait(testwaits::guardMs));
    const QImage image = rendered.at(0).at(0).value<QImage>();
    QVERIFY(!image.isNull());
    QVERIFY(image.text(QStringLiteral("TeXsource")).isEmpty());
    QCOMPARE(folder.files(), QStringList());

    // A source that makes no image reports nothing.
    engine.getimg(QStringLiteral("\\undefinedcommand"), QString(), 0);
    QSignalSpy logged(&engine, &CifTexEngine::logMessage);
    QVERIFY(logged.wait(testwaits::guardMs));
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

// All renderings of one build together take a bounded time: once it has
// run out, the equations left get no image; one log line says so and one
// names each of them, as each is named to a batch job. TeX on an endless
// source runs until something stops it: here the build's one second, long
// before the script's own limit of five seconds for a program, and each
// equation given a guard's worth of polls. After it no job starts, which
// the test sees without a clock: a job's first act is to make a temporary
// folder of its own, and none can be made once the first job is done.
void CifTexEngineTest::timeOfABuildIsBounded()
{
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    QSignalSpy logged(&engine, &CifTexEngine::logMessage);
    QSignalSpy unmade(&engine, &CifTexEngine::unmadeEquation);
    engine.startBudget(testwaits::guardMs);
    QVERIFY(!engine.getimg(QStringLiteral("x"), QStringLiteral("made"), patience).isNull());
    engine.endBudget();
    QCOMPARE(logged.count(), 0);

    const auto endless = [](int i) { return QStringLiteral("\\count1=%1 \\loop\\iftrue\\repeat").arg(i); };
    const QByteArray temporary = qgetenv("TMPDIR");
    QFile notAFolder(folder.top.path() + QLatin1String("/file"));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    engine.startBudget(1000);
    QVERIFY(engine.getimg(endless(0), QStringLiteral("first"), patience).isNull());
    // A file in the temporary folder's place: a job that started now would
    // fail for want of its folder, and say so.
    qputenv("TMPDIR", QFile::encodeName(notAFolder.fileName()));
    for (int i = 1; i < 4; ++i)
        QVERIFY(engine.getimg(endless(i), QStringLiteral("late%1").arg(i), patience).isNull());
    if (temporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporary);
    engine.endBudget();
    QCOMPARE(logged.count(), 5);
    const QString message = logged.at(0).at(0).toString();
    QVERIFY2(message.contains(QLatin1String("No image of 4 TeX equations: the time for TeX equations (1 s) ran out")),
             qPrintable(message));
    QCOMPARE(unmade.count(), 4);
    for (int i = 0; i < 4; ++i) {
        const QString named = QStringLiteral("No image of the TeX equation: the time for TeX equations ran out; "
                                             "the equation: %1")
                                  .arg(endless(i));
        QCOMPARE(logged.at(1 + i).at(0).toString(), named);
        QCOMPARE(unmade.at(i).at(0).toString(), named);
    }
    QCOMPARE(folder.files(), QStringList{QStringLiteral("made.png")});

    // Outside a build the bound no longer holds.
    QVERIFY(!engine.getimg(QStringLiteral("y"), QString(), patience).isNull());
    QCOMPARE(logged.count(), 5);
    QCOMPARE(unmade.count(), 4);
}

// A rendering that makes no image leaves no picture of an earlier one under
// its name: a page would show it for an equation that now has none.
void CifTexEngineTest::noImageLeavesNoEarlierOne()
{
    REQUIRE_TEX();
    WorkFolder folder;
    CifTexEngine &engine = folder.engine;
    QVERIFY(!engine.getimg(QStringLiteral("x"), QStringLiteral("earlier"), patience).isNull());
    QCOMPARE(folder.files(), QStringList{QStringLiteral("earlier.png")});
    engine.startBudget(0);
    QVERIFY(engine.getimg(QStringLiteral("y"), QStringLiteral("earlier"), patience).isNull());
    engine.endBudget();
    QCOMPARE(folder.files(), QStringList());
}

KESTROW_TEST(CifTexEngineTest)
#include "ciftexenginetest.moc"
