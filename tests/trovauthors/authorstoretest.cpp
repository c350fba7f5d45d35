#include "answeringprompter.h"
#include "plantednames.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/authordatabase.h"
#include "trovauthors/authorlistxml.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QString declaration = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?><authors>");

// The text of a plain file that is no link; nothing for anything else, which
// the test must not wait on either.
QString plainText(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() ? readAll(path) : QString();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The author database and the write-back to the word processor.
class AuthorStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings settings = trovAuthorsSettings::store();
        settings.remove(QLatin1String(trovAuthorsSettings::authorsXml));
        settings.remove(QLatin1String(trovAuthorsSettings::wordBridge));
        // Each test starts with the delivered, empty database.
        Application::rmDir(Application::resourceCopyFolder());
    }

    void storeMergesAuthorsByName()
    {
        QTemporaryDir folder;
        Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
        const QString database = application.resourcesInUse() + "/trovauthors/authors.xml";
        const QString addresses = "<vexa:addresses xmlns:vexa=\"b\"><address><id>1</id><city>Bern</city></address>"
                                  "</vexa:addresses>";
        application.storeTrovAuthors("<vexa:authors xmlns:vexa=\"a\">"
                                     "<author><forename>Anna</forename><surname>Berg</surname><addrid>1</addrid>"
                                     "<addrid>9</addrid><email>old</email></author>"
                                     "<author><forename>Karl</forename><surname>Ott</surname></author></vexa:authors>",
                                     addresses);
        // The same names, with white space around them: replaced in place.
        application.storeTrovAuthors("<vexa:authors xmlns:vexa=\"a\"><author><forename> Anna </forename>"
                                     "<surname>Berg </surname><email>new</email></author></vexa:authors>",
                                     addresses);
        const QString expected = declaration +
                                 "<author><forename> Anna </forename><surname>Berg </surname><email>new</email></author>"
                                 "<author><forename>Karl</forename><surname>Ott</surname></author></authors>";
        QCOMPARE(readAll(database), expected);
        QCOMPARE(readAll(folder.filePath("authors.xml")), expected);

        // A reference to an address the paper lacks stays a reference.
        application.storeTrovAuthors("<vexa:authors xmlns:vexa=\"a\"><author><forename>Karl</forename>"
                                     "<surname>Ott</surname><addrid>1</addrid><addrid>9</addrid></author></vexa:authors>",
                                     addresses);
        QVERIFY(readAll(database).contains("<surname>Ott</surname><address><id>1</id><city>Bern</city></address>"
                                           "<addrid>9</addrid></author>"));

        // No author element, or only one with no name (a box left empty):
        // nothing is written, and that is said.
        const QString before = readAll(database);
        application.storeTrovAuthors("<vexa:authors xmlns:vexa=\"a\"></vexa:authors>", addresses);
        QCOMPARE(readAll(database), before);
        QCOMPARE(application.storeTrovAuthors("<vexa:authors xmlns:vexa=\"a\"><author><forename> </forename><surname>"
                                              "</surname><email>x</email></author></vexa:authors>",
                                              addresses),
                 QString("No author was stored: the list holds no author with a name."));
        QCOMPARE(readAll(database), before);
    }

    // The store says which list it stored: the document's, as last
    // updated, where the document has one (the editor's changes since are
    // not in it), else the one the editor hands over; an author with no
    // name is left out, and counted.
    void storeSaysWhichList_data()
    {
        QTest::addColumn<QByteArray>("exchange"); // the document's lists; no file when empty
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("stored"); // the surname the database then holds
        QTest::newRow("the document's list")
            << QByteArray("<vexa:authors xmlns:vexa=\"a\"><author><forename>A</forename><surname>Kept</surname>"
                          "</author></vexa:authors>"
                          "<vexa:addresses xmlns:vexa=\"b\"></vexa:addresses>")
            << "The document's author list as last updated (1 author) is stored in your author database; press "
               "Update first to store the edits made here."
            << "Kept";
        QTest::newRow("no document's list")
            << QByteArray() << "The list as edited here (1 author; 1 with no name left out) is stored in your author "
                               "database."
            << "Edited";
    }
    void storeSaysWhichList()
    {
        QFETCH(QByteArray, exchange);
        QFETCH(QString, said);
        QFETCH(QString, stored);
        QTemporaryDir folder;
        if (!exchange.isEmpty())
            writeAll(folder.filePath("_data.xml"), exchange);
        Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
        QCOMPARE(application.storeTrovAuthors("<vexa:authors xmlns:vexa=\"a\"><author><surname>Edited</surname>"
                                              "</author><author></author></vexa:authors>",
                                              QString()),
                 said);
        const QString database = readAll(application.resourcesInUse() + "/trovauthors/authors.xml");
        QVERIFY2(database.contains("<surname>" + stored + "</surname>") && database.count("<author>") == 1,
                 qPrintable(database));
    }

    // The same author spelled two ways, as the word processor writes a name
    // and as the editor writes it back, is one author of the database:
    // stored by two runs of the batch store, one with each spelling.
    void oneAuthorWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("authors");
        QTest::newRow("a decimal reference") << "M&#252;ller" << QString::fromUtf8("M\xc3\xbcller") << 1;
        QTest::newRow("a hexadecimal reference") << QString::fromUtf8("M\xc3\xbcller") << "M&#xFC;ller" << 1;
        QTest::newRow("a named reference") << "M&uuml;ller" << QString::fromUtf8("M\xc3\xbcller") << 1;
        // The list's own escape of an ampersand is text.
        QTest::newRow("an escaped reference") << "M&amp;uuml;ller" << QString::fromUtf8("M\xc3\xbcller") << 2;
    }
    void oneAuthorWhateverTheSpelling()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, authors);
        QTemporaryDir folder;
        QString database;
        for (const QString &surname : {first, second}) {
            writeAll(folder.filePath("_data.xml"), ("<vexa:authors xmlns:vexa=\"a\"><author><forename>J&#246;rg"
                                                    "</forename><surname>" +
                                                    surname + "</surname></author></vexa:authors>")
                                                       .toUtf8());
            Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
            database = readAll(application.resourcesInUse() + "/trovauthors/authors.xml");
        }
        QVERIFY2(database.count("<author>") == authors, qPrintable(database));
        QVERIFY2(database.contains("<surname>" + second + "</surname>"), qPrintable(database));
    }

    void mergesIntoTheDatabase_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("authors"); // stored one after another
        QTest::addColumn<QString>("merged");
        const QString ab = "<author><forename> A </forename>\n<surname>B</surname></author>";
        QTest::newRow("the first author of the name replaced in place")
            << "<authors>" + ab + ab + "</authors>" << QStringList{"<author><forename>A</forename><surname>B</surname>"
                                                                   "<email>new</email></author>"}
            << "<authors><author><forename>A</forename><surname>B</surname><email>new</email></author>" + ab +
                   "</authors>";
        QTest::newRow("the name in other elements, or split") << "<authors><author><surname>B</surname><forename>A"
                                                                 "</forename></author></authors>"
                                                              << QStringList{ab}
                                                              << "<authors><author><surname>B</surname><forename>A"
                                                                 "</forename></author>" + ab + "</authors>";
        QTest::newRow("an added author found again")
            << declaration + "</authors>" << QStringList{ab, "<author><forename>A</forename><surname>B</surname>"
                                                             "</author>"}
            << declaration + "<author><forename>A</forename><surname>B</surname></author></authors>";
        // A value that holds the database's end tag is no place for authors.
        QTest::newRow("an end tag in a value") << "<authors><author><note></authors></note></author></authors>"
                                              << QStringList{ab}
                                              << "<authors><author><note></authors></note></author>" + ab +
                                                     "</authors>";
    }

    void mergesIntoTheDatabase()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, authors);
        QFETCH(QString, merged);
        authorDatabase base(database);
        for (const QString &author : authors)
            base.store(author, authorListXml::field(author, "forename"), authorListXml::field(author, "surname"));
        QCOMPARE(base.text(), merged);
    }

    void neverWritesThroughLinks_data()
    {
        QTest::addColumn<QString>("link");   // beside the document, or the master elsewhere
        QTest::addColumn<bool>("target");    // whether the file it links to exists
        QTest::addColumn<QString>("master"); // the master database: none, a plain file, the link
        QTest::addColumn<QString>("action");
        QTest::newRow("a new master at a dangling link") << "docs/authors.xml" << false << "none" << "start";
        // The stored master is read and copied beside the document, in
        // place of the link there; it stays the master.
        QTest::newRow("another folder's master, a link beside the document") << "docs/authors.xml" << true << "plain"
                                                                             << "start";
        QTest::newRow("a master that is a link") << "elsewhere/authors.xml" << true << "link" << "start";
        QTest::newRow("the update at a linked exchange file") << "docs/_data.xml" << true << "none" << "update";
        QTest::newRow("the article at a link") << "docs/paper.sgml" << true << "none" << "save";
    }

    // A received folder of links: the helper writes the files it names
    // itself beside the document as plain files, never through a link, and
    // never keeps a link as the master database.
    void neverWritesThroughLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, target);
        QFETCH(QString, master);
        QFETCH(QString, action);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("docs") && QDir(root.path()).mkpath("elsewhere"));
        const QString victim = root.filePath("elsewhere/victim");
        if (target) {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        QVERIFY(QFile::link(victim, root.filePath(link)));
        const QString masterPath = master == "link" ? root.filePath(link) : root.filePath("elsewhere/master.xml");
        if (master == "plain") {
            QFile file(masterPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write((declaration + "</authors>").toUtf8());
        }
        if (master != "none")
            trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::authorsXml), masterPath);

        Application application(nullptr, root.filePath("docs/paper.docx_data.xml"), true);
        answeringPrompter prompts;
        if (action == "update")
            application.trovAuthorsReady("<a/>", "<b/>");
        if (action == "save") {
            QVERIFY(application.addHtmlElement("FILE:" + root.filePath("docs/paper.docx")));
            application.converter()->elementList << "<p class=\"Vexatitle\" >T</p>";
            QVERIFY(application.addHtmlElement("SAVE"));
        }

        QCOMPARE(QFileInfo::exists(victim), target);
        if (target)
            QCOMPARE(readAll(victim), QString("kept"));
        if (link.startsWith("docs/")) {
            QVERIFY(!QFileInfo(root.filePath(link)).isSymLink());
            QVERIFY(QFileInfo(root.filePath(link)).isFile());
        }
        const QString stored =
            trovAuthorsSettings::store().value(QLatin1String(trovAuthorsSettings::authorsXml)).toString();
        QCOMPARE(stored, master == "plain" ? masterPath : root.filePath("docs/authors.xml"));
        QVERIFY(!QFileInfo(stored).isSymLink());
        QVERIFY(readAll(stored).startsWith(declaration));
        QVERIFY(readAll(root.filePath("docs/authors.xml")).startsWith(declaration));
    }

    void readsNoPlantedName_data()
    {
        QTest::addColumn<QString>("name");    // beside the document xy1234.docx
        QTest::addColumn<QString>("kind");    // what stands under it: a plain file, or one of the planted kinds
        QTest::addColumn<QString>("action");  // what reads it
        QTest::addColumn<QByteArray>("text"); // the file's, or the file's a link leads to
        QTest::addColumn<QString>("shows");   // what the helper makes of the text when it reads it
        const struct {
            const char *name, *action;
            QByteArray text;
            const char *shows;
        } names[] = {
            {"_data.xml", "store",
             "<vexa:authors xmlns:vexa=\"a\"><author><surname>Planted</surname></author>"
             "</vexa:authors>",
             "Planted"},
            {"_data.xml", "start",
             "<vexa:authors xmlns:vexa=\"a\"><author><surname>Planted</surname></author>"
             "</vexa:authors>",
             "Planted"},
            {".submission_info", "reload",
             "<authors><author><forename>A</forename><surname>Planted</surname>"
             "</author></authors><addresses></addresses>",
             "Planted"},
            {".production_info", "save", "xy1234:2013-01-02:2013-02-03:c:research:chem:10.9/planted", "10.9/planted"},
            {".submission_info_pdb", "save", "<pdbids>9PLT</pdbids>", "9plt"},
            {"xy1234sup1.cif", "save", "data_a\n_database_code_depnum_ccdc_archive 'CCDC 987654'\n", "987654"},
            {".xy1234sup2.txt_frag", "save", "<datafile caption=\"planted\"></datafile>", "planted"},
            {"xy1234openaccess.txt", "save", "yes", "\"^authorcopyrightquerytype\"0>"},
            {"xy1234.sgml", "cover page", "<vexa-art><atl>Planted</atl></vexa-art>", "Planted"},
        };
        for (const auto &name : names) {
            for (const QString &kind : QStringList{"plain file"} + plantedNames::kinds())
                QTest::addRow("%s, %s: %s", name.name, name.action, qPrintable(kind))
                    << name.name << kind << name.action << name.text << name.shows;
        }
    }

    // The files the helper reads by its own names beside a document, in a
    // folder somebody else filled: a plain file of the folder is read; a
    // FIFO is never waited on, a device never read, a link out of the
    // folder never followed.
    void readsNoPlantedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(QByteArray, text);
        QFETCH(QString, shows);
        QTemporaryDir root;
        const QString docs = root.filePath("docs");
        QVERIFY(QDir().mkpath(docs) && QDir().mkpath(root.filePath("elsewhere")));
        const QString path = docs + "/" + name;
        const QString outside = root.filePath("elsewhere/" + name);
        writeAll(kind == "plain file" ? path : outside, text);
        if (kind != "plain file")
            QVERIFY(plantedNames::plant(kind, path, outside));
        // The file a fragment describes.
        writeAll(docs + "/xy1234sup2.txt", "data");
        QApplication::clipboard()->clear();

        QString made;
        {
            const plantedNames::fifoWatch watch(path);
            Application application(nullptr, docs + "/paper.docx_data.xml", true);
            if (action != "store" && action != "cover page")
                QVERIFY(application.addHtmlElement("FILE:" + docs + "/xy1234.docx"));
            if (action == "start" || action == "reload")
                application.loadTrovAuthors();
            if (action == "save") {
                application.converter()->elementList << "<p class=\"Vexatitle\" >T</p>";
                QVERIFY(application.addHtmlElement("SAVE"));
            }
            if (action == "cover page")
                made = application.getSupData(docs + "/xy1234.docx") ? QApplication::clipboard()->mimeData()->html()
                                                                     : QString();
            const QString database = application.resourcesInUse() + "/trovauthors/authors.xml";
            for (const QString &file :
                 {database, docs + "/authors.xml", application.resourcesInUse() + "/trovauthors/tmpauthorsonly.html",
                  docs + "/xy1234.sgml"}) {
                if (file != path)
                    made += plainText(file);
            }
            QVERIFY2(!watch.waited(), "a FIFO was opened");
        }
        QCOMPARE(made.contains(shows), kind == "plain file");
    }

    void startCopiesTheStoredMaster_data()
    {
        QTest::addColumn<QString>("master"); // where the stored master lies
        QTest::addColumn<QString>("kind");   // a plain file, missing, or a planted kind
        QTest::addColumn<QString>("start");  // the document the helper starts with
        QTest::addColumn<bool>("read");      // whether its authors reach the start's database
        QTest::newRow("beside the document") << "docs/authors.xml"
                                             << "plain file"
                                             << "docs/paper.docx" << true;
        QTest::newRow("beside the document, a FIFO") << "docs/authors.xml"
                                                     << "FIFO"
                                                     << "docs/paper.docx" << false;
        QTest::newRow("beside another document") << "other/authors.xml"
                                                 << "plain file"
                                                 << "docs/paper.docx" << true;
        QTest::newRow("beside another document, a FIFO") << "other/authors.xml"
                                                         << "FIFO"
                                                         << "docs/paper.docx" << false;
        QTest::newRow("beside another document, a link to a device") << "other/authors.xml"
                                                                     << "link to a device"
                                                                     << "docs/paper.docx" << false;
        QTest::newRow("beside another document, missing") << "other/authors.xml"
                                                          << "missing"
                                                          << "docs/paper.docx" << false;
        QTest::newRow("beside another document, a start without a folder") << "other/authors.xml"
                                                                           << "plain file"
                                                                           << "paper.docx" << true;
        QTest::newRow("the user's own, a start without a folder") << "own"
                                                                  << "plain file"
                                                                  << "paper.docx" << true;
    }

    // The stored master is the user's lasting list, wherever an earlier
    // start made it: a start copies it beside its document (or into the
    // working database) and keeps it. Only a master that is missing or
    // refused (a FIFO, which is never waited on, a device, a link) is
    // replaced by a new one beside the document, and the status line says
    // so.
    void startCopiesTheStoredMaster()
    {
        QFETCH(QString, master);
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(bool, read);
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath("docs")) && QDir().mkpath(root.filePath("other")));
        const QString path = master == "own" ? Application::masterFolder() + "/authors.xml" : root.filePath(master);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QByteArray planted = (declaration + "<author><surname>Planted</surname></author></authors>").toUtf8();
        if (kind == "plain file")
            writeAll(path, planted);
        else if (kind != "missing")
            QVERIFY(plantedNames::plant(kind, path, QString()));
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::authorsXml), path);
        const bool inFolder = start.contains('/');
        const QString ownMaster =
            inFolder ? root.filePath("docs/authors.xml") : Application::masterFolder() + "/authors.xml";
        {
            const plantedNames::fifoWatch watch(path);
            Application application(nullptr, (inFolder ? root.filePath(start) : start) + "_data.xml", true);
            QVERIFY2(!watch.waited(), "a FIFO was opened");
            const QString database = application.resourcesInUse() + "/trovauthors/authors.xml";
            QCOMPARE(plainText(inFolder ? ownMaster : database).contains("Planted"), read);
            application.loadTrovAuthors();
            const QString page = plainText(application.resourcesInUse() + "/trovauthors/tmpauthorsonly.html");
            const QString said = QStringLiteral("The master author database %1 was not read: ").arg(path);
            QVERIFY2(page.contains(said) == !read, qPrintable(page));
            if (!read)
                QVERIFY(page.contains(QStringLiteral("a new one was made at %1.").arg(ownMaster)));
        }
        QCOMPARE(trovAuthorsSettings::store().value(QLatin1String(trovAuthorsSettings::authorsXml)).toString(),
                 read ? path : ownMaster);
        QVERIFY(plainText(read ? path : ownMaster).startsWith(declaration));
        if (master != "own" && kind == "plain file")
            QCOMPARE(plainText(path).toUtf8(), planted);
        QFile::remove(Application::masterFolder() + "/authors.xml");
    }

    // The user's list goes with every document: what the master gained in
    // one folder reaches a start from another, whose copy then holds it, and
    // the master stays where it is.
    void masterServesEveryFolder()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath("A")) && QDir().mkpath(root.filePath("B")));
        { Application first(nullptr, root.filePath("A/paper_data.xml"), true); }
        const QString master = root.filePath("A/authors.xml");
        QCOMPARE(trovAuthorsSettings::store().value(QLatin1String(trovAuthorsSettings::authorsXml)).toString(),
                 master);
        QString text = plainText(master);
        QVERIFY(text.endsWith("</authors>"));
        text.insert(text.size() - 10, "<author><forename>Ada</forename><surname>Added</surname></author>");
        writeAll(master, text.toUtf8());
        Application second(nullptr, root.filePath("B/paper_data.xml"), true);
        QVERIFY2(plainText(root.filePath("B/authors.xml")).contains("<surname>Added</surname>"),
                 qPrintable(plainText(root.filePath("B/authors.xml"))));
        QCOMPARE(trovAuthorsSettings::store().value(QLatin1String(trovAuthorsSettings::authorsXml)).toString(),
                 master);
        QVERIFY(plainText(master).contains("<surname>Added</surname>"));
        // A store of this start merges into the list the master holds, and
        // the master keeps every author it had.
        second.storeTrovAuthors("<vexa:authors xmlns:vexa=\"a\"><author><forename>Karl</forename><surname>Ott</surname>"
                                "</author></vexa:authors>",
                                QString());
        QVERIFY2(plainText(master).contains("<surname>Added</surname>"), qPrintable(plainText(master)));
        QVERIFY(plainText(master).contains("<surname>Ott</surname>"));
    }

    void unwritableExchangeFileIsReported()
    {
        QTemporaryDir folder;
        // A document "folder" that is a file: nothing can be written there.
        QFile plain(folder.filePath("file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        Application application(nullptr, folder.filePath("file/paper.docx_data.xml"), true);
        QApplication::clipboard()->setText("kept");
        answeringPrompter prompts;
        application.trovAuthorsReady("<a/>", "<b/>", "<p>html</p>");
        QCOMPARE(prompts.texts(), QStringList{"Unable to write to document"});
        QCOMPARE(prompts.asked.at(0).title, QString("Error"));
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
        QVERIFY(!QFileInfo::exists(application.updateScriptPath()));
    }

    void writeBackWithoutBridgeSaysItDidNotRun()
    {
        QTemporaryDir folder;
        const QString name = QString::fromUtf8("my \"best\" paper \xc3\xa9.docx");
        Application application(nullptr, folder.filePath(name + "_data.xml"), true);
        answeringPrompter prompts;
        const QString first = QString::fromUtf8("<vexa:authors xmlns:vexa=\"a\"><author><surname>\xc5\x81\xc3\xb3");
        application.trovAuthorsReady(first, "</surname></author></vexa:authors>", "<b>list</b>");

        QCOMPARE(readAll(folder.filePath("_data.xml")), first + "</surname></author></vexa:authors>");
        const QStringList script = readAll(application.updateScriptPath()).split('\n');
        QCOMPARE(script.size(), 18);
        QCOMPARE(script.at(6), QString::fromUtf8("    activate object document (\"my \\\"best\\\" paper \xc3\xa9.docx\")"));
        QCOMPARE(script.at(3), QString("\tend tell"));
        QVERIFY(QApplication::clipboard()->mimeData()->html().contains("<b>list</b>"));
        QCOMPARE(prompts.asked.size(), 1);
        QVERIFY(prompts.asked.at(0).text.contains("did not run"));
    }

    void writeBackRunsTheBridgeWithTheScript()
    {
        QTemporaryDir folder;
        const QString stub = folder.filePath("bridge.sh");
        QFile file(stub);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/ran.part\" && mv \"$(dirname \"$0\")/ran.part\" "
                   "\"$(dirname \"$0\")/ran\"\n");
        file.close();
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::wordBridge), "/bin/sh \"" + stub + "\"");
        Application application(nullptr, folder.filePath("paper.docx_data.xml"), true);
        answeringPrompter prompts;
        application.trovAuthorsReady("<a/>", "<b/>");
        QCOMPARE(prompts.texts(), QStringList());
        QTRY_COMPARE(readAll(folder.filePath("ran")), application.updateScriptPath());
    }
};

#include "authorstoretest.moc"
KESTROW_TEST(AuthorStoreTest)
