/*
 * Compares the HTML that two browsers, one on a DDL1 and one on a DDL2 dictionary, return for
 * single names with the exact text expected, as whole pages or as fragments of them. Both browsers
 * are made once and shared by the page tests, so a change of state in one test would reach the
 * later ones. Each look-up passes its own position and found variable. QTest runs a test slot once
 * for each row of the _data slot with the same name. The expected strings quote the fixture
 * dictionaries and their notes, so the two must be changed together.
 */
#include "dialogs/dicform.h"

#include "testrunner.h"

#include <QTest>

// The pages of dictionary blocks and the minimal HTML they pass through.
class DicFormPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void minimalHtml_data();
    void minimalHtml();
    void ddl1ItemPage();
    void ddl1Rows_data();
    void ddl1Rows();
    void ddl2Pages_data();
    void ddl2Pages();
    void notFound();

private:
    // Null until initTestCase has run; cleanupTestCase may delete them in either state.
    dicForm *ddl1 = nullptr;
    dicForm *ddl2 = nullptr;
};

void DicFormPageTest::initTestCase()
{
    // Made without a parent, so no other object deletes them.
    ddl1 = new dicForm(nullptr, testrunner::ownFixture(QStringLiteral("dic/cif_tst.dic")));
    ddl2 = new dicForm(nullptr, testrunner::ownFixture(QStringLiteral("dic/cif_tst2.dic")));
}

void DicFormPageTest::cleanupTestCase()
{
    delete ddl1;
    delete ddl2;
}

// A "<" that opens no accepted tag becomes "&lt;", while ">" is left alone: "<sup>" comes out as
// "&lt;sup>".
void DicFormPageTest::minimalHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("lone <") << "a < b" << "a &lt; b";
    QTest::newRow("paragraph kept, superscript shown as text")
        << "<p>x<sup>2</sup></p>" << "<p>x&lt;sup>2&lt;/sup></p>";
    QTest::newRow("td attributes dropped, tr with blank") << "<tr ><td align=left>1</td></tr>"
                                                          << "<tr><td>1</td></tr>";
    QTest::newRow("CIF link") << "<CIF href=\"_a\">x</CIF>" << "<A href=\"_a\">x</A>";
    // Opening tags are rewritten with a capital A but a closing "</a>" is copied, which gives the
    // mixed pair also seen in the pages below.
    QTest::newRow("lower-case anchor keeps its closing tag") << "<a href=\"_a\">x</a>" << "<A href=\"_a\">x</a>";
    QTest::newRow("green bold") << "<font color=green><b>x</b></font>" << "<font color=green><b>x</b></font>";
    QTest::newRow("comment without hyphen removed") << "a<!-- hr2 -->b" << "ab";
    QTest::newRow("comment with hyphen stays as text") << "a<!-- x-y -->b" << "a&lt;!-- x-y -->b";
    // The attribute makes the difference: a bare "<table>" does reach the page, as the looped list
    // row of ddl1Rows_data shows.
    QTest::newRow("table with border stays as text") << "<table border=1>" << "&lt;table border=1>";
    QTest::newRow("script stays as text") << "<script>alert(1)</script>" << "&lt;script>alert(1)&lt;/script>";
    QTest::newRow("empty") << "" << "";
}

void DicFormPageTest::minimalHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(dicForm::ciftohtmMin(text), html);
}

void DicFormPageTest::ddl1ItemPage()
{
    // Neither the -1 passed in nor a possible block position, so a call that left it unset would
    // fail the comparison.
    int found = -2;
    // The blanks around the name must not reach the heading, and -1 asks for a search by name.
    const QString page = ddl1->showDicItem(QStringLiteral(" _cell_length_a "), -1, &found);
    QCOMPARE(found, ddl1->findDatablockDic(QStringLiteral("data_cell_length_a")));
    // The whole page is compared, which fixes the order of its rows as well. The side file also
    // has a note on _cell_length, but only entries that begin with the full name asked belong
    // here.
    QCOMPARE(page, QStringLiteral("<p><tt><b>_cell_length_a</b></tt></p>"
                                  "<p><b>Name: </b><tt><A href=\"_cell_length_a\">_cell_length_a</a></tt></p>"
                                  "<p><b>Category: </b><A href=\"cell\">cell</a></p>"
                                  "<p><b>Type: </b>numb (esd)</p>"
                                  "<p><b>Enumeration range</b>: 0.0 to infinity</p>"
                                  "<p><b>Units</b>: A (angstroms, it's said)</p>"
                                  "<p><b>Definition:</b></p><p>The edge a of the cell.</p>"
                                  "<p><br><br><font color=green><b>Kestrow processing information <br>(not part of "
                                  "this dictionary):</b></font></p>"
                                  "<p><A href=\"_cell_length_a\">_cell_length_a</a> <br>  first note on a</p>"));
}

// Each row names one fragment the page must hold and one it must not. The second can't be left
// empty, since every string contains the empty one.
void DicFormPageTest::ddl1Rows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("absent");
    QTest::newRow("nearest match right after the heading")
        << "_atom_site_aniso_U_33"
        << "<p><tt><b>_atom_site_aniso_U_</b></tt></p><p>(nearest match to _atom_site_aniso_U_33)</p><p><b>Name: </b>"
        << "Must</b> appear";
    // A name ending in "_" is no link: a link ends with a letter, digit, "%" or bracket.
    QTest::newRow("listed name: no nearest-match note")
        << "_atom_site_aniso_U_11"
        << "<p><b>Related item: </b>_atom_site_aniso_B_</p><p><b>Related function: </b>conversion</p>"
        << "nearest match";
    // The two blanks before "to" surround the place of the missing limit. Only an upper limit may
    // read "infinity", as in ddl1ItemPage.
    QTest::newRow("range without a lower limit") << "_atom_site_aniso_U_11"
                                                 << "<p><b>Enumeration range</b>:  to 10</p>" << "infinity";
    QTest::newRow("definition names stay plain text, tags shown")
        << "_atom_site_aniso_U_11" << "Displacement &lt;sup>tensor&lt;/sup> elements; see _atom_site_aniso_B_11."
        << "<A href=\"_atom_site_aniso_B_11";
    QTest::newRow("category overview written plain") << "_cell" << "<p><b>Category: </b>category_overview</p>"
                                                     << "href=\"category_overview";
    QTest::newRow("looped list with its reference")
        << "_cell_setting"
        << "<p><b>Must</b> appear in a looped list containing <A href=\"_cell_length_a\">_cell_length_a</a></p>"
           "<p><b>Permitted values</b>: <table>"
        << "<b>Type";
    // Three examples with two details: "the first" precedes a, "the second" precedes b, and c
    // stands alone.
    QTest::newRow("looped examples, details first, short detail column")
        << "_cell_setting"
        << "<p><b>Example:</b></p><pre><tt>the first</tt></pre><pre><tt>a</tt></pre><pre><tt>the second</tt></pre>"
           "<pre><tt>b</tt></pre><pre><tt>c</tt></pre>"
        << "<td width";
}

void DicFormPageTest::ddl1Rows()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    int found = -1;
    const QString page = ddl1->showDicItem(name, -1, &found);
    // The page is the failure message, so a mismatch can be read from the log.
    QVERIFY2(page.contains(expected), qPrintable(page));
    QVERIFY2(!page.contains(absent), qPrintable(page));
}

void DicFormPageTest::ddl2Pages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    // An unknown item of a known category gets the category's page, without a nearest-match note.
    // Here the details follow their cases, and a detail of "." is printed as it stands.
    QTest::newRow("category page")
        << "_atom_site.no_such_item"
        << "<p><tt><b>_atom_site</b></tt></p><p><b>Category ID: </b><tt>atom_site</tt></p>"
           "<p><b>Mandatory: </b>no</p>"
           "<p><b>Key names: </b><A href=\"_atom_site.id\">_atom_site.id</a></p>"
           "<p><b>Description:</b></p><p>The atom sites, keyed by <A href=\"_atom_site.id\">_atom_site.id</a>.</p>"
           "<p><b>Example:</b></p><pre><tt>first case</tt></pre><pre><tt>its detail</tt></pre>"
           "<pre><tt>second case</tt></pre><pre><tt>.</tt></pre>";
    QTest::newRow("item page")
        << "_atom_site.fract_x"
        << "<p><tt><b>_atom_site.fract_x</b></tt></p>"
           "<p><b>Name: </b><tt><A href=\"_atom_site.fract_x\">_atom_site.fract_x</a></tt></p>"
           "<p><b>Category: </b><A href=\"atom_site\">atom_site</a></p><p><b>Mandatory: </b>no</p>"
           "<p><b>Type: </b>float (esd)</p>"
           "<p><b>Permitted values:</b></p><pre><tt>0.0</tt></pre><pre><tt>origin</tt></pre>"
           "<pre><tt>0.5</tt></pre><pre><tt>half</tt></pre>";
    // A row without data is left out altogether, label included.
    QTest::newRow("item frame with none of the rows") << "_refine_b_iso.value"
                                                      << "<p><tt><b>_refine_b_iso.value</b></tt></p>"
                                                         "<p><b>Name: </b><tt><A href=\"_refine_b_iso.value\">"
                                                         "_refine_b_iso.value</a></tt></p>"
                                                         "<p><b>Category: </b><A href=\"refine_b_iso\">refine_b_iso"
                                                         "</a></p>";
}

void DicFormPageTest::ddl2Pages()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    int found = -1;
    QCOMPARE(ddl2->showDicItem(name, -1, &found), page);
}

void DicFormPageTest::notFound()
{
    // Starts at 0 so that the -1 expected below must come from the call.
    int found = 0;
    QCOMPARE(ddl1->showDicItem(QStringLiteral("_nothing"), -1, &found), QStringLiteral("Not found"));
    QCOMPARE(found, -1);
    // This item is in the dictionary, yet it is not found: -7, unlike -1, starts no search by
    // name, and it comes back unchanged.
    QCOMPARE(ddl2->showDicItem(QStringLiteral("_atom_site.label"), -7, &found), QStringLiteral("Not found"));
    QCOMPARE(found, -7);
    // A position with another name: the heading shows the name given.
    const int block = ddl1->findDatablockDic(QStringLiteral("data_cell_length_a"));
    // The block alone selects the page; the name only fills the heading, with the missing
    // underscore put in front.
    QVERIFY(ddl1->showDicItem(QStringLiteral("other"), block, &found).startsWith(
        QLatin1String("<p><tt><b>_other</b></tt></p>")));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
KESTROW_TEST(DicFormPageTest)
#include "dicformpagetest.moc"
