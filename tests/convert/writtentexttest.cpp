#include "convert/ciffromhtm.h"
#include "convert/ciftohtm.h"
#include "convert/writtentext.h"

#include "testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <functional>

using Rule = std::function<QString(cifToHtm &, const QString &)>;
Q_DECLARE_METATYPE(Rule)

namespace
{

QString preview(cifToHtm &layer, const QString &text)
{
    bool ok = true;
    return layer.ciftohtmEnts(text, QCoreApplication::applicationDirPath() + QLatin1Char('/'), &ok);
}

QString article(cifToHtm &layer, const QString &text)
{
    bool paired = true;
    return layer.ciftosgml(text, &paired, false, true);
}

} // namespace

// The addresses of a text and the text a builder marks pass every rule that
// sets CIF text for the paper as written, each written as its output writes
// text; the text around them is set as before.
class WrittenTextTest : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void convertersNest();
    void addressesComeBackFromThePreprint();
    void ownCharactersOfTheTextStay_data();
    void ownCharactersOfTheTextStay();
};

void WrittenTextTest::rules_data()
{
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const Rule programs = [](cifToHtm &layer, const QString &text) {
        QTemporaryDir folder;
        QFile list(folder.filePath("prog.map"));
        list.open(QIODevice::WriteOnly);
        list.write("apex2{APEX2}\nshelx{SHELX}\n");
        list.close();
        return layer.formatComProgs(text, list.fileName());
    };
    QTest::newRow("program names")
        << programs
        << "Vexa Soft (2014). APEX2. https://www.x.example.com/products/apex2.html?lang=en, www.shelx.example.org/a71."
        << "Vexa Soft (2014). <i>APEX2</i>. https://www.x.example.com/products/apex2.html?lang=en, "
           "www.shelx.example.org/a71.";
    QTest::newRow("bond dashes") << Rule([](cifToHtm &layer, const QString &text) { return layer.formatBonds(text); })
                                 << "C1-C2 at https://x.example.org/C1-C2"
                                 << "C1---C2 at https://x.example.org/C1-C2";
    QTest::newRow("units") << Rule([](cifToHtm &layer, const QString &text) { return layer.unitFormat(text); })
                           << "5 mL, see www.x.example.org/a?v=5%20mL"
                           << "5&unitsp;ml, see www.x.example.org/a?v=5%20mL";
    QTest::newRow("letter case of a value") << Rule([](cifToHtm &layer, const QString &text) {
        return layer.StandardFormatting("_exptl_crystal_colour_primary", text);
    }) << "Blue, see www.Example.org/Blue"
                                            << "blue, see www.Example.org/Blue";
    // Markers, dashes and tags of CIF text around an address; in it "<" and
    // ">" are references, "&" begins the author's reference, and the
    // cursor marker is the cursor anchor.
    QTest::newRow("preview markup")
        << Rule(preview) << "a--b x~2~ https://x.example.org/~u/x--y_^a^?a=1&amp;b=<3> <i>doi:10.1000/A--B\u2323</i>"
        << "a&#8211;b x<sub>2</sub> https://x.example.org/~u/x--y_^a^?a=1&amp;b=&lt;3&gt; "
           "<i>doi:10.1000/A--B<A name=cursortag></A></i>";
    QTest::newRow("article markup")
        << Rule(article) << "a--b x~2~ https://x.example.org/~u/x--y?a=1&b=<3 and 10.1000/a]]>b"
        << "a&ndash;b x<inf>2</inf> https://x.example.org/~u/x--y?a=1&amp;b=&lt;3 and 10.1000/a]]&gt;b";
    // A marker in an address opens nothing: a piece holding one is paired,
    // and a marker left open elsewhere is closed apart from the address.
    const Rule closed = [](cifToHtm &, const QString &text) {
        return cifToHtm::withMarkersClosed(text) + (cifToHtm::cifsupsubpairsOK(text) ? " paired" : " unpaired");
    };
    QTest::newRow("marker in an address") << closed << "see https://x.example.org/~u"
                                          << "see https://x.example.org/~u paired";
    QTest::newRow("marker left open before an address") << closed << "x~2 https://x.example.org/~u"
                                                        << "x~2 https://x.example.org/~u ~ unpaired";
    // A block name marked by a builder: plain text of either output,
    // whatever it holds, and untouched by a rule of its input's kind.
    const QString name = writtenText::marked(QStringLiteral("ph--b<i>&amp;~1~"));
    QTest::newRow("marked text in the preview") << Rule(preview) << "(" + name + ") a--b"
                                                << "(ph--b&lt;i&gt;&amp;amp;~1~) a&#8211;b";
    QTest::newRow("marked text in the article") << Rule(article) << "(" + name + ") a--b"
                                                << "(ph--b&lt;i&gt;&amp;amp;~1~) a&ndash;b";
    QTest::newRow("marked text through a rule, then the preview")
        << Rule([](cifToHtm &layer, const QString &text) { return preview(layer, layer.formatBonds(text)); })
        << "C1-C2 " + name << "C1&#8212;C2 ph--b&lt;i&gt;&amp;amp;~1~";
}

void WrittenTextTest::rules()
{
    QFETCH(Rule, rule);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QWidget owner;
    cifToHtm layer(&owner);
    QCOMPARE(rule(layer, text), expected);
}

// A converter that holds the runs aside while it calls another (the
// preprint's conversion calls the preview's and the word lists) gets its
// placeholders back as they stood, and writes the runs itself.
void WrittenTextTest::convertersNest()
{
    QWidget owner;
    cifToHtm layer(&owner);
    QString text = QStringLiteral("x--y www.x.example.org/a--b ") + writtenText::marked(QStringLiteral("ph--b"));
    const writtenText::aside outer(&text);
    QVERIFY(!text.contains(QLatin1String("ph--b")) && !text.contains(QLatin1String("a--b")));
    const QString inner = layer.formatBonds(preview(layer, text));
    QCOMPARE(outer.back(inner, cifToHtm::writtenAsPreview), QStringLiteral("x&#8211;y www.x.example.org/a--b ph--b"));
    QCOMPARE(outer.back(inner),
             QStringLiteral("x&#8211;y www.x.example.org/a--b ") + writtenText::marked(QStringLiteral("ph--b")));
}

// An edit of the preprint writes its text back into the CIF: an address the
// preprint showed as written goes back as it was, its markup characters
// too, while the markup around it is CIF markup again.
void WrittenTextTest::addressesComeBackFromThePreprint()
{
    QWidget owner;
    cifToHtm layer(&owner);
    const QString cif = QStringLiteral("H~2~O at https://x.example.org/~u/x--y_^a^\\b?c=1&d=2 and 10^3^");
    QTextDocument document;
    document.setHtml(preview(layer, cif));
    QCOMPARE(cifFromHtm(nullptr).htmToCifTranslation(document.toHtml(), QStringLiteral("Times New Roman")).trimmed(),
             cif);
}

void WrittenTextTest::ownCharactersOfTheTextStay_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a placeholder's form") << QStringLiteral("a \ufdd6\ufdd8\ufdd7 b www.x.example.org c");
    QTest::newRow("a mark without its end") << QStringLiteral("a \ufdd4b www.x.example.org");
    QTest::newRow("digits alone") << QStringLiteral("\ufdd8\ufdd7\ufdd5 www.x.example.org");
}

// Characters of the placeholders and marks that a text holds itself are
// text: a rule that changes nothing gives the text back whole.
void WrittenTextTest::ownCharactersOfTheTextStay()
{
    QFETCH(QString, text);
    QCOMPARE(writtenText::outside(text, [](const QString &held) { return held; }), text);
    QString held = text;
    const writtenText::aside runs(&held);
    QVERIFY(!held.contains(QLatin1String("www.")));
    QCOMPARE(runs.back(held), text);
}

KESTROW_TEST(WrittenTextTest)
#include "writtentexttest.moc"
