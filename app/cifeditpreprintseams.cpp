// What the preprint builder needs from the other parts of the program, each
// behind one function: the author block, the geometry table cells, the
// computing section and the reference list come from their own layers, so
// the builder asks for each in one spot.
#include "app/cifedit.h"

namespace
{

const QString anyBlock = QStringLiteral("BRELK");

} // namespace

QString cifedit::preprintAuthorBlock()
{
    if (countryNames.isEmpty())
        getCountries();
    // The author layer reads the authors in every form it knows: the core
    // items, the structured loops, the DDLm and audit forms; the core loop
    // is only handed on where the CIF has one.
    const int authorPosition = findDataname(anyBlock, QStringLiteral("_publ_author_name"));
    const QStringList loop = authorPosition >= 0
                                 ? findDatavalueLoop(QStringLiteral("_publ_author_name"), authorPosition, 1)
                                 : QStringList(QStringLiteral("NOT FOUND"));
    const QString authors = getAuthors(loop, 1);
    return authors == QLatin1String("?") ? QString() : authors;
}

void cifedit::preprintGeometryStrings(const QString &tableCode, Cifblock *block, QString *geometry,
                                      QString *hbonds, QString *coordinates)
{
    getGeometryTableParts(tableCode, block, geometry, hbonds, coordinates);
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
