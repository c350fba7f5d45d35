#include "convert/textsearch.h"

#include "testrunner.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

// Literal search and replacement in long texts.
class TextSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void asQString_data();
    void asQString();
    void replaceEachAsOnePass_data();
    void replaceEachAsOnePass();
};

void TextSearchTest::asQString_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("longest"); // needle
    // Few letters, so that matches touch, overlap and stand at every place
    // of the rounds of eight and of sixteen places and at the very end;
    // characters beyond ASCII and ones that agree with a needle character
    // in one byte only; markup characters, which the search compares in
    // another place of the needle than letters; long needles.
    QTest::newRow("two letters") << "ab" << 6;
    QTest::newRow("three letters and a blank") << "abc " << 6;
    QTest::newRow("markup") << "<i>/ =\"" << 6;
    QTest::newRow("markup and letters") << "&#;<a>" << 8;
    QTest::newRow("beyond ASCII") << QString("a") + QChar(0x161) + QChar(0x6100) + QChar(0x2323) << 6;
    QTest::newRow("long needles") << "aaaaaaab;" << 20;
}

// The search and the replacement give what QString's own give, the search
// for any of a few characters what a plain scan gives, and the letter
// triples rule out exactly the needles with a run of three small letters
// that the text lacks, on generated texts and needles.
void TextSearchTest::asQString()
{
    QFETCH(QString, alphabet);
    QFETCH(int, longest);
    QRandomGenerator random(4711);
    const auto generated = [&](int maximum) {
        QString text;
        for (int n = random.bounded(maximum + 1); n > 0; --n)
            text += alphabet.at(random.bounded(alphabet.size()));
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = generated(70);
        // Half the needles are taken from the text, so that long ones match.
        QString needle = random.bounded(2) == 0 ? generated(longest)
                                                : text.mid(random.bounded(text.size() + 1), random.bounded(longest + 1));
        if (needle.isEmpty())
            needle = alphabet.left(1);
        for (int from = 0; from <= text.size() + 1; ++from)
            QCOMPARE(textSearch::find(text, needle, from), text.indexOf(needle, from));
        const QString characters = needle.left(4);
        for (int from = 0; from <= text.size() + 1; ++from) {
            int first = from;
            while (first < text.size() && !characters.contains(text.at(first)))
                ++first;
            QCOMPARE(textSearch::findAnyOf(text, characters, from), first < text.size() ? first : -1);
        }
        const textSearch::LetterTriples triples(text);
        bool held = true;
        for (int i = 0; i + 2 < needle.size(); ++i) {
            const QString three = needle.mid(i, 3);
            const bool letters = std::all_of(three.begin(), three.end(), [](QChar c) { return c >= 'a' && c <= 'z'; });
            held = held && (!letters || text.contains(three));
        }
        QCOMPARE(triples.mayHold(needle), held);
        const QString replacement = generated(6);
        QString replaced = text;
        textSearch::replaceAll(replaced, needle, replacement);
        QCOMPARE(replaced, QString(text).replace(needle, replacement));
    }
}

void TextSearchTest::replaceEachAsOnePass_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("shortest"); // search
    QTest::newRow("one row") << "ab&;" << 1 << 1;
    // Searches that overlap and begin with the same characters.
    QTest::newRow("three rows") << "ab" << 3 << 1;
    // Searches of two characters or more, found by their first two.
    QTest::newRow("three rows of pairs") << "ab&;" << 3 << 2;
    QTest::newRow("six rows of pairs") << "ab&;" << 6 << 2;
    // More first characters than the filter takes.
    QTest::newRow("six rows") << "abcdef&;" << 6 << 1;
}

// Several rows in one pass give what a plain walk along the text gives:
// at each place the first row that stands there, then on behind it; one
// row gives what QString's own replacement gives.
void TextSearchTest::replaceEachAsOnePass()
{
    QFETCH(QString, alphabet);
    QFETCH(int, rows);
    QFETCH(int, shortest);
    QRandomGenerator random(815);
    const auto generated = [&](int minimum, int maximum) {
        QString text;
        for (int n = minimum + random.bounded(maximum - minimum + 1); n > 0; --n)
            text += alphabet.at(random.bounded(alphabet.size()));
        return text;
    };
    for (int round = 0; round < 2000; ++round) {
        const QString text = generated(0, 80);
        QStringList searches;
        QStringList replacements;
        for (int k = 0; k < rows; ++k) {
            searches << generated(shortest, 4);
            replacements << generated(0, 5);
        }
        QString expected;
        for (int at = 0; at < text.size();) {
            int k = 0;
            while (k < rows && !QStringView(text).mid(at).startsWith(searches.at(k)))
                ++k;
            if (k == rows) {
                expected += text.at(at++);
                continue;
            }
            expected += replacements.at(k);
            at += searches.at(k).size();
        }
        QString replaced = text;
        switch (rows) {
        case 1:
            textSearch::replaceEach(replaced, {{searches.at(0), replacements.at(0)}});
            QCOMPARE(replaced, QString(text).replace(searches.at(0), replacements.at(0)));
            break;
        case 3:
            textSearch::replaceEach(replaced, {{searches.at(0), replacements.at(0)},
                                               {searches.at(1), replacements.at(1)},
                                               {searches.at(2), replacements.at(2)}});
            break;
        default:
            textSearch::replaceEach(replaced, {{searches.at(0), replacements.at(0)},
                                               {searches.at(1), replacements.at(1)},
                                               {searches.at(2), replacements.at(2)},
                                               {searches.at(3), replacements.at(3)},
                                               {searches.at(4), replacements.at(4)},
                                               {searches.at(5), replacements.at(5)}});
        }
        QCOMPARE(replaced, expected);
    }
}

KESTROW_TEST(TextSearchTest)
#include "textsearchtest.moc"
