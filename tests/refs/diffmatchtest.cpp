#include "refs/diff_match_patch.h"

#include "testrunner.h"

#include <QTest>

// The fuzzy match of a pattern near an expected location.
class DiffMatchTest : public QObject
{
    Q_OBJECT

private slots:
    void matchMain_data();
    void matchMain();
    void tooLongPattern();
    void nullInputsThrow();
    void alphabet();
};

void DiffMatchTest::matchMain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("loc");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("found");
    QTest::newRow("exact at loc") << "abcdef"
                                  << "de" << 3 << 1000 << 3;
    QTest::newRow("empty pattern") << "abcdef"
                                   << "" << 3 << 1000 << 3;
    QTest::newRow("empty text") << ""
                                << "abc" << 5 << 1000 << -1;
    QTest::newRow("text equals pattern") << "abc"
                                         << "abc" << 2 << 1000 << 0;
    QTest::newRow("exact occurrence near loc") << "xxabcxx"
                                               << "abc" << 0 << 1000 << 2;
    QTest::newRow("one substitution") << "onetwothree"
                                      << "twx" << 9 << 1000 << 3;
    QTest::newRow("too far away") << QString(600, 'a') + "xyz"
                                  << "xyz" << 0 << 1000 << -1;
    QTest::newRow("far but within the threshold") << QString(400, 'a') + "xyz"
                                                  << "xyz" << 0 << 1000 << 400;
    QTest::newRow("loc below 0") << "abcdef"
                                 << "ab" << -5 << 1000 << 0;
    QTest::newRow("loc beyond the text") << "abcdef"
                                         << "ef" << 99 << 1000 << 4;
    QTest::newRow("no distance allowed, away from loc") << "abcdef"
                                                        << "cdx" << 0 << 0 << -1;
    QTest::newRow("no distance allowed, at loc") << "abcdef"
                                                 << "cdx" << 2 << 0 << 2;
}

void DiffMatchTest::matchMain()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, loc);
    QFETCH(int, distance);
    QFETCH(int, found);
    diff_match_patch engine;
    engine.Match_Distance = distance;
    QCOMPARE(engine.match_main(text, pattern, loc), found);
}

void DiffMatchTest::tooLongPattern()
{
    diff_match_patch engine;
    const QString pattern = QString(33, QLatin1Char('p'));
    const QString text = QStringLiteral("abc") + pattern + QStringLiteral("xyz");
    QCOMPARE(engine.match_main(text, pattern, 3), 3);
    try {
        engine.match_main(text, pattern, 10);
        QFAIL("no exception");
    } catch (const char *message) {
        QCOMPARE(QString::fromLatin1(message), QStringLiteral("Pattern too long for this application."));
    }
}

void DiffMatchTest::nullInputsThrow()
{
    diff_match_patch engine;
    try {
        engine.match_main(QString(), QStringLiteral("a"), 0);
        QFAIL("no exception");
    } catch (const char *message) {
        QCOMPARE(QString::fromLatin1(message), QStringLiteral("Null inputs. (match_main)"));
    }
}

void DiffMatchTest::alphabet()
{
    diff_match_patch engine;
    const QMap<QChar, int> masks = engine.match_alphabet(QStringLiteral("abca"));
    QCOMPARE(masks.value('a'), 0b1001);
    QCOMPARE(masks.value('b'), 0b0100);
    QCOMPARE(masks.value('c'), 0b0010);
    QCOMPARE(masks.size(), 3);
}

KESTROW_TEST(DiffMatchTest)
#include "diffmatchtest.moc"
