/*
 * Checks the list of space groups that the text core reads from the program's folder: that it
 * covers the known types, that chosen rows hold the right code and Hall symbol, and that
 * checkSpaceGroup finds symbols in various spellings. The list is read once for the tests of its
 * contents, while the lookup test reads it into a core of its own.
 */
#include "corefixture.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>

// The space-group list shipped beside the program, as the text core reads it.
class CifCoreSpaceGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTypeIsListed();
    void rows_data();
    void rows();
    void lookUp_data();
    void lookUp();

private:
    // Filled in initTestCase, which Qt Test runs before the other slots, and just read after that.
    QList<CifSpaceGroup> groups;
};

void CifCoreSpaceGroupsTest::initTestCase()
{
    CoreFixture cif(QString{});
    // Set before the read, since getSpaceGroups takes no path. The groups are then copied out,
    // because the fixture ends with this slot.
    cif.core.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    cif.core.getSpaceGroups();
    groups = cif.core.spaceGroups;
}

// The code begins with the type's number; 92 of the 230 types are centrosymmetric.
void CifCoreSpaceGroupsTest::everyTypeIsListed()
{
    // A type can have several rows, such as 14:b1, 14:b2 and 14:c3; the sets count it once.
    QSet<int> types;
    QSet<int> centric;
    for (const CifSpaceGroup &group : qAsConst(groups)) {
        bool ok = false;
        // The number ends at the first colon or blank: 14:b1 monoclinic gives 14 and 19
        // orthorhombic gives 19.
        const int number = group.code.section(QRegExp(QStringLiteral("[: ]")), 0, 0).toInt(&ok);
        QVERIFY2(ok && number >= 1 && number <= 230, qPrintable(group.code));
        QVERIFY2(!group.hmSymbol.isEmpty() && !group.hallSymbol.isEmpty() && !group.hmAltSymbol.isEmpty(),
                 qPrintable(group.code));
        types.insert(number);
        if (group.centric)
            centric.insert(number);
    }
    QCOMPARE(types.size(), 230);
    QCOMPARE(centric.size(), 92);
}

void CifCoreSpaceGroupsTest::rows_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("hall");
    QTest::addColumn<bool>("centric");
    QTest::newRow("triclinic") << "P -1"
                               << "2 triclinic"
                               << "-P 1" << true;
    QTest::newRow("monoclinic short") << "P 21/c"
                                      << "14:b1 monoclinic"
                                      << "-P 2ybc" << true;
    QTest::newRow("monoclinic full") << "P 1 21/n 1"
                                     << "14:b2 monoclinic"
                                     << "-P 2yn" << true;
    QTest::newRow("unique axis c") << "P 1 1 21/b"
                                   << "14:c3 monoclinic"
                                   << "-P 2bc" << true;
    QTest::newRow("acentric") << "P 21 21 21"
                              << "19 orthorhombic"
                              << "P 2ac 2ab" << false;
    QTest::newRow("orthorhombic setting") << "P n a 21"
                                          << "33 orthorhombic"
                                          << "P 2c -2n" << false;
    QTest::newRow("tetragonal") << "I 41/a :2"
                                << "88:2 tetragonal"
                                << "-I 4ad" << true;
    // R -3 has a row for each choice of axes. The plain symbol must lead to the hexagonal one,
    // 148:H, and the rhombohedral one is asked for with :R.
    QTest::newRow("hexagonal axes") << "R -3"
                                    << "148:H trigonal"
                                    << "-R 3" << true;
    QTest::newRow("rhombohedral axes") << "R -3 :R"
                                       << "148:R trigonal"
                                       << "-P 3*" << true;
    QTest::newRow("hexagonal") << "P 63/m m c"
                               << "194 hexagonal"
                               << "-P 6c 2c" << true;
    QTest::newRow("origin choice 1") << "F d -3 m :1"
                                     << "227:1 cubic"
                                     << "F 4d 2 3 -1d" << true;
}

// The first row that states the symbol, in either form.
void CifCoreSpaceGroupsTest::rows()
{
    QFETCH(QString, symbol);
    QFETCH(QString, code);
    QFETCH(QString, hall);
    QFETCH(bool, centric);
    // The search ends at the first match, so the order of the list matters where several rows
    // state a symbol. Running out of rows is a failure, or a missing symbol would pass unnoticed.
    for (const CifSpaceGroup &group : qAsConst(groups)) {
        if (group.hmSymbol != symbol && group.hmAltSymbol != symbol)
            continue;
        QCOMPARE(group.code, code);
        QCOMPARE(group.hallSymbol, hall);
        QCOMPARE(group.centric, centric);
        return;
    }
    QFAIL("no row states the symbol");
}

void CifCoreSpaceGroupsTest::lookUp_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QString>("code"); // empty: not found
    QTest::newRow("stored form") << "P 21/c" << "H-M" << "14:b1 monoclinic";
    QTest::newRow("other form") << "P 1 21/n 1" << "h-m" << "14:b2 monoclinic";
    QTest::newRow("without spaces") << "P212121" << "h-m" << "19 orthorhombic";
    QTest::newRow("run together, centrosymmetric") << "Pbca" << "h-m" << "61 orthorhombic";
    QTest::newRow("blanks around") << "  P -1  " << "h-m" << "2 triclinic";
    QTest::newRow("setting in parentheses") << "P 21/c (no. 14)" << "h-m" << "14:b1 monoclinic";
    // Blanks may be left out of a symbol but not put inside a screw axis: P212121 is found, while
    // 2 1 in place of 21 is not.
    QTest::newRow("blanks where the stored form has none") << "P 2 1 2 1 2 1" << "h-m" << "";
    QTest::newRow("unknown") << "P 1 -1" << "h-m" << "";
    QTest::newRow("empty") << "" << "h-m" << "";
    QTest::newRow("Hall, any case") << "-p 2ybc" << "Hall" << "14:b1 monoclinic";
    // The row above finds this symbol, apart from case, as a Hall symbol; the notation decides
    // which symbols are searched.
    QTest::newRow("Hall symbol as Hermann-Mauguin") << "-P 2ybc" << "h-m" << "";
}

// A symbol is found as often as it is asked for, alike, and each failure is
// logged; a list read again answers as the first did.
void CifCoreSpaceGroupsTest::lookUp()
{
    QFETCH(QString, symbol);
    QFETCH(QString, notation);
    QFETCH(QString, code);
    CoreFixture cif(QString{});
    cif.core.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    for (int pass = 0; pass < 2; ++pass) {
        cif.core.getSpaceGroups();
        for (int call = 0; call < 2; ++call) {
            const int index = cif.core.checkSpaceGroup(symbol, notation);
            // A negative index means not found and becomes the empty code of the data rows; it
            // must be tested first, as at() needs an index within the list.
            QCOMPARE(index < 0 ? QString() : cif.core.spaceGroups.at(index).code, code);
        }
    }
    // Two passes of two calls make 4 failures, so a symbol that has failed before must still be
    // logged each time.
    QCOMPARE(cif.log().count(QStringLiteral("not found in lists")), code.isEmpty() ? 4 : 0);
}

KESTROW_TEST(CifCoreSpaceGroupsTest)
#include "cifcorespacegroupstest.moc"
