#ifndef KESTROW_PAPER_CIFZUNAEXPTL_H
#define KESTROW_PAPER_CIFZUNAEXPTL_H

#include "common/cifdataitem.h"
#include "paper/cifzunageom.h"
#include "paper/exptloptionsview.h"
#include "paper/refinementlabels.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
struct Cifblock;
struct ExptlCode;
class CifTexEngine;
struct CompareBuild;

// The layer that builds the experimental table of a paper, one data block at
// a time, in three parts: crystal data, data collection and refinement.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// Every builder takes a block record and a journal code ("C" and its forms
// "C-", "C+", "C+-", "C-+"; "B" for the comparison table; see ExptlCode),
// refills sectionRows with one item per row and returns, for the "C" forms,
// the rows as a two-column HTML table ("" when no row was made). Row texts
// stay in CIF markup in sectionRows; only the returned table is converted.
// Callers build crystal data, then data collection, then refinement for a
// block: the later builders read the facts the earlier ones record on the
// block's record in datablocks (area detector, hydrogen, space group), which
// a caller's copy of the record may lack, and in refnCodeDesc and
// transmissionMount.
class cifZunaExptl : public cifZunaGeom
{
public:
    explicit cifZunaExptl(QWidget *parent);
    ~cifZunaExptl() override;

    // --- crystal data (cifzunaexptlcrystal.cpp) ---
    QString getCrystalData(const Cifblock &block, const QString &journalCode);
    // --- data collection (cifzunaexptlcollection.cpp) ---
    QString getCollectionData(const Cifblock &block, const QString &journalCode);
    // True, after one log alert, for the first item (a theta maximum and its
    // block) whose sin(theta)/lambda is below 0.575.
    bool showThetaMax(const QList<CifDataItem> &items);
    // --- refinement (cifzunaexptlrefinement.cpp) ---
    QString getRefinementData(const Cifblock &block, const QString &journalCode);
    // True, after one log alert, when a value exceeds 0.1 in magnitude.
    bool showRefineLsShiftSuMax(const QList<CifDataItem> &items);
    // True when an item's HTML holds a coefficient of P greater than 10.
    static bool showWeightingScheme(const QList<CifDataItem> &items);
    // The labels of the block's R factors, from its refinement basis and
    // threshold, and its goodness of fit (the first of
    // RefinementLabels::goodnessOfFitNames with a value, else the first).
    // Every output of R, wR and S takes them from here.
    struct RefinementFactors {
        RefinementLabels labels;
        CifDataItem fit;
    };
    RefinementFactors refinementFactors(const QString &block);

    // --- footnotes (cifzunaexptlfootnotes.cpp) ---
    // The forms of the footnote symbols.
    enum FootnoteForm { HtmlFootnotes, SgmlFootnotes };
    // Moves every "<!-- footnote -->" note of the table text into footnotes,
    // numbered on from *counter, leaving a numbered marker in its place.
    // False, and nothing changed, when the table holds no note.
    static bool extractFootnotesFromString(QString *table, QString *footnotes, int *counter);
    // The same for the cells of one comparison row, one note per cell.
    static bool extractFootnotes(QList<CifDataItem> *cells, QString *footnotes, int *counter);
    // Every numbered marker 1 to 12 of the text turned into its symbol.
    static void insertFootnoteSymbols(QString *text, FootnoteForm form);

    // Forgets the reflection-class descriptions: a new CIF starts without
    // the classes of the one before.
    void forgetReflectionClasses();

    // --- comparison table of several structures (cifzunaexptlcompare*.cpp) ---
    // The experimental table of all chosen structures side by side: mode 0
    // HTML for the editable preprint (and the options page), 1 HTML with
    // option markers for the table helper, 2 HTML for the HTML preprints, 3
    // article markup. Empty or out-of-range arguments take the options stored
    // in the CIF. The option items are written back to the CIF only by an
    // explicit change of the options (a mode 0 or 1 run with arguments); every
    // other build, and a failed one, leaves the CIF text as it was.
    QString getDataCompareTable(const int &mode, const QStringList &blocks, const QString &headerItem,
                                const QStringList &supItems, const int &columns, const int &useHeadnotes);
    // The row tests: a row holds one cell per column block.
    static bool allnullvalues(const QList<CifDataItem> &row);
    static bool allsamevalues(const QList<CifDataItem> &row);
    static bool alluniquevalues(const QList<CifDataItem> &row);
    static bool msDataRow(const QList<CifDataItem> &row);
    // True when no cell gives a value: each is absent, "?" or "." (a
    // placeholder and "none" are values here).
    static bool allunknownvalues(const QList<CifDataItem> &row);
    // The row as a printed table shows it: no "?" anywhere. A cell without
    // any value is empty, an unknown threshold in brackets goes, and any
    // other unknown value of a cell is a dash.
    static void printUnknownValues(QList<CifDataItem> *row);
    // The options dialog of the last mode 0 build, made again from that
    // build's page when it was closed; null before the first such build.
    exptlOptionsView *exptlOptionsDialog();
    // The options page written by the last mode 0 build.
    QString exptlOptionsPage;
    // Set while a mode 2 table is built for the author to click its cells
    // and edit them: like the editable forms it then shows "?" for what the
    // CIF does not give.
    bool clickableTable = false;

    QList<CifDataItem> sectionRows; // the rows of the part built last
    bool transmissionMount = false; // the last crystal-data block: powder measured in transmission
    // Reflection-class code to description, gathered by getCollectionData
    // over the blocks of the open CIF, read by getRefinementData.
    QHash<QString, QString> refnCodeDesc;

private:
    QPointer<exptlOptionsView> optionsDialog;

    // --- parts of the comparison table ---
    // Reads the option items, adding the missing ones; false when the build
    // ends because no structure block exists.
    bool compareOptions(CompareBuild *build);
    bool compareColumns(CompareBuild *build);
    void compareSection(CompareBuild *build, int section);
    // The row's label; *hidden set when the row is left out.
    QString compareRowLabel(CompareBuild *build, int section, const QString &key, QList<CifDataItem> *row,
                            bool *hidden);
    // The rows with rules of their own; false for a row the table of rows decides.
    bool compareRuleRow(CompareBuild *build, int section, const QString &key, QList<CifDataItem> *row,
                        QString *label, bool *hidden);
    // The refinement headnote text with its unfilled count placeholders removed.
    static QString compareRefinementSentence(QString text);
    void compareWriteRow(CompareBuild *build, const QString &label, const QList<CifDataItem> &row);
    QString compareFinish(CompareBuild *build);
    QString compareOptionsPage(const CompareBuild &build) const;
    // Appends text at the end of the CIF pane, on a line of its own.
    void appendCifText(const QString &text);
    bool inAnyBlock(const QString &dataName);
    void keepEmptyOptionLoop(const QString &dataName);
    // A text of the article table as article markup (subscripts as inf).
    QString compareToMarkup(const QString &text);
    // The notes of the table ("<!-- fnid -->" and its number before each)
    // as the article's table footnotes, each under its symbol.
    static QString markupFootnotes(const QString &footnotes);
    // The program line of the compared blocks (all blocks for an empty list).
    QString compareComputingText(const QStringList &blocks);

    // --- the common row form (cifzunaexptl.cpp) ---
    // An item of the block with the usual options, or with the dictionary
    // check skipped (the modulated-structure and reflection-class items).
    CifDataItem exptlItem(const QString &block, const QString &name, const QString &alt1 = QString(),
                          const QString &alt2 = QString(), bool skipCheck = false);
    // A stand-in row of the comparison form for a row the block does not have.
    static CifDataItem placeholder(const QString &block, const QString &dataName);
    // The rows in two columns, read down the left one first, then down the right.
    static QString twoColumnTable(const QList<CifDataItem> &rows);
    // The assembled table without its "<!-- sup -->" markers, converted.
    QString exptlTable(const QList<CifDataItem> &rows);
    // The block's record in datablocks, or null when it has none.
    Cifblock *blockRecord(const QString &name);
    // A simple row of the block, shown by the take rule, with the label and
    // unit around the value in the "C" forms; false when it is not shown.
    bool labelledRow(const QString &block, const QString &dataName, const QString &label, const ExptlCode &code,
                     const QString &unit = QString());
    // A link written by the builders around a loop value.
    static QString builderLink(const QString &block, const QString &dataName, const QString &value);

    // --- parts of the data-collection rows (cifzunaexptlcollection.cpp) ---
    bool areaDetector(const QString &block);
    void collectionWaveVectorRows(const QString &block, const ExptlCode &code);
    void absorptionRows(const QString &block, bool powder, const ExptlCode &code);
    void powderRangeRows(const QString &block, const QString &scanMethod, const ExptlCode &code);
    void reflectionClasses(const QString &block, QString *counts, QString *rValues);
    void reflectionRows(const QString &block, const QString &classCounts, const QString &classR, const ExptlCode &code);
    void standardRows(const QString &block, bool area, const ExptlCode &code);

    // --- parts of the refinement rows (cifzunaexptlrefinement.cpp) ---
    QString refinementClassSummary(const QString &block, const RefinementLabels &labels);
    void powderRFactorRows(const QString &block, const QString &classSummary, const CifDataItem &goodnessOfFit,
                           const ExptlCode &code);
    void crystalRFactorRows(const QString &block, const QString &classSummary, const RefinementFactors &factors,
                            const ExptlCode &code);
    void weightingRows(const QString &block, const ExptlCode &code);
    void absoluteStructureRows(const Cifblock &block, const ExptlCode &code);

    // --- parts of the crystal-data rows (cifzunaexptlcrystal.cpp) ---
    void formulaRow(const QString &block, const ExptlCode &code);
    QString spaceGroupRow(const QString &block, const QString &symmetryOperations, const ExptlCode &code);
    void densityRow(const QString &block, const ExptlCode &code);
    void meltingPointRow(const QString &block, const ExptlCode &code);
    void radiationRow(const QString &block, bool powder, const ExptlCode &code);
    void cellMeasurementRows(const QString &block, bool powder, const ExptlCode &code);
    void temperatureAndPressureRows(const QString &block, const ExptlCode &code);

    // --- modulated and composite structures, description rows (cifzunaexptlspecimen.cpp) ---
    QString symmetryOperationText(const QString &block);
    void waveVectorRow(const QString &block);
    QString subsystemMatrixNote(const QString &block, const QString &noteBlock);
    // The image of one subsystem matrix: a file of the temporary folder.
    QString matrixImage(const QString &block, const QString &tex, int index, CifTexEngine *engine);
    void powderDescriptionRows(const QString &block, const ExptlCode &code);
    void crystalDescriptionRows(const QString &block, const ExptlCode &code);

    // --- cell parameters (cifzunaexptlcell.cpp) ---
    // lastRead: the item read just before, which the comparison form's two
    // cell rows are copies of.
    void cellRows(const QString &block, const QString &crystalSystem, const CifDataItem &lastRead,
                  const ExptlCode &code);
};

#endif
