/*
 * Checks the geometry tables and the extra tables that the markup layer writes for a CIF paper, by
 * comparing pieces of the returned markup and the counters afterwards. The tests build a fixture
 * from CIF text, often the sample paper with one piece replaced, and ask its layer for the tables.
 * The table and footnote counters are passed in by pointer, hold the last number used, and are
 * advanced by the layer. Both layouts return a list with the geometry table first and the
 * hydrogen-bond table second.
 */
#include "markupfixture.h"

#include "common/cifblock.h"

#include <QtTest>

// The geometry tables of a block in both layouts, and the extra tables.
class SgmlGeomTest : public QObject
{
    Q_OBJECT

    static QString paper() { return markupFixtureText(QStringLiteral("ab1234.cif")); }

    // Works on a copy of the last data block of the fixture, so the CIF text needs at least one
    // block: last() on an empty list is not allowed. Both counters are read and written by the
    // call, so a caller sets them first and looks at them afterwards.
    static QStringList tables(MarkupFixture &fixture, bool newLayout, int *tableNo, int *footnoteNo)
    {
        Cifblock block = fixture.layer.datablocks.last();
        return newLayout ? fixture.layer.getGeomSgmlNew(&block, tableNo, footnoteNo)
                         : fixture.layer.getGeomSgml(&block, tableNo, footnoteNo);
    }

private slots:
    void classicLayout()
    {
        MarkupFixture fixture(paper());
        // Starting at 2 shows that numbering goes on from the caller's count: the two tables
        // become table3 and table4 and leave the counter at 4. Footnotes start from 0 and give
        // tfnu1 and tfnu2.
        int tableNo = 2;
        int footnoteNo = 0;
        const QStringList result = tables(fixture, false, &tableNo, &footnoteNo);
        QCOMPARE(tableNo, 4);
        QCOMPARE(footnoteNo, 2);
        const QString &geometry = result.at(0);
        QVERIFY(geometry.startsWith(QLatin1String(
            "<?show [localmod id=\"pretable3\"]><p><?show [bondtable]><table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" "
            "pgwide=\"0\" id=\"table3\"><tbcaption>Selected geometric parameters (&Aring;, &deg;) for (I)<schemer "
            "id=\"scheme1\"></tbcaption><?show \"\"[ctablerule tm=-10pt]><tgroup cols=\"2\"")));
        // Three bonds break after the second; the single angle ends with the break.
        QVERIFY(geometry.contains(QLatin1String("<sup>i</sup></entry><entry>1.456 (3)</entry></row><?show "
                                                "[colbreak]><row><entry>C1&mdash;C2</entry>")));
        QVERIFY(geometry.contains(QLatin1String("120.1 (2)</entry></row><?show [colbreak]></tbody></tgroup><?show "
                                                "\"\"[ctablerule tm=-20pt]><tfn id=\"tfnu1\"><p>Symmetry code:  (i) "
                                                "<fi type=\"tex\">-x, y-{\\script{1\\over 2}}, "
                                                "-z+{\\script{1\\over 2}}</fi>.</p></tfn></table></p>")));
        const QString &hbonds = result.at(1);
        QVERIFY(hbonds.startsWith(QLatin1String("<?show [localmod id=\"pretable4\"]><p><table ")));
        QVERIFY(hbonds.contains(QLatin1String("<tbcaption>Hydrogen-bond geometry (&Aring;, &deg;) for (I)")));
        // One colspec for each column of the hydrogen-bond table. The trailing space in the
        // pattern keeps longer element names from being counted.
        QCOMPARE(hbonds.count(QLatin1String("<colspec ")), 5);
        QVERIFY(hbonds.contains(QLatin1String("<?show \"\"[ctablerule tm=-12pt]><tfn id=\"tfnu2\">")));
    }

    void newLayout()
    {
        MarkupFixture fixture(paper());
        int tableNo = 0;
        int footnoteNo = 0;
        const QStringList result = tables(fixture, true, &tableNo, &footnoteNo);
        QCOMPARE(tableNo, 2);
        QCOMPARE(footnoteNo, 2);
        // Three bonds: the first beside the third, the second beside the
        // filler; then the blank row and the angle beside the filler.
        QVERIFY(result.at(0).contains(QLatin1String(
            "<tbody valign=\"top\"><row><entry>O1&mdash;C1</entry><entry>1.352 (2)</entry><entry>C1&mdash;C2</entry>"
            "<entry>1.389 (3)</entry></row><row><entry>N1&mdash;C2<sup>i</sup></entry><entry>1.456 (3)</entry><entry> "
            "</entry><entry> </entry></row><row><entry> </entry><entry> </entry><entry> </entry><entry> </entry></row>"
            "<row><entry>O1&mdash;C1&mdash;C2</entry><entry>120.1 (2)</entry><entry> </entry><entry> </entry></row>"
            "</tbody></tgroup><tfn id=\"tfnu1\">")));
        QVERIFY(result.at(0).startsWith(QLatin1String("<p><table ")));
        // The new layout carries no show instructions at all, unlike the classic one with its
        // localmod, ctablerule and colbreak. Joining the list checks both tables at once.
        QVERIFY(!result.join(QString()).contains(QLatin1String("<?")));
    }

    // The caption puts a block name in brackets when it is a capital roman numeral or a number of
    // two digits, each here with or without a letter as the rows show; three digits and a small
    // roman numeral stay bare.
    void blockLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("roman") << "I" << "(I)";
        QTest::newRow("roman and letter") << "IIa" << "(IIa)";
        QTest::newRow("number and letter") << "12b" << "(12b)";
        QTest::newRow("three digits") << "123" << "123";
        QTest::newRow("small roman") << "ia" << "ia";
    }
    void blockLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        // The newline in the pattern limits the replacement to the block header line itself. For
        // the name 12b the paper then starts its block with data_12b and the caption ends in "for
        // (12b)".
        MarkupFixture fixture(paper().replace("data_I\n", "data_" + name + "\n"));
        int tableNo = 0;
        int footnoteNo = 0;
        QVERIFY(tables(fixture, false, &tableNo, &footnoteNo)
                    .at(0)
                    .contains(QLatin1String(" for ") + label + QLatin1String("<schemer id=\"scheme1\"></tbcaption>")));
    }

    // Turning the flags from yes to no leaves no row to print. The result still has two entries,
    // both empty, so code that reads the list by position keeps working.
    void unflaggedRowsGiveNoTables()
    {
        MarkupFixture fixture(paper().replace(" yes\n", " no\n"));
        int tableNo = 2;
        int footnoteNo = 1;
        QCOMPARE(tables(fixture, false, &tableNo, &footnoteNo), (QStringList{QString(), QString()}));
        QCOMPARE(tables(fixture, true, &tableNo, &footnoteNo), (QStringList{QString(), QString()}));
        // Four table slots have been asked for by now and none was filled, so neither counter may
        // have moved; a number used up by an empty table would leave a gap in the article.
        QCOMPARE(tableNo, 2);
        QCOMPARE(footnoteNo, 1);

        // No symmetry, atom-site or geometry loop at all.
        MarkupFixture bare(QStringLiteral("data_I\n_cell_length_a 5\n"));
        QCOMPARE(tables(bare, false, &tableNo, &footnoteNo), (QStringList{QString(), QString()}));
        QCOMPARE(tableNo, 2);
    }

    void extraTables()
    {
        MarkupFixture fixture(paper());
        int tableNo = 2;
        int footnoteNo = 0;
        // The whole string is compared, so a change to an attribute, to the order of elements or
        // to the spacing shows here. One table is made: the counter goes from 2 to 3, and its
        // footnote from 0 to 1.
        QCOMPARE(fixture.layer.getExtraTablesSgml("I", &tableNo, &footnoteNo, ""),
                 QStringLiteral("<?show [localmod id=\"pretable3\"]><p><table frame=\"topbot\" colsep=\"0\" rowsep=\"0\" "
                                "pgwide=\"0\" id=\"table3\"><tbcaption>Dihedral angles</tbcaption><?show "
                                "\"\"[ctablerule tm=-10pt]><tgroup cols=\"2\" colsep=\"0\" rowsep=\"0\" align=\"left\">"
                                "<colspec colnum=\"1\" colname=\"col1\" colwidth=\"3.281cm\" align=\"left\"><colspec "
                                "colnum=\"2\" colname=\"col2\" colwidth=\"3.281cm\" align=\"left\"><thead "
                                "valign=\"bottom\"><row rowsep=\"1\"><entry>Ring</entry><entry>Angle (&deg;)</entry>"
                                "</row></thead><tbody valign=\"top\"><row><entry><it>Cg</it>1</entry><entry>"
                                "12.5&emsp14;(1)</entry></row></tbody></tgroup><?show \"\"[ctablerule tm=-12pt]><tfn "
                                "id=\"tfnu1\"><p><it>Cg</it>1 is the centroid of the ring.</p></tfn></table></p>"));
        QCOMPARE(tableNo, 3);
        QCOMPARE(footnoteNo, 1);
        // A letter without a table to print gives an empty string. The table counter is still 3 at
        // the end of the test, so neither this call nor the one on the bare block takes a number.
        QCOMPARE(fixture.layer.getExtraTableSgml("I", "B", &tableNo, &footnoteNo, ""), QString());

        MarkupFixture none(QStringLiteral("data_I\n_cell_length_a 5\n"));
        QCOMPARE(none.layer.getExtraTablesSgml("I", &tableNo, &footnoteNo, ""), QString());
        QCOMPARE(tableNo, 3);
    }

    // A table of one non-empty row has no head; a missing caption item
    // still gives the caption element.
    void extraTableOfOneRow()
    {
        // The loop has two rows, "." and "A". The first counts as empty and is dropped, which
        // leaves A alone in the body; with no second row, A is not taken as a heading.
        MarkupFixture fixture(QStringLiteral("data_I\nloop_\n_geom_extra_tableC_col_1\n. \nA\n"));
        int tableNo = 0;
        int footnoteNo = 0;
        const QString table = fixture.layer.getExtraTableSgml("I", "C", &tableNo, &footnoteNo, "");
        QVERIFY(table.contains(QLatin1String("<tbcaption>&nbsp;</tbcaption>")));
        QVERIFY(table.contains(QLatin1String("<tbody valign=\"top\"><row><entry>A</entry></row></tbody>")));
        QVERIFY(!table.contains(QLatin1String("thead")));
        QCOMPARE(footnoteNo, 0);
    }
};

KESTROW_TEST(SgmlGeomTest)
#include "sgmlgeomtest.moc"
