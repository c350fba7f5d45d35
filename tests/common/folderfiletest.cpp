/*
 * Builds a folder of files and links next to an outside folder, then asks for one relative
 * reference per row. The expected answer is the real path of a regular file within the folder, or
 * an empty string. Each row is asked twice, once by the folder's real path and once through a link
 * to it, and both must agree.
 */
#include "common/folderfile.h"

#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which file a relative name of the paper finds in a received folder that
// may hold links: one whose real path stays inside the folder's.
class FolderFileTest : public QObject
{
    Q_OBJECT

private slots:
    void inside_data();
    void inside();
};

void FolderFileTest::inside_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("found"); // relative to the folder's real path; "" for none
    QTest::newRow("file of the folder") << "paperfig1.png"
                                        << "paperfig1.png";
    QTest::newRow("file of a subfolder") << "figs/scheme.png"
                                         << "figs/scheme.png";
    // The answer is the link's target, not its own name: paperfig2.png gives figs/scheme.png.
    QTest::newRow("link to a file of the folder") << "paperfig2.png"
                                                  << "figs/scheme.png";
    QTest::newRow("link to a file outside") << "paperfig3.png"
                                            << "";
    QTest::newRow("dangling link") << "paper.cif.tmp"
                                   << "";
    // The text has no ".." in it, so only resolving the links shows that it leaves the folder.
    QTest::newRow("through a link to a folder outside") << "lnk/passwd"
                                                        << "";
    // The file named here does exist, so an empty answer can't come from it being missing.
    QTest::newRow("climbing out by its text") << "../outside/passwd"
                                              << "";
    QTest::newRow("climbing out and back") << "figs/../paperfig1.png"
                                           << "paperfig1.png";
    QTest::newRow("absolute path") << "/etc/passwd"
                                   << "";
    QTest::newRow("a folder") << "figs"
                              << "";
    QTest::newRow("missing") << "paperfig9.png"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void FolderFileTest::inside()
{
    QFETCH(QString, reference);
    QFETCH(QString, found);
    QTemporaryDir temporary;
    // The temporary folder may itself lie behind a link, and the expected paths are compared as
    // text, so they must start from the real path.
    const QString base = QDir(temporary.path()).canonicalPath();
    const QString folder = base + "/received";
    const QString outside = base + "/outside";
    QVERIFY(QDir().mkpath(folder + "/figs") && QDir().mkpath(outside));
    for (const QString &file : {folder + "/paperfig1.png", folder + "/figs/scheme.png", outside + "/passwd"}) {
        QFile made(file);
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(folder + "/figs/scheme.png", folder + "/paperfig2.png"));
    QVERIFY(QFile::link(outside + "/passwd", folder + "/paperfig3.png"));
    // Nothing creates home under base, so this link dangles.
    QVERIFY(QFile::link(base + "/home/.bash_profile", folder + "/paper.cif.tmp"));
    QVERIFY(QFile::link(outside, folder + "/lnk"));
    const QString expected = found.isEmpty() ? QString() : folder + '/' + found;
    QCOMPARE(folderFile::inside(folder, reference), expected);
    // The folder named by a link of its own is the same folder.
    QVERIFY(QFile::link(folder, base + "/named"));
    // Expected paths still begin with the real folder, so for paperfig1.png the answer is under
    // received, not under named.
    QCOMPARE(folderFile::inside(base + "/named", reference), expected);
}

KESTROW_TEST(FolderFileTest)
#include "folderfiletest.moc"
