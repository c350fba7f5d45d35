// The journal a paper is for, as its CIF says it: the journal it asks for
// or was published in, else the style its last build recorded.
#include "preprint/cifpreprints.h"

#include "common/cifdataitem.h"

#include <QRegExp>

QString cifPreprints::namedJournalStyle()
{
    QString journal;
    for (const char *name : {"_publ_requested_journal", "_journal_name_full"}) {
        journal = getCifData(QStringLiteral("BRELK"), QLatin1String(name), QString(), QString(), 0, 1, 1).value;
        if (journal != QLatin1String("NOT FOUND") && !nullvalue(journal))
            break;
    }
    journal = journal.toUpper();
    // The order of the tests is the order of precedence: section E wins, and
    // the data journal is tested before sections C and B.
    const struct {
        const char *pattern;
        const char *style;
    } journals[] = {{"ZUNA.*\\bE(\\b|$)", "EE"},
                    {"VEXA\\s*DATA(\\b|$)", "EX"},
                    {"ZUNA.*\\bC(\\b|$)", "CE"},
                    {"ZUNA.*\\bB(\\b|$)", "CB"}};
    for (const auto &entry : journals) {
        if (QRegExp(QLatin1String(entry.pattern)).indexIn(journal) != -1)
            return QLatin1String(entry.style);
    }
    return QString();
}

QString cifPreprints::recordedPaperType()
{
    const QString type =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_kestrow_info_cif.paper_type"), QString(), QString(), 1, 1, 1)
            .value.trimmed();
    return type == QLatin1String("NOT FOUND") ? QString() : type;
}

QString cifPreprints::paperSection()
{
    QString style = namedJournalStyle();
    if (style.isEmpty())
        style = recordedPaperType();
    if (style == QLatin1String("EE") || style == QLatin1String("E"))
        return QStringLiteral("E");
    if (style == QLatin1String("CE"))
        return QStringLiteral("C");
    // Mode C records "?" as the general preprint does: the mode of the
    // latest build tells the two apart, and the general preprint names no
    // section.
    const bool modeC = !(modeE || modeCPlus || modeCE || modeCB || modeEE || modeEX);
    if (style == QLatin1String("?") && modeC)
        return QStringLiteral("C");
    return QString();
}
