#include "core/cifcore.h"

#include "core/ciffiletext.h"
#include "core/cifheadingindex.h"
#include "core/cifsyntaxblockdata.h"
#include "core/ciftextlines.h"
#include "core/ciftextsnapshot.h"

#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTextDocument>

cifCore::cifCore(QWidget *parent, logService *log)
    : cifToHtm(parent, log), cifObject(nullptr), useCifObject(false), cifDocument(nullptr), cifHighlighter(nullptr),
      newDicForm(nullptr), lastValueStart(0), lastValueEnd(0), textSnapshot(new cifTextSnapshot),
      headingLines(new cifHeadingIndex)
{
}

cifCore::~cifCore() = default;

void cifCore::setTextEdit(QTextDocument *document)
{
    cifDocument = document;
}

void cifCore::setTextEdit(QTextDocument *document, QString plainText)
{
    cifDocument = document;
    textSnapshot->adoptPlainText(document, std::move(plainText));
}

bool cifCore::restoreCifText(const QString &textBefore, int undoBefore)
{
    if (!cifDocument || cifDocument->toRawText() == textBefore)
        return false;
    while (cifDocument->availableUndoSteps() > undoBefore && cifDocument->isUndoAvailable())
        cifDocument->undo();
    if (cifDocument->toRawText() != textBefore)
        cifDocument->setPlainText(textBefore);
    return true;
}

void cifCore::setTextSnapshotEnabled(bool on)
{
    textSnapshot->setEnabled(on);
}

cifTextLines cifCore::textLines(int position)
{
    // The snapshot follows cifDocument itself, so a document bound by
    // assigning the member is read as it is too.
    return cifTextLines(cifDocument, position, textSnapshot->update(cifDocument));
}

int cifCore::findText(const QString &text, int from, Qt::CaseSensitivity sensitivity)
{
    if (!cifDocument)
        return -1;
    if (const cifTextSnapshot *snapshot = textSnapshot->update(cifDocument))
        return snapshot->find(text, from, -1, sensitivity);
    const QTextCursor found = cifDocument->find(
        text, from, sensitivity == Qt::CaseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    return found.isNull() ? -1 : found.selectionStart();
}

QString cifCore::fileText(QTextDocument *document)
{
    if (!document)
        return QString();
    const cifTextSnapshot *snapshot = document == cifDocument ? textSnapshot->update(cifDocument) : nullptr;
    return snapshot ? cifFileText::fromRaw(snapshot->text()) : cifFileText::of(document);
}

int cifCore::findDatablock(const QString &block)
{
    // A heading is only taken where the ";" toggle puts the line outside a
    // text field (or where the field turns out to be a stray ";" line): new
    // items are written right after the line found, and they must never land
    // inside a text field.
    if (const cifHeadingIndex *index = headingIndex()) {
        for (const int at : index->byName.value(block)) {
            if (!index->headings.at(at).inTextField)
                return index->positionOf(at);
        }
        return -1;
    }
    return walkHeadings(textLines(), [this, &block](const QStringRef &trimmed, int position, int fieldStart) {
        const QStringRef word = cifText::firstWord(trimmed);
        return word.mid(5) == block &&
               (fieldStart == -1 || !checkDatanameInTextfield(word.toString(), position, fieldStart));
    });
}

QString cifCore::findCurrentDatablock(const int &position)
{
    if (!cifDocument)
        return QString();
    // The text-field state of a line follows from every ";" line above it, so
    // the walk comes down from the first line: a position inside a text field
    // then belongs to the block around the field, and a heading-like line
    // inside a field is never taken for the block's heading.
    QTextBlock target = cifDocument->findBlock(position);
    if (!target.isValid())
        target = cifDocument->begin();
    const int targetPosition = target.position();

    QString name;
    bool inTextField = false;
    QList<QPair<QString, int>> fieldHeadings; // met since the last real heading
    for (cifTextLines lines = textLines(); !lines.atEnd() && lines.position() <= targetPosition;
         lines.nextWith(QStringLiteral(";d"))) {
        const QStringRef raw = lines.text();
        if (raw.startsWith(QLatin1Char(';')))
            inTextField = !inTextField;
        if (cifText::lineKey(raw) != QLatin1Char('d'))
            continue;
        const QStringRef trimmed = raw.trimmed();
        if (!cifText::isHeading(trimmed))
            continue;
        if (inTextField) {
            fieldHeadings.append(qMakePair(cifText::firstWord(trimmed).toString(), lines.position()));
            continue;
        }
        name = cifText::firstWord(trimmed).mid(5).toString();
        fieldHeadings.clear();
    }
    for (const auto &heading : fieldHeadings)
        logTextFieldWarning(heading.first, heading.second);
    return name;
}

QList<Cifblock> cifCore::getDatablocks()
{
    QList<Cifblock> blocks;
    if (useCifObject)
        return readerDatablocks();
    if (!cifDocument)
        return blocks;

    int fieldStart = -1;
    bool structure = false;
    bool powder = false;
    bool chargeDensity = false;
    bool modulated = false;
    bool blockOpen = false;
    static const QRegExp geometry(QStringLiteral("_geom_(bond|angle|contact|torsion)_"));

    auto closeBlock = [&](int end) {
        Cifblock &open = blocks.last();
        open.structure = structure;
        open.powder = powder;
        open.density = chargeDensity;
        open.modulated = modulated;
        open.endPos = end;
        structure = powder = chargeDensity = modulated = false;
        blockOpen = false;
    };

    // At most one flag a line, tested in this order.
    auto flagLine = [&](const QStringRef &trimmed) {
        if (trimmed.startsWith(QLatin1String("_atom_site_"), Qt::CaseInsensitive) ||
            (trimmed.startsWith(QLatin1String("_geom_"), Qt::CaseInsensitive) &&
             geometry.indexIn(trimmed.toString().toLower()) == 0))
            structure = true;
        else if (trimmed.startsWith(QLatin1String("_pd_proc_"), Qt::CaseInsensitive))
            powder = true;
        else if (trimmed.startsWith(QLatin1String("_atom_rho_"), Qt::CaseInsensitive))
            chargeDensity = true;
        else if (trimmed.startsWith(QLatin1String("_space_group_symop_ssg"), Qt::CaseInsensitive) ||
                 trimmed.startsWith(QLatin1String("_space_group_ssg"), Qt::CaseInsensitive))
            modulated = true;
    };

    // The last line counts whatever it begins with; every walk stops at it.
    for (cifTextLines lines = textLines(); !lines.atEnd(); lines.nextWith(QStringLiteral(";_d"))) {
        const int at = lines.position();
        const QStringRef raw = lines.text();
        if (raw.startsWith(QLatin1Char(';')))
            fieldStart = fieldStart == -1 ? at : -1;
        const bool lastLine = lines.isLastLine();
        // Flags come from data names, blocks from headings.
        const QChar first = cifText::lineKey(raw);
        if (!lastLine && first != QLatin1Char('_') && first != QLatin1Char('d'))
            continue;
        const QStringRef trimmed = raw.trimmed();
        const bool heading = cifText::isHeading(trimmed);
        if (!heading && !lastLine) {
            if (fieldStart == -1)
                flagLine(trimmed);
            continue;
        }

        const bool inField = fieldStart != -1;
        if (inField) {
            const QString word = cifText::firstWord(trimmed).toString();
            if (checkDatanameInTextfield(word, at, fieldStart)) {
                logTextFieldWarning(word, at);
                continue;
            }
            fieldStart = -1;
        }
        if (!heading) {
            // The last line. When the text ends without a line break it is a
            // line of content, and the block ends with it rather than before it.
            if (!inField)
                flagLine(trimmed);
            if (blockOpen)
                closeBlock(trimmed.isEmpty() ? at - 1 : at + raw.size());
            continue;
        }
        if (blockOpen)
            closeBlock(at - 1);
        Cifblock block;
        block.name = cifText::firstWord(trimmed).mid(5).toString();
        block.altName = block.name;
        block.htmlId = datablockIdToHtm(block.name);
        block.startPos = at;
        blocks.append(block);
        blockOpen = true;
        // A heading on the last line makes a block of that one line.
        if (lastLine)
            closeBlock(at + raw.size());
    }
    return blocks;
}

void cifCore::logTextFieldWarning(const QString &word, int position)
{
    logmsgOnce(QStringLiteral("Warning: ") + word.toHtmlEscaped() + QStringLiteral(" found in text field (<a href=\"") +
                   QString::number(position) + QStringLiteral("\">go to line</a>)"),
               2);
}

void cifCore::markErrorLine(QTextBlock line, int column)
{
    if (!line.isValid())
        return;
    line.setUserState(999);
    auto *data = new syntaxBlockData;
    cifError error;
    error.start = column;
    error.length = qMax(0, line.length() - 1 - column);
    data->errors.append(error);
    line.setUserData(data);
    if (cifHighlighter)
        cifHighlighter->rehighlightBlock(line);
}

int cifCore::documentLineStart(int lineNumber) const
{
    if (!cifDocument)
        return 0;
    const QTextBlock line = cifDocument->findBlockByNumber(lineNumber);
    return line.isValid() ? line.position() : 0;
}

QTextCursor cifCore::cursorAfterHeading(int headingPosition)
{
    // The start of the line after the heading, by text line rather than by
    // displayed line (a wrapped heading must not be split); a heading on the
    // last line gets a line break after it first.
    QTextCursor cursor(cifDocument);
    cursor.setPosition(headingPosition);
    if (!cursor.movePosition(QTextCursor::NextBlock)) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("\n"));
    }
    return cursor;
}
