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
// "img"), as html5lib reads the page: each one's attributes and its text.
QJsonArray elementsOf(const QByteArray &page, const QString &path)
{
    QProcess reader;
    reader.start(html5Python, {"-c",
                               "import sys, json, html5lib\n"
                               "page = html5lib.parse(sys.stdin.buffer.read(), namespaceHTMLElements=False)\n"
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

KESTROW_TEST(PageAttributesTest)
#include "pageattributestest.moc"
