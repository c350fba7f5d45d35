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
        if (mmCifView || modeCB || refCheckActive || !preprintLive)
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
    QString pattern = QStringLiteral("(");
    const QList<Cifblock> blocks = getDatablocks();
    for (const Cifblock &block : blocks) {
        if (!block.structure)
            continue;
        const CifDataItem item = getCifDataAlpha(block.name, QStringLiteral("_atom_site_label"), QString(),
                                                 QString(), 0, 1, 1);
        if (!item.looped) {
            logmsg(tr("No atom site data?"), 1);
            continue;
        }
        // Labels are taken literally: one holding a pattern character must
        // not change what the line patterns match.
        for (const QString &label : CifLoop(item, QString()).getValues(QStringLiteral("_atom_site_label")))
            pattern += QLatin1Char('|') + QRegExp::escape(label);
    }
    return pattern + QLatin1Char(')');
}

QStringList cifedit::authorNames()
{
    QStringList names;
    for (const Cifblock &block : getDatablocks()) {
        const CifDataItem item = getCifDataAlpha(block.name, QStringLiteral("_publ_author_name"), QString(),
                                                 QString(), 0, 1, 1);
        const QStringList values = item.looped ? CifLoop(item, QString()).getValues(QStringLiteral("_publ_author_name"))
                                               : QStringList{item.value};
        for (const QString &name : values) {
            if (!nullvalue(name) && name != QLatin1String("NOT FOUND"))
                names.append(name.trimmed());
        }
    }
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
