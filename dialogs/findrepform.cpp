#include "dialogs/findrepform.h"

#include "dialogs/htmtextedit.h"
#include "services/prompter.h"

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>
#include <QWhatsThis>

findRepForm::findRepForm(QWidget *parent, QTextEdit *pane, const QString &title, QList<QTextFrame *> &frames,
                         const QString &firstText)
    : QDialog(parent), findText(new QLineEdit(this)), findButton(new QPushButton(tr("Find"), this)),
      repText(new QLineEdit(this)), repButton(new QPushButton(tr("Replace"), this)),
      caseBox(new QCheckBox(tr("Match case"), this)), textEdit(pane), allowedFrames(frames)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *column = new QVBoxLayout;
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findText);
    findRow->addWidget(findButton);
    auto *replaceRow = new QHBoxLayout;
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(repText);
    replaceRow->addWidget(repButton);
    column->addLayout(findRow);
    column->addLayout(replaceRow);
    column->addWidget(caseBox);
    outer->addLayout(column);
    // As tall as its rows, which the fonts decide: a fixed height left an
    // empty strip below them.
    resize(408, sizeHint().height());

    setWindowTitle(title);
    connect(findButton, &QPushButton::clicked, this, &findRepForm::findStr);
    connect(repButton, &QPushButton::clicked, this, &findRepForm::repStr);
    findText->setText(firstText);
    findText->selectAll();
    findText->setFocus();
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}

void findRepForm::findStr()
{
    const QString wanted = findText->text();
    const QTextDocument::FindFlags flags =
        caseBox->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextDocument *document = textEdit->document();
    // The pane's text still to be written between the start and the match
    // (or the end) is written first, and looked through again.
    const auto *rich = qobject_cast<const htmTextEdit *>(textEdit);
    const auto search = [&](int from) {
        for (;;) {
            const QTextCursor match = document->find(wanted, from, flags);
            const int to = match.isNull() ? document->characterCount() : match.selectionStart();
            if (!rich || !rich->fillBetween(from, to))
                return match;
        }
    };
    QTextCursor found;
    if (!wanted.isEmpty()) {
        // From the cursor (after a selected match), then round from the top.
        found = search(textEdit->textCursor().selectionEnd());
        if (found.isNull())
            found = search(0);
    }
    if (!found.isNull()) {
        textEdit->setTextCursor(found);
        return;
    }
    prompter::instance()->ask(this, QMessageBox::Information, tr("Kestrow"), wanted + tr(" not found"), {tr("OK")},
                              0, 0);
}

void findRepForm::repStr()
{
    QTextCursor cursor = textEdit->textCursor();
    if (!cursor.hasSelection())
        return;
    if (allowedFrames.isEmpty()) {
        cursor.insertText(repText->text());
        textEdit->setTextCursor(cursor);
        emit replacementMade(cursor.position());
        findStr();
        return;
    }
    // Only the paper's editable sections, and frames directly inside them,
    // take a replacement; the rest of the preprint is generated.
    QTextFrame *here = cursor.currentFrame();
    for (QTextFrame *frame : qAsConst(allowedFrames)) {
        if (frame == here || (here && frame == here->parentFrame())) {
            cursor.insertText(repText->text());
            textEdit->setTextCursor(cursor);
            emit replacementMadeInFrame(frame);
            findStr();
            return;
        }
    }
    QWhatsThis::showText(QCursor::pos(), tr("Read-only - not replacing"));
}
