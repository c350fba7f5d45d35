#ifndef KESTROW_MMCIF_CIFMMPHASE_H
#define KESTROW_MMCIF_CIFMMPHASE_H

#include "mmcif/cifmmcoll.h"
#include "mmcif/cifphasingset.h"

#include "common/cifloop.h"

#include <QList>
#include <QStringList>

class QWidget;

// The layer that builds the phasing section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// Every phasing table opens only for the methods of its family, read from
// "_phasing.method" into the method list: isomorphous replacement (mir, sir,
// miras, siras), anomalous scattering (mad, sad) and molecular replacement
// (mr), each compared with an entry turned to lower case.
class cifMMphase : public cifMMcoll
{
public:
    explicit cifMMphase(QWidget *parent);
    ~cifMMphase() override;

    // --- methods (cifmmphase.cpp) ---
    // Explains "_phasing.method": data name and note only, value as found.
    void getMMphaseMethods(CifDataItem *item);
    // Refills the method list from the CIF and returns the phasing-method
    // line with its information link.
    QString getMMphasingInfo();
    // The averaging and density-modification families: nothing to show.
    QString getMMphasingSetsAVE();
    QString getMMphasingDataAVE();
    QString getMMphasingSetsDM();
    QString getMMphasingDataDM();

    // --- phasing data tables (cifmmphase.cpp) ---
    // The table of one family, "" when the CIF names no method of it.
    QString getMMphasingDataMIR();
    QString getMMphasingDataMAD();
    QString getMMphasingDataMR();

    // --- phasing sets (cifmmphasesets.cpp) ---
    // The "_phasing_set" rows of the first block, in loop order.
    QList<CifPhasingSet> getPhaseSets();
    // The phasing-set tables: entry builders fill the item, the wrappers
    // give one converted table per matching method of the list.
    void getPhaseSetsMR(CifDataItem *item);
    void getPhaseSetsMAD(CifDataItem *item);
    void getPhaseSetsMIR(CifDataItem *item);
    QString getMMphasingSetsMR();
    QString getMMphasingSetsMAD();
    QString getMMphasingSetsMIR();

    // The distinct values of "_phasing.method" read last, case kept.
    QStringList phasingMethods;

private:
    // Fills an empty method list once; false when it stays empty.
    bool phasingMethodsRead();
    // The first entry of the method list that is one of words in lower
    // case, "" when none is.
    QString firstPhasingMethod(const QStringList &words);
    // A phasing table or wrapper text as the tables view shows it.
    QString phasingHtml(const QString &text);
    // The wrappers of the set tables: one entry per matching method.
    QString phasingSetsFor(const QStringList &words, const QString &key, const QString &alt1, const QString &alt2,
                           void (cifMMphase::*builder)(CifDataItem *));
    // The phasing-data table of the anomalous or isomorphous family.
    QString phasingDataTable(bool anomalous);
    // Logs an entry id of a phasing category that is not the CIF's own.
    void checkPhasingEntryId(const QString &itemName, const QString &start);
    // With no phasing set: says so, and names a phasing entry id that is not
    // the CIF's own.
    void logNoPhasingSets(const QString &entryIdName);
    // The rows of a phasing category: the item's loop, or one row of the
    // single items of names.
    CifLoop phasingCategoryLoop(const CifDataItem &item, const QStringList &names);
};

#endif
