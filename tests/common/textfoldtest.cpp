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

#include "textfoldtest.moc"

KESTROW_TEST(TextFoldTest)
