/*
 * Checks an index that narrows a table of lines to those that may hold given texts. A table is
 * passed to cover() first, then mayHoldAll or mayHoldAny returns line numbers. These answers may
 * include lines that do not match, so the first test filters them with a real search before
 * comparing; a line left out can't be recovered and fails the row.
 */
#include "refs/lineindex.h"

#include "testrunner.h"

#include <QTest>

#include <algorithm>

// The index by runs of three characters: every line that holds the texts is
// among its answers, in table order, and a changed table is indexed anew.
class LineIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void answersHoldEveryMatch_data();
    void answersHoldEveryMatch();
    void changedTableIndexedAnew();

private:
    static QVector<int> holding(const QStringList &lines, const QVector<int> &numbers, const QStringList &texts,
                                bool all);
};

// Keeps the order of the numbers, which must be valid positions in lines. With no texts, "all"
// accepts every number (0 of 0 held) and "any" accepts none.
QVector<int> LineIndexTest::holding(const QStringList &lines, const QVector<int> &numbers, const QStringList &texts,
                                    bool all)
{
    QVector<int> found;
    for (const int number : numbers) {
        int held = 0;
        for (const QString &text : texts)
            held += lines.at(number).contains(text) ? 1 : 0;
        if (all ? held == texts.size() : held > 0)
            found.append(number);
    }
    return found;
}

void LineIndexTest::answersHoldEveryMatch_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("all of two words") << QStringList{"Chem", "Soc"} << true << QVector<int>{0, 2};
    QTest::newRow("short texts alone") << QStringList{"J", "Ch"} << true << QVector<int>{0, 1};
    QTest::newRow("a run no line holds") << QStringList{"Chem", "Xyz"} << true << QVector<int>{};
    QTest::newRow("no texts") << QStringList{} << true << QVector<int>{0, 1, 2, 3, 4};
    // Taken text by text the hits would be 1, 3 and then 0, 2; the answer must be merged into
    // table order.
    QTest::newRow("any of two, in table order") << QStringList{"Phys", "Soc"} << false << QVector<int>{0, 1, 2, 3};
    QTest::newRow("any with a short text") << QStringList{"Zz", "A"} << false << QVector<int>{0, 3};
    QTest::newRow("case counts") << QStringList{"chem"} << true << QVector<int>{};
    QTest::newRow("beyond ASCII") << QStringList{QString::fromUtf8("Kristallogr\u00e4")} << true << QVector<int>{4};
}

void LineIndexTest::answersHoldEveryMatch()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, all);
    QFETCH(QVector<int>, expected);
    const QStringList lines{QStringLiteral("J. Am. Chem. Soc. # JOURNAL OF THE AMERICAN CHEMICAL SOCIETY"),
                            QStringLiteral("J. Chem. Phys."), QStringLiteral("Chem. Soc. Rev."),
                            QStringLiteral("Acta Phys. Pol. A"), QString::fromUtf8("Z. Kristallogr\u00e4")};
    lineIndex index;
    index.cover(lines);
    const QVector<int> answers = all ? index.mayHoldAll(texts) : index.mayHoldAny(texts);
    // Tested on the raw answers, since the filter below would keep a wrong order but hide surplus
    // lines.
    QVERIFY(std::is_sorted(answers.cbegin(), answers.cend()));
    QCOMPARE(holding(lines, answers, texts, all), expected);
}

void LineIndexTest::changedTableIndexedAnew()
{
    QStringList lines{QStringLiteral("Zuna Cryst."), QStringLiteral("J. Ostrel Cryst.")};
    lineIndex index;
    index.cover(lines);
    QCOMPARE(index.mayHoldAll({QStringLiteral("Ostrel")}), QVector<int>{1});
    lines.prepend(QStringLiteral("Ostrel Phys. Lett."));
    index.cover(lines);
    // The new first line moves the old match from 1 to 2, so numbers kept from the earlier table
    // would be wrong. The extra brackets keep the macro from splitting at the comma in the braces.
    QCOMPARE(index.mayHoldAll({QStringLiteral("Ostrel")}), (QVector<int>{0, 2}));
    // An empty table must also replace the old one, leaving no numbers that point past its end.
    index.cover({});
    QCOMPARE(index.mayHoldAll({QStringLiteral("Ostrel")}), QVector<int>{});
}

KESTROW_TEST(LineIndexTest)
#include "lineindextest.moc"
