#include "dialogs/abstractform.h"
#include "dialogs/authorform.h"
#include "dialogs/corrauform.h"
#include "dialogs/finalwizform.h"
#include "dialogs/titleform.h"
#include "dialogs/trovwiz.h"

#include "answeringprompter.h"
#include "authorrecords.h"
#include "services/cifeditsettings.h"

#include "testrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace
{

// A wizard on a paper with one author and one structure block, as the main
// window starts it: the correspondence texts the CIF lacks are "NOT FOUND".
struct wizardFixture {
    wizardFixture(const QString &contactName = QString(), const QString &contactAddress = QString())
    {
        QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application)).clear();
        Cifblock block;
        block.structure = true;
        block.chemName = QStringLiteral("X");
        block.chemFormula = QStringLiteral("F");
        block.temperature = QStringLiteral("293");
        block.symmetry = QStringLiteral("S");
        Cifblock other;
        wizard = new trovWiz(nullptr, folder.path() + QLatin1Char('/'),
                             {author("Ann", "Lee", "Lab\nTown", "ann@lab.org")}, {other, block},
                             QStringLiteral("A title"), QStringLiteral("NOT FOUND"), QStringLiteral("NOT FOUND"),
                             QStringLiteral("NOT FOUND"), QStringLiteral("NOT FOUND"), QStringLiteral("NOT FOUND"),
                             QStringLiteral("NOT FOUND"), contactName, contactAddress,
                             QStringLiteral("Related literature"));
        spy = new QSignalSpy(wizard, &trovWiz::writeWizData);
    }
    ~wizardFixture()
    {
        delete spy;
        delete wizard;
    }
    QStringList sent(int index = 0) const
    {
        QStringList texts;
        for (int i = 0; i < 11; ++i)
            texts << spy->at(index).at(i).toString();
        return texts;
    }

    QTemporaryDir folder;
    answeringPrompter answers;
    trovWiz *wizard;
    QSignalSpy *spy;
};

} // namespace

// The paper wizard's pages and the order in which its controller shows
// them; what the author finishes with is sent in one signal.
class TrovWizTest : public QObject
{
    Q_OBJECT

private slots:
    void titleAndFinalPages();
    void correspondencePageFilled();
    void categoryKeepsItsCode();
    void categoryAskedUnlessACode_data();
    void categoryAskedUnlessACode();
    void pagesShareOneTitle();
    void finishOnTheCorrespondencePage();
    void throughEveryPageAndBack();
    void finalPageLeavesOutWhatIsUnchecked();
};

void TrovWizTest::titleAndFinalPages()
{
    titleForm title(nullptr);
    title.setTitle(QStringLiteral("  Spaced title "));
    QSignalSpy titled(&title, &titleForm::titleFinished);
    title.continueButton->click();
    QCOMPARE(titled.first().first().toString(), QStringLiteral("  Spaced title "));

    finalWizForm final(nullptr, QStringLiteral("Related literature"));
    final.show();
    QVERIFY(!final.checkBoxComment->isVisible() && !final.label_2->isVisible());
    QSignalSpy finished(&final, &finalWizForm::finalwizFinished);
    final.okButton->click();
    QCOMPARE(finished.first(), QList<QVariant>({true, true, true, false}));
    QVERIFY(!final.isVisible());
}

// The page shows the CIF's texts, nothing for a missing or unknown one
// ("NOT FOUND", "?"), the default letter for a missing or unknown letter,
// and the fixed lists once however often it is filled.
void TrovWizTest::correspondencePageFilled()
{
    corrAuForm page(nullptr);
    Cifauthor kay = author("", "Kay", "Dept", "");
    kay.name = QStringLiteral("Kay, K.");
    const QList<Cifauthor> authors{author("Ann", "Lee", "Lab", "ann@lab.org"), kay};
    for (int fill = 0; fill < 2; ++fill)
        page.setAuthorsAndEmail(authors, QStringLiteral("?"), QStringLiteral("NOT FOUND"), QStringLiteral("1"),
                                QStringLiteral("Zuna Cryst. E"), QStringLiteral("NOT FOUND"), QStringLiteral("?"));
    QCOMPARE(page.corrauBox->count(), 2);
    QCOMPARE(page.corrauBox->itemText(0), QStringLiteral("Ann Lee"));
    QCOMPARE(page.corrauBox->itemText(1), QStringLiteral("Kay, K.")); // no forenames: the full name
    QCOMPARE(page.emailEdit->text(), QString());
    QCOMPARE(page.phoneEdit->text(), QString());
    QCOMPARE(page.addrEdit->toPlainText(), QStringLiteral("Lab"));
    QCOMPARE(page.journalBox->count(), 4);
    QCOMPARE(page.categoryBox->count(), 10);
    QCOMPARE(page.letterEdit->toPlainText(), QLatin1String(corrAuForm::defaultLetter));
    QCOMPARE(QString::fromLatin1(corrAuForm::defaultLetter).size(), 834);
    QVERIFY(page.letterEdit->toPlainText().contains(QLatin1String("I certify that this contribution is")));
    // Picking an author shows that author's address and e-mail.
    emit page.corrauBox->activated(1);
    QCOMPARE(page.addrEdit->toPlainText(), QStringLiteral("Dept"));
    QCOMPARE(page.emailEdit->text(), QString());
}

void TrovWizTest::categoryKeepsItsCode()
{
    corrAuForm page(nullptr);
    page.setAuthorsAndEmail({}, QString(), QString(), QString(), QString(), QString(), QStringLiteral(" "));
    QCOMPARE(page.letterEdit->toPlainText(), QStringLiteral(" "));
    emit page.categoryBox->activated(4);
    QCOMPARE(page.categoryBox->currentText(), QStringLiteral("EO"));
    page.categoryBox->setEditText(QStringLiteral("  fihjk"));
    QSignalSpy done(&page, &corrAuForm::corrauDone);
    page.continueButton->click();
    QCOMPARE(done.first().at(6).toString(), QStringLiteral("fi"));
}

void TrovWizTest::categoryAskedUnlessACode_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a code") << "EO" << "EO";
    QTest::newRow("a code the list lacks") << "CI" << "CI";
    QTest::newRow("a template's request") << "CHOOSE FI FM FO CI CM CO or AD" << "";
    QTest::newRow("unknown") << "?" << "";
    QTest::newRow("missing") << "NOT FOUND" << "";
}

// The page shows the CIF's category only when it is a code; otherwise it
// asks for one, and a box left empty sends nothing (the CIF keeps its text).
void TrovWizTest::categoryAskedUnlessACode()
{
    QFETCH(QString, cif);
    QFETCH(QString, shown);
    corrAuForm page(nullptr);
    page.setAuthorsAndEmail({}, QString(), QString(), QString(), QString(), cif, QString());
    QCOMPARE(page.categoryBox->currentText(), shown);
    if (shown.isEmpty())
        QCOMPARE(page.categoryBox->lineEdit()->placeholderText(), QStringLiteral("Choose the paper's category"));
    QSignalSpy done(&page, &corrAuForm::corrauDone);
    page.continueButton->click();
    QCOMPARE(done.first().at(6).toString(), shown);
}

// Every page of the wizard names it alike.
void TrovWizTest::pagesShareOneTitle()
{
    wizardFixture fixture;
    trovWiz *wizard = fixture.wizard;
    for (QWidget *page : std::initializer_list<QWidget *>{wizard->titlePage, wizard->authorPage,
                                                          wizard->correspondencePage, wizard->abstractPage,
                                                          wizard->finalPage})
        QCOMPARE(page->windowTitle(), QStringLiteral("Kestrow paper creation wizard"));
}

// Finish on the correspondence page asks first; Yes writes title, authors
// and submission texts with no abstract (the abstract page never ended),
// and saves the author database.
void TrovWizTest::finishOnTheCorrespondencePage()
{
    wizardFixture fixture;
    QVERIFY(fixture.wizard->titlePage->isVisible());
    fixture.wizard->titlePage->continueButton->click();
    QVERIFY(fixture.wizard->authorPage->isVisible());
    fixture.wizard->authorPage->continueButton->click();
    corrAuForm *page = fixture.wizard->correspondencePage;
    QVERIFY(page->isVisible());
    QCOMPARE(page->corrauBox->currentText(), QStringLiteral("Ann Lee"));
    page->journalBox->setEditText(QStringLiteral("Zuna Cryst. E"));
    fixture.answers.answers = {1}; // No: nothing happens
    page->finishButton->click();
    QCOMPARE(fixture.spy->count(), 0);
    QVERIFY(page->isVisible());
    fixture.answers.answers = {0};
    page->finishButton->click();
    QCOMPARE(fixture.spy->count(), 1);
    const QStringList sent = fixture.sent();
    QCOMPARE(sent.at(0), QStringLiteral("A title"));
    QVERIFY(sent.at(1).contains(QLatin1String("'Lee, Ann'")));
    QCOMPARE(sent.at(2), QStringLiteral("Ann Lee"));
    QCOMPARE(sent.at(3), QStringLiteral("Lab\nTown"));
    QCOMPARE(sent.at(4), QString()); // the CIF's e-mail, not the author's
    QCOMPARE(sent.at(7), QStringLiteral("Zuna Cryst. E"));
    QCOMPARE(sent.at(10), QString());
    QCOMPARE(fixture.spy->first().at(11).toBool(), false);
    QVERIFY(QFile::exists(fixture.folder.path() + QLatin1String("/myauthors.txt")));
}

// Back from each page returns to the one before, keeping what was typed;
// the CIF's correspondence author heads the names, and an edited name comes
// back without the back marker.
void TrovWizTest::throughEveryPageAndBack()
{
    wizardFixture fixture(QStringLiteral("Dr Corr"), QStringLiteral("Corr Street"));
    trovWiz *wizard = fixture.wizard;
    wizard->titlePage->titleEdit->setText(QStringLiteral("New title"));
    wizard->titlePage->continueButton->click();
    wizard->authorPage->backButton->click();
    QVERIFY(wizard->titlePage->isVisible());
    QCOMPARE(wizard->titlePage->titleEdit->text(), QStringLiteral("New title"));
    wizard->titlePage->continueButton->click();
    wizard->authorPage->continueButton->click();
    corrAuForm *page = wizard->correspondencePage;
    QCOMPARE(page->corrauBox->itemText(0), QStringLiteral("Dr Corr"));
    QCOMPARE(page->addrEdit->toPlainText(), QStringLiteral("Corr Street"));
    page->corrauBox->setEditText(QStringLiteral("Dr Edited"));
    page->backButton->click();
    QCOMPARE(wizard->name, QStringLiteral("Dr Edited"));
    QVERIFY(wizard->authorPage->isVisible());
    wizard->authorPage->continueButton->click();
    QCOMPARE(page->corrauBox->itemText(0), QStringLiteral("Dr Edited"));
    page->continueButton->click();
    QVERIFY(wizard->abstractPage->isVisible());
    QCOMPARE(wizard->abstractPage->blocks.size(), 1); // the structure blocks only
    wizard->abstractPage->backButton->click();
    QVERIFY(page->isVisible());
    page->continueButton->click();
    wizard->abstractPage->continueButton->click();
    QVERIFY(wizard->finalPage->isVisible());
    wizard->finalPage->backButton->click();
    QVERIFY(wizard->abstractPage->isVisible());
    wizard->abstractPage->continueButton->click();
    wizard->finalPage->okButton->click();
    QCOMPARE(fixture.spy->count(), 1);
    const QStringList sent = fixture.sent();
    QCOMPARE(sent.at(0), QStringLiteral("New title"));
    QCOMPARE(sent.at(2), QStringLiteral("Dr Edited"));
    QCOMPARE(sent.at(10), QStringLiteral("  The  structure of X, F, has S symmetry.  "));
}

// Unchecked sections are sent empty: without authors, all nine author and
// submission texts; the author database is then not saved.
void TrovWizTest::finalPageLeavesOutWhatIsUnchecked()
{
    wizardFixture fixture;
    trovWiz *wizard = fixture.wizard;
    wizard->titlePage->continueButton->click();
    wizard->authorPage->continueButton->click();
    wizard->correspondencePage->continueButton->click();
    wizard->abstractPage->continueButton->click();
    wizard->finalPage->checkBoxAuthors->setChecked(false);
    wizard->finalPage->checkBoxTitle->setChecked(false);
    wizard->finalPage->okButton->click();
    const QStringList sent = fixture.sent();
    for (int i = 0; i < 10; ++i)
        QVERIFY2(sent.at(i).isEmpty(), qPrintable(QString::number(i)));
    QVERIFY(!sent.at(10).isEmpty());
    QVERIFY(!QFile::exists(fixture.folder.path() + QLatin1String("/myauthors.txt")));
}

KESTROW_TEST(TrovWizTest)
#include "trovwiztest.moc"
