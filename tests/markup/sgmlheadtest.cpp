/*
 * Checks the article head built from a CIF paper and the files beside it: root element attributes,
 * journal data, title, authors, dates, data files, schemes and access type. Most tests replace a
 * piece of the sample paper, set the article date through a common helper, build the head and look
 * for fragments of markup. Problems come back as notes in a second string, while the look-up and
 * file messages go to the fixture's log. Some input lies in the paper folder and must be written
 * there before the head is built. Switches such as in-house mode are set on the layer before the
 * call.
 */
#include "markupfixture.h"
#include "plantednames.h"

#include "markup/sgmlsettings.h"
#include "net/cifgraphic.h"

#include <QtTest>

// The article head: access type, root element, journal information and the
// front matter.
class SgmlHeadTest : public QObject
{
    Q_OBJECT

    static QString paper() { return markupFixtureText(QStringLiteral("ab1234.cif")); }

    // The head of the paper in its own folder, built on 10 June 2015.
    static QString head(MarkupFixture &fixture, const QString &journal, QString *notes)
    {
        // A fixed date keeps the output the same on whatever day the tests run. The publication
        // date is derived from it by adding five days: 10 June gives epubmo 06 and epubday 15.
        fixture.layer.articleDate = QDate(2015, 6, 10);
        return fixture.layer.getSgmlHead(journal, fixture.path("ab1234.cif"), QStringLiteral("ab1234"), notes,
                                         QString());
    }

private slots:
    void accessType_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("openAccess");
        QTest::addColumn<QString>("copyright");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("note");
        const QString transferred =
            "<p>Note: copyright transferred for Zuna E paper - Check if it should be open access?</p>";
        const QString none =
            "<p>Note: no copyright or license agreement - \n Check that a request appears on the proof</p>";
        QTest::newRow("open access") << "e" << "yes" << "signed" << 0 << "";
        QTest::newRow("copyright, e") << "e" << " \n" << "signed" << 1 << transferred;
        QTest::newRow("copyright, c") << "c" << "" << "signed" << 1 << "";
        QTest::newRow("none, c") << "c" << "" << "" << 2 << none;
        QTest::newRow("none, e") << "e" << "" << "" << 3 << none;
    }
    void accessType()
    {
        QFETCH(QString, journal);
        QFETCH(QString, openAccess);
        QFETCH(QString, copyright);
        QFETCH(int, type);
        QFETCH(QString, note);
        MarkupFixture fixture;
        // An empty column means that no file is written, which differs from a file with blank
        // content such as the " \n" of the second row.
        if (!openAccess.isEmpty())
            fixture.write("ab1234openaccess.txt", openAccess.toUtf8());
        if (!copyright.isEmpty())
            fixture.write("ab1234copyright.txt", copyright.toUtf8());
        // Must be set before the call: the two record files are looked at in this mode only, as
        // the second half of the test shows.
        fixture.layer.inHouseMode = true;
        QString messages;
        QCOMPARE(fixture.layer.checkCopyright(journal, fixture.path("ab1234.cif"), &messages), type);
        QCOMPARE(messages, note);
        if (copyright.isEmpty())
            QVERIFY(fixture.log().contains(QLatin1String("Unable to open ") + fixture.path("ab1234copyright.txt")));

        // Outside in-house mode every paper is open access, and nothing is read.
        MarkupFixture outside;
        // Starting with some text shows that the call leaves the notes alone; an empty string
        // could not tell an untouched value from a cleared one.
        QString unchanged = QStringLiteral("kept");
        QCOMPARE(outside.layer.checkCopyright(journal, fixture.path("ab1234.cif"), &unchanged), 0);
        QCOMPARE(unchanged, QStringLiteral("kept"));
        QVERIFY(outside.log().isEmpty());
    }

    void writesHead()
    {
        MarkupFixture fixture(paper());
        QString notes;
        const QString text = head(fixture, "c", &notes);
        // The sample paper is expected to give no notes, which makes it the baseline for the tests
        // that break one item and wait for a message.
        QCOMPARE(notes, QString());
        // The production number C123456 of the CIF is written in small letters as the jid. Journal
        // c also turns the paper category FO into the subtype fa.
        QVERIFY(text.startsWith(QLatin1String("<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\">"
                                              "<vexa-art jid=\"c123456\" aid=\"ab1234\" docsubty=\"fa\" crt=\"cc2uk\" "
                                              "access=\"oa\" epubyr=\"2015\" epubmo=\"06\" epubday=\"15\" "
                                              "language=\"0\"><jnlinfo ")));
        QVERIFY(text.contains(QLatin1String(" yr=\"2015\" issue=\"1\" volume=\"71\"")));
        QVERIFY(text.contains(QLatin1String(" doi=\"10.1234/S0000000015000000\">")));
        QVERIFY(text.contains(QLatin1String("<?show \"^authorcopyrightquerytype\"0><fm><atl>The structure of "
                                            "4-nitro&shy;phenol at 100&emsp14;K</atl><shortatl><chemform>C6 H5 N O3"
                                            "</chemform></shortatl><aug>")));
        QVERIFY(text.contains(QLatin1String("<re day=\"04\" mo=\"03\" yr=\"2015\"><acc day=\"20\" mo=\"04\" "
                                            "yr=\"2015\"><edited-by>")));
        // The deposition number comes before the CIF itself. Both are data files, told apart by
        // the locator type, code or file.
        QVERIFY(text.contains(QLatin1String("<datafile locator=\"1234567\" locator-type=\"code\" "
                                            "object-type=\"csd\">1234567</datafile><datafile "
                                            "locator=\"ab1234sup1.cif\" locator-type=\"file\" object-type=\"cif\">")));
        QVERIFY(text.contains(QLatin1String("<kwdg><kwd>crystal structure</kwd><kwd>hydrogen bonding</kwd>"
                                            "<kwd><nobreak>X-ray</nobreak></kwd></kwdg>")));
        // The head ends with the front matter closed, while the root element stays open for the
        // article body that follows.
        QVERIFY(text.endsWith(QLatin1String("</fm>")));
    }

    // Each row replaces one text in the paper and names a fragment that must still be in the head.
    // An item in error therefore adds a note but does not stop the output: after a bad received
    // date the accepted date is still written.
    void checksHead_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("note");
        QTest::newRow("received date")
            << "c" << "2015-03-04" << "'4 March 2015'" << "<acc day="
            << "<p><!-- FATAL -->Received date (_journal_date_recd_electronic =  4 March 2015) in error.</p>";
        // A value quoted in a note for the log is shown as text, not as markup.
        QTest::newRow("received date with markup")
            << "c" << "2015-03-04" << "'<b>x</b>'" << "<acc day="
            << "(_journal_date_recd_electronic =  &lt;b&gt;x&lt;/b&gt;) in error.</p>";
        // The comma of a cedilla code is a letter of the surname.
        QTest::newRow("cedilla code in the surname")
            << "c" << "'Halvorsen, Anna'" << "'YE\\,SILEL, Okan Z.'"
            << "<au><fnm inits=\"O.Z.\">Okan Z.</fnm><snm index=\"YE&Scedil;ILEL, O.Z.\">YE&Scedil;ILEL</snm></au>"
            << "";
        // A number starting with c does not fit journal e. The head falls back to e000000, and the
        // note quotes this replacement rather than the number in the CIF.
        QTest::newRow("production number")
            << "e" << "C123456" << "c123456" << "jid=\"e000000\""
            << "<p><!-- FATAL -->Production number (_journal_techeditor_code = e000000) in error.</p>";
        // A keyword is CIF text, which writes none of the keyword group.
        QTest::newRow("keyword tags")
            << "c" << "hydrogen bonding," << "<kwd x=\"1\">bond</kwd> &zq;x ^2^,"
            << "<kwd>crystal structure</kwd><kwd>&lt;kwd x=\"1\">bond&lt;/kwd> &amp;zq;x <sup>2</sup></kwd><kwd>" << "";
        QTest::newRow("category rewritten") << "e" << "C123456" << "E123456" << "docsubty=\"fo\"" << "";
        // The subtype is written even though the category is reported: FA gives both docsubty fa
        // and the note.
        QTest::newRow("category of x")
            << "x" << "FO" << "FA" << "docsubty=\"fa\""
            << "<p><!-- FATAL -->Paper category (_journal_paper_category = FA) in error.</p>";
    }
    void checksHead()
    {
        QFETCH(QString, journal);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, found);
        QFETCH(QString, note);
        MarkupFixture fixture(paper().replace(from, to));
        QString notes;
        const QString text = head(fixture, journal, &notes);
        QVERIFY2(text.contains(found), qPrintable(text.left(400)));
        // Every string contains the empty string, so a row with an empty note checks the head
        // only. Use an exact comparison where silence itself matters.
        QVERIFY(notes.contains(note));
    }

    void journalE()
    {
        // Journal e needs a production number of its own letter and, here, the category QO. The
        // category is matched with its column of spaces, so the replacement depends on the layout
        // of the sample file.
        const QString cif = paper().replace("C123456", "e123456").replace("category          FO", "category          QO");
        MarkupFixture fixture(cif);
        QString notes;
        QString text = head(fixture, "e", &notes);
        QVERIFY(text.contains(QLatin1String("</atl><?show [setzunaelocalmods schememag=0 exptrigger=2400000 ")));
        QVERIFY(text.contains(QLatin1String("<datafile caption=\"Supplementary materials\" locator=\"ab1234sup0.html\"")));
        QVERIFY(!text.contains(QLatin1String("<synopsis>")));
        QCOMPARE(notes, QStringLiteral("<p><!-- WARNING -->No key indicators</p>"));
        // Key indicators come from a file named after the paper. Once it exists, its content is
        // put after the last data file and before the abstract.
        fixture.write("ab1234.kdi", "<kdi>1</kdi>");
        QVERIFY(head(fixture, "e", &notes).contains(QLatin1String("</datafile><kdi>1</kdi><abs>")));

        MarkupFixture research(cif);
        // The same CIF in the other mode: numbered sections are asked for, the local modifications
        // disappear, and a prompt for a synopsis takes the place where there was none.
        research.layer.modeEE = true;
        text = head(research, "e", &notes);
        QVERIFY(text.contains(QLatin1String(" stylehints=\"numberedsections\">")));
        QVERIFY(!text.contains(QLatin1String("setzunaelocalmods")));
        QVERIFY(text.contains(QLatin1String("<synopsis><p><unl><b>Please provide a synopsis")));
        // The same string held the warning about key indicators after the first call. It is empty
        // now, so building a head replaces the notes instead of adding to them.
        QCOMPARE(notes, QString());
    }

    void journalXSchemes()
    {
        const QString cif = paper().replace("C123456", "x123456").replace("category          FO", "category          HO");
        MarkupFixture fixture(cif);
        QString notes;
        QString text = head(fixture, "x", &notes);
        QVERIFY(text.contains(QLatin1String(" dvn=\"x123456\"")));
        QVERIFY(text.contains(QLatin1String("</p></abs>")));
        // With no scheme file in the folder, the abstract still gets the two 3D schemes, at the
        // default size of 100.
        QVERIFY(text.contains(QLatin1String("<scheme id=\"scheme3D1\" loc=\"fixed\"><schmlnk file=\"ab1234scheme3D1.tif\" "
                                            "printmag=\"100\"></scheme><scheme id=\"scheme-3D1\" loc=\"fixed\"><schmlnk "
                                            "file=\"ab1234scheme-3D1.tif\" printmag=\"100\"></scheme></p></abs>")));
        // The files have to exist before the head is built again, since it is their presence that
        // brings the numbered schemes into the abstract.
        fixture.write("ab1234scheme1.tif");
        fixture.write("ab1234scheme2.tif");
        CifGraphic scheme;
        CifHtmImageFrame frame;
        // The scale is cut to a whole number, not rounded: 80.7 is written as 80, where rounding
        // would give 81.
        frame.scale = 80.7;
        scheme.frames.append(frame);
        fixture.layer.schemeList.append(scheme);
        text = head(fixture, "x", &notes);
        QVERIFY(text.contains(QLatin1String("file=\"ab1234scheme1.tif\" printmag=\"80\"")));
        // The list holds a single graphic, yet the second scheme gets its 80 as well and does not
        // fall back to 100.
        QVERIFY(text.contains(QLatin1String("file=\"ab1234scheme2.tif\" printmag=\"80\"")));
        QVERIFY(text.contains(QLatin1String("<scheme id=\"scheme1-3D1\"")));
    }

    void titleAndAuthors_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("note");
        // The footnote item is inserted in front of the abstract, whose name is put back at the
        // end of the replacement. The footnote moves inside the title element, and the show
        // instruction before the title carries 1.
        QTest::newRow("footnote") << "_publ_section_abstract" << "_publ_section_title_footnote 'Dedicated to B.'\n_publ_section_abstract"
                                  << "<?show \"^fnintitle\"1><atl>The structure of 4-nitro&shy;phenol at 100&emsp14;K<?print show "
                                     "[fnintitle]><fnr id=\"fn1\"><fn id=\"fn1\"><p>Dedicated to B.</p></fn></atl>"
                                  << "";
        // The newline in the pattern picks the bare title item at the end of its line and spares
        // longer names that begin the same way. Renaming the item makes the title absent, and a
        // no-break space keeps the element filled.
        QTest::newRow("no title") << "_publ_section_title\n" << "_publ_section_title_none\n" << "<atl>&nbsp;</atl>"
                                  << "<p><!-- FATAL -->There is no title</p>";
        QTest::newRow("no authors") << "_publ_author_name" << "_publ_author_none" << "<shortatl>"
                                    << "<p><!-- FATAL -->There are no authors</p>";
    }
    void titleAndAuthors()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, found);
        QFETCH(QString, note);
        MarkupFixture fixture(paper().replace(from, to));
        QString notes;
        const QString text = head(fixture, "c", &notes);
        QVERIFY2(text.contains(found), qPrintable(text.mid(text.indexOf("<fm>"), 300)));
        // Compared exactly, so the footnote row also proves that a title footnote causes no note,
        // and the other rows that theirs is the only one.
        QCOMPARE(notes, note);
    }

    // The short title takes the first formula item of a block that has a
    // value: "?" and "." are no formula.
    void shortTitle_data()
    {
        QTest::addColumn<QString>("formulas");
        QTest::addColumn<QString>("chemform");
        // The sum differs from the moiety formula on purpose, C6 H6 against C6 H5 N O3, so that
        // the output tells which item was taken.
        QTest::newRow("moiety") << "_chemical_formula_moiety 'C6 H5 N O3'\n_chemical_formula_sum 'C6 H6'\n"
                                << "C6 H5 N O3";
        QTest::newRow("IUPAC formula unknown") << "_chemical_formula_iupac ?\n_chemical_formula_moiety 'C6 H5 N O3'\n"
                                               << "C6 H5 N O3";
        QTest::newRow("moiety unknown, sum given")
            << "_chemical_formula_moiety ?\n_chemical_formula_sum 'C6 H6'\n" << "C6 H6";
        QTest::newRow("moiety inapplicable, sum given")
            << "_chemical_formula_moiety .\n_chemical_formula_sum 'C6 H6'\n" << "C6 H6";
        QTest::newRow("none with a value") << "_chemical_formula_moiety ?\n_chemical_formula_sum ?\n" << "NOT FOUND";
    }
    void shortTitle()
    {
        QFETCH(QString, formulas);
        QFETCH(QString, chemform);
        // The pattern has to match the two lines of the sample file to the space. If it did not
        // match, replace would change nothing, and the rows expecting C6 H5 N O3 would pass on the
        // untouched paper.
        MarkupFixture fixture(paper().replace("_chemical_formula_moiety         'C6 H5 N O3'\n"
                                              "_chemical_formula_sum            'C6 H5 N O3'\n",
                                              formulas));
        QString notes;
        const QString text = head(fixture, "c", &notes);
        QVERIFY2(text.contains("<shortatl><chemform>" + chemform + "</chemform></shortatl>"),
                 qPrintable(text.mid(text.indexOf("<shortatl>"), 80)));
    }

    void rewritesCategoryOfJournalE()
    {
        MarkupFixture fixture(paper().replace("C123456", "e123456").replace("_journal_paper_category          FO",
                                                                             "_journal_paper_category          EO"));
        QString notes;
        QVERIFY(head(fixture, "e", &notes).contains(QLatin1String("jid=\"e123456\" aid=\"ab1234\" docsubty=\"qo\"")));
        QVERIFY(!notes.contains(QLatin1String("Paper category")));
        // Building the head also edits the CIF in the document: EO has become QO there, not just
        // in the docsubty attribute. No note is given for this change.
        QVERIFY(fixture.document.toPlainText().contains(QLatin1String("_journal_paper_category          QO")));
    }

    // Two years are at play. The publication date is today plus five days, so 27 December gives 1
    // January 2016. The year of the journal issue already changes on 2 December, when the
    // publication date, 7 December, still lies in 2015.
    void journalYearAtYearEnd_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 December") << QDate(2015, 12, 1) << "epubyr=\"2015\" epubmo=\"12\" epubday=\"06\"|yr=\"2015\"";
        QTest::newRow("2 December") << QDate(2015, 12, 2) << "epubyr=\"2015\" epubmo=\"12\" epubday=\"07\"|yr=\"2016\"";
        QTest::newRow("27 December") << QDate(2015, 12, 27) << "epubyr=\"2016\" epubmo=\"01\" epubday=\"01\"|yr=\"2016\"";
    }
    void journalYearAtYearEnd()
    {
        QFETCH(QDate, today);
        QFETCH(QString, expected);
        MarkupFixture fixture(paper());
        fixture.layer.articleDate = today;
        QString notes;
        const QString text = fixture.layer.getSgmlHead("c", fixture.path("ab1234.cif"), "ab1234", &notes, "");
        QVERIFY(text.contains(expected.section('|', 0, 0)));
        // The leading space and the following " issue" pin the yr attribute of the journal
        // information; without them the end of epubyr would match too.
        QVERIFY(text.contains(QLatin1Char(' ') + expected.section('|', 1, 1) + QLatin1String(" issue")));
    }

    // Without deposition numbers in the CIF the look-up script is asked.
    void looksUpDepositionNumbers_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("dataFiles");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("note");
        // The numbers are written in the order 1000002, 1000001, each as a data file of its own.
        QTest::newRow("two numbers") << "depno-two.sh"
                                     << "<datafile locator=\"1000002\" locator-type=\"code\" object-type=\"csd\">"
                                        "1000002</datafile><datafile locator=\"1000001\""
                                     << "Looking for CCDC ids" << "";
        QTest::newRow("unknown") << "depno-unknown.sh" << "<datafile locator=\"ab1234sup1.cif\""
                                 << "depno-unknown.sh returned nothing" << "";
        QTest::newRow("missing program") << "no-such-program" << "<datafile locator=\"ab1234sup1.cif\""
                                         << "no-such-program failed to run" << "";
        QTest::newRow("no answer") << "depno-hang.sh" << "<datafile locator=\"ab1234sup1.cif\""
                                   << "depno-hang.sh did not answer"
                                   << "<p><!-- WARNING -->Deposition numbers are missing (depno-hang.sh did not "
                                      "answer)</p>";
    }
    void looksUpDepositionNumbers()
    {
        QFETCH(QString, script);
        QFETCH(QString, dataFiles);
        QFETCH(QString, logged);
        QFETCH(QString, note);
        // This is a static setting that outlives the fixture, so it is set before the head is
        // built and emptied at the end of the test.
        sgmlSettings::setDepnoprogram(testrunner::ownFixture(QStringLiteral("markup/") + script));
        // With a hyphen in place of the space the text is no longer read as a deposition number,
        // which is what makes the head turn to the look-up program.
        MarkupFixture fixture(paper().replace("'CCDC 1234567'", "'CCDC-1234567'"));
        // The look-up is given ten polls: short ones where it is not to
        // answer, else of a tenth of the guard time each, so that a loaded
        // machine never turns an answer into a silence.
        fixture.layer.depnoPollWait = logged.contains(QLatin1String("did not answer")) ? 100 : testwaits::guardMs / 10;
        QString notes;
        const QString text = head(fixture, "c", &notes);
        QVERIFY2(text.contains(QLatin1String("<edited-by>") + QString()), "edited-by");
        // The expected data file must follow the editor element directly. In the rows without an
        // answer this also proves that no deposition number was written in between.
        QVERIFY2(text.contains(QLatin1String("</edited-by>") + dataFiles), qPrintable(text));
        QVERIFY2(fixture.log().contains(logged), qPrintable(fixture.log()));
        // Only the program that does not answer leads to a note. One that returns nothing or fails
        // to run is mentioned in the log alone.
        QCOMPARE(notes, note);
        sgmlSettings::setDepnoprogram(QString());
    }

    // Block names and the paper code name files of the paper folder only.
    void dataFilesStayInFolder()
    {
        // "ab1234_" + "/../I" + ".cml" would name I.cml of the paper folder
        // through a sub-folder; such a name is never used.
        MarkupFixture fixture(paper().replace("data_I\n", "data_/../I\n"));
        // The sub-folder has to exist, or the path through it and back would not resolve and the
        // test would pass for the wrong reason.
        QDir(fixture.folder.path()).mkdir("ab1234_");
        fixture.write("I.cml", "<cml/>");
        fixture.write("ab1234sup2.hkl", "x");
        // The caption of a data file is read from a hidden file: a dot, the file name and "_note".
        // The line break becomes a space, the quotes become entities, and the last newline is
        // dropped.
        fixture.write(".ab1234sup2.hkl_note", "Structure\n\"factors\"\n");
        // The extension is matched in either case: the locator keeps HKL as it stands, and the
        // object type is written as hkl.
        fixture.write("ab1234sup3.HKL", "x");
        QString notes;
        const QString text = head(fixture, "c", &notes);
        QVERIFY(text.contains(QLatin1String("<datafile locator=\"ab1234sup2.hkl\" locator-type=\"file\" "
                                            "object-type=\"hkl\" caption=\"Structure &quot;factors&quot;\"></datafile>"
                                            "<datafile locator=\"ab1234sup3.HKL\" locator-type=\"file\" "
                                            "object-type=\"hkl\"></datafile>")));
        QVERIFY(!text.contains(QLatin1String("object-type=\"cml\"")));
        // Four files were written, but QDir::Files leaves out hidden ones, so the note is not
        // counted. Three means that I.cml was not copied under a name of the paper's.
        QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::Files).size(), 3);
    }

    void recordsOfTheFolderOnly_data()
    {
        // Each in the paper folder; what it shows, in the head or the access type.
        plantedNames::addRows({
            {"ab1234.kdi", "<kdi>Planted</kdi>", "<kdi>Planted</kdi>"},
            {".ab1234sup2.hkl_note", "Planted", "caption=\"Planted\""},
            {"ab1234openaccess.txt", "yes", "access type 0"},
        });
    }

    // The records the head reads by names of the paper's in a received
    // folder are read only as plain files inside it: a FIFO is not waited
    // on, a device not read, a link out of the folder not followed.
    void recordsOfTheFolderOnly()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, shows);
        QFETCH(QString, kind);
        MarkupFixture fixture(
            paper().replace("C123456", "e123456").replace("category          FO", "category          QO"));
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(name);
        // The plain file is the control: its text must show up, which proves that the name is
        // really read. For the other kinds the same text lies outside the folder, so following a
        // link would reveal itself in the output.
        if (kind == "plain file") {
            fixture.write(name, text);
        } else {
            QFile file(outside);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
            file.close();
            QVERIFY(plantedNames::plant(kind, fixture.path(name), outside));
        }
        // A note is read for an existing data file, so without this one the planted caption could
        // never appear and its rows would prove nothing.
        fixture.write("ab1234sup2.hkl", "x");
        QString made;
        {
            // The watch covers the calls that might open the planted name, and it is asked before
            // the block ends and destroys it.
            const plantedNames::fifoWatch watch(fixture.path(name));
            QString notes;
            // Each record has its own reader: the open access file belongs to the access type and
            // needs in-house mode, the key indicators to journal e, and the note is tried with
            // journal c.
            if (name.endsWith("openaccess.txt")) {
                fixture.layer.inHouseMode = true;
                made = "access type " +
                       QString::number(fixture.layer.checkCopyright("e", fixture.path("ab1234.cif"), &notes));
            } else {
                made = head(fixture, name.endsWith(".kdi") ? "e" : "c", &notes);
            }
            QVERIFY2(!watch.waited(), "a FIFO was opened");
        }
        QVERIFY2(made.contains(shows) == (kind == "plain file"), qPrintable(made.left(2000)));
    }

    void copiesStructureModel()
    {
        MarkupFixture fixture(paper());
        // The model is named by paper code, underscore and block name. It is copied to a
        // supplementary name, with the number 3 as sup2 is taken by the fcf file, and the head
        // refers to the copy.
        fixture.write("ab1234_I.cml", "<cml/>");
        fixture.write("ab1234Isup2.fcf", "x");
        QString notes;
        const QString text = head(fixture, "c", &notes);
        QVERIFY(text.contains(QLatin1String("<datafile locator=\"ab1234Isup2.fcf\" locator-type=\"file\" "
                                            "object-type=\"fcf\"></datafile><datafile locator=\"ab1234Isup3.cml\" "
                                            "locator-type=\"file\" object-type=\"cml\"></datafile>")));
        QVERIFY(QFile::exists(fixture.path("ab1234Isup3.cml")));
    }
};

KESTROW_TEST(SgmlHeadTest)
#include "sgmlheadtest.moc"
