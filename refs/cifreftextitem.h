#ifndef KESTROW_REFS_CIFREFTEXTITEM_H
#define KESTROW_REFS_CIFREFTEXTITEM_H

#include <QString>
#include <QStringList>

// One text of the paper in which the reference checker looks for citations.
struct cifRefTextItem {
    // For a CIF: the block name, a blank and the data name; for a text file
    // the first word of its line, or "noname".
    QString name;
    // The item's text; empty for a looped item.
    QString text;
    // Created empty by every input; nothing reads it.
    QStringList extraList;
    // The values of a looped item, searched one by one instead of text.
    QStringList values;
};

#endif
