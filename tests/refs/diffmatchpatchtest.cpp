#include "refs/diff_match_patch.h"

#include "diffrecords.h"
#include "testrunner.h"

#include <QRandomGenerator>
#include <QTest>

// The difference computation: shortcuts, bisection, line mode, time limit.
class DiffMatchPatchTest : public QObject
{
    Q_OBJECT

private slots:
    void diffMain_data();
    void diffMain();
    void nullInputsThrow_data();
    void nullInputsThrow();
    void halfMatch_data();
    void halfMatch();
    void lineEncoding();
    void lineModeThreshold();
    void passedDeadlineGivesCoarseAnswer();
    void resultRebuildsBothTexts();
};

void DiffMatchPatchTest::diffMain_data()
{
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("diffs");
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
    QTest::newRow("equal texts") << "abc"
                                 << "abc"
                                 << "=abc";
    QTest::newRow("deletion at the end") << "abc"
                                         << "ab"
                                         << "=ab|-c";
    QTest::newRow("text inside the other") << "abc"
                                           << "xabcy"
                                           << "+x|=abc|+y";
    QTest::newRow("one character not contained") << "a"
                                                 << "bc"
                                                 << "-a|+bc";
    QTest::newRow("bisection") << "cat"
                               << "map"
                               << "-c|+m|=a|-t|+p";
    QTest::newRow("one side empty") << ""
                                    << "ab"
                                    << "+ab";
}

void DiffMatchPatchTest::diffMain()
{
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(QString, diffs);
    diff_match_patch engine;
    QCOMPARE(diffrecords::show(engine.diff_main(text1, text2, false)), diffs);
}

void DiffMatchPatchTest::nullInputsThrow_data()
{
    QTest::addColumn<bool>("firstNull");
    QTest::addColumn<bool>("secondNull");
    QTest::newRow("both null") << true << true;
    QTest::newRow("null and empty") << true << false;
    QTest::newRow("empty and null") << false << true;
}

void DiffMatchPatchTest::nullInputsThrow()
{
    QFETCH(bool, firstNull);
    QFETCH(bool, secondNull);
    diff_match_patch engine;
    const QString empty = QStringLiteral("");
    try {
        engine.diff_main(firstNull ? QString() : empty, secondNull ? QString() : empty);
        QFAIL("no exception");
    } catch (const char *message) {
        QCOMPARE(QString::fromLatin1(message), QStringLiteral("Null inputs. (diff_main)"));
    }
}

void DiffMatchPatchTest::halfMatch_data()
{
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QStringList>("split");
    QTest::newRow("common middle") << "abcdefghij"
                                   << "xcdefghz" << QStringList{"ab", "ij", "x", "z", "cdefgh"};
    QTest::newRow("swapped sides") << "xcdefghz"
                                   << "abcdefghij" << QStringList{"x", "z", "ab", "ij", "cdefgh"};
    QTest::newRow("long text of 3") << "abc"
                                    << "ab" << QStringList();
    QTest::newRow("more than twice as long") << "1234567890"
                                             << "1234" << QStringList();
    QTest::newRow("middle too short") << "1234567890"
                                      << "abcdef" << QStringList();
}

void DiffMatchPatchTest::halfMatch()
{
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(QStringList, split);
    diff_match_patch engine;
    QCOMPARE(engine.diff_halfMatch(text1, text2), split);
}

void DiffMatchPatchTest::lineEncoding()
{
    diff_match_patch engine;
    const QList<QVariant> encoded =
        engine.diff_linesToChars(QStringLiteral("alpha\nbeta\nalpha\n"), QStringLiteral("beta\nalpha\nbeta"));
    QCOMPARE(encoded.at(0).toString(), QString() + QChar(1) + QChar(2) + QChar(1));
    // The last line lacks its line feed, so it is a line of its own.
    QCOMPARE(encoded.at(1).toString(), QString() + QChar(2) + QChar(1) + QChar(3));
    const QStringList table = encoded.at(2).toStringList();
    QCOMPARE(table, (QStringList{"", "alpha\n", "beta\n", "beta"}));

    QList<Diff> diffs = diffrecords::parse(QString("=") + QChar(1) + QChar(2) + "|+" + QChar(3));
    engine.diff_charsToLines(diffs, table);
    QCOMPARE(diffrecords::show(diffs), QStringLiteral("=alpha\nbeta\n|+beta"));
}

void DiffMatchPatchTest::lineModeThreshold()
{
    // Lines moved about, through line mode (from 100 code units on) and
    // without it: both answers rebuild both texts.
    QString a;
    QString b;
    for (int i = 0; i < 10; ++i) {
        a += QStringLiteral("line %1 of the list\n").arg(i);
        b += QStringLiteral("line %1 of the list\n").arg((i * 7) % 10);
    }
    a = a.left(100);
    b = b.left(100);
    diff_match_patch engine;
    const QList<Diff> withLines = engine.diff_main(a, b, true);
    QCOMPARE(engine.diff_text1(withLines), a);
    QCOMPARE(engine.diff_text2(withLines), b);
    const QList<Diff> shorter = engine.diff_main(a.left(99), b, true);
    QCOMPARE(engine.diff_text1(shorter), a.left(99));
    QCOMPARE(engine.diff_text2(shorter), b);
}

void DiffMatchPatchTest::passedDeadlineGivesCoarseAnswer()
{
    diff_match_patch engine;
    QCOMPARE(diffrecords::show(engine.diff_main(QStringLiteral("cat"), QStringLiteral("map"), false, 0)),
             QStringLiteral("-cat|+map"));
    engine.Diff_Timeout = 0;
    QCOMPARE(diffrecords::show(engine.diff_main(QStringLiteral("cat"), QStringLiteral("map"))),
             QStringLiteral("-c|+m|=a|-t|+p"));
}

void DiffMatchPatchTest::resultRebuildsBothTexts()
{
    // Generated texts over a small alphabet with line feeds, short and long
    // (line mode), so that every shortcut and the bisection all take part.
    QRandomGenerator random(24105);
    const QString alphabet = QStringLiteral("ab c\nd");
    diff_match_patch engine;
    for (int round = 0; round < 300; ++round) {
        const int length1 = random.bounded(round < 150 ? 20 : 400);
        const int length2 = random.bounded(round < 150 ? 20 : 400);
        QString text1 = QStringLiteral("");
        QString text2 = QStringLiteral("");
        for (int i = 0; i < length1; ++i)
            text1 += alphabet.at(random.bounded(alphabet.length()));
        for (int i = 0; i < length2; ++i)
            text2 += alphabet.at(random.bounded(alphabet.length()));
        const QList<Diff> diffs = engine.diff_main(text1, text2);
        QCOMPARE(engine.diff_text1(diffs) + QStringLiteral(""), text1);
        QCOMPARE(engine.diff_text2(diffs) + QStringLiteral(""), text2);
        // Every run of edits is at most one deletion followed by one insertion.
        for (int i = 1; i < diffs.size(); ++i) {
            QVERIFY(diffs.at(i).operation != diffs.at(i - 1).operation);
            QVERIFY(!(diffs.at(i - 1).operation == INSERT && diffs.at(i).operation == DELETE));
        }
    }
}

KESTROW_TEST(DiffMatchPatchTest)
#include "diffmatchpatchtest.moc"
