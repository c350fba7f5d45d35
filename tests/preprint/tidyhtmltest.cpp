#include "preprint/cifpreprints.h"
#include "testrunner.h"

#include <QTest>

class TidyHtmlTest : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void notIdempotent();
};

void TidyHtmlTest::cases_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tidy");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain table") << "<table>" << "<table style=\"table-layout:fixed\" width=\"100%\">";
    QTest::newRow("table with attributes") << "<table class=\"x\">"
                                           << "<table style=\"table-layout:fixed\" class=\"x\">";
    QTest::newRow("macron before a digit") << "&#175;1 &#175;x"
                                           << "<span style=\"text-decoration:overline\">1</span> &#175;x";
    QTest::newRow("wrapped once") << "<span class=\"symbol9001\">&#9001;</span>"
                                  << "<span class=\"symbol9001\">&#9001;</span>";
    QTest::newRow("font span to class span") << "<span style=\"font-family:Times\">&#9001;</span>"
                                             << "<span class=\"symbol9001\">&#9001;</span>";
    QTest::newRow("minus-or-plus") << "&mnplus;" << "<span class=\"symbol8723\">&#8723;</span>";
    QTest::newRow("ogonek S") << "&#731;S" << "&#350;";
    QTest::newRow("upper-case link tag") << "<A HREF=\"x\">y</A>" << "<a HREF=\"x\">y</a>";
    QTest::newRow("upper-case br kept") << "<BR><br>" << "<BR><br />";
    QTest::newRow("blank sub") << "a<sub> </sub>b<sub></sub>" << "a b<sub></sub>";
    // The italic and bold tags lose their inner white space to the earlier
    // step that moves it outside them.
    QTest::newRow("blank italics") << "a<i> </i>b" << "a <i></i>b";
    QTest::newRow("CIF link elements") << "<CIF href=\"I _a\">v</CIF>" << "v";
    QTest::newRow("spacer image") << "1<img alt=\"\" src=\"x/esdsp.png\" />2<img src=\"esdsp.png\" />"
                                  << "1 2<img src=\"esdsp.png\" />";
    QTest::newRow("bgcolor") << "<td bgcolor=\"#eee\">" << "<td>";
    QTest::newRow("division on its own line") << "a<div class=\"x\">b</div>c"
                                              << "a\n<div class=\"x\">\nb\n</div>\nc";
    QTest::newRow("division tag without an end")
        << "a<div class=\"x\">b<div c" << "a\n<div class=\"x\">\nb<div c";
    QTest::newRow("division tag holding another") << "<div a<div b>c" << "\n<div a<div b>\nc";
    // The pattern engine finds nothing in a text with an unpaired surrogate.
    QTest::newRow("unpaired surrogate") << QString("<div>") + QChar(0xD800) + QString("<sub> </sub>&deg;")
                                        << QString("<div>") + QChar(0xD800) + QString("<sub> </sub>&#176;");
    // White space of the pattern engine that QChar does not count as such.
    QTest::newRow("sub holding a vowel separator") << QString("a<sub>") + QChar(0x180E) + QString("</sub>b")
                                                   << "a b";
    QTest::newRow("sub holding a line feed") << "<sub>\n\t</sub><sup>\r</sup>" << "  ";
    QTest::newRow("named entities") << "&nbsp;&deg;&Aring;&times;" << "&#160;&#176;&#197;&#215;";
    QTest::newRow("symbol in a link title")
        << "<a title=\"&#8776;\" href=\"#x\">&#8776;</a>"
        << "<a title=\"&#8776;\" href=\"#x\"><span class=\"symbol8776\">&#8776;</span></a>";
    QTest::newRow("symbol in the title of a link after a tab")
        << "<a\ttitle=\"&#8776;\">&#8776;</a>"
        << "<a\ttitle=\"&#8776;\"><span class=\"symbol8776\">&#8776;</span></a>";
    QTest::newRow("symbol in a title that is no link's")
        << "<abbr title=\"&#8776;\">x</a> <a title=\"&#8776;\">"
        << "<abbr title=\"<span class=\"symbol8776\">&#8776;</span>\">x</a> "
           "<a title=\"<span class=\"symbol8776\">&#8776;</span>\">";
    QTest::newRow("space out of italics") << "<i> x</i>" << " <i>x</i>";
}

void TidyHtmlTest::cases()
{
    QFETCH(QString, html);
    QFETCH(QString, tidy);
    QCOMPARE(cifPreprints::tidyHtml(html), tidy);
}

// A second pass adds line feeds around divisions and a second style to
// every table: the clean-up runs once per page.
void TidyHtmlTest::notIdempotent()
{
    const QString once = cifPreprints::tidyHtml(QStringLiteral("<div><table>"));
    QCOMPARE(once, QStringLiteral("\n<div>\n<table style=\"table-layout:fixed\" width=\"100%\">"));
    QCOMPARE(cifPreprints::tidyHtml(once),
             QStringLiteral("\n\n<div>\n\n<table style=\"table-layout:fixed\" style=\"table-layout:fixed\" width=\"100%\">"));
}

KESTROW_TEST(TidyHtmlTest)
#include "tidyhtmltest.moc"
