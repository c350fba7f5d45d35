/*
 * Feeds single CIF values to cifToHtm::StandardFormatting and compares the returned text, which
 * mixes HTML tags and entities with the CIF's own codes for Greek letters, subscripts and
 * superscripts. Most slots come in pairs: a _data function lists name, value, mode and expected
 * text, and its partner calls check(), which sets the two mode flags and does the comparison. The
 * remaining slots look at what a single value cannot show: the lookup sentinel, the message log
 * and status text, a program list loaded between two calls, and the whole space-group list. Qt
 * Test calls init() and cleanup() around every row, so each one works on a new converter.
 */
#include "convert/ciftohtm.h"
#include "dialogs/logform.h"

#include "testfiles.h"
#include "testrunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// Standard formatting of one value by its data name, with the journal-style
// mode ("C": neither E nor C+ set).
class StandardFormattingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void headAndFormulae_data();
    void headAndFormulae();
    void symmetryAndCell_data();
    void symmetryAndCell();
    void absorptionAndRadiation_data();
    void absorptionAndRadiation();
    void dataCollection_data();
    void dataCollection();
    void refinement_data();
    void refinement();
    void weightingAndSolution_data();
    void weightingAndSolution();
    void lookupSentinelKeepsItsForm_data();
    void lookupSentinelKeepsItsForm();
    void formulaWithMarkupIsLogged();
    void colourOutsideVocabularyIsLogged();
    void programsOfLoadedListInCorrectionType();
    void listedSymbolsWithoutBlanks();

private:
    void addColumns();
    void check();
    // Declared before layer on purpose: members are destroyed in reverse order, so the converter
    // goes before the widget whose pointer it was given.
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<cifToHtm> layer;
};

void StandardFormattingTest::init()
{
    owner = std::make_unique<QWidget>();
    layer = std::make_unique<cifToHtm>(owner.get());
}

void StandardFormattingTest::cleanup()
{
    // Same order as in destruction. A Qt parent deletes its children, so if the widget went first,
    // a converter parented to it would be deleted twice.
    layer.reset();
    owner.reset();
}

// The column names and types must agree with the QFETCH lines of check(), which looks them up by
// name while the test runs. Every _data function whose partner is check() has to call this before
// its first row.
void StandardFormattingTest::addColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");
}

void StandardFormattingTest::check()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    // Both flags are written for each row, and "C" is simply the case where neither matches. A
    // misspelt mode would therefore run as "C" without any message.
    layer->modeE = mode == QLatin1String("E");
    layer->modeCPlus = mode == QLatin1String("C+");
    QCOMPARE(layer->StandardFormatting(name, value), expected);
}

void StandardFormattingTest::headAndFormulae_data()
{
    addColumns();
    // An empty value is answered with an entity and not with an empty string, whatever rule the
    // name has, unless the rule says otherwise.
    QTest::newRow("empty value") << "_journal_name_full" << "" << "C" << "&unitsp;";
    // The semicolons that delimit a CIF text field are not content, so a field with only a blank
    // between them counts as empty.
    QTest::newRow("text field delimiters only") << "_journal_name_full" << "; ;" << "C" << "&unitsp;";
    // Just one semicolon is taken from each end. The middle one is the author's text and remains.
    QTest::newRow("one delimiter each end") << "_journal_name_full" << ";;;" << "C" << ";";
    // Blanks and line ends next to the delimiters go with them.
    QTest::newRow("text field") << "_journal_name_full" << ";\n  some text \n;" << "C" << "some text";
    // A name without a rule of its own still has its outer blanks removed and its ampersand
    // escaped.
    QTest::newRow("unknown name unchanged") << "_journal_name_full" << " Acta & Co " << "C" << "Acta &amp; Co";
    QTest::newRow("e-mail with ampersand") << "_publ_contact_author_email" << "a&b@x.org" << "C"
                                           << "Correspondence e-mail: a&amp;b@x.org";
    // The label is put in front even when there is no address; the entity then stands where the
    // address would.
    QTest::newRow("empty e-mail") << "_publ_contact_author_email" << "" << "C" << "Correspondence e-mail: &unitsp;";
    QTest::newRow("systematic name") << "_chemical_name_systematic" << "2-methylpropane" << "C" << "2-methylpropane";
    // Rounded to two decimals: 246.287 gives 246.29.
    QTest::newRow("formula weight") << "_chemical_formula_weight" << "246.287" << "C" << "246.29";
    // Names are matched without regard to letter case, and the point of the DDL2 spelling counts
    // as an underscore, so both spellings reach one rule.
    QTest::newRow("formula weight, capitals and DDL2") << "_CHEMICAL.formula_weight" << "246.287" << "C"
                                                        << "246.29";
    // Three things happen here: counts go between tildes as subscripts, charges between carets as
    // superscripts, and the comma between two moieties becomes a middle dot. The blanks that
    // separated the elements disappear.
    QTest::newRow("moiety with charges") << "_chemical_formula_moiety" << "C6 H15 N2 +, Cl -" << "C"
                                         << "C~6~H~15~N~2~^+^&middot;Cl^&minus;^";
    QTest::newRow("sum") << "_chemical_formula_sum" << "C6 H6 O" << "C" << "C~6~H~6~O";
    // A count of one is not printed, so Cu1 O4 S1 keeps only the 4.
    QTest::newRow("counts of one") << "_chemical_formula_sum" << "Cu1 O4 S1" << "C" << "CuO~4~S";
    // The point belongs to the count: 12.5 must not be split into a subscript 12 and a loose .5.
    QTest::newRow("decimal count") << "_chemical_formula_sum" << "C12.5 H20" << "C" << "C~12.5~H~20~";
    // Two numbers follow the bracketed group in different roles. The 6 behind the round bracket is
    // a count, while the 2 behind the square one stands before a sign and is part of the charge.
    QTest::newRow("complex cation") << "_chemical_formula_moiety" << "[Fe(H2 O)6]2+" << "C"
                                    << "[Fe(H~2~O)~6~]^2+^";
    QTest::newRow("bracket count") << "_chemical_formula_moiety" << "(C6 H6)2" << "C" << "(C~6~H~6~)~2~";
    // A number in front of a bracket multiplies the group and stays on the line, unlike the 2
    // behind the bracket in the row above.
    QTest::newRow("multiplier in front") << "_chemical_formula_moiety" << "2(C6 H6)" << "C" << "2(C~6~H~6~)";
    // The blank parts the count from the charge: O4 gives a subscript 4 and 2- a superscript.
    QTest::newRow("sulfate") << "_chemical_formula_moiety" << "S O4 2-" << "C" << "SO~4~^2&minus;^";
    QTest::newRow("bare plus") << "_chemical_formula_moiety" << "K +" << "C" << "K^+^";
    QTest::newRow("plus joined") << "_chemical_formula_moiety" << "Na+" << "C" << "Na^+^";
    // Without a blank, a digit directly before the sign is read as part of the charge, so this is
    // one iron with 2+ and not two irons with a single plus.
    QTest::newRow("iron two plus") << "_chemical_formula_moiety" << "Fe2+" << "C" << "Fe^2+^";
    // The 1 of a single charge is dropped, as a count of one is, and the hyphen becomes a true
    // minus.
    QTest::newRow("charge one minus") << "_chemical_formula_moiety" << "Cl 1-" << "C" << "Cl^&minus;^";
    QTest::newRow("charge one plus") << "_chemical_formula_moiety" << "Na 1+" << "C" << "Na^+^";
    // A digit is lowered only where the element ends behind it. Here a letter follows at once, so
    // the text is left alone; "H2 O" in the next row is lowered.
    QTest::newRow("count before letter") << "_chemical_formula_moiety" << "H2O" << "C" << "H2O";
    QTest::newRow("spaced comma") << "_chemical_formula_moiety" << "C6 H6 , H2 O" << "C" << "C~6~H~6~&middot;H~2~O";
    QTest::newRow("empty formula") << "_chemical_formula_sum" << "" << "C" << "&unitsp;";
}

void StandardFormattingTest::headAndFormulae()
{
    check();
}

void StandardFormattingTest::symmetryAndCell_data()
{
    addColumns();
    QTest::newRow("crystal system") << "_space_group_crystal_system" << "triclinic" << "C" << "Triclinic";
    QTest::newRow("cell setting") << "_symmetry_cell_setting" << "monoclinic" << "E" << "Monoclinic";
    // The full monoclinic symbol is shortened: the two positions that hold only 1 are dropped, and
    // 21 becomes 2 with a subscript 1.
    QTest::newRow("full monoclinic") << "_symmetry_space_group_name_H-M" << "P 1 21/c 1" << "C"
                                     << "<i>P</i>2~1~/<i>c</i>";
    // The parentheses mark the subscript of a screw axis and are replaced by the tildes.
    QTest::newRow("bracketed screw") << "_space_group_name_H-M_alt" << "P 2(1)/n" << "C" << "<i>P</i>2~1~/<i>n</i>";
    QTest::newRow("C 2/c") << "_symmetry_space_group_name_H-M" << "C 2/c" << "C" << "<i>C</i>2/<i>c</i>";
    // The minus sign of an inversion axis becomes the overbar code, which stands before the digit
    // it covers.
    QTest::newRow("bar") << "_symmetry_space_group_name_H-M" << "P -1" << "C" << "<i>P</i>\\=1";
    // Each letter is wrapped in italics by itself, so neighbouring letters give neighbouring tag
    // pairs. Comparisons with this output must expect that form.
    QTest::newRow("cubic") << "_symmetry_space_group_name_H-M" << "F d -3 m" << "C"
                           << "<i>F</i><i>d</i>\\=3<i>m</i>";
    QTest::newRow("three screws") << "_symmetry_space_group_name_H-M" << "P 21 21 21" << "C"
                                  << "<i>P</i>2~1~2~1~2~1~";
    // The blanks settle how the digits group: 4 is a plain axis, 21 a screw axis, 2 a plain axis.
    // Only the 1 is lowered.
    QTest::newRow("tetragonal") << "_symmetry_space_group_name_H-M" << "P 4 21 2" << "C" << "<i>P</i>42~1~2";
    QTest::newRow("hexagonal") << "_symmetry_space_group_name_H-M" << "P 63/m m c" << "C"
                               << "<i>P</i>6~3~/<i>m</i><i>m</i><i>c</i>";
    // The shortening asks for an upper-case lattice letter. With a lower-case p both lone 1s
    // survive.
    QTest::newRow("lower-case lattice not shortened") << "_symmetry_space_group_name_H-M" << "p 1 21/c 1" << "C"
                                                      << "<i>p</i>12~1~/<i>c</i>1";
    // Written without blanks, the symbol keeps both lone 1s, unlike the spaced form further up.
    QTest::newRow("full symbol without blanks, bracketed screw")
        << "_symmetry_space_group_name_H-M" << "P12(1)/n1" << "C" << "<i>P</i>12~1~/<i>n</i>1";
    QTest::newRow("full symbol without blanks") << "_symmetry_space_group_name_H-M" << "P121/n1" << "C"
                                                << "<i>P</i>12~1~/<i>n</i>1";
    // The digits alone would allow more than one reading. The one expected is 31, 2, 1, so the
    // first 1 is lowered and the last stays on the line.
    QTest::newRow("trigonal without blanks: one screw axis") << "_symmetry_space_group_name_H-M" << "P3121" << "C"
                                                             << "<i>P</i>3~1~21";
    // The counterpart to the row above: the same kind of digit run, but read as 4, 21, 2. A rule
    // that always took the first two digits as the screw axis would print a 4 with a subscript 2.
    QTest::newRow("tetragonal without blanks: the screw is the second axis")
        << "_symmetry_space_group_name_H-M" << "P4212" << "C" << "<i>P</i>42~1~2";
    // The trailing x keeps this from being a known symbol, so the digits must be judged by rule. A
    // barred axis cannot be a screw axis, hence 4 stands alone and the pair 21 is the screw.
    QTest::newRow("unlisted without blanks: no screw after a bar")
        << "_symmetry_space_group_name_H-M" << "P-421x" << "C" << "<i>P</i>\\=42~1~<i>x</i>";
    // Again no known symbol, but the parentheses state which digit is lowered: 4 with a subscript
    // 2, then a plain 1.
    QTest::newRow("unlisted without blanks: bracketed screw")
        << "_symmetry_space_group_name_H-M" << "P4(2)1x" << "C" << "<i>P</i>4~2~1<i>x</i>";
    QTest::newRow("unknown symbol") << "_symmetry_space_group_name_H-M" << "?" << "C" << "?";
    // The letters of a symbol are set in italics, and the entity for an empty value must not go
    // through that step, or tags would land inside its name.
    QTest::newRow("empty symbol keeps its entity") << "_symmetry_space_group_name_H-M" << "" << "C" << "&unitsp;";
    // The part before the parenthesis is treated like an ordinary symbol. In the codes for Greek
    // letters the letter belongs to the backslash, so it is not wrapped in italics; an empty pair
    // of tags follows the code instead.
    QTest::newRow("superspace codes stay upright") << "_space_group_ssg_name" << "P2/m(\\a0\\g)00" << "C"
                                                   << "<i>P</i>2/<i>m</i>(\\a<i></i>0\\g<i></i>)00";
    QTest::newRow("superspace with blanks") << "_space_group_ssg_name_IT" << "P 21 21 21 (00\\g)" << "C"
                                            << "<i>P</i>2~1~2~1~2~1~(00\\g<i></i>)";
    // Two kinds of parentheses meet here: those around a single 1 mark screw axes and vanish,
    // those around the modulation vector stay.
    QTest::newRow("superspace without blanks") << "_space_group_ssg_name" << "P2(1)2(1)2(1)(00\\g)000" << "C"
                                               << "<i>P</i>2~1~2~1~2~1~(00\\g<i></i>)000";
    // A Hall symbol has its own notation. The leading minus is no overbar and the letters are not
    // set in italics.
    QTest::newRow("Hall symbol") << "_symmetry_space_group_name_Hall" << "-P 2ybc" << "C" << "-P 2ybc";
    // An angle of exactly 90 loses its decimals, since they only repeat a value fixed by symmetry.
    // With an uncertainty, as in "90.0(1)" below, the angle was measured and keeps them.
    QTest::newRow("right angle") << "_cell_angle_beta" << "90.000" << "C" << "90";
    QTest::newRow("right angle, DDL2") << "_cell.angle_beta" << "90.000" << "E" << "90";
    // The same holds for 120 degrees in gamma, the hexagonal angle. In alpha, as the next row
    // shows, 120.00 is an ordinary number.
    QTest::newRow("gamma 120") << "_cell_angle_gamma" << "120.00" << "C" << "120";
    QTest::newRow("alpha 120 keeps decimals") << "_cell_angle_alpha" << "120.00" << "C" << "120.00";
    QTest::newRow("short angle") << "_cell_angle_alpha" << "90" << "C" << "90";
    QTest::newRow("angle with s.u.") << "_cell_angle_alpha" << "90.0(1)" << "C" << "90.0 (1)";
    // An uncertainty of 10 is written as 1, and the value gives up its last digit to match:
    // 7.5230(10) and 7.523(1) both mean plus or minus 0.001.
    QTest::newRow("s.u. of ten") << "_cell_length_c" << "7.5230(10)" << "C" << "7.523 (1)";
    QTest::newRow("s.u. of ten, more digits") << "_cell_length_c" << "7.52300(10)" << "C" << "7.5230 (1)";
    // Volumes are cut to two decimals and the uncertainty follows: 0.008 rounds up to 0.01, which
    // in the last digit kept is 1.
    QTest::newRow("volume") << "_cell_volume" << "1234.567(8)" << "C" << "1234.57 (1)";
    // Free text under this name passes through the same step that puts a blank before an
    // uncertainty, so any opening parenthesis gets one.
    QTest::newRow("wave-vector text") << "_cell_wave_vectors_meas_details" << "see(ref)" << "C" << "see (ref)";
    // Temperatures print as whole numbers without their uncertainty; 173.15 in the next row gives
    // 173.
    QTest::newRow("temperature s.u. dropped") << "_cell_measurement_temperature" << "100(2)" << "C" << "100";
    QTest::newRow("preparation temperature") << "_pd_prep_temperature" << "173.15" << "C" << "173";
    QTest::newRow("reflections used") << "_cell_measurement_reflns_used" << "945" << "C" << "945";
    // The mode decides the first letter: a capital in "C", lower case in "E". The capital of the
    // second word goes in both.
    QTest::newRow("colour in vocabulary") << "_exptl_crystal_colour" << "Light Yellow" << "C" << "Light yellow";
    QTest::newRow("colour in E") << "_exptl_crystal_colour" << "Light Yellow" << "E" << "light yellow";
    // An unknown lustre gives an empty string, whereas the primary colour in the next row keeps
    // its question mark.
    QTest::newRow("lustre unknown") << "_exptl_crystal_colour_lustre" << "?" << "C" << "";
    QTest::newRow("primary unknown") << "_exptl_crystal_colour_primary" << "?" << "C" << "?";
    QTest::newRow("primary") << "_exptl_crystal_colour_primary" << "Yellow" << "C" << "yellow";
    QTest::newRow("description in E") << "_exptl_crystal_description" << "block" << "E" << "Block";
    // The leading capital is given in "C" only; the same value in "C+" comes back as written.
    QTest::newRow("shape") << "_pd_spec_shape" << "flat sheet" << "C" << "Flat sheet";
    QTest::newRow("shape in C+") << "_pd_spec_shape" << "flat sheet" << "C+" << "flat sheet";
    // Densities have three decimals, so 1.23456 gives 1.235.
    QTest::newRow("density") << "_exptl_crystal_density_diffrn" << "1.23456" << "C" << "1.235";
}

void StandardFormattingTest::symmetryAndCell()
{
    check();
}

void StandardFormattingTest::absorptionAndRadiation_data()
{
    addColumns();
    QTest::newRow("mu") << "_exptl_absorpt_coefficient_mu" << "0.1234" << "C" << "0.12";
    // A text that only begins with a number is no number to round.
    QTest::newRow("mu as an expression") << "_exptl_absorpt_coefficient_mu" << "0.014 + 0.0018 * \\l" << "C"
                                         << "0.014 + 0.0018 * \\l";
    // Known codes are matched without regard to case and written in one form. In "C" that form
    // begins with a capital, in "E" and "C+" with a small letter, whatever the author typed.
    QTest::newRow("multi-scan") << "_exptl_absorpt_correction_type" << "multi-scan" << "C" << "Multi-scan";
    QTest::newRow("multi-scan in E") << "_exptl_absorpt_correction_type" << "Multi-scan" << "E" << "multi-scan";
    // The spelling without a hyphen is accepted too and gets one.
    QTest::newRow("multiscan") << "_exptl_absorpt_correction_type" << "MULTISCAN" << "C" << "Multi-scan";
    // The word psi becomes the CIF code for the Greek letter, so there is no first letter to
    // capitalise.
    QTest::newRow("psi-scan") << "_exptl_absorpt_correction_type" << "psi-scan" << "C" << "\\y scan";
    QTest::newRow("empirical") << "_exptl_absorpt_correction_type" << "empirical" << "C"
                               << "Empirical (using intensity measurements)";
    QTest::newRow("empirical in C+") << "_exptl_absorpt_correction_type" << "empirical" << "C+"
                                     << "empirical (using intensity measurements)";
    QTest::newRow("semi-empirical") << "_exptl_absorpt_correction_type" << "semi-empirical" << "C"
                                    << "Semi-empirical (using intensity measurements)";
    QTest::newRow("refdelf") << "_exptl_absorpt_correction_type" << "refdelf" << "C"
                             << "Part of the refinement model (\\D<i>F</i>)";
    QTest::newRow("cylinder") << "_exptl_absorpt_correction_type" << "cylinder" << "C"
                              << "For a cylinder mounted on the \\f axis";
    QTest::newRow("sphere in E") << "_exptl_absorpt_correction_type" << "sphere" << "E" << "for a sphere";
    QTest::newRow("gaussian in E") << "_exptl_absorpt_correction_type" << "Gaussian" << "E" << "gaussian";
    QTest::newRow("none") << "_exptl_absorpt_correction_type" << "none" << "C" << "None";
    // The process details know the same codes as the correction type but give them in lower case
    // even in "C". The two names therefore cannot share one expected text.
    QTest::newRow("process multi-scan") << "_exptl_absorpt_process_details" << "multi-scan" << "C" << "multi-scan";
    QTest::newRow("process sphere") << "_exptl_absorpt_process_details" << "sphere" << "C" << "for a sphere";
    // Transmission factors have three decimals: 0.61234 gives 0.612.
    QTest::newRow("transmission") << "_exptl_absorpt_correction_T_min" << "0.61234" << "C" << "0.612";
    QTest::newRow("ambient temperature") << "_diffrn_ambient_temperature" << "293(2)" << "C" << "293";
    // The type is taken apart into element, shell and line: a blank is put behind the element, the
    // K is set in italics, and the Greek code stays upright behind it.
    QTest::newRow("MoK\\a") << "_diffrn_radiation_type" << "MoK\\a" << "C" << "Mo <i>K</i>\\a";
    // A small k is raised to the capital that names the shell.
    QTest::newRow("Mo k\\a") << "_diffrn_radiation_type" << "Mo k\\a" << "C" << "Mo <i>K</i>\\a";
    // A plain small a behind the K is taken for alpha and written as its code. A capital A, as in
    // "MOKA" below, is left as it is.
    QTest::newRow("CuKa") << "_diffrn_radiation_type" << "CuKa" << "C" << "Cu <i>K</i>\\a";
    QTest::newRow("Cu K\\b") << "_diffrn_radiation_type" << "Cu K\\b" << "C" << "Cu <i>K</i>\\b";
    QTest::newRow("hyphen after element") << "_diffrn_radiation_type" << "Mo-K\\a" << "C" << "Mo  <i>K</i>\\a";
    QTest::newRow("capitals") << "_diffrn_radiation_type" << "MOKA" << "C" << "Mo <i>K</i>A";
    QTest::newRow("synchrotron") << "_diffrn_radiation_type" << "synchrotron" << "C" << "Synchrotron";
    // The wavelength is not rounded; its five decimals carry meaning.
    QTest::newRow("wavelength") << "_diffrn_radiation_wavelength" << "0.71073" << "C" << "0.71073";
    // This name gets its capital in "E" as well, unlike the correction type.
    QTest::newRow("monochromator in E") << "_diffrn_radiation_monochromator" << "graphite" << "E" << "Graphite";
    // A line break is put before the long last word, so that it can wrap in a narrow table column.
    QTest::newRow("device") << "_diffrn_measurement_device" << "CCD area detector diffractometer" << "C"
                            << "CCD area detector <br>diffractometer";
    // Where a hyphen joins the last word, the break goes behind the hyphen and no blank is added.
    QTest::newRow("device type") << "_diffrn_measurement_device_type" << "kappa-diffractometer" << "C"
                                 << "Kappa-<br>diffractometer";
    // A line end in the value counts as a blank, so the result has the same shape as that of a
    // value on one line.
    QTest::newRow("device on two lines") << "_diffrn_measurement_device" << "area detector\ndiffractometer"
                                         << "C" << "Area detector <br>diffractometer";
    QTest::newRow("mounting") << "_pd_spec_mounting" << "packed powder pellet" << "C" << "Packed powder pellet";
    QTest::newRow("mounting in E") << "_pd_spec_mounting" << "packed powder pellet" << "E"
                                   << "packed powder pellet";
}

void StandardFormattingTest::absorptionAndRadiation()
{
    check();
}

void StandardFormattingTest::dataCollection_data()
{
    addColumns();
    // The scan methods are codes that are written out in words, and "Fixed" below shows that their
    // letter case does not matter.
    QTest::newRow("continuous") << "_pd_meas_scan_method" << "cont" << "C" << "Continuous";
    QTest::newRow("fixed") << "_pd_meas_scan_method" << "Fixed" << "C" << "Stationary detector";
    QTest::newRow("time of flight") << "_pd_meas_scan_method" << "tof" << "C" << "Time of flight";
    QTest::newRow("step") << "_pd_meas_scan_method" << "step" << "C" << "Step";
    QTest::newRow("continuous in E") << "_pd_meas_scan_method" << "cont" << "E" << "continuous";
    QTest::newRow("fixed in E") << "_pd_meas_scan_method" << "Fixed" << "E" << "Stationary detector";
    // Three steps show in one value: the names of Greek letters become codes, the double hyphen
    // becomes an en dash, and the word "scans" is added.
    QTest::newRow("omega 2theta") << "_diffrn_measurement_method" << "omega--2theta" << "C" << "\\w&ndash;2\\q scans";
    // The word is not added a second time to a value that already ends with it.
    QTest::newRow("omega scans") << "_diffrn_measurement_method" << "\\w scans" << "C" << "\\w scans";
    QTest::newRow("scans appended") << "_diffrn_measurement_method" << "CCD rotation images" << "C"
                                    << "CCD rotation images scans";
    QTest::newRow("Scan with capital") << "_diffrn_measurement_method" << "\\w Scan" << "C" << "\\w Scan scans";
    // The hyphen of a negative number becomes the minus entity; the positive limit below passes
    // unchanged.
    QTest::newRow("index limit") << "_diffrn_reflns_limit_k_min" << "-12" << "C" << "&minus;12";
    QTest::newRow("positive index limit") << "_diffrn_reflns_limit_k_max" << "12" << "C" << "12";
    // Only the bare "0" is turned into a word. "0.0" in a later row is a measured number and keeps
    // its decimal.
    QTest::newRow("no decay") << "_diffrn_standards_decay_%" << "0" << "C" << "none";
    // The sign is replaced and the value rounded to one decimal: -2.14 gives 2.1 behind the minus
    // entity.
    QTest::newRow("negative decay") << "_diffrn_standards_decay_%" << "-2.14" << "C" << "&minus;2.1";
    QTest::newRow("decay with percent") << "_diffrn_standards_decay_%" << "1.5%" << "C" << "1.5";
    QTest::newRow("decay 0.0") << "_diffrn_standards_decay_%" << "0.0" << "C" << "0.0";
    // The code word is replaced inside running text too, and the sentence begins with a capital.
    QTest::newRow("Fsqd") << "_refine_special_details" << "refined against Fsqd" << "C"
                          << "Refined against <i>F</i>^2^";
    // Structure factors and R stand in italics inside a sentence, sigma becomes its code, and the
    // greater-than sign stays a plain character. The other words must come through untouched.
    QTest::newRow("threshold sentence") << "_refine_special_details"
                                        << "The threshold expression of F^2^ > 2sigma(F^2^) is used only for "
                                           "calculating R-factors(gt) etc."
                                        << "C"
                                        << "The threshold expression of <i>F</i>^2^ > 2\\s(<i>F</i>^2^) is used "
                                           "only for calculating <i>R</i>-factors(gt) etc.";
    // An R that follows another letter is not set in italics by the rule for running text, and "E"
    // adds no capital.
    QTest::newRow("wR untouched") << "_refine_special_details" << "wR is" << "E" << "wR is";
    // This row and the next two must agree: the compact code, the written-out word and the form
    // without a left-hand side all end as the same expression, with blanks around the sign.
    QTest::newRow("threshold code") << "_reflns_threshold_expression" << "I>2\\s(I)" << "C"
                                    << "<i>I</i> > 2\\s(<i>I</i>)";
    QTest::newRow("threshold words") << "_reflns_threshold_expression" << "I > 2sigma(I)" << "C"
                                     << "<i>I</i> > 2\\s(<i>I</i>)";
    QTest::newRow("bare threshold") << "_reflns_threshold_expression" << ">2sigma(I)" << "C"
                                    << "<i>I</i> > 2\\s(<i>I</i>)";
    QTest::newRow("bare threshold of three") << "_reflns_observed_criterion" << ">3sigma(I)" << "C"
                                             << " > 3\\s(<i>I</i>)";
    // The two characters of the sign become a single entity, with a blank on either side.
    QTest::newRow("F squared") << "_reflns_threshold_expression" << "F^2^>=4sigma(F^2^)" << "C"
                               << "<i>F</i>^2^ &ge; 4\\s(<i>F</i>^2^)";
    // A bare multiplier is completed with sigma and the quantity that the data name stands for,
    // here I, and F for the name ending in _F.
    QTest::newRow("sigma I multiplier") << "_reflns_observed_criterion_sigma_I" << "2" << "C" << "2\\s(<i>I</i>)";
    // A value that already holds the sigma code is taken as complete, so nothing is added.
    QTest::newRow("sigma I complete") << "_reflns_observed_criterion_sigma_I" << "2\\s" << "C" << "2\\s";
    QTest::newRow("sigma F multiplier") << "_reflns_observed_criterion_sigma_F" << "4" << "C" << "4\\s(<i>F</i>)";
    QTest::newRow("reflection count") << "_reflns_number_gt" << "2345" << "C" << "2345";
    // Angles of this kind have one decimal: 27.48 gives 27.5. R values in the next row have three.
    QTest::newRow("theta max") << "_diffrn_reflns_theta_max" << "27.48" << "C" << "27.5";
    QTest::newRow("R equivalents") << "_diffrn_reflns_av_R_equivalents" << "0.0436" << "C" << "0.044";
    QTest::newRow("standards count") << "_diffrn_standards_number" << "3" << "C" << "3";
    QTest::newRow("empty wavelength") << "_pd_proc_wavelength" << "" << "C" << "&unitsp;";
    QTest::newRow("excluded regions") << "_pd_proc_info_excluded_regions" << "none" << "C" << "None";
}

void StandardFormattingTest::dataCollection()
{
    check();
}

void StandardFormattingTest::refinement_data()
{
    addColumns();
    QTest::newRow("Fsqd coefficient") << "_refine_ls_structure_factor_coef" << "Fsqd" << "C" << "<i>F</i>^2^";
    QTest::newRow("F coefficient in E") << "_refine_ls_structure_factor_coef" << "F" << "E" << "<i>F</i>";
    QTest::newRow("Inet coefficient") << "_refine_ls_structure_factor_coef" << "Inet" << "C" << "<i>I</i>~net~";
    QTest::newRow("full") << "_refine_ls_matrix_type" << "full" << "C" << "Full";
    QTest::newRow("fullcycle") << "_refine_ls_matrix_type" << "fullcycle" << "C"
                               << "Full with fixed elements per cycle";
    // The CIF's mark for "inapplicable" is answered like the code "full", in the letter case of
    // the mode.
    QTest::newRow("inapplicable matrix") << "_refine_ls_matrix_type" << "." << "C" << "Full";
    QTest::newRow("sparse") << "_refine_ls_matrix_type" << "sparse" << "C" << "Selected elements only";
    // The codes of this name are matched with their letter case, so capitals pass through as free
    // text.
    QTest::newRow("FULL is no code") << "_refine_ls_matrix_type" << "FULL" << "C" << "FULL";
    QTest::newRow("sparse in E") << "_refine_ls_matrix_type" << "sparse" << "E" << "selected elements only";
    QTest::newRow("inapplicable matrix in C+") << "_refine_ls_matrix_type" << "." << "C+" << "full";
    QTest::newRow("R gt") << "_refine_ls_R_factor_gt" << "0.0412" << "C" << "0.041";
    // Two decimals here against three for R factors: 1.046 gives 1.05.
    QTest::newRow("goodness of fit") << "_refine_ls_goodness_of_fit_ref" << "1.046" << "C" << "1.05";
    QTest::newRow("reflections") << "_refine_ls_number_reflns" << "2345" << "C" << "2345";
    // Value and uncertainty are rounded together to three decimals: 1.2345 gives 1.235, and 0.0025
    // gives 0.003, written as 3.
    QTest::newRow("wR with s.u.") << "_refine_ls_wR_factor_ref" << "1.2345(25)" << "C" << "1.235 (3)";
    QTest::newRow("free R, DDL2") << "_refine.ls_R_factor_R_free" << "0.23456" << "C" << "0.235";
    QTest::newRow("shell R") << "_refine_ls_shell.R_factor_all" << "0.23456" << "C" << "0.235";
    // The rule for R factors does not reach this name, although it holds the same words, so all
    // five decimals come back.
    QTest::newRow("weighted free R not caught") << "_refine.ls_wR_factor_R_free" << "0.23456" << "C" << "0.23456";
    // This name begins like that of the free R factor and so reaches the number rule. Text that is
    // no number must survive it; only the blank before the parenthesis is added.
    QTest::newRow("error details through numbers") << "_refine.ls_R_factor_R_free_error_details" << "see(1)"
                                                   << "C" << "see (1)";
    QTest::newRow("unknown R") << "_refine_ls_R_factor_all" << "?" << "C" << "?";
    // The CIF's "inapplicable" used to come back empty, leaving a hole in the table.
    QTest::newRow("inapplicable R stays") << "_refine_ls_R_factor_all" << "." << "C" << ".";
    // The treatment codes become sentences, and "Constr" in the next row shows that their letter
    // case does not matter.
    QTest::newRow("hydrogen refall") << "_refine_ls_hydrogen_treatment" << "refall" << "C"
                                     << "All H-atom parameters refined";
    QTest::newRow("hydrogen Constr") << "_refine_ls_hydrogen_treatment" << "Constr" << "C"
                                     << "H-atom parameters constrained";
    QTest::newRow("hydrogen mixed") << "_refine_ls_hydrogen_treatment" << "mixed" << "C"
                                    << "H atoms treated by a mixture of independent and constrained refinement";
    QTest::newRow("hydrogen refU") << "_refine_ls_hydrogen_treatment" << "refU" << "C"
                                   << "Only H-atom displacement parameters refined";
    QTest::newRow("hydrogen none") << "_refine_ls_hydrogen_treatment" << "none" << "C" << "No H atoms present";
    QTest::newRow("hydrogen undef") << "_refine_ls_hydrogen_treatment" << "undef" << "C"
                                    << "H-atom parameters not defined";
    QTest::newRow("hydrogen inapplicable") << "_refine_ls_hydrogen_treatment" << "." << "C"
                                           << "H-atom parameters not defined";
    QTest::newRow("hydrogen unknown") << "_refine_ls_hydrogen_treatment" << "?" << "C"
                                      << "H-atom parameters not defined?";
    // A text that is no code is kept and only gets its capital.
    QTest::newRow("hydrogen own words") << "_refine_ls_hydrogen_treatment" << "riding model" << "C" << "Riding model";
    // The abbreviation is also completed inside the author's own sentence, here at its end.
    QTest::newRow("hydrogen abbreviation") << "_refine_ls_hydrogen_treatment" << "H atoms constr" << "C"
                                           << "H atoms constrained";
    // A word already written out must not be lengthened again, although it begins with the
    // abbreviation.
    QTest::newRow("hydrogen written out") << "_refine_ls_hydrogen_treatment" << "constrained to parent atoms"
                                          << "C" << "Constrained to parent atoms";
    // The abbreviation rule used to write "constrainedaints".
    QTest::newRow("hydrogen constraints") << "_refine_ls_hydrogen_treatment" << "H atoms with Constraints" << "C"
                                          << "H atoms with Constraints";
}

void StandardFormattingTest::refinement()
{
    check();
}

void StandardFormattingTest::weightingAndSolution_data()
{
    addColumns();
    // Neither coefficient ends in a zero, so this scheme tests the layout of the formula apart
    // from the trimming of numbers, which has its own rows below.
    const QString scheme = "calc w=1/[\\s^2^(Fo^2^)+(0.0458P)^2^+0.3587P] where P=(Fo^2^+2Fc^2^)/3";
    // Shared by the next two rows. The quantities w, F and P are in italics, the o and c of F
    // become subscripts, blanks surround the signs, and a line break comes before "where".
    const QString formula = "<i>w</i> = 1/[\\s^2^(<i>F</i>~o~^2^) + (0.0458<i>P</i>)^2^ + 0.3587<i>P</i>]  <br>where "
                            "<i>P</i> = (<i>F</i>~o~^2^ + 2<i>F</i>~c~^2^)/3";
    // The two names differ only in what comes before the formula: the scheme writes "calc" out as
    // a word, while the details drop it and leave blanks.
    QTest::newRow("scheme formula") << "_refine_ls_weighting_scheme" << scheme << "C" << "Calculated " + formula;
    QTest::newRow("details formula") << "_refine_ls_weighting_details" << scheme << "C" << "  " + formula;
    // A term whose coefficient is zero is removed together with its plus sign, and the trailing
    // zero of 0.0420 is cut.
    QTest::newRow("zero term dropped") << "_refine_ls_weighting_scheme"
                                       << "w=1/[\\s^2^(Fo^2^)+(0.0420P)^2^+0.0000P]" << "C"
                                       << "<i>w</i> = 1/[\\s^2^(<i>F</i>~o~^2^) + (0.042<i>P</i>)^2^]";
    // Zeros go only from a fraction; the point goes with the last of them.
    QTest::newRow("whole coefficient") << "_refine_ls_weighting_details"
                                       << "w=1/[\\s^2^(Fo^2^)+(0.1000P)^2^+100.0000P]" << "C"
                                       << "<i>w</i> = 1/[\\s^2^(<i>F</i>~o~^2^) + (0.1<i>P</i>)^2^ + 100<i>P</i>]";
    // There is no fraction here, so the zero is part of the number: cutting it would turn 20P into
    // 2P.
    QTest::newRow("whole coefficient without a point") << "_refine_ls_weighting_scheme" << "w=1/[\\s^2^(Fo^2^)+20P]"
                                                       << "C" << "<i>w</i> = 1/[\\s^2^(<i>F</i>~o~^2^) + 20<i>P</i>]";
    QTest::newRow("sigma scheme") << "_refine_ls_weighting_scheme" << "Sigma" << "C"
                                  << "Weighting scheme based on measured s.u.'s ";
    QTest::newRow("sigma powder") << "_pd_proc_ls_weight" << "SIGMA" << "C"
                                  << "Weighting scheme based on measured s.u.'s ";
    // The bare code says nothing beyond the formula that the details give, so it prints as a
    // blank. The powder name answers with a non-breaking blank instead.
    QTest::newRow("calc scheme") << "_refine_ls_weighting_scheme" << "Calc" << "C" << " ";
    QTest::newRow("calc powder") << "_pd_proc_ls_weight" << "calc" << "C" << "&nbsp;";
    // Under the details name a code, an unknown value and the lookup sentinel all give a single
    // blank, so no stray word stands beside the scheme.
    QTest::newRow("sigma details") << "_refine_ls_weighting_details" << "sigma" << "C" << " ";
    QTest::newRow("unknown details") << "_refine_ls_weighting_details" << "?" << "C" << " ";
    QTest::newRow("sentinel details") << "_refine_ls_weighting_details" << "NOT FOUND" << "C" << " ";
    // Unlike the names in lookupSentinelKeepsItsForm_data, the weighting names turn the sentinel
    // into a blank, so a caller cannot tell from the result that the lookup failed.
    QTest::newRow("sentinel scheme") << "_refine_ls_weighting_scheme" << "NOT FOUND" << "C" << " ";
    QTest::newRow("empty scheme") << "_refine_ls_weighting_scheme" << "" << "C" << "&unitsp;";
    // The word before a formula is only written out when it is in lower case; with a capital it
    // stays as the author has it.
    QTest::newRow("Calc in a longer text") << "_refine_ls_weighting_scheme" << "Calc w=1/[\\s^2^(Fo^2^)]" << "C"
                                           << "Calc <i>w</i> = 1/[\\s^2^(<i>F</i>~o~^2^)]";
    // A shift of zero prints as less than 0.001, however many decimals the zero was written with.
    // The value 0.001 itself stays a plain number.
    QTest::newRow("shift zero") << "_refine_ls_shift/su_max" << "0.000" << "C" << "&lt; 0.001";
    QTest::newRow("shift four zeros") << "_refine_ls_shift/su_max" << "0.0000" << "C" << "&lt; 0.001";
    QTest::newRow("shift integer zero") << "_refine_ls_shift/su_max" << "0" << "C" << "&lt; 0.001";
    QTest::newRow("shift small") << "_refine_ls_shift/su_max" << "0.001" << "C" << "0.001";
    // Here the data name carries the "less than", so the sign is added to a value that is not
    // zero.
    QTest::newRow("shift less than") << "_refine_ls_shift/su_max_lt" << "0.001" << "C" << "&lt; 0.001";
    QTest::newRow("peak") << "_refine_diff_density_max" << "0.254" << "C" << "0.25";
    QTest::newRow("hole") << "_refine_diff_density_min" << "-0.25" << "C" << "&minus;0.25";
    // Values like this one are not rounded; only the blank before the uncertainty is added.
    QTest::newRow("extinction") << "_refine_ls_extinction_coef" << "0.0012(3)" << "C" << "0.0012 (3)";
    QTest::newRow("Flack") << "_refine_ls_abs_structure_Flack" << "-0.02(3)" << "C" << "&minus;0.02 (3)";
    QTest::newRow("direct") << "_atom_sites_solution_primary" << "direct" << "C"
                            << "Structure-invariant direct methods";
    QTest::newRow("direct in E") << "_atom_sites_solution_primary" << "direct" << "E"
                                 << "structure-invariant direct methods";
    QTest::newRow("geom") << "_atom_sites_solution_hydrogens" << "geom" << "C" << "Inferred from neighbouring sites";
    QTest::newRow("difmap") << "_atom_sites_solution_secondary" << "difmap" << "C" << "Difference Fourier map";
    // The solution codes are matched with their letter case. With a capital the word counts as the
    // author's text, is not expanded, and keeps its capital even in "E".
    QTest::newRow("code with capital") << "_atom_sites_solution_secondary" << "Direct" << "E" << "Direct";
    QTest::newRow("extinction method") << "_refine_ls_extinction_method" << "none" << "C" << "None";
    QTest::newRow("extinction method in E") << "_refine_ls_extinction_method" << "none" << "E" << "none";
    // Names of the geometry loops do not give back their value but a fixed marker, since a single
    // value means nothing outside its row.
    QTest::newRow("bond") << "_geom_bond_distance" << "1.523(2)" << "C" << "CIFLOOPITEM";
    QTest::newRow("bond, DDL2") << "_geom_bond.distance" << "1.523(2)" << "C" << "CIFLOOPITEM";
    // The marker comes before the check for an empty value, so no entity appears here.
    QTest::newRow("empty angle symmetry") << "_geom_angle_site_symmetry_1" << "" << "C" << "CIFLOOPITEM";
    QTest::newRow("extra-table column") << "_geom_extra_tableA_col_1" << "C1" << "C" << "CIFLOOPITEM";
    // The heading is a single text and not a loop column, so it is formatted and escaped like any
    // other.
    QTest::newRow("extra-table heading") << "_geom_extra_table_head_A" << "Selected distances & angles" << "C"
                                         << "Selected distances &amp; angles";
    QTest::newRow("footnote") << "_geom_table_footnote_1" << ";\n;" << "C" << "&unitsp;";
    QTest::newRow("geometry details") << "_geom_special_details" << "x" << "C" << "x";
}

void StandardFormattingTest::weightingAndSolution()
{
    check();
}

// There is no value column because every row is tested with the same sentinel. The names are
// picked for rules that would change its letters, its blank or its case.
void StandardFormattingTest::lookupSentinelKeepsItsForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Callers recognise the sentinel only as written; these rules used to
    // reshape it into text that reached the paper.
    QTest::newRow("coefficient") << "_refine_ls_structure_factor_coef" << "NOT FOUND";
    QTest::newRow("threshold") << "_reflns_threshold_expression" << "NOT FOUND";
    QTest::newRow("sigma F") << "_reflns_observed_criterion_sigma_F" << "NOT FOUND";
    // The rule that adds "scans" must skip the sentinel.
    QTest::newRow("measurement method") << "_diffrn_measurement_method" << "NOT FOUND";
    // The rule for formulae removes blanks between elements, which would join the two words.
    QTest::newRow("formula") << "_chemical_formula_moiety" << "NOT FOUND";
    QTest::newRow("colour") << "_exptl_crystal_colour" << "NOT FOUND";
    // The rule for symbols would set each letter in italics.
    QTest::newRow("space group") << "_symmetry_space_group_name_H-M" << "NOT FOUND";
    QTest::newRow("R factor") << "_refine_ls_R_factor_gt" << "NOT FOUND";
    QTest::newRow("matrix type") << "_refine_ls_matrix_type" << "NOT FOUND";
    QTest::newRow("unknown name") << "_journal_name_full" << "NOT FOUND";
    // The geometry names answer with their marker whatever value they get, the sentinel included.
    QTest::newRow("geometry answers with its marker") << "_geom_torsion_site_symmetry_1" << "CIFLOOPITEM";
}

void StandardFormattingTest::lookupSentinelKeepsItsForm()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The blanks around the sentinel are deliberate: it must be recognised with them and returned
    // without them.
    QCOMPARE(layer->StandardFormatting(name, QStringLiteral(" NOT FOUND ")), expected);
}

void StandardFormattingTest::formulaWithMarkupIsLogged()
{
    // Markup in a formula is reported but not removed: the blanks go as usual, and the tag and the
    // tildes come back as they were.
    QCOMPARE(layer->StandardFormatting("_chemical_formula_sum", "C~6~ H~6~ <b>"), QStringLiteral("C~6~H~6~<b>"));
    // The message quotes the value as it was given, blanks included, but with the tag escaped, so
    // that the log shows it as characters and does not apply it.
    QVERIFY(layer->messageLog->logText().contains(
        QStringLiteral("_chemical_formula_sum C~6~ H~6~ &lt;b&gt; should not contain ~ or ^")));
    QCOMPARE(layer->statusText, QStringLiteral("_chemical_formula_sum C~6~ H~6~ &lt;b&gt; should not contain ~ or ^"));
}

void StandardFormattingTest::colourOutsideVocabularyIsLogged()
{
    QCOMPARE(layer->StandardFormatting("_exptl_crystal_colour", "light yellow"), QStringLiteral("Light yellow"));
    // This has to stand before the next call, which uses a colour outside the vocabulary. It shows
    // that a known colour leaves no message.
    QVERIFY(layer->messageLog->logText().isEmpty());
    // The warning does not change the result: the colour is formatted like a known one.
    QCOMPARE(layer->StandardFormatting("_exptl_crystal_colour", "pale yellow"), QStringLiteral("Pale yellow"));
    QCOMPARE(layer->statusText, QStringLiteral("c"));
    QCOMPARE(layer->StandardFormatting("_exptl_crystal_colour", ""), QStringLiteral("&unitsp;"));
}

// The same value is formatted before and after the list is loaded, on one converter, so the
// difference can only come from the list.
void StandardFormattingTest::programsOfLoadedListInCorrectionType()
{
    // Standard formatting never loads the program list; it uses one loaded earlier.
    QCOMPARE(layer->StandardFormatting("_exptl_absorpt_correction_type", "multi-scan (xyzabs; Smith, 2001)"),
             QStringLiteral("Multi-scan (xyzabs; Smith, 2001)"));
    QTemporaryDir dir;
    // After this the listed name is found without regard to case inside other text and printed in
    // italic capitals.
    layer->getComProgRegExps(testFiles::write(dir, "prog.map", "xyzabs\n"));
    QCOMPARE(layer->StandardFormatting("_exptl_absorpt_correction_type", "multi-scan (xyzabs; Smith, 2001)"),
             QStringLiteral("Multi-scan (<i>XYZABS</i>; Smith, 2001)"));
    // The hyphen between the name and its version number is dropped, so both are printed as one
    // name, and the blank at the end goes.
    QCOMPARE(layer->StandardFormatting("_refine_ls_abs_structure_details", "Flack (1983), xyzabs-2 "),
             QStringLiteral("Flack (1983), <i>XYZABS2</i>"));
}

void StandardFormattingTest::listedSymbolsWithoutBlanks()
{
    // Every symbol of the space-group list, written without blanks, with and
    // without parentheses around the subscript of its screw axes, prints as
    // the listed form reads: a position that begins with two digits is a
    // screw axis, nothing else is.
    QFile list(QCoreApplication::applicationDirPath() + QStringLiteral("/user/spacegrps.txt"));
    // The list is read from the user directory beside the test program, so the test fails at once
    // where that has not been set up.
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    int symbols = 0;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine());
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // Fields are parted by at signs and counted from zero. A line that lacks one of the two
        // fields read below gives an empty symbol, which is formatted as an entity and so fails
        // the comparison instead of being passed over.
        const QStringList fields = line.split(QLatin1Char('@'));
        for (int field : {1, 3}) {
            // Runs of blanks and the line end are reduced first; otherwise the split would yield
            // empty positions.
            const QStringList positions = fields.value(field).simplified().split(QLatin1Char(' '));
            QString plain, bracketed, expected;
            for (const QString &position : positions) {
                // The match must lie at the start of the position: "21/c" is a screw axis, "2/m"
                // and "-3" are not.
                const bool screw = QRegExp(QStringLiteral("^\\d\\d")).indexIn(position) == 0;
                plain += position;
                // For "21/c" this adds "2(1)/c" to the bracketed spelling, and the next line adds
                // 2, a subscript 1 and "/c" to the expected text. Without a screw axis the two
                // spellings are the same.
                bracketed += screw ? position.left(1) + '(' + position.at(1) + ')' + position.mid(2) : position;
                expected += screw ? position.left(1) + '~' + position.at(1) + '~' + position.mid(2) : position;
            }
            // One pass over the finished text wraps each letter. The replacement is not searched
            // again, so the letter inside the new tags is not wrapped in turn.
            expected.replace(QRegExp(QStringLiteral("([A-Za-z])")), QStringLiteral("<i>\\1</i>"));
            expected.replace(QLatin1String("-"), QLatin1String("\\="));
            // A failed check leaves the whole function, so the message names the first symbol that
            // went wrong and the rest are not tried.
            for (const QString &written : {plain, bracketed})
                QVERIFY2(layer->StandardFormatting("_symmetry_space_group_name_H-M", written) == expected,
                         qPrintable(written));
            ++symbols;
        }
    }
    // Guards against a list that is empty or holds only comment lines, for which the loop would
    // pass without checking anything. Each line counts twice, once for each field read, so more
    // than 500 lines are needed.
    QVERIFY(symbols > 1000);
}

KESTROW_TEST(StandardFormattingTest)
#include "standardformattingtest.moc"
