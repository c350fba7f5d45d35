/*
 * Checks how cifZunaAu turns CIF text into author records, in-memory loops, HTML author lines,
 * country codes and e-mails. Qt Test runs a slot once per row of the table built by its _data
 * partner; the slot typically hands a small CIF to an AuFixture, calls a reader on f.au and
 * compares the result, sometimes with f.log(). The country map and the submission records come
 * from disk instead, so those tests set f.au.appDir or pass a path inside a temporary folder. Test
 * objects are local to their slot, so nothing carries over from one row to the next and the slots
 * may run in any order.
 */
#include "aufixture.h"
#include "plantednames.h"

#include "common/cifloop.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

namespace
{

// A structured author loop of one author.
QString oneAuthor(const QString &forename, const QString &surname, const QString &suffix)
{
    // The values go in unquoted, so one that holds a blank must bring its own CIF quotes, as 'van
    // der Berg' does below. A missing value is passed as "?" or ".".
    return QStringLiteral("data_x\nloop_\n_vexa_publ_author.id\n_vexa_publ_author.forename\n"
                          "_vexa_publ_author.surname\n_vexa_publ_author.name_suffix\n1 %1 %2 %3\n")
        .arg(forename, surname, suffix);
}

// The name is put in single quotes and the address in a text field. The text ends directly after
// the first loop row, so a caller can append further name and address rows, as noCountryMap does.
// An address line must not start with a semicolon, which would end the field.
QString coreAuthor(const QString &name, const QString &address)
{
    return QStringLiteral("data_x\nloop_\n_publ_author_name\n_publ_author_address\n'%1'\n;\n%2\n;\n")
        .arg(name, address);
}

// Asking for one item makes each row one value long, hence first(). Tests that want a single cell
// take value(0) of the result, which gives an empty string for an empty column where at(0) would
// assert.
QStringList column(const CifLoop &loop, const QString &name)
{
    QStringList values;
    for (const QStringList &row : loop.getRows({name}, QStringList(), 0))
        values << row.first();
    return values;
}

} // namespace

// Reading the authors: the structured loops, the loops made from the core
// and mmCIF items, the country map, the submission e-mails and the core
// author list.
class AuthorReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void structuredNames_data()
    {
        // The first three columns are written into the CIF, the other four are what the reader
        // must return.
        QTest::addColumn<QString>("forename");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("forenameOut");
        QTest::addColumn<QString>("surnameOut");
        QTest::addColumn<QString>("initials");
        // Lower-case particles move from the surname to the end of the forename: "van der Berg"
        // leaves "Berg", and the initials end in "van der" too. Both halves of "Jean-Pierre" start
        // with a capital, so both give an initial, joined by the hyphen. The expected initials
        // begin with a blank.
        QTest::newRow("particles van der") << "Jean-Pierre"
                                           << "'van der Berg'"
                                           << "?"
                                           << "Jean-Pierre van der Berg"
                                           << "Jean-Pierre van der"
                                           << "Berg"
                                           << " J.-P. van der";
        // "ming" starts with a small letter and so adds no initial: " K." and not " K.-M.".
        QTest::newRow("lower-case second half") << "Ka-ming"
                                                << "Li"
                                                << "?"
                                                << "Ka-ming Li"
                                                << "Ka-ming"
                                                << "Li"
                                                << " K.";
        // The particle d' is split off without a blank after it, so the full name still reads
        // "d'Arvelle" while the surname alone is "Arvelle". The "." given as suffix adds nothing,
        // just like "?".
        QTest::newRow("apostrophe particle") << "Jean"
                                             << "\"d'Arvelle\""
                                             << "."
                                             << "Jean d'Arvelle"
                                             << "Jean d'"
                                             << "Arvelle"
                                             << " J. d'";
        // The suffix ends the full name but stays out of both the surname and the initials.
        QTest::newRow("suffix") << "'John Paul'"
                                << "Smith"
                                << "Jr"
                                << "John Paul Smith Jr"
                                << "John Paul"
                                << "Smith"
                                << " J. P.";
        // A capital inside the surname does not start a split: neither "Mc" nor "O'" is treated
        // like the particle d' above.
        QTest::newRow("Mc and O' stay") << "Ann"
                                        << "McDonald-O'Neill"
                                        << "?"
                                        << "Ann McDonald-O'Neill"
                                        << "Ann"
                                        << "McDonald-O'Neill"
                                        << " A.";
        // A missing forename must leave no leading blank in the full name, yet the initials still
        // hold their one blank.
        QTest::newRow("empty forename") << "?"
                                        << "Smith"
                                        << "?"
                                        << "Smith"
                                        << ""
                                        << "Smith"
                                        << " ";
        // The bytes C3 89 are the UTF-8 form of a capital E with an acute accent, spelled out so
        // that the test does not depend on the encoding of the source. The expected initial is
        // this letter without a full stop, unlike the A to Z initials above.
        QTest::newRow("capital outside A to Z")
            << QString::fromUtf8("\xc3\x89mile") << "Zola"
            << "?" << QString::fromUtf8("\xc3\x89mile Zola") << QString::fromUtf8("\xc3\x89mile") << "Zola"
            << QString::fromUtf8(" \xc3\x89");
    }

    void structuredNames()
    {
        QFETCH(QString, forename);
        QFETCH(QString, surname);
        QFETCH(QString, suffix);
        AuFixture f(oneAuthor(forename, surname, suffix));
        QStringList affiliations;
        QStringList notes;
        const QList<Cifauthor> authors = f.au.getAuthorsVexa(&affiliations, &notes, 0, QString());
        // The size is checked first because a failed QCOMPARE leaves the function, so first() is
        // not called on an empty list.
        QCOMPARE(authors.size(), 1);
        QTEST(authors.first().name, "name");
        QTEST(authors.first().forename, "forenameOut");
        QTEST(authors.first().surname, "surnameOut");
        QTEST(authors.first().initials, "initials");
    }

    // The first of two authors: without id it gets every address; with no
    // address loop, with an id it gets none.
    void addressesById_data()
    {
        // The column "addresses" is the number of address records of the first author;
        // "affiliations" is the returned list joined with "|".
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("addressLoop");
        QTest::addColumn<int>("addresses");
        QTest::addColumn<QString>("affiliations");
        // Without an id nothing ties the author to one row, so the addresses of author 1 and
        // author 2 both count.
        QTest::newRow("id ?, address loop") << "?" << true << 2 << "Dept A, Germany|Dept B, France";
        QTest::newRow("id 1, address loop") << "1" << true << 1 << "Dept A, Germany";
        QTest::newRow("id 1, no address loop") << "1" << false << 0 << "";
        // An author without id still gets one record when there is no address loop, though its
        // affiliation text is empty.
        QTest::newRow("id ., no address loop") << "." << false << 1 << "";
    }

    void addressesById()
    {
        QFETCH(QString, id);
        QFETCH(bool, addressLoop);
        // The second author has id 9, which no address row carries, so the affiliations expected
        // here come from the first author alone.
        QString cif =
            QStringLiteral("data_x\nloop_\n_vexa_publ_author.id\n_vexa_publ_author.surname\n%1 Smith\n9 Jones\n")
                .arg(id);
        if (addressLoop)
            cif += "loop_\n_vexa_publ_author_address.author_id\n_vexa_publ_author_address.department\n"
                   "_vexa_publ_author_address.country\n1 'Dept A' Germany\n2 'Dept B' France\n";
        AuFixture f(cif);
        // No expected value holds this entry, so the reader has to replace the list it is given
        // and not append to it.
        QStringList affiliations{"untouched"};
        QStringList notes;
        const QList<Cifauthor> authors = f.au.getAuthorsVexa(&affiliations, &notes, 0, QString());
        QCOMPARE(authors.size(), 2);
        QTEST(authors.first().addressRecords.size(), "addresses");
        // Joining gives "" for an empty list as well as for a list of one empty string, so the
        // rows without an address loop accept either.
        QTEST(affiliations.join('|'), "affiliations");
        // Guarded by addressLoop because first() needs at least one record, and the row with id 1
        // and no loop has none. The code is looked up from the name: Germany gives DE.
        if (addressLoop)
            QCOMPARE(authors.first().addressRecords.first().countryCode, QString("DE"));
    }

    void unknownCountryIsLogged()
    {
        // The name is in small letters, and the lookup minds case, so "united kingdom" finds no
        // code. The full address goes into the log so that the user can tell which entry is meant.
        AuFixture f("data_x\n_vexa_publ_author.id 1\nloop_\n_vexa_publ_author_address.author_id\n"
                    "_vexa_publ_author_address.country\n_vexa_publ_author_address.full\n"
                    "1 'united kingdom' 'Somewhere, united kingdom'\n");
        QStringList affiliations;
        QStringList notes;
        const QList<Cifauthor> authors = f.au.getAuthorsVexa(&affiliations, &notes, 0, QString());
        QCOMPARE(authors.first().addressRecords.first().countryCode, QString());
        QVERIFY(f.log().contains("Unable to identify country in address:"));
        QVERIFY(f.log().contains("Somewhere, united kingdom"));
    }

    // An address whose items are all "?" has no text to search for a country, so the message of
    // the previous test must not appear.
    void authorWithoutAddressLogsNoCountry()
    {
        AuFixture f("data_x\n_vexa_publ_author.id 1\nloop_\n_vexa_publ_author_address.author_id\n"
                    "_vexa_publ_author_address.country\n_vexa_publ_author_address.full\n"
                    "1 ? ?\n");
        QStringList affiliations;
        QStringList notes;
        f.au.getAuthorsVexa(&affiliations, &notes, 0, QString());
        QVERIFY(!f.log().contains("Unable to identify country"));
    }

    // With no CIF open, or an open CIF without a block, every reader answers
    // "no authors".
    void noCifOrNoBlock_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("no CIF open") << false;
        QTest::newRow("CIF without a block") << true;
    }

    void noCifOrNoBlock()
    {
        QFETCH(bool, open);
        // The reader is built by hand here so that the first row can leave it without a document.
        // The widget is declared before the reader and so outlives it.
        QWidget owner;
        cifZunaAu au(&owner);
        // A comment is valid CIF text but opens no data block, which gives the second row an open
        // document with nothing in it.
        QTextDocument document("# only a comment\n");
        if (open) {
            au.setTextEdit(&document);
            // The block list is a member filled by assignment, and it is taken after setTextEdit
            // so that it belongs to this document.
            au.datablocks = au.getDatablocks();
        }
        // Unlike in addressesById, the list must come back unchanged: with no block to read, the
        // reader returns before it touches the list.
        QStringList affiliations{"kept"};
        QStringList notes;
        QVERIFY(au.getAuthorsVexa(&affiliations, &notes, 0, QString()).isEmpty());
        QCOMPARE(affiliations, QStringList{"kept"});
        CifLoop authorLoop;
        CifLoop addressLoop;
        QVERIFY(!au.createVexaAuLoopsFromMMData(&authorLoop, &addressLoop));
        QCOMPARE(au.getAuthors(QStringList(), 1), QString());
        // Starting from true shows that the reader itself sets the flag to false.
        bool looped = true;
        // The list opens with the number of columns, then their names: "3" and three items even
        // without a CIF. mid(0, 4) leaves whatever follows the names unchecked.
        QCOMPARE(au.getAuthorList(&looped).mid(0, 4),
                 (QStringList{"3", "_publ_author_name", "_publ_author_address", "_publ_author_footnote"}));
        QVERIFY(!looped);
    }

    void coreNameSplit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("forename");
        // The surname column stands before the forename column in this table, whichever order the
        // name itself uses.
        QTest::newRow("surname first") << "Smith, John A."
                                       << "Smith"
                                       << "John A.";
        // Without a comma the last word is the surname and everything before it the forename.
        QTest::newRow("surname last") << "John A. Smith"
                                      << "Smith"
                                      << "John A.";
        // The comma marks the surname with or without a blank after it.
        QTest::newRow("no blank after the comma") << "Smith,J."
                                                  << "Smith"
                                                  << "J.";
        // Everything before the comma is the surname, so both words stay together; the rule for
        // names without a comma would have kept just the last one.
        QTest::newRow("two-word surname, no blank after the comma") << "Haj Abbdallah,Anissa"
                                                                    << "Haj Abbdallah"
                                                                    << "Anissa";
        // A single word counts as surname, and the forename stays empty.
        QTest::newRow("one word") << "Smith"
                                  << "Smith"
                                  << "";
        // The comma of a CIF code (the cedilla of \,s) is part of the name.
        QTest::newRow("cedilla code in the surname") << "PA\\,SAO\\(GLU, H\\\"umeyra "
                                                     << "PA\\,SAO\\(GLU"
                                                     << "H\\\"umeyra";
        // Of the two commas the first belongs to the code \, and is passed over, so the split
        // falls at the second: "I\,CBUDAK" and "Hasan". A backslash is doubled in the C++ string
        // but single in the CIF.
        QTest::newRow("cedilla code first, no blank after the comma") << "I\\,CBUDAK,Hasan"
                                                                      << "I\\,CBUDAK"
                                                                      << "Hasan";
        // The one comma here is part of a code, so the name counts as having no comma and its last
        // word is the surname.
        QTest::newRow("cedilla code, surname last") << "Okan Z. YE\\,SILEL"
                                                    << "YE\\,SILEL"
                                                    << "Okan Z.";
        QTest::newRow("cedilla code, one word") << "YE\\,SILEL"
                                                << "YE\\,SILEL"
                                                << "";
    }

    void coreNameSplit()
    {
        QFETCH(QString, name);
        AuFixture f(QStringLiteral("data_x\n_publ_author_name '%1'\n").arg(name));
        CifLoop authorLoop;
        CifLoop addressLoop;
        QVERIFY(f.au.createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop));
        // value(0) turns an empty column into an empty string, so a missing author shows up as a
        // failed comparison and not as an assertion.
        QTEST(column(authorLoop, "_vexa_publ_author.surname").value(0), "surname");
        QFETCH(QString, forename);
        // The loops made in memory write an empty value as ".".
        QCOMPARE(column(authorLoop, "_vexa_publ_author.forename").value(0),
                 forename.isEmpty() ? QString(".") : forename);
        // The core items carry no ids, so the reader numbers the authors itself, starting at 1.
        QCOMPARE(column(authorLoop, "_vexa_publ_author.id"), QStringList{"1"});
        // One author alone is the contact author, with the default e-mail.
        QCOMPARE(column(authorLoop, "_vexa_publ_author.contact_author"), QStringList{"y"});
    }

    // Each address row as department|organization|street|city|province|code|country|code.
    void coreAddresses_data()
    {
        // One string stands for each expected address row. Items written as "." are blanked before
        // the comparison, so an unused field shows as nothing between two bars.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("rows");
        // The country is taken off the end, and the lines left over fill department, organization
        // and street in that order.
        QTest::newRow("four lines") << "Dept\nUniversity\nTown\nGermany"
                                    << QStringList{"Dept|University|Town||||Germany|DE"};
        // The country is cut out of the line and the rest is kept as it stands, so the department
        // ends in ", ".
        QTest::newRow("one line ending in the country")
            << "Dept, University, Town, Germany" << QStringList{"Dept, University, Town, ||||||Germany|DE"};
        // The name is found in the middle of a line too. Cutting it out of "Town, Germany 12345"
        // leaves the blank from either side, hence two blanks before the number.
        QTest::newRow("country before a postal code")
            << "Dept\nTown, Germany 12345" << QStringList{"Dept|Town,  12345|||||Germany|DE"};
        // Five lines fill department to province. The sixth, L6, lands in the code field with ", "
        // before it.
        QTest::newRow("seven lines") << "L1\nL2\nL3\nL4\nL5\nL6\nFrance"
                                     << QStringList{"L1|L2|L3|L4|L5|, L6|France|FR"};
        // An address that is nothing but a country keeps it as the department, so that field is
        // not left empty. The country item stays blank, but the code is still set.
        QTest::newRow("only the country") << "Germany" << QStringList{"Germany|||||||DE"};
        // A blank line after a known country ends one address and starts the next, giving the
        // author two rows.
        QTest::newRow("two addresses") << "Dept A\nGermany\n\nDept B\nFrance"
                                       << QStringList{"Dept A||||||Germany|DE", "Dept B||||||France|FR"};
        // Atlantis is not in the map, so the text is not split. It stays one address whose lines
        // fill the fields in order, and the last line becomes the country, without a code.
        QTest::newRow("second country unknown")
            << "Dept A\nGermany\n\nDept B\nAtlantis" << QStringList{"Dept A|Germany|Dept B||||Atlantis|"};
        // "Papua New Guinea" contains "Guinea", itself a country name, so the longer name has to
        // be tried first or the address would get the wrong code.
        QTest::newRow("longer name first in the map")
            << "Port Moresby\nPapua New Guinea" << QStringList{"Port Moresby||||||Papua New Guinea|PG"};
    }

    void coreAddresses()
    {
        QFETCH(QString, address);
        AuFixture f(coreAuthor("Smith, J.", address));
        CifLoop authorLoop;
        CifLoop addressLoop;
        QVERIFY(f.au.createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop));
        QStringList rows;
        const QStringList names = {"_vexa_publ_author_address.department", "_vexa_publ_author_address.organization",
                                   "_vexa_publ_author_address.street",     "_vexa_publ_author_address.city",
                                   "_vexa_publ_author_address.province",   "_vexa_publ_author_address.code",
                                   "_vexa_publ_author_address.country",    "_vexa_publ_author_address.country_code"};
        for (QStringList row : addressLoop.getRows(names, QStringList(), 0)) {
            // The in-memory loops write an empty value as ".", which is blanked so that the joined
            // row matches the table. The row is a copy, so the loop itself is not changed.
            for (QString &value : row)
                if (value == ".")
                    value.clear();
            rows << row.join('|');
        }
        QTEST(rows, "rows");
        // Comparing sets lets one test serve rows with one address and with two: every address
        // must name author 1, and an empty column would fail.
        const QStringList ids = column(addressLoop, "_vexa_publ_author_address.author_id");
        QVERIFY(QSet<QString>(ids.begin(), ids.end()) == QSet<QString>{"1"});
    }

    // Matched contacts are used up: a later author whose surname also
    // occurs in a used contact name is no contact author.
    void coreContacts()
    {
        // The first contact names two people with one e-mail, the third has an e-mail but no name,
        // and the fourth a name but no e-mail. The authors also have e-mails of their own, which
        // shows which source wins.
        AuFixture f("data_x\nloop_\n_publ_contact_author_name\n_publ_contact_author_email\n"
                    "'Dr A. Brown and Dr B. Green' a@example.org\n'Prof C. White' c@example.org\n"
                    "? spare@example.org\n'Dr D. Black' ?\n"
                    "loop_\n_publ_author_name\n_publ_author_email\n"
                    "'Brown, A.' own.a@example.org\n'White, C.' own.c@example.org\n'Green, B.' own.b@example.org\n"
                    "'Black, D.' own.d@example.org\n");
        CifLoop authorLoop;
        CifLoop addressLoop;
        QVERIFY(f.au.createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop));
        // Brown uses up the first contact, so Green, who is named in it as well, is left with "?".
        QCOMPARE(column(authorLoop, "_vexa_publ_author.contact_author"), (QStringList{"y", "y", "?", "y"}));
        // A matched contact's e-mail replaces the author's own, as for Brown and White. Black's
        // contact has none, so the nameless contact's spare address is used before own.d. Green is
        // no contact author and keeps own.b.
        QCOMPARE(column(authorLoop, "_vexa_publ_author.email"),
                 (QStringList{"a@example.org", "c@example.org", "own.b@example.org", "spare@example.org"}));
    }

    // A submission template's rows of "?" (with the comment it wrote beside
    // each, inside a text field too) are no authors and no addresses: the
    // paper's author line and affiliations hold the filled-in rows alone.
    void templateRowsStayOut_data()
    {
        QTest::addColumn<QString>("loop");
        QTest::addColumn<QStringList>("surnames");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("line"); // the author line's text
        const QString head = "data_x\nloop_\n_publ_author_name\n_publ_author_address\n";
        // After the name's "?" the comment is an ordinary CIF comment. Inside the text field the
        // same kind of remark is part of the value, so the address is not a bare "?" and has to be
        // recognised as unfilled in spite of the extra text.
        const QString unfilled = " ?     # Name of an author, as 'Surname, Forename(s)'\n;\n? # Address of this author\n;\n";
        const QString lee = "'Lee, Ann'\n;\nDept\nNorway\n;\n";
        const QString kay = "'Kay, Bo'\n;\nDept\nNorway\n;\n";
        // Of two authors the last is followed by a star in the author line; a single author, as in
        // the next row, has none.
        QTest::newRow("template row first") << head + unfilled + lee + kay << QStringList{"Lee", "Kay"}
                                            << QStringList{"Dept\nNorway", "Dept\nNorway"} << "Ann Lee and Bo Kay*";
        QTest::newRow("template row after the only author")
            << head + lee + unfilled << QStringList{"Lee"} << QStringList{"Dept\nNorway"} << "Ann Lee";
        // Lee remains an author without an address, so two surnames go with one address row.
        QTest::newRow("an address left as the template had it")
            << head + "'Lee, Ann'\n;\n? # Address of this author\n;\n" + kay << QStringList{"Lee", "Kay"}
            << QStringList{"Dept\nNorway"} << "Ann Lee and Bo Kay*";
    }
    void templateRowsStayOut()
    {
        QFETCH(QString, loop);
        AuFixture f(loop);
        CifLoop authorLoop;
        CifLoop addressLoop;
        QVERIFY(f.au.createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop));
        QTEST(column(authorLoop, "_vexa_publ_author.surname"), "surnames");
        QTEST(column(addressLoop, "_vexa_publ_author_address.full"), "addresses");
        // getAuthors reads the CIF again by itself and does not use the two loops filled above, so
        // this checks the rendered text separately.
        const QString html = f.au.getAuthors(QStringList(), 1);
        // This looks at the whole HTML, the part behind the marker included, while the comparison
        // below covers just the author line.
        QVERIFY2(!html.contains('#') && !html.contains('?'), qPrintable(html));
        QTextDocument shown;
        // section(..., 0, 0) keeps the text before the first marker, and toPlainText drops the
        // tags. If the marker were absent, section would return the whole text and the comparison
        // would show the extra lines.
        shown.setHtml(html.section(QStringLiteral("<!-- endtrovauthorsdiv -->"), 0, 0));
        QTEST(shown.toPlainText().trimmed(), "line");
    }

    // The CIF's own author (the core _audit_author_name, who wrote the file)
    // stands in for the paper's authors only where the CIF has no author
    // items: a template's author loop left unfilled means no authors.
    void creatorStandsInOnlyWithoutAuthorItems_data()
    {
        QTest::addColumn<QString>("cif");
        QTest::addColumn<QString>("line"); // the author line's text
        // The audit author is "no name", so a wrong fallback would put that text into a line that
        // should be empty.
        const QString head = "data_global\n_audit_creation_method 'created in GSAS-II'\n_audit_author_name 'no name'\n";
        const QString loop = "loop_\n_publ_author_name\n_publ_author_footnote\n_publ_author_address\n";
        const QString phase = "data_phase\n_cell_length_a 5.4\n";
        // Here the unfilled values are text fields holding a blank and "?", which must count as
        // missing just like the plain "?" of the next row.
        QTest::newRow("template row with text fields of '?' (GSAS-II)")
            << head + loop + "?\n; ?\n;\n; ?\n;\n" + phase << "";
        QTest::newRow("template row on one line") << head + loop + "? ? ?\n" + phase << "";
        QTest::newRow("template's single name") << head + "_publ_author_name ?\n" + phase << "";
        // With no author item at all, the audit name is used and turned round to forename first.
        QTest::newRow("no author items") << "data_x\n_audit_author_name 'Kowalczyk, Marta'\n" << "Marta Kowalczyk";
    }
    void creatorStandsInOnlyWithoutAuthorItems()
    {
        QFETCH(QString, cif);
        AuFixture f(cif);
        QTextDocument shown;
        shown.setHtml(f.au.getAuthors(QStringList(), 1).section(QStringLiteral("<!-- endtrovauthorsdiv -->"), 0, 0));
        QTEST(shown.toPlainText().trimmed(), "line");
    }

    void noCountryMap()
    {
        // The second author is appended as another row of the loop that coreAuthor leaves open.
        AuFixture f(coreAuthor("Smith, J.", "Dept\nGermany") + "'Jones, K.'\n;\nDept\nFrance\n;\n");
        QTemporaryDir empty;
        // appDir is used as a plain prefix of file names, so it needs the trailing slash.
        f.au.appDir = empty.path() + '/';
        CifLoop authorLoop;
        CifLoop addressLoop;
        QVERIFY(f.au.createVexaAuLoopsFromCoreData(&authorLoop, &addressLoop));
        QCOMPARE(column(addressLoop, "_vexa_publ_author_address.full"), (QStringList{"Dept\nGermany", "Dept\nFrance"}));
        QCOMPARE(column(addressLoop, "_vexa_publ_author_address.country_code"), (QStringList{".", "."}));
        // Two addresses give two messages: the map is tried again for the second address after the
        // first attempt has failed. The addresses themselves are kept whole, with "." as code.
        QCOMPARE(f.log().count("Unable to open resource country.map"), 2);
    }

    void mmLoops()
    {
        AuFixture f(auFixtureText("authors-mm.cif"));
        CifLoop authorLoop;
        CifLoop addressLoop;
        QVERIFY(f.au.createVexaAuLoopsFromMMData(&authorLoop, &addressLoop));
        QCOMPARE(column(authorLoop, "_vexa_publ_author.surname"), (QStringList{"Smith", "Nakamura", "Zhou"}));
        QCOMPARE(column(authorLoop, "_vexa_publ_author.forename"), (QStringList{"J.A.", "K.", "."}));
        // These authors get no ids. By the rule shown in addressesById, an author whose id is "?"
        // takes every address, so the single address row below serves all three.
        QCOMPARE(column(authorLoop, "_vexa_publ_author.id"), (QStringList{"?", "?", "?"}));
        QCOMPARE(addressLoop.rows.size(), 1);
        // The address row is written with all its columns, and those without a source hold "?".
        QCOMPARE(addressLoop.rows.first().count("?"), 10);

        // With a block of cell data put in front, the answer is false although the author items
        // are still in the text: a later block is not searched.
        f.setText("data_first\n_cell_length_a 5\n" + auFixtureText("authors-mm.cif"));
        QVERIFY(!f.au.createVexaAuLoopsFromMMData(&authorLoop, &addressLoop));
    }

    void countries_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("codes");
        // A map line is a two-letter code, one separating character and the name.
        QTest::newRow("blank") << QByteArray("GB United Kingdom\n") << QStringList{"United Kingdom"}
                               << QStringList{"GB"};
        // A tab separates as well as a blank does. Runs of blanks inside the name shrink to one
        // and trailing ones go, so the name can match an address.
        QTest::newRow("tab and blanks") << QByteArray("GB\tUnited  Kingdom \n") << QStringList{"United Kingdom"}
                                        << QStringList{"GB"};
        QTest::newRow("comment") << QByteArray("# GB United Kingdom\n") << QStringList() << QStringList();
        // The "#" marks a comment only as the very first character. Here the leading blank is
        // stripped later, and "# GB United Kingdom" is cut by position: "# " becomes the code, and
        // the text from the fourth character, "B United Kingdom", the name.
        QTest::newRow("indented comment")
            << QByteArray(" # GB United Kingdom\n") << QStringList{"B United Kingdom"} << QStringList{"# "};
        // A line of two letters serves as both code and name. "ABC" has nothing after the
        // separator position and adds no entry, and neither does the empty line.
        QTest::newRow("short lines") << QByteArray("DE\nABC\n\n") << QStringList{"DE"} << QStringList{"DE"};
        // Names and codes are parallel lists joined by index, so a repeated name keeps both
        // entries; indexOf then finds the first, here GB.
        QTest::newRow("duplicates kept") << QByteArray("GB UK\nUA UK\n") << QStringList{"UK", "UK"}
                                         << QStringList{"GB", "UA"};
    }

    void countries()
    {
        QFETCH(QByteArray, map);
        QTemporaryDir folder;
        // getCountries looks for py/country.map below appDir, so the file has to be written at
        // that place.
        QVERIFY(writeFixtureFile(folder.path(), "py/country.map", map));
        AuFixture f;
        f.au.appDir = folder.path() + '/';
        f.au.getCountries();
        QTEST(f.au.countryNames, "names");
        QTEST(f.au.countryCodes, "codes");
        QVERIFY(!f.log().contains("country.map"));
    }

    void shippedCountryMap()
    {
        AuFixture f;
        f.au.getCountries();
        // Going through a set counts distinct codes, since several names may share one.
        QCOMPARE(QSet<QString>(f.au.countryCodes.begin(), f.au.countryCodes.end()).size(), 249);
        // If the name were missing, indexOf would give -1 and value(-1) an empty string, so the
        // comparison fails cleanly.
        QCOMPARE(f.au.countryCodes.value(f.au.countryNames.indexOf("United Kingdom")), QString("GB"));

        // The second call on the same object must empty the lists filled by the first, so that a
        // failed read does not leave old countries behind.
        f.au.appDir = "/nonexistent/";
        f.au.getCountries();
        QVERIFY(f.au.countryNames.isEmpty());
        QVERIFY(f.log().contains("Unable to open resource country.map"));
    }

    void findEmail_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("email");
        QTest::newRow("one record") << "Brown"
                                    << "brown@example.org";
        // Blanks around the surname and its case do not matter. The record's own e-mail is padded
        // with blanks as well and must come back trimmed.
        QTest::newRow("case and padding ignored") << " BROWN "
                                                  << "brown@example.org";
        // Two people share this surname and neither has the forename passed in, so no e-mail is
        // returned in place of a guess.
        QTest::newRow("two records of one surname") << "Wang"
                                                    << "";
        // The CIF code \"u must match the plain accented letter that the record stores in UTF-8.
        QTest::newRow("accented letter") << "M\\\"uller"
                                         << "mueller@example.org";
        // The first Black has no e-mail; the search goes on to the second.
        QTest::newRow("later record with the e-mail") << "Black"
                                                      << "black@example.org";
        // An entry without "@" is not taken as an e-mail address.
        QTest::newRow("no at sign") << "Grey"
                                    << "";
        QTest::newRow("absent") << "Nobody"
                                << "";
        QTest::newRow("empty surname") << " "
                                       << "";
    }

    void findEmail()
    {
        QFETCH(QString, surname);
        QTemporaryDir folder;
        // The record belongs in the folder "source" beside the CIF. No paper.cif is written, as
        // the search needs only its path to find that folder.
        QVERIFY(writeFixtureFile(
            folder.path(), "source/.submission_info",
            QString::fromUtf8(
                "<authors><author><surname>Brown</surname><forename>A.</forename><email> brown@example.org "
                "</email></author>\n<author><surname>Wang</surname><forename>Li</forename><email>li@example.org"
                "</email></author><author><surname>Wang</surname><forename>Mei</forename><email>"
                "mei@example.org</email></author><author><surname>M\xc3\xbcller</surname><email>"
                "mueller@example.org</email></author><author><surname>Black</surname></author><author>"
                "<surname>Black</surname><email>black@example.org</email></author><author><surname>Grey"
                "</surname><email>grey at example.org</email></author></authors>")
                .toUtf8()));
        AuFixture f;
        QTEST(f.au.findEmail(surname, "anything", folder.path() + "/paper.cif"), "email");
    }

    void submissionRecordsOfTheFolderOnly_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("kind"); // a plain file, a planted kind, or a source folder linked out
        // Each record name is paired with each kind of file. The names are C strings so that %s
        // can print them, and Qt Test stores them as QString to match the column.
        for (const char *record : {".submission_info", ".submission_info_funders"}) {
            for (const QString &kind : QStringList{"plain file"} + plantedNames::kinds() + QStringList{"linked folder"})
                QTest::addRow("%s, %s", record, qPrintable(kind)) << record << kind;
        }
    }

    // The submission records beside a CIF in a received folder are read
    // only as plain files inside the CIF's folder: a FIFO is not waited on,
    // a device not read, a link out of the folder (the record's, or that of
    // its folder "source") not followed.
    void submissionRecordsOfTheFolderOnly()
    {
        QFETCH(QString, record);
        QFETCH(QString, kind);
        QTemporaryDir root;
        const QString paper = root.filePath("paper");
        // A sibling of the paper folder: inside the temporary root, so it is removed with it, but
        // outside the folder the readers may use.
        const QString outside = root.filePath("elsewhere");
        // The two records have different formats and readers, so each gets a text with one word
        // that is easy to find in the result.
        const QByteArray text = record == ".submission_info"
                                    ? "<authors><author><surname>Brown</surname><email>brown@example.org</email>"
                                      "</author></authors>"
                                    : "<span class=\"funder\"><span class=\"fundref-name\">Planted</span></span>";
        QVERIFY(QDir().mkpath(paper) && QDir().mkpath(outside));
        // For the plain file the record lies in its normal place. For the other kinds the real
        // content lies outside, so finding it in the result proves that a link was followed.
        QVERIFY(writeFixtureFile(kind == "plain file" ? paper + "/source" : outside, record, text));
        // The folder "source" must not exist yet when the link of that name is made, which is why
        // it is created separately for the planted kinds.
        if (kind == "linked folder")
            QVERIFY(QFile::link(outside, paper + "/source"));
        else if (kind != "plain file")
            QVERIFY(QDir().mkpath(paper + "/source") &&
                    plantedNames::plant(kind, paper + "/source/" + record, outside + "/" + record));
        AuFixture f;
        QString read;
        {
            // The watch has to exist before the reader runs and is asked before it goes out of
            // scope; "read" is declared outside the block so that the result can be checked
            // afterwards.
            const plantedNames::fifoWatch watch(paper + "/source/" + record);
            QString statement;
            read = record == ".submission_info" ? f.au.findEmail("Brown", "A.", paper + "/paper.cif")
                                                : f.au.getFundersSgml(paper + "/paper.cif", &statement);
            QVERIFY2(!watch.waited(), "a FIFO was opened");
        }
        // One comparison covers both directions: the plain file must be read, and no other kind
        // may yield its text.
        QCOMPARE(read.contains(record == ".submission_info" ? "brown@example.org" : "Planted"), kind == "plain file");
    }

    void authorList_data()
    {
        // The expected list is flat: the number of columns, the column names, then the values row
        // by row. In the first case "2" is followed by two names and two rows of two values.
        QTest::addColumn<QString>("cif");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("looped");
        QTest::newRow("core loop")
            << "data_x\nloop_\n_publ_author_name\n_publ_author_address\n'Smith, J.' 'Dept'\n"
               "'Jones, K.' ?\n"
            << QStringList{"2", "_publ_author_name", "_publ_author_address", "Smith, J.", "Dept", "Jones, K.", "?"}
            << true;
        // The dotted spelling of the item is returned as the CIF has it, and the list has just the
        // one column that is present.
        QTest::newRow("dictionary form") << "data_x\nloop_\n_publ_author.name\n'Smith, J.'\n"
                                         << QStringList{"1", "_publ_author.name", "Smith, J."} << true;
        // An item outside a loop gives the fixed set of three columns, with "?" for the two the
        // CIF lacks, and the flag is false.
        QTest::newRow("single item")
            << "data_x\n_publ_author_name 'Smith, J.'\n"
            << QStringList{"3", "_publ_author_name", "_publ_author_address", "_publ_author_footnote", "Smith, J.", "?",
                           "?"}
            << false;
    }

    void authorList()
    {
        QFETCH(QString, cif);
        AuFixture f(cif);
        QFETCH(bool, looped);
        // Starting from the opposite value shows that the reader sets the flag in both cases.
        bool flag = !looped;
        QTEST(f.au.getAuthorList(&flag), "list");
        QCOMPARE(flag, looped);
        // The warning belongs to the unlooped form alone, so it must be absent when the authors
        // are in a loop.
        QCOMPARE(f.log().contains("you will not be able to edit them"), !looped);
    }

    void wordReaderRecords()
    {
        AuFixture f(auFixtureText("authors-structured.cif"));
        QStringList affiliations;
        QStringList notes;
        QList<Cifaddress> records;
        const QList<Cifauthor> authors = f.au.getAuthorsWord(&affiliations, &notes, 0, &records);
        // Records and affiliations run in parallel, so an index into one list is valid for the
        // other.
        QCOMPARE(records.size(), affiliations.size());
        QCOMPARE(records.at(1).city, QString("Lyon"));
        QCOMPARE(records.at(0).countryCode, QString("GB"));
        // The records are optional: with a null pointer the reader must still return as many
        // authors.
        QVERIFY(f.au.getAuthorsWord(&affiliations, &notes, 0, nullptr).size() == authors.size());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc file has to
// be included here, after the definition, or the meta-object code would be missing.
KESTROW_TEST(AuthorReadersTest)
#include "authorreaderstest.moc"
