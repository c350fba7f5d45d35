#ifndef KESTROW_TROVAUTHORS_CIFPARSER_H
#define KESTROW_TROVAUTHORS_CIFPARSER_H

#include <QList>
#include <QString>
#include <QStringList>

class CifLoop;
class zCifBlock;

// The helper's additions to the CIF reader: a bond graph over a CIF bond
// loop, and the sorting of disordered and partly occupied atom sites into
// groups written as script data. Every operation is pure.
class cifParser
{
public:
    // A bond table row: first label, second label, distance as written.
    using BondTable = QList<QStringList>;

    // Sorted labels bonded to site. With a non-empty filter, exclude false
    // accepts only listed neighbours, exclude true refuses them.
    static QStringList getAtomConnectivity(const QString &site, const BondTable *bonds, const QStringList &filter,
                                           bool exclude);
    // Sorted labels of the fragment that holds site, site included.
    static QStringList getConnectedGroup(const QString &site, const BondTable *bonds, const QStringList &filter,
                                         bool exclude);
    // Sorted labels bonded to any member of fragment and not members.
    static QStringList getConnectionEnvironment(const QStringList &fragment, const BondTable *bonds);
    static bool compareConnectionEnvironments(const QStringList &first, const QStringList &second,
                                              const BondTable *bonds);
    static QStringList getConnectivity(const QString &site, const CifLoop *bondLoop);

    // The group script of one block's atom-site loop and bond loop (list
    // forms; bonds may be empty). Returns atomSites unchanged; *changed is
    // set to false; *script gets the script unless the loop lacks the columns.
    static QStringList processAtomicCoordinates(const QStringList &atomSites, const QStringList &bonds, bool *changed,
                                                QString *script);

    // The group script of a data block given as its loops' list forms, as
    // the reader keeps it with a block that holds atomic coordinates; empty
    // when the block holds none or no group is found.
    static QString atomGroupScript(const QList<QStringList> &loops);
    // The same for a block as the reader made it.
    static QString atomGroupScript(const zCifBlock &block);

    // Whether a distance text counts as a bond (a number above 0.7 once its
    // uncertainty is removed).
    static bool isBond(const QString &distance);
};

#endif
