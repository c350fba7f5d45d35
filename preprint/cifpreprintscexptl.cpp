#include "preprint/cifpreprintsc.h"

#include "common/cifdataitem.h"
#include "preprint/interactivetext.h"

#include <QRegExp>

namespace {

// The three parts of the experimental table, in the order they are built.
struct ExptlPart {
    const char *progress;
    const char *supHeading; // the anchor name follows, then the title
    const char *supAnchor;
    const char *supClosing;
    const char *artWrap;
    const char *artAnchor;
    const char *title;
};

const ExptlPart parts[3] = {
    {"Getting crystal data...", "tablewrapcrystaldatasup", "crystaldatasup", "</div><!-- endtablewrapcrystaldatasupdiv -->",
     "tablewrapcrystaldata", "crystaldata", "Crystal data"},
    {"Getting data-collection data...", "tablewrapdatacollectionsup", "datacollectionsup",
     "</div><!-- endtablewrapdatacollectionsupdiv -->", "tablewrapdatacollection", "datacollection", "Data collection"},
    {"Getting refinement data...", "tablewraprefinementdatasup", "refinementdatasup",
     "</div><!-- endtablewraprefinementdatasupdiv -->", "tablewraprefinementdata", "refinementdata", "Refinement"},
};

QString heading(const char *wrap, const char *anchor, const QString &n, const char *title)
{
    return QStringLiteral("\n<div class=\"") + wrap + "\"><div class=\"heading4wrap\"><p class=\"heading4\"><a name=\"" +
           anchor + n + "\"></a>" + title + "</p></div><!-- endheading4wrapdiv -->";
}

// One table in the common markup of the page; in the script form the CIF
// links of the values become clickable items, in the plain form plain text.
QString normalised(QString table, int part, bool supporting, bool script)
{
    if (!cifToHtm::tagpairsOK(table, QStringList()))
        table = interactiveText::withoutItalicBold(table);
    table.replace(QRegExp(QStringLiteral("<tr [^>]+>")), QStringLiteral("<tr>"));
    table.replace(QLatin1String("<table>"),
                  QLatin1String("<table width=\"80%\" summary=\"\" class=\"tabledata\">\n<colgroup span=\"2\">\n"
                                "<col width=\"50%\"></col>\n<col width=\"50%\"></col>\n</colgroup>\n"));
    if (!(part == 0 && supporting))
        table.replace(QLatin1String("</table>"), QLatin1String("</table><!-- endtabledatatable -->"));
    table.replace(QLatin1String("<td>"), QLatin1String("<td width=\"50%\" class=\"tabledatax\" >"));
    table.replace(QRegExp(QStringLiteral("<td bgcolor=[^>]+>")),
                  part == 2 ? QStringLiteral("<td width=\"50%\" class=\"tabledatax\">")
                            : QStringLiteral("<td width=\"50%\" class=\"tabledatax\" >"));
    table.replace(QLatin1String("</p><p>"), QLatin1String("<br>"));
    table = script ? interactiveText::clickableItems(table) : interactiveText::withoutLinks(table);
    return table;
}

// Footnote k gets dagger, double dagger or section sign by (k - 1) mod 3,
// repeated (k - 1) div 3 + 1 times; twelve are marked.
void insertMarks(QString *table)
{
    static const char *signs[3] = {"&#8224;", "&#8225;", "&#167;"};
    for (int k = 1; k <= 12; ++k) {
        const QString marker = "<!-- fnid -->" + QString::number(k) + "<!-- /fnid -->";
        table->replace(marker, QString(QLatin1String(signs[(k - 1) % 3])).repeated((k - 1) / 3 + 1));
    }
}

} // namespace

void cifPreprintsC::exptlTablesC(const Cifblock &block, int number, bool script, QString *supporting, QString *article)
{
    const QString n = QString::number(number);
    const QString code = QStringLiteral("C+-");
    QStringList twoColumnTables;
    for (int part = 0; part < 3; ++part) {
        *supporting += heading(parts[part].supHeading, parts[part].supAnchor, n, parts[part].title);
        if (part == 0)
            *supporting += QLatin1Char('\n');
        interactiveText::progress(this, QLatin1String(parts[part].progress));

        const bool capsBefore = noInitialCaps;
        noInitialCaps = true;
        QString result = part == 0   ? getCrystalData(block, code)
                         : part == 1 ? getCollectionData(block, code)
                                     : getRefinementData(block, code);
        noInitialCaps = capsBefore;
        if (result.isEmpty())
            result = QStringLiteral("<table><tr><td></td><td></td></tr></table>");

        QStringList entries;
        for (const CifDataItem &row : sectionRows) {
            if (!row.html.contains(QLatin1String("<!-- sup -->")))
                entries.append(row.html);
        }
        if (entries.size() % 2 == 1)
            entries.append(QString());
        const int half = entries.size() / 2;
        QString table = QStringLiteral("<table>");
        for (int k = 0; k < half; ++k)
            table += "<tr><td>" + entries.at(k) + "</td><td>" + entries.at(k + half) + "</td></tr>";
        table += QLatin1String("</table>");

        bool ok = true;
        if (part == 0) {
            QString footnotes;
            int counter = 0;
            const bool found = extractFootnotesFromString(&table, &footnotes, &counter);
            table = ciftohtmEnts(table, appDir, &ok);
            if (found) {
                table += "<table><tr><td colspan=\"2\" class=\"tabledata\">" + footnotes + "</td></tr></table>";
                insertMarks(&table);
            }
        } else {
            table = ciftohtmEnts(table, appDir, &ok);
        }
        twoColumnTables.append(table);
        *supporting += normalised(result, part, true, script) + QLatin1String(parts[part].supClosing);
    }
    for (int part = 0; part < 3; ++part) {
        *article += heading(parts[part].artWrap, parts[part].artAnchor, n, parts[part].title) +
                    normalised(twoColumnTables.at(part), part, false, script) + "</div><!-- end" + parts[part].artWrap +
                    "div -->";
    }
}

QString cifPreprintsC::specialDetailsC(const Cifblock &block, int number, bool script, const QString &format)
{
    static const char *items[3][2] = {{"_exptl_special_details", "Experimental"},
                                      {"_geom_special_details", "Geometry"},
                                      {"_refine_special_details", "Refinement"}};
    CifDataItem work;
    QString rows;
    for (const auto &item : items) {
        QString value = getCifDataHtmlC(&work, block.name, QLatin1String(item[0]), QString(), QString(), format);
        if (value == QLatin1String("&#160;"))
            continue;
        value.replace(QLatin1String("<p></p>"), QLatin1String(" "));
        if (script) {
            rows += QStringLiteral("\n<tr><td class=\"tabledata\"><i>") + item[1] + "</i> <div id=\"" + block.htmlId + " " +
                    item[0] + "\" class=\"editableTxt\" >" + value + "</div></td></tr>";
        } else {
            rows += QStringLiteral("\n<tr><td class=\"tabledata\"><i>") + item[1] + "</i>. " + value + "</td></tr>";
        }
    }
    if (rows.isEmpty())
        return QString();
    return "<div class=\"tablewrapspecialdetails\"><div class=\"heading4wrap\"><p class=\"heading4\"><a "
           "name=\"specialdetails" +
           QString::number(number) + "\"></a>Special details</p></div><!-- endheading4wrapdiv -->\n<table>" + rows +
           "</table></div><!-- endtablewrapspecialdetailsdiv -->\n";
}
