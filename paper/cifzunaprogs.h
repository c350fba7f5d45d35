#ifndef KESTROW_PAPER_CIFZUNAPROGS_H
#define KESTROW_PAPER_CIFZUNAPROGS_H

#include "paper/cifequations.h"

#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

class QWidget;

// The layer that builds the computing section of the paper: the programs of
// the seven computing items, with the citations of the known programs.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifZunaProgs : public cifEquations
{
public:
    explicit cifZunaProgs(QWidget *parent);
    ~cifZunaProgs() override;

    // The computing section. structureCount 0 counts the structure blocks;
    // a form above 9 is that form less 10 with citations, whose reference
    // texts then replace *references. blockNames (block labels) chooses and
    // orders the blocks for this call only.
    QString getComputerProgs(const int &structureCount, const int &form, const QStringList &blockNames,
                             QStringList *references);

    // Loads the program reference table from a one-loop CIF file (name,
    // reference text, citation); a missing file loads nothing.
    void getCompProgRefLists(const QString &fileName);
    // The text with program names in journal form and each known program's
    // citation behind its first mention; new reference texts go to *references.
    QString addCompProgRefs(const QString &text, QStringList *references);
    // One computing item over every structure block: label and value when all
    // share it, else each value "for" its blocks. Distinct non-null values go
    // to *programs. Mode 3 also takes missing and unknown values.
    QString getCompProgs(const QString &dataName, const QString &label, QStringList *programs, const int &mode);

    // The program reference table, rows in file order, the three lists parallel.
    QList<QRegExp> progPatterns;
    QStringList progCitations;
    QStringList progReferences;

private:
    // The item value as the section shows it: "&" escaped, preview HTML with
    // program names in italics, Mercury always in italics.
    QString formatProgValue(const QString &value);
    static QString italicMercury(QString text);
    // The preview link of an item: block and data name as its target.
    static QString itemLink(const CifDataItem &item, const QString &shown);
    // "Computer programs: " and the distinct programs of the list, or "".
    static QString programLine(const QStringList &programs);
    // Unbalanced italic or bold tags would spoil the page: all of them go.
    static void removeTagsIfUnbalanced(QString *text);
    QString oneStructureSection(int form, bool cite, QStringList *collected);
    QString phraseSection(int form, int structures);
    QString previewTable();
};

#endif
