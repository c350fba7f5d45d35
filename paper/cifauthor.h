#ifndef KESTROW_PAPER_CIFAUTHOR_H
#define KESTROW_PAPER_CIFAUTHOR_H

#include "paper/cifaddress.h"

#include <QList>
#include <QString>
#include <QStringList>

// One author of the paper. A plain value: copied whole and kept by value in
// lists; the author readers fill it, the author lists, dialogs and
// templates read it.
struct Cifauthor {
    QString name;     // display name: forename, surname and suffix as read
    QString forename; // given names, with the surname's leading lower-case particles
    QString surname;  // family name without those particles
    QString suffix;
    QString initials;              // " J. P." from the structured readers, "J. P." from the loop-list path
    QString addressText;           // full address texts, each followed by two line feeds
    QStringList affiliations;      // one line per address, empty lines included
    int addressIndex = -1;         // 1-based number of addressText among the distinct ones; -1: none
    QList<int> affiliationIndexes; // 1-based numbers of the non-empty affiliation lines
    QString note;
    int noteIndex = -1; // 1-based number of note among the distinct notes; -1: none
    QString email;
    QString contactFlag; // "y" in any case marks the corresponding author
    QList<Cifaddress> addressRecords;
};

#endif
