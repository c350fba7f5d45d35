/*
 * Drives abstractForm through its widgets, its list of blocks and its sentence writers, on records
 * made in memory instead of read from a CIF. The table-driven tests compare text character for
 * character, blanks included. The later tests click through the page and read the outcome from its
 * blocks and from the abstractFinished signal, whose one string is either the finished abstract or
 * the word BACKTOAUTHORS. Each test function builds its own page, so no choice passes from one to
 * another.
 */
#include "dialogs/abstractform.h"

#include "testrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Sets the structure mark and these four fields only; the rest keep the defaults of Cifblock until
// a test fills them. The temperature is text, so that "90(2)" and an empty value can be given as
// well.
Cifblock structure(const QString &name, const QString &formula, const QString &temperature,
                   const QString &symmetry)
{
    Cifblock block;
    block.structure = true;
    block.chemName = name;
    block.chemFormula = formula;
    block.temperature = temperature;
    block.symmetry = symmetry;
    return block;
}

} // namespace

// The abstract page of the paper wizard: its sentences, built from each
// structure block's record, and how the page keeps the author's choices.
class AbstractFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs the test once
    // for each row, so the two must be renamed together.
    void initLc_data();
    void initLc();
    void firstSentence_data();
    void firstSentence();
    void extraSentences_data();
    void extraSentences();
    void choicesStoredAndShownAgain();
    void keywordsJoinInTheBox();
    void abstractOfEveryBlock();
};

void AbstractFormTest::initLc_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lowered");
    // In these rows the letter lowered is the first capital with a small letter after it: the B of
    // Benzoic, the D of Dimethyl. The locants N,N and the later word Urea keep theirs, and DMSO
    // has no such letter.
    QTest::newRow("first word") << "Benzoic acid" << "benzoic acid";
    QTest::newRow("after locants") << "N,N-Dimethyl Urea" << "N,N-dimethyl Urea";
    QTest::newRow("all capitals") << "DMSO" << "DMSO";
    QTest::newRow("placeholder") << "[<b>_chemical_name_systematic</b>]" << "[<b>_chemical_name_systematic</b>]";
}

void AbstractFormTest::initLc()
{
    QFETCH(QString, text);
    QFETCH(QString, lowered);
    QCOMPARE(abstractForm::initLc(text), lowered);
}

void AbstractFormTest::firstSentence_data()
{
    QTest::addColumn<bool>("redetermined");
    QTest::addColumn<bool>("powder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("symmetry");
    QTest::addColumn<QString>("sentence");
    const QString symmetry = QStringLiteral("Monoclinic (P2~1~/c)");
    // With neither "redetermined" nor "powder" two blanks stay between "The" and "structure". They
    // belong to the expected text, as do the blanks at both ends.
    QTest::newRow("low temperature") << false << false << "Benzoic acid" << "C7H6O2" << "100" << symmetry
                                     << " The  structure of benzoic acid, C7H6O2, at 100 K has monoclinic "
                                        "(P2~1~/c) symmetry. ";
    QTest::newRow("room temperature") << false << false << "Benzoic acid" << "C7H6O2" << "293" << symmetry
                                      << " The  structure of benzoic acid, C7H6O2, has monoclinic (P2~1~/c) "
                                         "symmetry. ";
    // This row and the next fix the limit for whole numbers: 199 is stated, 200 is not. The name
    // X, a lone capital, is not lowered.
    QTest::newRow("199 is low") << false << false << "X" << "C7H6O2" << "199" << symmetry
                                << " The  structure of X, C7H6O2, at 199 K has monoclinic (P2~1~/c) symmetry. ";
    QTest::newRow("200 is not") << false << false << "X" << "C7H6O2" << "200" << symmetry
                                << " The  structure of X, C7H6O2, has monoclinic (P2~1~/c) symmetry. ";
    QTest::newRow("uncertainty tested without it")
        << false << false << "X" << "C7H6O2" << "90(2)" << symmetry
        << " The  structure of X, C7H6O2, at 90(2) K has monoclinic (P2~1~/c) symmetry. ";
    // 293.15 is stated although the plain 293 above is left out, so the limit of 200 does not
    // silence this value.
    QTest::newRow("decimal point is named")
        << false << false << "X" << "C7H6O2" << "293.15" << symmetry
        << " The  structure of X, C7H6O2, at 293.15 K has monoclinic (P2~1~/c) symmetry. ";
    QTest::newRow("redetermined powder") << true << true << "X" << "C7H6O2" << "300" << symmetry
                                         << " The redetermined powder structure of X, C7H6O2, has monoclinic "
                                            "(P2~1~/c) symmetry. ";
    // What the CIF does not give is left out of the sentence, never named
    // by a marker.
    QTest::newRow("no name") << false << false << "" << "C7H6O2" << "100" << symmetry
                             << " The  structure of C7H6O2 at 100 K has monoclinic (P2~1~/c) symmetry. ";
    QTest::newRow("name of blanks") << false << false << "  " << "C7H6O2" << "300" << symmetry
                                    << " The  structure of C7H6O2 has monoclinic (P2~1~/c) symmetry. ";
    // The commas set the formula off from the name, so they appear only when both are given: "of
    // X, C7H6O2," but "of X" or "of C7H6O2".
    QTest::newRow("no formula") << false << false << "X" << "" << "300" << symmetry
                                << " The  structure of X has monoclinic (P2~1~/c) symmetry. ";
    QTest::newRow("neither name nor formula") << false << false << "" << "" << "100" << symmetry
                                              << " The  structure at 100 K has monoclinic (P2~1~/c) symmetry. ";
    QTest::newRow("no temperature") << false << false << "X" << "C7H6O2" << "" << symmetry
                                    << " The  structure of X, C7H6O2, has monoclinic (P2~1~/c) symmetry. ";
    // Without a symmetry "has" would lack its object, so the sentence ends in "was determined"
    // instead.
    QTest::newRow("no symmetry") << false << false << "X" << "C7H6O2" << "100" << ""
                                 << " The  structure of X, C7H6O2, at 100 K was determined. ";
}

void AbstractFormTest::firstSentence()
{
    QFETCH(bool, redetermined);
    QFETCH(bool, powder);
    QFETCH(QString, name);
    QFETCH(QString, formula);
    QFETCH(QString, temperature);
    QFETCH(QString, symmetry);
    QFETCH(QString, sentence);
    Cifblock block = structure(name, formula, temperature, symmetry);
    block.redetermined = redetermined;
    block.powder = powder;
    abstractForm page(nullptr, QString(), QString(), {block});
    QCOMPARE(page.writeFirstSentence(0), sentence);
    // Changes such as the lowered first letter belong to the sentence alone: after "benzoic acid"
    // is written, the record must still hold "Benzoic acid".
    QCOMPARE(page.blocks.at(0).chemName, name);
}

void AbstractFormTest::extraSentences_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("hbonds");
    QTest::addColumn<QString>("contacts");
    QTest::addColumn<QString>("disorder");
    QTest::addColumn<QString>("sentences");
    // Two of the records join a code and a text: "YES" and the kind of bond, five characters and
    // the disordered part. So "YESintermolecular" gives "intermolecular hydrogen bonding" and
    // "11111solvent" gives "disorder of the solvent".
    QTest::newRow("worked example") << "new ligand" << "YESintermolecular" << "" << "11111solvent"
                                    << "The compound has a new ligand. The structure displays intermolecular "
                                       "hydrogen bonding. The structure exhibits disorder of the solvent.";
    QTest::newRow("disorder code alone") << "" << "" << "" << "11111" << " The structure exhibits disorder.";
    // Without "YES" in front, "intramolecular" yields no sentence. Blanks count as no kind of
    // compound, and an empty disorder record adds nothing, which leaves only the contacts.
    QTest::newRow("kind of blanks, bond kind without YES") << "  " << "intramolecular" << "YES" << ""
                                                           << " Contact distances are given.";
    QTest::newRow("hydrogen bonds of no kind") << "" << "YES" << "" << ""
                                               << " The structure displays  hydrogen bonding.";
}

void AbstractFormTest::extraSentences()
{
    QFETCH(QString, kind);
    QFETCH(QString, hbonds);
    QFETCH(QString, contacts);
    QFETCH(QString, disorder);
    QFETCH(QString, sentences);
    abstractForm page(nullptr, QString(), QString(), {structure("X", "F", "293", "S")});
    // A reference is needed here: fields set on a copy would not reach the record that the page
    // writes from.
    Cifblock &block = page.blocks[0];
    block.compoundKeyword = kind;
    block.hbondSentence = hbonds;
    block.contactSentence = contacts;
    block.disorderSentence = disorder;
    QCOMPARE(page.writeExtraSentences(0), sentences);
}

// What the author sets for a block is kept in its record and shown again
// when the page comes back to it; a choice of one block does not carry over
// to the next.
void AbstractFormTest::choicesStoredAndShownAgain()
{
    Cifblock first = structure("A", "F", "293", "S");
    first.hbondSentence = QStringLiteral("YES");
    // This code ticks the disorder box when the page opens, but it is not kept: Continue stores
    // "11111" and the text of the box in its place.
    first.disorderSentence = QStringLiteral("A000%");
    Cifblock second = structure("B", "G", "293", "S");
    // All zeros count as no disorder. The box is unticked for this block, and its record is found
    // empty once the page has moved to it.
    second.disorderSentence = QStringLiteral("00000");
    abstractForm page(nullptr, QString(), QString(), {first, second});
    QVERIFY(page.checkBoxHbonds->isChecked());
    QVERIFY(page.checkBoxDisorder->isChecked());
    page.disBox->setEditText(QStringLiteral("solvent"));
    page.checkBoxKwdS->setChecked(true);
    page.kwdBoxS->setEditText(QStringLiteral("new ligand"));
    // Continue stores the widgets in block 0 before it shows block 1, so the checks of block 0
    // below read the record and not the boxes.
    page.continueButton->click();
    QCOMPARE(page.blocks.at(0).hbondSentence, QStringLiteral("YES")); // checked, no kind: kept
    QCOMPARE(page.blocks.at(0).disorderSentence, QStringLiteral("11111solvent"));
    QCOMPARE(page.blocks.at(0).compoundKeyword, QStringLiteral("new ligand"));
    QCOMPARE(page.currentBlock, 1);
    QVERIFY(!page.checkBoxDisorder->isChecked());
    QVERIFY(!page.checkBoxKwdS->isChecked());
    QCOMPARE(page.blocks.at(1).disorderSentence, QString());
    page.checkBoxHbonds->setChecked(true);
    page.hbondBox->setEditText(QStringLiteral("intramolecular"));
    // A spy records only what is emitted after it is made, so it must stand before both clicks on
    // Back. The first click goes from block 1 to block 0 without a signal; the second, on the
    // first block, leaves the page.
    QSignalSpy back(&page, &abstractForm::abstractFinished);
    page.backButton->click();
    // Back stores the block it leaves, just as Continue does.
    QCOMPARE(page.blocks.at(1).hbondSentence, QStringLiteral("YESintramolecular"));
    QCOMPARE(page.kwdBoxS->currentText(), QStringLiteral("new ligand"));
    page.backButton->click();
    QCOMPARE(back.count(), 1);
    QCOMPARE(back.first().first().toString(), QStringLiteral("BACKTOAUTHORS"));
}

// Choosing from a list adds to what the box held: "a", then "a and b",
// then "a, b and c".
void AbstractFormTest::keywordsJoinInTheBox()
{
    QTemporaryDir folder;
    abstractForm page(nullptr, folder.path() + QLatin1String("/keywdS.txt"), QString(),
                      {structure("A", "F", "293", "S")});
    // The new folder holds no keywdS.txt, and the box says so in its first entry instead of
    // staying empty.
    QCOMPARE(page.kwdBoxS->itemText(0), QStringLiteral("Keyword list missing"));
    for (const QString &item : {QStringLiteral("main molecule"), QStringLiteral("solvent"), QStringLiteral("cation")}) {
        // Emitting these signals by hand does not itself change the text of the box, so what it
        // shows at the end comes from the page's own handlers. The order is that of a real choice:
        // an entry is highlighted before it is activated.
        emit page.disBox->highlighted(0);
        emit page.disBox->textActivated(item);
    }
    QCOMPARE(page.disBox->currentText(), QStringLiteral("main molecule, solvent and cation"));
}

// Continue on the last block hands on the sentences of every block.
void AbstractFormTest::abstractOfEveryBlock()
{
    QTemporaryDir folder;
    QFile keywords(folder.path() + QLatin1String("/keywdP.txt"));
    QVERIFY(keywords.open(QIODevice::WriteOnly));
    // One keyword stands on each line. The second has blanks in front, several inside and no line
    // end, and must still be listed as "drug design".
    keywords.write("catalysis\n  drug   design");
    // QFile buffers what is written, so the file is closed before the page opens it by name.
    keywords.close();
    abstractForm page(nullptr, QString(), keywords.fileName(),
                      {structure("A", "F", "293", "S"), structure("B", "G", "100", "T")});
    QCOMPARE(page.kwdBoxP->itemText(1), QStringLiteral("drug design"));
    QSignalSpy finished(&page, &abstractForm::abstractFinished);
    page.continueButton->click();
    page.continueButton->click();
    QCOMPARE(finished.count(), 1);
    // Each sentence already has a blank at both ends and gets one more on each side here, which
    // makes two blanks at the ends of the abstract and four between the blocks.
    QCOMPARE(finished.first().first().toString(),
             QStringLiteral("  The  structure of A, F, has S symmetry.    The  structure of B, G, at 100 K has T "
                            "symmetry.  "));
    // The last Continue leaves the index on the last block instead of running past the list.
    QCOMPARE(page.currentBlock, 1);
}

KESTROW_TEST(AbstractFormTest)
#include "abstractformtest.moc"
