/*
 * Builds the R and wR label texts from two free-text CIF values, the refinement basis and the
 * observation threshold. Each value is first reduced to a Quantity, the threshold also giving a
 * sigma factor; of() then fills in what is absent or not understood and only afterwards turns the
 * quantities into markup. Unknown is thus an intermediate result that asks for a default. The
 * heading is put together from the two finished labels.
 */
#include "paper/refinementlabels.h"

#include "common/cifstringf.h"

#include <QRegExp>

namespace
{

enum class Quantity { Unknown, F, FSquared, I };

// The default branch serves FSquared; of() has replaced Unknown before it calls this.
QString markup(Quantity quantity)
{
    switch (quantity) {
    case Quantity::F:
        return QStringLiteral("<i>F</i>");
    case Quantity::I:
        return QStringLiteral("<i>I</i>");
    default:
        return QStringLiteral("<i>F</i>^2^");
    }
}

// "F", "Fo", "F^2^", "Fo**2", "F2", "Fsqd", "F²", "I", "Inet", with or
// without markup.
Quantity quantityNamed(QString text)
{
    text.remove(QRegExp(QStringLiteral("<[^>]*>")));
    text = text.simplified().remove(QLatin1Char(' ')).toLower();
    if (text == QLatin1String("i") || text == QLatin1String("inet") || text == QLatin1String("i~net~"))
        return Quantity::I;
    static const QRegExp squared(QStringLiteral("f[oc]?(\\^2\\^?|2|\\*\\*2|sqd|\\x00b2|~o~\\^2\\^)"));
    if (squared.exactMatch(text))
        return Quantity::FSquared;
    if (text == QLatin1String("f") || text == QLatin1String("fo") || text == QLatin1String("f~o~"))
        return Quantity::F;
    return Quantity::Unknown;
}

// Takes just three code words, in any letter case; other text is Unknown and gets its default in
// of().
Quantity basisNamed(const QString &basis)
{
    const QString name = basis.trimmed().toLower();
    if (name == QLatin1String("f"))
        return Quantity::F;
    if (name == QLatin1String("fsqd"))
        return Quantity::FSquared;
    if (name == QLatin1String("inet"))
        return Quantity::I;
    return Quantity::Unknown;
}

struct Threshold {
    Quantity quantity = Quantity::Unknown;
    QString factor; // empty: the expression was not understood
};

// A quantity, ">", a multiple of sigma and the quantity again in
// parentheses, in the forms authors write them: "I>2\s(I)", ">2sigma(I)",
// "F > 4sig(F)", "I>3.00u(I)", "I>2/s(I)", "F^2^>2.0\s(F^2^)".
Threshold thresholdOf(const QString &expression)
{
    // The first group cannot cross a ">", so in an expression with italic tags it holds only what
    // follows the last tag before the comparison sign; the quantity then comes from the
    // parentheses.
    static const QRegExp pattern(
        QStringLiteral("([^>]*)>\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*\\*?\\s*(?:\\\\s|sigma|sig|/s|s|u|\\x03c3|esd)"
                       "\\s*(?:\\(([^)]*)\\))?"),
        Qt::CaseInsensitive);
    QRegExp match = pattern;
    Threshold threshold;
    if (match.indexIn(expression) < 0)
        return threshold;
    // Going through a number drops trailing zeros: "3.00" becomes "3".
    threshold.factor = QString::number(match.cap(2).toDouble(), 'g', 6);
    threshold.quantity = quantityNamed(match.cap(3));
    // "I>2sigma" has no parentheses, so the quantity before the sign is used.
    if (threshold.quantity == Quantity::Unknown)
        threshold.quantity = quantityNamed(match.cap(1));
    return threshold;
}

} // namespace

RefinementLabels RefinementLabels::of(const QString &basis, const QString &threshold, bool fromJana)
{
    const bool basisGiven = !cifStringF::nullvalue(basis);
    Quantity refined = basisGiven ? basisNamed(basis) : Quantity::Unknown;
    // A basis that is given but not recognised counts as F squared even with fromJana.
    if (refined == Quantity::Unknown)
        refined = fromJana && !basisGiven ? Quantity::F : Quantity::FSquared;

    Threshold observed;
    if (!cifStringF::nullvalue(threshold))
        observed = thresholdOf(threshold);
    // An empty factor means an absent or unreadable threshold. Quantity and factor are replaced
    // together, so a default factor is never paired with a quantity from the text.
    if (observed.factor.isEmpty()) {
        const bool janaDefault = fromJana && cifStringF::nullvalue(threshold);
        observed.quantity = janaDefault ? Quantity::F : Quantity::I;
        observed.factor = janaDefault ? QStringLiteral("3") : QStringLiteral("2");
    }
    if (observed.quantity == Quantity::Unknown)
        observed.quantity = Quantity::I;
    // An intensity threshold of a refinement on F squared is the same
    // condition on F squared.
    if (observed.quantity == Quantity::I && refined == Quantity::FSquared)
        observed.quantity = Quantity::FSquared;

    RefinementLabels labels;
    const QString q = markup(observed.quantity);
    labels.r = QStringLiteral("<i>R</i>[") + q + QStringLiteral(" > ") + observed.factor + QStringLiteral("\\s(") + q +
               QStringLiteral(")]");
    labels.wr = QStringLiteral("<i>wR</i>(") + markup(refined) + QLatin1Char(')');
    return labels;
}

QString RefinementLabels::heading() const
{
    return r + QStringLiteral(", ") + wr + QStringLiteral(", <i>S</i>");
}

const QStringList &RefinementLabels::goodnessOfFitNames()
{
    // Static, so that the returned reference stays valid after the call.
    static const QStringList names{
        QStringLiteral("_refine_ls_goodness_of_fit_ref"), QStringLiteral("_refine_ls_goodness_of_fit_gt"),
        QStringLiteral("_refine_ls_goodness_of_fit_obs"), QStringLiteral("_refine_ls_goodness_of_fit_all")};
    return names;
}
