/*
 * Runs four ways of writing a file against a name that is already a symbolic link, then a rewrite
 * of a plain file. Small wrappers give each way the same signature, so one data table can cross
 * writer, kind of name and state of the link's target. Each wrapper writes the three bytes "new"
 * and returns an error text, empty on success, and the test then looks at the link, its target and
 * the folder's listing.
 */
#include "common/filewrite.h"

#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// How a whole write treats a link under the name it writes: followed for a
// name the user gave, replaced for a name of the program's own.
class FileWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void linkUnderTheName_data();
    void linkUnderTheName();
    void plainFileKeepsItsMode();
};

namespace
{

using writer = QString (*)(const QString &path, fileWrite::Named named);

QString wholeBytes(const QString &path, fileWrite::Named named)
{
    return fileWrite::whole(path, "new", named);
}

QString wholeText(const QString &path, fileWrite::Named named)
{
    return fileWrite::wholeText(path, QStringLiteral("new"), named);
}

QString producedBytes(const QString &path, fileWrite::Named named)
{
    // The callback reports success only if all 3 bytes were taken, so a short write counts as a
    // failure.
    return fileWrite::produced(path, [](QIODevice *device) { return device->write("new") == 3; }, named);
}

// Made beside the name, as the printer makes its file, then put in place.
QString replacedFile(const QString &path, fileWrite::Named named)
{
    // The finished file goes into the folder that besideTemplate picks for this path and kind of
    // name, so that replace is given a file standing where the write would have made its own.
    const QString finished = QFileInfo(fileWrite::besideTemplate(path, named)).absolutePath() + "/.finished";
    QFile file(finished);
    if (!file.open(QIODevice::WriteOnly) || file.write("new") != 3)
        return file.errorString();
    // Closing flushes the buffered bytes to disk before the file is moved under its final name.
    file.close();
    return fileWrite::replace(finished, path, named);
}

QByteArray contentOf(const QString &path)
{
    // Opening follows links, so for a link this gives the target's bytes; a file that can't be
    // opened reads as empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest columns and QFETCH carry values as QVariant, which needs these types declared, and the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(writer)
Q_DECLARE_METATYPE(fileWrite::Named)

void FileWriteTest::linkUnderTheName_data()
{
    QTest::addColumn<writer>("write");
    QTest::addColumn<fileWrite::Named>("named");
    QTest::addColumn<bool>("dangling"); // the link's file not there yet
    const struct {
        const char *name;
        writer write;
    } writers[] = {{"whole", wholeBytes}, {"text", wholeText}, {"produced", producedBytes}, {"replace", replacedFile}};
    // Four writers, two link states and two kinds of name give 16 rows.
    for (const auto &w : writers) {
        for (const bool dangling : {false, true}) {
            const QByteArray link = dangling ? ", dangling link" : ", link";
            QTest::newRow(QByteArray(w.name) + ", named by the user" + link)
                << w.write << fileWrite::Named::ByUser << dangling;
            QTest::newRow(QByteArray(w.name) + ", named by the program" + link)
                << w.write << fileWrite::Named::ByProgram << dangling;
        }
    }
}

void FileWriteTest::linkUnderTheName()
{
    QFETCH(writer, write);
    QFETCH(fileWrite::Named, named);
    QFETCH(bool, dangling);
    QTemporaryDir received;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("target");
    if (!dangling) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    }
    const QString name = received.filePath("paper.cif.tmp");
    QVERIFY(QFile::link(target, name));

    QCOMPARE(write(name, named), QString());
    // This holds whether the link was followed or replaced, so the checks on the link itself below
    // tell the two apart.
    QCOMPARE(contentOf(name), QByteArray("new"));
    if (named == fileWrite::Named::ByUser) {
        QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(contentOf(target), QByteArray("new"));
    } else {
        QVERIFY(!QFileInfo(name).isSymLink());
        // A replaced link leaves its target alone: an existing one keeps "old", and a missing one
        // must not have been created.
        QCOMPARE(QFileInfo::exists(target), !dangling);
        if (!dangling)
            QCOMPARE(contentOf(target), QByteArray("old"));
        QCOMPARE(QFile::permissions(name) & QFileDevice::ReadOwner, QFileDevice::ReadOwner);
    }
    // Nothing begun is left beside it.
    QCOMPARE(QDir(received.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"paper.cif.tmp"});
}

void FileWriteTest::plainFileKeepsItsMode()
{
    QTemporaryDir folder;
    const QString name = folder.filePath("texobject1.tex");
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    file.close();
    // Qt reports the User bits for the current user beside the Owner bits, so both are set for the
    // exact comparison below to hold. ReadGroup makes the mode differ from an owner-only one.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                          | QFileDevice::WriteUser | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(name, mode));
    QCOMPARE(fileWrite::whole(name, "new", fileWrite::Named::ByProgram), QString());
    QCOMPARE(contentOf(name), QByteArray("new"));
    QCOMPARE(QFile::permissions(name), mode);
}

KESTROW_TEST(FileWriteTest)
#include "filewritetest.moc"
