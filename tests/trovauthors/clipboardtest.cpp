/*
 * Runs rows of HTML through the static reduceHtml, then calls the two clipboard conversions of an
 * Application, first with plain text on the clipboard and then with HTML and MathML offered
 * together. The second test uses the system clipboard, so it replaces whatever was there and its
 * steps depend on their order.
 */
#include "testrunner.h"
#include "trovauthors/application.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

// What the pages take from the clipboard.
class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void reduceHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("reduced");
        QTest::newRow("spaces move out of a bold run") << "x<b class=c> a </b>y" << "x <b>a</b> y";
        QTest::newRow("other tags go, kept ones lose attributes")
            << "<html><body><p>H<sub style=\"a\">2</sub>O<br>x <SUP>2</SUP></p></body></html>" << "H<sub>2</sub>Ox 2";
        QTest::newRow("adjacent runs merge") << "<b>a</b> <b>b</b><i>c</i><i>d</i><sup>1</sup><sup>2</sup>"
                                             << "<b>a b</b><i>cd</i><sup>12</sup>";
        // A run that holds a blank leaves the blank behind, an empty run leaves nothing, so the c
        // follows the b directly.
        QTest::newRow("empty and blank runs") << "a<i> </i>b<b></b>c" << "a bc";
        QTest::newRow("white space and entities") << QString::fromUtf8("  a&nbsp;\n\t b\xc2\xa0 &amp; c  ")
                                                  << "a b &amp; c";
        QTest::newRow("empty") << "" << "";
    }

    void reduceHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, reduced);
        QCOMPARE(Application::reduceHtml(html), reduced);
    }

    void clipboardHtmlAndMathML()
    {
        QTemporaryDir folder;
        Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
        QApplication::clipboard()->setText("plain");
        QCOMPARE(application.convertClipboardToHtml(), QString());
        QCOMPARE(application.convertClipboardToMathML(), QString());

        auto *data = new QMimeData;
        data->setHtml("x<b class=c> a </b>y");
        const QString math = QStringLiteral("<math><mover><mi>x</mi><mo>") + QChar(0x0305) + "</mo></mover></math>";
        // The length is given because the bytes are data, not text. They are the big-endian byte
        // order mark, so the loop below must write the high byte first: U+0305 becomes 03 05.
        QByteArray bytes("\xfe\xff", 2);
        for (const QChar c : math)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        data->setData("application/x-MathML  Presentation", bytes);
        // The clipboard takes ownership of the object, which is why it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
        QCOMPARE(application.convertClipboardToHtml(), QString("x <b>a</b> y"));
        QCOMPARE(application.convertClipboardToMathML(), QString("<math><mover><mi>x</mi><mo>-</mo></mover></math>"));
    }
};

#include "clipboardtest.moc"
KESTROW_TEST(ClipboardTest)
