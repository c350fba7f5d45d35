#include "answeringprompter.h"
#include "helperfixture.h"
#include "httpstub.h"
#include "testrunner.h"
#include "trovauthors/application.h"
#include "trovauthors/authorlistxml.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovhtmldoc.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QHash>
#include <QSet>
#include <QMetaMethod>
#include <QRegExp>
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

// An exchange file with every part a word processor stores: journal
// choice, authors with all their details, two addresses, and funders with
// plain grants and with a grant group.
const QByteArray fullExchange =
    "<jnlname>Zuna Cryst. E</jnlname><jnlcategory>Research papers</jnlcategory><jnlfield>Chemistry</jnlfield>"
    "<vexa:authors xmlns:vexa=\"http://vexa.example.org/trovauthors\">"
    "<author><prefix>Dr</prefix><forename>Ann</forename><surname>Lee</surname><suffix>Jr</suffix>"
    "<addrid>1</addrid><addrid>2</addrid><email>ann@lab.org</email><corrauthor>y</corrauthor>"
    "<contactauthor>y</contactauthor><phone>+47 555</phone><fax>+47 556</fax><vexaid>123</vexaid>"
    "<orcid>0000-0002-1825-0097</orcid><note>N\xc3\xa9" "e Smith &amp; \"co\"</note></author>"
    "<author><forename>Bob</forename><surname>Kay</surname><addrid>2</addrid></author>"
    "<fundergroup><fundername>Fund &amp; Trust</fundername><funderid>100000001</funderid>"
    "<fundersubname>Sub</fundersubname><fundersubid>9</fundersubid><fundergrant>G-1</fundergrant>"
    "<fundergrant>G-2</fundergrant></fundergroup>"
    "<fundergroup><fundername>Fond B</fundername><fundergrantgroup><fundergranttype>contract</fundergranttype>"
    "<fundergrantid>C7</fundergrantid><fundergrantrecipient>Ann Lee</fundergrantrecipient></fundergrantgroup>"
    "</fundergroup></vexa:authors>"
    "<vexa:addresses xmlns:vexa=\"http://vexa.example.org/trovaddresses\">"
    "<address><id>1</id><department>Chemistry</department><organization>Uni</organization><street>1 Road</street>"
    "<city>Town</city><province>Sogn</province><code>5003</code><country>Norway</country>"
    "<full>Chemistry, Uni, Town</full></address>"
    "<address><id>2</id><organization>Lab</organization><city>Bern</city><country>Switzerland</country></address>"
    "</vexa:addresses>";

// An author's details and the details of each address it names, as one text
// per author, whatever the ids of the addresses.
QStringList authorsWithAddresses(const QString &exchange)
{
    QString authors, addresses;
    authorListXml::takeWrappers(exchange, &authors, &addresses);
    QHash<QString, QString> addressById;
    for (const QString &address : authorListXml::elements(addresses, "address")) {
        QStringList parts;
        for (const char *name : {"department", "organization", "street", "city", "province", "code", "country", "full"})
            parts << authorListXml::field(address, name);
        addressById.insert(authorListXml::field(address, "id"), parts.join('|'));
    }
    QStringList result;
    for (const QString &author : authorListXml::elements(authors, "author")) {
        QStringList parts;
        for (const char *name : {"prefix", "forename", "surname", "suffix", "email", "corrauthor", "contactauthor",
                                 "phone", "fax", "vexaid", "orcid", "note"})
            parts << authorListXml::field(author, name);
        for (const QString &id : authorListXml::contents(author, "addrid", authorListXml::Content::NonEmpty, true))
            parts << addressById.value(id);
        result << parts.join('|');
    }
    return result;
}

} // namespace

// The author editor page filled from the exchange file, and who may reach
// the bridge object from a page.
class AuthorEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // No word-processor bridge: an update only writes, and says so.
        trovAuthorsSettings::store().remove(QLatin1String(trovAuthorsSettings::wordBridge));
    }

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

    void valuesStayText_data()
    {
        QTest::addColumn<QString>("value"); // as the exchange file holds it
        QTest::addColumn<QString>("shown"); // as the editor must show it
        QTest::newRow("quotes, brackets and an ampersand")
            << "\"a\" 'b' <i>c</i> > & d" << "\"a\" 'b' <i>c</i> > & d";
        QTest::newRow("references") << "&lt;b&gt; &amp; &quot;q&quot; &#X22;x&#x22; &#233;"
                                    << "<b> & \"q\" \"x\" \u00e9";
        QTest::newRow("end of the page's script")
            << "</script><script>window.ran = 1;</script>" << "</script><script>window.ran = 1;</script>";
        // The funder list, put where an author's value named its declaration,
        // would end the input's attribute and open an element of its own.
        QTest::newRow("element from the funder list")
            << "><img src=x onerror='window.ran = 1;'><input value=&#X22;"
            << "><img src=x onerror='window.ran = 1;'><input value=\"";
        QTest::newRow("the funder declaration") << "var fundrefdata = [];" << "var fundrefdata = [];";
    }

    // A value of the exchange file, received with the document, reaches the
    // editor as the text it is, in an author, an address and a funder alike:
    // nothing of it becomes markup or script of the page.
    void valuesStayText()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const QString exchange = "<vexa:authors xmlns:vexa=\"a\"><author><forename>Ann</forename><surname>" + value +
                                 "</surname><addrid>1</addrid><note>var fundrefdata = [];</note></author>"
                                 "<fundergroup><fundername>" + value + "</fundername></fundergroup></vexa:authors>"
                                 "<vexa:addresses xmlns:vexa=\"b\"><address><id>1</id><city>" + value +
                                 "</city></address></vexa:addresses>";
        helperFixture f(exchange.toUtf8());
        QTRY_VERIFY(f.editorReady());
        QCOMPARE(f.run("document.getElementsByTagName('img').length + document.getElementsByTagName('script').length + "
                       "document.getElementsByTagName('input').length - document.querySelectorAll('.author input, "
                       ".address input').length")
                     .toInt(),
                 1 + 2 + 4); // the page's own script, hidden inputs and controls
        QCOMPARE(f.run("typeof window.ran").toString(), QString("undefined"));
        QCOMPARE(f.run("document.getElementsByClassName('author').length").toInt(), 1);
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('author')[0], 'surname')").toString(), shown);
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('author')[0], 'note')").toString(),
                 QString("var fundrefdata = [];"));
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('address')[0], 'city')").toString(), shown);
        QCOMPARE(f.run("fundrefdata.length").toInt(), 1);
        QCOMPARE(f.run("fundrefdata[0].name").toString(), shown);
    }

    void namedReferencesShowAsCharacters_data()
    {
        QTest::addColumn<QString>("value");   // as the exchange file holds it
        QTest::addColumn<QString>("shown");   // in the editor
        QTest::addColumn<QString>("written"); // back into the exchange file by an update without edits
        QTest::newRow("a letter") << "J&ouml;rg"
                                  << "J\u00f6rg"
                                  << "J\u00f6rg";
        QTest::newRow("a letter and a space") << "caf&eacute; &nbsp;x"
                                              << "caf\u00e9 \u00a0x"
                                              << "caf\u00e9 \u00a0x";
        QTest::newRow("a letter inside") << "Z&uuml;rich"
                                         << "Z\u00fcrich"
                                         << "Z\u00fcrich";
        // The list's own escape of an ampersand stays an ampersand.
        QTest::newRow("an escaped reference") << "&amp;ouml;"
                                              << "&ouml;"
                                              << "&amp;ouml;";
        // A tab ends a cell of the rows: the named one too becomes a blank.
        QTest::newRow("a tab") << "a&Tab;b"
                               << "a b"
                               << "a b";
    }

    // A named reference of the exchange file that the list's reading leaves
    // alone reaches the editor as the character it names, as the page reads
    // it, and an update writes that character back, not the reference's text.
    void namedReferencesShowAsCharacters()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        helperFixture f(("<vexa:authors xmlns:vexa=\"a\"><author><forename>Ann</forename><surname>" + value +
                         "</surname><addrid>1</addrid></author></vexa:authors><vexa:addresses xmlns:vexa=\"b\">"
                         "<address><id>1</id><city>" +
                         value + "</city></address></vexa:addresses>")
                            .toUtf8());
        QTRY_VERIFY(f.editorReady());
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('author')[0], 'surname')").toString(), shown);
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('author')[0], 'forename')").toString(), QString("Ann"));
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('address')[0], 'city')").toString(), shown);
        answeringPrompter prompts;
        f.application->authorsEditor()->doneClicked();
        QString authors, addresses;
        authorListXml::takeWrappers(readAll(f.exchangePath()), &authors, &addresses);
        QCOMPARE(authorListXml::field(authorListXml::elements(authors, "author").value(0), "surname"), written);
        QCOMPARE(authorListXml::field(authorListXml::elements(addresses, "address").value(0), "city"), written);
    }

    // An editor started on a document whose exchange file is not there says
    // which file it looked for.
    void missingExchangeFileIsSaid()
    {
        helperFixture f;
        QTRY_VERIFY(f.editorReady());
        const QString status = f.run("document.getElementById('status').textContent").toString();
        QVERIFY2(status.startsWith("No author list was read from " + f.exchangePath() + ": "), qPrintable(status));
    }

    void editorReachesOnlyItsOwnFolder_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("a file read") << "var x = new XMLHttpRequest(); try { x.open('GET', '%1', false); x.send(); "
                                        "x.responseText; } catch (e) { ''; }";
        QTest::newRow("an image from the network") << "new Image().src = '%2/image?' + 'secret'; '';";
        QTest::newRow("a request to the network")
            << "var x = new XMLHttpRequest(); x.open('POST', '%2/post'); x.send('secret'); '';";
        QTest::newRow("a frame from the network")
            << "var f = document.createElement('iframe'); f.src = '%2/frame'; document.body.appendChild(f); '';";
        QTest::newRow("a socket to the network") << "new WebSocket('%2'.replace('http', 'ws') + '/socket'); '';";
        QTest::newRow("a socket from a worker")
            << "new Worker(URL.createObjectURL(new Blob([\"new WebSocket('%2'.replace('http', 'ws') + "
               "'/worker');\"]))); '';";
        QTest::newRow("a form sent to the network")
            << "var form = document.createElement('form'); form.method = 'POST'; form.action = '%2/form'; "
               "document.body.appendChild(form); form.submit(); '';";
        QTest::newRow("the page led to the network") << "location.href = '%2/page'; '';";
    }

    // Whatever script the editor page runs, it reads no file outside the
    // helper's pages and sends nothing to the network.
    void editorReachesOnlyItsOwnFolder()
    {
        QFETCH(QString, script);
        helperFixture f(fullExchange);
        QTRY_VERIFY(f.editorReady());
        writeAll(f.folder.filePath("secret.txt"), "secret");
        httpStub stub(200, "answer");
        const QString run = QString(script)
                                .replace("%1", QUrl::fromLocalFile(f.folder.filePath("secret.txt")).toString())
                                .replace("%2", stub.host());
        QVERIFY(!f.run(run).toString().contains("secret"));
        QTest::qWait(300);
        QCOMPARE(stub.paths, QStringList());
    }

    void damagedListKeepsItsColumns_data()
    {
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QString>("shownSurname");
        QTest::addColumn<QString>("shownNote");
        QTest::addColumn<QString>("said");
        QTest::newRow("a tab in a value") << QByteArray("S\tT") << QByteArray("n") << "S T" << "n"
                                          << "Author 1, surname: a tab became a blank.";
        QTest::newRow("a NUL character") << QByteArray("Lee") << QByteArray("a\0b", 3) << "Lee" << "ab"
                                         << "Line 1 of _data.xml: a NUL character was left out.";
        // A file with no UTF-8 beyond ASCII is an older one in Latin-1.
        QTest::newRow("a NUL character in a Latin-1 file")
            << QByteArray("M\xfcller") << QByteArray("a\0b", 3) << QString::fromUtf8("M\xc3\xbcller") << "ab"
            << "Line 1 of _data.xml: a NUL character was left out.";
        QTest::newRow("a byte that is not UTF-8")
            << QByteArray("\xc5\x81\xc3\xb3" "d\xc5\xba") << QByteArray("caf\xe9")
            << QString::fromUtf8("\xc5\x81\xc3\xb3" "d\xc5\xba")
            << QString::fromUtf8("caf\xef\xbf\xbd")
            << QString::fromUtf8("Line 1 of _data.xml: the byte 0xE9 is not UTF-8 and shows as \xef\xbf\xbd.");
    }

    // A value the editor's rows cannot hold, or a damaged byte of the file,
    // costs no other value its place, and the editor says what it changed.
    void damagedListKeepsItsColumns()
    {
        QFETCH(QByteArray, surname);
        QFETCH(QByteArray, note);
        QFETCH(QString, shownSurname);
        QFETCH(QString, shownNote);
        QFETCH(QString, said);
        helperFixture f("<vexa:authors xmlns:vexa=\"a\"><author><forename>Ann</forename><surname>" + surname +
                        "</surname><suffix>Jr</suffix><addrid>1</addrid><email>ann@lab.org</email><note>" + note +
                        "</note></author></vexa:authors><vexa:addresses xmlns:vexa=\"b\"><address><id>1</id>"
                        "<city>Bern</city></address></vexa:addresses>");
        QTRY_VERIFY(f.editorReady());
        const QString author = "document.getElementsByClassName('author')[0]";
        QStringList shown;
        for (const char *name : {"forename", "surname", "suffix", "email", "note", "addrid"})
            shown << f.run(QString("valueIn(%1, '%2')").arg(author, name)).toString();
        QCOMPARE(shown, (QStringList{"Ann", shownSurname, "Jr", "ann@lab.org", shownNote, "1"}));
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('address')[0], 'city')").toString(), QString("Bern"));
        QCOMPARE(f.run("document.getElementById('status').textContent").toString(), said);
    }

    // Updating the document from the editor page writes back everything the
    // exchange file held: what the page edits as the page has it, the rest
    // (funders, the journal's category and field) as it was.
    void updateKeepsWhatThePageDoesNotEdit()
    {
        helperFixture f(fullExchange);
        QTRY_VERIFY(f.editorReady());
        answeringPrompter prompts;
        f.application->authorsEditor()->doneClicked();
        QCOMPARE(prompts.asked.size(), 1);
        const QString held = QString::fromUtf8(fullExchange);
        const QString written = readAll(f.exchangePath());
        QVERIFY(written != held);
        for (const QString &part :
             authorListXml::elements(held, "fundergroup") +
                 QStringList{"<jnlname>Zuna Cryst. E</jnlname>", "<jnlcategory>Research papers</jnlcategory>",
                             "<jnlfield>Chemistry</jnlfield>"})
            QVERIFY2(written.count(part) == 1, qPrintable(part + "\n" + written));
        QCOMPARE(authorsWithAddresses(written), authorsWithAddresses(held));
        // The funders stay inside the author list, where the form has them.
        QString authors, addresses;
        authorListXml::takeWrappers(written, &authors, &addresses);
        QCOMPARE(authorListXml::elements(authors, "fundergroup").size(), 2);
    }

    // An author box left without a name is written nowhere: not into the
    // document's list, nor the list the document shows (no comma after the
    // last author), nor the article's authors; the status line says so.
    void unnamedAuthorBoxIsWrittenNowhere()
    {
        helperFixture f(fullExchange);
        QTRY_VERIFY(f.editorReady());
        f.run("setIn(addAuthor(null), 'email', 'someone@lab.org')");
        QCOMPARE(authorListXml::elements(f.run("authorXml()").toString(), "author").size(), 2);
        answeringPrompter prompts;
        f.application->authorsEditor()->doneClicked();
        QCOMPARE(authorsWithAddresses(readAll(f.exchangePath())), authorsWithAddresses(QString::fromUtf8(fullExchange)));
        const QString shown = QApplication::clipboard()->mimeData()->html();
        QVERIFY2(shown.contains("Bob Kay<sup>2</sup></p>"), qPrintable(shown));
        QCOMPARE(f.run("document.getElementById('status').textContent").toString(),
                 QString("Author box 3 has no name: it is left out."));
        // The update's message says the list took the clipboard's place.
        QCOMPARE(prompts.asked.size(), 1);
        QVERIFY2(prompts.asked.at(0).text.contains("The author list is on the clipboard now"),
                 qPrintable(prompts.asked.at(0).text));
    }

    // An address box left empty is written nowhere: not into the document's
    // list, nor the list the document shows, nor the article's addresses;
    // the author it was added for keeps only his other numbers, and the
    // status line says so.
    void emptyAddressBoxIsWrittenNowhere()
    {
        helperFixture f(fullExchange);
        QTRY_VERIFY(f.editorReady());
        // Added while Bob Kay's box is edited, it is his address 3.
        f.run("focused = document.getElementsByClassName('author')[1].querySelector('input'); newAddress()");
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('author')[1], 'addrid')").toString(), QString("2 3"));
        answeringPrompter prompts;
        f.application->authorsEditor()->doneClicked();
        QCOMPARE(authorsWithAddresses(readAll(f.exchangePath())), authorsWithAddresses(QString::fromUtf8(fullExchange)));
        QVERIFY(!readAll(f.exchangePath()).contains("<id>3</id>"));
        const QString shown = QApplication::clipboard()->mimeData()->html();
        QVERIFY2(shown.contains("Bob Kay<sup>2</sup></p>") && !shown.contains("<sup>3</sup>"), qPrintable(shown));
        QCOMPARE(f.run("document.getElementById('status').textContent").toString(),
                 QString("Address box 3 is empty: it is left out."));
        QVERIFY(f.run("trovAuthors.addAuthorElements(authorXml(), addressXml())").toBool());
        const QString group = f.application->converter()->authorMarkup;
        QVERIFY2(group.count("<aff>") == 2 && !group.contains("\"></aff>") && !group.contains("<orf id=\"d\">"),
                 qPrintable(group));
    }

    void readsAsTheFormsPatternsDo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("nested") << "<a><a>x</a></a>" << "a";
        QTest::newRow("an unclosed start tag first") << "<a>x<a>y</a>z" << "a";
        QTest::newRow("empty contents") << "<a></a>b</a><a>c</a><a></a>" << "a";
        QTest::newRow("no end tag") << "<a>x<a>y" << "a";
        QTest::newRow("a line break") << "<a>x\ny</a>" << "a";
        QTest::newRow("names that begin alike") << "<ab>1</ab><a>2</a><a b>3</a></a>" << "a";
        QTest::newRow("wrappers") << "<vexa:authors>x</vexa:authors><vexa:authors a>y<vexa:authors b></vexa:authors>"
                                  << "vexa:authors";
        QTest::newRow("a wrapper cut off") << "<vexa:authors a>x<vexa:authors>" << "vexa:authors";
    }

    // The one-pass reading finds what the minimal patterns of the form find.
    void readsAsTheFormsPatternsDo()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        const auto matches = [&text](const QString &pattern) {
            QRegExp rx(pattern);
            rx.setMinimal(true);
            QStringList found;
            for (int pos = 0; (pos = rx.indexIn(text, pos)) >= 0; pos += qMax(1, rx.matchedLength()))
                found << rx.cap(1);
            return found;
        };
        const QString open = "<" + QRegExp::escape(name), close = "</" + QRegExp::escape(name) + ">";
        QCOMPARE(authorListXml::elements(text, name), matches("(" + open + ">.*" + close + ")"));
        QCOMPARE(authorListXml::contents(text, name), matches(open + ">(.*)" + close));
        QCOMPARE(authorListXml::contents(text, name, authorListXml::Content::NonEmpty),
                 matches(open + ">(.+)" + close));
        QStringList wrappers;
        for (authorListXml::Span span = authorListXml::find(text, name, 0, authorListXml::Content::Any, true);
             span.found(); span = authorListXml::find(text, name, span.end, authorListXml::Content::Any, true))
            wrappers << text.mid(span.start, span.end - span.start);
        QCOMPARE(wrappers, matches("(" + open + "[^>]+>.*" + close + ")"));
    }

    void keepsOnlyWhatTheListLacks_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("result");
        const QString authors = "<vexa:authors xmlns:vexa=\"a\"><author><surname>Lee</surname></author>";
        QTest::newRow("nothing held") << QString() << authors + "</vexa:authors>" << authors + "</vexa:authors>";
        // An element of an author's value is not one of the list's own.
        const QString noted = authors + "<author><note><jnlfield>x</jnlfield></note></author>";
        QTest::newRow("funders and journal field kept")
            << "<?xml version=\"1.0\"?><jnlname>Old</jnlname><jnlfield>Chem</jnlfield>" + authors +
                   "<fundergroup><fundername>F</fundername></fundergroup></vexa:authors>"
            << noted + "</vexa:authors><jnlname>New</jnlname>"
            << "<?xml version=\"1.0\"?>" + noted +
                   "<fundergroup><fundername>F</fundername></fundergroup></vexa:authors><jnlname>New</jnlname>"
                   "<jnlfield>Chem</jnlfield>";
        QTest::newRow("funders the page wrote replace the held ones")
            << authors + "<fundergroup><fundername>Old</fundername></fundergroup></vexa:authors>"
            << authors + "<fundergroup><fundername>New</fundername></fundergroup></vexa:authors>"
            << authors + "<fundergroup><fundername>New</fundername></fundergroup></vexa:authors>";
    }

    void keepsOnlyWhatTheListLacks()
    {
        QFETCH(QString, held);
        QFETCH(QString, written);
        QFETCH(QString, result);
        QCOMPARE(authorListXml::keepUnedited(held, written), result);
    }

    void submissionInfoFillsAnEmptyList_data()
    {
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<QString>("row");
        QTest::newRow("no exchange file: the submission's authors")
            << false << "\t1\tAnn\tLee\t?\t?\t+47 1\t+47 2\tann@lab.org\t?\t?\tn\t?\t?\" />";
        QTest::newRow("the exchange file's authors come first")
            << true << "\t1\tBob\tKay\t?\t?\t?\t?\t?\t?\t?\t?\t?\t?\" />";
    }

    // The submission record beside the document the converter was started
    // on fills the editor when the exchange file has no authors.
    void submissionInfoFillsAnEmptyList()
    {
        QFETCH(bool, exchange);
        QFETCH(QString, row);
        QTemporaryDir home;
        const QString papers = home.filePath("papers");
        QVERIFY(QDir().mkpath(papers));
        writeAll(papers + "/.submission_info",
                 "<authors><author><forename>Ann</forename><surname>Lee</surname><suffix></suffix><addrid>1</addrid>"
                 "<email>ann@lab.org</email><corrauthor>y</corrauthor><contactauthor>n</contactauthor>"
                 "<phone>+47 1</phone><fax>+47 2</fax></author></authors><addresses><address><id>1</id>"
                 "<city>Bern</city></address></addresses>");
        // The exchange file lies where the helper was started, away from the paper.
        if (exchange)
            writeAll(home.filePath("_data.xml"), "<vexa:authors xmlns:vexa=\"a\"><author><forename>Bob</forename>"
                                                 "<surname>Kay</surname></author></vexa:authors>");
        Application application(nullptr, home.filePath("paper.docx_data.xml"), true);
        QVERIFY(application.addHtmlElement("FILE:" + papers + "/ab1234.docx"));
        application.loadTrovAuthors();
        const QString page = readAll(application.resourcesInUse() + "/trovauthors/tmpauthorsonly.html");
        QVERIFY2(page.contains("_vexa_publ_author.orcid" + row), qPrintable(page.left(1500)));
        QCOMPARE(page.contains("_vexa_publ_author_address.author_id\t?\t?\t?\t?\tBern\t?\t?\t?\t?\t1\" />"), !exchange);
    }

    void addAddressLinksTheAuthor_data()
    {
        QTest::addColumn<int>("editing"); // the author whose box has the focus, -1 for none
        QTest::addColumn<QStringList>("addrids");
        QTest::addColumn<QString>("status");
        QTest::newRow("the second author being edited")
            << 1 << QStringList{"1 2", "2 3"}
            << "Address 3 added and linked to Bob Kay (address numbers 2 3); type 3 in the \"Address numbers "
               "(e.g. 1 2)\" box of any other author at this address.";
        QTest::newRow("no author being edited")
            << -1 << QStringList{"1 2", "2"}
            << "Address 3 added: type 3 in the \"Address numbers (e.g. 1 2)\" box of each author at this address.";
    }

    // "Add address" numbers the new address after the others and links the
    // author being edited to it; with none being edited it says which
    // number to type, and where.
    void addAddressLinksTheAuthor()
    {
        QFETCH(int, editing);
        QFETCH(QStringList, addrids);
        QFETCH(QString, status);
        helperFixture f(fullExchange);
        QTRY_VERIFY(f.editorReady());
        if (editing >= 0)
            f.run(QString("document.getElementsByClassName('author')[%1].querySelector('input[name=surname]')"
                          ".onfocus()")
                      .arg(editing));
        f.run("Array.prototype.filter.call(document.getElementsByTagName('button'),"
              " function (b) { return b.textContent == 'Add address'; })[0].click()");
        QCOMPARE(f.run("valueIn(document.getElementsByClassName('address')[2], 'id')").toString(), QString("3"));
        QStringList linked;
        for (int i = 0; i < 2; ++i)
            linked << f.run(QString("valueIn(document.getElementsByClassName('author')[%1], 'addrid')").arg(i))
                          .toString();
        QCOMPARE(linked, addrids);
        QCOMPARE(f.run("document.getElementById('status').textContent").toString(), status);
    }

    void fieldsSayWhatTheyHold_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("correspondence flag") << "author" << "corrauthor" << "Correspondence author (y)";
        QTest::newRow("directory id") << "author" << "vexaid" << "Member directory id";
        QTest::newRow("address numbers") << "author" << "addrid" << "Address numbers (e.g. 1 2)";
        QTest::newRow("name suffix") << "author" << "suffix" << "Name suffix";
        QTest::newRow("address number") << "address" << "id" << "Address number";
        QTest::newRow("whole address") << "address" << "full" << "Whole address on one line";
    }

    // Each box of the editor shows, empty, in words what goes into it, and
    // tells it again under the pointer.
    void fieldsSayWhatTheyHold()
    {
        QFETCH(QString, box);
        QFETCH(QString, name);
        QFETCH(QString, words);
        helperFixture f(fullExchange);
        QTRY_VERIFY(f.editorReady());
        const QString input =
            QString("document.getElementsByClassName('%1')[0].querySelector('input[name=%2]')").arg(box, name);
        QCOMPARE(f.run(input + ".placeholder").toString(), words);
        QCOMPARE(f.run(input + ".title").toString(), words);
    }

    // Every action the bridge offers a user is a control of a page the
    // helper ships; the slots left out are the program's own.
    void pagesReachEveryUserAction()
    {
        const QHash<QString, QString> notPageActions = {
            {"hideSplash", "start-up hides the splash window, whose page gets no bridge"},
            {"showTrovAuthors", "the program shows the editor at start"},
            {"hideTrovAuthors", "the editor's own close button hides it"},
            {"quit", "closing the editor ends the program"},
            {"addOrcid", "called by the ORCID search service's result page"},
            {"addPelmSrchResult", "called by the member directory's result page"},
        };
        QString pages;
        const QDir folder(QStringLiteral(KESTROW_SOURCE_DIR "/trovauthors/resources/trovauthors"));
        for (const QString &name : folder.entryList({"*.html"}, QDir::Files))
            pages += readAll(folder.filePath(name));
        QVERIFY(!pages.isEmpty());
        QSet<QString> slotNames;
        const QMetaObject &meta = Application::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
                slotNames.insert(QString::fromLatin1(method.name()));
        }
        for (const QString &name : notPageActions.keys())
            QVERIFY2(slotNames.contains(name), qPrintable(name));
        for (const QString &name : slotNames) {
            if (!notPageActions.contains(name))
                QVERIFY2(pages.contains("trovAuthors." + name + "("), qPrintable(name + " is called by no page"));
        }
        // The page learns that the reference check is over.
        QVERIFY(pages.contains("trovAuthors.sgmlCreated.connect("));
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
