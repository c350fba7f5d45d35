// The top of the preprint: the paper-type header, in the general style the
// validation reply form before everything else, and the notices and counts
// the per-block tables rely on.
#include "app/cifedit.h"

#include "app/preprintbuild.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/ciftextedit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

// Builds the top of the preprint from the bottom upwards: each step inserts at the start of the
// document, so what is written later stands higher. In mode C+ the validation replies go in first,
// block by block, each group then getting its heading; the paper-type header follows and ends up
// above them, with the dialect note directly below it. The position of these steps is therefore
// the layout, and swapping them swaps the page. At the end the structures are counted into build,
// where tableCode was set at the start.
void cifedit::preprintHeader(preprintBuild &build)
{
    // Every mode other than C+ shares the code C, the E styles included.
    build.tableCode = build.mode == QLatin1String("C+") ? QStringLiteral("C+") : QStringLiteral("C");
    QTextDocument *preprint = textEditV->document();

    if (build.mode == QLatin1String("C+")) {
        QTextDocument *cifText = textEdit->document();
        // Every place of "_vrf_" in the CIF, in any case, found once for all
        // blocks: a search of the document block by block costs a pass over a
        // large CIF's lines for each data block.
        const QString mark = QStringLiteral("_vrf_");
        // Character positions in the CIF text. The search resumes behind each hit, so a hit at 10
        // continues at 15 and the loop always moves forward.
        QList<int> places;
        for (int at = findText(mark, 0, Qt::CaseInsensitive); at >= 0;
             at = findText(mark, at + mark.size(), Qt::CaseInsensitive))
            places << at;
        // Blocks form the outer loop so that a heading can be set above each block's own replies.
        for (const Cifblock &block : qAsConst(datablocks)) {
            bool found = false;
            for (const int place : qAsConst(places)) {
                const QTextBlock lineBlock = cifText->findBlock(place);
                const QString line = lineBlock.text().trimmed();
                // Only a line that begins with the mark, after any indentation, is a data name; a
                // mention further along a line is passed over.
                if (line.startsWith(QLatin1String("_vrf_"))) {
                    const QString dataName = line.section(QRegExp(QStringLiteral("\\s+")), 0, 0);
                    const QString blockName = findCurrentDatablock(lineBlock.position());
                    // The place list covers the whole CIF, so hits in other blocks are skipped
                    // here and picked up when their own block has its turn.
                    if (!blockName.isEmpty() && blockName == block.name) {
                        const CifDataItem item = getCifData(blockName, dataName, QString(), QString(), 1, 0, 1);
                        // Doubles as the sign for "no reply": if it is still unchanged below,
                        // neither label nor frame is inserted.
                        QString text = QStringLiteral("&nbsp;");
                        if (item.value != QLatin1String("NOT FOUND") && item.value != QLatin1String("?") &&
                            item.value != QLatin1String(".") && !item.value.trimmed().isEmpty()) {
                            text = preprintConvert(build, item.value, build.option, item.dataname);
                            // The text is wrapped in one paragraph further down, so the
                            // replacement closes that paragraph and opens another: "PROBLEM: a
                            // RESPONSE: b" becomes two paragraphs. Text already divided this way
                            // is left alone.
                            if (!text.contains(QLatin1String("<p>RESPONSE:")))
                                text.replace(QLatin1String("RESPONSE:"), QLatin1String("</p><p>RESPONSE:"));
                        }
                        if (text != QLatin1String("&nbsp;")) {
                            QTextCursor top(preprint);
                            // The cursor moves on behind the inserted label, which places the
                            // reply frame under its data name.
                            top.setPosition(preprint->rootFrame()->firstPosition());
                            top.insertFragment(paneFragment(
                                QStringLiteral("<b>") + item.dataname.toHtmlEscaped() + QStringLiteral("</b>")));
                            QTextFrame *reply = top.insertFrame(QTextFrameFormat());
                            recordFrame(blockName, dataName, reply);
                            writeToFrame(reply, QStringLiteral("<p>") + text + QStringLiteral("</p>"), 0);
                            found = true;
                        }
                    }
                }
            }
            if (found) {
                // Inserted after the block's replies, so that it stands above them.
                QTextFrame *heading = insertFrameAt(preprint->rootFrame()->firstPosition(), build.commonFormat);
                writeToFrame(heading, preprintLabel(build, QStringLiteral("CIF validation reply form")), 0);
            }
        }
    }

    const struct {
        const char *mode;
        const char *title;
    } titles[] = {{"C", "Zuna C preprint"},           {"E", "Zuna E data report"},
                  {"CE", "Zuna C research paper"},    {"EE", "Zuna E research communication"},
                  {"EX", "VexaData report"},          {"CB", "Zuna B research paper"}};
    QString title = QStringLiteral("General preprint (includes supplementary data)");
    // The whole mode must match, so "CE" does not take the title of "C". A mode not in the table,
    // C+ among them, keeps the general title.
    for (const auto &entry : titles) {
        if (build.mode == QLatin1String(entry.mode))
            title = QLatin1String(entry.title);
    }
    QTextFrame *header = insertFrameAt(preprint->rootFrame()->firstPosition(), build.commonFormat);
    // The print copy names the paper type in its running head instead.
    header->setProperty("className", QStringLiteral("papertype"));
    writeToFrame(header, preprintLabel(build, title), 0);
    // The header already has its text here, so its last position is final and the note lands just
    // behind the frame.
    if (!dialectNote.isEmpty()) {
        // Right below the paper type, where the missing values are asked
        // about first.
        QTextFrame *note = insertFrameAt(header->lastPosition() + 1, build.commonFormat);
        // The note is plain text; escaping keeps a "<" in it from being read as markup.
        writeToFrame(note, QStringLiteral("<p><i>") + dialectNote.toHtmlEscaped() + QStringLiteral("</i></p>"), 0);
    }

    if (build.blockLinks)
        logmsg(QStringLiteral("Data block pointers have been found; the data for each structure may be spread "
                              "over more than one block."),
               2);
    // Starts from zero on every build. Three blocks of which two are flagged as structures give 2.
    build.structureCount = 0;
    for (const Cifblock &block : qAsConst(datablocks)) {
        if (block.structure)
            ++build.structureCount;
    }
}
