/*
 * Builds the detector, measurement, radiation, source and temperature tables and the software row
 * of the data-collection section as HTML. For the tables that go through setWrapper, it reads the
 * key item and calls a builder; the builder gets the rows of each diffraction set from setRows,
 * turns them into cells and hands the table to fillSetItem for shading and the note. The
 * temperature table walks its own loop, and the software row is returned without filling an item.
 * Sets are matched by position: the rows at place s belong to the id at place s. Without a data
 * block the wrappers return an empty string.
 */
#include "mmcif/cifmmcoll.h"

#include <QRegExp>

// The fixed parts of one diffraction-set table and what the frame finds.
struct cifMMcoll::SetTable {
    // The order fixes what values.at(n) means in the builders, so a name inserted in the middle
    // shifts the indexes after it.
    QStringList names; // the set-id name first, then the names shown
    // The names whose values setRows passes to sentenceCase.
    QStringList formatted;
    // Text for the note, placed after the names; it never enters the table itself.
    QString rule;
    // Empty until setRows fills it from the item.
    CifLoop loop;
    // Runs parallel to the list setRows returns. After setRows it holds at least one entry, which
    // may be the empty string.
    QStringList ids;
};

namespace
{

// Has to equal what cell() makes of an empty text, because filled() counts this exact string.
const QString emptyCell = QStringLiteral("<td></td>");

// Lets a builder state its data names as one braced list of plain literals.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QLatin1String(name);
    return result;
}

QString cell(const QString &text)
{
    // The text goes in as it stands; the wrappers convert the finished HTML as a whole afterwards.
    return QStringLiteral("<td>") + text + QStringLiteral("</td>");
}

// The cells must already carry their own td tags. The label takes the first column, so a table of
// two sets is three columns wide.
QString row(const QString &label, const QString &cells)
{
    return QStringLiteral("<tr><td>") + label + QStringLiteral("</td>") + cells + QStringLiteral("</tr>");
}

// CIF writes "." for inapplicable and "?" for unknown. Both count as no value here, which lets the
// callers move on to a fallback.
bool usable(const QString &value)
{
    return !value.isEmpty() && value != QLatin1String(".") && value != QLatin1String("?");
}

// Layout 2 collects each value once: one already inside the text is left out.
void join(QString *joined, const QString &value)
{
    // An empty value adds nothing, not even a separator, because a QString counts as containing
    // the empty string.
    if (!joined->contains(value))
        *joined += value + QStringLiteral("; ");
}

QString joinedCell(QString joined, bool capitalised)
{
    // Drops the separator that join leaves at the end: "1.0; 0.98; " becomes "1.0; 0.98".
    joined.remove(QRegExp(QStringLiteral(";\\s*$")));
    return cell(capitalised ? cifStringF::initcaps(joined) : joined);
}

// A row shown only when some set has a value in it.
bool filled(const QString &cells, int sets)
{
    // With two sets, "<td></td><td>180</td>" has one empty cell, 1 < 2, and the row is shown. Two
    // empty cells give 2 < 2, and the row is left out.
    return cells.count(emptyCell) < sets;
}

// The text ends without a space, as the " [OwnFrame]" added by fillSetItem brings its own.
QString setRule(const char *category)
{
    return QStringLiteral("Looks for _diffrn.id - if found, extracts details for those id's only (even if loop lists "
                          "others under ") +
           QLatin1String(category) + QStringLiteral(".diffrn_id), and maps those ids to the crystal ids.");
}

} // namespace

cifMMcoll::cifMMcoll(QWidget *parent) : cifMMxtl(parent) {}

cifMMcoll::~cifMMcoll() = default;

// Settles which sets the table has and then picks the loop's rows set by set. It must run before a
// builder reads table->ids or table->loop.
QList<QList<QStringList>> cifMMcoll::setRows(SetTable *table, const CifDataItem &item)
{
    table->loop = sentenceCase(builderLoop(item, table->names), table->formatted);
    // The entry's own list of sets comes first, so a set that this category does not mention still
    // gets a place, with an empty row list.
    table->ids = getDiffrnIds();
    if (table->ids.isEmpty())
        table->ids = table->loop.getUniqueValues(table->names.first());
    // With no id anywhere, one empty id stands for a single set that takes every row, so the
    // builders need no special case.
    if (table->ids.isEmpty())
        table->ids << QString();
    QList<QList<QStringList>> rows;
    // One list is appended per id, even an empty one; skipping it would break the match between
    // positions and ids.
    for (const QString &id : table->ids)
        rows.append(table->loop.getRows(table->names, {id}, 0));
    return rows;
}

void cifMMcoll::fillSetItem(CifDataItem *item, const SetTable &table, const QString &html) const
{
    // Shading comes first, so that the item receives the table in its final form.
    const QString text = shaded(html);
    fillTable(item, text, table.names.first());
    // Replaces whatever note the item had. The "OwnFrame" mark is what the item look-up of cifMM
    // tests before it gives out the builder's item for a single name.
    item->note = QLatin1Char('#') + table.names.join(QLatin1Char('#')) + QStringLiteral("#_diffrn.id#") + table.rule +
                 QStringLiteral(" [OwnFrame]");
}

// The builder comes in as a member pointer, so the tables share one sequence: check for data, read
// the key item, build, convert.
QString cifMMcoll::setWrapper(const QString &keyName, void (cifMMcoll::*builder)(CifDataItem *, const int &),
                              const int &layout)
{
    if (datablocks.isEmpty())
        return QString();
    // The builder both reads this item, as the source of the loop, and overwrites it with the
    // table.
    CifDataItem item = mmCifItem(keyName);
    (this->*builder)(&item, layout);
    return fullFormatHtml(item.html);
}

// Collects the detector, time and frames cells side by side in one pass, then decides by layout
// which of them become rows.
void cifMMcoll::getCollDet(CifDataItem *item, const int &layout)
{
    SetTable table;
    // Indexes used below: 1 detector, 2 type, 3 collection time, 4 number of frames.
    table.names = names({"_diffrn_detector.diffrn_id", "_diffrn_detector.detector", "_diffrn_detector.type",
                         "_diffrn_detector.pdbx_collection_time_total", "_diffrn_detector.pdbx_frames_total"});
    table.formatted = names({"_diffrn_detector.details", "_diffrn_detector.detector", "_diffrn_detector.type"});
    table.rule = setRule("_diffrn_detector");
    const QList<QList<QStringList>> sets = setRows(&table, *item);
    QString detector, time, frames, joined;
    for (const QList<QStringList> &rows : sets) {
        // A set without detector data still takes a column, or the cells of later sets would move
        // to the left. The joined layout has no columns to keep.
        if (rows.isEmpty() && layout != 2) {
            detector += emptyCell;
            time += emptyCell;
            frames += emptyCell;
        }
        // Each row is copied, because the detector text may be edited.
        for (QStringList values : rows) {
            // Avoids saying CCD twice: type "X CCD" with detector "CCD" gives "X CCD " rather than
            // "X CCD CCD".
            if (values.at(2).contains(QLatin1String("CCD")))
                values[1].remove(QStringLiteral("CCD"));
            if (layout == 2) {
                join(&joined, values.at(2) + QLatin1Char(' ') + values.at(1));
            } else {
                // Type comes before detector, and only the type goes through initcaps, so the
                // detector text keeps its case.
                detector += cell(initcaps(values.at(2)) + QLatin1Char(' ') + values.at(1));
                time += cell(values.at(3));
                frames += cell(values.at(4));
            }
        }
    }
    // The label capitalisation skipped in the joined branch is made up for here, on the whole
    // text.
    if (layout == 2)
        detector = joinedCell(joined, true);
    QString html = QStringLiteral("<table>") + row(QStringLiteral("Detector"), detector);
    if (layout == 0) {
        if (filled(time, table.ids.size()))
            html += row(QStringLiteral("Total measuring time (&#115;)"), time);
        if (filled(frames, table.ids.size()))
            html += row(QStringLiteral("No. of frames"), frames);
    } else if (layout == 1 || layout == 2) {
        // Empty rows the author fills in: one cell per set, or one in all.
        const QString blanks = layout == 2 ? emptyCell : emptyCell.repeated(detector.count(QLatin1String("<td")));
        // The number of blanks follows the detector cells, so the columns line up: three detector
        // cells give three blanks in each row.
        for (const char *label : {"Crystal-detector distance (mm)", "Rotation range per image (\\%)",
                                  "Total rotation range (\\%)", "Exposure time per image (&#115;)"})
            html += row(QLatin1String(label), blanks);
    }
    fillSetItem(item, table, html + QStringLiteral("</table>"));
}

QString cifMMcoll::getMMdiffrnDataDet(const int &layout)
{
    return setWrapper(QStringLiteral("_diffrn_detector.diffrn_id"), &cifMMcoll::getCollDet, layout);
}

// Writes one sentence-like cell per row from up to five parts. Layout only decides whether a set
// without rows gets a blank cell.
void cifMMcoll::getCollMeas(CifDataItem *item, const int &layout)
{
    SetTable table;
    table.names =
        names({"_diffrn_measurement.diffrn_id", "_diffrn_measurement.device", "_diffrn_measurement.device_type",
               "_diffrn_measurement.device_details", "_diffrn_measurement.method", "_diffrn_measurement.details"});
    table.formatted =
        names({"_diffrn_measurement.details", "_diffrn_measurement.device", "_diffrn_measurement.device_details",
               "_diffrn_measurement.device_type", "_diffrn_measurement.method"});
    table.rule = setRule("_diffrn_measurement");
    QString cells;
    for (const QList<QStringList> &rows : setRows(&table, *item)) {
        if (rows.isEmpty() && layout != 2)
            cells += emptyCell;
        for (const QStringList &values : rows) {
            QString text;
            // Each part after the type brings its own leading space or bracket, so a missing part
            // leaves no stray punctuation.
            if (!nullvalue(values.at(2)))
                text += values.at(2);
            if (!nullvalue(values.at(1)))
                text += QLatin1Char(' ') + values.at(1);
            if (!nullvalue(values.at(3)))
                text += QStringLiteral(" (") + values.at(3) + QLatin1Char(')');
            if (!nullvalue(values.at(4)))
                text += QLatin1Char(' ') + values.at(4);
            if (!nullvalue(values.at(5)))
                text += QStringLiteral(" (") + values.at(5) + QLatin1Char(')');
            cells += cell(initcaps(text));
            // Without a device type the text starts with a space; "<td> camera</td>" becomes
            // "<td>camera</td>" here.
            cells.replace(QLatin1String("<td> "), QLatin1String("<td>"));
        }
    }
    fillSetItem(item, table,
                QStringLiteral("<table>") + row(QStringLiteral("Sampling protocol"), cells) +
                    QStringLiteral("</table>"));
}

QString cifMMcoll::getMMdiffrnDataMeas(const int &layout)
{
    return setWrapper(QStringLiteral("_diffrn_measurement.diffrn_id"), &cifMMcoll::getCollMeas, layout);
}

// Gathers four rows of cells at once. Layout 0 can show all four, while the other layouts show the
// wavelength row alone.
void cifMMcoll::getCollRad(CifDataItem *item, const int &layout)
{
    SetTable table;
    table.names =
        names({"_diffrn_radiation.diffrn_id", "_diffrn_radiation.pdbx_diffrn_protocol",
               "_diffrn_radiation.monochromator", "_diffrn_radiation.collimation", "_diffrn_radiation.pdbx_wavelength",
               "_diffrn_radiation.pdbx_wavelength_list", "_diffrn_radiation.wavelength_id"});
    table.formatted = names(
        {"_diffrn_radiation.collimation", "_diffrn_radiation.monochromator", "_diffrn_radiation.pdbx_diffrn_protocol"});
    table.rule = setRule("_diffrn_radiation") + QLatin1Char(' ');
    QString protocol, monochromator, collimation, wavelength, joined;
    const QList<QList<QStringList>> sets = setRows(&table, *item);
    // Walks by index because otherWavelength needs the id of the set as well as its rows.
    for (int s = 0; s < sets.size(); ++s) {
        const QList<QStringList> &rows = sets.at(s);
        if (rows.isEmpty() && layout != 2) {
            // The four texts grow in step, so a set without rows needs a blank in each of them.
            for (QString *text : {&protocol, &monochromator, &collimation, &wavelength})
                *text += emptyCell;
        }
        for (const QStringList &values : rows) {
            // A single wavelength wins over the list; the two are never joined.
            const QString chosen = usable(values.at(4))   ? values.at(4)
                                   : usable(values.at(5)) ? values.at(5)
                                                          : otherWavelength(table.ids.at(s), values.at(6));
            // The other three texts are not gathered here, as layout 2 does not print them.
            if (layout == 2) {
                join(&joined, chosen);
                continue;
            }
            protocol += cell(initcaps(values.at(1)));
            monochromator += cell(initcaps(values.at(2)));
            collimation += cell(initcaps(values.at(3)));
            wavelength += cell(chosen);
        }
    }
    if (layout == 2)
        wavelength = joinedCell(joined, false);
    QString html = QStringLiteral("<table>");
    if (layout == 0) {
        html += row(QStringLiteral("Diffraction protocol"), protocol);
        // The protocol row above stays even when blank; this row and the next appear only if some
        // set gives a value.
        if (filled(monochromator, table.ids.size()))
            html += row(QStringLiteral("Monochromator"), monochromator);
        if (filled(collimation, table.ids.size()))
            html += row(QStringLiteral("Collimation"), collimation);
    }
    html += row(QStringLiteral("Wavelength (\\%A)"), wavelength);
    fillSetItem(item, table, html + QStringLiteral("</table>"));
}

// Tries the source category first and the wavelength list second, and returns the first usable
// text without joining values.
QString cifMMcoll::otherWavelength(const QString &setId, const QString &wavelengthId)
{
    const QStringList source =
        names({"_diffrn_source.diffrn_id", "_diffrn_source.pdbx_wavelength", "_diffrn_source.pdbx_wavelength_list"});
    const CifLoop sourceLoop = builderLoop(mmCifItem(source.at(0), source.at(1), source.at(2)), source);
    for (const QStringList &values : sourceLoop.getRows(source, {setId}, 0)) {
        // Skips the set id at position 0, then tries the wavelength before the wavelength list.
        for (const QString &value : values.mid(1)) {
            if (usable(value))
                return value;
        }
    }
    // The wavelength list that the row names; a list of one wavelength
    // serves a row that names none.
    const QStringList list = names({"_diffrn_radiation_wavelength.id", "_diffrn_radiation_wavelength.wavelength"});
    const QList<QStringList> wavelengths =
        builderLoop(mmCifItem(list.at(0), list.at(1)), list).getRows(list, {wavelengthId}, 0);
    // Two wavelengths and no id to choose by give an empty result, because picking one would be a
    // guess. With an id that matches, the first matching row is used.
    if (wavelengths.size() == 1 || (!wavelengthId.isEmpty() && !wavelengths.isEmpty()))
        return usable(wavelengths.first().at(1)) ? wavelengths.first().at(1) : QString();
    return QString();
}

QString cifMMcoll::getMMdiffrnDataRad(const int &layout)
{
    return setWrapper(QStringLiteral("_diffrn_radiation.diffrn_id"), &cifMMcoll::getCollRad, layout);
}

// Builds one text per source row and, when the entry has several sets, a heading row that tells
// the columns apart.
void cifMMcoll::getCollSrc(CifDataItem *item, const int &layout)
{
    SetTable table;
    table.names = names({"_diffrn_source.diffrn_id", "_diffrn_source.source", "_diffrn_source.type",
                         "_diffrn_source.pdbx_synchrotron_site", "_diffrn_source.pdbx_synchrotron_beamline",
                         "_diffrn_source.size"});
    table.formatted = names({"_diffrn_source.source", "_diffrn_source.type", "_diffrn_source.pdbx_synchrotron_beamline",
                             "_diffrn_source.pdbx_synchrotron_site"});
    table.rule = setRule("_diffrn_source") +
                 QStringLiteral(" For now, doesn't match vexa's example output (collecting/outputing data by category "
                                "to facilitate 'live updates'). When found, uses the pdbx extensions rather than "
                                "_diffrn_source.type");
    const QList<QList<QStringList>> sets = setRows(&table, *item);
    QString header, source, size, joined;
    for (int s = 0; s < sets.size(); ++s) {
        const QString &id = table.ids.at(s);
        // A single set needs no heading, so header stays empty and the table opens without that
        // row.
        if (table.ids.size() >= 2)
            header += cell(QStringLiteral("Diffraction set ") + id + QStringLiteral(" (crystal ") +
                           diffrnCrystals.value(id) + QLatin1Char(')'));
        if (sets.at(s).isEmpty() && layout != 2) {
            source += emptyCell;
            size += emptyCell;
        }
        for (const QStringList &values : sets.at(s)) {
            // Only the parts the entry gives: no separator or "beamline"
            // stands beside a part it does not give.
            const QString beamline = usable(values.at(4)) ? QStringLiteral("beamline ") + values.at(4) : QString();
            // The site is preferred and takes the beamline with it; the type comes next, without
            // the beamline; a beamline on its own is the last choice. The trim removes the space
            // left when a site has no beamline.
            const QString detail = usable(values.at(3))
                                       ? QStringList({values.at(3), beamline}).join(QLatin1Char(' ')).trimmed()
                                   : usable(values.at(2)) ? values.at(2)
                                                          : beamline;
            QStringList parts;
            for (const QString &part : {values.at(1), detail}) {
                if (usable(part))
                    parts << part;
            }
            QString text = parts.join(QStringLiteral("; "));
            // The word is redundant once a site follows: "SYNCHROTRON; Site A beamline 5" becomes
            // "Site A beamline 5". A lone "synchrotron" has no semicolon and stays.
            text.remove(QRegExp(QStringLiteral("^synchrotron;\\s*"), Qt::CaseInsensitive));
            if (layout == 2) {
                join(&joined, text);
            } else {
                source += cell(initcaps(text));
                size += cell(values.at(5));
            }
        }
    }
    if (layout == 2) {
        // One joined cell has no set columns, so a heading with a cell per set would not fit it.
        header.clear();
        source = joinedCell(joined, true);
    }
    QString html = header.isEmpty() ? QStringLiteral("<table>")
                                    : QStringLiteral("<table><tr><td> </td>") + header + QStringLiteral("</tr>");
    html += row(QStringLiteral("Diffraction source"), source);
    if (layout == 0)
        html += row(QStringLiteral("X-ray beam size"), size);
    fillSetItem(item, table, html + QStringLiteral("</table>"));
}

QString cifMMcoll::getMMdiffrnDataSrc(const int &layout)
{
    return setWrapper(QStringLiteral("_diffrn_source.diffrn_id"), &cifMMcoll::getCollSrc, layout);
}

// Does not use setRows: the set ids come from the temperature loop itself, and an unlooped
// category takes a shorter way.
void cifMMcoll::getCollTemp(CifDataItem *item, const int &layout)
{
    const QStringList temperatureNames = names({"_diffrn.id", "_diffrn.ambient_temp", "_diffrn.crystal_id"});
    QString table;
    if (item->looped) {
        const CifLoop loop(item, QStringLiteral("nodots"));
        // As in setRows, a loop without ids is treated as one set with an empty id.
        QStringList ids = loop.getUniqueValues(temperatureNames.first());
        if (ids.isEmpty())
            ids << QString();
        QString cells;
        for (const QString &id : ids) {
            const QList<QStringList> rows = loop.getRows(temperatureNames, {id}, 0);
            if (rows.isEmpty() && layout != 2)
                cells += emptyCell;
            for (const QStringList &values : rows) {
                // In layout 2 the variable holds plain joined text, which becomes a cell only
                // after the loop.
                if (layout == 2)
                    join(&cells, values.at(1));
                else
                    cells += cell(values.at(1));
            }
        }
        if (layout == 2)
            cells = joinedCell(cells, false);
        table = QStringLiteral("<table>") + row(QStringLiteral("Temperature (K)"), cells) + QStringLiteral("</table>");
    } else {
        // An unlooped category has one temperature, read by name whichever name the item carries.
        table = QStringLiteral("<table>") +
                row(QStringLiteral("Temperature (K)"), cell(mmCifItem(QStringLiteral("_diffrn.ambient_temp")).html)) +
                QStringLiteral("</table>");
    }
    table = shaded(table);
    fillTable(item, table, QStringLiteral("_diffrn.ambient_temp"));
    item->note = QLatin1Char('#') + temperatureNames.join(QLatin1Char('#')) + QStringLiteral("#_diffrn.id# [OwnFrame]");
}

QString cifMMcoll::getMMdiffrnDataTemp(const int &layout)
{
    if (datablocks.isEmpty())
        return QString();
    CifDataItem item = mmCifItem(QStringLiteral("_diffrn.ambient_temp"));
    getCollTemp(&item, layout);
    // Converts with entitiesHtml where setWrapper uses fullFormatHtml, so this wrapper repeats the
    // data check and cannot go through setWrapper.
    return entitiesHtml(item.html);
}

// Chooses the software text in order: the general data-reduction entry, else integration and
// scaling together, else whichever of the two is given. With none of them the row is still
// returned, with an empty cell.
QString cifMMcoll::getMMdiffrnDataComp()
{
    if (datablocks.isEmpty())
        return QString();
    const int sets = getDiffrnIds().size();
    QString content;
    const CifDataItem reduction = mmCifItem(QStringLiteral("_computing.data_reduction"));
    if (!nullvalue(reduction.value)) {
        content = reduction.html;
    } else {
        const CifDataItem integration = mmCifItem(QStringLiteral("_computing.pdbx_data_reduction_ii"));
        const CifDataItem scaling = mmCifItem(QStringLiteral("_computing.pdbx_data_reduction_ds"));
        const bool hasIntegration = !nullvalue(integration.value);
        const bool hasScaling = !nullvalue(scaling.value);
        // One program used for both steps is named once. The raw values are compared, while the
        // HTML forms are printed.
        if (hasIntegration && hasScaling)
            content = integration.value == scaling.value ? integration.html
                                                         : integration.html + QStringLiteral("; ") + scaling.html;
        else if (hasIntegration)
            content = integration.html;
        else if (hasScaling)
            content = scaling.html;
    }
    // The software is not tied to a set, so one cell spans the set columns: two ids give a colspan
    // of 2.
    const QString table = QStringLiteral("<table><tr><td>Data-processing software</td><td colspan=\"") +
                          QString::number(sets) + QStringLiteral("\">") + content +
                          QStringLiteral("</td></tr></table>");
    return fullFormatHtml(shaded(table));
}

QString cifMMcoll::getMMcollectionInfo()
{
    // The section has no introduction of its own yet; the callers keep its place.
    return QString();
}
