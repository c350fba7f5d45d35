/*
 * Checks what zCifParser loads for its different modes, how it reads rule files, and how it
 * applies deletion and alias rules to loops. The loop services take the names and values as lists,
 * edit them in place, and return the loop written out again as CIF text together with a report.
 * Rules come from a file given to the constructor, from setDeletions, or from the mode. Each slot
 * makes its own parser, so the rules of one do not reach another.
 */
#include "reader/zcif.h"
#include "reader/zcifparser.h"

#include "readertesthelpers.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Construction by reader mode, the rule files, and the loop services of
// the deletion and alias rules.
class ZCifParserServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void constructionByMode();
    void builtInTables_data();
    void builtInTables();
    void alternativesOrder();
    void replacementRules();
    void deletionRules();
    void shippedDeletionRules();
    void loopDeletions_data();
    void loopDeletions();
    void loopAliases();
    void aliasesFillNullsWithoutLosingValues();
    void rebuiltLoopReadsBack();
    void taggedRebuild();
};

using readertest::writeFile;

void ZCifParserServicesTest::constructionByMode()
{
    // Mode 0 loads no tables, which makes it the base for slots that bring their own rules; the
    // cache list is filled all the same.
    zCifParser bare(0, QString());
    QVERIFY(bare.dictionary.isEmpty());
    QVERIFY(bare.aliases.isEmpty());
    QVERIFY(bare.valueReplacements.isEmpty());
    QCOMPARE(bare.cacheList.size(), 28);
    QCOMPARE(bare.cacheList.first(), QStringLiteral("_pd_proc_intensity_bkg_fix"));
    QCOMPARE(bare.cacheList.last(), QStringLiteral("_shelx_hkl_file"));
    QCOMPARE(bare.targetVersion, 1);
    QVERIFY(!bare.tagging);

    zCifParser core(1, QString());
    QVERIFY(core.dictionary.contains("_cell_length_a"));
    QVERIFY(!core.valueReplacements.isEmpty());
    // Asks for all values of the key, so a second entry for the same alias would show up as well.
    QCOMPARE(core.aliases.values("_atom_site_symetry_multiplicity"), QStringList{"_atom_site_symmetry_multiplicity"});
    QCOMPARE(core.aliases.value("_vexa_refine_instruction_details"),
             QStringLiteral("_vexa_refine_instructions_details"));

    // Mode 10 brings replacements and aliases without a dictionary, enough for the alias slots
    // below.
    zCifParser rulesOnly(10, QString());
    QVERIFY(rulesOnly.dictionary.isEmpty());
    QVERIFY(!rulesOnly.valueReplacements.isEmpty());
    QCOMPARE(rulesOnly.aliases.size(), 2);

    zCifParser builtIn(20, QString());
    QVERIFY(builtIn.dictionary.isEmpty());
    QVERIFY(builtIn.valueReplacements.isEmpty());
    QCOMPARE(builtIn.aliases.size(), 668);
    // The same count for keys and entries proves that no alias has two targets, so value() has
    // only one answer to give.
    QCOMPARE(builtIn.aliases.uniqueKeys().size(), 668);
    QCOMPARE(builtIn.alternatives.size(), 14);

    zCifParser macromolecular(2, QString());
    QCOMPARE(macromolecular.alternatives.size(), 14);
    // Checked on the mode 1 parser after others have been built with alternatives: the table
    // belongs to the object and is not shared.
    QVERIFY(core.alternatives.isEmpty());
}

void ZCifParserServicesTest::builtInTables_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("preferred");
    QTest::newRow("CIF 1 name") << "_refine_ls_number_reflns" << "_refine.ls_number_reflns_obs";
    QTest::newRow("rcsb category") << "_rcsb_nmr_software.name" << "_pdbx_nmr_software.name";
    QTest::newRow("ndb attribute") << "_atom_site.ndb_pdb_strand_id" << "_atom_site.pdbx_pdb_strand_id";
    // The digits at the end of the old name become separate indices, 23 turning into [2][3].
    QTest::newRow("indexed family") << "_atom_sites_fract_tran_matrix_23" << "_atom_sites.fract_transf_matrix[2][3]";
    QTest::newRow("one-digit index") << "_atom_sites_cartn_tran_vector_2" << "_atom_sites.cartn_transf_vector[2]";
    // Two old names may lead to the same new one; only the reverse, one alias with two targets, is
    // ruled out.
    QTest::newRow("first of two aliases") << "_diffrn_source" << "_diffrn_source.source";
    QTest::newRow("second of two aliases") << "_diffrn_radiation_source" << "_diffrn_source.source";
    QTest::newRow("name with a slash") << "_refine_ls_shift/su_max" << "_refine.ls_shift_over_su_max";
    // The category is renamed for .name in a row above, yet .year has no entry: the table holds
    // listed names and does not rewrite whatever has a known prefix.
    QTest::newRow("fits a rule but is not listed") << "_rcsb_nmr_software.year" << "";
}

void ZCifParserServicesTest::builtInTables()
{
    QFETCH(QString, alias);
    QFETCH(QString, preferred);
    const zCifParser parser(20, QString());
    QCOMPARE(parser.aliases.value(alias), preferred);
}

// The alternatives of a wanted name come out in the order they are tried.
void ZCifParserServicesTest::alternativesOrder()
{
    const zCifParser parser(20, QString());
    // Qt's values(key) lists the latest insertion first, so the table has to be filled from the
    // last choice to the first for this order to come out. An entry may carry a text after the
    // name, parted by a space.
    QCOMPARE(parser.alternatives.values("_reflns.observed_criterion"),
             (QStringList{"_reflns.observed_criterion_sigma_f %1\\s(F)",
                          "_reflns.observed_criterion_sigma_i %1\\s(I)"}));
    const QStringList reduction = parser.alternatives.values("_computing.data_reduction");
    QCOMPARE(reduction.size(), 6);
    QCOMPARE(reduction.first(), QStringLiteral("_computing.ndb_data_reduction_ii"));
    QCOMPARE(reduction.last(), QStringLiteral("_computing.pdbx_data_reduction_ds"));
}

void ZCifParserServicesTest::replacementRules()
{
    QTemporaryDir dir;
    // A rule is a name, a pattern and a replacement parted by exactly two tabs. Three of these
    // lines are kept. Dropped are the comment, the blank line, the lines with one or three tabs,
    // the one without a name and the one whose pattern does not compile.
    const QString path = writeFile(dir, "rules.txt",
                                   "# comment\n\n"
                                   "_Test_Flag\t^yes$/i\tYES\n"
                                   "_test_flag\t^(a)(b)$\t\\\\2\\1\n"
                                   "_test_text\tline\tone\\\\ntwo\n"
                                   "_one_tab_only\tx\n"
                                   "_three\ttabs\there\tx\n"
                                   "\t^x$\ty\n"
                                   "_bad_pattern\t(\tx\n");
    zCifParser parser(0, QString());
    const QMultiHash<QString, zCifValueReplacement> table = parser.getReplacements(path);
    QCOMPARE(table.size(), 3);
    // The name is lower-cased on reading, so both spellings share one key. The latest insertion
    // comes first, so last() is the upper line of the file and first() the lower.
    QList<zCifValueReplacement> flag = table.values("_test_flag");
    QCOMPARE(flag.size(), 2);
    // The ending /i is taken off the pattern and turned into the case option.
    QCOMPARE(flag.last().pattern.pattern(), QStringLiteral("^yes$"));
    QCOMPARE(flag.last().pattern.caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(flag.last().replacement, QStringLiteral("YES"));
    QCOMPARE(flag.first().pattern.caseSensitivity(), Qt::CaseSensitive);
    // The file has a doubled backslash before the 2 and a single one before the 1; both end up as
    // a plain group reference.
    QCOMPARE(flag.first().replacement, QStringLiteral("\\2\\1"));
    // A backslash sequence for a line end in the file becomes a real line end in the replacement.
    QCOMPARE(table.value("_test_text").replacement, QStringLiteral("one\ntwo"));
    // A blank path and a missing file both mean no rules, not an error.
    QVERIFY(parser.getReplacements(QStringLiteral("  ")).isEmpty());
    QVERIFY(parser.getReplacements(dir.filePath("missing.txt")).isEmpty());
}

void ZCifParserServicesTest::deletionRules()
{
    QTemporaryDir dir;
    // Blanks around a rule are trimmed; the comment, the empty line and the pattern that does not
    // compile are skipped, which leaves two.
    const QString path = writeFile(dir, "deletions.txt", "# comment\n  ^_journal_  \n\n_secret$\n(\n");
    zCifParser parser(0, path);
    QCOMPARE(parser.deletions.size(), 2);
    QCOMPARE(parser.deletions.first().pattern(), QStringLiteral("^_journal_"));
    QCOMPARE(parser.deletions.first().caseSensitivity(), Qt::CaseInsensitive);
    QVERIFY(zCifParser(0, dir.filePath("missing.txt")).deletions.isEmpty());
    // A request list is read the same way.
    const QList<QRegExp> requests = zCifParser::getRequestList(path);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.last().pattern(), QStringLiteral("_secret$"));
    // The pattern is searched for, not matched from the start: it is found at position 2 of
    // _X_SECRET, and in either case.
    QVERIFY(requests.last().indexIn("_X_SECRET") >= 0);
    QVERIFY(zCifParser::getDeletions(" ").isEmpty());
}

// The rules the preprint batch jobs read drop embedded files and reflection
// lists, and nothing of the summary items beside them.
void ZCifParserServicesTest::shippedDeletionRules()
{
    // The rules are taken from the folder of the test program, so the build has to put
    // py/autodel.txt beside it.
    zCifParser parser(0, QCoreApplication::applicationDirPath() + "/py/autodel.txt");
    // A file that is not found leaves the list empty without a word, so this check separates a
    // missing file from wrong rules.
    QVERIFY(!parser.deletions.isEmpty());
    QList<zCifReport> reports;
    const QString text = readertest::read(&parser,
                                          "data_x\n_shelx_hkl_file\n;\n1 0 0\n;\n_reflns_number_total 12\n"
                                          "loop_ _refln_index_h _refln_index_k 1 0\n_diffrn_reflns_number 40\n",
                                          &reports);
    // Each deleted element leaves an empty line behind. The two kept names contain reflns, close
    // to the deleted _refln_ names, so a pattern made too wide would fail here.
    QCOMPARE(text, QStringLiteral("data_x\n\n_reflns_number_total 12\n\n_diffrn_reflns_number 40\n"));
}

void ZCifParserServicesTest::loopDeletions_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("keptNames");
    QTest::newRow("no name matches") << QStringList{"_a", "_b"} << QStringList{"1", "2"} << "" << ""
                                     << QStringList{"_a", "_b"};
    // When the whole loop goes, the names stay in the list as they were; the report is what tells
    // of the removal.
    QTest::newRow("every name matches") << QStringList{"_x_secret"} << QStringList{"1"} << ""
                                        << "Removed entire loop containing _x_secret" << QStringList{"_x_secret"};
    // The loop keeps the columns no rule matches, the short last row too.
    QTest::newRow("values do not fill the rows")
        << QStringList{"_a", "_x_secret"} << QStringList{"1", "2", "3"} << "loop_\n_a\n 1\n3"
        << "deleted something" << QStringList{"_a"};
    // The rows are (1, 2, x y) and (4, 5, 6). Without the middle column the first row starts with
    // a space, the next does not, and x y gains quotes because of its blank.
    QTest::newRow("one of three columns")
        << QStringList{"_a", "_x_secret", "_c"} << QStringList{"1", "2", "x y", "4", "5", "6"}
        << "loop_\n_a\n_c\n 1 'x y'\n4 6" << "deleted something" << QStringList{"_a", "_c"};
}

void ZCifParserServicesTest::loopDeletions()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    QFETCH(QString, report);
    QFETCH(QStringList, keptNames);
    zCifParser parser(0, QString());
    parser.setDeletions({QRegExp("_secret$")});
    QString found;
    // The call changes the fetched names and values themselves, which is why the names are
    // compared afterwards.
    QCOMPARE(parser.processLoopDeletions(&names, &values, &found), text);
    QCOMPARE(found, report);
    QCOMPARE(names, keptNames);
}

void ZCifParserServicesTest::loopAliases()
{
    zCifParser parser(10, QString());
    QStringList names{"_atom_site_label", "_Atom_Site_Symetry_Multiplicity"};
    QStringList values{"C1", "2", "C2", "4"};
    QString report;
    // The alias is found without regard to case, and the returned text carries the new name.
    QCOMPARE(parser.processLoopAliases(&names, &values, &report),
             QStringLiteral("loop_\n_atom_site_label\n_atom_site_symmetry_multiplicity\nC1 2\nC2 4"));
    // The report quotes the name as it was spelled in the input, not in lower case.
    QCOMPARE(report, QStringLiteral("Changed alias _Atom_Site_Symetry_Multiplicity to "
                                    "_atom_site_symmetry_multiplicity\n"));
    QCOMPARE(names, (QStringList{"_atom_site_label", "_atom_site_symmetry_multiplicity"}));

    QStringList plain{"_a"};
    QStringList plainValues{"1"};
    // The same string is used again, so the earlier message has to go before checking that an
    // unchanged loop reports nothing.
    report.clear();
    QCOMPARE(parser.processLoopAliases(&plain, &plainValues, &report), QString());
    QCOMPARE(report, QString());
}

void ZCifParserServicesTest::aliasesFillNullsWithoutLosingValues()
{
    zCifParser parser(10, QString());
    // The preferred name comes first and its alias second, so both columns claim the same place in
    // the loop.
    const QStringList names{"_atom_site_symmetry_multiplicity", "_atom_site_symetry_multiplicity"};

    // Every value of the alias column found a place: the column goes.
    QStringList allNull = names;
    // The rows are (?, 2) and (., 4): both kinds of null take the value beside them, which leaves
    // 2 and 4 in one column.
    QStringList values{"?", "2", ".", "4"};
    QString report;
    QCOMPARE(parser.processLoopAliases(&allNull, &values, &report),
             QStringLiteral("loop_\n_atom_site_symmetry_multiplicity\n2\n4"));
    QCOMPARE(values, (QStringList{"2", "4"}));
    QCOMPARE(report, QString());

    // A row whose defining column holds a value keeps the alias column.
    QStringList someSet = names;
    // The rows are (?, 2) and (8, 4). The null becomes 2, but the 4 has no free place beside the
    // 8, so dropping the alias column would lose it.
    values = QStringList{"?", "2", "8", "4"};
    parser.processLoopAliases(&someSet, &values, &report);
    QCOMPARE(someSet, names);
    QCOMPARE(values, (QStringList{"2", "2", "8", "4"}));
}

void ZCifParserServicesTest::rebuiltLoopReadsBack()
{
    // Values that would not read back as themselves when written bare are
    // delimited.
    zCifParser parser(0, QString());
    parser.setDeletions({QRegExp("_x$")});
    QStringList names{"_a", "_x"};
    // Values for _a alternate with numbers for _x, the column to be deleted. Written bare, the
    // kept ones would be lost or read as something else: # starts a comment, ; at a line start
    // opens a text field, data_ opens a block, and blanks or line ends split a value.
    const QStringList original{"", "1", "#not a comment", "2", ";x", "3", "data_y", "4", "it's \"q\" here", "5",
                               "two\nlines", "6", "'q'", "7"};
    // Works on a copy, because the call takes the deleted column out of the list.
    QStringList values = original;
    QString report;
    const QString text = parser.processLoopDeletions(&names, &values, &report);
    QList<zCifReport> reports;
    // A loop can only be stored within a block, so a block header is put in front. The stream
    // reads from this string, which has to live until the read is done.
    QString source = "data_t\n" + text + "\n";
    QTextStream stream(&source, QIODevice::ReadOnly);
    // A fresh parser without deletions, so what comes back depends on the written text alone.
    zCifParser reader(0, QString());
    reader.cifStreamToString(&stream, &reports, 1);
    // Compares the flat list: the count 1, the name, then the seven values. A value split in two
    // or swallowed would shift or shorten it.
    QCOMPARE(reader.blocks.first().loops.first().listForm,
             (QStringList{"1", "_a", "", "#not a comment", ";x", "data_y", "it's \"q\" here", "two\nlines", "'q'"}));
}

void ZCifParserServicesTest::taggedRebuild()
{
    using namespace ZCIF;
    zCifParser parser(0, QString());
    // Has to be set before the rebuild, which puts its tags in while it writes the text.
    parser.tagging = true;
    parser.setDeletions({QRegExp("_x$")});
    QStringList names{"_a", "_x"};
    QStringList values{"1", "2"};
    QString report;
    // Apart from the tags, the layout is that of an untagged rebuild, with the space before the
    // first row. A start tag stands before the name, start and end tags enclose the value, and the
    // closing loop tag comes last.
    QCOMPARE(parser.processLoopDeletions(&names, &values, &report),
             tag_loop + "loop_\n" + tag_loop_dn + "_a\n " + tag_loop_dv + "1" + tag_loop_dv_end + tag_loop_end);
}

KESTROW_TEST(ZCifParserServicesTest)
#include "zcifparserservicestest.moc"
