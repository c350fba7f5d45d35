#include "batchrun.h"
#include "programoutput.h"
#include "testrunner.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

// The batch jobs of the kestrow executable, run as the helper programs run
// them: no display, the results on standard output or in the named files.
class BatchModesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void comparisonTableIntoFiles();
    void comparisonTableOnStandardOutput();
    void comparisonTableLinksOfAnyBlockName();
    void helperPagesEndWithTheEscapedCif_data();
    void helperPagesEndWithTheEscapedCif();
    void journalPreprintKeepsCharacters();
    void textBreakCharactersMakeNoBreak_data();
    void textBreakCharactersMakeNoBreak();
    void textTakenAsItIsKeepsValuesWhole_data();
    void textTakenAsItIsKeepsValuesWhole();
    void eightBitBytesWrittenInUtf8_data();
    void eightBitBytesWrittenInUtf8();
    void comparisonFragmentLinksCallThePage();
    void supportingPageOverNumberedFiles();
    void templatePreprintWithSideFiles();
    void templatePreprintKeepsCif2Lists();
    void macromolecularFormPage();
    void macromolecularSubmission();
    void macromolecularSubmissionNeedsItsFolder();
    void macromolecularProductionLinksItsFigures();
    void macromolecularRtfLinksFiguresInItsFolder();
    void macromolecularProductionShowsItsEquations();
    void realSubmissionArticlesParse_data();
    void realSubmissionArticlesParse();
    void acceptedPdfBesideTheCif();
    void experimentalHeadingsWithoutRows_data();
    void experimentalHeadingsWithoutRows();
    void acceptedPdfNeedsItsInput_data();
    void acceptedPdfNeedsItsInput();
    void printReadyExport_data();
    void printReadyExport();
    void printReadyShowsTheViewerFigure();
    void jobsNeedTheirInput_data();
    void jobsNeedTheirInput();
    void noCifFailsEveryJob_data();
    void noCifFailsEveryJob();
    void damagedCifIsTold_data();
    void damagedCifIsTold();
    void ddlmCifIsTold_data();
    void ddlmCifIsTold();

private:
    using run = batchRun;
    run kestrow(const QStringList &arguments);
    QString copyFixture(const QString &name);
    QByteArray fileBytes(const QString &name) const;
    // Writes text to the file name of the test's folder.
    bool writeFile(const QString &name, const QByteArray &text) const;
    // What onsgmls finds wrong in an article, against the program's catalog.
    QString parseErrors(const QString &name) const;

    QTemporaryDir folder;
};

namespace
{

const QString fixture = QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/app/batch.cif");

} // namespace

void BatchModesTest::init()
{
    QVERIFY(folder.isValid());
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
}

BatchModesTest::run BatchModesTest::kestrow(const QStringList &arguments)
{
    return batchRun::of(folder.path(), arguments);
}

QString BatchModesTest::copyFixture(const QString &name)
{
    const QString path = folder.filePath(name);
    QFile::copy(fixture, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return name;
}

QByteArray BatchModesTest::fileBytes(const QString &name) const
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool BatchModesTest::writeFile(const QString &name, const QByteArray &text) const
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString BatchModesTest::parseErrors(const QString &name) const
{
    QProcess parser;
    const jobStatus status = testJob::run(
        parser, QStringLiteral("onsgmls"),
        {QStringLiteral("-s"), QStringLiteral("-c"),
         QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"), folder.filePath(name)});
    if (!status.note.isEmpty())
        return QStringLiteral("onsgmls ") + status.note;
    return QString::fromLocal8Bit(parser.readAllStandardError());
}

void BatchModesTest::comparisonTableIntoFiles()
{
    const QString cif = copyFixture(QStringLiteral("t.cif"));
    const run result = kestrow({"-htmbo", cif, "-output", "t.html", "t.rtf"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.isEmpty());
    const QByteArray page = fileBytes(QStringLiteral("t.html"));
    QVERIFY(page.startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\""));
    QVERIFY(page.contains("<title>pellora preview</title>"));
    QVERIFY(page.contains("<!-- cifblock_trov:I --><!-- cifblock_trov:II -->"));
    QVERIFY(page.endsWith("</body></html>"));
    QVERIFY(fileBytes(QStringLiteral("t.rtf")).startsWith("{\\rtf1"));

    // The CIF keeps every character and the blank lines of its text fields;
    // only the runs of blank lines between items become one.
    QFile original(fixture);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray expected = original.readAll().replace("\n\n\n\n\ndata_I", "\n\ndata_I");
    QCOMPARE(fileBytes(cif), expected);
    QVERIFY(expected.contains("Zürich"));
    QVERIFY(expected.contains("workshop.\n\n\nAnd the library."));

    // A CIF in an 8-bit encoding is written back in UTF-8, every character kept.
    QFile latin1(folder.filePath(QStringLiteral("l.cif")));
    QVERIFY(latin1.open(QIODevice::WriteOnly));
    latin1.write(QString::fromUtf8(expected).toLatin1());
    latin1.close();
    QCOMPARE(kestrow({"-htmbo", "l.cif", "-output", "l.rtf"}).status, 0);
    QCOMPARE(fileBytes(QStringLiteral("l.cif")), expected);

    // A blank last line is one empty line, and stays; a run of them at the
    // end becomes one.
    for (const QByteArray &end : {QByteArray("\n"), QByteArray("\n \n\n")}) {
        QFile blankEnd(folder.filePath(QStringLiteral("b.cif")));
        QVERIFY(blankEnd.open(QIODevice::WriteOnly));
        blankEnd.write(expected + end);
        blankEnd.close();
        QCOMPARE(kestrow({"-htmbo", "b.cif", "-output", "b.rtf"}).status, 0);
        QCOMPARE(fileBytes(QStringLiteral("b.cif")), expected + "\n");
    }
}

void BatchModesTest::comparisonTableOnStandardOutput()
{
    // An RTF name alone, as the table helper gives it: the HTML comes on
    // standard output; a ".htm" name is not taken for the page.
    const QString cif = copyFixture(QStringLiteral("t.cif"));
    const run result = kestrow({"-htmbo", cif, "-output", "t.htm", "exptl.rtf", "-maxcols", "3"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith("<!-- startoptions -->"));
    QVERIFY(!result.out.contains("{\\rtf1"));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("t.htm"))));
    QVERIFY(fileBytes(QStringLiteral("exptl.rtf")).startsWith("{\\rtf1"));

    // Nothing named: the HTML, then the RTF.
    const run both = kestrow({"-htmco", cif});
    QCOMPARE(both.status, 0);
    const int rtf = both.out.indexOf("{\\rtf1");
    QVERIFY(rtf > 0);
    QVERIFY(both.out.left(rtf).contains("<!-- structurecount:2 -->"));

    // Chosen blocks: the options are kept in the CIF, which keeps the rest.
    const run chosen = kestrow({"-htmbo", cif, "-blocks", "II", "I", "-maxcols", "3"});
    QCOMPARE(chosen.status, 0);
    QVERIFY(chosen.out.contains("<!-- cifblock_trov:II --><!-- cifblock_trov:I -->"));
    const QByteArray stored = fileBytes(cif);
    QVERIFY2(stored.contains("_kestrow_info_exptl_table_max_cols 3"), stored.right(600).constData());
    QVERIFY(stored.contains("Zürich"));
}

// The table's values are converted CIF text, whose links name their
// blocks as the filter of CIF text writes them: every item of every block,
// whatever its name holds, calls the page with its block and item.
void BatchModesTest::comparisonTableLinksOfAnyBlockName()
{
    const QByteArray atoms = "loop_\n_atom_site_label\n_atom_site_fract_x\nO1 0.1\n";
    QFile cif(folder.filePath(QStringLiteral("n.cif")));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write("data_I\n_cell_length_a 5.0\n" + atoms + "data_x^y~z\\w\n_cell_length_a 6.0\n" + atoms +
              "data_a\"b'c<d>e&f\n_cell_length_a 7.0\n" + atoms);
    cif.close();
    const run result = kestrow({"-htmbo", "n.cif"});
    QCOMPARE(result.status, 0);
    QVERIFY2(!result.out.contains("href="), result.out.constData());
    for (const char *call : {"cifitem('I', '_cell_length_a'", "cifitem('x^y~z\\\\w', '_cell_length_a'",
                             "cifitem('a\\&#34;b\\&#39;c&lt;d&gt;e&amp;f', '_cell_length_a'"})
        QVERIFY2(result.out.contains(call), call);
}

void BatchModesTest::helperPagesEndWithTheEscapedCif_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("loop page") << QStringList{"-htmboLoopEdit", "t.cif", "_atom_site_label", "I"}
                               << QByteArray("\n<input type=\"hidden\" name=\"_atom_site_label\" "
                                             "id=\"_atom_site_label\" class=\"I\"value=\"");
    QTest::newRow("geometry script") << QStringList{"-htmboGeomEdit", "t.cif"}
                                     << QByteArray("<script type=\"text/javascript\">\n");
}

void BatchModesTest::helperPagesEndWithTheEscapedCif()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, start);
    copyFixture(QStringLiteral("t.cif"));
    const QByteArray before = fileBytes(QStringLiteral("t.cif"));
    const run result = kestrow(arguments);
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.startsWith(start), result.out.left(200).constData());
    const QByteArray area = "\n<textarea name=\"cif\" class=\"mceNoEditor\" id=\"cif\" style=\"display:none\"  >";
    QCOMPARE(result.out.count(area), 1);
    QVERIFY(result.out.endsWith("</textarea>\n"));
    const QByteArray text = result.out.mid(result.out.indexOf(area) + area.size());
    // The CIF's own "</textarea>" cannot end the text area.
    QCOMPARE(text.count("</textarea>"), 1);
    QVERIFY(text.contains("Zürich test compound &lt;/textarea&gt;&lt;b&gt;"));
    QCOMPARE(fileBytes(QStringLiteral("t.cif")), before);
}

void BatchModesTest::journalPreprintKeepsCharacters()
{
    copyFixture(QStringLiteral("t.cif"));
    const run result = kestrow({"-htmx", "t.cif"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith("<!DOCTYPE html PUBLIC"));
    // The title's character as the preprint writes such characters.
    QVERIFY(result.out.contains("Z<span class=\"symbol252\">&#252;</span>rich"));
    QVERIFY(!result.out.contains("Z?rich"));
    // A CIF that names no journal is submitted to none; one that asks for
    // section C says so, and names no other section.
    const auto catchLines = [](const QByteArray &html) {
        QTextDocument page;
        page.setHtml(QString::fromUtf8(html));
        return page.toPlainText().split(QLatin1Char('\n')).filter(QStringLiteral("Submitted to"));
    };
    QCOMPARE(catchLines(result.out), QStringList());
    QFile cif(folder.filePath(QStringLiteral("t.cif")));
    QVERIFY(cif.open(QIODevice::Append));
    cif.write("_publ_requested_journal 'Zuna Crystallographica Section C'\n");
    cif.close();
    const run paper = kestrow({"-htmx", "t.cif"});
    QCOMPARE(paper.status, 0);
    QCOMPARE(catchLines(paper.out), QStringList{"Submitted to Zuna Cryst. C"});
}

void BatchModesTest::textBreakCharactersMakeNoBreak_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("held");  // in the abstract
    QTest::addColumn<QByteArray>("shown"); // what the page shows of it
    const QByteArray frameMarks("KQA\xef\xb7\x90KQB\xef\xb7\x91KQC");
    const QByteArray separators("KQA\xe2\x80\xa8KQB\xe2\x80\xa9KQC");
    QTest::newRow("frame marks, journal preprint") << QStringList{"-htmx", "b.cif"} << frameMarks
                                                   << QByteArray("KQAKQBKQC");
    QTest::newRow("frame marks, through the reader document")
        << QStringList{"-htmz", "b.cif", "", "C--"} << frameMarks << QByteArray("KQAKQBKQC");
    QTest::newRow("separators, journal preprint") << QStringList{"-htmx", "b.cif"} << separators
                                                  << QByteArray("KQA KQB KQC");
    QTest::newRow("separators, through the reader document")
        << QStringList{"-htmz", "b.cif", "", "C--"} << separators << QByteArray("KQA KQB KQC");
}

// Characters that Qt's text documents take for the end of a line or of a
// paragraph make no break in a page that the CIF does not hold.
void BatchModesTest::textBreakCharactersMakeNoBreak()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, held);
    QFETCH(QByteArray, shown);
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray text = sample.readAll();
    QVERIFY(text.contains("In the title compound,"));
    text.replace("In the title compound,", held + " In the title compound,");
    QVERIFY(writeFile(QStringLiteral("b.cif"), text));
    const run result = kestrow(arguments);
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(shown + " In the title compound,"),
             result.out.mid(result.out.indexOf("KQA") - 100, 300).constData());
}

void BatchModesTest::textTakenAsItIsKeepsValuesWhole_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("written");
    for (const char *version : {"#\\#CIF_1.1", "#\\#CIF_2.0"}) {
        const QByteArray name = QByteArray(version).mid(3);
        const QString blank(QLatin1Char(' '));
        QTest::addRow("%s%s", name.constData(), ", line separator")
            << QByteArray(version) << QString(QChar(0x2028)) << blank;
        QTest::addRow("%s%s", name.constData(), ", paragraph separator")
            << QByteArray(version) << QString(QChar(0x2029)) << blank;
        QTest::addRow("%s%s", name.constData(), ", frame start")
            << QByteArray(version) << QString(QChar(0xFDD0)) << QString();
        QTest::addRow("%s%s", name.constData(), ", frame end")
            << QByteArray(version) << QString(QChar(0xFDD1)) << QString();
    }
}

// The jobs that take a CIF's text as it is hold no character there that
// their text document makes a line end of: the CIF written back still
// parses and every page shows the value whole, as from a file that holds
// what the reader reads the character as, and the job says so.
void BatchModesTest::textTakenAsItIsKeepsValuesWhole()
{
    QFETCH(QByteArray, version);
    QFETCH(QString, character);
    QFETCH(QString, written);
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(sample.readAll());
    QVERIFY(text.startsWith(QLatin1String("#\\#CIF_1.1\n")));
    text.replace(0, 10, QString::fromLatin1(version));
    QVERIFY(text.contains(QLatin1String("'Bruker APEXII CCD'")));
    text.replace(QLatin1String("'Bruker APEXII CCD'"), QStringLiteral("'Bruker<break>APEXII CCD'"));
    text.replace(QLatin1String("(pyridin-2-yl)methanone"), QStringLiteral("(pyridin-2-yl)<break>methanone"));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("held")) && QDir(folder.path()).mkpath(QStringLiteral("read")));
    QVERIFY(
        writeFile(QStringLiteral("held/m.cif"), QString(text).replace(QLatin1String("<break>"), character).toUtf8()));
    QVERIFY(writeFile(QStringLiteral("read/m.cif"), QString(text).replace(QLatin1String("<break>"), written).toUtf8()));

    const run held = kestrow({"-htmbo", "held/m.cif", "-output", "held/m.html", "held/m.rtf"});
    const run read = kestrow({"-htmbo", "read/m.cif", "-output", "read/m.html", "read/m.rtf"});
    QCOMPARE(held.status, 0);
    QCOMPARE(read.status, 0);
    QCOMPARE(fileBytes(QStringLiteral("held/m.cif")), fileBytes(QStringLiteral("read/m.cif")));
    QCOMPARE(fileBytes(QStringLiteral("held/m.html")), fileBytes(QStringLiteral("read/m.html")));
    QVERIFY(fileBytes(QStringLiteral("held/m.html")).contains(("Bruker" + written + "APEXII CCD</").toUtf8()));
    const QByteArray code = QByteArray::number(character.at(0).unicode(), 16).toUpper();
    QVERIFY2(held.err.contains("m.cif: 3 errors; line ") && held.err.contains("The character U+" + code),
             held.err.constData());
    QVERIFY2(!read.err.contains("error"), read.err.constData());

    // The print-ready page's copy of the CIF and its title.
    const run page = kestrow({"-htmcoX", "held/m.cif", "E"});
    QCOMPARE(page.status, 0);
    QVERIFY(page.out.contains(("'Bruker" + written + "APEXII CCD'").toUtf8()));
    QVERIFY(page.out.contains(("(pyridin-2-yl)" + written + "methanone monohydrate</p>").toUtf8()));
}

void BatchModesTest::eightBitBytesWrittenInUtf8_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written"); // beside the CIF
    QTest::newRow("comparison table, the CIF written back")
        << QStringList{"-htmbo", "c.cif", "-output", "c.rtf"} << QStringLiteral("c.cif");
    QTest::newRow("print-ready page, the figures' copy")
        << QStringList{"-htmcoX", "c.cif", "E"} << QStringLiteral("test.cif");
    QTest::newRow("paper template, the figures' copy")
        << QStringList{"-htmPX", "c.cif", "C"} << QStringLiteral("test.cif");
}

// A file read as Latin-1 is written in UTF-8 by every job, as the reader's
// note on such a character says, and so is a file that is UTF-8 but for a
// few bytes: the file written from either is the one written from the same
// CIF in UTF-8 (a byte of Windows-1252 as its character there). The job
// names the line of the bytes that are not UTF-8.
void BatchModesTest::eightBitBytesWrittenInUtf8()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFile original(fixture);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(original.readAll());
    QVERIFY(text.contains(QStringLiteral("Zürich")));
    text.replace(QStringLiteral("Zürich"), QStringLiteral("Zürich © 2026, 5 €"));
    const int line = text.left(text.indexOf(QStringLiteral("Zürich"))).count(QLatin1Char('\n')) + 1;
    const QDir base(folder.path());
    const QStringList kinds{QStringLiteral("utf8"), QStringLiteral("latin1"), QStringLiteral("mixed")};
    for (const QString &kind : kinds)
        QVERIFY(base.mkpath(kind));
    QVERIFY(writeFile(QStringLiteral("utf8/c.cif"), text.toUtf8()));
    QVERIFY(writeFile(QStringLiteral("latin1/c.cif"), QString(text).replace(QChar(0x20AC), QChar(0x80)).toLatin1()));
    // "Zürich" stays UTF-8; the copyright and euro signs are Windows-1252
    // bytes.
    QVERIFY(writeFile(QStringLiteral("mixed/c.cif"),
                      text.toUtf8().replace("\xc2\xa9", "\xa9").replace("\xe2\x82\xac", "\x80")));

    for (const QString &kind : kinds) {
        QStringList inFolder = arguments;
        for (QString &argument : inFolder) {
            if (argument.startsWith(QLatin1String("c.")))
                argument.prepend(kind + QLatin1Char('/'));
        }
        const run result = kestrow(inFolder);
        QVERIFY2(result.status == 0, result.err.constData());
        if (kind == QLatin1String("mixed"))
            QVERIFY2(result.err.contains(QStringLiteral("; line %1: ").arg(line).toUtf8()), result.err.constData());
    }
    const QByteArray fromUtf8 = fileBytes(QStringLiteral("utf8/") + written);
    QVERIFY(fromUtf8.contains("Z\xc3\xbcrich \xc2\xa9 2026, 5 \xe2\x82\xac"));
    QCOMPARE(fileBytes(QStringLiteral("latin1/") + written), fromUtf8);
    QCOMPARE(fileBytes(QStringLiteral("mixed/") + written), fromUtf8);
}

void BatchModesTest::comparisonFragmentLinksCallThePage()
{
    copyFixture(QStringLiteral("t.cif"));
    const run result = kestrow({"-htmPXb", "t.cif"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.contains("class=\"cifitem\" onclick=\"itemclicked(event, this); return false;\" "
                                "name=\"II _chemical_formula_iupac\""));
    QVERIFY(!result.out.contains("href="));
    QVERIFY(!result.out.contains("table-layout:fixed;"));
}

void BatchModesTest::supportingPageOverNumberedFiles()
{
    for (const char *name : {"ab1234sup1.cif", "ab1234sup10.cif", "ab1234sup3.cif", "ab1234sup2.cif", "cd5678sup2.cif"})
        copyFixture(QLatin1String(name));
    const run result = kestrow({"-htmSup", "ab1234sup1.cif"});
    QCOMPARE(result.status, 0);
    QRegExp id(QStringLiteral("<div class=\"supciffile\" id=\"([^\"]+)\">"));
    QStringList order;
    const QString page = QString::fromUtf8(result.out);
    for (int at = id.indexIn(page); at >= 0; at = id.indexIn(page, at + 1))
        order.append(id.cap(1));
    QCOMPARE(order, QStringList({"ab1234sup1.cif", "ab1234sup2.cif", "ab1234sup3.cif", "ab1234sup10.cif"}));
    QVERIFY(page.contains("<h1>supporting information</h1>"));
    QVERIFY(page.trimmed().endsWith("</html>"));

    // Another first file stands alone, without a file division.
    const run alone = kestrow({"-htmSup", "ab1234sup2.cif"});
    QCOMPARE(alone.status, 0);
    QVERIFY(!alone.out.contains("supciffile"));
    QVERIFY(!alone.out.contains("vexadatafiles"));

    // With the paper's article markup beside it the page carries the
    // listing of the other supporting files for the print-ready paper.
    QFile article(folder.filePath("ab1234.sgml"));
    QVERIFY(article.open(QIODevice::WriteOnly));
    article.write("<vexa-art lang=\"en\" aid=\"ab1234\"><front><datafile object-type=\"cif\" "
                  "locator-type=\"file\" locator=\"ab1234sup2.cif\"></datafile></front></vexa-art>");
    article.close();
    const run listed = kestrow({"-htmSup", "ab1234sup2.cif"});
    QCOMPARE(listed.status, 0);
    const QString listedPage = QString::fromUtf8(listed.out);
    QVERIFY(listedPage.contains(QRegExp("<!-- vexadatafiles\n.*Crystal structure: contains datablocks? .*ab1234sup2\\.cif.*"
                                        "\n--></body>")));
    QVERIFY(listedPage.trimmed().endsWith("</html>"));
}

void BatchModesTest::templatePreprintWithSideFiles()
{
    copyFixture(QStringLiteral("t.cif"));
    const run result = kestrow({"-htmPX", "t.cif", "C"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.contains("<html"));
    QVERIFY(!result.out.contains("<!-- cif -->"));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("t.mod.cif"))));
    QCOMPARE(fileBytes(QStringLiteral("test.cif")), fileBytes(QStringLiteral("t.cif")));
    // The page carries the CIF as read, escaped where it is page text.
    QVERIFY(!result.out.contains("Z?rich"));

    // The reference check's page leaves nothing beside the CIF.
    QDir(folder.path()).remove(QStringLiteral("test.cif"));
    QDir(folder.path()).remove(QStringLiteral("t.mod.cif"));
    const run checked = kestrow({"-htmPP", "t.cif", "C"});
    QCOMPARE(checked.status, 0);
    QVERIFY(checked.out.contains("<html"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"t.cif"}));
}

// The modified CIF of a CIF 2.0 file is a CIF 2.0 file: its lists and
// tables stay lists and tables, not the text fields the reader holds them in.
void BatchModesTest::templatePreprintKeepsCif2Lists()
{
    QFile cif(folder.filePath(QStringLiteral("l.cif")));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write("#\\#CIF_2.0\ndata_l\n_cell_length_a 5.0\n_cell_length_b 6.0\n_cell_length_c 7.0\n"
              "_x.list [1 2 3]\n_x.table {\"a\":1 \"b\":[2 3]}\n_symmetry_space_group_name_H-M 'P 1'\n"
              "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
              "C1 0.1 0.2 0.3\n");
    cif.close();
    const run result = kestrow({"-htmPX", "l.cif", "C"});
    QCOMPARE(result.status, 0);
    const QByteArray modified = fileBytes(QStringLiteral("l.mod.cif"));
    QVERIFY2(modified.startsWith("#\\#CIF_2.0\n"), modified.constData());
    QVERIFY2(modified.contains("\n_x.list [1 2 3]\n") && modified.contains("\n_x.table {\"a\":1 \"b\":[2 3]}\n") &&
                 !modified.contains("CIF2>"),
             modified.constData());
}

void BatchModesTest::macromolecularFormPage()
{
    QFile::copy(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/app/mm.cif"), folder.filePath("lysozyme.cif"));
    const run result = kestrow({"-htmmf", "lysozyme.cif"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.contains("<input type=\"hidden\" name=\"ciffileid\" value=\"lysozyme\" />"));
    QVERIFY(result.out.contains("</form>"));
}

void BatchModesTest::macromolecularSubmission()
{
    // The submitting account's paper folder, with its submission folder.
    QVERIFY(QDir().mkpath(folder.filePath("u1/p12/submit")));
    QFile::copy(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/app/mm.cif"), folder.filePath("u1/p12/m.cif"));
    const QString submit = folder.filePath("u1/p12/submit/");
    const run result = kestrow({"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf", submit, "c"});
    QCOMPARE(result.status, 0);

    const QString article = folder.filePath("u1/p12/articledetails.pl");
    const QString author = folder.filePath("u1/p12/authordetails.pl");
    QVERIFY(fileBytes("u1/p12/articledetails.pl").contains("'jnl' => 'c'"));
    // The title's apostrophe stays inside its Perl string.
    QVERIFY(fileBytes("u1/p12/articledetails.pl").contains("kinase\\'s"));
    for (const QString &record : {article, author}) {
        QProcess perl;
        const jobStatus status = testJob::run(perl, QStringLiteral("perl"), {QStringLiteral("-c"), record});
        QVERIFY2(status == 0, qPrintable(status.note + QString::fromLocal8Bit(perl.readAllStandardError())));
    }
    // The builder's problems reach the report; the article carries the title.
    QVERIFY(fileBytes("u1/p12/kestrowreport.htm").contains("<div name=\"mainreport\">"));
    QVERIFY(fileBytes("u1/p12/submit/xx0000.sgml").contains("lysozyme"));
    QCOMPARE(parseErrors("u1/p12/submit/xx0000.sgml"), QString());
    QVERIFY(fileBytes("o.html").contains("lysozyme"));
    QVERIFY(fileBytes("o.rtf").startsWith("{\\rtf1"));
}

// A submission folder that is not there fails the run, as every batch job
// that cannot leave its results fails, and nothing is written.
void BatchModesTest::macromolecularSubmissionNeedsItsFolder()
{
    QVERIFY(QDir().mkpath(folder.filePath("u1/p12")));
    QFile::copy(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/app/mm.cif"), folder.filePath("u1/p12/m.cif"));
    const run result = kestrow({"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf", folder.filePath("u1/p12/submit/"), "c"});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains("kestrow: the submission folder ") && result.err.contains("does not exist"),
             result.err.constData());
    QCOMPARE(QDir(folder.filePath("u1/p12")).entryList(QDir::Files), QStringList({"m.cif"}));
    QVERIFY(!QFile::exists(folder.filePath("o.html")));
}

namespace
{

// The macromolecular fixture with one figure of six parts, each named by a
// link of its own: in the CIF's folder, under an address or absolute path
// of its own, climbing out of the folder, and with a backslash.
QByteArray mmWithFigureLinks()
{
    QFile original(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/app/mm.cif"));
    original.open(QIODevice::ReadOnly);
    return original.readAll() + "loop_\n_vexa_publ_figure.id\n_vexa_publ_figure.caption\n1 'The fold.'\n"
                                "loop_\n_vexa_publ_figure_link.figure_id\n_vexa_publ_figure_link.uri\n"
                                "_vexa_publ_figure_link.id\n1 'fold & 1' a\n1 'http://127.0.0.2:9/x' b\n"
                                "1 '../../x' c\n1 '/etc/x' d\n1 'a\\x' e\n1 sub/f2 f\n";
}

// The figure fields of an RTF: the quoted name of each picture it links.
QStringList pictureFields(const QByteArray &rtf)
{
    QRegExp field(QStringLiteral("INCLUDEPICTURE \"([^\"]*)\" \\\\\\\\d"));
    const QString text = QString::fromUtf8(rtf);
    QStringList names;
    for (int at = 0; (at = field.indexIn(text, at)) >= 0; at += field.matchedLength())
        names << field.cap(1);
    return names;
}

} // namespace

// The production RTF links the figures on the preview host, each by its
// name inside the account's paper folder there (a name that begins with a
// scheme or "/" too: the folder comes first); a figure the CIF places
// outside the folder is no link.
void BatchModesTest::macromolecularProductionLinksItsFigures()
{
    QVERIFY(QDir().mkpath(folder.filePath("u1/p12")));
    QFile cif(folder.filePath("u1/p12/m.cif"));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write(mmWithFigureLinks());
    cif.close();
    const run result = kestrow({"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf"});
    QCOMPARE(result.status, 0);
    QRegExp stylesheet(QStringLiteral("href=\"(http://[^\"]*)/pellora/css/preview.css\""));
    QVERIFY(stylesheet.indexIn(QString::fromUtf8(fileBytes("o.html"))) >= 0);
    const QByteArray rtf = fileBytes("o.rtf");
    const QByteArray link = "\\page\n{\\pard\n{\\field\\fldedit{\\*\\fldinst { INCLUDEPICTURE \"" +
                            stylesheet.cap(1).toUtf8() + "/trovusers/u1/m/fold%20%26%201.png\" \\\\d";
    QVERIFY2(rtf.contains(link), rtf.constData());
    const QString figures = stylesheet.cap(1) + QStringLiteral("/trovusers/u1/m/");
    QCOMPARE(pictureFields(rtf), QStringList({figures + "fold%20%26%201.png", figures + "http%3A//127.0.0.2%3A9/x.png",
                                              figures + "/etc/x.png", figures + "sub/f2.png"}));
    // The page shows each figure from the folder alone: a name of the CIF
    // that climbs out of the folder is no picture's address at all.
    const QString page = QString::fromUtf8(fileBytes("o.html"));
    QRegExp figure(QStringLiteral("<img class=\"figurelink\" border=\"0\" src=\"([^\"]*)\""));
    QStringList sources;
    for (int at = 0; (at = figure.indexIn(page, at)) >= 0; at += figure.matchedLength())
        sources << figure.cap(1).section(QLatin1String("?nocache="), 0, 0);
    QCOMPARE(sources, QStringList({"../trovusers/u1/m/fold%20%26%201.png", "../trovusers/u1/m/http%3A//127.0.0.2%3A9/x.png",
                                   "", "../trovusers/u1/m//etc/x.png", "", "../trovusers/u1/m/sub/f2.png"}));
}

// The production page shows an equation as the preview host's equation
// service draws it: the program's own picture, which the page guard lets
// pass.
void BatchModesTest::macromolecularProductionShowsItsEquations()
{
    QVERIFY(QDir().mkpath(folder.filePath("u1/p12")));
    QFile original(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/app/mm.cif"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QFile cif(folder.filePath("u1/p12/m.cif"));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write(original.readAll() + "_publ.section_abstract\n;\nThe equation \\\\object_7_tex holds.\n;\n"
                                   "loop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n_vexa_publ_object.content\n"
                                   "7 tex 'x^{2}'\n");
    cif.close();
    const run result = kestrow({"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf"});
    QCOMPARE(result.status, 0);
    QVERIFY2(!result.err.contains("Markup that the program does not write"), result.err.constData());
    const QString page = QString::fromUtf8(fileBytes("o.html"));
    QRegExp host(QStringLiteral("href=\"(http://[^\"]*)/pellora/css/preview.css\""));
    QVERIFY(host.indexIn(page) >= 0);
    QVERIFY2(page.contains("The equation <img class=\"equationobject\" border=\"0\" align=\"middle\" src=\"" + host.cap(1) +
                           "/pellora/opentex.php?tex=x%5E%7B2%7D&type=.png\" /> holds."),
             qPrintable(page));
}

// The plain run's RTF, which stands beside the paper, links each figure
// that lies in the paper's folder by its name there, and no other: none
// whose name leads out of the folder through a link there.
void BatchModesTest::macromolecularRtfLinksFiguresInItsFolder()
{
    QFile cif(folder.filePath("m.cif"));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write(mmWithFigureLinks() + "1 lnk/outside g\n");
    cif.close();
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath("outside.png"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.close();
    QVERIFY(QFile::link(elsewhere.path(), folder.filePath("lnk")));
    const run result = kestrow({"-htmm", "m.cif"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith("{\\rtf1"));
    // On standard output the name's "&" is RTF's escape of it, which a
    // reader reads as the character.
    QVERIFY2(result.out.contains("\\page\n{\\pard\n{\\field\\fldedit{\\*\\fldinst { INCLUDEPICTURE \"fold \\'26 1.png\""),
             result.out.constData());
    QCOMPARE(pictureFields(QByteArray(result.out).replace("\\'26", "&")), QStringList({"fold & 1.png", "sub/f2.png"}));
}

void BatchModesTest::realSubmissionArticlesParse_data()
{
    QTest::addColumn<QString>("entry");
    for (const char *entry : {"1A8O.cif", "1YGG.cif", "3dg1_final.cif", "4CUP.cif"})
        QTest::newRow(entry) << QString::fromLatin1(entry);
}

// The article of a real entry's submission parses against the document
// type its skeleton names, tables and all.
void BatchModesTest::realSubmissionArticlesParse()
{
    QFETCH(QString, entry);
    KESTROW_REQUIRE_SHARED_FIXTURES(shared, QStringLiteral("mmcif"));
    QVERIFY(QDir().mkpath(folder.filePath("u1/p12/submit")));
    QVERIFY(QFile::copy(shared + QLatin1Char('/') + entry, folder.filePath("u1/p12/m.cif")));
    const run result = kestrow({"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf", folder.filePath("u1/p12/submit/"), "c"});
    QCOMPARE(result.status, 0);
    const QByteArray article = fileBytes("u1/p12/submit/xx0000.sgml");
    QVERIFY(article.contains("id=\"table3\""));
    QCOMPARE(parseErrors("u1/p12/submit/xx0000.sgml"), QString());
}

// The accepted-article PDF is a PDF a reader can search and copy from, on
// the journal's page, with its references' links live.
void BatchModesTest::acceptedPdfBesideTheCif()
{
    copyFixture(QStringLiteral("ab1234.cif"));
    QFile info(folder.filePath(".production_info"));
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write("a:b:2016-03-05:E12:x:y:10.1/doi-text");
    info.close();
    const run result = kestrow({"-acceptedpdf", "ab1234.cif"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.isEmpty());
    const QString pdf = folder.filePath(QStringLiteral("ab1234a.pdf"));
    const QString text = programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    QVERIFY2(text.contains(QStringLiteral("Two polymorphs of a Z\u00FCrich test compound")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QLatin1String("The two polymorphs differ in their hydrogen bonding.")));
    QVERIFY(text.contains(QLatin1String("Accepted article")));
    const QString pages = programOutput(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(pages.contains(QRegExp(QStringLiteral("Page size:\\s+609.7 x 793.7 pts"))), qPrintable(pages));
    const QString links = programOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-url"), pdf});
    QVERIFY2(links.contains(QLatin1String("checkrefs.php?mode=srchlink&reflist=Smith")), qPrintable(links));
    QVERIFY(links.contains(QLatin1String("Annotation")));
}

void BatchModesTest::experimentalHeadingsWithoutRows_data()
{
    QTest::addColumn<QString>("entry");
    for (const char *entry : {"cif2/multiblock-example_1.cif", "cif2/multiblock-example_1_merged.cif",
                              "mmcif/3dg1_final.cif", "mmcif/4CUP.cif"})
        QTest::newRow(entry) << QString::fromLatin1(entry);
}

// Real entries that give none of the experimental table's rows (other
// dictionaries, a macromolecular entry): the table is its section headings
// alone, each spanning the label and the data column, which the print reads
// as written, naming no column span.
void BatchModesTest::experimentalHeadingsWithoutRows()
{
    QFETCH(QString, entry);
    KESTROW_REQUIRE_SHARED_FIXTURES(shared, QString());
    QVERIFY(QFile::copy(shared + QLatin1Char('/') + entry, folder.filePath("e.cif")));
    const run page = kestrow({"-htmx", "e.cif"});
    QCOMPARE(page.status, 0);
    for (const char *heading : {"Crystal data", "Data collection", "Refinement"})
        QVERIFY2(page.out.contains(QByteArray("colspan=\"2\">") + heading + "</td></tr>"), heading);
    QVERIFY(!page.out.contains("colspan=\"1\""));
    QVERIFY(writeFile(".production_info", "ab1234:2016-01-04:2016-03-05:C:research:inorganic:10.9876/ab1234"));
    const run accepted = kestrow({"-acceptedpdf", "e.cif"});
    QCOMPARE(accepted.status, 0);
    QVERIFY(QFile::exists(folder.filePath("ea.pdf")));
    QVERIFY2(!accepted.err.contains("column span"), accepted.err.constData());
}

void BatchModesTest::printReadyExport_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("earlierCopy");
    QTest::newRow("body only") << QStringList{"-htmcoX", "t.cif", "C", "linenos"} << QStringList() << QString() << false;
    QTest::newRow("PDF with line numbers")
        << QStringList{"-htmcoPdf", "t.cif", "C", "linenos"} << QStringList{"folioview.pdf", "folioview_art.pdf"}
        << QStringLiteral("folioview.pdf") << false;
    QTest::newRow("PDF, two columns")
        << QStringList{"-htmcoPdf", "t.cif", "C", "twocols", "Linenos"}
        << QStringList{"folioview.pdf", "folioview_art.pdf"} << QStringLiteral("folioview_art.pdf") << false;
    QTest::newRow("no supporting information") << QStringList{"-htmcoPdf", "t.cif", "G"}
                                               << QStringList{"folioview.pdf"} << QStringLiteral("folioview.pdf") << false;
    QTest::newRow("PostScript, a copy there before")
        << QStringList{"-htmcoPs", "t.cif", "C"} << QStringList{"folioview.ps", "folioview_art.ps"} << QString() << true;
}

// The print-ready export prints the page's body and leaves the printed
// paper (with and without its supporting information) beside the CIF.
void BatchModesTest::printReadyExport()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, written);
    QFETCH(QString, printed);
    QFETCH(bool, earlierCopy);
    copyFixture(QStringLiteral("t.cif"));
    // A copy left by an earlier run is kept as it is.
    if (earlierCopy) {
        QFile copy(folder.filePath(QStringLiteral("test.cif")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write("data_earlier\n");
    }
    const run result = kestrow(arguments);
    QCOMPARE(result.status, 0);
    QVERIFY2(!result.err.contains("The print did not print"), result.err.constData());
    QVERIFY2(result.out.startsWith("<body><script"), result.out.left(200).constData());
    QVERIFY(!result.out.contains("<head>"));
    QVERIFY(result.out.contains("Two polymorphs"));
    QCOMPARE(fileBytes(QStringLiteral("test.cif")),
             earlierCopy ? QByteArray("data_earlier\n") : fileBytes(QStringLiteral("t.cif")));
    QStringList files = QDir(folder.path()).entryList({QStringLiteral("folioview*")}, QDir::Files);
    std::sort(files.begin(), files.end());
    QCOMPARE(files, written);
    for (const QString &file : written)
        QVERIFY2(fileBytes(file).startsWith(file.endsWith(QLatin1String(".ps")) ? "%!PS" : "%PDF"), qPrintable(file));
    if (printed.isEmpty())
        return;
    const QString text =
        programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), folder.filePath(printed), QStringLiteral("-")});
    QVERIFY(text.contains(QLatin1String("Two polymorphs")));
    // Only the file with the supporting information shows it.
    QCOMPARE(text.contains(QLatin1String("supporting information")), written.size() == 2 && printed == written.first());
    // Line numbers only with "linenos", written exactly so.
    QCOMPARE(text.contains(QRegExp(QStringLiteral("\\n\\s*5\\s"))), arguments.contains(QStringLiteral("linenos")));
}

// The figure that the CIF's viewer script gives is drawn for the printed
// paper and stands in it as an image.
void BatchModesTest::printReadyShowsTheViewerFigure()
{
    QFile structure(testrunner::ownFixture(QStringLiteral("app/molecule.cif")));
    QVERIFY(structure.open(QIODevice::ReadOnly));
    QFile cif(folder.filePath(QStringLiteral("t.cif")));
    QVERIFY(cif.open(QIODevice::WriteOnly));
    cif.write(structure.readAll() +
              "loop_\n_kestrow_jmolscript.group\n_kestrow_jmolscript.id\n_kestrow_jmolscript.model\n"
              "_kestrow_jmolscript.model_type\n_kestrow_jmolscript.type\n_kestrow_jmolscript.type_group\n"
              "_kestrow_jmolscript.caption\n_kestrow_jmolscript.script\n"
              "fig1 . 1 o jmolApplet . 'The two molecules.' 'select all; rotate y 30;'\n");
    cif.close();
    const run result = kestrow({"-htmcoPdf", "t.cif", "C"});
    QCOMPARE(result.status, 0);
    const QStringList renderings = QDir(folder.path()).entryList({QStringLiteral("*jmol.fig1.png")}, QDir::Files);
    if (renderings.isEmpty() && fileBytes(QDir(folder.path()).entryList({QStringLiteral("*jmol.fig1.png.log")}).value(0))
                                    .contains("jmol.sh:"))
        QSKIP("the viewer cannot run here");
    QCOMPARE(renderings.size(), 1);
    const QStringList images =
        programOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), folder.filePath(QStringLiteral("folioview.pdf"))})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .mid(2);
    QVERIFY2(!images.isEmpty(), "no image in the printed paper");
}

void BatchModesTest::jobsNeedTheirInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("no such CIF") << QStringList{"-htmcoPdf", "missing.cif", "C"} << QByteArray("cannot read missing.cif");
    QTest::newRow("no journal code") << QStringList{"-htmcoPdf", "t.cif"} << QByteArray("journal code");
    QTest::newRow("template page without its template")
        << QStringList{"-htmPX", "t.cif", "C", "nosuchtemplate.html"} << QByteArray("nosuchtemplate.html");
    QTest::newRow("template from outside its folder")
        << QStringList{"-htmPX", "t.cif", "C", "../t.cif"} << QByteArray("../t.cif");
    QTest::newRow("checked page without its template")
        << QStringList{"-htmPP", "t.cif", "C", "nosuchtemplate.html"} << QByteArray("nosuchtemplate.html");
}

// Input that cannot give a paper fails with the reason and leaves nothing.
void BatchModesTest::jobsNeedTheirInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);
    copyFixture(QStringLiteral("t.cif"));
    const run result = kestrow(arguments);
    QCOMPARE(result.status, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(reason), result.err.constData());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"t.cif"}));
}

void BatchModesTest::noCifFailsEveryJob_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input"); // what the named file holds
    QTest::addColumn<QByteArray>("said");
    // Every job: one row for each way it reads its CIF.
    const QList<QStringList> jobs = {{"-htmx", "x"},
                                     {"-htmxr", "x", "s.css", "C--"},
                                     {"-htmm", "x"},
                                     {"-htmmo9", "x", "o.html", "o.rtf"},
                                     {"-htmmf1", "x"},
                                     {"-htmcoPdf", "x", "C"},
                                     {"-htmbo", "x", "-output", "o.html", "o.rtf"},
                                     {"-htmPX", "x", "C"},
                                     {"-htmPP", "x", "C"},
                                     {"-acceptedpdf", "x"},
                                     {"-htmSup", "x"}};
    const QList<QPair<QString, QByteArray>> inputs = {{"random", "holds no data block"},
                                                      {"empty", "holds no data block"},
                                                      {"gzip", "is compressed: unpack it first"},
                                                      {"missing", "No such file or directory"}};
    for (const auto &input : inputs) {
        for (const QStringList &job : jobs) {
            const QString name = input.first == QLatin1String("gzip") ? QStringLiteral("entry.cif.gz")
                                                                       : QStringLiteral("entry.cif");
            QStringList arguments = job;
            arguments.replace(1, name);
            QTest::addRow("%s %s", qPrintable(input.first), qPrintable(job.first()))
                << arguments << input.first << "kestrow: cannot read " + name.toUtf8() + ": " + input.second + "\n";
        }
    }
    // The other two compressions of entries, by their first bytes.
    QTest::newRow("bzip2") << QStringList{"-htmx", "entry.cif.bz2"} << "bzip2"
                           << QByteArray("kestrow: cannot read entry.cif.bz2: is compressed: unpack it first\n");
    QTest::newRow("xz") << QStringList{"-htmx", "entry.cif.xz"} << "xz"
                        << QByteArray("kestrow: cannot read entry.cif.xz: is compressed: unpack it first\n");
}

// A file that is no CIF gives no paper: every job says why, ends with
// status 1 and leaves nothing beside it, not even the copies and pictures
// a job makes before it writes its result.
void BatchModesTest::noCifFailsEveryJob()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QByteArray, said);
    const QString name = arguments.at(1);
    QByteArray content;
    if (input == QLatin1String("random")) {
        QRandomGenerator noise(106);
        for (int i = 0; i < 20000; ++i)
            content.append(char(noise.bounded(256)));
    } else if (input == QLatin1String("gzip")) {
        QProcess gzip;
        QCOMPARE(testJob::run(gzip, QStringLiteral("gzip"), {QStringLiteral("-c"), fixture}), 0);
        content = gzip.readAllStandardOutput();
        QVERIFY(content.startsWith("\x1f\x8b"));
    } else if (input == QLatin1String("bzip2")) {
        content = QByteArray("BZh91AY&SY\x4e\xec\xe8\x36\x00\x00", 16);
    } else if (input == QLatin1String("xz")) {
        content = QByteArray("\xfd" "7zXZ\x00\x00\x04\xe6\xd6\xb4\x46", 12);
    }
    if (input != QLatin1String("missing")) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    const run result = kestrow(arguments);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.out.isEmpty(), result.out.left(200).constData());
    QVERIFY2(result.err.contains(said), result.err.constData());
    QCOMPARE(result.err.count("kestrow: "), 1);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
}

void BatchModesTest::damagedCifIsTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("said");
    const QByteArray damaged = "data_damaged\n_publ_section_title\n;\nA damaged paper\n;\n_cell_length_a 5.0\n"
                               "_chemical_name_systematic 'unclosed quote\n_cell_length_a 7.0\n"
                               "_symmetry_space_group_name_H-M 'P 1'\n";
    const QString unclosed = "kestrow: damaged.cif: 2 errors; line 7: Missing closing delimiter '  'unclosed quote";
    // Each way a job reads its CIF through the reader.
    QTest::newRow("journal preprint") << QStringList{"-htmx", "damaged.cif"} << damaged << unclosed;
    QTest::newRow("through the reader document")
        << QStringList{"-htmxr", "damaged.cif", "s.css", "C--"} << damaged << unclosed;
    QTest::newRow("template page") << QStringList{"-htmPX", "damaged.cif", "C"} << damaged << unclosed;
    QTest::newRow("macromolecular preprint") << QStringList{"-htmm", "damaged.cif"} << damaged << unclosed;
    // The reader drops an embedded refinement file, or sets it aside, and
    // the line named is still the file's.
    const QByteArray embedded = "data_x\n_shelx_res_file\n;\nTITL x\nEND\n;\n_cell_length_a 5.0\n"
                                "_cell_length_a 5.0\n";
    const QString duplicate = "kestrow: damaged.cif: 1 error; line 8: Duplicate data name _cell_length_a";
    QTest::newRow("embedded file, journal preprint") << QStringList{"-htmx", "damaged.cif"} << embedded << duplicate;
    QTest::newRow("embedded file, through the reader document")
        << QStringList{"-htmz", "damaged.cif", "", "C--"} << embedded << duplicate;
    QTest::newRow("embedded file, template page")
        << QStringList{"-htmPX", "damaged.cif", "C"} << embedded << duplicate;
    QTest::newRow("embedded file, macromolecular preprint")
        << QStringList{"-htmm", "damaged.cif"} << embedded << duplicate;
}

// A CIF with errors still gives its paper, and status 0, as the window
// shows it; one line on standard error tells a pipeline that the reader
// found errors, and where the first is. A clean CIF gets no such line.
void BatchModesTest::damagedCifIsTold()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, cif);
    QFETCH(QString, said);
    QVERIFY(writeFile(QStringLiteral("damaged.cif"), cif));
    const run result = kestrow(arguments);
    QCOMPARE(result.status, 0);
    QVERIFY(!result.out.isEmpty());
    const QStringList lines = QString::fromUtf8(result.err).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(said), result.err.constData());
    QCOMPARE(result.err.count("kestrow: "), 1);

    QVERIFY(QFile::copy(testrunner::ownFixture(QStringLiteral("app/molecule.cif")), folder.filePath("clean.cif")));
    arguments.replace(1, QStringLiteral("clean.cif"));
    const run clean = kestrow(arguments);
    QVERIFY2(clean.status == 0, ("status " + QByteArray::number(clean.status) + ": " + clean.err).constData());
    QVERIFY2(!clean.err.contains("kestrow: "), clean.err.constData());
}

void BatchModesTest::ddlmCifIsTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("paper");
    // Each way a paper job reads its CIF: through the reader, into the
    // reader document (the reference check's with values held aside), and
    // as the text it is.
    QTest::newRow("journal preprint") << QStringList{"-htmx", "ab1234.cif"} << true;
    QTest::newRow("through the reader document") << QStringList{"-htmxr", "ab1234.cif", "s.css", "C--"} << true;
    QTest::newRow("template page after a reference check") << QStringList{"-htmPP", "ab1234.cif", "C"} << true;
    QTest::newRow("interactive page") << QStringList{"-htmcoX", "ab1234.cif", "C"} << true;
    QTest::newRow("accepted article") << QStringList{"-acceptedpdf", "ab1234.cif"} << true;
    // The comparison table is no paper.
    QTest::newRow("comparison table") << QStringList{"-htmbo", "ab1234.cif"} << false;
}

// A CIF of the DDLm names of CIF 2.0 gives a nearly empty paper: each job
// that writes a paper says why, once, in the window's words, and the job
// still succeeds.
void BatchModesTest::ddlmCifIsTold()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, paper);
    QVERIFY(writeFile(QStringLiteral("ab1234.cif"), "#\\#CIF_2.0\ndata_d\n_publ.section_title 'A DDLm paper'\n"
                                                    "_cell.length_a 5.1\n_space_group.name_H-M_alt 'P 1'\n"));
    QVERIFY(writeFile(QStringLiteral(".production_info"), "ab1234:2016-01-04:2016-03-05:E12:x:y:10.1/doi-text"));
    const run result = kestrow(arguments);
    QVERIFY2(result.status == 0, result.err.constData());
    const QString sentence = QStringLiteral(
        "kestrow: ab1234.cif: This CIF uses the DDLm data names of CIF 2.0 (such as _publ.section_title); the "
        "preprint reads the CIF 1 core names (such as _publ_section_title) and lacks most of this CIF's values.");
    const QStringList lines = QString::fromUtf8(result.err).split(QLatin1Char('\n'));
    QVERIFY2(lines.count(sentence) == (paper ? 1 : 0), result.err.constData());
}

void BatchModesTest::acceptedPdfNeedsItsInput_data()
{
    QTest::addColumn<QByteArray>("productionInfo");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("no production file") << QByteArray() << QByteArray(".production_info");
    QTest::newRow("no journal letter") << QByteArray("a:b:2016-03-05") << QByteArray(".production_info");
    QTest::newRow("no DOI") << QByteArray("a:b:2016-03-05:E12:x:y:") << QByteArray("DOI");
}

// Without the production file's journal and DOI there is no accepted
// article to make: the job fails with the reason and leaves nothing.
void BatchModesTest::acceptedPdfNeedsItsInput()
{
    QFETCH(QByteArray, productionInfo);
    QFETCH(QByteArray, reason);
    copyFixture(QStringLiteral("ab1234.cif"));
    QStringList files{QStringLiteral("ab1234.cif")};
    if (!productionInfo.isEmpty()) {
        QFile info(folder.filePath(".production_info"));
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write(productionInfo);
    }
    const run result = kestrow({"-acceptedpdf", "ab1234.cif"});
    QCOMPARE(result.status, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(reason), result.err.constData());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), files);
}

KESTROW_TEST(BatchModesTest)
#include "batchmodestest.moc"
