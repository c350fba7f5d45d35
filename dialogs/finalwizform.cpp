/*
 * Builds the wizard's last page and reports the user's choice by signal; it writes no section
 * itself. setupUi() creates the widgets, then the constructor connects them and hides the
 * related-literature row. Back and OK each emit their signal and then close the dialog, while
 * Cancel closes it with no signal.
 */
#include "dialogs/finalwizform.h"

#include "dialogs/helpbutton.h"

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

void Ui_finalWizFm::setupUi(QDialog *dialog)
{
    // Texts made here are translated in the context "finalWizFm", while tr() in finalWizForm uses
    // that class's name as context; a translation must be filed under the matching one.
    const auto text = [](const char *source) { return QCoreApplication::translate("finalWizFm", source); };
    dialog->setObjectName(QStringLiteral("finalWizFm"));
    dialog->resize(385, 259);
    dialog->setWindowTitle(text("Kestrow paper creation wizard"));
    label = new QLabel(text("Kestrow is now ready to write the following sections:"), dialog);
    label->setWordWrap(true);
    helpButton = makeHelpButton(dialog);
    checkBoxTitle = new QCheckBox(text("Title"), dialog);
    checkBoxTitle->setChecked(true);
    checkBoxAuthors = new QCheckBox(text("Authors"), dialog);
    checkBoxAuthors->setChecked(true);
    checkBoxAbstract = new QCheckBox(text("Abstract"), dialog);
    checkBoxAbstract->setChecked(true);
    checkBoxComment = new QCheckBox(text("Related literature"), dialog);
    label_2 = new QLabel(text("(select to create or update)"), dialog);
    label_2->setWordWrap(true);
    helpButtonC = makeHelpButton(dialog);
    backButton = new QPushButton(text("Back"), dialog);
    cancelButton = new QPushButton(text("Cancel"), dialog);
    okButton = new QPushButton(text("OK"), dialog);

    auto *layout = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    top->addWidget(label, 1);
    top->addWidget(helpButton);
    layout->addLayout(top);
    layout->addWidget(checkBoxTitle);
    layout->addWidget(checkBoxAuthors);
    layout->addWidget(checkBoxAbstract);
    auto *related = new QHBoxLayout;
    related->addWidget(checkBoxComment);
    related->addWidget(label_2, 1);
    related->addWidget(helpButtonC);
    layout->addLayout(related);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
}

finalWizForm::finalWizForm(QWidget *parent, const QString &preview) : QDialog(parent), previewText(preview)
{
    // Must come before the connects and the text changes, since the widget pointers are unset
    // until it has run.
    setupUi(this);
    connect(okButton, &QPushButton::clicked, this, &finalWizForm::finishClicked);
    connect(backButton, &QPushButton::clicked, this, &finalWizForm::backClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(helpButton, &QPushButton::clicked, this, &finalWizForm::showHelp);
    connect(helpButtonC, &QPushButton::clicked, this, &finalWizForm::showHelpC);
    checkBoxComment->setText(tr("Related literature"));
    label_2->setText(tr("Select to create or update"));
    // The row is hidden, not removed: finishClicked() still reads its box, which starts unchecked
    // and so gives false.
    checkBoxComment->hide();
    label_2->hide();
    helpButtonC->hide();
    setWindowFlags(Qt::Tool);
}

void finalWizForm::keepCifAbstract()
{
    // Only the starting state changes; the user can still tick the box and have the abstract
    // written.
    checkBoxAbstract->setChecked(false);
    checkBoxAbstract->setText(tr("Abstract (replaces the abstract the CIF has)"));
}

void finalWizForm::finishClicked()
{
    // All boxes may be clear: the signal is sent even then, with four false values.
    emit finalwizFinished(checkBoxTitle->isChecked(), checkBoxAuthors->isChecked(), checkBoxAbstract->isChecked(),
                          checkBoxComment->isChecked());
    close();
}

void finalWizForm::backClicked()
{
    emit finalwizBack();
    close();
}

void finalWizForm::showHelp()
{
    QWhatsThis::showText(QCursor::pos(),
                         tr("<b>Kestrow</b> will write new sections of the paper according to which boxes are "
                            "checked."));
}

void finalWizForm::showHelpC()
{
    // Only the preview is escaped, because the help text is shown as rich text: "a < b" goes in as
    // "a &lt; b", while the heading keeps its bold tags.
    QWhatsThis::showText(QCursor::pos(),
                         tr("<b>Preview of Related literature section</b>:<br><br>") + previewText.toHtmlEscaped());
}
