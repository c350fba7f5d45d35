// The print-ready builder's structure tables: borders, head notes and
// headings, a paper copy and a supporting copy of every data block, pruned
// by journal, and the paper's tables numbered on across the blocks.
#include "print/trovhtm.h"
#include "print/trovhtmjob.h"

using namespace trovHtmRx;

namespace
{

QRegExp ci(const char *text)
{
    return lazy(QString::fromUtf8(text));
}

// Inserts text after every match of rx (a match ends with "<table" and a
// blank, so text becomes the table's first attribute); choose picks the text
// per match.
template <typename Choose>
void insertAfterEach(QString &text, QRegExp rx, Choose choose)
{
    // The pattern is copied in, so its match state belongs to this loop. The search resumes past
    // the inserted text: a match at 100 of length 40 that gets 11 characters sends it on to 151.
    int from = 0;
    int at;
    while ((at = rx.indexIn(text, from)) >= 0) {
        const QString inserted = choose(rx);
        text.insert(at + rx.matchedLength(), inserted);
        from = at + rx.matchedLength() + inserted.size();
    }
}

// Every match of rx (group 1 holding the part to change) rebuilt by convert;
// the search goes on after what was written.
template <typename Convert>
void rewriteEach(QString &text, QRegExp rx, Convert convert)
{
    // Group 1 has to take part in every match, since its position is used unchecked.
    int from = 0;
    int at;
    while ((at = rx.indexIn(text, from)) >= 0) {
        // Position and text of the group are taken before the replacement, while they still
        // describe the text that was searched.
        const int groupAt = rx.pos(1);
        const QString group = rx.cap(1);
        const QString converted = convert(group);
        text.replace(groupAt, group.size(), converted);
        // This is the end of the match in the changed text: a match at 50 of length 30 whose group
        // grows from 10 to 14 characters ends at 84.
        from = at + rx.matchedLength() + converted.size() - group.size();
        // An empty match would otherwise be found again at the same place for ever.
        if (rx.matchedLength() == 0)
            ++from;
    }
}

QString headNoteParagraph(QString note)
{
    // A break becomes a blank, so the words on either side stay apart once the note runs on as one
    // paragraph.
    note.replace(QLatin1String("<br />"), QLatin1String(" "));
    note.replace(QLatin1String("<br>"), QLatin1String(" "));
    // Just the tags go; the text of the cells stays, in its order.
    for (const char *tag : {"<table[^>]*>", "<tr[^>]*>", "<td[^>]*>", "</table[^>]*>", "</tr[^>]*>", "</td[^>]*>"})
        replace(note, tag, QString());
    return QLatin1String("<p class=\"xtableheadnote\">") + note + QLatin1String("</p>");
}

// Splits a heading into a number paragraph and a text paragraph. A commented-out number "Table 1"
// followed by a title inside the heading3 span comes out as a tableheading paragraph with the
// number and a tableheadingtext paragraph with the title.
QString tableHeading(QString heading)
{
    replace(heading, "<span\\s+class=\"heading3\"\\s*>", QStringLiteral("<p class=\"tableheading\">"));
    replace(heading, "</span>\\s*<\\!\\-\\-\\s+endheading3span\\s+\\-\\->", QStringLiteral("</p>"));
    replace(heading, "<!\\-\\-\\s+<span\\s+class=\"tablenum\"", QStringLiteral("<span class=\"tablenum\""));
    // Has to run before the next replacement. That one turns every closing span with a break into
    // a paragraph change, and would use up the break this pattern needs, leaving the end of the
    // HTML comment behind as visible text.
    replace(heading, "</span>\\s*<br\\s*/>\\s+\\-\\->", QStringLiteral("</span><br />"));
    replace(heading, "</span>\\s*<br\\s*/>", QStringLiteral("</span></p><p class=\"tableheadingtext\">"));
    return heading;
}

// Head-note tables (of the given class) made paragraphs in place.
void headNotesToParagraphs(QString &text, const char *tableClass)
{
    QRegExp rx = lazy(QLatin1String("(<table\\s[^>]*class=\"") + QLatin1String(tableClass) +
                      QLatin1String("\"[^>]*>.*</table>)"));
    int from = 0;
    int at;
    while ((at = rx.indexIn(text, from)) >= 0) {
        const QString paragraph = headNoteParagraph(rx.cap(1));
        text.replace(at, rx.matchedLength(), paragraph);
        // The paragraph has lost its table tags, so the search can go straight on behind it.
        from = at + paragraph.size();
    }
}

void removeAll(QString &text, const char *rx)
{
    replace(text, ci(rx), QString());
}

// Every division that divisionAt finds removed, as removeAll removes every
// match of its pattern.
void removeDivisions(QString &text, const char *classPattern, const char *endName)
{
    // After a removal the following text begins at the same position, so the search resumes there
    // without a step forward. The loop ends because each removal shortens the text, which needs a
    // length above zero from divisionAt.
    int length = 0;
    for (int at = divisionAt(text, 0, QLatin1String(classPattern), QLatin1String(endName), &length); at >= 0;
         at = divisionAt(text, at, QLatin1String(classPattern), QLatin1String(endName), &length))
        text.remove(at, length);
}

// Border, head-note and foot-note conversion of an extra table. The order of
// the border and the class rows does not change the result.
void prepareExtraTable(QString &table)
{
    // The class rows come first because the steps below find their tables by the new class names.
    // A noborder table after the top link is the head note; one directly after another table is
    // the foot note.
    replace(table, ci("(<\\!\\-\\-\\s+endtoplinkspan\\s+\\-\\->\\s*<table\\s[^>]*class=\")noborder(\"[^>]*>)"),
            QStringLiteral("\\1xtableheadnote\\2"));
    replace(table, ci("(</table>\\s*<table\\s[^>]*class=\")noborder(\"[^>]*>)"), QStringLiteral("\\1xtablefootnote\\2"));
    replace(table, ci("(<table\\s)([^>]*class=\"tabledata\"[^>]*>)"), QStringLiteral("\\1border=\"1\" \\2"));
    headNotesToParagraphs(table, "xtableheadnote");
    QRegExp foot = ci("(<table\\s[^>]*class=\"xtablefootnote\"[^>]*>.*</table>)");
    int from = 0;
    int at;
    while ((at = foot.indexIn(table, from)) >= 0) {
        QString note = foot.cap(1);
        // Unlike the head note, the foot note remains a table and loses only its breaks. It
        // therefore still matches the pattern, and the search must continue behind it.
        note.replace(QLatin1String("<br />"), QLatin1String(" "));
        note.replace(QLatin1String("<br>"), QLatin1String(" "));
        table.replace(at, foot.matchedLength(), note);
        from = at + note.size();
    }
}

// The divisions of the extra tables and of the combined table, by class
// and by the name in their end comment.
const char *const paperExtraTable = "tablewrapxtabletrov";
const char *const paperExtraTableEnd = "endtablewrapxtabletrovdiv";
// This table survives only in a journal's paper copy, where the short crystal data, data
// collection and refinement tables are removed instead.
const char *const combinedTable = "tablewrapexptl";
const char *const combinedTableEnd = "endtablewrapexptldiv";

} // namespace

// Cuts the data blocks out of job.html, which stays unchanged, dresses each one once and stores it
// in both lists. The copies are then pruned separately under the same index, so both lists must
// have equal length on entry. It has to run before formatText, which joins supportExtraTables into
// the supporting text.
void trovHtm::prepareTables(Job &job)
{
    int from = 0;
    int at;
    int length = 0;
    while ((at = divisionAt(job.html, from, QStringLiteral("datablock\\d+"), QStringLiteral("enddatablockdiv"), &length))
           >= 0) {
        // Moves on by at least one character, so a division of length zero cannot stall the loop.
        from = at + qMax(1, length);
        QString block = job.html.mid(at, length);
        replace(block,
                ci("(<div\\s+[^>]*class=\"tablewrap(?:crystaldata|datacollection|refinementdata)(?:short|long)\"[^>]*>.*<table\\s)"),
                QStringLiteral("\\1border=\"10\" "));
        // The choice holds for the whole block: a single modstruct match selects the first rule
        // and the other is not run, so a geometry table never receives both borders.
        const QRegExp modulated =
            ci("(<div\\s+[^>]*class=\"tablewrapgeom(short|long)\"[^>]*>.*<!--\\s+modstruct\\s+--><table\\s)");
        if (QRegExp(modulated).indexIn(block) >= 0)
            replace(block, modulated, QStringLiteral("\\1border=\"2\" "));
        else
            replace(block, ci("(<div\\s+[^>]*class=\"tablewrapgeom(short|long)\"[^>]*>.*<table\\s)"),
                    QStringLiteral("\\1border=\"1\" "));
        replace(block, ci("(<\\!\\-\\-\\s+thnote\\s+\\-\\->\\s*<table\\s[^>]*class=\")noborder(\"[^>]*>)"),
                QStringLiteral("\\1htableheadnote\\2"));
        headNotesToParagraphs(block, "htableheadnote");
        // Run after the head notes have become paragraphs, so that the first table found in a
        // division is not a converted note. The same holds for the border rules that follow.
        replace(block, ci("(<div\\s+[^>]*class=\"tablewraphbonds(short|long)\"[^>]*>.*<table\\s)"),
                QStringLiteral("\\1border=\"2\" "));
        replace(block, ci("(<div\\s+[^>]*class=\"tablewrap(coords|adps)\"[^>]*>.*<table\\s)"),
                QStringLiteral("\\1border=\"2\" "));
        // The count in data-structures decides: "1" gives border 1, any other number, such as "3",
        // gives border 2.
        insertAfterEach(block, ci("(<div\\s+[^>]*class=\"tablewrapexptl\"\\s+data-structures=\"(\\d+)\"[^>]*>.*<table\\s)"),
                        [](const QRegExp &rx) {
                            return rx.cap(2) == QLatin1String("1") ? QStringLiteral("border=\"1\" ")
                                                                   : QStringLiteral("border=\"2\" ");
                        });
        // Only the short tables get paper headings. The group reaches from the division's opening
        // tag to its first table, so it includes a head note already made a paragraph.
        rewriteEach(block, ci("<div\\s[^>]*class=\"tablewrapgeomshort\"[^>]*>(.*)<table"), tableHeading);
        rewriteEach(block, ci("<div\\s[^>]*class=\"tablewraphbondsshort\"[^>]*>(.*)<table"), tableHeading);
        job.paperBlocks << block;
        job.supportBlocks << block;
    }

    const bool journal = job.cJournal || job.xJournal;
    int extraBlock = -1;
    int tableNumber = 0;
    for (int i = 0; i < job.paperBlocks.size(); ++i) {
        QString &paper = job.paperBlocks[i];
        QString &support = job.supportBlocks[i];
        if (journal)
            removeAll(paper, "(<\\!\\-\\-\\s+datablocklabel\\s+\\-\\->.*<\\!\\-\\-\\s+enddatablocklabel\\s+\\-\\->)");
        // The captured part of the class also completes the end name: tablewrapgeomlong is closed
        // by endtablewrapgeomlongdiv.
        removeDivisions(paper, "tablewrap([a-z]+)long", "endtablewrap\\1longdiv");
        removeDivisions(paper, "tablewrapcoords", "endtablewrapcoordsdiv");
        removeDivisions(paper, "tablewrapadps", "endtablewrapadpsdiv");
        removeDivisions(paper, "specialdetails", "endspecialdetailsdiv");
        if (journal)
            removeDivisions(paper, "tablewrap(crystaldata|datacollection|refinementdata)short",
                            "endtablewrap\\1shortdiv");
        else
            removeDivisions(paper, combinedTable, combinedTableEnd);
        removeDivisions(support, "tablewrap([a-z]+)short", "endtablewrap\\1shortdiv");
        removeDivisions(support, combinedTable, combinedTableEnd);
        removeDivisions(support, paperExtraTable, paperExtraTableEnd);

        // A not_e marker right at the start of the division means the extra table is for journals
        // only: they drop the marker and keep the table, other layouts drop the table. Without the
        // marker it stays in every layout.
        if (QRegExp(greedy(QStringLiteral("<div\\s+[^>]*class=\"tablewrapxtabletrov\"[^>]*>\\s*<\\!\\-\\-\\s+not_e\\s+\\-\\->")))
                .indexIn(paper) >= 0) {
            if (journal) {
                replace(paper, "<\\!\\-\\-\\s+not_e\\s+\\-\\->", QString());
                extraBlock = i;
            } else {
                removeDivisions(paper, paperExtraTable, paperExtraTableEnd);
            }
        } else if (paper.contains(QLatin1String("class=\"tablewrapxtabletrov\""))) {
            extraBlock = i;
        }

        // Numbering follows the pruning, so removed tables use up no number, and the counter runs
        // on: if the first block keeps two tables, the second starts at Table 3. Numbers still
        // inside an HTML comment are counted too; the supporting copies keep their own.
        QRegExp number = greedy(QStringLiteral("(<span\\s+class=\"tablenum\"[^>]*><b>Table\\s+)\\d+(</b></span>)"));
        int numberFrom = 0;
        int numberAt;
        while ((numberAt = number.indexIn(paper, numberFrom)) >= 0) {
            const QString renumbered = number.cap(1) + QString::number(++tableNumber) + number.cap(2);
            paper.replace(numberAt, number.matchedLength(), renumbered);
            numberFrom = numberAt + renumbered.size();
        }
    }

    if (extraBlock >= 0) {
        QString &paper = job.paperBlocks[extraBlock];
        QRegExp extra = ci("(<div\\s+[^>]*class=\"tablewrapxtabletrov\"[^>]*>.*<\\!\\-\\-\\s+endtablewrapxtabletrovdiv\\s+\\-\\->)");
        int extraFrom = 0;
        int extraAt;
        while ((extraAt = extra.indexIn(paper, extraFrom)) >= 0) {
            QString table = extra.cap(1);
            // The heading is rewritten while a head note is still a table, which ends the group
            // before it.
            QRegExp heading = ci("<div\\s[^>]*class=\"tablewrapxtabletrov\"[^>]*>(.*)<table");
            if (heading.indexIn(table) >= 0)
                table.replace(heading.pos(1), heading.cap(1).size(), tableHeading(heading.cap(1)));
            prepareExtraTable(table);
            paper.replace(extraAt, extra.matchedLength(), table);
            extraFrom = extraAt + table.size();
        }
        // Renamed only after the loop, whose pattern looks for the old class.
        paper.replace(QLatin1String("class=\"tablewrapxtabletrov\""), QLatin1String("class=\"tablewrapxtable\""));
    }

    // The supporting extra tables are read from job.html, not from the pruned blocks. Positions
    // here count in that unchanged text, so the step uses the original length, not that of the
    // prepared table.
    from = 0;
    while ((at = divisionAt(job.html, from, QStringLiteral("tablewrapxtable"), QStringLiteral("endtablewrapxtablediv"),
                            &length))
           >= 0) {
        QString table = job.html.mid(at, length);
        prepareExtraTable(table);
        job.supportExtraTables << table;
        from = at + qMax(1, length);
    }
}
