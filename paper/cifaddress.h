#ifndef KESTROW_PAPER_CIFADDRESS_H
#define KESTROW_PAPER_CIFADDRESS_H

#include <QString>

// One address of an author, field by field, as the structured address loop
// holds it. A plain value: copied whole and kept by value in lists.
struct Cifaddress {
    QString authorId; // the id of the author whom the address belongs to
    QString department;
    QString organization;
    QString street;
    QString city;
    QString province;
    QString code; // postal code
    QString country;
    QString countryCode; // two letters; from the country map when the CIF has none
};

#endif
