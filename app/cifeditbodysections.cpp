// The paper's text sections in the preprint: one heading bar and one text
// frame per row of the _publ_body loop, drawn afresh from the loop on every
// call. The heading bar carries the number, the title and the links that
// add, delete and move a section and change its level.
#include "app/cifedit.h"

#include "common/cifloop.h"
#include "common/cifstringf.h"
#include "dialogs/htmtextedit.h"

#include <QBrush>
#include <QColor>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace
{

const QString bodyPrefix = QStringLiteral("_publ_body_");
const QString titlePrefix = QStringLiteral("_publ_body_title_");
const QString contentsPrefix = QStringLiteral("_publ_body_contents_");

// The running numbers of one drawing of the body.
struct sectionNumbering {
    enum level { none, section, subsection, subsubsection };
    int sections = 0, subsections = 0, subsubsections = 0;
    level last = none;

    // The number text of a row of level element, the level its level link
    // offers next, and whether the level stands out of order.
    QString number(const QString &element, QString *next, bool *outOfOrder)
    {
        *outOfOrder = false;
        const QString major = sections > 0 ? QString::number(sections) + QLatin1Char('.') : QStringLiteral("?.");
        if (element == QLatin1String("section")) {
            ++sections;
            subsections = subsubsections = 0;
            last = section;
            *next = QStringLiteral("subsection");
            return QString::number(sections) + QStringLiteral(". ");
        }
        if (element == QLatin1String("subsection")) {
            *outOfOrder = last == none;
            ++subsections;
            subsubsections = 0;
            last = subsection;
            *next = QStringLiteral("subsubsection");
            return major + QString::number(subsections) + QStringLiteral(". ");
        }
        if (element == QLatin1String("subsubsection")) {
            *outOfOrder = last == none || last == section;
            const QString minor =
                subsections > 0 ? QString::number(subsections) + QLatin1Char('.') : QStringLiteral("?.");
            ++subsubsections;
            last = subsubsection;
            *next = QStringLiteral("section");
            return major + minor + QString::number(subsubsections) + QStringLiteral(". ");
        }
        // Some other kind of section: shown without a number.
        *next = QStringLiteral("section");
        return QString();
    }
};

} // namespace

cifedit::bodyStyle cifedit::currentBodyStyle() const
{
    if (modeCB)
        return {QStringLiteral("_b"), zunabColourB, zunabColourF};
    if (modeEE)
        return {QStringLiteral("_e"), zunaeColourB, zunaeColourF};
    if (modeEX)
        return {QString(), zunaxColourB, zunaxColourF};
    if (modeE)
        return {QString(), zunaeColourB, zunaeColourF};
    if (modeCPlus)
        return {QString(), coreColourB, coreColourF};
    return {QStringLiteral("_c"), zunacColourB, zunacColourF};
}

QString cifedit::bodyIconLink(const bodyStyle &style, const QString &href, const QString &icon) const
{
    return QLatin1String("<a href=\"") + href + QLatin1String("\"><img src=\"") + appDir + QLatin1String("images/") +
           icon + style.iconSuffix + QLatin1String(".png\"></a>");
}

int cifedit::clearBodySections(QList<CifHtmFrame> *records)
{
    // The frames the last drawing made: its contents frames and the heading
    // tables that hold its title frames. The recorded pointers are only
    // compared with the frames the document still has, never followed, as
    // an edit of the preprint may have removed their frames.
    QSet<QTextFrame *> recorded;
    for (int index = records->size() - 1; index >= 0; --index) {
        if (records->at(index).dataName.left(11) != bodyPrefix)
            continue;
        recorded.insert(records->at(index).frame);
        records->removeAt(index);
    }
    const auto own = [&recorded](QTextFrame *child) {
        if (recorded.contains(child))
            return true;
        for (QTextFrame *inner : child->childFrames()) {
            if (recorded.contains(inner))
                return true;
        }
        return false;
    };
    // What the preprint builder put after the sections (the Comment and the
    // other fixed sections of the heading styles) stays: only the sections
    // before it are removed, so that a section edit does not take the
    // fixed sections out of the preprint.
    int end = bodyFrame->lastPosition();
    for (QTextFrame *child : bodyFrame->childFrames()) {
        if (!own(child)) {
            end = child->firstPosition() - 1;
            break;
        }
    }
    QTextCursor old(textEditV->document());
    old.setPosition(bodyFrame->firstPosition());
    old.setPosition(end, QTextCursor::KeepAnchor);
    old.removeSelectedText();
    return old.position();
}

void cifedit::updateTrovBody(const int &blockIndex, CifLoop *loop, const QString &text, int *sectionCounter)
{
    if (!bodyFrame || !loop || blockIndex < 0 || blockIndex >= datablocks.size())
        return;
    const bodyStyle style = currentBodyStyle();
    QTextDocument *document = textEditV->document();
    document->setUndoRedoEnabled(false);
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;

    QList<CifHtmFrame> records = datablocks.at(blockIndex).frames;
    const QString block = datablocks.at(blockIndex).name;
    // The sections go where the old ones were, before any fixed section.
    QTextCursor at(document);
    at.setPosition(clearBodySections(&records));
    datablocks[blockIndex].frames = records;

    QStringList names{QStringLiteral("_publ_body_title"), QStringLiteral("_publ_body_contents")};
    const bool levels = loop->datanames.contains(QStringLiteral("_publ_body_element"));
    if (levels)
        names.append(QStringLiteral("_publ_body_element"));
    const QList<QStringList> rows = loop->getRows(names, QStringList(), 0);

    sectionNumbering numbering;
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList &values = rows.at(row);
        QString element = QStringLiteral("section");
        if (levels && !nullvalue(values.value(2))) {
            if (!values.value(2).contains(QLatin1String("section")))
                continue;
            element = values.value(2).trimmed();
        }
        QString title = values.value(0);
        QString contents = values.value(1);
        if (nullvalue(contents)) {
            if (nullvalue(title))
                continue;
            contents = QStringLiteral("&nbsp;");
        } else {
            if (text == QLatin1String("fullformat"))
                contents = formatBonds(contents);
            bool tagsOk = true;
            contents = cifToHtmStr(contents, text, &tagsOk);
            if (!tagsOk)
                logmsg(QStringLiteral("Warning: mismatched formatting tags in section ") + title.toHtmlEscaped(), 2);
        }
        if (nullvalue(title))
            title = QStringLiteral("?");
        QString next;
        bool outOfOrder = false;
        const QString number = numbering.number(element, &next, &outOfOrder);
        if (sectionCounter)
            *sectionCounter = numbering.sections;
        drawBodySection(&at, style, blockIndex, row + 1, number, next, outOfOrder, title, contents);
    }

    // The fixed sections after the body continue its numbering, whether or
    // not their heading is still in the document. They keep the look the
    // preprint builder gave them: its font, and no number in mode C+.
    int sections = numbering.sections;
    const struct {
        QTextFrame *frame;
        const char *label;
    } fixed[] = {{commentHeadFrame, ". Comment"},
                 {exptlPrepHeadFrame, ". Synthesis and crystallization"},
                 {exptlRefinementHeadFrame, ". Refinement"}};
    for (const auto &heading : fixed) {
        if (!heading.frame)
            continue;
        ++sections;
        const QString label = modeCPlus ? QString::fromLatin1(heading.label + 2)
                                        : QString::number(sections) + QLatin1String(heading.label);
        writeToFrame(heading.frame, headingLabelHtml(style.foreground, label), 0);
    }
    htmInsertGuard = guard;
    document->setUndoRedoEnabled(true);
}

void cifedit::drawBodySection(QTextCursor *at, const bodyStyle &style, int blockIndex, int row,
                              const QString &number, const QString &nextLevel, bool outOfOrder,
                              const QString &title, const QString &contents)
{
    const QString block = datablocks.at(blockIndex).name;
    const QString rowText = QString::number(row);
    const QString level = rowText + QLatin1Char('_') + nextLevel;
    QTextCursor info;
    QTextTable *table = insertHeadingBar(
        at, style.background,
        {QTextLength(QTextLength::FixedLength, 44), QTextLength(QTextLength::FixedLength, 40),
         QTextLength(QTextLength::VariableLength, 0), QTextLength(QTextLength::FixedLength, 100)},
        &info);
    info.insertFragment(paneFragment(
        bodyIconLink(style, QStringLiteral("zunaCifINFO _publ_body_"), QStringLiteral("info_16")) +
        QLatin1Char(' ') +
        bodyIconLink(style, QStringLiteral("changeSecLevelAction ") + level, QStringLiteral("indent_16"))));

    // The two links look the same: only the command and its tool tip tell
    // a level out of order.
    const QString numberLink =
        outOfOrder ? QLatin1String("<a style=\"font-weight:600;color:") + style.foreground +
                         QLatin1String(";font-family:'Sans serif';text-decoration:none;\" href=\"changeSecLevelErrAction ") +
                         level + QLatin1String("\">") + number + QLatin1String("</a>")
                   : QLatin1String("<a style=\"font-weight:600;color:") + style.foreground +
                         QLatin1String(";text-decoration:none;font-family:'Sans serif';\" href=\"changeSecLevelAction ") +
                         level + QLatin1String("\">") + number + QLatin1String("</a>");
    // A deep number such as 1.1.1. stays on one line.
    QTextCursor numberCell = table->cellAt(0, 1).firstCursorPosition();
    QTextBlockFormat oneLine = numberCell.blockFormat();
    oneLine.setNonBreakableLines(true);
    numberCell.setBlockFormat(oneLine);
    numberCell.insertFragment(paneFragment(numberLink));

    QTextFrameFormat padded;
    padded.setPadding(5);
    // The cell's own empty paragraphs take no height beside the title frame.
    QTextCharFormat tiny;
    tiny.setFontPointSize(0.1);
    QTextCursor heading = table->cellAt(0, 2).firstCursorPosition();
    heading.setBlockCharFormat(tiny);
    QTextFrame *titleFrame = heading.insertFrame(padded);
    const CifHtmFrame titleRecord{block, titlePrefix + rowText, titleFrame};
    // The title is CIF text: it goes through the same conversion as after
    // an edit of the title in the CIF, so that markup in it cannot change
    // the heading bar.
    bool tagsOk = true;
    QString titleHtml = cifToHtmStr(title, QString(), &tagsOk);
    titleHtml.remove(QLatin1String("<p>"));
    titleHtml.remove(QLatin1String("</p>"));
    writeToFrame(titleFrame, headingLabelHtml(style.foreground, titleHtml), 0);
    QTextCursor cellEnd = table->cellAt(0, 2).lastCursorPosition();
    cellEnd.setBlockCharFormat(tiny);

    table->cellAt(0, 3).firstCursorPosition().insertFragment(paneFragment(
        bodyIconLink(style, QStringLiteral("moveSecUpAction ") + rowText, QStringLiteral("triang_u_16")) +
        QLatin1Char(' ') +
        bodyIconLink(style, QStringLiteral("moveSecDownAction ") + rowText, QStringLiteral("triang_d_16")) +
        QLatin1Char(' ') + bodyIconLink(style, QStringLiteral("addSecAction ") + rowText, QStringLiteral("plus_16")) +
        QLatin1Char(' ') +
        bodyIconLink(style, QStringLiteral("delSecAction ") + rowText, QStringLiteral("delete_16"))));

    // The text frame follows the table, still before any fixed section.
    at->setPosition(table->lastPosition() + 1);
    QTextFrame *contentsFrame = at->insertFrame(padded);
    writeToFrame(contentsFrame, QStringLiteral("<p>") + contents + QStringLiteral("</p>"), 0);
    at->setPosition(contentsFrame->lastPosition() + 1);

    QList<CifHtmFrame> &records = datablocks[blockIndex].frames;
    records.append(titleRecord);
    records.append({block, contentsPrefix + rowText, contentsFrame});
}
