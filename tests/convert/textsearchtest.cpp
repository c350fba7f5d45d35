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
};

void TextSearchTest::asQString_data()
{
    QTest::addColumn<QString>("alphabet");
    // Few letters, so that matches touch, overlap and stand at every place
    // of the rounds of eight and of sixteen places and at the very end;
    // characters beyond ASCII and ones that agree with a needle character
    // in one byte only.
    QTest::newRow("two letters") << "ab";
    QTest::newRow("three letters and a blank") << "abc ";
    QTest::newRow("markup") << "<i>/ =\"";
    QTest::newRow("beyond ASCII") << QString("a") + QChar(0x161) + QChar(0x6100) + QChar(0x2323);
}

// The search and the replacement give what QString's own give, the search
// for any of a few characters what a plain scan gives, and the letter
// triples rule out exactly the needles with a run of three small letters
// that the text lacks, on generated texts and needles.
void TextSearchTest::asQString()
{
    QFETCH(QString, alphabet);
    QRandomGenerator random(4711);
    const auto generated = [&](int maximum) {
        QString text;
        for (int n = random.bounded(maximum + 1); n > 0; --n)
            text += alphabet.at(random.bounded(alphabet.size()));
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = generated(70);
        QString needle = generated(6);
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

KESTROW_TEST(TextSearchTest)
#include "textsearchtest.moc"
