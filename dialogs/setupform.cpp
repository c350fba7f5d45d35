/*
 * Shows the user's details, fonts, conversion and spelling choices for editing. The constructor
 * copies the stored settings into members and fills the fields from them; the members then keep
 * the old values while the fields change. Picking a CIF or preprint font is announced at once as a
 * preview, and a symbol font is tried on the sample. changeSettings writes settings, renews the
 * members and emits settingsChanged; closeEvent announces the fonts in the members again, which
 * ends a preview that was not saved.
 */
#include "dialogs/setupform.h"

#include "services/cifeditsettings.h"
#include "dialogs/helpbutton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWhatsThis>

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
    if (symbolFont.isEmpty()) {
        // The usual symbol font of Linux desktops, where it can show Greek
        // letters; where it is only a symbol-encoded font the sample would
        // stay blank, and the window's own symbol font is proposed.
        const QString usual = QStringLiteral("Standard Symbols l");
        symbolFont = QFontDatabase().writingSystems(usual).contains(QFontDatabase::Greek)
                         ? usual
                         : QLatin1String(cifeditSettings::defaultSymbolFont);
    }
    if (cifFont.isEmpty())
        cifFont = QStringLiteral("Courier");
    if (preprintFont.isEmpty())
        preprintFont = QStringLiteral("Serif");
    // The family now used in the sample's markup. It is kept apart from symbolFont, which changes
    // only with OK, because changeFont needs it to find the text to replace.
    sampleSymbolFont = symbolFont;
    const QStringList families = QFontDatabase().families();
    const auto fontBox = [this, &families](const QString &family) {
        auto *box = new QComboBox(this);
        box->setEditable(true);
        box->addItems(families);
        // Set after the items are added: filling an empty box selects its first item and would
        // overwrite the text. Being editable, the box can also hold a family that is not in its
        // list.
        box->setEditText(family);
        return box;
    };
    cifFontEdit = fontBox(cifFont);
    preprintFontEdit = fontBox(preprintFont);
    symbolFontEdit = fontBox(symbolFont);
    sample = new QTextEdit(this);
    sample->setReadOnly(true);
    sample->setMaximumHeight(52);
    sample->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The family names in this markup are placeholders: the two replacements below put the chosen
    // symbol and preprint fonts in their place.
    const QString symbolSpan = QStringLiteral("<span style=\"font-family:Standard Symbols l\">");
    symbolSample = symbolSpan + QStringLiteral("&#945; &#946; &#947;  &#948;</span>") + symbolSpan +
                   QStringLiteral(" &#949; &#950; &#951; &#952;  &#953; &#954; &#955; &#181; &#957; &#958; &#959; "
                                  "&#960; &#961; &#963; &#964; &#965; &#966; &#967; &#968; &#969;</span>") +
                   QStringLiteral("<br>") + symbolSpan + QStringLiteral("&#915; </span>") +
                   QStringLiteral(" <span style=\"font-family:Times\">&#916; </span>") + symbolSpan +
                   QStringLiteral("&#920; &#923; &#926; &#928; &#931; &#978; &#934; &#936; &#937;</span>");
    symbolSample.replace(QLatin1String("font-family:Standard Symbols l"), QLatin1String("font-family:") + symbolFont);
    // The closing quote keeps a symbol font whose name begins "Times" (the
    // window's own default) out of this replacement.
    symbolSample.replace(QLatin1String("font-family:Times\""), QLatin1String("font-family:") + preprintFont +
                                                                   QLatin1Char('"'));
    sample->setHtml(symbolSample);
    autocorrectBox = new QCheckBox(tr("Autocorrect items when CIF is opened"), this);
    autocorrectBox->setChecked(checkMode > 1);
    convertBox = new QCheckBox(tr("Convert _publ_section_ items to _publ_body_ items"), this);
    askBox = new QCheckBox(tr("Ask before converting"), this);
    convertBox->setChecked(convertPreference == 1);
    askBox->setChecked(convertPreference == 0);
    // Any other stored value leaves both unticked, so OK writes "never".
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
    layout->addWidget(sample);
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
    QPushButton *help = makeHelpButton(this);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, &setupForm::showHelp);
    connect(symbolFontEdit, &QComboBox::textActivated, this, &setupForm::changeFont);
    connect(ok, &QPushButton::clicked, this, &setupForm::changeSettings);
    // Cancel closes the window rather than rejecting the dialog, because closeEvent is what takes
    // a previewed font back.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cifFontEdit, &QComboBox::textActivated, this, &setupForm::changeCifFont);
    connect(preprintFontEdit, &QComboBox::textActivated, this,
            &setupForm::changeHtmFont);

    setWindowTitle(tr("Kestrow - setup options"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}

// Centres the dialog on its owner, then moves it into the screen area below a title bar. The upper
// left limit is applied last and so wins when the dialog is too large. With a screen of 1024 by
// 768 at 0,0, an owner of 1024 by 738 at 0,30, a dialog of 600 by 800 and a title height of 30,
// the centred top is -1, the lower limit -32 and the result 212,30.
QPoint setupForm::placement(const QRect &owner, const QRect &screen, const QSize &size, int titleHeight)
{
    const QRect free = screen.adjusted(0, titleHeight, 0, 0);
    const int left = owner.x() + (owner.width() - size.width()) / 2;
    const int top = owner.y() + (owner.height() - size.height()) / 2;
    // QRect::right and QRect::bottom are one less than left plus width and top plus height, hence
    // the 1.
    return QPoint(qMax(free.left(), qMin(left, free.right() + 1 - size.width())),
                  qMax(free.top(), qMin(top, free.bottom() + 1 - size.height())));
}

void setupForm::setVisible(bool visible)
{
    // The dialog is taller than a window on a small screen: centred on it as
    // Qt centres a dialog, its title bar would stand above the screen, out
    // of reach. A dialog placed by its caller stays where it was put.
    if (visible && !testAttribute(Qt::WA_Moved) && parentWidget() && parentWidget()->window()->isVisible()) {
        const QWidget *owner = parentWidget()->window();
        if (const QScreen *screen = owner->screen()) {
            // Before the first show the size need not follow the layout yet, and placement needs
            // the real one.
            adjustSize();
            // The title height is read from the owner, as the dialog has no frame before it is
            // shown. move also sets WA_Moved, so QDialog::setVisible does not centre the dialog
            // again and later shows leave it where it is.
            move(placement(owner->geometry(), screen->availableGeometry(), size(),
                           owner->geometry().top() - owner->frameGeometry().top()));
        }
    }
    QDialog::setVisible(visible);
}

void setupForm::changeSettings()
{
    cifeditSettings::setSymfont(symbolFontEdit->currentText());
    cifeditSettings::setCiffont(cifFontEdit->currentText());
    cifeditSettings::setHtmfont(preprintFontEdit->currentText());
    cifeditSettings::setUserfname(forenameEdit->text());
    cifeditSettings::setUsersname(surnameEdit->text());
    cifeditSettings::setUseraddr(addressEdit->toPlainText());
    checkMode = autocorrectBox->isChecked() ? 2 : 1;
    // Ask wins over convert: both ticked store 0, convert alone 1 and neither -1.
    convertPreference = askBox->isChecked() ? 0 : convertBox->isChecked() ? 1 : -1;
    cifeditSettings::setPrefsConvert(convertPreference);
    // A stored value other than 0 shows the box unticked, and OK then writes 1 unless the user has
    // ticked it.
    spellLanguage = americanBox->isChecked() ? 0 : 1;
    cifeditSettings::setPrefsSpellLang(spellLanguage);
    // The members follow what was saved, so that closeEvent announces the new fonts and not those
    // of the opening.
    symbolFont = symbolFontEdit->currentText();
    cifFont = cifFontEdit->currentText();
    preprintFont = preprintFontEdit->currentText();
    forename = forenameEdit->text();
    surname = surnameEdit->text();
    address = addressEdit->toPlainText();
    emit settingsChanged();
}

// Swaps the family in the sample's markup and remembers it. After a change from Symbol to Arial
// the next call must look for Arial; without the last line it would still look for Symbol and
// leave the Greek letters as they were.
void setupForm::changeFont(const QString &family)
{
    symbolSample.replace(QLatin1String("font-family:") + sampleSymbolFont, QLatin1String("font-family:") + family);
    sample->setHtml(symbolSample);
    sampleSymbolFont = family;
}

// Announces the family and stores nothing; cifFont keeps the one to go back to.
void setupForm::changeCifFont(const QString &family)
{
    emit ciffontSettingsChanged(family);
}

// preprintFont likewise stays as it is, so that closing can restore it.
void setupForm::changeHtmFont(const QString &family)
{
    emit htmfontSettingsChanged(family);
}

void setupForm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        tr("<b>Personal user details</b><br /><br />These will be stored in your personal author database<br /><br />"
           "<b>Fonts</b><br /><br />Choose your preferred fonts for each window<br /><br /><b>Autocorrection</b>"
           "<br /><br />Autocorrection involves changing invalid values where the only difference from the "
           "dictionary definition is the text-case of the value"));
}

void setupForm::closeEvent(QCloseEvent *event)
{
    // A font only previewed is taken back: the members still hold the
    // families of the opening unless OK saved new ones.
    emit ciffontSettingsChanged(cifFont);
    emit htmfontSettingsChanged(preprintFont);
    // Cancel also comes through here and ends with the result Accepted, so it is settingsChanged,
    // not the result, that tells of a press on OK.
    QDialog::accept();
    event->accept();
}
