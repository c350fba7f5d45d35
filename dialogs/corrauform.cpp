#include "dialogs/corrauform.h"

#include "common/cifstringf.h"
#include "dialogs/helpbutton.h"
#include "services/prompter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

const char *const journals[] = {"Zuna Cryst. E", "Zuna Cryst. C", "Zuna Cryst. B", "VexaData"};
const char *const categories[] = {"FI (inorganic compounds, Zuna C)",
                                  "FO (organic compounds, Zuna C)",
                                  "FM (metal-organic compounds, Zuna C)",
                                  "EI (inorganic compounds, Zuna E)",
                                  "EO (organic compounds, Zuna E)",
                                  "EM (metal-organic compounds, Zuna E)",
                                  "HI (inorganic compounds, VexaData report)",
                                  "HO (organic compounds, VexaData report)",
                                  "HM (metal-organic compounds, VexaData report)",
                                  "FA (full article, Zuna B)"};

// A text of the CIF as the page shows it: nothing for a missing or
// unknown one ("NOT FOUND", "?", ".").
QString found(const QString &text)
{
    return cifStringF::nullvalue(text) ? QString() : text;
}

// The category code: the text trimmed and cut to two characters.
QString categoryCode(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.size() > 2 ? trimmed.left(2) : trimmed;
}

QFont headingFont()
{
    QFont font(QStringLiteral("Lucida Grande"), 13);
    font.setBold(true);
    return font;
}

} // namespace

const char *const corrAuForm::defaultLetter =
    "Please consider this CIF for publication. I certify that this contribution is the original work of those "
    "listed as authors; that it has not been published before (in any language or medium) and is not being "
    "considered for publication elsewhere; that all authors concur with and are aware of the submission; that all "
    "workers involved in the study are listed as authors or given proper credit in the acknowledgements; that I "
    "have obtained permission for and acknowledged the source of any excerpts from other copyright works; and that "
    "to the best of my knowledge the paper contains no statements which are libellous, unlawful or in any way "
    "actionable. All coauthors have made significant scientific contributions to the work reported, including the "
    "ideas and their execution, and share responsibility and accountability for the results.";

void Ui_corrAuForm::setupUi(QDialog *dialog)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("corrAuForm", source); };
    dialog->setObjectName(QStringLiteral("corrAuForm"));
    dialog->resize(513, 508);
    dialog->setWindowTitle(text("Kestrow paper creation wizard"));
    label_3 = new QLabel(text("Author for correspondence"), dialog);
    label_3->setFont(headingFont());
    helpButton = makeHelpButton(dialog);
    label = new QLabel(text("Select author name"), dialog);
    corrauBox = new QComboBox(dialog);
    corrauBox->setEditable(true);
    label_2 = new QLabel(text("Email address"), dialog);
    emailEdit = new QLineEdit(dialog);
    label_5 = new QLabel(text("Phone"), dialog);
    phoneEdit = new QLineEdit(dialog);
    label_4 = new QLabel(text("Fax"), dialog);
    faxEdit = new QLineEdit(dialog);
    addrEdit = new QTextEdit(dialog);
    addrEdit->setAcceptRichText(false);
    label_6 = new QLabel(text("Submission details"), dialog);
    label_6->setFont(headingFont());
    // The second help button has its size but no icon of its own.
    helpButtonB = new QPushButton(dialog);
    helpButtonB->setFlat(true);
    helpButtonB->setIconSize(QSize(22, 22));
    label_7 = new QLabel(text("Journal"), dialog);
    journalBox = new QComboBox(dialog);
    journalBox->setEditable(true);
    label_8 = new QLabel(text("Category"), dialog);
    categoryBox = new QComboBox(dialog);
    categoryBox->setEditable(true);
    categoryBox->setDuplicatesEnabled(true);
    categoryBox->lineEdit()->setPlaceholderText(text("Choose the paper's category"));
    label_9 = new QLabel(text("Submission letter"), dialog);
    letterEdit = new QTextEdit(dialog);
    letterEdit->setAcceptRichText(false);
    backButton = new QPushButton(text("Back to authors"), dialog);
    cancelButton = new QPushButton(text("Cancel"), dialog);
    finishButton = new QPushButton(text("Finish"), dialog);
    continueButton = new QPushButton(text("Write abstract..."), dialog);

    auto *layout = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    top->addWidget(label_3);
    top->addStretch();
    top->addWidget(helpButton);
    layout->addLayout(top);
    auto *contact = new QHBoxLayout;
    auto *fields = new QVBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{label, corrauBox, label_2, emailEdit, label_5, phoneEdit,
                                                           label_4, faxEdit})
        fields->addWidget(widget);
    contact->addLayout(fields, 1);
    contact->addWidget(addrEdit, 1);
    layout->addLayout(contact);
    auto *submission = new QHBoxLayout;
    submission->addWidget(label_6);
    submission->addStretch();
    submission->addWidget(helpButtonB);
    layout->addLayout(submission);
    // The two boxes share the width, whatever their longest entries: a
    // category's long entry would otherwise squeeze the journal's name.
    for (QComboBox *box : {journalBox, categoryBox}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
    }
    auto *choices = new QGridLayout;
    choices->addWidget(label_7, 0, 0);
    choices->addWidget(label_8, 0, 1);
    choices->addWidget(journalBox, 1, 0);
    choices->addWidget(categoryBox, 1, 1);
    choices->setColumnStretch(0, 1);
    choices->setColumnStretch(1, 1);
    layout->addLayout(choices);
    layout->addWidget(label_9);
    layout->addWidget(letterEdit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    buttons->addWidget(finishButton);
    buttons->addWidget(continueButton);
    layout->addLayout(buttons);
}

corrAuForm::corrAuForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connectPage();
}

corrAuForm::corrAuForm(QWidget *parent, const QList<Cifauthor> &authors, const QString &email, const QString &phone,
                       const QString &fax, const QString &journal, const QString &category, const QString &letter)
    : QDialog(parent)
{
    setupUi(this);
    setAuthorsAndEmail(authors, email, phone, fax, journal, category, letter);
    connectPage();
}

void corrAuForm::connectPage()
{
    connect(continueButton, &QPushButton::clicked, this, &corrAuForm::continueClicked);
    connect(finishButton, &QPushButton::clicked, this, &corrAuForm::finishClicked);
    connect(backButton, &QPushButton::clicked, this, &corrAuForm::backClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(corrauBox, QOverload<int>::of(&QComboBox::activated), this, &corrAuForm::corrauBoxActivated);
    connect(categoryBox, QOverload<int>::of(&QComboBox::activated), this, &corrAuForm::categoryBoxActivated);
    connect(helpButton, &QPushButton::clicked, this, &corrAuForm::showHelp);
    connect(helpButtonB, &QPushButton::clicked, this, &corrAuForm::showHelpB);
    setWindowFlags(Qt::Tool);
}

void corrAuForm::setAuthorsAndEmail(const QList<Cifauthor> &authors, const QString &email, const QString &phone,
                                    const QString &fax, const QString &journal, const QString &category,
                                    const QString &letter)
{
    corrauBox->clear();
    authorList = authors;
    this->email = found(email);
    emailEdit->setText(this->email);
    for (const Cifauthor &author : authors)
        corrauBox->addItem(shownName(author));
    corrauBox->setCurrentIndex(authors.isEmpty() ? -1 : 0);
    if (!authors.isEmpty())
        addrEdit->setPlainText(authors.first().addressText);
    this->phone = found(phone);
    this->fax = found(fax);
    phoneEdit->setText(this->phone);
    faxEdit->setText(this->fax);
    journalBox->clear();
    for (const char *entry : journals)
        journalBox->addItem(QLatin1String(entry));
    journalBox->setEditText(found(journal));
    categoryBox->clear();
    for (const char *entry : categories)
        categoryBox->addItem(QLatin1String(entry));
    // The list opens as wide as its entries, wider than the box.
    for (QComboBox *box : {journalBox, categoryBox})
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 2 * box->view()->frameWidth());
    // Only a code is shown: a template's request ("CHOOSE FI FM ...") or an
    // unknown value leaves the box empty, asking for the category, and an
    // empty box leaves the CIF's text as it was.
    const QString code = found(category).trimmed();
    categoryBox->setEditText(QRegExp(QStringLiteral("[A-Za-z]{2}")).exactMatch(code) ? code : QString());
    // A letter of blanks is the author's; only a missing or unknown one
    // gets the default.
    const bool unknown = !letter.trimmed().isEmpty() && cifStringF::nullvalue(letter);
    this->letter = unknown ? QLatin1String(defaultLetter) : letter;
    letterEdit->setPlainText(this->letter);
}

QString corrAuForm::shownName(const Cifauthor &author)
{
    return author.forename.isEmpty() ? author.name : author.forename + QLatin1Char(' ') + author.surname;
}

void corrAuForm::corrauBoxActivated(int index)
{
    if (index < 0 || index >= authorList.size())
        return;
    addrEdit->setPlainText(authorList.at(index).addressText);
    emailEdit->setText(authorList.at(index).email);
}

void corrAuForm::categoryBoxActivated(int index)
{
    category = categoryCode(categoryBox->itemText(index));
    categoryBox->setEditText(category);
}

void corrAuForm::readPage()
{
    email = emailEdit->text();
    name = corrauBox->currentText();
    address = addrEdit->toPlainText();
    phone = phoneEdit->text();
    fax = faxEdit->text();
    journal = journalBox->currentText();
    category = categoryCode(categoryBox->currentText());
    letter = letterEdit->toPlainText();
}

void corrAuForm::continueClicked()
{
    readPage();
    emit corrauDone(name, address, email, phone, fax, journal, category, letter);
    close();
}

void corrAuForm::backClicked()
{
    readPage();
    emit corrauDone(QStringLiteral("BACKCLICKED") + name, address, email, phone, fax, journal, category, letter);
    close();
}

void corrAuForm::finishClicked()
{
    if (!prompter::instance()->yesNo(this, QMessageBox::Information, tr("Kestrow"),
                                     tr("Kestrow is ready to write to the title,\n author and submission sections - "
                                        "\n do you wish to proceed?")))
        return;
    readPage();
    emit corrauFinished(name, address, email, phone, fax, journal, category, letter);
    close();
}

void corrAuForm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        tr("<b>The correspondence author</b> is required for papers submitted to <i>Zuna Cryst.</i> with at least "
           "a postal address and an email address.<br><br>Phone and fax numbers may be considered as optional."
           "<br><br>When this form has been completed, you may click 'Finish' to add the title, author and "
           "submission data to the CIF, or continue to prepare the Abstract based on data obtained from the CIF."));
}

void corrAuForm::showHelpB()
{
    QWhatsThis::showText(QCursor::pos(),
                         tr("<b>The submission details</b> usually include the name of the journal, the required "
                            "paper category, and a contact letter.<br><br>Non-Vexa publications may have different "
                            "submission requirements."));
}
