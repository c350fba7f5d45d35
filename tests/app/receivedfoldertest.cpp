#include "batchrun.h"
#include "plantednames.h"
#include "programoutput.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The batch jobs on a CIF in a received folder, one that somebody else
// filled: links there, a dangling one too, lead elsewhere under the names
// of the files the jobs write beside the CIF and of the pictures they read.
class ReceivedFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void writesThroughNoLink_data();
    void writesThroughNoLink();
    void submissionRecordsThroughNoLink();
    void readsNoPlantedName_data();
    void readsNoPlantedName();
    void picturesFromTheCifsFolder_data();
    void picturesFromTheCifsFolder();
    void pageNamesPicturesOfTheFolderOnly();
    void equationImageThatCannotBeWritten_data();
    void equationImageThatCannotBeWritten();
};

namespace
{

QByteArray fixtureBytes()
{
    QFile file(testrunner::ownFixture(QStringLiteral("app/batch.cif")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The batch fixture with one TeX equation and one figure of the viewer.
QByteArray cifWithEquation()
{
    return fixtureBytes() + "\nloop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n_vexa_publ_object.content\n"
                            "'1' 'tex'\n;\nx^2+y^2=z^2\n;\n"
                            "loop_\n_kestrow_jmolscript.group\n_kestrow_jmolscript.id\n_kestrow_jmolscript.model\n"
                            "_kestrow_jmolscript.model_type\n_kestrow_jmolscript.type\n"
                            "_kestrow_jmolscript.type_group\n_kestrow_jmolscript.caption\n"
                            "_kestrow_jmolscript.script\n"
                            "fig1 . 1 o jmolApplet . 'The molecule.' 'select all; rotate y 30;'\n";
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// A received folder holding a CIF, with its production record, and a
// folder elsewhere (the user's own) that links of the received one lead to.
struct ReceivedFolder {
    ReceivedFolder(const QByteArray &cif, const QString &elsewhere)
        : base(QDir(temporary.path()).canonicalPath()), folder(base + QLatin1String("/received")),
          outside(base + QLatin1Char('/') + elsewhere)
    {
        made = QDir().mkpath(folder) && QDir().mkpath(outside) && put(folder + QLatin1String("/paper.cif"), cif) &&
               put(folder + QLatin1String("/.production_info"), "a:b:2016-03-05:E12:x:y:10.1/doi-text");
    }
    QTemporaryDir temporary;
    const QString base;
    const QString folder;
    const QString outside;
    bool made = false;
};

// The pictures of a PDF of the given size, as pdfimages lists them.
int picturesOfSize(const QString &pdf, int width, int height)
{
    int found = 0;
    const QRegExp row(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+\\w+\\s+(\\d+)\\s+(\\d+)\\s"));
    for (const QString &line : programOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n')) {
        QRegExp match = row;
        if (match.indexIn(line) == 0 && match.cap(1).toInt() == width && match.cap(2).toInt() == height)
            ++found;
    }
    return found;
}

} // namespace

void ReceivedFolderTest::writesThroughNoLink_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("dangling"); // links to files elsewhere that are not there
    QTest::addColumn<QString>("toAFile");      // a link to a file elsewhere that is there
    QTest::addColumn<QStringList>("placed");   // files of the job's own after it, none a link
    QTest::newRow("-htmx") << QStringList{"-htmx", "paper.cif"}
                           << QStringList{"texobject1.tex", "texobject1.log", "texobject1.fls", "texobject1.dvi"}
                           << "texobject1.png" << QStringList{"texobject1.png"};
    QTest::newRow("-htmPX") << QStringList{"-htmPX", "paper.cif", "C"}
                            << QStringList{"equation_1.tex", "equation_1.log", "test.cif", "paper.mod.cif"}
                            << "object_1_tex.png" << QStringList{"object_1_tex.png", "test.cif", "paper.mod.cif"};
    // The viewer's figure scripts, written beside the CIF and run from there.
    QTest::newRow("-htmPX, a figure of the viewer")
        << QStringList{"-htmPX", "paper.cif", "C"} << QStringList{"equation_1.tex", "printjmol.sh", "print.fig1.spt"}
        << "object_1_tex.png" << QStringList{"printjmol.sh", "print.fig1.spt"};
    QTest::newRow("-htmcoPdf") << QStringList{"-htmcoPdf", "paper.cif", "C"}
                               << QStringList{"equation_1.tex", "equation_1.png"} << "folioview.pdf"
                               << QStringList{"folioview.pdf", "equation_1.png"};
    QTest::newRow("-acceptedpdf") << QStringList{"-acceptedpdf", "paper.cif"}
                                  << QStringList{"texobject1.tex", "paper_papsup.pdf"} << "papera.pdf"
                                  << QStringList{"papera.pdf"};
}

// Every file a job names itself beside the CIF is a file of its own: a
// link found under its name is replaced, never written through, and the
// files the links lead to stay as they were, or absent.
void ReceivedFolderTest::writesThroughNoLink()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, dangling);
    QFETCH(QString, toAFile);
    QFETCH(QStringList, placed);
    const ReceivedFolder received(cifWithEquation(), QStringLiteral("home"));
    const QString &folder = received.folder;
    const QString &outside = received.outside;
    QVERIFY(received.made && QDir().mkpath(outside + QLatin1String("/folder")));
    QVERIFY(put(outside + QLatin1String("/kept"), "kept\n"));
    for (const QString &name : dangling)
        QVERIFY(QFile::link(outside + QLatin1String("/.") + name, folder + QLatin1Char('/') + name));
    QVERIFY(QFile::link(outside + QLatin1String("/kept"), folder + QLatin1Char('/') + toAFile));
    // The folder that TeX's job once had beside the CIF.
    const QString job = QFileInfo(dangling.first()).completeBaseName();
    QVERIFY(
        QFile::link(outside + QLatin1String("/folder"), folder + QLatin1Char('/') + job + QLatin1String(".texpng")));

    const batchRun result = batchRun::of(folder, arguments);
    QVERIFY2(result.status == 0, result.err.constData());
    QCOMPARE(entriesOf(outside), (QStringList{"folder", "kept"}));
    QCOMPARE(entriesOf(outside + QLatin1String("/folder")), QStringList());
    QCOMPARE(bytesOf(outside + QLatin1String("/kept")), QByteArray("kept\n"));
    for (const QString &name : placed) {
        const QFileInfo file(folder + QLatin1Char('/') + name);
        QVERIFY2(file.isFile() && !file.isSymLink(), qPrintable(name));
    }
}

// The records of a macromolecular submission are written into the author's
// folder and its "submit/" folder under names of the program's: links
// found there are replaced; the files they lead to stay as they were.
void ReceivedFolderTest::submissionRecordsThroughNoLink()
{
    QFile mm(testrunner::ownFixture(QStringLiteral("app/mm.cif")));
    QVERIFY(mm.open(QIODevice::ReadOnly));
    const ReceivedFolder received(mm.readAll(), QStringLiteral("home"));
    const QString &folder = received.folder;
    const QString &outside = received.outside;
    QVERIFY(received.made && QDir().mkpath(folder + QLatin1String("/submit")));
    QVERIFY(put(outside + QLatin1String("/kept"), "kept\n"));
    const QStringList records{"articledetails.pl", "authordetails.pl", "kestrowreport.htm", "submit/xx0000.sgml"};
    for (const QString &name : records)
        QVERIFY(QFile::link(outside + QLatin1String("/.") + QFileInfo(name).fileName(), folder + QLatin1Char('/') + name));
    QVERIFY(QFile::remove(folder + QLatin1String("/kestrowreport.htm")));
    QVERIFY(QFile::link(outside + QLatin1String("/kept"), folder + QLatin1String("/kestrowreport.htm")));
    const batchRun result = batchRun::of(
        folder, {"-htmmo9", "paper.cif", "o.html", "o.rtf", folder + QLatin1String("/submit/"), "c"});
    QVERIFY2(result.status == 0, result.err.constData());
    QCOMPARE(entriesOf(outside), QStringList{"kept"});
    QCOMPARE(bytesOf(outside + QLatin1String("/kept")), QByteArray("kept\n"));
    for (const QString &name : records) {
        const QFileInfo file(folder + QLatin1Char('/') + name);
        QVERIFY2(file.isFile() && !file.isSymLink(), qPrintable(name));
    }
}

void ReceivedFolderTest::readsNoPlantedName_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");    // beside the CIF
    QTest::addColumn<QByteArray>("text"); // the file's, or the file's a link leads to
    QTest::addColumn<QString>("shows");   // in what the job makes when it reads the file
    QTest::addColumn<QString>("kind");
    const struct {
        QStringList arguments;
        const char *name;
        QByteArray text;
        const char *shows;
    } files[] = {
        {{"-acceptedpdf", "paper.cif"},
         ".production_info",
         "a:b:2016-03-05:E12:x:y:10.1/planted-doi",
         "10.1/planted-doi"},
        {{"-htmSup", "paper.cif"},
         "paper.sgml",
         "<vexa-art><front><datafile object-type=\"cif\" locator-type=\"file\" locator=\"planted.cif\"></datafile>"
         "</front></vexa-art>",
         "planted.cif"},
    };
    for (const auto &file : files) {
        for (const QString &kind : QStringList{"plain file"} + plantedNames::kinds())
            QTest::addRow("%s, %s", qPrintable(file.arguments.first()), qPrintable(kind))
                << file.arguments << file.name << file.text << file.shows << kind;
    }
}

// A job reads the files it names itself beside the CIF only as plain files
// of the CIF's folder: a FIFO there is not waited on, a device not read, a
// link out of the folder not followed, and a job that needs the file says
// why it could not read it.
void ReceivedFolderTest::readsNoPlantedName()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QString, shows);
    QFETCH(QString, kind);
    const ReceivedFolder received(fixtureBytes(), QStringLiteral("elsewhere"));
    QVERIFY(received.made && QFile::remove(received.folder + QLatin1String("/.production_info")));
    const QString path = received.folder + QLatin1Char('/') + name;
    const QString outside = received.outside + QLatin1Char('/') + name;
    QVERIFY(put(kind == QLatin1String("plain file") ? path : outside, text));
    if (kind != QLatin1String("plain file"))
        QVERIFY(plantedNames::plant(kind, path, outside));
    batchRun result;
    {
        const plantedNames::fifoWatch watch(path);
        result = batchRun::of(received.folder, arguments);
        QVERIFY2(!watch.waited(), "a FIFO was opened");
    }
    // A job that did not end by its own exit says how, before its output is read.
    QCOMPARE(result.status.note, QString());
    QByteArray made = result.out + result.err;
    if (QFileInfo::exists(received.folder + QLatin1String("/papera.pdf")))
        made +=
            programOutput(QStringLiteral("pdftotext"), {received.folder + QLatin1String("/papera.pdf"), "-"}).toUtf8();
    QCOMPARE(made.contains(shows.toUtf8()), kind == QLatin1String("plain file"));
    if (arguments.first() == QLatin1String("-htmSup") || kind == QLatin1String("plain file")) {
        QVERIFY2(result.status == 0, result.err.constData());
    } else {
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("-acceptedpdf: cannot read the .production_info file beside paper.cif: "),
                 result.err.constData());
    }
}

void ReceivedFolderTest::picturesFromTheCifsFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("where"); // where the picture lies, and how the paper names it
    QTest::addColumn<int>("printed");
    const QStringList kinds[] = {{"-htmcoPdf", "received/paper.cif", "C"}, {"-acceptedpdf", "received/paper.cif"}};
    const char *outputs[] = {"-htmcoPdf", "-acceptedpdf"};
    for (int k = 0; k < 2; ++k) {
        const QByteArray job = outputs[k];
        QTest::newRow(job + ", picture of the working folder") << kinds[k] << "working folder" << 0;
        QTest::newRow(job + ", picture of the CIF's folder") << kinds[k] << "CIF's folder" << 1;
        QTest::newRow(job + ", picture that leads out of the CIF's folder") << kinds[k] << "link" << 0;
        QTest::newRow(job + ", picture that leads within the CIF's folder") << kinds[k] << "link within" << 1;
        QTest::newRow(job + ", figure that leads out of the CIF's folder") << kinds[k] << "figure link" << 0;
        QTest::newRow(job + ", picture by a whole path elsewhere") << kinds[k] << "whole path" << 0;
        QTest::newRow(job + ", picture by a file address elsewhere") << kinds[k] << "file address" << 0;
        QTest::newRow(job + ", a device by its whole path") << kinds[k] << "device" << 0;
        QTest::newRow(job + ", a FIFO of the CIF's folder") << kinds[k] << "FIFO" << 0;
    }
}

// A picture the paper names by a relative name is the CIF folder's, and
// only when its real path stays there: neither one of the folder the job
// was started in, nor one a link leads to, is printed; nor one the paper
// names by a whole path or file address elsewhere. A device or a FIFO is
// never opened: the job ends as it does for a missing picture.
void ReceivedFolderTest::picturesFromTheCifsFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, where);
    QFETCH(int, printed);
    // The job starts in the folder above the received one: its user's home.
    const ReceivedFolder received(fixtureBytes(), QStringLiteral("elsewhere"));
    const QString &home = received.base;
    const QString &folder = received.folder;
    const QString &outside = received.outside;
    QByteArray source = "Pictures/private.png";
    if (where == QLatin1String("whole path"))
        source = QFile::encodeName(outside) + "/private.png";
    else if (where == QLatin1String("file address"))
        source = "file://" + QFile::encodeName(outside) + "/private.png";
    else if (where == QLatin1String("device"))
        source = "/dev/zero";
    if (where != QLatin1String("figure link")) {
        QByteArray cif = fixtureBytes();
        cif.replace("hydrogen bonding.", "hydrogen bonding. <img src=\"" + source + "\">");
        QVERIFY(put(folder + QLatin1String("/paper.cif"), cif));
    }
    QVERIFY(received.made && QDir().mkpath(folder + QLatin1String("/Pictures")) &&
            QDir().mkpath(folder + QLatin1String("/Figures")) && QDir().mkpath(home + QLatin1String("/Pictures")));
    // A size no other picture of the paper has.
    QImage picture(97, 41, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = where == QLatin1String("working folder") ? home + QLatin1String("/Pictures/private.png")
                         : where == QLatin1String("CIF's folder") ? folder + QLatin1String("/Pictures/private.png")
                         : where == QLatin1String("link within")  ? folder + QLatin1String("/Figures/private.png")
                                                                  : outside + QLatin1String("/private.png");
    QVERIFY(picture.save(file));
    if (where == QLatin1String("link") || where == QLatin1String("link within"))
        QVERIFY(QFile::link(file, folder + QLatin1String("/Pictures/private.png")));
    if (where == QLatin1String("figure link"))
        QVERIFY(QFile::link(file, folder + QLatin1String("/paperfig1.png")));
    if (where == QLatin1String("FIFO"))
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QLatin1String("/Pictures/private.png")).constData(), 0600), 0);

    const batchRun result = batchRun::of(home, arguments);
    QVERIFY2(result.status == 0, result.err.constData());
    const QString pdf = folder + (arguments.first() == QLatin1String("-htmcoPdf") ? QLatin1String("/folioview.pdf")
                                                                                  : QLatin1String("/papera.pdf"));
    QVERIFY(QFileInfo::exists(pdf));
    QCOMPARE(picturesOfSize(pdf, 97, 41), printed);
}

// The page "-htmx" writes beside the CIF names a picture of the paper's
// only when no link on its way leads out of the folder: a browser opening
// the page would follow it.
void ReceivedFolderTest::pageNamesPicturesOfTheFolderOnly()
{
    QByteArray cif = fixtureBytes();
    cif.replace("hydrogen bonding.", "hydrogen bonding. <img src=\"Pictures/in.png\"> <img src=\"lnk/out.png\"> "
                                     "<img src=lnk/bare.png> <img src='lnk/quoted.png'>");
    const ReceivedFolder received(cif, QStringLiteral("elsewhere"));
    QVERIFY(received.made && QDir().mkpath(received.folder + QLatin1String("/Pictures")));
    QVERIFY(QFile::link(received.outside, received.folder + QLatin1String("/lnk")));
    const batchRun result = batchRun::of(received.folder, {"-htmx", "paper.cif"});
    QVERIFY2(result.status == 0, result.err.constData());
    QVERIFY2(result.out.contains("<img src=\"Pictures/in.png\">"), result.out.constData());
    QVERIFY2(!result.out.contains("lnk/"), result.out.constData());
}

void ReceivedFolderTest::equationImageThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name"); // a folder stands under it; empty: the folder cannot be written
    QTest::addColumn<QString>("unwritten");
    const QStringList journal{"-htmx", "paper.cif"};
    const QStringList word{"-htmPX", "paper.cif", "C"};
    QTest::newRow("-htmx: a folder under the image's name") << journal << "texobject1.png"
                                                            << "texobject1.png";
    // The superuser writes in any folder.
    if (::geteuid() != 0)
        QTest::newRow("-htmx: a folder that cannot be written") << journal << QString() << "texobject1.png";
    QTest::newRow("-htmPX: a folder under the TeX job's image") << word << "equation_1.png"
                                                                << "equation_1.png";
    QTest::newRow("-htmPX: a folder under the equation's image") << word << "object_1_tex.png"
                                                                 << "object_1_tex.png";
    QTest::newRow("-htmPX: a folder under the figure's script") << word << "print.fig1.spt"
                                                                << "print.fig1.spt";
    QTest::newRow("-htmPX: a folder under the viewer's run") << word << "printjmol.sh"
                                                             << "printjmol.sh";
}

// A job in a folder where a file of its equations or figures cannot be
// written says so and fails, as the jobs do for any file they cannot
// write; the page still comes.
void ReceivedFolderTest::equationImageThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(QString, unwritten);
    QTemporaryDir folder;
    QVERIFY(put(folder.filePath(QStringLiteral("paper.cif")), cifWithEquation()));
    if (name.isEmpty())
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    else
        QVERIFY(QDir(folder.path()).mkdir(name));
    const batchRun result = batchRun::of(folder.path(), arguments);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains("kestrow: cannot write ") && result.err.contains("/" + unwritten.toUtf8() + ": "),
             result.err.constData());
    QVERIFY(result.out.contains("<html"));
}

KESTROW_TEST(ReceivedFolderTest)
#include "receivedfoldertest.moc"
