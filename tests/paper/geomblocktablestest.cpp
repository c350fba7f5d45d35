/*
 * Checks the geometry section of a block: its title, the sub-tables for bonds, contacts, angles
 * and torsions, their footnote, and the hydrogen-bond table. The section comes in a preview form,
 * which carries a hidden comment with the block's label, and a journal form without it; one test
 * holds the two forms against each other. The preview builder can also append its parts to three
 * strings of the caller, and a further method writes those parts alone, so the tests demand equal
 * text from both. A mode string chooses between selected and supplementary output.
 */
#include "geomfixture.h"

#include "core/corefixture.h"

#include "common/cifblock.h"

#include <QRegExp>
#include <QTest>

namespace
{

// Gives a loop of one row, whose values must match the names in number and order. Text from
// several calls can be joined, as each ends in a line break.
QString loopText(const QString &category, const QStringList &names, const QString &row)
{
    QString text = "loop_\n";
    // A name with its own underscore is taken whole. The angle value is called _geom_angle, and
    // putting the category before it would give a name that does not exist.
    for (const QString &name : names)
        text += (name.startsWith('_') ? name : category + name) + "\n";
    return text + row + "\n";
}

// One row per loop is enough for the titles, and the flag column with yes lets the row into the
// selected tables.
const QString bonds =
    loopText("_geom_bond_", {"atom_site_label_1", "atom_site_label_2", "distance", "publ_flag"}, "C1 C2 1.5 yes");
const QString contacts =
    loopText("_geom_contact_", {"atom_site_label_1", "atom_site_label_2", "distance", "publ_flag"}, "C1 C3 3.5 yes");
const QString angles = loopText(
    "_geom_angle_", {"atom_site_label_1", "atom_site_label_2", "atom_site_label_3", "_geom_angle", "publ_flag"},
    "C1 C2 C3 109 yes");
const QString torsions = loopText(
    "_geom_torsion_",
    {"atom_site_label_1", "atom_site_label_2", "atom_site_label_3", "atom_site_label_4", "_geom_torsion", "publ_flag"},
    "C1 C2 C3 C4 180 yes");

// Every " <!-- for ... -->" of the preview form taken out.
QString withoutForComments(QString html)
{
    // The leading blank belongs to the match, since the preview writes it together with the
    // comment; left behind, it would make the two forms differ. The comment's text may not contain
    // a closing angle bracket.
    QRegExp comment(" <!-- for [^>]* -->");
    // Ends a match at the first closing mark.
    comment.setMinimal(true);
    return html.remove(comment);
}

} // namespace

class GeomBlockTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void titles_data();
    void titles();
    void forLabel_data();
    void forLabel();
    void fixtureSection();
    void outStringsKeepEarlierText();
    void partsAreTheOutStrings_data();
    void partsAreTheOutStrings();
    void superspaceOnlyBlock();
    void longLoopKeepsItsTable();
    void journalLayoutIsPreviewWithoutForComments_data();
    void journalLayoutIsPreviewWithoutForComments();
};

// The title follows from the sub-tables that have rows: lengths or distances alone, angles alone,
// or geometric parameters once both kinds meet. A plus in the mode drops the word Selected.
void GeomBlockTablesTest::titles_data()
{
    QTest::addColumn<QString>("loops");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    QTest::newRow("bonds") << bonds << "C"
                           << "Selected bond lengths (&Aring;)";
    QTest::newRow("contacts") << contacts << "C"
                              << "Selected interatomic distances (&Aring;)";
    // With contacts among them not all distances are bond lengths, so the wider term covers both
    // loops.
    QTest::newRow("bonds and contacts: one blank") << bonds + contacts << "C"
                                                   << "Selected interatomic distances (&Aring;)";
    QTest::newRow("angles") << angles << "C"
                            << "Selected bond angles (&deg;)";
    QTest::newRow("torsions") << torsions << "C"
                              << "Selected torsion angles (&deg;)";
    QTest::newRow("angles and torsions") << angles + torsions << "C"
                                         << "Selected bond and torsion angles (&deg;)";
    // A distance and an angle share one table here, so both units are named in the title.
    QTest::newRow("contacts and torsions") << contacts + torsions << "CE"
                                           << "Selected geometric parameters (&Aring;, &deg;)";
    QTest::newRow("supplementary bonds") << bonds << "C+-"
                                         << "Bond lengths (&Aring;)";
    QTest::newRow("supplementary all") << bonds + angles << "C+"
                                       << "Geometric parameters (&Aring;, &deg;)";
}

void GeomBlockTablesTest::titles()
{
    QFETCH(QString, loops);
    QFETCH(QString, mode);
    QFETCH(QString, title);
    GeomFixture f("data_a\n" + loops);
    // A copy, because the builders take the block by a pointer that is not const.
    Cifblock block = f.geom.datablocks.at(0);
    const QString html = f.geom.getGeometryTablesVexa(mode, &block);
    // The link names the bond distance whatever loops are present, even for a block with torsions
    // alone, so it serves as the fixed address of the geometry section.
    QVERIFY2(html.contains("<A href=\"a _geom_bond_distance\"><!-- tnum -->" + title + "</A></td></tr></table>"),
             qPrintable(html));
    // The selected modes print no coordinates or displacement parameters, but their end marks
    // still open the section. Supplementary modes are left out of this check.
    if (!mode.startsWith("C+"))
        QVERIFY(html.startsWith("<!-- endcoord --><!-- endadp --><br><br><table>"));
}

// A block name gets round brackets unless it brings brackets of its own, round or square, so that
// (I) does not become ((I)).
void GeomBlockTablesTest::forLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("plain name in brackets") << "I"
                                            << "(I)";
    QTest::newRow("round brackets kept") << "(I)"
                                         << "(I)";
    QTest::newRow("square brackets kept") << "x[2]"
                                          << "x[2]";
}

void GeomBlockTablesTest::forLabel()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    GeomFixture f("data_" + name + "\n" + bonds);
    Cifblock block = f.geom.datablocks.at(0);
    const QString html = f.geom.getGeometryTablesHtm("C", &block, nullptr, nullptr, nullptr);
    // Only the preview form has this comment, so the journal builder would not do here.
    QVERIFY2(html.contains("Selected bond lengths (&Aring;) <!-- for " + label + " --></A>"), qPrintable(html));
}

// The fixture block: pairs of entries side by side, one footnote for the
// four sub-tables, and a hydrogen-bond table whose footnote lists only its
// own numerals, the new one numbered after the geometry's.
void GeomBlockTablesTest::fixtureSection()
{
    GeomFixture f(paperFixture("geomtables.cif"));
    Cifblock block = f.geom.datablocks.at(0);
    // The three null pointers say that the parts are not wanted separately; the whole section is
    // returned in any case.
    const QString html = f.geom.getGeometryTablesHtm("C", &block, nullptr, nullptr, nullptr);
    // Two bonds share a table row, so three bonds fill one row and a half, and two blank cells
    // complete the second. The title attribute shows the operation as plain text, while the
    // numeral beside it refers to the footnote.
    QVERIFY(html.contains(
        "<!-- bonds --><table><tr><td width=\"30%\">O1---N1<a name=\"\" title=\"-x+3/2, y+1/2, "
        "-z+1/2\">^i^</a></td><td width=\"20%\">1.401 (2)</td><td width=\"30%\">C1A---C2</td><td "
        "width=\"20%\">1.54</td></tr><tr><td width=\"30%\">N1---C1A<a name=\"\" title=\"-x, -y+1, "
        "-z\">^ii^</a></td><td width=\"20%\">1.3</td><td> </td><td> </td></tr></table><!-- contacts -->"));
    // The bonds use i and ii only; iii comes from another sub-table, which shows that the footnote
    // gathers the codes of the whole geometry part.
    QVERIFY(html.contains("<!-- symcodes --><table><tr><td>Symmetry codes:  (i) &minus;<i>x</i>+3/2, <i>y</i>+1/2, "
                          "&minus;<i>z</i>+1/2; (ii) &minus;<i>x</i>, &minus;<i>y</i>+1, &minus;<i>z</i>; (iii) "
                          "&minus;<i>x</i>, &minus;<i>y</i>, &minus;<i>z</i>.</td></tr></table><!-- endgeom -->"));
    QVERIFY(html.contains("Hydrogen-bond geometry (&Aring;, &deg;) <!-- for (xtal) --></A></td></tr></table><!-- "
                          "thnote --><table><tr><td>"));
    // The five widths add up to 100 per cent: 40 for the atoms and four times 15 for the three
    // distances and the angle.
    QVERIFY(html.contains("<!-- hbonds --><table>\n<colgroup span=\"5\">\n<col width=\"40%\"></col>\n<col "
                          "width=\"15%\"></col>\n<col width=\"15%\"></col>\n<col width=\"15%\"></col>\n<col "
                          "width=\"15%\"></col>\n</colgroup>\n<tr><td width=\"40%\"><i>D</i>---H...<i>A</i></td><td "
                          "width=\"15%\"><i>D</i>---H</td>"));
    // Numeral ii means the same operation as in the geometry footnote, so a reader finds one
    // meaning for it in both tables. Codes i and iii do not occur in the hydrogen bonds and are
    // not listed.
    QVERIFY(html.endsWith("<!-- symcodes --><table><tr><td>Symmetry codes:  (ii) &minus;<i>x</i>, &minus;<i>y</i>+1, "
                          "&minus;<i>z</i>; (iv) &minus;<i>x</i>+1/2, <i>y</i>+1/2, "
                          "&minus;<i>z</i>+1/2.</td></tr></table><!-- endhbonds -->"));

    const QString supplementary = f.geom.getGeometryTablesHtm("C+", &block, nullptr, nullptr, nullptr);
    QVERIFY(supplementary.indexOf("<!-- coord -->") < supplementary.indexOf("<!-- endcoord -->"));
    QVERIFY(supplementary.indexOf("<!-- adp -->") < supplementary.indexOf("<!-- endadp -->"));
    // This distance is missing from the selected bond table compared above, so the supplementary
    // mode also lists rows that the selected one leaves out.
    QVERIFY(supplementary.contains("<td width=\"30%\">O1---C1A</td>"));
}

// A block with superspace operations only numbers the codes of its plain
// geometry rows from them; the footnote keeps each variable number whole
// and signs a translation that the operation writes first.
void GeomBlockTablesTest::superspaceOnlyBlock()
{
    GeomFixture f(paperFixture("modulated5d.cif"));
    Cifblock block = f.geom.datablocks.at(0);
    const QString html = f.geom.getGeometryTablesHtm("C", &block, nullptr, nullptr, nullptr);
    // The operation has five variables, and the translation is added to the first one, giving
    // x1+1.
    QVERIFY2(html.contains("Na1---O1<a name=\"\" title=\"x1+1, -x2, -x3, x4+1/2, -x5\">^i^</a>"), qPrintable(html));
    // In the footnote the number of a variable is a subscript and its sign stands in front, while
    // 1/2 stays with the fourth variable.
    QVERIFY(html.contains("<!-- symcodes --><table><tr><td>Symmetry codes:  (i) <i>x</i>~1~+1, &minus;<i>x</i>~2~, "
                          "&minus;<i>x</i>~3~, <i>x</i>~4~+1/2, &minus;<i>x</i>~5~; (ii) &minus;<i>x</i>~1~, "
                          "<i>x</i>~2~+1, <i>x</i>~3~, &minus;<i>x</i>~4~+1/2, <i>x</i>~5~.</td></tr></table>"));
}

// A geometry loop of more than a thousand lines, one row to a line as
// refinement programs write them, still gives its whole table.
void GeomBlockTablesTest::longLoopKeepsItsTable()
{
    // The atom loop is short; the length that matters lies in the angle loop after it.
    QString text = "data_long\nloop_\n_atom_site_label\n_atom_site_type_symbol\nC1 C\nC2 C\nloop_\n"
                   "_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
                   "_geom_angle\n_geom_angle_publ_flag\n";
    // Every row has its own value, from 100.5 to 1299.5, so that the first and the last row can be
    // told apart in the table. The values are mere markers and need not be possible angles.
    for (int row = 0; row < 1200; ++row)
        text += QString("C1 C2 C1 %1.5(2) yes\n").arg(100 + row);
    GeomFixture f(text);
    Cifblock block = f.geom.datablocks.at(0);
    const QString html = f.geom.getGeometryTablesHtm("C", &block, nullptr, nullptr, nullptr);
    QVERIFY(html.contains("<td width=\"20%\">100.5 (2)</td>"));
    // The last row, 100 + 1199 = 1299, shows that nothing was cut off at the end.
    QVERIFY(html.contains("<td width=\"20%\">1299.5 (2)</td>"));
    // The table must come without this message in the log, so a full table alone does not pass.
    QVERIFY(!f.log().contains("very long loop"));
}

// The parts go to the out-strings without their "<br><br>"; what the
// strings held before is not touched.
void GeomBlockTablesTest::outStringsKeepEarlierText()
{
    GeomFixture f(paperFixture("geomtables.cif"));
    Cifblock block = f.geom.datablocks.at(0);
    // Contains the same line breaks that are stripped from the new parts, so stripping them from
    // the whole string instead of the appended part would be noticed.
    const QString earlier = "<br><br><table><tr><td>earlier</td></tr></table>";
    QString geometry = earlier;
    QString hbonds = earlier;
    QString coordinates = earlier;
    const QString html = f.geom.getGeometryTablesHtm("C", &block, &geometry, &hbonds, &coordinates);
    QVERIFY(geometry.startsWith(earlier + "<table><tr ><td><A href=\"xtal _geom_bond_distance\">"));
    QVERIFY(geometry.endsWith("<!-- endgeom -->"));
    QVERIFY(hbonds.startsWith(earlier + "<table><tr ><td><A href=\"xtal _geom_hbond_atom_site_label_D\">"));
    // In the selected mode the coordinates part consists of nothing but the two end marks.
    QCOMPARE(coordinates, earlier + "<!-- endcoord --><!-- endadp -->");
    QString parts = geometry + hbonds;
    // Takes the earlier text out of both strings at once, which leaves geometry followed by
    // hydrogen bonds.
    parts.remove(earlier);
    // Apart from the line breaks, the returned section is the coordinates, geometry and
    // hydrogen-bond parts in this order. The removal works in place, so it is done on a copy of
    // the constant string.
    QCOMPARE(QString(html).remove("<br><br>"), "<!-- endcoord --><!-- endadp -->" + parts);
}

void GeomBlockTablesTest::partsAreTheOutStrings_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("earlier");
    const QString earlier = "<br><br><table><tr><td>earlier</td></tr></table>";
    QTest::newRow("preview") << "geomtables.cif" << "C" << QString();
    QTest::newRow("supplementary") << "geomtables.cif" << "C+" << QString();
    // The text before must not influence what is appended, so this case repeats the supplementary
    // one with filled strings.
    QTest::newRow("after earlier text") << "geomtables.cif" << "C+" << earlier;
    QTest::newRow("modulated") << "geommodulated.cif" << "C" << QString();
}

void GeomBlockTablesTest::partsAreTheOutStrings()
{
    // Without the whole section the out-strings are written as they are
    // with it, into empty ones or after earlier text.
    QFETCH(QString, fixture);
    QFETCH(QString, mode);
    QFETCH(QString, earlier);
    GeomFixture f(paperFixture(fixture));
    Cifblock block = f.geom.datablocks.at(0);
    // All six strings of the test start from the same text, so any difference at the end comes
    // from the two methods.
    QString geometry = earlier, hbonds = earlier, coordinates = earlier;
    f.geom.getGeometryTablesHtm(mode, &block, &geometry, &hbonds, &coordinates);
    // Two empty results would be equal as well; this makes sure that there is a geometry part to
    // compare.
    QVERIFY(geometry.contains("<!-- endgeom -->"));
    QString geometryPart = earlier, hbondPart = earlier, coordinatePart = earlier;
    f.geom.getGeometryTableParts(mode, &block, &geometryPart, &hbondPart, &coordinatePart);
    QCOMPARE(geometryPart, geometry);
    QCOMPARE(hbondPart, hbonds);
    QCOMPARE(coordinatePart, coordinates);
}

void GeomBlockTablesTest::journalLayoutIsPreviewWithoutForComments_data()
{
    // Must come before the row below, because it also sets up the fileName column that the row
    // fills.
    addSharedCifRows();
    // At least this file is compared even where the shared fixtures are absent.
    QTest::newRow("own fixture") << testrunner::ownFixture("paper/geomtables.cif");
}

// The journal layout is the preview form less its hidden block labels, for
// every structure block of real CIFs in the short and the long layout.
void GeomBlockTablesTest::journalLayoutIsPreviewWithoutForComments()
{
    QFETCH(QString, fileName);
    // An empty name is how the shared rows report a missing folder; it skips this row and not the
    // others.
    if (fileName.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    GeomFixture f(QString::fromUtf8(fixtureBytes(fileName)));
    // The loop takes a copy of each block, since the builders want a pointer that is not const,
    // and the list itself is read as constant to avoid a deep copy.
    for (Cifblock block : qAsConst(f.geom.datablocks)) {
        if (!block.structure)
            continue;
        // The first mode gives the short layout with selected rows, the second the long
        // supplementary one.
        for (const char *mode : {"C", "C+-"}) {
            const QString preview = f.geom.getGeometryTablesHtm(mode, &block, nullptr, nullptr, nullptr);
            const QString journal = f.geom.getGeometryTablesVexa(mode, &block);
            QCOMPARE(journal, withoutForComments(preview));
            // Checked apart from the comparison, which would still hold if both forms carried a
            // comment that the pattern fails to remove.
            QVERIFY(!journal.contains("<!-- for"));
        }
    }
}

KESTROW_TEST(GeomBlockTablesTest)
#include "geomblocktablestest.moc"
