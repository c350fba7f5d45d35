/*
 * Feeds author and address lists to fresh trovHtmlDoc objects and compares the markup they build,
 * character for character, with literal strings. One group of cases passes XML strings to
 * setAuthors, another passes CIF loops to setAuthorsCif, and both expect the returned text to be
 * kept in authorMarkup too. The last case also points the identifier check at a local HTTP stub,
 * since setAuthors starts those requests itself and their answers arrive later in the document's
 * verified lists.
 */
#include "httpstub.h"
#include "testrunner.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovhtmldoc.h"

#include <QTest>

// The article's author group from the author editor's lists, and the online
// checks of the identifiers it names.
class AuthorGroupTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs authorGroup once for each row added here, and QFETCH finds the values by these
    // column names, so a renamed column must be renamed in both places.
    void authorGroup_data()
    {
        QTest::addColumn<QString>("authors");
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<QString>("group");
        QTest::newRow("empty lists") << "" << "" << "<aug></aug><shortaug></shortaug>";
        // An address id picks its letter by number, 0 giving a and 1 giving b; the x is no number
        // and comes out as a. The address without an id is left out. The asterisk stays in snm and
        // its index but not in shortaug, and the comma ending the department is dropped, so that
        // only the separator's comma remains.
        QTest::newRow("structured address, corresponding author")
            << "<author><forename>Anna Maria</forename><surname>Berg*</surname><suffix>Jr</suffix>"
               "<addrid>1</addrid><addrid>x</addrid><email>a@b.org</email><corrauthor>Y</corrauthor>"
               "<phone>12</phone><note>Deceased.</note></author>"
            << "<address><id>1</id><department>Chemistry,</department><city>Bern</city><province>BE</province>"
               "<country>Switzerland</country></address><address><department>No id</department></address>"
            << "<aug><au><fnm inits=\"A.M.\">Anna Maria</fnm><snm index=\"Berg*, A.M.\">Berg*</snm><jr>Jr</jr></au>"
               "<orf id=\"b\"><orf id=\"a\"><cor phone=\"12\" email=\"a@b.org\" contact=\"no\" correspondence=\"yes\">"
               "</cor><au-note>Deceased.</au-note><aff><oid id=\"b\"><department>Chemistry</department>, "
               "<cty>Bern</cty>, <county>BE</county> <cny cny-code=\"CH\">Switzerland</cny></aff></aug>"
               "<shortaug>Berg</shortaug>";
        // With no forename the initials are a single space, hence the two spaces after the comma
        // in the index of Li. The last part of a full address is taken as the country and replaced
        // by its standard name and code. The second author is marked as corresponding but has no
        // phone, fax or email, and no cor element is expected.
        QTest::newRow("full address, two authors, no contact details")
            << "<author><surname>Li</surname><addrid>0</addrid></author>"
               "<author><forename>Jean de</forename><surname>Ott</surname><corrauthor>yes</corrauthor></author>"
            << "<address><id>0</id><full>Physics Department, Beijing, China</full></address>"
            << "<aug><au><fnm inits=\" \"></fnm><snm index=\"Li,  \">Li</snm></au><orf id=\"a\">"
               "<au><fnm inits=\"J.de \">Jean de</fnm><snm index=\"Ott, J.de \">Ott</snm></au>"
               "<aff><oid id=\"a\">Physics Department, Beijing, <cny cny-code=\"CN\">People's Republic of China</cny>"
               "</aff></aug><shortaug>Li and Ott</shortaug>";
        // A value with a double quote cannot end an attribute and add one.
        QTest::newRow("quotes in attribute values")
            << "<author><forename>A</forename><surname>Lee\" correspondence=\"yes\" x=\"</surname>"
               "<email>a@b\" contact=\"yes</email><phone>1\"</phone><fax>2\"</fax><vexaid>7\"</vexaid>"
               "<orcid>0\"</orcid></author>"
            << ""
            << "<aug><au vexaid=\"7&quot;\" orcid=\"0&quot;\"><fnm inits=\"A \">A</fnm><snm index=\"Lee&quot; "
               "correspondence=&quot;yes&quot; x=&quot;, A \">Lee\" correspondence=\"yes\" x=\"</snm></au>"
               "<cor phone=\"1&quot;\" fax=\"2&quot;\" email=\"a@b&quot; contact=&quot;yes\" contact=\"no\" "
               "correspondence=\"no\"></cor></aug><shortaug>Lee\" correspondence=\"yes\" x=\"</shortaug>";
        // Two authors are joined by "and" in the short group; from three on, only the first is
        // named.
        QTest::newRow("three authors")
            << "<author><surname>A</surname></author><author><surname>B</surname></author>"
               "<author><surname>C</surname></author>"
            << ""
            << "<aug><au><fnm inits=\" \"></fnm><snm index=\"A,  \">A</snm></au><au><fnm inits=\" \"></fnm>"
               "<snm index=\"B,  \">B</snm></au><au><fnm inits=\" \"></fnm><snm index=\"C,  \">C</snm></au></aug>"
               "<shortaug>A <i>et al.</i></shortaug>";
    }

    void authorGroup()
    {
        QFETCH(QString, authors);
        QFETCH(QString, addresses);
        QFETCH(QString, group);
        trovHtmlDoc doc;
        QCOMPARE(doc.setAuthors(authors, addresses), group);
        QCOMPARE(doc.authorMarkup, group);
    }

    void bookChapterHasNoShortGroup()
    {
        trovHtmlDoc doc;
        // Mode 1 makes setAuthors leave out the shortaug element altogether, rather than write an
        // empty one.
        doc.fileItMode = 1;
        QCOMPARE(doc.setAuthors(QString(), QString()), QString("<aug></aug>"));
    }

    // The same group from the CIF's loops: letters come from the address
    // texts, identical texts share one affiliation.
    void fromCifLoops()
    {
        const QString p = "_vexa_publ_author.";
        const QString a = "_vexa_publ_author_address.";
        // A loop is passed flat: the number of columns, the column names, then the values row by
        // row.
        const QStringList authors = {"4", p + "id", p + "forename", p + "surname", p + "contact_author",
                                     "1", "Anna", "Berg", "?",
                                     "2", ".", "Ott", "y",
                                     "3", "K. L.", "Li", "n"};
        // Author 2 has two rows. The first equals author 1's once the comma after Chem is trimmed,
        // so both get letter a. The second holds only the placeholders ? and . and counts as the
        // same empty address as author 3's, so both get b. Id 9 belongs to no author, yet its
        // address is still listed, as c.
        const QStringList addresses = {"4", a + "author_id", a + "department", a + "organization", a + "country",
                                       "1", "Chem, ", "Uni", "Switzerland",
                                       "2", "Chem", "Uni", "Switzerland",
                                       "3", ".", ".", ".",
                                       "9", "Phys", ".", ".",
                                       "2", "?", ".", "."};
        trovHtmlDoc doc;
        doc.fileItMode = 1;
        const QString group = doc.setAuthorsCif(authors, addresses);
        // Unlike the setAuthors cases, a missing forename gives empty initials here, the short
        // group uses it instead of i, and it is written even in mode 1.
        QCOMPARE(group, QString("<aug><au><fnm inits=\"A.\">Anna</fnm><snm index=\"Berg, A.\">Berg</snm></au>"
                                "<orf id=\"a\"><au><fnm inits=\"\"></fnm><snm index=\"Ott, \">Ott</snm></au>"
                                "<orf id=\"a\"><orf id=\"b\"><cor  email=\"\" contact=\"no\" "
                                "correspondence=\"yes\"></cor><au><fnm inits=\"K.L.\">K. L.</fnm>"
                                "<snm index=\"Li, K.L.\">Li</snm></au><orf id=\"b\"><aff><oid id=\"a\">"
                                "<department>Chem</department>, <organisation>Uni</organisation>, "
                                "<cny cny-code=\"CH\">Switzerland</cny></aff><aff><oid id=\"b\"></aff>"
                                "<aff><oid id=\"c\"><department>Phys</department></aff></aug>"
                                "<shortaug>Berg <it>et al.</it></shortaug>"));
        QCOMPARE(doc.authorMarkup, group);
        // Lists without even a column count must give empty groups, with nothing left over from
        // the call before.
        QCOMPARE(doc.getAuthorsCif({}, {}), QString("<aug></aug><shortaug></shortaug>"));
    }

    void identifiersAreCheckedOnline()
    {
        // Any request other than the two registered below is answered with INVALID.
        httpStub stub(200, "INVALID");
        // The surname must arrive as percent-encoded UTF-8; a bare ampersand in it would end the
        // parameter early.
        stub.answer("/kestrow/application/services/pelm/verifyvexaid.php?pelm=123&pelmn=M%C3%BCller%20%26%20Co",
                    200, "<p>Vexa123OK</p>");
        stub.answer("/kestrow/application/services/pelm/verifyorcid.php?orcid=0000-0002-1825-0097&snm=M%C3%BCller%20%26%20Co",
                    200, "0000-0002-1825-0097OK");
        // Must be set before setAuthors, which sends the requests.
        trovAuthorsSettings::store().setValue(QLatin1String(trovAuthorsSettings::identifierCheckHost), stub.host());
        trovHtmlDoc doc;
        const QString group = doc.setAuthors(
            QString::fromUtf8("<author><surname>M\xc3\xbcller & Co</surname><vexaid>123</vexaid>"
                              "<orcid>0000-0002-1825-0097</orcid></author>"
                              "<author><surname>Ott</surname><orcid>0000-0002-1825-009X</orcid></author>"),
            QString());
        QVERIFY(group.startsWith("<aug><au vexaid=\"123\" orcid=\"0000-0002-1825-0097\">"));
        // The answers come in while the event loop runs, so the sizes are polled. A refused
        // identifier leaves the answer's own text in the list, which makes two entries: the
        // confirmed number and INVALID. Their order depends on which answer comes first, so only
        // membership is checked.
        QTRY_COMPARE(doc.verifiedOrcids.size(), 2);
        QTRY_COMPARE(doc.verifiedVexaids, QStringList{"123"});
        QVERIFY(doc.verifiedOrcids.contains("0000-0002-1825-0097"));
        QVERIFY(doc.verifiedOrcids.contains("INVALID"));
        doc.clear();
        QVERIFY(doc.verifiedOrcids.isEmpty() && doc.authorMarkup.isEmpty());
    }
};

#include "authorgrouptest.moc"
KESTROW_TEST(AuthorGroupTest)
