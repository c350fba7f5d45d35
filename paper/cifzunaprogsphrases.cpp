/*
 * Builds the computing text for several structures, either as running phrases or as a preview
 * table. For each item of one fixed list, getCompProgs collects the distinct values over the
 * structure blocks and returns a phrase. The case of that phrase's first letter is a signal: lower
 * case means that all structures share the value, upper case that the phrase names its blocks.
 * phraseSection relies on it when joining phrases into sentences, so both methods must change
 * together.
 */
#include "paper/cifzunaprogs.h"

#include "common/cifstringf.h"
#include "common/textescape.h"

namespace {

// The per-item phrases and preview headings for several structures.
struct PhraseItem {
    const char *name;
    const char *leadIn;
    const char *heading;
};

// The order here is the order of the output. The first heading opens a table and each later one
// closes the table before it, so moving an entry to or from the first place means adapting its
// heading.
const PhraseItem phraseItems[] = {
    {"_computing_data_collection", "data collection: ",
     "<table><tr><td>Data collection:</td></tr></table><table>"},
    {"_computing_cell_refinement", "cell refinement: ",
     "</table><table><tr><td>Cell refinement:</td></tr></table><table>"},
    {"_computing_data_reduction", "data reduction: ",
     "</table><table><tr><td>Data reduction:</td></tr></table><table>"},
    {"_computing_structure_solution", "program(s) used to solve structure: ",
     "</table><table><tr><td>Program(s) used to solve structure:</td></tr></table><table>"},
    {"_computing_structure_refinement", "program(s) used to refine structure: ",
     "</table><table><tr><td>Program(s) used to refine structure:</td></tr></table><table>"},
    {"_computing_molecular_graphics", "molecular graphics: ",
     "</table><table><tr><td>Molecular graphics:</td></tr></table><table>"},
    {"_computing_publication_material", "software used to prepare material for publication: ",
     "</table><table><tr><td>Software used to prepare material for publication:</td></tr></table><table>"},
};

// Reads the signal set by getCompProgs. Empty text, a digit or a "<" in front counts as not lower
// case.
bool startsLowerCase(const QString &text)
{
    return !text.isEmpty() && text.at(0).category() == QChar::Letter_Lowercase;
}

} // namespace

QString cifZunaProgs::getCompProgs(const QString &dataName, const QString &label, QStringList *programs,
                                   const int &mode)
{
    bool someMissing = false;
    QStringList values;              // distinct, in order of first appearance
    QList<QStringList> valueBlocks;  // the block labels of each value
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (!block.structure)
            continue;
        const QString value = getCifData(block.name, dataName, QString(), QString(), 1, 0, 1).value;
        // A skipped block still matters: with someMissing set, even a single value must name the
        // blocks it holds for. Mode 3 skips nothing, so missing values are grouped like others.
        if (mode != 3 && (value == QLatin1String("NOT FOUND") || value == QLatin1String("?"))) {
            someMissing = true;
            continue;
        }
        QString h = formatProgValue(value);
        h.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Line breaks and repeated blanks are evened out before comparing, so values differing
        // only in layout count as one.
        h = h.simplified();
        // The caller's list runs on through all items, so a value used for several items enters it
        // once.
        if (!cifStringF::nullvalue(h) && !programs->contains(h))
            programs->append(h);
        // values and valueBlocks grow together; the index found in one is used in the other.
        const int index = values.indexOf(h);
        if (index < 0) {
            values.append(h);
            valueBlocks.append(QStringList(block.name));
        } else {
            valueBlocks[index].append(block.name);
        }
    }
    if (values.isEmpty())
        return QString();

    QString result;
    if (values.size() == 1 && !someMissing) {
        result = label + values.first();
        // Sets the lower case signal. The text must not be empty here, which a non-empty label
        // ensures.
        result[0] = result.at(0).toLower();
    } else {
        // Labels that look like compound numbers are cited in parentheses.
        // The values are page text already; the block names become it.
        const QRegExp numbered("^([IVX]+|[IVX]+[A-Za-z]|[0-9]{1,2}|[0-9]{1,2}[A-Za-z])$");
        result = label;
        for (int i = 0; i < values.size(); ++i) {
            QStringList labels;
            for (const QString &name : qAsConst(valueBlocks.at(i)))
                labels.append(numbered.exactMatch(name) ? "(" + name + ")" : textEscape::htmlText(name));
            // Values A, A and B in blocks I, II and III give "Data collection: A for (I), (II); B
            // for (III); ", whose last blank and semicolon are cut off below.
            result += values.at(i) + " for " + labels.join(QStringLiteral(", ")) + "; ";
        }
        result[0] = result.at(0).toUpper();
    }
    result = result.trimmed();
    if (result.endsWith(QLatin1Char(';')))
        result.chop(1);
    return result;
}

QString cifZunaProgs::phraseSection(int form, int structures)
{
    QStringList phrases;
    QStringList programs;
    for (const PhraseItem &item : phraseItems) {
        // The form serves as the mode, so form 3 is the one that shows missing values.
        const QString phrase = getCompProgs(item.name, item.leadIn, &programs, form);
        if (!phrase.isEmpty())
            phrases.append(phrase);
    }
    if (phrases.isEmpty())
        return QString();
    // In this form the phrases are dropped; the calls above were needed to fill the program list.
    if (form == 2)
        return programLine(programs);

    // Phrases that hold for every structure gather in sentences opened by
    // "For all structures, "; a phrase listing programs per structure stands alone.
    const QString opening = QString("For ") + (structures == 2 ? "both" : "all") + " structures, ";
    QString text = startsLowerCase(phrases.first()) ? opening + phrases.first() : phrases.first();
    // With a, b and d shared and C listed per structure, the result is "For all structures, a; b.
    // C. For all structures, d." The opening is repeated after C because that sentence has ended.
    for (int i = 1; i < phrases.size(); ++i) {
        const QString &phrase = phrases.at(i);
        if (!startsLowerCase(phrase))
            text += ". " + phrase;
        else if (startsLowerCase(phrases.at(i - 1)))
            text += "; " + phrase;
        else
            text += ". " + opening + phrase;
    }
    text = text.trimmed();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString cifZunaProgs::previewTable()
{
    QString text;
    for (const PhraseItem &item : phraseItems) {
        text += item.heading;
        for (const Cifblock &block : qAsConst(datablocks)) {
            if (!block.structure)
                continue;
            // Missing values are not skipped here: every structure block gets a row under every
            // heading, with a link to its item.
            const CifDataItem data = getCifData(block.name, item.name, QString(), QString(), 1, 0, 1);
            bool ok = false;
            QString t = cifToHtmStr(data.value, QStringLiteral("progformat"), &ok);
            text += "<tr><td>(" + textEscape::htmlText(block.name) + ")</td><td>" + itemLink(data, italicMercury(t)) +
                    "</td></tr>";
        }
    }
    // Closes the table that the last heading opened.
    text += "</table>";
    removeTagsIfUnbalanced(&text);
    // Matches the bare tags exactly, so headings and rows must be written without attributes to
    // receive the colour and width.
    text.replace(QLatin1String("<tr>"), QLatin1String("<tr bgcolor=\"#e6e6e6\">"));
    text.replace(QLatin1String("<table>"), QLatin1String("<table width=\"100%\" cellpadding=\"5\">"));
    return "<p><!-- progs -->" + text + "</p>";
}
