#include "preprintfixture.h"
#include "reader/cif.h"
#include "services/cifeditsettings.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sample()
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// A layer whose template folder holds the program's templates and the
// test's own one that carries every marker.
struct TemplateFixture : PreprintFixture {
    explicit TemplateFixture(const QString &text) : PreprintFixture(text)
    {
        QDir(folder.path()).mkpath(QStringLiteral("app/py"));
        const QString py = folder.path() + QStringLiteral("/app/py/");
        for (const char *name : {"kestrowtemplate.html", "vexadatatemplate.html", "zciftemplate_word.html"})
            QFile::copy(QStringLiteral(KESTROW_SOURCE_DIR "/resources/py/") + QLatin1String(name), py + QLatin1String(name));
        QFile::copy(testrunner::ownFixture(QStringLiteral("preprint/alltemplate.html")), py + QStringLiteral("alltemplate.html"));
        layer.appDir = folder.path() + QStringLiteral("/app/");
    }
    QString fill(const QString &name, QString *script = nullptr)
    {
        return layer.getPreprintHtmlTemplate(QString(), output(), name, script);
    }
};

// Everything a template can show, in the sample's publication block.
QString fullSample()
{
    QString text = sample();
    // The sample's own body loop gives way to the test's, beside a comment.
    const int loop = text.indexOf(QLatin1String("loop_\n_publ_body_element"));
    const int end = text.indexOf(QLatin1String("\n_publ_section_references"), loop);
    if (loop >= 0 && end > loop)
        text.replace(loop, end - loop, QStringLiteral("_publ_section_comment 'A comment.'\n"));
    text.replace(QLatin1String("_publ_section_abstract"),
                 QLatin1String("_publ_section_title_footnote 'A note.'\n_publ_section_keywords 'crystal structure'\n"
                               "_publ_section_related_literature 'For related work, see: Smith & Jones (2001).'\n"
                               "_publ_section_exptl_prep 'Made from the acid.'\n"
                               "_publ_section_exptl_refinement 'H atoms rode on their parents.'\n"
                               "_kestrow_funding_html 'The Research Council'\n"
                               "loop_\n_publ_body_element\n_publ_body_title\n_publ_body_contents\n"
                               "section Introduction 'Ketones matter.'\nsubsection Results 'They crystallize.'\n"
                               "_publ_section_abstract"));
    return text;
}

} // namespace

// A paper template filled from the CIF at its markers.
class TemplatePreprintTest : public QObject
{
    Q_OBJECT

private slots:
    void unusableTemplate_data();
    void unusableTemplate();
    void everyMarkerFilled();
    void secondRunFindsTheMark();
    void bodySections();
    void experimentalTexts_data();
    void experimentalTexts();
    void placeholders();
    void wordTemplate();
    void equationImages();
    void referencesFromReaderModel();
    void chosenTables();
};

void TemplatePreprintTest::unusableTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "nosuch.html" << "Template not found: nosuch.html";
    QTest::newRow("parent folder") << "../alltemplate.html" << "file name in the template folder";
    QTest::newRow("absolute") << "/etc/hostname" << "file name in the template folder";
    QTest::newRow("empty") << "" << "file name in the template folder";
}

// A name from the command line stays a file of the template folder; a
// template that is not there gives nothing, says so and leaves the CIF and
// the layers as they were.
void TemplatePreprintTest::unusableTemplate()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TemplateFixture f(sample());
    f.layer.symbolFont = QStringLiteral("Symbol");
    QCOMPARE(f.fill(name), QString());
    QCOMPARE(f.document.toPlainText(), sample());
    QVERIFY2(f.log().contains(message), qPrintable(f.log()));
    QCOMPARE(f.layer.symbolFont, QStringLiteral("Symbol"));
    QVERIFY(!f.layer.exportMode);
}

// A template holding every marker has all of them filled, and the CIF its
// audit record.
void TemplatePreprintTest::everyMarkerFilled()
{
    TemplateFixture f(fullSample());
    f.layer.symbolFont = QStringLiteral("Symbol");
    QString script = QStringLiteral("var before;");
    const QString page = f.fill(QStringLiteral("alltemplate.html"), &script);
    QVERIFY(!page.isEmpty());
    QFile fixture(testrunner::ownFixture(QStringLiteral("preprint/alltemplate.html")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QString markers = QString::fromUtf8(fixture.readAll());
    auto marker = QRegularExpression(QStringLiteral("<!-- [a-zA-Z_]+ -->")).globalMatch(markers);
    int count = 0;
    while (marker.hasNext()) {
        const QString text = marker.next().captured(0);
        QVERIFY2(!page.contains(text), qPrintable(text));
        ++count;
    }
    QCOMPARE(count, 25);
    QVERIFY(page.contains(QLatin1String("Funding for this research was provided by: The Research Council")));
    QVERIFY(page.contains(QLatin1String("<p>Figure 1. ")));
    QVERIFY(page.contains(QLatin1String("experimental_zunab_div")));
    QVERIFY(script.startsWith(QLatin1String("var before;<script")));
    QVERIFY(f.document.toPlainText().contains(QDate::currentDate().toString(Qt::ISODate) +
                                              " # Formatted by Vexa Kestrow system"));
    QCOMPARE(f.layer.symbolFont, QStringLiteral("Symbol"));
    QVERIFY(!f.layer.exportMode);
}

// The second filling finds the mark of the first and writes none.
void TemplatePreprintTest::secondRunFindsTheMark()
{
    TemplateFixture f(sample());
    QVERIFY(!f.fill(QStringLiteral("kestrowtemplate.html")).isEmpty());
    const QString once = f.document.toPlainText();
    QCOMPARE(once.count(QLatin1String("# Formatted by Vexa Kestrow system")), 1);
    QVERIFY(!f.fill(QStringLiteral("kestrowtemplate.html")).isEmpty());
    QCOMPARE(f.document.toPlainText().count(QLatin1String("# Formatted by Vexa Kestrow system")), 1);
}

// Numbered body sections from the body loop, then the classic sections.
void TemplatePreprintTest::bodySections()
{
    TemplateFixture f(fullSample());
    const QString page = f.fill(QStringLiteral("alltemplate.html"));
    const QStringList labels = {"data-section-level=\"section\" >1. </span>Introduction",
                                "data-section-level=\"subsection\" >1.1. </span>Results",
                                "data-section-level=\"section\" >2. </span>Comment",
                                "data-section-level=\"section\" >3. </span>Synthesis and crystallization",
                                "data-section-level=\"section\" >4. </span>Refinement"};
    int at = 0;
    for (const QString &label : labels) {
        at = page.indexOf(label, at);
        QVERIFY2(at >= 0, qPrintable(label));
    }
}

void TemplatePreprintTest::experimentalTexts_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("preparation");

    QTest::newRow("from the body") << "" << "<div><p>Made from the acid.</p></div>";
    QTest::newRow("own item") << "_publ_section_exptl_prep 'Grown from ethanol.'\n"
                              << "<div><p>Grown from ethanol.</p></div>";
}

// A body section about the synthesis stands in for a missing preparation
// item, enclosed in one paragraph.
void TemplatePreprintTest::experimentalTexts()
{
    QFETCH(QString, items);
    QFETCH(QString, preparation);
    TemplateFixture f("data_x\n" + items +
                      "loop_\n_publ_body_title\n_publ_body_contents\n"
                      "'Synthesis and crystallization' 'Made from the acid.'\n'Discussion' 'It is flat.'\n");
    QString page = f.fill(QStringLiteral("alltemplate.html"));
    page.remove(QLatin1Char('\n'));
    QVERIFY2(page.contains(preparation), qPrintable(page));
    QVERIFY(page.contains(QLatin1String("<div><p>It is flat.</p></div>")));
}

// Without authors or captions: the placeholder loops and the markers of
// what is missing stay.
void TemplatePreprintTest::placeholders()
{
    TemplateFixture f(QStringLiteral("data_x\n_cell_length_a 5\n_publ_section_title 'A \"quoted\" <i>D</i>-form'\n"));
    const QString page = f.fill(QStringLiteral("alltemplate.html"));
    QVERIFY(page.contains(QLatin1String("value=\"12\t_vexa_publ_author.id\t")));
    QVERIFY(page.contains(QLatin1String("value=\"10\t_vexa_publ_author_address.id\t")));
    QVERIFY(page.contains(QLatin1String("Enter author details here")));
    QVERIFY(page.contains(QLatin1String("<!-- figuretemplate -->")));
    QVERIFY(page.contains(QLatin1String("<!-- keywords -->")));
    QVERIFY(page.contains(QLatin1String("<span class=\"scp\"><font size=\"2\">D</font></span>-form")));
}

// The word-processor template: field codes, its own paragraph classes and
// a placeholder caption.
void TemplatePreprintTest::wordTemplate()
{
    TemplateFixture f(sample().remove(QRegularExpression(QStringLiteral("_publ_section_figure_captions\n;[^;]*;\n"))));
    const QString page = f.fill(QStringLiteral("zciftemplate_word.html"));
    QVERIFY(page.contains(QLatin1String("class=\"Vexasanstextbold\"")));
    QVERIFY(!page.contains(QLatin1String("<div class=\"trovaffiliations\"")));
    QVERIFY(page.contains(QLatin1String("Each figure caption should be a single paragraph [style: Vexa figure caption]")));
    QVERIFY(page.contains(QLatin1String("<p class=\"Vexareferences\">")));
    QVERIFY(page.contains(QLatin1String("<!-- structures_sup -->")));
    QVERIFY(page.contains(QLatin1String("<!-- jscif -->")));
}

// Equation images address the equation service with their TeX source and
// keep the size of the local image; identifier 1 does not take the image
// of 11.
void TemplatePreprintTest::equationImages()
{
    TemplateFixture f(QStringLiteral("data_x\n_cell_length_a 5\n"));
    // The pictures of equations lie in the layer's scratch folder, which
    // is the test's own.
    f.layer.tmpDir = f.folder.path();
    QFile page(f.layer.appDir + QStringLiteral("py/eq.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<p><img src=\"tex1://object_1_tex.png\" /> <img src=\"tex2://object_11_tex.png\" /></p>\n");
    page.close();
    CifEquation one;
    one.id = QStringLiteral("1");
    one.tex = QStringLiteral("a b\\frac{1}{2}");
    CifEquation eleven;
    eleven.id = QStringLiteral("11");
    eleven.tex = QStringLiteral("x");
    f.layer.equationList << one << eleven;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString file = f.layer.imageFolder() + QStringLiteral("/object_1_tex.png");
    QVERIFY(image.save(file));
    const QString filled = f.fill(QStringLiteral("eq.html"));
    QFile::remove(file);
    const QString service = cifeditSettings::equationsite() + QStringLiteral("/pellora/opentex.php?tex=");
    QVERIFY2(filled.contains("<img class=\"equationobject\" style=\"width:30px;height:20px;\" border=\"0\" align=\"middle\" src=\"" +
                             service + "a%20b%5Cfrac%7B1%7D%7B2%7D&id=1&type=.png\" />"),
             qPrintable(filled));
    QVERIFY(filled.contains("<img class=\"equationobject\"  border=\"0\" align=\"middle\" src=\"" + service +
                            "x&id=11&type=.png\" />"));
}

// With the reader model in use the references keep their identifiers as
// classes, from the first block that holds the list as one item.
void TemplatePreprintTest::referencesFromReaderModel()
{
    const QString text = QStringLiteral(
        "data_a\nloop_\n_publ_section_references\n'In a loop.'\n"
        "data_b\n_publ_section_references\n;\n\\\\bb012 Adams, A. (2001).\n   \n\\\\Qbb003 Brown,\n  B. (2002).\n\n"
        "\\\\bb000 Clark, C. (2003).\n\nDavis, D. (2004).\n;\n");
    TemplateFixture f(text);
    QFile file(f.folder.path() + QStringLiteral("/r.cif"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    cif model;
    model.loadCif(file.fileName(), -1, true);
    f.layer.cifObject = &model;
    f.layer.useCifObject = true;
    QFile page(f.layer.appDir + QStringLiteral("py/refs.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<div><!-- referencesection --></div>");
    page.close();
    QString filled = f.fill(QStringLiteral("refs.html"));
    f.layer.useCifObject = false;
    filled.remove(QLatin1Char('\n'));
    QCOMPARE(filled, QStringLiteral("<div><p class=\"bb012\">Adams, A. (2001).</p><p class=\"Qbb003\">Brown, B. (2002).</p>"
                                    "<p>Clark, C. (2003).</p><p>Davis, D. (2004).</p></div>"));
}

// The tables the author chose carry a mark; the comparison table comes
// first even when the list leaves it out.
void TemplatePreprintTest::chosenTables()
{
    QString text = sample();
    text.replace(QLatin1String("data_I\n"), QLatin1String("data_I\n_kestrow_datablock.id 'b1'\n"));
    text += QStringLiteral("\nloop_\n_kestrow_info_tables.block_id\n_kestrow_info_tables.reference_item\n"
                           "'b1' '_geom_bond_atom_site_label_1'\n");
    TemplateFixture f(text);
    QString page = f.fill(QStringLiteral("kestrowtemplate.html"));
    page.remove(QLatin1Char('\n'));
    const int compare = page.indexOf(QLatin1String("experimental_zunab_div"));
    const int bonds = page.indexOf(QLatin1String("id=\"I _geom_bonds\""));
    QVERIFY(compare >= 0 && bonds > compare);
    QVERIFY(page.indexOf(QLatin1String("Table 1</b>"), compare) < bonds);
    QVERIFY(page.indexOf(QLatin1String("Table 2</b>"), bonds) > bonds);
    QVERIFY(page.contains(QLatin1String("data-trov=\"yes\" class=\"tablewrap")));
}

KESTROW_TEST(TemplatePreprintTest)
#include "templatepreprinttest.moc"
