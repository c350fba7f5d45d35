/*
 * Gathers the details for an abstract, one data block at a time, in a single set of widgets.
 * loadData() fills the widgets from a block's record and storeData() writes them back, so a
 * handler must store before it loads another block. Continue and Back step through the blocks; at
 * either end they emit abstractFinished, with the abstract or with a marker text. In three of the
 * drop-down boxes successive picks are joined into one phrase, for which storeKwd() notes the text
 * before a pick replaces it.
 */
#include "dialogs/abstractform.h"

#include "dialogs/helpbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

QFrame *horizontalLine(QDialog *dialog, const char *name)
{
    auto *line = new QFrame(dialog);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A box that takes free text as well as its list entries. NoInsert keeps typed text out of the
// list when Enter is pressed.
QComboBox *editableBox(QDialog *dialog)
{
    auto *box = new QComboBox(dialog);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

// Creates the widgets first and lays them out afterwards. The order of creation is also the
// default tab order, so moving a line here changes how the keyboard steps through the form.
void Ui_absForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("absForm"));
    dialog->resize(428, 475);
    QFont heading(QStringLiteral("Lucida Grande"), 13);
    heading.setBold(true);
    label = new QLabel(dialog);
    label->setFont(heading);
    helpButton = makeHelpButton(dialog);
    line = horizontalLine(dialog, "line");
    label_2 = new QLabel(dialog);
    label_2->setFont(heading);
    helpButtonA = makeHelpButton(dialog);
    label_4 = new QLabel(dialog);
    nameEdit = new QLineEdit(dialog);
    label_5 = new QLabel(dialog);
    formulaEdit = new QLineEdit(dialog);
    checkBoxRedet = new QCheckBox(dialog);
    line_2 = horizontalLine(dialog, "line_2");
    label_3 = new QLabel(dialog);
    label_3->setFont(heading);
    helpButtonB = makeHelpButton(dialog);
    checkBoxKwdS = new QCheckBox(dialog);
    kwdBoxS = editableBox(dialog);
    checkBoxKwdP = new QCheckBox(dialog);
    kwdBoxP = editableBox(dialog);
    checkBoxHbonds = new QCheckBox(dialog);
    hbondBox = editableBox(dialog);
    label_6 = new QLabel(dialog);
    checkBoxDisorder = new QCheckBox(dialog);
    disBox = editableBox(dialog);
    checkBoxContacts = new QCheckBox(dialog);
    backButton = new QPushButton(dialog);
    cancelButton = new QPushButton(dialog);
    continueButton = new QPushButton(dialog);

    auto *layout = new QVBoxLayout(dialog);
    // Adds one horizontal row. stretchAt is the index of the widget that gets a stretch in front
    // of it, and -1 means none: with 1, the last row has Back at the left edge and the other two
    // buttons at the right.
    const auto row = [layout](std::initializer_list<QWidget *> widgets, int stretchAt = -1) {
        // This local hides the member of the same name, which is the separator added to the layout
        // further down.
        auto *line = new QHBoxLayout;
        int at = 0;
        for (QWidget *widget : widgets) {
            if (at++ == stretchAt)
                line->addStretch();
            // Combo boxes and line edits take the spare width; labels, check boxes and buttons
            // keep their own size.
            line->addWidget(widget, qobject_cast<QComboBox *>(widget) || qobject_cast<QLineEdit *>(widget) ? 1 : 0);
        }
        layout->addLayout(line);
    };
    row({label, helpButton}, 1);
    layout->addWidget(line);
    row({label_2, helpButtonA}, 1);
    layout->addWidget(label_4);
    layout->addWidget(nameEdit);
    row({label_5, formulaEdit});
    layout->addWidget(checkBoxRedet);
    layout->addWidget(line_2);
    row({label_3, helpButtonB}, 1);
    row({checkBoxKwdS, kwdBoxS});
    row({checkBoxKwdP, kwdBoxP});
    row({checkBoxHbonds, hbondBox, label_6});
    row({checkBoxDisorder, disBox});
    layout->addWidget(checkBoxContacts);
    layout->addStretch();
    row({backButton, cancelButton, continueButton}, 1);
    retranslateUi(dialog);
}

void Ui_absForm::retranslateUi(QDialog *dialog)
{
    // Translations are looked up under the context "absForm", not under a class name, so changing
    // that string would lose them.
    const auto text = [](const char *source) { return QCoreApplication::translate("absForm", source); };
    dialog->setWindowTitle(text("Kestrow paper creation wizard"));
    label->setText(text("Information for creating the abstract"));
    label_2->setText(text("First sentence"));
    label_4->setText(text("Chemical name (IUPAC or Chemical Abstracts nomenclature)"));
    label_5->setText(text("Chemical formula"));
    checkBoxRedet->setText(text("This structure has been determined before"));
    label_3->setText(text("Optional sentences"));
    checkBoxKwdS->setText(text("The compound has a"));
    checkBoxKwdP->setText(text("It is of interest with respect to"));
    checkBoxHbonds->setText(text("The structure displays"));
    label_6->setText(text("hydrogen bonding"));
    checkBoxDisorder->setText(text("The structure exhibits disorder of the "));
    checkBoxContacts->setText(text("Contact distances are given"));
    backButton->setText(text("Back"));
    cancelButton->setText(text("Cancel"));
    continueButton->setText(text("Continue..."));
}

// Works on its own copy of the blocks, so edits do not reach the caller's list.
abstractForm::abstractForm(QWidget *parent, const QString &compoundKeywords, const QString &subjectKeywords,
                           const QList<Cifblock> &blocks)
    : QDialog(parent), blocks(blocks)
{
    setupUi(this);
    kwdBoxS->addItems(getKeywords(compoundKeywords));
    kwdBoxP->addItems(getKeywords(subjectKeywords));
    // Filling an empty combo box makes its first entry current, so the text is cleared to start
    // without a choice.
    kwdBoxS->setEditText(QString());
    kwdBoxP->setEditText(QString());
    disBox->addItems({tr("main molecule"), tr("solvent"), tr("cation"), tr("anion")});
    disBox->setEditText(QString());
    hbondBox->addItems({tr("intermolecular"), tr("intramolecular"), tr("intermolecular and intramolecular")});
    hbondBox->setEditText(QString());

    connect(kwdBoxS, &QComboBox::textActivated, this, &abstractForm::changeKwdS);
    connect(kwdBoxP, &QComboBox::textActivated, this, &abstractForm::changeKwdP);
    connect(disBox, &QComboBox::textActivated, this, &abstractForm::changeDis);
    // highlighted comes while the list is being browsed, before the pick replaces the box's text,
    // and textActivated comes after it. hbondBox is left out because its list has an entry for the
    // combination, so a pick there simply replaces the text.
    for (QComboBox *box : {kwdBoxP, kwdBoxS, disBox})
        connect(box, QOverload<int>::of(&QComboBox::highlighted), this, &abstractForm::storeKwd);
    // Cancel goes straight to close(), without storeData().
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(backButton, &QPushButton::clicked, this, &abstractForm::backClicked);
    connect(continueButton, &QPushButton::clicked, this, &abstractForm::continueClicked);
    connect(helpButton, &QPushButton::clicked, this, &abstractForm::showHelp);
    connect(helpButtonA, &QPushButton::clicked, this, &abstractForm::showHelpA);
    connect(helpButtonB, &QPushButton::clicked, this, &abstractForm::showHelpB);

    // With no blocks this returns at the range check and leaves the form blank.
    loadData(0);
    currentBlock = 0;
    setWindowFlags(Qt::Tool);
}

// Reads one keyword per line, trimmed and with inner runs of white space reduced to one space.
// When the file cannot be opened, the message becomes the list's only entry, so the user sees it
// in the box.
QStringList abstractForm::getKeywords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("Keyword list missing")};
    QTextStream in(&file);
    // Has to come before the first read; Qt 5 would otherwise decode the file with the locale's
    // codec.
    in.setCodec("UTF-8");
    QStringList keywords;
    while (!in.atEnd())
        keywords.append(in.readLine().simplified());
    return keywords;
}

// Copies the widgets into the block's record; an index out of range is ignored. It also runs for
// each preview, so storing the same widgets twice must give the same record.
void abstractForm::storeData(const int &block)
{
    if (block < 0 || block >= blocks.size())
        return;
    Cifblock &record = blocks[block];
    record.chemName = nameEdit->text();
    record.chemFormula = formulaEdit->text();
    record.redetermined = checkBoxRedet->isChecked();
    // A leading "YES" marks the sentence as selected and the text follows it. Clearing the check
    // box only strips the marker, so "YESintermolecular" becomes "intermolecular".
    const bool hbondSelected = record.hbondSentence.startsWith(QLatin1String("YES"));
    if (checkBoxHbonds->isChecked()) {
        if (!hbondBox->currentText().isEmpty())
            record.hbondSentence = QStringLiteral("YES") + hbondBox->currentText();
    } else if (hbondSelected) {
        record.hbondSentence = record.hbondSentence.mid(3);
    }
    const bool contactSelected = record.contactSentence.startsWith(QLatin1String("YES"));
    if (checkBoxContacts->isChecked()) {
        // Without this test each further store would add another "YES".
        if (!contactSelected)
            record.contactSentence.prepend(QStringLiteral("YES"));
    } else if (contactSelected) {
        record.contactSentence = record.contactSentence.mid(3);
    }
    // The first five characters are a prefix kept from the record, and the choice follows them:
    // "10101solvent" with "cation" chosen becomes "10101cation". A record of five characters or
    // fewer gets the prefix "11111".
    if (checkBoxDisorder->isChecked())
        record.disorderSentence = (record.disorderSentence.size() > 5 ? record.disorderSentence.left(5)
                                                                      : QStringLiteral("11111")) +
                                  disBox->currentText();
    else
        record.disorderSentence.clear();
    // An empty keyword means not selected, and loadData() sets the check box from that. A ticked
    // box without text therefore comes back unticked.
    record.compoundKeyword = checkBoxKwdS->isChecked() ? kwdBoxS->currentText() : QString();
    record.interestKeyword = checkBoxKwdP->isChecked() ? kwdBoxP->currentText() : QString();
}

// Shows one block's record, undoing the encoding of storeData(). An index out of range leaves the
// widgets as they are.
void abstractForm::loadData(const int &block)
{
    if (block < 0 || block >= blocks.size())
        return;
    Cifblock &record = blocks[block];
    nameEdit->setText(record.chemName);
    formulaEdit->setText(record.chemFormula);
    checkBoxRedet->setChecked(record.redetermined);
    // A box whose sentence the record does not hold starts cleared, so that
    // no choice of the block shown before carries over.
    const bool hbonds = record.hbondSentence.startsWith(QLatin1String("YES"));
    checkBoxHbonds->setChecked(hbonds);
    hbondBox->setEditText(QString());
    if (hbonds && record.hbondSentence.size() > 3) {
        hbondBox->addItem(record.hbondSentence.mid(3));
        hbondBox->setEditText(record.hbondSentence.mid(3));
    }
    const bool contacts = record.contactSentence.startsWith(QLatin1String("YES"));
    checkBoxContacts->setChecked(contacts);
    if (contacts)
        checkBoxContacts->setText(tr("Contact distances are given."));
    // "00000" counts as no sentence. It is cleared in the record itself, since the check box is
    // set from whether the text is empty.
    if (record.disorderSentence == QLatin1String("00000"))
        record.disorderSentence.clear();
    checkBoxDisorder->setChecked(!record.disorderSentence.isEmpty());
    // Skips the five-character prefix: "10101solvent" shows "solvent", and a bare prefix shows an
    // empty box that is still ticked.
    disBox->setEditText(record.disorderSentence.size() > 5 ? record.disorderSentence.mid(5) : QString());
    checkBoxKwdS->setChecked(!record.compoundKeyword.isEmpty());
    kwdBoxS->setEditText(record.compoundKeyword);
    checkBoxKwdP->setChecked(!record.interestKeyword.isEmpty());
    kwdBoxP->setEditText(record.interestKeyword);
}

// Adds a pick to the text the box had before. "solvent" and then "cation" give "solvent and
// cation"; a further "anion" turns the earlier " and " into a comma, giving "solvent, cation and
// anion". With nothing remembered the pick stands alone.
void abstractForm::joinChoice(QComboBox *box, const QString &remembered, const QString &item)
{
    if (remembered.isEmpty()) {
        box->setEditText(item);
        return;
    }
    QString joined = remembered;
    joined.replace(QLatin1String(" and "), QLatin1String(", "));
    box->setEditText(joined + QLatin1String(" and ") + item);
}

// Notes the text of all three boxes, whichever one sent the signal; the row number is not needed.
void abstractForm::storeKwd(int index)
{
    Q_UNUSED(index);
    lastKwdS = kwdBoxS->currentText();
    lastKwdP = kwdBoxP->currentText();
    lastDis = disBox->currentText();
}

// By now the box shows only the picked entry, so the earlier text has to come from lastKwdS.
void abstractForm::changeKwdS(const QString &item)
{
    joinChoice(kwdBoxS, lastKwdS, item);
}

void abstractForm::changeKwdP(const QString &item)
{
    joinChoice(kwdBoxP, lastKwdP, item);
}

void abstractForm::changeDis(const QString &item)
{
    joinChoice(disBox, lastDis, item);
}

// Stores first, because loadData() overwrites the widgets. With three blocks the abstract is
// emitted from index 2; with none, 0 >= -1 holds and it is emitted at once.
void abstractForm::continueClicked()
{
    storeData(currentBlock);
    if (currentBlock >= blocks.size() - 1) {
        emit abstractFinished(writeAbstract());
        return;
    }
    loadData(++currentBlock);
}

void abstractForm::backClicked()
{
    storeData(currentBlock);
    if (currentBlock <= 0) {
        // The same signal carries this marker in place of an abstract, so a receiver must compare
        // the text before using it.
        emit abstractFinished(QStringLiteral("BACKTOAUTHORS"));
        return;
    }
    loadData(--currentBlock);
}

void abstractForm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        tr("<b>The abstract</b> should contain the full systematic name of the compound (e.g. "
           "_chemical_name_systematic), the chemical formula (e.g. _chemical_formula_iupac) and the symmetry.<br><br>"
           "The <b>optional sentences</b> should only be included if appropriate. Use the drop-down lists or type in "
           "the boxes to complete a sentence. Check the boxes on the left to include a sentence."));
}

void abstractForm::showHelpA()
{
    // The preview is asked for by block index alone, so what is on screen has to be in the record
    // first.
    storeData(currentBlock);
    QWhatsThis::showText(QCursor::pos(),
                         tr("<b>Preview of first sentence</b>:<br><br>") + writeFirstSentence(currentBlock));
}

void abstractForm::showHelpB()
{
    storeData(currentBlock);
    QWhatsThis::showText(QCursor::pos(), tr("<b>Preview of selected optional sentences</b>:<br><br>") +
                                             writeExtraSentences(currentBlock));
}
