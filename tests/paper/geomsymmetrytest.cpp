/*
 * Checks how symmetry operations are read from CIF loops, split into rotation and translation, and
 * combined with the digits of a site-symmetry code. Two paths are covered. In the first,
 * getSymCodes stores three-term operations in the geometry object and transformSymcode looks codes
 * up there, so the loading call has to come first. In the second, getSymmetryCodes returns a list
 * for operations of any number of terms, and the caller hands that list to transformSymmetryCode.
 * The test for identity operations stands apart and needs no loaded state.
 */
#include "geomfixture.h"

#include <QRegExp>
#include <QTest>

namespace
{

// Gives the operations the identifiers 1, 2, 3 and so on, so a code such as "2_655" in a test
// refers to the second string passed in.
QStringList operationLoop(const QStringList &operations)
{
    QStringList values;
    for (int i = 0; i < operations.size(); ++i)
        values << QString::number(i + 1) << operations.at(i);
    return listForm({"_symmetry_equiv_pos_site_id", "_symmetry_equiv_pos_as_xyz"}, values);
}

} // namespace

class GeomSymmetryTest : public QObject
{
    Q_OBJECT

private slots:
    void readsOperations();
    void identifiers_data();
    void identifiers();
    void incompleteOperationWarns();
    void malformedLoopIsEmpty_data();
    void malformedLoopIsEmpty();
    void operationsOfAnyDimension();
    void transformSymcode_data();
    void transformSymcode();
    void transformSymmetryCode_data();
    void transformSymmetryCode();
    void identityAsTheExpressionsRead_data();
    void identityAsTheExpressionsRead();
};

void GeomSymmetryTest::readsOperations()
{
    GeomFixture f;
    // Capitals and blanks are put in on purpose: the stored operation is expected in lower case
    // and without blanks.
    f.geom.getSymCodes(operationLoop({"x, y, z", "-X+1/2, Y+1/2, -Z"}));
    QCOMPARE(f.geom.symCodeList.size(), 2);
    const SymCode &second = f.geom.symCodeList.at(1);
    QCOMPARE(second.id, QString("2"));
    QCOMPARE(second.operation, QString("-x+1/2,y+1/2,-z"));
    // A translation that follows the rotation keeps its sign, and a missing one is an empty string
    // rather than "0".
    QCOMPARE(QStringList({second.xRotation, second.xTranslation, second.yRotation, second.yTranslation,
                          second.zRotation, second.zTranslation}),
             QStringList({"-x", "+1/2", "y", "+1/2", "-z", ""}));

    // This second load replaces the first, so index 0 is now the new operation. A translation
    // written first has no sign to keep: "1/2-x" splits into "-x" and "1/2", whereas "x-y+1/3"
    // gives "+1/3".
    f.geom.getSymCodes(operationLoop({"1/2-x,y,z", "x-y+1/3,x,z"}));
    QCOMPARE(f.geom.symCodeList.at(0).xRotation, QString("-x"));
    QCOMPARE(f.geom.symCodeList.at(0).xTranslation, QString("1/2"));
    QCOMPARE(f.geom.symCodeList.at(1).xRotation, QString("x-y"));
    QCOMPARE(f.geom.symCodeList.at(1).xTranslation, QString("+1/3"));
}

void GeomSymmetryTest::identifiers_data()
{
    QTest::addColumn<QStringList>("loop");
    QTest::addColumn<QStringList>("ids");
    const QString id = "_space_group_symop_id";
    const QString op = "_space_group_symop_operation_xyz";
    QTest::newRow("no identifier column") << listForm({op}, {"x,y,z", "-x,-y,-z"}) << QStringList{"1", "2"};
    QTest::newRow("identifiers beginning with a number stay")
        << listForm({id, op}, {"1", "x,y,z", "2", "-x,y,z", "3a", "x,-y,z"}) << QStringList{"1", "2", "3a"};
    // One unusable identifier discards the good ones as well: 7, ?, 9 become 1, 2, 3. Codes are
    // looked up by identifier, so a mixture of given and invented numbers could clash.
    QTest::newRow("a null identifier renumbers all")
        << listForm({id, op}, {"7", "x,y,z", "?", "-x,y,z", "9", "x,-y,z"}) << QStringList{"1", "2", "3"};
    QTest::newRow("a word renumbers all")
        << listForm({id, op}, {"1", "x,y,z", "b", "-x,y,z", "3", "x,-y,z"}) << QStringList{"1", "2", "3"};
    // Three values under two names make one full row and a leftover "2", which must not become an
    // operation without text.
    QTest::newRow("incomplete last row is dropped") << listForm({id, op}, {"1", "x,y,z", "2"}) << QStringList{"1"};
}

void GeomSymmetryTest::identifiers()
{
    QFETCH(QStringList, loop);
    QFETCH(QStringList, ids);
    GeomFixture f;
    f.geom.getSymCodes(loop);
    QStringList read;
    for (const SymCode &code : f.geom.symCodeList)
        read << code.id;
    QCOMPARE(read, ids);
}

// An operation with too few terms is reported but still takes its place in the list, with the
// absent term left empty.
void GeomSymmetryTest::incompleteOperationWarns()
{
    GeomFixture f;
    f.geom.getSymCodes(operationLoop({"x,y"}));
    QCOMPARE(f.geom.symCodeList.size(), 1);
    QVERIFY(f.geom.symCodeList.at(0).zTerm.isEmpty());
    QVERIFY(f.log().contains("Warning: problem parsing symmetry code (incomplete?): x,y"));
}

void GeomSymmetryTest::malformedLoopIsEmpty_data()
{
    QTest::addColumn<QStringList>("loop");
    QTest::newRow("not found") << QStringList{"NOT FOUND"};
    QTest::newRow("count 0 with names and values") << QStringList{"0", "_symmetry_equiv_pos_as_xyz", "x,y,z"};
    QTest::newRow("count not a number") << QStringList{"abc", "_symmetry_equiv_pos_as_xyz", "x,y,z"};
    QTest::newRow("empty list") << QStringList{};
}

// A good loop is loaded first, so an empty list afterwards proves that a failed read clears the
// earlier operations instead of leaving them in force. The bond and hydrogen-bond readers must
// answer the same malformed lists with "EMPTY".
void GeomSymmetryTest::malformedLoopIsEmpty()
{
    QFETCH(QStringList, loop);
    GeomFixture f;
    f.geom.getSymCodes(operationLoop({"x,y,z"}));
    f.geom.getSymCodes(loop);
    QVERIFY(f.geom.symCodeList.isEmpty());
    QCOMPARE(f.geom.getBonds(loop, "sup"), QString("EMPTY"));
    QCOMPARE(f.geom.getHbonds(loop, "b", "sup"), QString("EMPTY"));
}

void GeomSymmetryTest::operationsOfAnyDimension()
{
    GeomFixture f("data_m\nloop_\n_space_group_symop_ssg_id\n_space_group_symop_ssg_operation_algebraic\n"
                  "1 x1,x2,x3,x4\n? -x1+1/2,x2,-x3,x4+1/2\nz x1,-x2,x3,-x4\n"
                  "data_s\n_symmetry_equiv_pos_as_xyz 'x, y, z'\n");
    // Here only the null identifier is replaced, by its position 2, and the word "z" stays. That
    // differs from getSymCodes, where either one renumbers the whole list.
    const QList<SymmetryCode> codes = f.geom.getSymmetryCodes("m", "_space_group_symop_ssg_operation_algebraic");
    QCOMPARE(codes.size(), 3);
    QCOMPARE(QStringList({codes.at(0).id, codes.at(1).id, codes.at(2).id}), QStringList({"1", "2", "z"}));
    QCOMPARE(codes.at(1).terms, QStringList({"-x1+1/2", "x2", "-x3", "x4+1/2"}));
    QCOMPARE(codes.at(1).rotations, QStringList({"-x1", "x2", "-x3", "x4"}));
    QCOMPARE(codes.at(1).translations, QStringList({"+1/2", "", "", "+1/2"}));

    // An item given as a single value outside a loop is read as a list of one operation, numbered
    // 1.
    const QList<SymmetryCode> single = f.geom.getSymmetryCodes("s", "_symmetry_equiv_pos_as_xyz");
    QCOMPARE(single.size(), 1);
    QCOMPARE(single.at(0).id, QString("1"));
    QCOMPARE(single.at(0).operation, QString("x,y,z"));
    // The name must be present in the block asked for. Block m has operations, but under another
    // name, so asking it for this one gives an empty list.
    QVERIFY(f.geom.getSymmetryCodes("s", "_atom_site_label").isEmpty());
    QVERIFY(f.geom.getSymmetryCodes("m", "_symmetry_equiv_pos_as_xyz").isEmpty());
}

// Each of the three digits after the underscore shifts its axis by the digit minus 5, added to the
// translation of the operation. For 2_655 the x term is 1/2 + (6 - 5) = 3/2, and the two fives
// leave y and z as they were. The message column is empty where the log has to stay silent.
void GeomSymmetryTest::transformSymcode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    const QString unknown = "Unrecognized symmetry code (not in listed symmetry operations): ";
    QTest::newRow("1_555") << "1_555"
                           << "x, y, z"
                           << "";
    QTest::newRow("1_655") << "1_655"
                           << "x+1, y, z"
                           << "";
    QTest::newRow("1_456") << "1_456"
                           << "x-1, y, z+1"
                           << "";
    QTest::newRow("2_655") << "2_655"
                           << "-x+3/2, y+1/2, -z+1/2"
                           << "";
    QTest::newRow("2_455") << "2_455"
                           << "-x-1/2, y+1/2, -z+1/2"
                           << "";
    QTest::newRow("2_955") << "2_955"
                           << "-x+9/2, y+1/2, -z+1/2"
                           << "";
    QTest::newRow("3_565") << "3_565"
                           << "-x, -y+1, -z"
                           << "";
    // The sum may change sign: 1/3 + (4 - 5) = -2/3 on z.
    QTest::newRow("4_654") << "4_654"
                           << "x-y+1, x, z-2/3"
                           << "";
    // The operation is loaded as "1/2-x,y,z", and the result puts the rotation first and gives the
    // translation its sign.
    QTest::newRow("5_555") << "5_555"
                           << "-x+1/2, y, z"
                           << "";
    // A translation that sums to zero is left out: 1 + (4 - 5) = 0 turns "-x+1" into "-x".
    QTest::newRow("6_455") << "6_455"
                           << "-x, -y, -z+1"
                           << "";
    // Without digits the operation is returned unshifted, as if 555 had been written.
    QTest::newRow("bare number") << "2"
                                 << "-x+1/2, y+1/2, -z+1/2"
                                 << "";
    QTest::newRow("characters after the third digit") << "1_5556"
                                                      << "x, y, z"
                                                      << "";
    // Digit 0 is five cells back, as the CIF rule counts from 5.
    QTest::newRow("digit 0 is a shift of -5") << "1_105"
                                              << "x-4, y-5, z"
                                              << "";
    QTest::newRow("digit 0 on every axis") << "1_000"
                                           << "x-5, y-5, z-5"
                                           << "";
    QTest::newRow("digit 0 on a fraction") << "2_055"
                                           << "-x-9/2, y+1/2, -z+1/2"
                                           << "";
    // A translation given as a decimal stays one and is not turned into 1/2. With 7_664 below, 0.5
    // + 1 gives 1.5 and -0.25 - 1 gives -1.25.
    QTest::newRow("decimal translation kept") << "7_555"
                                              << "x+0.5, y, z-0.25"
                                              << "";
    QTest::newRow("decimal translation shifted") << "7_664"
                                                 << "x+1.5, y+1, z-1.25"
                                                 << "";
    // A code of the wrong form gives an empty result without a message, while a well-formed code
    // whose number is not in the list gives an empty result with one.
    QTest::newRow("two digits") << "1_55"
                                << ""
                                << "";
    QTest::newRow("blank before the number") << " 1_555"
                                             << ""
                                             << "";
    QTest::newRow("unknown operation") << "9_555"
                                       << "" << unknown + "9_555";
    // The identifier is compared as text, so "1.0" does not find operation 1.
    QTest::newRow("decimal point in the number") << "1.0_555"
                                                 << "" << unknown + "1.0_555";
    QTest::newRow("question mark") << "?"
                                   << ""
                                   << "";
    QTest::newRow("full stop") << "."
                               << ""
                               << "";
    QTest::newRow("nothing") << ""
                             << ""
                             << "";
}

void GeomSymmetryTest::transformSymcode()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    QFETCH(QString, message);
    GeomFixture f;
    f.geom.getSymCodes(operationLoop(
        {"x,y,z", "-x+1/2,y+1/2,-z+1/2", "-x,-y,-z", "x-y,x,z+1/3", "1/2-x,y,z", "-x+1,-y,-z+1", "x+0.5,y,z-0.25"}));
    // The log is noted after loading, so only what the transformation itself writes is judged.
    const QString before = f.log();
    QCOMPARE(f.geom.transformSymcode(code), result);
    const QString logged = f.log().mid(before.size());
    if (message.isEmpty())
        QVERIFY2(logged.isEmpty(), qPrintable(logged));
    else
        QVERIFY2(logged.contains(message), qPrintable(logged));
}

// Operations here have four terms, and a code needs a digit for each. A term without one is left
// unshifted and logged once, so missingMessages is four less the digits given: 1 for "2_555" and 3
// for "2_5".
void GeomSymmetryTest::transformSymmetryCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("missingMessages");
    QTest::addColumn<bool>("unknown");
    QTest::newRow("1_5555") << "1_5555"
                            << "x1, x2, x3, x4" << 0 << false;
    QTest::newRow("2_6555") << "2_6555"
                            << "-x1+3/2, x2, -x3, x4+1/2" << 0 << false;
    QTest::newRow("fifth digit ignored") << "2_55555"
                                         << "-x1+1/2, x2, -x3, x4+1/2" << 0 << false;
    QTest::newRow("three digits") << "2_555"
                                  << "-x1+1/2, x2, -x3, x4+1/2" << 1 << false;
    QTest::newRow("one digit") << "2_5"
                               << "-x1+1/2, x2, -x3, x4+1/2" << 3 << false;
    QTest::newRow("digit 0") << "1_0555"
                             << "x1-5, x2, x3, x4" << 0 << false;
    // A bare number returns the stored operation as it is, without blanks after the commas, and no
    // digit is reported missing.
    QTest::newRow("bare number") << "2"
                                 << "-x1+1/2,x2,-x3,x4+1/2" << 0 << false;
    // The stored term is "1/2+x4". It is put in the usual order even when its digit is missing,
    // and with the digit 6 in the next row it becomes 1/2 + 1 = 3/2.
    QTest::newRow("translation written first, no digit for it")
        << "3_555"
        << "x1, x2, x3, x4+1/2" << 1 << false;
    QTest::newRow("translation written first, with its digit") << "3_5556"
                                                               << "x1, x2, x3, x4+3/2" << 0 << false;
    QTest::newRow("unknown") << "9_5555"
                             << "" << 0 << true;
}

void GeomSymmetryTest::transformSymmetryCode()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    QFETCH(int, missingMessages);
    QFETCH(bool, unknown);
    GeomFixture f("data_m\nloop_\n_space_group_symop_ssg_id\n_space_group_symop_ssg_operation_algebraic\n"
                  "1 x1,x2,x3,x4\n2 -x1+1/2,x2,-x3,x4+1/2\n3 x1,x2,x3,1/2+x4\n");
    const QList<SymmetryCode> operations = f.geom.getSymmetryCodes("m", "_space_group_symop_ssg_operation_algebraic");
    QCOMPARE(f.geom.transformSymmetryCode(code, operations), result);
    const QString missing =
        "Symmetry transformation code error: " + code + " has missing transformation codes (default value used)";
    QCOMPARE(f.log().count(missing), missingMessages);
    QCOMPARE(f.log().contains("Unrecognized symmetry code (not in listed symmetry operations): " + code), unknown);

    // With no operations to search, the result is empty and nothing is logged, not even for a code
    // that was reported as unknown above.
    const QString before = f.log();
    QCOMPARE(f.geom.transformSymmetryCode(code, {}), QString());
    QCOMPARE(f.log(), before);
}

void GeomSymmetryTest::identityAsTheExpressionsRead_data()
{
    QTest::addColumn<QString>("operation");
    // QRegExp's digit and blank classes follow Unicode, so the expressions accept both of these
    // characters. An implementation that tested only ASCII would give a different answer.
    const QChar arabicOne(0x661);
    const QChar noBreak(0xa0);
    // The strings lie on both sides of the rule, among them blanks before a comma or at either
    // end, a trailing comma, a doubled sign, capitals, and a first number other than 1.
    for (const char *text : {"x,y,z", "x, y, z", "+x,+y,+z", "x,  +y,\t+z", "x,y,z,", "x,y", "x,y,z,x", "y,x,z",
                             " x,y,z", "x,y,z ", "x ,y,z", "x,y,z\n", "++x,y,z", "-x,y,z", "x1,y,z", "X,Y,Z",
                             "x1,x2,x3", "x1, y2, +z3, x4", "+x1,x2,x3", "x1,x2", "x2,x2,x3", "x11,x2,x3",
                             "x1,x2,x3,", "x1,x,x3", "x1,x2,x34", "x1,, x3", "x1,x2, x3 ", "", ",", "x", "1_555"})
        QTest::newRow(text) << QString::fromLatin1(text);
    QTest::newRow("digit of another script") << QString("x1,x") + arabicOne + ",x2";
    QTest::newRow("blank of another kind") << QString("x,") + noBreak + "y,z";
}

// The two forms as expressions, read by QRegExp's own rules for blanks and digits.
void GeomSymmetryTest::identityAsTheExpressionsRead()
{
    QFETCH(QString, operation);
    const QRegExp identity("^[+]?x,\\s*[+]?y,\\s*[+]?z$");
    // The first term must carry the number 1 and at least two more must follow, so "x1,x2" fails
    // while "x1, y2, +z3, x4" passes. Letters and later numbers are not checked against their
    // position.
    const QRegExp superspace("^[+]?[xyz]1,(\\s*[+]?[xyz]\\d+,)+\\s*[+]?[xyz]\\d+$");
    // The expected answer is computed from the expressions, so a new row needs only a string.
    QCOMPARE(cifZunaGeom::identityOperation(operation),
             identity.exactMatch(operation) || superspace.exactMatch(operation));
}

KESTROW_TEST(GeomSymmetryTest)
#include "geomsymmetrytest.moc"
