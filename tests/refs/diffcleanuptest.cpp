#include "refs/diff_match_patch.h"

#include "diffrecords.h"
#include "testrunner.h"

#include <QTest>

// The clean-ups: merge, semantic (with lossless shifts and overlaps),
// efficiency, and the boundary score.
class DiffCleanupTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanUp_data();
    void cleanUp();
    void mergeRejectsACorruptList();
    void score_data();
    void score();
    void overlap_data();
    void overlap();
};

void DiffCleanupTest::cleanUp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    for (const char *kind : {"merge", "semantic", "lossless", "efficiency"})
        QTest::addRow("%s: empty list", kind) << kind << ""
                                              << "";

    QTest::newRow("merge: runs of edits joined") << "merge"
                                                 << "-a|+b|-c|+d"
                                                 << "-ac|+bd";
    QTest::newRow("merge: common prefix and suffix out") << "merge"
                                                         << "-a|+abc|-dc"
                                                         << "=a|-d|+b|=c";
    QTest::newRow("merge: edit slides left") << "merge"
                                             << "=a|+ba|=c"
                                             << "+ab|=ac";
    QTest::newRow("merge: edit slides right") << "merge"
                                              << "=c|+ab|=a"
                                              << "=ca|+ba";
    QTest::newRow("merge: equalities joined") << "merge"
                                              << "=a|=b"
                                              << "=ab";
    QTest::newRow("merge: run that cancels out") << "merge"
                                                 << "=x|-a|+a|=y"
                                                 << "=xa|=y";
    QTest::newRow("merge: deletion and insertion alike") << "merge"
                                                         << "-a|+a"
                                                         << "=a";

    QTest::newRow("semantic: small equality dissolved") << "semantic"
                                                        << "-a|=b|-c"
                                                        << "-abc|+b";
    QTest::newRow("semantic: equality longer than the edits after") << "semantic"
                                                                    << "-ab|+cd|=xy|-e"
                                                                    << "-ab|+cd|=xy|-e";
    QTest::newRow("semantic: dissolving brings an earlier one back") << "semantic"
                                                                     << "-ab|=cd|-e|=f|+g"
                                                                     << "-abcdef|+cdfg";
    QTest::newRow("semantic: overlap becomes an equality") << "semantic"
                                                           << "-abcxxx|+xxxdef"
                                                           << "-abc|=xxx|+def";
    QTest::newRow("semantic: no overlap when not adjacent") << "semantic"
                                                            << "-b|=cc|+b"
                                                            << "-b|=cc|+b";

    QTest::newRow("lossless: edit moves to word edges") << "lossless"
                                                        << "=The c|+ow and the c|=at."
                                                        << "=The |+cow and the |=cat.";
    QTest::newRow("lossless: edit moves to a blank line") << "lossless"
                                                          << "=AAA\r\n\r\nBBB|+ DDD\r\n\r\nBBB|= EEE"
                                                          << "=AAA\r\n\r\n|+BBB DDD\r\n\r\n|=BBB EEE";
    QTest::newRow("lossless: equality used up") << "lossless"
                                                << "=a|+a|=ax"
                                                << "+a|=aax";

    QTest::newRow("efficiency: four edits around a short equality") << "efficiency"
                                                                    << "-ab|+12|=xyz|-cd|+34"
                                                                    << "-abxyzcd|+12xyz34";
    QTest::newRow("efficiency: equality as long as the edit cost") << "efficiency"
                                                                   << "-ab|+12|=wxyz|-cd|+34"
                                                                   << "-ab|+12|=wxyz|-cd|+34";
    QTest::newRow("efficiency: three edits, equality under half the cost") << "efficiency"
                                                                           << "+12|=x|-cd|+34"
                                                                           << "-xcd|+12x34";
    QTest::newRow("efficiency: three edits, equality of half the cost") << "efficiency"
                                                                        << "+12|=xy|-cd|+34"
                                                                        << "+12|=xy|-cd|+34";
}

void DiffCleanupTest::cleanUp()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QString, output);
    diff_match_patch engine;
    QList<Diff> diffs = diffrecords::parse(input);
    if (kind == QLatin1String("merge"))
        engine.diff_cleanupMerge(diffs);
    else if (kind == QLatin1String("semantic"))
        engine.diff_cleanupSemantic(diffs);
    else if (kind == QLatin1String("lossless"))
        engine.diff_cleanupSemanticLossless(diffs);
    else
        engine.diff_cleanupEfficiency(diffs);
    QCOMPARE(diffrecords::show(diffs), output);
}

void DiffCleanupTest::mergeRejectsACorruptList()
{
    // A run of edits whose common prefix must move into a record that is no
    // equality: only a list with a record of no known operation gets there.
    diff_match_patch engine;
    QList<Diff> diffs{Diff(static_cast<Operation>(7), QStringLiteral("q")), Diff(DELETE, QStringLiteral("ab")),
                      Diff(INSERT, QStringLiteral("ac")), Diff(EQUAL, QStringLiteral("z"))};
    try {
        engine.diff_cleanupMerge(diffs);
        QFAIL("no exception");
    } catch (const char *message) {
        QCOMPARE(QString::fromLatin1(message), QStringLiteral("Previous diff should have been an equality."));
    }
}

void DiffCleanupTest::score_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("two");
    QTest::addColumn<int>("score");
    QTest::newRow("edge of the text") << ""
                                      << "abc" << 10;
    QTest::newRow("between two letters") << "ab"
                                         << "cd" << 0;
    QTest::newRow("letter and comma") << "ab"
                                      << ",cd" << 1;
    QTest::newRow("next to a space") << "ab "
                                     << "cd" << 2;
    QTest::newRow("next to a line feed") << "ab\n"
                                         << "cd" << 3;
    QTest::newRow("after a blank line") << "ab\n\n"
                                        << "cd" << 4;
    QTest::newRow("before a blank line") << "ab"
                                         << "\r\n\r\ncd" << 4;
}

void DiffCleanupTest::score()
{
    QFETCH(QString, one);
    QFETCH(QString, two);
    QFETCH(int, score);
    diff_match_patch engine;
    QCOMPARE(engine.diff_cleanupSemanticScore(one, two), score);
}

void DiffCleanupTest::overlap_data()
{
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<int>("length");
    QTest::newRow("whole first text") << "abc"
                                      << "abcd" << 3;
    QTest::newRow("end of one, start of the other") << "abcdef"
                                                    << "defxyz" << 3;
    QTest::newRow("none") << "abc"
                          << "xyz" << 0;
    QTest::newRow("equal texts") << "abcd"
                                 << "abcd" << 4;
    QTest::newRow("empty text") << ""
                                << "abc" << 0;
    QTest::newRow("second match is the longer") << "xaxa"
                                                << "axay" << 3;
}

void DiffCleanupTest::overlap()
{
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(int, length);
    diff_match_patch engine;
    QCOMPARE(engine.diff_commonOverlap(text1, text2), length);
}

KESTROW_TEST(DiffCleanupTest)
#include "diffcleanuptest.moc"
