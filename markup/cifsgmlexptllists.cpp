#include "markup/cifsgml.h"

#include "common/cifblock.h"

#include <QRegExp>

// The experimental lists of one structure block in the article: each row of
// a part of the experimental table becomes one list item. The rows come from
// the experimental-table layer's row list, which each part's builder refills;
// the lists read and change it before the next builder runs.

namespace
{

QString listHead(int number)
{
    return QStringLiteral("<p><l type=\"UNORD\" id=\"l") + QString::number(number) +
           QStringLiteral("\"><?show [ce-startexplist]>");
}

const QString listEnd = QStringLiteral("<?show [ce-endexplist]></l>");

QString subsectionHead(int compound, bool numbering, int part, const QString &title)
{
    const QString id = numbering ? QString::number(compound) + QLatin1Char('.') + QString::number(part)
                                 : QString::number(part);
    return QStringLiteral("<sec id=\"sec2.") + id + QStringLiteral("\"><st>") + title + QStringLiteral("</st>");
}

// Removes the formatting tags a conversion with unpaired markers leaves odd.
void dropFormatting(QString *text)
{
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text->remove(QLatin1String(tag));
}

// The position of the first row whose lower-case name starts with prefix, or -1.
int firstWithPrefix(const QList<CifDataItem> &rows, const QString &prefix)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).dataname.toLower().startsWith(prefix))
            return i;
    }
    return -1;
}

int firstNamed(const QList<CifDataItem> &rows, const QString &name)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).dataname.toLower() == name)
            return i;
    }
    return -1;
}

// Joins the first row with the prefix to the row before it, after a line
// break. A row with nothing before it stays an item of its own.
void joinToPrevious(QList<CifDataItem> *rows, const QString &prefix)
{
    const int at = firstWithPrefix(*rows, prefix);
    if (at <= 0)
        return;
    (*rows)[at - 1].html += QStringLiteral(" <br>") + rows->at(at).html;
    rows->removeAt(at);
}

// Splits the wavelength off the first radiation row that ends in it.
void splitRadiation(QList<CifDataItem> *rows)
{
    QRegExp tail(QStringLiteral(",\\s(\\\\l = .* \\\\%A)$"));
    for (int i = 0; i < rows->size(); ++i) {
        const QString name = rows->at(i).dataname.toLower();
        if (name != QLatin1String("_diffrn_radiation_type") && name != QLatin1String("_diffrn_radiation_wavelength"))
            continue;
        if (tail.indexIn(rows->at(i).html) < 0)
            continue;
        CifDataItem wavelength = rows->at(i);
        wavelength.html = tail.cap(1);
        (*rows)[i].html.remove(tail);
        rows->insert(i + 1, wavelength);
        return;
    }
}

bool isSpaceGroupRow(const QString &dataName)
{
    const QString name = dataName.toLower();
    return name == QLatin1String("_symmetry_cell_setting") || name == QLatin1String("_symmetry_space_group_name_h-m") ||
           name == QLatin1String("_space_group_name_h-m_alt") || name == QLatin1String("_space_group_crystal_system");
}

} // namespace

void cifSgml::sgmlExptlLists(int index, int compound, bool numbering, int *listCounter, QString *text)
{
    // Each part is built from the record as the part before left it: the
    // builders record facts there (hydrogen, area detector) for the next.
    const int first = *listCounter + 1;
    sgmlCrystalList(index, subsectionHead(compound, numbering, 1, QStringLiteral("Crystal data")), first, text);
    sgmlCollectionList(index, subsectionHead(compound, numbering, 2, QStringLiteral("Data collection")), first + 1,
                       text);
    sgmlRefinementList(index, subsectionHead(compound, numbering, 3, QStringLiteral("Refinement")), first + 2, text);
    *listCounter = first + 2;
}

void cifSgml::sgmlCrystalList(int index, const QString &head, int number, QString *text)
{
    getCrystalData(Cifblock(datablocks.at(index)), QStringLiteral("C"));
    *text += head + listHead(number);
    if (!sectionRows.isEmpty())
        splitRadiation(&sectionRows);
    *text += sgmlListItems(true) + listEnd + QStringLiteral("</p></sec>");
}

void cifSgml::sgmlCollectionList(int index, const QString &head, int number, QString *text)
{
    getCollectionData(Cifblock(datablocks.at(index)), QStringLiteral("C"));
    *text += head + listHead(number);
    joinToPrevious(&sectionRows, QStringLiteral("_exptl_absorpt_correction_t_"));
    joinToPrevious(&sectionRows, QStringLiteral("_diffrn_standards_decay_"));
    // The theta maximum is worth printing only for data short of the
    // resolution limit, the case in which the alert is logged.
    const int theta = firstNamed(sectionRows, QStringLiteral("_diffrn_reflns_theta_max"));
    if (theta >= 0 && !showThetaMax({sectionRows.at(theta)}))
        sectionRows.removeAt(theta);
    *text += sgmlListItems(false) + listEnd + QStringLiteral("</p></sec>");
}

void cifSgml::sgmlRefinementList(int index, const QString &head, int number, QString *text)
{
    getRefinementData(Cifblock(datablocks.at(index)), QStringLiteral("C"));
    const int restraints = firstNamed(sectionRows, QStringLiteral("_refine_ls_number_restraints"));
    if (restraints >= 0) {
        const QString value = sectionRows.at(restraints).value;
        if (nullvalue(value) || value == QLatin1String("0"))
            sectionRows.removeAt(restraints);
    }
    for (int i = 0; i < sectionRows.size(); ++i) {
        if (sectionRows.at(i).dataname.toLower().contains(QLatin1String("_refine_ls_weighting"))) {
            sectionRows.removeAt(i);
            break;
        }
    }
    // Without details, the absolute-structure rows that follow them go too.
    const int details = firstNamed(sectionRows, QStringLiteral("_refine_ls_abs_structure_details"));
    if (details >= 0 && nullvalue(sectionRows.at(details).value)) {
        sectionRows.removeAt(details);
        for (int k = 0; k < 2; ++k) {
            if (details >= sectionRows.size() ||
                !sectionRows.at(details).dataname.toLower().contains(QLatin1String("_refine_ls_abs_structure")))
                break;
            sectionRows.removeAt(details);
        }
    }
    // An item whose value is "?" or "." tells the reader nothing ("Rogers
    // parameter: ?"); a row of several items stays while one has a value.
    for (int i = sectionRows.size() - 1; i >= 0; --i) {
        if (allnullvalues({sectionRows.at(i)}))
            sectionRows.removeAt(i);
    }
    // A list needs an item: without one only the paragraph that the section
    // builder closes is opened.
    if (sectionRows.isEmpty())
        *text += head + QStringLiteral("<p>");
    else
        *text += head + listHead(number) + sgmlListItems(false) + listEnd;
}

QString cifSgml::sgmlListItems(bool spaceGroupRule)
{
    const int count = sectionRows.size();
    const int middle = count % 2 + count / 2;
    QString items;
    for (int i = 0; i < count; ++i) {
        const CifDataItem &row = sectionRows.at(i);
        bool pairsOk = true;
        QString item = spaceGroupRule && isSpaceGroupRow(row.dataname)
                           ? sgmlSpaceGroupItem(row.html, &pairsOk)
                           : ciftosgml(row.html, &pairsOk, false, true);
        if (!pairsOk)
            dropFormatting(&item);
        items += QStringLiteral("<li><p>") + item + QStringLiteral("</p></li>");
        if (i + 1 == middle)
            items += QStringLiteral("<?show [ce-midexplist]>");
    }
    return items;
}

// The crystal system as text and the linked space-group symbol as an inline
// TeX formula at the end of the item; *pairsOk is the symbol's own.
QString cifSgml::sgmlSpaceGroupItem(const QString &html, bool *pairsOk)
{
    QRegExp link(QStringLiteral("<[Aa]\\s[^>]+space_group_name[^>]+>(.+)</[Aa]>"));
    if (link.indexIn(html) < 0)
        return ciftosgml(html, pairsOk, false, true);
    QString symbol = link.cap(1);
    QString rest = html;
    rest.remove(link);
    rest = ciftosgml(rest, pairsOk, false, true);
    symbol = ciftosgml(symbol, pairsOk, false, false);
    symbol.remove(QStringLiteral("<i>"));
    symbol.replace(QStringLiteral("</i>"), QStringLiteral(" "));
    symbol.replace(QStringLiteral("<sub>"), QStringLiteral("_"));
    symbol.replace(QStringLiteral("</sub>"), QStringLiteral(" "));
    symbol.replace(QStringLiteral("&macr;"), QStringLiteral("\\\\overline "));
    return rest + QStringLiteral(" <fi type=\"tex\">") + symbol + QStringLiteral("</fi>");
}
