#ifndef KESTROW_PAPER_REFINEMENTLABELS_H
#define KESTROW_PAPER_REFINEMENTLABELS_H

#include <QString>
#include <QStringList>

// The labels of a structure's R factors, in CIF markup, as the CIF itself
// describes its refinement: wR on the quantity refined
// (_refine_ls_structure_factor_coef: F, Fsqd or Inet) and R over the
// reflections of the CIF's threshold (_reflns_threshold_expression, written
// by hand: "I>2\s(I)", ">2sigma(I)", "F > 4sig(F)", "I>3.00u(I)"). A
// threshold on I is written on F squared for a refinement on F squared, the
// journals' form of the same condition. Every table, page and article that
// shows R, wR and S takes its labels from here, so that none of them says
// F squared of a refinement on F.
struct RefinementLabels {
    // basis and threshold as the CIF gives them (a null value: not given);
    // fromJana: the refinement program is the one whose CIFs leave both out
    // and mean F with F > 3 sigma(F).
    static RefinementLabels of(const QString &basis, const QString &threshold, bool fromJana);

    // "<i>R</i>[<i>F</i>^2^ > 2\s(<i>F</i>^2^)]"
    QString r;
    // "<i>wR</i>(<i>F</i>^2^)"
    QString wr;
    // The row heading of the three values: "R[...], wR(...), S".
    QString heading() const;

    // The names of the goodness of fit in the order they are read: the
    // reflections refined, then the observed ones (both names the core
    // dictionary gives them), then all.
    static const QStringList &goodnessOfFitNames();
};

#endif
