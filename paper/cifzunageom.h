#ifndef KESTROW_PAPER_CIFZUNAGEOM_H
#define KESTROW_PAPER_CIFZUNAGEOM_H

#include "paper/cifatomdp.h"
#include "common/cifatomsite.h"
#include "paper/cifbond.h"
#include "paper/cifbondangle.h"
#include "paper/cifhydrogenbond.h"
#include "paper/cifzunaprogs.h"
#include "paper/ciftorsionangle.h"
#include "paper/symcode.h"
#include "paper/symmetrycode.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QMultiHash>
#include <QString>
#include <QStringList>

class QWidget;
struct Cifblock;
struct CifDataItem;
struct GeomKind;
struct GeomCompareCells;

// The layer that builds symmetry codes, atom-site, displacement, extra,
// reflection and geometry tables. One link of the main window's chain of
// layers: a plain class whose only virtual member is its destructor.
//
// Its tables are HTML fragments with marker comments ("<!-- coord -->",
// "<!-- hr6 -->", "<!-- startgeom -->", ...) that the preprint, article and
// batch builders search for, so those are written exactly. Values taken from
// the CIF are escaped wherever they land in HTML text or attributes.
//
// The members are shared between the readers: within one block's geometry
// section getBonds starts the symmetry-code numbering afresh and the contact,
// angle and torsion readers continue it; numsymcodesOld later turns the
// placeholder links into roman numerals.
class cifZunaGeom : public cifZunaProgs
{
public:
    explicit cifZunaGeom(QWidget *parent);
    ~cifZunaGeom() override;

    // --- symmetry operations (cifzunageomsymmetry.cpp) ---
    // Replaces symCodeList by the three-dimensional operations of the loop.
    void getSymCodes(const QStringList &loop);
    // The operations of any dimension of a block under the operation data
    // name (the xyz, symop or superspace algebraic form); empty otherwise.
    QList<SymmetryCode> getSymmetryCodes(const QString &block, const QString &operationName);

    // --- site-symmetry codes to operations (cifzunageomtransform.cpp) ---
    // "n_klm" to the operation n shifted by the lattice translations k, l, m
    // (digit 5: no shift), looked up in symCodeList; empty when unknown. A
    // block whose only operations are superspace ones (symCodeList empty,
    // symmetryCodeList not) has its codes resolved against those.
    QString transformSymcode(const QString &code);
    // The same for codes of any number of digits against the given list.
    QString transformSymmetryCode(const QString &code, const QList<SymmetryCode> &operations);
    // True for the identity, three-dimensional ("x, y, z") or superspace
    // ("x1, x2, x3, x4"), as the two operations above write it.
    static bool identityOperation(const QString &operation);

    // --- symmetry-code footnotes (cifzunageomfootnotes.cpp) ---
    QString getgeomfn();
    // Numbers the placeholder links of finished HTML in roman numerals and
    // fills their footnotes; refills numberedCodes.
    QString numsymcodesOld(const QString &html);
    QString getSymcodeFn(const QString &block, const QStringList &codes);
    QString numsymcodes(const QString &html);
    QString numberSymmetryCodes(const QString &html);

    // --- atom sites (cifzunageomatomsites.cpp) ---
    // False, and nothing changed, when the block has no atom-site loop.
    bool getAtomSiteData(const QString &block, QList<CifAtomSite> *sites);
    // Raw atom labels of the structure blocks in their HTML form, ring
    // centroids in italics, primes after letters and digits.
    QString atomlabelformat(QList<Cifblock> *blocks, const QString &text);
    QString printAtomSiteData(const QString &block, const QList<CifAtomSite> &sites);
    // (cifzunageomcoordstagged.cpp) the interactive preprint's form.
    QString printAtomSiteDataTagged(const QString &block, const QList<CifAtomSite> &sites, const int &number);

    // --- displacement parameters (cifzunageomadp.cpp) ---
    bool getAtomSiteDP(const QString &block, QList<CifAtomDP> *dps);
    QString printAtomSiteDP(const QString &block, const QList<CifAtomDP> &dps);
    QString printAtomSiteDPTagged(const QString &block, const QList<CifAtomDP> &dps, const int &number);

    // --- reflections (cifzunageomreflections.cpp) ---
    // The "Diffraction data" tables of every block of the reader model.
    QString getReflectionData(const QString &unused);
    // The number without its standard uncertainty, or "null".
    static QString parseOutSu(const QString &value);

    // The key that marks the divisions the tagged geometry tables write,
    // while a page is built whose conversion of them must tell those
    // from CIF text (pageEdit::builtTagsMarked); empty otherwise.
    QString builtKey;
    // Markup of the builders' own, never CIF text, marked with it.
    QString built(const QString &own) const;

    // --- extra tables (cifzunageomextratables.cpp) ---
    QString getExtraTable(const QString &block, const QString &letter, const QString &options);
    QString getExtraTables(const QString &options, QHash<QString, QString> *tables, QStringList *keys);
    QString getExtraTablesHtmTagged(const QString &options);

    // --- distances (cifzunageomdistances.cpp) ---
    // "EMPTY" when no row is kept; mode "sup" keeps every complete row.
    QString getBonds(const QStringList &loop, const QString &mode);
    QString getContacts(const QStringList &loop, const QString &mode);

    // --- angles (cifzunageomangles.cpp) ---
    QString getAngles(const QStringList &loop, const QString &mode);
    QString getTorsions(const QStringList &loop, const QString &mode);

    // --- hydrogen bonds (cifzunageomhbonds.cpp) ---
    QString getHbonds(const QStringList &loop, const QString &block, const QString &mode);

    // --- the classic geometry section of a block (cifzunageomsection.cpp) ---
    QString getGeometryTables(const Cifblock &block, const QString &journal);

    // ===== Geometry tables of one block: cells, tables, anchored tables =====
    // A code list numbers the symmetry operations of a block's tables: the
    // roman numeral of an operation is its position + 1. The cell builders
    // look operations up in it and append new ones; callers share one list
    // over bonds, contacts, angles and torsions and hand the hydrogen-bond
    // builder a copy. The cell texts keep CIF markup ("^", "\\%A") for the
    // caller's conversion: labels, values and operations are escaped for the
    // place they stand in (text, attribute, script string) and otherwise
    // left as read, so their markup codes still reach that conversion.

    // --- plain cells (cifzunageomcells.cpp) ---
    // One text of cells per kept row. Mode "sup" keeps every row and shades
    // the flagged ones, "SGML" writes display labels from labelMap (which
    // may be null in every other mode); anything else keeps flagged rows.
    QStringList getGeomBondCells(const QString &block, QStringList *codes, const QString &mode,
                                 QHash<QString, QString> *labelMap);
    QStringList getGeomContactCells(const QString &block, QStringList *codes, const QString &mode,
                                    QHash<QString, QString> *labelMap);
    QStringList getGeomAngleCells(const QString &block, QStringList *codes, const QString &mode,
                                  QHash<QString, QString> *labelMap);
    QStringList getGeomTorsionCells(const QString &block, QStringList *codes, const QString &mode,
                                    QHash<QString, QString> *labelMap);
    // (cifzunageomhbondcells.cpp) The header row, then one text per kept
    // row. A non-empty mode rounds values and writes display labels (labelMap
    // and sites must then be given); usedCodes (may be null) receives one
    // entry per code-list position: the operation where this table used it.
    QStringList getGeomHbondCells(const QString &block, QStringList *codes, const QString &mode,
                                  QHash<QString, QString> *labelMap, QList<CifAtomSite> *sites, QStringList *usedCodes);

    // --- the tables of one block (cifzunageomblocktables.cpp) ---
    // The preview form: coordinate and displacement tables (modes "C+..."),
    // selected parameters and hydrogen bonds between marker comments, the
    // headings naming the block in a hidden "<!-- for " comment. The three
    // out-strings (each may be null) receive the geometry, hydrogen-bond and
    // coordinate parts.
    QString getGeometryTablesHtm(const QString &mode, Cifblock *block, QString *geometryOut, QString *hbondOut,
                                 QString *coordinateOut);
    // The same parts into the out-strings alone, for a caller that has no
    // use for the whole section.
    void getGeometryTableParts(const QString &mode, Cifblock *block, QString *geometryOut, QString *hbondOut,
                               QString *coordinateOut);
    // The journal layout: the same section without the "<!-- for " comments.
    QString getGeometryTablesVexa(const QString &mode, Cifblock *block);

    // --- anchored cells of the interactive preview (cifzunageomanchored.cpp) ---
    // Every row, its flag in a leading "<!-- trov=y -->" comment, each cell in
    // an anchor named after the row. With a script text and a block number of
    // 0 or more, script records are appended and the row ids are filed under
    // their values and label chains in the two multi-valued indexes.
    QStringList getGeomBondCellsTagged(const QString &block, QStringList *codes, const QString &mode,
                                       QHash<QString, QString> *labelMap, const int &number, QString *script,
                                       QMultiHash<QString, QString> *valueIndex,
                                       QMultiHash<QString, QString> *labelIndex);
    QStringList getGeomContactCellsTagged(const QString &block, QStringList *codes, const QString &mode,
                                          QHash<QString, QString> *labelMap, const int &number, QString *script,
                                          QMultiHash<QString, QString> *valueIndex,
                                          QMultiHash<QString, QString> *labelIndex);
    QStringList getGeomAngleCellsTagged(const QString &block, QStringList *codes, const QString &mode,
                                        QHash<QString, QString> *labelMap, const int &number, QString *script,
                                        QMultiHash<QString, QString> *valueIndex,
                                        QMultiHash<QString, QString> *labelIndex);
    QStringList getGeomTorsionCellsTagged(const QString &block, QStringList *codes, const QString &mode,
                                          QHash<QString, QString> *labelMap, const int &number, QString *script,
                                          QMultiHash<QString, QString> *valueIndex,
                                          QMultiHash<QString, QString> *labelIndex);
    // (cifzunageomanchoredhbonds.cpp) mode "round" rounds the values and
    // writes display labels; usedCodes as for getGeomHbondCells.
    QStringList getGeomHbondCellsTagged(const QString &block, QStringList *codes, const QString &mode,
                                        QHash<QString, QString> *labelMap, QList<CifAtomSite> *sites,
                                        QStringList *usedCodes, const int &number, QString *script,
                                        QMultiHash<QString, QString> *valueIndex,
                                        QMultiHash<QString, QString> *labelIndex);
    // (cifzunageomanchoredtables.cpp) The "_geom_all" division (every row)
    // and the "_geom_publ" division (published rows, codes renumbered). With
    // scriptOut and a structureIndex of 0 or more the block's script records
    // and its cifblock record are appended to scriptOut.
    QStringList getGeometryTablesHtmTagged(const QString &mode, Cifblock *block, const int &structureIndex,
                                           QString *scriptOut, QMultiHash<QString, QString> *valueIndex,
                                           QMultiHash<QString, QString> *labelIndex);

    // --- geometry comparison page (cifzunageomcompare.cpp) ---
    // Mode "JS": a script text that fills the geometry arrays and one
    // cifblock record per block of the data-block information loop (made
    // from the blocks when no block has it). Any other mode: the HTML tables
    // of the selected parameters of every block flagged for them. The CIF
    // pane's text is read, never changed.
    QString getGeomCompareHtm(const QString &mode);
    // The folder of the open CIF as the main window stores it; the
    // side-by-side comparison table is built only while it is empty.
    QString cifFolder;

    // --- script records of a block (cifzunageomscript.cpp) ---
    // The push lines of every geometry row, each kind's items gathered into
    // one loop as the CIF pane holds them; the text is not changed.
    QString getGeomJavascript(const QString &block, const QString &tag);

    // --- helpers of the geometry tables (cifzunageomcelltext.cpp) ---
    // The class the page scripts give a block: "organic" when its formula
    // holds carbon and hydrogen (or deuterium), else "inorganic".
    QString formulaClass(const QString &block);
    // One push line: prefix, the fields quoted and escaped, "));\n".
    static QString scriptRecord(const QString &prefix, const QStringList &fields);
    // The lines that empty the five geometry arrays of a page, "\n" first.
    static QString geomArraysReset();
    // A block's cifblock record: its name and three flags (escaped), copies of
    // the five arrays, its number, formula class and structure mark, and its
    // CIF text (escaped).
    static QString cifblockRecord(const QString &name, const QStringList &flags, int number,
                                  const QString &formulaClass, const QString &mark, const QString &blockText);
    // The block name as the table headings show it: in brackets unless it
    // holds a bracket already.
    static QString blockForLabel(const QString &name);
    // The hidden " <!-- for (name) --> " of a table head; the preprint turns
    // it into the caption's text when it shows several blocks.
    static QString forComment(const QString &name);
    // The position + 1 of an operation in the code list, appended when new.
    static int operationNumber(QStringList *codes, const QString &operation);
    // A footnote's operation: coordinates in italics, superspace digits as
    // subscripts, minus signs as entities.
    static QString footnoteOperation(const QString &operation);
    // "y" for the flags y and yes in any case, "n" otherwise.
    static QString anchoredFlag(const QString &flag);
    // The units of a hydrogen-bond header ("(&Aring;, &deg;)"), whose unit
    // marks are then taken out of it.
    static QString hbondUnits(QString *header);
    // The column group of a hydrogen-bond table of columnCount cells; its
    // plain cells in the texts get their widths where they are wide enough.
    static QString hbondColumnGroup(int columnCount, const QList<QString *> &texts);
    // The key part of a row anchor: each label with its code ("n_klm", the
    // identity for none), blanks between, written as anchorText writes it.
    static QString anchorKey(const QStringList &labels, const QStringList &codes);
    // CIF text in an anchor's name, which the conversion of the table's CIF
    // markup passes over afterwards: quotes, brackets and ampersands as
    // entities, and the markup characters "^", "~" and the backslash as
    // character references, so that no superscript, subscript or symbol
    // code becomes a tag inside the name. The page reads the name as the
    // CIF wrote it.
    static QString anchorText(const QString &text);
    // An atom label among the other labels and marks of a table cell, as
    // HTML text: a superscript or subscript that it leaves open (a part
    // marker such as "N1^a") ends with the label when the table is converted.
    static QString labelText(const QString &label);
    // The label-index keys of a row: the labels joined by "-" (quotes with a
    // backslash), and the reversed chain where it reads differently.
    static QStringList labelChains(const QStringList &labels);

    QList<Cifbond> bondList;
    QList<Cifbond> contactList;
    QList<Cifbondangle> angleList;
    QList<Ciftorsionangle> torsionList;
    QList<Cifhydrogenbond> hbondList;
    QList<SymCode> symCodeList;
    QList<SymmetryCode> symmetryCodeList;
    QList<CifAtomSite> atomSiteList; // the sites of the block read or assigned last
    int symLinkCount = 0;
    QStringList numberedCodes;
    QStringList geomCodes;
    QStringList hbondCodes;

    // While kept, each geometry loop is read from the CIF once and its rows
    // serve every table built from it: for a build that makes several tables
    // of one unchanged text. Off, the copies are dropped.
    void keepGeometryRows(bool keep);

    // --- one row of a geometry table, for a table changed row by row ---
    // True when the kind's loop carries average, minimum or maximum values.
    bool geomLoopModulated(const GeomKind &kind, const QString &block);
    // The rows of the kind's loop in the column order of GeomKind::columns;
    // false when the block has no such loop.
    bool geomLoopRows(const GeomKind &kind, const QString &block, bool modulated, QList<QStringList> *rows);
    // The operation a site-symmetry code denotes, empty for none and for
    // the identity (plain or superspace).
    QString rowOperation(const QString &code, bool modulated);
    // Refills the operation lists for a block (superspace ones from its
    // linked blocks when it has none); true for a modulated structure.
    bool loadBlockOperations(const Cifblock &block);
    // Whether a loop row is flagged for publication.
    static bool geomRowFlagged(const GeomKind &kind, const QStringList &row);
    // The labels cell's content of a row: each atom's label, and after it
    // the link to its operation (one per atom, empty for none), numbered by
    // its place in codes (appended there when new).
    QString geomAtomsPart(const GeomKind &kind, const QStringList &row, const QStringList &operations,
                          QStringList *codes, bool sgml, QHash<QString, QString> *labelMap);
    // The two cells of a row of a plain (not modulated) loop in the table
    // of the mode ("sup", "SGML" or none), its labels part made already.
    QString geomPlainCell(const GeomKind &kind, const QStringList &row, const QString &atomsPart, bool flagged,
                          const QString &mode);

private:
    // --- geometry tables of one block ---
    bool keepingGeometryRows = false;
    QHash<QString, QPair<bool, QList<QStringList>>> keptGeometryRows; // found, rows
    // Appends the labels part of a row, as geomAtomsPart gives it.
    void appendAtomsPart(QString *out, const GeomKind &kind, const QStringList &row, const QStringList &operations,
                         QStringList *codes, bool sgml, QHash<QString, QString> *labelMap);
    // The same with the operations numbered already (0 for an atom without
    // one). Reads nothing but its arguments and, for SGML, the site labels.
    void appendNumberedAtomsPart(QString *out, const GeomKind &kind, const QStringList &row, const QString *operations,
                                 const int *numbers, bool sgml, const QHash<QString, QString> *labelMap);
    // The value of a plain cell, as HTML rounded to four decimals.
    QString plainCellValue(const GeomKind &kind, const QStringList &row);
    // A label's display form (HTML): the label map's, else the formatted label.
    QString displayLabel(const QHash<QString, QString> *labelMap, const QString &label);
    // The link after an atom of a plain cell: the operation as its title,
    // the numeral as CIF superscript markup.
    QString codeLink(const QString &operation, int number);
    // Rounds a hydrogen-bond row's values (four decimals for a refined
    // hydrogen, else 2, 2, 4, 0) and gives its labels their display forms,
    // all as HTML.
    void formatHbondRow(QStringList *row, const QHash<QString, QString> *labelMap, const QList<CifAtomSite> *sites);
    // The labels and values of a hydrogen-bond row as HTML text, unformatted.
    static void escapeHbondRow(QStringList *row);
    // The rows of the hydrogen-bond loop in the column order of geomHbond;
    // false when the block has none. *hasFlags: it has a flag column.
    bool hbondLoopRows(const QString &block, QList<QStringList> *rows, bool *hasFlags);
    QStringList geomCells(const GeomKind &kind, const QString &block, QStringList *codes, const QString &mode,
                          QHash<QString, QString> *labelMap);
    // A row of a plain loop that its table shows: its place among the
    // rows, whether it is flagged, and where its atoms' operations stand in
    // the list of those of the rows with any (-1 for a row without).
    struct PlainEntry {
        int row = 0;
        bool flagged = false;
        int links = -1;
    };
    // The cells of the rows of a plain loop, and of a modulated one.
    QStringList plainCells(const GeomKind &kind, const QList<QStringList> &rows, QStringList *codes,
                           const QString &mode, const QHash<QString, QString> *labelMap);
    QStringList modulatedCells(const GeomKind &kind, const QList<QStringList> &rows, QStringList *codes,
                               const QString &mode, QHash<QString, QString> *labelMap);
    QStringList geomCellsTagged(const GeomKind &kind, const QString &block, QStringList *codes, const int &number,
                                QString *script, QMultiHash<QString, QString> *valueIndex,
                                QMultiHash<QString, QString> *labelIndex);
    // The block's atom sites (read afresh when the record has none) and the
    // label map of their display labels.
    QList<CifAtomSite> blockAtomSites(Cifblock *block, QHash<QString, QString> *labelMap);
    // The block's script text: the arrays emptied, its records, and the
    // cifblock record holding copies of the arrays.
    QString blockScriptRecord(Cifblock *block, int structureIndex, const QString &scriptLines, bool averageLayout);
    // Fills the superspace operations for a block, from its linked blocks
    // when a modulated block has none of its own.
    void loadSuperspaceOperations(const Cifblock &block, bool modulated);
    // True when the block holds an average, minimum or maximum geometry value.
    bool holdsAveragedGeometry(const QString &block);
    // Appends the data-block information loop to the CIF text.
    void writeBlockInfoLoop();
    // The comparison page from the text of cifDocument, which it may edit.
    QString geomComparePage(const QString &mode);
    // The rows of a kind's items gathered into one loop, in the order of
    // columns; a column the block lacks reads empty (the gathered loop itself
    // writes "." there).
    QList<QStringList> gatheredGeomRows(const QString &block, const QStringList &columns);
    // (cifzunageomcomparetables.cpp) The comparison page's tables.
    QString geomCompareTables(GeomCompareCells *cells);
    // "Symmetry code(s): (i) ..." in HTML for a list of operations; empty
    // for an empty list.
    QString compareFootnote(const QStringList &codes);
    // The tables of a block into the out-strings; the whole section too
    // where section is not null.
    void geometrySection(const QString &mode, Cifblock *block, bool forComments, QString *geometryOut,
                         QString *hbondOut, QString *coordinateOut, QString *section);
    // The loop of a data name in a block, or "NOT FOUND".
    QStringList blockLoop(const QString &block, const QString &dataName);
    // The block's operation loop: the xyz form, else the symop form.
    QStringList symmetryOperationLoop(const QString &block);
    // The x, y, z and displacement cells of a coordinates row, the last
    // one closed; kindB shows B rather than U. Reads only the site and pure
    // helpers, so rows may be written on threads side by side.
    QString coordinateCells(const CifAtomSite &site, bool kindB);
    void appendCoordinateCells(QString *cells, const CifAtomSite &site, bool kindB);
    // The type symbols of two atom sites joined, or empty when either site
    // or its type is unknown.
    QString atomTypePair(const QString &first, const QString &second, const QString &joiner) const;
    // The placeholder footnote table listing the codes.
    static QString codeFootnote(const QStringList &codes);
    // A numbered placeholder link for a code of the geometry lists ("" for
    // an empty or null code); counts the link and lists the code.
    QString numberedCodeLink(const QString &code);
    // One label/value cell pair of the two-column geometry lists; both
    // texts are HTML already.
    static QString geometryCellPair(const QString &labels, const QString &value, bool shaded, int openerBlanks);
    // The pairs laid out column by column, two pairs per table row.
    static QString twoColumnTable(const QStringList &pairs);
};

#endif
