#ifndef KESTROW_MMCIF_CIFMMMOL_H
#define KESTROW_MMCIF_CIFMMMOL_H

#include "mmcif/cifmmids.h"

#include <QMultiHash>
#include <QString>

class QWidget;

// The layer that builds the macromolecule section of an mmCIF paper.
// One link of the main window's chain of layers: a plain class whose only
// virtual member is its destructor.
//
// Each section builder takes the item of one data name of its category,
// looped or not, and fills it: value, preview HTML (the value in one link to
// the key data name for looped data, the value itself otherwise, the table
// for a table), the key data name, the first block's name and a note. The
// note lists the data names the builder reads as "#name#" parts, then one
// sentence on its rule; the preview shows it as the item's help, and the
// update after a CIF edit takes the names as the frames the item rewrites.
// Missing data never stop a builder: they only leave rows or parts out.
class cifMMmol : public cifMMids
{
public:
    explicit cifMMmol(QWidget *parent);
    ~cifMMmol() override;

    // --- sources and names (cifmmmolsources.cpp) ---
    // One line per engineered (natural) source: the entity description,
    // the scientific name, strain and details; a single source without its
    // entity.
    void getEntitySrcGen(CifDataItem *item);
    void getEntitySrcNat(CifDataItem *item);
    // The systematic names with their entity ids joined by "; "; returns the
    // names under each entity id (several per id, newest first). Entity ids
    // the entity map lacks are logged.
    QMultiHash<QString, QString> getEntityNameSys(CifDataItem *item);
    // Common names are not listed: an empty map, the item untouched.
    QMultiHash<QString, QString> getEntityNameCom(CifDataItem *item);

    // --- production (cifmmmolproduction.cpp) ---
    // The table of production protocols: a row per protocol type in a fixed
    // order, a column per described entity in order of first appearance;
    // without protocols, the expression hosts of the engineered sources.
    void getEntityProd(CifDataItem *item);
    // That table of the first block as preview HTML; "" when it is empty.
    QString getMMproduction();

    // --- assembly (cifmmmolassembly.cpp) ---
    // The assembly masses with their methods, several joined by " <br>";
    // without them, the masses of the polymer entities.
    void getStructBiolWt(CifDataItem *item);
    // The assembly descriptions, several joined by "; "; without them, the
    // assemblies of "_pdbx_struct_assembly".
    void getStructBiolDetails(CifDataItem *item);
    // Two table rows: the assemblies and their (total) mass, each read as
    // the two builders above read it where "_struct_biol" says nothing.
    void getStructBiol(CifDataItem *item);

    // --- entities and references (cifmmmolentities.cpp) ---
    // The entities in one line with their mutation, modification, details,
    // EC number and the additional identifiers given per entity id; rebuilds
    // the entity map.
    void getEntityDetails(CifDataItem *item, const QMultiHash<QString, QString> &identifiers);
    // The canonical one-letter sequences, each under its entity's
    // description when there are several.
    void getEntityPolySeq(CifDataItem *item);
    // Each sequence database once with its codes, each code once; the
    // entry's own code (entryCode) is not listed again under the PDB.
    void getStructureReference(CifDataItem *item, const QString &entryCode = QString());

    // --- the section as preview HTML (cifmmmoltables.cpp) ---
    // The structure's title; "" when the CIF has none.
    QString getMMtitleInfo();
    // The macromolecule table of the mmCIF view, an info link in every row.
    QString getMMsource();
    // The macromolecule table of the macromolecular paper; a non-empty mode
    // leaves out the database codes.
    QString getMMsourceP(const QString &mode);
    // The source table of the paper's standard layout; mode is not read.
    QString getMMsourcePS(const QString &mode);

private:
    struct SourceCategory;
    struct CifEntProtocol;
    // The production table: a row per label that holds a text, in the
    // order of labels, a column per described entity in order of first
    // appearance, every row grey; "" without such a row.
    QString productionTable(const QStringList &labels, const QList<CifEntProtocol> &steps);
    // The expression host (with its strain), vector and plasmid of each
    // engineered source, as steps of the rows of those names.
    QList<CifEntProtocol> expressionSteps();
    // The assemblies of "_pdbx_struct_assembly", for an entry that does not
    // describe them in "_struct_biol": each its oligomer and count and how it
    // was defined, several one a line after their ids; "" for none.
    QString structAssemblies();
    // The formula weight of each polymer entity as the entry gives it (in
    // daltons), after its description when there are several; "" for none.
    QString polymerMasses();
    // The HTML form of a looked-up item, empty for an absent or null value:
    // a failed lookup's "NOT FOUND" or an unknown "?" is nothing to print.
    static QString shownHtml(const CifDataItem &item);
    // A table row with an info link to dataName before its label.
    QString infoLinkRow(const QString &dataName, const QString &label, const QString &content) const;
    // The source-organism cell: the engineered sources, "<br>", the natural ones.
    QString sourceOrganisms();
    // The engineered or natural source lines of one category.
    void fillSources(CifDataItem *item, const SourceCategory &category);
    // The entity map, filled from the CIF when it is empty.
    void ensureEntityDescriptions();
    // The text of the lines of a list builder: one line loses its prefix up
    // to the last "#KJZ#", several are joined by separator; the markers left
    // become blanks and the text is trimmed.
    static QString joinPrefixedLines(const QStringList &lines, const QString &separator);
    // The preview HTML of a builder's text: in one link to the key data name
    // of the first block for looped data, else the text itself.
    QString builderHtml(const CifDataItem &item, const QString &keyName, const QString &text) const;
    // Writes the item form: value, HTML, key name, first block and note.
    void fillItem(CifDataItem *item, const QString &value, const QString &html, const QString &keyName,
                  const QString &note) const;
    // A loop of the item with the given columns in journal-style case, in
    // list form; every null cell reads "." afterwards.
    QStringList formattedLoopList(const CifDataItem &item, const QStringList &columns) const;
    // The final conversion of a section table: markup to preview HTML with
    // the full journal-style formatting, paragraph breaks as breakText.
    QString sectionHtml(const QString &text, const QString &breakText);
};

#endif
