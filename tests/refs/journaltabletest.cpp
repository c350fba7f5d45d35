/*
 * Runs the journal table from the source tree through the class at the end of the reference chain,
 * and checks the reference record by itself. For a full title, the name made by abbrevJournalName
 * is handed on to checkAbbrev, whose code tells a known journal from one shortened by rule. The
 * stub service answers 404, so the table must serve without a download.
 */
#include "refs/cifreference.h"
#include "refs/refsettings.h"
#include "refs/trovrefs.h"

#include "httpstub.h"
#include "testrunner.h"

#include <QTest>

// The journal table as shipped, through the whole chain of reference
// classes, and the reference record.
class JournalTableTest : public QObject
{
    Q_OBJECT

private slots:
    void shippedTable_data();
    void shippedTable();
    void recordDefaultsAndCopies();
};

void JournalTableTest::shippedTable_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<int>("code");
    QTest::newRow("chemistry") << "Journal of the American Chemical Society"
                               << "J. Am. Chem. Soc." << 2;
    QTest::newRow("physics") << "Physical Review Letters"
                             << "Phys. Rev. Lett." << 2;
    QTest::newRow("crystallography") << "Journal of Crystal Growth"
                                     << "J. Cryst. Growth" << 2;
    QTest::newRow("German title") << "Zeitschrift fur Kristallographie"
                                  << "Z. Kristallogr." << 2;
    QTest::newRow("materials") << "Journal of Materials Chemistry"
                               << "J. Mater. Chem." << 2;
    // Shortened word by word; the 0 stands for whatever code other than 2 checkAbbrev reports.
    QTest::newRow("unknown journal by rule") << "Journal of Applied Glass Science"
                                             << "J. Appl. Glass Sci." << 0;
}

void JournalTableTest::shippedTable()
{
    QFETCH(QString, title);
    QFETCH(QString, abbreviation);
    QFETCH(int, code);
    httpStub service(404, QByteArray());
    refSettings::setServicehost(service.host());
    trovRefs checker(QStringLiteral(KESTROW_SOURCE_DIR "/resources/data"), nullptr);
    checker.checkForTableUpdate();
    QVERIFY(checker.abbreviations.size() > 100);
    // toInt gives 0 for an empty or non-numeric text, so a table without a proper version number
    // fails here.
    QVERIFY(checker.abbrefsVersion.toInt() >= 1);
    const QString made = checker.abbrevJournalName(title);
    QCOMPARE(made, abbreviation);
    int found = -1;
    QString link;
    // Looks up the abbreviation just made, not the title. Only code 2 is told apart below: an
    // untouched -1 counts as 0, just like the other codes.
    checker.checkAbbrev(made, &found, &link);
    QCOMPARE(found == 2 ? 2 : 0, code);
    // Every rule of the word list is a valid pattern.
    for (const QStringList &rules : checker.wordPatterns) {
        // QRegExp reports a bad pattern only through isValid and otherwise just fails to match, so
        // the offending rule is printed here.
        for (const QString &rule : rules)
            QVERIFY2(QRegExp(rule).isValid(), qPrintable(rule));
    }
    QTRY_COMPARE(service.paths.size(), 1);
}

void JournalTableTest::recordDefaultsAndCopies()
{
    // Plain bool members hold indeterminate values unless the record initialises them, so a flag
    // added to it needs a default and a place in this list.
    const CifReference fresh;
    for (bool flag : {fresh.firstAuthorUnique, fresh.shortCitationOk, fresh.authorsIdentified, fresh.cited,
                      fresh.isJournal, fresh.isProgram, fresh.hasEditors, fresh.journalKnown})
        QVERIFY(!flag);
    QVERIFY(fresh.text.isEmpty() && fresh.citeForms.isEmpty());

    CifReference parsed;
    parsed.year = QStringLiteral("2005");
    parsed.surnames = QStringList{QStringLiteral("Smith")};
    parsed.isJournal = true;
    parsed.journalKnown = true;
    const CifReference copy = parsed;
    QCOMPARE(copy.year, parsed.year);
    QCOMPARE(copy.surnames, parsed.surnames);
    QVERIFY(copy.isJournal && copy.journalKnown);
}

KESTROW_TEST(JournalTableTest)
#include "journaltabletest.moc"
