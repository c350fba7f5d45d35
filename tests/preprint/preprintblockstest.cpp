/*
 * Checks the part of the preprint made from the data blocks, and the HTML of single CIF items.
 * Small CIF texts are put together from strings and loaded into a PreprintFixture. Build then runs
 * the layer once in its constructor and keeps the article, the supporting information, their
 * contents lists and the script text for the checks. Some tests also look at what the run leaves
 * behind in the layer and its log, so they have to build first. The last tests skip Build and ask
 * the layer for one item at a time, including whether the document is changed.
 */
#include "preprintfixture.h"
#include "common/cifdataitem.h"
#include "testrunner.h"

#include <QTest>

namespace {

// Atom sites are what make a data block a structure in these tests: blocks with just a title or a
// cell length get no structure section. The text ends with a newline so that more items or another
// data block can follow it directly.
const QString atoms = QStringLiteral("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                                     "_atom_site_fract_y\n_atom_site_fract_z\nC1 C 0.1 0.2 0.3\nC2 C 0.2 0.3 0.4\n");
const QString bonds = QStringLiteral("loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n"
                                     "_geom_bond_distance\n_geom_bond_publ_flag\nC1 C2 1.523(3) yes\n");

// The per-block sections of a build, in the plain or the script form.
struct Build {
    // The "script" flag picks the form by passing either a string or a null pointer. With null,
    // scriptText stays empty and the values come out without their CIF links.
    Build(PreprintFixture *f, bool script, const QString &mode = QStringLiteral("JSx"))
    {
        // This is done in the body, not in an initializer, because "sections" is declared first:
        // the strings whose addresses are passed here would not have been constructed yet.
        sections = f->layer.getPreprintHtmlStructuresC(mode, QString(), QStringLiteral("x"), &articleContents,
                                                       &supportingContents, script ? &scriptText : nullptr);
    }
    // value() gives an empty string when the list is too short, so a missing part shows up as a
    // failed comparison and not as an index out of range.
    QString article() const { return sections.value(0); }
    QString supporting() const { return sections.value(1); }
    QStringList sections;
    QString articleContents;
    QString supportingContents;
    QString scriptText;
};

} // namespace

// The data-block section of the interactive preprint: headings, contents
// entries, tables, script records and the extra tables.
class PreprintBlocksTest : public QObject
{
    Q_OBJECT

private slots:
    void noBlocks();
    void noStructureBlocks();
    void oneStructure();
    void scriptForm();
    void twoStructuresAroundAnother();
    void specialDetails_data();
    void specialDetails();
    void blockNames_data();
    void blockNames();
    void valuesAsWritten();
    void singleItem_data();
    void singleItem();
    void singleItemWrittenBack();
};

void PreprintBlocksTest::noBlocks()
{
    // Even without any CIF the div for the extra tables and the full script frame have to be
    // there. The script is compared exactly, so its line breaks and spaces count.
    PreprintFixture f;
    Build build(&f, true);
    QCOMPARE(build.article(), QString());
    QCOMPARE(build.supporting(), QStringLiteral("<div id=\"extratables\"></div>"));
    QVERIFY(build.articleContents.isEmpty());
    QCOMPARE(build.scriptText, QStringLiteral("<script type=\"text/javascript\">\n/*\nvar cifblocks=new Array();\n*/\n"
                                                    " var bonds=new Array();\n var contacts=new Array();\n var angles=new "
                                                    "Array();\n var torsions=new Array();\n var hinteractions=new "
                                                    "Array();\n\n\nbonds.length=0;\ncontacts.length=0;\nangles.length=0;\n"
                                                    "torsions.length=0;\nhinteractions.length=0;\n</script>"));
}

void PreprintBlocksTest::noStructureBlocks()
{
    // Neither block has atom sites, so no structure section is built, and the log shows that the
    // geometry step is not even started.
    PreprintFixture f(QStringLiteral("data_a\n_publ_section_title T\ndata_b\n_cell_length_a 1\n"));
    Build build(&f, true);
    QCOMPARE(build.article(), QString());
    QVERIFY(build.articleContents.isEmpty() && build.supportingContents.isEmpty());
    QVERIFY(!f.log().contains(QLatin1String("Getting geometry data...")));
    // Script records do not depend on there being a structure: both blocks get one. In the record
    // of "a", dots stand for what is missing and "-1" takes the place of a number.
    QCOMPARE(build.scriptText.count(QStringLiteral("cifblocks.push(")), 2);
    QVERIFY(build.scriptText.contains(
        QStringLiteral("\n cifblocks.push(new cifblock(\"a\", \".\", \".\", \".\", bonds.slice(), contacts.slice(), "
                       "angles.slice(), torsions.slice(), hinteractions.slice(), \"-1\", \".\", \"\", \"\"));\n")));
}

void PreprintBlocksTest::oneStructure()
{
    PreprintFixture f("data_s1\n_chemical_name_systematic Benzene\n_cell_length_a 10.0\n_refine_ls_R_factor_gt 0.021\n"
                      "_refine_ls_wR_factor_ref 0.063\n_refine_ls_goodness_of_fit_ref 1.13\n_refine_ls_number_reflns 115\n"
                      "_refine_ls_number_parameters 7\n" +
                      atoms + bonds);
    Build build(&f, false);
    const QString supporting = build.supporting();
    QVERIFY2(supporting.contains(QLatin1String("<a name=\"chemicalnamesup1\"></a>Benzene</p>")), qPrintable(supporting));
    QVERIFY(supporting.startsWith(QLatin1String("<div id=\"s1 structure_sup\" class=\"datablock1\">")));
    // With a single structure the title is in the page but hidden; twoStructuresAroundAnother
    // checks the visible form.
    QVERIFY(build.article().contains(QLatin1String("<div class=\"structuretitle\" style=\"display:none;\">")));
    QVERIFY(build.articleContents.startsWith(
        QLatin1String("<li><a title=\"Structure (s1)\" href=\"#chemicalname1\">Structure (<a "
                      "class=\"datablockid\">s1</a>)</a><ul class=\"subcontents\"><li><a title=\"Crystal data\" "
                      "href=\"#crystaldata1\">Crystal data</a></li>")));
    QVERIFY(build.articleContents.endsWith(QLatin1String("</ul></li>")));
    // The coordinates count from 0 while the other anchors of the same structure count from 1, so
    // "coords0" and "crystaldata1" belong together. Link and anchor have to use the same counting.
    QVERIFY(build.supportingContents.contains(QLatin1String("href=\"#coords0\">Atomic coordinates</a></li>")));
    QVERIFY(supporting.contains(QLatin1String("<a name=\"coords0\"")));
    QVERIFY(supporting.contains(QLatin1String("\n</div><!-- enddatablockdiv -->")));
    // The plain form keeps the values and drops their CIF links.
    QVERIFY(!build.article().contains(QLatin1String("cifitem")));
    QVERIFY(!supporting.contains(QLatin1String("href=\"s1 ")));
    QVERIFY(build.article().contains(QLatin1String("<div class=\"_exptl_publ\">")));
    // The comments "sup" and "tnum" are working marks used while the tables are put together and
    // must not reach the finished article.
    QVERIFY(!build.article().contains(QLatin1String("<!-- sup -->")));
    QVERIFY(!build.article().contains(QLatin1String("<!-- tnum -->")));
    QVERIFY(supporting.endsWith(QLatin1String("<div id=\"extratables\"></div>")));
    QVERIFY(f.log().contains(QLatin1String("Getting atom site data...")));

    // Only the supporting crystal-data table goes without the end comment.
    QVERIFY(supporting.contains(QLatin1String("</table></div><!-- endtablewrapcrystaldatasupdiv -->")));
    QVERIFY(supporting.contains(
        QLatin1String("</table><!-- endtabledatatable --></div><!-- endtablewrapdatacollectionsupdiv -->")));
    // The article's refinement table: the entries not marked for the
    // supporting information, in two columns of equal length.
    int articleEntries = 0;
    // The rows the build leaves in the layer still carry the "sup" mark, although the finished
    // article does not. That lets the expected number of entries be worked out here and not
    // written down as a constant.
    for (const CifDataItem &row : f.layer.sectionRows)
        articleEntries += row.html.contains(QLatin1String("<!-- sup -->")) ? 0 : 1;
    // Without this check the comparison at the end could pass as 0 equals 0.
    QVERIFY(articleEntries > 0);
    const QString article = build.article();
    // The table is cut out between its anchor and its end comment, so rows of other tables in the
    // article are not counted.
    const int from = article.indexOf(QLatin1String("<a name=\"refinementdata1\"></a>"));
    const int to = article.indexOf(QLatin1String("<!-- endtablewraprefinementdatadiv -->"));
    QVERIFY(from >= 0 && to > from);
    // Each table row takes two entries and an odd one gets a row to itself, hence the rounding up:
    // 7 entries give (7 + 1) / 2 = 4 rows, and 8 entries give 4 as well.
    QCOMPARE(article.mid(from, to - from).count(QLatin1String("<tr>")), (articleEntries + 1) / 2);
}

void PreprintBlocksTest::scriptForm()
{
    // The script form makes values clickable and special details editable. The div's id joins
    // block name and item name with a space, which tells blocks with the same item apart.
    PreprintFixture f("data_s1\n_cell_length_a 10.0\n_refine_special_details 'Refined.'\n" + atoms + bonds);
    Build build(&f, true);
    QVERIFY2(build.supporting().contains(
                 QLatin1String("class=\"cifitem\" onclick=\"itemclicked(event, this); return false;\" name=")),
             qPrintable(build.supporting()));
    QVERIFY(build.supporting().contains(
        QLatin1String("<i>Refinement</i> <div id=\"s1 _refine_special_details\" class=\"editableTxt\" >")));
    QVERIFY(build.scriptText.contains(QLatin1String("cifblocks.push(new cifblock(\"s1\", \"y\", \"y\", \"y\"")));
    // The record carries the item as CIF source, quotes included, and not as the formatted HTML.
    QVERIFY(build.scriptText.contains(QLatin1String("_refine_special_details 'Refined.'")));
    // Both anchor lists are filled during the run, so they can be read once Build has been
    // constructed.
    QVERIFY(!f.layer.geomValueAnchors.isEmpty());
    QVERIFY(!f.layer.atomChainAnchors.isEmpty());
}

void PreprintBlocksTest::twoStructuresAroundAnother()
{
    // The block in the middle has no atoms. It must not use up a structure number, so s2 becomes
    // structure 2 with "coords1" and not structure 3 with "coords2".
    PreprintFixture f("data_s1\n" + atoms + bonds + "data_other\n_cell_length_a 1\ndata_s2\n" + atoms + bonds);
    Build build(&f, true);
    QVERIFY(build.supportingContents.contains(QLatin1String("#coords0")));
    QVERIFY(build.supportingContents.contains(QLatin1String("#coords1")));
    QVERIFY(build.supportingContents.contains(QLatin1String("#crystaldatasup2")));
    QVERIFY(build.supporting().contains(QLatin1String("class=\"datablock2\"")));
    // Two structures: the heading names the block, the title shows.
    QVERIFY(build.article().contains(QLatin1String("<div class=\"structuretitle\"><div")));
    // The script, unlike the sections, has a record for the middle block too, and the records keep
    // the order of the CIF.
    const int first = build.scriptText.indexOf(QLatin1String("new cifblock(\"s1\""));
    const int other = build.scriptText.indexOf(QLatin1String("new cifblock(\"other\""));
    const int second = build.scriptText.indexOf(QLatin1String("new cifblock(\"s2\""));
    QVERIFY(first >= 0 && first < other && other < second);
    // Table numbers run through the blocks in page order.
    const int one = build.article().indexOf(QLatin1String("<b>Table 1</b>"));
    const int two = build.article().indexOf(QLatin1String("<b>Table 2</b>"));
    QVERIFY(one >= 0 && one < two);
    // Tables in the supporting information have no number, so they cannot disturb the count in the
    // article.
    QVERIFY(!build.supporting().contains(QLatin1String("<b>Table")));
}

// The second row gives the items in the reverse of the expected order, so the page's order cannot
// come from the CIF. In the last row "?" is the CIF mark for an unknown value and counts as no
// text at all.
void PreprintBlocksTest::specialDetails_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("refinement only") << "_refine_special_details 'R.'\n" << QStringList{"Refinement"};
    QTest::newRow("all three, in order")
        << "_refine_special_details 'R.'\n_geom_special_details 'G.'\n_exptl_special_details 'E.'\n"
        << QStringList{"Experimental", "Geometry", "Refinement"};
    QTest::newRow("none") << "_geom_special_details ?\n" << QStringList();
}

void PreprintBlocksTest::specialDetails()
{
    QFETCH(QString, items);
    QFETCH(QStringList, labels);
    PreprintFixture f("data_s1\n" + items + atoms);
    Build build(&f, false);
    const QString supporting = build.supporting();
    // Compares two truth values: the heading has to be there when at least one label is expected,
    // and has to be missing otherwise.
    QCOMPARE(supporting.contains(QLatin1String("<a name=\"specialdetails1\"></a>Special details")), !labels.isEmpty());
    int at = 0;
    for (const QString &label : labels) {
        // Each search starts at the label found before, which enforces the order. A label that is
        // missing or comes too early gives -1, and that is below "at", which starts at 0 and never
        // goes down.
        const int next = supporting.indexOf("<tr><td class=\"tabledata\"><i>" + label + "</i>. ", at);
        QVERIFY2(next >= at, qPrintable(label));
        at = next;
    }
}

// A name that already contains brackets is not put in brackets again: "s(1)" stays as it is, while
// "s1" becomes "(s1)". The last row needs two kinds of escaping for one name: HTML entities in the
// contents list, but a backslash before the quote in the script string, where the markup stays as
// written.
void PreprintBlocksTest::blockNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("titleLabel");
    QTest::addColumn<QString>("recordName");

    QTest::newRow("plain") << "s1" << "(s1)" << "s1";
    QTest::newRow("bracket") << "s(1)" << "s(1)" << "s(1)";
    QTest::newRow("quote and markup") << "a\"<b>" << "(a&quot;&lt;b&gt;)" << "a\\\"<b>";
}

void PreprintBlocksTest::blockNames()
{
    QFETCH(QString, name);
    QFETCH(QString, titleLabel);
    QFETCH(QString, recordName);
    PreprintFixture f("data_" + name + "\n" + atoms);
    Build build(&f, true);
    QVERIFY2(build.articleContents.contains("<li><a title=\"Structure " + titleLabel + "\""),
             qPrintable(build.articleContents));
    QVERIFY2(build.scriptText.contains("new cifblock(\"" + recordName + "\""), qPrintable(build.scriptText));
    // A name cannot open an element of its own in the contents.
    QVERIFY(!build.articleContents.contains(QLatin1String("<b>")));
}

void PreprintBlocksTest::valuesAsWritten()
{
    // During a build the value keeps its small first letter, although StandardFormatting would
    // give it a capital.
    PreprintFixture f("data_s1\n_diffrn_radiation_monochromator graphite\n" + atoms);
    Build build(&f, false);
    QVERIFY2(build.supporting().contains(QLatin1String("graphite")), qPrintable(build.supporting()));
    QVERIFY(!build.supporting().contains(QLatin1String("Graphite")));
    // The build must reset this switch when it is done. The direct call that follows shows the
    // effect: the same value now comes back as "Graphite".
    QVERIFY(!f.layer.noInitialCaps);
    QCOMPARE(f.layer.StandardFormatting(QStringLiteral("_diffrn_radiation_monochromator"), QStringLiteral("graphite")),
             QStringLiteral("Graphite"));
}

// The hyphen between two atom labels becomes a bond dash, and character 8212 is the em dash. The
// placeholder text and "?" both count as empty and give a non-breaking space. A link is removed
// but its text stays, so "a" and "y" remain.
void PreprintBlocksTest::singleItem_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bond between labels, also without journal form") << "'C1-N2 distance'" << "C1&#8212;N2 distance";
    QTest::newRow("placeholder") << "' (type here to add) '" << "&#160;";
    QTest::newRow("unknown") << "?" << "&#160;";
    QTest::newRow("link removed") << "'a <a href=\"x\">y</a>'" << "a y";
    QTest::newRow("ampersand") << "'A & B'" << "A &amp; B";
}

void PreprintBlocksTest::singleItem()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    PreprintFixture f("data_a\n_publ_section_comment " + value + "\n");
    CifDataItem item;
    QCOMPARE(f.layer.getCifDataHtmlC(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_comment"), QString(),
                                     QString(), QString()),
             expected);
    // Uses the same item object again, so the value of the first call has to be overwritten. The
    // HTML is the same as for an empty value, and "NOT FOUND" in the item is what tells a missing
    // item from an unknown one.
    QCOMPARE(f.layer.getCifDataHtmlC(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_missing"), QString(),
                                     QString(), QString()),
             QStringLiteral("&#160;"));
    QCOMPARE(item.value, QStringLiteral("NOT FOUND"));
}

void PreprintBlocksTest::singleItemWrittenBack()
{
    // The three calls go from those that must leave the document alone to the one that changes it,
    // so each comparison with the starting text still holds. Writing back takes both a value to
    // show and "fullformat" as the last argument.
    const QString text = QStringLiteral("data_a\n_publ_section_comment 'C1-N2 bond'\n_publ_section_synopsis ?\n");
    PreprintFixture f(text);
    CifDataItem item;
    f.layer.getCifDataHtmlC(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_synopsis"), QString(), QString(),
                            QStringLiteral("fullformat"));
    QCOMPARE(f.document.toPlainText(), text); // nothing to show: nothing written
    f.layer.getCifDataHtmlC(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_comment"), QString(), QString(),
                            QString());
    QCOMPARE(f.document.toPlainText(), text); // preview only
    f.layer.getCifDataHtmlC(&item, QStringLiteral("BRELK"), QStringLiteral("_publ_section_comment"), QString(), QString(),
                            QStringLiteral("fullformat"));
    // The document gets the dash in CIF notation, three hyphens, while the HTML for the same bond
    // has the character entity.
    QVERIFY2(f.document.toPlainText().contains(QLatin1String("C1---N2 bond")), qPrintable(f.document.toPlainText()));
}

// As Q_OBJECT stands in a .cpp file, the moc output is included below, where the class is fully
// defined.
KESTROW_TEST(PreprintBlocksTest)
#include "preprintblockstest.moc"
