/*
 * Hands validation reply forms to a main window and checks where they land in the pane's text. The
 * data rows give a starting text, the forms to hand over one after another and the text expected;
 * undated evens out the date before the two are compared. Text without a data_ line has to stay as
 * it is, with the refusal and the form's own text in the log.
 */
#include "app/cifedit.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/logform.h"

#include "testrunner.h"
#include "windowfixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

const QString form = QStringLiteral("# start Validation Reply Form\n_vrf_PLAT_001\n;\nRESPONSE: fine.\n;\n"
                                    "# end Validation Reply Form");

// The dated line that follows every inserted form, with its date made fixed.
QString undated(QString text)
{
    // The character class stops at the first closing parenthesis or line end, so two dated lines
    // in one text are replaced separately.
    text.replace(QRegularExpression(QStringLiteral("#Added by Kestrow \\([^)\\n]*\\)")),
                 QStringLiteral("#Added by Kestrow (date)"));
    return text;
}

} // namespace

// The validation reply form that the validation service's client hands to
// the main window, placed into the CIF.
class CifeditAuditrixTest : public QObject
{
    Q_OBJECT

private slots:
    void replyFormPlacement_data();
    void replyFormPlacement();
    void formWithoutBlockIsReported();
};

void CifeditAuditrixTest::replyFormPlacement_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QString>("result");
    const QString added = QStringLiteral("\n\n#Added by Kestrow (date)\n\n");
    QTest::newRow("after the first data_ line")
        << QByteArray("data_one\n_a 1\ndata_two\n_b 2\n") << QStringList{form}
        << "data_one\n\n" + form + added + "_a 1\ndata_two\n_b 2";
    // Each insertion adds a blank line, the form and the dated line below data_one. Both copies
    // are alike, so this row does not tell which call wrote the upper one.
    QTest::newRow("twice, two dated copies")
        << QByteArray("data_one\n_a 1\n") << QStringList{form, form}
        << "data_one\n\n" + form + added + "\n" + form + added + "_a 1";
    QTest::newRow("data_ line ends the text, the form still goes after it")
        << QByteArray("data_one") << QStringList{form} << "data_one\n\n" + form + added;
    // The form starts with its own comment line; a single character in front of that, here a line
    // break, is enough for the text to stay unchanged.
    QTest::newRow("preceded by a blank line") << QByteArray("data_one\n_a 1\n") << QStringList{"\n" + form}
                                              << "data_one\n_a 1";
    QTest::newRow("preceded by a space") << QByteArray("data_one\n_a 1\n") << QStringList{" " + form}
                                         << "data_one\n_a 1";
    QTest::newRow("empty") << QByteArray("data_one\n_a 1\n") << QStringList{QString()} << "data_one\n_a 1";
}

void CifeditAuditrixTest::replyFormPlacement()
{
    QFETCH(QByteArray, cif);
    QFETCH(QStringList, forms);
    QFETCH(QString, result);
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("v.cif"), "data_v\n"));
    // The pane's text as it stands, without what opening adds.
    window->textEdit->setPlainText(QString::fromLatin1(cif));
    for (const QString &reply : forms)
        window->onlineAuditrixVrf(reply);
    // Trimming both sides leaves blank lines at the ends out of the comparison; those between the
    // form and the CIF still count.
    QCOMPARE(undated(window->textEdit->toPlainText()).trimmed(), result.trimmed());
}

void CifeditAuditrixTest::formWithoutBlockIsReported()
{
    windowFixture fixture;
    cifedit *window = fixture.open(fixture.file(QStringLiteral("v.cif"), "data_v\n"));
    window->textEdit->setPlainText(QStringLiteral("# no block yet\n_a 1\n"));
    window->onlineAuditrixVrf(form);
    QCOMPARE(window->textEdit->toPlainText().trimmed(), QStringLiteral("# no block yet\n_a 1"));
    const QString log = window->logWindow->logText();
    QVERIFY2(log.contains(QLatin1String("The validation reply form could not be added")), qPrintable(log));
    QVERIFY(log.contains(QLatin1String("_vrf_PLAT_001")));
}

KESTROW_TEST(CifeditAuditrixTest)
#include "cifeditauditrixtest.moc"
