/*
 * Runs the table chooser once for each row of a data table, picking a kind and a block and then
 * pressing OK. Exactly one outcome is expected each time: the signal for a geometry table, the
 * signal for a custom table, or a warning. The warning text is collected by answeringPrompter,
 * which answers in place of a user.
 */
#include "dialogs/tableselectform.h"

#include "answeringprompter.h"
#include "common/cifblock.h"
#include "testrunner.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// The table chooser: a kind and a block lead to the editor's signal, or to
// a warning that leaves the chooser open.
class TableSelectFormTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TableSelectFormTest::choice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("geometryName");
    QTest::addColumn<bool>("custom");
    // Block -1: the block the chooser starts on, the only structure.
    QTest::newRow("at once: hydrogen bonds of the only structure") << 4 << -1 << "" << "_geom_hbond_atom_site_label_d"
                                                                   << false;
    // List entry 0 stands for no block; the structure is entry 1 and the paper entry 2, which is
    // why the list counts 3 for two blocks.
    QTest::newRow("hydrogen bonds, no block") << 4 << 0 << "<p>Please select a data block</p>" << "" << false;
    QTest::newRow("custom table of a block without atom sites") << 5 << 2 << "" << "" << true;
    QTest::newRow("bonds of a block without atom sites") << 0 << 2 << "<p>paper contains no atom site data</p>" << ""
                                                         << false;
    QTest::newRow("torsion angles of a structure") << 3 << 1 << "" << "_geom_torsion_atom_site_label_1" << false;
    QTest::newRow("hydrogen bonds of a structure") << 4 << 1 << "" << "_geom_hbond_atom_site_label_d" << false;
}

void TableSelectFormTest::choice()
{
    QFETCH(int, kind);
    QFETCH(int, block);
    QFETCH(QString, warning);
    QFETCH(QString, geometryName);
    QFETCH(bool, custom);
    answeringPrompter answers;
    Cifblock structure;
    structure.name = QStringLiteral("structure");
    structure.structure = true;
    Cifblock paper;
    paper.name = QStringLiteral("paper");
    // The chooser receives this list by pointer, so it is declared first and outlives the chooser.
    QList<Cifblock> blocks{structure, paper};
    tableSelectForm chooser(&blocks, nullptr);
    QCOMPARE(chooser.blockList()->count(), 3);
    QVERIFY(chooser.kindButton(4)->isChecked());
    chooser.kindButton(kind)->setChecked(true);
    // Checked before any block is set: the chooser has already selected the only structure, and
    // changing the kind leaves that selection alone.
    QCOMPARE(chooser.blockList()->currentText(), QStringLiteral("structure"));
    if (block >= 0)
        chooser.blockList()->setCurrentIndex(block);
    QSignalSpy geometry(&chooser, &tableSelectForm::launchTableWizard);
    QSignalSpy extra(&chooser, &tableSelectForm::launchExtraTableWizard);
    // Shown first so that the visibility at the end tells whether OK closed the chooser.
    chooser.show();
    chooser.okClicked();
    QCOMPARE(answers.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    if (!warning.isEmpty())
        QCOMPARE(answers.asked.first().title, QStringLiteral("Kestrow"));
    QCOMPARE(geometry.count(), geometryName.isEmpty() ? 0 : 1);
    // The geometry signal carries the first data name of the loop to edit and the name of the
    // block.
    if (!geometryName.isEmpty())
        QCOMPARE(geometry.first(), QList<QVariant>({geometryName, QStringLiteral("structure")}));
    QCOMPARE(extra.count(), custom ? 1 : 0);
    if (custom)
        QCOMPARE(extra.first().first().toString(), QStringLiteral("paper"));
    QCOMPARE(chooser.isVisible(), !warning.isEmpty());
}

#include "tableselectformtest.moc"

KESTROW_TEST(TableSelectFormTest)
