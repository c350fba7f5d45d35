#ifndef KESTROW_MMCIF_CIFMMXTL_H
#define KESTROW_MMCIF_CIFMMXTL_H

#include "mmcif/cifmmmol.h"
#include "mmcif/cifxtlization.h"

#include "common/cifloop.h"

#include <QList>

#include <functional>

class QWidget;

// The layer that builds the crystal and crystallization sections of an mmCIF
// paper and the crystallization wizard's loops.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
class cifMMxtl : public cifMMmol
{
public:
    explicit cifMMxtl(QWidget *parent);
    ~cifMMxtl() override;

    // The loops the input wizards work on, from the named block (the first
    // block when none is named): 31 categories (entities, crystallization,
    // crystal, cell, data collection, phasing, refinement) in a fixed order,
    // a category the block lacks as one row of "?". Reading them leaves the
    // CIF as it is; the crystallization wizard writes back only what the
    // user accepts (cifedit::replaceXtlizeData). Positions 8, 9 and 10
    // (counted from 1) are the crystallization components, solutions and
    // growth.
    QList<CifLoop> getWizXtlizeData(const QString &block = QString());

    // --- crystal count, crystal and cell tables (cifmmxtlcrystal.cpp) ---
    // Checks _exptl.crystals_number against the crystal ids; the outcome
    // goes into the item's note only.
    void getXtlNum(CifDataItem *item);
    // "Number of crystals: " with an information link, as preview HTML.
    QString getMMcrystalInfo();
    // The crystal table: one column per crystal (headed by its id when there
    // are several) for a looped category, label and value rows otherwise.
    void getXtlData(CifDataItem *item);
    QString getMMcrystalData();
    // Crystal system, space group, cell and, by layout, Z or an empty
    // mosaicity row. Empties the experimental item list, sets the first
    // block's symmetry text, and logs a cell that disagrees with the system.
    QString getMMcellData(const int &layout);

    // --- crystallization tables (cifmmxtlgrow.cpp) ---
    // One column per crystal (the _exptl_crystal.id values, else those of
    // the builder's own loop); every row grey; the note lists the names read
    // and ends "[OwnFrame]". The wrappers return preview HTML.
    void getXtlCryo(CifDataItem *item);
    QString getMMcrystallizationCryo();
    // The macromolecule, precipitant and reservoir solutions with their
    // components; with a list, each entry of a crystal gets its solutions.
    void getXtlGrowSol(CifDataItem *item, QList<CifXtlizationData> *list = nullptr);
    QString getMMcrystallizationSol();
    // The growth table; with a list, one record per crystal is appended.
    void getXtlGrow(CifDataItem *item, QList<CifXtlizationData> *list = nullptr);
    QString getMMcrystallization();
    // The eight fixed rows of the paper's standard layout, method,
    // temperature and reservoir taken from the details text where needed.
    void getXtlGrowS(CifDataItem *item);
    QString getMMcrystallizationS();

protected:
    // The shaded row tag every crystal and collection table uses.
    static const char shadedRow[];
    // The builders' loop: the item's own loop without "." and "?" when it is
    // looped, else one row of the names' values in the first block (a null
    // value empty). The first name is the key (crystal or set id); a single
    // row without it is left without the key column, so it serves every id.
    CifLoop builderLoop(const CifDataItem &item, const QStringList &names);
    // The loop with the named columns in journal-style sentence case.
    CifLoop sentenceCase(const CifLoop &loop, const QStringList &names);
    // The wrappers' conversions: with the journal-style formatting (an empty
    // text stays empty), or markup only with the application folder; both
    // turn "</p><p>" into "<br><br>".
    QString fullFormatHtml(const QString &text);
    QString entitiesHtml(const QString &text);
    // Every "<tr>" in the shaded form.
    static QString shaded(QString text);
    // The item's value and HTML become the table, its data name keyName.
    static void fillTable(CifDataItem *item, const QString &table, const QString &keyName);
    // "<table>", with a heading row of the cells given when there are any.
    static QString tableOpening(const QString &header);

private:
    // The growth loop's rows of each crystal, the crystal ids the growth
    // tables count, and the heading cells naming them when there are several.
    QList<QList<QStringList>> growthRows(const CifDataItem &item, QStringList *ids, QString *header);
    // A crystallization wrapper: the key item of the first block, built and
    // converted with the journal-style formatting.
    QString crystallizationTable(const QString &keyName, const std::function<void(CifDataItem *)> &build);
};

#endif
