/*
 * Checks that RefOptFm turns its check boxes into one integer, given out both as the argument of
 * optDone and as the dialog's result. optionCodes() sets the boxes from a data row, presses OK and
 * compares both values with the code. cancelGivesNothing() checks that cancelling sends no signal
 * and leaves the result at 0, a value none of the code rows uses.
 */
#include "dialogs/refoptfm.h"

#include "testrunner.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class RefOptFmTest : public QObject
{
    Q_OBJECT

private slots:
    void optionCodes_data();
    void optionCodes();
    void cancelGivesNothing();
};

void RefOptFmTest::optionCodes_data()
{
    QTest::addColumn<bool>("offerAll");
    QTest::addColumn<bool>("sort");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("code");
    // Sort and online give 1, sort alone 2, online alone 3 and neither 4; the box for all
    // databases adds 10, so 1 becomes 11 and 4 becomes 14.
    QTest::newRow("sort and online") << false << true << true << false << 1;
    QTest::newRow("sort only") << false << true << false << false << 2;
    QTest::newRow("online only") << false << false << true << false << 3;
    QTest::newRow("nothing ticked") << false << false << false << false << 4;
    QTest::newRow("all offered, left as offered") << true << true << true << false << 1;
    QTest::newRow("all three ticked") << true << true << true << true << 11;
    QTest::newRow("all databases without online") << true << false << false << true << 14;
}

void RefOptFmTest::optionCodes()
{
    QFETCH(bool, offerAll);
    QFETCH(bool, sort);
    QFETCH(bool, online);
    QFETCH(bool, all);
    QFETCH(int, code);
    RefOptFm dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestrow - reference checking"));
    QVERIFY(!dialog.sortBox->isChecked() && !dialog.onlineBox->isChecked());
    QVERIFY(dialog.okButton->isDefault());
    // A child counts as visible only while its window is shown, so without this the checks on
    // allDatabasesBox would prove nothing.
    dialog.show();
    QVERIFY(!dialog.allDatabasesBox->isVisible());
    if (offerAll) {
        dialog.checkAllOptions();
        QVERIFY(dialog.sortBox->isChecked() && dialog.onlineBox->isChecked());
        QVERIFY(dialog.allDatabasesBox->isVisible() && !dialog.allDatabasesBox->isChecked());
    }
    // Set in both directions, because checkAllOptions() has ticked the two boxes and a row may
    // want them clear.
    dialog.sortBox->setChecked(sort);
    dialog.onlineBox->setChecked(online);
    if (all)
        dialog.allDatabasesBox->click();
    // The spy records from its creation on, so it must exist before the click.
    QSignalSpy done(&dialog, &RefOptFm::optDone);
    dialog.okButton->click();
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toInt(), code);
    QCOMPARE(dialog.result(), code);
    QVERIFY(dialog.isHidden());
}

void RefOptFmTest::cancelGivesNothing()
{
    RefOptFm dialog(nullptr);
    dialog.show();
    dialog.sortBox->setChecked(true);
    QSignalSpy done(&dialog, &RefOptFm::optDone);
    dialog.cancelButton->click();
    QCOMPARE(done.count(), 0);
    QCOMPARE(dialog.result(), 0);
    QVERIFY(dialog.isHidden());
}

KESTROW_TEST(RefOptFmTest)
#include "refoptfmtest.moc"
