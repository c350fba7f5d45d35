#include "core/cifcore.h"

#include "dialogs/dicform.h"

// Least form of the main window's dictionary look-up: every call asks the
// loaded dictionaries again, and keeps nothing, so that a record never
// outlives the dictionaries it came from. An exact hit wins; else the first
// dictionary that knows the name under another name (a group block or a
// category) answers.
dicDataItem cifCore::getDicData(const QString &dataName, const QString &folder)
{
    const QString name = dataName.trimmed();
    dicDataItem answer;
    answer.dataName = name;
    answer.foundName = QStringLiteral("NOT FOUND");
    bool haveFallback = false;
    for (dicForm *browser : qAsConst(dicForms)) {
        if (!browser)
            continue;
        const dicDataItem record = browser->getDictionaryData(name, folder);
        if (record.foundName == record.dataName)
            return record;
        if (!haveFallback && record.foundName != QLatin1String("NOT FOUND")) {
            answer = record;
            haveFallback = true;
        }
    }
    return answer;
}
