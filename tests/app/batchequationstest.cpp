#include "batchrun.h"
#include "programoutput.h"
#include "testrunner.h"
#include "../print/texavailable.h"

#include "services/cifeditsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

// The batch jobs that render a paper's TeX equations, run as the helper
// programs run them: each equation gets its picture beside the CIF or is
// named on standard error, once, however many there are.
class BatchEquationsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyEquationPicturedOrNamed_data();
    void everyEquationPicturedOrNamed();
    void identifiersPicturedOrNamed_data();
    void identifiersPicturedOrNamed();
    void featuresPaperPicturedInEveryMode_data();
    void featuresPaperPicturedInEveryMode();
    void controlCharactersShownEscaped_data();
    void controlCharactersShownEscaped();

private:
    QTemporaryDir folder;
};

namespace
{

// More equations than the short time below lets TeX render.
const int equationCount = 120;

// The settings file that a batch job of this test reads: the job runs
// without the test's test mode, under the test's configuration folder.
QString jobSettingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/') + QLatin1String(cifeditSettings::organisation) +
           QLatin1Char('/') + QLatin1String(cifeditSettings::application) + QLatin1String(".conf");
}

// The batch fixture with an equation loop, each equation (identifier,
// and the subscript of its TeX x_{...}) cited in the abstract; "." and "?"
// stand in the loop as they are, the others quoted.
QByteArray paperWith(const QList<QPair<QByteArray, QByteArray>> &equations)
{
    QFile fixture(testrunner::ownFixture(QStringLiteral("app/batch.cif")));
    if (!fixture.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray cif = fixture.readAll();
    QByteArray markers = "Equations";
    QByteArray rows = "loop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n_vexa_publ_object.content\n";
    for (const auto &equation : equations) {
        const QByteArray &id = equation.first;
        markers += " \\\\object_" + id + "_tex";
        rows += (id == "." || id == "?" ? id : "'" + id + "'") + " 'tex'\n;\nx_{" + equation.second + "}\n;\n";
    }
    cif.replace("_publ_section_abstract\n;\n", "_publ_section_abstract\n;\n" + markers + "\n");
    return cif + "\n" + rows;
}

// The production details that the accepted-article PDF reads beside the CIF.
bool writeProductionInfo(const QString &folder)
{
    QFile info(QDir(folder).filePath(QStringLiteral(".production_info")));
    const QByteArray details = "a:b:2016-03-05:E12:x:y:10.1/doi-text";
    return info.open(QIODevice::WriteOnly) && info.write(details) == details.size();
}

QByteArray paperWithEquations()
{
    QList<QPair<QByteArray, QByteArray>> equations;
    for (int i = 0; i < equationCount; ++i)
        equations.append({QByteArray::number(1000 + i), QByteArray::number(1000 + i)});
    return paperWith(equations);
}

} // namespace

void BatchEquationsTest::init()
{
    QVERIFY(folder.isValid());
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    // A few seconds for TeX: the first equations render, as many as the
    // machine makes in that time, and the time runs out for the others.
    QSettings settings(jobSettingsFile(), QSettings::IniFormat);
    settings.setValue(QLatin1String(cifeditSettings::key::texequationtime), 3000);
}

void BatchEquationsTest::cleanup()
{
    QFile::remove(jobSettingsFile());
}

void BatchEquationsTest::everyEquationPicturedOrNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("picture"); // the name of an equation's picture beside the CIF
    const QString page = QStringLiteral("texobject%1.png");
    const QString paper = QStringLiteral("object_%1_tex.png");
    QTest::newRow("journal preprint") << QStringList{"-htmx", "p.cif"} << page;
    QTest::newRow("journal preprint through the reader document") << QStringList{"-htmz", "p.cif", "", "C--"} << page;
    QTest::newRow("template page") << QStringList{"-htmPX", "p.cif", "C"} << paper;
    QTest::newRow("template page after a reference check") << QStringList{"-htmPP", "p.cif", "C"} << paper;
    QTest::newRow("interactive page") << QStringList{"-htmcoX", "p.cif", "C"} << paper;
    QTest::newRow("print-ready PDF") << QStringList{"-htmcoPdf", "p.cif", "C"} << paper;
    QTest::newRow("print-ready PostScript") << QStringList{"-htmcoPs", "p.cif", "C"} << paper;
    QTest::newRow("accepted-article PDF") << QStringList{"-acceptedpdf", "p.cif"} << page;
}

void BatchEquationsTest::everyEquationPicturedOrNamed()
{
    REQUIRE_TEX();
    QFETCH(QStringList, arguments);
    QFETCH(QString, picture);
    QFile cif(folder.filePath(QStringLiteral("p.cif")));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write(paperWithEquations());
    cif.close();
    QVERIFY(writeProductionInfo(folder.path()));
    // An earlier run left a picture of each equation: one this run makes
    // none of must not keep it.
    for (int i = 0; i < equationCount; ++i)
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(folder.filePath(picture.arg(1000 + i)), "PNG"));

    const batchRun result = batchRun::of(folder.path(), arguments);
    QCOMPARE(result.status, 0);

    // How often each equation is pictured or named: once for every one.
    QMap<int, int> told;
    int pictures = 0;
    for (int i = 0; i < equationCount; ++i) {
        if (QFile::exists(folder.filePath(picture.arg(1000 + i)))) {
            ++told[1000 + i];
            ++pictures;
        }
    }
    const QRegularExpression named(
        QStringLiteral("^kestrow: No image of the TeX equation: (.+); the equation: x_\\{(\\d+)\\}$"));
    int names = 0;
    int failed = 0; // named for any other reason than the time
    for (const QString &line : QString::fromUtf8(result.err).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = named.match(line);
        if (match.hasMatch()) {
            ++told[match.captured(2).toInt()];
            ++names;
            failed += match.captured(1) != QLatin1String("the time for TeX equations ran out");
        }
    }
    const QByteArray counts = QByteArray::number(pictures) + " pictures, " + QByteArray::number(names) + " names; ";
    // However fast the machine, the time runs out before the last; as many
    // as it makes in that time are pictured (on a machine slowed far enough
    // none), and none fails.
    QVERIFY2(names > 0 && failed == 0, (counts + result.err.right(2000)).constData());
    for (int i = 0; i < equationCount; ++i) {
        const int times = told.value(1000 + i);
        QVERIFY2(times == 1,
                 (counts + "equation " + QByteArray::number(1000 + i) + " told " + QByteArray::number(times) + " times")
                     .constData());
    }
    QCOMPARE(pictures + names, equationCount);
}

void BatchEquationsTest::identifiersPicturedOrNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("picture"); // the name of an equation's picture beside the CIF
    // How the job's page on standard output shows a picture made: beside
    // the page, or drawn by the equation service for the page's readers.
    QTest::addColumn<QString>("shown");
    // The identifiers whose equations the job pictures; the journal
    // preprint and the accepted article picture any that can name a file,
    // the other pages numbered ones only.
    QTest::addColumn<QStringList>("picturedIds");
    const QString page = QStringLiteral("texobject%1.png");
    const QString paper = QStringLiteral("object_%1_tex.png");
    const QString beside = QStringLiteral("src=\"./texobject%1.png\" />");
    const QString served = QStringLiteral("&id=%1&type=.png\" />");
    const QStringList anyName{"7", "A", "-x", "equation_91", "a", "A_b-c", "12", "2.1", "a.b", "eq.3a"};
    const QStringList numbered{"7", "12"};
    QTest::newRow("journal preprint") << QStringList{"-htmx", "p.cif"} << page << beside << anyName;
    QTest::newRow("template page") << QStringList{"-htmPX", "p.cif", "C"} << paper << served << numbered;
    QTest::newRow("interactive page") << QStringList{"-htmcoX", "p.cif", "C"} << paper << served << numbered;
    QTest::newRow("print-ready PDF") << QStringList{"-htmcoPdf", "p.cif", "C"} << paper << served << numbered;
    QTest::newRow("accepted-article PDF") << QStringList{"-acceptedpdf", "p.cif"} << page << QString() << anyName;
}

// Identifiers of every shape the CIF may give: each equation is pictured
// and shown, or named once on standard error with no picture of it left
// behind. One that cannot name a file (a digit or number of another script
// or beyond U+FFFF, a blank, a shell's or a page's characters, a dot that
// begins or ends it or stands beside another, a device name) is named so in every job, and no file of the job's is named by it; no page
// points at a picture that is not there, holds a picture of no source, or
// loses the program's own markup to the page guard, and no picture lands
// beside the CIF under a name of the program's own making.
void BatchEquationsTest::identifiersPicturedOrNamed()
{
    REQUIRE_TEX();
    QFETCH(QStringList, arguments);
    QFETCH(QString, picture);
    QFETCH(QString, shown);
    QFETCH(QStringList, picturedIds);
    const QStringList unnamable{QString(300, QLatin1Char('a')),
                                QString(60, QLatin1Char('/')),
                                QStringLiteral("."),
                                QStringLiteral("?"),
                                QStringLiteral(".."),
                                QStringLiteral(".a"),
                                QStringLiteral("a."),
                                QStringLiteral("a..b"),
                                QString(QChar(0x0663)),
                                QString::fromUcs4(U"\U0001D7D1"),
                                QString(QChar(0x216B)),
                                QString(QChar(0x00B2)),
                                QStringLiteral("a b"),
                                QStringLiteral("*"),
                                QStringLiteral("$(id)"),
                                QStringLiteral("`touch x`"),
                                QStringLiteral("<b>"),
                                QStringLiteral("CON"),
                                QStringLiteral("lpt1"),
                                QStringLiteral("con.1")};
    const QStringList ids = QStringList{"7", "A", "-x", "equation_91", "a", "A_b-c", "12", "2.1", "a.b", "eq.3a"} + unnamable;
    QList<QPair<QByteArray, QByteArray>> equations;
    for (int i = 0; i < ids.size(); ++i)
        equations.append({ids.at(i).toUtf8(), QByteArray::number(i)});
    QFile written(folder.filePath(QStringLiteral("p.cif")));
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(paperWith(equations));
    written.close();
    QVERIFY(writeProductionInfo(folder.path()));
    // Time enough for every equation, on any machine.
    QSettings(jobSettingsFile(), QSettings::IniFormat)
        .setValue(QLatin1String(cifeditSettings::key::texequationtime), 600000);

    const batchRun result = batchRun::of(folder.path(), arguments);
    QCOMPARE(result.status, 0);
    QMap<int, int> named;
    QMap<int, QString> why;
    const QRegularExpression naming(
        QStringLiteral("^kestrow: No image of the TeX equation: (.+); the equation: x_\\{(\\d+)\\}$"));
    for (const QString &line : QString::fromUtf8(result.err).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = naming.match(line);
        if (match.hasMatch()) {
            ++named[match.captured(2).toInt()];
            why[match.captured(2).toInt()] = match.captured(1);
        }
    }
    const QString out = QString::fromUtf8(result.out);
    // The template pages carry the CIF itself at their end, hidden: its
    // markers are the CIF's, not the page's.
    const QString page = out.left(out.indexOf(QLatin1String("<pre class=\"cif\"")));
    for (int i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i);
        const bool pictured = !id.contains(QLatin1Char('/')) && QFile::exists(folder.filePath(picture.arg(id)));
        const QByteArray which = "equation " + QByteArray::number(i) + ": " + QByteArray::number(named.value(i)) +
                                 " names, pictured " + QByteArray::number(pictured) + "\n" + result.err.right(3000);
        QVERIFY2(named.value(i) + int(pictured) == 1, which.constData());
        QVERIFY2(pictured == picturedIds.contains(id), which.constData());
        if (unnamable.contains(id))
            QVERIFY2(why.value(i).endsWith(QLatin1String("\" cannot name a file")), which.constData());
        // A picture made is shown where the page is the job's output.
        if (pictured)
            QVERIFY2(!page.contains(QStringLiteral("object_") + id + QStringLiteral("_tex ")) &&
                         !page.contains(QStringLiteral("object_") + id + QStringLiteral("_tex<")),
                     which.constData());
        if (pictured && !shown.isEmpty())
            QVERIFY2(out.contains(shown.arg(id)), which.constData());
        // A marker of another script's digits is text in every page: no
        // job pictures its equation, and the page shows the marker.
        if (id == QString(QChar(0x0663))) {
            QVERIFY2(!pictured && !QFile::exists(folder.filePath(QStringLiteral("texobject") + id + ".png")),
                     which.constData());
            if (!shown.isEmpty())
                QVERIFY2(out.contains(QStringLiteral("&#92;object_") + id + QStringLiteral("_tex")),
                         which.constData());
        }
    }
    QVERIFY2(!result.err.contains("Markup that the program does not write"), result.err.constData());
    const QRegularExpression sourceless(QStringLiteral("<img\\b(?![^>]*\\ssrc=)[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!sourceless.match(out).hasMatch(), qPrintable(sourceless.match(out).captured()));
    // Every picture a page points at beside the CIF is there.
    const QRegularExpression local(QStringLiteral("src=\"\\./([^\"]+)\""));
    for (auto match = local.globalMatch(out); match.hasNext();) {
        const QString file = match.next().captured(1);
        QVERIFY2(QFile::exists(folder.filePath(file)), qPrintable(file));
    }
    // And no picture under a name of the program's own making, nor one
    // named by an identifier the job does not picture.
    QStringList pictures;
    for (const QString &id : qAsConst(picturedIds))
        pictures << picture.arg(id) << QStringLiteral("equation_%1.png").arg(id);
    const QRegularExpression madeUp(QStringLiteral("^\\d+_\\d+\\."));
    const QRegularExpression equationFile(QStringLiteral("^(texobject|equation_|object_)"));
    for (const QString &file : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden)) {
        QVERIFY2(!madeUp.match(file).hasMatch(), qPrintable(file));
        QVERIFY2(!equationFile.match(file).hasMatch() || pictures.contains(file), qPrintable(file));
    }
}

void BatchEquationsTest::featuresPaperPicturedInEveryMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("equations"); // the identifiers of the equations shown
    QTest::addColumn<bool>("figure");           // whether the figure's picture is shown
    QTest::addColumn<QString>("printed");       // the PDF that shows them too
    const QStringList both{QStringLiteral("1"), QStringLiteral("2")};
    QTest::newRow("journal preprint") << QStringList{"-htmx", "features.cif"} << both << true << QString();
    // The short form holds the abstract but no body sections.
    for (const char *code : {"C", "E", "G", "CE", "EE", "X", "CB"})
        QTest::newRow(qPrintable(QStringLiteral("interactive page, journal %1").arg(QLatin1String(code))))
            << QStringList{"-htmcoX", "features.cif", code}
            << (qstrcmp(code, "X") == 0 ? QStringList{QStringLiteral("1")} : both) << true << QString();
    QTest::newRow("print-ready PDF") << QStringList{"-htmcoPdf", "features.cif", "C"} << both << true
                                     << QStringLiteral("folioview.pdf");
    // The template shows the figure's caption, not its picture.
    QTest::newRow("template page") << QStringList{"-htmPX", "features.cif", "C"} << both << false << QString();
    QTest::newRow("template page after a reference check")
        << QStringList{"-htmPP", "features.cif", "C"} << both << false << QString();
    QTest::newRow("comparison fragment") << QStringList{"-htmPXb", "features.cif"} << QStringList() << false
                                         << QString();
    QTest::newRow("comparison table") << QStringList{"-htmbo", "features.cif"} << QStringList() << false << QString();
    QTest::newRow("geometry page") << QStringList{"-htmboGeomPrint", "features.cif"} << QStringList() << false
                                   << QString();
    QTest::newRow("geometry script") << QStringList{"-htmboGeomEdit", "features.cif"} << QStringList() << false
                                     << QString();
    QTest::newRow("loop page") << QStringList{"-htmboLoopEdit", "features.cif", "_atom_site_label", "I"}
                               << QStringList() << false << QString();
    QTest::newRow("accepted-article PDF")
        << QStringList{"-acceptedpdf", "features.cif"} << both << true << QStringLiteral("featuresa.pdf");
}

// The paper that uses every feature, through every page mode: the page
// guard turns nothing of the program's own into text, and each equation and
// the figure stand as pictures, on the page and in the PDF printed from it.
void BatchEquationsTest::featuresPaperPicturedInEveryMode()
{
    REQUIRE_TEX();
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, equations);
    QFETCH(bool, figure);
    QFETCH(QString, printed);
    for (const QString &name : {QStringLiteral("features.cif"), QStringLiteral("featuresfig1.tif")})
        QVERIFY(QFile::copy(testrunner::ownFixture(QStringLiteral("app/") + name), folder.filePath(name)));
    QVERIFY(writeProductionInfo(folder.path()));
    QSettings(jobSettingsFile(), QSettings::IniFormat)
        .setValue(QLatin1String(cifeditSettings::key::texequationtime), 600000);
    // The size of featuresfig1.tif, which every copy of it shown keeps.
    const QSize figureSize(48, 32);

    const batchRun result = batchRun::of(folder.path(), arguments);
    QCOMPARE(result.status, 0);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(!err.contains(QLatin1String("Markup that the program does not write was shown as text")),
             result.err.constData());
    QVERIFY2(!err.contains(QLatin1String("No image of the TeX equation")), result.err.constData());
    // Every character of the paper reaches the printed page.
    QVERIFY2(!err.contains(QLatin1String("The print did not print")), result.err.constData());
    const QString page = QString::fromUtf8(result.out);
    // The accepted article is only its PDF.
    QCOMPARE(page.isEmpty(), arguments.first() == QLatin1String("-acceptedpdf"));
    QVERIFY2(!page.contains(QLatin1String("&lt;img")),
             qPrintable(page.mid(page.indexOf(QLatin1String("&lt;img")), 300)));

    // What the page's pictures show: the equations by their identifiers (a
    // picture beside the CIF or the equation service's address), and the
    // figure by its picture's size.
    QStringList shown;
    bool figureShown = false;
    const QRegularExpression source(QStringLiteral("<img\\s[^>]*src=\"([^\"]*)\""));
    for (auto match = source.globalMatch(page); match.hasNext();) {
        const QString src = match.next().captured(1);
        const QUrl address(src);
        if (address.scheme().startsWith(QLatin1String("http"))) {
            if (address.path() == QLatin1String("/pellora/opentex.php"))
                shown.append(QUrlQuery(address).queryItemValue(QStringLiteral("id")));
            continue;
        }
        const QString path = QDir(folder.path()).absoluteFilePath(src);
        if (!QFile::exists(path))
            continue;
        const QString name = QFileInfo(path).fileName();
        for (const QString &id : equations) {
            if (name == QStringLiteral("texobject%1.png").arg(id) ||
                name == QStringLiteral("object_%1_tex.png").arg(id))
                shown.append(id);
        }
        figureShown = figureShown || QImage(path).size() == figureSize;
    }
    if (!page.isEmpty()) {
        for (const QString &id : equations)
            QVERIFY2(shown.contains(id),
                     qPrintable(QStringLiteral("equation ") + id + QStringLiteral(" is no picture")));
        QCOMPARE(figureShown, figure);
    }
    if (printed.isEmpty())
        return;

    // The PDF's images, by their sizes: each equation's picture and the
    // figure's.
    QList<QSize> images;
    const QString list =
        programOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), folder.filePath(printed)});
    for (const QString &line : list.split(QLatin1Char('\n')).mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 4 && fields.at(2) == QLatin1String("image"))
            images.append(QSize(fields.at(3).toInt(), fields.at(4).toInt()));
    }
    for (const QString &id : equations) {
        QImage picture(folder.filePath(QStringLiteral("texobject%1.png").arg(id)));
        if (picture.isNull())
            picture.load(folder.filePath(QStringLiteral("object_%1_tex.png").arg(id)));
        QVERIFY2(!picture.isNull() && images.contains(picture.size()),
                 qPrintable(QStringLiteral("equation ") + id + QStringLiteral(" not printed:\n") + list));
    }
    QVERIFY2(images.contains(figureSize), qPrintable(list));
}

void BatchEquationsTest::controlCharactersShownEscaped_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("said"); // lines of the standard error, in part
    const QString identifier = QStringLiteral("its identifier \"\\x1B[31m\\u202EX\" cannot name a file");
    const QString equation = QStringLiteral("; the equation: \\hbox{\\x1B]0;T\\x07\\x9B}\\undefinedcs");
    const QString cut = QStringLiteral("the first beginning \"\\x1B]0;KQPWN\\x07\\u202E\\x1B[31mWWW");
    QTest::newRow("interactive page") << QStringList{"-htmcoX", "p.cif", "C"} << QStringList{identifier, equation};
    QTest::newRow("print-ready PDF") << QStringList{"-htmcoPdf", "p.cif", "C"}
                                     << QStringList{identifier, equation, cut};
    // The reader leaves the control characters out of what it reads.
    QTest::newRow("journal preprint") << QStringList{"-htmx", "p.cif"} << QStringList();
}

// A CIF's control characters, in a preformatted line too wide for the page,
// in an equation's identifier and in a TeX body that TeX echoes when it
// fails: the standard error shows each as "\x1B", and a right-to-left
// override as "\u202E", and holds none of them, so that no CIF can set a
// terminal's title, write its clipboard or show a name reversed.
void BatchEquationsTest::controlCharactersShownEscaped()
{
    REQUIRE_TEX();
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, said);
    QFile fixture(testrunner::ownFixture(QStringLiteral("app/batch.cif")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray cif = fixture.readAll();
    // U+202E, right-to-left override, in UTF-8.
    const QByteArray override = "\xE2\x80\xAE";
    cif.replace("_publ_section_abstract\n;\n", "_publ_section_abstract\n;\n<pre>\x1B]0;KQPWN\a" + override +
                                                  "\x1B[31m" + QByteArray(200, 'W') + "</pre>\nSee \\\\object_\x1B[31m" +
                                                  override + "X_tex and \\\\object_7_tex.\n");
    cif += "loop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n_vexa_publ_object.content\n"
           "'\x1B[31m" + override + "X' 'tex'\n;\nx_{1}\n;\n'7' 'tex'\n;\n\\hbox{\x1B]0;T\a\xC2\x9B}\\undefinedcs\n;\n";
    QFile written(folder.filePath(QStringLiteral("p.cif")));
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(cif);
    written.close();
    QSettings(jobSettingsFile(), QSettings::IniFormat)
        .setValue(QLatin1String(cifeditSettings::key::texequationtime), 600000);

    const batchRun result = batchRun::of(folder.path(), arguments);
    QCOMPARE(result.status, 0);
    const QString err = QString::fromUtf8(result.err);
    for (const QChar c : err) {
        const ushort u = c.unicode();
        const bool control = (u < 0x20 && u != '\t' && u != '\n') || (u >= 0x7F && u <= 0x9F) || u == 0x202E;
        QVERIFY2(!control, qPrintable(QStringLiteral("U+%1 in:\n").arg(u, 4, 16, QLatin1Char('0')) +
                                      QString::fromLatin1(result.err.toPercentEncoding(" \n\"{}[];:"))));
    }
    for (const QString &part : said)
        QVERIFY2(err.contains(part), qPrintable(part + QStringLiteral("\nnot in:\n") + err));
}

KESTROW_TEST(BatchEquationsTest)
#include "batchequationstest.moc"
