// The dictionary check of one data item: the item's name against the loaded
// dictionaries, then each of its values against the definition found.
#include "core/cifcore.h"

#include "core/cifvaluerules.h"
#include "core/loopdelimiters.h"

#include <QTextBlock>
#include <QTextDocument>

// The messages for one item; fromRun selects the whole-CIF run's variant,
// which passes over a category found under its own name.
QString cifCore::checkItemMessages(const dicDataItem &entry, const CifDataItem &item, const QString &block,
                                   bool fromRun)
{
    // An item the CIF does not have says nothing about the CIF: the
    // preprint asks for many items that a CIF may leave out.
    if (item.value == QLatin1String("NOT FOUND"))
        return QString();
    const QString name = item.dataname.toHtmlEscaped();
    const QString found = entry.foundName.toHtmlEscaped();
    if (entry.foundName == QLatin1String("NOT FOUND")) {
        if (dictionaryException(item.dataname))
            return QString();
        return QStringLiteral("<p>") + name + QStringLiteral(" not found in dictionary</p>");
    }
    if (dictionaryException(item.dataname))
        return QString();
    if (entry.foundName.endsWith(QLatin1Char(']'))) {
        if (fromRun && entry.foundName == entry.dataName)
            return QString();
        return QStringLiteral("<p>Dictionary category ") + found + QStringLiteral(" found, but not ") + name +
               QStringLiteral("</p>");
    }
    if (entry.foundName != entry.dataName)
        return QStringLiteral("<p>Dictionary item ") + found + QStringLiteral(" found, but not ") + name +
               QStringLiteral("</p>");

    if (item.looped)
        return checkColumnValues(entry, item.dataname, item.loopList, loopDelimiters::codesOf(item.delimiter));
    QString messages;
    if (entry.isList)
        messages += QStringLiteral("<p>") + name + QStringLiteral(" should be in a loop</p>");
    messages += checkDataTypeAndValue(entry, item);
    messages += specialCheck(item.dataname, item.value);
    if (item.dataname == QLatin1String("_chemical_melting_point")) {
        QString melting = item.value;
        QString temperature;
        if (!meltingPointOK(block, &melting, &temperature))
            messages += QStringLiteral("<p>Melting point (") + melting.toHtmlEscaped() +
                        QStringLiteral(") is less than diffraction temperature (") + temperature.toHtmlEscaped() +
                        QStringLiteral(") in block ") + block.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return messages;
}

// Every value of one loop column, in row order, with its own delimiter.
QString cifCore::checkColumnValues(const dicDataItem &entry, const QString &dataName, const QStringList &list,
                                   const QString &delimiterCodes)
{
    // Read in place: a column of a large loop is not copied out first, and
    // what the definition decides is worked out once for the column.
    QString messages;
    const int column = listColumnOf(list, dataName);
    const int n = list.value(0).toInt();
    const cifValueRules rules(entry, dataName);
    for (int i = n + column; column > 0 && i < list.size(); i += n) {
        const QString &value = list.at(i);
        const QString &delimiter = loopDelimiters::text(i < delimiterCodes.size() ? delimiterCodes.at(i) : QChar(QLatin1Char(' ')));
        // Nearly every value has nothing to trim: it is checked as it is.
        const bool padded = !value.isEmpty() && (value.at(0).isSpace() || value.at(value.size() - 1).isSpace());
        const QString found = padded ? rules.messages(value.trimmed(), delimiter) : rules.messages(value, delimiter);
        if (!found.isEmpty())
            messages += found;
    }
    return messages;
}

QString cifCore::checkDataTypeAndValue(const dicDataItem &entry, const CifDataItem &item)
{
    return cifValueRules(entry, item.dataname).messages(item.value, item.delimiter);
}

QString cifCore::checkCifData(const CifDataItem &item, dicDataItem *definition)
{
    if (dicForms.isEmpty())
        return QString();
    const dicDataItem entry = getDicData(item.dataname, QString());
    if (definition)
        *definition = entry;
    const bool exact = entry.foundName == entry.dataName && !entry.foundName.endsWith(QLatin1Char(']')) &&
                       !dictionaryException(item.dataname);
    const int position = exact ? item.valueEnd : -1;
    const QString messages = checkItemMessages(entry, item, item.blockName, false);
    if (messages.isEmpty())
        clearStatusAbout(item.dataname);
    // Logged once for the item and its value, and in place of the finding
    // just logged about the same item: typing a value logs its last form,
    // not one line a keystroke. The line is marked each time.
    const QChar separator(0x1f);
    const QString itemKey = item.blockName + separator + item.dataname;
    const QString finding = itemKey + separator + item.value;
    if (!messages.isEmpty() && !loggedFindings.contains(finding)) {
        const QString text = position < 1 ? messages
                                          : messages + QStringLiteral(" (<A href=\"") + QString::number(position - 1) +
                                                QStringLiteral("\">go to line</A>)");
        if (logFinding(text, 1, itemKey))
            loggedFindings.remove(lastFinding);
        loggedFindings.insert(finding);
        lastFinding = finding;
    }
    if (!messages.isEmpty() && position >= 1 && cifDocument)
        markErrorLine(cifDocument->findBlock(position - 1), 0);
    return QString::number(position) + QLatin1Char(' ') + messages;
}

QString cifCore::checkCifDataItem(const QString &block, const QString &dataName)
{
    const dicDataItem entry = getDicData(dataName, QString());
    QTextCursor cursor;
    CifDataItem item = getDatavalue(block, dataName, 1, &cursor, 1);
    item.dataname = dataName;
    return QString::number(item.valueEnd) + QLatin1Char(' ') + checkItemMessages(entry, item, block, true);
}
