/*
 * Writes pairs of small SGML files into a temporary folder and checks the answer of
 * sgmlFileCompare. The answer is SAME, an error naming the file that could not be opened, or a
 * report of the parts that differ, which may be empty although the files are not the same. The
 * last test calls the element comparison directly on strings, without files.
 */
#include "markupfixture.h"
#include "plantednames.h"

#include <QtTest>

// Two article files compared element by element.
class SgmlCompareTest : public QObject
{
    Q_OBJECT

    static QString article(const QString &abstract, const QString &section1, const QString &references)
    {
        // Only the abstract, the first section and the references vary. The three-argument arg()
        // fills all places in one pass, so a %1 inside an argument would stay as it is.
        return QStringLiteral("<vexa-art jid=\"c1\"><fm><atl>T</atl><abs><p>%1</p></abs></fm><bdy>"
                              "<sec id=\"sec1\">%2</sec><sec id=\"sec2\"><p>x</p><sec id=\"sec2.1\"><p>y</p></sec>"
                              "</sec></bdy><bm><bibl>%3</bibl></bm></vexa-art>")
            .arg(abstract, section1, references);
    }

private slots:
    void sameUpToNormalisation_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("identical") << "<p>a</p>" << "<p>a</p>";
        // The soft hyphen has to vanish, and the entity has to equal a line break with two spaces,
        // for both sides to read as "abc d".
        QTest::newRow("soft hyphen and spaces") << "<p>ab&shy;c&emsp14;d</p>" << "<p>abc\n  d</p>";
        // A paragraph of only "." equals one of only "?", and a blank table entry equals an empty
        // one.
        QTest::newRow("null paragraph") << "<p>.</p><entry></entry>" << "<p>?</p><entry> </entry>";
        QTest::newRow("empty caption") << "<tbcaption>&nbsp;</tbcaption>" << "<tbcaption></tbcaption>";
    }
    void sameUpToNormalisation()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        MarkupFixture fixture;
        const QString a = fixture.write(QStringLiteral("a.sgml"), first.toUtf8());
        const QString b = fixture.write(QStringLiteral("b.sgml"), second.toUtf8());
        QCOMPARE(fixture.layer.sgmlFileCompare(a, b), QStringLiteral("SAME"));
    }

    void reportsMissingFile()
    {
        MarkupFixture fixture;
        const QString b = fixture.write(QStringLiteral("b.sgml"), "x");
        // Both files are absent and the error names the first; the next call gets a readable first
        // file, so that the second one is reached.
        QCOMPARE(fixture.layer.sgmlFileCompare(fixture.path("none.sgml"), fixture.path("nor.sgml")),
                 QLatin1String("ERROR: unable to open ") + fixture.path("none.sgml"));
        QCOMPARE(fixture.layer.sgmlFileCompare(b, fixture.path("nor.sgml")),
                 QLatin1String("ERROR: unable to open ") + fixture.path("nor.sgml"));
    }

    void readsArticlesOfTheFolderOnly_data()
    {
        QTest::addColumn<QString>("kind");
        // The plain file is the control: under the same name and with the same text it has to be
        // read, so the errors of the other rows come from the kind of file.
        for (const QString &kind : QStringList{"plain file"} + plantedNames::kinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    // The earlier article beside the CIF, in a received folder, is read only
    // as a plain file inside it: a FIFO is not waited on, a device not read,
    // a link out of the folder not followed.
    void readsArticlesOfTheFolderOnly()
    {
        QFETCH(QString, kind);
        MarkupFixture fixture;
        QTemporaryDir elsewhere;
        // Holds the same text as the new article, so following a link to it would answer SAME
        // instead of the error.
        const QString outside = elsewhere.filePath(QStringLiteral("ab1234.o.sgml"));
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<p>a</p>") == 8);
        file.close();
        // For the other kinds only the path is made, which leaves the name free for plant().
        const QString old = kind == "plain file" ? fixture.write(QStringLiteral("ab1234.o.sgml"), "<p>a</p>")
                                                 : fixture.path(QStringLiteral("ab1234.o.sgml"));
        if (kind != "plain file")
            QVERIFY(plantedNames::plant(kind, old, outside));
        const QString written = fixture.write(QStringLiteral("ab1234.n.sgml"), "<p>a</p>");
        // Set up once the name is planted and before the comparison, so that it covers the opening
        // of the files.
        const plantedNames::fifoWatch watch(old);
        QCOMPARE(fixture.layer.sgmlFileCompare(old, written),
                 kind == "plain file" ? QStringLiteral("SAME") : QLatin1String("ERROR: unable to open ") + old);
        QVERIFY2(!watch.waited(), "a FIFO was opened");
    }

    void reportsDifferences()
    {
        MarkupFixture fixture;
        const QString refs = QStringLiteral("<bb id=\"bb1\">A.</bb>");
        // The abstracts differ and the second article lacks the third paragraph of sec1. The
        // references are equal and must add nothing to the report.
        const QString first = article("old", "<p>1</p><p>2</p><p>3</p>", refs);
        const QString second = article("new", "<p>1</p><p>2</p>", refs);
        const QString a = fixture.write(QStringLiteral("a.sgml"), first.toUtf8());
        const QString b = fixture.write(QStringLiteral("b.sgml"), second.toUtf8());
        // Positions count from 0 in the file's text: 35 characters stand before the abstract in
        // both articles, so both numbers are 35 here.
        const QString p1 = QString::number(first.indexOf(QLatin1String("<abs>")));
        const QString p2 = QString::number(second.indexOf(QLatin1String("<abs>")));
        // A differing element is reported with its positions and both texts, a missing one only by
        // its pattern.
        QCOMPARE(fixture.layer.sgmlFileCompare(a, b),
                 QStringLiteral("(<abs>.*</abs>) differ (positions: %1 and %2)\n<abs><p>old</p></abs>\n\n"
                                "<abs><p>new</p></abs>\n\n(<p>.*</p>) not found in second file\n")
                     .arg(p1, p2));
        // A part no step looks at differs: no report, but not the same.
        const QString c = fixture.write(QStringLiteral("c.sgml"), article("old", "<p>1</p><p>2</p><p>3</p>",
                                                                          refs).replace("<p>y</p>", "<p>z</p>")
                                                                      .toUtf8());
        QCOMPARE(fixture.layer.sgmlFileCompare(a, c), QString());
    }

    void comparesWithinElement()
    {
        MarkupFixture fixture;
        QString report;
        // Neither string holds the outer element, which counts as equal although "x" and "y"
        // differ.
        QVERIFY(fixture.layer.sgmlElCompareWithinEl("x", "y", "(<l>.*</l>)", "(<li>.*</li>)", &report, 1));
        QVERIFY(!fixture.layer.sgmlElCompareWithinEl("<l><li>a</li></l>", "y", "(<l>.*</l>)", "(<li>.*</li>)",
                                                     &report, 1));
        // The exact match also shows that the first call added nothing to the shared report.
        QCOMPARE(report, QStringLiteral("(<li>.*</li>) not found in 2nd file\n"));
    }
};

KESTROW_TEST(SgmlCompareTest)
#include "sgmlcomparetest.moc"
