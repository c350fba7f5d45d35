/*
 * Lays out the paper title page and hands the edited title on by signal. setupUi creates the
 * widgets that the constructor then connects, so it has to run before the connect calls. The field
 * is filled through setTitle; continueClicked emits titleFinished and closes, while Cancel closes
 * with no signal.
 */
#include "dialogs/titleform.h"

#include "dialogs/helpbutton.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

// The widgets and the layout belong to dialog, which deletes them; the pointers here own nothing.
// The translation context is spelled out because this class is not a QObject and has no tr of its
// own.
void Ui_titleForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("titleForm"));
    dialog->resize(377, 138);
    dialog->setWindowTitle(QCoreApplication::translate("titleForm", "Kestrow paper creation wizard"));
    label = new QLabel(QCoreApplication::translate("titleForm", "Paper title"), dialog);
    QFont heading(QStringLiteral("Lucida Grande"), 13);
    heading.setBold(true);
    label->setFont(heading);
    helpButton = makeHelpButton(dialog);
    titleEdit = new QLineEdit(dialog);
    titleEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cancelButton = new QPushButton(QCoreApplication::translate("titleForm", "Cancel"), dialog);
    continueButton = new QPushButton(QCoreApplication::translate("titleForm", "Continue..."), dialog);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addStretch();
    top->addWidget(helpButton);
    layout->addLayout(top);
    layout->addWidget(titleEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(continueButton);
    buttons->addStretch();
    layout->addLayout(buttons);
}

titleForm::titleForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connect(continueButton, &QPushButton::clicked, this, &titleForm::continueClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(helpButton, &QPushButton::clicked, this, &titleForm::showHelp);
    // No delete-on-close is set, so the closed page lives on until its owner or parent deletes it.
    setWindowFlags(Qt::Tool);
}

void titleForm::setTitle(const QString &title)
{
    titleEdit->setText(title);
    titleEdit->setCursorPosition(0); // a long title shows from its start
}

void titleForm::continueClicked()
{
    // The text goes out as it stands, neither trimmed nor checked, so the receiver must expect an
    // empty title.
    emit titleFinished(titleEdit->text());
    close();
}

void titleForm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        tr("<b>The paper title</b> is usually the name of the compound studied.<br><br>The <b>Kestrow paper "
           "creation wizard</b> requests title, author and abstract data (obtaining it from the CIF if available), "
           "then builds a template paper in the style of <i>Zuna Cryst. Sect. E</i>. The paper can then be "
           "completed using the main window.<br><br>You may cancel this process at any time."));
}
