#include "dialogs/setupform.h"

#include "app/cifeditsettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

setupForm::setupForm(QWidget *parent) : QDialog(parent)
{
    symbolFont = cifeditSettings::symfont();
    preprintFont = cifeditSettings::htmfont();
    cifFont = cifeditSettings::ciffont();
    checkMode = cifeditSettings::lexvetfparsetype();
    convertPreference = cifeditSettings::prefsConvert();
    spellLanguage = cifeditSettings::prefsSpellLang();
    forename = cifeditSettings::userfname();
    surname = cifeditSettings::usersname();
    address = cifeditSettings::useraddr();

    forenameEdit = new QLineEdit(forename, this);
    surnameEdit = new QLineEdit(surname, this);
    addressEdit = new QTextEdit(this);
    addressEdit->setPlainText(address);
    cifFontEdit = new QLineEdit(cifFont.isEmpty() ? QStringLiteral("Courier") : cifFont, this);
    preprintFontEdit = new QLineEdit(preprintFont.isEmpty() ? QStringLiteral("Serif") : preprintFont, this);
    symbolFontEdit = new QLineEdit(symbolFont.isEmpty() ? QStringLiteral("Standard Symbols l") : symbolFont, this);
    autocorrectBox = new QCheckBox(tr("Autocorrect items when CIF is opened"), this);
    autocorrectBox->setChecked(checkMode > 1);
    convertBox = new QCheckBox(tr("Convert _publ_section_ items to _publ_body_ items"), this);
    askBox = new QCheckBox(tr("Ask before converting"), this);
    convertBox->setChecked(convertPreference == 1);
    askBox->setChecked(convertPreference == 0);
    americanBox = new QCheckBox(tr("American English"), this);
    americanBox->setChecked(spellLanguage == 0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("<b>Personal user details</b>"), this));
    auto *names = new QGridLayout;
    names->addWidget(new QLabel(tr("Forename(s)"), this), 0, 0);
    names->addWidget(new QLabel(tr("Surname"), this), 0, 1);
    names->addWidget(forenameEdit, 1, 0);
    names->addWidget(surnameEdit, 1, 1);
    layout->addLayout(names);
    layout->addWidget(new QLabel(tr("Address"), this));
    layout->addWidget(addressEdit);
    layout->addWidget(new QLabel(tr("<b>Fonts</b>"), this));
    layout->addWidget(new QLabel(tr("CIF font"), this));
    layout->addWidget(cifFontEdit);
    layout->addWidget(new QLabel(tr("Preprint font"), this));
    layout->addWidget(preprintFontEdit);
    layout->addWidget(new QLabel(tr("Symbol font (change if you cannot see the Greek symbols below)"), this));
    layout->addWidget(symbolFontEdit);
    layout->addWidget(new QLabel(tr("<b>Autocorrection</b>"), this));
    layout->addWidget(autocorrectBox);
    layout->addWidget(new QLabel(tr("<b>Convert text sections</b>"), this));
    layout->addWidget(convertBox);
    layout->addWidget(askBox);
    layout->addWidget(new QLabel(tr("<b>Spell checker</b>"), this));
    layout->addWidget(americanBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &setupForm::changeSettings);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cifFontEdit, &QLineEdit::editingFinished, this,
            [this]() { emit ciffontSettingsChanged(cifFontEdit->text()); });
    connect(preprintFontEdit, &QLineEdit::editingFinished, this,
            [this]() { emit htmfontSettingsChanged(preprintFontEdit->text()); });

    setWindowTitle(tr("Kestrow - setup options"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}

void setupForm::changeSettings()
{
    cifeditSettings::setSymfont(symbolFontEdit->text());
    cifeditSettings::setCiffont(cifFontEdit->text());
    cifeditSettings::setHtmfont(preprintFontEdit->text());
    cifeditSettings::setUserfname(forenameEdit->text());
    cifeditSettings::setUsersname(surnameEdit->text());
    cifeditSettings::setUseraddr(addressEdit->toPlainText());
    checkMode = autocorrectBox->isChecked() ? 2 : 1;
    convertPreference = askBox->isChecked() ? 0 : convertBox->isChecked() ? 1 : -1;
    cifeditSettings::setPrefsConvert(convertPreference);
    spellLanguage = americanBox->isChecked() ? 0 : 1;
    cifeditSettings::setPrefsSpellLang(spellLanguage);
    symbolFont = symbolFontEdit->text();
    cifFont = cifFontEdit->text();
    preprintFont = preprintFontEdit->text();
    forename = forenameEdit->text();
    surname = surnameEdit->text();
    address = addressEdit->toPlainText();
    emit settingsChanged();
}

void setupForm::closeEvent(QCloseEvent *event)
{
    // A font only previewed is taken back: the members still hold the
    // families of the opening unless OK saved new ones.
    emit ciffontSettingsChanged(cifFont);
    emit htmfontSettingsChanged(preprintFont);
    QDialog::accept();
    event->accept();
}
