/*
 * Compares what cifToHtm makes of short texts: bond dashes from formatBonds, and program names set
 * in italics by formatComProgs. Program names come from list files, written to a temporary folder
 * or shipped as py/prog.map beside the test program. A layer keeps the loaded list as patterns and
 * names that belong together by index, and a call with "NOT_KNOWN" depends on what the same layer
 * loaded earlier.
 */
#include "convert/ciftohtm.h"

#include "testfiles.h"
#include "generatedtext.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Bond dashes between atom labels and computing-program names.
class ProgramFormattingTest : public QObject
{
    Q_OBJECT

private slots:
    void bonds_data();
    void bonds();
    void programs_data();
    void programs();
    void listFileRead();
    void notKnownWithoutListChangesNothing();
    void eachListFileKeepsItsPrograms();
    void shippedList_data();
    void shippedList();
    void shippedListAsEveryPatternReads();
};

void ProgramFormattingTest::bonds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bond") << "C1-N2" << "C1---N2";
    // N2 is the right end of one bond and the left end of the next, so a match that used it up
    // would miss the second dash.
    QTest::newRow("chain") << "C1-N2-C3" << "C1---N2---C3";
    QTest::newRow("element symbols") << "N-H" << "N---H";
    QTest::newRow("symmetry code") << "O1^i^-H1" << "O1^i^---H1";
    QTest::newRow("subscript code") << "C1~a~-C2" << "C1~a~---C2";
    QTest::newRow("bracketed label") << "C(12)-Cu1 bond" << "C(12)---Cu1 bond";
    QTest::newRow("amino acids") << "Ala-Gly" << "Ala-Gly";
    QTest::newRow("X-ray") << "X-ray" << "X-ray";
    // O1 is a label but Di is not, and the dash stays: both sides have to be labels.
    QTest::newRow("Di prefix") << "Di-O1" << "Di-O1";
    QTest::newRow("in a sentence") << "the C1-O1 and O1W-H2 bonds" << "the C1---O1 and O1W---H2 bonds";
}

void ProgramFormattingTest::bonds()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Locals are destroyed in reverse order, so the owner outlives the layer that was given its
    // address.
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatBonds(text), expected);
}

void ProgramFormattingTest::programs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A list name in lower case matches in any case and, without a form in braces, is written in
    // capitals. The dash before the version is dropped and the digits move inside the italics; in
    // the next row a blank keeps them outside.
    QTest::newRow("version joins the name") << "xyzprog" << "Xyzprog-97" << "<i>XYZPROG97</i>";
    QTest::newRow("version apart") << "xyzprog" << "xyzprog 97" << "<i>XYZPROG</i> 97";
    QTest::newRow("already italic") << "xyzprog" << "<i>xyzprog</i> and <i> XYZPROG</i>"
                                    << "<i>XYZPROG</i> and  <i>XYZPROG</i>";
    QTest::newRow("link target untouched") << "xyzprog" << "<a href=\"xyzprog.htm\">xyzprog</a>"
                                           << "<a href=\"xyzprog.htm\"><i>XYZPROG</i></a>";
    QTest::newRow("written form") << "xyzprog{XyzProg}" << "XYZPROG-2" << "<i>XyzProg2</i>";
    // A capital in the list makes the name match only as written. The first replacement turns
    // AbcProg2 into ABCPROG2, which the second, the one that adds italics, no longer matches, so
    // the result has none.
    QTest::newRow("name with capitals matches as written") << "AbcProg2" << "AbcProg2 abcprog2"
                                                           << "ABCPROG2 abcprog2";
    // In the list "%" stands for a blank within the name.
    QTest::newRow("blank in name") << "abc%def{Abc Def}" << "ABC DEF 3" << "<i>Abc Def</i> 3";
    QTest::newRow("asterisk") << "x*prog{X*Prog}" << "see x*prog" << "see <i>X*Prog</i>";
    QTest::newRow("asterisk, no written form") << "x*prog" << "see X*prog" << "see <i>X*PROG</i>";
    QTest::newRow("plus sign") << "c++prog" << "C++prog" << "<i>C++PROG</i>";
    QTest::newRow("company") << "CrystalMaker{CrystalMaker}" << "CrystalMaker software" << "CrystalMaker Software";
}

void ProgramFormattingTest::programs()
{
    QFETCH(QString, list);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = testFiles::write(dir, "prog.map", list.toUtf8() + "\n");
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatComProgs(text, path), expected);
}

void ProgramFormattingTest::listFileRead()
{
    QTemporaryDir dir;
    // Comment lines and the blank line give no entry, and blanks around a name or its braces are
    // cut. In the last line nothing stands before the brace, so {x} is taken as the name itself,
    // braces included.
    const QString path = testFiles::write(dir, "prog.map", "# programs\n  \nxyz-2\n#not\n Abc+ {ABC PLUS} \n{x}\n");
    QWidget owner;
    cifToHtm layer(&owner);
    layer.getComProgRegExps(path);
    QCOMPARE(layer.comProgRegExps, (QStringList{"[Xx][Yy][Zz][-]2", "Abc[+]", "{[Xx]}"}));
    QCOMPARE(layer.comProgNames, (QStringList{"XYZ-2", "ABC PLUS", "{X}"}));
    // A missing file empties both lists; the entries of the file read before do not stay behind.
    layer.getComProgRegExps(dir.filePath("missing.map"));
    QVERIFY(layer.comProgRegExps.isEmpty());
    QVERIFY(layer.comProgNames.isEmpty());
}

void ProgramFormattingTest::notKnownWithoutListChangesNothing()
{
    QWidget owner;
    cifToHtm layer(&owner);
    // With no list loaded, "NOT_KNOWN" returns the text untouched, even the blank inside the tag.
    QCOMPARE(layer.formatComProgs("a<i> b</i>", "NOT_KNOWN"), QStringLiteral("a<i> b</i>"));
    QTemporaryDir dir;
    // A path whose file is missing still tidies the tags.
    QCOMPARE(layer.formatComProgs("a<i> b</i>", dir.filePath("missing.map")), QStringLiteral("a <i>b</i>"));
}

void ProgramFormattingTest::eachListFileKeepsItsPrograms()
{
    // The preview and the article name their own list files; the list read
    // first used to serve both.
    QTemporaryDir dir;
    const QString preview = testFiles::write(dir, "preview.map", "alphaprog\n");
    const QString article = testFiles::write(dir, "article.map", "betaprog\n");
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatComProgs("alphaprog betaprog", preview), QStringLiteral("<i>ALPHAPROG</i> betaprog"));
    QCOMPARE(layer.formatComProgs("alphaprog betaprog", article), QStringLiteral("alphaprog <i>BETAPROG</i>"));
    // The preview's list comes back for this call without being loaded anew: the call below still
    // gets the article's list as the last one loaded.
    QCOMPARE(layer.formatComProgs("alphaprog betaprog", preview), QStringLiteral("<i>ALPHAPROG</i> betaprog"));
    // Standard formatting's "NOT_KNOWN" takes the list loaded last.
    QCOMPARE(layer.formatComProgs("alphaprog betaprog", "NOT_KNOWN"), QStringLiteral("alphaprog <i>BETAPROG</i>"));
}

void ProgramFormattingTest::shippedList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("refinement") << "SHELXL-97 (Sheldrick, 1997)" << "<i>SHELXL97</i> (Sheldrick, 1997)";
    QTest::newRow("solution and graphics") << "SHELXS97; ORTEP-3 for Windows (Farrugia, 1997)"
                                           << "<i>SHELXS97</i>; <i>ORTEP-3</i> for Windows (Farrugia, 1997)";
    QTest::newRow("written forms") << "Olex2 (Dolomanov et al., 2009) and wingx"
                                   << "<i>OLEX2</i> (Dolomanov et al., 2009) and <i>WinGX</i>";
    QTest::newRow("data reduction") << "CrysAlis PRO and SAINT, SADABS" << "<i>CrysAlis PRO</i> and <i>SAINT</i>, <i>SADABS</i>";
    QTest::newRow("joined written form") << "CrysAlisPro" << "<i>CrysAlis PRO</i>";
    // The row on data reduction sets SAINT in italics, so here the case of the letters alone keeps
    // the ordinary word as it is.
    QTest::newRow("words stay") << "saint, mercury and diamond crystals" << "saint, mercury and diamond crystals";
    QTest::newRow("solution versions") << "SIR92 and sir2004" << "<i>SIR92</i> and <i>SIR2004</i>";
    QTest::newRow("lower-case name") << "teXsan and xscans" << "<i>TEXSAN</i> and <i>XSCANS</i>";
}

void ProgramFormattingTest::shippedList()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatComProgs(text, QCoreApplication::applicationDirPath() + "/py/prog.map"), expected);
}

// Patterns whose name a text lacks are passed over; on any text the result
// is what every pattern's two replacements give, one pattern after another.
void ProgramFormattingTest::shippedListAsEveryPatternReads()
{
    const QString path = QCoreApplication::applicationDirPath() + "/py/prog.map";
    QWidget owner;
    cifToHtm layer(&owner);
    layer.getComProgRegExps(path);
    const QStringList patterns = layer.comProgRegExps;
    const QStringList names = layer.comProgNames;
    // With a list that was not found the loops below would have no pattern to apply, and the
    // comparison would say next to nothing.
    QVERIFY(patterns.size() > 50);
    QStringList pieces = {" ", "-", "97", "<i>", "</i>", " and ", "x", "(", "CrystalMaker software"};
    for (const QString &name : names)
        pieces << name << name.toLower();
    // The fixed seed gives the same 120 texts in each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int round = 0; round < 120; ++round) {
        const QString text = generatedText(random, pieces, 8);
        QString expected = text;
        for (int i = 0; i < patterns.size(); ++i) {
            // This step brings the name into its written form and keeps the dash: Xyzprog-97
            // becomes XYZPROG-97. The next adds the italics, unless an <i> stands in front, and
            // drops the dash before a digit: <i>XYZPROG97</i>.
            expected = cifToHtm::findreplaceRexPy(expected, "\\b" + patterns.at(i) + "(\\-*[0-9]*)\\b", names.at(i) + "%1", 1);
            expected = cifToHtm::findreplaceRexPy(expected, "(?<!<i>\\s*)\\b" + patterns.at(i) + "(?:\\-+(?=\\d))?([0-9]*)\\b",
                                                  "<i>" + names.at(i) + "%1</i>", 1);
        }
        // This has to follow the loop, as it looks for the italics that the loop adds; the tags
        // are tidied last.
        expected.replace("<i>CrystalMaker</i> software", "CrystalMaker Software", Qt::CaseInsensitive);
        cifToHtm::cleanupHtml(&expected);
        QCOMPARE(layer.formatComProgs(text, path), expected);
    }
}

KESTROW_TEST(ProgramFormattingTest)
#include "programformattingtest.moc"
