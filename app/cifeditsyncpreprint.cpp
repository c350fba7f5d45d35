// The CIF following the preprint pane: a frame the user changed is handed,
// as HTML, to the background converter, and its CIF text comes back to
// updateCif, which writes it as the value of the frame's item.
#include "app/cifedit.h"

#include "app/geometryslices.h"
#include "common/textfold.h"

#include "convert/hcthread.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace
{

const QString anyBlock = QStringLiteral("BRELK");
const QChar cursorMarker(0x2323);

// Items whose frame may be emptied: they then hold the CIF null value.
bool nullableSection(const QString &name)
{
    return name == QLatin1String("_publ_section_keywords") || name == QLatin1String("_publ_section_synopsis") ||
           name == QLatin1String("_publ_section_abstract") ||
           name == QLatin1String("_publ_section_acknowledgements") ||
           name == QLatin1String("_publ_section_title_footnote");
}

} // namespace

void cifedit::preprintContentsChange(int position, int removed, int added)
{
    if (htmInsertGuard || preprintBusy || cifClosed || (removed == 0 && added == 0))
        return;
    QTextCursor at(textEditV->document());
    at.setPosition(qMin(position, textEditV->document()->characterCount() - 1));
    QTextFrame *frame = at.currentFrame();
    if (editedFrames.contains(frame))
        return;
    // A change in another frame than those still waiting sends them over at
    // once, so that no edit waits for a cursor move that may never come.
    // "View preprint only" keeps them all until the mode is left.
    if (navigationMode != 6) {
        const QList<QPointer<QTextFrame>> waiting = editedFrames;
        for (const QPointer<QTextFrame> &edited : waiting) {
            if (edited)
                handOverFrame(edited);
        }
    }
    editedFrames.append(frame);
}

void cifedit::handOverFrame(QTextFrame *frame)
{
    QString block;
    QString dataName;
    QTextFrame *shown = frame;
    const bool known = frameItem(frame, &block, &dataName, &shown);
    forgetEdits(frame);
    forgetEdits(shown);
    // An edit outside the paper's texts (a generated table) has no item.
    if (!known)
        return;
    if (!preprintEditable || updatesSuspended) {
        logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(dataName), 1);
        return;
    }
    htmToCifWorker->startrun(frameHtmlForCif(shown), symbolFont, block, dataName);
}

QString cifedit::sectionDataName(QTextFrame *frame) const
{
    const struct {
        QTextFrame *frame;
        const char *dataName;
    } fixed[] = {
        {titleFrame, "_publ_section_title"},
        {contactEmailFrame, "_publ_contact_author_email"},
        {titleFootnoteFrame, "_publ_section_title_footnote"},
        {keywordsFrame, "_publ_section_keywords"},
        {synopsisFrame, "_publ_section_synopsis"},
        {abstractFrame, "_publ_section_abstract"},
        {commentFrame, "_publ_section_comment"},
        {relatedLitFrame, "_publ_section_related_literature"},
        {manuscriptTextFrame, "_publ_manuscript_text"},
        {synthesisFrame, "_publ_section_exptl_prep"},
        {refinementDetailsFrame, "_publ_section_exptl_refinement"},
        {exptlPrepFrame, "_publ_section_exptl_prep"},
        {exptlRefinementFrame, "_publ_section_exptl_refinement"},
        {acknowledgementsFrame, "_publ_section_acknowledgements"},
        {referencesFrame, "_publ_section_references"},
        {figuresFrame, "_publ_section_figure_captions"},
    };
    for (const auto &entry : fixed) {
        if (frame && entry.frame == frame)
            return QLatin1String(entry.dataName);
    }
    return QString();
}

bool cifedit::frameItem(QTextFrame *frame, QString *block, QString *dataName, QTextFrame **matched) const
{
    // The frame itself or the frame that holds it: a block's own frame
    // (a body section, a table) first, then the paper's fixed sections.
    for (QTextFrame *candidate = frame; candidate; candidate = candidate->parentFrame()) {
        if (matched)
            *matched = candidate;
        if (blockFrameOf(candidate, false, block, dataName))
            return true;
        const QString section = sectionDataName(candidate);
        if (!section.isEmpty()) {
            *block = anyBlock;
            *dataName = section;
            return true;
        }
    }
    return false;
}

QString cifedit::getTextFromFrame(QTextFrame *frame) const
{
    const QPointer<QTextFrame> guarded(frame);
    if (!guarded || guarded->document() != textEditV->document())
        return QStringLiteral("NO_FRAME");
    // A table read back while some of its slices wait to be written would
    // lose their rows.
    geometryTables->completeFrame(frame);
    QTextCursor range(textEditV->document());
    range.setPosition(frame->firstPosition());
    range.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
    QTextDocument copy;
    QTextCursor into(&copy);
    into.insertFragment(range.selection());
    // The preprint cursor goes along as the cursor image, which the
    // conversion turns into the cursor marker, so that the CIF cursor can be
    // put at the same place of the written value. A typed marker character
    // stays a character.
    const int position = textEditV->textCursor().position();
    int offset = 0;
    if (position >= frame->firstPosition() && position <= frame->lastPosition())
        offset = qMin(position - frame->firstPosition(), copy.characterCount() - 1);
    QTextCursor marker(&copy);
    marker.setPosition(offset);
    marker.insertImage(QStringLiteral(":/images/cursor.png"));
    return copy.toHtml();
}

void cifedit::updateCif(const QString text, const QString block, const QString dataName)
{
    const QString name = dataName.toLower();
    if (name.startsWith(QLatin1String("_publ_body_"))) {
        writeBodyCell(text, block, dataName);
        return;
    }

    // The cursor image arrives as the cursor marker; a marker character the
    // author typed arrives as its code and stays text.
    QString value = text;
    if (name == QLatin1String("_publ_section_title")) {
        value.remove(QLatin1String("<b>"));
        value.remove(QLatin1String("</b>"));
    }
    // The footnote sign belongs to the layout, not to the title or its note.
    if (name == QLatin1String("_publ_section_title") || name == QLatin1String("_publ_section_title_footnote")) {
        // The conversion writes the sign as its CIF code "\\dagger";
        // taking away only "\dagger" would leave a backslash behind.
        value.remove(QChar(0x2020));
        value.remove(QLatin1String("\\\\dagger"));
        value.remove(QLatin1String("\\dagger"));
    }
    // The placeholder of an empty section is the layout's, not the author's.
    value.remove(QLatin1String("Title (type here to add)"));
    value.remove(QLatin1String("(type here to add)"));

    QTextCursor written;
    const QString trimmed = value.trimmed();
    if (nullableSection(name) && (trimmed.isEmpty() || trimmed == QString(cursorMarker))) {
        cifWriteHold = true;
        replaceCifItem(block, dataName, QStringLiteral("."), QStringLiteral("REMOVE"), &written);
        // An emptied abstract shows its placeholder again, as a build shows
        // an abstract without a value; one typed into meanwhile keeps it.
        if (name == QLatin1String("_publ_section_abstract") && abstractFrame) {
            QTextCursor shown(textEditV->document());
            shown.setPosition(abstractFrame->firstPosition());
            shown.setPosition(abstractFrame->lastPosition(), QTextCursor::KeepAnchor);
            if (shown.selectedText().trimmed().isEmpty())
                writeToFrame(abstractFrame, QStringLiteral("<p>(type here to add)</p>"), 0);
        }
    } else {
        replaceCifItem(block, dataName, value, QStringLiteral(";"), &written);
        cifWriteHold = false;
    }
    if (lastTexTag == QLatin1String("TeX")) {
        cifWriteHold = true;
        return;
    }
    if (!written.isNull()) {
        savedCifCursor = written;
        if (followInCif)
            textEdit->setTextCursor(written);
        return;
    }
    // A refused write of an item that is there (a text field left open, for
    // one) must not add the item a second time.
    if (preprintBusy || updatesSuspended || findDataname(block, dataName) >= 0) {
        logmsg(tr("The preprint edit of %1 was not written into the CIF").arg(dataName), 1);
        return;
    }

    // The item is missing: it is added, and the edit is written into it, so
    // that what was typed is not lost.
    addMissingItem(value, block, dataName);
}

void cifedit::writeBodyCell(const QString &value, const QString &block, const QString &dataName)
{
    const QString name = dataName.toLower();
    QString column;
    int row = 0;
    for (const char *prefix : {"_publ_body_contents_", "_publ_body_title_", "_publ_body_element_"}) {
        const QString start = QLatin1String(prefix);
        if (name.startsWith(start)) {
            column = start.left(start.size() - 1);
            row = name.mid(start.size()).trimmed().toInt();
        }
    }
    // "_publ_body_contents" itself and other names of the loop name no cell.
    if (column.isEmpty())
        return;
    const QStringList names{QStringLiteral("_publ_body_element"), QStringLiteral("_publ_body_title"),
                            QStringLiteral("_publ_body_contents")};
    int position = findDataname(block, names.at(1));
    if (position == -1) {
        createCifLoop(block, names, QString(), 1, QStringList());
        position = findDataname(block, names.at(1));
    }
    if (findDataname(block, names.at(2)) == -1) {
        createCifLoop(block, names, QString(), 1, QStringList());
        position = findDataname(block, names.at(1));
    }
    if (position <= 0)
        return;

    QTextCursor loopCursor;
    const QString loopText = findPureLoopText(position, 1, &loopCursor, 0);
    QList<int> errors;
    int selection = -1;
    QList<CifLoopItem> records = findDatavalueLoopFromStringAndSelectItem(loopText, &selection, &errors);
    if (!errors.isEmpty() || records.size() < 5) {
        updatesSuspended = true;
        return;
    }
    const int columns = records.takeFirst().text.toInt();
    if (columns < 1)
        return;
    int columnIndex = -1;
    QStringList loopNames;
    for (int index = 0; index < columns && index < records.size(); ++index)
        loopNames.append(records.at(index).text.toLower());
    for (const QString &needed : names) {
        if (!loopNames.contains(needed))
            return;
    }
    columnIndex = loopNames.indexOf(column);

    QString prepared = value;
    if (column == QLatin1String("_publ_body_title")) {
        prepared.remove(QLatin1String("<b>"));
        prepared.remove(QLatin1String("</b>"));
        prepared.replace(QLatin1Char('\n'), QLatin1Char(' '));
        prepared = prepared.trimmed();
    } else if (column == QLatin1String("_publ_body_element")) {
        prepared = prepared.trimmed();
    }

    const int rows = (records.size() - columns) / columns;
    if (row < 1 || row > rows + 1)
        return;
    const int loopStart = loopCursor.selectionStart();
    QTextCursor cursor(textEdit->document());
    QString delimiter;
    const int index = columnIndex + row * columns;
    if (index < records.size() && records.at(index).startOffset >= 0) {
        cursor.setPosition(loopStart + records.at(index).startOffset);
        cursor.setPosition(loopStart + records.at(index).endOffset, QTextCursor::KeepAnchor);
        delimiter = records.at(index).delimiter;
    }

    // A line end at the fold's end belongs to it.
    prepared = textFold::foldTextField(prepared);
    if (cifStringF::nullvalue(prepared))
        prepared = QStringLiteral("?");
    prepared = QLatin1Char(';') + textFold::fieldBody(prepared) + QStringLiteral("\n;");
    if (delimiter != QLatin1String(";"))
        prepared.prepend(QLatin1Char('\n'));

    if (cursor.position() == 0) {
        // A new row, after the last value of the row before it.
        const CifLoopItem &last = records.at(row * columns - 1);
        cursor.setPosition(loopStart + last.endOffset);
        QString newRow;
        for (int index = 0; index < columns; ++index) {
            if (index == columnIndex)
                newRow += prepared.startsWith(QLatin1Char('\n')) ? prepared : QLatin1Char('\n') + prepared;
            else if (loopNames.at(index) == QLatin1String("_publ_body_element"))
                newRow += QStringLiteral("\nsection");
            else
                newRow += QStringLiteral("\n?");
        }
        prepared = newRow;
    }

    if (updatesSuspended) {
        logmsg(QStringLiteral("CIF updates have been suspended - not updating _publ_body_"), 1);
        return;
    }
    if (!cifsupsubpairsOK(prepared) || !tagpairsOK(prepared, QStringList())) {
        logmsg(QStringLiteral("_publ_body_ contains mismatched tags - suspending updates"), 1);
        updatesSuspended = true;
        return;
    }
    const bool guard = cifInsertGuard;
    cifInsertGuard = true;
    const int tagAt = prepared.indexOf(cursorMarker);
    prepared.remove(cursorMarker);
    const int start = cursor.selectionStart();
    cursor.insertText(prepared);
    cifInsertGuard = guard;
    if (tagAt >= 0) {
        cursor.setPosition(start + tagAt);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    }
    textEdit->setTextCursor(cursor);
    savedCifCursor = cursor;
    cifWriteHold = false;
}
