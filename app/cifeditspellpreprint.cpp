// Spelling and the preprint: "Spellcheck Preprint" marks the misspelt words
// of the paper's text items in their preprint frames, and the replacements
// of the CIF spelling dialog are carried on to the preprint item by item.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "common/cifloop.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/spellthread.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QHash>
#include <QRegExp>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");
const QString bodyContents = QStringLiteral("_publ_body_contents");

} // namespace

QStringList cifedit::computingProgramNames()
{
    getComProgRegExps(appDir + QLatin1String("py/prog.map"));
    // The engine takes a word as it stands in the text: a name with digits or
    // a hyphen ("OLEX2", "GSAS-II") is also accepted by its letter words.
    QStringList names = comProgNames;
    const QRegExp letters(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString &name : qAsConst(comProgNames)) {
        for (int at = letters.indexIn(name); at >= 0; at = letters.indexIn(name, at + letters.matchedLength())) {
            if (!names.contains(letters.cap(0)))
                names.append(letters.cap(0));
        }
    }
    return names;
}

void cifedit::writeMarkedFrame(QTextFrame *frame, const QString &html)
{
    writeToFrame(frame, html, 0);
    if (!frame || cifClosed)
        return;
    // Qt's rich text takes the marks' underline but not its wave or colour:
    // those are given to the underlined text of the frame afterwards.
    QTextDocument *document = textEditV->document();
    QList<QPair<int, int>> marks;
    for (QTextBlock block = document->findBlock(frame->firstPosition());
         block.isValid() && block.position() <= frame->lastPosition(); block = block.next()) {
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            if (fragment.isValid() && fragment.charFormat().fontUnderline() && !fragment.charFormat().isAnchor())
                marks.append({fragment.position(), fragment.position() + fragment.length()});
        }
    }
    QTextCharFormat wave;
    wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wave.setUnderlineColor(Qt::red);
    const bool guard = htmInsertGuard;
    htmInsertGuard = true;
    for (const auto &mark : qAsConst(marks)) {
        QTextCursor cursor(document);
        cursor.setPosition(mark.first);
        cursor.setPosition(mark.second, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(wave);
    }
    htmInsertGuard = guard;
}

QString cifedit::markedItemHtml(spellThread *speller, const CifDataItem &item, bool *tagsOk)
{
    return cifToHtmStr(speller->tagSpellings(item.value), QString(), tagsOk);
}

QList<QAction *> cifedit::offerSpellingSuggestions(QMenu *menu)
{
    QList<QAction *> offered;
    if (textEditV->isReadOnly())
        return offered;
    QTextCursor word = textEditV->textCursor();
    word.clearSelection();
    word.select(QTextCursor::WordUnderCursor);
    if (!word.hasSelection())
        return offered;
    // The spell check's mark: a wave under the word (see writeMarkedFrame).
    QTextCursor first(textEditV->document());
    first.setPosition(word.selectionStart() + 1);
    if (first.charFormat().underlineStyle() != QTextCharFormat::WaveUnderline)
        return offered;
    // The suggestions of the checker the spelling dialog uses; the word is
    // marked already, so the names it would accept play no part.
    spellThread speller(userDir, QString(), QStringList(), QStringList());
    QStringList suggestions;
    if (!speller.start() || speller.lookup(word.selectedText(), &suggestions))
        return offered;
    // The word chosen takes the format of the one it replaces, unmarked.
    QTextCharFormat plain = first.charFormat();
    plain.setUnderlineStyle(QTextCharFormat::NoUnderline);
    QAction *before = menu->actions().value(0);
    for (const QString &suggestion : qAsConst(suggestions)) {
        auto *action = new QAction(suggestion, menu);
        connect(action, &QAction::triggered, this, [this, word, suggestion, plain]() mutable {
            word.insertText(suggestion, plain);
            textEditV->setTextCursor(word);
            handOverCursorFrame();
        });
        menu->insertAction(before, action);
        offered.append(action);
    }
    if (!offered.isEmpty())
        offered.append(menu->insertSeparator(before));
    return offered;
}

void cifedit::spellCheckHtm()
{
    if (mmCifView || comparisonTableView || currentFile.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spellThread speller(userDir, atomLabelPattern(), authorNames(), computingProgramNames());
    if (!speller.start()) {
        QApplication::restoreOverrideCursor();
        prompter::instance()->warning(this, tr("Kestrow error"), tr("Unable to start spell checker"));
        return;
    }

    const bool classic = !modeE && !modeEX;
    const struct {
        const char *dataName;
        QTextFrame *frame;
        bool shown;
    } items[] = {
        {"_publ_section_title", titleFrame, true},
        {"_publ_section_keywords", keywordsFrame, true},
        {"_publ_section_synopsis", synopsisFrame, true},
        {"_publ_section_abstract", abstractFrame, true},
        {"_publ_section_related_literature", relatedLitFrame, modeE},
        {"_publ_manuscript_text", manuscriptTextFrame, !modeE && modeEX},
        {"_publ_section_exptl_prep", synthesisFrame, !modeE && modeEX},
        {"_publ_section_exptl_refinement", refinementDetailsFrame, !modeE && modeEX},
        {"_publ_section_comment", commentFrame, classic},
        {"_publ_section_exptl_prep", exptlPrepFrame, classic},
        {"_publ_section_exptl_refinement", exptlRefinementFrame, classic},
        {"_publ_section_acknowledgements", acknowledgementsFrame, true},
    };
    for (const auto &entry : items) {
        if (!entry.shown || !entry.frame)
            continue;
        const CifDataItem item = getCifData(anyBlock, QLatin1String(entry.dataName), QString(), QString(), 0, 1, 1);
        // A missing item keeps what the build put in its place, and a TeX
        // text is no prose to mark.
        if (nullvalue(item.value) || item.texTag == QLatin1String("TeX"))
            continue;
        bool tagsOk = true;
        QString html = markedItemHtml(&speller, item, &tagsOk);
        // The frames are written as the preprint build writes them, the
        // title with the dagger of its footnote.
        if (entry.frame == titleFrame)
            writeMarkedFrame(entry.frame, QStringLiteral("<b>") + titleWithoutSpacing(html) + QStringLiteral("</b>") +
                                              titleFootnoteSign());
        else
            writeMarkedFrame(entry.frame, QStringLiteral("<p>") + html + QStringLiteral("</p>"));
    }

    if (modeCE || modeEE || modeCPlus || modeCB)
        markBodySections(&speller);

    if (!modeE && figuresFrame) {
        const CifDataItem captions = getCifData(anyBlock, QStringLiteral("_publ_section_figure_captions"), QString(),
                                                QString(), 0, 1, 1);
        if (!nullvalue(captions.value)) {
            bool tagsOk = true;
            const QString html = figureFrameHtml(speller.tagSpellings(captions.value), QString(), &tagsOk);
            // Unbalanced markup would spoil the frame: it stays as built.
            if (tagsOk)
                writeMarkedFrame(figuresFrame, html);
        }
    }

    if (const QString error = speller.stop(); !error.isEmpty())
        logmsg(QStringLiteral("Cannot write file %1: %2")
                   .arg(speller.userListPath().toHtmlEscaped(), error.toHtmlEscaped()),
               1);
    QApplication::restoreOverrideCursor();
}

void cifedit::markBodySections(spellThread *speller)
{
    const QString bodyBlock = publicationItemBlock(bodyContents);
    int blockIndex = 0;
    for (int i = 0; i < datablocks.size(); ++i) {
        if (datablocks.at(i).name == bodyBlock) {
            blockIndex = i;
            break;
        }
    }
    if (datablocks.isEmpty())
        return;

    const CifDataItem item =
        getCifData(anyBlock, QStringLiteral("_publ_body_title"), bodyContents, QString(), 1, 1, 0);
    if (!item.looped)
        return;
    const CifLoop body(item, QStringLiteral("nodots"));
    if (!body.columnIndex.contains(bodyContents))
        return;
    const QStringList contents = body.getValues(bodyContents);

    // Each row's text frame is recorded under its row number. The frames are
    // written in place: drawing the sections again would add a second set
    // to the body.
    QHash<QString, QTextFrame *> frames;
    for (const CifHtmFrame &frame : qAsConst(datablocks.at(blockIndex).frames)) {
        if (frame.dataName.startsWith(QLatin1String("_publ_body_contents_")) && frame.frame)
            frames.insert(frame.dataName, frame.frame);
    }
    for (int row = 0; row < contents.size(); ++row) {
        QTextFrame *frame = frames.value(QStringLiteral("_publ_body_contents_") + QString::number(row + 1));
        if (!frame || nullvalue(contents.at(row)))
            continue;
        bool tagsOk = true;
        const QString html = cifToHtmStr(speller->tagSpellings(contents.at(row)), QString(), &tagsOk);
        writeMarkedFrame(frame, QStringLiteral("<p>") + html + QStringLiteral("</p>"));
    }
}

void cifedit::spellUpdate(QList<int> positions)
{
    if (!preprintLive || positions.isEmpty())
        return;
    const QTextCursor kept = textEdit->textCursor();
    QStringList handled;
    for (const int position : qAsConst(positions)) {
        int linePosition = -1;
        const QString dataName = dataNameAbove(textEdit->document()->findBlock(position), &linePosition);
        if (dataName.isEmpty())
            continue;
        const QString block = findCurrentDatablock(linePosition);
        const QString key = block + QLatin1Char(' ') + dataName;
        if (handled.contains(key))
            continue;
        handled.append(key);
        // The update reads the item at the CIF cursor; moving it there is no
        // edit of the user's.
        QTextCursor at(textEdit->document());
        at.setPosition(qMin(position, textEdit->document()->characterCount() - 1));
        {
            const QSignalBlocker quiet(textEdit);
            textEdit->setTextCursor(at);
        }
        updatePreprintC(1);
    }
    const QSignalBlocker quiet(textEdit);
    textEdit->setTextCursor(kept);
}
