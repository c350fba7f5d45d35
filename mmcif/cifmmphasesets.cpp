/*
 * Builds the phasing-set tables, with one column per set or per row of the method's own category.
 * phasingSetsFor checks the method list, reads the key item and calls a builder through a member
 * pointer; the builder gets the sets from getPhaseSets and writes its table back into the item.
 * The MAD and MIR builders join the sets by id to their own rows and also work without any set. A
 * table is held as a list of open HTML rows that grow side by side, so each pass has to add one
 * cell to each of them.
 */
#include "mmcif/cifmmphase.h"

#include "common/cifloop.h"
#include "common/textescape.h"

namespace
{

// The order is relied on by number: getPhaseSets fills CifPhasingSet by position from these seven
// names and capitalises column 2, the radiation source. A name added or moved here has to be
// matched there.
const QStringList setNames{QStringLiteral("_phasing_set.id"),
                           QStringLiteral("_phasing_set.radiation_wavelength"),
                           QStringLiteral("_phasing_set.radiation_source_specific"),
                           QStringLiteral("_phasing_set.temp"),
                           QStringLiteral("_phasing_set.pdbx_temp_details"),
                           QStringLiteral("_phasing_set.pdbx_d_res_high"),
                           QStringLiteral("_phasing_set.pdbx_d_res_low")};

// getPhaseSetsMAD addresses these columns by number, with 3 as the low-resolution limit and 4 as
// the high one. Element 0 also becomes the data name of the finished item.
const QStringList madNames{QStringLiteral("_phasing_mad_set.set_id"),     QStringLiteral("_phasing_mad_set.clust_id"),
                           QStringLiteral("_phasing_mad_set.wavelength"), QStringLiteral("_phasing_mad_set.d_res_low"),
                           QStringLiteral("_phasing_mad_set.d_res_high"), QStringLiteral("_phasing_mad_set.f_prime"),
                           QStringLiteral("_phasing_mad_set.f_double_prime")};

// Here the limits sit in columns 4 (low) and 5 (high), one further on than in madNames, so column
// numbers cannot be carried from one builder to the other.
const QStringList mirNames{QStringLiteral("_phasing_mir_der.id"),        QStringLiteral("_phasing_mir_der.native_set_id"),
                           QStringLiteral("_phasing_mir_der.der_set_id"), QStringLiteral("_phasing_mir_der.details"),
                           QStringLiteral("_phasing_mir_der.d_res_low"),  QStringLiteral("_phasing_mir_der.d_res_high")};

const QString noSetMessage = QStringLiteral("No _phasing_set. data found");

// The shown text of a link (the text after its opening tag) begins with a
// capital; a text without a link tag stays as it is.
QString capitalLinkText(const QString &html)
{
    const int open = html.indexOf(QLatin1String("<A "), 0, Qt::CaseInsensitive);
    if (open < 0)
        return html;
    const int end = html.indexOf(QLatin1Char('>'), open);
    if (end < 0)
        return html;
    return html.left(end + 1) + cifStringF::initcaps(html.mid(end + 1));
}

bool present(const QString &value)
{
    return cifMMids::usableValue(value);
}

bool givenLimit(const QString &value)
{
    return !value.isEmpty() && value != QLatin1String(".") && value != QLatin1String("?");
}

QString cell(const QString &text)
{
    return QStringLiteral("<td>") + text + QStringLiteral("</td>");
}

// Fills a column that has no data, so that later cells of the row stay under their own set.
const QString blankCell = QStringLiteral("<td> </td>");

QString setNote(const QStringList &ownNames, const QString &text)
{
    // The note opens with data names between "#" signs, the builder's own first and then the set
    // names, and "##" parts them from the text. With no own names it starts at
    // "#_phasing_set.id#".
    return QLatin1Char('#') + (ownNames + setNames).join(QLatin1Char('#')) + QStringLiteral("##") + text +
           QStringLiteral(" [OwnFrame]");
}

QString greyTable(QStringList rows)
{
    // Rows arrive open and are closed here in the function's own copy of the list. They have to
    // begin with the bare "<tr>", as the colouring below looks for exactly that tag.
    for (QString &row : rows)
        row += QStringLiteral("</tr>");
    QString table = QStringLiteral("<table>") + rows.join(QString()) + QStringLiteral("</table>");
    table.replace(QLatin1String("<tr>"), QLatin1String("<tr bgcolor=\"#e6e6e6\">"));
    return table;
}

// The temperature of a set, with its details in brackets when given.
QString temperatureCell(const CifPhasingSet &set)
{
    return cell(set.tempLink + (present(set.tempDetails) ? QStringLiteral(" (") + set.tempDetailsLink + QLatin1Char(')')
                                                         : QString()));
}

// The finished table of a set builder in its item, under the key name.
void fillPhasingTable(CifDataItem *item, const QStringList &rows, const QStringList &names, const QString &noteText)
{
    const QString table = greyTable(rows);
    item->value = table;
    item->html = table;
    item->dataname = names.at(0);
    item->note = setNote(names, noteText);
}

} // namespace

CifLoop cifMMphase::phasingCategoryLoop(const CifDataItem &item, const QStringList &names)
{
    if (item.looped)
        return CifLoop(item, QString());
    // Single items: a loop of one row, an absent item as "NOT FOUND".
    QStringList list{QString::number(names.size())};
    // setLoop is given the number of names, then the names, then one value for each: the six MIR
    // names make a list of 13 strings.
    list << names;
    for (const QString &name : names)
        list << mmCifItem(name).value;
    CifLoop loop;
    loop.setLoop(list, QString());
    return loop;
}

QList<CifPhasingSet> cifMMphase::getPhaseSets()
{
    QList<CifPhasingSet> sets;
    const QString block = firstBlockName();
    if (block.isEmpty())
        return sets;
    // The id item alone decides the form: if it is looped, the other six columns are taken from
    // its loop, and otherwise they are read as single items.
    const CifDataItem idItem = mmCifItem(setNames.at(0));
    if (idItem.looped) {
        const CifLoop loop(idItem, QStringLiteral("nodots"));
        for (const QStringList &row : loop.getRows(setNames, QStringList(), 0)) {
            QStringList links;
            for (int i = 0; i < setNames.size(); ++i) {
                // The capital goes only into the link; the stored source value stays as the loop
                // gives it. Loop values are plain text and are escaped before linking, whereas the
                // single items below bring their own html.
                const QString shown = i == 2 ? initcaps(row.at(i)) : row.at(i);
                links << mmItemLink(block, setNames.at(i), textEscape::htmlText(shown));
            }
            // The braces fill the members by position, seven values and then their seven links, so
            // the order has to follow both setNames and the members of CifPhasingSet.
            sets.append({row.at(0), row.at(1), row.at(2), row.at(3), row.at(4), row.at(5), row.at(6), links.at(0),
                         links.at(1), links.at(2), links.at(3), links.at(4), links.at(5), links.at(6)});
        }
        return sets;
    }
    if (!present(idItem.value))
        return sets;
    QStringList values{idItem.value};
    QStringList links{idItem.html};
    for (int i = 1; i < setNames.size(); ++i) {
        const CifDataItem item = mmCifItem(setNames.at(i));
        values << item.value;
        links << (i == 2 ? capitalLinkText(item.html) : item.html);
    }
    sets.append({values.at(0), values.at(1), values.at(2), values.at(3), values.at(4), values.at(5), values.at(6),
                 links.at(0), links.at(1), links.at(2), links.at(3), links.at(4), links.at(5), links.at(6)});
    return sets;
}

void cifMMphase::logNoPhasingSets(const QString &entryIdName)
{
    logmsg(noSetMessage, 2);
    const QString phasingEntry = mmCifItem(entryIdName).value;
    QString entry = mmCifItem(QStringLiteral("_entry.id")).value;
    if (!present(entry))
        entry = firstBlockName();
    if (present(phasingEntry) && phasingEntry != entry)
        logmsg(QStringLiteral("PDB ref. for _phasing_set data: ") + phasingEntry + QLatin1Char('?'), 2);
}

void cifMMphase::getPhaseSetsMR(CifDataItem *item)
{
    const QList<CifPhasingSet> sets = getPhaseSets();
    QString table;
    // Sets are the only source for this table, so without them the item gets an empty value and
    // html, and the wrapper has nothing to add.
    if (sets.isEmpty()) {
        logmsg(noSetMessage, 2);
    } else {
        QStringList rows{QStringLiteral("<tr><td>Phasing set</td>"), QStringLiteral("<tr><td>Radiation source</td>"),
                         QStringLiteral("<tr><td>Temperature (K)</td>"),
                         QStringLiteral("<tr><td>Resolution range (\\%A)</td>")};
        for (const CifPhasingSet &set : sets) {
            // A set is headed by its wavelength rather than its id: 1.54 gives "1.54\%A", whose
            // code phasingHtml converts later.
            rows[0] += cell(set.wavelengthLink + QStringLiteral("\\%A"));
            rows[1] += cell(set.sourceLink);
            rows[2] += temperatureCell(set);
            rows[3] += cell(set.dResHighLink + QStringLiteral("--") + set.dResLowLink);
        }
        table = greyTable(rows);
    }
    item->value = table;
    item->html = table;
    item->dataname = QStringLiteral("_phasing_set.id");
    item->note = setNote(QStringList(), QStringLiteral("Looks for _phasing_set data. Expect only one set? If id is "
                                                       "'.' - phase set is refinement set"));
}

void cifMMphase::getPhaseSetsMAD(CifDataItem *item)
{
    const QString block = firstBlockName();
    const QList<CifPhasingSet> sets = getPhaseSets();
    if (sets.isEmpty())
        logNoPhasingSets(QStringLiteral("_phasing_MAD.entry_id"));
    // The rows of the category are read while the item still holds them; fillPhasingTable
    // overwrites its value and html at the end.
    const CifLoop loop = phasingCategoryLoop(*item, madNames);
    const auto link = [&block](int column, const QString &text) {
        return mmItemLink(block, madNames.at(column), textEscape::htmlText(text));
    };
    const QString unit = QStringLiteral(" \\%A");
    QStringList rows{QStringLiteral("<tr><td>Phasing set</td>"), QStringLiteral("<tr><td>Radiation source</td>"),
                     QStringLiteral("<tr><td>Temperature (K)</td>"),
                     QStringLiteral("<tr><td>Resolution range (\\%A)</td>"),
                     QStringLiteral("<tr><td><i>f</i> ', <i>f</i> ''</td>")};
    for (const QStringList &r : loop.getRows(madNames, QStringList(), 0)) {
        const QString f = cell(link(5, r.at(5)) + QStringLiteral(", ") + link(6, r.at(6)));
        if (sets.isEmpty()) {
            // With no sets, a wavelength of 0.979 in cluster 1 is headed "0.979 \%A [1]". Unit and
            // brackets are left off for a value that is not usable, which appears as escaped text
            // without a link.
            const QString w = present(r.at(2)) ? link(2, r.at(2)) + unit : textEscape::htmlText(r.at(2));
            const QString c =
                present(r.at(1)) ? QLatin1Char('[') + link(1, r.at(1)) + QLatin1Char(']') : textEscape::htmlText(r.at(1));
            rows[0] += cell(w + QLatin1Char(' ') + c);
            rows[1] += blankCell;
            rows[2] += blankCell;
            rows[3] += cell(link(4, r.at(4)) + QStringLiteral("--") + link(3, r.at(3)));
            rows[4] += f;
            continue;
        }
        // The pointer refers into sets, which is const and outlives the loop, so it stays valid.
        // With duplicate ids the first set wins; null means that sets exist but none has this id.
        const CifPhasingSet *set = nullptr;
        for (const CifPhasingSet &candidate : sets) {
            if (candidate.id == r.at(0)) {
                set = &candidate;
                break;
            }
        }
        // The high limit decides for both, so a range does not mix two sources: a row with 1.8 and
        // 30 shows "1.8--30" even if its set has 2.0 and 40, while a row with "?" as its high
        // limit shows the set's "2.0--40".
        const bool ownLimits = givenLimit(r.at(4));
        QString wavelength =
            present(r.at(2)) ? link(2, r.at(2)) : (set ? set->wavelengthLink : textEscape::htmlText(r.at(2)));
        QString high = ownLimits ? link(4, r.at(4)) : (set ? set->dResHighLink : textEscape::htmlText(r.at(4)));
        QString low = ownLimits ? link(3, r.at(3)) : (set ? set->dResLowLink : textEscape::htmlText(r.at(3)));
        if (set) {
            rows[0] += cell(wavelength + unit);
            rows[1] += cell(set->sourceLink);
            rows[2] += temperatureCell(*set);
        } else {
            // A row that names no phasing set says so, rather than leaving
            // the reader to wonder why its source and temperature are blank.
            rows[0] += cell(wavelength + unit + QStringLiteral(" [<b>_phasing_set.id != _phasing_mad_set.set_id</b>]"));
            rows[1] += blankCell;
            rows[2] += blankCell;
        }
        rows[3] += cell(high + QStringLiteral("--") + low);
        rows[4] += f;
    }
    fillPhasingTable(item, rows, madNames, QStringLiteral("Obtains as much as possible from _phasing_MAD_set, refering to the "
                                                  "_phasing_set data by id. If no _phasing_set data, will report e.g. "
                                                  "cluster_id if found."));
}

void cifMMphase::getPhaseSetsMIR(CifDataItem *item)
{
    const QString block = firstBlockName();
    const QList<CifPhasingSet> sets = getPhaseSets();
    if (sets.isEmpty())
        logNoPhasingSets(QStringLiteral("_phasing_MIR.entry_id"));
    const CifLoop loop = phasingCategoryLoop(*item, mirNames);
    const auto link = [&block](int column, const QString &text) {
        return mmItemLink(block, mirNames.at(column), textEscape::htmlText(text));
    };
    QStringList rows{QStringLiteral("<tr><td>Phasing set</td>"),     QStringLiteral("<tr><td>Radiation source</td>"),
                     QStringLiteral("<tr><td>Wavelength (\\%A)</td>"), QStringLiteral("<tr><td>Temperature (K)</td>"),
                     QStringLiteral("<tr><td>Resolution range (\\%A)</td>"), QStringLiteral("<tr><td>Preparation</td>")};
    for (const QStringList &r : loop.getRows(mirNames, QStringList(), 0)) {
        const QString ownRange = link(5, r.at(5)) + QStringLiteral("--") + link(4, r.at(4));
        const QString preparation = cell(link(3, r.at(3)));
        const CifPhasingSet *set = nullptr;
        for (const CifPhasingSet &candidate : sets) {
            // A row may match through its native or its derivative set id. The order of sets
            // decides, not the column: if the native set is listed first, its source and
            // temperature are shown for the derivative.
            if (candidate.id == r.at(1) || candidate.id == r.at(2)) {
                set = &candidate;
                break;
            }
        }
        if (!set) {
            // The mark is for a mismatch only. With no sets at all there is nothing to compare,
            // and logNoPhasingSets has already reported that.
            const QString mark = sets.isEmpty()
                                     ? QString()
                                     : QStringLiteral(" [<b>_phasing_set.id != _phasing_mir_der.native/der_set_id</b>]");
            rows[0] += cell(link(0, r.at(0)) + mark);
            rows[1] += blankCell;
            rows[2] += blankCell;
            rows[3] += blankCell;
            rows[4] += cell(ownRange);
            rows[5] += preparation;
            continue;
        }
        rows[0] += cell(link(0, r.at(0)));
        rows[1] += cell(set->sourceLink);
        rows[2] += cell(set->wavelengthLink);
        rows[3] += temperatureCell(*set);
        // Precedence is the reverse of the MAD table: the set's range is used if its high limit is
        // given, and the row's own range is the fallback. A set with 2.5 and 30 thus takes the
        // place of a row's 3.0 and 20.
        rows[4] += cell(givenLimit(set->dResHigh) ? set->dResHighLink + QStringLiteral("--") + set->dResLowLink
                                                  : ownRange);
        rows[5] += preparation;
    }
    fillPhasingTable(item, rows, mirNames, QStringLiteral("Obtains as much as possible from _phasing_MIR_der, refering to the "
                                                  "_phasing_set data by id. "));
}

QString cifMMphase::phasingSetsFor(const QStringList &words, const QString &key, const QString &alt1,
                                   const QString &alt2, void (cifMMphase::*builder)(CifDataItem *))
{
    QString text;
    if (!phasingMethodsRead())
        return text;
    // The loop runs over a copy, so it does not depend on phasingMethods staying unchanged while
    // non-const members are called.
    const QStringList methods = phasingMethods;
    for (const QString &method : methods) {
        if (!words.contains(method.toLower()))
            continue;
        // The item is read again for each matching method, because the builder replaces its
        // contents with a table.
        CifDataItem item = mmCifItem(key, alt1, alt2);
        (this->*builder)(&item);
        text += item.html;
        text = phasingHtml(text);
    }
    return text;
}

QString cifMMphase::getMMphasingSetsMR()
{
    return phasingSetsFor({QStringLiteral("mr")}, QStringLiteral("_phasing_set.id"), QString(), QString(),
                          &cifMMphase::getPhaseSetsMR);
}

QString cifMMphase::getMMphasingSetsMAD()
{
    return phasingSetsFor({QStringLiteral("mad"), QStringLiteral("sad")}, QStringLiteral("_phasing_MAD_set.set_id"),
                          QStringLiteral("_phasing_MAD_set.clust_id"), QStringLiteral("_phasing_MAD_set.wavelength"),
                          &cifMMphase::getPhaseSetsMAD);
}

QString cifMMphase::getMMphasingSetsMIR()
{
    // The three names select the item whose loop phasingCategoryLoop reads; if that item is not
    // looped, the single items of mirNames are read instead.
    return phasingSetsFor({QStringLiteral("mir"), QStringLiteral("sir"), QStringLiteral("miras"),
                           QStringLiteral("siras")},
                          QStringLiteral("_phasing_MIR_der.id"), QStringLiteral("_phasing_MIR_der.der_set_id"),
                          QStringLiteral("_phasing_MIR_der.native_set_id"), &cifMMphase::getPhaseSetsMIR);
}
