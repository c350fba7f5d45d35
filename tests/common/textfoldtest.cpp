#include "common/textfold.h"

#include "testrunner.h"

#include <QTest>

// The table editors' folding of long values into text fields.
class TextFoldTest : public QObject
{
    Q_OBJECT

private slots:
    void wrapEighty_data();
    void wrapEighty();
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

#include "textfoldtest.moc"

KESTROW_TEST(TextFoldTest)
