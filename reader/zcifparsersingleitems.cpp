// The replacement pass over a whole text once it is read: single items that
// are aliases take their preferred names, wanted items are built from their
// alternatives, and every change is applied and reported in one go.

#include "reader/zcifparser.h"
#include "reader/zcifspan.h"
#include "reader/zcifvaluetext.h"

QMap<int, zCifItemReplacement> zCifParser::getSingleItemAliases(const QString &text)
{
    QMap<int, zCifItemReplacement> proposals;
    auto rename = [&](const zCifData &item, const QString &alias, const QString &preferred) {
        if (item.looped || !ZCifSpan::valid(item))
            return;
        const QString span = ZCifSpan::textOf(text, item);
        if (!ZCifSpan::beginsWith(span, alias))
            return;
        proposals.insert(item.startOffset, zCifItemReplacement{alias, item.lineOrLoop, item.startOffset,
                                                               item.endOffset - item.startOffset,
                                                               ZCifValueText::renamedItem(span, alias, preferred)});
    };
    for (const zCifBlock &block : qAsConst(blocks)) {
        for (const QString &alias : block.items.uniqueKeys()) {
            const auto found = aliases.constFind(alias);
            if (found == aliases.constEnd())
                continue;
            const QString preferred = found.value();
            const zCifData aliasItem = block.items.value(alias);
            if (!block.items.contains(preferred)) {
                rename(aliasItem, alias, preferred);
                continue;
            }
            // Both are there: a preferred item without a value gives way to
            // the alias item's value, and stays behind as a comment.
            const zCifData preferredItem = block.items.value(preferred);
            if (aliasItem.looped || preferredItem.looped || !nullvalue(preferredItem.value)
                || nullvalue(aliasItem.value))
                continue;
            if (ZCifSpan::valid(preferredItem)) {
                const QString span = ZCifSpan::textOf(text, preferredItem);
                if (ZCifSpan::beginsWith(span, preferred)) {
                    QString commented = QLatin1Char('#') + span;
                    commented.replace(QLatin1Char('\n'), QStringLiteral("\n#"));
                    proposals.insert(preferredItem.startOffset,
                                     zCifItemReplacement{preferred, preferredItem.lineOrLoop, preferredItem.startOffset,
                                                         preferredItem.endOffset - preferredItem.startOffset,
                                                         commented});
                }
            }
            rename(aliasItem, alias, preferred);
        }
    }
    return proposals;
}

QMap<int, zCifItemReplacement> zCifParser::getSingleItemAlternatives(const QString &text, int *addedLines,
                                                                     int *firstLine)
{
    QMap<int, zCifItemReplacement> proposals;
    const QStringList wantedNames = alternatives.uniqueKeys();
    for (const zCifBlock &block : qAsConst(blocks)) {
        for (const QString &wanted : wantedNames) {
            const bool present = block.items.contains(wanted);
            const zCifData item = block.items.value(wanted);
            if (present && !nullvalue(item.value))
                continue;
            QStringList values;
            zCifData contributor;
            for (const QString &alternative : alternatives.values(wanted)) {
                const int blank = alternative.indexOf(QLatin1Char(' '));
                const QString name = blank > 0 ? alternative.left(blank) : alternative;
                const QString pattern = blank > 0 ? alternative.mid(blank + 1).trimmed() : QStringLiteral("%1");
                for (const zCifData &other : block.items.values(name)) {
                    if (nullvalue(other.value))
                        continue;
                    QString derived = pattern;
                    derived.replace(QLatin1String("%1"), other.value);
                    if (!values.contains(derived))
                        values.append(derived);
                    contributor = other;
                }
            }
            if (values.isEmpty())
                continue;
            const QString newItem = wanted + ZCifValueText::afterName(values.join(QStringLiteral(", ")).trimmed());
            if (!present) {
                // The wanted item goes on the line after the last item that
                // gave it a value, which stays as written.
                if (!ZCifSpan::valid(contributor))
                    continue;
                ZCifSpan::propose(&proposals, text, contributor, wanted, contributor.name.toLower(),
                                  ZCifSpan::textOf(text, contributor) + QLatin1Char('\n') + newItem,
                                  ZCifSpan::Commit::Full, addedLines, firstLine);
            } else {
                ZCifSpan::propose(&proposals, text, item, wanted, wanted, newItem, ZCifSpan::Commit::Full, addedLines,
                                  firstLine);
            }
        }
    }
    return proposals;
}

QString zCifParser::processReplacements(const QString &text, const int &mode, QList<zCifReport> *reports)
{
    // The steps count the lines they add in total; the pass moves each
    // report's line in the text by what the changes above it add, so that a
    // report keeps pointing at its own line there. The file's line of a
    // report stays: the file did not change.
    const int reportsBefore = reports->size();
    int addedLines = 0;
    int firstLine = 0;
    // The steps do not know of each other: where two propose a change at
    // one place, the earlier step's proposal stands.
    QMap<int, zCifItemReplacement> proposals = getSingleItemAliases(text);
    auto merge = [&](const QMap<int, zCifItemReplacement> &more) {
        for (auto it = more.constBegin(); it != more.constEnd(); ++it) {
            if (!proposals.contains(it.key()))
                proposals.insert(it.key(), it.value());
        }
    };
    merge(getSingleItemAlternatives(text, &addedLines, &firstLine));
    if (mode == 2)
        merge(getSingleItemAutoCorrections(text, &addedLines, &firstLine, reports));

    struct Moved
    {
        int lastLine; // the last line of the replaced span
        int lines;    // lines the change added
    };
    QList<Moved> moves;
    // The result is put together from the text between the spans and the
    // new texts, so that a large text with many changes is not moved once
    // per change.
    QString result;
    result.reserve(text.size());
    int copied = 0;
    for (const zCifItemReplacement &change : qAsConst(proposals)) {
        // A span that reaches into one already replaced would be written
        // over the wrong characters.
        if (change.start < copied)
            continue;
        const int spanLines = text.midRef(change.start, change.length).count(QLatin1Char('\n'));
        const int added = change.text.count(QLatin1Char('\n')) - spanLines;
        if (added != 0 && change.line >= 0)
            moves.append(Moved{change.line + spanLines, added});
        result += text.midRef(copied, change.start - copied);
        result += change.text;
        copied = change.start + change.length;
        reports->append(zCifReport{change.line, QStringLiteral("REPLACED"), change.name, QString(),
                                   QStringLiteral("Changed ") + change.name + QStringLiteral(" to:\n ")
                                       + change.text.trimmed() + QLatin1Char('\n')});
    }
    result += text.midRef(copied);
    // The steps name the lines of the text they read, which the last read
    // laid out: their reports name the file's lines too.
    for (int k = reportsBefore; k < reports->size(); ++k) {
        zCifReport &found = (*reports)[k];
        if (found.textLine < 0) {
            found.textLine = found.line;
            found.line = fileLines.fileLine(found.line);
        }
    }
    for (zCifReport &report : *reports) {
        // A report that knows one line only knows it in the text.
        if (report.textLine < 0)
            report.textLine = report.line;
        int by = 0;
        for (const Moved &move : qAsConst(moves)) {
            if (report.textLine > move.lastLine)
                by += move.lines;
        }
        if (report.textLine > 0)
            report.textLine += by;
    }
    return result;
}
