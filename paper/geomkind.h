#ifndef KESTROW_PAPER_GEOMKIND_H
#define KESTROW_PAPER_GEOMKIND_H

#include <QString>
#include <QStringList>

// What sets the bond, contact, angle and torsion loops apart for the
// table-cell builders: one reading routine serves all four, and every
// difference between them is written here once.
struct GeomKind {
    QString prefix;       // "_geom_bond_"
    int atoms = 2;        // atoms per row
    QString separator;    // between two atoms of the labels cell
    QString valueName;    // the value column of the plain loop
    QString shadedCell;   // first cell of a flagged row in the supplementary listing
    QString tableWord;    // "_bonds_": the middle of every anchor name
    QString scriptPrefix; // "bonds.push(new cifbond("

    QString averageName() const { return valueName + "_av"; }
    QString minimumName() const { return valueName + "_min"; }
    QString maximumName() const { return valueName + "_max"; }
    QString flagName() const { return prefix + "publ_flag"; }
    QStringList names(const QString &stem) const
    {
        QStringList list;
        for (int k = 1; k <= atoms; ++k)
            list << prefix + stem + QString::number(k);
        return list;
    }
    QStringList labelNames() const { return names(QStringLiteral("atom_site_label_")); }
    QStringList codeNames() const { return names(QStringLiteral("site_symmetry_")); }
    QStringList superspaceCodeNames() const { return names(QStringLiteral("site_ssg_symmetry_")); }

    // The modulated loop: labels, superspace codes, value, flag, average,
    // minimum, maximum, then the ordinary codes that stand in for missing
    // superspace codes. The plain loop: labels, codes, value, flag.
    QStringList columns(bool modulated) const
    {
        if (!modulated)
            return labelNames() + codeNames() + QStringList{valueName, flagName()};
        return labelNames() + superspaceCodeNames() +
               QStringList{valueName, flagName(), averageName(), minimumName(), maximumName()} + codeNames();
    }
    // Column positions in either loop.
    int codeColumn(int atom) const { return atoms + atom; }
    int valueColumn() const { return 2 * atoms; }
    int flagColumn() const { return 2 * atoms + 1; }
    int averageColumn() const { return 2 * atoms + 2; }
    int fallbackCodeColumn(int atom) const { return 2 * atoms + 5 + atom; }

    // True when a row lacks one of its atom labels.
    bool labelMissing(const QStringList &row) const;
    // The site-symmetry code of an atom; a modulated row falls back on the
    // ordinary code where the superspace one is missing.
    QString rowCode(const QStringList &row, int atom, bool modulated) const;

    static const GeomKind &bond();
    static const GeomKind &contact();
    static const GeomKind &angle();
    static const GeomKind &torsion();
};

#endif
