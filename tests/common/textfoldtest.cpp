#include "common/textfold.h"

#include "testrunner.h"

#include <QTest>

// The table editors' folding of long values into text fields, and the item
// writer's folding around parts that must stay whole.
class TextFoldTest : public QObject
{
    Q_OBJECT

private slots:
    void wrapEighty_data();
    void wrapEighty();
    void partsKeptWhole_data();
    void partsKeptWhole();
    void backslashesForTheProtocol_data();
    void backslashesForTheProtocol();
};

void TextFoldTest::wrapEighty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wrapped");
    const QString letters(100, QLatin1Char('l'));
    QTest::newRow("80 characters unchanged") << " " + QString(80, QLatin1Char('e')) + " " << QString(80, QLatin1Char('e'));
    QTest::newRow("100 letters: 78 on the first line")
        << letters << "\\\n" + letters.left(78) + "\\\n" + letters.mid(78);
    QString spaced = letters;
    spaced[60] = QLatin1Char(' ');
    QTest::newRow("break at a blank, which goes") << spaced << spaced.left(60) + "\n" + spaced.mid(61);
    QString comma = letters;
    comma[70] = QLatin1Char(',');
    QTest::newRow("break after a comma") << comma << "\\\n" + comma.left(71) + "\\\n" + comma.mid(71);
    QString tab = letters;
    tab[60] = QLatin1Char('\t');
    QTest::newRow("a tab starts the next line") << tab << tab.left(60) + "\n" + tab.mid(60);
    QTest::newRow("seven line feeds become two") << "a" + QString(7, QLatin1Char('\n')) + "b" << "a\n\nb";
    QTest::newRow("a line starting with ; is guarded") << "a\n;b" << "a\n ;b";
}

void TextFoldTest::wrapEighty()
{
    QFETCH(QString, text);
    QFETCH(QString, wrapped);
    QCOMPARE(textFold::wrapEighty(text), wrapped);
}

// The parts here are the runs of "u" and "-", which stand for the addresses
// of a reference list.
void TextFoldTest::partsKeptWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    const QString part(100, QLatin1Char('u'));
    QTest::newRow("longer than a line: the line runs on to the blank after it")
        << "aa " + part + " bb" << "aa\n" + part + "\nbb";
    QTest::newRow("at the end of the text") << "aa " + part + "." << "aa\n" + part + ".";
    const QString hyphened = QString(70, QLatin1Char('u')) + "-" + QString(30, QLatin1Char('u'));
    QTest::newRow("its hyphen is no place to break") << hyphened + " next" << hyphened + "\nnext";
    const QString short70(70, QLatin1Char('u'));
    QTest::newRow("a line of its own where it fits one")
        << QString(20, QLatin1Char('x')) + short70 << "\\\n" + QString(20, QLatin1Char('x')) + "\\\n" + short70;
    QTest::newRow("punctuation after it still breaks")
        << QString(50, QLatin1Char('u')) + "," + QString(50, QLatin1Char('v'))
        << "\\\n" + QString(50, QLatin1Char('u')) + ",\\\n" + QString(50, QLatin1Char('v'));
    QTest::newRow("runs on, then folds where no blank follows")
        << "aa " + part + "." + QString(100, QLatin1Char('w'))
        << "\\\naa\n" + part + "\\\n." + QString(74, QLatin1Char('w')) + "\\\n" + QString(26, QLatin1Char('w'));
    // The line-folding protocol joins the pieces again.
    QTest::newRow("longer than a CIF line: folded where the line is full")
        << "aa " + QString(3000, QLatin1Char('u')) + " bb"
        << "\\\naa\n" + QString(2046, QLatin1Char('u')) + "\\\n" + QString(954, QLatin1Char('u')) + "\nbb";
    QTest::newRow("a ; after it stays on its line")
        << "aa " + part + ";" + QString(100, QLatin1Char('w'))
        << "\\\naa\n" + part + ";\\\n" + QString(75, QLatin1Char('w')) + "\\\n" + QString(25, QLatin1Char('w'));
}

void TextFoldTest::partsKeptWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    const auto runs = [](const QString &value) {
        QVector<QPair<int, int>> found;
        for (int at = 0; at < value.size(); ++at) {
            int end = at;
            while (end < value.size() && (value.at(end) == QLatin1Char('u') || value.at(end) == QLatin1Char('-')))
                ++end;
            if (end > at)
                found.append(qMakePair(at, end));
            at = qMax(at, end);
        }
        return found;
    };
    QCOMPARE(textFold::foldTextField(text, runs), folded);
    // Without parts the same text is folded as before.
    QCOMPARE(textFold::foldTextField(text, nullptr), textFold::foldTextField(text));
}

// A folded result opens its field, where a reader of the line-folding
// protocol takes a backslash at a line end for a fold mark: each backslash of
// the text that would end a line of a folded result is guarded so that it
// reads back, and only a folded result opens with the protocol's line.
void TextFoldTest::backslashesForTheProtocol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::addColumn<QString>("body"); // what follows the field's opening ";"
    const QString word(100, QLatin1Char('w'));
    const QString folded = "\\\n" + word.left(77) + "\\\n" + word.mid(77);
    const QString k75(75, QLatin1Char('k'));
    QTest::newRow("a break at a blank goes where no backslash ends the line, else keeps the blank")
        << word + " C:\\data\\ " + k75 << folded + "\nC:\\data\\ \\\n" + k75 << "same";
    QTest::newRow("a line of the text that ends with a backslash")
        << word + "\nC:\\data\\\nnext" << folded + "\nC:\\data\\\\\n\nnext" << "same";
    QTest::newRow("the text's last backslash") << word + " C:\\data\\" << folded + " C:\\data\\\\\n" << "same";
    QTest::newRow("a first line that is a backslash alone") << "\\\nnext" << "\\\n\\\\\n\nnext" << "same";
    QTest::newRow("not folded: read as it stands")
        << "a\nC:\\data\\\nb" << "a\nC:\\data\\\nb" << "\na\nC:\\data\\\nb";
}

void TextFoldTest::backslashesForTheProtocol()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QFETCH(QString, body);
    QCOMPARE(textFold::foldTextField(text), folded);
    QCOMPARE(textFold::foldTextField(text, nullptr), folded);
    // The reader's writers, at the same width, guard them alike.
    QCOMPARE(textFold::foldToWidth(text, 80, true), folded);
    QCOMPARE(textFold::fieldBody(folded), body == QLatin1String("same") ? folded : body);
}

#include "textfoldtest.moc"

KESTROW_TEST(TextFoldTest)
