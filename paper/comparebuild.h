#ifndef KESTROW_PAPER_COMPAREBUILD_H
#define KESTROW_PAPER_COMPAREBUILD_H

#include "common/cifblock.h"

#include <QList>
#include <QString>
#include <QStringList>

// The state of one build of the comparison table; it lives for one call.
struct CompareBuild {
    enum PowderClass { NoPowder, MixedPowder, AllPowder };
    enum Headnote {
        CommonValues,
        CrystalDescription,
        SpecimenPreparation,
        ExperimentConditions,
        DataCollection,
        Absorption,
        Refinement,
        HAtoms,
        Extinction,
        AbsoluteStructure,
        Profile,
        HeadnoteCount
    };

    int mode = 0;
    bool clickable = false; // a form 2 table whose cells the author clicks to edit
    QStringList blocksArgument;
    QString headerArgument;
    QStringList supArgument;
    int columnsArgument = 0;
    int headnotesArgument = -1;
    QString lastBlock;
    QList<Cifblock> savedBlocks;   // the layer's list when the call started
    QList<Cifblock> columnBlocks;  // in column order
    QList<Cifblock> fullBlocks;    // columns first, then the others in document order
    int structuresInDocument = 0;
    QList<QStringList> blockLoopRows; // id, table choice, geometry choice, structure
    bool supLoopCreated = false;
    bool noSupItems = false; // the caller asked for no optional row at all
    int dataColumns = 5; // D
    bool useHeadnotes = false;
    QStringList selectedSupItems;
    QStringList availableSupItems;
    QString headerItem;
    QStringList availableHeaderItems;
    PowderClass powder = NoPowder;
    QStringList heads;  // per table
    QStringList bodies; // per table
    QStringList headnotes = QStringList(QVector<QString>(HeadnoteCount).toList());
    QString footnotes;
    int footnoteCounter = 0;

    int maxColumns() const { return dataColumns + 1; }
    int tableCount() const { return (columnBlocks.size() + dataColumns - 1) / dataColumns; }
    // Columns of the table, the label column included.
    int tableWidth(int table) const
    {
        if (table < tableCount() - 1)
            return maxColumns();
        const int rest = columnBlocks.size() % dataColumns;
        return rest == 0 ? maxColumns() : rest + 1;
    }
    bool markup() const { return mode == 3; }
    // The HTML preprints and the article print the table; the editable
    // forms ask the author for what is unknown.
    bool printed() const { return (mode == 2 && !clickable) || mode == 3; }
};

#endif
