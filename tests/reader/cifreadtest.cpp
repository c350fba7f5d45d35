#include "readertesthelpers.h"
#include "testjob.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The cifread tool, run as a program: its listing and its exit status.
class CifreadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listing();
    void listingNamesTheFileLines_data();
    void listingNamesTheFileLines();
    void raw();
    void count();
    void out_data();
    void out();
    void outKeepsCif2Values_data();
    void outKeepsCif2Values();
    void outSaysWhatItLeftOut_data();
    void outSaysWhatItLeftOut();
    void exitStatus_data();
    void exitStatus();
    void errorsShowControlsEscaped_data();
    void errorsShowControlsEscaped();
    void dictionaryFindings();
    void macromolecularDictionary();
    void dictionaryCacheOnFreshAccount();

private:
    jobStatus run(const QStringList &arguments, QByteArray *output = nullptr, QByteArray *errors = nullptr);
    // Writes the bytes into a file of dir and returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes);
    QTemporaryDir dir;
    QString sample;
};

jobStatus CifreadTest::run(const QStringList &arguments, QByteArray *output, QByteArray *errors)
{
    QProcess process;
    const jobStatus status = testJob::run(process, QCoreApplication::applicationDirPath() + "/cifread", arguments);
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return status;
}

QString CifreadTest::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void CifreadTest::initTestCase()
{
    sample = writeFile("small.cif", "data_a\r\n_x 'a b'\r\n_t\r\n;\r\nline1\r\nline2\r\n;\r\nloop_ _n _v 1 2 3\r\n");
    QVERIFY(!sample.isEmpty());
}

void CifreadTest::listing()
{
    QByteArray output;
    QCOMPARE(run({"--mode", "0", sample}, &output), 0);
    QCOMPARE(QString::fromUtf8(output),
             "file " + sample
                 + "\nreader mode 0, check mode 1\nCIF version 1\ndata_a (line 1)\n  _x = a b\n"
                   "  _t = \\nline1\\nline2\n  loop_ (line 8) 2 names, 1 rows\n    _n\n    _v\n    | 1 | 2\n"
                   "    (1 values beyond the last complete row)\nreports 2\n"
                   "-1 INFO - -: 1 data block(s): data_a (4 datanames)\n"
                   "8 ERROR _v data_a: Loop imbalance - unable to check this loop further\n");
}

void CifreadTest::listingNamesTheFileLines_data()
{
    QTest::addColumn<QByteArray>("cif");
    QTest::addColumn<QStringList>("lines");
    // The reader lays an embedded file out as one line.
    QTest::newRow("embedded file") << QByteArray("data_a\n_shelx_res_file\n;\nTITL x\nEND\n;\n_x 1\n"
                                                 "data_b\nloop_ _n _v\n1 2\n3 4\n_x 1\n_x 2\n")
                                   << QStringList{"\ndata_b (line 8)\n", "\n  loop_ (line 12) 2 names",
                                                  "\n13 ERROR _x data_b: Duplicate"};
    // A CIF 2.0 list is laid out over more lines than the file gives it,
    // and the loop reads on to the file's end.
    QTest::newRow("list in the last loop") << QByteArray("#\\#CIF_2.0\ndata_a\nloop_\n_n\n_v\nx [0 0 0]\n\n# end\n")
                                           << QStringList{"\n  loop_ (line 8) 2 names"};
}

// The listing names the lines of the blocks, loops and reports as the file
// has them, whatever the reader's layout made of the lines before them.
void CifreadTest::listingNamesTheFileLines()
{
    QFETCH(QByteArray, cif);
    QFETCH(QStringList, lines);
    const QString path = writeFile("lines.cif", cif);
    QByteArray output;
    QCOMPARE(run({"--mode", "0", path}, &output), 0);
    const QString listing = QString::fromUtf8(output);
    for (const QString &line : qAsConst(lines))
        QVERIFY2(listing.contains(line), qPrintable(listing));
}

void CifreadTest::raw()
{
    QByteArray output;
    QCOMPARE(run({"--raw", "--mode", "0", sample}, &output), 0);
    QCOMPARE(output, QByteArray("data_a\n_x 'a b'\n_t\n;\nline1\nline2\n;\nloop_ _n _v 1 2 3\n"));
}

// The counts agree with the listing of the same file: one single item per
// name, the loop's complete rows, reports by level.
void CifreadTest::count()
{
    QByteArray output;
    QCOMPARE(run({"--count", "--mode", "0", sample}, &output), 0);
    QCOMPARE(QString::fromUtf8(output), "file " + sample
                                            + "\nblocks 1\nitems 2\nloops 1\nloop rows 1\nset aside 0\n"
                                              "reports ERROR 1\nreports WARNING 0\nreports INFO 1\nreports INFOC 0\n"
                                              "reports REPLACED 0\nreports REPLACEDdelims 0\nreports REMOVED 0\n");
}

void CifreadTest::out_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("as loaded") << QStringList() << QByteArray("data_h\nloop_ _refln_index_h 1 2\n_x caf\\'e\n");
    QTest::newRow("rebuilt") << QStringList{"--tagged"}
                             << QByteArray("\ndata_h\nloop_ _refln_index_h 1 2\n_x caf\\'e\n");
}

void CifreadTest::out()
{
    // The values set aside while reading are written back in place.
    QFETCH(QStringList, options);
    QFETCH(QByteArray, written);
    const QString path = writeFile("hkl.cif", "data_h\nloop_ _refln_index_h 1 2\n_x caf\xc3\xa9\n");
    QByteArray output;
    QCOMPARE(run(QStringList{"--out", "--mode", "0"} + options + QStringList{path}, &output), 0);
    QCOMPARE(output, written);
    QCOMPARE(run({"--raw", "--mode", "0", path}, &output), 0);
    QVERIFY(!output.contains("1 2"));
}

void CifreadTest::outKeepsCif2Values_data()
{
    readertest::addCif2FixtureRows();
}

// A CIF 2.0 file written back keeps its lists and tables as lists and
// tables, and every other value as it was, for a reader of CIF 2.0.
void CifreadTest::outKeepsCif2Values()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("shared fixtures folder ../shared/fixtures is absent");
    QByteArray output;
    QCOMPARE(run({"--out", path}, &output), 0);
    const QString copy = writeFile("written2.cif", output);
    const QSet<QString> original = readertest::cif2Items(path);
    const QSet<QString> written = readertest::cif2Items(copy);
    QVERIFY2(readertest::firstMissing(original, written).isEmpty(),
             qPrintable("lost: " + readertest::firstMissing(original, written)));
    QVERIFY2(readertest::firstMissing(written, original).isEmpty(),
             qPrintable("added: " + readertest::firstMissing(written, original)));
}

// The text written back leaves out what a CIF cannot hold; each character
// left out is named with its line, apart from the text.
void CifreadTest::outSaysWhatItLeftOut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("CIF 2.0, U+FFFE and U+FFFF")
        << QByteArray("#\\#CIF_2.0\ndata_t\n_x \"a\xef\xbf\xbe b\"\n_y \"c\xef\xbf\xbf\"\n")
        << QByteArray("#\\#CIF_2.0\ndata_t\n_x \"a b\"\n_y \"c\"\n")
        << QStringList{"line 3: The noncharacter U+FFFE is not allowed in a CIF: it was left out",
                       "line 4: The noncharacter U+FFFF is not allowed in a CIF: it was left out"};
    QTest::newRow("CIF 1.1, U+FFFE") << QByteArray("data_t\n_x 'a\xef\xbf\xbe b'\n")
                                      << QByteArray("data_t\n_x 'a b'\n")
                                      << QStringList{"line 2: The noncharacter U+FFFE is not allowed in a CIF: "
                                                     "it was left out"};
    QTest::newRow("CIF 2.0, a byte that is not UTF-8")
        << QByteArray("#\\#CIF_2.0\ndata_t\n_x \"a\xff b\"\n") << QByteArray("#\\#CIF_2.0\ndata_t\n_x \"a b\"\n")
        << QStringList{"line 3: The byte 0xFF is not UTF-8, which a CIF 2.0 file is: it was left out"};
    // A byte that is not UTF-8 in a file that otherwise is: the file written
    // holds its Windows-1252 character.
    QTest::newRow("CIF 1.1, UTF-8 but for a byte")
        << QByteArray("data_t\n_x '\xc3\x85ngstr\xc3\xb6m'\n_y 'bad \xff byte'\n")
        << QByteArray("data_t\n_x '\\%Angstr\\\"om'\n_y 'bad \\\"y byte'\n")
        << QStringList{QString::fromUtf8("line 3: The byte 0xFF is not UTF-8, which the rest of the file is: read as in "
                                         "Windows-1252, as U+00FF \"\xc3\xbf\"")};
}

void CifreadTest::outSaysWhatItLeftOut()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, said);
    const QString path = writeFile("left.cif", content);
    QByteArray output;
    QByteArray errors;
    QCOMPARE(run({"--out", path}, &output, &errors), 0);
    QCOMPARE(output, written);
    QStringList expected;
    for (const QString &line : said)
        expected << "cifread: " + path + ": " + line;
    QCOMPARE(QString::fromUtf8(errors).split('\n', QString::SkipEmptyParts), expected);
}

void CifreadTest::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("no file") << QStringList() << 2;
    QTest::newRow("unknown option") << QStringList{"--fast", "x.cif"} << 2;
    QTest::newRow("check mode out of range") << QStringList{"--check", "3", "x.cif"} << 2;
    QTest::newRow("no reading without checks") << QStringList{"--check", "0", "x.cif"} << 2;
    QTest::newRow("raw and out together") << QStringList{"--raw", "--out", "x.cif"} << 2;
    QTest::newRow("count and raw together") << QStringList{"--count", "--raw", "x.cif"} << 2;
    QTest::newRow("mode without a number") << QStringList{"--mode", "x.cif"} << 2;
    QTest::newRow("file that cannot be opened") << QStringList{"--mode", "0", "/no/such/file.cif"} << 1;
}

void CifreadTest::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QCOMPARE(run(arguments), status);
}

void CifreadTest::errorsShowControlsEscaped_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("status");
    // ESC, and U+202E, which would show the rest of the line reversed.
    const QString name = QStringLiteral("\x1B[31m\u202Efdp.cif");
    QTest::newRow("a file that cannot be opened") << QStringList{"/no/such/" + name}
                                                   << "cannot open /no/such/\\x1B[31m\\u202Efdp.cif" << 1;
    QTest::newRow("an unknown option") << QStringList{"--" + name, "x.cif"}
                                       << "unknown option --\\x1B[31m\\u202Efdp.cif" << 2;
}

// The standard error quotes file names and options as every message of the
// program does: a terminal meets none of their control characters.
void CifreadTest::errorsShowControlsEscaped()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QFETCH(int, status);
    QByteArray errors;
    QCOMPARE(run(arguments, nullptr, &errors), status);
    const QString err = QString::fromUtf8(errors);
    QVERIFY2(err.contains(said), qPrintable(err));
    QVERIFY2(!err.contains(QChar(0x1B)) && !err.contains(QChar(0x202E)),
             qPrintable(QString::fromLatin1(errors.toPercentEncoding())));
}

// Every finding the check logs is listed, the walk's own and the
// space-group check's among them, each at its line.
void CifreadTest::dictionaryFindings()
{
    const QString path = writeFile("check.cif", "stray\ndata_c extra\n_cell_length_a abc\n_cell_length_b 5\n"
                                                "_Cell_Length_B 6\n_[local]_cod_database_code 7\n_atom_site_label C1\n"
                                                "_symmetry_space_group_name_H-M 'P 21/c'\n"
                                                "_symmetry_space_group_name_Hall '-P 2yn'\nsave_\n");
    QByteArray output;
    QCOMPARE(run({"--dictionary", path}, &output), 0);
    QCOMPARE(QString::fromUtf8(output),
             "file " + path +
                 "\n1\t-\tNon-comment text found outside datablock (go to item)\n"
                 "2\t-\tInvalid string following data_c (go to item)\n"
                 "3\t_cell_length_a\t_cell_length_a abc should be a number\n"
                 "5\t_Cell_Length_B\tDuplicate dataname here? (go to previous item)\n"
                 "6\t_[local]_cod_database_code\t_[local]_cod_database_code not found in dictionary\n"
                 "7\t_atom_site_label\t_atom_site_label should be in a loop\n"
                 "10\t-\tUnexpected string found here (this message will not be repeated)\n"
                 "9\t_symmetry_space_group_name_hall\tWarning: the Hermann-Mauguin and Hall symbols do not seem to "
                 "correspond to the same space group?\n");
}

// An mmCIF is checked against the macromolecular dictionary, as the main
// window checks it: its own data names are all known there.
void CifreadTest::macromolecularDictionary()
{
    if (!QFile::exists(QCoreApplication::applicationDirPath() + "/dic/cif_pdbx.dic"))
        QSKIP("the macromolecular dictionary is not installed");
    const QString path =
        writeFile("entry.cif", "data_1ABC\n_entry.id 1ABC\n_cell.entry_id 1ABC\n_cell.length_a 61.2\n"
                               "_cell.length_b 61.2\nloop_\n_struct_keywords.entry_id\n_struct_keywords.text\n"
                               "1ABC 'TEST PROTEIN'\n_unknown.item 1\n");
    QByteArray output;
    QCOMPARE(run({"--dictionary", path}, &output), 0);
    QCOMPARE(QString::fromUtf8(output),
             "file " + path + "\n10\t_unknown.item\t_unknown.item not found in dictionary\n");
}

// With no user folder made yet (a fresh account, nothing in the settings),
// the definitions are kept all the same, in the user's cache folder, and
// the next run answers from them as the first did.
void CifreadTest::dictionaryCacheOnFreshAccount()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME") + "/kestrow/dictionaries";
    QVERIFY(QDir(cache).removeRecursively());
    const QString dictionary = testrunner::ownFixture("dic/cif_tst.dic");
    const QString path = writeFile("cached.cif", "data_c\n_cell_length_a abc\n_cell_volume 12.5\n_unknown_item 1\n");
    QByteArray first;
    QCOMPARE(run({"--dictionary", "--dic", dictionary, path}, &first), 0);
    QVERIFY(first.contains("_cell_length_a abc should be a number"));
    QVERIFY(!QDir(cache).entryList(QDir::Files).isEmpty());
    QByteArray second;
    QCOMPARE(run({"--dictionary", "--dic", dictionary, path}, &second), 0);
    QCOMPARE(QString::fromUtf8(second), QString::fromUtf8(first));
}

KESTROW_TEST(CifreadTest)
#include "cifreadtest.moc"
