#include "trovauthors/findrepform.h"

#include "services/prompter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace trovauthors {

findRepForm::findRepForm(QTextEdit *edit, const QString &findText, QWidget *parent)
    : QDialog(parent, Qt::Tool), textEdit(edit)
{
    findField = new QLineEdit(findText);
    replaceField = new QLineEdit;
    findButton = new QPushButton(QStringLiteral("Find"));
    replaceButton = new QPushButton(QStringLiteral("Replace"));
    replaceAllButton = new QPushButton(QStringLiteral("Replace all"));
    matchCase = new QCheckBox(QStringLiteral("Match case"));
    matchRegExp = new QCheckBox(QStringLiteral("Match RegExp"));

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findField);
    findRow->addWidget(findButton);
    auto *replaceRow = new QHBoxLayout;
    replaceRow->addWidget(replaceField);
    replaceRow->addWidget(replaceButton);
    auto *allRow = new QHBoxLayout;
    allRow->addStretch();
    allRow->addWidget(replaceAllButton);
    auto *box = new QVBoxLayout(this);
    box->addLayout(findRow);
    box->addLayout(replaceRow);
    box->addLayout(allRow);
    box->addWidget(matchCase);
    box->addWidget(matchRegExp);
    setWindowTitle(QStringLiteral("Find/replace"));
    resize(400, 150);

    connect(findButton, &QPushButton::clicked, this, &findRepForm::findStr);
    connect(replaceButton, &QPushButton::clicked, this, &findRepForm::repStr);
    connect(replaceAllButton, &QPushButton::clicked, this, &findRepForm::repAllStr);
}

void findRepForm::setFindText(const QString &text)
{
    findField->setText(text);
}

QRegExp findRepForm::expression() const
{
    QRegExp rx(findField->text(), matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    rx.setMinimal(true);
    return rx;
}

QTextCursor findRepForm::findFrom(int position) const
{
    const QString text = findField->text();
    if (text.isEmpty())
        return QTextCursor();
    QTextDocument *document = textEdit->document();
    if (matchRegExp->isChecked()) {
        const QRegExp rx = expression();
        if (!rx.isValid())
            return QTextCursor();
        // QTextDocument takes case sensitivity from the flags, not the expression.
        return document->find(rx, position,
                              matchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    }
    return document->find(text, position,
                          matchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
}

QString findRepForm::replacementText() const
{
    QString text = replaceField->text();
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\\n"), QLatin1String("\\n"));
    return text;
}

QString findRepForm::replacementFor(const QString &matched, const QString &replacement) const
{
    if (!matchRegExp->isChecked())
        return replacement;
    QString text = matched;
    return text.replace(expression(), replacement);
}

void findRepForm::findStr()
{
    QTextCursor found = findFrom(textEdit->textCursor().position());
    if (found.isNull())
        found = findFrom(0);
    if (found.isNull()) {
        prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                                  findField->text() + QStringLiteral(" not found"), {QStringLiteral("OK")}, 0, 0);
        return;
    }
    textEdit->setTextCursor(found);
}

void findRepForm::repStr()
{
    const QString replacement = replacementText();
    QTextCursor cursor = textEdit->textCursor();
    if (!cursor.hasSelection())
        return;
    // A paragraph break inside a selection reads as U+2029; the expression
    // sees it as the line feed it stands for.
    const QString selected = cursor.selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
    cursor.insertText(replacementFor(selected, replacement));
    textEdit->setTextCursor(cursor);
    emit replacementMade(cursor.position());
    findStr();
}

void findRepForm::repAllStr()
{
    const QString replacement = replacementText();
    const QTextCursor current = textEdit->textCursor();
    // The run goes once around the document from here; replacements before
    // this point (after the wrap) move it with the text.
    int start = current.hasSelection() ? current.selectionStart() : current.position();
    int position = start;
    bool wrapped = false;
    int count = 0;
    forever {
        QTextCursor found = findFrom(position);
        if (found.isNull() && !wrapped) {
            wrapped = true;
            found = findFrom(0);
        }
        if (found.isNull() || (wrapped && found.selectionStart() >= start))
            break;
        if (!found.hasSelection()) {
            // An empty match is not replaced; the run steps past it.
            position = found.position() + 1;
            if (position >= textEdit->document()->characterCount())
                break;
            continue;
        }
        const int before = found.selectionEnd() - found.selectionStart();
        const QString selected = found.selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
        const int matchStart = found.selectionStart();
        found.insertText(replacementFor(selected, replacement));
        position = found.position();
        if (wrapped)
            start += (position - matchStart) - before;
        ++count;
    }
    prompter::instance()->ask(this, QMessageBox::Information, QStringLiteral("Kestrow"),
                              count == 0 ? findField->text() + QStringLiteral(" not found")
                                         : QString::number(count) + QStringLiteral(" replacements made"),
                              {QStringLiteral("OK")}, 0, 0);
}

} // namespace trovauthors
