#include "app/cifedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/refoptfm.h"
#include "markup/sgmlsettings.h"
#include "refs/trovrefs.h"

#include "../markup/markupfixture.h"
#include "../preprint/preprintfixture.h"
#include "batchrun.h"
#include "filetext.h"
#include "pagenodes.h"
#include "programoutput.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

#include <sys/stat.h>

using Builder = std::function<QString(cifedit *)>;
Q_DECLARE_METATYPE(Builder)
// An output of the window, with the prompter that answers its questions.
using Output = std::function<QString(cifedit *, answeringPrompter &)>;
Q_DECLARE_METATYPE(Output)

namespace
{

// The structure block of the fixture: its name is as hostile as its texts.
const QString structure = QStringLiteral("I\"kqattr='1'<kqtag>&amp;</script>--><!--kq-->");

Cifblock *structureBlock(cifedit *window)
{
    for (Cifblock &block : window->datablocks) {
        if (block.name == structure)
            return &block;
    }
    return nullptr;
}

// Markup of the program's conversion, as the preprint shows it.
QString converted(cifedit *window, const QString &text, const QString &option = QString())
{
    bool ok = true;
    return window->cifToHtmStr(text, option, &ok);
}

// What a CIF text made of a page: an element or an attribute that the
// builder did not write (only the fixture's texts say "kq"). A comment is
// none: the conversion of CIF markup keeps the comments a CIF text writes
// (block names become such text in the comparison table's heads), and a
// comment of the builder's that a CIF text ends early shows by the
// fixture's element and script after the comment's end.
QStringList intruders(const QStringList &nodes)
{
    QStringList found;
    for (const QString &node : nodes) {
        if (node.startsWith(QLatin1String("<kq")) || node.contains(QLatin1String(" kq")) ||
            node.startsWith(QLatin1String("<script")))
            found << node;
    }
    return found;
}

// The script text in a page's script element beside the page's own arrays
// and record constructors: it runs to its end, calls nothing the CIF wrote
// and adds nothing to the page; the block records carry the names as read.
void checkScript(const QString &script)
{
    const QString declarations = QStringLiteral(
        "var hit = false; function kq() { hit = true; }"
        "function record() { this.fields = Array.prototype.slice.call(arguments); }"
        "var cifbond = record, cifcontact = record, cifangle = record, ciftorsion = record,"
        " cifhinteraction = record, cifblock = record;"
        "var cifblocks = [], bonds = [], contacts = [], angles = [], torsions = [], hinteractions = [];");
    parsedPage page("<html><head><script>" + declarations + "</script><script>" + script +
                        "\nvar done = true;</script></head><body><p id=\"after\"></p></body></html>",
                    true);
    QVERIFY2(page.evaluate("typeof done != 'undefined'").toBool(), qPrintable(script));
    QVERIFY(!page.evaluate("hit").toBool());
    QCOMPARE(page.nodes(), QStringList({"<html", "<head", "<script", "<script", "<body", "<p id"}));
    const QStringList names = page.evaluate("cifblocks.map(function (b) { return b.fields[0]; })").toStringList();
    QVERIFY2(names.contains(structure), qPrintable(names.join(" | ")));
}

void checkXml(const QString &xml)
{
    QXmlStreamReader reader("<root>" + xml + "</root>");
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QVERIFY2(!reader.name().startsWith(QLatin1String("kq")), qPrintable(reader.name().toString()));
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                QVERIFY2(!attribute.name().startsWith(QLatin1String("kq")), qPrintable(xml));
        }
        if (reader.isComment())
            QVERIFY2(!reader.text().startsWith(QLatin1String("kq")), qPrintable(xml));
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString() + ": " + xml));
}

// What the CIF made of a page as an HTML5 parser reads it: its elements,
// attributes, comments and script code (see pageintruders.py), one finding
// a line; "-" when the parser cannot run.
QString pageIntruders(const QByteArray &page)
{
    QString findings;
    const int status =
        readWith(html5Python, {QStringLiteral(KESTROW_SOURCE_DIR "/tests/app/pageintruders.py")}, page, &findings);
    return status == 0 || status == 1 ? findings : QStringLiteral("-");
}

// What the CIF made of an article as the parser reads it: the elements,
// attributes and processing instructions whose names hold "kq". The
// parser's complaints go to *errors.
QStringList articleIntruders(const QString &path, QString *errors)
{
    QProcess parser;
    const jobStatus status =
        testJob::run(parser, "onsgmls", {"-c", QCoreApplication::applicationDirPath() + "/sgml/catalog", path});
    *errors = QString::fromLocal8Bit(parser.readAllStandardError()) + status.note;
    QStringList found;
    for (const QString &line : QString::fromUtf8(parser.readAllStandardOutput()).split('\n')) {
        const QString name = line.section(' ', 0, 0);
        if (line.startsWith('?') ? line.contains("kq", Qt::CaseInsensitive)
                                 : QString("(A").contains(line.left(1)) && name.contains("KQ"))
            found << line;
    }
    return found;
}

// The fixture's text with its equation's picture and the picture its texts
// plant: real PNGs, which the fixture names "KQPICTURE" and "KQPLANTED",
// written into folder.
QByteArray fixtureWithPicture(const QString &folder)
{
    QImage picture(200, 60, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(folder + "/picture.png");
    picture.save(folder + "/kqplanted.png");
    QFile cif(testrunner::ownFixture("app/hostile.cif"));
    cif.open(QIODevice::ReadOnly);
    return cif.readAll()
        .replace("KQPICTURE", QFile::encodeName(folder + "/picture.png"))
        .replace("KQPLANTED", QFile::encodeName(folder + "/kqplanted.png"));
}

// A batch job run on a copy of the fixture ("h.cif") in folder. An earlier
// copy of the CIF there keeps the jobs from drawing the figures: the viewer
// scripts are data here.
batchRun onFixture(const QTemporaryDir &folder, const QStringList &arguments)
{
    QFile copy(folder.filePath("h.cif"));
    copy.open(QIODevice::WriteOnly);
    copy.write(fixtureWithPicture(folder.path()));
    copy.close();
    QFile::copy(folder.filePath("h.cif"), folder.filePath("test.cif"));
    return batchRun::of(folder.path(), arguments);
}

// What html5lib reads from a page: the text of its elements of a kind
// ("textarea"; "pre.cif", the "pre" elements of class cif), or for "input"
// the values of its input elements.
QString readFromPage(const QByteArray &page, const QString &what)
{
    return programOutput(html5Python,
                         {"-c",
                          "import sys, html5lib\n"
                          "page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False)\n"
                          "tag, _, cls = sys.argv[1].partition('.')\n"
                          "elements = [e for e in page.iter(tag) if not cls or e.get('class') == cls]\n"
                          "texts = [e.get('value') or '' if tag == 'input' else e.text or '' for e in elements]\n"
                          "sys.stdout.buffer.write(''.join(texts).encode('utf-8'))\n",
                          what},
                         &page);
}

// A page, or an RTF as a real RTF reader shows it: nothing of the CIF is
// markup in it, and the CIF's texts are there to be checked at all.
void checkOutput(bool rtf, const QByteArray &output)
{
    // The table helper's stream is the page followed by its RTF: each part
    // is read as what it is.
    const int rtfStart = rtf ? -1 : output.indexOf("{\\rtf1");
    if (rtfStart > 0) {
        checkOutput(false, output.left(rtfStart));
        checkOutput(true, output.mid(rtfStart));
        // A reader that shows the stream as one page reads the RTF as HTML.
        const QString findings = pageIntruders(output);
        QVERIFY2(findings.isEmpty(), qPrintable(findings));
        return;
    }
    QVERIFY2(output.contains("kq"), output.left(2000).constData());
    QByteArray page = output;
    if (rtf) {
        // No field at all: the word processor would fetch its address, and
        // an image's address may be CIF text.
        QVERIFY2(!output.contains("\\field") && !output.contains("INCLUDEPICTURE"),
                 output.mid(qMax(0, output.indexOf("\\field") - 200), 400).constData());
        QString read;
        QString errors;
        QCOMPARE(readRtf(QString::fromUtf8(output), &read, &errors), 0);
        QVERIFY2(!errors.contains(QLatin1String("rror")), qPrintable(errors));
        page = read.toUtf8();
        QVERIFY2(page.contains("kq"), page.left(2000).constData());
    }
    const QString findings = pageIntruders(page);
    QVERIFY2(findings.isEmpty(), qPrintable(findings));
}

} // namespace

// Every builder that places CIF text into HTML, XML or script, run on one
// CIF whose block name, labels, operations, details, author names and
// references hold quotes, angle brackets, ampersands, "</script>", comment
// ends and line breaks: read as a page, an XML reader or a page script
// reads it, the output holds nothing of its own that the builder did not
// write.
class HostileTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void builders_data();
    void builders();
    void referenceReport();
    void batchPages_data();
    void batchPages();
    void hiddenCopies_data();
    void hiddenCopies();
    void loopPageValues_data();
    void loopPageValues();
    void windowOutputs_data();
    void windowOutputs();
    void article_data();
    void article();
    void articles_data();
    void articles();
    void equationsNameNoFile_data();
    void equationsNameNoFile();
    void rtfCarriesOwnPictures();
    void mmRtfKeepsCifTextAsText_data();
    void mmRtfKeepsCifTextAsText();
    void guardNamesIntruders();
    void printTakesNoMarkerOfCifText_data();
    void printTakesNoMarkerOfCifText();

private:
    windowFixture *fixture = nullptr;
    cifedit *window = nullptr;
    // The window's log as the loading of the fixture left it.
    QString loadLog;
};

void HostileTextTest::initTestCase()
{
    // The pages are searched for the fixture's mark "kq", which a random
    // folder name may hold too.
    do {
        delete fixture;
        fixture = new windowFixture;
    } while (fixture->folder.path().contains(QLatin1String("kq"), Qt::CaseInsensitive));
    window = fixture->open(fixture->file("hostile.cif", fixtureWithPicture(fixture->folder.path())));
    QVERIFY(structureBlock(window));
    QVERIFY(structureBlock(window)->structure);
    loadLog = window->logWindow->logText();
}

void HostileTextTest::cleanupTestCase()
{
    delete fixture;
}

void HostileTextTest::builders_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Builder>("build");

    QTest::newRow("preview of a value") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getCifData(structure, "_exptl_crystal_colour", "", "", 1, 0, 1).html);
    });
    QTest::newRow("preprint text section") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getCifData("paper", "_publ_section_comment", "", "", 1, 0, 1).value, "fullformat");
    });
    QTest::newRow("computing section") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getComputerProgs(1, 0, QStringList(), nullptr), "progformat");
    });
    QTest::newRow("experimental table") << "html" << Builder([](cifedit *w) {
        const Cifblock block = *structureBlock(w);
        return converted(w, w->getCrystalData(block, "C") + w->getCollectionData(block, "C") +
                                w->getRefinementData(block, "C"));
    });
    QTest::newRow("experimental comparison table")
        << "html" << Builder([](cifedit *w) { return w->getDataCompareTable(2, {}, "", {}, 0, -1); });
    QTest::newRow("classic geometry section") << "html" << Builder([](cifedit *w) {
        return converted(w, w->numsymcodesOld(w->getGeometryTables(*structureBlock(w), "C")));
    });
    QTest::newRow("geometry tables of the preview") << "html" << Builder([](cifedit *w) {
        return converted(w, w->getGeometryTablesHtm("C+", structureBlock(w), nullptr, nullptr, nullptr));
    });
    QTest::newRow("geometry tables in the journal layout")
        << "html"
        << Builder([](cifedit *w) { return converted(w, w->getGeometryTablesVexa("C+", structureBlock(w))); });
    QTest::newRow("anchored geometry tables") << "html" << Builder([](cifedit *w) {
        QString script;
        QMultiHash<QString, QString> values;
        QMultiHash<QString, QString> pairs;
        return w->getGeometryTablesHtmTagged("C+-", structureBlock(w), 0, &script, &values, &pairs).join("\n");
    });
    QTest::newRow("anchored geometry script") << "script" << Builder([](cifedit *w) {
        QString script;
        QMultiHash<QString, QString> values;
        QMultiHash<QString, QString> pairs;
        w->getGeometryTablesHtmTagged("C+-", structureBlock(w), 0, &script, &values, &pairs);
        return script;
    });
    QTest::newRow("geometry comparison page")
        << "html" << Builder([](cifedit *w) { return w->getGeomCompareHtm("HTM"); });
    QTest::newRow("geometry comparison script")
        << "script" << Builder([](cifedit *w) { return w->getGeomCompareHtm("JS"); });
    QTest::newRow("author list") << "html" << Builder([](cifedit *w) {
        QStringList affiliations;
        QStringList notes;
        const QList<Cifauthor> authors = w->getAuthorsVexa(&affiliations, &notes, 0, QString());
        return w->printAuthors(authors, affiliations, notes, 0);
    });
    QTest::newRow("preprint author block") << "html" << Builder([](cifedit *w) {
        bool looped = false;
        return w->getAuthors(w->getAuthorList(&looped), 1);
    });
    QTest::newRow("author list as XML") << "xml" << Builder([](cifedit *w) {
        QStringList affiliations;
        QStringList notes;
        QList<Cifaddress> addresses;
        const QList<Cifauthor> authors = w->getAuthorsWord(&affiliations, &notes, 0, &addresses);
        return w->printAuthorsXml(authors, addresses, 0);
    });
    QTest::newRow("funder markup") << "xml" << Builder([](cifedit *w) {
        // The funding text the window took out of the CIF on opening.
        QString statement;
        return w->getFundersSgml(QString(), &statement);
    });
}

void HostileTextTest::builders()
{
    QFETCH(QString, kind);
    QFETCH(Builder, build);
    const QString output = build(window);
    // The fixture's texts reach every output, so the check is not empty.
    QVERIFY2(output.contains(QLatin1String("kq")), qPrintable(output));
    if (kind == QLatin1String("script")) {
        checkScript(output);
    } else if (kind == QLatin1String("xml")) {
        checkXml(output);
    } else {
        parsedPage page("<html><body>" + output + "</body></html>");
        const QStringList nodes = page.nodes();
        QVERIFY2(intruders(nodes).isEmpty(), qPrintable(intruders(nodes).join(" | ") + "\n" + output));
    }
}

// The reference check's report on the paper's list, run without looking
// anything up.
void HostileTextTest::referenceReport()
{
    fixture->answers.onDialog = [](QDialog *dialog) {
        auto *options = qobject_cast<RefOptFm *>(dialog);
        options->sortBox->setChecked(false);
        options->onlineBox->setChecked(false);
        options->emitOpt();
        return options->result();
    };
    QSignalSpy done(window->refChecker, &trovRefs::kestrowRefsDone);
    window->checkRefsAction->trigger();
    QTRY_COMPARE(done.size(), 1);
    const QString report = done.first().first().toString();
    QVERIFY2(report.contains(QLatin1String("kq")), qPrintable(report));
    parsedPage page("<html><body>" + report + "</body></html>");
    const QStringList nodes = page.nodes();
    QVERIFY2(intruders(nodes).isEmpty(), qPrintable(intruders(nodes).join(" | ") + "\n" + report));
}

void HostileTextTest::batchPages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // the file the job writes, or null for its standard output
    QTest::addColumn<bool>("rtf");
    const QStringList table{"-htmbo", "h.cif", "-output", "t.html", "t.rtf"};
    QTest::newRow("comparison table page") << table << QString("t.html") << false;
    QTest::newRow("comparison table RTF") << table << QString("t.rtf") << true;
    QTest::newRow("comparison table for the helper") << QStringList{"-htmco", "h.cif"} << QString() << false;
    QTest::newRow("comparison table and RTF on standard output") << QStringList{"-htmbo", "h.cif"} << QString() << false;
    QTest::newRow("geometry tables and RTF on standard output")
        << QStringList{"-htmboGeomPrint", "h.cif"} << QString() << false;
    const QStringList geometry{"-htmboGeomPrint", "h.cif", "-output", "g.html", "g.rtf"};
    QTest::newRow("geometry tables page") << geometry << QString("g.html") << false;
    QTest::newRow("geometry tables RTF") << geometry << QString("g.rtf") << true;
    QTest::newRow("geometry script page") << QStringList{"-htmboGeomEdit", "h.cif"} << QString() << false;
    QTest::newRow("loop page") << QStringList{"-htmboLoopEdit", "h.cif", "_atom_site_label",
                                              "II--><kqtag/><script>kq()</script>');kq('--"}
                               << QString() << false;
    QTest::newRow("viewer-script loop page")
        << QStringList{"-htmboLoopEdit", "h.cif", "_kestrow_jmolscript.script", "paper"} << QString() << false;
    QTest::newRow("template preprint") << QStringList{"-htmPX", "h.cif", "C"} << QString() << false;
    QTest::newRow("word-processor template preprint")
        << QStringList{"-htmPX", "h.cif", "C", "zciftemplate_word.html"} << QString() << false;
    QTest::newRow("data-paper template preprint")
        << QStringList{"-htmPX", "h.cif", "C", "vexadatatemplate.html"} << QString() << false;
    QTest::newRow("clickable comparison fragment") << QStringList{"-htmPXb", "h.cif"} << QString() << false;
    QTest::newRow("reference-check page") << QStringList{"-htmPP", "h.cif", "C"} << QString() << false;
    QTest::newRow("print-ready page body") << QStringList{"-htmcoX", "h.cif", "C"} << QString() << false;
    QTest::newRow("journal preprint") << QStringList{"-htmx", "h.cif"} << QString() << false;
    QTest::newRow("journal preprint through the reader")
        << QStringList{"-htmz", "h.cif", "", "C--"} << QString() << false;
    QTest::newRow("full preprint page") << QStringList{"-htmz", "h.cif", "", "Vexa"} << QString() << false;
    QTest::newRow("supporting-information page") << QStringList{"-htmSup", "h.cif"} << QString() << false;
    QTest::newRow("entry forms page") << QStringList{"-htmmfA", "h.cif"} << QString() << false;
    QTest::newRow("macromolecular template page") << QStringList{"-htmmo5", "h.cif"} << QString() << false;
    QTest::newRow("macromolecular RTF on standard output") << QStringList{"-htmm", "h.cif"} << QString() << false;
    QTest::newRow("macromolecular page and RTF on standard output")
        << QStringList{"-htmmo9", "h.cif"} << QString() << false;
}

// Every page of the batch jobs, run on the fixture as the helper programs
// and the production run them.
void HostileTextTest::batchPages()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(bool, rtf);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    const batchRun run = onFixture(folder, arguments);
    QCOMPARE(run.status, 0);
    QFile file(folder.filePath(output));
    const QByteArray page = output.isNull() ? run.out : file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    checkOutput(rtf, page);
}

void HostileTextTest::hiddenCopies_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("element"); // the hidden copy: "pre.cif" (of class cif) or "textarea"
    QTest::addColumn<bool>("asRead");     // the job changes nothing in the CIF's text before it writes the copy
    QTest::newRow("template preprint") << QStringList{"-htmPX", "h.cif", "C"} << "pre.cif" << false;
    QTest::newRow("reference-check page") << QStringList{"-htmPP", "h.cif", "C"} << "pre.cif" << true;
    QTest::newRow("geometry script page") << QStringList{"-htmboGeomEdit", "h.cif"} << "textarea" << true;
    QTest::newRow("loop page") << QStringList{"-htmboLoopEdit", "h.cif", "_atom_site_label", "III');kq('"} << "textarea"
                               << false;
}

// The pages that carry the CIF as hidden page text give it back to
// whatever reads the page, character for character: the helper programs
// take the CIF from there. (The template job has filled in and the loop
// job gathered parts of the CIF first; the copy holds their text then.)
void HostileTextTest::hiddenCopies()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, element);
    QFETCH(bool, asRead);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    const batchRun run = onFixture(folder, arguments);
    QCOMPARE(run.status, 0);
    QString copy = readFromPage(run.out, element);
    // The template's line end before the page's end tag.
    if (element == QLatin1String("pre.cif")) {
        QVERIFY(copy.endsWith('\n'));
        copy.chop(1);
    }
    const QString cif = fileText(folder.filePath("h.cif"));
    if (asRead)
        QCOMPARE(copy, cif);
    // The site labels and viewer scripts that end the copy's element or hold
    // a script, which no job changes.
    const QStringList lines = copy.split('\n');
    for (const QString &line : cif.split('\n')) {
        if (line.contains("C3</pre>") || line.contains("/tmp/x.gif") || line.contains("getProperty") ||
            line.startsWith("View"))
            QVERIFY2(lines.contains(line), qPrintable(line));
    }
}

void HostileTextTest::loopPageValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("values"); // what the values of the page's inputs hold
    QTest::newRow("loop page") << QStringList{"-htmboLoopEdit", "h.cif", "_atom_site_label", structure}
                               << "\tH1\tH\t0.2\t0.2\t0.3\t0.03\t\nC2\"kqattr='1'<kqtag>&amp;</script>--><!--kq-->\nend\tC\t";
    QTest::newRow("template preprint's author loop")
        << QStringList{"-htmPX", "h.cif", "C"} << "\tJ.\tSmith\"kqattr='1' <kqtag kqattr='1'>&amp;</script>--><br>\t";
}

// The loop page hands the loop's values to the helper's page in an
// attribute, and the template preprint its author loops, from which the
// page reads them as the CIF has them.
void HostileTextTest::loopPageValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, values);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    const batchRun run = onFixture(folder, arguments);
    QCOMPARE(run.status, 0);
    const QString read = readFromPage(run.out, "input");
    QVERIFY2(read.contains(values), qPrintable(read));
}

void HostileTextTest::windowOutputs_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<Output>("build");
    QTest::newRow("preprint pane") << false << Output([](cifedit *w, answeringPrompter &) {
        return w->textEditV->document()->toHtml();
    });
    QTest::newRow("preprint page") << false << Output([](cifedit *w, answeringPrompter &) {
        return w->getZunaCPreprintHtml("Vexa", w->scratchFolder + "/page.htm", QString());
    });
    QTest::newRow("print-ready pages") << false << Output([](cifedit *w, answeringPrompter &) {
        QString extra;
        return w->getPreprintHtmlC("guiC", w->scratchFolder + "/page.htm", QString(), &extra).join("\n") + extra;
    });
    QTest::newRow("HTML export") << false << Output([](cifedit *w, answeringPrompter &answers) {
        answers.files << w->scratchFolder + "/export.htm";
        answers.answers << 1;
        w->htmfileSave();
        return fileText(w->scratchFolder + "/export.htm");
    });
    QTest::newRow("RTF export") << true << Output([](cifedit *w, answeringPrompter &answers) {
        answers.files << w->scratchFolder + "/export.rtf";
        w->exportRtfAction->trigger();
        return fileText(w->scratchFolder + "/export.rtf");
    });
}

// What the window shows and exports of the fixture.
void HostileTextTest::windowOutputs()
{
    QFETCH(bool, rtf);
    QFETCH(Output, build);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    checkOutput(rtf, build(window, fixture->answers).toUtf8());
}

void HostileTextTest::article_data()
{
    QTest::addColumn<QString>("journal");
    QTest::newRow("Zuna C article") << "c";
    QTest::newRow("comparison table as article markup") << "B";
}

// The article written from the fixture passes the parse check against the
// article's document type: no element, attribute or comment of the CIF's.
// The comparison table, which the build writes alone, is checked in a
// paragraph of the least article around it; in both, no tag holds the
// markers of the article's markup written in CIF texts, nor does an entity
// reference.
void HostileTextTest::article()
{
    QFETCH(QString, journal);
    if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty())
        QSKIP("onsgmls is not installed (Debian package opensp)");
    // The build's own check then runs onsgmls on the article.
    sgmlSettings::setParseprogram(fixture->folder.filePath("absent"));
    const QString path = fixture->folder.filePath("article.sgml");
    QFile::remove(path);
    fixture->answers.files << path;
    const QString result = window->getZunaSgml(journal, window->currentFile);
    if (qEnvironmentVariableIsSet("KESTROW_KEEP_ARTICLE"))
        QFile::copy(path, qEnvironmentVariable("KESTROW_KEEP_ARTICLE") + journal);
    const QString text = fileText(path);
    QVERIFY2(text.contains("kq") && text.contains("zq"), qPrintable(window->logWindow->logText().right(3000)));
    QVERIFY2(result == QLatin1String("OK"), qPrintable(window->logWindow->logText().right(3000) + "\n" + text));
    if (journal == QLatin1String("B")) {
        const QString article = QStringLiteral(
            "<!DOCTYPE vexa-art PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\"><vexa-art jid=\"c\" aid=\"c\" "
            "docsubty=\"c\" crt=\"c\" access=\"c\" language=\"0\"><fm><atl></atl><shortatl></shortatl><abs></abs>"
            "<kwdg><kwd></kwd></kwdg></fm><bdy><p>%1</p></bdy><bm></bm></vexa-art>");
        QString errors;
        const QStringList check{"-s", "-c", QCoreApplication::applicationDirPath() + "/sgml/catalog"};
        QCOMPARE(readWith("onsgmls", check, article.arg(text).toUtf8(), &errors), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }
    const QRegularExpression marked(QStringLiteral("<[^<>]*zq|&zq"), QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!text.contains(marked), qPrintable(text.mid(text.indexOf(marked) - 200, 400)));
}

// The hostile values an author may write in any text of the article: each
// row's value stands in every text of a paper ("kq" marks what must never
// become markup of the article), of the macromolecular submission ("mm")
// or of the Zuna C article ("c").
void HostileTextTest::articles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("kept"); // article text the value must give, if any
    QTest::addColumn<QString>("after");    // the pattern of what follows each text's first word
    const struct {
        const char *name;
        const char *value;
        const char *after;
    } values[] = {
        {"unknown element", "<tablerkq rid=1 kqattr=\"x\">t</tablerkq>", " "},
        {"invented attribute", "<b kqattr=\"1\">bold</b> <i kqattr=1>it</i>", " "},
        {"paragraph with attributes", "one</p><p bgcolor=kq kqattr=\"1\">two", " "},
        {"undeclared entity", "a &kqent; b &kqent c", " "},
        {"marked-section end", "a ]]> b", " "},
        {"marked section", "a <![CDATA[ kq ]]> <![ IGNORE [ kq ]]> b", " "},
        {"comment", "a <!-- kq --> <!-- x -- y --> <!--kq b", " "},
        {"processing instruction", "a <?kq b> <?print kq c", " "},
        {"unpaired tags", "<b>kq <i>open </b> close</i> </b> <nobreak>x", " "},
        {"lone markers", "a ^kq b ~kq", " "},
        {"paragraphs", "one\n\ntwo", " "},
        {"references and separators", "a &amp; b; c &lt; d, \\a", " "},
        {"hexadecimal references", "a &#x3C; b &#60; c &#x2603; d", " "},
        {"table markup", "</td></tr><tr><td kqattr=1>x</td><table border=kq><tr><td>y", " "},
        {"data name with an angle bracket", "_refine<kq>.ls x <CIF _kq<x>", " "},
        // Nothing of a text is lost: the markup characters stay, and the
        // CIF's "&lt;" is "<" or, in the texts that the article takes from
        // the preview, the letters that the preview shows.
        {"markup characters as text", "^<x>^ &lt;img x", " <sup[^>]*>&lt;x></sup> &(amp;)?lt;img x end"},
        // Bytes 0x80 to 0x9F are no characters of the article: what lies
        // beyond ASCII is written as an entity name or a reference.
        {"characters beyond ASCII", "O\u2019Neill caf\u00e9 \u201cq\u201d \u2022 \u2032 \u2030 \u2122 \u20ac "
                                    "\u2113 a\u200bb \u202e",
         " O&#8217;Neill caf&eacute; &#8220;q&#8221; &bull; &prime; &permil; &trade; &#8364; &ell; a&#8203;b &#8238; +end"},
        // Numeric codes of no character (beyond the last code point, a lone
        // surrogate, a noncharacter, controls, also with leading zeros) are
        // "?", but a control of 128 to 159, code or character, is the
        // character of Windows-1252.
        {"codes of no character", "a \\#1114112; \\#55296; \\#65534; \\#00; \\#07; \\#159; \\\\u055296 \u0096 b",
         " a "},
    };
    // Keywords part at commas and semicolons, not at a reference's end; a
    // figure caption holds one paragraph, a table entry none.
    const QHash<QString, QStringList> kept{
        {"mm: references and separators", {"<kwd>Mkeyword a &amp; b</kwd><kwd>c &lt; d</kwd><kwd>&alpha; end</kwd>"}},
        {"mm: paragraphs", {"<caption><p>Mcaption one"}},
        {"mm: hexadecimal references", {"Mgrowth a &lt; b &lt; c &#9731; d end"}},
        {"c: references and separators", {"<kwd>Zkeyword a &amp; b</kwd><kwd>c &lt; d</kwd><kwd>&alpha; end</kwd>"}},
        {"mm: codes of no character", {"Mtitle a ? ? ? ? ? &Yuml; ? &ndash; b end", "Mbody a ? ? ? ? ? &Yuml; ?"}},
        {"c: codes of no character", {"Ztitle a ? ? ? ? ? &Yuml; ? &ndash; b end", "Zcomputing a ? ? ? ? ? &Yuml; ?"}},
    };
    for (const char *kind : {"mm", "c"}) {
        for (const auto &row : values) {
            const QString name = QString::fromLatin1(kind) + ": " + row.name;
            QTest::newRow(qPrintable(name)) << kind << QString::fromUtf8(row.value) << kept.value(name)
                                            << QString::fromLatin1(row.after);
        }
    }
}

// The article built from a paper that holds the value in every text passes
// the parse check, holds the texts and no element, attribute or
// instruction of the CIF's; the macromolecular job's page holds no markup
// of it either.
void HostileTextTest::articles()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QStringList, kept);
    QFETCH(QString, after);
    if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty())
        QSKIP("onsgmls is not installed (Debian package opensp)");
    const bool mm = kind == QLatin1String("mm");
    QString cif = fileText(testrunner::ownFixture(mm ? "app/hostilemm.cif" : "app/hostilearticle.cif"));
    cif.replace("@V@", value);
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    QString path;
    QStringList items;
    if (mm) {
        QVERIFY(QDir().mkpath(folder.filePath("u1/p12/submit")));
        QFile copy(folder.filePath("u1/p12/m.cif"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(cif.toUtf8());
        copy.close();
        const batchRun run = batchRun::of(
            folder.path(), {"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf", folder.filePath("u1/p12/submit/"), "c"});
        QCOMPARE(run.status, 0);
        path = folder.filePath("u1/p12/submit/xx0000.sgml");
        items = QStringList{"Mtitle",    "Msynopsis", "Mabstract", "Mkeyword", "Mthanks",   "Mreference",
                            "Mauthor",   "Maddress",  "Msection",  "Mbody",    "Msubsection", "Mbodymore",
                            "Mcaption",  "Mgrowth"};
    } else {
        // The window fixture's prompter answers any question of the build.
        MarkupFixture f(cif);
        f.layer.getZunaSgmlBatch("c", f.path("ab1234.cif"));
        path = folder.filePath("ab1234.sgml");
        QFile::copy(f.path("ab1234.n.sgml"), path);
        items = QStringList{"Ztitle",  "Zabstract", "Zkeyword",   "Zthanks",     "Zreference", "Zauthor",
                            "Zaddress", "Zcomment",  "Zcommentmore", "Zsynthesis", "Zrefinement", "Zcomputing",
                            "Ztablehead", "Ztablenote", "Zcell"};
    }
    const QString text = fileText(path);
    // Each text reached the article with its value after it; the last
    // item's value stands in a table cell, which it must not end.
    const auto reached = [&](const QString &item) {
        return text.contains(QRegularExpression(QRegularExpression::escape(item) + after));
    };
    for (const QString &item : items.mid(0, items.size() - 1))
        QVERIFY2(reached(item), qPrintable(item + "\n" + text));
    QVERIFY2(reached(items.last()), qPrintable(text));
    for (const QString &piece : qAsConst(kept))
        QVERIFY2(text.contains(piece), qPrintable(piece + "\n" + text));
    QString errors;
    QCOMPARE(articleIntruders(path, &errors), QStringList());
    QVERIFY2(errors.isEmpty(), qPrintable(errors + "\n" + text));
    // Every numeric reference of the article names a character.
    const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    for (auto found = reference.globalMatch(text); found.hasNext();) {
        const QString digits = found.next().captured(1);
        const qulonglong code = digits.size() > 8 ? 0x110000 : digits.toULongLong();
        const bool control = (code < 0x20 && code != 9 && code != 10 && code != 13) || (code >= 0x7F && code <= 0x9F);
        const bool character = code <= 0x10FFFF && !control && !(code >= 0xD800 && code <= 0xDFFF) &&
                               (code & 0xFFFE) != 0xFFFE && !(code >= 0xFDD0 && code <= 0xFDEF);
        QVERIFY2(character, qPrintable(digits + "\n" + text));
    }
    if (mm && QFile::exists(html5Python)) {
        const QString findings = pageIntruders(fileText(folder.filePath("o.html")).toUtf8());
        QVERIFY2(findings.isEmpty(), qPrintable(findings));
    }
}

void HostileTextTest::equationsNameNoFile_data()
{
    QTest::addColumn<QStringList>("arguments"); // a batch job, or none for the window
    QTest::newRow("the window's equations") << QStringList();
    QTest::newRow("journal preprint") << QStringList{"-htmx", "h.cif"};
    QTest::newRow("full preprint page") << QStringList{"-htmz", "h.cif", "", "Vexa"};
}

// The equation that draws a picture by its path has no image, wherever it
// is rendered, and the window's log names it and why; the harmless one
// keeps its image.
void HostileTextTest::equationsNameNoFile()
{
    QFETCH(QStringList, arguments);
    if (arguments.isEmpty()) {
        const auto image = [this](const QString &id) {
            for (const CifEquation &equation : qAsConst(window->equationList)) {
                if (equation.id == id)
                    return equation.image;
            }
            return QImage();
        };
        QVERIFY(image("83").isNull());
        QVERIFY(!image("84").isNull());
        QVERIFY2(loadLog.contains("refused \\special: ") && loadLog.contains("the equation: x^2\\special{PSfile="),
                 qPrintable(loadLog.right(3000)));
        return;
    }
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    const batchRun run = onFixture(folder, arguments);
    QCOMPARE(run.status, 0);
    // The job says which equation it refused, and why, as the log does.
    QVERIFY2(QString::fromUtf8(run.err).contains(
                 QRegularExpression(QStringLiteral("kestrow: No image of the TeX equation: [^\n]*refused "
                                                   "\\\\special: [^\n]*; the equation: x\\^2\\\\special\\{PSfile="))),
             run.err.constData());
    // The page points at the picture made, and at none for the refused one.
    QVERIFY(!run.out.contains("texobject83.png"));
    QVERIFY(!QFile::exists(folder.filePath("texobject83.png")));
    QVERIFY(run.out.contains("texobject84.png"));
    QVERIFY(QFile::exists(folder.filePath("texobject84.png")));
}

// The preprint's RTF carries the equation image the program rendered as a
// picture of its own; of the images with the CIF's addresses it keeps the
// alternative text, and no address.
void HostileTextTest::rtfCarriesOwnPictures()
{
    const QString path = window->scratchFolder + "/pictures.rtf";
    fixture->answers.files << path;
    window->exportRtfAction->trigger();
    const QString rtf = fileText(path);
    QVERIFY2(rtf.contains("{\\pict\\pngblip"), qPrintable(rtf.left(3000)));
    QVERIFY(!rtf.contains("127.0.0.1"));
    QVERIFY(rtf.contains("kq alt"));
}

void HostileTextTest::mmRtfKeepsCifTextAsText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // the RTF file the job writes, or null for its standard output
    QTest::addColumn<QString>("value");  // the section title's text
    const QString words = QStringLiteral("\\page A\\par B{\\field C}\\object D\\pict E\\f0 F");
    const QString markup = QStringLiteral("ZZs1<script>Array[\"constructor\"][\"constructor\"](\"alert(1)\")()</script> a & b");
    const QStringList plain{"-htmm", "u1/p12/m.cif"};
    const QStringList production{"-htmmo9", "u1/p12/m.cif", "o.html", "o.rtf"};
    QTest::newRow("plain run, control words") << plain << QString() << words;
    QTest::newRow("production run, control words") << production << "o.rtf" << words;
    QTest::newRow("plain run, markup") << plain << QString() << markup;
    QTest::newRow("production run on standard output, markup")
        << QStringList{"-htmmo9", "u1/p12/m.cif"} << QString() << markup;
}

// A section title of a macromolecular paper keeps RTF's control words and
// markup as its text: a real reader shows them as the title wrote them,
// with no page break or field of theirs, and no later step of the
// conversion rewrites them. On standard output, where the RTF may follow
// the page and a reader may take the stream for one page, the RTF writes
// no markup character of the CIF's.
void HostileTextTest::mmRtfKeepsCifTextAsText()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, value);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    QString cif = fileText(testrunner::ownFixture("app/hostilemm.cif"));
    cif.replace("@V@", value);
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    QVERIFY(QDir().mkpath(folder.filePath("u1/p12")));
    QFile copy(folder.filePath("u1/p12/m.cif"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(cif.toUtf8());
    copy.close();
    const batchRun run = batchRun::of(folder.path(), arguments);
    QCOMPARE(run.status, 0);
    const QString stream = QString::fromUtf8(run.out);
    const QString rtf = output.isNull() ? stream.mid(stream.indexOf("{\\rtf1")) : fileText(folder.filePath(output));
    QVERIFY2(rtf.startsWith("{\\rtf1"), qPrintable(rtf.left(200)));
    QVERIFY2(!stream.contains("<script>Array"), qPrintable(stream.mid(stream.indexOf("<script>Array") - 200, 400)));
    QString read;
    QString errors;
    QCOMPARE(readRtf(rtf, &read, &errors), 0);
    // The reader writes what it read as HTML.
    QVERIFY2(read.contains(QString("Msection " + value + " end").toHtmlEscaped()), qPrintable(read));
}

// Markup that a step of the window re-formed out of CIF text is made text
// where the page leaves for the pane, and the log names it.
void HostileTextTest::guardNamesIntruders()
{
    const QString page = QStringLiteral("<p class=\"abstract\">a<img src=\"n1.png\" onerror=\"kq()\">b</p>");
    QCOMPARE(window->guardedPage(page, pageGuard::Exit::Pane),
             QStringLiteral("<p class=\"abstract\">a&lt;img src=\"n1.png\" onerror=\"kq()\">b</p>"));
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QStringLiteral("Markup that the program does not write was shown as text: &lt;img "
                                         "src=&quot;n1.png&quot; onerror=&quot;kq()&quot;&gt;")),
             qPrintable(log.right(500)));
}

// The printed paper and the accepted article of the sample with a comment
// of the form of the program's markers in one of its texts: the print's
// style sheet named in the abstract (a sheet of another folder, a FIFO
// that a read would wait on for ever), its running head, and the ends of
// the sections the print-ready builder cuts the page into. Each job ends
// and prints every word it prints without the comment, and nothing more.
void HostileTextTest::printTakesNoMarkerOfCifText_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("item"); // the text of the sample that takes the comment first
    QTest::addColumn<QString>("comment"); // @F@ stands for the job's folder
    QTest::newRow("style sheet of another folder")
        << false << "_publ_section_abstract" << "<!-- vexastylesheet: @F@/other/big.css /vexastylesheet -->";
    QTest::newRow("style sheet of a FIFO")
        << false << "_publ_section_abstract" << "<!-- vexastylesheet: @F@/sheet.css /vexastylesheet -->";
    QTest::newRow("running head")
        << false << "_publ_section_abstract" << "<!-- vexarunhead: kqhead /vexarunhead -->";
    QTest::newRow("end of the structure's block")
        << true << "_geom_special_details" << "<!-- enddatablockdiv -->";
    QTest::newRow("end of the abstract") << true << "_publ_section_abstract" << "<!-- endabstractdiv -->";
    QTest::newRow("end of the references")
        << true << "_publ_section_references" << "<!--  ENDtrovreferencesdiv  -->";
}

void HostileTextTest::printTakesNoMarkerOfCifText()
{
    QFETCH(bool, accepted);
    QFETCH(QString, item);
    QFETCH(QString, comment);
    const QString sample = fileText(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    // The text of the job's PDF for the CIF, in a folder of its own.
    const auto printed = [&](const QString &cif, const QTemporaryDir &folder) {
        QFile file(folder.filePath("ab1234.cif"));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("the CIF is not written");
        file.write(cif.toUtf8());
        file.close();
        QFile info(folder.filePath(".production_info"));
        if (!info.open(QIODevice::WriteOnly))
            return QStringLiteral("the record is not written");
        info.write("ab1234:2016-01-04:2016-03-05:E12:x:y:10.1/doi-text");
        info.close();
        const batchRun run = batchRun::of(folder.path(), accepted ? QStringList{"-acceptedpdf", "ab1234.cif"}
                                                                   : QStringList{"-htmcoPdf", "ab1234.cif", "C"});
        if (run.status != 0)
            return QStringLiteral("the job failed: ") + QString::fromUtf8(run.err);
        return programOutput(QStringLiteral("pdftotext"),
                             {folder.filePath(accepted ? "ab1234a.pdf" : "folioview.pdf"), QStringLiteral("-")});
    };
    const auto plainHolder = testrunner::unmarkedFolder();
    const QString plain = printed(sample, *plainHolder);
    QVERIFY2(plain.contains("dihedral angle"), qPrintable(plain));

    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    QVERIFY(QDir().mkpath(folder.filePath("other")));
    QFile sheet(folder.filePath("other/big.css"));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("p, td, div, span {font-size:40pt}\n");
    sheet.close();
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("sheet.css")).constData(), 0600), 0);
    QString cif = sample;
    const int at = cif.indexOf(QLatin1Char('\n'), cif.indexOf(QLatin1Char(';'), cif.indexOf(item))) + 1;
    QVERIFY(at > 0);
    cif.insert(at, QString(comment).replace("@F@", folder.path()) + "\n");
    const QString shown = printed(cif, folder);
    QCOMPARE(shown, plain);
}

KESTROW_TEST(HostileTextTest)
#include "hostiletexttest.moc"
