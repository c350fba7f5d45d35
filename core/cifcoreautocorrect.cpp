// Known wrong or outdated values of the structure blocks, rewritten in the
// pane's text before a paper is built from it.
#include "core/cifcore.h"
#include "reader/zcifvaluetext.h"

#include <QRegExp>

namespace
{
const QString notFound = QStringLiteral("NOT FOUND");
} // namespace

void cifCore::autocorrectDataitems()
{
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.structure)
            autocorrectDataitemsInBlock(block.name);
    }
}

void cifCore::autocorrectDataitemsInBlock(const QString &block)
{
    const auto read = [this, &block](const QString &name) {
        return getCifData(block, name, QString(), QString(), 1, 1, 1).value;
    };
    const auto write = [this, &block](const QString &name, const QString &value) {
        QTextCursor cursor;
        replaceCifItem(block, name, value, QStringLiteral("REMOVE"), &cursor);
    };
    const auto writeWhole = [this, &block](const QString &name, const QString &text) {
        QTextCursor cursor;
        replaceEntireCifItem(block, name, text, &cursor);
    };

    struct WordRule {
        QString name;
        QStringList words;
        QString replacement;
        QString shown;
    };
    const WordRule rules[] = {
        {QStringLiteral("_atom_sites_solution_hydrogens"), {QStringLiteral("NONE")}, QStringLiteral("."),
         QStringLiteral("'.'")},
        {QStringLiteral("_refine_ls_hydrogen_treatment"), {QStringLiteral("NONE")}, QStringLiteral("."),
         QStringLiteral("'.'")},
        {QStringLiteral("_exptl_crystal_density_meas"),
         {QStringLiteral("NONE"), QStringLiteral("NOT_MEASURED"), QStringLiteral("NOT MEASURED")},
         QStringLiteral("?"), QStringLiteral("'?'")},
        {QStringLiteral("_diffrn_standards_decay_%"), {QStringLiteral("NONE"), QStringLiteral("NEGLIGIBLE")},
         QStringLiteral("0"), QStringLiteral("'0'")},
    };
    for (const WordRule &rule : rules) {
        if (!rule.words.contains(read(rule.name).toUpper()))
            continue;
        logmsg(QStringLiteral("Changed ") + rule.name + QStringLiteral(" from 'none' to ") + rule.shown, 2);
        write(rule.name, rule.replacement);
    }

    const QString suMax = QStringLiteral("_refine_ls_shift/su_max");
    const QString suMaxLt = QStringLiteral("_refine_ls_shift/su_max_lt");
    // The old name gives way to the new one in place: the value stays as
    // written, in its column.
    const QString esdMax = QStringLiteral("_refine_ls_shift/esd_max");
    QTextCursor oldItem;
    if (read(suMax) == notFound && read(esdMax) != notFound && selectEntireCifItem(block, esdMax, &oldItem)) {
        QString text = oldItem.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        writeWhole(esdMax, ZCifValueText::renamedItem(text, esdMax, suMax));
    }
    const QString shift = read(suMax);
    if (shift.contains(QLatin1Char('<'))) {
        QString bare = shift;
        bare.remove(QLatin1Char('<'));
        logmsg(suMax + QStringLiteral(" should not contain \"&lt;\""), 2);
        const QString limit = read(suMaxLt);
        if (limit == QLatin1String("?") || limit == QLatin1String(".")) {
            write(suMaxLt, bare);
            write(suMax, QStringLiteral("?"));
        } else if (limit == notFound) {
            writeWhole(suMax, suMax + QStringLiteral("  ?\n") + suMaxLt + QStringLiteral("  ") + bare);
        } else {
            write(suMax, bare);
        }
    }

    // A melting point given as a range or a limit moves into the limit items.
    const QString melting = read(QStringLiteral("_chemical_melting_point"));
    if (nullvalue(melting) || QRegExp(QStringLiteral("^[\\d\\.]+$")).exactMatch(melting))
        return;
    QString compact = melting;
    compact.remove(QRegExp(QStringLiteral("\\s")));
    QString upper;
    QString lower;
    QRegExp range(QStringLiteral("^([\\d\\.]+)\\-+([\\d\\.]+)$"));
    if (range.indexIn(compact) == 0) {
        lower = range.cap(1);
        upper = range.cap(2);
    } else if (QRegExp(QStringLiteral("<[\\d\\.]+$")).indexIn(compact) == 0) {
        upper = compact;
        upper.remove(QLatin1Char('<'));
    } else if (QRegExp(QStringLiteral(">[\\d\\.]+$")).indexIn(compact) == 0) {
        lower = compact;
        lower.remove(QLatin1Char('>'));
    } else {
        return;
    }
    // A limit item that already holds another value would keep its value
    // while the melting point became "?": the user's melting point would be
    // lost. Then nothing is changed and the user is told why.
    struct Limit {
        QString name;
        QString value;
        QString current;
    };
    QList<Limit> limits;
    if (!upper.isEmpty())
        limits.append({QStringLiteral("_chemical_melting_point_lt"), upper, QString()});
    if (!lower.isEmpty())
        limits.append({QStringLiteral("_chemical_melting_point_gt"), lower, QString()});
    for (Limit &limit : limits) {
        limit.current = read(limit.name);
        if (limit.current != notFound && !nullvalue(limit.current) && limit.current != limit.value) {
            logmsg(QStringLiteral("_chemical_melting_point ") + melting.toHtmlEscaped() +
                       QStringLiteral(" left unchanged: ") + limit.name + QStringLiteral(" already holds ") +
                       limit.current.toHtmlEscaped(),
                   2);
            return;
        }
    }
    // The item keeps its own line end, so the new lines are joined by one.
    QString replacement = QStringLiteral("_chemical_melting_point   ?");
    for (const Limit &limit : qAsConst(limits)) {
        if (limit.current == notFound)
            replacement += QLatin1Char('\n') + limit.name + QStringLiteral("  ") + limit.value;
        else if (nullvalue(limit.current))
            write(limit.name, limit.value);
    }
    writeWhole(QStringLiteral("_chemical_melting_point"), replacement);
}
