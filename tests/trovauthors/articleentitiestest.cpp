/*
 * Checks how trovHtmlDoc::htmtosgmlEnts rewrites article text into the article's own spelling of
 * characters. Qt Test calls entities once for each row that entities_data adds, and the row's text
 * and expected markup are fetched by column name. Together the rows pin an order of work: numeric
 * references are read first, the table is applied next, and a number the table's output spells is
 * not read again. replacementsAreAscii backs this up with a sweep over the 16-bit characters.
 */
#include "testrunner.h"
#include "trovauthors/trovhtmldoc.h"

#include <QTest>

// The converter's last step on the article text: numeric references to
// characters, characters to the article's entity names.
class ArticleEntitiesTest : public QObject
{
    Q_OBJECT

private slots:
    void entities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        // Makes a string of one code point; one above U+FFFF comes out as two surrogates, which a
        // single QChar could not hold.
        const auto u = [](uint code) { return QString::fromUcs4(&code, 1); };
        QTest::newRow("empty") << "" << "";
        // The characters >, &, " and < stay references, in decimal even when given in hex: &#X3c;
        // gives &#60;. Other numbers become characters, and a reference lacking its digits or its
        // semicolon stays as typed.
        QTest::newRow("references above and up to >")
            << "&#65;&#0065;&#63; &#62;&#38;&#34;&#60; &#x41;&#X3c; &#; &#12"
            << "AA? &#62;&#38;&#34;&#60; A&#60; &#; &#12";
        QTest::newRow("reference and character alike") << "&#8804;" + u(0x2264) << "&le;&le;";
        QTest::newRow("invisible space removed") << "a&#8203;b" + u(0x200B) + "c" << "abc";
        QTest::newRow("characters without a row stay")
            << "&#198;" + u(0xE6) + u(0x123) + u(0x132) + u(0x1CE) + u(0x3A5) + u(0x3F5) + u(0x2A53)
            << u(0xC6) + u(0xE6) + u(0x123) + u(0x132) + u(0x1CE) + u(0x3A5) + u(0x3F5) + u(0x2A53);
        // 119909 is 0x1D465. The second form spells its UTF-16 halves, 0xD835 and 0xDC65, as two
        // references that must join into the same character.
        QTest::newRow("beyond the basic plane") << "&#119909;|&#55349;&#56421;" << u(0x1D465) + "|" + u(0x1D465);
        QTest::newRow("number too large") << "&#99999999999;" << "&#99999999999;";
        QTest::newRow("search goes on after the ampersand") << "&#38;#8804;" << "&#38;#8804;";
        // 65286 is U+FF06, which folds to a plain ampersand. Numbers have been read by then, so
        // the &#8804; this creates stays and does not become &le;.
        QTest::newRow("fullwidth ampersand is not read again") << "&#65286;#8804;" << "&#8804;";
        QTest::newRow("first row of a character wins")
            << u(0x2261) + u(0x2248) + u(0xB5) + u(0x3BC) + u(0x2213) + u(0x2265)
            << "&ztbnd;&sime;&mu;&mu;&mnplus;&ge;";
        QTest::newRow("latin letters") << u(0xC0) + u(0xE0) + u(0x1CD) + u(0x17E) << "&Agrave;&agrave;&acaron;&zcaron;";
        QTest::newRow("greek and cyrillic")
            << u(0x394) + u(0x2206) + u(0x3D2) + u(0x3A9) + u(0x2126) + u(0x3B5) + u(0x3D5) + u(0x3C6) + u(0x423) +
                   u(0x443) + u(0x3B1)
            << "&Delta;&Delta;&Upsilon;&Omega;&ohm;&epsi;&phiv;&phis;&Ucy;" + u(0x443) + "&alpha;";
        QTest::newRow("quotation marks and signs as text")
            << "&#8220;" + u(0x201D) + u(0x201E) + u(0x2018) + u(0x2019) + u(0x201A) + u(0x2039) + u(0x203A) +
                   u(0x152) + u(0x153) + u(0x192) + u(0x2C6) + u(0x2026) + u(0x2DC)
            << "\"\"\"'''''OEoef^&hellip;&sim;";
        QTest::newRow("arrows") << u(0x219D) + u(0x21DD) + u(0x21D4) + u(0x2192) << "&rarrw;&rarrw;&hArr;&rarr;";
        QTest::newRow("mathematics")
            << u(0x2270) + u(0x2268) + u(0x22B6) + u(0x22B7) + u(0x224B) + u(0x220A) + u(0x25B) + u(0x224D)
            << "&nlE;&lne;&orig;&im;&apid;&epsiv;&epsiv;&asymp;";
        QTest::newRow("private use and brackets") << u(0xE374) + u(0xE838) + u(0x3018) + u(0x301B) << "&And;&ovbar;&loang;&robrk;";
        QTest::newRow("fallbacks")
            << "x" + u(0xB2) + u(0xB9) + u(0xB3) + u(0x12D) + u(0x1FA) + u(0x387) + u(0xBA) + u(0x2DA) + u(0xFF65) +
                   u(0x2500) + u(0x2502) + u(0x2011) + u(0x2010) + u(0xB4) + u(0x441) + u(0x435) + "&#176;"
            << "x<sup>2</sup><sup>1</sup><sup>3</sup>&breve;i&Aring;'&squf;&deg;&deg;&middot;&ndash;|--'ce&deg;";
        // A "<" the folding makes is text: it starts no tag.
        QTest::newRow("fullwidth forms")
            << u(0xFF21) + u(0xFF41) + u(0xFF10) + u(0xFF1C) + u(0xFF06) + u(0xFF02) + u(0xFF5E) + u(0xFF01)
            << "Aa0&#60;&\"~!";
        // Inside an attribute value what the table writes stays characters
        // of the value: its quote as a reference, no markup.
        QTest::newRow("quotation marks in values")
            << "<datafile caption=\"a " + u(0x201D) + " k=" + u(0x201C) + "x" + u(0xFF02) + "\" n='" + u(0x2019) +
                   u(0x201E) + "'>" + u(0x201C) + "t" + u(0x2019) + "</datafile>"
            << "<datafile caption=\"a &#34; k=&#34;x&#34;\" n='&#39;\"'>\"t'</datafile>";
        // The bare > inside the quoted value does not end the tag, so the first superscript two
        // stays a character and the one in the text becomes markup.
        QTest::newRow("markup and names in a value")
            << "<d c=\"x" + u(0xB2) + u(0xFF1C) + "b>" + u(0x3B1) + u(0x2026) + "\">x" + u(0xB2) + "</d>"
            << "<d c=\"x" + u(0xB2) + "&#60;b>&alpha;&hellip;\">x<sup>2</sup></d>";
        QTest::newRow("fullwidth reference stays text")
            << u(0xFF06) + u(0xFF03) + u(0xFF11) + u(0xFF17) + u(0xFF16) + u(0xFF1B) << "&#176;";
        // Names, unlike numbers, are matched after folding: the fullwidth spelling with a Cyrillic
        // U+0435 still ends as &deg;. Case counts, so &Degrees; stays.
        QTest::newRow("degrees") << "&degrees; &Degrees; " + u(0xFF06) + u(0xFF44) + "egr" + u(0x435) + "es" + u(0xFF1B)
                                 << "&deg; &Degrees; &deg;";
    }
    void entities()
    {
        QFETCH(QString, text);
        QFETCH(QString, markup);
        const QString before = text;
        QCOMPARE(trovHtmlDoc::htmtosgmlEnts(text), markup);
        QCOMPARE(text, before);
    }

    // Every replacement is ASCII and holds no character a row matches, so no
    // row can act on what another wrote.
    void replacementsAreAscii()
    {
        // The end is exclusive because a ushort cannot pass 0xFFFF: with <= the counter would wrap
        // to 0 and the loop would never end.
        for (ushort code = 0xA0; code < 0xFFFF; ++code) {
            if (QChar::isSurrogate(code))
                continue;
            const QString out = trovHtmlDoc::htmtosgmlEnts(QString(QChar(code)));
            // Unchanged output means that no row matched.
            if (out == QString(QChar(code)))
                continue;
            for (const QChar c : out)
                QVERIFY2(c.unicode() < 0x80, qPrintable(QString::number(code, 16)));
        }
    }
};

#include "articleentitiestest.moc"
KESTROW_TEST(ArticleEntitiesTest)
