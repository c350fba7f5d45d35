#ifndef KESTROW_PREPRINT_PREPRINTRUN_H
#define KESTROW_PREPRINT_PREPRINTRUN_H

#include "common/cifblock.h"

#include <QList>
#include <QString>
#include <QStringList>

// One build of the interactive preprint page: the inputs decoded once at its
// start, what the run must give back to the layers at its end, and the
// blocks its steps make for the page assembly. A plain value that lives for
// one build.
struct PreprintRun {
    // --- inputs ---
    QString mode;       // "gui" taken off; "CE", "EE", "CB" and "X" read as "C"
    QString variant;    // "CE", "EE", "CB", "X" or empty
    bool guiMode = false;
    bool vexaMode = false; // the mode was exactly "vexa" or "C-"
    QString format;     // "fullformat" or empty
    QString stylesheet; // trimmed; not empty: the head links it
    QString baseName;   // output file name without folder, less its last four characters
    QString folder;     // folder of the output file, "." when it names none

    // --- given back at the end ---
    QString savedSymbolFont;
    QList<Cifblock> savedBlocks;

    // --- blocks of the text steps ---
    QString titleBlock;
    QString authorBlock;
    QString supAuthorBlock;
    QString abstractBlock;
    QStringList bodyElements; // "section", "subsection", ...
    QStringList bodyTitles;   // HTML or empty
    QStringList bodyContents; // the contents div or empty
    QString commentBlock;
    QString mstextBlock;
    QString relatedLiteratureBlock;
    QString exptlPrepBlock;
    QString exptlRefBlock;
    QString computingBlock;
    QString acknowledgementsBlock;

    // --- figures, references and data-block tables ---
    QString schemesBlock;      // for the interactive page
    QString schemesPrint;      // the same for the print pages
    QString figuresText;
    QString figuresPrint;
    int figureCount = 0;
    QString referencesText;
    QString articleStructures;   // the per-block tables of the article
    QString supStructures;       // those of the supporting information
    QString articleStructureContents;
    QString supStructureContents;
    QList<QStringList> tableList; // (block name, reference item), as chosen for the paper
    bool tablesListed = false;
    bool exptlTableListed = false; // the comparison table is among them
    QString compareTable;
    QStringList removedExptlTables; // contents of the blocks' own experimental tables
    QStringList removedTitles;      // contents of the structure titles

    // --- numbered body sections and contents ---
    QString articleContentsList;
    QString printBodySections;
    QString pageBodySections;
    QString bodyContentsEntries;
    int sectionNumber = 0;      // the last section number of the page
    int printSectionNumber = 0; // and of the print, which leaves out the sections that show nothing
};

#endif
