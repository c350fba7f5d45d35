/*
 * Checks the HTML tables that f.mm builds from the diffraction and reflection items of small mmCIF
 * texts, and then from real entries. The builders (getCollDet and its siblings, getReflnShellData)
 * write into the html of a CifDataItem passed by pointer, while the getMM functions return a
 * finished string. The layout number picks the form: 0 gives a column for each diffraction set, 2
 * joins the sets in one cell, and 1 is the fixed layout with the estimated R value. Most data rows
 * hold a fragment of CIF and the cells expected from it, so a change of wording or spacing in a
 * table shows up here.
 */
#include "mmfixture.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace
{

// Two diffraction sets of one crystal, every collection category looped.
const char twoSets[] = "data_x\n"
                       "loop_\n_diffrn.id\n_diffrn.crystal_id\n_diffrn.ambient_temp\n1 1 100\n2 1 10\n"
                       "loop_\n_diffrn_detector.diffrn_id\n_diffrn_detector.detector\n_diffrn_detector.type\n"
                       "_diffrn_detector.pdbx_collection_time_total\n"
                       "1 CCD 'ADSC QUANTUM 4 CCD' ?\n2 CCD 'ADSC QUANTUM 4 CCD' .\n"
                       "loop_\n_diffrn_source.diffrn_id\n_diffrn_source.source\n_diffrn_source.type\n"
                       "_diffrn_source.pdbx_synchrotron_site\n_diffrn_source.pdbx_synchrotron_beamline\n"
                       "1 SYNCHROTRON 'ESRF BEAMLINE ID14-4' ESRF ID14-4\n2 'ROTATING ANODE' 'RIGAKU RU200' ? ?\n"
                       "loop_\n_diffrn_radiation.diffrn_id\n_diffrn_radiation.monochromator\n"
                       "_diffrn_radiation.pdbx_wavelength\n_diffrn_radiation.pdbx_wavelength_list\n"
                       "1 ? 1.00 ?\n2 ? ? '1.0, 1.5418'\n"
                       "loop_\n_diffrn_measurement.diffrn_id\n_diffrn_measurement.device_type\n"
                       "_diffrn_measurement.device\n_diffrn_measurement.device_details\n_diffrn_measurement.method\n"
                       "1 'kappa goniometer' diffractometer ? 'omega scans'\n2 ? ? mounted ?\n";

// Picks the builder by the category in the name. The prefixes stop before the dot, so an item of
// _diffrn_radiation_wavelength would also go to getCollRad, and whatever matches no prefix, such
// as _diffrn.ambient_temp, goes to getCollTemp. The item is a local one that the builder fills;
// only its html is handed back.
QString built(MmFixture &f, const QString &name, int layout)
{
    CifDataItem item = f.item(name);
    if (name.startsWith("_diffrn_detector"))
        f.mm.getCollDet(&item, layout);
    else if (name.startsWith("_diffrn_source"))
        f.mm.getCollSrc(&item, layout);
    else if (name.startsWith("_diffrn_radiation"))
        f.mm.getCollRad(&item, layout);
    else if (name.startsWith("_diffrn_measurement"))
        f.mm.getCollMeas(&item, layout);
    else
        f.mm.getCollTemp(&item, layout);
    return item.html;
}

// The overall and shell statistics of one entry.
QString reflections(const QString &overall, const QString &shell)
{
    // The two parts are joined as they stand, so overall must end with a line break, or its last
    // value would run into the first name of shell. Either part may be empty.
    return "data_x\n" + overall + shell;
}

} // namespace

// The data-collection tables of an mmCIF: one column per diffraction set,
// and the reflection statistics with their checks.
class MmCollectionTest : public QObject
{
    Q_OBJECT
private slots:
    void setTables_data();
    void setTables();
    void singleItemsServeTheirSet();
    void wavelengthForms_data();
    void wavelengthForms();
    void sourceParts_data();
    void sourceParts();
    void processingSoftware();
    void reflectionStatistics_data();
    void reflectionStatistics();
    void withoutABlock();
    void realEntries();
};

void MmCollectionTest::setTables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("table");
    const QString grey = "<tr bgcolor=\"#e6e6e6\">";
    // Text is put in lower case after its first letter, yet CCD keeps its capitals. The collection
    // times in the data are ? and . and give no row.
    QTest::newRow("detector, view")
        << "_diffrn_detector.type" << 0
        << "<table>" + grey + "<td>Detector</td><td>Adsc quantum 4 CCD </td><td>Adsc quantum 4 CCD </td></tr></table>";
    // Both sets have the same detector, so the joined cell names it once. This layout also keeps
    // rows for which the entry has no value, with an empty cell.
    QTest::newRow("detector, joined") << "_diffrn_detector.type" << 2
                                      << "<table>" + grey + "<td>Detector</td><td>Adsc quantum 4 CCD </td></tr>" +
                                             grey + "<td>Crystal-detector distance (mm)</td><td></td></tr>" + grey +
                                             "<td>Rotation range per image (\\%)</td><td></td></tr>" + grey +
                                             "<td>Total rotation range (\\%)</td><td></td></tr>" + grey +
                                             "<td>Exposure time per image (&#115;)</td><td></td></tr></table>";
    // The heading row comes from _diffrn.id and _diffrn.crystal_id. Set 1 gives its beamline
    // twice, in the type and in the site and beamline items, but the cell shows it once and leaves
    // out the word synchrotron. Set 2 has neither site nor beamline, so its cell is made of the
    // source and the type.
    QTest::newRow("source, view")
        << "_diffrn_source.source" << 0
        << "<table>" + grey +
               "<td> </td><td>Diffraction set 1 (crystal 1)</td><td>Diffraction set 2 (crystal 1)</td></tr>" + grey +
               "<td>Diffraction source</td><td>Esrf beamline ID14-4</td><td>Rotating anode; rigaku RU200</td></tr>" +
               grey + "<td>X-ray beam size</td><td></td><td></td></tr></table>";
    // Joined, the heading row is gone and the capital belongs to the cell, not to each set:
    // "Rotating anode" of set 2 becomes "rotating anode" after the semicolon.
    QTest::newRow("source, joined")
        << "_diffrn_source.source" << 2
        << "<table>" + grey +
               "<td>Diffraction source</td><td>Esrf beamline ID14-4; rotating anode; rigaku RU200</td></tr></table>";
    // Set 1 has a single wavelength, 1.00, and set 2 has ? there and a list, so its cell shows the
    // list. The protocol row appears in this layout even though no set gives a protocol; the
    // joined layout drops it.
    QTest::newRow("radiation, view") << "_diffrn_radiation.diffrn_id" << 0
                                     << "<table>" + grey + "<td>Diffraction protocol</td><td></td><td></td></tr>" +
                                            grey +
                                            "<td>Wavelength (\\%A)</td><td>1.00</td><td>1.0, 1.5418</td></tr></table>";
    QTest::newRow("radiation, joined") << "_diffrn_radiation.diffrn_id" << 2
                                       << "<table>" + grey +
                                              "<td>Wavelength (\\%A)</td><td>1.00; 1.0, 1.5418</td></tr></table>";
    // Set 1 joins type, device and method with spaces and skips its unknown details. Set 2 has
    // details only, and these stand in brackets.
    QTest::newRow("measurement") << "_diffrn_measurement.device" << 0
                                 << "<table>" + grey +
                                        "<td>Sampling protocol</td><td>Kappa goniometer diffractometer omega scans</td>"
                                        "<td>(mounted)</td></tr></table>";
    QTest::newRow("temperature, view") << "_diffrn.ambient_temp" << 0
                                       << "<table>" + grey +
                                              "<td>Temperature (K)</td><td>100</td><td>10</td></tr></table>";
    QTest::newRow("temperature, joined") << "_diffrn.ambient_temp" << 2
                                         << "<table>" + grey + "<td>Temperature (K)</td><td>100</td></tr></table>";
}

void MmCollectionTest::setTables()
{
    QFETCH(QString, name);
    QFETCH(int, layout);
    QFETCH(QString, table);
    MmFixture f(QString::fromLatin1(twoSets));
    QCOMPARE(built(f, name, layout), table);
    // Asks for the same item by name, the route that does not go through built. Its note names the
    // data items used, each between # signs, and ends with the [OwnFrame] mark.
    const CifDataItem item = f.mm.getmmCifItem("x", name, CifDataItem(), 0);
    QVERIFY2(item.note.contains("#_diffrn.id#") && item.note.endsWith(" [OwnFrame]"), qPrintable(item.note));
}

// Single items without their set's id stand for the one set of the block:
// the protocol and the wavelength keep their values.
void MmCollectionTest::singleItemsServeTheirSet()
{
    // The radiation items carry no diffrn_id here, so there is nothing to match against set 1
    // except that it is the only set.
    MmFixture f(
        "data_x\n_diffrn.id 1\n_diffrn.ambient_temp 100\n_diffrn_radiation.pdbx_diffrn_protocol 'SINGLE WAVELENGTH'\n"
        "_diffrn_radiation.pdbx_wavelength 0.9795\n");
    const QString table = built(f, "_diffrn_radiation.pdbx_wavelength", 0);
    QVERIFY2(table.contains("<td>Diffraction protocol</td><td>Single wavelength</td>"), qPrintable(table));
    QVERIFY2(table.contains("<td>Wavelength (\\%A)</td><td>0.9795</td>"), qPrintable(table));
    // A value that is not looped is wrapped in a link, hence the closing A; the looped
    // temperatures in setTables are plain text.
    QVERIFY(built(f, "_diffrn.ambient_temp", 0).contains("100</A></td>"));
    // The builder leaves the CIF code \%A for the angstrom sign in its html. The text from the
    // wrapper must no longer hold it.
    const QString wrapped = f.mm.getMMdiffrnDataRad(0);
    QVERIFY2(wrapped.contains("0.9795") && !wrapped.contains("\\%A"), qPrintable(wrapped));
}

void MmCollectionTest::wavelengthForms_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("cells");
    const QString radiation = "_diffrn_radiation.diffrn_id 1\n_diffrn_radiation.wavelength_id 1\n";
    // Wavelength 1 is 1.0 and wavelength 2 is 0.97. Since radiation names wavelength 1, a cell
    // showing 1.0 would mean that the list had been used.
    const QString wavelengths = "loop_\n_diffrn_radiation_wavelength.id\n_diffrn_radiation_wavelength.wavelength\n"
                                "1 1.0\n2 0.97\n";
    // The source offers 1.24 as well, but 0.9795 from the radiation comes first.
    QTest::newRow("the radiation's own wins")
        << radiation + "_diffrn_radiation.pdbx_wavelength 0.9795\n_diffrn_source.pdbx_wavelength 1.24\n"
        << 0 << "<td>0.9795</td>";
    // The radiation's own value is ?, which counts as not given. The source's 1.24 is then taken
    // before the 1.0 that wavelength_id 1 would lead to.
    QTest::newRow("the source's wavelength") << radiation +
                                                    "_diffrn_radiation.pdbx_wavelength ?\n_diffrn_source.diffrn_id 1\n"
                                                    "_diffrn_source.pdbx_wavelength 1.24\n" +
                                                    wavelengths
                                             << 0 << "<td>1.24</td>";
    QTest::newRow("the source's list")
        << radiation + "_diffrn_source.pdbx_wavelength ?\n_diffrn_source.pdbx_wavelength_list '0.9792, 0.9794'\n"
        << 0 << "<td>0.9792, 0.9794</td>";
    // The id 2 must be looked up in the list and give 0.97; taking the first row would give 1.0.
    QTest::newRow("the wavelength the radiation names")
        << "_diffrn_radiation.diffrn_id 1\n_diffrn_radiation.wavelength_id 2\n" + wavelengths << 0 << "<td>0.97</td>";
    // There are no ids at all to follow, so the only wavelength in the block is used. The
    // monochromator is there as the one item of the radiation category.
    QTest::newRow("one wavelength, named by none")
        << "_diffrn_radiation.monochromator 'Si(111)'\n_diffrn_radiation_wavelength.wavelength 1.54\n"
        << 0 << "<td>1.54</td>";
    // The id leads to a row, but its value is the CIF mark for "not applicable", so the cell stays
    // empty instead of showing the dot.
    QTest::newRow("a wavelength of '.'") << radiation + "_diffrn_radiation_wavelength.id 1\n"
                                                        "_diffrn_radiation_wavelength.wavelength .\n"
                                         << 0 << "<td></td>";
    // Hides the array of the same name at the top of the file. These two sets only name their
    // wavelengths, 1 and 2, and have no value of their own.
    const QString twoSets = "loop_\n_diffrn.id\n_diffrn.crystal_id\n1 1\n2 1\n"
                            "loop_\n_diffrn_radiation.diffrn_id\n_diffrn_radiation.wavelength_id\n1 1\n2 2\n";
    QTest::newRow("two sets, a cell each") << twoSets + wavelengths << 0 << "<td>1.0</td><td>0.97</td>";
    QTest::newRow("two sets, joined") << twoSets + wavelengths << 2 << "<td>1.0; 0.97</td>";
}

// The wavelength where an entry gives it: the radiation's own items, then
// the set's source, then the wavelength list through the radiation's id.
void MmCollectionTest::wavelengthForms()
{
    QFETCH(QString, cif);
    QFETCH(int, layout);
    QFETCH(QString, cells);
    MmFixture f("data_x\n" + cif);
    const QString table = built(f, "_diffrn_radiation.diffrn_id", layout);
    // The closing tr is part of the text looked for, so an extra cell after the expected ones
    // fails the row too.
    QVERIFY2(table.contains("<td>Wavelength (\\%A)</td>" + cells + "</tr>"), qPrintable(table));
    const CifDataItem item = f.mm.getmmCifItem("x", "_diffrn_radiation.diffrn_id", CifDataItem(), 0);
    QVERIFY(item.note.contains("#_diffrn_radiation.wavelength_id#"));
}

void MmCollectionTest::sourceParts_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<QString>("cell");
    // The word SYNCHROTRON is not shown once a site is known, and the site stands alone, without
    // "beamline" after it.
    QTest::newRow("a site without its beamline")
        << "_diffrn_source.source SYNCHROTRON\n_diffrn_source.pdbx_synchrotron_site ESRF\n"
        << "<td>Esrf</td>";
    QTest::newRow("a source alone") << "_diffrn_source.source 'ROTATING ANODE'\n_diffrn_source.type ?\n"
                                    << "<td>Rotating anode</td>";
    // With no value the row itself stays and has an empty cell.
    QTest::newRow("nothing given") << "_diffrn_source.source ?\n"
                                   << "<td></td>";
}

// The source cell holds the parts the entry gives, and no separator or
// "beamline" beside a part it does not give.
void MmCollectionTest::sourceParts()
{
    QFETCH(QString, cif);
    QFETCH(QString, cell);
    MmFixture f("data_x\n" + cif);
    const QString table = built(f, "_diffrn_source.source", 0);
    QVERIFY2(table.contains("<td>Diffraction source</td>" + cell + "</tr>"), qPrintable(table));
}

void MmCollectionTest::processingSoftware()
{
    // The plain data_reduction item is ?, so the row must be put together from the _ii and _ds
    // items, as DENZO and SCALEPACK with a semicolon between them. Two sets make two columns, and
    // since the software belongs to the whole block its cell spans both.
    MmFixture f("data_x\nloop_\n_diffrn.id\n1\n2\n_computing.data_reduction ?\n"
                "_computing.pdbx_data_reduction_ii DENZO\n_computing.pdbx_data_reduction_ds SCALEPACK\n");
    const QString row = f.mm.getMMdiffrnDataComp();
    QVERIFY2(row.contains("colspan=\"2\""), qPrintable(row));
    QVERIFY2(row.contains("DENZO") && row.contains("; ") && row.contains("SCALEPACK"), qPrintable(row));
    QCOMPARE(f.mm.getMMcollectionInfo(), QString());
}

void MmCollectionTest::reflectionStatistics_data()
{
    QTest::addColumn<QString>("cif");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The outer shell is the one with the smallest d_res_high, wherever it stands in the loop:
    // here 1.95, in the second row. The third row has the same limit, and the first of the two
    // must win, which gives 2.00--1.95, 65.2 and 1.9 instead of 1.99, 50 and 1.
    const QString shells = "loop_\n_reflns_shell.d_res_high\n_reflns_shell.d_res_low\n"
                           "_reflns_shell.percent_possible_all\n_reflns_shell.pdbx_redundancy\n"
                           "_reflns_shell.rmerge_i_all\n_reflns_shell.rmerge_i_obs\n"
                           "_reflns_shell.pdbx_neti_over_sigmai_all\n"
                           "2.10 2.20 99 4 0.3 ? 5\n1.95 2.00 65.2 3.8 ? 0.452 1.9\n1.95 1.99 50 2 ? 0.9 1\n"
                           "2.50 3.00 99 4 0.1 ? 9\n";
    const QString overall = "_reflns.d_resolution_high 1.95\n_reflns.d_resolution_low 30.0\n"
                            "_reflns.pdbx_redundancy 4.2\n_reflns.pdbx_rmerge_i_all 0.071\n";
    // The estimate is Rmerge times the square root of N/(N-1), N being the redundancy. Overall,
    // 0.071 with N 4.2 gives 0.081; in the shell, 0.452 with N 3.8 gives 0.527. The shell's
    // rmerge_i_all is ?, so the observed value is used. Completeness 65.2 and I/sigma 1.9 are both
    // low and get the KJZ marks around the number.
    QTest::newRow("outer shell and estimates, fixed layout")
        << reflections(overall + "_reflns.percent_possible_obs 92.0\n", shells) << 1
        << QStringList{"2.00</A>--<A href=\"x _reflns_shell.d_res_high\">1.95</A>)",
                       "(#KJZ: 65.2//#) <!-- KJZCompletenessPROBLEM --></td>",
                       "(#KJZ: 1.9//#) <!-- KJZSigmaiProblem -->",
                       "~r.i.m.~<!-- KJZRrimCALC --></td><td>0.081 (0.527)</td>", "<!-- KJZWilsonNote --></td>"}
        << QStringList{"2.20--", "<i>R</i>~merge~"};
    // An overall completeness of 92.0 is still flagged and 92.1, in the next row, is not. The
    // shell's 80 is the same in both rows and gets no mark around its number, so the flag comes
    // from the overall value.
    QTest::newRow("overall completeness 92.0")
        << reflections(overall + "_reflns.percent_possible_obs 92.0\n", "_reflns_shell.percent_possible_all 80\n") << 0
        << QStringList{"(80) <!-- KJZCompletenessPROBLEM --></td>", "<i>R</i>~merge~"}
        << QStringList{"KJZRrimCALC", "Wilson"};
    QTest::newRow("overall completeness 92.1")
        << reflections(overall + "_reflns.percent_possible_obs 92.1\n", "_reflns_shell.percent_possible_all 80\n") << 0
        << QStringList{"(80)</td>"} << QStringList{"KJZCompletenessPROBLEM"};
    // Limits are copied as written, low before high. Overall 0.82 and shell 0.820 are the same
    // number, but neither may take the other's decimals.
    QTest::newRow("limits written with their own decimals")
        << reflections("_reflns.d_resolution_high 0.82\n_reflns.d_resolution_low 20.55\n",
                       "_reflns_shell.d_res_high 0.820\n_reflns_shell.d_res_low 0.840\n")
        << 0
        << QStringList{">20.55</A>--<A href=\"x _reflns.d_resolution_high\">0.82</A> (<A",
                       ">0.840</A>--<A href=\"x _reflns_shell.d_res_high\">0.820</A>)</td>"}
        << QStringList{"20.550", ">0.820</A> ("};
    // With N equal to 1 the factor N/(N-1) divides by zero. The cell must stay empty and not show
    // inf or nan.
    QTest::newRow("redundancy of one") << reflections(
                                              "_reflns.pdbx_redundancy 1\n_reflns.pdbx_rmerge_i_all 0.071\n",
                                              "_reflns_shell.pdbx_redundancy 1\n_reflns_shell.rmerge_i_all 0.3\n")
                                       << 1 << QStringList{"<!-- KJZRrimCALC --></td><td></td>"}
                                       << QStringList{"inf", "nan"};
    // Each value is found under a second name: number_obs stands in for the unknown number_all,
    // and meanI_over_sigI_obs for the shell's unknown I/sigma. The total count is known for the
    // shell alone, so its bracket follows an empty overall part.
    QTest::newRow("the PDB's forms of the mean I/sigma and of the counts")
        << reflections("_reflns.pdbx_netI_over_av_sigmaI 25.6\n_reflns.number_all ?\n_reflns.number_obs 62780\n",
                       "_reflns_shell.pdbx_netI_over_sigmaI_all ?\n_reflns_shell.meanI_over_sigI_obs 3.2\n"
                       "_reflns_shell.number_unique_obs 3100\n_reflns_shell.number_measured_obs 9000\n")
        << 0
        << QStringList{">25.6</A> (3.2)</td>", ">62780</A> (<A", ">3100</A>)</td>",
                       "<td>Total No. of reflections</td><td> (<A", ">9000</A>)</td>"}
        << QStringList{"KJZSigmaiProblem"};
    // The shell at 1.8 is the outer one, and its 1.5 is flagged; the 4.1 of the first row must not
    // be used.
    QTest::newRow("a looped shell's observed I/sigma below 2")
        << reflections("_reflns.pdbx_netI_over_sigmaI 15.0\n",
                       "loop_\n_reflns_shell.d_res_high\n_reflns_shell.pdbx_netI_over_sigmaI_obs\n2.0 4.1\n1.8 1.5\n")
        << 0 << QStringList{">15.0</A> (#KJZ: 1.5//#) <!-- KJZSigmaiProblem -->"} << QStringList();
    // Rsym takes the place of an unknown Rmerge in both positions, 0.036 overall and 0.232 in the
    // bracket.
    QTest::newRow("Rsym overall, Rsym of the outer shell")
        << reflections("_reflns.pdbx_Rmerge_I_obs ?\n_reflns.pdbx_Rsym_value 0.036\n",
                       "_reflns_shell.Rmerge_I_obs ?\n_reflns_shell.pdbx_Rsym_value 0.232\n")
        << 0 << QStringList{">0.036</A> (<A", ">0.232</A>)</td>"} << QStringList();
    // A ? is never printed. The low limit becomes nothing before the dashes, and a completeness
    // that is not known is flagged like one that is too low.
    QTest::newRow("unknown overall values")
        << reflections("_reflns.percent_possible_obs ?\n_reflns.d_resolution_high 1.9\n_reflns.d_resolution_low ?\n"
                       "_reflns.pdbx_Rrim_I_all ?\n",
                       QString())
        << 1 << QStringList{"<td>Completeness (%)</td><td> <!-- KJZCompletenessPROBLEM --></td>", "<td>--<A"}
        << QStringList{">?<", "NOT FOUND"};
    // Without an Rmerge there is nothing to estimate from, so the comment says MISSING where it
    // would otherwise say CALC. Absent completeness and I/sigma are flagged as well.
    QTest::newRow("no shells, no Rmerge")
        << reflections("_reflns.pdbx_redundancy 3\n", QString()) << 1
        << QStringList{"<!-- KJZRrimMISSING -->", " <!-- KJZCompletenessPROBLEM --></td>",
                       " <!-- KJZSigmaiProblem --></td>"}
        << QStringList{"KJZRrimCALC"};
}

void MmCollectionTest::reflectionStatistics()
{
    QFETCH(QString, cif);
    QFETCH(int, layout);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    MmFixture f(cif);
    // Starts empty: the builder itself has to set the data name, the note and the html that are
    // checked below.
    CifDataItem item;
    f.mm.getReflnShellData(&item, layout);
    for (const QString &text : present)
        QVERIFY2(item.html.contains(text), qPrintable(text + "\n" + item.html));
    for (const QString &text : absent)
        QVERIFY2(!item.html.contains(text), qPrintable(text + "\n" + item.html));
    // Overall and shell completeness may both be low, as 92.0 and 65.2 are in the first row, and
    // still share one flag.
    QVERIFY(item.html.count("KJZCompletenessPROBLEM") <= 1);
    QCOMPARE(item.dataname, QString("_reflns.d_resolution_low"));
    QVERIFY(item.note.startsWith("#_reflns_shell.d_res_high#_reflns_shell.d_res_low#"));
    QVERIFY(item.note.endsWith("then F_all, F_obs. [OwnFrame]"));
    QVERIFY(!item.html.contains("<tr>"));
}

// Without a data block the wrappers give nothing and the builders stop at
// empty tables.
void MmCollectionTest::withoutABlock()
{
    // A fixture made without text has no data block.
    MmFixture f;
    for (int layout = 0; layout <= 2; ++layout) {
        const QString all = f.mm.getMMdiffrnDataDet(layout) + f.mm.getMMdiffrnDataRad(layout) +
                            f.mm.getMMdiffrnDataSrc(layout) + f.mm.getMMdiffrnDataMeas(layout) +
                            f.mm.getMMdiffrnDataTemp(layout) + f.mm.getMMreflnData(layout) +
                            f.mm.getMMcellData(layout) + f.mm.getMMdiffrnDataComp() + f.mm.getMMcrystalData() +
                            f.mm.getMMcrystallization() + f.mm.getMMcrystallizationSol() +
                            f.mm.getMMcrystallizationCryo() + f.mm.getMMcrystallizationS() + f.mm.getMMcrystalInfo();
        QCOMPARE(all, QString());
    }
    CifDataItem item;
    f.mm.getReflnShellData(&item, 1);
    // A builder called directly still opens its table, whereas the wrappers above return an empty
    // string.
    QVERIFY(item.html.startsWith("<table>"));
    // The wizard's list has its full length even here, so code that picks a loop by position finds
    // one.
    QCOMPARE(f.mm.getWizXtlizeData().size(), 31);
}

// Every real entry builds every table in each layout, and the tables show
// the entry's numbers.
void MmCollectionTest::realEntries()
{
    KESTROW_REQUIRE_SHARED_FIXTURES(dir, "mmcif");
    const QStringList files = QDir(dir).entryList({"*.cif"}, QDir::Files, QDir::Name);
    // An empty folder would otherwise pass without having checked a single entry.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir + "/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        MmFixture f(QString::fromUtf8(file.readAll()));
        for (int layout = 0; layout <= 2; ++layout) {
            const QString collection = f.mm.getMMdiffrnDataDet(layout) + f.mm.getMMdiffrnDataRad(layout) +
                                       f.mm.getMMdiffrnDataSrc(layout) + f.mm.getMMdiffrnDataMeas(layout) +
                                       f.mm.getMMdiffrnDataTemp(layout) + f.mm.getMMreflnData(layout) +
                                       f.mm.getMMcellData(layout);
            // The words NOT FOUND are the value of an item the entry does not have. They are
            // accepted in the output only for an entry without a cell length.
            QVERIFY2(!collection.contains("NOT FOUND") || f.item("_cell.length_a").value == "NOT FOUND",
                     qPrintable(name));
            QVERIFY2(!collection.contains("</p><p>"), qPrintable(name));
            const QString crystal = f.mm.getMMcrystalData() + f.mm.getMMcrystallization() +
                                    f.mm.getMMcrystallizationSol() + f.mm.getMMcrystallizationCryo() +
                                    f.mm.getMMcrystallizationS() + f.mm.getMMcrystalInfo();
            // A category with no data must give no table at all, not an empty pair of tags.
            QVERIFY2(!crystal.contains("<table></table>"), qPrintable(name));
            // The numbers as the journal rounds them.
            const QString a = f.item("_cell.length_a").value;
            if (a != "NOT FOUND")
                QVERIFY2(collection.contains(f.mm.FormatNumbers(a, 2)), qPrintable(name + ": " + a));
            for (const char *number : {"_reflns.d_resolution_high", "_diffrn.ambient_temp"}) {
                const CifDataItem item = f.item(QLatin1String(number));
                // A looped item has a value for each row and a null one has nothing to show, so
                // the check is limited to single, known values. These must appear exactly as the
                // entry writes them, unlike the cell length, which is rounded to two decimals.
                if (!item.looped && !cifStringF::nullvalue(item.value))
                    QVERIFY2(collection.contains(item.value), qPrintable(name + ": " + number + " " + item.value));
            }
        }
    }
}

KESTROW_TEST(MmCollectionTest)
#include "mmcollectiontest.moc"
