// The CIF pane's cursor handling: line and column in the status bar, lines
// kept within 80 columns while the author types, the warning when the data
// blocks under a live preprint change, the protected items the cursor may
// not enter, and the preprint update that follows the cursor.
#include "app/cifedit.h"

#include "core/ciftextlines.h"
#include "services/prompter.h"
#include "dialogs/ciftextedit.h"

#include <QApplication>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace
{

bool isProtected(const QString &dataName)
{
    const QString name = dataName.toLower();
    return name == QLatin1String("_shelx_hkl_file") || name == QLatin1String("_shelx_hkl_checksum") ||
           name == QLatin1String("_shelx_res_file") || name == QLatin1String("_shelx_res_checksum") ||
           name.startsWith(QLatin1String("_kestrow_protected"));
}

// Whether a line of the CIF pane stands inside a text field: the lines
// that begin with ";" open and close the fields in turn. Asked at every key
// that makes a line too long, as typing in the middle of a long line does:
// the core's walk passes over the lines without a ";" in runs, where a walk
// of the document read every line above, some 100 000 in a large CIF.
bool insideTextField(cifCore *core, const QTextBlock &line)
{
    bool inside = false;
    if (core->cifDocument == line.document()) {
        for (cifTextLines above = core->textLines(0); !above.atEnd() && above.position() < line.position();
             above.nextWith(QStringLiteral(";"))) {
            if (above.text().startsWith(QLatin1Char(';')))
                inside = !inside;
        }
        return inside;
    }
    for (QTextBlock above = line.previous(); above.isValid(); above = above.previous()) {
        if (above.text().startsWith(QLatin1Char(';')))
            inside = !inside;
    }
    return inside;
}

// The last space at or before index `from` at which the line can be broken
// without changing what the CIF says, or -1. Inside a text field every
// space is text and may become a line break; elsewhere only the blanks
// between values may: not those of a quoted value, which cannot span
// lines, nor those of a comment, whose rest would become CIF.
int lastBreakableSpace(const QString &text, bool inField, int from)
{
    const int end = qMin(from, int(text.size()) - 1);
    const bool opensField = !inField && text.startsWith(QLatin1Char(';'));
    if (opensField || (inField && !text.startsWith(QLatin1Char(';'))))
        return end < 0 ? -1 : text.lastIndexOf(QLatin1Char(' '), end);
    // A field's closing line goes on with values after its ";".
    int last = -1;
    bool valueStart = true;
    for (int i = inField ? 1 : 0; i <= end;) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            if (c == QLatin1Char(' '))
                last = i;
            valueStart = true;
            ++i;
        } else if (valueStart && c == QLatin1Char('#')) {
            break;
        } else if (valueStart && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
            // A quote closes only where a blank or the line's end follows it.
            int close = i + 1;
            while (close < text.size() &&
                   !(text.at(close) == c && (close + 1 == text.size() || text.at(close + 1).isSpace())))
                ++close;
            i = close + 1;
            valueStart = false;
        } else {
            while (i < text.size() && !text.at(i).isSpace())
                ++i;
            valueStart = false;
        }
    }
    return last;
}

} // namespace

void cifedit::textEdit_cursorPositionChanged()
{
    if (currentFile.isEmpty() || cifLoading || preprintBusy || cifInsertGuard)
        return;
    if (!textEdit->hasFocus() && !forcedCursorUpdate)
        return;
    if (lineLimitCursorShown) {
        QApplication::restoreOverrideCursor();
        lineLimitCursorShown = false;
    }

    QTextCursor cursor = textEdit->textCursor();
    const QTextBlock line = cursor.block();
    const int column = cursor.position() - line.position();
    showCifCursorPosition(false);

    // A reference check shows its own markers in the text: no line is broken
    // meanwhile. Nor while an undo or redo moves the cursor: the break would
    // be a new edit, which ends the redo steps, and the next undo would only
    // take it back again.
    if (!mmCifView && !refCheckActive && !cifUndoing) {
        const QString text = line.text();
        const QString tooLong = QStringLiteral("Line exceeds 80 characters");
        const auto refuse = [this, &tooLong]() {
            if (!lineLimitCursorShown)
                QApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
            lineLimitCursorShown = true;
            QApplication::beep();
            statusBar()->showMessage(tooLong, 3000);
        };
        const auto breakAt = [&line](int index) {
            QTextCursor breaker(line);
            breaker.setPosition(line.position() + index);
            breaker.insertText(QStringLiteral("\n"));
        };
        const bool inField = text.size() > 80 && insideTextField(this, line);
        if (column <= 80 && text.size() > 80) {
            const int space = lastBreakableSpace(text, inField, 79);
            if (space < 1)
                refuse();
            else if (!text.mid(space).trimmed().isEmpty())
                breakAt(space);
        } else if (column > 80) {
            statusBar()->showMessage(tooLong, 3000);
            const int space = lastBreakableSpace(text, inField, 80);
            if (space < 1)
                refuse();
            else
                breakAt(space);
        }
    }

    cursor = textEdit->textCursor();
    if (preprintLive && cursor.block().text().trimmed().startsWith(QLatin1String("data_"), Qt::CaseInsensitive)) {
        QString current;
        if (listDatablocks(&current) != datablocks.size()) {
            disableTextEditV(true);
            prompter::instance()->warning(this, tr("Kestrow"),
                                 tr("The data blocks have changed - \n you will need to regenerate the preprint \n "
                                    "if you wish to edit it"));
            preprintLive = false;
        }
    }

    if (forcedCursorUpdate && preprintLive) {
        // The dialog that made the change has the focus: the update is
        // made at once, whatever the focus.
        preprintUpdateTimer->stop();
        updatePreprintC(1);
    } else if (!cursor.hasSelection() && preprintLive) {
        if (!holdPreprintUpdate)
            preprintUpdateTimer->start();
    } else {
        QString block;
        QString dataName;
        getCurrentBlockAndName(&block, &dataName, 1);
        keepCursorOutOfProtectedItem(block, dataName, cursor);
    }
}

void cifedit::showCifCursorPosition(bool withLine)
{
    const QTextCursor cursor = textEdit->textCursor();
    const QTextBlock line = cursor.block();
    QString status = QStringLiteral("Col: ") + QString::number(cursor.position() - line.position());
    if (withLine || line.position() != lastCursorLine) {
        status = QStringLiteral("Line: ") + QString::number(line.blockNumber() + 1) + QStringLiteral("; ") + status;
        lastCursorLine = line.position();
    }
    statusBar()->showMessage(status);
}

void cifedit::cifContentsChange()
{
    // The macromolecular view follows every edit, whoever made it (a
    // replacement of the find dialog too), once the edits pause.
    if (mmCifView && mmViewShown && preprintLive && !cifLoading)
        mmViewTimer->start();
    // An edit that leaves the cursor where it was (a forward deletion, a cut
    // of a selection made from its end) moves no cursor: the preprint follows
    // it all the same.
    if (!preprintLive || holdPreprintUpdate || cifInsertGuard || cifLoading || preprintBusy || !textEdit->hasFocus())
        return;
    preprintUpdateTimer->start();
}

void cifedit::keepCursorOutOfProtectedItem(const QString &block, const QString &dataName, const QTextCursor &cursor)
{
    if (!isProtected(dataName))
        return;
    const CifDataItem item = getCifData(block, dataName, QString(), QString(), 1, 1, 0);
    const int lineStart = textEdit->document()->findBlock(item.namePosition).position();
    if (cursor.position() >= lineStart && cursor.position() <= item.valueEnd) {
        QTextCursor outside(textEdit->document());
        outside.setPosition(qMax(0, lineStart - 1));
        textEdit->setTextCursor(outside);
    }
}
