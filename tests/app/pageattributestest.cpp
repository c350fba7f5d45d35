#include "../preprint/preprintfixture.h"
#include "batchrun.h"
#include "testrunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace
{

// The elements of a page that the path finds (ElementTree's form: "li/a",
// "img"), as html5lib reads the page (UTF-8, as the jobs write it): each
// one's attributes and its text.
QJsonArray elementsOf(const QByteArray &page, const QString &path)
{
    QProcess reader;
    reader.start(html5Python, {"-c",
                               "import sys, json, html5lib\n"
                               "page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False,\n"
                               "                      transport_encoding='utf-8')\n"
                               "found = [{'attributes': dict(e.attrib), 'text': ''.join(e.itertext())}\n"
                               "         for e in page.iterfind('.//' + sys.argv[1])]\n"
                               "sys.stdout.write(json.dumps(found))\n",
                               path});
    reader.write(page);
    reader.closeWriteChannel();
    reader.waitForFinished(600000);
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

// Of the elements, those whose text holds the mark.
QJsonArray holding(const QJsonArray &elements, const QString &mark)
{
    QJsonArray found;
    for (const QJsonValue &each : elements) {
        if (each.toObject().value("text").toString().contains(mark))
            found.append(each);
    }
    return found;
}

} // namespace

// What the program writes into attributes from CIF text, and around the
// markup that CIF text keeps, read as a browser reads the batch pages: the
// attributes hold the text's characters and no markup, and no step writes
// into a value of the CIF's.
class PageAttributesTest : public QObject
{
    Q_OBJECT

private slots:
    void sectionTitles_data();
    void sectionTitles();
    void cifTextStaysText_data();
    void cifTextStaysText();
};

void PageAttributesTest::sectionTitles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("titled");  // the contents links carry the section's title
    QTest::addColumn<bool>("tagged"); // the page links geometry values to the tables
    QTest::newRow("interactive page") << QStringList{"-htmcoX", "t.cif", "C"} << true << true;
    QTest::newRow("interactive page of the other assembly") << QStringList{"-htmcoX", "t.cif", "CB"} << true << true;
    QTest::newRow("static preprint") << QStringList{"-htmx", "t.cif"} << false << false;
}

// A body section's title reaches the contents list: its link has only the
// title and the address of the section, and holds the whole title, whatever
// markup the title keeps; the geometry values of a section's markup stay as
// written while those of its text are linked. The guard of the page finds
// nothing of the program's own to show as text.
void PageAttributesTest::sectionTitles()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, titled);
    QFETCH(bool, tagged);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    QVERIFY(QFile::copy(testrunner::ownFixture("app/sectiontitles.cif"), folder.filePath("t.cif")));
    const batchRun run = batchRun::of(folder.path(), arguments);
    QCOMPARE(run.status, 0);
    QVERIFY2(!run.err.contains("Markup that the program does not write"), run.err.constData());

    const QJsonArray links = elementsOf(run.out, "li/a");
    const struct {
        const char *mark;
        const char *title;
    } sections[] = {{"ZZTOC", "Zz ZZTOC"}, {"context", "Chemical context"}};
    for (const auto &section : sections) {
        const QJsonArray found = holding(links, section.mark);
        QCOMPARE(found.size(), 1);
        const QJsonObject link = found.first().toObject();
        const QJsonObject attributes = link.value("attributes").toObject();
        QVERIFY2(link.value("text").toString().endsWith(section.title), qPrintable(link.value("text").toString()));
        QStringList names = attributes.keys();
        QCOMPARE(names, titled ? QStringList({"href", "title"}) : QStringList({"href"}));
        QVERIFY2(attributes.value("href").toString().startsWith('#'), qPrintable(attributes.value("href").toString()));
        if (titled)
            QCOMPARE(attributes.value("title").toString(), QString(section.title));
    }

    const QJsonArray pictures = elementsOf(run.out, "img[@src='a.png']");
    QVERIFY(!pictures.isEmpty());
    for (const QJsonValue &picture : pictures)
        QCOMPARE(picture.toObject().value("attributes").toObject().value("alt").toString(), QString("q 0.85 (2) r"));
    const QJsonArray values = holding(elementsOf(run.out, "a[@class='fuzzy']"), "0.85 (2)");
    QCOMPARE(values.isEmpty(), !tagged);
}

void PageAttributesTest::cifTextStaysText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("geometry"); // the page converts the geometry and extra tables as the interactive page does
    QTest::newRow("interactive page") << QStringList{"-htmcoX", "t.cif", "C"} << true;
    QTest::newRow("static preprint") << QStringList{"-htmx", "t.cif"} << false;
    QTest::newRow("template preprint") << QStringList{"-htmPX", "t.cif", "C"} << false;
}

// The sample with markup of the builders' and the clean-ups' own words in
// its text: a bond label that writes a hidden division, an extra table's
// head that ends three, the symbol font's name in the abstract's text, and
// a picture whose alternative text names a character by its reference.
// None of it becomes markup or changes, the reference means its character,
// and the program's own divisions, anchors and symbol-font spans are as
// the page writes them.
void PageAttributesTest::cifTextStaysText()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, geometry);
    if (!QFile::exists(html5Python))
        QSKIP("python3 with html5lib is not installed (Debian package python3-html5lib)");
    const auto folderHolder = testrunner::unmarkedFolder();
    const QTemporaryDir &folder = *folderHolder;
    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QString cif = QString::fromUtf8(sample.readAll());
    const int sizeBefore = cif.size();
    cif.replace("N1 C6 1.3412(18) . yes", "N1 'C6 <div class=\"zzhide\" id=\"zzid1\" style=\"display:none;\">' 1.3412(18) . yes");
    cif.replace("In the title compound,", "In the title <img src=\"a.png\" alt=\"q &#945; r\" /> font-family:Standard "
                                          "Symbols l ZZFONT \\a compound,");
    QVERIFY(cif.size() > sizeBefore + 100);
    cif += "\nloop_\n_geom_extra_tableA_col_1\n_geom_extra_tableA_col_2\nZZCELL1 ZZCELL2\n"
           "_geom_extra_table_head_A '<div class=\"zz\" id=\"zz\"></div></div></div>ZZHEAD'\n"
           "_geom_table_footnote_A ZZFOOT\n";
    QFile file(folder.filePath("t.cif"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cif.toUtf8());
    file.close();
    const batchRun run = batchRun::of(folder.path(), arguments);
    QCOMPARE(run.status, 0);
    QVERIFY2(!run.err.contains("Markup that the program does not write"), run.err.constData());

    const QJsonArray pictures = elementsOf(run.out, "img[@src='a.png']");
    QVERIFY(!pictures.isEmpty());
    for (const QJsonValue &picture : pictures)
        QCOMPARE(picture.toObject().value("attributes").toObject().value("alt").toString(), QString::fromUtf8("q α r"));
    const QJsonArray paragraphs = holding(elementsOf(run.out, "p"), "ZZFONT");
    QVERIFY(!paragraphs.isEmpty());
    for (const QJsonValue &paragraph : paragraphs)
        QVERIFY2(paragraph.toObject().value("text").toString().contains("font-family:Standard Symbols l ZZFONT"),
                 qPrintable(paragraph.toObject().value("text").toString()));
    // The symbol of the abstract's "\a" in a span of the page's own font.
    const QJsonArray symbols = holding(elementsOf(run.out, "p/span"), QString::fromUtf8("α"));
    QVERIFY(!symbols.isEmpty());
    for (const QJsonValue &symbol : symbols) {
        const QString style = symbol.toObject().value("attributes").toObject().value("style").toString();
        QVERIFY2(style.startsWith("font-family:") && !style.contains("Standard Symbols"), qPrintable(style));
    }
    if (!geometry)
        return;
    QVERIFY(elementsOf(run.out, "div[@class='zzhide']").isEmpty());
    QVERIFY(elementsOf(run.out, "div[@id='zz']").isEmpty());
    const QJsonArray extra = elementsOf(run.out, "div[@id='extratables']/div[@class='tablewrapxtable']");
    QCOMPARE(extra.size(), 1);
    const QString extraText = extra.first().toObject().value("text").toString();
    QVERIFY2(extraText.contains("ZZHEAD") && extraText.contains("ZZCELL2") && extraText.contains("ZZFOOT"),
             qPrintable(extraText));
    // The label's anchors in the tables stay anchors, the label in their names.
    const QJsonArray anchors = holding(elementsOf(run.out, "td/a"), "C6 <div class=\"zzhide\"");
    QVERIFY(!anchors.isEmpty());
    for (const QJsonValue &anchor : anchors)
        QVERIFY(anchor.toObject().value("attributes").toObject().value("name").toString().contains("zzhide"));
}

KESTROW_TEST(PageAttributesTest)
#include "pageattributestest.moc"
