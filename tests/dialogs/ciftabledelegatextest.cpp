/*
 * Checks cifTableDelegateX without a table or a real dictionary: small definitions and three
 * symmetry operations are built by hand and given to its constructor. Most tests are table-driven,
 * with a _data slot adding rows of input and expected output and the slot of the same name running
 * once for each row. The checker answers in two ways at once, with a returned text that is either
 * the accepted value or HTML messages, and with a bool set through a pointer; the tests compare
 * both.
 */
#include "dialogs/ciftabledelegatex.h"

#include "common/cifloop.h"
#include "testrunner.h"

#include <QTest>

// Lets a dicDataItem be stored in a test data column and fetched again. It has to stand at global
// scope, before the first addColumn that uses the type.
Q_DECLARE_METATYPE(dicDataItem)

// The table checker: editor kinds, the check of one value against its
// definition, the category-key check of a loop and site-symmetry codes.
class CifTableDelegateXTest : public QObject
{
    Q_OBJECT

private slots:
    void editorType_data();
    void editorType();
    void checkInput_data();
    void checkInput();
    void siteSymmetryCodeHandsBackTheOperator();
    void checkLoop_data();
    void checkLoop();
    void transformSymmetryCode_data();
    void transformSymmetryCode();
};

namespace
{

// The word "null", not an empty string, marks a definition without an enumeration or range, so the
// defaults describe plain optional text.
dicDataItem definition(const QString &name, const QString &type = "char", const QString &enumeration = "null",
                       const QString &range = "null", bool mandatory = false)
{
    dicDataItem item;
    item.dataName = name;
    item.type = type;
    item.enumeration = enumeration;
    item.enumerationRange = range;
    item.mandatory = mandatory;
    return item;
}

// Operations as the geometry layer reads them: the identity 1, a 2-fold
// screw axis 2 and an operation 3 with an integer translation.
QList<SymmetryCode> operations()
{
    // Only the terms are derived from the text; rotations and translations are passed in and must
    // match it by hand, one entry for each axis.
    const auto operation = [](const QString &id, const QString &text, const QStringList &rotations,
                              const QStringList &translations) {
        SymmetryCode code;
        code.id = id;
        code.operation = text;
        code.terms = text.split(QLatin1Char(','));
        code.rotations = rotations;
        code.translations = translations;
        return code;
    };
    // An axis without translation has an empty string. Operation 3 keeps the leading plus of "+x",
    // which the converted operator must lose.
    return {operation("1", "x,y,z", {"x", "y", "z"}, {"", "", ""}),
            operation("2", "-x+1/2,y,-z+1/2", {"-x", "y", "-z"}, {"+1/2", "", "+1/2"}),
            operation("3", "+x+1,y,z", {"+x", "y", "z"}, {"+1", "", ""})};
}

} // namespace

// A name in another case finds its definition; a definition without values
// lets a later one of the same name decide; no definitions at all give -1.
void CifTableDelegateXTest::editorType_data()
{
    QTest::addColumn<QList<dicDataItem>>("definitions");
    QTest::addColumn<QString>("name");
    // The kind is 1 when there are values to choose from, 0 when there are none and -1 when the
    // checker has no definitions.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("values");
    dicDataItem suggested = definition("_x_colour");
    suggested.extraValues = QStringList{"red", "blue"};
    // The enumeration is split at the comma and tab, and a dot for "no value" is added after its
    // entries.
    QTest::newRow("enumeration, name in capitals")
        << QList<dicDataItem>{definition("_x_flag", "char", "yes,\tno")} << "_X_FLAG" << 1
        << QStringList{"yes", "no", "."};
    QTest::newRow("one-value enumeration offers only the dot")
        << QList<dicDataItem>{definition("_x_flag", "char", "yes")} << "_x_flag" << 1 << QStringList{"."};
    // Suggested values are offered as they stand, without the added dot.
    QTest::newRow("suggested values of a later definition")
        << QList<dicDataItem>{definition("_x_colour"), suggested} << "_x_colour" << 1 << QStringList{"red", "blue"};
    QTest::newRow("no values") << QList<dicDataItem>{definition("_x_colour")} << "_x_colour" << 0 << QStringList();
    QTest::newRow("name without definition") << QList<dicDataItem>{definition("_x_colour")} << "_y" << 0
                                             << QStringList();
    QTest::newRow("no definitions at all") << QList<dicDataItem>() << "_x_colour" << -1 << QStringList();
}

void CifTableDelegateXTest::editorType()
{
    QFETCH(QList<dicDataItem>, definitions);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QStringList, values);
    cifTableDelegateX checker(nullptr, definitions, nullptr);
    // The list starts with an entry that no row expects, so the checker must replace its contents,
    // even where it offers nothing.
    QStringList offered{"stale"};
    QCOMPARE(checker.getEditorType(name, &offered), kind);
    QCOMPARE(offered, values);
    // The one row with two definitions also shows that the name list keeps repeated names.
    if (definitions.size() == 2)
        QCOMPARE(checker.getDatanameList(), QStringList({"_x_colour", "_x_colour"}));
}

void CifTableDelegateXTest::checkInput_data()
{
    QTest::addColumn<dicDataItem>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    const dicDataItem number = definition("_x_number", "numb");
    // A range is written minimum:maximum, and an empty side sets no limit.
    const dicDataItem positive = definition("_x_positive", "numb", "null", "0.0:");
    const dicDataItem atMost12 = definition("_x_small", "numb", "null", ":12.0");
    const dicDataItem mandatoryNumber = definition("_x_needed", "numb", "null", "null", true);
    const dicDataItem mandatoryText = definition("_x_named", "char", "null", "null", true);

    // With a value that passes, the returned text is what the caller should keep: here the number
    // without its outer blanks.
    QTest::newRow("blanks around a number go") << positive << "  1.234(5) " << true << "1.234(5)";
    QTest::newRow("s.u. before the exponent") << number << "1.2(3)E4" << false
                                              << "<p>The s.u. should follow exponent?</p> ";
    // Messages add up: the misplaced s.u. is reported first and the second s.u. after it.
    QTest::newRow("two s.u.'s") << number << "1.2(3)E4(5)" << false
                                << "<p>The s.u. should follow exponent?</p> <p>Two s.u.'s in 1.2(3)E4(5)?</p>";
    // The exponent scales the s.u. too. The 3 belongs to the last digit of 1.2, so it is worth
    // 0.3E4 = 3000; three of them lift the maximum from 11000 to 20000, and 12000 passes.
    QTest::newRow("s.u. after the exponent widens the range")
        << definition("_x_big", "numb", "null", ":11000") << "1.2E4(3)" << true << "1.2E4(3)";
    // The s.u. is 0.3, so the maximum of 12.0 grows by 3 x 0.3 to 12.9. The value 12.5 is within
    // it and the 13.0 of the next row is not; its message names the widened limit.
    QTest::newRow("three s.u. above the maximum pass") << atMost12 << "12.5(3)" << true << "12.5(3)";
    QTest::newRow("above the widened maximum") << atMost12 << "13.0(3)" << false << "<p>Value above maximum (12.9)</p>";
    // Without an s.u. the limit is not widened.
    QTest::newRow("below the minimum") << positive << "-0.5" << false << "<p>Value below minimum (0)</p>";
    QTest::newRow("s.u. with a point") << number << "1.5(0.2)" << false
                                       << "<p>The s.u. should not contain a decimal point</p>";
    QTest::newRow("two points make no number") << number << "1.2.3" << false << "<p>_x_number should be a number</p>";
    // A blank inside the number adds a hint to the usual message.
    QTest::newRow("blanks inside a number")
        << number << "1 2" << false << "<p>_x_number should be a number</p><p>(There should not be any spaces)</p>";
    // The check looks through quotes but never changes the value it passes.
    QTest::newRow("quoted number stays quoted") << number << "'12'" << true << "'12'";
    QTest::newRow("quoted number with a blank is no number")
        << number << "'1 2'" << false << "<p>_x_number should be a number</p><p>(There should not be any spaces)</p>";
    // An empty optional value is not an error but turns into a dot, the CIF sign for a value that
    // does not apply.
    QTest::newRow("empty number") << number << "" << true << ".";
    QTest::newRow("lone apostrophe is empty") << definition("_x_text") << "'" << true << ".";
    QTest::newRow("empty mandatory number") << mandatoryNumber << " " << false
                                            << "<p>Mandatory item (_x_needed) with no value?</p>";
    // A pair of quotes with nothing between them counts as empty.
    QTest::newRow("empty mandatory text") << mandatoryText << "''" << false
                                          << "<p>Mandatory item (_x_named) with no value?</p>";
    // A question mark is a value for an optional item, as the next row shows, but not for a
    // mandatory one.
    QTest::newRow("unknown for a mandatory item") << mandatoryText << "?" << false
                                                  << "<p>Mandatory item (_x_named) with no value?</p>";
    QTest::newRow("unknown for an optional number") << number << "?" << true << "?";
    // Case is ignored in the comparison only; the value comes back as it was typed.
    QTest::newRow("one-value enumeration in any case")
        << definition("_x_flag", "char", "Yes") << "yES" << true << "yES";
    QTest::newRow("not among the permitted values")
        << definition("_x_flag", "char", "yes,\tno") << "maybe" << false
        << "<p>maybe not a permitted value (yes,\tno)</p>";
    // "RD" is not in the list as a whole; it passes because R and D are both in it. In the next
    // row the X fails, and the message names the complete value.
    QTest::newRow("refinement flags letter by letter")
        << definition("_atom_site_refinement_flags", "char", "R,\tD,\tP") << "RD" << true << "RD";
    QTest::newRow("refinement flag not permitted")
        << definition("_atom_site_refinement_flags", "char", "R,\tD") << "RX" << false
        << "<p>RX not a permitted value (R,\tD)</p>";
    // The messages are HTML, so an unescaped "<b>" from the CIF would be taken as a tag and vanish
    // from the text.
    QTest::newRow("CIF text in a message is escaped")
        << definition("_x_flag", "char", "a,\tb") << "<b>" << false << "<p>&lt;b&gt; not a permitted value (a,\tb)</p>";
    QTest::newRow("site symmetry code without operations")
        << definition("_geom_bond_site_symmetry_2") << "3_565" << false
        << "<p>Unable to interpret site symmetry code 3_565</p>";
}

void CifTableDelegateXTest::checkInput()
{
    QFETCH(dicDataItem, item);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    // An unrelated definition comes first, so the checker has to find the right one by name.
    QList<dicDataItem> definitions{definition("_other"), item};
    cifTableDelegateX checker(nullptr, definitions, nullptr);
    // The flag starts at the opposite of the expected result, so a check that forgets to set it
    // fails.
    bool passed = !ok;
    // The name goes in as capitals, yet the messages show the spelling of the definition.
    QCOMPARE(checker.checkInput(item.dataName.toUpper(), value, &passed), result);
    QCOMPARE(passed, ok);
}

// A geometry loop's symmetry code passes when an operation gives it an
// operator, which the caller may take; without definitions, or without the
// name's definition, every value fails.
void CifTableDelegateXTest::siteSymmetryCodeHandsBackTheOperator()
{
    QList<dicDataItem> definitions{definition("_geom_bond_site_symmetry_2")};
    QList<SymmetryCode> symmetry = operations();
    cifTableDelegateX checker(nullptr, definitions, &symmetry);
    bool ok = false;
    QString converted;
    // The returned text is the code itself, and the operator comes through the last argument. The
    // digits 565 move y by one cell, and the +1 in x comes from operation 3.
    QCOMPARE(checker.checkInput("_geom_bond_site_symmetry_2", "3_565", &ok, &converted), QStringLiteral("3_565"));
    QVERIFY(ok);
    QCOMPARE(converted, QStringLiteral("x+1, y+1, z"));
    QCOMPARE(checker.checkInput("_geom_bond_site_symmetry_2", "4_555", &ok, &converted),
             QStringLiteral("<p>Unable to interpret site symmetry code 4_555</p>"));
    QVERIFY(!ok);

    // A name without a definition and a checker without any definitions give different messages:
    // "item" here, "items" below.
    QCOMPARE(checker.checkInput("_geom_bond_distance", "1.5", &ok),
             QStringLiteral("Unable to check data (missing dictionary item)"));
    QVERIFY(!ok);
    QList<dicDataItem> none;
    cifTableDelegateX empty(nullptr, none, nullptr);
    QCOMPARE(empty.checkInput("_geom_bond_distance", "", &ok),
             QStringLiteral("Unable to check data (missing dictionary items)"));
    QVERIFY(!ok);
}

void CifTableDelegateXTest::checkLoop_data()
{
    QTest::addColumn<QStringList>("listForm");
    QTest::addColumn<QString>("messages");
    // The list form starts with the number of columns, followed by the column names and then the
    // values row by row. Both rows here have id 1, but the sub keys a and b keep them apart.
    QTest::newRow("keys present and unique") << QStringList{"3", "_c.id", "_c.sub", "_c.v", "1", "a", "x", "1", "b", "y"}
                                             << QString();
    // Both columns ask for the same two keys, yet each missing key is named once and not once per
    // column.
    QTest::newRow("one warning for a missing key, naming the first defined column")
        << QStringList{"2", "_c.v", "_c.w", "1", "2"}
        << "<p>Warning: category key '_c.id' not in loop with '_c.v'</p><p>Warning: category key '_c.sub' not in loop "
           "with '_c.v'</p>";
    // All three rows have the same key when case is ignored. The message quotes the second row,
    // where the first repeat turns up, and the third adds nothing.
    QTest::newRow("duplicates differing in case, reported once")
        << QStringList{"3", "_C.ID", "_c.sub", "_c.v", "1", "a", "x", "1", "A", "y", "1", "a", "z"}
        << "<p>Duplicate keys: _c.id, _c.sub (1,A)</p>";
    QTest::newRow("no definitions for the names") << QStringList{"1", "_d.v", "1", "1"} << QString();
}

void CifTableDelegateXTest::checkLoop()
{
    QFETCH(QStringList, listForm);
    QFETCH(QString, messages);
    QList<dicDataItem> definitions;
    // Each definition lists both keys, the key columns included, so the checker can learn the
    // category keys from whichever column it meets.
    for (const char *name : {"_c.id", "_c.sub", "_c.v", "_c.w"}) {
        dicDataItem item = definition(QLatin1String(name));
        item.categoryKeys = QStringList{"_c.id", "_c.sub"};
        definitions << item;
    }
    cifTableDelegateX checker(nullptr, definitions, nullptr);
    bool ok = false;
    QCOMPARE(checker.checkLoop(CifLoop(listForm, QString()), &ok), messages);
    // A warning about a missing key clears the flag just as a duplicate does; only a loop without
    // messages passes.
    QCOMPARE(ok, messages.isEmpty());
}

void CifTableDelegateXTest::transformSymmetryCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // Each digit after the underscore is a cell shift along x, y and z, counted from 5. In 565
    // only y differs, and 6 - 5 gives y+1.
    QTest::newRow("one cell on along y") << "2_565" << "-x+1/2, y+1, -z+1/2";
    // The shift is added to the fraction: 1/2 - 1 gives -1/2.
    QTest::newRow("one cell back along x") << "2_455" << "-x-1/2, y, -z+1/2";
    QTest::newRow("identity") << "1_555" << "x, y, z";
    QTest::newRow("identity moved") << "1_654" << "x+1, y, z-1";
    // Without digits the operation's own text comes back, with no blanks after the commas; a
    // shifted operator is built anew with them.
    QTest::newRow("no digits: the operation as given") << "2" << "-x+1/2,y,-z+1/2";
    // The translation +1 and the shift 4 - 5 cancel, so neither a "+0" nor the leading plus may
    // remain.
    QTest::newRow("integer translation moved back to nothing") << "3_455" << "x, y, z";
    // Here 3 - 5 is -2, and with the +1 of the operation x-1 remains.
    QTest::newRow("integer translation moved back twice") << "3_355" << "x-1, y, z";
    // An unknown operation gives an empty string, which checkInput reports as a code it cannot
    // interpret.
    QTest::newRow("unknown operation") << "7_555" << "";
}

void CifTableDelegateXTest::transformSymmetryCode()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    QList<dicDataItem> definitions;
    QList<SymmetryCode> symmetry = operations();
    cifTableDelegateX checker(nullptr, definitions, &symmetry);
    QCOMPARE(checker.transformSymmetryCode(code), result);
    // Without a list of operations no code can be converted, not even the identity, so each row
    // must give an empty string here.
    cifTableDelegateX withoutOperations(nullptr, definitions, nullptr);
    QCOMPARE(withoutOperations.transformSymmetryCode(code), QString());
}

#include "ciftabledelegatextest.moc"

KESTROW_TEST(CifTableDelegateXTest)
