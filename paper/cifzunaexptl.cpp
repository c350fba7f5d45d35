/*
 * Holds the steps the table builders share: read an item of a block, decide whether it is shown,
 * append it to sectionRows, and lay the rows out as HTML. labelledRow covers a simple row from
 * reading to appending. exptlTable converts only the assembled table, so the rows themselves stay
 * in CIF markup.
 */
#include "paper/cifzunaexptl.h"

#include "common/cifblock.h"
#include "paper/exptlcode.h"

cifZunaExptl::cifZunaExptl(QWidget *parent) : cifZunaGeom(parent) {}

cifZunaExptl::~cifZunaExptl() = default;

void cifZunaExptl::forgetReflectionClasses()
{
    refnCodeDesc.clear();
}

CifDataItem cifZunaExptl::exptlItem(const QString &block, const QString &name, const QString &alt1, const QString &alt2,
                                    bool skipCheck)
{
    return getCifData(block, name, alt1, alt2, 1, skipCheck ? 1 : 0, 1);
}

CifDataItem cifZunaExptl::placeholder(const QString &block, const QString &dataName)
{
    // Both texts are filled, so the cell is not taken for a missing value.
    CifDataItem item;
    item.value = QStringLiteral("DUMMY");
    item.html = QStringLiteral("DUMMY");
    item.blockName = block;
    item.dataname = dataName;
    return item;
}

QString cifZunaExptl::twoColumnTable(const QList<CifDataItem> &rows)
{
    const int count = rows.size();
    if (count == 0)
        return QString();
    // Rounded up, so an odd row goes to the left: 5 rows give 3 lines, with rows 0 to 2 on the
    // left, 3 and 4 on the right and an empty last cell.
    const int half = (count + 1) / 2;
    QString table = QStringLiteral("<table>");
    for (int i = 0; i < half; ++i) {
        const QString right = i + half < count ? rows.at(i + half).html : QString();
        table += QStringLiteral("<tr><td>") + rows.at(i).html + QStringLiteral("</td><td>") + right +
                 QStringLiteral("</td></tr>");
    }
    return table + QStringLiteral("</table>");
}

QString cifZunaExptl::exptlTable(const QList<CifDataItem> &rows)
{
    const QString table = findreplace(twoColumnTable(rows), QStringLiteral("<!-- sup -->"), QString());
    if (table.isEmpty())
        return table;
    bool ok = true;
    return ciftohtmEnts(table, appDir, &ok);
}

Cifblock *cifZunaExptl::blockRecord(const QString &name)
{
    for (Cifblock &record : datablocks) {
        // The pointer leads into datablocks itself, so changes reach the stored record; it holds
        // only while the list is not altered.
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

bool cifZunaExptl::labelledRow(const QString &block, const QString &dataName, const QString &label,
                               const ExptlCode &code, const QString &unit)
{
    CifDataItem item = exptlItem(block, dataName);
    if (!code.taken(item))
        return false;
    // Only html gets the label and unit; value stays bare.
    if (code.isC())
        item.html = label + item.html + unit;
    sectionRows.append(item);
    return true;
}

QString cifZunaExptl::builderLink(const QString &block, const QString &dataName, const QString &value)
{
    return QStringLiteral("<a href=\"") + datablockIdToHtm(block) + QLatin1Char(' ') + dataName +
           QStringLiteral("\" >") + value + QStringLiteral("</a>");
}
