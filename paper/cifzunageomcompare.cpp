/*
 * Builds a comparison of the geometry of several datablocks, as HTML tables or, in mode "JS", as
 * script text. getGeomCompareHtm points cifDocument at a clone while geomComparePage works, so the
 * edits made on the way land in the clone. geomComparePage fills datablocks and their identifiers
 * first, since writeBlockInfoLoop writes both into the document, then reads the information loop
 * back row by row. For tables, each accepted row adds one block's cells to a GeomCompareCells,
 * which geomCompareTables lays out at the end.
 */
#include "paper/cifzunageom.h"

#include "common/cifblock.h"
#include "common/cifloop.h"
#include "common/cifdataitem.h"
#include "convert/writtentext.h"
#include "core/ciffiletext.h"
#include "paper/geomcomparecells.h"

#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

namespace
{

// The order matters: geomComparePage reads the rows by position, 0 for the identifier, 2 for the
// geometry flag and 3 for the structure flag.
const QStringList &infoNames()
{
    static const QStringList names = {"_kestrow_info_datablock.id", "_kestrow_info_datablock.publ_exptl",
                                      "_kestrow_info_datablock.publ_geom", "_kestrow_info_datablock.structure"};
    return names;
}

} // namespace

void cifZunaGeom::writeBlockInfoLoop()
{
    QString loop = "loop_\n" + infoNames().join(QLatin1Char('\n')) + "\n";
    for (const Cifblock &block : qAsConst(datablocks)) {
        const bool flagged = block.structure || holdsAveragedGeometry(block.name);
        // The three flags are set together, so a block with identifier abc gives 'abc' y y y or
        // 'abc' . . . as its row.
        loop += "'" + block.blockUuid + "'" + (flagged ? " y y y\n" : " . . .\n");
    }
    loop = "\n" + loop + "\n";
    QTextCursor cursor(cifDocument);
    cursor.movePosition(QTextCursor::End);
    // On a non-blank last line the first newline merely ends that line; the extra one leaves an
    // empty line before the loop.
    if (!cursor.block().text().trimmed().isEmpty())
        loop.prepend(QLatin1Char('\n'));
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(loop));
}

QString cifZunaGeom::getGeomCompareHtm(const QString &mode)
{
    // Looking at the page leaves the user's CIF as it is: the block
    // identifiers and the information loop that building it needs are
    // written into a copy of the text, which the page is built from.
    QTextDocument *pane = cifDocument;
    const std::unique_ptr<QTextDocument> copy(pane ? pane->clone() : nullptr);
    cifDocument = copy.get();
    const QString page = geomComparePage(mode);
    // The member must point back to the user's document before the clone is destroyed on return,
    // or it would dangle.
    cifDocument = pane;
    return page;
}

QString cifZunaGeom::geomComparePage(const QString &mode)
{
    const bool script = mode == QLatin1String("JS");
    datablocks = getDatablocks();
    if (script) {
        // The positions come from getDatablocks just above, so each block's text is taken before
        // identifiers and the information loop are added. selectedText marks line ends with U+2029
        // instead of newlines.
        for (Cifblock &block : datablocks) {
            QTextCursor cursor(cifDocument);
            cursor.setPosition(block.startPos);
            cursor.setPosition(block.endPos, QTextCursor::KeepAnchor);
            block.auxText = cifFileText::fromRaw(cursor.selectedText());
        }
    }
    setBlockUuids(&datablocks);
    // Parts of a modulated structure are told apart by their averaged
    // values alone, not by the structure flag.
    if (getBlockLinkData(&datablocks)) {
        for (Cifblock &block : datablocks) {
            block.structure = false;
            block.powderLink = false;
        }
    }

    QString text;
    if (script)
        text = QStringLiteral("/*\nvar cifblocks=new Array();\n*/\nvar bonds=new Array();\nvar contacts=new Array();\n"
                              "var angles=new Array();\nvar torsions=new Array();\nvar hinteractions=new Array();\n\n");
    // An information loop already in the text is kept, with whatever flags it holds.
    if (findDataname(QStringLiteral("BRELK"), infoNames().first()) == -1)
        writeBlockInfoLoop();
    const QList<QStringList> rows =
        createGlobalCifLoop(infoNames(), QString(), 99).getRows(infoNames(), QStringList(), 0);

    GeomCompareCells cells;
    // The row is copied because its structure flag may be changed below.
    for (QStringList row : rows) {
        if (!blockNameById.contains(row.at(0)))
            blockNameById.insert(row.at(0), QString());
        const QString name = blockNameById.value(row.at(0));
        if (findDatablock(name) == -1)
            continue;
        int geometryIndex = -1;
        int blockIndex = -1;
        // geometryIndex counts just the blocks that have a structure or averaged values, while
        // blockIndex is the place in datablocks. If the first of three blocks has neither and the
        // third is wanted, they end as 1 and 2. A block that does not qualify leaves both at -1.
        for (int b = 0, counter = -1; b < datablocks.size(); ++b) {
            if (!datablocks.at(b).structure && !holdsAveragedGeometry(datablocks.at(b).name))
                continue;
            ++counter;
            if (datablocks.at(b).name == name) {
                geometryIndex = counter;
                blockIndex = b;
                break;
            }
        }
        getSymCodes(symmetryOperationLoop(name));
        QString mark;
        if (findDataname(name, QStringLiteral("_space_group_symop_ssg_operation_algebraic")) != -1) {
            mark = QStringLiteral("MS");
        } else if (holdsAveragedGeometry(name)) {
            mark = QStringLiteral("MS");
            // This overrides the loop's own flag, so the script branch below writes the geometry
            // of an averaged block in any case.
            row[3] = QStringLiteral("y");
        }
        Cifblock linked;
        if (blockIndex != -1)
            linked = datablocks.at(blockIndex);
        linked.name = name;
        loadSuperspaceOperations(linked, mark == QLatin1String("MS") && blockIndex != -1);

        // Script mode leaves cells empty. It writes a block's geometry when the structure flag is
        // y, but a record for each row that reaches this point.
        if (script) {
            text += geomArraysReset();
            if (row.at(3) == QLatin1String("y"))
                text += getGeomJavascript(name, QString::number(geometryIndex));
            text += cifblockRecord(name, row.mid(1, 3), geometryIndex, formulaClass(name), mark,
                                   blockIndex == -1 ? QString() : datablocks.at(blockIndex).auxText);
            continue;
        }
        if (row.at(2) != QLatin1String("y"))
            continue;
        // The order bonds, contacts, angles, torsions is fixed: geomCompareTables takes kinds 0
        // and 1 as lengths and 2 and 3 as angles. The four calls share one code list, while
        // hydrogen bonds have their own and so their own footnote.
        const QStringList kinds[4] = {getGeomBondCells(name, &cells.geometryCodes, QString(), nullptr),
                                      getGeomContactCells(name, &cells.geometryCodes, QString(), nullptr),
                                      getGeomAngleCells(name, &cells.geometryCodes, QString(), nullptr),
                                      getGeomTorsionCells(name, &cells.geometryCodes, QString(), nullptr)};
        for (int k = 0; k < 4; ++k) {
            cells.largest[k] = qMax(cells.largest[k], kinds[k].size());
            cells.kinds[k] << kinds[k];
        }
        // hbonds, headings and the four kinds grow by one entry per accepted block, so one index
        // means the same block in all of them.
        cells.hbonds << getGeomHbondCells(name, &cells.hbondCodes, QString(), nullptr, nullptr, nullptr);
        // Roman or arabic numbers with optional letters get parentheses: IIa becomes (IIa),
        // compound1 stays as it is.
        const bool numbered = QRegExp("^[IVX\\d]+[A-Za-z]*$").exactMatch(name);
        // The block name as written: the conversion of the tables writes it
        // as plain text.
        cells.headings << writtenText::marked(numbered ? "(" + name + ")" : name);
    }
    if (script)
        return text + geomArraysReset();
    return geomCompareTables(&cells);
}
