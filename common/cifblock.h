#ifndef KESTROW_COMMON_CIFBLOCK_H
#define KESTROW_COMMON_CIFBLOCK_H

#include "common/cifhtmframe.h"
#include "common/cifdataitem.h"
#include "common/cifatomsite.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTextFrame;

// The summary of one data block of the open CIF, one per "data_" block in
// the order of the text. A plain value kept in lists; later stages enrich it
// in place. The frame pointers point into the preview document, which owns
// the frames: the record never deletes them.
struct Cifblock {
    // Every member back to its default: empty texts and lists, false flags,
    // null pointers, positions 0 (the state of a new record).
    void init() { *this = Cifblock(); }

    QString name;      // the text after "data_" up to the first white space
    QString altName;   // a second copy of the block name
    QString linkRole;  // the block's part in a group of linked blocks
    QString blockCode; // _audit_block_code, blanks turned into "_"
    QStringList linkListA;
    QStringList linkListB;
    QStringList linkListC;
    bool powderLink = false;  // a powder block that names a phase block
    bool structure = false;   // atom sites or geometry
    bool powder = false;      // powder-processing items
    bool ccdDetector = false; // working flag of the data-collection table
    bool hasHydrogen = false; // the chemical formula contains hydrogen
    QString spaceGroup;       // the space-group symbol the crystal-data table read
    QList<CifAtomSite> atomSites;
    QList<CifDataItem> dataItems; // collected by the comparison table
    QList<CifHtmFrame> frames;    // the block's named preview frames
    QPointer<QTextFrame> exptlFrame;
    QPointer<QTextFrame> bondFrame;
    QPointer<QTextFrame> hbondFrame;
    QPointer<QTextFrame> geomFrame;
    QPointer<QTextFrame> frame5;
    bool marked = false; // a working mark on the list
    // The paper wizard's answers for this block.
    QString chemName;
    QString chemFormula;
    QString temperature;
    QString symmetry;
    QString compoundKeyword;
    QString interestKeyword;
    QString hbondSentence; // "YES" in front when the sentence is ticked
    QString contactSentence;
    QString disorderSentence;
    bool redetermined = false;
    int startPos = 0; // where the block's opening line begins in the CIF pane
    int endPos = 0;   // one before the line that opens the next block
    QString auxText;
    QString blockUuid;      // _kestrow_datablock.id
    QString htmlId;         // the name made safe for HTML and links
    bool density = false;   // charge-density items
    bool modulated = false; // a modulated structure
};

#endif
