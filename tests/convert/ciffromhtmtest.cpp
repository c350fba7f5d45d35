#include "convert/ciffromhtm.h"

#include "convert/ciftohtm.h"

#include "testrunner.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QDebug>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QWidget>

// The whole conversion: its two entry points, Qt 5.15's own exports
// (tests/fixtures/htmtocif, written by QTextDocument::toHtml), and the round
// trip CIF text -> preview HTML -> document -> export -> CIF text.
class CifFromHtmTest : public QObject
{
    Q_OBJECT

private slots:
    void entryPoints_data();
    void entryPoints();
    void qtExports_data();
    void qtExports();
    void roundTrip_data();
    void roundTrip();
    void typedTextIsStable();
};

namespace {

const QString marker(QChar(0x2323));
const QString symbolFont = QStringLiteral("Times New Roman");

QString readFixture(const QString &name)
{
    QFile file(testrunner::ownFixture(QStringLiteral("htmtocif/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// What the reader sees of a document: its blocks, and in them each run of
// text (an image by its file name) with the formats the CIF markup holds.
QString shownText(const QTextDocument &document)
{
    QString shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString lastFormat;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString text = fragment.text();
            if (format.isImageFormat())
                text = QStringLiteral("[") + format.toImageFormat().name().section(QLatin1Char('/'), -2) + "]";
            const QString formatName = QStringLiteral("%1%2%3%4")
                                           .arg(format.fontWeight() > QFont::Normal ? "b" : "")
                                           .arg(format.fontItalic() ? "i" : "")
                                           .arg(int(format.verticalAlignment()))
                                           .arg(format.fontOverline() ? "o" : "");
            if (formatName != lastFormat)
                shown += QStringLiteral("{") + formatName + "}";
            lastFormat = formatName;
            shown += text;
        }
        shown += QStringLiteral("|\n");
    }
    return shown;
}

// CIF text as the preprint shows it.
QString preview(const QString &cif)
{
    QWidget owner;
    cifToHtm forward(&owner);
    bool ok = true;
    QTextDocument document;
    document.setHtml(forward.ciftohtmEnts(cif, QStringLiteral("/app/"), &ok));
    return document.toHtml();
}

QString shown(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return shownText(document);
}

} // namespace

void CifFromHtmTest::entryPoints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<QString>("unicodeOnly");

    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("tilde") << "~" << "\\~" << "~";
    QTest::newRow("caret") << "^" << "\\^" << "^";
    QTest::newRow("backslash") << "\\" << "\\\\" << "\\";
    QTest::newRow("alpha") << "\u03b1" << "\\a" << "\\a";
    QTest::newRow("e acute") << "\u00e9" << "\\'e" << "\\'e";
    QTest::newRow("en space") << "a\u2002b" << "a&ensp;b" << "a&ensp;b";
    QTest::newRow("CJK ideograph") << "\u4e2d" << "\\\\u020013" << "\\\\u020013";
    QTest::newRow("superscripts") << "mm\u207B\u00B9" << "mm^-1^" << "mm^-1^";
    QTest::newRow("escaped tag in plain text") << "&lt;i>" << "\\\\langlei\\\\rangle" << "\\\\langlei\\\\rangle";
    QTest::newRow("tags in plain text") << "<i>x</i>~" << "<i>x</i>\\~" << "<i>x</i>~";
}

void CifFromHtmTest::entryPoints()
{
    QFETCH(QString, text);
    QFETCH(QString, translated);
    QFETCH(QString, unicodeOnly);
    cifFromHtm converter(nullptr);
    QCOMPARE(converter.htmToCifTranslation(text, symbolFont), translated);
    QCOMPARE(converter.findreplaceUnicode(text), unicodeOnly);
}

void CifFromHtmTest::qtExports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cif");

    QTest::newRow("formats") << "formats.html"
                             << "\n\nPlain <b>bold</b> <i>italic <b>both</b></i> H~2~O x<i>~i~</i> y"
                                "<i><b>^b^</b></i> 10^-3^ P\\=1 <b>red</b> under \\\\rightarrow +-\n\nsecond\n";
    QTest::newRow("characters")
        << "characters.html"
        << "\n\na < b > c & \"d\" \\~ \\^ \\\\ \\\\langleb\\\\ranglenot bold\\\\langle/b\\\\rangle \\'e\\'E \\a\\W "
           "...\\\\cdot &ensp;en nb \\\\u020013" + marker + " end\n\nafter blank\nafter break\n";
    QTest::newRow("links and images")
        << "links-images.html"
        << "\n\nSee title and Smith (2001).\n\nA\\\\rightarrowB~\\\\rightarrow~C^\\=3^D\\\\ddb EF G\n\n"
           "\\\\sch\n\n\\\\object_3_tex\n\none\n\ntwo\n\na b \nc d \n";
    QTest::newRow("fragment") << "fragment.html" << "\n\nSee title and Smith (2001).\n";
}

void CifFromHtmTest::qtExports()
{
    QFETCH(QString, file);
    QFETCH(QString, cif);
    const QString html = readFixture(file);
    QVERIFY2(!html.isEmpty(), qPrintable(file));
    QCOMPARE(cifFromHtm(nullptr).htmToCifTranslation(html, symbolFont), cif);
}

void CifFromHtmTest::roundTrip_data()
{
    QTest::addColumn<QString>("cif");

    QTest::newRow("plain words") << "The title compound";
    QTest::newRow("markup characters") << "a \\~ b \\^ c \\\\ d < e & f > g";
    QTest::newRow("formula") << "C~12~H~10~N~2~O and SO~4~^2-^";
    QTest::newRow("bold and italic") << "<i>et al.</i> and <b>bold</b> <i><b>both</b></i>";
    QTest::newRow("accents and Greek") << "Schr\\\"odinger \\'e\\`a\\^o \\<c \\a\\b\\g \\W";
    QTest::newRow("symbol codes") << "\\\\rightarrow \\\\simeq 3 \\\\times 4 \\%";
    QTest::newRow("overlined digit") << "P\\=1";
    QTest::newRow("blank lines") << "one\n\ntwo\n\n\nthree";
    QTest::newRow("typed tags as text") << "\\\\langlei\\\\rangle";
    QTest::newRow("entities") << "&ensp; and &sigmav;";
    QTest::newRow("cursor marker") << "be" + marker + "fore";
    QTest::newRow("comparisons and signs") << "x <= y >= z +- 1 -+ 2";
    QTest::newRow("dashes") << "a -- b --- c";
    QTest::newRow("bond codes") << "C\\db O and C\\tb N";
    QTest::newRow("subscript in italics") << "<i>k~B~</i> T";
    QTest::newRow("dotless i and sharp s") << "\\?i \\&s";
}

void CifFromHtmTest::roundTrip()
{
    QFETCH(QString, cif);
    cifFromHtm converter(nullptr);
    const QString firstHtml = preview(cif);
    // The line feeds of the paragraph around a frame's text do not belong
    // to the value, which the write-back stores without them.
    const QString back = converter.htmToCifTranslation(firstHtml, symbolFont).trimmed();
    const QString secondHtml = preview(back);
    QCOMPARE(shown(secondHtml), shown(firstHtml));
    // Converting what came back changes nothing more.
    QCOMPARE(converter.htmToCifTranslation(secondHtml, symbolFont).trimmed(), back);
}

// Text typed in the preprint, random but repeatable: once converted, its
// CIF text shows the same again after another trip through the preview,
// whatever it holds. Left out of the pool: the typographic spaces, which
// the preview's HTML parser collapses into an ordinary blank, and the signs
// less or greater than or equal, which the preview shows as signs only after
// a blank and so not at the start of a line, where HTML drops the blank.
void CifFromHtmTest::typedTextIsStable()
{
    const QString pool = QString::fromUtf8("abc XYZ 019 ~^\\<>&\"'#;:.,-+=%*/()[]{}|_`"
                                           "\u00e9\u00c5\u00f8\u00df\u0107\u0131\u0130\u01cd"
                                           "\u03b1\u03a9\u03c2\u0397\u00b5\u00b0\u00b1\u00b7\u00d7"
                                           "\u2013\u2014\u2192\u2261\u221e"
                                           "\u4e2d\u00b2\u00a1\u2126\u22d6\u2202");
    QRandomGenerator random(20261217);
    cifFromHtm converter(nullptr);
    for (int round = 0; round < 150; ++round) {
        QTextDocument document;
        QTextCursor cursor(&document);
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i) {
            if (random.bounded(12) == 0)
                cursor.insertBlock();
            cursor.insertText(pool.at(random.bounded(pool.size())));
        }
        const QString cif = converter.htmToCifTranslation(document.toHtml(), symbolFont).trimmed();
        const QString again = converter.htmToCifTranslation(preview(cif), symbolFont).trimmed();
        const QString shownFirst = shown(preview(cif));
        const QString shownAgain = shown(preview(again));
        if (shownAgain != shownFirst)
            qWarning() << document.toPlainText() << cif << again;
        QCOMPARE(shownAgain, shownFirst);
    }
}

KESTROW_TEST(CifFromHtmTest)
#include "ciffromhtmtest.moc"
