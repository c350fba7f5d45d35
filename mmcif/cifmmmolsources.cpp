/*
 * Lists the organisms the entities come from and the systematic names of the entities.
 * getEntitySrcGen() and getEntitySrcNat() only describe their category in a SourceCategory and
 * leave the work to fillSources(), so a change there affects both. getEntityNameSys() fills its
 * item and also returns the names by entity id. Both paths call ensureEntityDescriptions() before
 * they read the shared entityDescriptions map.
 */
#include "mmcif/cifmmmol.h"

#include "common/textescape.h"

#include <QRegExp>

namespace
{

// Strips opening and closing link tags and keeps the text between them, so an entity id of 1
// wrapped in a link comes back as plain 1. Other tags stay, because the pattern wants white space
// right after the letter A.
QString withoutLinks(const QString &text)
{
    QString plain = text;
    plain.remove(QRegExp(QStringLiteral("<[Aa]\\s+[^>]+>"), Qt::CaseSensitive, QRegExp::RegExp));
    plain.remove(QRegExp(QStringLiteral("</[Aa]>"), Qt::CaseSensitive, QRegExp::RegExp));
    return plain.trimmed();
}

} // namespace

// What the engineered and the natural source builders differ in.
struct cifMMmol::SourceCategory {
    const char *entityId;
    const char *scientificName; // also the key data name of the item
    const char *strain;
    const char *details;
    bool formatScientificName; // natural names are also put into journal-style case
    const char *note;
};

void cifMMmol::getEntitySrcGen(CifDataItem *item)
{
    // The table is constant and static, so it is set up once and shared by all calls.
    static const SourceCategory engineered = {
        "_entity_src_gen.entity_id",
        "_entity_src_gen.pdbx_gene_src_scientific_name",
        "_entity_src_gen.gene_src_strain",
        "_entity_src_gen.gene_src_details",
        false,
        "#_entity_src_gen.pdbx_gene_src_scientific_name##_entity_src_gen.gene_src_details##_entity_src_gen.gene_"
        "src_strain##_entity_src_gen.entity_id#Strain and details items included though not for publication. If "
        "looped, will map the entity id's. The _entity_src_nat items are also requested - need to determine "
        "relevance"};
    fillSources(item, engineered);
}

void cifMMmol::getEntitySrcNat(CifDataItem *item)
{
    static const SourceCategory natural = {
        "_entity_src_nat.entity_id",
        "_entity_src_nat.pdbx_organism_scientific",
        "_entity_src_nat.strain",
        "_entity_src_nat.details",
        true,
        "#_entity_src_nat.pdbx_organism_scientific##_entity_src_nat.details##_entity_src_nat.strain##_entity_src_"
        "nat.entity_id#"};
    fillSources(item, natural);
}

// Writes one line per source. Entity 1 described as Trypsin, with Bos taurus and strain Holstein,
// gives "Trypsin:#KJZ#Bos taurus (strain: Holstein)".
void cifMMmol::fillSources(CifDataItem *item, const SourceCategory &category)
{
    const QString idName = QLatin1String(category.entityId);
    const QString scientificName = QLatin1String(category.scientificName);
    const QString strainName = QLatin1String(category.strain);
    const QString detailsName = QLatin1String(category.details);
    QStringList ids;
    QStringList names;
    QStringList strains;
    QStringList details;
    if (item->looped) {
        // Strain and details are formatted in both categories, the scientific name only where the
        // category asks for it. The columns must then be read from the formatted list, not from
        // the item's own loop.
        QStringList formatted{strainName, detailsName};
        if (category.formatScientificName)
            formatted.append(scientificName);
        const QStringList list = formattedLoopList(*item, formatted);
        ids = getDataFromList(list, idName, 1);
        names = getDataFromList(list, scientificName, 1);
        strains = getDataFromList(list, strainName, 1);
        details = getDataFromList(list, detailsName, 1);
    } else {
        names.append(mmCifItem(scientificName).value);
        ids.append(mmCifItem(idName).value);
        strains.append(mmCifItem(strainName).value);
        details.append(mmCifItem(detailsName).value);
    }
    ensureEntityDescriptions();

    QStringList lines;
    for (int i = 0; i < names.size(); ++i) {
        QString line;
        // A source without a usable id is listed by name alone. With neither id nor name the row
        // is dropped, together with its strain and details.
        if (i < ids.size() && usableValue(ids.at(i)))
            line = entityDescriptions.value(ids.at(i)) + QStringLiteral(":#KJZ#") + names.at(i);
        else if (usableValue(names.at(i)))
            line = names.at(i);
        else
            continue;
        if (i < strains.size() && usableValue(strains.at(i)))
            line += QStringLiteral(" (strain: ") + strains.at(i) + QLatin1Char(')');
        if (i < details.size() && usableValue(details.at(i)))
            line += QStringLiteral(" (details: ") + details.at(i) + QLatin1Char(')');
        lines.append(line);
    }
    const QString text = joinPrefixedLines(lines, QStringLiteral(" <br>"));
    fillItem(item, text, builderHtml(*item, scientificName, text), scientificName, QLatin1String(category.note));
}

// The returned hash is keyed by plain entity id, the same form in which getEntityDetails() looks
// up its identifiers. A name without an id is listed in the text but cannot be returned.
QMultiHash<QString, QString> cifMMmol::getEntityNameSys(CifDataItem *item)
{
    const QString idName = QStringLiteral("_entity_name_sys.entity_id");
    const QString nameName = QStringLiteral("_entity_name_sys.name");
    QStringList ids;
    QStringList names;
    if (item->looped) {
        ids = getDataFromList(item->loopList, idName, 1);
        names = getDataFromList(item->loopList, nameName, 1);
    } else {
        ids.append(mmCifItem(idName).html);
        names.append(mmCifItem(nameName).html);
    }
    ensureEntityDescriptions();
    // Looped values are CIF text; a single item's forms are preview HTML
    // already. The log shows both as they read.
    const auto shown = [item](const QString &text) { return item->looped ? textEscape::htmlText(text) : text; };

    QMultiHash<QString, QString> byEntity;
    QStringList lines;
    for (int i = 0; i < names.size(); ++i) {
        const QString id = ids.value(i);
        // A single id is read as html and may be wrapped in a link, while entityDescriptions is
        // keyed by plain ids. Without the stripping, a linked id would not be found there.
        const QString key = withoutLinks(id);
        QString suffix;
        if (i < ids.size() && !nullvalue(id)) {
            // An unknown id is only reported; its name is still listed and returned. The check
            // comes before the one for a null name, so a row without a name can also cause the
            // message.
            if (!entityDescriptions.contains(key))
                logmsg(QStringLiteral("Unknown entity id: ") + shown(id), 2);
            suffix = QStringLiteral(" (entity ID: ") + id + QLatin1Char(')');
        }
        const QString &name = names.at(i);
        if (nullvalue(name))
            continue;
        QString line = name;
        if (!suffix.isEmpty()) {
            byEntity.insert(key, name);
            QStringList known;
            // The hash already holds the new name here, so the log shows all names gathered for
            // this id up to now, the latest first.
            for (const QString &entry : byEntity.values(key))
                known.append(shown(entry));
            logmsg(QStringLiteral("id: ") + shown(id) + QLatin1Char(' ') + known.join(QLatin1Char(',')), 2);
            line += suffix;
        }
        lines.append(line);
    }
    // Rows without a name added no line, so the separator stands only between real names.
    const QString text = lines.join(QStringLiteral("; ")).trimmed();
    fillItem(item, text, builderHtml(*item, idName, text), idName,
             QStringLiteral("#_entity_name_sys.entity_id##_entity_name_sys.name#Lists systematic names of each entity"));
    return byEntity;
}

QMultiHash<QString, QString> cifMMmol::getEntityNameCom(CifDataItem *item)
{
    Q_UNUSED(item)
    return QMultiHash<QString, QString>();
}
