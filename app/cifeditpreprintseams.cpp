// What the preprint builder needs from the other parts of the program, each
// behind one function: the author block, the geometry table cells and the
// computing section come from their own layers; the comparison table and the
// reference list are least forms until their own builders are in the
// program. Each is one function that the builder calls, so the real builder
// takes its place in one spot; each says in its frame what it cannot show yet.
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QBrush>
#include <QColor>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

QString notYet(const QString &what)
{
    return QStringLiteral("<p style=\"color:gray\"><i>") + what + QStringLiteral(": not available yet</i></p>");
}

bool blank(const QString &value)
{
    return value == QLatin1String("NOT FOUND") || value == QLatin1String("?") || value == QLatin1String(".") ||
           value.trimmed().isEmpty();
}

} // namespace

QString cifedit::preprintAuthorBlock(const QStringList &loop)
{
    if (countryNames.isEmpty())
        getCountries();
    return getAuthors(loop, 1);
}

void cifedit::preprintGeometryStrings(const QString &tableCode, Cifblock *block, QString *geometry,
                                      QString *hbonds, QString *coordinates)
{
    getGeometryTablesHtm(tableCode, block, geometry, hbonds, coordinates);
}

QString cifedit::preprintCompareTable()
{
    // Least form of the comparison table: the rows of each structure's own
    // table side by side, one column per structure, matched by data name;
    // a row "label = value" shows its label once, in the first column.
    QStringList heads;
    const QStringList titles{QStringLiteral("Crystal data"), QStringLiteral("Data collection"),
                             QStringLiteral("Refinement")};
    QList<QHash<QString, QStringList>> cells{{}, {}, {}};
    QList<QStringList> order{{}, {}, {}};
    QList<QHash<QString, QString>> labels{{}, {}, {}};
    int column = 0;
    bool tagsOk = true;
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (!block.structure)
            continue;
        heads.append(block.name.toHtmlEscaped());
        for (int part = 0; part < 3; ++part) {
            if (part == 0)
                getCrystalData(block, QStringLiteral("C"));
            else if (part == 1)
                getCollectionData(block, QStringLiteral("C"));
            else
                getRefinementData(block, QStringLiteral("C"));
            for (const CifDataItem &row : qAsConst(sectionRows)) {
                const QString key = row.dataname.isEmpty() ? row.html : row.dataname;
                QString html = cifToHtmStr(QString(row.html).remove(QLatin1String("<!-- sup -->")), QString(), &tagsOk);
                if (!order[part].contains(key))
                    order[part].append(key);
                const int equals = html.indexOf(QLatin1String(" = "));
                if (equals > 0) {
                    labels[part].insert(key, html.left(equals));
                    html = html.mid(equals + 3);
                }
                QStringList &values = cells[part][key];
                while (values.size() < column)
                    values.append(QString());
                values.append(html);
            }
        }
        ++column;
    }
    QString html = QStringLiteral("<table><tr><td></td><td><b>") + heads.join(QStringLiteral("</b></td><td><b>")) +
                   QStringLiteral("</b></td></tr>");
    for (int part = 0; part < 3; ++part) {
        html += QStringLiteral("<tr><td><i>") + titles.at(part) + QStringLiteral("</i></td></tr>");
        for (const QString &key : qAsConst(order[part])) {
            QStringList values = cells[part].value(key);
            while (values.size() < column)
                values.append(QString());
            html += QStringLiteral("<tr><td>") + labels[part].value(key) + QStringLiteral("</td><td>") +
                    values.join(QStringLiteral("</td><td>")) + QStringLiteral("</td></tr>");
        }
    }
    return html + QStringLiteral("</table>") + notYet(QStringLiteral("The comparison table's options"));
}

QString cifedit::preprintComputerProgs(int structureCount)
{
    // Each program stands in its item's link, which the update after a CIF
    // edit finds again.
    return getComputerProgs(structureCount, 0, QStringList(), nullptr);
}

QStringList cifedit::preprintReferences(const QString &formattingOption)
{
    // The paper's list read afresh, each reference as the parser wrote it:
    // with the title marked for the full formatting, else its working text.
    getReferences(0, QStringList());
    QStringList references;
    for (const CifReference &reference : qAsConst(paperRefs))
        references.append(formattingOption == QLatin1String("fullformat") ? reference.markedText : reference.text);
    return references;
}
