/*
 * Takes a run from its parsed references to its result. checkCitations has prepareCitationCheck
 * settle the flags of the references, then hands over to the SGML or XML output or goes on in two
 * passes. The first pass sorts the references with problem marks into unrecognised entries and
 * format warnings. The second sends the text items through tagItem, which works on the same
 * reference list, gathers texts and comments in a CitationScan and can write the tagged texts back
 * into the CIF document. The collected outcome then goes to deliverResults.
 */
#include "refs/trovrefs.h"

#include "common/cifloop.h"
#include "reader/cif.h"
#include "refs/diff_match_patch.h"

#include <QFile>
#include <QMultiMap>
#include <QRegExp>

// The last stage of every run: the references reviewed for their form, the
// citations of the paper's texts tagged, and the results delivered.

namespace
{

// An empty list comes back without a heading, so the caller can join the results without a test.
// The number of paragraph marks picks the wording: one entry takes the singular, two or more the
// plural.
QString withHeading(const QString &list, const char *one, const char *several)
{
    if (list.isEmpty())
        return list;
    return QLatin1String(list.count(QLatin1String("<p>")) <= 1 ? one : several) + QLatin1Char('\n') + list;
}

// A tagged text as CIF text: confident citations become the CIF citation
// marker, other query links their content.
QString asCifText(QString text)
{
    // The link must be empty, with its closing tag right after the opening one, and its title must
    // hold a bbr id followed later by the word green. A title of "bbr7 green" leaves two
    // backslashes and bbr7 in the text.
    QRegExp confident(QStringLiteral("<a\\s+[^>]+title=[^>]+(bbr\\d+)[^>]+green[^>]+></a>"), Qt::CaseInsensitive);
    confident.setMinimal(true);
    QRegExp query(QStringLiteral("<a\\s+[^>]+citationquery[^>]+>(.*)</a>"), Qt::CaseInsensitive);
    // Greedy matching would run on to the last closing tag of a link in the text and join separate
    // links into one.
    query.setMinimal(true);
    // Qt reads "\\1" after two plain backslashes: the CIF marker and the id.
    text.replace(confident, QStringLiteral("\\\\\\1"));
    // Comes second because a confident link that also carried citationquery would be replaced by
    // its empty content here, and its id would be lost.
    text.replace(query, QStringLiteral("\\1"));
    return text;
}

// The three candidate journals (a "#"-separated list) that come closest to
// the title as written, joined by ", "; empty when none is found.
QString bestMatches(QString candidates, QString written)
{
    // Italic tags would count as characters both in the fuzzy match and in the difference count.
    written.remove(QLatin1String("<i>"));
    written.remove(QLatin1String("</i>"));
    diff_match_patch engine;
    QMultiMap<int, QString> ranked;
    for (int round = 0; round < 3; ++round) {
        // Half the list length is just the place where the search expects the title. After a miss
        // the list is unchanged.
        const int at = engine.match_main(candidates, written, candidates.length() / 2);
        if (at == -1)
            continue;
        // A hit can lie inside a title, so it is widened to the separators around it, and that
        // title leaves the list before the next round. In "#J. A#J. B#J. C" a hit at 6 gives start
        // 5 and end 10: "#J. B" is taken and "#J. A#J. C" remains.
        const int end = candidates.indexOf(QLatin1Char('#'), at);
        const int start = candidates.lastIndexOf(QLatin1Char('#'), at);
        QString candidate;
        if (end != -1 && start != -1) {
            candidate = candidates.mid(start, end - start);
            candidates = candidates.left(start) + candidates.mid(end);
        } else if (end != -1) {
            candidate = candidates.left(end);
            candidates = candidates.mid(end);
        } else if (start != -1) {
            candidate = candidates.mid(start);
            candidates = candidates.left(start);
        }
        candidate.remove(QLatin1Char('#'));
        // The key is the number of pieces in the difference, so an identical title scores 1 and
        // comes first in the ascending map. Among equal scores QMultiMap gives the one inserted
        // last first.
        if (!candidate.isEmpty())
            ranked.insert(int(engine.diff_main(written, candidate).size()), candidate);
    }
    QString joined;
    for (auto it = ranked.cbegin(); it != ranked.cend(); ++it)
        joined += QLatin1String(", ") + it.value();
    return joined.mid(1);
}

// The problems the parser marked in a reference's query links, as words;
// with best set, the journals closest to an unrecognised title.
QString formatProblems(const QString &checked, bool best)
{
    // The title texts stop before the closing quote, so a mark matches whatever follows it in the
    // attribute. Several can apply to one reference; the blank that ends a message parts it from
    // the next, and the caller trims the last one.
    const struct {
        const char *title;
        const char *message;
    } problems[] = {
        {"title=\"Please check - unable to identify author names", "Unable to identify author names. "},
        {"title=\"Author surname with no initials?", "Author surname with no initials? "},
        {"title=\"At least six authors should be given", "Use of et al. - at least six authors should be given. "},
        {"title=\"Please check - initials preceding forenames?", "Initials preceding forenames? "},
        {"title=\"Please check (unknown abbreviation)", "Unrecognized journal title. "},
    };
    QString message;
    for (const auto &problem : problems) {
        if (checked.contains(QLatin1String(problem.title)))
            message += QLatin1String(problem.message);
    }
    // A title attribute with a "#" in it is taken as the list of candidate journals, and the
    // content of the link as the title the author wrote.
    QRegExp candidates(QStringLiteral("title=\"([^\"]*#[^\"]+)\">(.+)</a>"));
    candidates.setMinimal(true);
    if (candidates.indexIn(checked) != -1) {
        message += QLatin1String("Unrecognized journal title");
        const QString matches = best ? bestMatches(candidates.cap(1), candidates.cap(2)) : QString();
        if (!matches.isEmpty())
            message += QLatin1String(" (best matches: ") + matches + QLatin1Char(')');
        message += QLatin1String(". ");
    }
    if (checked.contains(QLatin1String("title=\"Missing final page numbers")))
        message += QLatin1String("Missing final page numbers? ");
    return message;
}

} // namespace

// Has to run before checkCitations puts article titles into reference.text, because the software
// list is compared with the whole text. Two Smith entries of 2001 and 2003 are no longer unique
// but keep shortCitationOk; two of 2001 lose it. The flag can be cleared here but not set.
void trovRefs::prepareCitationCheck()
{
    QString software;
    QFile file(dataDir + QLatin1String("/softwarerefs.xml"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        software = QString::fromUtf8(file.readAll());
    for (CifReference &reference : references) {
        if (reference.year != QLatin1String("9999")) {
            bool unique = true;
            bool sameYear = false;
            // An entry with the year 9999 gets no uniqueness flag of its own, yet it still counts
            // here as another work of the same first author.
            for (const CifReference &other : references) {
                if (&other == &reference || other.firstAuthor != reference.firstAuthor)
                    continue;
                unique = false;
                if (other.year == reference.year)
                    sameYear = true;
            }
            reference.firstAuthorUnique = unique;
            if (reference.shortCitationOk && !unique && sameYear)
                reference.shortCitationOk = false;
        }
        reference.cited = false;
        // The escaped text must fill a listformat element completely. The new query text replaces
        // the one with the links, so the format check no longer sees their problem marks. If the
        // file could not be read, no reference is marked.
        if (!software.isEmpty() &&
            software.contains(QLatin1String("<listformat>") + xmlSpecialChars(reference.text) +
                              QLatin1String("</listformat>")))
            reference.queryText = reference.text + QLatin1String(" [CNOR]");
    }
}

// The SGML and XML outputs return early: on those paths no title is inserted here and no text item
// is tagged. With both options given, -retsgml wins.
void trovRefs::checkCitations()
{
    prepareCitationCheck();
    if (options.contains(QStringLiteral("-retsgml"))) {
        formatReferencesSgml();
        return;
    }
    if (options.contains(QStringLiteral("-retxml"))) {
        formatReferencesXml();
        return;
    }
    const bool writeBack = options.contains(QStringLiteral("-cifobj")) && cifObject != nullptr;
    const bool xhtml = options.contains(QStringLiteral("-xhtml"));
    const bool mainWindow = options.contains(QStringLiteral("-kestrow"));
    if (xhtml)
        queryList += getCitationOptions(QStringLiteral("-xhtml"));

    static const QRegExp yearPattern(QStringLiteral("(\\((19|20)\\d\\d(<i>[a-z]</i>|[a-z])?\\)\\.?)"));
    QString unrecognised;
    QString warnings;
    for (CifReference &reference : references) {
        if (!reference.title.isEmpty()) {
            const QString title = options.contains(QStringLiteral("-rettitles"))
                                      ? QLatin1String("<article-title>") + reference.title.trimmed() +
                                            QLatin1String("</article-title>")
                                      : reference.title;
            QRegExp year = yearPattern;
            // The title goes behind the year and its full stop: in "Smith (2001). J. Chem." the
            // year matches at 6 for 7 characters, and "On salts" gives "Smith (2001). On salts J.
            // Chem.". Without a bracketed year the title goes to the end. The stored text changes,
            // so a second pass over the same references would insert the title again.
            const int at = year.indexIn(reference.text);
            if (at != -1)
                reference.text.insert(at + year.matchedLength(), QLatin1Char(' ') + title);
            else
                reference.text += title;
        }
        if (!reference.queryText.contains(QLatin1String("class=\"reflistquery\"")))
            continue;
        // These references go into the unrecognised list alone; other problem marks in their links
        // are not reported.
        if (reference.queryText.contains(QLatin1String("title=\"Parsing journal details failed")) ||
            reference.queryText.contains(QLatin1String("No date?"))) {
            const char *ending = reference.isProgram    ? " [<i>software reference?</i>]</p>"
                                 : reference.hasEditors ? " [<i>book reference?</i>]</p>"
                                                        : "</p>";
            unrecognised += QLatin1String("<p>") + reference.text + QLatin1String(ending) + QLatin1Char('\n');
            continue;
        }
        const QString problems = formatProblems(reference.queryText, options.contains(QStringLiteral("-beta")));
        if (!problems.isEmpty())
            warnings += QLatin1String("<p>") + reference.text + QLatin1String("<br />[<i>") + problems.trimmed() +
                        QLatin1String("</i>]</p>\n");
    }
    unrecognised = withHeading(unrecognised,
                               "<p><b>The following reference was not checked in detail as it was not recognized as a "
                               "journal reference</b></p>",
                               "<p><b>The following references were not checked in detail as they were not "
                               "recognized as journal references</b></p>");
    warnings = withHeading(warnings, "<p><b>The following reference may be incorrectly formatted</b></p>",
                           "<p><b>The following references may be incorrectly formatted</b></p>");
    // Tabs separate the fields of the result strings, so a tab inside the query list has to become
    // a blank.
    const QString queryText = queryList.isEmpty()
                                  ? QStringLiteral("no query list")
                                  : queryList.join(QLatin1Char('\n')).replace(QLatin1Char('\t'), QLatin1Char(' '));

    if (textItems.isEmpty() && options.contains(QStringLiteral("-xhtmlccccccccccccccccc"))) {
        QString result;
        for (const CifReference &reference : references)
            result += QLatin1String("<p class=\"") + reference.id + QLatin1String("\">") +
                      QString(reference.queryText).replace(QLatin1Char('\t'), QLatin1Char(' ')) + QLatin1String("</p>");
        result += QLatin1Char('\t') + queryText;
        finished(result.replace(QLatin1Char('"'), QLatin1String("&quot;")));
        return;
    }

    CitationScan scan;
    static const QRegExp citedValue(QStringLiteral("[A-Za-z]+.*(19|20)\\d\\d"));
    for (cifRefTextItem &item : textItems) {
        // The name of a CIF item is the block name, a blank and the data name: "I
        // _publ_section_abstract" belongs to block "I".
        const QString blockName = item.name.section(QLatin1Char(' '), 0, 0);
        zCifBlock *block = nullptr;
        if (writeBack) {
            // The first block of that name wins. The pointer stays null when writing back is off
            // or no name fits, and the write is then skipped.
            for (zCifBlock *candidate : cifObject->blockPointers) {
                if (candidate->name == blockName) {
                    block = candidate;
                    break;
                }
            }
        }
        QString tagged;
        QString report;
        if (item.values.isEmpty()) {
            tagged = tagItem(item.name, item.text, &references, &report);
            if (block)
                cifObject->replaceCifDataValue(block, item.name.section(QLatin1Char(' '), 1, 1).toLower(),
                                               asCifText(tagged), true);
            report.replace(QLatin1Char('\t'), QLatin1Char(' '));
            if (!report.contains(QLatin1String("<p>No citations ")))
                scan.comments += report;
        } else {
            // Two versions of the loop are kept: item.values takes the tagged text for the report,
            // copy the CIF text for the document.
            QStringList copy = item.values;
            // The first entry of the list form counts the header entries between it and the
            // values. With "2" there, entries 1 and 2 are passed over and the values begin at
            // index 3.
            const int first = item.values.value(0).toInt() + 1;
            for (int v = first; v < item.values.size(); ++v) {
                // A value is worth tagging when letters are followed by a year from 1900 to 2099:
                // "Smith (2001)" passes, "12.5(3)" does not.
                if (citedValue.indexIn(item.values.at(v)) == -1)
                    continue;
                const QString taggedValue = tagItem(item.name, item.values.at(v), &references, &report);
                report.replace(QLatin1Char('\t'), QLatin1Char(' '));
                if (!report.contains(QLatin1String("<p>No citations "))) {
                    scan.comments += report;
                    item.values[v] = taggedValue;
                    copy[v] = asCifText(taggedValue);
                }
            }
            if (block)
                cifObject->replaceCifLoop(block, copy, true);
            tagged = CifLoop(item.values, QString()).printLoop();
        }
        if (xhtml)
            scan.itemDump += QLatin1Char('\t') + item.name + QLatin1Char(' ') + tagged;
        if (mainWindow) {
            scan.itemDump += QLatin1Char('\t') + item.name + QLatin1Char(' ') + tagged;
            // Both lists grow together, so an index in one names the same item in the other.
            scan.itemNames.append(item.name);
            scan.taggedTexts.append(tagged);
        }
    }
    // Confident citations need no comment, so their summary paragraphs go. One with a tag inside
    // its wording does not match and stays.
    scan.comments.remove(QRegExp(QStringLiteral("<p>\\d+\\s*citation\\(s\\)\\s+confidently\\s+identified\\s+[^<]+</p>")));
    scan.comments.remove(QRegExp(QStringLiteral("<font\\s[^>]+>")));
    scan.comments.remove(QLatin1String("</font>"));
    scan.comments = scan.comments.trimmed();
    // Comes after the removals, so that no heading stands over an empty list.
    if (!scan.comments.isEmpty())
        scan.comments.prepend(QLatin1String("<p><b>Citation comments</b></p>"));
    deliverResults(unrecognised + warnings, queryText, scan);
}
