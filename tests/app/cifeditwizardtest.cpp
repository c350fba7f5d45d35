/*
 * Drives a real main window over small CIFs written for each test, calling the window's own entry
 * points and then checking the editor text, the wizard flag and pointer, and the dictionary
 * browsers. Each test function, and each row of a data table, builds its own windowFixture, so no
 * window state carries over. The block name passed to the window has to match the text after
 * "data_" in the file that was opened.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/dicform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/inputwizform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTextFrame>

// The main window's side of the input wizard and of the dictionary
// browsers: a value entered in the wizard reaches the CIF, and a data name
// looked up shows in the browser that defines it.
class CifeditWizardTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a function with its "_data" table by name, so the two have to be renamed
    // together.
    void insertedValueReachesTheCif_data();
    void insertedValueReachesTheCif();
    void escapeClosesTheWizard();
    void noWizardForUnknownOrLoopedNames();
    void lookedUpNameShowsInItsBrowser();
    void crystalSystemAgainstTheCell_data();
    void crystalSystemAgainstTheCell();
    void popupMenuOfTheDataName();
    void preprintAnchorAddsMissingItem();
};

void CifeditWizardTest::insertedValueReachesTheCif_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    // A number with its uncertainty in brackets goes in as typed, while the next row's value holds
    // a blank and has to arrive in quotes.
    QTest::newRow("number") << "_cell_length_a" << "5.123(4)" << "_cell_length_a 5.123(4)";
    QTest::newRow("text with a blank") << "_exptl_crystal_colour" << "dark green"
                                       << "_exptl_crystal_colour 'dark green'";
}

void CifeditWizardTest::insertedValueReachesTheCif()
{
    QFETCH(QString, dataName);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    windowFixture fixture;
    // The colour words are a list that comes with the program: the wizard
    // writes it back into the program's folder.
    fixture.ownProgramFolder({QStringLiteral("user")});
    // Both names from the table stand here with "?", so whichever row runs has a placeholder to
    // replace.
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("wiz.cif"), "data_mine\n_cell_length_a ?\n_exptl_crystal_colour ?\n_cell_length_b 6.0\n"));
    window->requestItemInput(QStringLiteral("mine"), dataName);
    // The cast gives null both when no window opened and when it is of another type, so the check
    // below covers either case before the pointer is used.
    auto *wizard = qobject_cast<inputWizForm *>(window->inputWizWindow.data());
    QVERIFY(wizard);
    QVERIFY(window->inputWizOpen);
    window->requestItemInput(QStringLiteral("mine"), dataName); // one wizard at a time
    // Counts the wizards among the window's children: a second one from the repeated request would
    // make it 2.
    QCOMPARE(window->findChildren<inputWizForm *>().size(), 1);
    wizard->inputBox->setEditText(typed);
    wizard->okButton->click();
    QVERIFY2(window->textEdit->toPlainText().contains(line), qPrintable(window->textEdit->toPlainText()));
    QVERIFY(!window->inputWizOpen);
}

// Escape in the wizard does what Cancel does: the wizard closes, the CIF
// keeps its value, and the next request opens a wizard again.
void CifeditWizardTest::escapeClosesTheWizard()
{
    windowFixture fixture;
    const QByteArray cif = "data_mine\n_cell_length_a ?\n_cell_length_b 6.0\n";
    cifedit *window = fixture.open(fixture.file(QStringLiteral("wiz.cif"), cif));
    // Exposure, focus and key presses need a window on screen, so this test shows it.
    window->show();
    window->requestItemInput(QStringLiteral("mine"), QStringLiteral("_cell_length_a"));
    // The QPointer turns null if closing deletes the wizard, which lets the later check accept
    // either a deleted or a hidden one.
    QPointer<inputWizForm> wizard = qobject_cast<inputWizForm *>(window->inputWizWindow.data());
    QVERIFY(wizard);
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    // Focus arrives through the event loop, so this waits for it. Without the wait, focusWidget()
    // below could be null or a widget outside the wizard.
    QTRY_VERIFY(wizard->inputBox->hasFocus());
    // Escape has to have something to discard: with 5.1 entered, a "?" still in the CIF shows that
    // the value was not written.
    wizard->inputBox->setEditText(QStringLiteral("5.1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!wizard || !wizard->isVisible());
    QVERIFY(!window->inputWizOpen);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_cell_length_a ?")));
    window->requestItemInput(QStringLiteral("mine"), QStringLiteral("_cell_length_b"));
    // Both halves are needed: if the old wizard is merely hidden, a null inputWizWindow would also
    // differ from it.
    QVERIFY(window->inputWizWindow && window->inputWizWindow != wizard);
}

void CifeditWizardTest::noWizardForUnknownOrLoopedNames()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("wiz.cif"), "data_mine\n_no_such_name 1\nloop_\n_atom_site_label\n_atom_site_fract_x\nC1 0.1\n"));
    window->requestItemInput(QStringLiteral("mine"), QStringLiteral("_no_such_name"));
    window->requestItemInput(QStringLiteral("mine"), QStringLiteral("_atom_site_fract_x"));
    QVERIFY(!window->inputWizWindow);
    QVERIFY(!window->inputWizOpen);
}

void CifeditWizardTest::lookedUpNameShowsInItsBrowser()
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("pd.cif"), "data_mine\n_audit_conform_dict_name cif_pd.dic\n_pd_proc_ls_prof_R_factor 0.1\n"));
    // The count comes first because a failed QCOMPARE leaves the function, which keeps at(1) below
    // within range.
    QCOMPARE(window->dicForms.size(), 2);
    // The blanks around the name are deliberate: the lookup has to find the name in spite of them.
    window->lookupDatanameA(QStringLiteral(" _pd_proc_ls_prof_R_factor "));
    auto *core = static_cast<dicForm *>(window->dicForms.at(0));
    auto *powder = static_cast<dicForm *>(window->dicForms.at(1));
    QCOMPARE(powder->cifdicName(), QStringLiteral("cif_pd.dic"));
    QVERIFY(powder->isVisible());
    QVERIFY(!core->isVisible());
    powder->hide();
    window->lookupDatanameA(QStringLiteral("_nothing_anywhere"));
    QVERIFY(core->isVisible()); // nothing found: the first browser
}

void CifeditWizardTest::crystalSystemAgainstTheCell_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("note");
    // The cell in the test has a = b = 7.5, c = 12.1 and three angles of 90, which is tetragonal,
    // so "triclinic" has to raise the note.
    QTest::newRow("disagrees") << "triclinic" << "Cell data indicate: TETRAGONAL?";
    QTest::newRow("agrees") << "tetragonal" << "";
}

void CifeditWizardTest::crystalSystemAgainstTheCell()
{
    QFETCH(QString, system);
    QFETCH(QString, note);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("cell.cif"), "data_c\n_symmetry_cell_setting " + system.toUtf8() +
                                        "\n_cell_length_a 7.5\n_cell_length_b 7.5\n_cell_length_c 12.1\n"
                                        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"));
    window->requestItemInput(QStringLiteral("c"), QStringLiteral("_symmetry_cell_setting"));
    QVERIFY(window->inputWizWindow);
    // Two passes over the labels: the first asks whether any note about the cell appears, the
    // second, run if one does, whether it names the right system.
    bool shown = false;
    for (const QLabel *label : window->inputWizWindow->findChildren<QLabel *>())
        shown = shown || label->text().contains(QLatin1String("Cell data indicate"));
    QCOMPARE(shown, !note.isEmpty());
    if (shown) {
        bool exact = false;
        for (const QLabel *label : window->inputWizWindow->findChildren<QLabel *>())
            exact = exact || label->text().contains(note);
        QVERIFY(exact);
    }
}

// The context menu follows the data name at the cursor: its permitted
// values write the item, its description tells the definition.
void CifeditWizardTest::popupMenuOfTheDataName()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("menu.cif"), "data_m\n_refine_ls_abs_structure_Flack 0.1(2)\n_atom_sites_solution_primary "
                                    "direct\n_unknown_name 1\n# Formatted by Kestrow\n" +
                                        shortCommunication));
    // Each call overwrites the description, the permitted values menu and the loop action, so the
    // checks for a name have to come before the next lookup.
    const auto lookUp = [window](const QString &name) {
        window->createDicPopupActions(name, QStringLiteral("m"), window->getDicData(name, QString()));
    };
    lookUp(QStringLiteral("_refine_ls_abs_structure_Flack"));
    QVERIFY(window->itemDescription.contains(QLatin1String("<br><b>Range:</b> 0.0 to 1.0")));
    QVERIFY(!window->permittedMenu->isEnabled());
    QVERIFY(!window->loopeditAction->isEnabled());
    // This name is not in the opened CIF, so its range comes from the dictionary. A range without
    // an upper limit reads "to infinity".
    lookUp(QStringLiteral("_cell_measurement_temperature"));
    QVERIFY(window->itemDescription.contains(QLatin1String("<br><b>Range:</b> 0.0 to infinity")));
    lookUp(QStringLiteral("_geom_bond_distance"));
    QVERIFY(window->loopeditAction->isEnabled());
    lookUp(QStringLiteral("_unknown_name"));
    QCOMPARE(window->itemDescription, QStringLiteral("<p>_unknown_name not found in dictionary</p>"));
    // Here the description must be empty, not merely lack a definition: the "not found" message of
    // the previous lookup has to be gone.
    lookUp(QStringLiteral("_shelx_res_file"));
    QVERIFY(window->itemDescription.isEmpty());

    lookUp(QStringLiteral("_atom_sites_solution_primary"));
    QVERIFY(window->permittedMenu->isEnabled());
    QStringList values;
    for (const QAction *action : window->permittedMenu->actions())
        values << action->text();
    QVERIFY2(values.contains(QStringLiteral("vecmap")) && values.contains(QStringLiteral("difmap")),
             qPrintable(values.join(',')));
    QTextCursor onItem(window->textEdit->document());
    // Blocks count from 0, so block 2 is the third line, the solution item. Adding 3 puts the
    // cursor inside the data name, after "_at".
    onItem.setPosition(window->textEdit->document()->findBlockByNumber(2).position() + 3);
    window->textEdit->setTextCursor(onItem);
    // The action is made here and carries nothing but its text, so that text is what has to be
    // written as the value.
    QAction pick(QStringLiteral("vecmap"));
    window->extraMenuTriggered(&pick);
    QVERIFY2(window->textEdit->toPlainText().contains(QLatin1String("_atom_sites_solution_primary vecmap")),
             qPrintable(window->textEdit->toPlainText()));
    // The cursor is not set again, so this second pick also relies on the first replacement
    // leaving it on the item. It replaces vecmap, and the blank brings in the quotes.
    QAction spaced(QStringLiteral("a b"));
    window->extraMenuTriggered(&spaced);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_atom_sites_solution_primary 'a b'")));
}

// A preprint value whose link anchor names an item the block lacks: the
// item is added with "?" after the block's heading and its wizard opens.
void CifeditWizardTest::preprintAnchorAddsMissingItem()
{
    windowFixture fixture;
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("a.cif"), "data_mine\n_cell_length_a 5\n# Formatted by Kestrow\n" + shortCommunication));
    window->preprintLive = true;
    QTextCursor preprint(window->textEditV->document());
    // insertFrame leaves the cursor inside the new frame, so the anchored text below lands there.
    preprint.insertFrame(QTextFrameFormat());
    QTextCharFormat anchored;
    anchored.setAnchor(true);
    // The anchor name holds the block name, a blank and the data name.
    anchored.setAnchorNames({QStringLiteral("mine _exptl_crystal_colour")});
    preprint.insertText(QStringLiteral("colour"), anchored);
    // After the insertion the cursor stands behind "colour". One step left puts it between "u" and
    // "r", with anchored text on both sides.
    preprint.movePosition(QTextCursor::Left);
    window->textEditV->setTextCursor(preprint);
    window->requestItemInputActivated();
    // Comparing the whole text also pins the blank lines, the marker comment and the place before
    // _cell_length_a, and shows that the rest of the file is unchanged.
    QCOMPARE(window->textEdit->toPlainText(),
             QStringLiteral("data_mine\n\n\n_exptl_crystal_colour   ?\n#Added by Kestrow\n\n\n_cell_length_a 5\n"
                            "# Formatted by Kestrow\n") +
                 QString::fromLatin1(shortCommunication));
    QVERIFY(window->logWindow->logText().contains(
        QLatin1String("Added data item _exptl_crystal_colour to data block mine")));
    QVERIFY(window->inputWizOpen);
}

KESTROW_TEST(CifeditWizardTest)
#include "cifeditwizardtest.moc"
