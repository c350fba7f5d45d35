#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/trovauthorssettings.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeAll(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

// The author editor page filled from the exchange file, and who may reach
// the bridge object from a page.
class AuthorEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void fillsRowsJournalAndFunders()
    {
        QTemporaryDir folder;
        writeAll(folder.filePath("_data.xml"),
                 QString::fromUtf8(
                     "<jnlname>Zuna Cryst. \"E\"</jnlname><vexa:authors xmlns:vexa=\"a\">"
                     "<author><forename>Ann</forename><surname>Lee \"Jr\"</surname><addrid>1</addrid>"
                     "<corrauthor>y</corrauthor></author><author><surname>Ott</surname><addrid>1</addrid></author>"
                     "<fundergroup><fundername>Fond &#233;tude &#x3b1; </script><script>x()</fundername>"
                     "<fundergrant>A\nB</fundergrant><fundergrant>C</fundergrant></fundergroup>"
                     "<fundergroup><fundername>\xc5\x81\xc3\xb3" "d\xc5\xba</fundername><fundergrantgroup>"
                     "<fundergrantid>G1</fundergrantid></fundergrantgroup></fundergroup></vexa:authors>"
                     "<vexa:addresses xmlns:vexa=\"b\"><address><id>1</id><city>Bern</city></address>"
                     "<address><id>2</id><city>Nowhere</city></address></vexa:addresses>"));
        Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
        application.loadTrovAuthors();
        const QString page = readAll(application.resourcesInUse() + "/trovauthors/tmpauthorsonly.html");
        QVERIFY(!page.isEmpty());

        QVERIFY(page.contains("name=\"_vexa_publ_author.id\" id=\"_vexa_publ_author.id\" value=\"13\t"
                              "_vexa_publ_author.id\t_vexa_publ_author.forename\t"));
        QVERIFY(page.contains("_vexa_publ_author.orcid\t1\tAnn\tLee &#x22;Jr&#x22;\t?\t?\t?\t?\t?\t?\ty\t?\t?\t?"
                              "\t2\t?\tOtt\t?\t?\t?\t?\t?\t?\t?\t?\t?\t?\" />"));
        // Both authors refer to address 1; address 2 has no author and no row.
        QVERIFY(page.contains("_vexa_publ_author_address.author_id\t?\t?\t?\t?\tBern\t?\t?\t?\t?\t1"
                              "\t?\t?\t?\t?\tBern\t?\t?\t?\t?\t2\" />"));
        QVERIFY(page.contains("var currentjnl = \"Zuna Cryst. \\\"E\\\"\";"));
        // Funder texts are script strings: the page's script cannot be ended
        // from them, line breaks are escapes, characters stay characters.
        QVERIFY(page.contains("var fundrefdata = [{\"name\":\"Fond \\u00e9tude \\u03b1 <\\/script><script>x()\", "
                              "\"id\":\"\", \"subname\":\"\", \"subid\":\"\", \"grants\":[{\"id\":\"A\\nB\", "
                              "\"type\":\"award\", \"recipients\":[]},{\"id\":\"C\", \"type\":\"award\", "
                              "\"recipients\":[]}]}, {\"name\":\"\\u0141\\u00f3d\\u017a\", \"id\":\"\", "
                              "\"subname\":\"\", \"subid\":\"\", \"grants\":[{\"id\":\"G1\", \"type\":\"award\", "
                              "\"recipients\":[\"\"]}]}];"));
        QCOMPARE(page.count("</script>"), 1);
    }

    void missingTemplateChangesOnlyThePageName()
    {
        QTemporaryDir folder;
        Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
        application.loadTrovAuthors(QString(), QString(), QString(), "missing.html");
        QCOMPARE(application.webPage(), QString("missing.html"));
        QVERIFY(!QFileInfo::exists(application.resourcesInUse() + "/trovauthors/tmpmissing.html"));
    }

    void bridgeOnlyForOwnPagesAndSearchHosts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own page") << "%1/trovauthors/authorsonly.html" << true;
        QTest::newRow("filled copy") << "%1/trovauthors/tmpauthorsonly.html" << true;
        QTest::newRow("file outside the folder") << "%1/trovauthors/../../evil.html" << false;
        QTest::newRow("another local file") << "/tmp/page.html" << false;
        QTest::newRow("search host") << "https://search.example.org/orcid?q=a" << true;
        QTest::newRow("remote page") << "https://evil.example.com/trovauthors/authorsonly.html" << false;
        QTest::newRow("search host in a path") << "http://evil.example.com/search.example.org/" << false;
    }

    void bridgeOnlyForOwnPagesAndSearchHosts()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::orcidSearchHost),
                                              "search.example.org");
        QTemporaryDir folder;
        Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
        const QString text = QString(address).replace("%1", application.resourcesInUse());
        const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
        QCOMPARE(application.bridgeAllowed(url), allowed);
    }
};

#include "authoreditortest.moc"
KESTROW_TEST(AuthorEditorTest)
