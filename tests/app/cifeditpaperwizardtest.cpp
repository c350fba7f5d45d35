/*
 * Runs the main window's paper wizard and author editor on small CIF texts and fixture files, then
 * checks what came out. A test opens a CIF through a windowFixture, triggers a window command or
 * calls the window directly, and drives the pages by filling their fields and clicking their
 * buttons. Results are read back from three places that have to agree: the CIF items, the raw
 * editor text and the frames of the preprint. Replies to the questions a click raises are put into
 * the fixture's answers before that click. The fixture has to outlive the window and page pointers
 * a test takes from it.
 */
#include "app/cifedit.h"
#include "dialogs/abstractform.h"
#include "dialogs/authorform.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/corrauform.h"
#include "dialogs/finalwizform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/titleform.h"
#include "dialogs/trovwiz.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QTest>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>

namespace
{

// Reads one item back through the window's own look-up, so a test sees the value without its CIF
// quoting. An item the CIF lacks comes back as the text "NOT FOUND", not as an empty string, and
// several tests compare against exactly that.
QString value(cifedit *window, const char *name)
{
    return window->getCifData(QStringLiteral("BRELK"), QLatin1String(name), QString(), QString(), 1, 1, 1).value;
}

// Gives the text the preprint shows in one frame, for comparison with plain strings. The frame
// must not be null and must belong to textEditV's document, because its positions are applied to a
// cursor on that document.
QString frameText(cifedit *window, QTextFrame *frame)
{
    QTextCursor range(window->textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    // The selection goes through toPlainText() because QTextCursor::selectedText() separates
    // paragraphs with U+2029, and a comparison with "\n" would then fail. Trimming drops the blank
    // edges of the frame, so exact comparisons hold.
    return range.selection().toPlainText().trimmed();
}

// Builds a complete structure block whose two atom sites are fully occupied, so its disorder code
// is "00000" unless a test changes the rows. It ends inside the atom-site loop: text appended to
// it has to start with a data name, loop_ or data_, or it would be read as more loop values.
// partlyOccupiedSiteInAnyRow() searches for the last two rows literally, so the two places have to
// change together.
QByteArray structureBlock(const QByteArray &name, const QByteArray &chemicalName)
{
    return "data_" + name + "\n_chemical_name_systematic '" + chemicalName +
           "'\n_chemical_formula_sum 'C6 H6'\n_cell_measurement_temperature 100(2)\n"
           "_space_group_crystal_system monoclinic\n_symmetry_space_group_name_H-M 'P 21/c'\n"
           "loop_\n_atom_site_label\n_atom_site_occupancy\nC1 1.0\nC2 1.000\n";
}

// One author with a two-line address and "." for footnote and e-mail. The name is stored surname
// first, as 'Lee, Ann', while the preprint and the contact box show "Ann Lee". The final line
// break lets another block follow directly.
const QByteArray authorLoop = "loop_\n_publ_author_name\n_publ_author_address\n_publ_author_footnote\n"
                              "_publ_author_email\n'Lee, Ann'\n;\nLab\nTown, Country\n;\n.\n.\n";

// The paper wizard started from the menu of a new window on cif.
trovWiz *wizardOn(windowFixture &fixture, const QByteArray &cif)
{
    // The window stays reachable as fixture.window, which is how callers get at it after receiving
    // only the wizard.
    cifedit *window = fixture.open(fixture.file(QStringLiteral("w.cif"), cif));
    window->trovwizAction_activated();
    // qobject_cast gives null when no wizard was opened or the object is of another type, so
    // callers check the result with QVERIFY before touching its pages.
    return qobject_cast<trovWiz *>(window->trovWizWindow.data());
}

} // namespace

// The paper wizard as the main window runs it: what it gathers from the
// CIF, and its answers written into the publication block; and the author
// commands beside it.
class CifeditPaperWizardTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as test functions, and a slot named like another with _data
    // added supplies the rows for it. Renaming one of a pair without the other leaves the test
    // without its rows, and QFETCH then fails.
    void disorderCode_data();
    void disorderCode();
    void partlyOccupiedSiteInAnyRow_data();
    void partlyOccupiedSiteInAnyRow();
    void hydrogenInTheFormula_data();
    void hydrogenInTheFormula();
    void gatheredFromTheCif();
    void titleFromTheStructureNames_data();
    void titleFromTheStructureNames();
    void answersWrittenIntoThePublicationBlock();
    void answersCreateAMissingPublicationBlock();
    void wizardRunFromTheMenu();
    void noLookupMarkerReachesThePaper_data();
    void noLookupMarkerReachesThePaper();
    void untouchedValuesStay_data();
    void untouchedValuesStay();
    void authorsWithoutAnAddressAreKept_data();
    void authorsWithoutAnAddressAreKept();
    void authorEditorWritesTheLoop_data();
    void authorEditorWritesTheLoop();
    void authorEditorShowsCharacters();
    void authorEditorWritesCharactersWithoutACode_data();
    void authorEditorWritesCharactersWithoutACode();
    void authorEditorKeepsAuthorsWithoutAnAddress();
    void templateRowsReachNeitherEditorNorPaper();
    void authorsNotLoopedOpenNoEditor();
    void addressesWithoutACountry();
};

// The code has five places. In these rows the letters A, B and S land in the first three, a sign
// drawn from the disorder groups in the fourth, and "%" for a partly occupied site in the fifth;
// "0" means the feature is absent.
void CifeditPaperWizardTest::disorderCode_data()
{
    QTest::addColumn<QString>("assembly");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("occupancy");
    QTest::addColumn<QString>("code");
    QTest::newRow("half occupied") << "NOT FOUND" << "NOT FOUND" << QStringList{"1", "1", "0.5"} << "0000%";
    // Occupancies count as numbers, not as text: "1.0" and "1.000" equal 1, so a plain string
    // comparison with "1" would wrongly report disorder here.
    QTest::newRow("1.0 is full occupancy") << "NOT FOUND" << "NOT FOUND" << QStringList{"1.0", "1.000", "1"} << "00000";
    // The uncertainty in parentheses is not part of the number: 0.62(3) counts as 0.62, which is
    // below 1 and sets the last place to "%".
    QTest::newRow("with an uncertainty") << "NOT FOUND" << "NOT FOUND" << QStringList{"0.62(3)", "1"} << "0000%";
    // Both assembly letters are found in one string, giving "AB0", and the group -1 gives "-" in
    // the fourth place even though a "." stands beside it. The occupancy of 1 leaves the last
    // place "0".
    QTest::newRow("negative group") << "A B" << "-1 ." << QStringList{"1"} << "AB0-0";
    // S belongs in the third place, hence "00S", and groups 1 and 2 together give "+".
    QTest::newRow("groups 1 and 2") << "S" << "1 2" << QStringList{"1"} << "00S+0";
    // Group 2 without group 1 is not enough for "+", and a "?" is neither an assembly letter nor a
    // partial occupancy, so all five places stay "0".
    QTest::newRow("group 2 alone") << "?" << "2" << QStringList{"?"} << "00000";
}

void CifeditPaperWizardTest::disorderCode()
{
    QFETCH(QString, assembly);
    QFETCH(QString, group);
    QFETCH(QStringList, occupancy);
    QFETCH(QString, code);
    QCOMPARE(cifedit::disorderCode(assembly, group, occupancy), code);
}

// The occupancies as the window reads them from the atom-site loop: a partly
// occupied site counts in whichever row it stands.
void CifeditPaperWizardTest::partlyOccupiedSiteInAnyRow_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("code");
    QTest::newRow("first row") << QByteArray("C1 0.5\nC2 1\nC3 1.000\n") << "0000%";
    QTest::newRow("middle row, with an uncertainty") << QByteArray("C1 1\nC2 0.62(3)\nC3 1.0\n") << "0000%";
    // A value written without its leading zero still has to be read as 0.75, and the last row has
    // to be looked at like the others.
    QTest::newRow("last row") << QByteArray("C1 1\nC2 1\nC3 .75\n") << "0000%";
    QTest::newRow("all full") << QByteArray("C1 1\nC2 1.0\nC3 1.000(0)\n") << "00000";
    // An unknown or inapplicable occupancy must not be taken for zero, since that would report a
    // partly occupied site.
    QTest::newRow("unknown values") << QByteArray("C1 ?\nC2 .\nC3 1\n") << "00000";
}

void CifeditPaperWizardTest::partlyOccupiedSiteInAnyRow()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, code);
    windowFixture fixture;
    QByteArray block = structureBlock("s", "X");
    // QByteArray::replace() changes nothing when the searched rows are not found. The block would
    // then keep its full occupancies, and the rows that expect "0000%" would fail while "all full"
    // still passed.
    block.replace("C1 1.0\nC2 1.000\n", rows);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("o.cif"), block + shortCommunication));
    window->requestTrovData();
    // The structure block comes first in this file, so its summary is at index 0.
    QCOMPARE(window->datablocks.at(0).disorderSentence, code);
}

void CifeditPaperWizardTest::hydrogenInTheFormula_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("hydrogen");
    QTest::newRow("C6 H12 O6") << "C6 H12 O6" << true;
    // Hg starts with an H but is one element symbol, so searching for the letter alone would give
    // the wrong result.
    QTest::newRow("mercury") << "C2 Hg Cl2" << false;
    // A hydrogen without a count at the very end has neither a digit nor a blank after it to
    // recognise it by.
    QTest::newRow("H last") << "C2 Cl2 H" << true;
    // A missing formula arrives as the look-up's "NOT FOUND" text and has to be treated as a
    // formula without hydrogen.
    QTest::newRow("missing") << "NOT FOUND" << false;
}

void CifeditPaperWizardTest::hydrogenInTheFormula()
{
    QFETCH(QString, formula);
    QFETCH(bool, hydrogen);
    QCOMPARE(cifedit::formulaHasHydrogen(formula), hydrogen);
}

// The publication texts as the CIF gives them (missing ones "NOT FOUND"),
// a contact address tidied line by line, and each structure block's
// summary for the abstract.
void CifeditPaperWizardTest::gatheredFromTheCif()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("w.cif"),
        "data_p\n_publ_section_title 'A ? title'\n_publ_contact_author_name '  Dr  Who ?'\n"
        "_publ_contact_author_address\n;\n  Dept   of   Time  \n  Gallifrey ?\n;\n_publ_contact_letter ?\n" +
            shortCommunication + structureBlock("s", "Benzene") +
            "loop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_A\nC1 C2\n"));
    window->requestTrovData();
    // Only the question mark is taken out of the title, so the blanks on both sides of it remain:
    // 'A ? title' becomes "A", two blanks and "title".
    QCOMPARE(window->wizTitle, QStringLiteral("A  title"));
    // Leading blanks go, but the double blank inside the name stays, and so does the blank that
    // stood before the removed question mark.
    QCOMPARE(window->wizContactName, QStringLiteral("Dr  Who "));
    // In contrast to the name, runs of blanks within an address line shrink to one: "Dept   of
    // Time" becomes "Dept of Time". The line break between the lines is kept, and the blank before
    // the removed question mark is left at the end.
    QCOMPARE(window->wizContactPostalAddress, QStringLiteral("Dept of Time\nGallifrey "));
    QCOMPARE(window->wizContactEmail, QStringLiteral("NOT FOUND"));
    // The letter is passed on unfiltered, so an unknown one is still "?" at this stage. The pages
    // have to leave it out later, which noLookupMarkerReachesThePaper() checks.
    QCOMPARE(window->wizContactLetter, QStringLiteral("?"));
    // The publication block data_p is at index 0 here, so the structure is at index 1. The
    // reference is valid only as long as the list of blocks is not rebuilt.
    const Cifblock &block = window->datablocks.at(1);
    QCOMPARE(block.chemName, QStringLiteral("Benzene"));
    QVERIFY(block.hasHydrogen);
    // The uncertainty is cut off: 100(2) becomes "100", ready to be put into a sentence.
    QCOMPARE(block.temperature, QStringLiteral("100"));
    QVERIFY2(block.symmetry.startsWith(QLatin1String("monoclinic (")), qPrintable(block.symmetry));
    QCOMPARE(block.disorderSentence, QStringLiteral("00000"));
    // The hydrogen-bond loop was appended to the structure block, directly after its atom sites,
    // and so counts for that structure.
    QCOMPARE(block.hbondSentence, QStringLiteral("YES"));
    QCOMPARE(block.atomSites.size(), 2);
}

// None of these blocks has a title item, so the title is put together from the chemical names in
// file order: commas between the names, but "and" before the last one.
void CifeditPaperWizardTest::titleFromTheStructureNames_data()
{
    QTest::addColumn<QByteArray>("blocks");
    QTest::addColumn<QString>("title");
    QTest::newRow("one") << structureBlock("a", "X") << "X";
    QTest::newRow("two") << structureBlock("a", "X") + structureBlock("b", "Y") << "X and Y";
    QTest::newRow("three") << structureBlock("a", "X") + structureBlock("b", "Y") + structureBlock("c", "Z")
                           << "X, Y and Z";
}

void CifeditPaperWizardTest::titleFromTheStructureNames()
{
    QFETCH(QByteArray, blocks);
    QFETCH(QString, title);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), blocks + shortCommunication));
    window->requestTrovData();
    QCOMPARE(window->wizTitle, title);
}

// The answers go into the publication block; items it lacks are added
// first for the answers that go into them; "?" and "." are no e-mail;
// values that a quotation mark cannot hold on one line stay whole; the
// preprint shows the new texts at once.
void CifeditPaperWizardTest::answersWrittenIntoThePublicationBlock()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("p.cif"), "data_p\n_publ_section_title 'Old'\n" +
                                                                              authorLoop + structureBlock("s", "X")));
    // Apart from the final flag all arguments are strings, so two swapped ones would still
    // compile. The order is title, author loop, contact name, postal address, e-mail, phone, fax,
    // journal, category, letter and abstract.
    window->writeTemplate(QStringLiteral("New title"),
                          QStringLiteral("loop_\n_publ_author_name\n_publ_author_address\n_publ_author_footnote\n"
                                         "_publ_author_email\n'Kay, Bo'\n;\nDept\n;\n.\n.\n"),
                          QStringLiteral("O' Brien"), QStringLiteral("Dept\n;Room 5"), QStringLiteral("?"),
                          QStringLiteral("+1 2"), QString(), QStringLiteral("Zuna Cryst. E"), QStringLiteral("EO"),
                          QStringLiteral("Dear editor"), QStringLiteral("The abstract."), false);
    QCOMPARE(value(window, "_publ_section_title"), QStringLiteral("New title"));
    QCOMPARE(value(window, "_publ_section_abstract"), QStringLiteral("The abstract."));
    // A quotation mark followed by a blank ends a quoted CIF string, so 'O' Brien' in single
    // quotes would be cut off after the O. The value has to be written in another form to come
    // back whole.
    QCOMPARE(value(window, "_publ_contact_author_name"), QStringLiteral("O' Brien"));
    QCOMPARE(value(window, "_publ_contact_author_phone"), QStringLiteral("+1 2"));
    // The CIF had neither an e-mail nor a fax item. The answer "?" for the one and an empty answer
    // for the other must not create them.
    QCOMPARE(value(window, "_publ_contact_author_email"), QStringLiteral("NOT FOUND"));
    QCOMPARE(value(window, "_publ_contact_author_fax"), QStringLiteral("NOT FOUND"));
    QCOMPARE(value(window, "_publ_requested_category"), QStringLiteral("EO"));
    QCOMPARE(value(window, "_publ_contact_letter"), QStringLiteral("Dear editor"));
    // A semicolon at the start of a line closes a CIF text field, so the line ";Room 5" would end
    // the address early if it were written unchanged. Trimming makes the check independent of
    // blanks put around that line.
    QCOMPARE(value(window, "_publ_contact_author_address").split(QLatin1Char('\n')).last().trimmed(),
             QStringLiteral(";Room 5"));
    const QString text = window->textEdit->toPlainText();
    // The author loop is replaced as a whole: the new author is there and the previous one is
    // gone, instead of both standing in the CIF.
    QVERIFY(text.contains(QLatin1String("'Kay, Bo'")));
    QVERIFY(!text.contains(QLatin1String("Lee, Ann")));
    QVERIFY(!text.contains(QLatin1String("_publ_section_related_literature")));
    // The added abstract item stands before the title the block already had. indexOf() gives -1
    // for a missing item, which would also pass this comparison, but the abstract's value has
    // already been checked above.
    QVERIFY(text.indexOf(QLatin1String("_publ_section_abstract")) <
            text.indexOf(QLatin1String("_publ_section_title")));
    // These frames are read without reopening the file, so they hold the new texts only if
    // writeTemplate() also refreshed the preprint. The author line shows the forename first, "Bo
    // Kay", for the 'Kay, Bo' of the CIF.
    QCOMPARE(frameText(window, window->titleFrame), QStringLiteral("New title"));
    QVERIFY(frameText(window, window->authorsFrame).contains(QLatin1String("Bo Kay")));
    QCOMPARE(frameText(window, window->abstractFrame), QStringLiteral("The abstract."));
}

// A CIF without publication items gets a new publication block, once, and
// the whole preprint anew; one whose items stand in two blocks is told so.
void CifeditPaperWizardTest::answersCreateAMissingPublicationBlock()
{
    windowFixture fixture;
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("n.cif"), structureBlock("s", "X") + shortCommunication));
    window->writeTemplate(QStringLiteral("A title"), QString(), QString(), QString(), QString(), QString(),
                          QString(), QString(), QString(), QString(), QString(), false);
    // Counting the block header, not just looking for it, catches a second block being added for a
    // later answer.
    QCOMPARE(window->textEdit->toPlainText().count(QLatin1String("data_New_Global_Trov_Block")), 1);
    QCOMPARE(value(window, "_publ_section_title"), QStringLiteral("A title"));
    QCOMPARE(frameText(window, window->titleFrame), QStringLiteral("A title"));

    // A second fixture gives this case its own window and its own record of questions, so the
    // count below is not affected by the first part.
    windowFixture spread;
    window = spread.open(spread.file(QStringLiteral("m.cif"), "data_a\n_publ_section_title 'T'\n" +
                                                                  shortCommunication +
                                                                  "data_b\n_publ_section_abstract 'A'\n"));
    window->writeTemplate(QStringLiteral("T2"), QString(), QString(), QString(), QString(), QString(), QString(),
                          QString(), QString(), QString(), QString(), false);
    // The question is asked once for the whole set of answers, not again for each item written.
    QCOMPARE(spread.answers.asked.size(), 1);
    QVERIFY(spread.answers.asked.first().text.startsWith(
        QLatin1String("The _publ_ data items appear in more than one data block.")));
    // The new block is put in front of the existing ones. The look-up below then gives its title
    // "T2", although data_a still has a title item of its own.
    QVERIFY(window->textEdit->toPlainText().startsWith(QLatin1String("\ndata_New_Global_Trov_Block")));
    QCOMPARE(value(window, "_publ_section_title"), QStringLiteral("T2"));
}

// The menu command runs the wizard on the open paper; finishing on the
// correspondence page writes its answers into the CIF.
void CifeditPaperWizardTest::wizardRunFromTheMenu()
{
    windowFixture fixture;
    trovWiz *wizard = wizardOn(fixture, "data_p\n_publ_section_title 'Old'\n" + authorLoop + structureBlock("s", "X"));
    QVERIFY(wizard);
    cifedit *window = fixture.window;
    // The wizard starts from the CIF's own title, which the test then overwrites as a user would.
    QCOMPARE(wizard->titlePage->titleEdit->text(), QStringLiteral("Old"));
    wizard->titlePage->titleEdit->setText(QStringLiteral("Typed title"));
    wizard->titlePage->continueButton->click();
    QCOMPARE(wizard->authorPage->nameEdit->text(), QStringLiteral("Lee"));
    wizard->authorPage->continueButton->click();
    wizard->correspondencePage->emailEdit->setText(QStringLiteral("ann@lab.org"));
    // The reply has to be set before the click, because the question comes up while click() is
    // still running. Reply 0 accepts.
    fixture.answers.answers = {0};
    wizard->correspondencePage->finishButton->click();
    QCOMPARE(value(window, "_publ_section_title"), QStringLiteral("Typed title"));
    QCOMPARE(value(window, "_publ_contact_author_email"), QStringLiteral("ann@lab.org"));
    QCOMPARE(frameText(window, window->contactEmailFrame), QStringLiteral("Correspondence e-mail: ann@lab.org"));
    // The CIF has no contact author and the test typed none: the name comes from the first author,
    // turned from 'Lee, Ann' into "Ann Lee".
    QCOMPARE(value(window, "_publ_contact_author_name"), QStringLiteral("Ann Lee"));
    QVERIFY(value(window, "_publ_contact_letter").startsWith(QLatin1String("Please consider this CIF")));
    // Finishing also leaves the authors in a file in the user folder, which for the test is the
    // one the fixture provides.
    QVERIFY(QFile::exists(fixture.userFolder + QLatin1String("myauthors.txt")));
}

void CifeditPaperWizardTest::noLookupMarkerReachesThePaper_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("sentence"); // how the abstract starts
    // The unknown name is simply left out of the sentence, which explains the two blanks after
    // "The". The tildes are CIF markup for subscripts and are kept in the item's text.
    QTest::newRow("template, name \"?\"")
        << testrunner::ownFixture(QStringLiteral("app/template.cif"))
        << "The  structure of C~38~H~25~F~3~FeO~2~ at 123 K has monoclinic (<i>P</i>2~1~/<i>c</i>) symmetry.";
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    // Without the shared fixtures the test still runs on the template row alone instead of
    // failing.
    if (shared.isEmpty())
        return;
    QTest::newRow("no name, room temperature (8000008.cif)")
        << shared + "/8000008.cif" << "The  structure of C~14~H~56~Cl~4~Co~2~N~6~O~7~PdS~6~ has monoclinic (";
    QTest::newRow("template text, no name (ja063963...cif)")
        << shared + "/ja063963ssi20060606_082513.cif"
        << "The  structure of C~52~H~30~F~28~N~4~O~16~Ru~4~ at 117 K has monoclinic (";
    // With no crystal system the expected start ends at "has". The comparison simplifies white
    // space, so the trailing blank plays no part in it.
    QTest::newRow("four blocks without names or crystal system (Burford_2000_p152.cif)")
        << shared + "/Burford_2000_p152.cif" << "The  structure of C~18~H~4~AsClF~18~ at 130 K has ";
    QTest::newRow("neither formula nor temperature (thpp.cif)")
        << shared + "/thpp.cif" << "The  structure has monoclinic (";
}

// What the CIF lacks or leaves unknown is left out: no field of the
// wizard's pages, no item it writes and nothing of the preprint shows a
// look-up marker ("NOT FOUND", "?") in its place.
void CifeditPaperWizardTest::noLookupMarkerReachesThePaper()
{
    QFETCH(QString, cif);
    QFETCH(QString, sentence);
    windowFixture fixture;
    cifedit *window = fixture.open(cif);
    window->trovwizAction_activated();
    auto *wizard = qobject_cast<trovWiz *>(window->trovWizWindow.data());
    QVERIFY(wizard);
    QStringList shown; // every text a page of the wizard showed
    // Tells a marker from an ordinary question mark. "NOT FOUND" counts anywhere, "?" only when it
    // is the whole text, follows an opening parenthesis or stands between blanks: "a ? b" is
    // caught, while "Why?" passes.
    const auto marked = [](const QString &text) {
        return text.contains(QLatin1String("NOT FOUND")) || text.trimmed() == QLatin1String("?") ||
               text.contains(QLatin1String("(?")) || text.contains(QLatin1String(" ? "));
    };
    shown << wizard->titlePage->titleEdit->text();
    wizard->titlePage->continueButton->click();
    if (wizard->authorPage->nameEdit->text().isEmpty())
        wizard->authorPage->nameEdit->setText(QStringLiteral("Lee")); // a CIF without authors
    wizard->authorPage->continueButton->click();
    corrAuForm *page = wizard->correspondencePage;
    QVERIFY(page->isVisible());
    shown << page->corrauBox->currentText() << page->emailEdit->text() << page->phoneEdit->text()
          << page->faxEdit->text() << page->addrEdit->toPlainText() << page->journalBox->currentText()
          << page->categoryBox->currentText() << page->letterEdit->toPlainText();
    page->continueButton->click();
    // The same page object serves one structure after another, so its fields are collected before
    // each Continue. The limit of ten passes keeps the test from hanging if the page does not
    // close; the check for the final page below then fails.
    for (int block = 0; wizard->abstractPage->isVisible() && block < 10; ++block) {
        shown << wizard->abstractPage->nameEdit->text() << wizard->abstractPage->formulaEdit->text();
        wizard->abstractPage->continueButton->click();
    }
    for (const QString &text : qAsConst(shown))
        QVERIFY2(!marked(text), qPrintable(text));
    QVERIFY(wizard->finalPage->isVisible());
    wizard->finalPage->checkBoxAbstract->setChecked(true); // also in place of a template's text
    wizard->finalPage->okButton->click();
    const QString abstract = value(window, "_publ_section_abstract");
    // Both sides are simplified because the abstract may be broken into lines and the expected
    // sentence has double blanks where a name is missing.
    QVERIFY2(abstract.simplified().startsWith(sentence.simplified()), qPrintable(abstract));
    // The abstract is a generated text without questions, so here any question mark is taken as a
    // leftover marker, which is stricter than marked() alone.
    QVERIFY2(!marked(abstract) && !abstract.contains('?'), qPrintable(abstract));
    const QString paper = frameText(window, window->abstractFrame);
    QVERIFY2(!paper.isEmpty() && !marked(paper) && !paper.contains('?'), qPrintable(paper));
    // The whole CIF text is searched, so a marker written into an item that this test does not
    // read by name is found too.
    QVERIFY(!window->textEdit->toPlainText().contains(QLatin1String("NOT FOUND")));
    for (QTextFrame *frame : {window->titleFrame.data(), window->authorsFrame.data(), window->contactEmailFrame.data()})
        QVERIFY2(!marked(frameText(window, frame)), qPrintable(frameText(window, frame)));
}

void CifeditPaperWizardTest::untouchedValuesStay_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("changed"); // items the pages' defaults fill in
    QTest::addColumn<QString>("contact");     // the contact author the page offers
    QTest::newRow("template: the letter offered, the contact's address from the author list")
        << testrunner::ownFixture(QStringLiteral("app/template.cif"))
        << QStringList{"_publ_contact_letter", "_publ_contact_author_address", "_publ_section_abstract"}
        << "Ann Lee";
    const QString shared = testrunner::sharedFixtures(QStringLiteral("cif"));
    if (shared.isEmpty())
        return;
    // An empty list means that no item may change at all. The template's "ENTER NAME" is offered
    // as the contact, since it is a value like any other to the page.
    QTest::newRow("template text never filled in (ja063963...cif)")
        << shared + "/ja063963ssi20060606_082513.cif" << QStringList() << "ENTER NAME";
    QTest::newRow("a filled-in submission form (1000000_zunaC-submission-form.cif)")
        << shared + "/1000000_zunaC-submission-form.cif" << QStringList() << "Vincent MAISONNEUVE";
    // The contact comes from the older _publ_contact_author item and is written to the newer name
    // item. The older one is not listed as changed, so it has to stay as it was.
    QTest::newRow("contact author in the older item (8000008.cif)")
        << shared + "/8000008.cif"
        << QStringList{"_publ_contact_author_name", "_publ_contact_author_address", "_publ_contact_letter",
                       "_publ_section_abstract"}
        << "Takumi Konno";
}

// Through every page without a change and OK: only what the pages offered
// in place of an unknown value goes into the CIF, the abstract too. A
// value is not rewritten in another form, a template's text that is no
// category code stays (the page asks for the category), no item is added
// without a value, and the CIF's own abstract is replaced only when the
// user asks for it.
void CifeditPaperWizardTest::untouchedValuesStay()
{
    QFETCH(QString, cif);
    QFETCH(QStringList, changed);
    QFETCH(QString, contact);
    // Only items in this list are compared. A name given in a row's changed list but missing here
    // would go unchecked.
    const QStringList names = {"_publ_section_title",         "_publ_contact_author_name",
                               "_publ_contact_author_address", "_publ_contact_author_email",
                               "_publ_contact_author_phone",   "_publ_contact_author_fax",
                               "_publ_contact_author",         "_publ_contact_letter",
                               "_publ_requested_journal",      "_publ_requested_category",
                               "_publ_section_title_footnote", "_publ_section_related_literature",
                               "_publ_section_abstract"};
    windowFixture fixture;
    cifedit *window = fixture.open(cif);
    QStringList before;
    // The values are taken before the wizard starts. An absent item is recorded as "NOT FOUND", so
    // the comparison at the end also notices an item that was added without need. The buffer
    // behind qPrintable() lives until the end of this statement, which is long enough for the
    // call.
    for (const QString &name : names)
        before << value(window, qPrintable(name));
    bool looped = false;
    const QStringList authors = window->getAuthorList(&looped);
    const QString category = before.at(names.indexOf("_publ_requested_category")).trimmed();

    window->trovwizAction_activated();
    auto *wizard = qobject_cast<trovWiz *>(window->trovWizWindow.data());
    QVERIFY(wizard);
    wizard->titlePage->continueButton->click();
    wizard->authorPage->continueButton->click();
    corrAuForm *page = wizard->correspondencePage;
    QVERIFY(page->isVisible());
    QCOMPARE(page->corrauBox->currentText(), contact);
    // A category code is exactly two capital letters, such as "EO". For anything else, "NOT FOUND"
    // included, the box must be empty and show a placeholder. lineEdit() is non-null only while
    // the combo box is editable.
    if (!QRegExp(QStringLiteral("[A-Z]{2}")).exactMatch(category)) {
        QCOMPARE(page->categoryBox->currentText(), QString());
        QVERIFY(!page->categoryBox->lineEdit()->placeholderText().isEmpty());
    }
    page->continueButton->click();
    for (int block = 0; wizard->abstractPage->isVisible() && block < 10; ++block)
        wizard->abstractPage->continueButton->click();
    // The box is ticked beforehand only in the rows where the abstract is expected to change, so
    // pressing OK without looking does not replace an abstract the CIF already had.
    QCOMPARE(wizard->finalPage->checkBoxAbstract->isChecked(), changed.contains("_publ_section_abstract"));
    wizard->finalPage->okButton->click();

    // A listed item must have a new value that is neither blank nor "?"; an item not listed must
    // be the same character for character, so a mere change of line breaks or blanks also fails.
    for (int i = 0; i < names.size(); ++i) {
        const QString after = value(window, qPrintable(names.at(i)));
        if (changed.contains(names.at(i)))
            QVERIFY2(after != before.at(i) && !after.trimmed().isEmpty() && after != QLatin1String("?"),
                     qPrintable(names.at(i) + ": " + after));
        else
            QVERIFY2(after == before.at(i), qPrintable(names.at(i) + ": " + before.at(i) + " -> " + after));
    }
    // The author list is compared separately because it is a loop and value() reads single items.
    QCOMPARE(window->getAuthorList(&looped), authors);
}

void CifeditPaperWizardTest::authorsWithoutAnAddressAreKept_data()
{
    QTest::addColumn<QByteArray>("authors");
    QTest::newRow("the others' addresses '?'")
        << QByteArray("loop_\n_publ_author_name\n_publ_author_address\n'Lee, Ann'\n;\nLab\nTown\n;\n"
                      "'Kay, Bo' ?\n'Dee, Cy' ?\n'Fox, Di' ?\n'Gee, Ed' ?\n'Hu, Flo' ?\n");
    QTest::newRow("names alone (2104374.cif)")
        << QByteArray("loop_\n_publ_author_name\n'Lee, Ann'\n'Kay, Bo'\n'Dee, Cy'\n'Fox, Di'\n'Gee, Ed'\n"
                      "'Hu, Flo'\n");
}

// Continue, Finish and Yes keep every author the page counted, those
// without an address too: the CIF gets them with the address unknown.
void CifeditPaperWizardTest::authorsWithoutAnAddressAreKept()
{
    QFETCH(QByteArray, authors);
    windowFixture fixture;
    trovWiz *wizard = wizardOn(fixture, "data_p\n_publ_section_title 'T'\n" + authors + structureBlock("s", "X"));
    QVERIFY(wizard);
    cifedit *window = fixture.window;
    wizard->titlePage->continueButton->click();
    QVERIFY(wizard->authorPage->infoEdit->toPlainText().contains(QLatin1String("6 authors entered")));
    // In the row with names alone even the first author has no address, so the test types one.
    // Both rows then expect "Lab" and "Town" for the first author and nothing for the other five.
    if (!authors.contains("Lab"))
        wizard->authorPage->addressEdit->setPlainText(QStringLiteral("Lab\nTown"));
    wizard->authorPage->continueButton->click();
    QVERIFY(wizard->correspondencePage->isVisible());
    fixture.answers.answers = {0};
    wizard->correspondencePage->finishButton->click();
    const QList<Cifauthor> written = window->editableAuthors();
    QStringList names;
    for (const Cifauthor &author : written)
        names.append(author.surname);
    // Comparing the whole list checks number and order together: a dropped, doubled or moved
    // author would show.
    QCOMPARE(names, QStringList({"Lee", "Kay", "Dee", "Fox", "Gee", "Hu"}));
    QCOMPARE(written.first().addressText.trimmed(), QStringLiteral("Lab\nTown"));
    // The last author's address has to be a bare question mark, the CIF sign for an unknown value,
    // and not an empty text field or a quoted '?'.
    QVERIFY(window->textEdit->toPlainText().contains(QRegExp(QStringLiteral("'Hu, Flo'\\s+\\?\\n"))));
}

void CifeditPaperWizardTest::authorEditorWritesTheLoop_data()
{
    QTest::addColumn<QByteArray>("cif");
    // The replies are used in the order in which the questions come up: 0 accepts and 1 declines.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("written");
    QTest::newRow("the loop replaced") << "data_p\n_publ_section_title 'T'\n" + authorLoop << QList<int>{0} << true;
    QTest::newRow("answered No") << "data_p\n_publ_section_title 'T'\n" + authorLoop << QList<int>{1} << false;
    QTest::newRow("no loop yet: one is made for it")
        << QByteArray("data_p\n_publ_section_title 'T'\n") << QList<int>{0} << true;
    // The first reply accepts the authors, yet nothing can be written, because the CIF has no
    // publication block and none is made. The test then looks for the authors in the log.
    QTest::newRow("no publication block, none made")
        << QByteArray("data_p\n_cell_length_a 5\n") << QList<int>{0, 1, 0} << false;
}

// The editor's loop replaces the CIF's author loop after the question; a
// publication block without one gets a loop that the editor's then
// replaces whole, so nothing of it is left behind.
void CifeditPaperWizardTest::authorEditorWritesTheLoop()
{
    QFETCH(QByteArray, cif);
    QFETCH(QList<int>, answers);
    QFETCH(bool, written);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("a.cif"), cif + shortCommunication));
    window->editAuthorsAction_activated();
    auto *editor = qobject_cast<authorForm *>(window->authorFormWindow.data());
    QVERIFY(editor && editor->isVisible());
    // The CIF's address as it is written, line by line.
    if (cif.contains(authorLoop))
        QCOMPARE(editor->addressEdit->toPlainText(), QStringLiteral("Lab\nTown, Country"));
    editor->nameEditF->setText(QStringLiteral("Bo"));
    editor->nameEdit->setText(QStringLiteral("Kay"));
    editor->addressEdit->setPlainText(QStringLiteral("Dept"));
    fixture.answers.answers = answers;
    // Taken after typing but before the click, so it also shows that filling in the editor does
    // not touch the CIF by itself.
    const QString before = window->textEdit->toPlainText();
    editor->continueButton->click();
    const QString text = window->textEdit->toPlainText();
    QCOMPARE(fixture.answers.asked.first().text, QStringLiteral("Would you like to add these authors to the CIF?"));
    QCOMPARE(text.contains(QLatin1String("'Kay, Bo'")), written);
    // This is the sample name of the loop made for a block without one. It must have been replaced
    // along with the rest of that loop.
    QVERIFY(!text.contains(QLatin1String("Surname, Forenames")));
    if (!written) {
        QCOMPARE(text, before);
        // Only the row without a publication block has more than one reply. There the loop is
        // handed over in the log window so that the typed authors are not lost; the quotation
        // marks may appear escaped or plain, depending on how the log returns its HTML.
        if (answers.size() > 1)
            QVERIFY(window->logWindow->logText().contains(QLatin1String("&#x27;Kay, Bo&#x27;")) ||
                    window->logWindow->logText().contains(QLatin1String("'Kay, Bo'")));
    } else {
        QVERIFY(frameText(window, window->authorsFrame).contains(QLatin1String("Bo Kay")));
    }
}

// The author editor names itself and shows the characters for which the
// CIF's markup codes stand; typed characters go into the CIF as codes, and
// an author left as it was goes back exactly as the CIF wrote it.
void CifeditPaperWizardTest::authorEditorShowsCharacters()
{
    windowFixture fixture;
    // In the C++ literal \\\" stands for the two characters \" that begin an umlaut code, so the
    // file contains f\"ur for "für". The double hyphen in the address is the code for an en dash.
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("u.cif"), "data_p\n_publ_section_title 'T'\nloop_\n_publ_author_name\n_publ_author_address\n"
                                 "'M\\\"uller, J\\\"urgen'\n;\nInstitut f\\\"ur Chemie\nRooms 12--14\n;\n"
                                 "'Lee, Ann'\n;\nLab\n;\n" +
                                     shortCommunication));
    window->editAuthorsAction_activated();
    auto *editor = qobject_cast<authorForm *>(window->authorFormWindow.data());
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Kestrow author editor"));
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("M\u00fcller"));
    QCOMPARE(editor->nameEditF->text(), QStringLiteral("J\u00fcrgen"));
    QCOMPARE(editor->addressEdit->toPlainText(), QStringLiteral("Institut f\u00fcr Chemie\nRooms 12\u201314"));
    editor->nextAuButton->click();
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("Lee"));
    // Only the surname and address of the second author are changed; the forename has to survive,
    // as the 'Ann' in the expected text below shows.
    editor->nameEdit->setText(QStringLiteral("\u00c5berg"));
    editor->addressEdit->setPlainText(QStringLiteral("Lab, Malm\u00f6"));
    fixture.answers.answers = {0};
    editor->continueButton->click();
    const QString text = window->textEdit->toPlainText();
    // The first author was shown with real characters but not edited, so the original codes must
    // be back exactly, including the line breaks of the address.
    QVERIFY2(text.contains(QLatin1String("'M\\\"uller, J\\\"urgen'\n;\nInstitut f\\\"ur Chemie\nRooms 12--14\n;\n")),
             qPrintable(text));
    // Typed characters are turned into codes on writing: Å becomes \%A and ö becomes \"o.
    QVERIFY2(text.contains(QLatin1String("'\\%Aberg, Ann'\n;\nLab, Malm\\\"o\n;\n")), qPrintable(text));
}

void CifeditPaperWizardTest::authorEditorWritesCharactersWithoutACode_data()
{
    // The magic column is put in front of the CIF text, because the line that declares CIF 2.0 has
    // to be the first in the file. An empty one leaves a CIF 1.1 file.
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QString>("written");
    // A CIF 1.1 file stays ASCII; the numeric codes read back as the
    // characters, in the editor too.
    QTest::newRow("CIF 1.1") << QByteArray() << QStringLiteral("'\\\\u026446, Ann'\n;\nLab \\\\u008364\n;\n");
    // CIF 2.0 files are UTF-8, so the characters may be written as they are.
    QTest::newRow("CIF 2.0") << QByteArray("#\\#CIF_2.0\n") << QStringLiteral("'\u674e, Ann'\n;\nLab \u20ac\n;\n");
}

void CifeditPaperWizardTest::authorEditorWritesCharactersWithoutACode()
{
    QFETCH(QByteArray, magic);
    QFETCH(QString, written);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("u.cif"), magic + "data_p\n_publ_section_title 'T'\nloop_\n_publ_author_name\n"
                                         "_publ_author_address\n'Lee, Ann'\n;\nLab\n;\n" + shortCommunication));
    window->editAuthorsAction_activated();
    auto *editor = qobject_cast<authorForm *>(window->authorFormWindow.data());
    QVERIFY(editor);
    editor->nameEdit->setText(QStringLiteral("\u674e"));
    editor->addressEdit->setPlainText(QStringLiteral("Lab \u20ac"));
    fixture.answers.answers = {0};
    editor->continueButton->click();
    const QString text = window->textEdit->toPlainText();
    // The numeric code is the character's decimal number, padded to six digits: U+674E is 26446
    // and is written as 026446, and the euro sign U+20AC is 8364 and is written as 008364.
    QVERIFY2(text.contains(written), qPrintable(text));

    // Opening the editor again reads the CIF just written, which tests the way back. The pointer
    // is fetched anew because the second opening may have made another window.
    window->editAuthorsAction_activated();
    editor = qobject_cast<authorForm *>(window->authorFormWindow.data());
    QVERIFY(editor);
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("\u674e"));
    QCOMPARE(editor->addressEdit->toPlainText(), QStringLiteral("Lab \u20ac"));
}

// A refinement program's author loop of names alone: the editor goes from
// author to author and hands them all back, the addresses unknown.
void CifeditPaperWizardTest::authorEditorKeepsAuthorsWithoutAnAddress()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(cifs, QStringLiteral("cif"));
    windowFixture fixture;
    cifedit *window = fixture.open(cifs + QLatin1String("/2104374.cif"));
    window->editAuthorsAction_activated();
    auto *editor = qobject_cast<authorForm *>(window->authorFormWindow.data());
    QVERIFY(editor);
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("Weber"));
    QVERIFY(editor->addressEdit->toPlainText().isEmpty());
    QCOMPARE(editor->missingNotice->text(), QStringLiteral("Address missing"));
    editor->nextAuButton->click();
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("Dshemuchadse"));
    editor->prevAuButton->click();
    // Pressed on an author who is already in the list, the add button moves on to the next one,
    // from index 0 to 1, without a message. The six names checked below show that it inserted
    // nobody.
    editor->addAuButton->click();
    QCOMPARE(editor->currentIndex, 1);
    QCOMPARE(editor->lastMessage, QString());
    fixture.answers.answers = {0};
    editor->continueButton->click();
    QVERIFY(!editor->isVisible());
    QStringList names;
    for (const Cifauthor &author : window->editableAuthors())
        names << author.surname;
    QCOMPARE(names, QStringList({"Weber", "Dshemuchadse", "Kobas", "Conrad", "Harbrecht", "Steurer"}));
    const QString text = window->textEdit->toPlainText();
    // The file had names alone, but the loop written back has all four columns. A row therefore
    // needs a value in each: "?" for the unknown address and "." for footnote and e-mail. Without
    // them the following names would slip into the wrong columns.
    QVERIFY2(text.contains(QLatin1String("'Weber, Thomas'\n?\n.\n.\n'Dshemuchadse, Julia'\n?\n")),
             qPrintable(text.mid(text.indexOf(QLatin1String("_publ_author_name")), 400)));
    QVERIFY(text.contains(QLatin1String("'Steurer, Walter'\n?\n.\n.\n")));
}

// A submission template's unfilled author row ("?" and its comments) is no
// author: the paper's author line starts with the first real author, no
// "?" or comment reaches the affiliations, and the editor starts with the
// first real author.
void CifeditPaperWizardTest::templateRowsReachNeitherEditorNorPaper()
{
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("app/template.cif")));
    const QString authors = frameText(window, window->authorsFrame);
    // The asterisk marks the contact author. The line break in the expected text shows that the
    // author line ends after the second name, with the affiliations below it.
    QVERIFY2(authors.startsWith(QLatin1String("Ann Lee* and Bo Kay\n")), qPrintable(authors));
    QVERIFY2(!authors.contains('?') && !authors.contains('#'), qPrintable(authors));
    window->editAuthorsAction_activated();
    auto *editor = qobject_cast<authorForm *>(window->authorFormWindow.data());
    QVERIFY(editor);
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("Lee"));
    QCOMPARE(editor->addressEdit->toPlainText(), QStringLiteral("Department of Chemistry\nUniversity of Bergen\nBergen, Norway"));
    // The count leaves out the unfilled template row too, so it agrees with the authors one can
    // step through.
    QVERIFY(editor->infoEdit->toPlainText().contains(QLatin1String("2 authors entered")));
    // The contact author has no e-mail in the CIF; the other author needs none.
    QCOMPARE(editor->missingNotice->text(), QStringLiteral("Email missing"));
    editor->nextAuButton->click();
    // The notice must be cleared on moving to another author, not carried over from the one
    // before.
    QCOMPARE(editor->missingNotice->text(), QString());
}

// Name and address are given here as single items outside a loop. The command then shows one
// message and creates no editor window, so the pointer stays null.
void CifeditPaperWizardTest::authorsNotLoopedOpenNoEditor()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("s.cif"), "data_p\n_publ_author_name 'Lee, Ann'\n"
                                                                         "_publ_author_address 'Lab'\n" +
                                                                             shortCommunication));
    window->editAuthorsAction_activated();
    QVERIFY(!window->authorFormWindow);
    QCOMPARE(fixture.answers.texts(), QStringList{"The authors need to be in a loop in order to use this wizard.\n "});
}

// Every address in which no country was recognised is listed once, with an
// empty line after it.
void CifeditPaperWizardTest::addressesWithoutACountry()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("c.cif"), "data_p\nloop_\n_publ_author_name\n_publ_author_address\n"
                                 "'Lee, Ann'\n;\nLab, Nowhereland\n;\n'Kay, Bo'\n;\nDept, Atlantis\n;\n"
                                 "'Dee, Cy'\n;\nInstitute, Paris, France\n;\n" +
                                     shortCommunication));
    window->checkCountry();
    // The list has a single entry: both addresses are collected into one message, in file order,
    // instead of one message each. The address ending in France is recognised and does not appear.
    QCOMPARE(fixture.answers.texts(),
             QStringList{"Unable to identify country in:\n\nLab, Nowhereland\n\nDept, Atlantis\n\n"});
}

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc file has to
// be included here, after the class. Without it the meta-object that Qt Test uses to find the
// slots would be missing at link time.
KESTROW_TEST(CifeditPaperWizardTest)
#include "cifeditpaperwizardtest.moc"
