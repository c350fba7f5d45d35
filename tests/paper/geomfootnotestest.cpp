/*
 * Checks how symmetry codes in the geometry tables are turned into roman numerals with a footnote
 * that spells out the operations. The table builders leave two kinds of placeholder link, both
 * with the text "i": numbered ones in the cells and unnumbered ones in the footnote.
 * numsymcodesOld replaces the cell links by superscript numerals in order of first use, records
 * the codes in numberedCodes and fills in the footnote entries. It relies on the operations and on
 * symLinkCount, which either getGeometryTables or the test itself has to set up beforehand.
 * getSymcodeFn writes a finished footnote from numberedCodes directly.
 */
#include "geomfixture.h"

#include "common/cifblock.h"

#include <QTest>

namespace
{

// Placeholder as a table cell carries it. The running number makes each link distinct even when
// codes repeat: number 1 with code 2_655 gives the target "symop _code1_2_655".
QString cellLink(int number, const QString &code)
{
    return "<A href=\"symop _code" + QString::number(number) + "_" + code + "\">i</a>";
}

// Footnote link for a code. It has no running number, since a code is listed there once; the
// default text is the placeholder, and finished entries pass the numeral and the operation
// instead.
QString footLink(const QString &code, const QString &text = "i")
{
    return "<A href=\"symopsfn _code_" + code + "\">" + text + "</a>";
}

// Unnumbered footnote as the builders write it. The separator "; " and the closing full stop
// matter, because removing an entry must also remove one separator.
QString footnote(const QStringList &codes)
{
    QStringList links;
    for (const QString &code : codes)
        links << footLink(code);
    return "<table><tr><td>Symmetry codes: " + links.join("; ") + ".</td></tr></table>";
}

// In a code such as 2_655 the first number picks the operation and the three digits are cell
// translations, with 5 meaning none. So 6 adds one cell along x, turning the 1/2 of operation 2
// into 3/2; in 3_565 the 1 is added to y.
const QString entry2655 = "(i) &minus;<i>x</i>+3/2, <i>y</i>+1/2, &minus;<i>z</i>+1/2";
const QString entry3565 = "(ii) &minus;<i>x</i>, &minus;<i>y</i>+1, &minus;<i>z</i>";

} // namespace

class GeomFootnotesTest : public QObject
{
    Q_OBJECT

private slots:
    void numbersSectionOfFixture();
    void numbersConvertedSection();
    void emptyEntriesRemoved_data();
    void emptyEntriesRemoved();
    void everyLinkNumbered();
    void superspaceOnlyBlock();
    void secondRunRebuildsFootnotes();
    void finishedFootnote();
};

void GeomFootnotesTest::numbersSectionOfFixture()
{
    GeomFixture f(paperFixture("structure.cif"));
    const QString section = f.geom.getGeometryTables(f.geom.datablocks.at(0), "C");
    const QString numbered = f.geom.numsymcodesOld(section);
    // The list holds the codes in numeral order, so its first entry is i. The identity 1_555 is
    // not in it and uses up no numeral.
    QCOMPARE(f.geom.numberedCodes, QStringList({"2_655", "3_565"}));
    QVERIFY2(numbered.contains("O1---N1<sup>i</sup></td>"), qPrintable(numbered));
    QVERIFY(numbered.contains("O1---N1<sup>ii</sup></td>"));
    QVERIFY(numbered.contains("N1---O1<sup>i</sup></td>"));
    QVERIFY(numbered.contains("N1---H1</td>"));
    // The identity's entry, last in the footnote, goes with the separator before it.
    QVERIFY(numbered.contains("Symmetry codes: " + footLink("2_655", entry2655) + "; " + footLink("3_565", entry3565) +
                              ".</td>"));
    // The hydrogen-bond table reuses the numeral of the lists.
    QVERIFY(numbered.contains("N1---H1...O1<sup>ii</sup></td>"));
    // No placeholder may be left, in the cells or in the footnote.
    QVERIFY(!numbered.contains("\">i</a>"));
}

// The preprint converts the section's markup before it numbers the codes;
// the conversion writes the links' closing tags in capitals.
void GeomFootnotesTest::numbersConvertedSection()
{
    GeomFixture f(paperFixture("structure.cif"));
    bool ok = true;
    const QString converted =
        f.geom.ciftohtmEnts(f.geom.getGeometryTables(f.geom.datablocks.at(0), "C"), f.geom.appDir, &ok);
    // Makes sure the conversion really did write the capital closing tag; otherwise the rest would
    // only repeat the test above.
    QVERIFY(converted.contains("\">i</A>"));
    const QString numbered = f.geom.numsymcodesOld(converted);
    QCOMPARE(f.geom.numberedCodes, QStringList({"2_655", "3_565"}));
    // Only cells carry superscripts, so the "(i)" and "(ii)" of the footnote entries do not add to
    // these counts.
    QCOMPARE(numbered.count("<sup>i</sup>"), 2);
    QCOMPARE(numbered.count("<sup>ii</sup>"), 2);
    QVERIFY(!numbered.contains("\">i</A>"));
    QVERIFY(numbered.contains("<A href=\"symopsfn _code_2_655\">(i) &minus;<i>x</i>+3/2"));
}

void GeomFootnotesTest::emptyEntriesRemoved_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("numbered");
    // The identity gets no numeral, so its cell link vanishes and 2_655 becomes i. The first entry
    // goes together with the semicolon after it, but the blanks on both sides stay, which is why
    // two follow the colon.
    QTest::newRow("identity first") << cellLink(1, "1_555") + cellLink(2, "2_655") + footnote({"1_555", "2_655"})
                                    << "<sup>i</sup><table><tr><td>Symmetry codes:  " + footLink("2_655", entry2655) +
                                           ".</td></tr></table>";
    // Entries are kept for codes that a cell uses. Nothing refers to 3_565 here, so it is taken
    // out together with the separator before it.
    QTest::newRow("code no cell used") << cellLink(1, "2_655") + footnote({"2_655", "3_565"})
                                       << "<sup>i</sup><table><tr><td>Symmetry codes: " + footLink("2_655", entry2655) +
                                              ".</td></tr></table>";
    // The fixture yields no operation for 9_555. The cell still gets a numeral, and the entry
    // keeps that numeral with nothing after it.
    QTest::newRow("unresolvable code is numbered")
        << cellLink(1, "9_555") + footnote({"9_555"})
        << "<sup>i</sup><table><tr><td>Symmetry codes: " + footLink("9_555", "(i) ") + ".</td></tr></table>";
}

void GeomFootnotesTest::emptyEntriesRemoved()
{
    QFETCH(QString, html);
    QFETCH(QString, numbered);
    GeomFixture f(paperFixture("structure.cif"));
    // The snippets do not come from getGeometryTables, so the operations and the link count are
    // set by hand. The count may exceed the links present: two of the three rows have just one.
    f.geom.getSymCodes(f.loop("_symmetry_equiv_pos_as_xyz"));
    f.geom.symLinkCount = 2;
    QCOMPARE(f.geom.numsymcodesOld(html), numbered);
}

// Past a thousand links (a large block's angle list) every link still gets
// its numeral and every code its footnote entry.
void GeomFootnotesTest::everyLinkNumbered()
{
    GeomFixture f(paperFixture("structure.cif"));
    f.geom.getSymCodes(f.loop("_symmetry_equiv_pos_as_xyz"));
    QString html;
    // Links 1 to 1200 use the first code and 1201 to 1500 the second, so numeral ii is first
    // needed beyond the thousandth link and would be lost if the numbering stopped there.
    for (int k = 1; k <= 1500; ++k)
        html += cellLink(k, k <= 1200 ? "2_655" : "3_565");
    html += footnote({"2_655", "3_565"});
    f.geom.symLinkCount = 1500;
    const QString numbered = f.geom.numsymcodesOld(html);
    QCOMPARE(numbered, QString("<sup>i</sup>").repeated(1200) + QString("<sup>ii</sup>").repeated(300) +
                           "<table><tr><td>Symmetry codes: " + footLink("2_655", entry2655) + "; " +
                           footLink("3_565", entry3565) + ".</td></tr></table>");
}

// A block whose only operations are superspace ones numbers its codes from
// them: every entry of the footnote has its operation, each variable whole
// and a translation written first ("1/2+x4") signed behind it.
void GeomFootnotesTest::superspaceOnlyBlock()
{
    GeomFixture f(paperFixture("modulated5d.cif"));
    const QString numbered = f.geom.numsymcodesOld(f.geom.getGeometryTables(f.geom.datablocks.at(0), "C"));
    // The operations have five variables but the codes only three translation digits, so a digit
    // can shift x1, x2 or x3 alone: the 6 of 4_655 gives x1+1, that of 8_565 gives x2+1.
    QCOMPARE(f.geom.numberedCodes, QStringList({"4_655", "8_565"}));
    QVERIFY2(numbered.contains("Symmetry codes: " +
                               footLink("4_655", "(i) <i>x</i>1+1, &minus;<i>x</i>2, &minus;<i>x</i>3, <i>x</i>4+1/2, "
                                                 "&minus;<i>x</i>5") +
                               "; " +
                               footLink("8_565", "(ii) &minus;<i>x</i>1, <i>x</i>2+1, <i>x</i>3, &minus;<i>x</i>4+1/2, "
                                                 "<i>x</i>5") +
                               ".</td>"),
             qPrintable(numbered));
    QVERIFY(numbered.contains("Na1---O1<sup>i</sup>"));
}

void GeomFootnotesTest::secondRunRebuildsFootnotes()
{
    GeomFixture f(paperFixture("structure.cif"));
    f.geom.getSymCodes(f.loop("_symmetry_equiv_pos_as_xyz"));
    f.geom.symLinkCount = 1;
    const QString once = f.geom.numsymcodesOld(cellLink(1, "2_655") + footnote({"2_655"}));
    QVERIFY(once.contains(entry2655));
    // The output of the first run has superscripts where the links were, so a second run finds no
    // code in use. It starts numberedCodes afresh, leaves it empty and drops the entry that the
    // first run had filled in.
    const QString twice = f.geom.numsymcodesOld(once);
    QVERIFY(f.geom.numberedCodes.isEmpty());
    QVERIFY2(twice.startsWith("<sup>i</sup>") && !twice.contains(entry2655), qPrintable(twice));
}

void GeomFootnotesTest::finishedFootnote()
{
    GeomFixture f(paperFixture("structure.cif"));
    // A numeral is the position of the code in this list, so 3_565 is i and 2_655 is ii. The
    // entries follow the order of the argument, which is why (ii) is printed before (i). The
    // operations come from the named block, with no getSymCodes call beforehand.
    f.geom.numberedCodes = QStringList{"3_565", "2_655"};
    QCOMPARE(f.geom.getSymcodeFn("xtal", {"2_655", "3_565", "1_555"}),
             QString("<table><tr><td>Symmetry codes: (ii) &minus;<i>x</i>+3/2, <i>y</i>+1/2, &minus;<i>z</i>+1/2; "
                     "(i) &minus;<i>x</i>, &minus;<i>y</i>+1, &minus;<i>z</i>; (ii) <i>x</i>, <i>y</i>, "
                     "<i>z</i>.</td></tr></table>"));
    QCOMPARE(f.geom.getSymcodeFn("xtal", {}), QString());
    // For text without any code, numsymcodes hands the text back, whereas numberSymmetryCodes
    // returns an empty string.
    QCOMPARE(f.geom.numsymcodes("<b>x</b>"), QString("<b>x</b>"));
    QCOMPARE(f.geom.numberSymmetryCodes("<b>x</b>"), QString());
}

KESTROW_TEST(GeomFootnotesTest)
#include "geomfootnotestest.moc"
