/*
 * Builds the about box without a parent and checks its title, its read-only text with the program
 * and Qt versions, and that its button closes it as accepted.
 */
#include "dialogs/aboutform.h"

#include "testrunner.h"

#include <QPushButton>
#include <QTest>
#include <QTextEdit>

class AboutFormTest : public QObject
{
    Q_OBJECT

private slots:
    void showsVersionsAndCloses();
};

void AboutFormTest::showsVersionsAndCloses()
{
    aboutForm box(nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("About Kestrow"));
    const QString text = box.textBox()->toPlainText();
    QVERIFY(text.contains(QLatin1String("Kestrow (version 1.9.21_c)")));
    QVERIFY(text.contains(QLatin1String("version ") + QLatin1String(qVersion())));
    QVERIFY(!text.contains(QLatin1String("http")));
    QVERIFY(box.textBox()->isReadOnly());
    box.show();
    box.findChild<QPushButton *>()->click();
    QVERIFY(box.isHidden());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

// The moc include is needed because the Q_OBJECT class is declared in a source file.
KESTROW_TEST(AboutFormTest)
#include "aboutformtest.moc"
