/*
 * Feeds small CIF texts and paper fixtures to the data-collection section builder and checks its
 * rows, its returned markup and its log messages. A test builds an ExptlFixture, calls
 * getCollectionData with a block and a code such as "C", "C-", "C+", "B" or "X", and looks up rows
 * through the fixture. The rows belong to the last section built on that object, so they have to
 * be checked before the next call. Some state outlives a call: the descriptions of reflection
 * classes, and the transmission flag that the crystal section sets for the collection section.
 */
#include "exptlfixture.h"

#include <QTest>

namespace
{

// Opens a block named t, hence the "t" in the expected links, and ends with a newline so that a
// test can append its items. The wavelength is the divisor in the sin(theta)/lambda check.
const QString wavelength = "data_t\n_diffrn_radiation_wavelength 0.71073\n";

} // namespace

class ExptlCollectionTest : public QObject
{
    Q_OBJECT

private slots:
    void areaDetector_data();
    void areaDetector();
    void otherCode();
    void thetaMax_data();
    void thetaMax();
    void standards_data();
    void standards();
    void decay_data();
    void decay();
    void extendedRows();
    void reflectionClasses();
    void classesForgottenWithTheCif();
    void powderRows_data();
    void powderRows();
};

// The two flags are independent: one says whether the block is marked as measured with an area
// detector, the other whether the word diffractometer is appended to the device row. A device text
// that already holds the word must not get it twice.
void ExptlCollectionTest::areaDetector_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("area");
    QTest::addColumn<bool>("diffractometerAdded");
    QTest::newRow("CCD") << "_diffrn_measurement_device_type 'Nonius KappaCCD'\n" << true << true;
    QTest::newRow("image plate") << "_diffrn_measurement_device 'Imaging plate'\n" << true << true;
    // Without a device the row shows the missing value, with the word.
    QTest::newRow("IPDS detector") << "_diffrn_detector 'STOE IPDS'\n" << true << true;
    QTest::newRow("resolution alone") << "_diffrn_detector_area_resol_mean 8.3\n" << true << true;
    // The item is present but its value is unknown, so it is no sign of an area detector; the word
    // is appended all the same. The two flags differ in this row alone.
    QTest::newRow("resolution unknown") << "_diffrn_detector_area_resol_mean ?\n" << false << true;
    QTest::newRow("already a diffractometer") << "_diffrn_measurement_device_type 'four-circle diffractometer'\n"
                                              << false << false;
    QTest::newRow("a DFT calculation") << "_diffrn_measurement_device 'DFT calculation'\n" << false << false;
}

void ExptlCollectionTest::areaDetector()
{
    QFETCH(QString, items);
    QFETCH(bool, area);
    QFETCH(bool, diffractometerAdded);
    ExptlFixture f("data_a\n" + items);
    f.exptl.getCollectionData(f.block(), "C");
    QCOMPARE(f.exptl.datablocks.first().ccdDetector, area);
    QCOMPARE(f.rows().first().endsWith(" <br>diffractometer"), diffractometerAdded);
}

void ExptlCollectionTest::otherCode()
{
    ExptlFixture f(paperFixture("exptl-single.cif"));
    QCOMPARE(f.allParts("X"), QString());
    // The returned text is empty, yet the rows were built: the code decides what is printed, not
    // whether sectionRows is filled.
    QVERIFY(!f.exptl.sectionRows.isEmpty());
    f.exptl.getCollectionData(f.block(), "X");
    for (const QString &row : f.rows())
        QVERIFY2(row.isEmpty() || row.startsWith("<A href=") || row.startsWith(" every "), qPrintable(row));
}

// With the wavelength 0.71073, sin(20)/lambda is 0.342/0.71073 = 0.481 and falls below the limit
// 0.575, while sin(25)/lambda is 0.4226/0.71073 = 0.595 and passes. An s.u. has to be dropped
// before the sine is taken, and a value that is no number raises no alert.
void ExptlCollectionTest::thetaMax_data()
{
    QTest::addColumn<QString>("theta");
    QTest::addColumn<bool>("alert");
    QTest::newRow("20 degrees: about 0.481") << "20" << true;
    QTest::newRow("25 degrees: about 0.595") << "25" << false;
    QTest::newRow("with an s.u.") << "20.0(1)" << true;
    QTest::newRow("not a number") << "?" << false;
}

void ExptlCollectionTest::thetaMax()
{
    QFETCH(QString, theta);
    QFETCH(bool, alert);
    ExptlFixture f(wavelength + "_diffrn_reflns_theta_max " + theta + "\n");
    const QString table = f.exptl.getCollectionData(f.block(), "C-");
    // Without null rows and extended rows the theta row stands only for a low resolution.
    QCOMPARE(table.contains("max"), alert);
    QCOMPARE(f.log().count("ALERT: sin(theta)/lambda = "), alert ? 1 : 0);
    if (alert && theta == "20")
        QVERIFY(f.log().contains("ALERT: sin(theta)/lambda = 0.481") && f.log().contains("[LESS THAN 0.575]"));
}

void ExptlCollectionTest::standards_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const QString count = itemLink("t", "_diffrn_standards_number", "3");
    QTest::newRow("interval count") << "_diffrn_standards_number 3\n_diffrn_standards_interval_count 150\n"
                                    << "C"
                                    << count + " standard reflections every " +
                                           itemLink("t", "_diffrn_standards_interval_count", "150") + " reflections";
    QTest::newRow("interval time") << "_diffrn_standards_number 3\n_diffrn_standards_interval_time 60\n"
                                   << "C"
                                   << count + " standard reflections every " +
                                          itemLink("t", "_diffrn_standards_interval_time", "60") + " min";
    QTest::newRow("a word") << "_diffrn_standards_number many\n"
                            << "C-"
                            << "Standard reflections: " + itemLink("t", "_diffrn_standards_number", "many") + ";";
    // A count of 0 is treated as a null value: "C" still prints it after the label, "C-" leaves
    // the row out. A word such as many is no null and stays under "C-".
    QTest::newRow("none counted, nulls shown")
        << "_diffrn_standards_number 0\n"
        << "C"
        << "Standard reflections: " + itemLink("t", "_diffrn_standards_number", "0");
    QTest::newRow("none counted, nulls left out") << "_diffrn_standards_number 0\n"
                                                  << "C-" << QString();
}

void ExptlCollectionTest::standards()
{
    QFETCH(QString, items);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    ExptlFixture f(wavelength + items);
    f.exptl.getCollectionData(f.block(), code);
    // The closing quote belongs to the href of the item's link, so the row is found by its link
    // and a longer item name does not match. An expected empty string stands for a row that is not
    // shown.
    QCOMPARE(f.row("_diffrn_standards_number\""), expected);
}

void ExptlCollectionTest::decay_data()
{
    QTest::addColumn<QString>("decay");
    QTest::addColumn<QString>("unit");
    QTest::newRow("a number") << "1.2"
                              << "%";
    // An s.u. does not make the decay any less a percentage.
    QTest::newRow("with an s.u.") << "1.2(3)"
                                  << "%";
    QTest::newRow("nothing") << "0"
                             << "";
    QTest::newRow("a word") << "none"
                            << "";
}

void ExptlCollectionTest::decay()
{
    QFETCH(QString, decay);
    QFETCH(QString, unit);
    ExptlFixture f(wavelength + "_diffrn_standards_number 3\n_diffrn_standards_decay_% " + decay + "\n");
    f.exptl.getCollectionData(f.block(), "C");
    const QString row = f.row("intensity decay");
    QVERIFY(row.startsWith(" intensity decay: <A href=\"t _diffrn_standards_decay_%\">"));
    // The percent sign follows the link and is not part of it. The unit column serves here only as
    // a yes or no.
    QCOMPARE(row.endsWith("</A>%"), !unit.isEmpty());
}

void ExptlCollectionTest::extendedRows()
{
    ExptlFixture f(paperFixture("exptl-single.cif"));
    const QString plain = f.exptl.getCollectionData(f.block(), "C");
    QVERIFY(f.exptl.datablocks.first().ccdDetector);
    QVERIFY(f.row("SMART").endsWith(" <br>diffractometer"));
    QVERIFY(!plain.contains("&#969; scans") && !plain.contains("rightarrow"));

    const QString extended = f.exptl.getCollectionData(f.block(), "C+");
    // The marker is stripped from the returned table but stays in the stored rows, which is why
    // the lookups below can use it.
    QVERIFY(!extended.contains("<!-- sup -->"));
    QVERIFY(extended.contains(" scans</"));
    QVERIFY(f.row("<!-- sup --><i>l</i> = ").endsWith("16</A>"));
    QVERIFY(f.row("\\q~max~").startsWith("<!-- sup -->\\q~max~ = "));
    QVERIFY(f.row("\\q~max~").contains(", \\q~min~ = "));
    QCOMPARE(f.row("Absorption correction"),
             "Absorption correction: " + itemLink("single", "_exptl_absorpt_correction_type", "Multi-scan") + " <br>" +
                 itemLink("single", "_exptl_absorpt_process_details", "SADABS"));
}

void ExptlCollectionTest::reflectionClasses()
{
    ExptlFixture f(paperFixture("exptl-modulated.cif"));
    f.exptl.getCollectionData(f.block(), "C");
    const QString counts = f.row("No. of measured");
    QVERIFY2(counts.startsWith("No. of measured, independent and observed reflections: "), qPrintable(counts));
    // The criterion holds a parenthesis, so square brackets wrap it.
    QVERIFY(counts.contains("  [<A href=\"modulated _reflns_threshold_expression\">"));
    QVERIFY(counts.contains("<a href=\"modulated _diffrn_reflns_class_number\" >3000</a>, "
                            "<a href=\"modulated _reflns_class_number_total\" >1500</a>, "
                            "<a href=\"modulated _reflns_class_number_gt\" >1400</a> (main reflections)"));
    // rows() runs parallel to sectionRows, so the index of a text found there also picks the
    // record, whose dataname is checked.
    QCOMPARE(f.exptl.sectionRows.at(f.rows().indexOf(counts)).dataname, QString("_diffrn_reflns_number"));
    QVERIFY(f.row("<i>R</i>~int~")
                .endsWith("<a href=\"modulated _diffrn_reflns_class_av_r_eq\" >0.045</a> "
                          "(first-order satellites)"));
    // Filled in as a by-product of building the section; the refinement section reads it later for
    // its own class labels.
    QCOMPARE(f.exptl.refnCodeDesc.value("s1"), QString("first-order satellites"));
}

void ExptlCollectionTest::classesForgottenWithTheCif()
{
    ExptlFixture f(paperFixture("exptl-modulated.cif"));
    f.exptl.getCollectionData(f.block(), "C");
    // A second CIF whose class "m" has no description of its own.
    const QString next = "data_next\n_refine_ls_R_factor_gt 0.05\nloop_\n_refine_ls_class_code\n"
                         "_refine_ls_class_R_factor_gt\nm 0.031\n";
    // Replacing the text leaves the block records describing the old one, so they are read again
    // before the next section is built.
    f.document.setPlainText(next);
    f.exptl.datablocks = f.exptl.getDatablocks();
    f.exptl.getRefinementData(f.block(), "C");
    QVERIFY(f.rows().join("").contains("(main reflections)<!-- MS -->")); // the same CIF's run: kept

    // New text and new records did not drop the descriptions, this call does; afterwards class m
    // has none and its bare code stands in the parentheses.
    f.exptl.forgetReflectionClasses();
    f.exptl.getRefinementData(f.block(), "C");
    const QString line = f.rows().join("");
    QVERIFY2(line.contains("0.031 (m)<!-- MS -->"), qPrintable(line));
    QVERIFY(!line.contains("main reflections"));
}

void ExptlCollectionTest::powderRows_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("angleRow");
    QTest::addColumn<bool>("distances");
    QTest::newRow("step scan: the range") << "step"
                                          << "2\\q~max~" << false;
    QTest::newRow("fixed") << "fixed"
                           << "2\\q~fixed~" << false;
    QTest::newRow("time of flight") << "tof"
                                    << "2\\q~fixed~" << true;
}

void ExptlCollectionTest::powderRows()
{
    QFETCH(QString, method);
    QFETCH(QString, angleRow);
    QFETCH(bool, distances);
    QString text = paperFixture("exptl-powder.cif");
    text.replace("_pd_meas_scan_method step", "_pd_meas_scan_method " + method);
    text += "_pd_proc_2theta_fixed 90\n_pd_instr_dist_src/spec 200\n_pd_instr_dist_spec/detc 300\n";
    ExptlFixture f(text);
    // The crystal section has to come first: it sets transmissionMount, which the collection
    // section uses for its absorption rows and then resets.
    f.exptl.getCrystalData(f.block(), "C");
    QVERIFY(f.exptl.transmissionMount);
    f.exptl.getCollectionData(f.block(), "C-");
    QVERIFY(!f.exptl.transmissionMount);
    QVERIFY(!f.row(angleRow).isEmpty());
    QCOMPARE(!f.row("Distance from source to specimen: ").isEmpty(), distances);
    QVERIFY(f.row("<i>R</i>~int~").isEmpty());
    if (method == "step") // minimum absent: the step comes from the processed family
        QCOMPARE(f.row("2\\q~max~"),
                 "2\\q~max~ = " + itemLink("powder", "_pd_proc_2theta_range_max", "120.0") +
                     "\\%, 2\\q~step~ = " + itemLink("powder", "_pd_proc_2theta_range_inc", "0.02") + "\\%");
    // Mounted in transmission: the absorption rows are built ("none" then drops them).
    QVERIFY(f.row("Absorption correction").isEmpty());

    // Under code "B" the row names have to include these three for a powder block as well, since
    // compared blocks are matched by row position.
    f.exptl.getCollectionData(f.block(), "B");
    for (const char *dummy : {"_diffrn_reflns_number", "_diffrn_reflns_limit_h_min", "_diffrn_standards_decay_%"})
        QVERIFY(f.names().contains(dummy));
}

KESTROW_TEST(ExptlCollectionTest)
#include "exptlcollectiontest.moc"
