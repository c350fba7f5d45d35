/*
 * Lets the user choose the CIF pane's colours, markup rendering and font, previews them in the
 * pane at once, and keeps them in the stored settings. Member variables hold the accepted values
 * and the widgets hold the edited ones; only OK copies widgets to members and writes them out.
 * Closing the window applies the members to the highlighter again, which confirms the choice after
 * OK and undoes the preview otherwise. Without a parent argument the class builds no widgets and
 * just carries the stored settings to a highlighter.
 */
#include "app/cifsyntaxhighlighterprefs.h"

#include "services/cifeditsettings.h"
#include "app/cifsyntaxhighlighter.h"
#include "services/windowwork.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

struct ColourOption {
    const char *key;
    const char *fallback;
};

// The position in this table ties a setting to its member: the arrays in the reading and the
// writing method list the members in the same order, sub/superscript before italic/bold. A row
// moved or added here must be moved or added in both, and their loop bound of 6 kept in step.
const ColourOption colourOptions[] = {
    {cifeditSettings::key::staxhldataname, "#800080"}, {cifeditSettings::key::staxhldelimiter, "#008000"},
    {cifeditSettings::key::staxhlcomment, "#ff0000"},  {cifeditSettings::key::staxhlcode, "#000080"},
    {cifeditSettings::key::staxhltagss, "#0000ff"},    {cifeditSettings::key::staxhltagib, "#0000ff"},
};

} // namespace

// Serves to apply the stored settings without showing a dialog. No box exists on this path, so
// methods that read the boxes, such as okClicked, must not be called on an object made this way.
cifSyntaxHighlighterPrefs::cifSyntaxHighlighterPrefs(cifSyntaxHighlighter *highlighter)
    : QDialog(nullptr), highlighter(highlighter)
{
    getCifSyntaxHighlighterSettings();
    setCifSyntaxHighlighterSettings();
}

cifSyntaxHighlighterPrefs::cifSyntaxHighlighterPrefs(cifSyntaxHighlighter *highlighter, QWidget *parent)
    : QDialog(parent), highlighter(highlighter)
{
    // Must be filled before setupUI, which copies the list into each colour box.
    colourChoices << QStringLiteral("#000000") << QStringLiteral("#ff0000") << QString() << QStringLiteral("#800000")
                  << QStringLiteral("#00ff00") << QStringLiteral("#008000") << QStringLiteral("#0000ff")
                  << QStringLiteral("#000080") << QStringLiteral("#00ffff") << QStringLiteral("#008080")
                  << QStringLiteral("#ff00ff") << QStringLiteral("#800080") << QStringLiteral("#ffff00")
                  << QStringLiteral("#808000") << QColor::colorNames();
    setupUI();
    // A starting palette for the colour boxes' edit fields, taken once the boxes exist;
    // setComboTextColour changes its text colour only.
    editPalette = commentBox->lineEdit()->palette();
    const QList<QComboBox *> boxes{datanameBox, delimiterBox, commentBox, codeBox, tagSSBox, tagIBBox};
    // Connected before the boxes are filled, so that the stored colour names already appear in
    // their own colours when the dialog opens.
    for (QComboBox *box : boxes)
        connect(box, &QComboBox::editTextChanged, this, &cifSyntaxHighlighterPrefs::setComboTextColour);
    getCifSyntaxHighlighterSettings();
    datanameBox->setEditText(datanameColour);
    delimiterBox->setEditText(delimiterColour);
    commentBox->setEditText(commentColour);
    codeBox->setEditText(codeColour);
    tagSSBox->setEditText(tagColourSS);
    tagIBBox->setEditText(tagColourIB);
    applyIBBox->setChecked(applyIB != 0);
    applySSBox->setChecked(applySS != 0);
    fontBox->setEditText(cifFontFamily);

    // Live preview; connected after the boxes are filled, so opening the
    // dialog does not highlight the pane again.
    if (highlighter) {
        // The lambdas capture this plain pointer, not the dialog. With the highlighter as context
        // object, Qt drops the connections when it is destroyed, so none can run on a dead
        // pointer.
        cifSyntaxHighlighter *target = highlighter;
        // The setters' default argument asks for a new pass over the whole document, so each
        // change of the text, even a single typed character, highlights the pane again.
        connect(datanameBox, &QComboBox::editTextChanged, target,
                [target](const QString &name) { target->setDatanameColour(name); });
        connect(delimiterBox, &QComboBox::editTextChanged, target,
                [target](const QString &name) { target->setDelimiterColour(name); });
        connect(commentBox, &QComboBox::editTextChanged, target,
                [target](const QString &name) { target->setCommentColour(name); });
        connect(codeBox, &QComboBox::editTextChanged, target,
                [target](const QString &name) { target->setCodeColour(name); });
        connect(tagSSBox, &QComboBox::editTextChanged, target,
                [target](const QString &name) { target->setTagColourSS(name); });
        connect(tagIBBox, &QComboBox::editTextChanged, target,
                [target](const QString &name) { target->setTagColourIB(name); });
        // A ticked box sends Qt::Checked, which is 2, while okClicked stores 1; both work because
        // the highlighter only tests for non-zero.
        connect(applyIBBox, &QCheckBox::stateChanged, target, [target](int state) { target->setApplyFormatIB(state); });
        connect(applySSBox, &QCheckBox::stateChanged, target, [target](int state) { target->setApplyFormatSS(state); });
        connect(fontBox, &QFontComboBox::currentFontChanged, target,
                [target](const QFont &font) { target->setFontFamilyDefault(font); });
    }
}

void cifSyntaxHighlighterPrefs::setupUI()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>CIF syntax highlighting options</b>"), this));

    const auto colourBox = [this]() {
        auto *box = new QComboBox(this);
        box->setEditable(true);
        for (const QString &choice : qAsConst(colourChoices)) {
            box->addItem(choice);
            const QColor colour(choice);
            if (colour.isValid()) {
                // The item just added is the last one, hence count() - 1. The colour is shown both
                // as a swatch and as the colour of the name.
                box->setItemData(box->count() - 1, colour, Qt::DecorationRole);
                box->setItemData(box->count() - 1, colour, Qt::ForegroundRole);
            }
        }
        return box;
    };
    auto *middle = new QVBoxLayout;
    const auto labelled = [this, middle](const QString &label, QWidget *widget) {
        // The check boxes carry their own text and pass an empty label.
        if (!label.isEmpty()) {
            auto *text = new QLabel(this);
            // The italic/bold label holds a literal <i> and <b>, which automatic format detection
            // would take as rich text and not show.
            text->setTextFormat(Qt::PlainText);
            text->setText(label);
            middle->addWidget(text);
        }
        middle->addWidget(widget);
    };
    // Created in the order in which they are laid out, since Qt's default tab order follows
    // creation.
    datanameBox = colourBox();
    delimiterBox = colourBox();
    commentBox = colourBox();
    codeBox = colourBox();
    tagIBBox = colourBox();
    tagSSBox = colourBox();
    applyIBBox = new QCheckBox(QStringLiteral("Render bold and italic"), this);
    applySSBox = new QCheckBox(QStringLiteral("Render sub- and superscripts"), this);
    fontBox = new QFontComboBox(this);
    labelled(QStringLiteral("_data_names"), datanameBox);
    labelled(QStringLiteral("Delimiters ' \" ;"), delimiterBox);
    labelled(QStringLiteral("Comments #"), commentBox);
    labelled(QStringLiteral("Code sequences \\a \\'e ..."), codeBox);
    labelled(QStringLiteral("Italic/bold tags <i> <b>"), tagIBBox);
    labelled(QStringLiteral("Sub/superscript tags ~ ^"), tagSSBox);
    labelled(QString(), applyIBBox);
    labelled(QString(), applySSBox);
    labelled(QStringLiteral("CIF font"), fontBox);
    layout->addLayout(middle);

    auto *bottom = new QHBoxLayout;
    okButton = new QPushButton(tr("OK"), this);
    closeButton = new QPushButton(tr("Close"), this);
    helpButton = new QToolButton(this);
    helpButton->setAutoRaise(true);
    helpButton->setIcon(QIcon(QStringLiteral(":/images/infowiz.png")));
    helpButton->setIconSize(QSize(22, 22));
    helpButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bottom->addWidget(okButton);
    bottom->addWidget(closeButton);
    bottom->addWidget(helpButton);
    layout->addLayout(bottom);
    connect(okButton, &QPushButton::clicked, this, &cifSyntaxHighlighterPrefs::okClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(helpButton, &QToolButton::clicked, this, &cifSyntaxHighlighterPrefs::showHelp);
    setWindowTitle(tr("Kestrow"));
    // Replaces the window flags QDialog set. Changing flags hides a visible widget, so this
    // belongs here, before the dialog is shown.
    setWindowFlags(Qt::Tool);
}

// Overwrites the members only; neither the boxes nor the highlighter change until the caller
// passes the values on.
void cifSyntaxHighlighterPrefs::getCifSyntaxHighlighterSettings()
{
    QString *colours[] = {&datanameColour, &delimiterColour, &commentColour, &codeColour, &tagColourSS, &tagColourIB};
    for (int i = 0; i < 6; ++i)
        *colours[i] = cifeditSettings::read(colourOptions[i].key, QString::fromLatin1(colourOptions[i].fallback)).toString();
    applyIB = cifeditSettings::read(cifeditSettings::key::staxhlapplyib, 1).toInt();
    applySS = cifeditSettings::read(cifeditSettings::key::staxhlapplyss, 1).toInt();
    cifFontFamily = cifeditSettings::read(cifeditSettings::key::ciffont, QStringLiteral("Courier")).toString();
}

void cifSyntaxHighlighterPrefs::setCifSyntaxHighlighterSettings()
{
    // With no highlighter the dialog can still edit and store the settings.
    if (!highlighter)
        return;
    highlighter->setFontFamilyDefault(QFont(cifFontFamily));
    // These eight setters pass false except the last, so the document gets one new pass for them
    // instead of eight. A setter added here must come before the last one, or its change would not
    // be drawn by that pass.
    highlighter->setDatanameColour(datanameColour, false);
    highlighter->setDelimiterColour(delimiterColour, false);
    highlighter->setCommentColour(commentColour, false);
    highlighter->setTagColourIB(tagColourIB, false);
    highlighter->setTagColourSS(tagColourSS, false);
    highlighter->setCodeColour(codeColour, false);
    highlighter->setApplyFormatIB(applyIB, false);
    highlighter->setApplyFormatSS(applySS, true);
}

void cifSyntaxHighlighterPrefs::writeCifSyntaxHighlighterSettings()
{
    const QString colours[] = {datanameColour, delimiterColour, commentColour, codeColour, tagColourSS, tagColourIB};
    for (int i = 0; i < 6; ++i)
        cifeditSettings::write(colourOptions[i].key, colours[i]);
    cifeditSettings::write(cifeditSettings::key::staxhlapplyib, applyIB);
    cifeditSettings::write(cifeditSettings::key::staxhlapplyss, applySS);
    cifeditSettings::write(cifeditSettings::key::ciffont, cifFontFamily);
}

// Shows a typed colour name in its own colour. Text that names no colour leaves the previous one:
// while "#800080" is typed, "#800" already counts as #880000, "#8000" changes nothing, and the
// full text gives purple.
void cifSyntaxHighlighterPrefs::setComboTextColour(const QString &name)
{
    // sender() is set only while a signal is being delivered; on a direct call it is null and the
    // method returns.
    auto *box = qobject_cast<QComboBox *>(sender());
    const QColor colour(name);
    if (!box || !colour.isValid())
        return;
    // One palette serves all six boxes because the text colour is set anew before each use, and
    // setPalette keeps a copy for the field.
    editPalette.setColor(QPalette::Text, colour);
    box->lineEdit()->setPalette(editPalette);
}

void cifSyntaxHighlighterPrefs::okClicked()
{
    // The members must be set before close() below, whose close event applies them to the pane;
    // otherwise the old values would replace the preview.
    datanameColour = datanameBox->currentText();
    delimiterColour = delimiterBox->currentText();
    commentColour = commentBox->currentText();
    codeColour = codeBox->currentText();
    tagColourSS = tagSSBox->currentText();
    tagColourIB = tagIBBox->currentText();
    applyIB = applyIBBox->isChecked() ? 1 : 0;
    applySS = applySSBox->isChecked() ? 1 : 0;
    // The text is compared because filling the dialog set only the text of the font box. The
    // family kept is that of the box's current font, not the typed text itself.
    if (fontBox->currentText() != cifFontFamily) {
        cifFontFamily = fontBox->currentFont().family();
        // Emitted before the settings are written: a directly connected slot should use the
        // argument, as the stored family is still the old one.
        emit changedCifFontSettings(cifFontFamily);
    }
    writeCifSyntaxHighlighterSettings();
    close();
    windowWork::letEventsRun();
}

void cifSyntaxHighlighterPrefs::closeEvent(QCloseEvent *event)
{
    // For example, with "#ff0000" loaded for comments and "blue" previewed, Close brings back red,
    // while after OK the member already holds "blue" and the pane stays blue.
    setCifSyntaxHighlighterSettings();
    event->accept();
    windowWork::letEventsRun();
}

void cifSyntaxHighlighterPrefs::showHelp()
{
    // The text is rich text, so the tags it mentions are written with &lt; to be shown instead of
    // applied.
    QWhatsThis::showText(QCursor::pos(),
                         QStringLiteral("<b>CIF syntax highlighting options</b><br /><br />Choose the colours used to "
                                        "highlight different elements of the CIF, either by using the drop-down lists "
                                        "or by entering a #RRGGBB hex code.<br /><br />Turn on or off the use of "
                                        "italic and bold fonts for &lt;i> and &lt;b> markup.<br /><br />Turn on or off "
                                        "the use of sub/superscript alignment for ~ and ^ markup."));
}
