#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/dicform.h"
#include "dialogs/inputwizform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QTest>

// The main window's side of the input wizard and of the dictionary
// browsers: a value entered in the wizard reaches the CIF, and a data name
// looked up shows in the browser that defines it.
class CifeditWizardTest : public QObject
{
    Q_OBJECT

private slots:
    void insertedValueReachesTheCif_data();
    void insertedValueReachesTheCif();
    void noWizardForUnknownOrLoopedNames();
    void lookedUpNameShowsInItsBrowser();
};

void CifeditWizardTest::insertedValueReachesTheCif_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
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
    cifedit *window = fixture.open(fixture.file(
        QStringLiteral("wiz.cif"), "data_mine\n_cell_length_a ?\n_exptl_crystal_colour ?\n_cell_length_b 6.0\n"));
    window->requestItemInput(QStringLiteral("mine"), dataName);
    auto *wizard = qobject_cast<inputWizForm *>(window->inputWizWindow.data());
    QVERIFY(wizard);
    QVERIFY(window->inputWizOpen);
    window->requestItemInput(QStringLiteral("mine"), dataName); // one wizard at a time
    QCOMPARE(window->findChildren<inputWizForm *>().size(), 1);
    wizard->inputBox->setEditText(typed);
    wizard->okButton->click();
    QVERIFY2(window->textEdit->toPlainText().contains(line), qPrintable(window->textEdit->toPlainText()));
    QVERIFY(!window->inputWizOpen);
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
    QCOMPARE(window->dicForms.size(), 2);
    window->lookupDatanameA(QStringLiteral(" _pd_proc_ls_prof_R_factor "));
    dicForm *core = window->dicForms.at(0);
    dicForm *powder = window->dicForms.at(1);
    QCOMPARE(powder->cifdicName(), QStringLiteral("cif_pd.dic"));
    QVERIFY(powder->isVisible());
    QVERIFY(!core->isVisible());
    powder->hide();
    window->lookupDatanameA(QStringLiteral("_nothing_anywhere"));
    QVERIFY(core->isVisible()); // nothing found: the first browser
}

KESTROW_TEST(CifeditWizardTest)
#include "cifeditwizardtest.moc"
