/*
 * Spell-checks the document of a text pane, one rejected word at a time. searchText walks the text
 * blocks from the cursor, puts the words to the checker and stops at the first one it rejects,
 * leaving it selected in the pane and held in current; the action buttons deal with that word and
 * call searchText again. The first search starts in the constructor, and the walk wraps at the end
 * of the document, with startingPoint and nearStart telling when it has come full circle. Closing
 * sets quitFlag, which ends a running search, and stops the checker if it was started.
 */
#include "dialogs/trovspell.h"

#include "common/textescape.h"
#include "services/prompter.h"
#include "dialogs/spellthread.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace
{

// The search begins at the start of the selection rather than after it.
const char restartMarker[] = "BrElK";

// Two or more letters (the underscore counts as one, so that data and block
// names inside prose are found whole and skipped), each optionally with a
// CIF accent code, optionally followed by "'s".
const char wordPattern[] =
    "(?:\\\\[`'\\^%\\(\\)<>,\\.\"/;])?[A-Za-z_](?:(?:\\\\[`'\\^%\\(\\)<>,\\.\"/;])?[A-Za-z_])+(?:'s)?";

const char numbersAndFlags[] = "[_\\-\\?\\d\\.\\(\\)\\[\\]\\{\\}\\s]";

// The line with the program's identifiers of the blocks (a UUID in braces,
// as "_kestrow_datablock.id" and the info loop hold them) blanked out: their
// hexadecimal pieces are no words. The words after them keep their places.
QString withoutIdentifiers(QString line)
{
    static const QRegExp identifier(QStringLiteral(
        "\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}"));
    // searchText adds match offsets in this text to the block's position, so the length must not
    // change: an identifier, 36 characters and two braces, becomes 38 spaces.
    for (int at = identifier.indexIn(line); at >= 0; at = identifier.indexIn(line, at))
        line.replace(at, identifier.matchedLength(), QString(identifier.matchedLength(), QLatin1Char(' ')));
    return line;
}

} // namespace

trovSpell::trovSpell(QWidget *parent, QTextEdit *pane, const QString &title, const QString &userFolder,
                     const QString &atomLabels, const QStringList &names, const QStringList &programNames)
    : QDialog(parent), wordEdit(new QLineEdit(this)), wordList(new QListWidget(this)),
      ignoreButton(new QPushButton(tr("Ignore"), this)), ignoreAllButton(new QPushButton(tr("Ignore all"), this)),
      changeButton(new QPushButton(tr("Change"), this)), changeAllButton(new QPushButton(tr("Change all"), this)),
      storeButton(new QPushButton(tr("Add to dictionary"), this)), infoLabel(new QLabel(this)),
      closeButton(new QPushButton(tr("Close"), this)), current(QLatin1String(restartMarker)), labels(atomLabels),
      textEdit(pane)
{
    setWindowTitle(title);
    resize(450, 262);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *wordColumn = new QVBoxLayout;
    wordColumn->addWidget(wordEdit);
    wordColumn->addWidget(wordList);
    outer->addLayout(wordColumn);
    auto *buttonColumn = new QVBoxLayout;
    auto *ignoreRow = new QHBoxLayout;
    ignoreRow->addWidget(ignoreButton);
    ignoreRow->addWidget(ignoreAllButton);
    buttonColumn->addLayout(ignoreRow);
    auto *changeRow = new QHBoxLayout;
    changeRow->addWidget(changeButton);
    changeRow->addWidget(changeAllButton);
    buttonColumn->addLayout(changeRow);
    buttonColumn->addWidget(storeButton);
    infoLabel->setAlignment(Qt::AlignTop);
    infoLabel->setWordWrap(true);
    buttonColumn->addWidget(infoLabel);
    buttonColumn->addStretch();
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(closeButton);
    buttonColumn->addLayout(closeRow);
    outer->addLayout(buttonColumn);

    connect(ignoreButton, &QPushButton::clicked, this, &trovSpell::ignoreWord);
    connect(ignoreAllButton, &QPushButton::clicked, this, &trovSpell::ignoreAll);
    connect(changeButton, &QPushButton::clicked, this, &trovSpell::changeWord);
    connect(changeAllButton, &QPushButton::clicked, this, &trovSpell::changeWordAll);
    connect(storeButton, &QPushButton::clicked, this, &trovSpell::storeWord);
    connect(wordList, &QListWidget::itemClicked, this, &trovSpell::selectWord);
    connect(closeButton, &QPushButton::clicked, this, &trovSpell::quitspelling);
    ignoreAllButton->setFocus();
    storeButton->setToolTip(userFolder + QLatin1String("user.dic"));
    installEventFilter(this);

    const QTextBlock cursorBlock = textEdit->textCursor().block();
    // The round ends at the block after the cursor's, because the cursor's own block may at first
    // be checked only from the cursor on. From the last block the round ends at 0.
    startingPoint = cursorBlock.next().isValid() ? cursorBlock.next().position() : 0;
    lastBlock = startingPoint;
    nearStart = true;

    checker = new spellThread(userFolder, atomLabels, names, programNames);
    if (checker->start()) {
        // Runs inside the constructor: the first search, its questions and even a close can happen
        // before the caller has its pointer.
        searchText();
        return;
    }
    // Without a dictionary every word would pass: the dialog says so and
    // checks nothing.
    engineFailed = true;
    setActionsEnabled(false);
    infoLabel->setText(tr("No spelling dictionary could be loaded from %1").arg(checker->affixPath()));
    prompter::instance()->warning(this, tr("Kestrow spellcheck"), tr("Unable to start Aspell or Ispell"));
}

trovSpell::~trovSpell()
{
    // A dialog that goes with the main window is never closed: the words
    // added in it are written all the same.
    if (!closed && !engineFailed) {
        // No question while the windows go: the reason goes to the
        // program's error output.
        const QString error = checker->stop();
        if (!error.isEmpty())
            qWarning().noquote() << textEscape::messageText(tr("Cannot write file %1: %2.").arg(checker->userListPath(), error));
    }
    delete checker;
}

void trovSpell::setActionsEnabled(bool on)
{
    for (QPushButton *button : {ignoreButton, ignoreAllButton, changeButton, changeAllButton, storeButton})
        button->setEnabled(on);
}

bool trovSpell::askContinue(const QString &text)
{
    // Closing the box counts as "Quit", so that no check runs on unasked.
    return prompter::instance()->ask(this, QMessageBox::Question, tr("Kestrow"), text,
                                     {tr("Continue"), tr("Quit")}, -1, 1) == 0;
}

bool trovSpell::skipsLine(const QString &line) const
{
    static const QRegExp letters(QStringLiteral("[A-Za-z][A-Za-z]+"));
    // A data name alone or with one value is skipped, as is one followed by a quote or a comment.
    // The line _cell_length_a 5.43 is skipped; _cell_length_a was measured twice is prose and gets
    // checked.
    static const QRegExp dataName(QStringLiteral(
        "^\\s*_[A-Za-z]+[_\\.A-Za-z1-9/%]+(\\s*$|\\s+#|\\s+'|\\s+\"|\\s+\\S+\\s*$|\\s+\\S+\\s*#)"));
    static const QRegExp comment(QStringLiteral("^\\s*#"));
    if (letters.indexIn(line) < 0 || dataName.indexIn(line) == 0 || comment.indexIn(line) == 0)
        return true;
    // Built on each call because labels is set per dialog. It goes in as pattern text and must
    // itself be a regular expression. If it matches C1, the atom row C1 C 0.123(4) 0.25 0.5 0.05
    // Uani is skipped.
    const QRegExp atomSite(QLatin1String("^\\s*") + labels + QLatin1String("\\s+([A-Za-z][A-Za-z0-9]*)?\\s*") +
                           QLatin1String(numbersAndFlags) +
                           QLatin1String("+(calc|Uiso|Biso|Uani|Bani|Uovl|Bovl|Umpe)"));
    if (atomSite.indexIn(line) == 0)
        return true;
    // Rows made up wholly of labels, numbers and yes or no flags, such as C1 C2 1.523(3) . ? yes
    // when labels matches C1 and C2; exactMatch demands that nothing else stands in the line.
    const QRegExp labelRow(QLatin1String("^\\s*(") + labels + QLatin1String("*") + QLatin1String(numbersAndFlags) +
                           QLatin1String("*(yes|no|y|n)?)+$"));
    return labelRow.exactMatch(line);
}

void trovSpell::searchText()
{
    // Events run during the search, so the action buttons are off until it ends; a second search
    // must not start inside this one. Close stays usable and works through quitFlag.
    setActionsEnabled(false);
    // Undone once near the end, so the loops must be left with break: a return in between would
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextCursor cursor = textEdit->textCursor();
    int start;
    if (cursor.hasSelection()) {
        // After a stop the rejected word is still selected, and starting behind it keeps the
        // search from finding it again. The marker has to be tested here, before current is
        // cleared below.
        start = current == QLatin1String(restartMarker) ? cursor.selectionStart() : cursor.selectionEnd();
    } else {
        cursor.movePosition(QTextCursor::StartOfWord);
        start = cursor.position();
    }
    wordEdit->clear();
    wordList->clear();
    current.clear();

    QTextDocument *document = textEdit->document();
    const QRegExp word{QLatin1String(wordPattern)};
    QTextBlock block = document->findBlock(start);
    bool firstBlock = true;
    bool found = false;
    while (!found && !quitFlag) {
        windowWork::letEventsRun();
        if (quitFlag)
            break;
        for (; block.isValid() && !found; block = block.next()) {
            windowWork::letEventsRun();
            if (quitFlag)
                break;
            // nearStart holds on the first leg, so passing startingPoint raises no question. With
            // blocks at 0, 10, 25 and 40, a start at 10 and startingPoint 25, the flag falls at
            // 40; after the wrap 0 and 10 are checked, and 25 brings the question.
            if (nearStart) {
                if (block.position() > startingPoint)
                    nearStart = false;
            } else if (block.position() == startingPoint) {
                if (!askContinue(tr("Reached starting point of this spellcheck"))) {
                    quitFlag = true;
                    break;
                }
                // The question takes the focus from the dialog, for which eventFilter turns the
                // caption to Continue; the search goes on, so it is turned back.
                ignoreButton->setText(tr("Ignore"));
            }
            lastBlock = block.position();
            // Only the first block starts midway: a start of 57 in a block at 40 gives 17.
            const int from = firstBlock ? qMax(0, start - block.position()) : 0;
            firstBlock = false;
            const QString text = withoutIdentifiers(block.text());
            if (skipsLine(text))
                continue;
            for (int at = word.indexIn(text, from); at >= 0; at = word.indexIn(text, at + word.matchedLength())) {
                wordList->clear();
                const QString candidate = word.cap(0);
                if (candidate.contains(QLatin1Char('_')))
                    continue;
                QStringList suggestions;
                if (checker->lookup(candidate, &suggestions))
                    continue;
                QTextCursor selection(document);
                selection.setPosition(block.position() + at);
                selection.setPosition(block.position() + at + candidate.size(), QTextCursor::KeepAnchor);
                // This selection is also the memory of where the search stood: the next searchText
                // starts from its end, and the change methods replace it.
                textEdit->setTextCursor(selection);
                wordEdit->setText(selection.selectedText());
                wordList->addItems(suggestions);
                current = candidate;
                found = true;
                break;
            }
            if (found)
                break;
        }
        if (found || quitFlag)
            break;
        if (!askContinue(tr("End of document reached -\n continue from beginning?"))) {
            quitFlag = true;
            break;
        }
        block = document->begin();
        firstBlock = false;
        ignoreButton->setText(tr("Ignore"));
    }
    setActionsEnabled(true);
    QApplication::restoreOverrideCursor();
    if (quitFlag)
        close();
}

void trovSpell::ignoreWord()
{
    // The button's caption is its state: eventFilter sets Continue when the user leaves the
    // dialog, and both places must use the same translated text. As Ignore it only searches on, so
    // the same word is reported again at its next occurrence.
    if (ignoreButton->text() == tr("Continue")) {
        ignoreButton->setText(tr("Ignore"));
        setActionsEnabled(true);
        current = QLatin1String(restartMarker);
        // The check goes round to where the user left the cursor.
        const QTextBlock block = textEdit->textCursor().block();
        const int position = block.position();
        // A cursor beyond the last block checked, or before both that block and the starting
        // point, begins a new round that ends after the cursor's block: position 10 and length 15
        // give 25. Elsewhere the old end point stays.
        if (position > lastBlock || (position < lastBlock && position < startingPoint))
            startingPoint = position + block.length();
        nearStart = true;
    }
    searchText();
}

void trovSpell::ignoreAll()
{
    checker->ignore(current);
    searchText();
}

void trovSpell::storeWord()
{
    checker->store(current);
    searchText();
}

// The user can move the pane's cursor while the dialog is open; without this test a change would
// overwrite whatever is selected there.
bool trovSpell::selectionIsCurrentWord() const
{
    const QTextCursor cursor = textEdit->textCursor();
    return cursor.hasSelection() && cursor.selectedText() == current;
}

void trovSpell::changeWord()
{
    if (selectionIsCurrentWord()) {
        QTextCursor cursor = textEdit->textCursor();
        cursor.insertText(wordEdit->text());
        textEdit->setTextCursor(cursor);
        emit wordReplaced(cursor.position());
    }
    searchText();
}

void trovSpell::changeWordAll()
{
    if (selectionIsCurrentWord()) {
        const QString target = textEdit->textCursor().selectedText();
        const QString replacement = wordEdit->text();
        // The escape makes the backslashes of accent codes literal. The word boundaries and the
        // underscore tests keep parts of longer words and names out: replacing teh leaves tehran
        // and teh_1 alone.
        const QRegExp whole(QLatin1String("\\b") + QRegExp::escape(target) + QLatin1String("\\b"));
        QTextDocument *document = textEdit->document();
        QList<int> positions;
        int from = 0;
        for (;;) {
            QTextCursor found = document->find(target, from, QTextDocument::FindCaseSensitively);
            if (found.isNull())
                break;
            const QString line = found.block().text();
            const int offset = found.selectionStart() - found.block().position();
            const int after = offset + target.size();
            const bool qualifies = whole.indexIn(line, offset) == offset &&
                                   (offset == 0 || line.at(offset - 1) != QLatin1Char('_')) &&
                                   (after >= line.size() || line.at(after) != QLatin1Char('_'));
            if (qualifies) {
                found.insertText(replacement);
                // Replacements run forward from the start of the document, so a position once
                // recorded is not moved by the later ones.
                positions.append(found.position());
            }
            // Searching on after the inserted text, so that an occurrence
            // inside the replacement is never replaced again.
            from = found.position();
        }
        if (!positions.isEmpty())
            emit wordsReplaced(positions);
    }
    searchText();
}

void trovSpell::selectWord(QListWidgetItem *item)
{
    if (item)
        wordEdit->setText(item->text());
}

void trovSpell::quitspelling()
{
    quitFlag = true;
    close();
}

void trovSpell::closeEvent(QCloseEvent *event)
{
    quitFlag = true;
    if (!engineFailed) {
        // stop returns the reason as text, empty when there is nothing to report. A failure brings
        // a warning but does not keep the dialog open.
        const QString error = checker->stop();
        if (!error.isEmpty())
            prompter::instance()->warning(this, tr("Kestrow spellcheck"),
                                          tr("Cannot write file %1:\n%2.").arg(checker->userListPath(), error));
    }
    // Tells the destructor not to stop the checker a second time.
    closed = true;
    event->accept();
}

bool trovSpell::eventFilter(QObject *watched, QEvent *event)
{
    // The other action buttons go off, so the only way to go on checking is Continue, which
    // restarts from the user's cursor. The event itself is still passed on to QDialog.
    if (watched == this && event->type() == QEvent::WindowDeactivate && !isActiveWindow()) {
        // The user went to the main window (or a question of the search
        // opened): the word shown may no longer be where it was.
        ignoreButton->setText(tr("Continue"));
        for (QPushButton *button : {ignoreAllButton, changeButton, changeAllButton, storeButton})
            button->setEnabled(false);
    }
    return QDialog::eventFilter(watched, event);
}
