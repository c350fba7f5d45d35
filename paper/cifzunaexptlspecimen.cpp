/*
 * Builds the parts of an experimental section that describe the specimen and its cell: a sentence
 * of symmetry operations, a row of modulation wave vectors, and rows for powder or crystal
 * appearance, size and preparation. Values are read with exptlItem, turned into HTML and put back
 * into one of the items read, which is then appended to sectionRows; the symmetry sentence is
 * returned to the caller instead. The wave-vector row ends with a note from subsystemMatrixNote,
 * which renders matrices through TeX, stores their images in a work folder and files a record of
 * each in the shared equationList.
 */
#include "paper/cifzunaexptl.h"

#include "common/filewrite.h"
#include "common/cifloop.h"
#include "common/textescape.h"
#include "paper/exptlcode.h"
#include "print/cifequation.h"
#include "print/ciftexengine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QTemporaryDir>

namespace
{

const QString sup = QStringLiteral("<!-- sup -->");
// The literal's four backslashes leave two in the text.
const QString times = QStringLiteral(" \\\\times ");

// A CIF value as TeX math text: the characters that TeX gives a meaning to
// are written as characters, so a value cannot run a TeX command.
QString texEscaped(const QString &value)
{
    QString tex;
    for (const QChar c : value) {
        const ushort code = c.unicode();
        // The ASCII limit matters because isLetterOrNumber also accepts letters of other scripts,
        // which end up as a blank below. The blank after a \char number ends it, so a digit that
        // follows is not read into it: a_1^2 becomes a\_1\char94 2.
        if (c.isLetterOrNumber() && code < 128)
            tex += c;
        else if (QStringLiteral(" .,+-/*()=<>[]|:;!?'").contains(c))
            tex += c;
        else if (QStringLiteral("{}$&#%_").contains(c))
            tex += QLatin1Char('\\') + c;
        else if (code > 32 && code < 127)
            tex += QStringLiteral("\\char") + QString::number(code) + QLatin1Char(' ');
        else
            tex += QLatin1Char(' ');
    }
    return tex;
}

// The folder for equation images when no CIF has given the temporary
// folder yet; the equation images are made on this machine in any case.
QString fallbackImageFolder()
{
    // Made on the first call and kept until the program ends, when Qt deletes it with its
    // contents, so images written here outlive a single build.
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QDir::tempPath();
}

} // namespace

QString cifZunaExptl::symmetryOperationText(const QString &block)
{
    const CifDataItem item =
        exptlItem(block, QStringLiteral("_space_group_symop_ssg_operation_algebraic"), QString(), QString(), true);
    if (nullvalue(item.value))
        return QString();
    QStringList entries;
    int position = 0;
    const QList<QStringList> rows = CifLoop(item, QString())
                                        .getRows({QStringLiteral("_space_group_symop_ssg_id"),
                                                  QStringLiteral("_space_group_symop_ssg_operation_algebraic")},
                                                 QStringList(), 0);
    for (const QStringList &row : rows) {
        // Counts rows with a null operation too, so a missing id is replaced by the row's place in
        // the loop, not by its place in the finished list.
        ++position;
        if (nullvalue(row.at(1)))
            continue;
        const QString id = nullvalue(row.at(0)) ? QString::number(position) : row.at(0);
        // The operations are CIF text in the markup the builder adds.
        entries.append(QLatin1Char('(') + textEscape::htmlText(id) + QStringLiteral(") ") +
                       textEscape::htmlText(row.at(1)));
    }
    QString list = entries.join(QStringLiteral("; "));
    if (list.isEmpty())
        return QString();
    // Subscripts come before italics, because this pattern needs the digit right behind the letter
    // and the next step puts a closing tag between them. For -x1,x2 the result is a minus entity,
    // italic x, subscript 1, a comma with a blank, italic x, subscript 2.
    list.replace(QRegExp(QStringLiteral("([xyz])(\\d+)")), QStringLiteral("\\1<sub>\\2</sub>"));
    list.replace(QRegExp(QStringLiteral("([xyz])")), QStringLiteral("<i>\\1</i>"));
    list.replace(QLatin1Char('-'), QStringLiteral("&minus;"));
    list.replace(QLatin1Char(','), QStringLiteral(", "));
    // The link names the block that supplied the item; the requested block stands in when the item
    // names none.
    const QString source = item.blockName.isEmpty() ? block : item.blockName;
    return QStringLiteral("Symmetry operations: ") +
           builderLink(source, QStringLiteral("_space_group_symop_ssg_operation_algebraic"), list) + QLatin1Char('.');
}

void cifZunaExptl::waveVectorRow(const QString &block)
{
    const QStringList names{QStringLiteral("_cell_wave_vector_x"), QStringLiteral("_cell_wave_vector_y"),
                            QStringLiteral("_cell_wave_vector_z")};
    CifDataItem item = exptlItem(block, names.at(0), names.at(1), names.at(2), true);
    if (nullvalue(item.value))
        return;

    // Vectors taken from the linked blocks of this one name each block.
    QStringList blocks;
    // An item that comes from another block and mentions wave-vector names at least twice may hold
    // links to several blocks. Each href reads as block, blank, data name, and the first part is
    // collected.
    if (item.blockName != block && item.html.count(QLatin1String("_cell_wave_vector")) >= 2) {
        QRegExp link(QStringLiteral("<[Aa]\\s+href=\"([^ ]+) ([^\"]+)\"[^>]*>"));
        link.setMinimal(true);
        QString links = item.html;
        int at = 0;
        // Each search starts at 0 again, so the link just read has to be cut from the copy;
        // without that the same match would come back forever.
        while ((at = link.indexIn(links, 0)) >= 0) {
            blocks.append(link.cap(1));
            links.remove(at, link.matchedLength());
        }
    }
    // With fewer than two links a single block is left, and its name is then not written behind
    // the vectors.
    if (blocks.size() < 2)
        blocks = QStringList{item.blockName.isEmpty() ? block : item.blockName};

    const QStringList axes{QStringLiteral("<b>a</b>*"), QStringLiteral("<b>b</b>*"), QStringLiteral("<b>c</b>*")};
    QString text;
    for (const QString &part : qAsConst(blocks)) {
        const CifDataItem vectors = exptlItem(part, names.at(0), names.at(1), names.at(2), true);
        const QList<QStringList> rows = CifLoop(vectors, QString()).getRows(names, QStringList(), 0);
        QString partText;
        for (int j = 0; j < rows.size(); ++j) {
            QString vector;
            for (int axis = 0; axis < 3; ++axis) {
                QString component = rows.at(j).at(axis).trimmed();
                // A component without a digit from 1 to 9, such as 0.000, loses its term: 0,
                // 0.311, 0 gives just 0.311b*.
                if (nullvalue(component) || !component.contains(QRegExp(QStringLiteral("[1-9]"))))
                    continue;
                // The sign of a component is the operator between the terms:
                // a* - 0.311b*, never a* + -0.311b*.
                const bool negative = component.startsWith(QLatin1Char('-'));
                if (negative || component.startsWith(QLatin1Char('+')))
                    component.remove(0, 1);
                if (negative)
                    vector += vector.isEmpty() ? QStringLiteral("&minus;") : QStringLiteral(" &minus; ");
                else if (!vector.isEmpty())
                    vector += QStringLiteral(" + ");
                vector += builderLink(part, names.at(axis), component) + axes.at(axis);
            }
            // A vector with no term left is skipped, but j still counts it, so the numbers of the
            // others stay their loop positions.
            if (vector.isEmpty())
                continue;
            partText += rows.size() < 2
                            ? QStringLiteral("; <b>q</b> = ") + vector
                            : QStringLiteral("; <b>q</b>~") + QString::number(j + 1) + QStringLiteral("~ = ") + vector;
        }
        // Each vector was written with a leading semicolon; the one before the block's first
        // vector goes.
        partText.remove(QRegExp(QStringLiteral("^\\s*;\\s*")));
        if (!text.isEmpty())
            text += QStringLiteral(" <br>") + partText + QStringLiteral(" (") + part + QLatin1Char(')');
        else
            text = partText + (blocks.size() > 1 ? QStringLiteral(" (") + part + QLatin1Char(')') : QString());
    }
    // The matrices are looked up from the block asked for, while the note's link names the block
    // the vectors came from.
    text += subsystemMatrixNote(block, item.blockName.isEmpty() ? block : item.blockName);
    item.html = text;
    sectionRows.append(item);
}

QString cifZunaExptl::subsystemMatrixNote(const QString &block, const QString &noteBlock)
{
    bool integer = false;
    const int modulation = exptlItem(block, QStringLiteral("_cell_modulation_dimension"), QString(), QString(), true)
                               .value.toInt(&integer);
    // Superspace has at most a few extra dimensions; a value far outside
    // counts as unreadable instead of asking for a matrix of millions of
    // elements.
    const int dimension = integer && modulation >= 0 && modulation <= 6 ? 3 + modulation : 4;
    const int subsystems =
        exptlItem(block, QStringLiteral("_cell_subsystems_number"), QString(), QString(), true).value.toInt(&integer);
    if (!integer || subsystems <= 0)
        return QString();

    const CifDataItem item = exptlItem(block, QStringLiteral("_cell_subsystem_code"),
                                       QStringLiteral("_cell_subsystem_description"), QString(), true);
    // Elements go in row by row, w_1_1, w_1_2 and so on, with code and description last. The
    // element loop below relies on this order and stops two columns short of the end.
    QStringList columns;
    for (int row = 1; row <= dimension; ++row) {
        for (int column = 1; column <= dimension; ++column)
            columns.append(QStringLiteral("_cell_subsystem_matrix_w_%1_%2").arg(row).arg(column));
    }
    columns << QStringLiteral("_cell_subsystem_code") << QStringLiteral("_cell_subsystem_description");
    const QList<QStringList> rows = CifLoop(item, QString()).getRows(columns, QStringList(), 0);
    QStringList matrices;
    for (int m = 0; m < rows.size(); ++m) {
        QString tex = QStringLiteral("W^{") + QString::number(m + 1) + QStringLiteral("}=\\left(\\matrix{");
        // A null element is written as 0, yet a matrix whose elements are all null is dropped. Its
        // number is still used up, since the superscript is the loop position: with row 1 empty,
        // row 2 remains W^2.
        bool given = false;
        int counter = 0;
        for (int e = 0; e < columns.size() - 2; ++e) {
            const QString value = rows.at(m).at(e);
            given = given || !nullvalue(value);
            const QString element = nullvalue(value) ? QStringLiteral("0") : texEscaped(value);
            ++counter;
            tex += (counter == 1 ? QStringLiteral(" ") : QStringLiteral(" & ")) + element;
            if (counter == dimension) {
                tex += QStringLiteral(" \\cr ");
                counter = 0;
            }
        }
        tex += QStringLiteral("}\\right)");
        if (given)
            matrices.append(tex);
    }
    if (matrices.isEmpty())
        return QString();

    CifTexEngine engine;
    engine.workDir = tmpDir.isEmpty() ? fallbackImageFolder() : tmpDir;
    // Why a matrix has no image (no TeX here, a TeX error) goes to the log,
    // and a batch job names it; the note names the image all the same.
    followTexEngine(&engine);
    // A rebuild replaces this block's earlier images and records.
    const QString prefix =
        QStringLiteral("subsystem") +
        QString::fromLatin1(QCryptographicHash::hash(block.toUtf8(), QCryptographicHash::Md5).toHex().left(12)) +
        QLatin1Char('_');
    // Runs backwards because removeAt shifts the later entries down. The prefix holds part of a
    // hash of the block name, so that records of other blocks are left alone and this block's ids
    // can be used again.
    for (int i = equationList.size() - 1; i >= 0; --i) {
        if (equationList.at(i).id.startsWith(prefix)) {
            // This name must match the path built for the new images below, or old pictures would
            // stay in the folder.
            QFile::remove(engine.workDir + QStringLiteral("/object_") + equationList.at(i).id +
                          QStringLiteral("_tex.png"));
            equationList.removeAt(i);
        }
    }
    QString note;
    engine.startBudget();
    for (int i = 0; i < matrices.size(); ++i) {
        // This index counts the matrices kept, so it can differ from the number in the
        // superscript.
        const QString id = prefix + QString::number(i);
        const CifEquation rendered(id, matrices.at(i), &engine);
        const QString path = engine.workDir + QStringLiteral("/object_") + id + QStringLiteral("_tex.png");
        equationImage(path, rendered.image);
        // The preview reads the copy under the equation name; the engine's
        // own file of the job is not needed any more.
        engine.removeImage(CifTexEngine::jobNameFor(id));
        // Set only while empty, so a folder the shared engine already has is not replaced.
        if (texEngine.workDir.isEmpty())
            texEngine.workDir = engine.workDir;
        CifEquation record;
        record.id = id;
        record.tex = matrices.at(i);
        record.image = rendered.image;
        // The record outlives this call and the local engine does not, so it must point to the
        // shared one.
        record.engine = &texEngine;
        equationList.append(record);
        note += (i == 0 ? QStringLiteral(" ") : QStringLiteral("; ")) + QStringLiteral("<img src=\"") +
                path.toHtmlEscaped() + QStringLiteral("\" class=\"equationobject\" border=\"0\" align=\"middle\" />");
    }
    engine.endBudget();
    return QStringLiteral("<!-- footnote --><a href=\"") + datablockIdToHtm(noteBlock) +
           QStringLiteral(" _cell_subsystem_code\">") + note + QStringLiteral("</a><!-- /footnote -->");
}

void cifZunaExptl::powderDescriptionRows(const QString &block, const ExptlCode &code)
{
    if (code.extended()) {
        labelledRow(block, QStringLiteral("_pd_char_particle_morphology"),
                    sup + QStringLiteral("Particle morphology: "), code);
        labelledRow(block, QStringLiteral("_pd_char_colour"), sup, code);
    }

    const CifDataItem shape = exptlItem(block, QStringLiteral("_pd_spec_shape"));
    const QString shapeText = code.taken(shape) ? shape.html : QString();
    QStringList sizes;
    CifDataItem axial;
    // The axial size has to be read last: after the loop the variable holds that item, and it
    // carries the finished row. The other two are kept as text only.
    for (const char *name : {"_pd_spec_size_equat", "_pd_spec_size_thick", "_pd_spec_size_axial"}) {
        axial = exptlItem(block, QLatin1String(name));
        sizes.append(code.taken(axial) ? axial.html : QString());
    }
    const QString &equatorial = sizes.at(0);
    const QString &thickness = sizes.at(1);
    // showNullRows forces the row even when no size was taken; a shape alone does not produce one.
    if (code.showNullRows || !(equatorial.isEmpty() && thickness.isEmpty() && sizes.at(2).isEmpty())) {
        // A part without any text shows as "?", as a null value would.
        auto shown = [](const QString &text) { return text.isEmpty() ? QStringLiteral("?") : text; };
        const QString axialText = shown(sizes.at(2));
        QString size;
        // The equatorial size wins over the thickness, and the axial size leads: axial 10,
        // equatorial 3, thickness 2 gives 10 × 3. All three parts are written only when neither of
        // the other two has a value.
        if (!nullvalue(equatorial))
            size = axialText + times + equatorial;
        else if (!nullvalue(thickness))
            size = axialText + times + thickness;
        else
            size = axialText + times + shown(equatorial) + times + shown(thickness);
        if (code.isC())
            size += QStringLiteral(" mm");
        axial.html = shapeText.isEmpty() ? size : shapeText + QStringLiteral(", ") + size;
        sectionRows.append(axial);
    }

    if (!code.extended())
        return;
    QString preparation;
    CifDataItem temperature;
    // The temperature stands last for the same reason as the axial size: its item is the one left
    // to carry the row. The texts are then used from the end, so the sentence runs temperature,
    // pressure, cooling rate.
    const QList<QPair<QString, QString>> phrases{
        {QStringLiteral("_pd_prep_cool_rate"), QStringLiteral(" K min^&minus;1^")},
        {QStringLiteral("_pd_prep_pressure"), QStringLiteral(" kPa")},
        {QStringLiteral("_pd_prep_temperature"), QStringLiteral(" K")}};
    QStringList texts;
    for (const auto &phrase : phrases) {
        temperature = exptlItem(block, phrase.first);
        texts.append(nullvalue(temperature.value) ? QString() : temperature.html + phrase.second);
    }
    // With 1000 K, 100 kPa and a rate of 5 the text reads "Prepared at 1000 K and 100 kPa, cooled
    // at 5" and the rate's unit; a rate alone starts with "Cooled at".
    if (!texts.at(2).isEmpty())
        preparation = QStringLiteral("Prepared at ") + texts.at(2);
    if (!texts.at(1).isEmpty())
        preparation = preparation.isEmpty() ? QStringLiteral("Prepared at ") + texts.at(1)
                                            : preparation + QStringLiteral(" and ") + texts.at(1);
    if (!texts.at(0).isEmpty())
        preparation = preparation.isEmpty() ? QStringLiteral("Cooled at ") + texts.at(0)
                                            : preparation + QStringLiteral(", cooled at ") + texts.at(0);
    // B gets the row even when the text is empty, and without a label; otherwise an empty text
    // needs showNullRows.
    if (code.isB()) {
        temperature.html = preparation;
        sectionRows.append(temperature);
    } else if (!preparation.isEmpty() || code.showNullRows) {
        temperature.html = sup + QStringLiteral("Specimen preparation: ") + preparation;
        sectionRows.append(temperature);
    }
}

void cifZunaExptl::crystalDescriptionRows(const QString &block, const ExptlCode &code)
{
    if (code.extended()) {
        CifDataItem description = exptlItem(block, QStringLiteral("_exptl_crystal_description"));
        QString descriptionText;
        // For B the description is a row of its own; otherwise its text waits to be joined with
        // the colour in one row.
        if (code.taken(description)) {
            if (code.isB())
                sectionRows.append(description);
            else
                descriptionText = description.html;
        }
        CifDataItem colour = exptlItem(block, QStringLiteral("_exptl_crystal_colour"));
        QString colourText;
        if (!nullvalue(colour.value)) {
            colourText = colour.html;
        } else {
            // Without a plain colour value the text is put together from the primary colour, whose
            // item then carries the row. Modifier and lustre are not read when the primary colour
            // is null.
            const CifDataItem primary = exptlItem(block, QStringLiteral("_exptl_crystal_colour_primary"));
            if (!nullvalue(primary.value)) {
                colour = primary;
                colourText = primary.html;
                // Each word goes in front of the text so far, so the lustre ends up first: primary
                // blue, modifier dark and lustre metallic give "metallic dark blue".
                for (const char *name : {"_exptl_crystal_colour_modifier", "_exptl_crystal_colour_lustre"}) {
                    const CifDataItem word = exptlItem(block, QLatin1String(name));
                    if (!nullvalue(word.value))
                        colourText = word.html + QLatin1Char(' ') + colourText;
                }
            }
        }
        if (code.isB()) {
            colour.html = colourText;
            sectionRows.append(colour);
        } else {
            QString text = descriptionText;
            if (!colourText.isEmpty())
                text = descriptionText.isEmpty() ? colourText : descriptionText + QStringLiteral(", ") + colourText;
            if (!text.isEmpty() || code.showNullRows) {
                colour.html = sup + text;
                sectionRows.append(colour);
            }
        }
    }

    QStringList texts;
    CifDataItem minimum;
    // The order fixes the indices used below: 0 is the radius, 1 to 3 are the max, mid and min
    // sizes. The min size comes last so that its item carries the row.
    for (const char *name :
         {"_exptl_crystal_size_rad", "_exptl_crystal_size_max", "_exptl_crystal_size_mid", "_exptl_crystal_size_min"}) {
        minimum = exptlItem(block, QLatin1String(name));
        texts.append(nullvalue(minimum.value) ? QString() : minimum.html);
    }
    QString size;
    // A radius of 0.1 alone gives "0.1 mm (radius)"; with a max size of 0.3 it gives 0.3 × 0.1
    // (radius) mm. Null sizes are passed over here.
    if (!texts.at(0).isEmpty()) {
        QString axes;
        for (int i = 1; i < 4; ++i) {
            if (!texts.at(i).isEmpty())
                axes += texts.at(i) + times;
        }
        size = axes.isEmpty() ? texts.at(0) + QStringLiteral(" mm (radius)")
                              : axes + texts.at(0) + QStringLiteral(" (radius) mm");
    } else if (!texts.at(1).isEmpty() && !texts.at(2).isEmpty() && !texts.at(3).isEmpty()) {
        size = texts.at(1) + times + texts.at(2) + times + texts.at(3) + QStringLiteral(" mm");
    } else if (code.showNullRows) {
        // Missing sizes show as the null value their item would give.
        QStringList parts;
        // Reached without a radius and with at least one size null: 0.3, null, 0.1 gives 0.3 × ? ×
        // 0.1 mm. Without showNullRows the same input leaves size empty and no row is made.
        for (int i = 1; i < 4; ++i)
            parts.append(texts.at(i).isEmpty() ? QStringLiteral("?") : texts.at(i));
        size = parts.join(times) + QStringLiteral(" mm");
    }
    // The unit is taken out again for B wherever it stands in the text, the radius forms included.
    if (code.isB())
        size.remove(QStringLiteral(" mm"));
    if (code.showNullRows || !size.isEmpty()) {
        minimum.html = size;
        sectionRows.append(minimum);
    }
    // powderDescriptionRows ends its extended rows for B with an item of this name; here a
    // placeholder takes that place, whatever data the crystal has.
    if (code.isB())
        sectionRows.append(placeholder(block, QStringLiteral("_pd_prep_temperature")));
}
