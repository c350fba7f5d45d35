#ifndef KESTROW_MMCIF_CIFMMCOLL_H
#define KESTROW_MMCIF_CIFMMCOLL_H

#include "mmcif/cifmmxtl.h"

class QWidget;

// The layer that builds the data-collection section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// The tables have one column per diffraction set (_diffrn.id, else the
// distinct set ids of the category's own loop, else one set that takes
// every row). Layout 0 is the item look-up's and the tables view's: one
// cell per set; layout 2 joins the distinct values of all sets in one cell;
// each table says what layout 1 does. Every row is grey; the note lists the
// names read, "#_diffrn.id#", the rule and " [OwnFrame]". The getMM
// wrappers read the key item of the first block and return preview HTML.
class cifMMcoll : public cifMMxtl
{
public:
    explicit cifMMcoll(QWidget *parent);
    ~cifMMcoll() override;

    // --- diffraction-set tables (cifmmcoll.cpp) ---
    // "Sampling protocol": device type, device, its details, method, details.
    void getCollMeas(CifDataItem *item, const int &layout);
    QString getMMdiffrnDataMeas(const int &layout);
    // "Temperature (K)" per set; layout 2 lists the distinct temperatures.
    void getCollTemp(CifDataItem *item, const int &layout);
    QString getMMdiffrnDataTemp(const int &layout);
    // The source with its site and beamline (or type), and the beam size;
    // with two or more sets a heading row names each set and its crystal.
    void getCollSrc(CifDataItem *item, const int &layout);
    QString getMMdiffrnDataSrc(const int &layout);
    // Protocol, monochromator, collimation and wavelength.
    void getCollRad(CifDataItem *item, const int &layout);
    QString getMMdiffrnDataRad(const int &layout);
    // The detector, and measuring time and frames (layout 0) or four empty
    // rows for the author (layouts 1 and 2).
    void getCollDet(CifDataItem *item, const int &layout);
    QString getMMdiffrnDataDet(const int &layout);
    // One row of the data-processing software spanning the sets' columns.
    QString getMMdiffrnDataComp();
    // The text after the data-collection heading: always empty.
    QString getMMcollectionInfo();

    // --- reflection statistics (cifmmcollrefln.cpp) ---
    // Overall values with the outer shell's in brackets, with marker
    // comments and author notes for values the paper has to explain, and
    // Rrim estimated from Rmerge and the redundancy where it is missing.
    // Layout 0 adds the Rmerge row; layout 1 always shows Rrim and adds the
    // Wilson B row.
    void getReflnShellData(CifDataItem *item, const int &layout);
    QString getMMreflnData(const int &layout);

private:
    struct SetTable;
    // The rows of each diffraction set of the table's loop, in set order,
    // and the set ids; fills the table's loop from the item first.
    QList<QList<QStringList>> setRows(SetTable *table, const CifDataItem &item);
    // Writes a finished table and its note into the item.
    void fillSetItem(CifDataItem *item, const SetTable &table, const QString &html) const;
    // The wavelength of a radiation row that gives none of its own: the
    // set's source (its wavelength, then its list), then the entry of the
    // wavelength list that the row's wavelength_id names. Empty when none
    // of them is given.
    QString otherWavelength(const QString &setId, const QString &wavelengthId);
    // Key item, builder and conversion of a diffraction-set wrapper.
    QString setWrapper(const QString &keyName, void (cifMMcoll::*builder)(CifDataItem *, const int &),
                       const int &layout);
};

#endif
