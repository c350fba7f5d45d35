#ifndef KESTROW_READER_PDICDATA_H
#define KESTROW_READER_PDICDATA_H

#include <QString>
#include <QStringList>

// One dictionary definition of a data name, as the value checker applies it.
// The limits stay texts; the checker reads them as numbers when it compares.
struct pDicData
{
    QString name;            // as written in the dictionary
    QString type;            // lower case: "char", "numb", "code", ...
    QStringList enumeration; // permitted values, dictionary order
    QString min;             // DDL1 "numb" only; empty when there is none
    QString max;
    QString definition; // DDL1 only
};

#endif
