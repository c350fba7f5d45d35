/*
 * Checks how a paper's supplementary files, PDB codes and CCDC deposit numbers are turned into
 * datafile elements, and how a colon-separated production line is split into values. Table-driven
 * slots take their rows from the slot of the same name ending in _data, while the others build
 * their input inline. Tests that need files write them into a QTemporaryDir of their own, so no
 * state passes from one test to the next. Elements are compared as whole strings, so attribute
 * order, escaping and the order of elements are all part of what is checked.
 */
#include "testrunner.h"
#include "trovauthors/trovdatafiles.h"
#include "trovauthors/trovproductioninfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// QVERIFY returns only from this helper, so after a failed open the failure is recorded but the
// calling test runs on. The QFile destructor flushes and closes the file before the caller reads
// the folder. Without the Text flag the bytes are written as given, which keeps CRLF input intact.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A single arg() call replaces both %1 markers, so the number is used as locator and as element
// text.
QString csd(const char *number)
{
    return QStringLiteral("<datafile locator=\"%1\" locator-type=\"code\" object-type=\"csd\">%1</datafile>")
        .arg(QLatin1String(number));
}

// The value is put between single quotes and so must not contain one. The text ends with a
// newline, which lets callers append a second data_ block directly.
QString cifWith(const QByteArray &value)
{
    return QString::fromLatin1("data_x\n_cell_length_a 5.0\n_database_code_depnum_ccdc_archive '" + value + "'\n");
}

} // namespace

// The datafile elements of the helper's article and the production office's
// information on the paper.
class DataFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows fill the columns in the order declared here, and the column names must match the
    // strings used by QFETCH and QTEST.
    void productionInfo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("paperCode");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("journalCode");
        QTest::addColumn<QString>("doiSuffix");
        QTest::newRow("seven-character code, one date") << "xy12345:2013-01-02"
                                                        << "xy1234"
                                                        << "<re day=\"02\" mo=\"01\" yr=\"2013\">"
                                                        << "<acc>"
                                                        << ""
                                                        << "";
        // Blanks around the code, the x after the second date and the final newline are all
        // tolerated. "Section C" gives "s", its first letter in lower case, and the doubled
        // 10.9999/ prefix is removed completely to leave zz0001.
        QTest::newRow("all fields") << "ab9876 : 2012-03-04:2012-05-06x:Section C:Research Papers:chem:"
                                       "10.9999/10.9999/zz0001\n"
                                    << "ab9876"
                                    << "<re day=\"04\" mo=\"03\" yr=\"2012\">"
                                    << "<acc day=\"06\" mo=\"05\" yr=\"2012\">"
                                    << "s"
                                    << "zz0001";
        // A date counts only at the start of its field, so "received 2013-01-02" leaves a bare
        // <re>. The 1999 date also leaves a bare <acc>, and x gives no journal code.
        QTest::newRow("date not at the start, no journal") << "ab9876:received 2013-01-02:1999-01-02:x"
                                                           << "ab9876"
                                                           << "<re>"
                                                           << "<acc>"
                                                           << ""
                                                           << "";
        // Empty fields keep their place: c is still read as the fourth field after two empty
        // dates.
        QTest::newRow("code letter") << "ab9876:::c"
                                     << "ab9876"
                                     << "<re>"
                                     << "<acc>"
                                     << "c"
                                     << "";
    }
    void productionInfo()
    {
        QFETCH(QString, text);
        const trovProductionInfo::Values values = trovProductionInfo::parse(text, "xy1234", "10.9999/");
        QTEST(values.paperCode, "paperCode");
        QTEST(values.received, "received");
        QTEST(values.accepted, "accepted");
        QTEST(values.journalCode, "journalCode");
        QTEST(values.doiSuffix, "doiSuffix");
    }

    // Covers the values missing from the table. Journal and category come back in lower case, and
    // doiText keeps the prefix that doiSuffix drops.
    void productionInfoFields()
    {
        const trovProductionInfo::Values values = trovProductionInfo::parse(
            "ab9876:2012-03-04:2012-05-06:E:Research Papers:chem:10.9999/zz0001", "xy1234", "10.9999/");
        QCOMPARE(values.journalId, QString("e"));
        QCOMPARE(values.journalCode, QString("e"));
        QCOMPARE(values.categoryText, QString("research papers"));
        QCOMPARE(values.subjectArea, QString("chem"));
        QCOMPARE(values.doiText, QString("10.9999/zz0001"));
        QTemporaryDir folder;
        // With nothing to read in the folder, the paper code falls back to the argument and the
        // dates are empty strings, not the bare <re> and <acc> that parse() gives for missing
        // dates.
        const trovProductionInfo::Values none = trovProductionInfo::read(folder.path(), "xy1234", "10.9999/");
        QCOMPARE(none.paperCode, QString("xy1234"));
        QVERIFY(none.received.isEmpty() && none.accepted.isEmpty());
    }

    // The style name after "Vexadatafile_" decides the target: pdbref goes to the pdb string, the
    // others to the file list. Both are carried from call to call, and the pdbref takes no number,
    // so the Fcf paragraph becomes sup2. The locator keeps the case of "Fcf" while object-type is
    // lowered.
    void paragraphs()
    {
        QStringList files;
        QString pdb;
        trovDataFiles::addParagraph("Vexadatafile_cif", "Structure <i>factors</i> of \"A\" and B's", "ab1234", &files,
                                    &pdb);
        trovDataFiles::addParagraph("Vexadatafile_pdbref_1ABC", "Lysozyme", "ab1234", &files, &pdb);
        trovDataFiles::addParagraph("Vexadatafile_Fcf", "Factors", "ab1234", &files, &pdb);
        QCOMPARE(files, QStringList({"<datafile locator=\"ab1234sup1.cif\" locator-type=\"file\" caption=\"Structure "
                                     "factors of &#34;A&#34; and B's\" object-type=\"cif\"></datafile>",
                                     "<datafile locator=\"ab1234sup2.Fcf\" locator-type=\"file\" "
                                     "caption=\"Factors\" object-type=\"fcf\"></datafile>"}));
        QCOMPARE(pdb,
                 QString("<datafile locator=\"1ABC\" locator-type=\"code\" object-type=\"pdb\">Lysozyme</datafile>"));

        // With paragraphs the folder's files are not looked at.
        QTemporaryDir folder;
        // A file named like this gets an element in a folder scan, so its absence from the result
        // shows that the scan was skipped.
        writeFile(folder.filePath("ab1234sup1.hkl"), "x");
        const trovDataFiles::Elements elements = trovDataFiles::collect(folder.path(), "ab1234", "a", files, pdb);
        QCOMPARE(elements.datafiles, files.join(QString()) + pdb);
    }

    void submissionPdb_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("elements");
        const QString element("<datafile object-type=\"pdb\" locator-type=\"code\" locator=\"%1\">%2</datafile>");
        // Tags match in any letter case, and the code is trimmed and lowered. A usable pdbref
        // entry wins over the pdbids list, so 9zzz does not appear.
        QTest::newRow("named entry") << "<PDBINFO><pdbref><pdbid> 1ABC </pdbid>\n<pdbname>Lysozyme</pdbname>"
                                        "</pdbref></pdbinfo><pdbids>9zzz</pdbids>"
                                     << element.arg("1abc", "Lysozyme, 1abc");
        // Empty items after the trailing commas yield no element, and without a name the code
        // itself is the text.
        QTest::newRow("code list") << "<pdbids>1ABC, 2XYZ,,</pdbids>"
                                   << element.arg("1abc", "1abc") + element.arg("2xyz", "2xyz");
        // An entry with a blank code counts as absent, so the pdbids list is used instead.
        QTest::newRow("entry without code") << "<pdbinfo><pdbref><pdbid> </pdbid><pdbname>N</pdbname></pdbref>"
                                               "</pdbinfo><pdbids>3abc</pdbids>"
                                            << element.arg("3abc", "3abc");
        QTest::newRow("neither") << "<pdb>1abc</pdb>"
                                 << "";
    }
    void submissionPdb()
    {
        QFETCH(QString, info);
        QTEST(trovDataFiles::submissionPdbElements(info), "elements");
    }

    void folderScan()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + "/";
        writeFile(dir + "ab1234sup1.cif", cifWith("CCDC 1234567").toUtf8().replace('\n', "\r\n"));
        writeFile(dir + "ab1234sup2.hkl", "x");
        writeFile(dir + "AB1234SUP3.FCF", "x");
        // The text between number and extension keeps this file out of the result.
        writeFile(dir + "ab1234sup4_old.txt", "x");
        // 1234567 occurs here and in sup1 but is expected only once. The second data block shows
        // that reading goes on past the first.
        writeFile(dir + "ab1234sup5.cif", cifWith("deposited as ccdc1234567").toUtf8() +
                                              "data_y\n"
                                              "_database_code_depnum_ccdc_archive 'CCDC 7654321'\n");
        writeFile(dir + "ab1234sup6.txt", "x");
        // The fragment supplies the element for sup6.txt: surrounding white space goes, the text
        // "Notes" stays, locator-type is added and "CIF file" becomes "txt".
        writeFile(dir + ".ab1234sup6.txt_frag", " <datafile locator=\"ab1234sup6.txt\" object-type=\"CIF file\">"
                                                "Notes</datafile>\n");
        writeFile(dir + "ab1234.cif", cifWith("CCDC 1111111").toUtf8());
        writeFile(dir + ".submission_info_pdb", "<pdbids>1ABC</pdbids>");
        const trovDataFiles::Elements elements = trovDataFiles::collect(folder.path(), "ab1234", "c", {}, QString());
        const auto file = [](const char *name, const char *kind) {
            return QStringLiteral("<datafile locator=\"%1\" locator-type=\"file\" caption=\"\" object-type=\"%2\">"
                                  "</datafile>")
                .arg(QLatin1String(name), QLatin1String(kind));
        };
        // Deposit numbers come before the files, and the upper-case name sorts ahead of the
        // lower-case ones. 1111111 must not appear, although journal c is passed.
        QCOMPARE(elements.datafiles, csd("1234567") + csd("7654321") + file("AB1234SUP3.FCF", "fcf") +
                                         file("ab1234sup1.cif", "cif") + file("ab1234sup2.hkl", "hkl") +
                                         file("ab1234sup5.cif", "cif") +
                                         "<datafile locator=\"ab1234sup6.txt\" locator-type=\"file\" object-type=\"txt\">Notes"
                                         "</datafile>");
        QCOMPARE(elements.submissionPdb,
                 QString("<datafile object-type=\"pdb\" locator-type=\"code\" locator=\"1abc\">1abc</datafile>"));
    }

    // The paper's own CIF is read for the journal that keeps it there, and
    // only when no supplementary CIF was met.
    void paperCif_data()
    {
        QTest::addColumn<QString>("journalCode");
        QTest::addColumn<QString>("datafiles");
        QTest::newRow("journal c") << "c" << csd("1234567");
        QTest::newRow("journal a") << "a"
                                   << "";
    }
    void paperCif()
    {
        QFETCH(QString, journalCode);
        QTemporaryDir folder;
        // CCDC-1 in the second block yields no element, so 1234567 alone is expected for journal
        // c. The CIF itself is not listed as a file either.
        writeFile(folder.filePath("ab1234.cif"), cifWith("CCDC 1234567").toUtf8() +
                                                     "data_y\n"
                                                     "_database_code_depnum_ccdc_archive CCDC-1");
        QTEST(trovDataFiles::collect(folder.path(), "ab1234", journalCode, {}, QString()).datafiles, "datafiles");
    }
};

KESTROW_TEST(DataFilesTest)

#include "datafilestest.moc"
