#include "common/cifloop.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/logform.h"
#include "dialogs/ciftabledelegatex.h"
#include "dialogs/ciftablewidget.h"
#include "dialogs/loopform.h"
#include "dialogs/tableform.h"
#include "dialogs/tableselectform.h"
#include "print/trovhtmx.h"
#include "foldedfields.h"
#include "preprintpanes.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

using namespace preprintPanes;

namespace
{

// The two structures of the preprint fixture, block I with two symmetry
// operations and an extra table A, block II without hydrogen bonds.
QByteArray structures()
{
    QFile file(testrunner::ownFixture(QStringLiteral("preprint/twoblocks.cif")));
    file.open(QIODevice::ReadOnly);
    QByteArray text = file.readAll();
    text.replace("data_global\n", "data_global\n" + formattedRecord());
    text.replace("data_I\n", "data_I\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n"
                             "2 -x,-y,-z\nloop_\n_geom_extra_tableA_col_1\nx\n"
                             "_geom_extra_table_head_A\n;\nExtra A\n;\n");
    return text;
}

QString firstColumn(QTableWidget *grid)
{
    // The loop editor's first row holds the data names.
    return grid && grid->item(0, 0) ? grid->item(0, 0)->text().toLower() : QString();
}

loopForm *loopEditor(cifedit *window)
{
    return qobject_cast<loopForm *>(window->loopFormWindow.data());
}

// The CIF cursor on the first line that begins with text.
void cifCursorOn(cifedit *window, const QString &text)
{
    QTextCursor line = window->textEdit->document()->find(QRegExp(QStringLiteral("^") + QRegExp::escape(text)));
    QVERIFY2(!line.isNull(), qPrintable(text));
    window->textEdit->setTextCursor(line);
}

} // namespace

class CifeditTableEditorsTest : public QObject
{
    Q_OBJECT

private slots:
    void withoutACifOnlyHints();
    void preprintTableKinds_data();
    void preprintTableKinds();
    void extraTableFromThePreprint();
    void loopUnderTheCifCursor_data();
    void loopUnderTheCifCursor();
    void chooserOpensTheEditors();
    void chooserStartsOnTheOnlyStructure();
    void wizardOffersLabelsAndCodes();
    void wizardNewLoopsAndOtherNames();
    void editedLoopWrittenBack();
    void unplacedLoopIsLogged();
    void newBondTableNumbered_data();
    void newBondTableNumbered();
    void unchangedLoopKeepsItsLayout();
    void deletedRowKeepsTheRest();
    void foldedValueSavedReadsBack_data();
    void foldedValueSavedReadsBack();
};

void CifeditTableEditorsTest::withoutACifOnlyHints()
{
    windowFixture fixture;
    cifedit *window = fixture.open();
    window->tableWizAction_Activated();
    window->loopeditAction_activated();
    window->tableWizSelectAction_activated();
    window->newtableWizAction_Activated();
    QVERIFY(!window->loopFormWindow && !window->tableFormWindow);
    QVERIFY(!window->findChild<tableSelectForm *>());
}

void CifeditTableEditorsTest::preprintTableKinds_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("opened"); // first column of the editor's loop
    const QString dash(QChar(0x2014));
    const QString dot(QChar(0x00B7));
    QTest::newRow("bonds") << "O1" + dash + "H1" << "0.85" << "C" << "_geom_bond_atom_site_label_1";
    QTest::newRow("angles") << "O1" + dash + "H1" + dash + "O2" << "" << "C" << "_geom_angle_atom_site_label_1";
    QTest::newRow("torsions") << "A" + dash + "B" + dash + "C" + dash + "D" << "" << "C"
                              << "_geom_torsion_atom_site_label_1";
    QTest::newRow("hydrogen bonds") << "O1" + dash + "H1" + dot + dot + dot + "O2" << "" << "C"
                                    << "_geom_hbond_atom_site_label_d";
    QTest::newRow("contacts") << "O1" + dot + dot + dot + "O2" << "" << "C" << "_geom_contact_atom_site_label_1";
    QTest::newRow("coordinates in style C+") << "Atom" << "x" << "C+" << "_atom_site_label";
    QTest::newRow("coordinates elsewhere") << "Atom" << "x" << "C" << "";
}

// The kind of a preprint table is told by the joins of its first cell.
void CifeditTableEditorsTest::preprintTableKinds()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, mode);
    QFETCH(QString, opened);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    window->buildCPreprint(mode, QString());
    QTextCursor end(window->textEditV->document());
    end.setPosition(window->tablesFrame ? window->tablesFrame->lastPosition() : 0);
    QTextFrame *frame = end.insertFrame(QTextFrameFormat());
    frame->setProperty("cifName", QStringLiteral("I _geom_bond"));
    QTextTable *table = QTextCursor(frame->firstCursorPosition()).insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(first);
    table->cellAt(0, 1).firstCursorPosition().insertText(second);
    window->textEditV->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    window->tableWizAction_Activated();
    QCOMPARE(firstColumn(loopEditor(window) ? loopEditor(window)->grid() : nullptr), opened);
}

// An extra table's frame opens the custom-table editor on its loop; the
// table area between tables opens an empty one.
void CifeditTableEditorsTest::extraTableFromThePreprint()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    QCOMPARE(window->extraTables.size(), 1);
    moveTo(window, window->extraTables.first().frame->firstPosition());
    window->tableWizAction_Activated();
    auto *editor = qobject_cast<tableForm *>(window->tableFormWindow.data());
    QVERIFY(editor);
    QCOMPARE(editor->headingEdit()->text(), QStringLiteral("Extra A"));
    QCOMPARE(editor->grid()->item(0, 0)->text(), QStringLiteral("x"));
    QVERIFY(window->logWindow->logText().contains(QStringLiteral("table: A datablock: I")));

    moveTo(window, window->tablesFrame->lastPosition());
    window->tableWizAction_Activated();
    QVERIFY(window->tableFormWindow != editor);
    editor = qobject_cast<tableForm *>(window->tableFormWindow.data());
    QCOMPARE(editor->grid()->columnCount(), 2);
    QCOMPARE(editor->grid()->rowCount(), 2);
}

void CifeditTableEditorsTest::loopUnderTheCifCursor_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("opened"); // loop, custom, chooser or nothing
    QTest::newRow("geometry loop") << "_geom_bond_distance" << "loop";
    QTest::newRow("atom sites") << "_atom_site_fract_x" << "loop";
    QTest::newRow("extra table column") << "_geom_extra_tableA_col_1" << "custom";
    QTest::newRow("extra table heading") << "_geom_extra_table_head_A" << "nothing";
    QTest::newRow("another item") << "_cell_length_b 6.0" << "chooser";
}

void CifeditTableEditorsTest::loopUnderTheCifCursor()
{
    QFETCH(QString, line);
    QFETCH(QString, opened);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    cifCursorOn(window, line);
    window->loopeditAction_activated();
    QCOMPARE(!window->loopFormWindow.isNull(), opened == QLatin1String("loop"));
    QCOMPARE(!window->tableFormWindow.isNull(), opened == QLatin1String("custom"));
    QCOMPARE(window->findChild<tableSelectForm *>() != nullptr, opened == QLatin1String("chooser"));
}

// The chooser's two requests open the loop editor and an empty custom table.
void CifeditTableEditorsTest::chooserOpensTheEditors()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    window->tableWizSelectAction_activated();
    auto *chooser = window->findChild<tableSelectForm *>();
    QVERIFY(chooser);
    emit chooser->launchTableWizard(QStringLiteral("_geom_hbond_atom_site_label_d"), QStringLiteral("I"));
    QCOMPARE(firstColumn(loopEditor(window)->grid()), QStringLiteral("_geom_hbond_atom_site_label_d"));
    emit chooser->launchExtraTableWizard(QStringLiteral("II"));
    auto *editor = qobject_cast<tableForm *>(window->tableFormWindow.data());
    QVERIFY(editor);
    // An empty table is written under a new letter of the block chosen.
    emit editor->tableFinished(QStringLiteral("z"), QStringLiteral("II"),
                               QStringLiteral("loop_\n_geom_extra_tablez_col_1\ny"), QStringLiteral("New"), QString(),
                               QString());
    QVERIFY(window->hasExtraTable(QStringLiteral("II"), QStringLiteral("A")));
}

// A paper of one structure needs no block chosen: the chooser stands on it,
// and OK opens the editor of its hydrogen bonds.
void CifeditTableEditorsTest::chooserStartsOnTheOnlyStructure()
{
    windowFixture fixture;
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    cifedit *window = fixture.open(fixture.file(QStringLiteral("sample.cif"), sample.readAll()));
    window->tableWizSelectAction_activated();
    auto *chooser = window->findChild<tableSelectForm *>();
    QVERIFY(chooser);
    QCOMPARE(chooser->blockList()->currentText(), QStringLiteral("I"));
    chooser->okClicked();
    QVERIFY(fixture.answers.asked.isEmpty());
    QCOMPARE(firstColumn(loopEditor(window)->grid()), QStringLiteral("_geom_hbond_atom_site_label_d"));
}

// Label columns offer the block's atoms (hydrogen atoms where the hydrogen
// goes, the others elsewhere), symmetry columns its operations; the notes of
// hydrogen bonds get an item of their own.
void CifeditTableEditorsTest::wizardOffersLabelsAndCodes()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    window->geomtableWiz(QStringLiteral("_geom_hbond_atom_site_label_D"), QStringLiteral("I"));
    loopForm *editor = loopEditor(window);
    QVERIFY(editor);
    const cifTableDelegateX *checker = editor->checker();
    const auto offered = [checker](const char *dataName) {
        const dicDataItem *definition = checker->definition(QLatin1String(dataName));
        return definition ? definition->extraValues.join(QLatin1Char(',')) : QStringLiteral("no definition");
    };
    QCOMPARE(offered("_geom_hbond_atom_site_label_D"), QStringLiteral("O1,O2"));
    QCOMPARE(offered("_geom_hbond_atom_site_label_H"), QStringLiteral("H1"));
    QCOMPARE(offered("_geom_hbond_atom_site_label_A"), QStringLiteral("O1,O2"));
    QCOMPARE(offered("_geom_hbond_site_symmetry_D"), QStringLiteral("1_555,2_555"));
    // The structure's two operations reach the checker, and no third.
    QVERIFY(!checker->transformSymmetryCode(QStringLiteral("2_555")).isEmpty());
    QVERIFY(checker->transformSymmetryCode(QStringLiteral("3_555")).isEmpty());
    // The names' row and one row of the new loop.
    QCOMPARE(editor->grid()->rowCount(), 2);
    QVERIFY(editor->extraItemEdit() && editor->extraItemEdit()->toPlainText().isEmpty());
    QVERIFY(window->textEdit->toPlainText().contains(
        QStringLiteral("data_I\n\n\n_vexa_geom_hbonds_special_details   ?\n#Added by Kestrow\n")));

    // The notes come back as a text field of the item.
    editor->extraItemEdit()->setPlainText(QStringLiteral("Bifurcated."));
    editor->okClicked();
    QCOMPARE(window->getCifData(QStringLiteral("I"), QStringLiteral("_vexa_geom_hbonds_special_details"), QString(),
                                QString(), 1, 1, 0)
                 .value.trimmed(),
             QStringLiteral("Bifurcated."));
}

void CifeditTableEditorsTest::wizardNewLoopsAndOtherNames()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    // Kinds are told whatever the case; a block without the loop starts one.
    window->geomtableWiz(QStringLiteral(" _GEOM_ANGLE_atom_site_label_1 "), QStringLiteral("I"));
    QTableWidget *grid = loopEditor(window)->grid();
    QCOMPARE(grid->columnCount(), 8);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 7)->text(), QStringLiteral("?"));
    // Not the hydrogen-bond kind: another name, and the block lacks it.
    delete window->loopFormWindow.data();
    window->geomtableWiz(QStringLiteral("_geom_hbonds_special"), QStringLiteral("I"));
    QVERIFY(!window->loopFormWindow);
    // Atom sites open as they stand, with plain definitions.
    window->geomtableWiz(QStringLiteral("_atom_site_label"), QStringLiteral("II"));
    QCOMPARE(loopEditor(window)->grid()->rowCount(), 3);
    const dicDataItem *first = loopEditor(window)->checker()->definition(QStringLiteral("_atom_site_label"));
    QVERIFY(first && first->extraValues.isEmpty());
}

// An edited loop replaces the block's loop, or goes below its data_ line,
// and the block's geometry tables are built again, named by their block.
void CifeditTableEditorsTest::editedLoopWrittenBack()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    window->buildCPreprint(QStringLiteral("C"), QString());
    const QString hbonds = QStringLiteral(
        "loop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\n_geom_hbond_atom_site_label_A\n"
        "_geom_hbond_distance_DH\n_geom_hbond_distance_HA\n_geom_hbond_distance_DA\n_geom_hbond_angle_DHA\n"
        "_geom_hbond_site_symmetry_A\nO1 H1 O1 0.86(2) 2.10(2) 2.911(2) 158(2) .");
    window->replaceGeomLoop(QStringLiteral("_geom_hbond_atom_site_label_D"), QStringLiteral("II"), hbonds);
    QVERIFY(window->textEdit->toPlainText().contains(QStringLiteral("data_II\n") + hbonds + QLatin1Char('\n')));
    const QString log = window->logWindow->logText();
    QVERIFY(log.contains(QStringLiteral("Cant find data loop containing _geom_hbond_atom_site_label_D")) &&
            log.contains(QStringLiteral("Created new loop")));
    QTextFrame *frame = window->datablocks.at(2).hbondFrame;
    QVERIFY(frame);
    QCOMPARE(window->textEditV->textCursor().position(), frame->lastPosition());
    QTRY_VERIFY2(frameText(window, frame).contains(QStringLiteral("geometry (\u00C5, \u00B0) for (II)")),
                 qPrintable(frameText(window, frame)));
    QTRY_VERIFY(frameText(window, frame).contains(QStringLiteral("Table")));

    // In place: the loop from loop_ to its last value, nothing more.
    window->replaceGeomLoop(QStringLiteral("_geom_hbond_atom_site_label_D"), QStringLiteral("II"),
                            QString(hbonds).replace(QStringLiteral("158(2)"), QStringLiteral("161(2)")));
    QVERIFY(window->textEdit->toPlainText().contains(QStringLiteral("161(2) .\n_kestrow_datablock.id")));
    QCOMPARE(window->textEdit->toPlainText().count(QStringLiteral("_geom_hbond_angle_DHA")), 2);
}

void CifeditTableEditorsTest::unplacedLoopIsLogged()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), structures()));
    const QString cif = window->textEdit->toPlainText();
    window->replaceGeomLoop(QStringLiteral("_cell_length_a"), QStringLiteral("I"),
                            QStringLiteral("loop_\n_cell_length_a\n'a<b'"));
    QCOMPARE(window->textEdit->toPlainText(), cif);
    QCOMPARE(fixture.answers.asked.size(), 1);
    QVERIFY(fixture.answers.asked.first().text.startsWith(QStringLiteral("Unable to locate the  loop")));
    QVERIFY(window->logWindow->logText().contains(QStringLiteral("'a&lt;b'")));
}

void CifeditTableEditorsTest::newBondTableNumbered_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("C") << "C";
    QTest::newRow("EE") << "EE";
}

// Bonds marked for publication in the table editor of a paper that had no
// geometry table: the table shows at once, after the tables the paper had,
// so that the experimental details stay Table 1, as the text says.
void CifeditTableEditorsTest::newBondTableNumbered()
{
    QFETCH(QString, style);
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray cif = sample.readAll();
    const QByteArray flagged = "O1 C1 1.2213(17) . yes\nN1 C6 1.3412(18) . yes\nC1 C2 1.4871(19) . yes\n";
    QVERIFY(cif.contains(flagged));
    // Nothing marked for publication, and no hydrogen bonds.
    cif.replace(flagged, QByteArray(flagged).replace(" yes", " ?"));
    cif.replace(". . yes\n", ". . ?\n");
    cif.replace("_geom_hbond_", "_vexa_geom_hbond_");
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), cif));
    window->buildCPreprint(style, QString());
    // The frames of the table area that show something: "exptl" or "bonds".
    const auto shown = [window]() {
        QStringList tables;
        for (QTextFrame *child : window->tablesFrame->childFrames()) {
            const QString text = frameText(window, child);
            if (text.contains(QLatin1String("Crystal data")))
                tables << QStringLiteral("exptl");
            else if (text.contains(QLatin1String("Selected bond lengths")))
                tables << QStringLiteral("bonds");
        }
        return tables;
    };
    QCOMPARE(shown(), QStringList{"exptl"});
    window->replaceGeomLoop(QStringLiteral("_geom_bond_atom_site_label_1"), QStringLiteral("I"),
                            QStringLiteral("loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n"
                                           "_geom_bond_distance\n_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\n") +
                                QString::fromLatin1(flagged) +
                                QStringLiteral("C1 C6 1.5032(19) . ?\nO1W H1W 0.86(2) . ?\nO1W H2W 0.85(2) . ?"));
    QTRY_COMPARE(shown(), (QStringList{"exptl", "bonds"}));
    const QString text = window->textEdit->toPlainText();
    const int order = text.indexOf(QLatin1String("_kestrow_info_tables.reference_item"));
    QVERIFY(order > 0);
    QVERIFY2(text.indexOf(QLatin1String("publ_exptl"), order) < text.indexOf(QLatin1String("_geom_bond_"), order),
             qPrintable(text.mid(order)));
    // The block has no hydrogen bonds: the order names no table of them.
    QVERIFY2(!text.mid(order).contains(QLatin1String("_geom_hbond_")), qPrintable(text.mid(order)));
    // The next build keeps that order.
    window->buildCPreprint(style, QString());
    QTRY_COMPARE(shown(), (QStringList{"exptl", "bonds"}));
    // So does the printed paper.
    const std::unique_ptr<trovHtmX> preview(window->makePrintPreview());
    const QString printed = preview->htmlTexts.join(QLatin1Char('\n'));
    QVERIFY(printed.contains(QLatin1String("Table 1</b></span><br />Experimental details")));
    QVERIFY(printed.contains(QLatin1String("Table 2</b></span><br />Selected bond lengths")));
}

// "Add to CIF" on a loop the author did not change writes nothing: the
// loop keeps the layout it has in the file, and the CIF is not modified.
// A changed row is written in the editor's layout, the others as they stood.
void CifeditTableEditorsTest::unchangedLoopKeepsItsLayout()
{
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("paper.cif"), sample.readAll()));
    const QString cif = window->textEdit->toPlainText();
    QVERIFY(cif.contains(QLatin1String("_geom_bond_publ_flag\nO1 C1 1.2213(17) . yes\n")));
    window->geomtableWiz(QStringLiteral("_geom_bond_atom_site_label_1"), QStringLiteral("I"));
    QVERIFY(loopEditor(window));
    loopEditor(window)->okClicked();
    QCOMPARE(window->textEdit->toPlainText(), cif);
    QVERIFY(!window->textEdit->document()->isModified());

    // A changed value is written, its row in the editor's layout.
    window->geomtableWiz(QStringLiteral("_geom_bond_atom_site_label_1"), QStringLiteral("I"));
    QTableWidget *grid = loopEditor(window)->grid();
    QCOMPARE(grid->item(1, 4)->text(), QStringLiteral("yes"));
    grid->item(1, 4)->setText(QStringLiteral("no"));
    loopEditor(window)->okClicked();
    QVERIFY(window->textEdit->toPlainText().contains(
        QLatin1String("_geom_bond_publ_flag\n O1 C1 1.2213(17) . no\nN1 C6 1.3412(18) . yes\n")));
}

// Deleting one row of a loop in the editor takes out that row: the loop
// stays where it was and the rows kept keep their layout; an edited row
// takes the editor's. The rest of the CIF stays as it was.
void CifeditTableEditorsTest::deletedRowKeepsTheRest()
{
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray cif = sample.readAll();
    cif.replace("N1 C6 1.3412(18) . yes\n", "N1   C6   1.3412(18) .  yes  # kept as written\n");
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("paper.cif"), cif);
    cifedit *window = fixture.open(path);
    const QString before = window->textEdit->toPlainText();
    window->geomtableWiz(QStringLiteral("_geom_bond_atom_site_label_1"), QStringLiteral("I"));
    QVERIFY(loopEditor(window));
    QTableWidget *grid = loopEditor(window)->grid();
    QCOMPARE(grid->item(3, 0)->text() + grid->item(3, 1)->text(), QStringLiteral("C1C2"));
    grid->removeRow(3);
    QCOMPARE(grid->item(4, 4)->text(), QStringLiteral("?"));
    grid->item(4, 4)->setText(QStringLiteral("no"));
    loopEditor(window)->okClicked();
    QString expected = before;
    expected.remove(QStringLiteral("C1 C2 1.4871(19) . yes\n"));
    expected.replace(QStringLiteral("O1W H1W 0.86(2) . ?\n"), QStringLiteral(" O1W H1W 0.86(2) . no\n"));
    QCOMPARE(window->textEdit->toPlainText(), expected);
}

void CifeditTableEditorsTest::foldedValueSavedReadsBack_data()
{
    foldedFields::addValueRows();
}

// A value that the editors' writer has to fold, typed into a cell of the
// custom-table editor and of the loop editor and saved: the window that
// opens the saved CIF and gemmi, by the line-folding protocol, read the value
// as it was typed.
void CifeditTableEditorsTest::foldedValueSavedReadsBack()
{
    QFETCH(QString, value);
    windowFixture fixture;
    const QString path = fixture.file(QStringLiteral("t.cif"),
                                      "data_s\n" + formattedRecord() +
                                          "_cell_length_a 5\nloop_\n_geom_extra_tableA_col_1\n"
                                          "_geom_extra_tableA_col_2\nx 1\n_geom_extra_table_head_A\n;\nHeading\n;\n"
                                          "loop_\n_atom_site_label\n_atom_site_disorder_assembly\nC1 A\n");
    cifedit *window = fixture.open(path);
    cifCursorOn(window, QStringLiteral("_geom_extra_tableA_col_1"));
    window->loopeditAction_activated();
    auto *custom = qobject_cast<tableForm *>(window->tableFormWindow.data());
    QVERIFY(custom);
    custom->grid()->item(0, 0)->setText(value);
    custom->okClicked();
    cifCursorOn(window, QStringLiteral("_atom_site_disorder_assembly"));
    window->loopeditAction_activated();
    QVERIFY(loopEditor(window));
    loopEditor(window)->grid()->item(1, 1)->setText(value);
    loopEditor(window)->okClicked();
    QVERIFY(loopEditor(window) == nullptr || !loopEditor(window)->isVisible());
    QVERIFY(window->save());

    const QStringList names{"_geom_extra_tableA_col_1", "_atom_site_disorder_assembly"};
    windowFixture again;
    cifedit *reader = again.open(path);
    for (const QString &name : names) {
        const CifDataItem item = reader->getCifData(QStringLiteral("s"), name, QString(), QString(), 1, 1, 0);
        QVERIFY2(item.looped, qPrintable(name));
        QCOMPARE(CifLoop(item, QString()).getValues(name).value(0).trimmed(), value);
    }
    if (!foldedFields::haveGemmi())
        QSKIP("gemmi is not installed (scripts/install-deps.sh installs it)");
    for (const QString &name : names)
        QCOMPARE(foldedFields::gemmiValues(path, name).value(0), value);
}

KESTROW_TEST(CifeditTableEditorsTest)
#include "cifedittableeditorstest.moc"
