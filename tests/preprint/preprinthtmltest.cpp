#include "../print/texavailable.h"
#include "preprintfixture.h"
#include "print/ciftexengine.h"
#include "services/cifeditsettings.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTest>

namespace
{

QString sample()
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class PreprintHtmlTest : public QObject
{
    Q_OBJECT

private slots:
    void samplePage();
    void paneUntouched_data();
    void paneUntouched();
    void sections_data();
    void sections();
    void contentsPerPage();
    void equationImages();
    void manyEquations();
    void unsafeIdentifiers();
    void journalLine_data();
    void journalLine();
    void refinementOfTheBlock_data();
    void refinementOfTheBlock();
};

// The sample's page: an XHTML document with its journal's catch line, its sections
// and a contents list, which a real HTML parser and a real RTF reader take
// without a complaint.
void PreprintHtmlTest::samplePage()
{
    PreprintFixture f(sample());
    const QString page = f.layer.getZunaCPreprintHtml(QStringLiteral("Vexa"), f.output(QStringLiteral("sample")), QString());
    QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"")));
    QVERIFY(!page.contains(QStringLiteral("<i>Zuna Cryst. C</i>")));
    QVERIFY(page.contains(QStringLiteral("<div class=\"catchlinee\">\n<p>Submitted to <i>Zuna Cryst. E</i></p>")));
    for (const char *key : {"bodysection", "acknowledgements", "trovreferences", "computingdetails", "figures"})
        QVERIFY2(page.contains(QStringLiteral("<li class=\"%1\">").arg(QLatin1String(key))), key);
    QVERIFY(page.contains(QStringLiteral("<div class=\"datablock1\">")));
    QVERIFY(page.endsWith(QStringLiteral("<!-- ENDOFBODY -->\n</div>\n</body>\n</html>")));
    QVERIFY(page.contains(cifeditSettings::journalsite() + QStringLiteral("e/styles/kestrow-sub.css")));

    // An XHTML page: well-formed for libxml2's parser, and clean for an
    // HTML5 parser.
    QString errors;
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        QSKIP("xmllint is not installed (Debian package libxml2-utils)");
    QCOMPARE(readWith(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("-")},
                      page.toUtf8(), &errors),
             0);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    QCOMPARE(readWith(html5Python, {QStringLiteral("-c"), html5Parse}, page.toUtf8(), &errors), 0);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));

    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    QString output;
    QCOMPARE(readRtf(cifPreprints::htmToRtf(page, QString()), &output, &errors), 0);
    QVERIFY2(!errors.contains(QLatin1String("rror")), qPrintable(errors));
    QVERIFY(output.contains(QStringLiteral("Acknowledgements")));
}

void PreprintHtmlTest::paneUntouched_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("full form") << "Vexa";
    QTest::newRow("production form") << "C-";
}

// Building the page writes no audit record, journal form, correction or
// reference list into the CIF pane: the user's CIF stays as it was.
void PreprintHtmlTest::paneUntouched()
{
    QFETCH(QString, mode);
    const QString cif = sample();
    PreprintFixture f(cif);
    f.document.setModified(false);
    const QString page = f.layer.getZunaCPreprintHtml(mode, f.output(), QString());
    QCOMPARE(f.document.toPlainText(), cif);
    QVERIFY(!f.document.isModified());
    QVERIFY(!page.isEmpty());
}

void PreprintHtmlTest::sections_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("absent");
    const QString title = QStringLiteral("data_global\n_publ_section_title 'A title'\n");
    QTest::newRow("acknowledgements unknown") << title + "_publ_section_acknowledgements ?\n"
                                              << "Vexa" << "" << "acknowledgements";
    QTest::newRow("no reference list") << title + "_publ_section_references 'NOT FOUND'\n"
                                       << "Vexa" << "" << "trovreferences";
    QTest::newRow("later block's funding")
        << title + "_kestrow_funding_html 'First funder'\ndata_II\n_kestrow_funding_html 'Second funder'\n"
        << "Vexa" << "Funding for this research was provided by: Second funder</p>" << "First funder";
    QTest::newRow("no funding in the production form")
        << title + "_kestrow_funding_html 'Funder'\n" << "C-" << "" << "endfundingdiv";
    QTest::newRow("title footnote marker")
        << title + "_publ_section_title_footnote 'A note'\n"
        << "Vexa" << "A title <span class=\"fnmarker\">&#8224;</span></h3>" << "";
}

void PreprintHtmlTest::sections()
{
    QFETCH(QString, cif);
    QFETCH(QString, mode);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    PreprintFixture f(cif);
    const QString page = f.layer.getZunaCPreprintHtml(mode, f.output(), QStringLiteral(" http://127.0.0.1:9/s.css "));
    QVERIFY(page.contains(QStringLiteral("<link href=\"http://127.0.0.1:9/s.css\" rel=\"stylesheet\"")));
    if (!present.isEmpty())
        QVERIFY2(page.contains(present), qPrintable(page));
    if (!absent.isEmpty())
        QVERIFY2(!page.contains(absent), qPrintable(absent));
}

// Each page gets a contents list of its own.
void PreprintHtmlTest::contentsPerPage()
{
    PreprintFixture f(sample());
    f.layer.getZunaCPreprintHtml(QStringLiteral("Vexa"), f.output(), QString());
    const QStringList first = f.layer.contentsList;
    f.layer.getZunaCPreprintHtml(QStringLiteral("Vexa"), f.output(), QString());
    QCOMPARE(f.layer.contentsList, first);
    QCOMPARE(first.first(), QStringLiteral("<ul>"));
    QCOMPARE(first.last(), QStringLiteral("</ul>"));
}

// Equations of the CIF and of the equation service become images beside
// the page; two service images of one second get two files. The service's
// address in the interactive page's form, which names the equation after
// its TeX text, gives TeX the text alone.
void PreprintHtmlTest::equationImages()
{
    REQUIRE_TEX();
    PreprintFixture f(QStringLiteral("data_p\nloop_\n_vexa_publ_object.id\n_vexa_publ_object.content\n12 'a+b'\n"));
    const QString service = cifeditSettings::equationsite() + QStringLiteral("/pellora/opentex.php?tex=");
    const QString page = QStringLiteral("<p>\\object_12_tex and <img src=\"") + service +
                         QStringLiteral("x%5E2&type=.png\" /> and <img src=\"") + service +
                         QStringLiteral("y%5E2&type=.png\" /> and <img class=\"equationobject\" border=\"0\" "
                                        "align=\"middle\" src=\"") +
                         service + QStringLiteral("z%5E%7B2%7D&id=7&type=.png\" /></p>");
    const QString done = f.layer.texEquationImages(page, f.folder.path());
    QVERIFY2(done.contains(QStringLiteral("src=\"./texobject12.png\"")), qPrintable(done));
    QVERIFY(QFile::exists(f.folder.path() + QStringLiteral("/texobject12.png")));
    QVERIFY2(!done.contains(QStringLiteral("opentex.php")), qPrintable(done));
    const QRegularExpression image(QStringLiteral("<img class=\"equationobject\" style=\"width:\\d+px;height:\\d+px;\" "
                                                  "border=\"0\" align=\"middle\" src=\"./texobject(\\d+).png\" />"));
    QStringList ids;
    for (auto match = image.globalMatch(done); match.hasNext();)
        ids << match.next().captured(1);
    QCOMPARE(ids.size(), 4);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 4);
    QCOMPARE(QImage(f.folder.path() + QStringLiteral("/texobject") + ids.last() + QStringLiteral(".png")).text(
                 QStringLiteral("TeXsource")),
             CifTexEngine::texDocument(QStringLiteral("z^{2}")));
    // A second page in the same second takes new names, not those files.
    const QString again = f.layer.texEquationImages(page, f.folder.path());
    for (auto match = image.globalMatch(again); match.hasNext();) {
        const QString id = match.next().captured(1);
        QVERIFY(id == QLatin1String("12") || !ids.contains(id));
    }
}

// A paper of many equations, whose loop runs longer than the lines a lookup
// reads of most loops: each equation gets its picture or is named among
// those without one.
void PreprintHtmlTest::manyEquations()
{
    REQUIRE_TEX();
    const int count = 250;
    QString rows;
    QString markers;
    for (int i = 0; i < count; ++i) {
        rows += QStringLiteral("'%1' 'tex'\n;\nx^{%1}\n;\n").arg(1000 + i);
        markers += QStringLiteral(" \\object_%1_tex").arg(1000 + i);
    }
    PreprintFixture f(QStringLiteral("data_p\nloop_\n_vexa_publ_object.id\n_vexa_publ_object.type\n"
                                     "_vexa_publ_object.content\n") +
                      rows);
    // The first ones pictured in that time, as many as the machine makes,
    // the others stopped for it.
    f.layer.texBudget = 3000;
    const QString done = f.layer.texEquationImages(QStringLiteral("<p>") + markers + QStringLiteral("</p>"),
                                                   f.folder.path());
    const int pictures = QDir(f.folder.path()).entryList({QStringLiteral("texobject*.png")}).size();
    QCOMPARE(pictures + f.layer.unmadeEquations.size(), count);
    // None failed: each one named was stopped for the time.
    for (const QString &named : qAsConst(f.layer.unmadeEquations))
        QVERIFY2(named.contains(QLatin1String("the time for TeX equations ran out")), qPrintable(named));
    // The page shows each picture made and keeps the marker of each
    // equation without one: it points at no picture that is not there.
    QCOMPARE(done.count(QLatin1String("<img class=\"equationobject\"")), pictures);
    QCOMPARE(done.count(QLatin1String("\\object_")), f.layer.unmadeEquations.size());
    const QRegularExpression shown(QStringLiteral("src=\"\\./(texobject\\d+\\.png)\""));
    for (auto match = shown.globalMatch(done); match.hasNext();) {
        const QString file = match.next().captured(1);
        QVERIFY2(QFile::exists(f.folder.path() + QLatin1Char('/') + file), qPrintable(file));
    }
}

// Identifiers are CIF text: one that leaves the folder, or holds pattern
// characters, is not rendered and keeps its marker, and no other marker is
// replaced for it; a harmless one is pictured.
void PreprintHtmlTest::unsafeIdentifiers()
{
    REQUIRE_TEX();
    PreprintFixture f(QStringLiteral("data_p\nloop_\n_vexa_publ_object.id\n_vexa_publ_object.content\n"
                                     "../x 'a'\n'.*' 'b'\nA_b-c 'c'\n"));
    // Time enough for the harmless one on any machine: it must be pictured.
    f.layer.texPolls = 600;
    const QString page =
        QStringLiteral("<p>\\object_../x_tex \\object_ab_tex \\object_.*_tex \\object_A_b-c_tex</p>");
    const QString done = f.layer.texEquationImages(page, f.folder.path());
    QVERIFY(done.contains(QStringLiteral("\\object_../x_tex")));
    QVERIFY(done.contains(QStringLiteral("\\object_ab_tex")));
    QVERIFY(done.contains(QStringLiteral("\\object_.*_tex")));
    QVERIFY2(!done.contains(QStringLiteral("\\object_A_b-c_tex")) && done.contains(QStringLiteral("./texobjectA_b-c.png")),
             qPrintable(done));
    QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("texobjectA_b-c.png"))));
    QVERIFY(!QFile::exists(f.folder.path() + QStringLiteral("/../x.tex")));
    QDir parent(f.folder.path());
    parent.cdUp();
    QVERIFY(parent.entryList({QStringLiteral("texobject*")}).isEmpty());
    // The equation it did not render is named, as one without an image.
    const QString named = QStringLiteral("No image of the TeX equation: its identifier \"../x\" cannot name a file; "
                                         "the equation: a");
    QVERIFY2(f.layer.unmadeEquations.contains(named), qPrintable(f.layer.unmadeEquations.join(QLatin1Char('\n'))));
    QVERIFY2(f.layer.unmadeEquations.contains(QStringLiteral("No image of the TeX equation: its identifier \".*\" cannot "
                                                             "name a file; the equation: b")),
             qPrintable(f.layer.unmadeEquations.join(QLatin1Char('\n'))));
}

namespace
{

// The catch lines a reader shows of an HTML text: the text as a page looks
// without its stylesheet.
QStringList catchLines(const QString &html)
{
    QTextDocument page;
    page.setHtml(html);
    QStringList lines;
    for (const QString &line : page.toPlainText().split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("Submitted to")))
            lines.append(line.trimmed());
    }
    return lines;
}

} // namespace

void PreprintHtmlTest::journalLine_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("mode"); // "Vexa": the RTF export's page; "C-": the batch page
    QTest::addColumn<QString>("line"); // empty: no catch line
    QTest::addColumn<bool>("general"); // the last build was the general preprint (C+)
    const QString title = QStringLiteral("data_global\n_publ_section_title 'A title'\n");
    const QString type = QStringLiteral("loop_\n_kestrow_info_cif.paper_type\n %1\n");
    QTest::newRow("paper type CE") << title + type.arg("CE") << "Vexa" << "Submitted to Zuna Cryst. C" << false;
    QTest::newRow("paper type EE") << title + type.arg("EE") << "C-" << "Submitted to Zuna Cryst. E" << false;
    QTest::newRow("data report") << title + type.arg("E") << "Vexa" << "Submitted to Zuna Cryst. E" << false;
    // The journal asked for wins over a recorded type, as when the CIF is opened.
    QTest::newRow("section E asked for")
        << title + "_publ_requested_journal 'Zuna Crystallographica Section E'\n" + type.arg("CE") << "C-"
        << "Submitted to Zuna Cryst. E" << false;
    QTest::newRow("section B") << title + "_publ_requested_journal 'Zuna Cryst. B'\n" << "Vexa" << "" << false;
    QTest::newRow("data journal") << title + type.arg("EX") << "C-" << "" << false;
    QTest::newRow("no journal") << title << "C-" << "" << false;
    // Mode C and the general preprint both record "?": the mode built last tells them apart.
    QTest::newRow("built in mode C") << title + type.arg("?") << "Vexa" << "Submitted to Zuna Cryst. C" << false;
    QTest::newRow("general preprint") << title + type.arg("?") << "Vexa" << "" << true;
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    const auto real = [&shared](const char *name) {
        QFile file(shared + QLatin1Char('/') + QLatin1String(name));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    QTest::newRow("C paper, RTF") << real("cu3182sup1.cif") << "Vexa" << "Submitted to Zuna Cryst. C" << false;
    QTest::newRow("E paper, RTF") << real("at2246.cif") << "Vexa" << "Submitted to Zuna Cryst. E" << false;
    QTest::newRow("C paper, batch page") << real("C13H22O3.cif") << "C-" << "Submitted to Zuna Cryst. C" << false;
    QTest::newRow("E paper, batch page") << real("br6138.cif") << "C-" << "Submitted to Zuna Cryst. E" << false;
    QTest::newRow("C submission form") << real("1000000_zunaC-submission-form.cif") << "C-"
                                       << "Submitted to Zuna Cryst. C" << false;
    QTest::newRow("B paper") << real("2104374.cif") << "C-" << "" << false;
}

// A page carries only its paper's journal line: read without its
// stylesheet, and in the RTF made from it, no second journal stands beside
// it.
void PreprintHtmlTest::journalLine()
{
    QFETCH(QString, cif);
    QFETCH(QString, mode);
    QFETCH(QString, line);
    QFETCH(bool, general);
    QVERIFY(!cif.isEmpty());
    PreprintFixture f(cif);
    f.layer.modeCPlus = general;
    const QString page = f.layer.getZunaCPreprintHtml(mode, f.output(), QString());
    const QStringList expected = line.isEmpty() ? QStringList() : QStringList{line};
    QCOMPARE(catchLines(page), expected);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed (Debian package unrtf)");
    QString read;
    QString errors;
    QCOMPARE(readRtf(cifPreprints::htmToRtf(page, QString()), &read, &errors), 0);
    QCOMPARE(catchLines(read), expected);
}

void PreprintHtmlTest::refinementOfTheBlock_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("absolute"); // the absolute-structure rows stand
    QTest::newRow("centrosymmetric") << "P 21/n" << false;
    QTest::newRow("non-centrosymmetric") << "P 21 21 21" << true;
}

// The page's refinement tables follow what its crystal-data tables found
// of the block: a centrosymmetric group has no absolute structure, and a
// formula with hydrogen gets the H-atom treatment.
void PreprintHtmlTest::refinementOfTheBlock()
{
    QFETCH(QString, group);
    QFETCH(bool, absolute);
    PreprintFixture f("data_I\n_chemical_formula_sum 'C6 H6'\n_symmetry_space_group_name_H-M '" + group +
                      "'\n_refine_ls_number_parameters 167\n_refine_ls_hydrogen_treatment constr\n"
                      "_refine_ls_abs_structure_details 'Flack (1983), 1234 Friedel pairs'\n"
                      "_refine_ls_abs_structure_Flack 0.02(3)\n"
                      "loop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n");
    f.layer.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    f.layer.getSpaceGroups();
    QVERIFY(!f.layer.spaceGroups.isEmpty());
    const QString page = f.layer.getZunaCPreprintHtml(QStringLiteral("C-"), f.output(), QString());
    // The long and the short refinement table.
    const QRegularExpression table(QStringLiteral("tablewraprefinementdata(long|short)(.*)endtablewraprefinementdata"),
                                   QRegularExpression::InvertedGreedinessOption |
                                       QRegularExpression::DotMatchesEverythingOption);
    QStringList forms;
    for (auto match = table.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString text = found.captured(2);
        forms << found.captured(1);
        QCOMPARE(text.contains(QStringLiteral("Absolute structure:")), absolute);
        QCOMPARE(text.contains(QStringLiteral("Absolute structure parameter: 0.02 (3)")), absolute);
        QVERIFY2(text.contains(QStringLiteral("H-atom parameters constrained")), qPrintable(text));
    }
    QCOMPARE(forms, (QStringList{"long", "short"}));
}

KESTROW_TEST(PreprintHtmlTest)
#include "preprinthtmltest.moc"
