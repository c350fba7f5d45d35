/*
 * Runs two text passes of cifToHtm over tables of inputs: hyphenFormat, which puts soft hyphens
 * into words, and formatChemicalNames, which sets locants and descriptors in italics. Every row
 * builds its own layer, so no word list carries over from one row to the next. Whole strings are
 * compared, so a misplaced break, tag or blank fails a row just as a missing one does.
 */
#include "convert/ciftohtm.h"

#include "testrunner.h"

#include <QTest>
#include <QWidget>

// Soft hyphens and italics in systematic chemical names.
class HyphenFormattingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its data by the suffix _data, so the two must be renamed together.
    void hyphenation_data();
    void hyphenation();
    void chemicalNames_data();
    void chemicalNames();
};

void HyphenFormattingTest::hyphenation_data()
{
    // The names and types here must match the QFETCH lines of hyphenation(), which are resolved
    // only at run time.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hydroxy") << QStringList() << "hydroxy" << "hy&shy;droxy";
    QTest::newRow("ethoxy") << QStringList() << "ethoxy" << "eth&shy;oxy";
    QTest::newRow("tetrakis") << QStringList() << "tetrakis(triphenylphosphine)" << "tetra&shy;kis&shy;(triphenylphosphine)";
    QTest::newRow("bismuth") << QStringList() << "bismuth" << "bis&shy;muth";
    QTest::newRow("not inside a tag") << QStringList() << "<a title=\"bis\">x</a>" << "<a title=\"bis\">x</a>";
    // The word list holds "thin" on purpose: a match within &thinsp; would split the entity.
    QTest::newRow("not inside an entity") << QStringList{"thin"} << "a&thinsp;b" << "a&thinsp;b";
    QTest::newRow("word list") << QStringList{"methyl"} << "dimethylamino" << "di&shy;methyl&shy;amino";
    QTest::newRow("empty entries passed over") << QStringList{"", "methyl"} << "dimethylamino"
                                               << "di&shy;methyl&shy;amino";
    // The dot matches the "e" of "methyl", so an entry that means a literal dot or bracket has to
    // escape it.
    QTest::newRow("entry as an expression") << QStringList{"m.thyl"} << "dimethylamino" << "di&shy;methyl&shy;amino";
    QTest::newRow("nothing to do") << QStringList() << "plain text" << "plain text";
    QTest::newRow("existing break at a hyphen") << QStringList() << "a-&shy;b" << "a-b";
    // The two bytes are U+00AD in UTF-8, the character itself where the row above has the entity.
    QTest::newRow("existing break in a tag") << QStringList() << "<b\xc2\xad>x</b>" << "<b>x</b>";
    QTest::newRow("no break before a closing tag") << QStringList() << "<i>bis</i>" << "<i>bis</i>";
}

void HyphenFormattingTest::hyphenation()
{
    QFETCH(QStringList, words);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Declared before layer and so destroyed after it: the pointer handed over stays valid for the
    // layer's whole life.
    QWidget owner;
    cifToHtm layer(&owner);
    layer.hyphenationList = words;
    QCOMPARE(layer.hyphenFormat(text), expected);
}

void HyphenFormattingTest::chemicalNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("N,N-dimethylformamide") << "N,N-dimethylformamide" << "<i>N</i>,<i>N</i>-dimethylformamide";
    QTest::newRow("O-acetyl") << "O-acetylsalicylic acid" << "<i>O</i>-acetylsalicylic acid";
    // Only the leading S is a locant; the L before "-cysteine" stays upright although it too is a
    // capital before a hyphen.
    QTest::newRow("S-benzyl") << "S-benzyl-L-cysteine" << "<i>S</i>-benzyl-L-cysteine";
    QTest::newRow("ortho") << "bis(o-tolyl)phosphine" << "bis(<i>o</i>-tolyl)phosphine";
    // The digit stays outside the tag, and the later "2" has no letter to mark.
    QTest::newRow("indicated hydrogen") << "2H-pyran-2-one" << "2<i>H</i>-pyran-2-one";
    QTest::newRow("Z descriptor") << "(Z)-but-2-enoic acid" << "(<i>Z</i>)-but-2-enoic acid";
    QTest::newRow("R locant") << "(1R)-1-phenylethanol" << "(1<i>R</i>)-1-phenylethanol";
    QTest::newRow("kappa") << "&kappa;<sup>2</sup>N,O" << "&kappa;<sup>2</sup><i>N</i>,<i>O</i>";
    QTest::newRow("kappa in a span") << "&#954;</span>N" << "&#954;</span><i>N</i>";
    QTest::newRow("kappa alone") << "&kappa;N" << "&kappa;<i>N</i>";
    QTest::newRow("kappa in a span with superscript") << "&#954;</span><sup>2</sup>N"
                                                      << "&#954;</span><sup>2</sup><i>N</i>";
    // Endings and multiplying prefixes mark a name part behind a locant.
    QTest::newRow("locant before -idene") << "N-ylidene" << "<i>N</i>-ylidene";
    QTest::newRow("locant before -idyne") << "N-ylidyne" << "<i>N</i>-ylidyne";
    QTest::newRow("locant before -oxy") << "N-fooxy" << "<i>N</i>-fooxy";
    QTest::newRow("locant before bis") << "N-bisfoo" << "<i>N</i>-bisfoo";
    QTest::newRow("locant before tetrakis") << "S-tetrakisfoo" << "<i>S</i>-tetrakisfoo";
    QTest::newRow("letter between opening brackets") << "x([a(y" << "x([<i>a</i>(y";
    QTest::newRow("plural in brackets stays") << "crystal(s)" << "crystal(s)";
    QTest::newRow("markers never reach the result") << "methyl" << "methyl";
    QTest::newRow("capital I stays") << "I-methyl" << "I-methyl";
    // Here the H belongs to a formula, unlike that of 2H-pyran, though a hyphen follows both.
    QTest::newRow("formula stays") << "C<sub>6</sub>H-methyl" << "C<sub>6</sub>H-methyl";
    QTest::newRow("bond stays") << "N&mdash;H-methyl" << "N&mdash;H-methyl";
    QTest::newRow("dashes stay") << "A---B-methyl" << "A---B-methyl";
    QTest::newRow("soft hyphens removed") << "ab&shy;cd" << "abcd";
    QTest::newRow("table entries") << "X</entry><entry>methyl" << "X</entry><entry>methyl";
    // The blank moves out in front of the tag and is not dropped.
    QTest::newRow("tidied tags") << "<i> x</i>" << " <i>x</i>";
}

void HyphenFormattingTest::chemicalNames()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(layer.formatChemicalNames(text), expected);
}

// The moc file has to be included below because the Q_OBJECT class is defined in this source file,
// not in a header.
KESTROW_TEST(HyphenFormattingTest)
#include "hyphenformattingtest.moc"
