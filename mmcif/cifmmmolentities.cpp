/*
 * Builds the entity texts of an entry: descriptions with their mutations, EC numbers and further
 * identifiers, the one-letter sequences, and the codes in reference databases. getEntityDetails()
 * also refills entityDescriptions, the shared map from entity id to description with which
 * getEntityPolySeq() prints names in place of ids. Code that reads the map calls
 * ensureEntityDescriptions() first. Columns of a loop are fetched as separate lists and matched by
 * index, so much of the code guards against lists of unequal length.
 */
#include "mmcif/cifmmmol.h"

#include "common/cifloop.h"

// Writes all entities as one comma-separated line, each with its extra facts in brackets. The
// identifiers are looked up by entity id, and an id may have several.
void cifMMmol::getEntityDetails(CifDataItem *item, const QMultiHash<QString, QString> &identifiers)
{
    const QString descriptionName = QStringLiteral("_entity.pdbx_description");
    const QString mutationName = QStringLiteral("_entity.pdbx_mutation");
    const QString modificationName = QStringLiteral("_entity.pdbx_modification");
    const QString detailsName = QStringLiteral("_entity.details");
    const QString idName = QStringLiteral("_entity.id");
    const QString ecName = QStringLiteral("_entity.pdbx_ec");
    QStringList descriptions;
    QStringList descriptionValues;
    QStringList mutations;
    QStringList modifications;
    QStringList details;
    QStringList ids;
    QStringList ecNumbers;
    if (item->looped) {
        const QStringList list =
            formattedLoopList(*item, {detailsName, descriptionName, mutationName, modificationName});
        descriptions = getDataFromList(list, descriptionName, 1);
        mutations = getDataFromList(list, mutationName, 1);
        modifications = getDataFromList(list, modificationName, 1);
        details = getDataFromList(list, detailsName, 1);
        ids = getDataFromList(list, idName, 1);
        ecNumbers = getDataFromList(list, ecName, 1);
        // In a loop the map gets the same formatted descriptions as the line; for a single entity
        // it gets the plain value while the line shows the html.
        descriptionValues = descriptions;
    } else if (mmCifItem(descriptionName).value != QLatin1String("NOT FOUND")) {
        // A CIF without the entity category lists no entity rather than
        // the failed lookup's "NOT FOUND" as one.
        const CifDataItem description = mmCifItem(descriptionName);
        descriptions.append(description.html);
        descriptionValues.append(description.value);
        // What the entry gives as unknown is no part of the line.
        mutations.append(shownHtml(mmCifItem(mutationName)));
        modifications.append(shownHtml(mmCifItem(modificationName)));
        details.append(shownHtml(mmCifItem(detailsName)));
        ids.append(mmCifItem(idName).value);
        ecNumbers.append(mmCifItem(ecName).value);
    }

    // Clearing first keeps ids of an earlier call out of the map. An id with no description at its
    // index is stored with "?", so it still counts as known.
    entityDescriptions.clear();
    for (int i = 0; i < ids.size(); ++i)
        entityDescriptions.insert(ids.at(i), descriptionValues.value(i, QStringLiteral("?")));

    QString text;
    for (int j = 0; j < descriptions.size(); ++j) {
        // initcaps() works on the whole text, so it has to run while that holds nothing but the
        // first description; later entities keep their case.
        text += descriptions.at(j);
        if (j == 0)
            text = initcaps(text);
        QString clauses;
        // Past the end of a shorter list value(j) gives an empty string instead of failing. The
        // at(j) that follows relies on usableValue() refusing that empty string; the clauses below
        // follow the same pattern.
        if (usableValue(mutations.value(j)))
            clauses += QStringLiteral(" mutation: ") + mutations.at(j) + QLatin1Char(';');
        if (usableValue(modifications.value(j)))
            clauses += QStringLiteral(" modification: ") + modifications.at(j) + QLatin1Char(';');
        if (usableValue(details.value(j)))
            clauses += QStringLiteral(" details: ") + details.at(j) + QLatin1Char(';');
        if (usableValue(ecNumbers.value(j)))
            clauses += QStringLiteral(" EC number: ") + ecNumbers.at(j) + QLatin1Char(';');
        const QStringList extra = j < ids.size() ? identifiers.values(ids.at(j)) : QStringList();
        if (!extra.isEmpty())
            clauses += QStringLiteral(" additional identifiers: ") + extra.join(QStringLiteral(", ")) + QLatin1Char(';');
        clauses = clauses.trimmed();
        if (clauses.isEmpty()) {
            text += QStringLiteral(", ");
        } else {
            clauses.chop(1);
            text += QStringLiteral(" (") + clauses + QStringLiteral("), ");
        }
    }
    // Each entity leaves ", " behind: trimming takes the space, the chop takes the comma. On an
    // empty text the chop does nothing.
    text = text.trimmed();
    text.chop(1);
    fillItem(item, text, builderHtml(*item, descriptionName, text), descriptionName,
             QStringLiteral("#_entity.pdbx_description##_entity.pdbx_mutation##_entity.pdbx_modification##_entity."
                            "details##_entity.id##_entity.pdbx_ec# Includes mutations/modifications/EC number (if "
                            "found). _entity.id's are mapped to _entity.pdbx_description for use with other items, "
                            "e.g. _pdbx_entity_prod_protocol."));
}

// A lone sequence is printed by itself. Several are each headed by the description of their
// entity, which is why only that branch needs the map.
void cifMMmol::getEntityPolySeq(CifDataItem *item)
{
    QStringList sequences;
    QStringList ids;
    if (item->looped) {
        const QStringList list = CifLoop(*item, QStringLiteral("nodots")).listForm();
        sequences = getDataFromList(list, QStringLiteral("_entity_poly.pdbx_seq_one_letter_code_can"), 1);
        ids = getDataFromList(list, QStringLiteral("_entity_poly.entity_id"), 1);
    } else {
        // An absent sequence leaves the row empty: the failed lookup's
        // "NOT FOUND" is no sequence to print in the paper.
        const QString sequence = mmCifItem(QStringLiteral("_entity_poly.pdbx_seq_one_letter_code_can")).value;
        sequences.append(sequence == QLatin1String("NOT FOUND") ? QString() : sequence);
    }
    QString text;
    if (sequences.size() == 1) {
        text = sequences.first();
    } else {
        ensureEntityDescriptions();
        for (int i = 0; i < sequences.size(); ++i) {
            // A sequence without a usable id is still printed, just without a heading.
            if (i < ids.size() && !nullvalue(ids.at(i)))
                text += entityDescriptions.value(ids.at(i)) + QStringLiteral("<br>");
            text += sequences.at(i) + QStringLiteral("<br><br>");
        }
    }
    const QString note = item->note;
    fillItem(item, text, text, QStringLiteral("_entity_poly.entity_id"), note);
}

// Groups the codes under their database name. Rows UNP P00760, UNP P00760 and PDB 2PTN in entry
// 2ptn give "UNP code: P00760": the repeat is dropped, and so is the entry's own code.
void cifMMmol::getStructureReference(CifDataItem *item, const QString &entryCode)
{
    const QString nameName = QStringLiteral("_struct_ref.db_name");
    const QString codeName = QStringLiteral("_struct_ref.db_code");
    QStringList names;
    QStringList codes;
    // The values as written, where names and codes are their links.
    QStringList writtenNames;
    QStringList writtenCodes;
    if (item->looped) {
        names = getDataFromList(item->loopList, nameName, 1);
        codes = getDataFromList(item->loopList, codeName, 1);
        writtenNames = names;
        writtenCodes = codes;
    } else {
        // A code written bare keeps its underscores (TRY1_BOVIN).
        for (const QString &dataName : {nameName, codeName}) {
            const CifDataItem read = mmCifItem(dataName);
            const QString written = writtenValue(read);
            QString html = read.html;
            // Only the visible text between the link's opening and closing tag is exchanged; the
            // target of the link stays. Html that is no such link is left unchanged.
            html.replace(QLatin1Char('>') + read.value.toHtmlEscaped() + QStringLiteral("</A>"),
                         QLatin1Char('>') + written.toHtmlEscaped() + QStringLiteral("</A>"));
            (dataName == nameName ? names : codes).append(html);
            (dataName == nameName ? writtenNames : writtenCodes).append(written);
        }
    }
    QMultiHash<QString, QString> codesByName;
    // A hash has no dependable key order, so this list keeps the names in order of first
    // appearance.
    QStringList distinct;
    if (!names.isEmpty()) {
        if (codes.isEmpty())
            logmsg(QStringLiteral("loop imbalance"), 2);
        for (int i = 0; i < names.size() && !codes.isEmpty(); ++i) {
            // With fewer codes than names, the pairs found so far are kept and the rest dropped
            // with a log message. The written lists are as long as names and codes, so this check
            // covers them too.
            if (i >= codes.size()) {
                logmsg(QStringLiteral("loop imbalance"), 2);
                break;
            }
            if (!distinct.contains(names.at(i)))
                distinct.append(names.at(i));
            // Entities referenced under one code (the entry's own, for its
            // synthetic constructs) name it once, and the entry's own code,
            // which the code row before shows, is not named again.
            const bool ownCode = !entryCode.isEmpty() && writtenNames.at(i).toUpper() == QLatin1String("PDB") &&
                                 writtenCodes.at(i).toUpper() == entryCode.toUpper();
            if (!ownCode && !codesByName.contains(names.at(i), codes.at(i)))
                codesByName.insert(names.at(i), codes.at(i));
        }
    }
    QString text;
    for (const QString &name : qAsConst(distinct)) {
        // A name enters the distinct list before its code is judged, so one whose only code is the
        // entry's own has nothing stored and is passed over here.
        if (nullvalue(name) || !codesByName.contains(name))
            continue;
        // For one key the hash returns the latest insertion first, so codes A and B are listed as
        // "B, A".
        const QStringList nameCodes = codesByName.values(name);
        text += name;
        if (nameCodes.size() > 1)
            text += QStringLiteral(" codes: ") + nameCodes.join(QStringLiteral(", ")) + QStringLiteral("; ");
        else
            text += QStringLiteral(" code: ") + nameCodes.value(0) + QStringLiteral("; ");
    }
    text = text.trimmed();
    text.chop(1);
    fillItem(item, text, builderHtml(*item, nameName, text), nameName,
             QStringLiteral("#_struct_ref.db_name##_struct_ref.db_code#If looped, will list all codes for each "
                            "database name. Database names not yet mapped to meaningful strings. "));
}
