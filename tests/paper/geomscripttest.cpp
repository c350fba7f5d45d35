#include "geomfixture.h"

#include <QTest>

class GeomScriptTest : public QObject
{
    Q_OBJECT

private slots:
    void regularRecords();
    void modulatedRecords();
    void noGeometry();
};

// Every row with a first label gives a record, whatever its flag; skipped
// rows leave gaps in the row indexes; texts are escaped for the script;
// columns the loop lacks give empty fields. The CIF text stays as it was.
void GeomScriptTest::regularRecords()
{
    const QString cif =
        "data_r\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n2 -x,-y,-z\n"
        "loop_\n_geom_contact_atom_site_label_1\n_geom_contact_atom_site_label_2\n"
        "_geom_contact_site_symmetry_2\n_geom_contact_distance\n_geom_contact_publ_flag\n"
        "N1\" O1 2_655 3.01(2) Yes\n? O2 . 3.1 yes\nC\\1 O3 1_555 A</b No\n"
        "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
        "O1 C7 1.214(2)\n";
    GeomFixture f(cif);
    f.document.setModified(false);
    f.geom.getSymCodes(f.loop("_symmetry_equiv_pos_as_xyz"));
    QCOMPARE(f.geom.getGeomJavascript("r", "2"),
             QString("bonds.push(new cifbond(\"O1\", \"C7\", \"\", \"\", \"\", \"\", \"1.214(2)\", \"\", \"2\", "
                     "\"0\"));\n"
                     "contacts.push(new cifcontact(\"N1\\\"\", \"O1\", \"\", \"\", \"2_655\", \"-x+1, -y, -z\", "
                     "\"3.01(2)\", \"y\", \"2\", \"0\"));\n"
                     "contacts.push(new cifcontact(\"C\\\\1\", \"O3\", \"\", \"\", \"1_555\", \"\", \"A<\\/b\", "
                     "\"no\", \"2\", \"2\"));\n"));
    QCOMPARE(f.document.toPlainText(), cif);
    QVERIFY(!f.document.isModified());
}

// Superspace codes first, the ordinary code where one is missing, three
// more fields; the superspace identity gives an empty operation.
void GeomScriptTest::modulatedRecords()
{
    GeomFixture f(paperFixture("geommodulated.cif"));
    f.geom.symmetryCodeList = f.geom.getSymmetryCodes("mod", "_space_group_symop_ssg_operation_algebraic");
    QCOMPARE(f.geom.getGeomJavascript("mod", "0"),
             QString("bonds.push(new cifbond(\"Mo1\", \"O3\", \"1_5555\", \"\", \".\", \"\", \"\", \"y\", \"0\", "
                     "\"0\", \"1.745(3)\", \"1.702(4)\", \"\"));\n"
                     "bonds.push(new cifbond(\"Mo1\", \"O4\", \"\", \"\", \"2_6555\", \"-x1+1, x2, -x3, x4+1/2\", "
                     "\"\", \"y\", \"0\", \"1\", \"\", \"\", \"\"));\n"
                     "bonds.push(new cifbond(\"Mo1\", \"O5\", \"\", \"\", \"2_655\", \"-x1+1, x2, -x3, x4+1/2\", "
                     "\"\", \"y\", \"0\", \"2\", \"\", \"1.80\", \"\"));\n"
                     "bonds.push(new cifbond(\"Mo1\", \"O6\", \"\", \"\", \"2_5555\", \"-x1, x2, -x3, x4+1/2\", "
                     "\"\", \"no\", \"0\", \"3\", \"1.9\", \"1.8\", \"2.0\"));\n"));
    QVERIFY(f.log().contains("Symmetry transformation code error: 2_655 has missing transformation codes"));
}

void GeomScriptTest::noGeometry()
{
    GeomFixture f("data_n\n_cell_length_a 5\n");
    QCOMPARE(f.geom.getGeomJavascript("n", "-1"), QString());
    QCOMPARE(f.document.toPlainText(), QString("data_n\n_cell_length_a 5\n"));
}

KESTROW_TEST(GeomScriptTest)
#include "geomscripttest.moc"
