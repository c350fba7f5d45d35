// The dictionary reader: DDL1 and DDL2 dictionaries, read with the reader's
// own stream parser, into the dictionary and alias tables.

#include "reader/cifencoding.h"
#include "reader/zcifparser.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace {

// The stored value of the block's single item, or empty text.
QString valueOf(const zCifBlock &block, const QString &dataName)
{
    return block.items.value(dataName).value;
}

// Every value of the data name in the block: a single item's value, or the
// whole column of the loop that holds it.
QStringList allValuesOf(const zCifBlock &block, const QString &dataName)
{
    QList<zCifData> entries = block.items.values(dataName);
    std::reverse(entries.begin(), entries.end()); // reading order
    QStringList values;
    for (const zCifData &entry : qAsConst(entries)) {
        if (entry.looped) {
            bool notFound = true;
            zCifLoop loop = block.getCifLoop(QStringList{dataName}, &notFound);
            values += loop.getValues(dataName);
        } else {
            values.append(entry.value);
        }
    }
    return values;
}

} // namespace

bool zCifParser::getDictionaryData(const QString &fileName, QMultiHash<QString, pDicData> *dictionary,
                                   QMultiHash<QString, QString> *aliases)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> dropped;
    cifStreamToString(&stream, &dropped, 0);
    if (blocks.isEmpty())
        return true;

    const bool ddl2 = blocks.first().items.contains(QStringLiteral("_datablock.id"));
    for (int b = ddl2 ? 1 : 0; b < blocks.size(); ++b) {
        const zCifBlock &block = blocks.at(b);
        if (ddl2) {
            // Item frames only: "save__name"; category frames are
            // "save_name".
            if (!block.name.startsWith(QLatin1String("save__")))
                continue;
            const QString name = block.name.mid(5);
            const QString key = name.toLower();
            const QString type = valueOf(block, QStringLiteral("_item_type.code")).toLower();
            QStringList enumeration;
            if (type == QLatin1String("code") || type == QLatin1String("ucode"))
                enumeration = allValuesOf(block, QStringLiteral("_item_enumeration.value"));
            dictionary->insert(key, pDicData{name, type, enumeration, QString(), QString(), QString()});
            for (const QString &alias : allValuesOf(block, QStringLiteral("_item_aliases.alias_name"))) {
                const QString aliasKey = alias.toLower().trimmed();
                if (aliasKey != key)
                    aliases->insert(aliasKey, key);
            }
            continue;
        }

        if (valueOf(block, QStringLiteral("_category")) == QLatin1String("category_overview"))
            continue;
        pDicData definition;
        definition.type = valueOf(block, QStringLiteral("_type")).toLower();
        if (definition.type == QLatin1String("char")) {
            definition.enumeration = allValuesOf(block, QStringLiteral("_enumeration"));
        } else if (definition.type == QLatin1String("numb")) {
            const QString range = valueOf(block, QStringLiteral("_enumeration_range"));
            const int colon = range.indexOf(QLatin1Char(':'));
            if (colon >= 0) {
                definition.min = range.left(colon);
                definition.max = range.mid(colon + 1);
            }
        }
        definition.definition = valueOf(block, QStringLiteral("_definition"));
        for (const QString &name : allValuesOf(block, QStringLiteral("_name"))) {
            definition.name = name;
            dictionary->insert(name.toLower(), definition);
        }
    }
    return true;
}

bool zCifParser::loadDictionary(const QString &fileName)
{
    return getDictionaryData(fileName, &dictionary, &aliases);
}
