/*
 * Produces the computing section of the paper, with getComputerProgs as the entry. It narrows the
 * member datablocks to the requested blocks, picks a builder by the number of structures and the
 * form, then restores the list. The builders read datablocks directly, which is why the swap
 * reaches them without a parameter. oneStructureSection writes either a chain of clauses or, with
 * citations, sentences that depend on the text already written.
 */
#include "paper/cifzunaprogs.h"

#include "common/cifstringf.h"
#include "convert/ciftohtm.h"

namespace {

// One computing item of the section, in reading and writing order.
struct CompItem {
    const char *name;
    // Further data names handed to getCifData along with the main one; empty where the item has
    // none.
    const char *alt1;
    const char *alt2;
    const char *clause; // the lead-in without citations
    const char *sentence; // with citations; null where the clause serves
};

// The order matters, since the refinement entry continues the sentence of the solution entry. The
// sentences of data reduction and refinement are not printed; being non-null, they just lead past
// the clause branch to wording built in the code.
const CompItem compItems[] = {
    {"_computing_data_collection", "_computing.data_collection", "", "Data collection: ",
     "Data collection was performed using "},
    {"_computing_cell_refinement", "_computing.cell_refinement", "", "cell refinement: ",
     "The cell data were refined with "},
    {"_computing_data_reduction", "_computing.data_reduction", "", "data reduction: ", "The program"},
    {"_computing_structure_solution", "_computing.structure_solution", "", "program(s) used to solve structure: ",
     "<!-- solrefsec -->The structure was solved with "},
    {"_computing_structure_refinement", "_computing.structure_refinement",
     "_computing.pdbx_structure_refinement_method", "program(s) used to refine structure: ", ""},
    {"_computing_molecular_graphics", "", "", "molecular graphics: ", nullptr},
    {"_computing_publication_material", "", "", "software used to prepare material for publication: ", nullptr},
};

} // namespace

void cifZunaProgs::removeTagsIfUnbalanced(QString *text)
{
    if (cifToHtm::tagpairsOK(*text, QStringList()))
        return;
    // Opening and closing tags go together, so no half pair remains; other markup such as links
    // stays.
    for (const char *tag : {"<i>", "</i>", "<b>", "</b>"})
        text->remove(QLatin1String(tag));
}

QString cifZunaProgs::getComputerProgs(const int &structureCount, const int &form, const QStringList &blockNames,
                                       QStringList *references)
{
    int formNumber = form;
    const bool cite = formNumber > 9;
    // Form 11 thus becomes form 1 with citations.
    if (cite)
        formNumber -= 10;
    // The full list must be back in place before returning, so an early return added between here
    // and the restore would leave the object with the reduced list.
    const QList<Cifblock> saved = datablocks;
    if (!blockNames.isEmpty()) {
        QList<Cifblock> chosen;
        // The result follows the order of blockNames. A name without a block is passed over, and
        // of several blocks with one name the first is taken.
        for (const QString &name : blockNames) {
            for (const Cifblock &block : saved) {
                if (block.name == name) {
                    chosen.append(block);
                    break;
                }
            }
        }
        datablocks = chosen;
    }
    int count = structureCount;
    // A count given by the caller is used as it stands, even when blockNames has narrowed the
    // list.
    if (count == 0) {
        for (const Cifblock &block : qAsConst(datablocks))
            count += block.structure ? 1 : 0;
    }
    QStringList collected;
    QString text;
    if (count == 1)
        text = oneStructureSection(formNumber, cite, &collected);
    else if (formNumber >= 1 && formNumber <= 3)
        text = phraseSection(formNumber, count);
    else
        text = previewTable();
    datablocks = saved;
    // Only oneStructureSection collects references, so a citing form for several structures sets
    // the list to empty. Without citations the caller's list is left alone.
    if (cite && references)
        *references = collected;
    return text;
}

QString cifZunaProgs::oneStructureSection(int form, bool cite, QStringList *collected)
{
    const Cifblock *chosen = nullptr;
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.structure) {
            chosen = &block;
            break;
        }
    }
    // A lone block serves even if it is not marked as a structure. This needs a caller that passes
    // a count of 1, because counting would have given 0. The pointer goes into datablocks, which
    // must stay unchanged while it is used.
    if (!chosen && datablocks.size() == 1)
        chosen = &datablocks.first();
    if (!chosen)
        return QString();

    QString section;
    QStringList programs;
    for (const CompItem &entry : compItems) {
        const CifDataItem item = getCifData(chosen->name, entry.name, entry.alt1, entry.alt2, 1, 0, 1);
        // Form 1 alone leaves out missing and unknown items.
        if (form == 1 && (item.value == QLatin1String("NOT FOUND") || item.value == QLatin1String("?")))
            continue;
        QString t = item.value;
        // Citations go into the raw value, so they pass through the same formatting as the program
        // names.
        if (cite)
            t = addCompProgRefs(t, collected);
        t = formatProgValue(t);
        if (!cifStringF::nullvalue(t) && !programs.contains(t))
            programs.append(t);
        const QString link = itemLink(item, t);
        const QString name = entry.name;
        if (!cite || !entry.sentence) {
            section += entry.clause + link +
                       (name == QLatin1String("_computing_publication_material") ? "." : "; ");
        } else if (name == QLatin1String("_computing_data_reduction")) {
            // addCompProgRefs turns the last comma into "and": "A, B" arrives as "A and B" and
            // selects the plural.
            section += link.contains(QLatin1String(" and "))
                           ? "The programs " + link + " were used for data reduction. "
                           : "The program " + link + " was used for data reduction. ";
        } else if (name == QLatin1String("_computing_structure_solution")) {
            // The sentence is left open. The link ends in "</A>", so the test for a full stop
            // below fails and the refinement adds "and refined with ...".
            section += entry.sentence + link + " ";
        } else if (name == QLatin1String("_computing_structure_refinement")) {
            // After the solution sentence (no full stop yet) the refinement completes it.
            if (section.isEmpty())
                section += "<!-- solrefsec -->The structure was refined using " + link + ". ";
            else if (section.contains(QRegExp("\\.\\s+$")))
                section += "<!-- solrefsec --> The structure was refined using " + link + ". ";
            else
                section += "and refined with " + link + ". ";
        } else {
            section += entry.sentence + link + ". ";
        }
    }

    // The assembled section is not used in this form, just the distinct values gathered on the
    // way.
    if (form == 2)
        return programLine(programs);
    if (form == 1 || form == 3) {
        removeTagsIfUnbalanced(&section);
        // Trimming comes first because a clause ends in "; ". If the publication item was skipped,
        // the semicolon left at the end becomes the full stop.
        section = section.trimmed();
        if (!section.isEmpty()) {
            if (section.endsWith(QLatin1Char(';')))
                section.replace(section.size() - 1, 1, QLatin1Char('.'));
            // Needed when the first item was skipped: "cell refinement: " then opens the section
            // and becomes "Cell refinement: ".
            section[0] = section.at(0).toUpper();
        }
        return section;
    }
    // The remaining forms give the preview, a table with one cell.
    section = "<table cellpadding=\"5\"><tr><td>" + section + "</td></tr></table>";
    removeTagsIfUnbalanced(&section);
    section.replace(QLatin1String("<tr>"), QLatin1String("<tr bgcolor=\"#e6e6e6\">"));
    return "<p><!-- progs -->" + section + "</p>";
}
