#include "refs/diff_match_patch.h"

#include "diffrecords.h"
#include "testrunner.h"

#include <QRandomGenerator>
#include <QTest>

// Patches: making, text form, reading and applying.
class DiffPatchTest : public QObject
{
    Q_OBJECT

private slots:
    void makeWriteReadApply();
    void applyWhereNothingMatches();
    void makeEdgeCases();
    void header_data();
    void header();
    void badText_data();
    void badText();
    void splitStopsAtANullPatch();
    void contextGrowsUntilUnique();
    void roundTripsOverGeneratedTexts();
    void roundTripsOverRandomPairs();
    void applyAfterTheTextMovedOn();
};

namespace
{
const QString abcdefText = QStringLiteral("@@ -1,6 +1,6 @@\n ab\n-c\n+X\n def\n");
}

void DiffPatchTest::makeWriteReadApply()
{
    diff_match_patch engine;
    const QList<Patch> patches =
        engine.patch_make(QStringLiteral("abcdef"), diffrecords::parse(QStringLiteral("=ab|-c|+X|=def")));
    QCOMPARE(patches.size(), 1);
    QCOMPARE(diffrecords::show(patches.first().diffs), QStringLiteral("=ab|-c|+X|=def"));
    QCOMPARE(patches.first().start1, 0);
    QCOMPARE(patches.first().length1, 6);
    QCOMPARE(engine.patch_toText(patches), abcdefText);

    const QList<Patch> read = engine.patch_fromText(abcdefText);
    QCOMPARE(engine.patch_toText(read), abcdefText);
    const QPair<QString, QList<bool>> applied = engine.patch_apply(read, QStringLiteral("abcdef"));
    QCOMPARE(applied.first, QStringLiteral("abXdef"));
    QCOMPARE(applied.second, QList<bool>{true});
    // The caller's list is left as it was.
    QCOMPARE(engine.patch_toText(read), abcdefText);
}

void DiffPatchTest::applyWhereNothingMatches()
{
    diff_match_patch engine;
    const QPair<QString, QList<bool>> applied =
        engine.patch_apply(engine.patch_fromText(abcdefText), QStringLiteral("qqqqqq"));
    QCOMPARE(applied.first, QStringLiteral("qqqqqq"));
    QCOMPARE(applied.second, QList<bool>{false});

    const QPair<QString, QList<bool>> none = engine.patch_apply({}, QStringLiteral("text"));
    QCOMPARE(none.first, QStringLiteral("text"));
    QVERIFY(none.second.isEmpty());
}

void DiffPatchTest::makeEdgeCases()
{
    diff_match_patch engine;
    QVERIFY(engine.patch_make(QStringLiteral("same"), QStringLiteral("same")).isEmpty());
    QCOMPARE(engine.patch_toText({}), QStringLiteral(""));
    QVERIFY(engine.patch_make(QStringLiteral(""), QList<Diff>()).isEmpty());
    for (const QList<Diff> &diffs : {QList<Diff>(), diffrecords::parse(QStringLiteral("+only"))}) {
        try {
            engine.patch_make(diffs);
            QFAIL("no exception");
        } catch (const char *message) {
            QCOMPARE(QString::fromLatin1(message), QStringLiteral("Null inputs. (patch_make)"));
        }
    }
    try {
        engine.patch_make(QString(), QStringLiteral("a"));
        QFAIL("no exception");
    } catch (const char *message) {
        QCOMPARE(QString::fromLatin1(message), QStringLiteral("Null inputs. (patch_make)"));
    }
}

void DiffPatchTest::header_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("records");
    QTest::newRow("empty source hunk") << "@@ -0,0 +1,3 @@\n+abc\n" << QList<int>{0, 0, 0, 3} << "+abc";
    QTest::newRow("one character") << "@@ -5 +5 @@\n x\n" << QList<int>{4, 1, 4, 1} << "=x";
    QTest::newRow("double zero is no zero") << "@@ -3,00 +3,00 @@\n" << QList<int>{2, 0, 2, 0} << "";
    QTest::newRow("plus signs and escapes") << "@@ -1 +1,5 @@\n+a+b%20c\n" << QList<int>{0, 1, 0, 5} << "+a+b c";
}

void DiffPatchTest::header()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, records);
    diff_match_patch engine;
    const QList<Patch> patches = engine.patch_fromText(text);
    QCOMPARE(patches.size(), 1);
    const Patch &patch = patches.first();
    QCOMPARE((QList<int>{patch.start1, patch.length1, patch.start2, patch.length2}), numbers);
    QCOMPARE(diffrecords::show(patch.diffs), records);
}

void DiffPatchTest::badText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad header") << "@@ bad @@\n"
                                << "Invalid patch string: @@ bad @@";
    QTest::newRow("bad sign") << "@@ -1 +1 @@\n?x\n"
                              << "Invalid patch mode '?' in: x";
    QTest::newRow("line after a hunk read as a record") << abcdefText + "junk\n"
                                                        << "Invalid patch mode 'j' in: unk";
    QTest::newRow("bad second header") << abcdefText + "@@ -1 +1\n"
                                       << "Invalid patch string: @@ -1 +1";
}

void DiffPatchTest::badText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    diff_match_patch engine;
    try {
        engine.patch_fromText(text);
        QFAIL("no exception");
    } catch (const QString &thrown) {
        QCOMPARE(thrown, message);
    }
}

void DiffPatchTest::splitStopsAtANullPatch()
{
    diff_match_patch engine;
    Patch big;
    big.diffs = diffrecords::parse(QStringLiteral("-") + QString(100, QLatin1Char('x')));
    big.length1 = 100;
    QList<Patch> patches{Patch(), Patch(), big};
    patches[0] = engine.patch_fromText(abcdefText).first();
    engine.patch_splitMax(patches);
    QCOMPARE(patches.size(), 3);
    QCOMPARE(patches.at(2).length1, 100);

    // Without the null patch the big one is cut into pieces.
    QList<Patch> alone{big};
    engine.patch_splitMax(alone);
    QVERIFY(alone.size() > 1);
    for (const Patch &piece : alone)
        QVERIFY(piece.length1 <= engine.Match_MaxBits);
}

void DiffPatchTest::contextGrowsUntilUnique()
{
    diff_match_patch engine;
    // "ab" occurs twice; one round of widening makes the pattern unique,
    // then one more margin is added.
    const QString text = QStringLiteral("xxxxab12345678ab9abcdefghijkl");
    Patch patch;
    patch.start1 = patch.start2 = 14;
    patch.length1 = patch.length2 = 2;
    patch.diffs = diffrecords::parse(QStringLiteral("=ab"));
    engine.patch_addContext(patch, text);
    QCOMPARE(diffrecords::show(patch.diffs), QStringLiteral("=12345678|=ab|=9abcdefg"));
    QCOMPARE(patch.start2, 6);
    QCOMPARE(patch.length1, 8 + 2 + 8);
}

void DiffPatchTest::roundTripsOverGeneratedTexts()
{
    // Random edits of random texts, long enough for splitting: the patches,
    // written and read back, turn the source into the target.
    QRandomGenerator random(24109);
    const QString alphabet = QStringLiteral("abcde fgh\n");
    diff_match_patch engine;
    for (int round = 0; round < 60; ++round) {
        QString source;
        const int length = 1 + random.bounded(300);
        for (int i = 0; i < length; ++i)
            source += alphabet.at(random.bounded(alphabet.length()));
        QString target = source;
        for (int edit = random.bounded(1, 8); edit > 0; --edit) {
            const int at = random.bounded(target.length() + 1);
            if (random.bounded(2) == 0)
                target.remove(at, random.bounded(1, 40));
            else
                target.insert(at, QStringLiteral("INSERTED%1").arg(round));
        }
        const QList<Patch> patches = engine.patch_fromText(engine.patch_toText(engine.patch_make(source, target)));
        const QPair<QString, QList<bool>> applied = engine.patch_apply(patches, source);
        QCOMPARE(applied.first, target);
        QVERIFY(!applied.second.contains(false));
    }
}

// Two short independent texts of few letters give difference lists whose
// inner equalities often read the same as the last record ("x\n\n" to
// "\ny\n"); patches made from them must still rebuild the second text.
void DiffPatchTest::roundTripsOverRandomPairs()
{
    QRandomGenerator random(34);
    const QString alphabet = QStringLiteral("xy\n ");
    const auto text = [&random, &alphabet]() {
        QString made = QStringLiteral(""); // empty, not null: a null text is refused
        for (int i = random.bounded(9); i > 0; --i)
            made += alphabet.at(random.bounded(alphabet.length()));
        return made;
    };
    diff_match_patch engine;
    QList<QPair<QString, QString>> pairs{{QStringLiteral("x\n\n"), QStringLiteral("\ny\n")}};
    for (int round = 0; round < 2000; ++round)
        pairs.append({text(), text()});
    for (const auto &pair : qAsConst(pairs)) {
        const QList<Patch> patches = engine.patch_make(pair.first, pair.second);
        const QPair<QString, QList<bool>> applied = engine.patch_apply(patches, pair.first);
        const QString shown = QString(pair.first + QStringLiteral(" -> ") + pair.second).replace('\n', "\\n");
        QVERIFY2(applied.first == pair.second, qPrintable(shown));
        QVERIFY2(!applied.second.contains(false), qPrintable(shown));
    }
}

void DiffPatchTest::applyAfterTheTextMovedOn()
{
    diff_match_patch engine;
    const QList<Patch> patches = engine.patch_make(QStringLiteral("The quick brown fox jumps over the lazy dog."),
                                                   QStringLiteral("The quick red fox jumps over the tired dog."));
    const QPair<QString, QList<bool>> applied =
        engine.patch_apply(patches, QStringLiteral("Some text first. The quick brown fox jumps over the lazy dog."));
    QCOMPARE(applied.first, QStringLiteral("Some text first. The quick red fox jumps over the tired dog."));
    QVERIFY(!applied.second.contains(false));
}

KESTROW_TEST(DiffPatchTest)
#include "diffpatchtest.moc"
