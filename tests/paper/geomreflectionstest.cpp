/*
 * Checks the HTML tables of reflections that getReflectionData builds from a CIF held in the
 * reader model, and parseOutSu, which takes the standard uncertainty off a number. The table tests
 * hand CIF text to ReaderFixture, which writes it to a temporary file, loads that file and points
 * the pane at the loaded model; tables() then returns the HTML to compare. One data function
 * varies where the wavelength comes from, which decides whether a 2θ column appears; another
 * varies a single row, which decides whether that row is kept.
 */
#include "geomfixture.h"

#include "reader/cif.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// Loop header only: a test appends rows in the order h, k, l, d, intensity, each ended by a
// newline, as in "1 1 0 3.1416 100.5".
const QString reflections = "loop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_d_spacing\n"
                            "_refln_intensity_meas\n";

// The reflection tables of a CIF read into the reader model, as the batch
// page builder asks for them.
struct ReaderFixture {
    explicit ReaderFixture(const QString &text)
    {
        QFile file(dir.filePath("r.cif"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        // Closing flushes the buffered text to disk; loadCif opens the file by name and could
        // otherwise find it empty.
        file.close();
        // The reader sets reflection loops aside by default; the page that
        // lists them loads the file with nothing set aside.
        model->clearOnloadCacheList();
        model->loadCif(file.fileName(), -1, true);
        // The pane gets a plain pointer while the unique_ptr keeps ownership, so the model has to
        // outlive every call to tables().
        pane.geom.cifObject = model.get();
        pane.geom.useCifObject = true;
    }
    QString tables() { return pane.geom.getReflectionData(QString()); }

    QTemporaryDir dir;
    std::unique_ptr<cif> model = std::make_unique<cif>();
    // Declared after the model and so destroyed before it, which keeps the pane's pointer to the
    // model valid for the pane's whole life.
    GeomFixture pane;
};

} // namespace

class GeomReflectionsTest : public QObject
{
    Q_OBJECT

private slots:
    void parseOutSu_data();
    void parseOutSu();
    void angleFromWavelength();
    void wavelength_data();
    void wavelength();
    void rows_data();
    void rows();
    void columnsAndBlocks();
};

// The result stays text: the bracket goes, a leading plus goes and a bare leading point gains a
// zero, while an exponent is kept on whichever side of the bracket it stood. Thus "-.5(2)" gives
// "-0.5" and "1.5(2)E+02" gives "1.5E+02". The digits are not checked to form one number, as
// "1.2.3(4)" shows, but a question mark or a blank before the bracket gives the word "null".
void GeomReflectionsTest::parseOutSu_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("number");
    QTest::newRow("s.u.") << "1.2345(6)"
                          << "1.2345";
    QTest::newRow("minus point") << "-.5(2)"
                                 << "-0.5";
    QTest::newRow("plus") << "+2.5"
                          << "2.5";
    QTest::newRow("plus point") << "+.52"
                                << "0.52";
    QTest::newRow("exponent after s.u.") << "1.5(2)E+02"
                                         << "1.5E+02";
    QTest::newRow("s.u. after exponent") << "1.5e-3(2)"
                                         << "1.5e-3";
    QTest::newRow("integer") << "12"
                             << "12";
    QTest::newRow("lone point") << "."
                                << "0.";
    QTest::newRow("final point") << "5."
                                 << "5.";
    QTest::newRow("points") << "1.2.3(4)"
                            << "1.2.3";
    QTest::newRow("question mark") << "?"
                                   << "null";
    QTest::newRow("blank before the s.u.") << "1.2 (3)"
                                           << "null";
}

void GeomReflectionsTest::parseOutSu()
{
    QFETCH(QString, value);
    QFETCH(QString, number);
    QCOMPARE(cifZunaGeom::parseOutSu(value), number);
}

void GeomReflectionsTest::angleFromWavelength()
{
    // Bragg's law gives the expected angle: sin θ = 1.54184 / (2 × 3.1416) = 0.2454, so θ =
    // 14.205° and 2θ = 28.4099°, printed to four decimals. The d-spacing and the intensity appear
    // as they were written.
    ReaderFixture f("data_r\n_diffrn_radiation_wavelength 1.54184\n" + reflections + "1 1 0 3.1416 100.5\n");
    QCOMPARE(f.tables(),
             QString("<div class=\"tablewrapxtable\" id=\"\"><div class=\"tableheadwrap\"><p class=\"tablehead\">"
                     "<!-- tnum -->Diffraction data</p></div><!-- endtableheadwrapdiv --><table>"
                     "<tr><td><i>d</i><sub><i>hkl</i></sub> (&#197;)</td><td>2&#952; (&#176;)</td>"
                     "<td><i>h k l</i></td><td><i>I</i><sub>obs</sub></td></tr>"
                     "<tr><td>3.1416</td><td>28.4099</td><td>1 1 0</td><td>100.5</td></tr>\n"
                     "</table></div><!-- endtablewrapxtablediv -->"));
}

void GeomReflectionsTest::wavelength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("angles");
    // This block names a diffractogram but has no wavelength of its own, so an angle can come only
    // from another block with the same id, DIF1.
    const QString powder = "_pd_block_diffractogram_id DIF1\n" + reflections + "1 1 0 3.1416 100\n";
    QTest::newRow("with its s.u.") << "data_r\n_diffrn_radiation_wavelength 1.54184(2)\n" + reflections +
                                          "1 1 0 3.1416 100\n"
                                   << true;
    QTest::newRow("none") << "data_r\n" + reflections + "1 1 0 3.1416 100\n" << false;
    QTest::newRow("not a number") << "data_r\n_diffrn_radiation_wavelength CuKa\n" + reflections + "1 1 0 3.1416 100\n"
                                  << false;
    QTest::newRow("from the diffractogram's block")
        << "data_p\n" + powder + "data_d\n_pd_block_diffractogram_id DIF1\n_diffrn_radiation_wavelength 1.54\n"
        << true;
    // Two looped wavelengths give no single value to compute with, so the angle column is left out
    // although the block is found.
    QTest::newRow("looped in the diffractogram's block")
        << "data_p\n" + powder +
               "data_d\n_pd_block_diffractogram_id DIF1\nloop_\n_diffrn_radiation_wavelength\n1.54\n1.55\n"
        << false;
}

void GeomReflectionsTest::wavelength()
{
    QFETCH(QString, text);
    QFETCH(bool, angles);
    ReaderFixture f(text);
    const QString tables = f.tables();
    // The row must be present in both cases; otherwise an empty result would pass the two checks
    // below whenever no angles are expected.
    QVERIFY2(tables.contains("<td>1 1 0</td>"), qPrintable(tables));
    QCOMPARE(tables.contains("<td>2&#952; (&#176;)</td>"), angles);
    // With angles, the cell after d starts with 2, since 2θ is about 28.4°. Without them that cell
    // holds the indices "1 1 0", so the text cannot match.
    QCOMPARE(tables.contains("<td>3.1416</td><td>2"), angles);
}

void GeomReflectionsTest::rows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("cells"); // empty: row dropped
    QTest::newRow("negative and two-digit indices") << "-1 0 10 2.0 5"
                                                    << "<td>2.0</td><td>45.3446</td><td>-1 0 10</td>";
    // An index has to be an integer with at most a minus sign: "+1", "?" and "1.0" each cost the
    // row, while "-1 0 10" is kept.
    QTest::newRow("index with plus") << "+1 0 0 2.0 5"
                                     << "";
    QTest::newRow("index unknown") << "? 0 0 2.0 5"
                                   << "";
    QTest::newRow("index decimal") << "1.0 0 0 2.0 5"
                                   << "";
    QTest::newRow("d unknown") << "1 0 0 ? 5"
                               << "";
    QTest::newRow("d not a number") << "1 0 0 abc 5"
                                    << "";
    // A zero d would be the divisor in λ / (2d), so the row goes rather than just its angle.
    QTest::newRow("d zero") << "1 0 0 0 5"
                            << "";
    // No real angle beyond the limiting sphere: an empty cell, not "nan".
    QTest::newRow("d below half the wavelength") << "1 0 0 0.5 5"
                                                 << "<td>0.5</td><td></td><td>1 0 0</td>";
    QTest::newRow("intensity unknown") << "1 0 0 2.0 ."
                                       << "";
}

void GeomReflectionsTest::rows()
{
    QFETCH(QString, row);
    QFETCH(QString, cells);
    ReaderFixture f("data_r\n_diffrn_radiation_wavelength 1.54184\n" + reflections + row + "\n");
    const QString tables = f.tables();
    if (cells.isEmpty()) {
        // The dropped row was the only one, so the whole table goes with it, caption included.
        QCOMPARE(tables, QString());
    } else {
        QVERIFY2(tables.contains("<tr>" + cells), qPrintable(tables));
        QVERIFY(!tables.contains("nan"));
    }
}

void GeomReflectionsTest::columnsAndBlocks()
{
    // The first block has no wavelength, gives d under the powder name and carries two intensity
    // columns; the value from _gsas_i100_meas is shown, 21 and not 11. Its second row has the
    // status "<" and is left out. The third block has no intensity column and yields no table,
    // hence two captions for three blocks.
    ReaderFixture f("data_one\nloop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_pd_refln_d_spacing\n"
                    "_refln_intensity_meas\n_gsas_i100_meas\n_refln_observed_status\n"
                    "1 0 0 4.0 11 21 o\n2 0 0 2.0 12 22 <\n3 0 0 1.3 13 23 o\n"
                    "data_two\n" +
                    reflections +
                    "1 1 1 abc <b>\n"
                    "data_three\nloop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_d_spacing\n1 1 1 2\n");
    const QString tables = f.tables();
    QCOMPARE(tables.count("Diffraction data"), 2);
    QVERIFY(tables.contains("<tr><td>4.0</td><td>1 0 0</td><td>21</td></tr>\n"
                            "<tr><td>1.3</td><td>3 0 0</td><td>23</td></tr>\n</table>"));
    // Without a wavelength a d-spacing that is no number is shown as written, escaped.
    QVERIFY2(tables.contains("<tr><td>abc</td><td>1 1 1</td><td>&lt;b&gt;</td></tr>"), qPrintable(tables));

    // The model is still loaded and attached here; the flag alone decides whether it is read.
    f.pane.geom.useCifObject = false;
    QCOMPARE(f.tables(), QString());
}

KESTROW_TEST(GeomReflectionsTest)
#include "geomreflectionstest.moc"
