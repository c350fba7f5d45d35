#ifndef KESTROW_PAPER_CIFZUNAGEOM_H
#define KESTROW_PAPER_CIFZUNAGEOM_H

#include "paper/cifatomdp.h"
#include "paper/cifatomsite.h"
#include "paper/cifbond.h"
#include "paper/cifbondangle.h"
#include "paper/cifhydrogenbond.h"
#include "paper/cifzunaprogs.h"
#include "paper/ciftorsionangle.h"
#include "paper/symcode.h"
#include "paper/symmetrycode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
struct Cifblock;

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
    // (digit 5: no shift), looked up in symCodeList; empty when unknown.
    QString transformSymcode(const QString &code);
    // The same for codes of any number of digits against the given list.
    QString transformSymmetryCode(const QString &code, const QList<SymmetryCode> &operations);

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

private:
    // The loop of a data name in a block, or "NOT FOUND".
    QStringList blockLoop(const QString &block, const QString &dataName);
    // The block's operation loop: the xyz form, else the symop form.
    QStringList symmetryOperationLoop(const QString &block);
    // The x, y, z and displacement cells of a coordinates row, the last
    // one closed; kindB shows B rather than U.
    QString coordinateCells(const CifAtomSite &site, bool kindB);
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
