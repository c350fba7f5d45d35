/*
 * Builds small author lists from a compact notation and passes them to two methods of cifRefs, one
 * that compares the authors of two references and one that rebuilds a suggested reference. Qt Test
 * runs each test slot once for each row of the _data slot of the same name, and each run makes its
 * own parser. Both methods also write through a string pointer, so a row holds the expected result
 * as well as the text that string must have afterwards.
 */
#include "refs/cifrefs.h"

#include "testrunner.h"

#include <QTest>

// Comparing the authors of two references, and rebuilding the online
// check's suggestion with the author's fuller forms.
class ReferenceCompareTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with compare() by name alone, so renaming one of the two would cut
    // the test off from its rows.
    void compare_data();
    void compare();
    void rebuild_data();
    void rebuild();
};

namespace
{
// "Smith,J.|Jones,K." makes surnames and initials, and the author part.
CifReference authors(const QString &compact, const QString &text = QString())
{
    CifReference reference;
    QStringList parts;
    // An empty compact text gives no authors at all: split() returns one empty piece,
    // SkipEmptyParts drops it, and both lists and the author part stay empty. The rows without
    // authors depend on this.
    for (const QString &author : compact.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        reference.surnames << author.section(QLatin1Char(','), 0, 0);
        // All that follows the first comma becomes the initials, so "Dupont,J.-P." gives "Dupont"
        // and "J.-P.". One index in the two lists stands for one author.
        reference.initials << author.section(QLatin1Char(','), 1);
        parts << author.section(QLatin1Char(','), 0, 0) + ", " + author.section(QLatin1Char(','), 1);
    }
    // Three authors become "Smith, J. & Jones, K. & Brown, L.". The rebuilt texts expected below
    // have commas before the last author, so they cannot be plain copies of this part.
    reference.preDate = parts.join(QStringLiteral(" & "));
    reference.text = text.isEmpty() ? reference.preDate : text;
    return reference;
}
} // namespace

// The mode goes in and comes out: empty for the strict comparison, "FUZZY" or "VFUZZY" for the
// looser ones, with a note appended when a loose comparison matches. Without a note, modeAfter
// equals mode.
void ReferenceCompareTest::compare_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("same");
    QTest::addColumn<QString>("modeAfter");
    // Both pairs of initials differ and the authors still match, as the surnames agree in number
    // and order.
    QTest::newRow("strict: same authors") << "Smith,J.|Jones,K."
                                          << "Smith,A.|Jones,B."
                                          << "" << true << "";
    QTest::newRow("strict: other order") << "Smith,J.|Jones,K."
                                         << "Jones,K.|Smith,J."
                                         << "" << false << "";
    QTest::newRow("strict: other number") << "Smith,J.|Jones,K."
                                          << "Smith,J."
                                          << "" << false << "";
    // Two empty author parts are identical too, but without any author that must not count as a
    // match.
    QTest::newRow("strict: none on either side") << ""
                                                 << ""
                                                 << "" << false << "";
    // Identical author parts match without a percentage, so the mode comes back unchanged.
    QTest::newRow("identical author parts, any mode") << "Smith,J."
                                                      << "Smith,J."
                                                      << "VFUZZY" << true << "VFUZZY";
    QTest::newRow("accent code") << "M\\\"uller,J."
                                 << "Muller,J."
                                 << "" << true << "";
    // The lists differ in length, which the strict mode refuses; here the shared first surname is
    // enough.
    QTest::newRow("fuzzy: first author") << "Smith,J.|Jones,K.|Brown,L."
                                         << "Smith,J.|Jones,K."
                                         << "FUZZY" << true << "FUZZYMatched on first author";
    // Smith and Smyth differ, so the first author gives nothing, but Jones and Brown agree and
    // make the count 2.
    QTest::newRow("fuzzy: later authors") << "Smith,J.|Jones,K.|Brown,L."
                                          << "Smyth,J.|Jones,K.|Brown,L."
                                          << "FUZZY" << true << "FUZZYMatched on 2 authors";
    QTest::newRow("fuzzy: nobody") << "Smith,J."
                                   << "Jones,K."
                                   << "FUZZY" << false << "FUZZY";
    // Two of the three surnames in the longer list are found: 200 / 3 is 66.7, and the note shows
    // it cut to 66, not rounded to 67.
    QTest::newRow("very fuzzy: two of three") << "Smith,J.|Jones,K."
                                              << "Smith,J.|Jones,K.|Nobody,N."
                                              << "VFUZZY" << true << "VFUZZY Author match: 66%";
    QTest::newRow("very fuzzy: none") << "Smith,J."
                                      << "Nobody,N."
                                      << "VFUZZY" << false << "VFUZZY";
    QTest::newRow("very fuzzy: no surnames") << "Smith,J."
                                             << ""
                                             << "VFUZZY" << false << "VFUZZY";
}

void ReferenceCompareTest::compare()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, mode);
    QFETCH(bool, same);
    QFETCH(QString, modeAfter);
    cifRefs parser;
    CifReference one = authors(first);
    CifReference two = authors(second);
    QCOMPARE(parser.compareRefAuthors(&one, &two, &mode), same);
    QCOMPARE(mode, modeAfter);
    // The mode stays empty in the strict rows only, and there a null pointer must give the same
    // answer as an empty string.
    if (modeAfter.isEmpty())
        QCOMPARE(parser.compareRefAuthors(&one, &two, nullptr), same);
}

// An empty rebuilt text means that the suggestion needs no change, and the marker then keeps its
// starting value "kept". A rebuild clears the marker, or sets it to "PARTREBUILD" when the author
// lists differ in length.
void ReferenceCompareTest::rebuild_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("myPages");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("theirPages");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("rebuilt");
    QTest::addColumn<QString>("marker");
    QTest::newRow("nothing to carry over") << "Smith,J."
                                           << "12-14"
                                           << "Smith,J."
                                           << "12-14"
                                           << "<i>J. Foo</i>, <b>1</b>, 12--14."
                                           << ""
                                           << "kept";
    // The code M\"uller and the plain Muller count as one name, and the author's spelling with its
    // accent code replaces the plain one.
    QTest::newRow("accent code kept") << "M\\\"uller,J.|Smith,K."
                                      << ""
                                      << "Muller,J.|Smith,K."
                                      << ""
                                      << "<i>J. Foo</i>, <b>1</b>, 12."
                                      << "M\\\"uller, J. & Smith, K. (2005). <i>J. "
                                         "Foo</i>, <b>1</b>, 12."
                                      << "";
    // A question mark in the suggested surname stands for a letter that was lost, and the author's
    // coded letter fills the gap.
    QTest::newRow("lost letter") << "Garc\\'ia,A."
                                 << ""
                                 << "Garc?a,A."
                                 << ""
                                 << "<i>J. Foo</i>."
                                 << "Garc\\'ia, A. (2005). <i>J. Foo</i>."
                                 << "";
    // "J.-P." extends the suggested "J.", so it is carried over, while the other two authors stay
    // as they are.
    QTest::newRow("fuller initials") << "Dupont,J.-P.|Ng,A.|Li,B."
                                     << ""
                                     << "Dupont,J.|Ng,A.|Li,B."
                                     << ""
                                     << "<i>J. Foo</i>."
                                     << "Dupont, J.-P., Ng, A. & Li, B. (2005). <i>J. Foo</i>."
                                     << "";
    // "Jean-P." is longer than "J." as well, but a first name written out is no reason for a
    // rebuild.
    QTest::newRow("written-out name kept") << "Dupont,Jean-P."
                                           << ""
                                           << "Dupont,J."
                                           << ""
                                           << "<i>J. Foo</i>."
                                           << ""
                                           << "kept";
    // The author's range starts at the suggested page, so 123 at the end of the details grows to
    // 123-129 and the full stop after it stays.
    QTest::newRow("page range completed") << "Smith,J."
                                          << "123-129"
                                          << "Smith,J."
                                          << "123"
                                          << "<i>J. Foo</i>, <b>1</b>, 123."
                                          << "Smith, J. (2005). <i>J. Foo</i>, <b>1</b>, 123-129."
                                          << "";
    QTest::newRow("page range after pp.") << "Smith,J."
                                          << "123-129"
                                          << "Smith,J."
                                          << "123"
                                          << "<i>J. Foo</i>, pp. 123"
                                          << "Smith, J. (2005). <i>J. Foo</i>, pp. 123-129"
                                          << "";
    // Only the suggested author appears in the result, with the accent code restored; the author's
    // second name, Smith, is not added.
    QTest::newRow("lists of other lengths") << "M\\\"uller,J.|Smith,K."
                                            << ""
                                            << "Muller,J."
                                            << ""
                                            << "<i>J. Foo</i>."
                                            << "M\\\"uller, J. (2005). <i>J. Foo</i>."
                                            << "PARTREBUILD";
}

void ReferenceCompareTest::rebuild()
{
    QFETCH(QString, mine);
    QFETCH(QString, myPages);
    QFETCH(QString, theirs);
    QFETCH(QString, theirPages);
    QFETCH(QString, details);
    QFETCH(QString, rebuilt);
    QFETCH(QString, marker);
    cifRefs parser;
    CifReference parsed = authors(mine);
    // Only the parsed reference is given a year, so the "(2005)" of the rebuilt texts is taken
    // from the author's side.
    parsed.year = QStringLiteral("2005");
    parsed.pages = myPages;
    CifReference suggestion = authors(theirs);
    suggestion.pages = theirPages;
    // Both forms of the details hold the same text, so the expected result does not depend on
    // which one is read.
    suggestion.markedPostDate = details;
    suggestion.queryPostDate = details;
    QString found = QStringLiteral("kept");
    QCOMPARE(parser.guessBestRef(&parsed, &suggestion, &found), rebuilt);
    QCOMPARE(found, marker);
}

KESTROW_TEST(ReferenceCompareTest)
#include "referencecomparetest.moc"
