/*
 * Checks how CIF values become article markup: single values through the converter, find and
 * replace rows read from a map file, items that count as absent, and references to schemes in
 * running text. Each test sets up its own fixture and calls the layer directly. The map rows and
 * the scheme count are state kept in the layer, so they have to be in place before the text is
 * converted.
 */
#include "markupfixture.h"

#include "common/cifdataitem.h"

#include <QtTest>

// CIF values as article text: the value conversion, the article map rows and
// the scheme references.
class SgmlValueTest : public QObject
{
    Q_OBJECT

private slots:
    void convertsValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("blank") << "  " << "" << "?" << true;
        // A thin space goes between a number and its uncertainty, but not after a single digit, as
        // 5(1) below shows, nor with the option noesdsp.
        QTest::newRow("uncertainty spaced") << "1.234(5)" << "" << "1.234&emsp14;(5)" << true;
        QTest::newRow("no spacer") << "1.234(5)" << "noesdsp" << "1.234(5)" << true;
        QTest::newRow("one digit") << "5(1)" << "" << "5(1)" << true;
        QTest::newRow("et al") << "Author et al. (2001)" << "" << "Author <it>et al.</it> (2001)" << true;
        QTest::newRow("et al in italics") << "<i>et al.</i>" << "" << "<it>et al.</it>" << true;
        // An opening tag without its partner is dropped and the result flag turns false, yet the
        // rest of the value is still converted.
        QTest::newRow("unpaired italics") << "<i>a <b>b</b> c" << "" << "a <b>b</b> c" << false;
        QTest::newRow("coordinates") << "<i>x</i> &minus; <i>y</i>" << "" << "<it>x</it>&nbsp;&minus;&nbsp;<it>y</it>"
                                     << true;
        QTest::newRow("angstrom kept") << "2.5 \\%A" << "" << "2.5&emsp14;&Aring;" << true;
        QTest::newRow("x-ray") << "X-ray data" << "" << "<nobreak>X-ray</nobreak> data" << true;
    }
    void convertsValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, options);
        MarkupFixture fixture;
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        bool converted = false;
        QCOMPARE(fixture.layer.cifToSgmlStr(value, options, &converted, false, true), expected);
        QCOMPARE(converted, ok);
    }

    void readsMapRows()
    {
        MarkupFixture fixture;
        // A row is the find text, a slash, the replacement and a slash. An escaped slash belongs
        // to the text, and \1 becomes %1. Rows with an empty find text or no separator are
        // skipped. A # starts a comment in the first column only: the indented row is trimmed and
        // kept as "#c".
        const QString map = fixture.write(QStringLiteral("rows.map"),
                                          "# comment\n/x/\nno separator\na\\/b/c\\1/\na/b/\n  #c/d/\n");
        fixture.layer.getSgmlRegExps(map);
        QCOMPARE(fixture.layer.sgmlFindList, (QStringList{"a/b", "a", "#c"}));
        QCOMPARE(fixture.layer.sgmlReplaceList, (QStringList{"c%1", "b", "d"}));
        // Rows are read once and kept, whatever files later calls name.
        QCOMPARE(fixture.layer.formatGeneralSgml(QStringLiteral("a"), {QStringLiteral("/nowhere")}),
                 QStringLiteral("b"));
    }

    void placeholdersReadAsAbsent_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("placeholder") << "'(type here to add)'";
        QTest::newRow("null") << "?";
    }
    void placeholdersReadAsAbsent()
    {
        QFETCH(QString, value);
        MarkupFixture fixture(QLatin1String("data_a\n_publ_section_comment ") + value + "\n");
        CifDataItem item;
        QCOMPARE(fixture.layer.getCifDataSgml(&item, "BRELK", "_publ_section_comment", "", "", "", false, true),
                 QStringLiteral("&nbsp;"));
        // A missing item and a placeholder give the same no-break space, so the article cannot
        // tell them apart.
        QCOMPARE(fixture.layer.getCifDataSgml(&item, "BRELK", "_publ_section_missing", "", "", "", false, true),
                 QStringLiteral("&nbsp;"));
    }

    void setsSchemeReferences()
    {
        MarkupFixture fixture(QStringLiteral("data_II\n_atom_site_label C1\n"));
        const QString text = QStringLiteral("compound (II), which (II)a and (IIa) <schemer id=\"scheme1\">");
        // With no schemes the text loses the reference it already had, and none is added.
        fixture.layer.schemeCount = 0;
        QCOMPARE(fixture.layer.xsgmltextformat(&fixture.layer.datablocks, text),
                 QStringLiteral("compound (II), which (II)a and (IIa) "));
        // With one scheme, (II) gets its reference because it names a block of the CIF; (II)a,
        // where a letter follows directly, is left alone.
        fixture.layer.schemeCount = 1;
        QCOMPARE(fixture.layer.xsgmltextformat(&fixture.layer.datablocks, QStringLiteral("compound (II), which (II)a")),
                 QStringLiteral("compound (II)<schemer id=\"scheme1\">, which (II)a"));
    }
};

KESTROW_TEST(SgmlValueTest)
#include "sgmlvaluetest.moc"
