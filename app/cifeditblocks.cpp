/*
 * Keeps the editor's list of data blocks, the block combo and the text cursor in step with the CIF
 * text. The text itself is the source: listDatablocks walks its headings, refills the combo and
 * compares them by position with the records in datablocks. A combo entry comes back through
 * gotoDatablock, which either moves the cursor to that heading or starts an import or a new block.
 * New blocks go through insertBlock, which adds a record at the same end of datablocks as the text
 * it inserts, and insertHeld, which raises the update flags around the edit.
 */
#include "app/cifedit.h"

#include "app/datanamefinder.h"

#include "services/prompter.h"
#include "core/ciftextlines.h"
#include "dialogs/ciftextedit.h"

#include <QComboBox>
#include <QFile>
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextStream>
#include <QTimer>

namespace
{

// Selects the character at position so that the pane scrolls it into view.
void selectCharacterAt(QTextEdit *pane, int position)
{
    QTextCursor cursor(pane->document());
    cursor.setPosition(position);
    // At the end of the document there is no next character, so the selection stays empty and the
    // cursor just stands there.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
}

} // namespace

// Returns the number of headings counted. *currentBlock is written only when the walk meets or
// passes the cursor line, so without focus it keeps the caller's value.
int cifedit::listDatablocks(QString *currentBlock)
{
    blockComboBox->clear();
    blockComboBox->setEditText(QString());
    QString runningName;
    int count = 0;
    int stored = 0;
    // The start of the cursor's line is taken, not the cursor itself, because it is compared with
    // line starts from the walk. Without focus it is -1, which neither test below can match, since
    // previous also starts at -1.
    const int cursorLine = textEdit->hasFocus() ? textEdit->textCursor().block().position() : -1;
    // The combo shows the block that holds the cursor line, named as far as
    // the walk has come when it gets there (the names added up to then).
    const auto showCursorBlock = [&]() {
        blockComboBox->setEditText(runningName);
        *currentBlock = runningName;
    };
    int fieldStart = -1;
    int previous = -1;
    // Only field delimiters and block headings matter, and the walk passes
    // over every other line without reading it: a large CIF has hundreds of
    // thousands of lines.
    for (cifTextLines lines = textLines(); !lines.atEnd(); lines.nextWith(QStringLiteral(";d"))) {
        const int at = lines.position();
        // The cursor line may be one the walk skips. With visited lines at 40 and 200 and the
        // cursor line at 120, the test holds at 200, before a heading there changes runningName,
        // so the name from 40 or earlier is shown.
        if (cursorLine > previous && cursorLine < at)
            showCursorBlock();
        previous = at;
        const QStringRef text = lines.text();
        // Semicolon lines alternate between opening and closing a text field; fieldStart holds the
        // start of the open one and -1 outside.
        if (text.startsWith(QLatin1Char(';')))
            fieldStart = fieldStart == -1 ? at : -1;
        const QStringRef trimmed = text.trimmed();
        if (cifText::isHeading(trimmed)) {
            const QString word = cifText::firstWord(trimmed).toString();
            if (fieldStart != -1) {
                // A heading inside an open field is either accepted as part of the text, with a
                // warning and no combo entry, or taken as proof that the field was never closed.
                // In the second case the field ends here and the heading counts.
                if (checkDatanameInTextfield(word, at, fieldStart)) {
                    logTextFieldWarning(word, at);
                } else {
                    fieldStart = -1;
                }
            }
            if (fieldStart == -1) {
                // The first five characters are the data_ prefix: data_abc gives abc.
                const QString name = word.mid(5);
                // Records are matched to headings by order, not by name, so a heading edited in
                // the text shows up as a rename. Only altName follows the text; name keeps its
                // value.
                if (stored < datablocks.size() && datablocks.at(stored).altName != name) {
                    logmsg(QLatin1String("Data block name changed from ") + datablocks.at(stored).altName.toHtmlEscaped() +
                               QLatin1String(" to ") + name.toHtmlEscaped(),
                           2);
                    datablocks[stored].altName = name;
                }
                blockComboBox->addItem(name);
                runningName = name;
                ++count;
                if (stored < datablocks.size() - 1)
                    ++stored;
            }
        }
        if (at == cursorLine)
            showCursorBlock();
    }
    // gotoDatablock recognises these entries by their exact text, so both places must change
    // together.
    if (!mmCifView) {
        blockComboBox->addItem(QStringLiteral("Import block"));
        blockComboBox->addItem(QStringLiteral("New trov block"));
    }
    // A mismatch is only reported; records are neither added nor removed here.
    if (count != datablocks.size())
        logmsg(QStringLiteral("Number of datablocks changed"), 1);
    return count;
}

// Fixed action entries are tested before block names. Otherwise the first heading with the given
// name is selected, and an unknown name leaves the cursor where it was.
void cifedit::gotoDatablock(const QString &entry)
{
    if (entry == QLatin1String("Import block"))
        return importCIF();
    if (entry == QLatin1String("New crystal block"))
        return insertBlock(1);
    if (entry == QLatin1String("New powder block"))
        return insertBlock(2);
    if (entry == QLatin1String("New trov block")) {
        QString details;
        // Asked before the wizard question so that the answer describes the text as it stood when
        // the entry was chosen.
        const bool noTrov = getTrovBlock(&details) == QLatin1String("NO TROV");
        if (prompter::instance()->yesNo(this, QMessageBox::Information, tr("Kestrow"),
                                        tr("Would you like to run the trovWizard\nto create a template manuscript?")))
            return trovwizAction_activated();
        if (noTrov)
            return insertBlock(0);
        const bool gather = prompter::instance()->yesNo(
            this, QMessageBox::Information, tr("Kestrow"),
            tr("Would you like include the current _publ_ items \nin the new block?"));
        // Kind -1 inserts a bare heading and gathers the publication items under it; kind 0
        // inserts the template file.
        insertBlock(gather ? -1 : 0);
        return rebuildCurrentPreprint();
    }
    for (QTextBlock line = textEdit->document()->begin(); line.isValid(); line = line.next()) {
        const QString text = line.text();
        const QStringRef trimmed = QStringRef(&text).trimmed();
        if (cifText::isHeading(trimmed) && cifText::firstWord(trimmed).mid(5) == entry) {
            selectCharacterAt(textEdit, line.position());
            return;
        }
    }
}

void cifedit::getCurrentBlockAndName(QString *block, QString *dataName, const int &force)
{
    // Stopped before the focus test, so a pending update is cancelled even when the method returns
    // early and leaves both outputs untouched.
    preprintUpdateTimer->stop();
    if (!textEdit->hasFocus() && force != 1)
        return;
    // dataNameAbove reports where it found the name, and the block is looked up from that place
    // rather than from the cursor. An empty name gives an empty block.
    int linePosition = -1;
    *dataName = dataNameAbove(textEdit->textCursor().block(), &linePosition);
    *block = dataName->isEmpty() ? QString() : findCurrentDatablock(linePosition);
}

QString cifedit::dataNameAbove(QTextBlock line, int *linePosition)
{
    return dataNames->dataNameAbove(line, linePosition);
}

// Takes either data_abc for a heading or a block and a data name separated by a space, as in "abc
// _cell_length_a". A negative position means not found, and the cursor stays.
void cifedit::gotoCifItem(const QString &target)
{
    const QStringList words = target.split(QLatin1Char(' '));
    const QString first = words.value(0);
    const int position = first.startsWith(QLatin1String("data_")) ? findDatablock(first.mid(5))
                                                                  : findDataname(first, words.value(1));
    if (position >= 0)
        selectCharacterAt(textEdit, position);
}

void cifedit::gotoCifPosNumber(const int &position)
{
    selectCharacterAt(textEdit, position);
}

void cifedit::gotoCifLineNumber(const int &line)
{
    QTextCursor cursor(textEdit->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, line - 1);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    textEdit->setTextCursor(cursor);
}

int cifedit::getCifLineNumber(QTextBlock block)
{
    int index = 0;
    for (QTextBlock line = textEdit->document()->begin(); line.isValid(); line = line.next(), ++index) {
        if (line.position() == block.position())
            return index;
    }
    return -1;
}

// The flags go up before insertText because the document signals its change during that call, and
// they stay up while the publication items are tidied.
void cifedit::insertHeld(QTextCursor *cursor, const QString &text, bool gatherPublicationItems)
{
    const bool wasSuspended = updatesSuspended;
    updatesSuspended = true;
    preprintBusy = true;
    cursor->insertText(text);
    if (gatherPublicationItems)
        tidyTrovItems(0, 0);
    preprintBusy = false;
    // A caller that had already suspended updates keeps them suspended.
    if (!wasSuspended)
        updatesSuspended = false;
}

// An unknown kind returns before anything is touched. Otherwise the record is added first and the
// text second.
void cifedit::insertBlock(const int &kind)
{
    struct Kind {
        int kind;
        const char *templateFile;
        const char *name;
        bool structure;
        bool powder;
        bool atFront;
    };
    static const Kind kinds[] = {
        {0, "trovblk.cif", "New_Global_Trov_Block", false, false, true},
        {1, "xtlblk.cif", "New_Crystal_Block", true, false, false},
        {2, "powblk.cif", "New_Powder_Block", true, true, false},
        {-1, "", "New_Global_Trov_Block", false, false, true},
    };
    const Kind *chosen = nullptr;
    for (const Kind &row : kinds) {
        if (row.kind == kind)
            chosen = &row;
    }
    if (!chosen)
        return;

    Cifblock record;
    record.name = QLatin1String(chosen->name);
    record.altName = record.name;
    record.structure = chosen->structure;
    record.powder = chosen->powder;
    // The record must stand where its heading will stand in the text, because listDatablocks pairs
    // the two by order. Kinds 0 and -1 insert at the start, 1 and 2 at the end.
    if (chosen->atFront)
        datablocks.prepend(record);
    else
        datablocks.append(record);

    // A new cursor on a document stands at position 0, which is where the front blocks go.
    QTextCursor cursor(textEdit->document());
    if (kind == -1) {
        // The publication items move into the new block, which stands first.
        insertHeld(&cursor, QStringLiteral("\ndata_New_Global_Trov_Block\n\n"), true);
        return;
    }
    // A template that cannot be read adds nothing; its record stays until
    // the list is built again.
    QFile file(appDir + QLatin1String("/dic/") + QLatin1String(chosen->templateFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString text = in.readAll();
    if (kind == 0) {
        // The blank lines go on the side facing the existing text, so that the neighbouring
        // heading keeps a line of its own.
        insertHeld(&cursor, text + QLatin1String("\n\n"));
    } else {
        cursor.movePosition(QTextCursor::End);
        insertHeld(&cursor, QLatin1String("\n\n") + text);
    }
    textEdit->setTextCursor(cursor);
}

// Appends the text as given and, unlike insertBlock, adds no record to datablocks.
void cifedit::insertBlockStr(const QString &text, const int &ignored)
{
    Q_UNUSED(ignored);
    QTextCursor cursor(textEdit->document());
    cursor.movePosition(QTextCursor::End);
    insertHeld(&cursor, QLatin1String("\n\n") + text);
    textEdit->setTextCursor(cursor);
}
