#ifndef KESTROW_MMCIF_CIFMMIDS_H
#define KESTROW_MMCIF_CIFMMIDS_H

#include "paper/cifzunaau.h"

#include "common/cifdataitem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The layer that explains mmCIF data names and keeps identifier lists.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// Every macromolecular builder reads the first data block of the open CIF.
// firstBlockName and mmCifItem are the one guarded way to it: with no block
// loaded they answer "" and a "NOT FOUND" item instead of reading text that
// is not there, so a builder given an empty CIF fills its item from nothing
// and never stops.
class cifMMids : public cifZunaAu
{
public:
    explicit cifMMids(QWidget *parent);
    ~cifMMids() override;

    // --- the first data block (cifmmids.cpp) ---
    // The name of the first block of datablocks, "" when there is none.
    QString firstBlockName() const;
    // The item of the first block under the name or its alternatives, read
    // with the joined values of a loop and the value scan every builder uses,
    // its values in the form the section tables take (tableSafe); skipCheck 0
    // checks the value against its dictionary definition. With no block
    // loaded, the item of an absent name ("NOT FOUND").
    CifDataItem mmCifItem(const QString &dataName, const QString &altName1 = QString(),
                          const QString &altName2 = QString(), int skipCheck = 0);
    // A CIF value as the section tables take it: every tag of the value
    // that would open or close a table, row, cell, column (group), caption
    // or head, body or foot of a table, written "<" or "&lt;", gets
    // "&#60;" for its "<". The tables pass the same conversion that admits
    // such tags in the texts of a small-molecule paper, which cannot tell
    // the builder's cells from the value's; so the value shows its tags as
    // the characters the author wrote, and the rest of its markup (bold,
    // italics, sub- and superscripts, links, the CIF codes) stays as it is.
    static QString tableSafe(const QString &value);
    // The item's value, HTML and loop values in that form. The reads whose
    // values the section builders put into cells pass it: mmCifItem, and the
    // item that the data view hands its builders (cifMM::getmmCifItem and
    // getmmCifItemList). The crystallization wizard's loops, which it writes
    // back into the CIF, and the atom-site loop, which is only counted, are
    // read as they stand.
    static void tableSafe(CifDataItem *item);
    // The link the preview opens an item by: "<A href=\"block name\">" around
    // the text, the block name in its link-safe form.
    // The item of a name no section builder fills: its data name (lower
    // case), the first block and the note "#name#"; value and HTML as found.
    void explainOnly(CifDataItem *item, const QString &dataName) const;
    // A value that says something: not empty and none of "?", "." and the
    // failed lookup's "NOT FOUND" (compared exactly, not trimmed).
    static bool usableValue(const QString &value);
    static QString mmItemLink(const QString &block, const QString &dataName, const QString &text);

    // --- identifier lists (cifmmids.cpp) ---
    // One list of values per requested name, in request order, from a loop
    // in list form (names compared in lower case, values trimmed); a name the
    // loop lacks, or one asked for twice after its first time, gets an empty
    // list. A list that counts no names gives empty lists.
    QList<QStringList> getDataListsFromList(const QStringList &list, const QStringList &names);
    // The diffraction-set ids ("_diffrn.id") in order of first appearance;
    // a looped category also records each set's crystal in diffrnCrystals.
    QStringList getDiffrnIds();
    // Refills entityDescriptions from "_entity"; true when it holds any entry.
    bool getEntityIds();
    // The crystal ids ("_exptl_crystal.id") in order of first appearance.
    QStringList getCrystalIds();
    // The "_database_2.database_id" of every row whose database code is code.
    QStringList getDatabaseIds(const QString &code);
    // The rows of one category of the first block restricted to names (all
    // of that category), looped or not; a null value reads "". An unlooped
    // category gives one row, none when it holds none of the names.
    QList<QStringList> categoryRows(const QStringList &names);
    // False when the entry names its experimental methods ("_exptl.method")
    // and none of them is a diffraction method (an NMR or an electron
    // microscopy entry): such an entry has no crystal, no diffraction data
    // and no phasing to show.
    bool diffractionEntry();
    // Several data names formatted into one item: each row of the columns
    // fills the markers %1, %2 ... of format in name order; the rows are
    // joined, converted to preview HTML and linked under the name at index.
    // An index outside the names gives the item unchanged.
    CifDataItem getmmCifItems(const QStringList &names, const int &index, const CifDataItem &item,
                              const QString &format, const int &mode);
    // Forgets the entities and diffraction sets of the CIF read before; the
    // main window calls it for every CIF it opens.
    void clearIdentifierMaps();

    // --- unit codes (cifmmunits.cpp) ---
    // A dictionary unit code ("mg_per_ml") in CIF text markup ("mg ml^-1^").
    QString translateUnitCode(const QString &code);

    // Entity id to entity description, as getEntityIds or the entity
    // builder last filled it; the builders fill it when they find it empty.
    QHash<QString, QString> entityDescriptions;
    // Diffraction-set id to crystal id; getDiffrnIds adds to it.
    QHash<QString, QString> diffrnCrystals;
};

#endif
