// The summary table of a small-angle-scattering CIF: its frame, the
// software and structural-parameter sections and the fits, models and
// deposition codes. One group of value columns per result, one column per
// fit of a result.
#include "mmcif/sascifrows.h"

#include "common/textescape.h"
#include "reader/cif.h"
#include "services/cifeditsettings.h"

#include <QRegExp>

using namespace sasRows;

// Frees the records that getCatItems handed over to its caller; each record in turn frees its item
// records. Pointers from withKey are dead after this.
SasCategories::~SasCategories()
{
    // The lists are named one by one, so a list added to the struct must be added here too or its
    // records leak.
    for (QList<cifCatObj *> *list : {&results, &scans, &beams, &detectors, &samples, &buffers, &entities, &sequences,
                                     &engineered, &natural, &references, &fits, &models})
        qDeleteAll(*list);
}

namespace
{

// The partial specific volume (nu with a bar) and the scattering contrast
// (delta rho with a bar): equations for the word processor, else spans.
const char nuBarWord[] =
    "     <!--[if gte msEquation 12]><m:oMath><m:acc><m:accPr><m:chr      m:val=\"&#773;\"/><span "
    "style='mso-bidi-font-size:10.0pt;font-family:\"Cambria Math\",\"serif\";     mso-ascii-font-family:\"Cambria "
    "Math\";mso-hansi-font-family:\"Cambria Math\";     "
    "font-style:italic;mso-bidi-font-style:normal'><m:ctrlPr></m:ctrlPr></span></m:accPr><m:e><i     "
    "style='mso-bidi-font-style:normal'><span style='mso-bidi-font-size:10.0pt;     line-height:150%;font-family:"
    "\"Cambria Math\",\"serif\"'><m:r>&#957;</m:r></span></i></m:e></m:acc></m:oMath><![endif]-->";
// The conditional comment is an ordinary HTML comment to browsers, which show nothing of it; Word
// reads it where its equation support is recent enough. The bar is an accent over the rho alone,
// with the delta standing before it. The text must hold no td tags, because getTables rewrites
// those in the finished table.
const char deltaRhoBarWord[] =
    "     <!--[if gte msEquation 12]><m:oMath><i     style='mso-bidi-font-style:normal'><span "
    "style='mso-bidi-font-size:10.0pt;     line-height:150%;font-family:\"Cambria "
    "Math\",\"serif\"'><m:r>&#916;</m:r></span></i><m:acc><m:accPr><m:chr      m:val=\"&#773;\"/><span "
    "style='mso-bidi-font-size:10.0pt;font-family:\"Cambria Math\",\"serif\";     mso-ascii-font-family:\"Cambria "
    "Math\";mso-hansi-font-family:\"Cambria Math\";     "
    "font-style:italic'><m:ctrlPr></m:ctrlPr></span></m:accPr><m:e><i     style='mso-bidi-font-style:normal'><span "
    "style='mso-bidi-font-size:10.0pt;     line-height:150%;font-family:\"Cambria "
    "Math\",\"serif\"'><m:r>&#961;</m:r><m:r>      </m:r></span></i></m:e></m:acc></m:oMath><![endif]-->";
// The plain forms draw the bar with an overline style, since a browser would skip the equation.
const char nuBarHtml[] = "<span style=\"text-decoration:overline;\">&#957;</span>";
const char deltaRhoBarHtml[] = "&#916;<span style=\"text-decoration:overline;\">&#961;</span>";

// The published guidelines the table follows, named in the word form's
// head note; a setting, so that production can give the full citation.
const char guidelinesDefault[] = "Trewhella <i>et al.</i> (2017), <i>Zuna Cryst.</i> D<b>73</b>, 710&#8211;728";

// The fourteen rows match the cells array in addStructureCells position by position: the two
// heading rows, Guinier and P(r), have an empty cell there. A row added here without a cell there
// makes the loop run past the array's end.
QStringList structureRows()
{
    return {
        QStringLiteral("<td>Guinier analysis</td>"),
        QStringLiteral("<td>&#160;<i>I</i>(0) (cm<sup>&#8722;1</sup>)</td>"),
        QStringLiteral("<td>&#160;<i>R</i><sub>g</sub> (&#197;)</td>"),
        QStringLiteral("<td>&#160;<i>q</i>-range (&#197;<sup>&#8722;1</sup>)</td>"),
        QStringLiteral("<td>&#160;Quality-of-fit parameter (with definition)</td>"),
        QStringLiteral("<td>&#160;<i>M</i> from <i>I</i>(0) (ratio to expected value)</td>"),
        QStringLiteral("<td><i>P</i>(<i>r</i>) analysis</td>"),
        QStringLiteral("<td>&#160;<i>I</i>(0) (cm<sup>&#8722;1</sup>)</td>"),
        QStringLiteral("<td>&#160;<i>R</i><sub>g</sub> (&#197;)</td>"),
        QStringLiteral("<td>&#160;<i>d</i><sub>max</sub> (&#197;)</td>"),
        QStringLiteral("<td>&#160;<i>q</i>-range (&#197;<sup>&#8722;1</sup>)</td>"),
        QStringLiteral("<td>&#160;Quality-of-fit parameter (with definition)</td>"),
        QStringLiteral("<td>&#160;<i>M</i> from <i>I</i>(0) (ratio to expected value)</td>"),
        QStringLiteral("<td>&#160;Volume (<i>e.g.</i> <i>V</i><sub>P</sub> and/or <i>V</i><sub>c</sub>) "
                       "(&#197;<sup>3</sup>)</td>"),
    };
}

// Nine rows, matched by position with fittingCells in addFitCells; both must grow together.
QStringList fittingRows()
{
    return {
        QStringLiteral("<td><i>q</i>-range for fitting</td>"),
        QStringLiteral("<td>Symmetry/anisotropy assumptions</td>"),
        QStringLiteral("<td>Ambiguity measure(s) with definitions</td>"),
        QStringLiteral("<td>&#967;<sup>2</sup> value/range</td>"),
        QStringLiteral("<td><i>P</i> value, any other quality-of-fit parameters</td>"),
        QStringLiteral("<td>Adjustable parameters in the model fit</td>"),
        QStringLiteral("<td>Model volume and/or <i>M</i> estimate</td>"),
        QStringLiteral("<td>Model precision/resolution</td>"),
        QStringLiteral("<td>For multiple phase shape models, <i>R</i><sub>g</sub> values and relative phase "
                       "volumes</td>"),
    };
}

// addFitCells fills row 0, the method, and row 2, the symmetry, by index and gives the other rows
// an empty cell, so a row may be appended freely but not put in before those two.
QStringList modellingRows()
{
    return {
        QStringLiteral("<td>Method</td>"),
        QStringLiteral("<td><i>q</i>-range for fitting</td>"),
        QStringLiteral("<td>Symmetry assumptions</td>"),
        QStringLiteral("<td>Any measures of model precision</td>"),
        QStringLiteral("<td>&#967;<sup>2</sup> value/range</td>"),
        QStringLiteral("<td><i>P</i> value, any other quality-of-fit parameters</td>"),
        QStringLiteral("<td>Adjustable parameters in the model fit</td>"),
        QStringLiteral("<td>Relevant output parameters (<i>e.g.</i> predicted <i>R</i><sub>g</sub>/<i>d</i><sub>max"
                       "</sub> values, weights for multi-state models, <i>etc.</i>)</td>"),
        QStringLiteral("<td>Domain/subunit coordinates and contacts, regions of presumed flexibility as "
                       "appropriate</td>"),
    };
}

// Unlike the other sections these are bare texts without a td, because getTables writes the row
// itself, with one empty value cell across all value columns. The order matters to nothing but the
// display.
QStringList softwareLabels(const QString &nuBar, const QString &deltaRhoBar)
{
    return {
        QStringLiteral("SAS data reduction to sample&#8722;solvent scattering, and extrapolation, merging, "
                       "desmearing <i>etc.</i> as relevant"),
        QStringLiteral("Calculation of &#949; from sequence"),
        QStringLiteral("Calculation of ") + nuBar + QStringLiteral(" and ") + deltaRhoBar +
            QStringLiteral(" from chemical composition"),
        QStringLiteral("Basic analyses: Guinier, <i>P</i>(<i>r</i>), scattering particle volume (<i>e.g.</i> Porod "
                       "volume <i>V</i><sub>P</sub> or volume of correlation <i>V</i><sub>c</sub>)"),
        QStringLiteral("Shape/bead modelling"),
        QStringLiteral("Atomic structure modelling (homology, rigid body, ensemble)"),
        QStringLiteral("Modelling of missing sequences from PDB files"),
        QStringLiteral("Molecular graphics"),
    };
}

} // namespace

// The table's per-result and per-fit steps; the rounding is the table's own.
class SasTableBuilder
{
public:
    // Both pointers are borrowed and must outlive the builder. getTables passes itself as the
    // rounding, so roundUp comes from the same object that builds the table.
    SasTableBuilder(sascif *rounding, cif *doc) : rounding(rounding), doc(doc) {}

    // A value with its error (rows of I(0) and Rg) as rounded; lengths
    // given per nanometre are shown per angstrom (factor 10).
    QString valueWithError(const cifCatObj *result, const char *name, const char *errorName, double factor = 0)
    {
        // A factor of 0 stands for no conversion and leaves the rounded text untouched; it never
        // reaches the multiplication.
        const auto converted = [factor](const QString &text) { return factor ? scaled(text, factor) : text; };
        // Rounding comes before the conversion, so the four decimals count in the file's unit: a
        // radius of "2.34567" becomes 2.3457 and then, times 10, "23.457". An absent value stays
        // empty through the rounding, and its error is then not shown either.
        QString value = rounding->roundUp(result->datavalue(QLatin1String(name)), 4);
        if (value.isEmpty())
            return emptyCell;
        value = textEscape::htmlText(converted(value));
        QString error = rounding->roundUp(result->datavalue(QLatin1String(errorName)), 4);
        // Trims the zeros at the end of an error, as in "0.1200", which becomes "0.12". The
        // pattern is tied to the decimal point, so the zeros of a whole number such as "100" are
        // left alone.
        error.replace(QRegExp(QStringLiteral("(\\.\\d+[1-9]+)0+$")), QStringLiteral("\\1"));
        if (!error.isEmpty())
            value += QLatin1String(" &#177; ") + textEscape::htmlText(converted(error));
        return QLatin1String("<td>") + value + QLatin1String("</td>");
    }

    // For values shown without an error. As in valueWithError, the rounding comes before the
    // factor; an absent value gives an empty cell.
    QString convertedValue(const cifCatObj *result, const char *name, double factor)
    {
        const QString value = rounding->roundUp(result->datavalue(QLatin1String(name)), 4);
        return cell(value.isEmpty() ? value : scaled(value, factor));
    }

    void addStructureCells(const cifCatObj *result, QStringList *rows)
    {
        // One cell for each heading of structureRows, in its order. Lengths take the factor 10
        // from nanometres to angstroms and the volume takes its cube, 1000, so a Porod volume of
        // "85.2" is shown as "85200". I(0) is not a length and goes without a factor.
        const QString cells[] = {
            emptyCell,
            valueWithError(result, "_sas_result.i0_from_guinier", "_sas_result.i0_from_guinier_error"),
            valueWithError(result, "_sas_result.rg_from_guinier", "_sas_result.rg_from_guinier_error", 10),
            emptyCell,
            emptyCell,
            emptyCell,
            emptyCell,
            valueWithError(result, "_sas_result.i0_from_pr", "_sas_result.i0_from_pr_error"),
            valueWithError(result, "_sas_result.rg_from_pr", "_sas_result.rg_from_pr_error", 10),
            convertedValue(result, "_sas_result.d_max", 10),
            emptyCell,
            emptyCell,
            emptyCell,
            convertedValue(result, "_sas_result.porod_volume", 1000),
        };
        for (int i = 0; i < rows->size(); ++i)
            (*rows)[i] += cells[i];
    }

    // The momentum-transfer range of the data block's fitted curve.
    QString fittedRange(const cifCatObj *fit)
    {
        // The curve is looked up by the fit's block alone, so fits that share a block show the
        // same range.
        const QString name = QStringLiteral("_sas_model_fitting.momentum_transfer");
        bool notFound = true;
        zCifLoop loop = doc->getCifLoop(fit->blockName, {name}, &notFound);
        if (notFound)
            return QString();
        // The flag any makes the first number set both limits. Starting from the zeros instead
        // would hold the minimum at 0 for a curve whose values are all positive.
        double lowest = 0;
        double highest = 0;
        bool any = false;
        for (const QString &value : loop.getValues(name)) {
            bool isNumber = false;
            const double q = value.toDouble(&isNumber);
            // Nulls and other texts that are not numbers are passed over, so a "?" between 0.0123
            // and 0.3549 does not disturb the range.
            if (!isNumber)
                continue;
            lowest = any ? qMin(lowest, q) : q;
            highest = any ? qMax(highest, q) : q;
            any = true;
        }
        // Three decimals turn the limits 0.0123 and 0.3549 into 0.012 and 0.355. A limit that
        // would round to zero, such as 0.0004, comes back from roundUp unchanged, so a small one
        // does not disappear.
        return rounding->roundUp(QString::number(lowest, 'g', 6), 3) + QLatin1String("&#8211;") +
               rounding->roundUp(QString::number(highest, 'g', 6), 3);
    }

    void addFitCells(const QList<cifCatObj *> &models, const cifCatObj *fit, QStringList *fitting,
                     QStringList *modelling)
    {
        // The label is added just to a value that is there, so an absent P leaves the cell empty.
        // Two decimals make "0.8765" into 0.88, while "0.001" stays as it is because it would
        // round to zero.
        QString p = fit->datavalue(QStringLiteral("_sas_model_fitting_details.p_value"));
        if (!p.isEmpty())
            p = QLatin1String("<i>P</i> = ") + textEscape::htmlText(rounding->roundUp(p, 2));
        // One cell for each heading of fittingRows, in its order. Every row gets exactly one cell
        // per fit, empty or not, and that is what keeps the fits in columns of their own.
        const QString fittingCells[] = {
            QLatin1String("<td>") + fittedRange(fit) + QLatin1String("</td>"),
            emptyCell,
            emptyCell,
            cell(fit, "_sas_model_fitting_details.chi_square"),
            QLatin1String("<td>") + p + QLatin1String("</td>"),
            emptyCell,
            emptyCell,
            emptyCell,
            emptyCell,
        };
        for (int i = 0; i < fitting->size(); ++i)
            (*fitting)[i] += fittingCells[i];

        QString method;
        QString symmetry;
        // Models are keyed by the fit they belong to, whereas a fit is keyed by its result; the
        // fit's own id therefore has to be read as an item. Where several models share a fit, the
        // first one is shown.
        const QList<const cifCatObj *> model =
            withKey(models, fit->datavalue(QStringLiteral("_sas_model_fitting_details.id")));
        if (!model.isEmpty()) {
            // The free comment is preferred as the method, and the type of model stands in when
            // there is none.
            method = model.first()->datavalue(QStringLiteral("_sas_model.comment"));
            if (method.isEmpty())
                method = model.first()->datavalue(QStringLiteral("_sas_model.type_of_model"));
            symmetry = model.first()->datavalue(QStringLiteral("_sas_model.symmetry"));
        }
        // Runs without a model as well: method and symmetry are then empty texts, and cell() makes
        // empty cells of them, so the modelling columns stay level with the fitting ones.
        for (int i = 0; i < modelling->size(); ++i)
            (*modelling)[i] += i == 0 ? cell(method) : i == 2 ? cell(symmetry) : emptyCell;
    }

private:
    sascif *rounding;
    cif *doc;
};

namespace
{

// The cells that a result added since the lengths were taken span its fits.
void spanCells(QStringList *rows, const QVector<int> &lengths, int span)
{
    // The wider tag takes the place of the bare one, so this relies on the builders writing each
    // value cell without attributes.
    const QString opening = QStringLiteral("<td colspan=") + QString::number(span) + QLatin1Char('>');
    for (int i = 0; i < rows->size(); ++i) {
        // The tail after the stored length is what the current result appended. The heading cell
        // and the earlier results lie before it, so they keep the spans they have, which may
        // differ from this one.
        QString added = rows->at(i).mid(lengths.at(i));
        added.replace(QLatin1String("<td>"), opening);
        (*rows)[i] = rows->at(i).left(lengths.at(i)) + added;
    }
}

// Has to be called before a result's cells are appended; the lengths are the marks by which
// spanCells tells old text from new. They are in row order, one for each row.
QVector<int> lengthsOf(const QStringList &rows)
{
    QVector<int> lengths;
    for (const QString &row : rows)
        lengths.append(row.size());
    return lengths;
}

// Closes the rows once all results have been added, since until then cells are still appended to
// the bare strings. The filler goes to the end of every row and is empty when there are value
// columns.
QString rowsText(const QStringList &rows, const QString &filler)
{
    QString text;
    for (const QString &row : rows)
        text += QLatin1String("<tr>") + row + filler + QLatin1String("</tr>\n");
    return text;
}

} // namespace

QString sascif::getTables(cif *doc, const QString &form)
{
    if (!doc)
        return QString();
    // Owns all records gathered below and frees them on return, so nothing returned may point into
    // them; the finished table is text of its own.
    SasCategories lists;
    // Names are listed in their published spelling, while the cells read them in lower case:
    // "I0_from_PR" here is "i0_from_pr" in addStructureCells. An item read by a cell but not
    // listed here is simply absent, and its cell stays empty without any message.
    const auto gather = [&](const char *key, std::initializer_list<const char *> names) {
        QStringList list;
        for (const char *name : names)
            list.append(QLatin1String(name));
        return getCatItems(doc, QLatin1String(key), list);
    };
    // The order of this list is the order of the value columns in the table.
    lists.results = gather(
        "_sas_result.id",
        {"_sas_result.SASBDB_code", "_sas_result.experimental_MW", "_sas_result.experimental_MW_error",
         "_sas_result.MW_standard", "_sas_result.MW_standard_error", "_sas_result.MW_Porod",
         "_sas_result.MW_Porod_error", "_sas_result.I0_from_PR", "_sas_result.I0_from_PR_error",
         "_sas_result.I0_from_Guinier", "_sas_result.I0_from_Guinier_error", "_sas_result.Rg_from_PR",
         "_sas_result.Rg_from_PR_error", "_sas_result.Rg_from_Guinier", "_sas_result.Rg_from_Guinier_error",
         "_sas_result.D_max", "_sas_result.Porod_volume", "_sas_result.Porod_volume_error",
         "_sas_result.estimated_volume", "_sas_result.estimated_volume_error", "_sas_result.estimated_volume_method",
         "_sas_result.Guinier_point_min", "_sas_result.Guinier_point_max", "_sas_result.type_of_curve",
         "_sas_result.standard", "_sas_result.Dmax_error", "_sas_result.comments"});
    // The key is the result the scan belongs to, not the scan's own id, so that withKey can go
    // from a result straight to its scans. Beams, detectors and samples are keyed by their own
    // ids, which the scan record refers to.
    lists.scans = gather("_sas_scan.result_id",
                         {"_sas_scan.title", "_sas_scan.detc_id", "_sas_scan.id", "_sas_scan.measurement_date",
                          "_sas_scan.storage_temperature", "_sas_scan.cell_temperature", "_sas_scan.exposure_time",
                          "_sas_scan.number_of_frames", "_sas_scan.unit", "_sas_scan.qmin", "_sas_scan.qmax",
                          "_sas_scan.sample_id", "_sas_scan.beam_id"});
    lists.beams = gather("_sas_beam.id", {"_sas_beam.instrument_name", "_sas_beam.instrument_city",
                                          "_sas_beam.instrument_country", "_sas_beam.shape",
                                          "_sas_beam.type_of_source", "_sas_beam.radiation_wavelength",
                                          "_sas_beam.dist_spec_to_detc"});
    lists.detectors =
        gather("_sas_detc.id", {"_sas_detc.name", "_sas_detc.type", "_sas_detc.pixsize_x", "_sas_detc.pixsize_y"});
    lists.samples = gather("_sas_sample.id",
                           {"_sas_sample.name", "_sas_sample.ext_coefficient", "_sas_sample.contrast",
                            "_sas_sample.specific_vol", "_sas_sample.purity_method", "_sas_sample.dry_vol",
                            "_sas_sample.sample_MW", "_sas_sample.specimen_concentration",
                            "_sas_sample.concentration_method", "_sas_sample.entity_id"});
    // Keyed by the sample, because a buffer is looked up from the sample it belongs to.
    lists.buffers = gather("_sas_buffer.sample_id",
                           {"_sas_buffer.id", "_sas_buffer.name", "_sas_buffer.concentration", "_sas_buffer.unit",
                            "_sas_buffer.pK", "_sas_buffer.pH", "_sas_buffer.comment", "_sas_buffer.composition"});
    lists.entities = gather("_entity.id", {"_entity.type", "_entity.pdbx_description", "_entity.formula_weight",
                                           "_entity.pdbx_number_of_molecules"});
    lists.sequences = gather("_entity_poly.entity_id", {"_entity_poly.pdbx_seq_one_letter_code"});
    lists.engineered = gather("_entity_src_gen.entity_id",
                              {"_entity_src_gen.gene_src_common_name", "_entity_src_gen.pdbx_gene_src_scientific_name",
                               "_entity_src_gen.gene_src_strain", "_entity_src_gen.gene_src_details"});
    lists.natural = gather("_entity_src_nat.entity_id",
                           {"_entity_src_nat.common_name", "_entity_src_nat.pdbx_organism_scientific_name",
                            "_entity_src_nat.strain", "_entity_src_nat.details"});
    lists.references = gather("_struct_ref.entity_id", {"_struct_ref.db_name", "_struct_ref.db_code"});
    // Keyed by the result; the fit's own id is gathered as an item, since it leads on to the
    // models below.
    lists.fits = gather("_sas_model_fitting_details.result_id",
                        {"_sas_model_fitting_details.id", "_sas_model_fitting_details.unit",
                         "_sas_model_fitting_details.chi_square", "_sas_model_fitting_details.p_value"});
    lists.models = gather("_sas_model.fitting_id", {"_sas_model.id", "_sas_model.type_of_model", "_sas_model.version",
                                                    "_sas_model.symmetry", "_sas_model.comment", "_sas_model.radius"});

    // The form decides two things: here the shape of the symbols, and at the end the wrapping of
    // the cells. Everything in between is the same for all forms.
    const bool word = form == QLatin1String("word");
    const QString nuBar = QLatin1String(word ? nuBarWord : nuBarHtml);
    const QString deltaRhoBar = QLatin1String(word ? deltaRhoBarWord : deltaRhoBarHtml);

    // Each list starts with the heading cells. The loop below appends to the strings, and they
    // become table rows only when rowsText closes them.
    QStringList sample = sampleRows(nuBar, deltaRhoBar);
    QStringList collection = collectionRows();
    QStringList structure = structureRows();
    QStringList fitting = fittingRows();
    QStringList modelling = modellingRows();
    QStringList deposition = {QStringLiteral("<td>SASBDB ID</td>")};
    SasTableBuilder builder(this, doc);

    int valueColumns = 0;
    for (const cifCatObj *result : qAsConst(lists.results)) {
        // The marks for spanCells, taken before this result adds anything. The fitting and
        // modelling rows need none, because they get one cell per fit and are not widened.
        const QVector<int> sampleLengths = lengthsOf(sample);
        const QVector<int> collectionLengths = lengthsOf(collection);
        const QVector<int> structureLengths = lengthsOf(structure);
        const QVector<int> depositionLengths = lengthsOf(deposition);
        const QList<const cifCatObj *> scans = withKey(lists.scans, result->value);
        // The first scan stands for the result; taking more would append several sets of cells
        // where the result has a single group of columns.
        if (!scans.isEmpty()) {
            addCollectionCells(lists, *scans.first(), &collection);
            addSampleCells(doc, lists, *scans.first(), &sample);
        }
        builder.addStructureCells(result, &structure);
        int fitCount = 0;
        // Fitting and modelling cells are added in the same pass, so a column in section (e) and
        // the one below it in section (f) belong to the same fit.
        for (const cifCatObj *fit : withKey(lists.fits, result->value)) {
            builder.addFitCells(lists.models, fit, &fitting, &modelling);
            ++fitCount;
        }
        deposition[0] += cell(result, "_sas_result.sasbdb_code");
        // The number of fits is known only now, so the cells above were written one column wide
        // and are widened afterwards. With a single fit they already have the right width.
        if (fitCount > 1) {
            spanCells(&sample, sampleLengths, fitCount);
            spanCells(&collection, collectionLengths, fitCount);
            spanCells(&structure, structureLengths, fitCount);
            spanCells(&deposition, depositionLengths, fitCount);
        }
        // Columns are counted by fits: two results with one and two fits give 1 + 2 = 3, the
        // second result's cells in the shared sections spanning two of them.
        valueColumns += fitCount;
    }

    // The text begins with a space, as it is put directly behind the tag name; a single column
    // needs no attribute.
    const QString valueSpan =
        valueColumns > 1 ? QStringLiteral(" colspan=") + QString::number(valueColumns) : QString();
    // Section headings also cover the column of row headings, hence one more than the value
    // columns: 3 value columns give a span of 4, and the smallest table has two columns.
    const QString fullSpan = valueColumns > 1 ? QStringLiteral(" colspan=") + QString::number(valueColumns + 1)
                                              : QStringLiteral(" colspan=2");
    // Without any results the rows hold nothing but their heading cell, and this one empty cell
    // brings them to the two columns that the section headings span.
    const QString filler = valueColumns == 0 ? emptyCell : QString();
    const auto heading = [&](const char *letter, const char *title) {
        return QLatin1String("<tr><td") + fullSpan + QLatin1String(">(<i>") + QLatin1String(letter) +
               QLatin1String("</i>) ") + QLatin1String(title) + QLatin1String("</td></tr>");
    };

    // Section (a) does not use heading(): its title takes the first column alone, and a second,
    // empty cell spans the value columns.
    QString text = QLatin1String("<tr><td>(<i>a</i>) Sample details</td><td ") + valueSpan +
                   QLatin1String("></td></tr>") + rowsText(sample, filler);
    text += heading("b", "SAS data collection details") + rowsText(collection, filler);
    text += heading("c", "Software employed for SAS data reduction, analysis and interpretation");
    for (const QString &label : softwareLabels(nuBar, deltaRhoBar))
        text += QLatin1String("<tr><td>") + label + QLatin1String("</td><td") + valueSpan +
                QLatin1String("></td></tr>\n");
    text += heading("d", "Structural parameters") + rowsText(structure, filler);
    text += heading("e", "Shape model-fitting results (a complete panel for each method)") +
            rowsText(fitting, filler);
    text += heading("f", "Atomistic modelling") + rowsText(modelling, filler);
    text += heading("g", "Data and model deposition IDs") + rowsText(deposition, filler);

    if (word) {
        // The rewriting works on the finished text, so headings and spanned cells are covered as
        // well; the captured tag keeps its colspan. The opening and closing replacements belong
        // together, for one without the other would leave the paragraphs unbalanced.
        text.replace(QRegExp(QStringLiteral("(<td[^>]*>)")), QStringLiteral("\\1<p class=\"Vexatabletext\">"));
        text.replace(QLatin1String("</td>"), QLatin1String("</p></td>"));
        text = QLatin1String("<table class=MsoNormalTable cellspacing=0 cellpadding=0 "
                             "style=\"margin-left:8.5pt;border-collapse:collapse;border:none;mso-border-top-alt: "
                             "solid windowtext .5pt;mso-border-bottom-alt:solid windowtext .5pt;\">") +
               text + QLatin1String("</table>\n");
        // The citation is markup, as the default with its italics and bold shows, and goes into
        // the head note without escaping.
        const QString citation =
            cifeditSettings::read(cifeditSettings::key::sasguidelines, QLatin1String(guidelinesDefault)).toString();
        text = QLatin1String("<div class=\"tablewrap\">\n<p class='Vexatablecaption' "
                             "style='margin-left:0cm;text-align:justify;text-indent:0cm;'>SAS experimental "
                             "details</p>\n<p class='Vexatableheadnote'>This table has been prepared according to "
                             "guidelines published by ") +
               citation + QLatin1String(". </p>") + text + QLatin1String("</div>");
    } else if (form == QLatin1String("pellora")) {
        // Must run before the div is put in, because afterwards no opening td is directly followed
        // by its closing tag and the pattern would find nothing. It catches the cells holding a
        // single space as well as the empty ones. The no-break space gives the div some content,
        // as an empty one has no height of its own.
        QRegExp emptyCells(QStringLiteral("(<td[^>]*>)\\s*</td>"));
        emptyCells.setMinimal(true);
        text.replace(emptyCells, QStringLiteral("\\1&#160;</td>"));
        // Applies to every cell, so the row and section headings become editable along with the
        // values.
        text.replace(QRegExp(QStringLiteral("(<td[^>]*>)")), QStringLiteral("\\1<div class=\"editableTableCell\">"));
        text.replace(QLatin1String("</td>"), QLatin1String("</div></td>"));
        text = QLatin1String("<table>") + text + QLatin1String("</table>\n");
    } else {
        text = QLatin1String("<table>") + text + QLatin1String("</table>\n");
    }
    return text;
}
