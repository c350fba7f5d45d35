/*
 * Looks up data names in the first data block of the open CIF and turns the answers into items,
 * value lists and rows for the builders. The lookups go through mmCifItem, which answers with a
 * "NOT FOUND" item when no block is loaded and makes found values table-safe; its callers then
 * branch on whether the item is looped. The maps entityDescriptions and diffrnCrystals outlive the
 * calls that fill them, so clearIdentifierMaps has to run between one CIF and the next.
 */
#include "mmcif/cifmmids.h"

#include "common/cifloop.h"

#include <QRegExp>
#include <QRegularExpression>

namespace
{

// Needs a digit right after the percent sign, so a text such as "50 %" does not count as a marker.
const QRegExp placeMarker(QStringLiteral("%[0-9]"));

// Looser than usableValue: "?" and an empty string pass as values here.
bool absentOrDot(const QString &value)
{
    return value == QLatin1String(".") || value == QLatin1String("NOT FOUND");
}

} // namespace

cifMMids::cifMMids(QWidget *parent) : cifZunaAu(parent) {}

cifMMids::~cifMMids() = default;

QString cifMMids::firstBlockName() const
{
    // first() must not be called on an empty list, hence the test before it.
    return datablocks.isEmpty() ? QString() : datablocks.first().name;
}

CifDataItem cifMMids::mmCifItem(const QString &dataName, const QString &altName1, const QString &altName2,
                                int skipCheck)
{
    if (datablocks.isEmpty()) {
        CifDataItem absent;
        absent.dataname = dataName;
        // absentOrDot, usableValue and categoryRows compare with this exact text, so all of them
        // must change together.
        absent.value = QStringLiteral("NOT FOUND");
        return absent;
    }
    CifDataItem item = getCifData(datablocks.first().name, dataName, altName1, altName2, 1, skipCheck, 1);
    tableSafe(&item);
    return item;
}

// The lookahead tests the tag name without consuming it, so only the opener is replaced and the
// name after it survives. A bold tag, or a name such as "tdx", is left alone. A second pass
// changes nothing, since the replacement is neither of the openers the pattern knows.
QString cifMMids::tableSafe(const QString &value)
{
    // The opening "<" or "&lt;" of a table-structure tag: its name followed
    // by what ends a tag name (white space, "/", ">"), by the escaped ">"
    // of preview HTML or by the end of the text; upper or lower case alike,
    // as a page reads tag names.
    static const QRegularExpression tag(
        QStringLiteral("(?:<|&lt;)(?=/?(?:table|tr|td|th|thead|tbody|tfoot|colgroup|col|caption)(?:[\\s/>]|&gt;|$))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!value.contains(QLatin1Char('<')) && !value.contains(QLatin1String("&lt;")))
        return value;
    QString safe = value;
    return safe.replace(tag, QStringLiteral("&#60;"));
}

void cifMMids::tableSafe(CifDataItem *item)
{
    item->value = tableSafe(item->value);
    item->html = tableSafe(item->html);
    // The count and the names of the list form are no values.
    const int count = item->loopList.value(0).trimmed().toInt();
    // With a count of 2 the names sit at 1 and 2 and the values start at 3. An empty list gives
    // count 0 and the loop does not run; qMax keeps a negative count from producing an index below
    // 1.
    for (int i = qMax(0, count) + 1; i < item->loopList.size(); ++i)
        item->loopList[i] = tableSafe(item->loopList.at(i));
}

void cifMMids::explainOnly(CifDataItem *item, const QString &dataName) const
{
    item->dataname = dataName.toLower();
    item->blockName = firstBlockName();
    item->note = QLatin1Char('#') + item->dataname + QLatin1Char('#');
}

bool cifMMids::usableValue(const QString &value)
{
    return !value.isEmpty() && value != QLatin1String("?") && value != QLatin1String(".") &&
           value != QLatin1String("NOT FOUND");
}

QString cifMMids::mmItemLink(const QString &block, const QString &dataName, const QString &text)
{
    return QStringLiteral("<A href=\"") + datablockIdToHtm(block) + QLatin1Char(' ') + dataName +
           QStringLiteral("\">") + text + QStringLiteral("</A>");
}

QList<QStringList> cifMMids::getDataListsFromList(const QStringList &list, const QStringList &names)
{
    QList<QStringList> lists;
    QList<int> columns;
    for (int k = 0; k < names.size(); ++k) {
        lists.append(QStringList());
        // Column 0 stands for a name not found. The columns computed below run from 1 to count, so
        // 0 never matches and the list of such a name stays empty.
        columns.append(0);
    }
    // A count that is no positive number names no columns: every list stays
    // empty rather than taking values under a wrong column.
    const int count = list.value(0).trimmed().toInt();
    if (count <= 0)
        return lists;
    for (int i = 1; i < list.size(); ++i) {
        if (i <= count) {
            const QString name = list.at(i).trimmed().toLower();
            for (int k = 0; k < names.size(); ++k) {
                if (names.at(k).toLower() == name) {
                    columns[k] = i;
                    break;
                }
            }
            continue;
        }
        // With two columns the values start at index 3: 3 % 2 is 1, the first column, while 4 % 2
        // is 0, which means the last one, 2.
        const int column = i % count == 0 ? count : i % count;
        const int k = columns.indexOf(column);
        if (k >= 0)
            lists[k].append(list.at(i).trimmed());
    }
    return lists;
}

QStringList cifMMids::getDiffrnIds()
{
    const CifDataItem item = mmCifItem(QStringLiteral("_diffrn.id"));
    if (!item.looped)
        return absentOrDot(item.value) ? QStringList() : QStringList(item.value);
    const CifLoop loop(item, QString());
    const QStringList ids = loop.getUniqueValues(QStringLiteral("_diffrn.id"));
    const QStringList columns{QStringLiteral("_diffrn.id"), QStringLiteral("_diffrn.crystal_id")};
    // insert replaces an earlier crystal under the same id. The rows add to what the map already
    // holds, and an unlooped category does not reach this line.
    for (const QStringList &row : loop.getRows(columns, QStringList(), 0))
        diffrnCrystals.insert(row.at(0), row.at(1));
    return ids;
}

bool cifMMids::getEntityIds()
{
    entityDescriptions.clear();
    const CifDataItem item = mmCifItem(QStringLiteral("_entity.id"));
    if (item.looped) {
        const CifLoop loop(item, QString());
        const QStringList columns{QStringLiteral("_entity.id"), QStringLiteral("_entity.pdbx_description"),
                                  QStringLiteral("_entity.ndb_description")};
        // A null pdbx_description falls back to ndb_description. The entity is entered even when
        // that is null too, and the method then still returns true.
        for (const QStringList &row : loop.getRows(columns, QStringList(), 0))
            entityDescriptions.insert(row.at(0), nullvalue(row.at(1)) ? row.at(2) : row.at(1));
    } else if (!absentOrDot(item.value)) {
        const CifDataItem description = mmCifItem(QStringLiteral("_entity.pdbx_description"),
                                                  QStringLiteral("_entity.ndb_description"));
        // Unlike a loop row, a single entity without a description gets no entry, so the method
        // returns false.
        if (!absentOrDot(description.value))
            entityDescriptions.insert(item.value, description.value);
    }
    return !entityDescriptions.isEmpty();
}

QStringList cifMMids::getCrystalIds()
{
    const CifDataItem item = mmCifItem(QStringLiteral("_exptl_crystal.id"));
    if (item.looped)
        return CifLoop(item, QString()).getUniqueValues(QStringLiteral("_exptl_crystal.id"));
    return absentOrDot(item.value) ? QStringList() : QStringList(item.value);
}

QStringList cifMMids::getDatabaseIds(const QString &code)
{
    QStringList ids;
    const CifDataItem item = mmCifItem(QStringLiteral("_database_2.database_id"));
    if (item.looped) {
        const CifLoop loop(item, QString());
        const QStringList columns{QStringLiteral("_database_2.database_code"),
                                  QStringLiteral("_database_2.database_id")};
        for (const QStringList &row : loop.getRows(columns, QStringList(code), 0))
            ids.append(row.at(1));
        return ids;
    }
    if (mmCifItem(QStringLiteral("_database_2.database_code")).value == code)
        ids.append(item.value);
    return ids;
}

QList<QStringList> cifMMids::categoryRows(const QStringList &names)
{
    // The first name that exists decides for the whole category whether it is read as a loop or as
    // one row.
    for (const QString &name : names) {
        const CifDataItem item = mmCifItem(name);
        if (item.value == QLatin1String("NOT FOUND"))
            continue;
        if (item.looped)
            return CifLoop(item, QStringLiteral("nodots")).getRows(names, QStringList(), 0);
        QStringList row;
        for (const QString &column : names) {
            const QString value = mmCifItem(column).value;
            // A null value is stored as an empty string instead of being left out, so each cell
            // keeps the position of its name.
            row.append(nullvalue(value) ? QString() : value);
        }
        return {row};
    }
    return {};
}

bool cifMMids::diffractionEntry()
{
    bool named = false;
    for (const QStringList &row : categoryRows({QStringLiteral("_exptl.method")})) {
        const QString method = row.first().toUpper();
        if (method.isEmpty())
            continue;
        named = true;
        if (method.contains(QLatin1String("DIFFRACTION")) || method.contains(QLatin1String("CRYSTALLOGRAPHY")))
            return true;
    }
    // "SOLUTION NMR" alone gives false, while an entry with no method, or only null ones, gives
    // true. One diffraction method among several has already returned true above.
    return !named;
}

CifDataItem cifMMids::getmmCifItems(const QStringList &names, const int &index, const CifDataItem &item,
                                    const QString &format, const int &mode)
{
    CifDataItem result = item;
    // lists holds one entry per name, so this test covers the later access to both names and
    // lists.
    if (index < 0 || index >= names.size())
        return result;
    QList<QStringList> lists;
    if (item.looped) {
        lists = getDataListsFromList(item.loopList, names);
    } else {
        for (const QString &name : names)
            lists.append(QStringList(mmCifItem(name, QString(), QString(), mode).html));
    }
    QStringList rows;
    // The column at index sets the number of rows; if the loop lacks that name, its list is empty
    // and so is the text.
    for (int j = 0; j < lists.at(index).size(); ++j) {
        QString row = format;
        for (const QStringList &column : qAsConst(lists)) {
            // Once the markers are used up, a further column has no place.
            if (j < column.size() && row.contains(placeMarker))
                row = row.arg(column.at(j), 0, QLatin1Char(' '));
        }
        rows.append(row);
    }
    bool ok = true;
    QString value = ciftohtmEnts(rows.join(QString()).trimmed(), appDir, &ok);
    value.replace(QLatin1String("</p><p>"), QLatin1String("<br><br>"));
    result.value = value;
    result.html = QStringLiteral("<A href=\"") + names.at(index) + QLatin1Char(' ') + names.at(index) +
                  QStringLiteral("\">") + value + QStringLiteral("</A>");
    result.dataname = names.at(index);
    result.note = QLatin1Char('#') + names.join(QLatin1Char('#')) + QLatin1Char('#');
    return result;
}

void cifMMids::clearIdentifierMaps()
{
    // ensureEntityDescriptions refills only an empty map and getDiffrnIds only adds, so entries
    // left here would carry over into the next CIF.
    entityDescriptions.clear();
    diffrnCrystals.clear();
}
