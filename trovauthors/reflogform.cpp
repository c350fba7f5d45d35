#include "trovauthors/reflogform.h"

#include "common/textescape.h"
#include "trovauthors/findrepform.h"
#include "trovauthors/reflogtextedit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

reflogForm::reflogForm(QWidget *parent) : QDialog(parent), textEdit(new reflogTextEdit)
{
    auto *row = new QHBoxLayout;
    row->addWidget(textEdit);
    auto *box = new QVBoxLayout(this);
    box->addLayout(row);
    setWindowTitle(QStringLiteral("Reference parser"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(500, 400);
}

void reflogForm::appendMessage(const QString &text)
{
    // QTextEdit::append shows text that looks like HTML formatted and other
    // text as it stands. The messages quote the references: their control
    // characters are shown as every message shows them.
    textEdit->append(textEscape::messageText(text));
}

void reflogForm::closeEvent(QCloseEvent *event)
{
    if (textEdit->findDialog())
        textEdit->findDialog()->close();
    event->accept();
}
