#include "app/cifedit.h"
#include "app/webdialog.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/dicform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/inputwizform.h"
#include "dialogs/logform.h"
#include "dialogs/ciftabledelegatex.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/loopform.h"
#include "dialogs/refform.h"
#include "dialogs/xtlizefm.h"
#include "net/jmolserver.h"

#include "addresscatcher.h"
#include "testrunner.h"
#include "viewerexchange.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QStatusBar>
#include <QTextFrame>
#include <QWhatsThis>

// The data input wizard's choice of aid by the place under the preprint
// cursor, and the loop editors of macromolecular CIFs with their
// write-back into the CIF.
class CifeditInputAidTest : public QObject
{
    Q_OBJECT

private slots:
    void frameNamesComeFirst_data();
    void frameNamesComeFirst();
    void sectionFramesOpenTheirAids_data();
    void sectionFramesOpenTheirAids();
    void contactEmailFrameTakesTheNewAddress();
    void wizardValueShowsInItsTableCell();
    void doubleClickOnTableValueOpensItsWizard_data();
    void doubleClickOnTableValueOpensItsWizard();
    void viewerFigureOpensTheViewer_data();
    void viewerFigureOpensTheViewer();
    void macromolecularItemOpensItsAid_data();
    void macromolecularItemOpensItsAid();
    void macromolecularFrameOpensItsItem();
    void crystallizationWizardWritesLoopsBack_data();
    void crystallizationWizardWritesLoopsBack();
    void crystallizationWizardWorksOnItsBlock();
    void loopEditorReplacesTheLoop();
    void loopReplacement_data();
    void loopReplacement();
};

namespace
{

const QByteArray macromolecular = "data_1abc\n"
                                  "_entry.id 1ABC\n"
                                  "_struct_keywords.text TRANSFERASE\n"
                                  "_exptl_crystal_grow.crystal_id 1\n"
                                  "_exptl_crystal_grow.method 'VAPOR DIFFUSION'\n"
                                  "_exptl_crystal_grow.temp 293\n"
                                  "loop_\n"
                                  "_pdbx_exptl_crystal_grow_sol.crystal_id\n"
                                  "_pdbx_exptl_crystal_grow_sol.sol_id\n"
                                  "_pdbx_exptl_crystal_grow_sol.volume\n"
                                  "1 reservoir 0.5\n"
                                  "loop_\n"
                                  "_pdbx_exptl_crystal_grow_comp.crystal_id\n"
                                  "_pdbx_exptl_crystal_grow_comp.sol_id\n"
                                  "_pdbx_exptl_crystal_grow_comp.comp_name\n"
                                  "_pdbx_exptl_crystal_grow_comp.conc\n"
                                  "1 reservoir 'PEG 4000' 20\n"
                                  "1 reservoir 'sodium acetate' 0.1\n"
                                  "loop_\n"
                                  "_struct_asym.id\n"
                                  "_struct_asym.entity_id\n"
                                  "A 1\n"
                                  "B 2\n";

// A What's This tip is up (the dispatcher's refusals show as tips).
bool tipShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == QLatin1String("QWhatsThat"))
            return true;
    }
    return false;
}

// A new frame at the end of the preprint, the preprint cursor inside it.
QTextFrame *frameAtEnd(cifedit *window)
{
    QTextCursor cursor(window->textEditV->document());
    cursor.movePosition(QTextCursor::End);
    QTextFrame *frame = cursor.insertFrame(QTextFrameFormat());
    cursor.insertText(QStringLiteral("text"));
    window->textEditV->setTextCursor(cursor);
    return frame;
}

int count(const QString &text, const QString &part)
{
    return text.count(part);
}

} // namespace

// The table and funding frames are known by their names before the
// preprint is asked whether it is live; the name may sit on the parent frame.
void CifeditInputAidTest::frameNamesComeFirst_data()
{
    QTest::addColumn<QString>("cifName");
    QTest::addColumn<bool>("onParent");
    QTest::addColumn<QString>("logged"); // empty: the funding page opens
    // A frame that holds no table and no extra table opens no editor.
    QTest::newRow("hydrogen-bond table") << "II _geom_hbond" << false << "table:  datablock: ";
    QTest::newRow("name on the parent frame") << "I _geom_bond" << true << "table:  datablock: ";
    QTest::newRow("funding") << "_kestrow_funding_html" << false << QString();
}

void CifeditInputAidTest::frameNamesComeFirst()
{
    QFETCH(QString, cifName);
    QFETCH(bool, onParent);
    QFETCH(QString, logged);
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    window->preprintLive = false;
    QTextFrame *frame = frameAtEnd(window);
    frame->setProperty("cifName", cifName);
    if (onParent) {
        QTextCursor inner = window->textEditV->textCursor();
        inner.insertFrame(QTextFrameFormat());
        inner.insertText(QStringLiteral("cell"));
        window->textEditV->setTextCursor(inner);
    }
    window->requestItemInputActivated();
    QVERIFY2(logged.isEmpty() || window->logWindow->logText().contains(logged),
             qPrintable(window->logWindow->logText()));
    QCOMPARE(window->fundingDialog->isVisible(), logged.isEmpty());
    QVERIFY(!tipShown());
}

// The section frames of a built preprint: the title opens the paper
// wizard, the authors their editor, the references the standard
// references; the comment has no aid; nothing opens during a reference check.
void CifeditInputAidTest::sectionFramesOpenTheirAids_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("referenceCheck");
    QTest::addColumn<QString>("opened"); // "wizard", "authors" or nothing
    QTest::addColumn<bool>("referencesShown");
    QTest::newRow("title") << "title" << false << "wizard" << false;
    QTest::newRow("authors") << "authors" << false << "authors" << false;
    QTest::newRow("references") << "references" << false << QString() << true;
    QTest::newRow("comment") << "comment" << false << QString() << false;
    QTest::newRow("title during a reference check") << "title" << true << QString() << false;
}

void CifeditInputAidTest::sectionFramesOpenTheirAids()
{
    QFETCH(QString, section);
    QFETCH(bool, referenceCheck);
    QFETCH(QString, opened);
    QFETCH(bool, referencesShown);
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    QVERIFY(window->preprintLive);
    QTextFrame *frame = section == QLatin1String("title")     ? window->titleFrame
                        : section == QLatin1String("authors") ? window->authorsFrame
                        : section == QLatin1String("comment") ? window->commentFrame
                                                              : window->referencesFrame;
    QVERIFY(frame);
    QTextCursor cursor(window->textEditV->document());
    cursor.setPosition(frame->firstPosition());
    window->textEditV->setTextCursor(cursor);
    window->refCheckActive = referenceCheck;
    const QString logBefore = window->logWindow->logText();
    const QString cifBefore = window->textEdit->toPlainText();
    window->requestItemInputActivated();
    const QString added = window->logWindow->logText().mid(logBefore.size());
    QVERIFY2(!opened.isEmpty() || added.isEmpty(), qPrintable(added));
    QCOMPARE(!window->trovWizWindow.isNull(), opened == QLatin1String("wizard"));
    QCOMPARE(window->authorFormWindow && window->authorFormWindow->isVisible(), opened == QLatin1String("authors"));
    QCOMPARE(window->refDialog->isVisible(), referencesShown);
    QCOMPARE(tipShown(), referenceCheck);
    QVERIFY(!window->inputWizOpen);
    QCOMPARE(window->textEdit->toPlainText(), cifBefore);
    QWhatsThis::hideText();
}

// The correspondence e-mail frame opens the wizard on the address; the new
// address goes into the CIF and shows in the frame at once, and the CIF
// cursor stays where it was.
void CifeditInputAidTest::contactEmailFrameTakesTheNewAddress()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("e.cif"),
                                                "# Formatted by Kestrow\ndata_p\n_publ_contact_author_email "
                                                "old@example.org\n_publ_section_title 'A title'\n"));
    QVERIFY(window->contactEmailFrame);
    QTextCursor cursor(window->textEditV->document());
    cursor.setPosition(window->contactEmailFrame->firstPosition());
    window->textEditV->setTextCursor(cursor);
    const int cifPosition = window->textEdit->textCursor().position();
    window->requestItemInputActivated();
    auto *wizard = qobject_cast<inputWizForm *>(window->inputWizWindow.data());
    QVERIFY(wizard);
    wizard->inputBox->setEditText(QStringLiteral("new@example.org"));
    wizard->okButton->click();
    QVERIFY2(window->textEdit->toPlainText().contains(QLatin1String("_publ_contact_author_email new@example.org")),
             qPrintable(window->textEdit->toPlainText()));
    QTextCursor frameText(window->textEditV->document());
    frameText.setPosition(window->contactEmailFrame->firstPosition());
    frameText.setPosition(window->contactEmailFrame->lastPosition(), QTextCursor::KeepAnchor);
    QVERIFY2(frameText.selectedText().contains(QLatin1String("new@example.org")), qPrintable(frameText.selectedText()));
    QCOMPARE(window->textEdit->textCursor().position(), cifPosition);
    QVERIFY(!window->inputWizOpen);
}

// A value the wizard writes into a structure block replaces the old one in
// the block's experimental table; the CIF cursor stands on the new value.
void CifeditInputAidTest::wizardValueShowsInItsTableCell()
{
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    const Cifblock *record = nullptr;
    for (const Cifblock &block : qAsConst(window->datablocks)) {
        if (block.name == QLatin1String("I"))
            record = &block;
    }
    QVERIFY(record && record->exptlFrame);
    auto frameText = [&] {
        QTextCursor cursor(window->textEditV->document());
        cursor.setPosition(record->exptlFrame->firstPosition());
        cursor.setPosition(record->exptlFrame->lastPosition(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    QVERIFY(!frameText().contains(QLatin1String("5.432")));
    window->requestItemInput(QStringLiteral("I"), QStringLiteral("_cell_length_a"));
    auto *wizard = qobject_cast<inputWizForm *>(window->inputWizWindow.data());
    QVERIFY(wizard);
    wizard->inputBox->setEditText(QStringLiteral("5.432(1)"));
    wizard->okButton->click();
    QVERIFY2(frameText().contains(QLatin1String("5.432")), qPrintable(frameText()));
    QVERIFY(window->textEdit->textCursor().selectedText().contains(QLatin1String("5.432(1)")) ||
            window->textEdit->textCursor().block().text().contains(QLatin1String("5.432(1)")));
    QVERIFY(!window->inputWizOpen);
}

void CifeditInputAidTest::doubleClickOnTableValueOpensItsWizard_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("a table a block (style C)") << "C";
    QTest::newRow("comparison table (style CE)") << "CE";
}

// A double click on a value of the experimental table, which names its item
// by its link alone, opens the single-value wizard on that item of that
// block, and the value written goes into that block.
void CifeditInputAidTest::doubleClickOnTableValueOpensItsWizard()
{
    QFETCH(QString, style);
    windowFixture fixture;
    const QByteArray sites = "loop_\n_atom_site_label\n_atom_site_fract_x\nO1 0.1\n";
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("two.cif"), "data_I\n_diffrn_ambient_temperature 293\n_cell_length_a 5.0\n" + sites +
                                       "data_II\n_diffrn_ambient_temperature 173\n_cell_length_a 5.5\n" + sites));
    window->buildCPreprint(style, QString());
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTextFrame *table = window->datablocks.last().exptlFrame;
    QVERIFY(table);
    QTextCursor value = window->textEditV->document()->find(QStringLiteral("173"), table->firstPosition());
    QVERIFY(!value.isNull() && value.position() <= table->lastPosition());
    QCOMPARE(value.charFormat().anchorHref(), QStringLiteral("II _diffrn_ambient_temperature"));
    value.setPosition(value.selectionStart() + 1);
    window->textEditV->setTextCursor(value);
    window->textEditV->ensureCursorVisible();
    QTest::mouseDClick(window->textEditV->viewport(), Qt::LeftButton, Qt::NoModifier,
                       window->textEditV->cursorRect(value).center());

    auto *wizard = qobject_cast<inputWizForm *>(window->inputWizWindow.data());
    QVERIFY(wizard);
    QVERIFY(!tipShown());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("II _diffrn_ambient_temperature"));
    wizard->inputBox->setEditText(QStringLiteral("100"));
    wizard->okButton->click();
    const QString cif = window->textEdit->toPlainText();
    QVERIFY2(cif.contains(QLatin1String("_diffrn_ambient_temperature 293")) &&
                 cif.indexOf(QLatin1String("data_II")) < cif.indexOf(QLatin1String("_diffrn_ambient_temperature 100")),
             qPrintable(cif));
    QVERIFY(!cif.contains(QLatin1String("173")));
}

// A frame holding a viewer figure's image opens the viewer on that figure;
// an image name that begins with the viewer's mark is no viewer figure.
void CifeditInputAidTest::viewerFigureOpensTheViewer_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("page"); // the viewer page opened, empty for none
    QTest::newRow("viewer figure") << "/tmp/1700000000/jmol.fig2.png" << "/tmp/jmolp.1.htm?id=fig2";
    QTest::newRow("mark at the start") << "jmol.fig2.png" << QString();
    QTest::newRow("other image") << "/tmp/scheme1.png" << QString();
}

void CifeditInputAidTest::viewerFigureOpensTheViewer()
{
    QFETCH(QString, image);
    QFETCH(QString, page);
    addressCatcher browser;
    windowFixture fixture;
    cifedit *window = fixture.open(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    QTextFrame *frame = frameAtEnd(window);
    QTextImageFormat format;
    format.setName(image);
    QTextCursor cursor = window->textEditV->textCursor();
    cursor.insertImage(format);
    window->textEditV->setTextCursor(cursor);
    CifGraphic figure;
    CifHtmImageFrame shown;
    shown.frame = frame;
    shown.format = format;
    figure.frames.append(shown);
    window->figureList.append(figure);
    window->requestItemInputActivated();
    QCOMPARE(!window->jmolServerWindow.isNull(), !page.isEmpty());
    if (!page.isEmpty())
        QTRY_COMPARE(viewerExchange::ledTo(browser.taken()),
                     QStringList{qobject_cast<jmolServer *>(window->jmolServerWindow.data())->pageAddress() + page});
}

// In a macromolecular CIF every crystallization name opens the
// crystallization wizard, another looped item the loop editor and a single
// item the single-value wizard.
void CifeditInputAidTest::macromolecularItemOpensItsAid_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("aid");
    QTest::newRow("growth") << "_exptl_crystal_grow.method" << "crystallization";
    QTest::newRow("solution") << "_pdbx_exptl_crystal_grow_sol.volume" << "crystallization";
    QTest::newRow("component") << "_pdbx_exptl_crystal_grow_comp.comp_name" << "crystallization";
    QTest::newRow("looped") << "_struct_asym.entity_id" << "loop";
    QTest::newRow("single") << "_struct_keywords.text" << "single";
}

void CifeditInputAidTest::macromolecularItemOpensItsAid()
{
    QFETCH(QString, dataName);
    QFETCH(QString, aid);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("mm.cif"), macromolecular));
    QVERIFY(window->mmCifView);
    window->requestItemInput(QStringLiteral("1abc"), dataName);
    QCOMPARE(!window->xtlizeWindow.isNull(), aid == QLatin1String("crystallization"));
    QCOMPARE(!window->loopFormWindow.isNull(), aid == QLatin1String("loop"));
    QCOMPARE(window->inputWizOpen, aid == QLatin1String("single"));
    if (aid == QLatin1String("loop")) {
        auto *editor = qobject_cast<loopForm *>(window->loopFormWindow.data());
        // The data names in row 0, one row of values, a definition per column.
        QCOMPARE(editor->grid()->columnCount(), 2);
        QCOMPARE(editor->grid()->rowCount(), 3);
        QCOMPARE(editor->checker()->getDatanameList(),
                 QStringList({"_struct_asym.id", "_struct_asym.entity_id"}));
    }
}

// The macromolecular view's table frames lead to the item they show.
void CifeditInputAidTest::macromolecularFrameOpensItsItem()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("mm.cif"), macromolecular));
    window->mmCifAction->trigger();
    QTextFrame *growth = nullptr;
    for (const CifHtmFrame &entry : window->datablocks.first().frames) {
        if (entry.dataName == QLatin1String("_exptl_crystal_grow.method"))
            growth = entry.frame;
    }
    QVERIFY(growth);
    QTextCursor cursor(window->textEditV->document());
    cursor.setPosition(growth->firstPosition());
    window->textEditV->setTextCursor(cursor);
    window->requestItemInputActivated();
    QVERIFY(window->xtlizeWindow);
}

// The wizard gets the three crystallization loops, which stand in the CIF
// as whole loops from then on; OK writes each back in place. Data changed
// in the CIF while the wizard is open are replaced only when the author
// agrees; otherwise the wizard's loops go to the log, and the CIF keeps
// the change.
void CifeditInputAidTest::crystallizationWizardWritesLoopsBack_data()
{
    QTest::addColumn<bool>("solutionsRemoved");
    QTest::addColumn<int>("answer");
    QTest::newRow("all three loops") << false << -1;
    QTest::newRow("solutions removed by hand, replaced on yes") << true << 0;
    QTest::newRow("solutions removed by hand, kept on no") << true << 1;
}

void CifeditInputAidTest::crystallizationWizardWritesLoopsBack()
{
    QFETCH(bool, solutionsRemoved);
    QFETCH(int, answer);
    windowFixture fixture;
    // Earlier values of the user folder are offered except for the volume.
    for (const char *name : {"_pdbx_exptl_crystal_grow_sol.volume", "_pdbx_exptl_crystal_grow_comp.comp_name"})
        fixture.file(QStringLiteral("user/") + QLatin1String(name) + QStringLiteral(".txt"), "earlier\n");
    cifedit *window = fixture.open(fixture.file(QStringLiteral("mm.cif"), macromolecular));
    const QString opened = window->textEdit->toPlainText();
    window->requestItemInput(QStringLiteral("1abc"), QStringLiteral("_pdbx_exptl_crystal_grow_comp.conc"));
    auto *wizard = qobject_cast<xtlizeFm *>(window->xtlizeWindow.data());
    QVERIFY(wizard);
    QStringList offered;
    QCOMPARE(wizard->valueChecker()->getDatanameList().size(), 18);
    QCOMPARE(wizard->valueChecker()->getEditorType(QStringLiteral("_pdbx_exptl_crystal_grow_sol.volume"), &offered), 0);
    QCOMPARE(wizard->valueChecker()->getEditorType(QStringLiteral("_pdbx_exptl_crystal_grow_comp.comp_name"), &offered),
             1);
    QCOMPARE(offered, QStringList{"earlier"});

    // Opening the wizard changes nothing in the CIF.
    QString cif = window->textEdit->toPlainText();
    QCOMPARE(cif, opened);
    cifTableWidget *solutions = wizard->solutionsGrid();
    cifTableWidget *components = wizard->componentsGrid();
    QCOMPARE(wizard->methodField()->currentText(), QStringLiteral("VAPOR DIFFUSION"));
    QCOMPARE(solutions->item(1, 1)->text(), QStringLiteral("reservoir"));
    QCOMPARE(components->item(1, 2)->text(), QStringLiteral("PEG 4000"));

    // A clicked data name shows in the macromolecular dictionary's browser.
    QVERIFY(!window->dicForms.isEmpty() && !static_cast<dicForm *>(window->dicForms.first())->isVisible());
    components->setCurrentCell(0, 2);
    components->tableItemClicked(components->item(0, 2));
    QVERIFY(static_cast<dicForm *>(window->dicForms.first())->isVisible());

    wizard->methodField()->setEditText(QStringLiteral("BATCH MODE"));
    components->item(1, 2)->setText(QStringLiteral("PEG 8000"));
    // A component's id is a key the dictionary makes mandatory.
    components->item(1, 6)->setText(QStringLiteral("1"));
    components->item(2, 6)->setText(QStringLiteral("2"));
    solutions->item(1, 2)->setText(QStringLiteral("0.75"));
    if (solutionsRemoved) {
        QTextCursor removed;
        QVERIFY(window->replaceEntireCifItem(QStringLiteral("1abc"), QStringLiteral("_pdbx_exptl_crystal_grow_sol.sol_id"),
                                             QString(), &removed));
    }
    if (answer >= 0)
        fixture.answers.answers << answer;
    const QString logBefore = window->logWindow->logText();
    wizard->okClicked();
    QCOMPARE(fixture.answers.asked.size(), answer >= 0 ? 1 : 0);
    cif = window->textEdit->toPlainText();
    const bool written = answer != 1;
    QCOMPARE(cif.contains(QLatin1String("'BATCH MODE'")), written);
    QCOMPARE(cif.contains(QLatin1String("# kestrow _exptl_crystal_grow.crystal_id loop start")), written);
    // The categories the wizard does not edit stay as they were.
    QVERIFY(!cif.contains(QLatin1String("# kestrow _entity.id")));
    QCOMPARE(cif.contains(QLatin1String("'PEG 8000'")), written);
    QCOMPARE(cif.contains(QLatin1String("PEG 4000")), !written);
    QCOMPARE(count(cif, QStringLiteral("_pdbx_exptl_crystal_grow_comp.comp_name\n")), 1);
    QCOMPARE(count(cif, QStringLiteral("_exptl_crystal_grow.method\n")), written ? 1 : 0);
    QCOMPARE(count(cif, QStringLiteral("_pdbx_exptl_crystal_grow_sol.volume\n")), solutionsRemoved ? 0 : 1);
    QCOMPARE(cif.contains(QLatin1String("0.75")), !solutionsRemoved);
    // Nothing is lost: declined loops can be pasted from the log.
    QCOMPARE(window->logWindow->logText().mid(logBefore.size()).contains(QLatin1String("PEG 8000")), !written);
}

// The wizard works on the block of the data name asked about, also when it
// is not the first, and writes a category the block lacked as a new loop.
void CifeditInputAidTest::crystallizationWizardWorksOnItsBlock()
{
    windowFixture fixture;
    QByteArray second = macromolecular;
    for (const char *growth : {"_exptl_crystal_grow.crystal_id 1\n", "_exptl_crystal_grow.method 'VAPOR DIFFUSION'\n",
                               "_exptl_crystal_grow.temp 293\n"})
        second.replace(growth, "");
    cifedit *window = fixture.open(
        fixture.file(QStringLiteral("mm.cif"), "data_other\n_entry.id 2XYZ\n_exptl_crystal_grow.method BATCH\n" + second));
    window->requestItemInput(QStringLiteral("1abc"), QStringLiteral("_pdbx_exptl_crystal_grow_sol.volume"));
    auto *wizard = qobject_cast<xtlizeFm *>(window->xtlizeWindow.data());
    QVERIFY(wizard);
    QCOMPARE(wizard->solutionsGrid()->item(1, 1)->text(), QStringLiteral("reservoir"));
    QVERIFY(wizard->methodField()->currentText() != QLatin1String("BATCH"));
    wizard->methodField()->setEditText(QStringLiteral("MICRODIALYSIS"));
    // A component's id is a key the dictionary makes mandatory.
    wizard->componentsGrid()->item(1, 6)->setText(QStringLiteral("1"));
    wizard->componentsGrid()->item(2, 6)->setText(QStringLiteral("2"));
    wizard->okClicked();
    const QString cif = window->textEdit->toPlainText();
    const int start = cif.indexOf(QLatin1String("data_1abc"));
    QVERIFY2(cif.indexOf(QLatin1String("MICRODIALYSIS")) > start, qPrintable(cif));
    QCOMPARE(count(cif, QStringLiteral("_exptl_crystal_grow.method\n")), 1);
    QVERIFY(cif.indexOf(QLatin1String("_exptl_crystal_grow.method BATCH")) < start);
}

// The loop editor's "Add to CIF" puts the edited loop in place of the old.
void CifeditInputAidTest::loopEditorReplacesTheLoop()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("mm.cif"), macromolecular));
    window->requestItemInput(QStringLiteral("1abc"), QStringLiteral("_struct_asym.id"));
    auto *editor = qobject_cast<loopForm *>(window->loopFormWindow.data());
    QVERIFY(editor);
    editor->grid()->item(2, 1)->setText(QStringLiteral("3"));
    editor->okClicked();
    const QString cif = window->textEdit->toPlainText();
    QVERIFY2(cif.contains(QRegExp(QStringLiteral("_struct_asym.entity_id\\s+A\\s+1\\s+B\\s+3\\s"))), qPrintable(cif));
    QCOMPARE(count(cif, QStringLiteral("_struct_asym.id")), 1);
}

// A loop the block lacks is added below its data_ line; a block the CIF
// lacks gets nothing.
void CifeditInputAidTest::loopReplacement_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("logged");
    const QString loop = QStringLiteral("loop_\n_geom_bond_atom_site_label_1\n_geom_bond_distance\nC1 1.5\n");
    // The style the CIF records stays at the end of the last block.
    const QString paperType = QString::fromLatin1(shortCommunication);
    QTest::newRow("replaced in place")
        << "a" << "_geom_bond_distance"
        << QString("data_a\n" + loop + "_cell_length_a 5\ndata_b\n_cell_length_a 6\n" + paperType) << QString();
    QTest::newRow("new loop below the data_ line")
        << "b" << "_geom_bond_distance"
        << QString("data_a\nloop_\n_geom_bond_distance\n1.4\n_cell_length_a 5\ndata_b\n" + loop +
                   "_cell_length_a 6\n" + paperType)
        << "Cant find data loop containing _geom_bond_distance";
    QTest::newRow("missing block")
        << "c" << "_geom_bond_distance"
        << "data_a\nloop_\n_geom_bond_distance\n1.4\n_cell_length_a 5\ndata_b\n_cell_length_a 6\n" + paperType
        << "Cant find datablock c";
}

void CifeditInputAidTest::loopReplacement()
{
    QFETCH(QString, block);
    QFETCH(QString, dataName);
    QFETCH(QString, after);
    QFETCH(QString, logged);
    windowFixture fixture;
    // The formatting line keeps the first build from adding its dated line.
    cifedit *window = fixture.open(fixture.file(QStringLiteral("g.cif"), "# Formatted by Kestrow\ndata_a\nloop_\n"
                                                "_geom_bond_distance\n1.4\n_cell_length_a 5\ndata_b\n_cell_length_a 6\n" +
                                                                             shortCommunication));
    const QString logBefore = window->logWindow->logText();
    window->replaceGeomLoop(dataName, block,
                            QStringLiteral("loop_\n_geom_bond_atom_site_label_1\n_geom_bond_distance\nC1 1.5\n"));
    QCOMPARE(window->textEdit->toPlainText(), QStringLiteral("# Formatted by Kestrow\n") + after);
    if (!logged.isEmpty())
        QVERIFY(window->logWindow->logText().mid(logBefore.size()).contains(logged));
}

KESTROW_TEST(CifeditInputAidTest)
#include "cifeditinputaidtest.moc"
