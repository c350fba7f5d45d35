/*
 * Builds compact lists through withNames and appendValue and holds them against a plain
 * QStringList laid out as the number of names, the names, then the values. The slots with a _data
 * partner run once for each row of it, and build a fresh form for each run. Reading is checked by
 * value number, by list position, as a slice and as a whole, and the last slot checks that a copy
 * and its source grow apart.
 */
#include "reader/zciflistform.h"

#include "testrunner.h"

#include <QTest>

// The compact list form: whatever values go in come back as the same
// strings, one by one, as a list and in any part of it, and it answers as the
// QStringList it stands for.
class ZCifListFormTest : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBack_data();
    void valuesComeBack();
    void readsLikeItsList_data();
    void readsLikeItsList();
    void copiesAreIndependent();
};

namespace
{

QStringList manyValues()
{
    // Past several steps of kept places, with long values between short
    // ones so that the places count them.
    QStringList values;
    // The long branch takes its length from k: k = 5 gives 256 characters, k = 42 gives 254 and k
    // = 79 gives 255. The values at k = 7, 48 and so on are null strings, which QString compares
    // equal to empty ones.
    for (int k = 0; k < 300; ++k) {
        if (k % 37 == 5)
            values.append(QString(254 + k % 3, QLatin1Char('x')));
        else if (k % 41 == 7)
            values.append(QString());
        else
            values.append(QStringLiteral("C%1").arg(k));
    }
    return values;
}

} // namespace

void ZCifListFormTest::valuesComeBack_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::newRow("atom-site values") << QStringList{"C1", "C", "0.1234(3)", "Uani", ".", "?", "1"};
    QTest::newRow("empty values") << QStringList{"", "a", "", ""};
    QTest::newRow("a value of 254, 255 and 70000 characters")
        << QStringList{QString(254, 'a'), "b", QString(255, 'c'), QString(70000, 'd'), "e"};
    QTest::newRow("Latin-1 beyond ASCII") << QStringList{QStringLiteral("caf\u00e9"), QStringLiteral("\u00b1")};
    // The third value is the first one outside Latin-1, so the two before it must still read back
    // unchanged after it is appended.
    QTest::newRow("beyond Latin-1 after other values")
        << QStringList{"a", QStringLiteral("\u00e9"), QStringLiteral("\u03a9 and \u00c5"), "b", QString(300, 'z')};
    QTest::newRow("beyond Latin-1 in the first value") << QStringList{QStringLiteral("\u2013"), "x"};
    QTest::newRow("many values") << manyValues();
}

void ZCifListFormTest::valuesComeBack()
{
    QFETCH(QStringList, values);
    const QStringList names{"_a", "_b"};
    zCifListForm form = zCifListForm::withNames(names);
    for (const QString &value : values)
        form.appendValue(value);
    // The leading entry is the number of names written as a string, here "2" for _a and _b.
    const QStringList expected = QStringList{"2"} + names + values;
    QCOMPARE(form.toStringList(), expected);
    QCOMPARE(form.valueCount(), values.size());
    QCOMPARE(form.size(), expected.size());
    // Reading backwards means that a lookup cannot lean on the one before it having stopped just
    // ahead.
    for (int k = values.size() - 1; k >= 0; --k)
        QCOMPARE(form.value(k), values.at(k));
    for (int k = 0; k < expected.size(); ++k)
        QCOMPARE(form.at(k), expected.at(k));
    // With the seven atom-site values this starts at 3 + 3 = 6, which is value 3, "Uani", so the
    // slice begins among the values and not at the first.
    QCOMPARE(form.mid(3 + values.size() / 2), expected.mid(3 + values.size() / 2));
    form.squeeze();
    QCOMPARE(QStringList(form), expected);
}

void ZCifListFormTest::readsLikeItsList_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::newRow("all") << 0 << -1;
    QTest::newRow("the values") << 3 << -1;
    QTest::newRow("names and the first values") << 1 << 4;
    QTest::newRow("within the values") << 4 << 2;
    QTest::newRow("running past the end") << 5 << 100;
    // QStringList::mid counts the length from the position asked for, so -2 and 4 leave just the
    // first two entries, and -5 and 3 below leave none.
    QTest::newRow("from before the start") << -2 << 4;
    QTest::newRow("ending before the start") << -5 << 3;
    QTest::newRow("from the end") << 7 << 1;
    QTest::newRow("from past the end") << 9 << -1;
}

void ZCifListFormTest::readsLikeItsList()
{
    QFETCH(int, position);
    QFETCH(int, length);
    zCifListForm form = zCifListForm::withNames({"_a", "_b"});
    for (const QString &value : {"1", "x y", "", "4"})
        form.appendValue(value);
    const QStringList list{"2", "_a", "_b", "1", "x y", "", "4"};
    QCOMPARE(form.mid(position, length), list.mid(position, length));
    QVERIFY(form == list);
    QCOMPARE(form.first(), QStringLiteral("2"));

    // A plain list is kept as it is, whatever its first entry says.
    const QStringList plain{"x", "", "3"};
    const zCifListForm asGiven(plain);
    QCOMPARE(asGiven.toStringList(), plain);
    QCOMPARE(asGiven.mid(position, length), plain.mid(position, length));
}

void ZCifListFormTest::copiesAreIndependent()
{
    zCifListForm form = zCifListForm::withNames({"_a"});
    form.appendValue(QStringLiteral("1"));
    zCifListForm copy = form;
    copy.appendValue(QStringLiteral("2"));
    copy.appendValue(QStringLiteral("\u03a9"));
    // Appending to the source after the copy has grown would show in the copy, or overwrite its
    // "2", if the two still shared storage.
    form.appendValue(QStringLiteral("3"));
    QCOMPARE(form.toStringList(), (QStringList{"1", "_a", "1", "3"}));
    QCOMPARE(copy.toStringList(), (QStringList{"1", "_a", "1", "2", QStringLiteral("\u03a9")}));
}

KESTROW_TEST(ZCifListFormTest)
#include "zciflistformtest.moc"
