// Automatic corrections of single items that come in forms the dictionaries
// do not allow: a weighting formula in place of the scheme keyword, an
// absorption method followed by program details, an upper limit written
// with "<" in a shift/su item and a melting point with a unit, range or
// limit sign. Each proposes a new text for the item's span.

#include "reader/zcifhydrogencheck.h"
#include "reader/zcifparser.h"
#include "reader/zcifspan.h"
#include "reader/zcifvaluetext.h"

#include <QRegExp>

using ZCifSpan::Commit;

namespace {

// Null for these corrections is exactly "?" or ".", as a refinement program
// writes it.
bool unknown(const QString &value)
{
    return value == QLatin1String("?") || value == QLatin1String(".");
}

// The value as comment lines below a new first line.
QString asComment(const QString &value)
{
    QString commented = value;
    commented.replace(QLatin1Char('\n'), QStringLiteral("\n#"));
    return QLatin1Char('#') + commented + QLatin1Char('\n');
}

// Everything the corrections of one block need: the block, the text and
// where their proposals and counters go.
struct Corrections
{
    const zCifBlock &block;
    const QString &text;
    QMap<int, zCifItemReplacement> *proposals;
    int *addedLines;
    int *firstLine;

    bool holdsOnce(const QString &name) const { return block.items.count(name) == 1; }

    void propose(const zCifData &item, const QString &name, const QString &newText, Commit form) const
    {
        ZCifSpan::propose(proposals, text, item, name, name, newText, form, addedLines, firstLine);
    }

    // The item takes the keyword; the value it had goes to a new details
    // item, or stays behind as comment lines where the block has details.
    void keywordWithDetails(const zCifData &item, const QString &name, const QString &keyword,
                            const QString &detailsName) const
    {
        const QString first = name + QLatin1Char(' ') + keyword + QLatin1Char('\n');
        propose(item, name,
                block.items.contains(detailsName)
                    ? first + asComment(item.value)
                    : first + detailsName + QStringLiteral("\n;\n") + item.value + QStringLiteral("\n;"),
                Commit::Full);
    }

    void weightingScheme(const zCifData &item) const
    {
        const QRegExp formula(QStringLiteral("(calc\\s|w\\s?=|\\\\s)"));
        if (formula.indexIn(item.value) < 0 || !ZCifSpan::valid(item))
            return;
        keywordWithDetails(item, QStringLiteral("_refine_ls_weighting_scheme"), QStringLiteral("calc"),
                           QStringLiteral("_refine_ls_weighting_details"));
    }

    void absorptionType(const zCifData &item) const
    {
        QRegExp method(QStringLiteral("\\s?(sphere|refdelf\\s|psi-scan|numerical|multi-scan|integration|"
                                      "gaussian|empirical|cylinder|analytical)\\s?\\S"),
                       Qt::CaseInsensitive);
        const QRegExp legacy(QStringLiteral("(\\\\y|emperical|difabs|walker|stuart|north|empirical\\s|psi\\s)"));
        const QRegExp empirical(QStringLiteral("(emperical|empirical|difabs)"));
        const QString lower = item.value.toLower();
        const int methodFound = method.indexIn(item.value);
        if ((legacy.indexIn(lower) < 0 && methodFound < 0) || !ZCifSpan::valid(item))
            return;
        QString newMethod = QStringLiteral("psi-scan");
        if (methodFound == 0)
            newMethod = method.cap(1).toLower();
        if (empirical.indexIn(lower) >= 0)
            newMethod = QStringLiteral("empirical");
        keywordWithDetails(item, QStringLiteral("_exptl_absorpt_correction_type"), newMethod,
                           QStringLiteral("_exptl_absorpt_process_details"));
    }

    // An upper limit of the largest shift goes to the item made for it; one
    // already there with a value leaves both items as they are.
    void shiftLimit(const zCifData &item, const QString &name) const
    {
        if (!item.value.startsWith(QLatin1Char('<')) || !ZCifSpan::valid(item))
            return;
        const QString limitName = QStringLiteral("_refine_ls_shift/su_max_lt");
        const QString newText = limitName + ZCifValueText::afterName(item.value.mid(1).trimmed());
        if (!block.items.contains(limitName)) {
            propose(item, name, newText, Commit::PadOnly);
            return;
        }
        const zCifData limit = block.items.value(limitName);
        if (!holdsOnce(limitName) || !unknown(limit.value) || !ZCifSpan::valid(limit))
            return;
        propose(item, name, newText, Commit::PadOnly);
        propose(limit, limitName, QStringLiteral("# _refine_ls_shift/su_max_lt ?"), Commit::PadOnly);
    }

    // Whether a bound may go to its own item: when the item is absent, or
    // there once without a value (then it becomes a comment). One that holds
    // a value of its own is never written twice.
    bool boundItemFree(const QString &name) const
    {
        if (!block.items.contains(name))
            return true;
        const zCifData bound = block.items.value(name);
        if (!holdsOnce(name) || !unknown(bound.value))
            return false;
        if (ZCifSpan::valid(bound))
            propose(bound, name, QLatin1Char('#') + name + QStringLiteral(" ?"), Commit::PadOnly);
        return true;
    }

    void meltingPoint(const zCifData &item) const
    {
        const QRegExp plain(QStringLiteral("^[\\d\\.\\(\\)]+$"));
        if (!ZCifSpan::valid(item) || unknown(item.value) || plain.indexIn(item.value) >= 0)
            return;
        QString cleaned = item.value;
        cleaned.remove(QLatin1Char('K'));
        cleaned.remove(QRegExp(QStringLiteral("\\(?dec[a-z]*\\.?\\)?")));
        cleaned.remove(QRegExp(QStringLiteral("\\s")));
        QRegExp range(QStringLiteral("^([\\d\\.\\(\\)]+)\\-+([\\d\\.\\(\\)]+)$"));
        const QRegExp below(QStringLiteral("<[\\d\\.\\(\\)]+$"));
        const QRegExp above(QStringLiteral(">[\\d\\.\\(\\)]+$"));
        QString lower;
        QString upper;
        if (range.indexIn(cleaned) == 0) {
            lower = range.cap(1);
            upper = range.cap(2);
        } else if (below.indexIn(cleaned) == 0) {
            upper = QString(cleaned).remove(QLatin1Char('<'));
        } else if (above.indexIn(cleaned) == 0) {
            lower = QString(cleaned).remove(QLatin1Char('>'));
        } else if (plain.indexIn(cleaned) == 0) {
            // A single temperature with a unit or a decomposition mark is
            // the melting point itself, not a limit of it.
            propose(item, QStringLiteral("_chemical_melting_point"),
                    QStringLiteral("_chemical_melting_point ") + cleaned, Commit::Full);
            return;
        } else {
            return;
        }
        QString newText;
        const QString upperName = QStringLiteral("_chemical_melting_point_lt");
        const QString lowerName = QStringLiteral("_chemical_melting_point_gt");
        if (!upper.isEmpty() && boundItemFree(upperName))
            newText = upperName + QLatin1Char(' ') + upper;
        if (!lower.isEmpty()) {
            const bool present = block.items.contains(lowerName);
            if (boundItemFree(lowerName)) {
                if (present)
                    newText += QLatin1Char(' ');
                else if (!newText.isEmpty())
                    newText += QLatin1Char('\n');
                newText += lowerName + QLatin1Char(' ') + lower;
            }
        }
        if (!newText.isEmpty())
            propose(item, QStringLiteral("_chemical_melting_point"), newText, Commit::Full);
    }
};

} // namespace

QMap<int, zCifItemReplacement> zCifParser::getSingleItemAutoCorrections(const QString &text, int *addedLines,
                                                                        int *firstLine, QList<zCifReport> *reports)
{
    QMap<int, zCifItemReplacement> proposals;
    for (const zCifBlock &block : qAsConst(blocks)) {
        const Corrections corrections{block, text, &proposals, addedLines, firstLine};
        // Each only for an item the block holds once, outside a loop.
        auto single = [&](const char *name, zCifData *item) {
            const QString key = QLatin1String(name);
            if (block.items.count(key) != 1)
                return false;
            *item = block.items.value(key);
            return !item->looped;
        };
        zCifData item;
        if (single("_refine_ls_hydrogen_treatment", &item))
            ZCifHydrogenCheck::check(block, item, reports);
        if (single("_refine_ls_weighting_scheme", &item))
            corrections.weightingScheme(item);
        if (single("_exptl_absorpt_correction_type", &item))
            corrections.absorptionType(item);
        if (single("_refine_ls_shift/esd_max", &item))
            corrections.shiftLimit(item, QStringLiteral("_refine_ls_shift/esd_max"));
        if (single("_refine_ls_shift/su_max", &item))
            corrections.shiftLimit(item, QStringLiteral("_refine_ls_shift/su_max"));
        if (single("_chemical_melting_point", &item))
            corrections.meltingPoint(item);
    }
    return proposals;
}
