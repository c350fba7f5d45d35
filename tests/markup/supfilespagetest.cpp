/*
 * Feeds small article texts to getDatafilesAsHTML and compares the page of supporting files that
 * comes back. The helpers article and datafile build the input as raw text, and a fresh
 * MarkupFixture per run supplies the layer and the folder, where a file that is to be read must be
 * written before the call. The last argument is 0 for entries with links and 1 for the proof,
 * which names files without links and puts proofNote after the heading. The last test starts from
 * the path of a CIF instead and checks which article is found for it.
 */
#include "markupfixture.h"
#include "services/cifeditsettings.h"
#include "testrunner.h"

#include <QDir>
#include <QTest>

namespace
{

// Starts each expected page that lists something. With nothing to list the result is an empty
// string, not a heading alone.
const QString heading = "<p style=\"margin-top:720px;font-family:Optima,Cosmetica;font-size:20pt;color:#666;\">"
                        "<b>other supporting information</b><br /></p>";
const QString proofNote = "<p>The following files will be made available to readers when your article is "
                          "published. Unless otherwise stated, these files will be the same as those submitted "
                          "during the review process.<br /></p>";

// An empty doi leaves the attribute out altogether, so the article has no DOI rather than a blank
// one. The aid xy1234 is fixed: the expected links, the CIF name xy1234.cif and the page name
// xy1234sup0.html in the tests all depend on it.
QString article(const QString &datafiles, const QString &doi = QString())
{
    const QString info = doi.isEmpty() ? "<jnlinfo jnl=\"c\">" : "<jnlinfo jnl=\"c\" doi=\"" + doi + "\">";
    return "<vexa-art lang=\"en\" aid=\"xy1234\">" + info + "</jnlinfo><front>" + datafiles + "</front></vexa-art>";
}

// The values go in unescaped, which lets a test put quotes and tags into a locator. Elements with
// a caption attribute or without an end tag are written out by hand in the tests.
QString datafile(const QString &type, const QString &locator, const QString &locatorType = "file",
                 const QString &content = QString())
{
    return "<datafile object-type=\"" + type + "\" locator-type=\"" + locatorType + "\" locator=\"" + locator +
           "\">" + content + "</datafile>";
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot once for each row of
// the slot with the same name plus _data. QFETCH finds a column by its name, so variable and
// column must agree in name and type.
class SupFilesPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paragraphs_data();
    void paragraphs();
    void dataBlocks_data();
    void dataBlocks();
    void proofTriesTheArticleCif();
    void linksAreEscapedAndStayInTheFolder();
    void datafileWithoutEndTagHidesNothing();
    void articleFoundByFullCode_data();
    void articleFoundByFullCode();
};

// Qt Test calls this once, before the other slots. The settings are static, so the expected links
// can be written out with these two hosts.
void SupFilesPageTest::initTestCase()
{
    cifeditSettings::setScripthost("https://host.test/");
    cifeditSettings::setDoiresolver("https://doi.test/");
}

void SupFilesPageTest::paragraphs_data()
{
    QTest::addColumn<QString>("datafiles");
    QTest::addColumn<QString>("doi");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("page");
    const QString two = datafile("csd", "123456", "code") + datafile("csd", "654321", "code");
    QTest::newRow("no datafile") << QString() << QString() << 0 << QString();
    QTest::newRow("no datafile, proof") << QString() << QString() << 1 << QString();
    // In the proof, database codes give no paragraph, and with nothing else to list even the
    // heading and proofNote are left out. In form 0 the same two codes share one paragraph.
    QTest::newRow("codes only, proof") << two << QString() << 1 << QString();
    QTest::newRow("two CCDC codes")
        << two << QString() << 0
        << heading + "\n<p>CCDC references: <a href=\"https://host.test/cgi-bin/cr.cgi?rm=csd&amp;csdid=123456\">"
                     "123456</a>; <a href=\"https://host.test/cgi-bin/cr.cgi?rm=csd&amp;csdid=654321\">654321</a></p>";
    // Database paragraphs follow the files whatever the order in the article.
    QTest::newRow("PDB code before a file")
        << datafile("pdb", "1abc", "code") + datafile("PDF", "notes.pdf") << QString() << 0
        << heading +
               "\n<p>Portable Document Format (PDF) file.  <a href=\"https://host.test/cgi-bin/"
               "sendsupfiles?xy1234&amp;file=notes.pdf\">notes.pdf</a></p>\n<p>PDB reference: <a "
               "href=\"https://host.test/cgi-bin/cr.cgi?rm=pdb&amp;pdbId=1abc\">1abc</a></p>";
    // The type data has no wording here, so the suffix decides, and .TXT in capitals counts as a
    // text file.
    QTest::newRow("type by suffix, proof")
        << datafile("data", "table.TXT") << QString() << 1 << heading + proofNote + "\n<p>Text file.  table.TXT</p>";
    QTest::newRow("no row for htm")
        << datafile("htm", "extra.htm") << QString() << 1
        << heading + proofNote + "\n<p>Supporting information file.  extra.htm</p>";
    // An entry that names the article's own sup0 page is skipped. As the only entry, it leaves the
    // page empty.
    QTest::newRow("the page itself") << datafile("html", "xy1234sup0.html") << QString() << 0 << QString();
    // Content replaces the standard wording: it becomes i, inf becomes sub, the br is dropped, and
    // a period is added before the file name.
    QTest::newRow("caption from the content")
        << datafile("tif", "f.tif", "file", "<it>R</it><inf>int</inf> <br>map") << QString() << 1
        << heading + proofNote + "\n<p><i>R</i><sub>int</sub> map. f.tif</p>";
    // A caption that already ends in a period gets no second one.
    QTest::newRow("caption attribute with a period")
        << "<datafile object-type=\"tif\" locator-type=\"file\" locator=\"f.tif\" caption=\"Fig. 1.\"/>"
        << QString() << 1 << heading + proofNote + "\n<p>Fig. 1. f.tif</p>";
    // With a DOI the link goes to the resolver, as DOI, slash and file name, instead of to
    // sendsupfiles on the script host.
    QTest::newRow("with a DOI")
        << datafile("hkl", "xy1234Isup2.hkl") << "10.1107/S1" << 0
        << heading + "\n<p>Structure factors.  DOI: <a href=\"https://doi.test/10.1107/S1/xy1234Isup2.hkl\">"
                     "10.1107/S1/xy1234Isup2.hkl</a></p>";
    QTest::newRow("powder data without a DOI")
        << datafile("rtv", "p.rtv") << QString() << 0
        << heading + "\n<p>Rietveld powder data.  <a href=\"https://host.test/cgi-bin/sendsupfiles?xy1234&amp;"
                     "file=p.rtv&amp;mime=text/plain\">p.rtv</a></p>";
}

void SupFilesPageTest::paragraphs()
{
    QFETCH(QString, datafiles);
    QFETCH(QString, doi);
    QFETCH(int, form);
    QFETCH(QString, page);
    MarkupFixture f;
    QCOMPARE(f.layer.getDatafilesAsHTML(article(datafiles, doi), f.folder.path(), form), page);
}

void SupFilesPageTest::dataBlocks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::newRow("two blocks") << "cif" << "data_I\n_cell_length_a 5\ndata_II\n_cell_length_a 6\n"
                                << "Crystal structure: contains datablocks I, II.";
    QTest::newRow("one block") << "cif" << "data_I\n_cell_length_a 5\n" << "Crystal structure: contains datablock I.";
    // No data block means the standard wording, which is followed by two spaces. The trailing
    // space here is the first of them, and dataBlocks adds the second before the file name.
    QTest::newRow("factors without a block") << "fcf" << "# nothing\n" << "Structure factors. ";
    // Any other spelling of the type makes an ordinary file, not read.
    QTest::newRow("CIF in capitals") << "CIF" << "data_I\n_cell_length_a 5\n" << "Supporting information file. ";
}

void SupFilesPageTest::dataBlocks()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, description);
    MarkupFixture f;
    // The suffix dat points to no kind of file, so the type alone decides whether the text is read
    // for data blocks.
    f.write("s.dat", text.toUtf8());
    const QString page = f.layer.getDatafilesAsHTML(article(datafile(type, "s.dat")), f.folder.path(), 1);
    QCOMPARE(page, heading + proofNote + "\n<p>" + description + " s.dat</p>");
}

void SupFilesPageTest::proofTriesTheArticleCif()
{
    MarkupFixture f;
    f.write("xy1234.cif", QByteArray("data_I\n_cell_length_a 5\n"));
    // The listed CIF does not exist in the folder, but xy1234.cif, named by the aid, does. The
    // proof takes the data blocks from that one and still prints the listed name; form 0 keeps the
    // plain wording.
    const QString text = article(datafile("cif", "missing.cif"));
    QVERIFY(f.layer.getDatafilesAsHTML(text, f.folder.path(), 1)
                .endsWith("\n<p>Crystal structure: contains datablock I. missing.cif</p>"));
    QVERIFY(f.layer.getDatafilesAsHTML(text, f.folder.path(), 0).contains("<p>Crystal structure.  <a href="));
}

void SupFilesPageTest::linksAreEscapedAndStayInTheFolder()
{
    MarkupFixture f;
    QDir(f.folder.path()).mkdir("paper");
    // The file must exist and hold a data block. Only then does the plain wording on the page show
    // that it was not opened.
    f.write("secret.cif", QByteArray("data_secret\n_cell_length_a 5\n"));
    const QString folder = f.folder.path() + "/paper";
    // A locator that climbs out of the folder is never read.
    QString page = f.layer.getDatafilesAsHTML(article(datafile("cif", "../secret.cif")), folder, 0);
    QVERIFY2(page.contains("<p>Crystal structure.  <a href=\"https://host.test/cgi-bin/sendcif?..%2Fsecret.cif\">"
                           "../secret.cif</a></p>"),
             qPrintable(page));
    // Nothing of a locator or caption can open an element or leave the href.
    page = f.layer.getDatafilesAsHTML(
        article(datafile("txt", "a&b<img src=x.txt") +
                "<datafile object-type=\"txt\" locator-type=\"code\" locator=\"x\"></datafile>" +
                datafile("csd", "1\"onclick=\"x", "code") +
                datafile("tif", "f.tif", "file", "<b onmouseover=\"x\">bold</b> <script>x</script>")),
        folder, 0);
    QVERIFY2(!page.contains("<img") && !page.contains("<script") && !page.contains("onmouseover=\"") &&
                 !page.contains("\"onclick"),
             qPrintable(page));
    QVERIFY(page.contains("sendsupfiles?xy1234&amp;file=a%26b%3Cimg%20src%3Dx.txt\">a&amp;b&lt;img src=x.txt"));
    // The b element stays without its attribute, while the script tags go and their text x remains
    // as part of the caption.
    QVERIFY(page.contains("<p><b>bold</b> x. <a href="));
}

void SupFilesPageTest::datafileWithoutEndTagHidesNothing()
{
    MarkupFixture f;
    // The first datafile is never closed. If its content ran on to the next end tag, it would
    // swallow the second entry and take Notes as its caption; both must be listed, the first with
    // the standard wording.
    const QString text = article("<datafile object-type=\"pdf\" locator-type=\"file\" locator=\"a.pdf\">" +
                                 datafile("txt", "b.txt", "file", "Notes"));
    const QString page = f.layer.getDatafilesAsHTML(text, f.folder.path(), 1);
    QCOMPARE(page, heading + proofNote + "\n<p>Portable Document Format (PDF) file.  a.pdf</p>\n<p>Notes. b.txt</p>");
}

void SupFilesPageTest::articleFoundByFullCode_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QStringList>("articles");
    QTest::addColumn<QString>("found");
    QTest::newRow("six-letter code") << "xy1234sup1.cif" << QStringList{"xy1234.sgml"} << "xy1234.sgml";
    // Both articles exist and both names begin the CIF's name, so the longer code xyz1234 has to
    // win over xyz123. The last row shows the fallback: for ab12345.cif, ab1234.sgml is taken when
    // no ab12345.sgml is there.
    QTest::newRow("seven-letter code") << "xyz1234sup1.cif" << QStringList{"xyz123.sgml", "xyz1234.sgml"}
                                       << "xyz1234.sgml";
    QTest::newRow("CIF named by the code") << "ab12345.cif" << QStringList{"ab12345.sgml"} << "ab12345.sgml";
    QTest::newRow("only the six-letter article") << "ab12345.cif" << QStringList{"ab1234.sgml"} << "ab1234.sgml";
}

void SupFilesPageTest::articleFoundByFullCode()
{
    QFETCH(QString, cif);
    QFETCH(QStringList, articles);
    QFETCH(QString, found);
    MarkupFixture f;
    const QString cifPath = f.write(cif, QByteArray("data_I\n_cell_length_a 5\n"));
    // The aid inside is xy1234 whatever the file is called, so the file name alone tells the
    // articles apart.
    for (const QString &name : articles)
        f.write(name, article(datafile("cif", cif)).toUtf8());
    QCOMPARE(QFileInfo(cifSgml::supArticlePath(cifPath)).fileName(), found);
    QVERIFY(f.layer.supPageForCif(cifPath).contains("Crystal structure: contains datablock I. <a href="));
}

// Q_OBJECT in a .cpp file needs the moc output included at the end of that same file, or the class
// has no meta-object code to link with.
KESTROW_TEST(SupFilesPageTest)
#include "supfilespagetest.moc"
