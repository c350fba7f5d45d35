/*
 * Asks for the options of a reference check and turns the check boxes into a single number. OK
 * runs emitOpt, which takes the number from optionCode, emits it and ends the dialog with it;
 * Cancel rejects the dialog without emitting optDone. The codes start at 1, so they cannot be
 * taken for the 0 of a rejected dialog.
 */
#include "dialogs/refoptfm.h"

#include "dialogs/helpbutton.h"

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

RefOptFm::RefOptFm(QWidget *parent)
    : QDialog(parent),
      label(new QLabel(QStringLiteral("The reference list will be parsed and then the citations<br> in the preprint "
                                      "will be checked against the reference list.<br><br> The following options "
                                      "are available:"),
                       this)),
      cancelButton(new QPushButton(tr("Cancel"), this)), okButton(new QPushButton(tr("OK"), this)),
      helpButton(makeHelpButton(this)),
      sortBox(new QCheckBox(tr("Sort reference list alphabetically"), this)),
      onlineBox(new QCheckBox(tr("Check references to Vexa journals online"), this)),
      allDatabasesBox(new QCheckBox(tr("Search ALL online databases"), this))
{
    setWindowTitle(tr("Kestrow - reference checking"));
    setWindowFlags(Qt::Tool);
    label->setTextFormat(Qt::RichText);

    auto *boxes = new QVBoxLayout;
    boxes->addWidget(sortBox);
    boxes->addWidget(onlineBox);
    boxes->addWidget(allDatabasesBox);
    // Stays out of sight until checkAllOptions shows it; as long as it is unticked, no 10 is added
    // to the code.
    allDatabasesBox->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(helpButton);
    buttons->addStretch();
    okButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    connect(helpButton, &QPushButton::clicked, this, &RefOptFm::showHelp);
    connect(okButton, &QPushButton::clicked, this, &RefOptFm::emitOpt);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void RefOptFm::checkAllOptions()
{
    sortBox->setChecked(true);
    onlineBox->setChecked(true);
    allDatabasesBox->show();
}

int RefOptFm::optionCode() const
{
    // Sort ticked and online clear gives 2; with all databases ticked as well it becomes 12. The
    // third box adds its 10 whether or not online is ticked.
    int code = sortBox->isChecked() ? (onlineBox->isChecked() ? 1 : 2) : (onlineBox->isChecked() ? 3 : 4);
    if (allDatabasesBox->isChecked())
        code += 10;
    return code;
}

void RefOptFm::emitOpt()
{
    const int code = optionCode();
    emit optDone(code);
    // Directly connected receivers of optDone run before the dialog closes. The result is a code
    // and not a yes or no: only 1 equals QDialog::Accepted, so a caller has to tell OK from Cancel
    // by comparing with 0.
    done(code);
}

void RefOptFm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        QStringLiteral("After the reference list has been parsed and the citations checked, any errors,  ambiguities, "
                       "or 'uncertainties' will be highlighted in the Preprint. A checking report will contain more "
                       "details.<br><br>If you choose to <b>Check references to Vexa journals online</b>, any "
                       "references that are identified as citing Vexa journals will be submitted to the Vexa's online "
                       "indexes for verification (internet connection required). The checking report will list any "
                       "references that are not found."));
}
