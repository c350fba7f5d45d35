#include "core/cifcore.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace
{

bool isNullValue(const QString &value)
{
    return value == QLatin1String("?") || value == QLatin1String(".");
}

} // namespace

QString cifCore::linkItem(const QString &block, const QString &dataName, const QString &shown) const
{
    // On the reader's path the name is the one the CIF spells.
    return QStringLiteral("<A href=\"") + datablockIdToHtm(block) + QLatin1Char(' ') + dataName.toHtmlEscaped() +
           QStringLiteral("\">") + shown + QStringLiteral("</A>");
}

QString cifCore::writtenValue(const CifDataItem &item) const
{
    if (!cifDocument || item.looped || !item.delimiter.isEmpty() || item.valueEnd <= item.valueStart)
        return item.value;
    QTextCursor cursor(cifDocument);
    cursor.setPosition(item.valueStart);
    cursor.setPosition(qMin(item.valueEnd, cifDocument->characterCount() - 1), QTextCursor::KeepAnchor);
    const QString written = cursor.selectedText().trimmed();
    // Positions of an older text than the value's are not taken.
    return written.size() == item.value.size() && QString(written).replace(QLatin1Char('_'), QLatin1Char(' ')) ==
                                                      QString(item.value).replace(QLatin1Char('_'), QLatin1Char(' '))
               ? written
               : item.value;
}

QString cifCore::previewText(const QString &dataName, const CifDataItem &item, const int &joinMode)
{
    const QString formatted = StandardFormatting(dataName, item.value);
    if (formatted != QLatin1String("DONOTUPDATE") && formatted != QLatin1String("CIFLOOPITEM"))
        return marksClosed(dataName, item, formatted);
    // The value as read is CIF text, not HTML; only a whole loop, which the
    // lookup itself made into an HTML table, goes in as it is.
    if (item.looped && joinMode != 1 && joinMode != 2)
        return item.value;
    return marksClosed(dataName, item, item.value.toHtmlEscaped());
}

QString cifCore::marksClosed(const QString &dataName, const CifDataItem &item, const QString &shown)
{
    // A text field of TeX is no markup of ours (and the paper leaves it out).
    if ((!shown.contains(QLatin1Char('^')) && !shown.contains(QLatin1Char('~'))) || item.texTag == QLatin1String("TeX") ||
        cifsupsubpairsOK(shown))
        return shown;
    QTextCursor at;
    if (cifDocument)
        at = QTextCursor(cifDocument->findBlock(item.valueStart > 0 ? item.valueStart : item.namePosition));
    const bool noted = std::any_of(unclosedMarks.cbegin(), unclosedMarks.cend(), [&](const UnclosedMark &mark) {
        return mark.dataName == dataName && mark.at.position() == at.position();
    });
    if (!noted)
        unclosedMarks.append({dataName, at});
    mismatchedMarkup = true;
    return withMarkersClosed(shown);
}

QStringList cifCore::unclosedMarkPlaces() const
{
    QStringList places;
    for (const UnclosedMark &mark : unclosedMarks)
        places.append(mark.at.isNull() ? mark.dataName
                                       : mark.dataName + QStringLiteral(" (line %1)").arg(mark.at.blockNumber() + 1));
    return places;
}

CifDataItem cifCore::getCifDataAlpha(const QString &block, const QString &dataName, const QString &altName1,
                                     const QString &altName2, const int &joinMode, const int &skipCheck,
                                     const int &loopMode)
{
    CifDataItem result;
    dicDataItem definition;
    QStringList candidates(dataName);
    for (const QString &alternative : {altName1, altName2}) {
        if (!alternative.isEmpty())
            candidates.append(alternative);
    }

    QString firstNull;
    for (const QString &name : qAsConst(candidates)) {
        QTextCursor cursor;
        result = getDatavalue(block, name, joinMode, &cursor, loopMode);
        if (isNullValue(result.value)) {
            if (firstNull.isEmpty())
                firstNull = name;
            continue;
        }
        if (result.value == QLatin1String("NOT FOUND"))
            continue;
        result.dataname = name;
        result.html = linkItem(block, name, previewText(name, result, joinMode));
        if (skipCheck == 0) {
            checkCifData(result, &definition);
            result.dicData = definition;
        }
        return result;
    }

    // Nothing real: a null value still says more than an absent item.
    const QString chosen = firstNull.isEmpty() ? dataName : firstNull;
    result.dataname = chosen;
    result.value = firstNull.isEmpty() ? QStringLiteral("NOT FOUND") : QStringLiteral("?");
    result.html = linkItem(block, chosen, QStringLiteral("?"));
    if (skipCheck == 0) {
        checkCifData(result, &definition);
        result.dicData = definition;
    }
    return result;
}

CifDataItem cifCore::blockCifData(const QString &block, const QString &dataName, const QString &altName1,
                                  const QString &altName2, const int &joinMode, const int &skipCheck,
                                  const int &loopMode)
{
    if (useCifObject)
        return readerCifData(block, {dataName, altName1, altName2});
    return getCifDataAlpha(block, dataName, altName1, altName2, joinMode, skipCheck, loopMode);
}

CifDataItem cifCore::getCifData(const QString &block, const QString &dataName, const QString &altName1,
                                const QString &altName2, const int &joinMode, const int &skipCheck, const int &loopMode)
{
    return getCifData(block, dataName, altName1, altName2, joinMode, skipCheck, loopMode, nullptr);
}

CifDataItem cifCore::getCifData(const QString &block, const QString &dataName, const QString &altName1,
                                const QString &altName2, const int &joinMode, const int &skipCheck, const int &loopMode,
                                const QHash<QString, int> *firstRecord)
{
    const CifDataItem item = blockCifData(block, dataName, altName1, altName2, joinMode, skipCheck, loopMode);
    if (useCifObject || item.value != QLatin1String("NOT FOUND") || datablocks.isEmpty())
        return item;

    // Items missing in a block may live in the blocks it is linked to (the
    // record's powderLink, linkListB and linkListC: see getBlockLinkData).
    Cifblock record = datablocks.first();
    if (firstRecord) {
        record = datablocks.at(firstRecord->value(block, 0));
    } else {
        for (const Cifblock &candidate : qAsConst(datablocks)) {
            if (candidate.name == block) {
                record = candidate;
                break;
            }
        }
    }
    if (!record.powderLink)
        return item;
    for (const QString &parent : qAsConst(record.linkListB)) {
        const CifDataItem found = getCifDataAlpha(parent, dataName, altName1, altName2, joinMode, skipCheck, loopMode);
        if (!nullvalue(found.value))
            return found;
    }
    QStringList links;
    CifDataItem last;
    for (const QString &part : qAsConst(record.linkListC)) {
        last = getCifDataAlpha(part, dataName, altName1, altName2, joinMode, skipCheck, loopMode);
        if (last.value != QLatin1String("NOT FOUND"))
            links.append(last.html);
    }
    if (links.isEmpty())
        return item;
    last.html = links.join(QStringLiteral("; "));
    return last;
}
