#include "preprintfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace
{

// A small mmCIF paper: two body sections given out of order, the first with
// a subsection, two contact authors (one without an address, one with an
// apostrophe and one with a backslash in the surname), a TeX object and a
// reference.
const char paper[] = "data_1abc\n"
                     "_entry.id 1ABC\n"
                     "_publ.section_title 'Lysozyme \\a at 1 A'\n"
                     "_publ.section_abstract 'The abstract with \\\\object_1_tex.'\n"
                     "_publ.section_acknowledgements 'We thank all.'\n"
                     "_struct_keywords.text 'lysozyme; hydrolase , crystal'\n"
                     "loop_\n_publ_body.label\n_publ_body.title\n_publ_body.contents\n"
                     "2 Methods 'See \\\\object_1_tex here.'\n"
                     "1 Introduction\n;\nText.\n\n<b>1.1 Aims</b>\n\nMore.\n;\n"
                     "loop_\n_vexa_publ_author.id\n_vexa_publ_author.forename\n_vexa_publ_author.surname\n"
                     "_vexa_publ_author.email\n_vexa_publ_author.contact_author\n"
                     "1 Ann \"O'Neil\" a@x.org y\n"
                     "2 Bob 'Back\\ slash' b@x.org y\n"
                     "loop_\n_vexa_publ_author_address.author_id\n_vexa_publ_author_address.organization\n"
                     "_vexa_publ_author_address.country\n"
                     "1 Univ France\n"
                     "loop_\n_vexa_publ_object.id\n_vexa_publ_object.content\n1 x^2\n"
                     "_publ.section_references\n;\nSmith, A. (2001). J. Ostrel Cryst. 1, 2-3.\n;\n";

QString perlCheck(const QString &source, const QString &print, QString *output)
{
    QProcess perl;
    const jobStatus status = testJob::run(perl, QStringLiteral("perl"), {QStringLiteral("-e"), source + print});
    if (!status.note.isEmpty())
        return QStringLiteral("perl ") + status.note;
    *output = QString::fromUtf8(perl.readAllStandardOutput());
    return status == 0 ? QString() : QString::fromLocal8Bit(perl.readAllStandardError());
}

} // namespace

class MmPaperTest : public QObject
{
    Q_OBJECT

private slots:
    void tableGroups_data();
    void tableGroups();
    void pageOrderAndContents();
    void optionKinds_data();
    void optionKinds();
    void equationObjects();
    void submissionRecordsAreValidPerl();
    void contactAuthorChoice_data();
    void contactAuthorChoice();
    void articleMarkup();
    void crystallizationTables();
    void tableNotesReachTheArticle();
    void atomCountsAndTheModelsNotes_data();
    void atomCountsAndTheModelsNotes();
    void emptyTableClaimsNoOuterShell();
    void nmrTablesWithoutCrystal();
    void bodyProblems_data();
    void bodyProblems();
    void realPapers_data();
    void realPapers();
    void realTablesHoldValuesOrDashes();
};

void MmPaperTest::tableGroups_data()
{
    QTest::addColumn<QStringList>("fragments");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("columns");
    const QString plain = QStringLiteral("<entry align=\"left\" valign=\"top\">");
    QTest::newRow("empty list") << QStringList() << QString() << 2;
    QTest::newRow("sub-heading over two columns")
        << QStringList{QStringLiteral("<table><tr><td>Head</td></tr></table>"),
                       QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>")}
        << QStringLiteral("<row><entry namest=\"col1\" nameend=\"col2\" align=\"left\" valign=\"top\">Head</entry></row>"
                          "<row>") +
               plain + QStringLiteral("a</entry>") + plain + QStringLiteral("b</entry></row>")
        << 2;
    QTest::newRow("h 3 of 5")
        << QStringList{QStringLiteral("<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td></tr>"),
                       QStringLiteral("<tr><td> a </td><td>b</td><td>c</td></tr>")}
        << QStringLiteral("<row>") + plain + QStringLiteral("1</entry>") + plain + QStringLiteral("2</entry>") + plain +
               QStringLiteral("3</entry>") + plain + QStringLiteral("4</entry>") + plain +
               QStringLiteral("5</entry></row><row>") + plain +
               QStringLiteral("a</entry><entry namest=\"col2\" nameend=\"col3\" align=\"left\" valign=\"top\">b</entry>"
                              "<entry namest=\"col4\" nameend=\"col5\" align=\"left\" valign=\"top\">c</entry></row>")
        << 5;
    // A one-cell first row spans every column; a later row with more cells
    // keeps their text in that one entry instead of spanning past the grid.
    QTest::newRow("h 1 with a wider row")
        << QStringList{QStringLiteral("<tr><td>1</td><td>2</td><td>3</td></tr>"),
                       QStringLiteral("<tr><td>Head</td></tr><tr><td>x</td><td>y</td></tr>")}
        << QStringLiteral("<row>") + plain + QStringLiteral("1</entry>") + plain + QStringLiteral("2</entry>") + plain +
               QStringLiteral("3</entry></row>"
                              "<row><entry namest=\"col1\" nameend=\"col3\" align=\"left\" valign=\"top\">Head</entry></row>"
                              "<row><entry namest=\"col1\" nameend=\"col3\" align=\"left\" valign=\"top\">x y</entry></row>")
        << 3;
}

void MmPaperTest::tableGroups()
{
    QFETCH(QStringList, fragments);
    QFETCH(QString, body);
    QFETCH(int, columns);
    QString expected = QStringLiteral("<tgroup cols=\"") + QString::number(columns) +
                       QStringLiteral("\" colsep=\"0\" rowsep=\"0\" align=\"left\">");
    for (int i = 1; i <= columns; ++i)
        expected += QStringLiteral("<colspec colnum=\"%1\" colname=\"col%1\" align=\"left\">").arg(i);
    expected += QStringLiteral("<tbody>") + body + QStringLiteral("</tbody></tgroup>");
    QCOMPARE(cifPreprints::htmTablesToSgml(fragments), expected);
    // The HTML merge of the same fragments has the same columns.
    PreprintFixture f;
    const QString html = f.layer.htmTablesToSingleHtmlTable(fragments);
    QVERIFY2(html.contains(QStringLiteral("<col span=\"%1\"").arg(columns - 1)), qPrintable(html));
}

// Head, sections in label order, acknowledgements, references and the
// tables, with the contents list filled into its place in the same order.
void MmPaperTest::pageOrderAndContents()
{
    PreprintFixture f(QString::fromLatin1(paper));
    const QString page = f.layer.getMMCifPreprint(QStringList());
    const QStringList order{QStringLiteral("symbol945"),
                            QStringLiteral("<div class=\"contentslist\">"),
                            QStringLiteral("href=\"#section1\">1. Introduction"),
                            QStringLiteral("href=\"#section2\">2. Methods"),
                            QStringLiteral("href=\"#acknowledgements\""),
                            QStringLiteral("href=\"#trovreferences\""),
                            QStringLiteral("href=\"#table3\""),
                            QStringLiteral("<!-- endcontentslistdiv -->"),
                            QStringLiteral("name=\"section1\""),
                            QStringLiteral("<span class=\"heading2\"><b>1.1 Aims</b></span>"),
                            QStringLiteral("name=\"section2\""),
                            QStringLiteral("We thank all."),
                            QStringLiteral("trovreferencesp"),
                            QStringLiteral("<div class=\"tableareadiv\">"),
                            QStringLiteral("Table 1. Sample information"),
                            QStringLiteral("Table 3. Structure refinement and model validation")};
    int last = -1;
    for (const QString &piece : order) {
        const int at = page.indexOf(piece, last + 1);
        QVERIFY2(at > last, qPrintable(piece));
        last = at;
    }
    QCOMPARE(f.layer.contentsList.first(), QStringLiteral("<ul>"));
    QCOMPARE(f.layer.contentsList.last(), QStringLiteral("</ul>"));
    QVERIFY(!f.layer.preprintBusy);
    QVERIFY(f.layer.articleDetails.isEmpty() && f.layer.sgmlHead.isEmpty());
}

void MmPaperTest::optionKinds_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("head");
    QTest::addColumn<bool>("tables");
    QTest::newRow("tables only") << QStringList{QStringLiteral("3")} << false << true;
    QTest::newRow("digit-led list") << QStringList{QStringLiteral("12")} << true << true;
    // Command-line text that names no formatting is no option at all.
    QTest::newRow("text") << QStringList{QStringLiteral("MAD")} << true << true;
    QTest::newRow("template") << QStringList{QStringLiteral("5")} << false << false;
}

void MmPaperTest::optionKinds()
{
    QFETCH(QStringList, options);
    QFETCH(bool, head);
    QFETCH(bool, tables);
    PreprintFixture f(QString::fromLatin1(paper));
    f.layer.contentsList = QStringList{QStringLiteral("earlier")};
    const QString page = f.layer.getMMCifPreprint(options);
    QCOMPARE(page.contains(QLatin1String("class=\"trovtitle\"")), head);
    QCOMPARE(page.contains(QLatin1String("Table 2. Data collection")), tables);
    QCOMPARE(f.layer.contentsList.contains(QStringLiteral("earlier")), !head && !tables);
}

// A TeX object of the abstract and of a section becomes its equation image,
// the TeX source in its address.
void MmPaperTest::equationObjects()
{
    PreprintFixture f(QString::fromLatin1(paper));
    const QString page = f.layer.getMMCifPreprint(QStringList());
    const QString image = QStringLiteral("<img class=\"equationobject\" border=\"0\" align=\"middle\" "
                                         "src=\"opentex.php?tex=x%5E2&type=.png\" />");
    QCOMPARE(page.count(image), 2);
    QVERIFY(!page.contains(QLatin1String("object_1_tex")));
}

// The records a submission service runs as Perl: valid for every author,
// the one without an address included, and every string reading back as
// it was meant.
void MmPaperTest::submissionRecordsAreValidPerl()
{
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
        QSKIP("perl is not installed");
    PreprintFixture f(QString::fromLatin1(paper));
    f.layer.articleDetails = QStringLiteral("%article = (\n");
    f.layer.sgmlOutput = true;
    f.layer.userSurname = QStringLiteral("Nobody");
    f.layer.getMMCifPreprint(QStringList());
    QVERIFY(f.layer.problemReport.contains(QLatin1String("your surname 'Nobody' was not found")));
    QVERIFY(f.layer.problemReport.contains(QLatin1String("<p class=\"fatal\">No correspondence address</p>")));
    QVERIFY(f.layer.authorReport.contains(QLatin1String("<option value=\"1\" >")));
    QCOMPARE(f.layer.authorDetails.count(QLatin1String("'pelloraUserId' => ''\n);\n")), 2);
    QVERIFY(f.layer.articleDetails.startsWith(QLatin1String("%article = (\n'cat' => 'fa',\n'struct' => 'yes',\n")));

    const QString source = f.layer.articleDetails + QStringLiteral(");\n") + f.layer.authorDetails;
    QString output;
    const QString failure = perlCheck(
        source, QStringLiteral("print join('|', $author0{lname}, $author1{lname}, $author1{country}, $article{auths});"),
        &output);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + source));
    QCOMPARE(output, QStringLiteral("O'Neil|Back\\ slash||O'Neil, Ann*\nBack\\ slash, Bob*"));
}

void MmPaperTest::contactAuthorChoice_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("note");
    QTest::newRow("the user, a contact author")
        << "O'Neil" << "y n" << "%author = (\n'email' => 'a@x.org',\n'emailchk' => 'a@x.org',\n'title' => 'Dr',\n"
        << "";
    QTest::newRow("the user, no contact author")
        << "O'Neil" << "n n" << "%author = (\n'email' => 'a@x.org',"
        << "<p>NOTE: no correspondence author is indicated - defaulting to your details</p>";
    QTest::newRow("the user, another contact author")
        << "O'Neil" << "n y" << "%author = (\n'email' => 'b@x.org,a@x.org',\n'emailchk' => 'b@x.org,a@x.org',\n'title' => 'Dr',"
        << "<p>NOTE: you are not listed as a correspondence author.</p><p>Bob Back\\ slash will be used as the contact "
           "author for the purposes of this submission</p><p>but your email address will also be used in correspondence</p>";
    QTest::newRow("not the user, one contact author")
        << "Nobody" << "n y" << "%author = (\n'email' => 'b@x.org',\n'emailchk' => 'b@x.org',\n'title' => '',"
        << "";
}

// The contact author of a submission: the submitting user where the paper
// allows, with the notes that tell the user what was chosen.
void MmPaperTest::contactAuthorChoice()
{
    QFETCH(QString, user);
    QFETCH(QString, flags);
    QFETCH(QString, records);
    QFETCH(QString, note);
    const QStringList flag = flags.split(QLatin1Char(' '));
    QString cif = QString::fromLatin1(paper);
    cif.replace(QLatin1String("a@x.org y\n"), QStringLiteral("a@x.org ") + flag.at(0) + QLatin1Char('\n'));
    cif.replace(QLatin1String("b@x.org y\n"), QStringLiteral("b@x.org ") + flag.at(1) + QLatin1Char('\n'));
    PreprintFixture f(cif);
    f.layer.articleDetails = QStringLiteral("%article = (\n");
    f.layer.userSurname = user;
    f.layer.userTitle = QStringLiteral("Dr");
    f.layer.userEmail = QStringLiteral("me@x.org");
    f.layer.getMMCifPreprintHead(QStringList());
    QVERIFY2(f.layer.authorDetails.startsWith(records), qPrintable(f.layer.authorDetails));
    QCOMPARE(f.layer.authorReport, note);
}

// The article markup of the parts: front matter, nested body sections,
// back matter and three table groups, one after the other.
void MmPaperTest::articleMarkup()
{
    PreprintFixture f(QString::fromLatin1(paper));
    f.layer.sgmlOutput = true;
    f.layer.getMMCifPreprint(QStringList());
    QVERIFY2(f.layer.sgmlHead.startsWith(QLatin1String("<atl>")), qPrintable(f.layer.sgmlHead));
    QVERIFY(f.layer.sgmlHead.contains(QLatin1String("<kwdg><kwd>lysozyme</kwd><kwd>hydrolase</kwd><kwd>crystal</kwd></kwdg>")));
    QVERIFY(f.layer.articleDetails.isEmpty());
    QVERIFY2(f.layer.sgmlBody.startsWith(QLatin1String("<sec id=\"sec1\"><st>Introduction</st>")), qPrintable(f.layer.sgmlBody));
    QVERIFY(f.layer.sgmlBody.contains(QLatin1String("<sec id=\"sec1.1\"><st>Aims</st>")));
    QVERIFY(f.layer.sgmlBack.contains(QLatin1String("<ack><p>We thank all.</p></ack><bibl><bb id=\"bb1\">")));
    QCOMPARE(f.layer.sgmlTables.count(QLatin1String("<tgroup")), 3);
    QVERIFY(f.layer.sgmlTables.contains(QLatin1String("</table><table frame=\"topbot\"")));
}

// A crystallization paper has Tables 1 and 2 only.
void MmPaperTest::crystallizationTables()
{
    PreprintFixture f(QString::fromLatin1(paper) + QStringLiteral("_publ.requested_category XC\n"));
    f.layer.sgmlOutput = true;
    const QString page = f.layer.getMMCifPreprint(QStringList());
    QVERIFY(page.contains(QLatin1String("Table 2. Data collection")));
    QVERIFY(!page.contains(QLatin1String("Table 3.")));
    QCOMPARE(f.layer.sgmlTables.count(QLatin1String("<tgroup")), 2);
    QVERIFY(f.layer.sgmlTables.contains(QLatin1String("id=\"table2\"")));
}

// The notes and problem comments the builders leave in the tables' cells
// reach the article's cells as written; the page keeps the comments, which
// its readers do not see, and shows the entry's values.
void MmPaperTest::tableNotesReachTheArticle()
{
    PreprintFixture f(QString::fromLatin1(paper) +
                      QStringLiteral("_reflns.percent_possible_obs 85.0\n_reflns_shell.percent_possible_all 65.2\n"));
    f.layer.sgmlOutput = true;
    const QString page = f.layer.getMMCifPreprint(QStringList());
    const QString tables = page.mid(page.indexOf(QLatin1String("<div class=\"tableareadiv\">")));
    QVERIFY2(tables.contains(QLatin1String("<!-- KJZCompletenessPROBLEM -->")), qPrintable(tables));
    QVERIFY(!tables.contains(QLatin1String("#KJZ")));
    QVERIFY2(f.layer.sgmlTables.contains(QLatin1String("85.0 (#KJZ: 65.2//#) <!-- KJZCompletenessPROBLEM -->")),
             qPrintable(f.layer.sgmlTables));
}

void MmPaperTest::atomCountsAndTheModelsNotes_data()
{
    QTest::addColumn<QString>("fixture"); // of our own, or of the shared ones
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("page");    // the cell as the page shows it
    QTest::addColumn<QString>("article"); // and as the article holds it
    const QString noted = QStringLiteral("<span style=\"text-decoration:underline;\"><b>%1</b></span>");
    const QString counts = QStringLiteral("mmcif/atomcounts.cif");
    QTest::newRow("agreed") << counts << "Protein" << "6" << "6";
    QTest::newRow("the model's count in place of the entry's") << counts << "Ligand" << noted.arg(2) << "#KJZ: 2//#";
    QTest::newRow("the model's count beside the entry's") << counts << "Solvent" << "3 " + noted.arg(2)
                                                          << "3 #KJZ: 2//#";
    QTest::newRow("no count of the model") << counts << "Total" << "13" << "13";
    // The entry counts its ions among its ligand atoms, and the row of ions
    // gives them: the ligand row has the model's count alone.
    const QString ions = QStringLiteral("mmcif/ionsinligands.cif");
    QTest::newRow("ions, counted by the model") << ions << "Ion" << noted.arg(2) << "#KJZ: 2//#";
    QTest::newRow("ions among the entry's ligand atoms") << ions << "Ligand" << noted.arg(3) << "#KJZ: 3//#";
    QTest::newRow("ligand atoms agreed") << QStringLiteral("mmcif/equalligands.cif") << "Ligand" << "3" << "3";
    // Without any number of the entry, every number is the model's.
    const QString none = QStringLiteral("mmcif/nohist.cif");
    QTest::newRow("no numbers of the entry: protein") << none << "Protein" << noted.arg(6) << "#KJZ: 6//#";
    QTest::newRow("no numbers of the entry: ions") << none << "Ion" << noted.arg(2) << "#KJZ: 2//#";
    QTest::newRow("no numbers of the entry: solvent") << none << "Solvent" << noted.arg(2) << "#KJZ: 2//#";
    // A real entry whose 11 ligand atoms are its ions: the model counts no
    // ligand, and the tables have no ligand row.
    QTest::newRow("1YGG: ions") << "shared:mmcif/1YGG.cif" << "Ion" << noted.arg(11) << "#KJZ: 11//#";
    QTest::newRow("1YGG: no ligand row") << "shared:mmcif/1YGG.cif" << "Ligand" << QString() << QString();
}

// Where the model does not bear out a number of atoms that the entry
// states, or the entry states none, the page shows the model's number
// marked as the author's copies mark it, for the author to settle, beside
// the entry's number where the entry's stands for the same atoms; the
// article keeps the cell as the table's builder wrote it.
void MmPaperTest::atomCountsAndTheModelsNotes()
{
    QFETCH(QString, fixture);
    QFETCH(QString, label);
    QString text;
    if (fixture.startsWith(QLatin1String("shared:"))) {
        KESTROW_REQUIRE_SHARED_FIXTURES(shared, QString());
        QFile file(shared + QLatin1Char('/') + fixture.mid(7));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        text = QString::fromUtf8(file.readAll());
    } else {
        text = ownFixtureText(fixture);
    }
    PreprintFixture f(text);
    f.layer.sgmlOutput = true;
    const QString page = f.layer.getMMCifPreprint(QStringList());
    const QRegularExpression pageCell(QStringLiteral("<td>&#160;") + label + QStringLiteral("</td><td>(.*?)</td></tr>"));
    QTEST(pageCell.match(page.mid(page.indexOf(QLatin1String("name=\"table3\"")))).captured(1), "page");
    const QRegularExpression articleCell(QStringLiteral("<entry[^>]*>&nbsp;") + label +
                                         QStringLiteral("</entry><entry[^>]*>(.*?)</entry>"));
    QTEST(articleCell.match(f.layer.sgmlTables).captured(1), "article");
}

// A table the entry gives no value for keeps its empty row but not the
// note on the outer shell's values, in the page and in the article.
void MmPaperTest::emptyTableClaimsNoOuterShell()
{
    PreprintFixture f(QString::fromLatin1(paper) + QStringLiteral("_exptl.method 'X-RAY DIFFRACTION'\n"
                                                                  "_refine.ls_R_factor_R_work 0.185\n"));
    f.layer.sgmlOutput = true;
    const QString page = f.layer.getMMCifPreprint(QStringList());
    const int table2 = page.indexOf(QLatin1String("name=\"table2\""));
    const int table3 = page.indexOf(QLatin1String("name=\"table3\""));
    QVERIFY(table2 > 0 && table3 > table2);
    const QString note = QStringLiteral("Values for the outer shell");
    QVERIFY2(!page.mid(table2, table3 - table2).contains(note), qPrintable(page.mid(table2, table3 - table2)));
    QVERIFY(page.mid(table2, table3 - table2).contains(QLatin1String("<tr><td colspan=\"2\"></td></tr>")));
    QVERIFY(page.mid(table3).contains(note));
    const QString &sgml = f.layer.sgmlTables;
    const int sgml3 = sgml.indexOf(QLatin1String("id=\"table3\""));
    QVERIFY(!sgml.mid(0, sgml3).contains(note));
    QVERIFY(sgml.mid(sgml3).contains(QLatin1String("<tbheadn>")));
}

// An NMR entry has no crystal: Table 1 describes the sample without
// crystallization, crystal or cell data, and Table 3 names the refinement
// program.
void MmPaperTest::nmrTablesWithoutCrystal()
{
    QFile cif(QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/mmcif/nmr.cif"));
    QVERIFY(cif.open(QIODevice::ReadOnly));
    PreprintFixture f(QString::fromUtf8(cif.readAll()));
    const QString page = f.layer.getMMCifPreprint(QStringList());
    const QString tables = page.mid(page.indexOf(QLatin1String("<div class=\"tableareadiv\">")));
    for (const char *section : {"Crystallization", "Crystal data", "Unit-cell data", "Space group"})
        QVERIFY2(!tables.contains(QLatin1String(section)), section);
    for (const char *row : {"Expression host", "Refinement software", "XPLOR-NIH 2.53"})
        QVERIFY2(tables.contains(QLatin1String(row)), row);
}

void MmPaperTest::bodyProblems_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("sgml");
    QTest::newRow("no section 1") << "loop_\n_publ_body.label\n_publ_body.title\n_publ_body.contents\n01 A B\n"
                                  << "<p class=\"fatal\">Missing body sections</p>"
                                  << "<sec id=\"sec1\"><st></st><p></p></sec>";
    QTest::newRow("empty section") << "_publ_body.label 1\n_publ_body.title Intro\n_publ_body.contents ?\n"
                                   << "<p class=\"fatal\">Empty body section 1</p>"
                                   << "<sec id=\"sec1\"><st>Intro</st><p>&nbsp;</p></sec>";
}

// In article markup an empty or missing body is reported, and still has
// its section elements.
void MmPaperTest::bodyProblems()
{
    QFETCH(QString, body);
    QFETCH(QString, report);
    QFETCH(QString, sgml);
    PreprintFixture f(QStringLiteral("data_x\n_entry.id X\n") + body);
    f.layer.sgmlOutput = true;
    QVERIFY(f.layer.getMMCifPreprintBody(QStringList()).isEmpty() == (report.contains(QLatin1String("Missing"))));
    QCOMPARE(f.layer.problemReport, report);
    QCOMPARE(f.layer.sgmlBody, sgml);
}

void MmPaperTest::realPapers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("3dg1") << "3dg1_final.cif" << "SEGMENT SSTNVG";
    QTest::newRow("1a8o") << "1A8O.cif" << "HIV CAPSID";
}

// Real mmCIFs give their paper: title, contents list and Tables 1 to 3.
void MmPaperTest::realPapers()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    KESTROW_REQUIRE_SHARED_FIXTURES(dir, QStringLiteral("mmcif"));
    QFile cif(dir + QLatin1Char('/') + file);
    QVERIFY(cif.open(QIODevice::ReadOnly));
    PreprintFixture f(QString::fromUtf8(cif.readAll()));
    const QString page = f.layer.getMMCifPreprint(QStringList());
    QVERIFY2(page.contains(title), qPrintable(page.left(400)));
    QVERIFY(page.contains(QLatin1String("<div class=\"contentslist\"><ul>")));
    for (const char *table : {"Table 1. Sample information", "Table 2. Data collection", "Table 3. Structure refinement"})
        QCOMPARE(page.count(QLatin1String(table)), 2);
}

// Every cell of Tables 1 to 3 of a real entry holds one of the entry's
// values or the journal's dash, in the page and in the article markup:
// never a lookup's "?" or "NOT FOUND", and in the page no author note (the
// marker comments it keeps show nothing; the article's cells keep both for
// production), and no row or heading stands over nothing. The wavelength, the mean
// I/sigma and Z are shown in whichever form the entry gives them.
void MmPaperTest::realTablesHoldValuesOrDashes()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(dir, QStringLiteral("mmcif"));
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.cif")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    static const QRegularExpression rowExpression(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                                  QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellExpression(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                                   QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    const auto shown = [](QString html) {
        html.remove(tag);
        return html.replace(QLatin1String("&#160;"), QLatin1String(" ")).simplified();
    };
    for (const QString &name : files) {
        QFile cif(dir + QLatin1Char('/') + name);
        QVERIFY(cif.open(QIODevice::ReadOnly));
        PreprintFixture f(QString::fromUtf8(cif.readAll()));
        f.layer.sgmlOutput = true;
        const QString page = f.layer.getMMCifPreprint(QStringList());
        const QString tables = page.mid(page.indexOf(QLatin1String("<div class=\"tableareadiv\">")));
        QVERIFY2(tables.size() < page.size(), qPrintable(name));
        static const QRegularExpression comment(QStringLiteral("<!--\\s*KJZ.*?-->"),
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression note(QStringLiteral("#KJZ:\\s+.*?//#"),
                                             QRegularExpression::DotMatchesEverythingOption);
        for (const QString &text :
             {QString(tables).remove(comment), QString(f.layer.sgmlTables).remove(comment).remove(note)}) {
            for (const char *mark : {"KJZ", "//#", "NOT FOUND", ">?<"})
                QVERIFY2(!text.contains(QLatin1String(mark)), qPrintable(name + ": " + QLatin1String(mark)));
        }
        QHash<QString, QString> rows;
        QStringList labels;
        QRegularExpressionMatchIterator found = rowExpression.globalMatch(tables);
        while (found.hasNext()) {
            QStringList cells;
            QString label;
            QRegularExpressionMatchIterator cellsFound = cellExpression.globalMatch(found.next().captured(1));
            while (cellsFound.hasNext()) {
                const QString cell = cellsFound.next().captured(1);
                if (cells.isEmpty())
                    label = QString(cell).remove(tag);
                cells << shown(cell);
            }
            labels << (cells.size() > 1 ? label : QString());
            rows.insert(cells.value(0), cells.mid(1).join(QLatin1Char('|')));
            for (const QString &cell : cells.mid(1))
                QVERIFY2(cell != QLatin1String("?") && !cell.startsWith(QLatin1String("? ")),
                         qPrintable(name + ": " + cells.join(QLatin1Char('|'))));
        }
        // A row with an empty value heads the indented rows that follow it.
        const auto indented = [](const QString &label) {
            return label.startsWith(QChar(0xA0)) || label.startsWith(QLatin1String("&#160;")) ||
                   label.startsWith(QLatin1String("&nbsp;"));
        };
        for (int i = 0; i < labels.size(); ++i) {
            const QString label = shown(labels.at(i));
            if (label.isEmpty() || !rows.value(label).isEmpty())
                continue;
            QVERIFY2(!indented(labels.at(i)) && indented(labels.value(i + 1)), qPrintable(name + ": " + label));
        }
        const auto given = [&f](std::initializer_list<const char *> names) {
            for (const char *item : names) {
                const QString value =
                    f.layer
                        .getCifData(f.layer.datablocks.first().name, QLatin1String(item), QString(), QString(), 1, 0, 1)
                        .value;
                if (!cifStringF::nullvalue(value))
                    return value;
            }
            return QString();
        };
        const struct {
            const char *label;
            std::initializer_list<const char *> names;
        } expected[] = {{"Wavelength (",
                         {"_diffrn_radiation.pdbx_wavelength", "_diffrn_source.pdbx_wavelength",
                          "_diffrn_radiation_wavelength.wavelength"}},
                        {"No. of molecules in unit cell, Z", {"_cell.formula_units_Z", "_cell.Z_PDB"}},
                        {"I/", {"_reflns.pdbx_netI_over_sigmaI", "_reflns.pdbx_netI_over_av_sigmaI"}}};
        for (const auto &value : expected) {
            const QString entry = given(value.names);
            if (entry.isEmpty())
                continue;
            QString cell;
            for (auto at = rows.cbegin(); at != rows.cend(); ++at) {
                if (at.key().contains(QLatin1String(value.label)))
                    cell = at.value();
            }
            QVERIFY2(cell.contains(entry), qPrintable(name + ": " + value.label + " " + entry + " in " + cell));
        }
    }
}

KESTROW_TEST(MmPaperTest)
#include "mmpapertest.moc"
