/*
 * Checks the author and funder writers against expected text, with records built by author() or
 * loops given as string lists. The preview line, the article group and the XML lists are written
 * from records, while getAuthors() reads a loop and leaves its result in paperAuthors as well.
 * ORCID look-ups go to a local orcidStub; since the AuFixture constructor sets the service to a
 * closed port, a test must name its stub after it has made the fixture. Where onsgmls is
 * installed, articleErrors() also parses long names and funder blocks against the document type.
 */
#include "aufixture.h"
#include "orcidstub.h"
#include "testjob.h"

#include "common/articleentities.h"
#include "common/cifencoding.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QUrlQuery>

namespace
{

// The forename is what stands before the last blank of the name, so "Ann Lee" gives "Ann" and a
// single word gives nothing. The initials are a blank, the first letter and a full stop, here "
// A.". Affiliation indexes count from 1, and a note of -1 means none. The surname is passed apart
// and need not agree with the name.
Cifauthor author(const QString &name, const QString &surname, QList<int> indexes = {}, int note = -1,
                 const QString &email = QString(), const QString &flag = QString())
{
    Cifauthor a;
    a.name = name;
    a.surname = surname;
    a.forename = name.section(' ', 0, -2);
    a.initials = QStringLiteral(" ") + name.left(1) + '.';
    a.affiliationIndexes = indexes;
    a.noteIndex = note;
    a.email = email;
    a.contactFlag = flag;
    return a;
}

// The author line alone, without its division and heading.
QString division(const QString &html)
{
    // Without the end marker indexOf() gives -1, and left(-1) returns the whole text, so such a
    // text comes through uncut and an empty one stays empty.
    QString line = html.left(html.indexOf("</div><!-- endtrovauthorsdiv -->"));
    return line.remove("<div class=\"trovauthors\">").remove(QRegExp("</?h[23]>"));
}

// The letter an author carries for an affiliation: index 1 shows as a, index 2 as b.
QString marker(char letter)
{
    return QStringLiteral("<span class=\"affmarker\"><b><sup>%1</sup></b></span>").arg(letter);
}

// The au start tags of an author group, in order.
QStringList startTags(const QString &sgml)
{
    QStringList tags;
    // The blank demanded after "au" keeps aug and au-note out of the list, while a tag with
    // nothing but blanks behind its name, "<au  >", is still caught as written.
    QRegExp tag("<au( [^>]*)?>");
    // Each search starts behind the last match; indexIn() gives -1 when no tag is left, which ends
    // the loop.
    for (int at = 0; (at = tag.indexIn(sgml, at)) >= 0; at += tag.matchedLength())
        tags << tag.cap(0);
    return tags;
}

// What onsgmls says of the least article with the author group and the
// funding block given, against the article's document type; empty when it
// passes.
QString articleErrors(const QString &authors, const QString &funding)
{
    QTemporaryDir folder;
    QFile article(folder.filePath("a.sgml"));
    // An empty result means a valid article, so a failure to write the file or to run the parser
    // has to come back as text too.
    if (!article.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + article.fileName();
    // Either argument may be empty: the article then simply lacks that part, which lets a caller
    // check authors and funding apart.
    article.write(("<!DOCTYPE VEXA-ART PUBLIC \"-//Vexa//DTD Vexa article dtd V1.1//EN\"><vexa-art jid=\"c\" "
                   "aid=\"a\" docsubty=\"fa\" crt=\"c\" access=\"oa\" language=\"0\"><fm><atl>t</atl>"
                   "<shortatl>s</shortatl>" +
                   articleEntities::asciiMarkup(authors) + "<abs><p>a</p></abs><kwdg><kwd>k</kwd></kwdg>" +
                   articleEntities::asciiMarkup(funding) + "</fm><bm></bm></vexa-art>")
                      .toUtf8());
    // Closing puts the buffered text on disk; the parser is another process and would otherwise
    // read a short or empty file.
    article.close();
    QProcess parser;
    // With -s the parser prints no parsed document, only its messages; -c names the catalog
    // through which it finds the document type behind the public identifier.
    const jobStatus status = testJob::run(
        parser, QStringLiteral("onsgmls"),
        {QStringLiteral("-s"), QStringLiteral("-c"),
         QCoreApplication::applicationDirPath() + QStringLiteral("/sgml/catalog"), article.fileName()});
    if (!status.note.isEmpty())
        return QStringLiteral("onsgmls ") + status.note;
    // The messages come on standard error, so nothing there means that the article passed.
    return QString::fromLocal8Bit(parser.readAllStandardError());
}

} // namespace

// QTest keeps table columns as QVariant, so the list type has to be declared to the meta-type
// system, outside any namespace and before the first addColumn() or QFETCH that uses it.
Q_DECLARE_METATYPE(QList<Cifauthor>)

// The author lists: preview HTML, article markup with the ORCID look-up,
// XML, the preprint author block from the core author loop, and the
// funder markup.
class AuthorListsTest : public QObject
{
    Q_OBJECT

private slots:
    void authorLine_data()
    {
        QTest::addColumn<QList<Cifauthor>>("authors");
        QTest::addColumn<int>("affiliations");
        QTest::addColumn<QString>("line");
        // The two records point at affiliations 1 and 2, hence the letters a and b in the rows
        // below.
        const Cifauthor a = author("Ann Lee", "Lee", {1});
        const Cifauthor b = author("Bo Ma", "Ma", {2});
        QTest::newRow("no authors") << QList<Cifauthor>() << 0 << "";
        QTest::newRow("sole author without name") << QList<Cifauthor>{author("", "")} << 0 << "";
        // Two authors are joined by "and" alone, with no comma.
        QTest::newRow("two authors") << QList<Cifauthor>{a, b} << 2
                                     << "Ann Lee" + marker('a') + " and Bo Ma" + marker('b');
        // From the front, a comma follows each name up to the last but two, and it stands before
        // the letter, not behind it. The last two names are parted by "and".
        QTest::newRow("four authors") << QList<Cifauthor>{a, b, a, b} << 2
                                      << "Ann Lee," + marker('a') + " Bo Ma," + marker('b') + " Ann Lee" + marker('a') +
                                             " and Bo Ma" + marker('b');
        // A single affiliation needs no letters. The second record still carries index 2, which
        // lies beyond the list, and no marker may come of it.
        QTest::newRow("one affiliation, no letters") << QList<Cifauthor>{a, b} << 1 << "Ann Lee and Bo Ma";
        // The star goes to the flag "Y" but not to "yes". Note 10 shows as a raised number,
        // whereas note 2 in the next row shows as a symbol.
        QTest::newRow("contact Y, not yes; note 10")
            << QList<Cifauthor>{author("Ann Lee", "Lee", {}, 10, "", "Y"), author("Bo Ma", "Ma", {}, -1, "", "yes")}
            << 0 << "Ann Lee*<span class=\"fnmarker\"><b><sup>10</sup></b></span> and Bo Ma";
        // A sole author gets no star even with the flag "y", but the note sign stays.
        QTest::newRow("sole author with note 2") << QList<Cifauthor>{author("Ann Lee", "Lee", {}, 2, "", "y")} << 0
                                                 << "Ann Lee<span class=\"fnmarker\">&#182;</span>";
    }

    void authorLine()
    {
        QFETCH(QList<Cifauthor>, authors);
        QFETCH(int, affiliations);
        QStringList texts;
        // The line depends on how many affiliations there are, not on their wording, so numbered
        // fillers will do.
        for (int i = 0; i < affiliations; ++i)
            texts << QStringLiteral("Place %1").arg(i + 1);
        AuFixture f;
        // Mode 10 writes neither search links nor a heading, as the rows of modes_data() show, so
        // the line can be compared as plain names and markers.
        const QString html = f.au.printAuthors(authors, texts, QStringList(), 10);
        QTEST(division(html), "line");
    }

    // Mode -1 behaves as 0 does. Mode 1 drops links and heading but keeps the correspondence
    // address, 10 drops all three, and 11 is 10 with the heading back.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("links");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("email");
        QTest::newRow("0") << 0 << true << true << true;
        QTest::newRow("-1") << -1 << true << true << true;
        QTest::newRow("1") << 1 << false << false << true;
        QTest::newRow("10") << 10 << false << false << false;
        QTest::newRow("11") << 11 << false << true << false;
    }

    void modes()
    {
        QFETCH(int, mode);
        AuFixture f;
        // Just the first author is a contact, so one address is expected. The initials " A." bring
        // their own leading blank, which becomes the %20 behind the comma of the search key.
        const QList<Cifauthor> authors{author("Ann Lee", "Lee", {1}, -1, "ann@example.org", "y"),
                                       author("Bo Ma", "Ma", {1})};
        const QString html = f.au.printAuthors(authors, {"Place"}, {"A note & more"}, mode);
        QTEST(division(html).contains("citedin?search_on=name&amp;author=Lee,%20A."), "links");
        QTEST(html.contains("<h2>"), "heading");
        QTEST(html.contains("Correspondence email: <a href=\"mailto:ann@example.org\">ann@example.org</a>"), "email");
        // The notes list fills this paragraph by itself: neither author carries a note index. It
        // is expected in each of the modes, with its ampersand escaped.
        QVERIFY(html.contains("<p class=\"trovaunote\">&#8225; A note &amp; more<br></p>"));
    }

    void searchKeyAndEscaping()
    {
        AuFixture f;
        Cifauthor a = author("Ren\\'e Dupr\\'e", "Dupr\\'e", {}, 1, "x\"><b>@example.org", "y");
        a.initials = " R.";
        const QString html = f.au.printAuthors({a}, {}, {}, 0);
        // The search key turns the accent code into the bare letter, so Dupr\'e is sought as
        // Dupre, while the name shown turns the same code into the character 233.
        QVERIFY(html.contains("author=Dupre,%20R.\">Ren<span class=\"symbol233\">&#233;</span> Dupr"));
        // An address is CIF text as well: its quote and angle brackets must become entities, or
        // they would end the href attribute.
        QVERIFY(html.contains("mailto:x&quot;&gt;&lt;b&gt;@example.org"));

        // CIF text cannot end the link's attribute early.
        Cifauthor bad = author("Al Bad", "Bad\"><b onclick=x>");
        // The quote and bracket of the surname may not appear raw in front of the tag text; the
        // displayed name is covered by this check as well as the link.
        QVERIFY(!f.au.printAuthors({bad}, {}, {}, 0).contains("\"><b onclick"));
        // Names read from a loop get their link while getAuthors() runs, so the same surname is
        // tried there too. The link is part of the name kept in paperAuthors, where the quote and
        // bracket are expected percent-encoded.
        f.au.getAuthors({"1", "_publ_author_name", "Bad\"><b onclick=x>, Al"}, 3);
        QVERIFY(f.au.paperAuthors.first().name.contains("author=Bad%22%3E"));
    }

    // Each author-search link carries the name as one query value: an
    // ampersand or "#" of the name starts no parameter and no fragment, and
    // the accented letters reach the service as the key says.
    void searchLinkQuery_data()
    {
        // The key column is what printAuthors() sends for a finished record, and loopKey what
        // getAuthors() sends for the same name read from a loop.
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("loopKey");
        QTest::newRow("ampersand and hash") << "Smith&search_on=evil#x"
                                            << "Smith&search_on=evil#x, A." << "Smith&search_on=evil#x, A.";
        // The tag is left out of the key, but the quote is a character of the name and stays.
        QTest::newRow("quote and markup") << "O'Neil\"<b>" << "O'Neil\", A." << "O'Neil\", A.";
        // The two writers differ here: the record's key has a plain e, the loop's key the accented
        // letter itself, character 233.
        QTest::newRow("accented letter") << "Dupr\\'e" << "Dupre, A." << QString("Dupr%1, A.").arg(QChar(0xe9));
    }

    void searchLinkQuery()
    {
        QFETCH(QString, surname);
        QFETCH(QString, key);
        QFETCH(QString, loopKey);
        // Gives the first link's address as a browser would understand it. The attribute's
        // entities are decoded before QUrl parses it, so "&amp;" parts two parameters. Without a
        // link the result is an empty address, which the comparison of search_on then rejects.
        const auto query = [](const QString &html) {
            QRegExp href(QStringLiteral("href=\"([^\"]*)\""));
            if (href.indexIn(html) < 0)
                return QUrl();
            return QUrl(QTextDocumentFragment::fromHtml(href.cap(1)).toPlainText());
        };
        AuFixture f;
        Cifauthor a = author("Ann " + surname, surname);
        // This time without the leading blank that author() puts in; the key must still hold
        // exactly one blank after the comma.
        a.initials = "A.";
        const QUrl link = query(f.au.printAuthors({a}, {}, {}, 0));
        // A "#" that was not encoded would cut the name off and show up here as a fragment.
        QVERIFY(link.fragment().isEmpty());
        // All values are asked for, because an ampersand that was not encoded would add a second
        // search_on with the value "evil#x" or "evil" beside the proper one.
        QCOMPARE(QUrlQuery(link).allQueryItemValues("search_on"), QStringList("name"));
        QCOMPARE(QUrlQuery(link).queryItemValue("author", QUrl::FullyDecoded), key);

        // The loop gives the name as surname, comma, blank, forename, which getAuthors() splits
        // again and shortens to the same initials.
        f.au.getAuthors({"1", "_publ_author_name", surname + ", Ann"}, 3);
        const QUrl loopLink = query(f.au.paperAuthors.first().name);
        QVERIFY(loopLink.fragment().isEmpty());
        QCOMPARE(QUrlQuery(loopLink).allQueryItemValues("search_on"), QStringList("name"));
        QCOMPARE(QUrlQuery(loopLink).queryItemValue("author", QUrl::FullyDecoded), loopKey);
    }

    void orcid_data()
    {
        // The expected tags belong to the three authors of orcid(). An author asked about without
        // success gets "<au  >" with two blanks; one who was not asked about, having no usable
        // address, gets "<au>".
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("tags");
        // Identifiers in the answer count the authors from 0 in the full list, so orc2 is the
        // third author although only two were sent.
        QTest::newRow("third author resolved")
            << QByteArray("{\"authors\":[{\"id\":\"orc2\",\"orcid\":\"0000-0002-1825-0097\"}]}")
            << QStringList{"<au  >", "<au>", "<au orcid=\"0000-0002-1825-0097\" >"};
        // A bare array, blanks around the colons and orcid ahead of id must all be understood.
        QTest::newRow("members in any order")
            << QByteArray("[{ \"orcid\" : \"X1\", \"id\" : \"orc0\" }, {\"id\":\"orc2\", \"orcid\":\"X3\"}]")
            << QStringList{"<au orcid=\"X1\" >", "<au>", "<au orcid=\"X3\" >"};
        // Two objects side by side are not one JSON document, yet the identifier is still found,
        // and the later value B does not replace A.
        QTest::newRow("first of two answers wins")
            << QByteArray("{\"id\":\"orc0\",\"orcid\":\"A\"}{\"id\":\"orc0\",\"orcid\":\"B\"}")
            << QStringList{"<au orcid=\"A\" >", "<au>", "<au  >"};
        // The answer goes into an attribute of the article, so its markup characters have to
        // arrive there as entities.
        QTest::newRow("markup in the answer is escaped")
            << QByteArray("{\"id\":\"orc0\",\"orcid\":\"<b>&\"}")
            << QStringList{"<au orcid=\"&lt;b&gt;&amp;\" >", "<au>", "<au  >"};
        // An answer that cannot be used leaves the authors unresolved; the group is still written.
        QTest::newRow("no matching object") << QByteArray("not json") << QStringList{"<au  >", "<au>", "<au  >"};
    }

    void orcid()
    {
        QFETCH(QByteArray, answer);
        orcidStub stub(answer);
        AuFixture f;
        // This must come after the fixture, whose constructor has just set the service to the
        // closed port.
        cifeditSettings::setOrcidsite(stub.base());
        // The first address has blanks at both ends, the second has no at sign, and the third has
        // a plus sign that must survive the form encoding of the request. The last surname brings
        // quotes, a backslash, brackets and braces.
        const QList<Cifauthor> authors{author("Ann Lee", "Lee", {}, -1, " ann@example.org "),
                                       author("Bo Ma", "Ma", {}, -1, "no address"),
                                       author("Cy Wu", "W\\\"u \"[x]{y}", {}, -1, "cy+wu@example.org")};
        const QString sgml = f.au.printAuthorsSgml(authors, {}, {}, 0, "/papers/ab1234sup1.cif");
        QTEST(startTags(sgml), "tags");

        // The e-mail addresses travel in the body only.
        QCOMPARE(stub.path, QByteArray("/orcid/getvorcid.php"));
        QVERIFY(stub.body.startsWith("json="));
        // The request is percent-encoded, so an address must not show its at sign in the raw
        // bytes.
        QVERIFY(!stub.body.contains('@'));
        // mid(5) skips the five characters of "json=" that the check above has found; the rest is
        // decoded to the JSON object.
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromPercentEncoding(stub.body.mid(5))).object();
        // The code is the start of the file name, two letters and four digits, without the "sup1"
        // that follows.
        QCOMPARE(request.value("coedid").toString(), QString("ab1234"));
        const QJsonArray sent = request.value("authors").toArray();
        // The author without an at sign in the address is left out of the request.
        QCOMPARE(sent.size(), 2);
        // The blanks around the address are gone.
        QCOMPARE(sent.at(0).toObject().value("email").toString(), QString("ann@example.org"));
        QCOMPARE(sent.at(1).toObject().value("id").toString(), QString("orc2"));
        // Brackets and braces are dropped from the name, while the backslash and the quotes pass
        // through the JSON unharmed.
        QCOMPARE(sent.at(1).toObject().value("familyname").toString(), QString("W\\\"u \"xy"));
    }

    void orcidWithoutService()
    {
        AuFixture f;
        // Nothing listens on the fixture's closed port, so this first look-up is refused at once.
        // The author must still be written, with no identifier, and the log must tell why.
        const QList<Cifauthor> authors{author("Ann Lee", "Lee", {}, -1, "ann@example.org")};
        QCOMPARE(startTags(f.au.printAuthorsSgml(authors, {}, {}, 0, QString())), QStringList{"<au  >"});
        QVERIFY(f.log().contains("The ORCID look-up failed"));

        // The service answers, but only ten seconds after the request came:
        // later than the look-up's own time, which starts before the request
        // goes out, and sooner than the thirty seconds it is given unless
        // the caller shortens them. Both run on this thread's event loop,
        // so the look-up always gives up first, however slow the machine.
        orcidStub late(QByteArray("{\"authors\":[]}"), 10000);
        cifeditSettings::setOrcidsite(late.base());
        // The look-up now gives up long before the stub's delay of 10000 has run.
        f.au.orcidTimeout = 100;
        QCOMPARE(startTags(f.au.printAuthorsSgml(authors, {}, {}, 0, QString())), QStringList{"<au  >"});
        // The wording tells a time-out from the refused connection that was logged earlier in this
        // test.
        QVERIFY2(f.log().contains("did not answer in time"), qPrintable(f.log()));
        // The look-up left nothing running: its connection is closed.
        QVERIFY(late.lastSocket);
        // The closing of the connection reaches the stub's socket through the event loop, so the
        // state is polled while events run instead of being read once.
        QTRY_COMPARE(late.lastSocket->state(), QAbstractSocket::UnconnectedState);
    }

    void coeditorCode_data()
    {
        // The code comes from the file name alone. A name that begins with two letters and four
        // digits gives those six characters, another name gives what stands before its first dot,
        // and no path at all gives a fixed code.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::newRow("no path") << ""
                                 << "qd0000";
        QTest::newRow("two letters, four digits") << "/x/ab1234sup1.cif"
                                                  << "ab1234";
        QTest::newRow("other base name") << "/x/paper.v2.cif"
                                         << "paper";
    }

    void coeditorCode()
    {
        QFETCH(QString, path);
        orcidStub stub("{}");
        AuFixture f;
        cifeditSettings::setOrcidsite(stub.base());
        // The author needs an address with an at sign: authors without one are not sent, and the
        // test reads the code out of the request. The markup that comes back is of no interest
        // here.
        f.au.printAuthorsSgml({author("Ann Lee", "Lee", {}, -1, "ann@example.org")}, {}, {}, 0, path);
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromPercentEncoding(stub.body.mid(5))).object();
        QTEST(request.value("coedid").toString(), "code");
    }

    void sgmlGroup()
    {
        AuFixture f;
        // None of the addresses has an at sign, so these authors are not looked up and their tags
        // stay "<au>". The flags differ: "Y" makes a contact author, "yes" does not. The third
        // author has no address at all.
        QList<Cifauthor> authors{author("Ann Lee", "Lee", {1, 2}, 1, "no-at-sign", "Y"),
                                 author("Bo Ma", "Ma", {}, -1, "no-at-sign", "yes"), author("Cy Wu", "Wu")};
        authors[0].note = "Deceased & missed.";
        const QString sgml =
            f.au.printAuthorsSgml(authors, {"Dept, Town, United Kingdom", "Germany"}, {}, 0, QString());
        // The order is fixed: the name, then one reference per affiliation, then the contact
        // element and the note. The initials " A." lose their leading blank in both attributes.
        QVERIFY(
            sgml.startsWith("<aug><au><fnm inits=\"A.\">Ann</fnm><snm index=\"Lee, A.\">Lee</snm></au><orf id=\"a\">"
                            "<orf id=\"b\"><cor email=\"no-at-sign\" contact=\"yes\" correspondence=\"yes\"></cor>"
                            "<au-note>Deceased &amp; missed.</au-note><au>"));
        // The other two give the CIF no usable address: no contact element.
        QCOMPARE(sgml.count("<cor"), 1);
        // The last part of an address is marked as a country and given its code, GB here, when
        // other parts stand before it. An affiliation that is nothing but a country name is left
        // plain. Three authors shorten to the first surname and "et al.".
        QVERIFY(sgml.endsWith("<aff><oid id=\"a\">Dept, Town, <cny cny-code=\"GB\">United Kingdom</cny></aff>"
                              "<aff><oid id=\"b\">Germany</aff></aug><shortaug>Lee <it>et al.</it></shortaug>"));
        // Two authors are both named in the short form; section() takes what follows the end of
        // the full group.
        QCOMPARE(f.au.printAuthorsSgml(authors.mid(0, 2), {}, {}, 0, QString()).section("</aug>", 1),
                 QString("<shortaug>Lee and Ma</shortaug>"));
        // An empty list still gives both elements.
        QCOMPARE(f.au.printAuthorsSgml({}, {}, {}, 0, QString()), QString("<aug></aug><shortaug></shortaug>"));
    }

    // The attributes of an author's name hold its text alone: the markup of
    // the name is the elements' business, and an attribute holds none.
    void sgmlNameAttributes()
    {
        AuFixture f;
        // The surname mixes an italic tag, a subscript between tildes, an accent code and quotes,
        // so each kind can be followed into the element and into the attribute.
        Cifauthor a = author("x", "S<i>m</i>~2~ \\'e \"q\"");
        // Between the carets stands text that looks like a tag but is none. It must come out as
        // raised characters, while the entity reference before "img" stays as it is and is not
        // escaped again.
        a.forename = "Zq ^<x>^ &lt;img <b>t</b>";
        a.initials = "Z. ^<>^ &lt; <b>t</b>";
        const QString sgml = f.au.printAuthorsSgml({a}, {}, {}, 0, QString());
        // In the elements the markup becomes it, inf and sup. In the attributes just the text is
        // left, so S<i>m</i>~2~ reads Sm2. Quotes become entities in the attributes, which they
        // would end, and stay plain in the element.
        QVERIFY2(sgml.startsWith("<aug><au><fnm inits=\"Z. &lt;> &lt; t\">Zq <sup>&lt;x></sup> &lt;img <b>t</b></fnm>"
                                 "<snm index=\"Sm2 &eacute; &quot;q&quot;, Z. &lt;> &lt; t\">S<it>m</it><inf>2</inf> "
                                 "&eacute; \"q\"</snm></au>"),
                 qPrintable(sgml));
    }

    void sgmlLongName_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("element"); // the text of the snm element
        // Two letters repeated 200000 times make a name of 400000 characters.
        const int count = 200000; // 400 kB of letters
        QTest::newRow("letters") << QString("Ab").repeated(count) << " A." << QString("Ab").repeated(count);
        // Here the text grows as it is written: the three characters of the accent code become the
        // eight of the entity, so 300000 characters turn into 800000. A cut measured on the CIF
        // text would come out too long.
        QTest::newRow("CIF codes of entity names") << QString("\\'e").repeated(count / 2) << " A."
                                                   << QString("&eacute;").repeated(count / 2);
        // The curly apostrophe stays as a character in the author group and is turned to ASCII
        // later, when articleErrors() builds the article, which lengthens the attribute once more.
        QTest::newRow("characters without a name")
            << QString::fromUtf8("O\u2019").repeated(count / 2) << " A." << QString::fromUtf8("O\u2019").repeated(count / 2);
        // The initials go into attributes only, so 600000 characters of them leave the surname
        // element at its three letters.
        QTest::newRow("long initials") << "Lee" << QString(" A.").repeated(count) << "Lee";
    }

    // However long an author's name, the article keeps it whole in its
    // elements and cuts the attributes that index it to what the article's
    // document type lets an attribute hold.
    void sgmlLongName()
    {
        QFETCH(QString, surname);
        QFETCH(QString, initials);
        QFETCH(QString, element);
        // The parser's verdict is the point of this test, so without it the whole row is skipped;
        // funders(), in contrast, makes its own comparisons first.
        if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        AuFixture f;
        Cifauthor a = author("x", surname);
        // author() takes the forename from a name with a blank in it; the name "x" has none, so it
        // is set by hand.
        a.forename = "Ann";
        a.initials = initials;
        const QString authors = f.au.printAuthorsSgml({a}, {}, {}, 0, QString());
        // The element has to hold the complete surname, however much the attributes have lost.
        QVERIFY(authors.contains("\">" + element + "</snm>"));
        const QString errors = articleErrors(authors, QString());
        // A bad article of this size could bring a flood of messages; the first 2000 characters
        // are enough to see the cause.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.left(2000)));
        // The index begins as the name does.
        QVERIFY(authors.contains("<snm index=\"" + articleEntities::asciiMarkup(element).left(100)));
    }

    // The contact element holds what the CIF gives: an address, when there
    // is one, and whether the author is the contact author; an author with
    // neither gets none.
    void contactElement_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("element");
        // Contact author is the flag "Y" or "y", and it sets contact and correspondence alike.
        QTest::newRow("contact author") << "ann@example.org" << "Y"
                                        << "<cor email=\"ann@example.org\" contact=\"yes\" correspondence=\"yes\"></cor>";
        // A contact author's address is kept even without an at sign, with its blanks turned into
        // underscores.
        QTest::newRow("contact author, address without an at sign")
            << "ann at example" << "y" << "<cor email=\"ann_at_example\" contact=\"yes\" correspondence=\"yes\"></cor>";
        QTest::newRow("contact author without an address") << "" << "Y"
                                                           << "<cor contact=\"yes\" correspondence=\"yes\"></cor>";
        // Having an address does not make an author a contact author: the element is written, and
        // both of its flags say no.
        QTest::newRow("other author with an address")
            << "bo@example.org" << "" << "<cor email=\"bo@example.org\" contact=\"no\" correspondence=\"no\"></cor>";
        QTest::newRow("other author without an address") << "" << "n" << "";
        // Without the contact flag an address counts only when it has an at sign, so nothing is
        // written here, although the same kind of address served the contact author above.
        QTest::newRow("other author, address without an at sign") << "bo at example" << "" << "";
    }
    void contactElement()
    {
        QFETCH(QString, email);
        QFETCH(QString, flag);
        QFETCH(QString, element);
        // Rows whose address has an at sign start a look-up; the stub answers it at once with an
        // object that names nobody.
        orcidStub stub("{}");
        AuFixture f;
        cifeditSettings::setOrcidsite(stub.base());
        const QString sgml =
            f.au.printAuthorsSgml({author("Ann Lee", "Lee", {1}, -1, email, flag)}, {"Dept, Town"}, {}, 0, QString());
        // Cuts out what lies between the affiliation reference and the affiliation list. That is
        // the contact element, or an empty text when there is none, which is why the author is
        // given index 1 and an affiliation.
        QCOMPARE(sgml.section("<orf id=\"a\">", 1).section("<aff>", 0, 0), element);
    }

    void xml()
    {
        AuFixture f;
        // Empty lists still give both outer elements.
        QCOMPARE(f.au.printAuthorsXml({}, {}, 0),
                 QString("<vexa:authors xmlns:vexa=\"http://vexa.example.org/trovauthors\"></vexa:authors>"
                         "<vexa:addresses xmlns:vexa=\"http://vexa.example.org/trovaddresses\"></vexa:addresses>"));
        // The star is dropped from the surname. Of the blanks in the address, the one after the
        // comma parts two addresses and stays, while the one before "d" becomes an underscore.
        Cifauthor a = author("Ann Lee", "Lee*", {1, 3}, 1, "a@x.org, b&c@y.org d", "Y");
        a.forename = "Ann";
        // A CIF null, as in the department below, must give an empty element and not a question
        // mark.
        a.suffix = "?";
        // Superscript markup is turned into a sup tag and then escaped, so the note element holds
        // it as text. The "<lab>" is text from the start and is escaped just once.
        a.note = "Now at ^2^H <lab>";
        Cifaddress address;
        address.department = "?";
        address.organization = "Universit\\\"at & Co";
        address.country = "Germany";
        // The XML does not match affiliation numbers against the records: index 3 is written
        // although only one address is passed.
        const QString xml = f.au.printAuthorsXml({a, author("Bo Ma", "Ma", {}, -1, "", "yes")}, {address}, 0);
        QVERIFY(xml.contains("<author><prefix></prefix><forename>Ann</forename><surname>Lee</surname><suffix></suffix>"
                             "<addrid>1</addrid><addrid>3</addrid><email>a@x.org, b&amp;c@y.org_d</email>"
                             "<contactauthor></contactauthor><phone></phone><fax></fax><corrauthor>y</corrauthor>"
                             "<note>Now at &lt;sup&gt;2&lt;/sup&gt;H &lt;lab&gt;</note></author>"));
        // An author without affiliations gets one empty addrid, and the flag "yes" does not make a
        // corresponding author.
        QVERIFY(xml.contains("<addrid></addrid><email></email><contactauthor></contactauthor><phone></phone><fax></fax>"
                             "<corrauthor>n</corrauthor><note></note>"));
        // The number of an address is its place in the list, from 1. The accent code becomes a
        // numeric reference and the ampersand an entity.
        QVERIFY(xml.contains("<address><id>1</id><department></department><organization>Universit&#228;t &amp; Co"
                             "</organization>"));
    }

    void loopNameForms_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("loop");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("forename");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("initials");
        // A loop is handed over as one flat list: the number of columns, then that many data
        // names, then the values row by row.
        const QStringList nameColumn{"1", "_publ_author_name"};
        QTest::newRow("Smith, John Paul") << 3 << nameColumn + QStringList{"Smith, John Paul"} << "John Paul Smith"
                                          << "John Paul"
                                          << "Smith"
                                          << "J. P.";
        // Particles are moved from the surname to the forename and are kept whole behind the
        // initials, so the surname is just "Berg". The name shown keeps the usual order.
        QTest::newRow("van der Berg, Anna")
            << 3 << nameColumn + QStringList{"van der Berg, Anna"} << "Anna van der Berg"
            << "Anna van der"
            << "Berg"
            << "A. van der";
        // Without a comma the last word is the surname, which leads to the same parts as the row
        // above.
        QTest::newRow("Anna van der Berg") << 3 << nameColumn + QStringList{"Anna van der Berg"} << "Anna van der Berg"
                                           << "Anna van der"
                                           << "Berg"
                                           << "A. van der";
        // A particle can also be joined by an apostrophe: d' goes to the forename, and Arvelle is
        // left.
        QTest::newRow("d'Arvelle, Jean") << 3 << nameColumn + QStringList{"d'Arvelle, Jean"} << "Jean d'Arvelle"
                                         << "Jean d'"
                                         << "Arvelle"
                                         << "J. d'";
        // A hyphen between forenames stays in the initials.
        QTest::newRow("Jean-Paul Vellard") << 3 << nameColumn + QStringList{"Jean-Paul Vellard"} << "Jean-Paul Vellard"
                                           << "Jean-Paul"
                                           << "Vellard"
                                           << "J.-P.";
        // Full stops part names even without a blank, so "Carl..D" counts as Carl and D and gives
        // "C.D."; the empty piece between the two stops adds nothing. Letters that already have
        // their stop are kept as they are.
        QTest::newRow("initials with full stops") << 3 << nameColumn + QStringList{"Smith, A.B. Carl..D"}
                                                  << "A.B. Carl..D Smith"
                                                  << "A.B. Carl..D"
                                                  << "Smith"
                                                  << "A.B. C.D.";
        // A single word is all surname, with no forename and no initials.
        QTest::newRow("Smith") << 3 << nameColumn + QStringList{"Smith"} << "Smith"
                               << ""
                               << "Smith"
                               << "";
        // When the last word is itself a particle it still has to serve as surname, or there would
        // be none. It stays in the forename as well.
        QTest::newRow("all particles") << 3 << nameColumn + QStringList{"Anna van"} << "Anna van"
                                       << "Anna van"
                                       << "van"
                                       << "A. van";
        // The accent code belongs to the letter behind it, so the initial is those three
        // characters and not the backslash alone.
        QTest::newRow("accent code") << 3 << nameColumn + QStringList{"Dupont, \\'Eric"} << "\\'Eric Dupont"
                                     << "\\'Eric"
                                     << "Dupont"
                                     << "\\'E.";
        // Only a comma with a blank behind it parts the name, and never the
        // comma of a CIF code (the cedilla of "I\,C").
        QTest::newRow("cedilla code")
            << 3 << nameColumn + QStringList{"I\\,CBUDAK, Hasan"} << "Hasan I<span class=\"symbol199\">&#199;</span>BUDAK"
            << "Hasan"
            << "I\\,CBUDAK"
            << "H.";
        // The whole text is one word, and so all of it is surname.
        QTest::newRow("no blank after the comma")
            << 3 << nameColumn + QStringList{"I\\,CBUDAK,Hasan"} << "I<span class=\"symbol199\">&#199;</span>BUDAK,Hasan"
            << ""
            << "I\\,CBUDAK,Hasan"
            << "";
        // The first comma has a blank behind it too, but the backslash in front makes it part of a
        // code. The split happens at the second comma.
        QTest::newRow("a blank after the cedilla code") << 3 << nameColumn + QStringList{"Ye\\, silel, Okan"}
                                                        << "Okan Ye\\, silel"
                                                        << "Okan"
                                                        << "Ye\\, silel"
                                                        << "O.";
        // An entity reference is one character of the name, not letters.
        QTest::newRow("entity references")
            << 3 << nameColumn + QStringList{"Berg, &Aring;sa &lt;img"} << "&Aring;sa &lt;img Berg"
            << "&Aring;sa &lt;img"
            << "Berg"
            << "&Aring; &lt;";
        // In mode 4 the name is put together from separate columns. The suffix is shown at the end
        // of the name and enters neither the surname nor the initials.
        const QStringList parts{"3", "_publ_author.vexa_name_forename", "_publ_author.vexa_name_surname",
                                "_publ_author.vexa_name_suffix"};
        QTest::newRow("mode 4") << 4 << parts + QStringList{"Anna", "van der Berg", "Jr"} << "Anna van der Berg Jr"
                                << "Anna van der"
                                << "Berg"
                                << "A. van der";
    }

    void loopNameForms()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, loop);
        AuFixture f;
        f.au.getAuthors(loop, mode);
        QCOMPARE(f.au.paperAuthors.size(), 1);
        const Cifauthor &a = f.au.paperAuthors.first();
        QFETCH(QString, display);
        // The name is a link, so the plain form ends in the closing tag. The looser form is for a
        // display whose first letter is written as a code: for \'Eric Dupont what follows the
        // first three characters, "ric Dupont", is sought instead.
        QVERIFY2(a.name.endsWith(">" + display + "</a>") || a.name.contains(display.mid(3)), qPrintable(a.name));
        QTEST(a.forename, "forename");
        QTEST(a.surname, "surname");
        QTEST(a.initials, "initials");
    }

    void loopBlockSoleAuthor()
    {
        AuFixture f;
        // A sole author in mode 3 stands in an h3 heading, with no marker, no affiliation part and
        // no note part behind the division.
        QCOMPARE(
            f.au.getAuthors({"1", "_publ_author_name", "Smith, J."}, 3),
            QString("<div class=\"trovauthors\"><h3><a href=\"https://journals.vexa.example.org/cgi-bin/citedin"
                    "?search_on=name&amp;author=Smith,%20J.\">J. Smith</a></h3></div><!-- endtrovauthorsdiv -->\n"));
    }

    // A list without a positive column count, or without a complete row,
    // holds no authors; a column whose name is not the exact data name is
    // read past.
    void loopWithoutAuthors_data()
    {
        QTest::addColumn<QStringList>("loop");
        QTest::newRow("empty") << QStringList();
        QTest::newRow("NOT FOUND") << QStringList{"NOT FOUND"};
        // The header is complete, but no row follows it.
        QTest::newRow("no values") << QStringList{"1", "_publ_author_name"};
        QTest::newRow("zero columns") << QStringList{"0", "_publ_author_name", "Smith"};
        // The count and the row are in order here, but no column carries a name that is
        // recognised.
        QTest::newRow("name in capitals") << QStringList{"1", "_PUBL_AUTHOR_NAME", "Smith"};
    }

    void loopWithoutAuthors()
    {
        QFETCH(QStringList, loop);
        AuFixture f;
        // A leftover author shows whether the call clears the list or merely adds nothing to it.
        f.au.paperAuthors = {author("Old", "Old")};
        QCOMPARE(f.au.getAuthors(loop, 3), QString());
        QVERIFY(f.au.paperAuthors.size() <= 1);
        // The capitals row does hold one complete row of values, so up to one entry is accepted
        // there; in the other rows the leftover must be gone. value(1) gives an empty text for
        // lists too short to have a second item.
        if (loop.value(1) != "_PUBL_AUTHOR_NAME")
            QVERIFY(f.au.paperAuthors.isEmpty());
    }

    // Author markers in the line and letters of the affiliation list.
    void loopMarkers_data()
    {
        QTest::addColumn<QStringList>("loop");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("affiliations");
        const QStringList columns{"2", "_publ_author_name", "_publ_author_address"};
        // Equal addresses count as one affiliation, and a single affiliation gets no letters.
        QTest::newRow("two authors, one address")
            << columns + QStringList{"Smith", "Here", "Jones", "Here"} << "Smith and Jones"
            << "Here";
        // The expected text begins inside the first letter's b element. The comma before "and" and
        // the two blanks there are part of the output.
        QTest::newRow("three authors, three addresses")
            << columns + QStringList{"Smith", "A", "Jones", "B", "Brown", "C"}
            << "Smith," + marker('a') + " Jones" + marker('b') + " and Brown" + marker('c')
            << "<sup>a</sup></b>A, <b><sup>b</sup></b>B,  and <b><sup>c</sup></b>C";
        // The affiliation part is left out altogether, not written empty; an empty last column
        // asks for that check.
        QTest::newRow("no address column")
            << QStringList{"1", "_publ_author_name", "Smith", "Jones"} << "Smith and Jones"
            << "";
        // The null address uses up no letter: the second author has none, and the third gets b, in
        // the line and in the list alike.
        QTest::newRow("null address keeps letters aligned")
            << columns + QStringList{"Smith", "A", "Jones", "?", "Brown", "B"}
            << "Smith," + marker('a') + " Jones and Brown" + marker('b')
            << "<sup>a</sup></b>A,  and <b><sup>b</sup></b>B";
    }

    void loopMarkers()
    {
        QFETCH(QStringList, loop);
        AuFixture f;
        QString html = f.au.getAuthors(loop, 3);
        // Each name is wrapped in its search link; the links go so that names and markers can be
        // compared alone.
        html.remove(QRegExp("<a [^>]*>")).remove("</a>");
        QTEST(division(html), "line");
        QFETCH(QString, affiliations);
        if (affiliations.isEmpty())
            QVERIFY(!html.contains("trovaffiliations"));
        else
            QVERIFY2(html.contains(affiliations), qPrintable(html));
    }

    void loopContactsAndNotes()
    {
        AuFixture f;
        // Mode 4 takes the names from the forename and surname columns.
        const QStringList loop{"5",
                               "_publ_author_name",
                               "_publ_author.vexa_name_surname",
                               "_publ_author.vexa_contact_author",
                               "_publ_author_email",
                               "_publ_author_footnote",
                               "Smith",
                               "Smith",
                               "y",
                               "s@example.org",
                               "First",
                               "Jones",
                               "Jones",
                               "Y",
                               "j@example.org",
                               "Second",
                               "Brown",
                               "Brown",
                               "yes",
                               "b@example.org",
                               "?",
                               "Green",
                               "Green",
                               "?",
                               "?",
                               "Third"};
        // There are five columns and four rows. The contact flags are "y", "Y", "yes" and a null,
        // and the third author has no note.
        QString html = f.au.getAuthors(loop, 4);
        html.remove(QRegExp("<a [^>]*>")).remove("</a>");
        // The first two authors get a star, since "yes" does not count. The signs follow the notes
        // and not the authors, so the fourth author has the third sign.
        QCOMPARE(division(html),
                 QString("Smith,*<span class=\"fnmarker\">&#8225;</span> Jones,*<span class=\"fnmarker\">&#182;</span>"
                         " Brown and Green<span class=\"fnmarker\">&#167;</span>"));
        // Only the starred authors' addresses are listed, although the third author gives one as
        // well.
        QVERIFY(html.contains("Correspondence email: s@example.org, j@example.org"));
        QVERIFY(html.contains("&#8225; First<br>&#182; Second<br>&#167; Third<br>"));
        // The same loop in mode 3 writes no line of addresses.
        QVERIFY(!f.au.getAuthors(loop, 3).contains("Correspondence email"));
    }

    void structuredModes()
    {
        AuFixture f(auFixtureText("authors-structured.cif"));
        // Mode 2 reads the authors from the document and returns no text; its result is the list
        // in paperAuthors.
        QCOMPARE(f.au.getAuthors(QStringList(), 2), QString());
        QCOMPARE(f.au.paperAuthors.size(), 3);
        f.setText("data_x\n_cell_length_a 5\n");
        QCOMPARE(f.au.getAuthors(QStringList(), 2), QString());
        // A document without authors leaves the earlier list standing: the three are those of the
        // text before. New text alone does not empty paperAuthors.
        QCOMPARE(f.au.paperAuthors.size(), 3);
    }

    void funders_data()
    {
        // The block is the article's markup. The statement is the sentence handed back through the
        // second argument, built from the funders' names and awards.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("statement");
        const QString prefix = "Funding for this research was provided by: ";
        const QString id = " id=\"https://doi.org/10.13039/";
        // The block's own statement is the text of the input with its tags removed, so name and
        // grants run together as EPSRC123456. The returned sentence lists them properly and says
        // "Nos." for two awards.
        QTest::newRow("one funder, two grants")
            << "<span class=\"funder\"><span class=\"fundref-name\" data-id=\"501100000266\">EPSRC</span>"
               "<span class=\"fundref-grant\">123</span><span class=\"fundref-grant\">456</span></span>"
            << "<fundref><fundgroup><funder-name" + id +
                   "501100000266\" >EPSRC</funder-name><award-group award-type=\"grant\" ><award-number>123"
                   "</award-number></award-group><award-group award-type=\"grant\" ><award-number>456</award-number>"
                   "</award-group></fundgroup><funding-statement>" +
                   prefix + "EPSRC123456</funding-statement></fundref>"
            << prefix +
                   "EPSRC (award Nos. <award-group award-type=\"grant\" ><award-number>123</award-number>"
                   "</award-group>, <award-group award-type=\"grant\" "
                   "><award-number>456</award-number></award-group>)" +
                   ".";
        // Both names are written, joined by a comma, but the element can hold one identifier, and
        // the narrower body's 2 replaces 1.
        QTest::newRow("sub-organisation id wins")
            << "<span class=\"funder\"><span class=\"fundref-name\" data-id=\"1\">Agency</span>"
               "<span class=\"fundref-subname\" data-id=\"2\">Office</span></span>"
            << "<fundref><fundgroup><funder-name" + id +
                   "2\" >Agency, Office</funder-name></fundgroup>"
                   "<funding-statement>" +
                   prefix + "AgencyOffice</funding-statement></fundref>"
            << prefix + "Agency, Office.";
        // A missing type falls back to "award". A missing recipient leaves an empty element in the
        // returned sentence and none in the block. Quotes in the funder's name get a backslash in
        // both, but stay plain in the block's statement.
        QTest::newRow("grant group without type and recipients")
            << "<span class=\"funder\"><span class=\"fundref-name\">Trust \"A\"</span>"
               "<span class=\"fundref-grant-group\"><span class=\"fundref-grant-id\">G1</span></span></span>"
            << "<fundref><fundgroup><funder-name>Trust \\\"A\\\"</funder-name><award-group award-type=\"award\" >"
               "<award-number>G1</award-number></award-group></fundgroup><funding-statement>" +
                   prefix + "Trust \"A\"G1</funding-statement></fundref>"
            << prefix + "Trust \\\"A\\\" (award No. <award-group award-type=\"award\" ><award-number>G1"
                        "</award-number><award-recipient></award-recipient></award-group>).";
        // Each recipient gets an element of its own, inside the award that it belongs to.
        QTest::newRow("grant group with type and recipients")
            << "<span class=\"funder\"><span class=\"fundref-name\">F</span><span class=\"fundref-grant-group\">"
               "<span class=\"fundref-grant-type\">fellowship</span><span class=\"fundref-grant-id\">9</span>"
               "<span class=\"fundref-grant-recipient\">A. Lee</span><span class=\"fundref-grant-recipient\">B. Ma"
               "</span></span></span>"
            << "<fundref><fundgroup><funder-name>F</funder-name><award-group award-type=\"fellowship\" ><award-number>9"
               "</award-number><award-recipient>A. Lee</award-recipient><award-recipient>B. Ma</award-recipient>"
               "</award-group></fundgroup><funding-statement>" +
                   prefix + "Ffellowship9A. LeeB. Ma</funding-statement></fundref>"
            << prefix + "F (award No. <award-group award-type=\"fellowship\" ><award-number>9</award-number>"
                        "<award-recipient>A. Lee</award-recipient><award-recipient>B. Ma</award-recipient>"
                        "</award-group>).";
        // The statement is text: a tag that is none of the form's is the
        // characters written.
        QTest::newRow("no funder; a capital span is text of the statement")
            << "<p>Thanks to <SPAN class=\"x\">all</SPAN> &#233;l&#232;ves.</p>"
            << "<fundref><funding-statement>" + prefix +
                   "Thanks to &lt;SPAN class=\"x\">all&lt;/SPAN> &eacute;l&egrave;ves.</funding-statement></fundref>"
            << prefix + ".";
        // The article's funding statement holds text alone: the text markup
        // that the pages show keeps its text there, without its tags.
        QTest::newRow("no funder; text markup keeps its text")
            << "<p>Grown <i>in vitro</i> as H<SUB>2</SUB>O<sup class=\"x\">+</sup>;<br/>with <b>care</b>.<BR>"
               "Thanks <em>all</em></p>"
            << "<fundref><funding-statement>" + prefix +
                   "Grown in vitro as H2O+; with care. Thanks &lt;em>all&lt;/em></funding-statement></fundref>"
            << prefix + ".";
        // In SGML the characters "]]>" end a marked section, so this one closing bracket is
        // escaped while the others in the row stay as typed.
        QTest::newRow("no funder; markup and a marked-section end are text")
            << "<script>x()</script> <img src=\"/tmp/a.png\"> a ]]> b"
            << "<fundref><funding-statement>" + prefix +
                   "&lt;script>x()&lt;/script> &lt;img src=\"/tmp/a.png\"> a ]]&gt; b</funding-statement></fundref>"
            << prefix + ".";
    }

    void funders()
    {
        QFETCH(QString, html);
        AuFixture f;
        f.au.fundingHtml = html;
        // The old text must be overwritten in each row, also where no funder is found and just the
        // opening words are left.
        QString statement = "old";
        const QString block = f.au.getFundersSgml(QString(), &statement);
        QTEST(block, "block");
        QTEST(statement, "statement");
        // The two comparisons above need no parser and have run by now; only the check of the
        // document type is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("onsgmls")).isEmpty())
            QSKIP("onsgmls is not installed (Debian package opensp)");
        // The author group is left empty, so a message can come only from the funding block or the
        // bare article around it.
        const QString errors = articleErrors(QString(), block);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.left(2000)));
    }

    void fundersFromSubmission()
    {
        QTemporaryDir folder;
        // The funder file lies in the source folder beside the CIF, so its place follows from the
        // path handed to getFundersSgml(). The CIF itself need not exist.
        QVERIFY(writeFixtureFile(folder.path(), "source/.submission_info_funders",
                                 "<span class=\"funder\"><span class=\"fundref-name\">From file</span></span>"));
        AuFixture f;
        QString statement;
        QVERIFY(f.au.getFundersSgml(folder.path() + "/paper.cif", &statement).contains("From file"));
        // When both are there, the text in fundingHtml goes before the file.
        f.au.fundingHtml = "<span class=\"funder\"><span class=\"fundref-name\">From member</span></span>";
        QVERIFY(f.au.getFundersSgml(folder.path() + "/paper.cif", &statement).contains("From member"));
        // With the member cleared and no such folder there is nothing to report, and the statement
        // left by the calls above must be emptied too.
        f.au.fundingHtml.clear();
        QCOMPARE(f.au.getFundersSgml(folder.path() + "/none/paper.cif", &statement), QString());
        QCOMPARE(statement, QString());
    }

    // Every real CIF of the shared fixtures gives its author block, article
    // group and XML lists without error.
    void sharedFixtures()
    {
        KESTROW_REQUIRE_SHARED_FIXTURES(folder, QString());
        int withAuthors = 0;
        for (const QString sub : {"cif", "cif2", "mmcif"}) {
            for (const QFileInfo &info : QDir(folder + '/' + sub).entryInfoList({"*.cif"}, QDir::Files)) {
                QFile file(info.filePath());
                QVERIFY(file.open(QIODevice::ReadOnly));
                AuFixture f(CifEncoding::decode(file.readAll()));
                bool looped = false;
                const QStringList list = f.au.getAuthorList(&looped);
                // The result is dropped on purpose: the call is there to see that mode 4 copes
                // with each loop as well.
                f.au.getAuthors(list, 4);
                const QString block = f.au.getAuthors(list, 3);
                QStringList affiliations;
                QStringList notes;
                QList<Cifaddress> records;
                const QList<Cifauthor> authors = f.au.getAuthorsWord(&affiliations, &notes, 0, &records);
                const QString html = f.au.getAuthors(QStringList(), 1);
                // The service is still the fixture's closed port, so an address in a real CIF
                // leads to a refused connection and not to a request.
                const QString sgml = f.au.printAuthorsSgml(authors, affiliations, notes, 0, info.filePath());
                const QString xml = f.au.printAuthorsXml(authors, records, 0);
                QVERIFY2(sgml.startsWith("<aug>") && xml.endsWith("</vexa:addresses>"), qPrintable(info.fileName()));
                // Two readers must agree: the block made straight from the document is empty
                // exactly when getAuthorsWord() finds no author.
                QCOMPARE(html.isEmpty(), authors.isEmpty());
                if (!authors.isEmpty()) {
                    ++withAuthors;
                    QVERIFY2(html.contains("trovauthors"), qPrintable(info.fileName()));
                }
                // When getAuthorList() reports a loop, the same list must give an author block in
                // mode 3.
                QVERIFY2(!looped || !block.isEmpty(), qPrintable(info.fileName()));
            }
        }
        // Without this the test would also pass on empty folders, or if the readers found no
        // authors in any file.
        QVERIFY(withAuthors > 10);
    }
};

KESTROW_TEST(AuthorListsTest)
#include "authorliststest.moc"
