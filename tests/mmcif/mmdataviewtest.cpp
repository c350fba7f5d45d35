#include "mmfixture.h"
#include "testrunner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>

#include <functional>

namespace
{

// The tables of the macromolecular data view as its reader sees them: one
// line per row, the cells' texts joined by " | " and the lines of a cell by
// " / ", and each paragraph outside a table as a line of its own.
QStringList shownLines(const QString &html)
{
    QString text = html;
    text.replace(QRegularExpression(QStringLiteral("</t[dh]>\\s*<t[dh][^>]*>")), QStringLiteral(" | "));
    text.replace(QRegularExpression(QStringLiteral("<br[^>]*>")), QStringLiteral(" / "));
    text.replace(QRegularExpression(QStringLiteral("<tr[^>]*>|</tr>|<p[^>]*>|</p>")), QStringLiteral("\n"));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The info icons' object characters are no text.
        const QString shown = QTextDocumentFragment::fromHtml(line).toPlainText().remove(QChar(0xfffc)).simplified();
        if (!shown.isEmpty() && shown != QLatin1String("|"))
            lines.append(shown);
    }
    return lines;
}

// The line of a row or paragraph that begins with the label, or "(no row)".
QString rowOf(const QStringList &lines, const QString &label)
{
    for (const QString &line : lines) {
        if (line == label || line.startsWith(label + QLatin1Char(' ')))
            return line;
    }
    return QStringLiteral("(no row)");
}

// An entry in the PDB's own form with three entities referenced under the
// entry's own code, as for synthetic constructs.
const char ownCodes[] = "data_5UGO\n_entry.id 5UGO\n"
                        "loop_\n_struct_ref.id\n_struct_ref.db_name\n_struct_ref.db_code\n_struct_ref.entity_id\n"
                        "1 PDB 5UGO 1\n2 PDB 5UGO 2\n3 PDB 5UGO 3\n4 UNP P1_HUMAN 4\n5 UNP P1_HUMAN 5\n";

// An NMR entry with one entity, its optional items given as unknown.
const char oneNmrEntity[] = "data_2XYZ\n_entry.id 2XYZ\n_exptl.method 'SOLUTION NMR'\n"
                            "_entity.id 1\n_entity.type polymer\n_entity.pdbx_description 'Zinc finger protein 4'\n"
                            "_entity.formula_weight 9823.41\n_entity.pdbx_mutation ?\n"
                            "_entity.pdbx_modification ?\n_entity.details ?\n_entity.pdbx_ec ?\n";

// An entry whose source organism and crystallization method write table
// markup of their own: the table tags of a text are the characters the
// author wrote, the cell's bold and link stay markup.
const char tableMarkup[] = "data_1ABC\n_entry.id 1ABC\n_entity.id 1\n_entity.type polymer\n"
                           "_entity.pdbx_description Kinase\n_entity_src_gen.entity_id 1\n"
                           "_entity_src_gen.pdbx_gene_src_scientific_name\n"
                           ";\nHomo</td></tr><TR><td kq=1>sapiens</TD><table border=1><tr><td>b\n;\n"
                           "_exptl_crystal_grow.method\n"
                           ";\n<b>vapour</b> </TD><td>diffusion</caption><tbody>\n;\n";

// An entry whose database code is written bare, and whose crystallization
// details go on after a line break with a comma (the PDB's own form).
const char bareCodeWrappedDetails[] =
    "data_3ABC\n_entry.id 3ABC\n_exptl.method 'X-RAY DIFFRACTION'\n"
    "_struct_ref.db_name UNP\n_struct_ref.db_code TRY1_BOVIN\n"
    "_exptl_crystal_grow.method 'LIPIDIC CUBIC PHASE'\n_exptl_crystal_grow.pdbx_details\n"
    ";\n20% glycerol, monoolein:cholesterol lipid mix.\n, pH 6.5, LIPIDIC CUBIC PHASE\n;\n";

// The text of an entry: a shared entry by its file name, a fixture of ours
// by its path below tests/fixtures, or one of the texts above.
QString entryText(const QString &source, QString *missing)
{
    if (source == QLatin1String("ownCodes"))
        return QString::fromLatin1(ownCodes);
    if (source == QLatin1String("oneNmrEntity"))
        return QString::fromLatin1(oneNmrEntity);
    if (source == QLatin1String("tableMarkup"))
        return QString::fromLatin1(tableMarkup);
    if (source == QLatin1String("bareCodeWrappedDetails"))
        return QString::fromLatin1(bareCodeWrappedDetails);
    QString path = QStringLiteral(KESTROW_SOURCE_DIR "/tests/fixtures/") + source;
    if (!source.contains(QLatin1Char('/'))) {
        const QString shared = testrunner::sharedFixtures(QStringLiteral("mmcif"));
        if (shared.isEmpty()) {
            *missing = QStringLiteral("shared fixtures folder ../shared/fixtures is absent");
            return QString();
        }
        path = QDir(shared).filePath(source);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *missing = path + QStringLiteral(" cannot be read");
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QString built(MmFixture &f, const QString &builder)
{
    const QHash<QString, std::function<QString()>> builders{
        {"source", [&f]() { return f.mm.getMMsource(); }},
        {"paper source", [&f]() { return f.mm.getMMsourceP(QString()); }},
        {"crystallization", [&f]() { return f.mm.getMMcrystallization(); }},
        {"production", [&f]() { return f.mm.getMMproduction(); }},
        {"phasing", [&f]() { return f.mm.getMMphasingInfo(); }},
        {"refinement", [&f]() { return f.mm.getMMrefineData(0); }},
        {"reflections", [&f]() { return f.mm.getMMreflnData(0); }},
    };
    return builders.value(builder)();
}

} // namespace

class MmDataViewTest : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
};

void MmDataViewTest::rows_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("builder");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    // What the entry gives for a row is read from where entries give it.
    QTest::newRow("phasing method, MR (4CUP)")
        << "4CUP.cif" << "phasing" << "Phasing method(s):" << "Phasing method(s): MOLECULAR REPLACEMENT";
    QTest::newRow("phasing method, MR (1YGG)")
        << "1YGG.cif" << "phasing" << "Phasing method(s):" << "Phasing method(s): MOLECULAR REPLACEMENT";
    QTest::newRow("phasing method, MAD (1A8O)") << "1A8O.cif" << "phasing" << "Phasing method(s):"
                                                << "Phasing method(s): MULTI-WAVELENGTH ANOMALOUS DISPERSION";
    QTest::newRow("phasing method not given (refinement program output)")
        << "3dg1_final.cif" << "phasing" << "Phasing method(s):" << "Phasing method(s):";
    QTest::newRow("refinement software from the software loop")
        << "3dg1_final.cif" << "refinement" << "Refinement software" << "Refinement software | REFMAC 5.8.0158";
    QTest::newRow("refinement software of an NMR entry")
        << "mmcif/nmr.cif" << "refinement" << "Refinement software" << "Refinement software | XPLOR-NIH 2.53";
    QTest::newRow("refinement software not given") << "app/mm.cif" << "refinement" << "Refinement software"
                                                   << "(no row)";
    QTest::newRow("mass of the polymer (4CUP)") << "4CUP.cif" << "source" << "Mass (Da)" << "Mass (Da) | 13618.761";
    QTest::newRow("mass of the polymer (1A8O)") << "1A8O.cif" << "source" << "Mass (Da)" << "Mass (Da) | 8175.795";
    QTest::newRow("masses of three polymers")
        << "mmcif/nmr.cif" << "source" << "Mass (Da)"
        << "Mass (Da) | Zinc finger protein 4: 9823.41 / DNA (5'-D(*GP*CP*GP*TP*GP*GP*GP*CP*G)-3'): 2770.81 / "
           "DNA (5'-D(*CP*GP*CP*CP*CP*AP*CP*GP*C)-3'): 2681.78";
    QTest::newRow("mass in the paper's table") << "4CUP.cif" << "paper source" << "Mass (Da)"
                                               << "Mass (Da) | 13618.761";
    QTest::newRow("assembly (4CUP)")
        << "4CUP.cif" << "source" << "Macromolecular assembly"
        << "Macromolecular assembly | dimeric (oligomeric count: 2); author and software defined assembly (PISA)";
    QTest::newRow("assembly (1A8O)") << "1A8O.cif" << "source" << "Macromolecular assembly"
                                     << "Macromolecular assembly | dimeric (oligomeric count: 2); author defined "
                                        "assembly";
    QTest::newRow("assembly in the paper's table")
        << "1A8O.cif" << "paper source" << "Macromolecular assembly"
        << "Macromolecular assembly | dimeric (oligomeric count: 2); author defined assembly";
    QTest::newRow("assembly not given") << "app/mm.cif" << "source" << "Macromolecular assembly" << "(no row)";
    QTest::newRow("expression host (4CUP)") << "4CUP.cif" << "production" << "Expression host"
                                            << "Expression host | ESCHERICHIA COLI (strain: BL21(DE3))";
    QTest::newRow("expression host naming its strain (1A8O)")
        << "1A8O.cif" << "production" << "Expression host" << "Expression host | Escherichia coli BL21(DE3)";
    QTest::newRow("expression vector (1A8O)") << "1A8O.cif" << "production" << "Expression vector"
                                              << "Expression vector | PET11A";
    QTest::newRow("plasmid (4CUP)") << "4CUP.cif" << "production" << "Plasmid" << "Plasmid | PNIC28-BSA4";
    QTest::newRow("expression host of an NMR entry")
        << "mmcif/nmr.cif" << "production" << "Expression host"
        << "Expression host | Escherichia coli (strain: BL21(DE3))";

    // Each database code once: the entry's own code under the PDB is the
    // entry's code row, a code of another database named twice is one.
    QTest::newRow("codes once in the paper's table")
        << "ownCodes" << "paper source" << "Database code(s)" << "Database code(s) | PDB code: 5UGO; UNP code: P1_HUMAN";
    QTest::newRow("codes once in the view") << "ownCodes" << "source" << "|" << "| UNP code: P1_HUMAN";
    QTest::newRow("a bare code as written in the paper")
        << "bareCodeWrappedDetails" << "paper source" << "Database code(s)"
        << "Database code(s) | PDB code: 3ABC; UNP code: TRY1_BOVIN";
    QTest::newRow("a bare code as written in the view")
        << "bareCodeWrappedDetails" << "source" << "|" << "| UNP code: TRY1_BOVIN";
    QTest::newRow("details going on after a line break")
        << "bareCodeWrappedDetails" << "crystallization" << "Additional details"
        << "Additional details | 20% glycerol, monoolein:cholesterol lipid mix., pH 6.5, lipidic cubic phase";
    QTest::newRow("the entry's own code once (NMR entry)")
        << "mmcif/nmr.cif" << "paper source" << "Database code(s)"
        << "Database code(s) | PDB code: 6ZQX; UNP code: ZNF4_HUMAN";

    // An NMR entry: no diffraction rows, and no part the entry does not have.
    QTest::newRow("entity without the optional parts it gives as unknown")
        << "oneNmrEntity" << "source" << "Component molecules" << "Component molecules | Zinc finger protein 4";
    QTest::newRow("paper's entity without them")
        << "oneNmrEntity" << "paper source" << "Component molecules" << "Component molecules | Zinc finger protein 4";
    QTest::newRow("NMR refinement without a resolution")
        << "mmcif/nmr.cif" << "refinement" << "Resolution range" << "(no row)";
    QTest::newRow("NMR refinement without R factors") << "mmcif/nmr.cif" << "refinement" << "Final Rcryst"
                                                      << "(no row)";
    QTest::newRow("NMR refinement without crystallographic atom counts")
        << "mmcif/nmr.cif" << "refinement" << "No. of non-H atoms" << "(no row)";

    // A text in a cell opens no row, cell or table of its own.
    QTest::newRow("table markup in the view's cell")
        << "tableMarkup" << "source" << "Source organism"
        << "Source organism | Homo</td></tr><TR><td kq=1>sapiens</TD><table border=1><tr><td>b /";
    QTest::newRow("table markup in the paper's cell")
        << "tableMarkup" << "paper source" << "Source organism"
        << "Source organism | Homo</td></tr><TR><td kq=1>sapiens</TD><table border=1><tr><td>b /";
    QTest::newRow("table markup beside bold")
        << "tableMarkup" << "crystallization" << "Crystallization method"
        << "Crystallization method | vapour </TD><td>diffusion</caption><tbody>";

    // Each number as the entry writes it: an overall value and its outer
    // shell's, or the two limits of a range, need not have as many decimals
    // as each other. An R factor in the journal's three decimals, the
    // shell's read from a loop too.
    QTest::newRow("R factor and its looped shell (4CUP)") << "4CUP.cif" << "refinement" << "Final Rcryst"
                                                          << "Final Rcryst | 0.176 (0.315)";
    QTest::newRow("R free and its looped shell (4CUP)") << "4CUP.cif" << "refinement" << "Final Rfree"
                                                        << "Final Rfree | 0.208 (0.334)";
    QTest::newRow("refinement resolution (4CUP)")
        << "4CUP.cif" << "refinement" << "Resolution range"
        << "Resolution range (\u00c5) | 18.538\u20131.880 (1.9790\u20131.8800)";
    QTest::newRow("refinement resolution of a refinement program's output")
        << "3dg1_final.cif" << "refinement" << "Resolution range"
        << "Resolution range (\u00c5) | 18.62\u20131.66 (1.699\u20131.656)";
    QTest::newRow("data resolution (1YGG)") << "1YGG.cif" << "reflections" << "Resolution range"
                                            << "Resolution range (\u00c5) | 50.000\u20131.850 (1.92\u20131.85)";
    QTest::newRow("data resolution (1A8O)") << "1A8O.cif" << "reflections" << "Resolution range"
                                            << "Resolution range (\u00c5) | 25.0\u20131.7 (1.73\u20131.7)";
    QTest::newRow("redundancy (1YGG)") << "1YGG.cif" << "reflections" << "Redundancy" << "Redundancy | 7.300 (6.10)";
    QTest::newRow("mean I over sigma (1YGG)") << "1YGG.cif" << "reflections" << "I/\u03c3(I)"
                                              << "I/\u03c3(I) | 25.6000 (3.200)";
}

void MmDataViewTest::rows()
{
    QFETCH(QString, source);
    QFETCH(QString, builder);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QString missing;
    const QString text = entryText(source, &missing);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    MmFixture f(text);
    const QStringList lines = shownLines(built(f, builder));
    QVERIFY2(rowOf(lines, label) == expected, qPrintable(lines.join(QLatin1Char('\n'))));
}

KESTROW_TEST(MmDataViewTest)
#include "mmdataviewtest.moc"
