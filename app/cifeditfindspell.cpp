// The find/replace and spelling commands: each opens its tool window on a
// pane and carries the window's replacements on to the other pane, from the
// CIF through the pane's own cursor handling, from the preprint straight
// into the item of the frame.
#include "app/cifedit.h"

#include "common/cifloop.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/findrepform.h"
#include "dialogs/htmtextedit.h"
#include "dialogs/trovspell.h"

#include <QApplication>
#include <QRegExp>
#include <QTextCursor>
#include <QTextFrame>

void cifedit::findrep()
{
    if (currentFile.isEmpty())
        return;
    QList<QTextFrame *> frames;
    const bool preprint = textEditV->hasFocus();
    if (preprint) {
        // In the preprint only the paper's own texts take a replacement,
        // and each one goes on into the CIF.
        if (mmCifView || modeCB || refusedForReferenceCheck() || !preprintLive)
            return;
        frames << titleFrame << titleFootnoteFrame << keywordsFrame << synopsisFrame << abstractFrame;
        if (modeE)
            frames << relatedLitFrame;
        else if (modeEX)
            frames << manuscriptTextFrame << synthesisFrame << refinementDetailsFrame;
        else
            frames << bodyFrame << commentFrame << exptlPrepFrame << exptlRefinementFrame;
        frames << acknowledgementsFrame << referencesFrame;
        if (!modeE)
            frames << figuresFrame;
        frames.removeAll(nullptr);
        if (frames.isEmpty())
            return;
    }
    QTextEdit *pane = preprint ? static_cast<QTextEdit *>(textEditV) : textEdit;
    auto *dialog = new findRepForm(this, pane, preprint ? tr("Find/replace in PREPRINT") : tr("Find/replace in CIF"),
                                   frames, pane->textCursor().selectedText());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (preprint)
        connect(dialog, &findRepForm::replacementMadeInFrame, this, &cifedit::findrepUpdateV);
    else
        connect(dialog, &findRepForm::replacementMade, this, &cifedit::findrepUpdate);
    findDialog = dialog;
    dialog->show();
    // The search text is typed next: the tool window takes the keys, which
    // would otherwise go on into the pane and replace its selection.
    dialog->activateWindow();
    dialog->raise();
}

void cifedit::findrepUpdate(int position)
{
    Q_UNUSED(position);
    // The dialog has the focus: the cursor handling runs all the same.
    forcedCursorUpdate = true;
    keystrokeMirrored = false;
    textEdit_cursorPositionChanged();
    forcedCursorUpdate = false;
}

QString cifedit::atomLabelPattern()
{
    // The element symbol C is always a member, so that the alternation never
    // matches an empty label.
    QString pattern = QStringLiteral("(C");
    // The blocks as the text holds them now, with any added since the load.
    const QList<Cifblock> blocks = getDatablocks();
    for (const Cifblock &block : blocks) {
        if (!block.structure)
            continue;
        QList<CifAtomSite> sites;
        if (!getAtomSiteData(block.name, &sites))
            logmsg(tr("No atom site data?"), 2);
        // Labels are taken literally: "O(1)" or "C1*" must not change what
        // the line patterns match.
        for (const CifAtomSite &site : qAsConst(sites))
            pattern += QLatin1Char('|') + QRegExp::escape(site.label);
    }
    return pattern + QLatin1Char(')');
}

QStringList cifedit::authorNames()
{
    QStringList names;
    // A CIF without authors leaves no names of an earlier read behind.
    paperAuthors.clear();
    getAuthors(QStringList(), 2);
    for (const Cifauthor &author : qAsConst(paperAuthors))
        names.append(author.name.trimmed());
    // The surnames of the cited authors are names, not misspellings.
    getReferences(0, QStringList());
    for (const CifReference &reference : qAsConst(paperRefs))
        names += reference.surnames;
    return names;
}

void cifedit::spellCheckCif()
{
    if (currentFile.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString labels = atomLabelPattern();
    const QStringList names = authorNames();
    QApplication::restoreOverrideCursor();
    if (spellDialog)
        spellDialog->deleteLater();
    auto *dialog =
        new trovSpell(this, textEdit, tr("Spell check in CIF"), userDir, labels, names, computingProgramNames());
    connect(dialog, &trovSpell::wordReplaced, this, &cifedit::findrepUpdate);
    connect(dialog, &trovSpell::wordsReplaced, this, &cifedit::spellUpdate);
    spellDialog = dialog;
    if (!dialog->failedToStart() && dialog->currentWord().isEmpty())
        return; // the check ended before a word was shown
    dialog->show();
}
