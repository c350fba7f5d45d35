#include "markup/cifsgml.h"

#include "common/cifblock.h"

// The classic layout of the experimental part: one compound section per
// structure block with its lists, followed by its own tables; the extra
// tables of the other blocks at the end.

QString cifSgml::sgmlExptlClassic()
{
    int tables = 0;
    int footnotes = 0;
    int lists = 0;
    getBlockLinkData(&datablocks);
    if (datablocks.isEmpty())
        return QString();
    const int structures = structureCount();
    const bool numbering = sgmlOldE || structures >= 2;

    QString section;
    int compound = 0;
    for (int i = 0; i < datablocks.size(); ++i) {
        if (!datablocks.at(i).structure)
            continue;
        ++compound;
        const Cifblock block = datablocks.at(i);
        const QString label = compoundLabel(block.name);
        QString blockText = sgmlCompoundHead(block, compound, numbering, structures);
        sgmlExptlLists(i, compound, numbering, &lists, &blockText);

        QString tableText = getGeomSgml(&datablocks[i], &tables, &footnotes).join(QString());
        // With one structure the captions name neither the compound nor the scheme.
        if (structures < 2)
            tableText.remove(QStringLiteral(" for ") + label + QStringLiteral("<schemer id=\"scheme1\">"));
        tableText += getExtraTablesSgml(block.name, &tables, &footnotes, QString());

        if (tableText.isEmpty())
            blockText += QStringLiteral("<?tpb=12pt>");
        blockText += QStringLiteral("</p></sec>");
        section += blockText + tableText;
        if (numbering)
            section += QStringLiteral("</sec>");
    }
    for (const Cifblock &block : datablocks) {
        if (!block.structure)
            section += getExtraTablesSgml(block.name, &tables, &footnotes, QString());
    }
    if (compound >= 2) {
        section.replace(QStringLiteral("<!-- <st>"), QStringLiteral("<st>"));
        section.replace(QStringLiteral("</st> -->"), QStringLiteral("</st>"));
    }
    return section;
}
