#ifndef KESTROW_TROVAUTHORS_TROVPRODUCTIONINFO_H
#define KESTROW_TROVAUTHORS_TROVPRODUCTIONINFO_H

#include <QString>

// What the production office's ".production_info" file beside the document
// says of the paper: one line of fields separated by ":" (paper code,
// received and accepted dates, journal, category, subject area, DOI).
namespace trovProductionInfo
{

struct Values {
    QString paperCode;    // the file's code when it has 6 characters, else the base name
    QString received;     // "<re ...>" with the date, "<re>" without one; empty without the file
    QString accepted;     // the same as "<acc ...>"
    QString journalId;    // lower case
    QString journalCode;  // the journal id's first letter when it is one of the journals' codes
    QString categoryText; // lower case
    QString subjectArea;
    QString doiText;
    QString doiSuffix; // the DOI without the publisher's prefix
};

// The values of the text of such a file.
Values parse(const QString &text, const QString &baseName, const QString &doiPrefix);
// The values of folder's file; only the paper code (the base name) without one.
Values read(const QString &folder, const QString &baseName, const QString &doiPrefix);

} // namespace trovProductionInfo

#endif
