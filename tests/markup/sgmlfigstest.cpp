/*
 * Checks the markup that getSgmlSchemes and getSgmlFigs build from the image files of a paper,
 * whose names are the paper code, a kind and a number. A test writes files with such names into
 * the fixture's folder, calls the function and compares the links. Captions come from the CIF, so
 * the figure tests play the number of captions against the number of files. The answeringPrompter
 * records the questions asked, which shows whether a problem led to a dialog, a log entry or a
 * note in the article.
 */
#include "markupfixture.h"

#include "answeringprompter.h"

#include <QtTest>

// Figures and schemes found by file name in the paper folder.
class SgmlFigsTest : public QObject
{
    Q_OBJECT

    static QString captions(int count)
    {
        // The text field is delimited by semicolons at the start of a line, and the blank line
        // after each caption separates it from the next. One arg call fills both places of %1, so
        // captions(2) gives "Figure 1. View 1." and "Figure 2. View 2." with bold labels.
        QString text = QStringLiteral("data_a\n_publ_section_figure_captions\n;\n");
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("<b>Figure %1.</b> View %1.\n\n").arg(i);
        return text + QStringLiteral(";\n");
    }

private slots:
    void ordersSchemes()
    {
        // Seven files are written and five count: number 0 and the name with another code, abX234,
        // are left out. The extension may be in any case.
        MarkupFixture fixture;
        for (const char *name : {"ab1234scheme1.tif", "ab1234scheme1a.tif", "ab1234scheme2.TIF", "ab1234scheme10.tif",
                                 "ab1234scheme0.tif", "ab1234scheme3.Tif", "abX234scheme4.tif"})
            fixture.write(QLatin1String(name));
        const QString schemes = fixture.layer.getSgmlSchemes("c", "ab1234", fixture.folder.path(), "");
        QCOMPARE(fixture.layer.schemeCount, 5);
        // The order is by number, then letter: 1, 1a, 2, 3, 10. Sorting as text would put 10
        // before 2. The closing quote in each piece keeps scheme1 from matching scheme1a or
        // scheme10.
        const QStringList ids{"scheme1\"", "scheme1a\"", "scheme2\"", "scheme3\"", "scheme10\""};
        // Starting at -1 makes a missing id fail as well, because indexOf then gives -1, which is
        // not greater.
        int last = -1;
        for (const QString &id : ids) {
            const int at = schemes.indexOf(QLatin1String("<scheme id=\"") + id);
            QVERIFY2(at > last, qPrintable(id));
            last = at;
        }
        // The link names the file as it is on disk.
        QVERIFY(schemes.contains(QLatin1String("file=\"ab1234scheme2.TIF\" printmag=\"100\"")));
        QVERIFY(schemes.contains(QLatin1String("file=\"ab1234scheme3.Tif\"")));
        QVERIFY(!schemes.contains(QLatin1String("scheme0\"")));
        QVERIFY(!schemes.contains(QLatin1String("scheme4")));

        // Journal "e" differs in two ways: break instructions come before the first scheme, and
        // the print size is 70 instead of 100.
        const QString journalE = fixture.layer.getSgmlSchemes("e", "ab1234", fixture.folder.path(), "");
        QVERIFY(journalE.startsWith(QLatin1String("<?print show [softreturn]><?print show [softreturn]><scheme")));
        QVERIFY(journalE.contains(QLatin1String("printmag=\"70\"")));
        // No file carries this code, so the result is empty and the count goes back to 0:
        // schemeCount describes the latest call and is not a running total.
        QCOMPARE(fixture.layer.getSgmlSchemes("c", "zz9999", fixture.folder.path(), ""), QString());
        QCOMPARE(fixture.layer.schemeCount, 0);
    }

    void pairsFiguresWithCaptions()
    {
        answeringPrompter prompts;
        MarkupFixture fixture(captions(3));
        for (const char *name : {"ab1234fig1.tif", "ab1234fig2.TIF", "ab1234fig3.tif"})
            fixture.write(QLatin1String(name));
        // The nth caption goes with the nth file. The bold label is dropped from the caption,
        // since the id already carries the number, and the link keeps the spelling of the file on
        // disk.
        QCOMPARE(fixture.layer.getSgmlFigs("c", "ab1234", fixture.folder.path(), ""),
                 QStringLiteral("<fig id=\"fig1\" loc=\"float\"><caption><p>View 1.</p></caption>"
                                "<figlnk file=\"ab1234fig1.tif\"></fig>"
                                "<fig id=\"fig2\" loc=\"float\"><caption><p>View 2.</p></caption>"
                                "<figlnk file=\"ab1234fig2.TIF\"></fig>"
                                "<fig id=\"fig3\" loc=\"float\"><caption><p>View 3.</p></caption>"
                                "<figlnk file=\"ab1234fig3.tif\"></fig>"));
        // Three captions and three files agree, so there is nothing to ask.
        QVERIFY(prompts.asked.isEmpty());
    }

    void reportsMissingFigures()
    {
        {
            answeringPrompter prompts;
            MarkupFixture fixture(captions(2));
            const QString figures = fixture.layer.getSgmlFigs("c", "ab1234", fixture.folder.path(), "");
            // Both figures are written although no file exists; their links are made up from the
            // code, the caption's number and the extension .tif.
            QCOMPARE(figures.count(QLatin1String("<fig id=")), 2);
            QVERIFY(figures.contains(QLatin1String("<figlnk file=\"ab1234fig2.tif\">")));
            // The two messages come in this order, the one about missing files first.
            QCOMPARE(prompts.texts(),
                     (QStringList{"<p><!-- FATAL -->Figure captions but no tifs found</p>",
                                  "<p>The number of figure captions does not match the number of tifs</p>"}));
        }
        {
            // A run that promises no dialogs logs the same warnings.
            answeringPrompter prompts;
            MarkupFixture fixture(captions(2));
            // Must be set before the call. The figures come out as before; just the way of
            // reporting changes.
            fixture.layer.sgmlNoDialogs = true;
            QCOMPARE(fixture.layer.getSgmlFigs("c", "ab1234", fixture.folder.path(), "").count("<fig id="), 2);
            QVERIFY(prompts.asked.isEmpty());
            QVERIFY(fixture.log().contains(QLatin1String("Figure captions but no tifs found")));
            QVERIFY(fixture.log().contains(QLatin1String("does not match the number of tifs")));
        }
        answeringPrompter prompts;
        MarkupFixture fixture(captions(2));
        // For journal "e" the message becomes the content of the article in place of any figure,
        // and no dialog appears.
        QCOMPARE(fixture.layer.getSgmlFigs("e", "ab1234", fixture.folder.path(), ""),
                 QStringLiteral("<p><!-- FATAL -->Figure captions but no tifs found</p>"));
        // One file for two captions gives a different message from no file at all. The same
        // fixture is used again, so the folder is read anew on each call.
        fixture.write(QStringLiteral("ab1234fig1.tif"));
        QCOMPARE(fixture.layer.getSgmlFigs("e", "ab1234", fixture.folder.path(), ""),
                 QStringLiteral("<p><!-- FATAL -->There are more figure captions than tifs</p>"));
        QVERIFY(prompts.asked.isEmpty());
    }

    void figuresWithoutCaptions()
    {
        answeringPrompter prompts;
        MarkupFixture fixture(QStringLiteral("data_a\n_cell_length_a 5\n"));
        // With neither captions nor files the result is empty; a file without a caption still
        // gives a figure, with a no-break space as its caption.
        QCOMPARE(fixture.layer.getSgmlFigs("c", "ab1234", fixture.folder.path(), ""), QString());
        fixture.write(QStringLiteral("ab1234fig1.tif"));
        QCOMPARE(fixture.layer.getSgmlFigs("c", "ab1234", fixture.folder.path(), ""),
                 QStringLiteral("<fig id=\"fig1\" loc=\"float\"><caption><p>&nbsp;</p></caption>"
                                "<figlnk file=\"ab1234fig1.tif\"></fig>"));
    }

    // The paper code is CIF text: in the file attributes of the links it is
    // an attribute value of the article, whatever characters it holds.
    void codeInAttributes()
    {
        answeringPrompter prompts;
        // Holds the two characters that matter inside a quoted attribute. The files are created
        // under the raw code, so the test needs a file system that allows a double quote in a
        // name, as on Linux but not on Windows.
        const QString code = QStringLiteral("k\"q&1");
        MarkupFixture fixture(captions(2));
        for (const char *name : {"fig1.tif", "scheme1.tif"})
            fixture.write(code + QLatin1String(name));
        // The code k"q&1 must be looked up on disk as it is and written as this form in the
        // markup.
        const QString escaped = QStringLiteral("k&quot;q&amp;1");
        QVERIFY(fixture.layer.getSgmlSchemes("c", code, fixture.folder.path(), "")
                    .contains(QLatin1String("<schmlnk file=\"") + escaped + QLatin1String("scheme1.tif\"")));
        // One file for two captions: the links are written from the captions.
        const QString figures = fixture.layer.getSgmlFigs("c", code, fixture.folder.path(), "");
        // fig2.tif does not exist yet, so its link can only come from the caption.
        QVERIFY2(figures.contains(QLatin1String("<figlnk file=\"") + escaped + QLatin1String("fig2.tif\">")),
                 qPrintable(figures));
        // Now files and captions agree in number, and the links are written from the files: the
        // second way to the same attribute.
        fixture.write(code + QLatin1String("fig2.tif"));
        QVERIFY(fixture.layer.getSgmlFigs("c", code, fixture.folder.path(), "")
                    .contains(QLatin1String("<figlnk file=\"") + escaped + QLatin1String("fig1.tif\">")));
        // Journal "e" names the file in a locator attribute instead, a third place that needs the
        // escaping.
        QVERIFY(fixture.layer.getSgmlFigs("e", code, fixture.folder.path(), "")
                    .contains(QLatin1String("<datafile object-type=\"tif\" locator=\"") + escaped +
                              QLatin1String("fig1.tif\"")));
        // The head writes a scheme link of its own, here for a file that was not created.
        QString notes;
        QVERIFY(fixture.layer.getSgmlHead("x", fixture.path("paper.cif"), code, &notes, QString())
                    .contains(QLatin1String("<schmlnk file=\"") + escaped + QLatin1String("scheme3D1.tif\"")));
    }

    // A paper code is matched as written, never as a pattern.
    void codeIsLiteral()
    {
        MarkupFixture fixture;
        fixture.write(QStringLiteral("abc123scheme1.tif"));
        // Read as a regular expression, the dot would match the b of abc123 and find the file;
        // "a.*" would match it too. Both must find nothing.
        QCOMPARE(fixture.layer.getSgmlSchemes("c", "a.c123", fixture.folder.path(), ""), QString());
        QCOMPARE(fixture.layer.getSgmlSchemes("c", "a.*", fixture.folder.path(), ""), QString());
    }
};

KESTROW_TEST(SgmlFigsTest)
#include "sgmlfigstest.moc"
