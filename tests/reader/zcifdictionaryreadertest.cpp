/*
 * Loads dictionaries into zCifParser and checks the two tables they fill: dictionary, from data
 * name to pDicData, and aliases, from an old name to the current one. A parser of mode 0 starts
 * with empty tables and gets its definitions through loadDictionary, while modes 1 and 2 load
 * installed dictionaries in the constructor. Further loads add to the tables, and a plain lookup
 * gives the entry added last. Two tests go on to read CIF text against the loaded definitions and
 * look at the reports.
 */
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The dictionary reader: DDL1 and DDL2 definitions and aliases, our own test
// dictionaries, the dictionaries the program ships and the real ones.
class ZCifDictionaryReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void ddl1();
    void ddl2();
    void fileProblems();
    void lastLoadedWins();
    void saveFramesWithoutDatablockIdAreDdl1();
    void programDictionaries();
    void macromolecularDictionary();
    void sharedDdl1Dictionaries();
};

using readertest::writeFile;

void ZCifDictionaryReaderTest::ddl1()
{
    zCifParser parser(0, QString());
    QVERIFY(parser.loadDictionary(testrunner::ownFixture("reader/ddl1.dic")));

    const pDicData flag = parser.dictionary.value("_test_flag");
    QCOMPARE(flag.name, QStringLiteral("_test_flag"));
    QCOMPARE(flag.type, QStringLiteral("char"));
    QCOMPARE(flag.enumeration, (QStringList{"yes", "no", "abc", "two words", "light_blue"}));
    QCOMPARE(flag.min, QString()); // a range belongs to numbers only
    // The blanks at the start belong to the definition and are kept.
    QCOMPARE(flag.definition, QStringLiteral("   A flag with permitted values."));

    const pDicData length = parser.dictionary.value("_test_length");
    QCOMPARE(length.type, QStringLiteral("numb"));
    QCOMPARE(length.min, QStringLiteral("0.0"));
    // A limit that isn't given stays an empty string, so empty means no limit and must not be
    // taken for zero.
    QCOMPARE(length.max, QString());
    const pDicData upper = parser.dictionary.value("_test_upper");
    QCOMPARE(upper.min, QString());
    QCOMPARE(upper.max, QStringLiteral("10"));
    QVERIFY(upper.enumeration.isEmpty()); // an enumeration belongs to "char" only

    for (const char *name : {"_test_x", "_test_y", "_test_z"}) {
        const pDicData looped = parser.dictionary.value(name);
        QCOMPARE(looped.min, QStringLiteral("-1.0"));
        QCOMPARE(looped.type, QStringLiteral("numb"));
    }
    // Keys are in lower case, while name keeps the dictionary's own spelling.
    QCOMPARE(parser.dictionary.value("_test_y").name, QStringLiteral("_Test_Y"));
    QVERIFY(!parser.dictionary.contains("_test_hidden"));
    QVERIFY(!parser.dictionary.contains("_test_[]"));
    QVERIFY(parser.aliases.isEmpty());
}

void ZCifDictionaryReaderTest::ddl2()
{
    zCifParser parser(0, QString());
    QVERIFY(parser.loadDictionary(testrunner::ownFixture("reader/ddl2.dic")));
    // The exact count shows that nothing beyond the three names looked up below got in.
    QCOMPARE(parser.dictionary.size(), 3);

    const pDicData code = parser.dictionary.value("_test.code");
    QCOMPARE(code.name, QStringLiteral("_test.code"));
    QCOMPARE(code.type, QStringLiteral("code"));
    QCOMPARE(code.enumeration, (QStringList{"alpha", "beta"}));
    QCOMPARE(parser.dictionary.value("_test.label").type, QStringLiteral("ucode"));
    QCOMPARE(parser.dictionary.value("_test.label").enumeration, QStringList{"one"});
    QCOMPARE(parser.dictionary.value("_test.number").type, QStringLiteral("float"));
    QVERIFY(parser.dictionary.value("_test.number").enumeration.isEmpty());
    QVERIFY(!parser.dictionary.contains("_test.hidden"));
    QVERIFY(!parser.dictionary.contains("test_category"));

    // The alias that is the frame's own name adds no pair.
    QCOMPARE(parser.aliases.size(), 1);
    QCOMPARE(parser.aliases.value("_test_code_old"), QStringLiteral("_test.code"));
}

// A file that can't be opened makes the load fail, while an empty one loads and adds nothing. Both
// go to the same parser, so the last check also shows that the failed load left no entry behind.
void ZCifDictionaryReaderTest::fileProblems()
{
    zCifParser parser(0, QString());
    QVERIFY(!parser.loadDictionary(QDir::tempPath() + "/no-such-folder/none.dic"));
    QTemporaryDir dir;
    QVERIFY(parser.loadDictionary(writeFile(dir, "empty.dic", QByteArray())));
    QVERIFY(parser.dictionary.isEmpty());
}

// Definitions of one name pile up instead of replacing each other: after both loads there are two,
// and value gives the newer, the numb one from b.dic. The order of loading therefore decides which
// definition applies.
void ZCifDictionaryReaderTest::lastLoadedWins()
{
    QTemporaryDir dir;
    const QString first = writeFile(dir, "a.dic", "data_a\n_name '_shared'\n_type char\n");
    const QString second = writeFile(dir, "b.dic", "data_b\n_name '_shared'\n_type numb\n_enumeration_range 1:\n");
    zCifParser parser(0, QString());
    parser.loadDictionary(first);
    parser.loadDictionary(second);
    QCOMPARE(parser.dictionary.count("_shared"), 2);
    QCOMPARE(parser.dictionary.value("_shared").type, QStringLiteral("numb"));
}

// Save frames alone don't make a dictionary DDL2. Here save__a.b holds only a DDL2 item and gives
// no entry, while save__c.d gets one from its DDL1 items _name and _type.
void ZCifDictionaryReaderTest::saveFramesWithoutDatablockIdAreDdl1()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "frames.dic",
                                   "data_d\n_dictionary.title x\nsave__a.b\n_item_type.code code\nsave_\n"
                                   "save__c.d\n_name '_c.d'\n_type char\nsave_\n");
    zCifParser parser(0, QString());
    QVERIFY(parser.loadDictionary(path));
    QCOMPARE(parser.dictionary.keys(), QStringList{"_c.d"});
}

void ZCifDictionaryReaderTest::programDictionaries()
{
    // Mode 1 loads the core, powder, modulated and charge-density
    // dictionaries that come with the program; the sample reads without
    // a report beyond the summary.
    zCifParser parser(1, QString());
    // One name for each of the four dictionaries, so that one that didn't load is noticed.
    QVERIFY(parser.dictionary.contains("_cell_length_a"));
    QVERIFY(parser.dictionary.contains("_pd_proc_ls_prof_r_factor"));
    QVERIFY(parser.dictionary.contains("_cell_modulation_dimension"));
    QVERIFY(parser.dictionary.contains("_atom_rho_multipole_kappa"));
    QCOMPARE(parser.dictionary.value("_cell_angle_beta").max, QStringLiteral("180.0"));

    QFile sample(QStringLiteral(KESTROW_SOURCE_DIR "/examples/sample.cif"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QList<zCifReport> reports;
    readertest::read(&parser, QString::fromUtf8(sample.readAll()), &reports);
    QCOMPARE(readertest::lineReports(reports), QStringList());
    QCOMPARE(parser.blocks.size(), 2);
}

void ZCifDictionaryReaderTest::macromolecularDictionary()
{
    const QString path = QCoreApplication::applicationDirPath() + "/dic/cif_pdbx.dic";
    // This dictionary is installed separately, so its absence skips the test instead of failing
    // it. The check has to come before the parser is made, since mode 2 fills its tables on
    // construction.
    if (!QFile::exists(path))
        QSKIP("the macromolecular dictionary is not installed (libcifpp-data)");
    zCifParser parser(2, QString());
    QVERIFY(parser.dictionary.size() > 1000);
    QCOMPARE(parser.dictionary.value("_atom_site.id").type, QStringLiteral("code"));
    QVERIFY(!parser.dictionary.value("_refine.ls_matrix_type").enumeration.isEmpty());
    QVERIFY(!parser.aliases.isEmpty());
    QVERIFY(parser.aliases.contains("_cell_length_a"));
    // The alias leads from the DDL1 spelling with an underscore to the DDL2 one with a dot.
    QCOMPARE(parser.aliases.value("_cell_length_a"), QStringLiteral("_cell.length_a"));
}

void ZCifDictionaryReaderTest::sharedDdl1Dictionaries()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(folder, "dic/ddl1");
    // Sorted by name so that the files load in the same order everywhere; where two of them define
    // a name, the later one wins.
    const QStringList files = QDir(folder).entryList({"*.dic"}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    // A reader of mode 1 with the public dictionaries loaded as well, as a
    // document's extra dictionaries are.
    zCifParser parser(1, QString());
    // The size counts repeated definitions as well, so the growth checked below is in entries and
    // not in distinct names.
    const int own = parser.dictionary.size();
    for (const QString &file : files)
        QVERIFY2(parser.loadDictionary(folder + "/" + file), qPrintable(file));
    QVERIFY(parser.dictionary.size() > own + 1000);
    QCOMPARE(parser.dictionary.value("_cell_length_a").min, QStringLiteral("0.0"));
    QVERIFY(parser.dictionary.value("_exptl_absorpt_correction_type").enumeration.contains("multi-scan"));
    QVERIFY(parser.dictionary.contains("_refln_index_h"));

    QList<zCifReport> reports;
    readertest::read(&parser, "data_x\n_refln_index_h 1\n_exptl_absorpt_correction_type Multi-Scan\n", &reports);
    QCOMPARE(readertest::lineReports(reports),
             QStringList{"3 WARNING _exptl_absorpt_correction_type: Permitted value of _exptl_absorpt_correction_type "
                         "is case sensitive (replace Multi-Scan with multi-scan)"});
}

KESTROW_TEST(ZCifDictionaryReaderTest)
#include "zcifdictionaryreadertest.moc"
