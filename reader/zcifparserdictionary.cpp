// The dictionary reader: DDL1 and DDL2 dictionaries, read with the reader's
// own stream parser, into the dictionary and alias tables. What a dictionary
// gives is kept in the dictionary cache, so that a large one is read once.

#include "common/cifencoding.h"
#include "reader/zcifdictionarycache.h"
#include "reader/zcifparser.h"

#include <QDataStream>
#include <QFile>
#include <QPair>
#include <QTextStream>
#include <QVector>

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

// What one dictionary adds to the dictionary and alias tables, in the
// order it adds it: a lookup finds the entry added last, so the order is
// part of what a dictionary means.
struct Definitions
{
    QVector<QPair<QString, pDicData>> definitions; // lower-case data name, definition
    QVector<QPair<QString, QString>> aliases;      // alias, defining name, both lower case
};

// The dictionary's text read by a reader of its own, so that reading one
// leaves the blocks of the caller's reader alone, and its blocks walked.
Definitions readDefinitions(const QByteArray &bytes, int targetVersion)
{
    Definitions found;
    zCifParser reader(0, QString());
    reader.targetVersion = targetVersion;
    QTextStream stream(bytes, QIODevice::ReadOnly);
    CifEncoding::prepareStream(&stream, bytes);
    QList<zCifReport> dropped;
    reader.cifStreamToString(&stream, &dropped, 0);
    const QList<zCifBlock> &blocks = reader.blocks;
    if (blocks.isEmpty())
        return found;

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
            found.definitions.append({key, pDicData{name, type, enumeration, QString(), QString(), QString()}});
            for (const QString &alias : allValuesOf(block, QStringLiteral("_item_aliases.alias_name"))) {
                const QString aliasKey = alias.toLower().trimmed();
                if (aliasKey != key)
                    found.aliases.append({aliasKey, key});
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
            found.definitions.append({name.toLower(), definition});
        }
    }
    return found;
}

QByteArray toCache(const Definitions &found)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << qint32(found.definitions.size());
    for (const auto &entry : found.definitions) {
        const pDicData &definition = entry.second;
        stream << entry.first << definition.name << definition.type << definition.enumeration << definition.min
               << definition.max << definition.definition;
    }
    stream << qint32(found.aliases.size());
    for (const auto &pair : found.aliases)
        stream << pair.first << pair.second;
    return bytes;
}

bool fromCache(const QByteArray &bytes, Definitions *found)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_15);
    qint32 count = 0;
    stream >> count;
    // A count larger than the bytes could hold is a damaged cache.
    if (count < 0 || count > bytes.size())
        return false;
    found->definitions.resize(count);
    for (auto &entry : found->definitions) {
        pDicData &definition = entry.second;
        stream >> entry.first >> definition.name >> definition.type >> definition.enumeration >> definition.min
            >> definition.max >> definition.definition;
    }
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > bytes.size())
        return false;
    found->aliases.resize(count);
    for (auto &pair : found->aliases)
        stream >> pair.first >> pair.second;
    return stream.status() == QDataStream::Ok && stream.atEnd();
}

} // namespace

bool zCifParser::getDictionaryData(const QString &fileName, QMultiHash<QString, pDicData> *dictionary,
                                   QMultiHash<QString, QString> *aliases)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    // What the dictionary adds depends on how its text is read, and so on
    // the version written back.
    const QString kind = QStringLiteral("reader definitions, target version %1").arg(targetVersion);
    const ZCifDictionaryCache::Stamp stamp = ZCifDictionaryCache::stampOf(fileName, bytes);
    Definitions found;
    QByteArray cached;
    if (!ZCifDictionaryCache::read(kind, stamp, &cached) || !fromCache(cached, &found)) {
        found = readDefinitions(bytes, targetVersion);
        ZCifDictionaryCache::write(kind, stamp, toCache(found));
    }
    for (const auto &entry : qAsConst(found.definitions))
        dictionary->insert(entry.first, entry.second);
    for (const auto &pair : qAsConst(found.aliases))
        aliases->insert(pair.first, pair.second);
    return true;
}

bool zCifParser::loadDictionary(const QString &fileName)
{
    return getDictionaryData(fileName, &dictionary, &aliases);
}
