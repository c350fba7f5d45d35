// The body of a research communication (Zuna E) in its six prescribed
// sections. A body whose top-level titles all begin with an accepted word is
// left alone; one with a section of text that fits none of the prescribed
// sections gets a notice of the requirements; any other is offered, on a
// page that shows the proposed sections, to be rewritten into them.
#include "app/cifedit.h"

#include "app/webdialog.h"
#include "services/prompter.h"

#include <QApplication>
#include <QRegExp>
#include <QTextCursor>
#include <QUrl>
#include <QWebView>

namespace
{

const QString elementName = QStringLiteral("_publ_body_element");
const QString titleName = QStringLiteral("_publ_body_title");
const QString contentsName = QStringLiteral("_publ_body_contents");

// The prescribed sections in their order, with the subsection title under
// which a classic text joins a section that has rows of its own.
const struct {
    const char *title;
    const char *classicTitle; // null: no classic text goes here
} prescribed[] = {{"Chemical context", nullptr},
                  {"Structural commentary", "publ_section_comment (please ammend)"},
                  {"Supramolecular features", nullptr},
                  {"Database survey", nullptr},
                  {"Synthesis and crystallization", "publ_section_exptl_prep (please ammend)"},
                  {"Refinement details", "publ_section_exptl_refinement (please ammend)"}};

// The first six values index both prescribed and the classic array in planResearchBody, so the
// order of all three must agree. unplaced has to follow directly after them, because it ends the
// loop over the sections, and groupCount must stay last, because it sizes the array of groups.
enum group { chemicalContext, structuralCommentary, supramolecular, databaseSurvey, synthesis, refinementDetails,
             unplaced, groupCount };

// The pattern may match anywhere unless it is anchored with ^, and case matters; the caller passes
// titles already in lower case.
bool matches(const char *pattern, const QString &text)
{
    return QRegExp(QLatin1String(pattern)).indexIn(text) != -1;
}

// The placeholder texts count as empty, so a section nobody has filled in does not influence the
// plan.
bool emptyTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    return cifStringF::nullvalue(trimmed) || trimmed == QLatin1String("(type here to add)") ||
           trimmed == QLatin1String("(section title)");
}

// "(section title)" is a placeholder for titles alone; as contents it counts as text.
bool emptyContents(const QString &contents)
{
    const QString trimmed = contents.trimmed();
    return cifStringF::nullvalue(trimmed) || trimmed == QLatin1String("(type here to add)");
}

// The body element stays open; both page builders add their content and close it.
const char pageHead[] =
    "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
    "<meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, "
    "user-scalable=no, target-densitydpi=device-dpi\"><title>Kestrow</title></head>"
    "<body style=\"margin:5px;font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 9pt;\">";

} // namespace

// Returns 0 when the titles are acceptable, 1 when some text fits no prescribed section and 2 when
// *newRows holds a proposal; in the first two cases *newRows is not touched. Input rows are title,
// contents, element, while proposed rows are element, title, contents. Rows are first sorted into
// groups by title and by the section they stand under, then written out group by group.
int cifedit::planResearchBody(const QList<QStringList> &bodyRows, bool hasElement, const QString &comment,
                              const QString &preparation, const QString &refinement, QList<QStringList> *newRows)
{
    // The kept rows (title, contents, element) and the groups of their
    // positions.
    QList<QStringList> kept;
    QList<int> groups[groupCount];
    bool looksOk = true;
    bool inIntroduction = false;
    bool inResults = false;
    bool inExperimental = false;
    for (const QStringList &row : bodyRows) {
        const QString title = row.value(0);
        const QString contents = row.value(1);
        QString element = QStringLiteral("section");
        if (hasElement && !cifStringF::nullvalue(row.value(2))) {
            // Subsections pass this test as well, since their element name contains the word; rows
            // of other elements take no part in the plan.
            if (!row.value(2).contains(QLatin1String("section")))
                continue;
            element = row.value(2).trimmed();
        }
        // A row with a title but no contents is kept, because its title can open a section for the
        // rows that follow.
        if (emptyTitle(title) && emptyContents(contents))
            continue;
        const int k = kept.size();
        kept.append({title, contents, element});
        const QString t = title.trimmed().toLower();
        const bool section = element == QLatin1String("section");
        // Only top-level titles decide whether the body is acceptable. A section named
        // Introduction makes it fail, while a subsection of that name does not.
        if (section) {
            if (!matches("^(chemical\\s+context|structural\\s+comment|comment|supramolecular|database|synthesis|"
                         "refinement)",
                         t))
                looksOk = false;
            // A new section ends the context of the one before; the title tests below then set the
            // new one.
            inIntroduction = inResults = inExperimental = false;
        }
        const bool hasText = !emptyContents(contents);
        // For a section the context flags have just been cleared, so the title alone decides. A
        // subsection called Introduction under Results fails this test and ends up with the
        // structural commentary.
        if (matches("(^introduction$|^chemical\\s+context)", t) && !inResults && !inExperimental) {
            groups[chemicalContext].append(k);
            inIntroduction = true;
        } else if (matches("(^experimental)", t) && !inIntroduction && !inResults) {
            inExperimental = true;
            if (matches("(synthesis|crystallization|preparation|specimen|sample)", t))
                groups[synthesis].append(k);
            else if (matches("(refinement)", t))
                groups[refinementDetails].append(k);
            else if (hasText)
                groups[unplaced].append(k);
        } else if (matches("^(experimental\\s*)?(synthesis|crystallization|preparation)", t) &&
                   (section || inExperimental)) {
            groups[synthesis].append(k);
        } else if (matches("(^refinement)", t) && (section || inExperimental)) {
            groups[refinementDetails].append(k);
        } else if (matches("(^supramolecular|^intermolecular)", t) && (section || inResults)) {
            groups[supramolecular].append(k);
        } else if (matches("(^database)", t) && (section || inResults)) {
            groups[databaseSurvey].append(k);
        } else if (matches("(^results|^discussion|^structural\\s+commentary|^comment)", t)) {
            groups[structuralCommentary].append(k);
            inResults = true;
        } else if (inResults) {
            groups[structuralCommentary].append(k);
        } else if (inIntroduction) {
            groups[chemicalContext].append(k);
        } else if (hasText) {
            groups[unplaced].append(k);
        }
    }
    // Tested before the unplaced rows, so a body with acceptable titles is left alone whatever
    // else was found.
    if (looksOk)
        return 0;
    if (!groups[unplaced].isEmpty())
        return 1;

    // Indexed by group: the comment belongs to 1, the preparation to 4 and the refinement to 5.
    // The empty entries are those whose classicTitle is null, so that pointer is never used.
    const QString classic[] = {QString(), comment, QString(), QString(), preparation, refinement};
    newRows->clear();
    // Take the sections Introduction, Experimental without text, its subsection Crystallization,
    // and Results. The kept rows 0 to 3 give chemical context row 0, synthesis row 2 and
    // structural commentary row 3. Row 1 is in no group, and the three other sections are written
    // with a classic text or "?".
    for (int g = 0; g < unplaced; ++g) {
        const QString title = QLatin1String(prescribed[g].title);
        // With no rows of its own, a section takes the classic text directly as its contents and
        // needs no subsection.
        if (groups[g].isEmpty()) {
            newRows->append({QStringLiteral("section"), title, classic[g].isEmpty() ? QStringLiteral("?") : classic[g]});
            continue;
        }
        for (int i = 0; i < groups[g].size(); ++i) {
            const QStringList &row = kept.at(groups[g].at(i));
            // The first row of a group gives its contents to the prescribed section and loses its
            // own title. Later rows become subsections under their own titles, even if they were
            // sections before.
            if (i == 0)
                newRows->append({QStringLiteral("section"), title, row.at(1)});
            else
                newRows->append({QStringLiteral("subsection"), row.at(0), row.at(1)});
        }
        // A group with rows 3 and 4 and a comment gives the section with the contents of row 3, a
        // subsection for row 4 and a last subsection holding the comment.
        if (!classic[g].isEmpty())
            newRows->append(
                {QStringLiteral("subsection"), QLatin1String(prescribed[g].classicTitle), classic[g]});
    }
    return 2;
}

QString cifedit::researchNoticePage()
{
    const struct {
        const char *title;
        const char *explanation;
    } sections[] = {
        {"Chemical context", " Background of the current study, the origins of the compound(s) reported and their "
                             "relationship to earlier research."},
        {"Structural commentary",
         " Interesting or unusual aspects of the molecular structure and/or the extended connectivity (coordination "
         "geometry, molecular geometry, modes of association, conformation, configuration, contents of the "
         "asymmetric unit, any crystallographic symmetry, disorder, etc.) "},
        {"Supramolecular features", " Significant aspects of crystal packing, intermolecular interactions and "
                                    "hydrogen bonding (motifs and networks generated). "},
        {"Database survey (optional)", " Results of searches for comparable structures and analysis of geometric "
                                       "parameters in terms of literature ranges."},
        {"Synthesis and crystallization",
         " information on the isolation or synthesis of the compound, crystal preparation (method, solvents and "
         "their ratios) and identification (e.g. melting points, optical rotation). "},
        {"Refinement", " Any non-routine procedures, specific details of any constraints or restraints, treatment of "
                       "disorder, excluded solvent molecules or twinning. "}};
    QString page = QLatin1String(pageHead) +
                   QStringLiteral("<p><b>Publication requirements for Zuna E research communications</b></p>"
                                  "<p>Please note, specified section titles include:</p>");
    // The link reveals the next sibling of its own paragraph, so the hidden explanation must
    // follow that paragraph with no text or space between them.
    for (const auto &section : sections)
        page += QStringLiteral("<p><b>") + QLatin1String(section.title) +
                QStringLiteral("</b> <a style=\"color:#448;text-decoration:none;\" "
                               "onclick=\"this.parentNode.nextSibling.style.display='block';return false;\">...</a>"
                               "</p><p style=\"display:none;\">") +
                QLatin1String(section.explanation) + QStringLiteral("</p>");
    // The value handed over by the button has no effect, since reformatTrovBody ignores the result
    // of this page.
    return page + QStringLiteral("<p>Please consult the latest Notes for Authors.</p><p style=\"text-align:center\">"
                                 "<input type=\"button\" value=\"OK\" onclick=\"Kestrow.done(0);\"><br /></p>"
                                 "</body></html>");
}

// Expects rows as element, title, contents, in the order planResearchBody writes them.
QString cifedit::researchConversionPage(const QList<QStringList> &newRows)
{
    QString page = QLatin1String(pageHead) +
                   QStringLiteral("<p><b>Conversion to Zuna E research communications</b></p><p>Would you like to "
                                  "format your text sections as follows:</p>");
    int section = 0;
    int subsection = 0;
    for (int i = 0; i < newRows.size(); ++i) {
        const QStringList &row = newRows.at(i);
        // Numbers follow the row order: section, section, subsection gives "1.", "2." and "2.1.".
        // The subsection count starts again with each section.
        if (row.at(0) == QLatin1String("section")) {
            ++section;
            subsection = 0;
        } else {
            ++subsection;
        }
        // The converter admits a few tags of the CIF's own and takes every
        // attribute that could run script out of them.
        bool ok = true;
        const QString number = QString::number(section) + QLatin1Char('.') +
                               (subsection > 0 ? QString::number(subsection) + QLatin1Char('.') : QString());
        // The row index makes the id unique even where titles repeat; the link below uses it to
        // find its text.
        const QString id = QStringLiteral("sec") + QString::number(i);
        page += QStringLiteral("<p><b>") + number + QLatin1Char(' ') + cifToHtmStr(row.at(1), QString(), &ok) +
                QStringLiteral("</b></p>");
        // The link keeps its state in a property of its own that does not exist before the first
        // click, hence the test for undefined. Texts start hidden, so the first click opens them.
        page += QStringLiteral("<div><a style=\"color:#448;text-decoration:none;\" onmouseup=\"if (typeof "
                               "this.expanded=='undefined'||this.expanded==0) {document.getElementById('") +
                id +
                QStringLiteral("').style.display='block';this.innerHTML='[hide]';this.expanded=1;}else{"
                               "document.getElementById('") +
                id +
                QStringLiteral("').style.display='none';this.innerHTML='[show]';this.expanded=0;}\">[show]</a>"
                               "</div>");
        page += QStringLiteral("<div id=\"") + id + QStringLiteral("\" style=\"display:none;\"><p>") +
                cifToHtmStr(row.at(2), QString(), &ok) + QStringLiteral("</p></div>");
    }
    // Converting hands over 1 after a confirmation and keeping hands over 0; reformatTrovBody
    // rewrites the body only from 1 upward.
    return page + QStringLiteral(
                      "<p style=\"text-align:center;\"><input type=\"button\" onclick=\"if (confirm('Please note - "
                      "this change cannot be undone - proceed?')) Kestrow.done(1);\" value=\"Convert to the above "
                      "format\"  /></p><p style=\"text-align:center;\"><input type=\"button\" "
                      "onclick=\"Kestrow.done(0);\" value=\"Keep existing sections\"  /></p></body></html>");
}

int cifedit::showResearchPage(const QString &html)
{
    webDialog page(this);
    // The program directory is the base against which relative addresses in the page are resolved.
    page.view()->setHtml(html, QUrl(QLatin1String("file://") + QCoreApplication::applicationDirPath()));
    // The wait cursor has to go before exec, which holds the program here until the page is
    // answered.
    QApplication::restoreOverrideCursor();
    return prompter::instance()->exec(&page);
}

// Reads the body rows, has planResearchBody sort them and acts on its answer. Nothing in the CIF
// is changed before the user has agreed on the conversion page.
void cifedit::reformatTrovBody(const QString &mode)
{
    Q_UNUSED(mode); // every caller asks for the research-communication style
    classicTexts sections;
    if (!readClassicTexts(&sections))
        return;
    // References into sections, which therefore has to live until the classic items are removed at
    // the end.
    const QString &publication = sections.publication;
    const QString &comment = sections.comment;
    const QString &preparation = sections.preparation;
    const QString &refinement = sections.refinement;
    const QString bodyBlock = textItemBlock(contentsName, publication, sections.firstBlock);

    const CifDataItem item = getCifData(QStringLiteral("BRELK"), titleName, contentsName, QString(), 1, 1, 0);
    CifLoop body;
    if (item.looped) {
        body = CifLoop(item, QStringLiteral("nodots"));
    } else {
        const auto value = [this](const QString &name) {
            return textItemValue(getCifData(QStringLiteral("BRELK"), name, QString(), QString(), 1, 0, 1).value);
        };
        // Two single items are presented as a loop of two columns and one row, so the code below
        // handles both forms alike.
        body.setLoop({QStringLiteral("2"), titleName, contentsName, value(titleName), value(contentsName)},
                     QString());
    }
    const bool hasElement = body.datanames.contains(elementName);
    // The order of names fixes the order of cells planResearchBody expects, with the element last
    // because the column may be absent.
    QStringList names{titleName, contentsName};
    if (hasElement)
        names << elementName;
    const QList<QStringList> rows = body.getRows(names, QStringList(), 0);
    if (rows.isEmpty())
        return;

    QList<QStringList> newRows;
    const int plan = planResearchBody(rows, hasElement, comment, preparation, refinement, &newRows);
    if (plan == 0) {
        logmsg(QStringLiteral("looks OK"), 1);
        return;
    }
    if (plan == 1) {
        showResearchPage(researchNoticePage());
        return;
    }
    if (showResearchPage(researchConversionPage(newRows)) < 1)
        return;

    // The column names stand in the same order as the cells of each proposed row, so the rows can
    // be appended one after another.
    QStringList list{QStringLiteral("3"), elementName, titleName, contentsName};
    for (const QStringList &row : qAsConst(newRows))
        list << row;
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    QTextCursor cursor;
    // A body held as two single items: the title item goes first, since the
    // new loop names it too and would be taken for it.
    if (!item.looped && findDataname(bodyBlock, contentsName) >= 0)
        replaceEntireCifItem(bodyBlock, titleName, QString(), &cursor);
    // The classic items are removed only after the new loop has been written. If that fails they
    // stay, since their text would otherwise stand nowhere.
    if (replaceEntireCifItem(bodyBlock, contentsName, CifLoop(list, QString()).printLoop(), &cursor)) {
        const struct {
            const QString &text;
            const char *name;
        } classic[] = {{comment, "_publ_section_comment"},
                       {preparation, "_publ_section_exptl_prep"},
                       {refinement, "_publ_section_exptl_refinement"}};
        for (const auto &entry : classic) {
            // A text that was empty contributed no rows, so its item is left as it is.
            if (!entry.text.isEmpty())
                replaceEntireCifItem(publication, QLatin1String(entry.name), QString(), &cursor);
        }
    } else {
        // The block name comes from the user's text and the log shows HTML, so it is escaped as in
        // listDatablocks.
        logmsg(QStringLiteral("The sections were not rewritten: data block ") + bodyBlock.toHtmlEscaped() +
                   QStringLiteral(" holds no _publ_body_contents"),
               1);
    }
    // Reached after success and failure alike, so the earlier guard value always comes back.
    cifInsertGuard = guard;
}
