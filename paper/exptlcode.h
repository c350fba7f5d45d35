#ifndef KESTROW_PAPER_EXPTLCODE_H
#define KESTROW_PAPER_EXPTLCODE_H

#include "common/cifstringf.h"
#include "common/cifdataitem.h"

#include <QString>

// The journal code of one experimental-table builder call and the switches it
// sets. "C-", "C+", "C+-" and "C-+" set the switches and then count as "C";
// "B" is the comparison table's form; any other code is kept as given.
struct ExptlCode {
    explicit ExptlCode(const QString &journalCode) : code(journalCode)
    {
        if (code == QLatin1String("C-")) {
            showNullRows = false;
        } else if (code == QLatin1String("C+")) {
            extendedRows = true;
        } else if (code == QLatin1String("C+-")) {
            showNullRows = false;
            extendedRows = true;
        } else if (code == QLatin1String("C-+")) {
            showNullRows = false;
            extendedRows = true;
            forceCoreRows = true;
        } else {
            return;
        }
        code = QStringLiteral("C");
    }

    bool isC() const { return code == QLatin1String("C"); }
    bool isB() const { return code == QLatin1String("B"); }
    // The rows that only the extended table has are built.
    bool extended() const { return extendedRows || isB(); }
    // A row of this value is shown: it is not null, or nulls are kept.
    bool taken(const CifDataItem &item) const { return showNullRows || !cifStringF::nullvalue(item.value); }
    bool takenCore(const CifDataItem &item) const { return forceCoreRows || taken(item); }

    QString code;
    bool showNullRows = true;   // rows whose value is null are still shown
    bool extendedRows = false;  // rows journals do not usually print ("<!-- sup -->")
    bool forceCoreRows = false; // the core rows are shown even when null
};

#endif
