// The classic text sections (comment, preparation, refinement) carried into
// the body loop that every style but E and EX reads its text from. A CIF
// without a body loop gets one with the style's default sections; a CIF with
// one gets rows appended for the classic texts. Existing text is converted
// only when the user agrees, or the stored preference says so.
#include "app/cifedit.h"

#include "app/webdialog.h"
#include "dialogs/ciftextedit.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QTextCursor>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace
{

const QString elementName = QStringLiteral("_publ_body_element");
const QString titleName = QStringLiteral("_publ_body_title");
const QString contentsName = QStringLiteral("_publ_body_contents");
const QString refinementIntro =
    QStringLiteral("Crystal data, data collection and structure refinement details\n are summarized in Table 1.\n");

// The two pointers are kept without a copy, so they must point to string literals.
struct bodyRow {
    const char *element;
    const char *title;
    QString contents;
};

// A question mark is the CIF notation for an unknown value; an empty value would leave the loop
// one cell short.
QString orUnknown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("?") : text;
}

} // namespace

// Each returned row is element, title, contents, the column order of the loop. The refinement row
// starts with the introductory sentence even when there is no refinement text. withoutDefaultBody
// finds untouched default sections by rebuilding them from this method, so changing a title or the
// order here also changes which text it recognises.
QList<QStringList> cifedit::defaultBodyRows(bool researchCommunication, const QString &comment,
                                            const QString &preparation, const QString &refinement)
{
    QList<bodyRow> rows;
    if (researchCommunication)
        rows = {{"section", "Chemical context", QString()},
                {"section", "Structural commentary", orUnknown(comment)},
                {"section", "Supramolecular features", QString()},
                {"section", "Database survey", QString()},
                {"section", "Synthesis and crystallization", orUnknown(preparation)},
                {"section", "Refinement", refinementIntro + refinement}};
    else
        rows = {{"section", "Introduction", QString()},
                {"section", "Experimental", QString()},
                {"subsection", "Synthesis and crystallization", orUnknown(preparation)},
                {"subsection", "Refinement", refinementIntro + refinement},
                {"section", "Results and discussion", orUnknown(comment)}};
    QList<QStringList> result;
    for (const bodyRow &row : rows)
        result.append({QLatin1String(row.element), QLatin1String(row.title), orUnknown(row.contents)});
    return result;
}

// Gives rows only for texts that are present, so the list can be empty, which convertToTrovBody
// takes as nothing to append.
QList<QStringList> cifedit::appendedBodyRows(bool researchCommunication, const QString &comment,
                                             const QString &preparation, const QString &refinement)
{
    QList<bodyRow> rows;
    if (researchCommunication) {
        if (!comment.isEmpty())
            rows.append({"section", "Structural commentary", comment});
        if (!preparation.isEmpty())
            rows.append({"section", "Synthesis and crystallization", preparation});
        if (!refinement.isEmpty())
            rows.append({"section", "Refinement", refinementIntro + refinement});
    } else {
        // The subsections need a parent section, so this heading comes first if either of them
        // follows. With a preparation and no refinement the rows are Experimental with "?" and
        // then the synthesis subsection.
        if (!preparation.isEmpty() || !refinement.isEmpty())
            rows.append({"section", "Experimental", QString()});
        if (!preparation.isEmpty())
            rows.append({"subsection", "Synthesis and crystallization", preparation});
        if (!refinement.isEmpty())
            rows.append({"subsection", "Refinement", refinementIntro + refinement});
        if (!comment.isEmpty())
            rows.append({"section", "Comment", comment});
    }
    QList<QStringList> result;
    for (const bodyRow &row : rows)
        result.append({QLatin1String(row.element), QLatin1String(row.title), orUnknown(row.contents)});
    return result;
}

// Rebuilds, for both styles, the exact text of a default loop between its two marker lines and
// cuts out the first match. One changed character inside the loop prevents the match, so a body
// somebody has edited stays in the text.
QString cifedit::withoutDefaultBody(const QString &text)
{
    const QString marker = QStringLiteral("# kestrow ") + elementName;
    for (const bool researchCommunication : {false, true}) {
        // A loop is described by a flat list: the number of columns, the column names, then the
        // cells row by row.
        QStringList list{QStringLiteral("3"), elementName, titleName, contentsName};
        for (const QStringList &row : defaultBodyRows(researchCommunication, QString(), QString(), QString()))
            list << row;
        const QString added = QLatin1Char('\n') + marker + QStringLiteral(" loop start\n") +
                              CifLoop(list, QString()).printLoop() + QLatin1Char('\n') + marker +
                              QStringLiteral(" loop end\n");
        const int at = text.indexOf(added);
        if (at >= 0)
            return QString(text).remove(at, added.size());
    }
    return text;
}

int cifedit::askBodyConversion()
{
    // The build shows the wait cursor; the question needs the pointer.
    QApplication::restoreOverrideCursor();
    webDialog page(this);
    page.setObjectName(QStringLiteral("bodyConversion"));
    // The question is short: the dialog takes its height instead of
    // standing a third empty below the last button.
    connect(page.view(), &QWebView::loadFinished, &page, [&page](bool loaded) {
        // The page's content height plus the part of the dialog outside the view gives the new
        // height, and the dialog can only shrink. With a dialog of 600, a view of 560 and content
        // of 300 it becomes 340. The handler is connected before load so that the signal cannot be
        // missed.
        const int height =
            page.view()->page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.documentElement.offsetHeight"))
                .toInt();
        if (loaded && height > 0)
            page.resize(page.width(), qMin(page.height(), height + page.height() - page.view()->height()));
    });
    page.view()->load(QUrl(QLatin1String("file://") + QCoreApplication::applicationDirPath() +
                           QLatin1String("/jswidgets/prefs_convert.html")));
    const int answer = prompter::instance()->exec(&page);
    // Below 1 nothing is converted, and the answer is kept as it is (-1:
    // never ask again, 0: ask next time); 1 converts from now on without
    // asking, a higher answer this time only.
    convertPreference = answer < 1 ? answer : (answer == 1 ? 1 : 0);
    cifeditSettings::setPrefsConvert(convertPreference);
    // The raw answer is returned because a stored 0 cannot tell "not now" from "this time only";
    // the caller goes on from 1 upward.
    return answer;
}

void cifedit::convertToTrovBody()
{
    classicTexts sections;
    // Styles E and EX stop here before the texts are read.
    if (modeE || modeEX || !readClassicTexts(&sections))
        return;
    const QString &publication = sections.publication;
    const QString &comment = sections.comment;
    // These two are copies because they may be cleared below; the others stay references into
    // sections.
    QString preparation = sections.preparation;
    QString refinement = sections.refinement;
    const bool hasManuscript = !publicationText(publication, "_publ_manuscript_text").isEmpty();
    // A paper with a manuscript text keeps its experimental items apart.
    if (hasManuscript) {
        // Cleared texts produce no rows and no question, and the matching test at the end leaves
        // their items in the CIF.
        preparation.clear();
        refinement.clear();
    }
    // The user is asked only if there is text to move. Without any, a missing body loop is still
    // created with its default sections and no question.
    if (!comment.isEmpty() || !preparation.isEmpty() || !refinement.isEmpty()) {
        // A stored refusal ends the method here, so no default body is created either.
        if (convertPreference == -1)
            return;
        if (convertPreference == 0 && askBodyConversion() < 1)
            return;
    }

    const bool researchCommunication = modeEE;
    const QString bodyBlock = textItemBlock(contentsName, publication, sections.firstBlock);
    const CifDataItem body = getCifData(bodyBlock, titleName, contentsName, QString(), 1, 1, 0);
    const QStringList names{elementName, titleName, contentsName};
    // The previous value is kept and put back on both ways out below, so an outer caller's guard
    // survives.
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    QTextCursor cursor;
    CifLoop written;
    if (!body.looped) {
        QStringList list{QStringLiteral("3")};
        list << names;
        for (const QStringList &row : defaultBodyRows(researchCommunication, comment, preparation, refinement))
            list << row;
        windowWork::letEventsRun();
        written = createCifLoop(bodyBlock, names, QString(), 2, list);
    } else {
        const QList<QStringList> added = appendedBodyRows(researchCommunication, comment, preparation, refinement);
        if (added.isEmpty()) {
            cifInsertGuard = guard;
            return;
        }
        QStringList list{QStringLiteral("3")};
        list << names;
        for (const QStringList &row : added)
            list << row;
        // The existing rows are read into a loop and the new ones joined to it; the whole loop is
        // then written back in place of the old one, found by its contents column.
        written = CifLoop(body, QStringLiteral("nodots")).addLoop(CifLoop(list, QString()));
        windowWork::letEventsRun();
        replaceEntireCifItem(bodyBlock, contentsName, written.printLoop(), &cursor);
    }
    bodyLoopSize = written.datanames.size() + written.values.size();

    // The classic texts now stand in the body.
    replaceEntireCifItem(publication, QStringLiteral("_publ_section_comment"), QString(), &cursor);
    if (!hasManuscript) {
        replaceEntireCifItem(publication, QStringLiteral("_publ_section_exptl_prep"), QString(), &cursor);
        replaceEntireCifItem(publication, QStringLiteral("_publ_section_exptl_refinement"), QString(), &cursor);
    }
    cifInsertGuard = guard;
}
