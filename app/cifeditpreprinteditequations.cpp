// TeX equations in the preprint: "Add equation" opens the equation editor
// on a new equation, a double click on an equation's image opens it on that
// equation, and each equation the editor hands back is put at the preprint
// cursor in a paper-body section and written into that section's cell.
#include "app/cifedit.h"

#include "services/prompter.h"
#include "dialogs/htmtextedit.h"
#include "print/ciftexeditor.h"

#include <QRegExp>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>

void cifedit::openTexEditor(const CifEquation &equation)
{
    CifEquation edited = equation;
    // The editor lives on after this returns (closing only hides it), so
    // that every equation it hands on is inserted.
    auto *editor = new CifTexEditor(&edited, this);
    connect(editor, &CifTexEditor::doneTexEditing, this, &cifedit::insertEquation);
    texEditorWindow = editor;
    editor->show();
}

void cifedit::editEquation()
{
    if (mmCifView || currentFile.isEmpty() || comparisonTableView || refusedForReferenceCheck())
        return;
    CifEquation equation;
    equation.engine = &texEngine;
    openTexEditor(equation);
}

bool cifedit::openEquationAtCursor(const QTextCursor &cursor)
{
    QTextCursor word = cursor;
    word.select(QTextCursor::WordUnderCursor);
    static const QRegExp image(QStringLiteral("tex\\d+://object_(\\d+)_tex\\.png"));
    if (image.indexIn(word.selection().toHtml()) == -1)
        return false;
    for (const CifEquation &equation : qAsConst(equationList)) {
        if (equation.id == image.cap(1)) {
            openTexEditor(equation);
            return true;
        }
    }
    return false;
}

void cifedit::insertEquation(CifEquation equation)
{
    if (!textEditV->selectionReplaceable())
        return;
    // An equation without its image would be an empty picture in the pane,
    // the print and the PDF.
    if (equation.image.isNull()) {
        prompter::instance()->ask(this, QMessageBox::Information, tr("Kestrow"),
                                  tr("TeX could not render the equation, so it is not inserted."), QStringList{tr("OK")},
                                  0, 0);
        return;
    }
    QTextCursor cursor = textEditV->textCursor();
    QTextFrame *frame = cursor.currentFrame();
    bool inserted = false;
    if (frame && bodyFrame && frame->parentFrame() == bodyFrame) {
        for (const Cifblock &block : qAsConst(datablocks)) {
            for (const CifHtmFrame &named : block.frames) {
                if (named.frame != frame || !named.dataName.toLower().startsWith(QLatin1String("_publ_body_contents_")))
                    continue;
                // The frame is written into its cell here, once, not by the
                // change handling as well.
                const bool guard = htmInsertGuard;
                htmInsertGuard = true;
                insertEquationInPreprint(textEditV->document(), cursor, &equation);
                htmInsertGuard = guard;
                const QString html = getTextFromFrame(frame);
                if (html != QLatin1String("NO_FRAME"))
                    updateCif(htmToCifTranslation(html, symbolFont), named.blockName, named.dataName);
                inserted = true;
                break;
            }
            if (inserted)
                break;
        }
    }
    if (!inserted)
        prompter::instance()->ask(this, QMessageBox::Information, tr("Kestrow"),
                                  tr("Please click in the preprint where you wish to insert the equation [note: "
                                     "equations can only be included in the _publ_body sections]"),
                                  QStringList{tr("OK")}, 0, 0);
}
