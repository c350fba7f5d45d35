#include "app/cifedit.h"
#include "common/procthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"
#include "services/cifeditsettings.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QFile>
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

KESTROW_TEST(CifeditProductionTest)

#include "cifeditproductiontest.moc"
