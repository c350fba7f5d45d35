// The CIF pane's find/replace and spelling commands: each opens its tool
// window on the pane and carries the window's replacements on to the
// preprint through the pane's own cursor handling.
#include "app/cifedit.h"

#include "common/cifloop.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/findrepform.h"
#include "dialogs/trovspell.h"

#include <QApplication>
#include <QRegExp>
#include <QTextCursor>
#include <QTextFrame>

void cifedit::findrep()
{
    if (currentFile.isEmpty())
        return;
    // The preprint's editable frames come with the preprint's editing; until
    // then the search runs on the CIF pane, from which the preprint follows.
    QList<QTextFrame *> noFrames;
    auto *dialog = new findRepForm(this, textEdit, tr("Find/replace in CIF"), noFrames,
                                   textEdit->textCursor().selectedText());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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
