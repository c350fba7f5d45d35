// The definition record of a data name, read from a DDL1 data block or a
// DDL2 save frame of the loaded dictionary.

#include "dialogs/dicform.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QRegExp>

namespace
{

// The look-ups write this marker as a literal of their own, so the spelling here must stay the
// same as theirs. It stands for an absent attribute; one that is present without a value comes
// back as an empty string and passes the comparisons as found.
const QString notFound = QStringLiteral("NOT FOUND");

// The definitions kept in the dictionary cache: a record as the browser
// answers for a name asked without a folder, field by field. A change of
// the record or of the way it is made needs a new kind name here, so that
// no cache of the old kind is read.
const char definitionsKind[] = "browser definitions 1";

// The program notes (the side file) go into the records: kept records
// answer only for the notes they were made with.
QByteArray notesHash(const QStringList &notes)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &note : notes) {
        hash.addData(note.toUtf8());
        // The zero byte ends each note, so that moving text from one note to the next changes the
        // hash: "ab", "c" and "a", "bc" would otherwise feed the same bytes.
        hash.addData("\0", 1);
    }
    return hash.result();
}

// The stream carries no field names. The order and the types here are the format, and readRecord
// must take the fields in just this order.
void writeRecord(QDataStream &stream, const dicDataItem &record)
{
    stream << record.dataName << record.foundName << record.type << record.typeConditions << record.isList
                  << record.enumeration << record.enumerationDefault << record.enumerationRange << record.definition
                  << record.examples << record.programNote << record.extraValues << record.categoryKeys
                  << record.mandatory;
}

void readRecord(QDataStream &stream, dicDataItem &record)
{
    stream >> record.dataName >> record.foundName >> record.type >> record.typeConditions >> record.isList
           >> record.enumeration >> record.enumerationDefault >> record.enumerationRange >> record.definition
           >> record.examples >> record.programNote >> record.extraValues >> record.categoryKeys >> record.mandatory;
}

// The layout is the notes hash, the number of records as a 32-bit integer, then the asked name and
// the record for each entry. The hash goes first so that fromCache can turn stale content away
// before it reads a record.
QByteArray toCache(const QHash<QString, dicDataItem> &definitions, const QByteArray &notes)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Writer and reader fix the same stream format, so the bytes do not depend on the default
    // format of the Qt library in use.
    stream.setVersion(QDataStream::Qt_5_15);
    stream << notes << qint32(definitions.size());
    for (auto entry = definitions.cbegin(); entry != definitions.cend(); ++entry) {
        stream << entry.key();
        writeRecord(stream, entry.value());
    }
    return bytes;
}

// Records are inserted while the stream is read, so the target may hold a part of them, or a
// half-filled one, when the result is false. The caller has to pass a hash it can throw away.
bool fromCache(const QByteArray &bytes, const QByteArray &notes, QHash<QString, dicDataItem> *definitions)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_15);
    QByteArray keptNotes;
    stream >> keptNotes;
    if (stream.status() != QDataStream::Ok || keptNotes != notes)
        return false;
    qint32 count = 0;
    stream >> count;
    // A count larger than the bytes could hold is a damaged cache.
    if (count < 0 || count > bytes.size())
        return false;
    for (qint32 k = 0; k < count && stream.status() == QDataStream::Ok; ++k) {
        QString name;
        dicDataItem record;
        stream >> name;
        readRecord(stream, record);
        definitions->insert(name, record);
    }
    // Bytes left over after the last record mean that count and content disagree, which rejects
    // the cache just as a stream that ended early does.
    return stream.status() == QDataStream::Ok && stream.atEnd();
}
// The word a record carries where the dictionary gives no value. Later steps compare with it, as
// the test for extra values does with the enumeration.
const QString nullText = QStringLiteral("null");

QString orNull(const QString &value)
{
    return value == notFound ? nullText : value;
}

// Splits what getDatavalueDic joined with a comma and a tab: "a,\tb" gives "a" and "b". An empty
// text gives one empty part, not an empty list.
QStringList trimmedParts(const QString &text)
{
    QStringList parts = text.split(QLatin1Char(','));
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

} // namespace

dicDataItem dicForm::getDictionaryData(const QString &dataName, const QString &folder)
{
    // The side files of extra values may change at any time: a definition
    // with them is read anew every time.
    if (!folder.isEmpty())
        return readDefinition(dataName, folder);
    // The kept records must be in the hash before the search, since a hit returns without
    // readDefinition and so without asking for the dictionary text.
    takeKeptDefinitions();
    const auto known = definitions.constFind(dataName);
    if (known != definitions.constEnd())
        return known.value();
    const dicDataItem record = readDefinition(dataName, folder);
    // Without its text (its read cancelled, or under way) the dictionary
    // said nothing yet: there is nothing to remember.
    if (textPending)
        return record;
    // A name the dictionary does not define is remembered too, with the marker as its found name,
    // so asking for it again costs no second search.
    definitions.insert(dataName, record);
    definitionsAdded = true;
    return record;
}

void dicForm::takeKeptDefinitions()
{
    if (keptDefinitionsTaken)
        return;
    // Set before the read, so that a missing or rejected cache is tried once and not at every
    // name, until forgetDefinitions clears the flag.
    keptDefinitionsTaken = true;
    QByteArray content;
    if (!ZCifDictionaryCache::read(QLatin1String(definitionsKind), cacheStamp, &content))
        return;
    QHash<QString, dicDataItem> kept;
    if (!fromCache(content, notesHash(infoEntries), &kept))
        return;
    // A record already made in memory wins over the kept one of the same name.
    for (auto entry = kept.cbegin(); entry != kept.cend(); ++entry) {
        if (!definitions.contains(entry.key()))
            definitions.insert(entry.key(), entry.value());
    }
}

void dicForm::keepDefinitions()
{
    if (!definitionsAdded)
        return;
    // Names may have been added without the cache having been merged since; taking it first makes
    // the written set hold the kept records as well as the new ones.
    takeKeptDefinitions();
    ZCifDictionaryCache::write(QLatin1String(definitionsKind), cacheStamp, toCache(definitions, notesHash(infoEntries)));
    definitionsAdded = false;
}

// Clearing the taken flag as well lets the next question read the cache again, under the stamp and
// the notes that hold by then.
void dicForm::forgetDefinitions()
{
    definitions.clear();
    keptDefinitionsTaken = false;
    definitionsAdded = false;
}

dicDataItem dicForm::readDefinition(const QString &dataName, const QString &folder)
{
    textNeeded();
    dicDataItem record;
    record.dataName = dataName.trimmed();
    QString token;
    const int position = tryDatanames(record.dataName, &token);
    if (position < 0) {
        record.foundName = notFound;
        return record;
    }
    const QString head = token.left(5).toLower();
    // The header that matched becomes a data name: "data_cell_length_" loses five characters and
    // gains the underscore, giving "_cell_length_", while "save__atom_site.id" already leaves
    // "_atom_site.id".
    record.foundName = head == QLatin1String("data_") || head == QLatin1String("save_") ? token.mid(5) : token;
    if (!record.foundName.startsWith(QLatin1Char('_')))
        record.foundName.prepend(QLatin1Char('_'));
    const QString &name = record.dataName;

    if (ddlVersion == 1) {
        // A position of -1 from findDatanameDic is passed on as it is, because findDatavalueDic
        // answers it with the marker. A looped attribute comes back as a table here.
        const auto read = [&](const char *attribute) {
            const QString key = QLatin1String(attribute);
            return findDatavalueDic(name, key, findDatanameDic(position, name, key));
        };
        // One block may define several names. Asked for _cell_length_a, the block
        // data_cell_length_ first gives "_cell_length_"; when its _name loop lists the asked name,
        // that name replaces it. The word boundary keeps _cell_length_a from matching inside a
        // longer name.
        const QString listedNames = read("_name");
        if (listedNames != notFound) {
            QString asked = name;
            const QString askedHead = asked.left(5);
            if (askedHead == QLatin1String("data_") || askedHead == QLatin1String("save_"))
                asked = asked.mid(5);
            // The name goes into the expression as it stands.
            const QRegExp listed(QStringLiteral("\\b[_]?") + asked + QStringLiteral("\\b"), Qt::CaseInsensitive);
            if (QRegExp(listed).indexIn(listedNames) >= 0)
                record.foundName = asked;
        }
        const QString type = read("_type");
        if (type == notFound) {
            record.type = nullText;
        } else {
            record.type = type;
            record.typeConditions = orNull(read("_type_conditions"));
        }
        record.isList = read("_list").toUpper() == QLatin1String("YES");
        // Mode 1 gives the looped codes joined by commas, where the read helper above would give a
        // table.
        record.enumeration = orNull(getDatavalueDic(position, name, QStringLiteral("_enumeration"), 1).value);
        record.enumerationDefault = orNull(read("_enumeration_default"));
        record.enumerationRange = orNull(read("_enumeration_range"));
        const QString definition = read("_definition");
        record.definition = definition == notFound ? nullText : ciftohtmMin(definition);
        record.programNote = getKestrowInfo(name);
        if (!folder.isEmpty() && record.enumeration == nullText)
            record.extraValues = getDicExtraData(folder, name);
        return record;
    }

    const auto read = [&](const char *attribute) {
        return getDatavalueDic(position, name, QLatin1String(attribute), 1).value;
    };
    // The two branches below fill only what they find, so the null words must be set first.
    // Default and range are not read for DDL2 and keep theirs.
    record.type = nullText;
    record.typeConditions = nullText;
    record.enumeration = nullText;
    record.enumerationDefault = nullText;
    record.enumerationRange = nullText;
    const auto describe = [&](const char *attribute) {
        const QString description = read(attribute);
        record.definition = description == notFound ? nullText : ciftohtmMin(description);
    };
    // The presence of _category.id tells a category frame from an item frame; without it the frame
    // is read as an item.
    if (read("_category.id") == notFound) {
        record.categoryKeys = getCatKeys(name);
        record.mandatory = read("_item.mandatory_code").toLower() == QLatin1String("yes");
        const QString enumeration = read("_item_enumeration.value");
        if (enumeration != notFound)
            record.enumeration = enumeration;
        const QString type = read("_item_type.code");
        if (type != notFound) {
            record.type = type;
            const QString conditions = read("_item_type_conditions.code");
            // DDL2 conditions are shown within the type: "float" with "esd" becomes "float (esd)",
            // and the conditions field keeps the null word.
            if (conditions != notFound)
                record.type += QStringLiteral(" (") + conditions + QLatin1Char(')');
        }
        describe("_item_description.description");
        record.examples = ddl2Examples(position, name, QStringLiteral("_item_examples.case"),
                                       QStringLiteral("_item_examples.detail"));
        if (!folder.isEmpty() && record.enumeration == nullText)
            record.extraValues = getDicExtraData(folder, name);
        return record;
    }
    describe("_category.description");
    record.examples = ddl2Examples(position, name, QStringLiteral("_category_examples.case"),
                                   QStringLiteral("_category_examples.detail"));
    record.mandatory = read("_category.mandatory_code").toLower() == QLatin1String("yes");
    const QString keys = read("_category_key.name");
    if (keys != notFound)
        record.categoryKeys = trimmedParts(keys);
    return record;
}

QString dicForm::ddl2Examples(int position, const QString &name, const QString &caseName, const QString &detailName)
{
    const CifDataItem cases = getDatavalueDic(position, name, caseName, 1);
    if (cases.value == notFound)
        return QString();
    if (cases.looped) {
        const QStringList caseValues = getDataFromList(cases.loopList, caseName, 0);
        const QStringList details = getDataFromList(cases.loopList, detailName, 0);
        QString pieces;
        // Cases and details are paired by their place in the two lists. A case beyond the end of
        // the details is shown alone.
        for (int i = 0; i < caseValues.size(); ++i) {
            pieces += QStringLiteral("<pre><tt>") + caseValues.at(i) + QStringLiteral("</tt></pre>");
            if (i < details.size())
                pieces += QStringLiteral("<pre><tt>") + details.at(i) + QStringLiteral("</tt></pre>");
        }
        return QStringLiteral("<p><b>Example:</b></p>") + ciftohtmMin(pieces);
    }
    QString value = findreplace(cases.value, QStringLiteral("\n"), QStringLiteral("<br>"));
    // Plain cells are done before cells with attributes. The pattern of the next step needs at
    // least one character between "<td" and ">", so it does not match the cells already changed
    // here and no second tt tag is added.
    value = findreplace(value, QStringLiteral("<td>"), QStringLiteral("<td><tt>"));
    value = findreplaceRex(value, QStringLiteral("<td[^>]+>"), QStringLiteral("<td><tt>"), 2);
    value = findreplace(value, QStringLiteral("</td>"), QStringLiteral("</tt></td>"));
    return QStringLiteral("<p>Example:</p><pre><tt>") + ciftohtmMin(value) + QStringLiteral("</tt></pre>");
}
