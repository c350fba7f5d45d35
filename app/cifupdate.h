#ifndef KESTROW_APP_CIFUPDATE_H
#define KESTROW_APP_CIFUPDATE_H

#include <QString>
#include <QTextCursor>

// The working values of one preprint update after a CIF edit: made afresh by
// updatePreprintC, handed to each of its branches, dropped when it returns.
struct cifUpdate {
    QTextCursor working;   // on the CIF pane's document, where the update looks
    QString dataName;      // the data name the cursor belongs to, as written
    QString name;          // the same in lower case, for the branch tests
    int linePosition = -1; // start of the line that holds the data name
    QString block;         // the block that holds that line
    bool tagsOk = true;    // the last conversion found its bold and italic tags paired
    // Left by the block lookup of the generic route.
    int record = -1;          // the current block's record in datablocks, or -1
    int structureRecord = -1; // the same when it is a structure block, else -1
    int structureCount = 0;   // records of datablocks with the structure flag
    QString previewName;      // the name the preprint gives the current block
};

#endif
