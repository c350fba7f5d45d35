// The running text of the paper: the related literature of data reports, the
// three separate items of data papers, the body sections of the other
// styles, and the comment, structure description and synthesis sections with
// their heading tables.
#include "app/cifedit.h"

#include "app/preprintbuild.h"
#include "dialogs/htmtextedit.h"

#include <QBrush>
#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace
{

// Text from the CIF becomes HTML in the frames of the preprint, with build.mode choosing which
// sections exist. E and EX fill ready frames and stop. The heading modes hand the body loop to
// updateTrovBody and add further sections through sectionHeadingTable, which returns the frame for
// the text under its bar. The string &nbsp; marks a section with nothing to show, and callers
// compare against it to choose the layout. Numbers come from build.sectionCounter, so they follow
// the order in which sections are made.
const QString anyBlock = QStringLiteral("BRELK");

QTextFrameFormat sectionFormat()
{
    QTextFrameFormat format;
    format.setPadding(5);
    return format;
}

} // namespace

// E writes one section and EX three, and both return before the body loop is read. A mode that is
// neither of these nor a heading mode leaves with nothing written and bodyLoopSize unchanged.
void cifedit::preprintTextSections(preprintBuild &build)
{
    const auto single = [&](const QString &dataName, const QString &label, QTextFrame *frame) {
        preprintProgress(build, 10, label);
        logmsg(QStringLiteral("Looking for ") + dataName, 2);
        const CifDataItem item = getCifData(anyBlock, dataName, QString(), QString(), 1, 0, 1);
        writeToFrame(frame,
                     QStringLiteral("<p>") +
                         preprintText(build, item, QStringLiteral("&nbsp;"), QStringLiteral("(type here to add)"),
                                      true, true) +
                         QStringLiteral("</p>"),
                     0);
    };
    if (build.mode == QLatin1String("E")) {
        single(QStringLiteral("_publ_section_related_literature"), tr("Getting related_literature..."),
               relatedLitFrame);
        return;
    }
    if (build.mode == QLatin1String("EX")) {
        single(QStringLiteral("_publ_manuscript_text"), tr("Getting _publ_manuscript_text..."), manuscriptTextFrame);
        single(QStringLiteral("_publ_section_exptl_prep"), tr("Getting _publ_section_exptl_prep..."),
               synthesisFrame);
        single(QStringLiteral("_publ_section_exptl_refinement"), tr("Getting _publ_section_exptl_refinement..."),
               refinementDetailsFrame);
        return;
    }
    if (!build.headingMode())
        return;

    preprintProgress(build, 10, tr("Getting body..."));
    logmsg(QStringLiteral("Looking for _publ_body_contents"), 2);
    const QString bodyBlock =
        textItemBlock(QStringLiteral("_publ_body_contents"), build.pubBlock, build.pubBlockText);
    if (datablocks.isEmpty())
        return; // no block to show a body from: the caller reports the empty CIF
    // Index 0 stands when no block has the name from textItemBlock; it is valid because an empty
    // list has returned just above.
    int blockIndex = 0;
    for (int i = 0; i < datablocks.size(); ++i) {
        if (datablocks.at(i).name == bodyBlock) {
            blockIndex = i;
            break;
        }
    }
    const CifDataItem item = getCifData(bodyBlock, QStringLiteral("_publ_body_title"),
                                        QStringLiteral("_publ_body_contents"), QString(), 1, 1, 0);
    CifLoop body;
    if (item.looped) {
        body = CifLoop(item, QStringLiteral("nodots"));
    } else {
        // Mode 0 only gathers the items: the CIF keeps them as they are
        // written until the user converts them himself.
        const QStringList names{QStringLiteral("_publ_body_element"), QStringLiteral("_publ_body_title"),
                                QStringLiteral("_publ_body_contents")};
        // The last list pairs names and values in order: the element gets section, the title and
        // the contents a question mark.
        body = createCifLoop(bodyBlock, names, QString(), 0,
                             QStringList{QStringLiteral("3")} + names +
                                 QStringList{QStringLiteral("section"), QStringLiteral("?"), QStringLiteral("?")});
    }
    // The names and values of the loop, as the update after a CIF edit
    // counts them to tell a row edit from a change in the number of rows.
    bodyLoopSize = body.datanames.size() * (body.rows.size() + 1);
    // bodyLoopSize is taken before this call, which gets a pointer through which the loop could
    // change. Three names and four rows count as 3 * (4 + 1) = 15. The counter goes in by address
    // too, so later headings number on from whatever the body leaves in it.
    updateTrovBody(blockIndex, &body, QString(), &build.sectionCounter);
}

// Inserts one row with a cell for each entry of columns; the document owns the table. info comes
// back as a cursor in the first cell, so columns needs at least one entry and info must not be
// null.
QTextTable *cifedit::insertHeadingBar(QTextCursor *at, const QString &background, const QVector<QTextLength> &columns,
                                      QTextCursor *info)
{
    QTextTableFormat format;
    format.setBackground(QBrush(QColor(background), Qt::SolidPattern));
    format.setBorder(0);
    format.setPadding(0);
    format.setLeftMargin(5);
    format.setRightMargin(5);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setTopMargin(12);
    format.setBottomMargin(6);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(columns);
    QTextTable *table = at->insertTable(1, columns.size(), format);
    for (int column = 0; column < columns.size(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextCharFormat cellFormat = cell.format();
        cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cell.setFormat(cellFormat);
    }
    *info = table->cellAt(0, 0).firstCursorPosition();
    // setBlockFormat replaces the block's whole format, so the current one is read, changed and
    // put back.
    QTextBlockFormat margin = info->blockFormat();
    margin.setLeftMargin(5);
    info->setBlockFormat(margin);
    return table;
}

// Adds a heading bar and an empty text frame below it at the end of anchor. The text frame is
// returned for the caller to fill, and the heading's frame goes out through headFrame. A null
// anchor gives null and leaves headFrame and the section counter as they were.
QTextFrame *cifedit::sectionHeadingTable(preprintBuild &build, QTextFrame *anchor, const QString &dataName,
                                         const QString &label, const QString &links, QPointer<QTextFrame> *headFrame)
{
    if (!anchor)
        return nullptr;
    QTextCursor cursor(textEditV->document());
    cursor.setPosition(anchor->lastPosition());
    QTextCursor info;
    // The outer columns are fixed and the label takes the rest: a bar 600 wide leaves 600 - 22 -
    // 100 = 478 for the middle cell.
    QTextTable *table = insertHeadingBar(&cursor, build.background,
                                         {QTextLength(QTextLength::FixedLength, 22),
                                          QTextLength(QTextLength::VariableLength, 0),
                                          QTextLength(QTextLength::FixedLength, 100)},
                                         &info);
    info.insertFragment(paneFragment(
        preprintInfoLink(build, QStringLiteral("zunaCifINFO ") + dataName, QStringLiteral("info_16"))));
    QTextCursor heading = table->cellAt(0, 1).firstCursorPosition();
    QTextCharFormat tiny = heading.blockCharFormat();
    // A frame inserted into a cell leaves the cell's own empty block in front of it, and this font
    // size shrinks that line to almost nothing. It has to be set before insertFrame, which moves
    // the cursor into the new frame.
    tiny.setFontPointSize(0.1);
    heading.setBlockCharFormat(tiny);
    QTextFrame *head = heading.insertFrame(sectionFormat());
    // Another name, such as _publ_manuscript_text, keeps its plain label and leaves the counter
    // alone. With the counter at 2, the synthesis heading becomes "3. Synthesis and
    // crystallization"; in mode C+ the counter still advances but the label shows no number.
    const bool counted =
        dataName == QLatin1String("_publ_section_comment") || dataName == QLatin1String("_publ_section_exptl_prep") ||
        dataName == QLatin1String("_publ_section_exptl_refinement");
    QString text = label;
    if (counted) {
        ++build.sectionCounter;
        if (build.mode != QLatin1String("C+"))
            text = QString::number(build.sectionCounter) + QStringLiteral(". ") + label;
    }
    writeToFrame(head, preprintLabel(build, text), 0);
    *headFrame = head;
    table->cellAt(0, 2).firstCursorPosition().insertFragment(paneFragment(links));
    // The table has pushed the end of the anchor further on, so the last position is read again to
    // put the text frame below the bar.
    QTextCursor after(textEditV->document());
    after.setPosition(anchor->lastPosition());
    return after.insertFrame(sectionFormat());
}

// The order of the steps is the order on the page within bodyFrame, and it settles the section
// numbers: comment, then for C+ related literature and structure description, then synthesis.
void cifedit::preprintClassicSections(preprintBuild &build)
{
    const auto links = [&](const QString &deleteAction) {
        return preprintInfoLink(build, QStringLiteral("addTrovBodyRowAction -1"), QStringLiteral("plus_16")) +
               QStringLiteral(" ") + preprintInfoLink(build, deleteAction, QStringLiteral("delete_16"));
    };
    // Gives the HTML of an item, or exactly &nbsp; for blank text, NOT FOUND, a question mark or a
    // dot. An item tagged TeX skips these tests and goes straight to preprintText. Blank text is
    // logged as missing only when logBlank is set.
    const auto prepared = [&](const CifDataItem &item, bool logBlank, const QString &missing) {
        if (item.texTag != QLatin1String("TeX") && item.value.trimmed().isEmpty() && item.value != QLatin1String("NOT FOUND")) {
            if (logBlank)
                logmsg(missing, 2);
            return QStringLiteral("&nbsp;");
        }
        if (item.texTag != QLatin1String("TeX") &&
            (item.value == QLatin1String("NOT FOUND") || item.value == QLatin1String("?") ||
             item.value == QLatin1String("."))) {
            logmsg(missing, 2);
            return QStringLiteral("&nbsp;");
        }
        return preprintText(build, item, QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"), false, true);
    };
    // The sections of the heading styles go into the body frame, one after
    // the other; mode C has its own frames in the layout.
    QTextFrame *container = bodyFrame;

    const bool commentMode = build.mode == QLatin1String("C") || build.headingMode();
    if (commentMode) {
        preprintProgress(build, 10, tr("Getting comment..."));
        logmsg(QStringLiteral("Looking for _publ_section_comment in ") + build.pubBlock.toHtmlEscaped(), 2);
        const QString text = prepared(build.comment, true, QStringLiteral("_publ_section_comment not found"));
        // An empty comment gets no heading and uses up no number, so with the counter at 0 a
        // synthesis section after it is number 1. Otherwise commentFrame is pointed at the new
        // frame before the text is written.
        if (build.mode == QLatin1String("C") || text == QLatin1String("&nbsp;")) {
            writeToFrame(commentFrame, QStringLiteral("<p>") + text + QStringLiteral("</p>"), 0);
        } else {
            commentFrame = sectionHeadingTable(build, container, QStringLiteral("_publ_section_comment"),
                                               QStringLiteral("Comment"), links(QStringLiteral("delCommentAction -1")),
                                               &commentHeadFrame);
            recordFrame(build.pubBlock, QStringLiteral("_publ_section_comment"), commentFrame);
            writeToFrame(commentFrame, QStringLiteral("<p>") + text + QStringLiteral("</p>"), 0);
        }
    }

    if (build.mode == QLatin1String("C+") && container) {
        const QString trovBlock = getTrovBlock(nullptr);
        // A value of NOT FOUND, a question mark or a dot from the first block leads to a second
        // try with anyBlock. For related literature, the blockName of the item that comes back is
        // what recordFrame gets.
        const auto lookup = [&](const QString &dataName) {
            CifDataItem item = getCifData(trovBlock, dataName, QString(), QString(), 1, 0, 1);
            if (item.value == QLatin1String("NOT FOUND") || item.value == QLatin1String("?") ||
                item.value == QLatin1String("."))
                item = getCifData(anyBlock, dataName, QString(), QString(), 1, 0, 1);
            return item;
        };
        const CifDataItem related = lookup(QStringLiteral("_publ_section_related_literature"));
        const QString relatedText =
            prepared(related, false, QStringLiteral("_publ_section_related_literature not found"));
        // Empty related literature leaves neither heading nor frame, while the structure
        // description below is laid out even when empty. This heading is a plain frame, not a bar
        // from sectionHeadingTable, so it takes no number.
        if (relatedText != QLatin1String("&nbsp;")) {
            relatedLitHeadFrame = appendFrameTo(container, build.commonFormat);
            writeToFrame(relatedLitHeadFrame,
                         QLatin1String("<font color=\"") + build.foreground +
                             QLatin1String("\" face=\"Sans serif\"><A href=\"zunaCifINFO "
                                           "_publ_section_related_literature\"> <img src=\"") +
                             appDir + QLatin1String("images/info_16.png\"></A> <b>Related literature</b></font>"),
                         0);
            relatedLitFrame = appendFrameTo(container, sectionFormat());
            recordFrame(related.blockName, QStringLiteral("_publ_section_related_literature"), relatedLitFrame);
            writeToFrame(relatedLitFrame, QStringLiteral("<p>") + relatedText + QStringLiteral("</p>"), 0);
        }
        const CifDataItem manuscript = lookup(QStringLiteral("_publ_manuscript_text"));
        const QString manuscriptText = prepared(manuscript, false, QStringLiteral("_publ_manuscript_text not found"));
        manuscriptTextFrame = sectionHeadingTable(
            build, container, QStringLiteral("_publ_manuscript_text"), QStringLiteral("Structure description"),
            preprintInfoLink(build, QStringLiteral("delMsAction -1"), QStringLiteral("delete_16")),
            &manuscriptTextHeadFrame);
        recordFrame(build.pubBlock, QStringLiteral("_publ_manuscript_text"), manuscriptTextFrame);
        writeToFrame(manuscriptTextFrame, QStringLiteral("<p>") + manuscriptText + QStringLiteral("</p>"), 0);
    }

    if (build.mode == QLatin1String("E") || build.mode == QLatin1String("EX"))
        return;
    preprintProgress(build, 15, tr("Getting exptl_prep..."));
    logmsg(QStringLiteral("Looking for _publ_section_exptl_prep"), 2);
    const QString synthesis =
        prepared(build.synthesis, false, QStringLiteral("_publ_section_exptl_prep details not found"));
    // Outside the heading modes, or with synthesisFound unset, no heading is made and no number
    // used; the write below then goes to the frame exptlPrepFrame already holds.
    if (build.headingMode() && build.synthesisFound) {
        exptlPrepFrame = sectionHeadingTable(build, container, QStringLiteral("_publ_section_exptl_prep"),
                                             QStringLiteral("Synthesis and crystallization"),
                                             links(QStringLiteral("delExptlPrepAction -1")), &exptlPrepHeadFrame);
        recordFrame(build.pubBlock, QStringLiteral("_publ_section_exptl_prep"), exptlPrepFrame);
    }
    writeToFrame(exptlPrepFrame, QStringLiteral("<p>") + synthesis + QStringLiteral("</p>"), 0);
}
