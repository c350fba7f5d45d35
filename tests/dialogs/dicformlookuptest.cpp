/*
 * Checks the path from a data name to a finished definition record, one stage after another. A
 * name is first matched to a block or frame of the dictionary text, then an attribute is located
 * inside it, then its value or loop is read, and getDictionaryData gathers the results into a
 * dicDataItem. Positions returned by one look-up are the starting points of the next. The tests
 * share two forms, one for each dictionary, so a test must leave the loaded text unchanged. Failed
 * look-ups are told by marks such as -1, "NOT FOUND" or "null", and which mark appears depends on
 * the stage.
 */
#include "dialogs/dicform.h"

#include "testrunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// The look-ups of the dictionary text and the definition records built from
// them, on the small DDL1 and DDL2 dictionaries of tests/fixtures/dic/.
class DicFormLookupTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last, so
    // the dictionaries are loaded a single time.
    void initTestCase();
    void cleanupTestCase();
    void tryDatanames_data();
    void tryDatanames();
    void attributeAndValue_data();
    void attributeAndValue();
    void loopTextToList_data();
    void loopTextToList();
    void loopedAttributeRecord();
    void categoryKeysAndNames();
    void extraValuesFileStaysInItsFolder();
    void ddl1Definition_data();
    void ddl1Definition();
    void ddl2Definition_data();
    void ddl2Definition();
    void ddl2Examples();

private:
    // Null until initTestCase has run, so that the deletes in cleanupTestCase do no harm if it did
    // not get that far.
    dicForm *ddl1 = nullptr;
    dicForm *ddl2 = nullptr;
};

void DicFormLookupTest::initTestCase()
{
    ddl1 = new dicForm(nullptr, testrunner::ownFixture(QStringLiteral("dic/cif_tst.dic")));
    ddl2 = new dicForm(nullptr, testrunner::ownFixture(QStringLiteral("dic/cif_tst2.dic")));
}

void DicFormLookupTest::cleanupTestCase()
{
    delete ddl1;
    delete ddl2;
}

void DicFormLookupTest::tryDatanames_data()
{
    QTest::addColumn<int>("ddl");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("token");
    QTest::newRow("own block") << 1 << "_cell_length_a" << "data_cell_length_a";
    // The token is made from the name as asked, so its capitals stay.
    QTest::newRow("own block, capitals asked") << 1 << "_CELL_LENGTH_A" << "data_CELL_LENGTH_A";
    // A block name ending in an underscore covers a group of names: with no block of its own, U_11
    // is looked up under U_.
    QTest::newRow("group block") << 1 << "_atom_site_aniso_U_11" << "data_atom_site_aniso_U_";
    QTest::newRow("category with empty brackets") << 1 << "_cell" << "data_cell_[]";
    QTest::newRow("category with the short name") << 1 << "_atom_site" << "data_atom_site_[tst]";
    // No block covers _cell_angle, so the search falls back to the category that its beginning
    // names.
    QTest::newRow("nearest category") << 1 << "_cell_angle" << "data_cell_[]";
    QTest::newRow("item whose name begins another item's") << 1 << "_cell_volume" << "data_cell_volume";
    // For _cell_volume_gt the group block with the trailing underscore wins over data_cell_volume,
    // while the row above must stop at the item's own block.
    QTest::newRow("group block before the shorter item") << 1 << "_cell_volume_gt" << "data_cell_volume_";
    QTest::newRow("nothing") << 1 << "_nothing" << "";
    // A DDL2 item keeps its underscore in the frame name, giving two in a row; a category frame
    // has one. That difference tells item and category apart in the rows below.
    QTest::newRow("item frame") << 2 << "_atom_site.label" << "save__atom_site.label";
    QTest::newRow("category frame for an unknown item") << 2 << "_atom_site.no_such_item" << "save_atom_site";
    QTest::newRow("category without its underscore") << 2 << "atom_site" << "save_atom_site";
    QTest::newRow("nothing in DDL2") << 2 << "_xyz.abc" << "";
}

void DicFormLookupTest::tryDatanames()
{
    QFETCH(int, ddl);
    QFETCH(QString, name);
    QFETCH(QString, token);
    dicForm *form = ddl == 1 ? ddl1 : ddl2;
    // Filled beforehand, so that a failed look-up has to empty the string and not just leave it
    // alone.
    QString found = QStringLiteral("junk");
    const int position = form->tryDatanames(name, &found);
    QCOMPARE(found, token);
    // The position must be the one that a direct search for the returned token gives, so callers
    // can use either.
    QCOMPARE(position, token.isEmpty() ? -1 : form->findDatablockDic(token));
}

void DicFormLookupTest::attributeAndValue_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::newRow("bare value") << "data_cell_length_a" << "_type" << "numb";
    QTest::newRow("_type does not find _type_conditions") << "data_cell_length_a" << "_type_conditions" << "esd";
    // In CIF a quote closes a value only when white space follows it, so the apostrophe in "it's"
    // is part of the text.
    QTest::newRow("quote inside a quoted value") << "data_cell_length_a" << "_units_detail"
                                                 << "angstroms, it's said";
    QTest::newRow("text field on the next line") << "data_cell_length_a" << "_definition"
                                                 << "The edge a of the cell.";
    QTest::newRow("range with its colon") << "data_cell_length_a" << "_enumeration_range" << "0.0:";
    // The attribute is compared with its case, so one written in capitals in the dictionary counts
    // as missing when asked in lower case.
    QTest::newRow("attribute in capitals is not found") << "data_cell_setting" << "_type" << "NOT FOUND";
    QTest::newRow("missing attribute") << "data_cell_length_a" << "_list" << "NOT FOUND";
    // The search has to stop at the end of its block; reading on would return the value of some
    // later definition.
    QTest::newRow("next block is not read") << "data_cell_setting" << "_units" << "NOT FOUND";
    QTest::newRow("DDL2 text field on the attribute line") << "save__atom_site.label"
                                                           << "_item_description.description"
                                                           << "A label of the site.";
}

void DicFormLookupTest::attributeAndValue()
{
    QFETCH(QString, block);
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    dicForm *form = block.startsWith(QLatin1String("save")) ? ddl2 : ddl1;
    // The position is passed on without a check, so for a missing attribute findDatavalueDic has
    // to turn whatever it gets into "NOT FOUND".
    const int at = form->findDatanameDic(form->findDatablockDic(block), QString(), attribute);
    QCOMPARE(form->findDatavalueDic(QString(), attribute, at), value);
}

void DicFormLookupTest::loopTextToList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    // The result is a flat list: the number of names, the names, then the values row by row. With
    // two names, entries 3 and 4 are therefore the first row. A loop with values but no names
    // gives the single entry SYNTAX ERROR.
    QTest::newRow("values on the loop_ line, no name") << "loop_ 1 2\n" << QStringList{"SYNTAX ERROR"};
    QTest::newRow("names on their own lines")
        << "loop_\n_enumeration\n_enumeration_detail\na 'first value'\nb second\n"
        << QStringList{"2", "_enumeration", "_enumeration_detail", "a", "first value", "b", "second"};
    // The value of a text field keeps the line break after its opening semicolon and loses the one
    // before the closing semicolon.
    QTest::newRow("text field in a loop")
        << "loop_\n_enumeration\n_enumeration_detail\n;\nsome text\n;\nx\n"
        << QStringList{"2", "_enumeration", "_enumeration_detail", "\nsome text", "x"};
    QTest::newRow("too short to be a name") << "loop_\n_a\n1\n" << QStringList{"0"};
    QTest::newRow("values without a name after a comment") << "loop_\n# note\n1 2\n" << QStringList{"SYNTAX ERROR"};
    // The underscore marks a new name, so reading stops at _c and the d behind it is dropped as
    // well.
    QTest::newRow("a value beginning with _ ends the loop")
        << "loop_ _enumeration\na b _c d\n" << QStringList{"1", "_enumeration", "a", "b"};
    // The lone quote gives an empty value, and the words behind it are then read as separate
    // values.
    QTest::newRow("unclosed quote gives an empty value")
        << "loop_ _enumeration\n'a b\n" << QStringList{"1", "_enumeration", "", "a", "b"};
    QTest::newRow("unclosed text field is dropped")
        << "loop_ _enumeration\na\n;\nrest\n" << QStringList{"1", "_enumeration", "a"};
}

void DicFormLookupTest::loopTextToList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QCOMPARE(ddl1->findDatavalueLoopFromStringDic(text), list);
}

void DicFormLookupTest::loopedAttributeRecord()
{
    const int block = ddl1->findDatablockDic(QStringLiteral("data_cell_setting"));
    const int loop = ddl1->findDatanameDic(block, QString(), QStringLiteral("_enumeration"));
    // The position found for a looped attribute is that of the loop_ line, not of the name, which
    // is where findPureLoopTextDic has to start.
    QVERIFY(ddl1->document()->findBlock(loop).text().trimmed().startsWith(QLatin1String("loop_")));
    QCOMPARE(ddl1->findPureLoopTextDic(loop).count(QLatin1Char('\n')), 5); // stops before _enumeration_default

    // The last argument picks the form of a looped value: 1 joins the first column with a comma
    // and a tab, 0 builds an HTML table.
    const CifDataItem joined = ddl1->getDatavalueDic(block, QStringLiteral("_cell_setting"),
                                                     QStringLiteral("_enumeration"), 1);
    QCOMPARE(joined.value, QStringLiteral("a,\tb,\tc"));
    QVERIFY(joined.looped);
    const CifDataItem table = ddl1->getDatavalueDic(block, QStringLiteral("_cell_setting"),
                                                    QStringLiteral("_ENUMERATION"), 0);
    QVERIFY(table.value.startsWith(QLatin1String("<table>")));
    // The record returns the attribute as asked, in capitals, while loopList holds the spelling
    // found in the dictionary.
    QCOMPARE(table.dataname, QStringLiteral("_ENUMERATION"));
    QCOMPARE(table.blockName, QStringLiteral("_cell_setting"));
    QCOMPARE(table.loopList.mid(0, 4), (QStringList{"2", "_enumeration", "_enumeration_detail", "a"}));
    // Position 0 is not the start of a loop; the text look-up answers with the mark itself, the
    // list look-up with a list holding just the mark.
    QCOMPARE(ddl1->findPureLoopTextDic(0), QStringLiteral("NOT FOUND"));
    QCOMPARE(ddl1->findDatavalueLoopDic(QString(), 0), QStringList{"NOT FOUND"});
}

void DicFormLookupTest::categoryKeysAndNames()
{
    // An item name leads to the keys of its category, and a category name can be given directly.
    // DDL1 yields an empty list.
    QCOMPARE(ddl2->getCatKeys(QStringLiteral("_atom_site.label")), QStringList{"_atom_site.id"});
    QCOMPARE(ddl2->getCatKeys(QStringLiteral("_refine_b_iso")),
             (QStringList{"_refine_b_iso.class", "_refine_b_iso.pdbx_refine_id"}));
    QCOMPARE(ddl1->getCatKeys(QStringLiteral("_cell_length_a")), QStringList());
    // Capitals in the request do not matter. The result is not the key list: it has the value item
    // and lacks pdbx_refine_id.
    QCOMPARE(ddl2->getDatanamesInCategory(QStringLiteral("_REFINE_B_ISO.")),
             (QStringList{"_refine_b_iso.class", "_refine_b_iso.value"}));
    QCOMPARE(ddl1->getDatanamesInCategory(QStringLiteral("_cell_")), QStringList());
}

void DicFormLookupTest::extraValuesFileStaysInItsFolder()
{
    QTemporaryDir dir;
    // The file name is appended directly to the folder, so the folder must end with a slash.
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = dicForm::extraValuesPath(folder, QStringLiteral("_Refine_LS_shift/su_max"));
    // The name is put in lower case and its slash is written as %2F; left as it is, the slash
    // would point into a subfolder.
    QCOMPARE(path, folder + QStringLiteral("_refine_ls_shift%2Fsu_max.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0.001\n\n0.002\n");
    file.close();
    // An empty line in the middle stays as an empty value, but the line break at the end adds
    // none.
    QCOMPARE(ddl1->getDicExtraData(folder, QStringLiteral("_refine_ls_shift/su_max")),
             (QStringList{"0.001", "", "0.002"}));
    QCOMPARE(ddl1->getDicExtraData(folder, QStringLiteral("_no_file")), QStringList());

    // A definition takes the extra values only when it permits any value.
    QFile setting(dicForm::extraValuesPath(folder, QStringLiteral("_cell_setting")));
    QVERIFY(setting.open(QIODevice::WriteOnly));
    setting.write("z\n");
    setting.close();
    QFile length(dicForm::extraValuesPath(folder, QStringLiteral("_cell_length_a")));
    QVERIFY(length.open(QIODevice::WriteOnly));
    length.write("5.0\n");
    length.close();
    // _cell_setting has a fixed list of values, so its file is ignored; _cell_length_a has none
    // and takes 5.0. With an empty folder name no extra values are read.
    QCOMPARE(ddl1->getDictionaryData(QStringLiteral("_cell_setting"), folder).extraValues, QStringList());
    QCOMPARE(ddl1->getDictionaryData(QStringLiteral("_cell_length_a"), folder).extraValues, QStringList{"5.0"});
    QCOMPARE(ddl1->getDictionaryData(QStringLiteral("_cell_length_a"), QString()).extraValues, QStringList());
}

void DicFormLookupTest::ddl1Definition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("foundName");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("range");
    // Blanks around the name are dropped before the search. The range is kept as written, and its
    // colon leaves the upper end open here.
    QTest::newRow("own block") << " _cell_length_a " << "_cell_length_a" << "numb" << "esd" << false << "null"
                               << "null" << "0.0:";
    QTest::newRow("listed in a group block") << "_atom_site_aniso_U_22" << "_atom_site_aniso_U_22" << "numb"
                                             << "null" << false << "null" << "null" << ":10";
    // The definition of the group block is used even when the name is not in its list, but
    // foundName is then the group name and not the asked one.
    QTest::newRow("not listed in the group block") << "_atom_site_aniso_U_33" << "_atom_site_aniso_U_" << "numb"
                                                   << "null" << false << "null" << "null" << ":10";
    // A missing attribute reads "null", yet without a type the conditions stay empty. U_22 above
    // has a type without conditions and gets "null" for them.
    QTest::newRow("no _type, looped enumeration, Yes list")
        << "_cell_setting" << "_cell_setting" << "null" << "" << true << "a,\tb,\tc" << "a" << "null";
    // With no definition the fields are empty, not "null"; that separates an unknown name from a
    // known one that lacks an attribute.
    QTest::newRow("not found") << "_nothing" << "NOT FOUND" << "" << "" << false << "" << "" << "";
}

void DicFormLookupTest::ddl1Definition()
{
    QFETCH(QString, name);
    QFETCH(QString, foundName);
    QFETCH(QString, type);
    QFETCH(QString, conditions);
    QFETCH(bool, isList);
    QFETCH(QString, enumeration);
    QFETCH(QString, fallback);
    QFETCH(QString, range);
    const dicDataItem record = ddl1->getDictionaryData(name, QString());
    // dataName holds the trimmed request even when nothing was found, so the record still tells
    // what was asked.
    QCOMPARE(record.dataName, name.trimmed());
    QCOMPARE(record.foundName, foundName);
    QCOMPARE(record.type, type);
    QCOMPARE(record.typeConditions, conditions);
    QCOMPARE(record.isList, isList);
    QCOMPARE(record.enumeration, enumeration);
    QCOMPARE(record.enumerationDefault, fallback);
    QCOMPARE(record.enumerationRange, range);
    QVERIFY(record.examples.isEmpty());
    QVERIFY(!record.mandatory);
}

void DicFormLookupTest::ddl2Definition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("foundName");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("mandatory");
    QTest::newRow("item frame") << "_atom_site.label" << "_atom_site.label" << "code" << "null"
                                << QStringList{"_atom_site.id"} << true;
    // DDL2 conditions are written into the type, as in "float (esd)", and typeConditions itself
    // stays "null".
    QTest::newRow("type with conditions, enumeration") << "_atom_site.fract_x" << "_atom_site.fract_x"
                                                       << "float (esd)" << "0.0,\t0.5"
                                                       << QStringList{"_atom_site.id"} << false;
    // The unknown item takes its record from the category frame: no type or enumeration, but the
    // category keys are still filled in.
    QTest::newRow("category frame for an unknown item") << "_atom_site.no_such_item" << "_atom_site" << "null"
                                                        << "null" << QStringList{"_atom_site.id"} << false;
    QTest::newRow("category frame with two keys") << "_refine_b_iso" << "_refine_b_iso" << "null" << "null"
                                                  << QStringList{"_refine_b_iso.class", "_refine_b_iso.pdbx_refine_id"}
                                                  << true;
}

void DicFormLookupTest::ddl2Definition()
{
    QFETCH(QString, name);
    QFETCH(QString, foundName);
    QFETCH(QString, type);
    QFETCH(QString, enumeration);
    QFETCH(QStringList, keys);
    QFETCH(bool, mandatory);
    const dicDataItem record = ddl2->getDictionaryData(name, QString());
    QCOMPARE(record.foundName, foundName);
    QCOMPARE(record.type, type);
    QCOMPARE(record.typeConditions, QStringLiteral("null"));
    QCOMPARE(record.enumeration, enumeration);
    QCOMPARE(record.enumerationDefault, QStringLiteral("null"));
    QCOMPARE(record.enumerationRange, QStringLiteral("null"));
    QCOMPARE(record.categoryKeys, keys);
    QCOMPARE(record.mandatory, mandatory);
    QVERIFY(!record.isList);
}

void DicFormLookupTest::ddl2Examples()
{
    // An item shows its example under a plain heading; the category below has a bold one and
    // follows each case with its detail.
    QCOMPARE(ddl2->getDictionaryData(QStringLiteral("_atom_site.label"), QString()).examples,
             QStringLiteral("<p>Example:</p><pre><tt>C1</tt></pre>"));
    const dicDataItem category = ddl2->getDictionaryData(QStringLiteral("_atom_site"), QString());
    // A case without a detail still gets a second block, with "." in it, so cases and details stay
    // in pairs.
    QCOMPARE(category.examples, QStringLiteral("<p><b>Example:</b></p><pre><tt>first case</tt></pre>"
                                               "<pre><tt>its detail</tt></pre><pre><tt>second case</tt></pre>"
                                               "<pre><tt>.</tt></pre>"));
    QVERIFY(category.definition.contains(QLatin1String("The atom sites")));
}

KESTROW_TEST(DicFormLookupTest)
#include "dicformlookuptest.moc"
