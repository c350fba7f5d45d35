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

private:
    QList<CifSpaceGroup> groups;
};

void CifCoreSpaceGroupsTest::initTestCase()
{
    CoreFixture cif(QString{});
    cif.core.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    cif.core.getSpaceGroups();
    groups = cif.core.spaceGroups;
}

// The code begins with the type's number; 92 of the 230 types are centrosymmetric.
void CifCoreSpaceGroupsTest::everyTypeIsListed()
{
    QSet<int> types;
    QSet<int> centric;
    for (const CifSpaceGroup &group : qAsConst(groups)) {
        bool ok = false;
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

KESTROW_TEST(CifCoreSpaceGroupsTest)
#include "cifcorespacegroupstest.moc"
