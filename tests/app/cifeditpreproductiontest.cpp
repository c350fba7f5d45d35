#include "app/cifedit.h"
#include "common/procthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "services/cifeditsettings.h"

#include "filetext.h"
#include "testrunner.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

// The pre-production checks of a C or E paper, and the conversion by the
// production workflow's script (a stand-in that records its arguments).
class CifeditPreproductionTest : public QObject
{
    Q_OBJECT

private slots:
    void checks_data();
    void checks();
    void conversion_data();
    void conversion();
};

namespace
{


// The shipped sample paper with the given production data, and a melting
// point in its structure's block when given.
QByteArray paper(const QByteArray &number, const QByteArray &category, const QByteArray &received,
                 const QByteArray &melting = QByteArray())
{
    QFile file(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = file.readAll().replace(
        "data_global\n", "data_global\n_journal_techeditor_code " + number + "\n_journal_paper_category " + category +
                             "\n_journal_date_recd_electronic " + received + "\n_journal_date_accepted 2012-06-20\n");
    if (!melting.isEmpty())
        text.replace("_diffrn_ambient_temperature", "_chemical_melting_point " + melting + "\n_diffrn_ambient_temperature");
    return text;
}

} // namespace

void CifeditPreproductionTest::checks_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QString>("problems"); // the warning; empty: converted and saved
    QTest::addColumn<QString>("category"); // the paper category in the pane afterwards
    const QByteArray c("ciftosgmlActionC_activated");
    const QByteArray e("ciftosgmlActionE_activated");
    QTest::newRow("C paper passes") << c << paper("C123456", "co", "2012-05-31") << QString() << "co";
    QTest::newRow("number searched, not matched")
        << c << paper("xC123456y", "Fi", "'2012-05-31 10:00'") << QString() << "Fi";
    QTest::newRow("five digits") << c << paper("C12345", "CO", "2012-05-31")
                                 << "Production number (_journal_techeditor_code = C12345) in error.\n" << "CO";
    QTest::newRow("E paper under C")
        << c << paper("E123456", "Eo", "31/05/2012")
        << "Production number (_journal_techeditor_code = E123456) in error.\n"
           "Paper category (_journal_paper_category = Eo) in error.\n"
           "Received date (_journal_date_recd_electronic =  = 31/05/2012) in error.\n"
        << "Eo";
    QTest::newRow("E category renamed") << e << paper("e123456", "eo", "2012-05-31") << QString() << "Qo";
    QTest::newRow("E category renamed, other faults stay")
        << e << paper("C123456", "Ei", "2012-05-31")
        << "Production number (_journal_techeditor_code = C123456) in error.\n" << "Qi";
    QTest::newRow("E unknown category") << e << paper("E123456", "xx", "2012-05-31")
                                        << "Paper category (_journal_paper_category = xx) in error.\n" << "xx";
    QTest::newRow("melting point below the temperature")
        << c << paper("C123456", "co", "2012-05-31", "95(3)")
        << "Melting point (95(3)) is less than diffraction temperature (120(2)) in block " << "co";
}

// Every problem is listed in one warning and nothing is converted or
// saved; a paper without problems is converted and then saved, also when
// the conversion was cancelled.
void CifeditPreproductionTest::checks()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, cif);
    QFETCH(QString, problems);
    QFETCH(QString, category);
    QVERIFY(!cif.isEmpty());
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), cif));
    answeringPrompter answers;
    QVERIFY(QMetaObject::invokeMethod(window, slot.constData()));
    QStringList texts = answers.texts();
    // The sample has no citation tags: a warning, and the checks go on.
    QCOMPARE(texts.value(0), QStringLiteral("Warning: there are no \\\\bbr tags in the CIF"));
    const QString saved = fileText(window->currentFile);
    QVERIFY(window->textEdit->toPlainText().contains(QLatin1String("_journal_paper_category ") + category));
    if (problems.isEmpty()) {
        QCOMPARE(texts.size(), 1);
        QCOMPARE(answers.fileDialogs,
                 QStringList{"Save sgml|" + fixture.folder.path() + QLatin1String("/ab1234.sgml")});
        QVERIFY(saved.contains(QLatin1String("_journal_paper_category ") + category));
        QVERIFY(!window->textEdit->document()->isModified());
        return;
    }
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.at(1).startsWith(problems), qPrintable(texts.at(1)));
    QVERIFY(answers.fileDialogs.isEmpty());
    QCOMPARE(saved, QString::fromUtf8(cif));
}

void CifeditPreproductionTest::conversion_data()
{
    QTest::addColumn<QByteArray>("marker"); // what the stand-in script is to do
    QTest::addColumn<QString>("chosen");    // the name answered in the save dialog
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("warned");
    QTest::newRow("report logged") << QByteArray() << "paper.sgml" << "converted " << false;
    QTest::newRow("extension added") << QByteArray() << "paper.xml" << "converted " << false;
    QTest::newRow("problem line") << QByteArray("# cif2sgm: red\n") << "paper.sgml"
                                  << "for c<br><font color=red>Missing abstract</font>" << true;
    QTest::newRow("no report") << QByteArray("# cif2sgm: silent\n") << "paper.sgml"
                               << "There seems to be a problem with python" << false;
    QTest::newRow("timed out") << QByteArray("# cif2sgm: slow\n") << "paper.sgml"
                               << "CIF to SGM error: python process timed out" << false;
}

// The script gets its six arguments as a list (blanks in the paths
// included), and what it reports, or fails to, reaches the log.
void CifeditPreproductionTest::conversion()
{
    QFETCH(QByteArray, marker);
    QFETCH(QString, chosen);
    QFETCH(QString, logged);
    QFETCH(bool, warned);
    if (QStandardPaths::findExecutable(QStringLiteral("python")).isEmpty())
        QSKIP("python is not installed (Debian package python-is-python3)");
    windowFixture fixture;
    cifeditSettings::setCif2sgmscript(QStringLiteral(KESTROW_SOURCE_DIR "/tests/app/scripts/cif2sgm.py"));
    QDir(fixture.folder.path()).mkdir(QStringLiteral("a paper"));
    const QString folder = fixture.folder.path() + QLatin1String("/a paper/");
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("ab1234.cif"), paper("C123456", "co", "2012-05-31") + marker));
    // Polls of about a second: a guard's worth for a run that must end, so
    // that a loaded machine never turns it into a time-out, and two against
    // the slow script's minute.
    window->cif2sgmPolls = logged.contains(QLatin1String("timed out"))
                               ? 2
                               : testwaits::guardMs / procThread::defaultPollWait;
    answeringPrompter answers;
    answers.files << folder + chosen;
    window->ciftosgmlActionC_activated();
    QTRY_VERIFY(window->cif2sgmRunner && window->cif2sgmRunner->isFinished());
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(logged), qPrintable(log.right(400)));
    QCOMPARE(answers.texts().contains(QStringLiteral("Sgml may not be compliant - see <font color=red>red</font> "
                                                     "messages in log!")),
             warned);
    QVERIFY(!QApplication::overrideCursor());
    // Saved after the conversion, whatever it did.
    QVERIFY(!window->textEdit->document()->isModified());
    if (logged != QLatin1String("converted "))
        return;
    const QString article = folder + (chosen.endsWith(QLatin1String(".sgml")) ? chosen : chosen + ".sgml");
    QCOMPARE(fileText(article).split(QLatin1Char('\n')),
             QStringList({cifeditSettings::cif2sgmscript(), window->appDir + "py/", window->currentFile + ".tmp",
                          article, "c", "0", ""}));
}

KESTROW_TEST(CifeditPreproductionTest)
#include "cifeditpreproductiontest.moc"
