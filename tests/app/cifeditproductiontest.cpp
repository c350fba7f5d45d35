#include "app/cifedit.h"
#include "common/procthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "services/cifeditsettings.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// The in-house production actions: scaled transmission factors from the
// absorption-scaling program (a stand-in script) and the TeX test run.
class CifeditProductionTest : public QObject
{
    Q_OBJECT

private slots:
    void scaledFactors_data();
    void scaledFactors();
    void coEditorCode_data();
    void coEditorCode();
    void texTestRun();
    void acceptedArticle();
    void acceptedArticleBatch_data();
    void acceptedArticleBatch();
    void supplementaryPostScript_data();
    void supplementaryPostScript();
};

namespace
{

const QByteArray twoBlocks = "data_b1\n_exptl_absorpt_correction_T_min 0.61\n_exptl_absorpt_correction_T_max 0.75\n"
                             "data_b2\n_exptl_absorpt_correction_T_min 0.5\n_exptl_absorpt_correction_T_max 0.9\n";

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void CifeditProductionTest::scaledFactors_data()
{
    QTest::addColumn<QByteArray>("absorp");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("expected"); // in the saved CIF, in order; empty: not saved
    const QStringList b1{"_exptl_absorpt_correction_T_min", "_vexa_exptl_absorpt_correction_T_min", "0.80",
                         "_exptl_absorpt_correction_T_max", "_vexa_exptl_absorpt_correction_T_max", "0.95", "data_b2"};
    QTest::newRow("one block") << QByteArray("# absorp: Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80") << 0 << 1
                               << b1;
    QTest::newRow("two blocks, one question")
        << QByteArray("# absorp: Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80|Datablock: b2; Tmax scaled 0.9; "
                      "Tmin scaled 0.4")
        << 0 << 1 << (b1 + QStringList{"_exptl_absorpt_correction_T_min", "0.5", "_vexa_exptl_absorpt_correction_T_min", "0.4"});
    QTest::newRow("answer no") << QByteArray("# absorp: Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80") << 1 << 1
                               << QStringList();
    QTest::newRow("comment and bad values") << QByteArray("# absorp: #Datablock: b1; Tmax scaled 0.95; Tmin scaled 0.80|"
                                                          "Datablock: b1; Tmax scaled 10.5; Tmin scaled .8")
                                            << 0 << 0 << QStringList();
}

void CifeditProductionTest::scaledFactors()
{
    QFETCH(QByteArray, absorp);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(QStringList, expected);
    windowFixture fixture;
    cifeditSettings::setRurudiprogram(QStringLiteral(KESTROW_SOURCE_DIR "/tests/app/scripts/rurudi"));
    const QByteArray original = absorp + "\n" + twoBlocks;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), original));
    answeringPrompter answers;
    answers.answers << answer;
    // The switch is off: nothing runs.
    window->generateKdi(0);
    QVERIFY(!window->rurudiRunner);
    window->inHouseMode = true;
    window->generateKdi(0);
    QVERIFY(window->rurudiRunner);
    QTRY_VERIFY_WITH_TIMEOUT(window->logWindow->logText().contains(QLatin1String("Running rurudi")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(window->rurudiRunner->isFinished(), 20000);
    QTest::qWait(200);
    QCOMPARE(answers.asked.size(), questions);
    const QString saved = fileText(window->currentFile);
    if (expected.isEmpty()) {
        QCOMPARE(saved, QString::fromUtf8(original));
        return;
    }
    int at = 0;
    for (const QString &piece : expected) {
        const int found = saved.indexOf(piece, at);
        QVERIFY2(found >= 0, qPrintable(piece + QLatin1String(" after ") + QString::number(at) + "\n" + saved));
        at = found + piece.size();
    }
    // The core item keeps its value; the scaled one follows it.
    QVERIFY2(saved.contains(QLatin1String("\t0.61\n_vexa_exptl_absorpt_correction_T_min\n\t0.80")), qPrintable(saved));
    QVERIFY(window->logWindow->logText().contains(QLatin1String("as _vexa_exptl_absorpt_correction_T_min and "
                                                                "_vexa_exptl_absorpt_correction_T_max for datablock b1")));
}

void CifeditProductionTest::coEditorCode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("runs");
    QTest::newRow("ab1234") << "ab1234.cif" << true;
    QTest::newRow("AB1234") << "AB1234.cif" << true;
    QTest::newRow("xab1234") << "xab1234.cif" << true;
    QTest::newRow("paper") << "paper.cif" << false;
    QTest::newRow("ab12345") << "ab12345.cif" << false;
}

void CifeditProductionTest::coEditorCode()
{
    QFETCH(QString, name);
    QFETCH(bool, runs);
    windowFixture fixture;
    cifeditSettings::setRurudiprogram(QStringLiteral("/no/such/rurudi"));
    cifedit *window = fixture.open(fixture.file(name, twoBlocks));
    window->inHouseMode = true;
    window->rurudiAction_activated();
    const QString log = window->logWindow->logText();
    QCOMPARE(log.contains(QLatin1String("Not running rurudi (could not obtain Coeditor code from file name)")), !runs);
    QCOMPARE(log.contains(QLatin1String("rurudi failed to start")), runs);
}

void CifeditProductionTest::texTestRun()
{
    windowFixture fixture;
    const QString runner = fixture.file(QStringLiteral("trovtex"), "#!/bin/sh\necho \"ran in $1\"\n");
    QFile::setPermissions(runner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    cifeditSettings::setTrovtexprogram(runner);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("t.cif"), "data_t\n_a x^2\n"));
    const QTextCursor cursor = window->textEdit->document()->find(QStringLiteral("x^2"));
    QVERIFY(cursor.hasSelection());
    window->textEdit->setTextCursor(cursor);
    const QString texFile = window->appDir + QStringLiteral("py/tmptex.tex");
    QFile::remove(texFile);
    window->runTex();
    QCOMPARE(fileText(texFile), QStringLiteral("\\hsize=21pc\nx^2\n\\end"));
    QFile::remove(texFile);
    const QString log = window->logWindow->logText();
    QVERIFY(log.contains(QLatin1String("Running tex")));
    QVERIFY2(log.contains(QLatin1String("trovtex output: ran in ")) || log.contains(QLatin1String("trovtex running...")),
             qPrintable(log));
}

namespace
{

const QByteArray acceptedPaper = "data_global\n_journal_techeditor_code E123456\n_journal_date_accepted 2016-11-25\n"
                                 "_publ_contact_author_name 'Author, Anna'\n"
                                 "loop_\n_publ_author_name\n_publ_author_address\n 'Author, Anna' 'Town'\n"
                                 " 'Writer, Ben' 'Town'\n"
                                 "data_b1\n_cell_length_a 5.0\n";

} // namespace

void CifeditProductionTest::acceptedArticle()
{
    windowFixture fixture;
    cifeditSettings::setDoiresolver(QStringLiteral("http://doi.example.org/"));
    cifedit *window =
        fixture.open(fixture.file(QStringLiteral("ab1234.cif"), acceptedPaper + "_journal_paper_doi 10.1/xyz\n"));
    window->makeAcceptedDoc();
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("Accepted PDF created: ")), qPrintable(log));
    const QString base = fixture.folder.path() + QStringLiteral("/ab1234");
    QVERIFY(QFileInfo::exists(base + QStringLiteral("a.pdf")));
    QVERIFY(QFileInfo::exists(base + QStringLiteral("_papsup.ps")));
    QFile pdf(base + QStringLiteral("a.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(4) == "%PDF");
    int at = 0;
    for (const char *line : {"Creating accepted PDF", "Creating PostScript file...", "Created PostScript file ",
                             "Converting to ", "Running ", "Output: ", "Accepted PDF created: ", "Finished"}) {
        at = log.indexOf(QLatin1String(line), at);
        QVERIFY2(at >= 0, line);
    }

    // A production number of no journal: a warning, nothing written.
    answeringPrompter answers;
    cifedit *other = fixture.open(fixture.file(QStringLiteral("cd5678.cif"), "data_x\n_journal_techeditor_code ?\n"));
    other->makeAcceptedDoc();
    QCOMPARE(answers.texts(), QStringList{"Unable to determine journal from techeditor_code"});
    QVERIFY(!QFileInfo::exists(fixture.folder.path() + QStringLiteral("/cd5678_papsup.ps")));
}

void CifeditProductionTest::acceptedArticleBatch_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<bool>("docx");
    QTest::addColumn<bool>("postScript");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("accepted") << QByteArray("a:b:2016-03-05:E12:x:y:10.1/doi-text") << false << true << true;
    QTest::newRow("manuscript beside it") << QByteArray("a:b:2016-03-05:E12:x:y:10.1/doi-text") << true << true << false;
    QTest::newRow("no journal") << QByteArray("a:b:2016-03-05") << false << false << false;
}

void CifeditProductionTest::acceptedArticleBatch()
{
    QFETCH(QByteArray, info);
    QFETCH(bool, docx);
    QFETCH(bool, postScript);
    QFETCH(bool, pdf);
    windowFixture fixture;
    const QString cif = fixture.file(QStringLiteral("ab1234.cif"), acceptedPaper);
    fixture.file(QStringLiteral(".production_info"), info);
    if (docx)
        fixture.file(QStringLiteral("ab1234.docx"), "x");
    const QString base = fixture.folder.path() + QStringLiteral("/ab1234");
    fixture.file(QStringLiteral("ab1234a.pdf"), "an old one");
    cifedit *window = fixture.open(cif);
    const QString page = QStringLiteral("<html><body><div class=\"trovtitle\"><h3>Title</h3><!-- endtrovtitlediv --></div>"
                                        "<div class=\"abstract\"><p>Text.</p><!-- endabstractdiv --></div></body></html>");
    window->acceptedPdfBatch(cif, page);
    QCOMPARE(QFileInfo::exists(base + QStringLiteral("_papsup.ps")), postScript);
    QFile result(base + QStringLiteral("a.pdf"));
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.read(4) == "%PDF", pdf);
}

void CifeditProductionTest::supplementaryPostScript_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("proof");
    QTest::addColumn<bool>("made");
    QTest::newRow("trov, b") << QByteArray("B123") << false << true;
    QTest::newRow("proof, x") << QByteArray("X0123") << true << true;
    QTest::newRow("proof refuses b") << QByteArray("B123") << true << false;
    QTest::newRow("no production number") << QByteArray("?") << false << false;
}

void CifeditProductionTest::supplementaryPostScript()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, proof);
    QFETCH(bool, made);
    windowFixture fixture;
    QByteArray cif = acceptedPaper;
    cif.replace("E123456", code);
    cifedit *window = fixture.open(fixture.file(QStringLiteral("ab1234.cif"), cif));
    const QString extended = fixture.file(QStringLiteral("ab1234extended.ps"), "older");
    answeringPrompter answers;
    proof ? window->makeZunaSupProof() : window->makeZunaSupTrov();
    QFile file(extended);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(4) == "%!PS", made);
    QVERIFY(!QFileInfo::exists(fixture.folder.path() + QStringLiteral("/ab1234_sup.ps")));
    if (!made) {
        QCOMPARE(answers.texts(), QStringList{"Unable to determine journal from techeditor_code"});
        return;
    }
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("Supplementary file created: ") + extended), qPrintable(log));
    QVERIFY(log.endsWith(QLatin1String("<p><b>Finished</b></p>")) || log.contains(QLatin1String("Finished")));
}

KESTROW_TEST(CifeditProductionTest)

#include "cifeditproductiontest.moc"
