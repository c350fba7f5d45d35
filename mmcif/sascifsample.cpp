// Sections (a) and (b) of the scattering table: the sample with its
// entities and buffers, and how the data were collected.
#include "mmcif/sascifrows.h"

#include "common/textescape.h"
#include "reader/cif.h"

#include <QRegExp>

namespace sasRows
{

// The opening td is written without attributes because spanCells in the table builder later looks
// for exactly that tag when it widens a result's cells; a cell written otherwise would keep the
// width of one column.
QString cell(const QString &value)
{
    return QLatin1String("<td>") + textEscape::htmlText(value) + QLatin1String("</td>");
}

// The name has to be in lower case, as the items are stored that way: the table gathers
// "_sas_sample.sample_MW" but reads "_sas_sample.sample_mw". Going through datavalue turns the
// nulls "?" and "." into empty text, so callers need no more than an isEmpty test. The record must
// not be null.
QString html(const cifCatObj *record, const char *name)
{
    return textEscape::htmlText(record->datavalue(QLatin1String(name)));
}

// Passes on the plain value, not the result of html(), since the other overload does the escaping;
// escaping twice would garble an ampersand.
QString cell(const cifCatObj *record, const char *name)
{
    return cell(record->datavalue(QLatin1String(name)));
}

QString scaled(const QString &text, double factor)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    return isNumber ? QString::number(value * factor, 'g', 6) : text;
}

// The pointers found are borrowed: the records stay owned by the SasCategories they come from and
// must not outlive it. An id without a match gives an empty list, which callers test before they
// take first().
QList<const cifCatObj *> withKey(const QList<cifCatObj *> &records, const QString &id)
{
    QList<const cifCatObj *> found;
    for (const cifCatObj *record : records) {
        // The raw key is compared as text, so "1" and "01" are different ids. A reference read
        // through datavalue turns "?" into empty text and therefore does not pick up a record
        // whose key is "?".
        if (record->value == id)
            found.append(record);
    }
    return found;
}

// addSampleCells reaches these eleven rows by index, so a heading put in or moved here shifts the
// cells unless the indices there follow. Each row starts as this heading cell and grows by
// appended cells; rowsText adds the tr tags. The two symbols are markup from getTables and go in
// unescaped.
QStringList sampleRows(const QString &nuBar, const QString &deltaRhoBar)
{
    return {
        QStringLiteral("<td>Sample</td>"),
        QStringLiteral("<td>Organism</td>"),
        QStringLiteral("<td>Source (catalogue No., reference)</td>"),
        QStringLiteral("<td>Description: sequence (including Uniprot ID + uncleaved tags), bound ligands, "
                       "modifications, <i>etc</i>.</td>"),
        QStringLiteral("<td>Extinction coefficient &#949; (wavelength and units)</td>"),
        QStringLiteral("<td>Partial specific volume ") + nuBar +
            QStringLiteral(" (cm<sup>3</sup> g<sup>&#8722;1</sup>)</td>"),
        QStringLiteral("<td>Mean solute and solvent scattering length densities and mean scattering contrast ") +
            deltaRhoBar + QStringLiteral(" (cm<sup>&#8722;2</sup>)</td>"),
        QStringLiteral("<td>Molecular mass <i>M</i> from chemical composition (Da)</td>"),
        QStringLiteral("<td>For SEC-SAS, loading volume/concentration (mg ml<sup>&#8722;1</sup>), injection volume "
                       "(&#181;l), flow rate (ml min<sup>&#8722;1</sup>)</td>"),
        QStringLiteral("<td>Concentration (range/values) measured and method</td>"),
        QStringLiteral("<td>Solvent composition and source</td>"),
    };
}

namespace
{

// The entity ids of a sample: its own entity item (a looped column of the
// block, or one value), else the sample-entity category of its block.
QStringList entityIds(cif *doc, const cifCatObj &sample, const QString &sampleId)
{
    QStringList ids;
    const cifCatObj *own = sample.items.value(QStringLiteral("_sas_sample.entity_id"));
    // The loop is found through the item record's own block name, which is set just for a looped
    // item; the fallback further down uses the block name of the category record instead.
    if (own && own->mark == QLatin1String("LOOPED")) {
        bool notFound = true;
        zCifLoop loop = doc->getCifLoop(own->blockName, {QStringLiteral("_sas_sample.entity_id")}, &notFound);
        ids = loop.getValues(QStringLiteral("_sas_sample.entity_id"));
    } else if (own && !own->value.isEmpty()) {
        ids.append(own->value);
    }
    if (!ids.isEmpty())
        return ids;
    zCifData item;
    zCifLoop loop;
    // The return code tells which of the two outputs to read: 1 the single item, 2 the loop. With
    // another code the list stays empty, and the sample then gets empty list cells rather than
    // none.
    const int found = doc->getCifData(sample.blockName, {QStringLiteral("_sas_sample_entities.entity_id")}, &item, &loop);
    if (found == 1) {
        ids.append(item.value);
    } else if (found == 2) {
        // The entity column is the second name asked for, hence value(1) below; value() gives
        // empty text instead of failing on a short row.
        const QList<QStringList> rows = loop.getRows(
            {QStringLiteral("_sas_sample_entities.sample_id"), QStringLiteral("_sas_sample_entities.entity_id")},
            {sampleId, QString()}, 0);
        for (const QStringList &row : rows)
            ids.append(row.value(1));
    }
    return ids;
}

// The result is appended straight to an escaped description, so it brings its own leading space
// and escapes the count itself.
QString oligomer(const QString &count)
{
    static const char *const words[] = {"",        " dimer",   " trimer", " tetramer", " pentamer",
                                        " hexamer", " heptamer", " octamer", " nonamer", " decamer"};
    bool isNumber = false;
    const int n = count.toInt(&isNumber);
    if (count.isEmpty() || count == QLatin1String("1"))
        return QString();
    // The word for n stands at index n - 1: "4" takes words[3], " tetramer". Comparing the number
    // written back with the text lets plain digits through and nothing else, so "04" becomes " (04
    // molecules)", as "12" becomes " (12 molecules)".
    if (isNumber && n >= 2 && n <= 10 && QString::number(n) == count)
        return QLatin1String(words[n - 1]);
    return QLatin1String(" (") + textEscape::htmlText(count) + QLatin1String(" molecules)");
}

// The texts must be escaped already, since they may hold markup. An empty list still gives an
// empty cell, which keeps the columns of the row in step.
QString listCell(const QStringList &texts)
{
    return QLatin1String("<td>") + texts.join(QStringLiteral("; ")) + QLatin1String("</td>");
}

} // namespace

// Each matching sample appends one cell to each of the eleven rows, so the list must be the one
// made by sampleRows.
void addSampleCells(cif *doc, const SasCategories &lists, const cifCatObj &scan, QStringList *rows)
{
    const QString sampleId = scan.datavalue(QStringLiteral("_sas_scan.sample_id"));
    for (const cifCatObj *sample : withKey(lists.samples, sampleId)) {
        (*rows)[0] += cell(sample, "_sas_sample.name");
        (*rows)[4] += cell(sample, "_sas_sample.ext_coefficient");
        (*rows)[5] += cell(sample, "_sas_sample.specific_vol");
        (*rows)[6] += cell(sample, "_sas_sample.contrast");
        (*rows)[7] += cell(sample, "_sas_sample.sample_mw");
        (*rows)[9] += QLatin1String("<td>") + html(sample, "_sas_sample.specimen_concentration") + QLatin1Char(' ') +
                      html(sample, "_sas_sample.concentration_method") + QLatin1String("</td>");

        QStringList descriptions, organisms, sequences;
        const QStringList ids = entityIds(doc, *sample, sampleId);
        for (int n = 1; n <= ids.size(); ++n) {
            const QString &id = ids.at(n - 1);
            // The number ties an entity's entries together across the three list cells. It follows
            // the position in ids, so an entity that lacks, say, a sequence leaves a gap there
            // instead of renumbering the others. A lone entity gets no number.
            const QString prefix = ids.size() > 1 ? QLatin1Char('(') + QString::number(n) + QLatin1String(") ")
                                                  : QString();
            QString references;
            for (const cifCatObj *reference : withKey(lists.references, id)) {
                const QString name = html(reference, "_struct_ref.db_name");
                // The code is treated as empty when the database name is, so the single test below
                // drops a reference that lacks either half.
                const QString code = name.isEmpty() ? QString() : html(reference, "_struct_ref.db_code");
                if (code.isEmpty())
                    continue;
                if (!references.isEmpty())
                    references += QLatin1String(", ");
                references += name + QLatin1Char(' ') + code;
            }
            const QList<const cifCatObj *> entity = withKey(lists.entities, id);
            if (!entity.isEmpty()) {
                const cifCatObj *e = entity.first();
                QString description = prefix + html(e, "_entity.pdbx_description");
                const QString weight = html(e, "_entity.formula_weight");
                if (!weight.isEmpty())
                    description += QLatin1String(" (") + weight + QLatin1String(" kDa)");
                descriptions.append(description +
                                    oligomer(e->datavalue(QStringLiteral("_entity.pdbx_number_of_molecules"))));
            }
            // An engineered source prefers the scientific name, a natural
            // one the common name.
            const auto organism = [&](const QList<cifCatObj *> &sources, const char *first, const char *second) {
                // Both calls below append to the same list, so an entity with an engineered and a
                // natural record gets two entries under the same number.
                const QList<const cifCatObj *> source = withKey(sources, id);
                if (source.isEmpty())
                    return;
                QString name = html(source.first(), first);
                if (name.isEmpty())
                    name = html(source.first(), second);
                organisms.append(prefix + name);
            };
            organism(lists.engineered, "_entity_src_gen.pdbx_gene_src_scientific_name",
                     "_entity_src_gen.gene_src_common_name");
            organism(lists.natural, "_entity_src_nat.common_name", "_entity_src_nat.pdbx_organism_scientific_name");
            const QList<const cifCatObj *> sequence = withKey(lists.sequences, id);
            if (!sequence.isEmpty()) {
                QString letters = html(sequence.first(), "_entity_poly.pdbx_seq_one_letter_code");
                // White space has to go first: line breaks inside the CIF text would interrupt the
                // run of forty letters that the next step looks for.
                letters.remove(QRegExp(QStringLiteral("\\s+")));
                // The space gives a long sequence a place to wrap. The pattern asks for a further
                // letter, so 41 letters become 40, a space and 1, while exactly 40 stay without a
                // trailing space.
                letters.replace(QRegExp(QStringLiteral("([A-Z]{40})([A-Z])")), QStringLiteral("\\1 \\2"));
                if (!references.isEmpty())
                    letters += QLatin1String(" (") + references + QLatin1Char(')');
                sequences.append(prefix + letters);
            }
        }
        (*rows)[1] += listCell(descriptions);
        (*rows)[2] += listCell(organisms);
        (*rows)[3] += listCell(sequences);

        // One entry per buffer, with absent parts left out together with their punctuation: the
        // name "HEPES" with pH 7.5 and the comment "filtered" gives "HEPES, pH 7.5 [filtered]".
        QStringList buffers;
        for (const cifCatObj *buffer : withKey(lists.buffers, sampleId)) {
            QString text = html(buffer, "_sas_buffer.name");
            const QString pH = html(buffer, "_sas_buffer.ph");
            const QString pK = html(buffer, "_sas_buffer.pk");
            const QString comment = html(buffer, "_sas_buffer.comment");
            if (!pH.isEmpty())
                text += QLatin1String(", pH ") + pH;
            if (!pK.isEmpty())
                text += QLatin1String(" pK ") + pK;
            if (!comment.isEmpty())
                text += QLatin1String(" [") + comment + QLatin1Char(']');
            buffers.append(text);
        }
        (*rows)[10] += listCell(buffers);
        (*rows)[8] += blankCell;
    }
}

// addCollectionCells fills these rows by index, so the order here and the numbers there have to
// change together.
QStringList collectionRows()
{
    return {
        QStringLiteral("<td>Source, instrument and description or reference</td>"),
        QStringLiteral("<td>Wavelength (&#197;)</td>"),
        QStringLiteral("<td>Beam geometry</td>"),
        QStringLiteral("<td>Sample-to-detector distance (mm)</td>"),
        QStringLiteral("<td><i>q</i>-measurement range (&#197;<sup>&#8722;1</sup>)</td>"),
        QStringLiteral("<td>Absolute scaling method</td>"),
        QStringLiteral("<td>Basis for normalization to constant counts</td>"),
        QStringLiteral("<td>Method for monitoring radiation damage, X-ray dose where relevant</td>"),
        QStringLiteral("<td>Exposure time (s), number of exposures</td>"),
        QStringLiteral("<td>Sample configuration including path length and flow rate where relevant</td>"),
        QStringLiteral("<td>Sample temperature (&#186;C)</td>"),
    };
}

void addCollectionCells(const SasCategories &lists, const cifCatObj &scan, QStringList *rows)
{
    // Collected over both loops below, because instrument and detector share the first row's
    // single cell.
    QString source;
    for (const cifCatObj *beam : withKey(lists.beams, scan.datavalue(QStringLiteral("_sas_scan.beam_id")))) {
        source = html(beam, "_sas_beam.instrument_name");
        const QString city = html(beam, "_sas_beam.instrument_city");
        const QString country = html(beam, "_sas_beam.instrument_country");
        // With one of the two missing, the plain concatenation is just the other one, so no stray
        // comma appears.
        const QString place =
            !city.isEmpty() && !country.isEmpty() ? city + QLatin1String(", ") + country : city + country;
        if (!place.isEmpty())
            source += QLatin1String(" (") + place + QLatin1Char(')');
        (*rows)[1] += cell(beam, "_sas_beam.radiation_wavelength");
        (*rows)[2] += cell(beam, "_sas_beam.shape");
        (*rows)[3] += cell(beam, "_sas_beam.dist_spec_to_detc");
    }
    for (const cifCatObj *detector :
         withKey(lists.detectors, scan.datavalue(QStringLiteral("_sas_scan.detc_id")))) {
        const QString name = html(detector, "_sas_detc.name");
        const QString type = html(detector, "_sas_detc.type");
        QString text = name + (!name.isEmpty() && !type.isEmpty() ? QStringLiteral(", ") : QString()) + type;
        const QString x = html(detector, "_sas_detc.pixsize_x");
        const QString y = html(detector, "_sas_detc.pixsize_y");
        // Works like the place above: two sizes are joined by a multiplication sign, a single one
        // stands alone, and none at all drops the bracket.
        const QString size = !x.isEmpty() && !y.isEmpty() ? x + QLatin1String(" &#215; ") + y : x + y;
        if (!size.isEmpty())
            text += QLatin1String(" (") + size + QLatin1String(" mm)");
        if (!text.isEmpty())
            source += QLatin1String("; detector: ") + text;
    }
    (*rows)[0] += QLatin1String("<td>") + source + QLatin1String("</td>");
    // Absolute scaling, normalization, radiation damage and sample configuration are not read from
    // the CIF, but the rows still need a cell or later results would move one column to the left.
    for (int row : {5, 6, 7, 9})
        (*rows)[row] += blankCell;

    // Momentum transfer per nanometre is shown per angstrom; data banks
    // write that unit "1/nm" or spell out "nanometer".
    const QString unit = scan.datavalue(QStringLiteral("_sas_scan.unit"));
    // The test for "nm" respects case, while the spelled-out unit may be written in any case. An
    // absent unit is empty text and leaves the values as they are.
    const bool perNanometre =
        unit.contains(QLatin1String("nm")) || unit.contains(QLatin1String("nanomet"), Qt::CaseInsensitive);
    // One per nanometre is 0.1 per angstrom, so a limit of "3.5" is shown as "0.35".
    const auto q = [&](const char *name) {
        const QString value = scan.datavalue(QLatin1String(name));
        return textEscape::htmlText(perNanometre && !value.isEmpty() ? scaled(value, 0.1) : value);
    };
    // The dash goes with the lower limit: without qmin the cell shows qmax alone.
    const QString qmin = q("_sas_scan.qmin");
    const QString qmax = q("_sas_scan.qmax");
    (*rows)[4] += QLatin1String("<td>") + (qmin.isEmpty() ? QString() : qmin + QLatin1String("&#8211;")) + qmax +
                  QLatin1String("</td>");

    const QString time = html(&scan, "_sas_scan.exposure_time");
    const QString frames = html(&scan, "_sas_scan.number_of_frames");
    // When just one of the two is known, a question mark with its unit holds the other's place, so
    // that the reader can tell a time from a frame count: "? s, 120" against "0.5 s, ? frames".
    if (!time.isEmpty() && !frames.isEmpty())
        (*rows)[8] += QLatin1String("<td>") + time + QLatin1String(", ") + frames + QLatin1String("</td>");
    else if (!time.isEmpty())
        (*rows)[8] += QLatin1String("<td>") + time + QLatin1String(" s, ? frames</td>");
    else if (!frames.isEmpty())
        (*rows)[8] += QLatin1String("<td>? s, ") + frames + QLatin1String("</td>");
    else
        (*rows)[8] += emptyCell;
    (*rows)[10] += cell(&scan, "_sas_scan.cell_temperature");
}

} // namespace sasRows
