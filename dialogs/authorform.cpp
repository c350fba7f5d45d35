/*
 * Edits an ordered list of authors one record at a time. The mode picks the role: 0 is a
 * stand-alone editor, 1 a wizard step, 2 the editor of the author database itself. Moving to
 * another record goes through storeAuthor, then sets currentIndex, then calls loadAuthor, which
 * refills the fields and redraws the summary; that order matters, because storing writes the
 * fields to the index it is given. Four string lists tied by position hold the remembered names,
 * addresses, footnotes and e-mails, and in database mode they run parallel to authorList. Continue
 * ends in saveAuthors for the database and in the authorsFinished signal otherwise.
 */
#include "dialogs/authorform.h"

#include "dialogs/helpbutton.h"
#include "dialogs/webdialog.h"
#include "services/cifeditsettings.h"
#include "services/prompter.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QSettings>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

QLabel *caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

// How an address or footnote is listed in a choice box: its lines joined
// with commas, without empty pieces.
QString oneLine(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1String(", "));
    // An empty line, or a line that already ended in a comma, leaves several commas with only
    // blanks between them; such a run becomes one comma.
    shown.replace(QRegExp(QStringLiteral(",(\\s*,)+")), QStringLiteral(", "));
    shown.remove(QRegExp(QStringLiteral("^\\s*,\\s*")));
    // A closing line break would otherwise show as a comma: "Dept\nCity\n" has become "Dept, City,
    // " by now and ends as "Dept, City".
    shown.remove(QRegExp(QStringLiteral("\\s*,\\s*$")));
    return shown;
}

// An address as compared with the database's: the database file keeps
// neither runs of blanks nor blanks at the ends of a line.
QString comparedAddress(const QString &address)
{
    // Used for comparing only, so the stored text keeps its spacing. " 1 High  St \nTown" and "1
    // High St\nTown" come out equal, while a different line break or letter case still makes two
    // addresses.
    QStringList lines = address.trimmed().split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.simplified();
    return lines.join(QLatin1Char('\n'));
}

// Adds each entry the box does not hold yet (by its stored value).
void addMissingEntries(QComboBox *box, const QStringList &entries, bool email)
{
    // The box is searched afresh for each entry, so a value that occurs twice in the list is added
    // once.
    for (const QString &entry : entries) {
        if (box->findData(entry, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            continue;
        // The item shows a flattened text but carries the raw entry as its data. The box handlers
        // copy that data into the fields, which is how an address gets its line breaks back.
        box->addItem(email ? QString(entry).remove(QLatin1Char('\n')).trimmed() : oneLine(entry), entry);
    }
}

} // namespace

// The order of the steps counts: widgets exist before anything is loaded into them, the database
// lists are read before the first record is shown, and the signals are connected last, so that
// this first load does not set off the slots.
authorForm::authorForm(QWidget *parent, const QString &databaseFile, const QList<Cifauthor> &authors,
                       const int &mode)
    : QDialog(parent), authorList(authors), mode(mode)
{
    // Changes the dialog's own copy; the caller's list stays as it was.
    for (Cifauthor &author : authorList)
        showCharacters(&author);
    setupUI();
    setWindowFlags(Qt::Tool);
    const bool database = mode == 2;
    setWindowTitle(database ? tr("Kestrow author database")
                   : mode == 0 ? tr("Kestrow author editor")
                               : tr("Kestrow paper creation wizard"));
    titlelabel->setText(database ? tr("Author records") : tr("Author details"));
    continueButton->setText(mode == 0 ? tr("OK") : mode == 1 ? tr("Continue...") : tr("Save and exit"));
    backButton->setVisible(mode == 1);
    if (database) {
        // The same button serves both purposes: in database mode nextAuClicked goes past the last
        // record instead of to the following one.
        nextAuButton->setText(tr("Add a new record"));
        delAuButton->setText(tr("Remove this record"));
        // What is hidden here concerns the order of authors or the copying of remembered details
        // into them. addAuthor and moveAuthor rely on it, since they change authorList without
        // touching the four parallel lists.
        for (QWidget *hidden : std::initializer_list<QWidget *>{prevAuButton, fnBox, emailBox, addressBox,
                                                               addressBoxByName, moveAuButtonL, moveAuButtonR,
                                                               addAuButton, searchButton})
            hidden->hide();
        nameBox->setToolTip(tr("Select a record using this list"));
    }
    infoEdit->setFrameShape(QFrame::NoFrame);
    infoEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoEdit->setReadOnly(true);

    // Has to come before the code below, which reads nameList and its companion lists.
    getMyAuthors(databaseFile);
    if (database) {
        // The authors passed in are dropped and rebuilt from the lists, so that position i means
        // the same record in authorList and in all four lists. storeAuthor and delAuClicked depend
        // on that.
        authorList.clear();
        for (int i = 0; i < nameList.size(); ++i) {
            const QString &entry = nameList.at(i);
            Cifauthor record;
            record.name = entry;
            // Undoes recordName: in "Doe, Jane" the comma is at 3, so left(3) gives "Doe" and
            // mid(4) gives " Jane", trimmed to "Jane". Without a separator the whole entry is the
            // surname.
            const int comma = entry.indexOf(QLatin1String(", "));
            if (comma > 0) {
                record.surname = entry.left(comma).trimmed();
                record.forename = entry.mid(comma + 1).trimmed();
            } else {
                record.surname = entry;
            }
            // value() gives an empty string where a list is shorter than nameList, so the names
            // alone decide how many records there are.
            record.addressText = addressList.value(i);
            record.note = footnoteList.value(i);
            record.email = emailList.value(i);
            authorList.append(record);
        }
        currentIndex = 0;
        // With an empty database, index 0 is out of range and loadAuthor starts a blank record.
        loadAuthor(0);
    } else {
        setAuthors(authorList);
    }

    connect(prevAuButton, &QPushButton::clicked, this, &authorForm::prevAuClicked);
    connect(nextAuButton, &QPushButton::clicked, this, &authorForm::nextAuClicked);
    connect(delAuButton, &QPushButton::clicked, this, &authorForm::delAuClicked);
    connect(continueButton, &QPushButton::clicked, this, &authorForm::continueClicked);
    connect(backButton, &QPushButton::clicked, this, &authorForm::backClicked);
    // Closes without storing the fields and without emitting authorsFinished.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    // activated is emitted for a choice by the user, not for setCurrentIndex, so the boxes can be
    // refilled and reset from code without running these handlers.
    connect(nameBox, QOverload<int>::of(&QComboBox::activated), this, &authorForm::nameBoxActivated);
    connect(fnBox, QOverload<int>::of(&QComboBox::activated), this, &authorForm::fnBoxActivated);
    connect(emailBox, QOverload<int>::of(&QComboBox::activated), this, &authorForm::emailBoxActivated);
    connect(addressBox, QOverload<int>::of(&QComboBox::activated), this, &authorForm::addressBoxActivated);
    connect(addressBoxByName, QOverload<int>::of(&QComboBox::activated), this,
            &authorForm::addressBoxByNameActivated);
    connect(helpButton, &QPushButton::clicked, this, &authorForm::showHelp);
    // Only in database mode does the row of nameBox at currentIndex stand for the shown record; in
    // the other modes the box lists remembered names, which typing must not rename.
    if (database) {
        connect(nameEdit, &QLineEdit::editingFinished, this, &authorForm::updateRecord);
        connect(nameEditF, &QLineEdit::editingFinished, this, &authorForm::updateRecord);
    }
    connect(moveAuButtonR, &QPushButton::clicked, this, &authorForm::moveAuRight);
    connect(moveAuButtonL, &QPushButton::clicked, this, &authorForm::moveAuLeft);
    connect(addAuButton, &QPushButton::clicked, this, &authorForm::addAuthor);
    connect(searchButton, &QPushButton::clicked, this, &authorForm::searchPelm);
    // A click on a name in the summary moves the text cursor, and the slot reads the link found
    // there.
    connect(infoEdit, &QTextEdit::cursorPositionChanged, this, &authorForm::infoeditclicked);
    for (QLineEdit *edit : {nameEdit, nameEditF, emailEdit})
        connect(edit, &QLineEdit::textChanged, this, &authorForm::noticeMissing);
    connect(addressEdit, &QTextEdit::textChanged, this, &authorForm::noticeMissing);
}

// Every widget gets the dialog as its parent and is deleted with it. Title and button texts set
// here are defaults, some of which the constructor replaces according to the mode.
void authorForm::setupUI()
{
    setWindowTitle(tr("Kestrow paper creation wizard"));
    resize(591, 405);
    titlelabel = new QLabel(tr("Author details"), this);
    QFont heading(QStringLiteral("Lucida Grande"), 13);
    heading.setBold(true);
    titlelabel->setFont(heading);
    helpButton = makeHelpButton(this);

    nameEditF = new QLineEdit(this);
    nameEdit = new QLineEdit(this);
    nameBox = new QComboBox(this);
    searchButton = new QPushButton(tr("Search"), this);
    addressEdit = new QTextEdit(this);
    // Pasted text loses its formatting, which toPlainText would drop on storing anyway.
    addressEdit->setAcceptRichText(false);
    addressBoxByName = new QComboBox(this);
    addressBox = new QComboBox(this);
    emailEdit = new QLineEdit(this);
    emailBox = new QComboBox(this);
    fnEdit = new QLineEdit(this);
    fnBox = new QComboBox(this);
    // Without a fixed minimum length, a long address joined into one line would set the width of
    // the box and stretch the dialog.
    for (QComboBox *box : {addressBoxByName, addressBox, emailBox, fnBox}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(10);
    }
    moveAuButtonL = new QPushButton(tr("< Move author"), this);
    addAuButton = new QPushButton(tr("Add author"), this);
    moveAuButtonR = new QPushButton(tr("Move author >"), this);
    prevAuButton = new QPushButton(tr("< Previous author"), this);
    delAuButton = new QPushButton(tr("Remove author"), this);
    nextAuButton = new QPushButton(tr("Next author >"), this);
    missingNotice = new QLabel(this);
    // noticeMissing joins its messages with <br>, so the label has to read them as rich text.
    missingNotice->setTextFormat(Qt::RichText);
    missingNotice->setStyleSheet(QStringLiteral("color: #b00000;"));
    missingNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    missingNotice->hide();
    infoEdit = new QTextEdit(this);
    infoEdit->setFont(QFont(QStringLiteral("Sans"), 10));
    QPalette palette = infoEdit->palette();
    // Gives the summary the window's background, so that it looks like part of the dialog and not
    // like an input field.
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
    infoEdit->setPalette(palette);
    backButton = new QPushButton(tr("Back to Title"), this);
    continueButton = new QPushButton(tr("Continue..."), this);
    cancelButton = new QPushButton(tr("Cancel"), this);

    auto *title = new QHBoxLayout;
    title->addWidget(titlelabel);
    title->addStretch();
    title->addWidget(helpButton);

    auto *left = new QGridLayout;
    left->addWidget(caption(tr("Forename(s)"), this), 0, 0);
    left->addWidget(caption(tr("Surname"), this), 0, 1);
    left->addWidget(nameEditF, 1, 0);
    left->addWidget(nameEdit, 1, 1);
    auto *names = new QHBoxLayout;
    names->addWidget(nameBox, 1);
    names->addWidget(searchButton);
    left->addLayout(names, 2, 0, 1, 2);
    auto *address = new QHBoxLayout;
    address->addWidget(caption(tr("Address"), this), 0, Qt::AlignTop);
    address->addWidget(addressEdit, 1);
    address->addWidget(missingNotice, 0, Qt::AlignTop);
    left->addLayout(address, 3, 0, 1, 2);
    left->addWidget(addressBoxByName, 4, 0);
    left->addWidget(addressBox, 4, 1);
    left->addWidget(caption(tr("Email"), this), 5, 0);
    left->addWidget(caption(tr("Footnote (use \".\" if not required)"), this), 5, 1);
    left->addWidget(emailEdit, 6, 0);
    left->addWidget(fnEdit, 6, 1);
    left->addWidget(emailBox, 7, 0);
    left->addWidget(fnBox, 7, 1);
    auto *moves = new QHBoxLayout;
    moves->addWidget(moveAuButtonL);
    moves->addWidget(addAuButton);
    moves->addWidget(moveAuButtonR);
    left->addLayout(moves, 8, 0, 1, 2);
    auto *steps = new QHBoxLayout;
    steps->addWidget(prevAuButton);
    steps->addWidget(delAuButton);
    steps->addWidget(nextAuButton);
    left->addLayout(steps, 9, 0, 1, 2);

    auto *right = new QVBoxLayout;
    right->addWidget(infoEdit, 1);
    right->addWidget(backButton);
    right->addWidget(continueButton);
    right->addWidget(cancelButton);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 1);
    // Built with the dialog as parent, this becomes the dialog's layout and takes over the nested
    // ones added to it.
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(title);
    outer->addLayout(columns);
}

// The form used wherever a name is kept as one string: "Doe" and "Jane" give "Doe, Jane", and an
// empty forename gives just "Doe". Code that splits a name looks for the same comma and blank.
QString authorForm::recordName(const QString &surname, const QString &forenames)
{
    return forenames.isEmpty() ? surname : surname + QLatin1String(", ") + forenames;
}

// The record on show may be the contact author's, so the notice is worked out again at once.
void authorForm::setContactAuthor(const QString &name)
{
    contactName = shownText(name).simplified();
    noticeMissing();
}

bool authorForm::isContactAuthor(const QString &surname, const QString &forenames) const
{
    // Without this test an empty contact name would match a record whose name fields are both
    // empty.
    if (contactName.isEmpty())
        return false;
    // Accepts "Doe, Jane" as well as "Jane Doe", whatever the case. With no forename the second
    // form starts with a blank, which simplified() removes.
    for (const QString &form : {recordName(surname, forenames), forenames + QLatin1Char(' ') + surname}) {
        if (form.simplified().compare(contactName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Runs at each change of the fields it reads and only informs; whether a record can be stored is
// decided in storeAuthor. A missing e-mail is mentioned for the contact author alone.
void authorForm::noticeMissing()
{
    if (!missingNotice)
        return;
    const QString surname = nameEdit->text().trimmed();
    const QString forenames = nameEditF->text().trimmed();
    QStringList missing;
    // A blank record lacks nothing yet; a named one is told what it lacks.
    if (!surname.isEmpty() || !forenames.isEmpty()) {
        if (addressEdit->toPlainText().trimmed().isEmpty())
            missing << tr("Address missing");
        if (emailEdit->text().trimmed().isEmpty() && isContactAuthor(surname, forenames))
            missing << tr("Email missing");
    }
    missingNotice->setText(missing.join(QLatin1String("<br>")));
    missingNotice->setVisible(!missing.isEmpty());
}

// Replaces the list without storing what is in the fields. An empty list still leaves one blank
// record to type into, which loadAuthor adds.
void authorForm::setAuthors(const QList<Cifauthor> &authors)
{
    authorList = authors;
    currentIndex = 0;
    loadAuthor(0);
}

// Expects the previous record to be stored already and currentIndex to be set, since the fields
// are overwritten and displayInfo marks currentIndex. An index just past the end asks for a new
// blank record.
void authorForm::loadAuthor(const int &index)
{
    nameBox->clear();
    for (QLineEdit *edit : {nameEdit, nameEditF, fnEdit, emailEdit})
        edit->clear();
    addressEdit->clear();
    if (!nameList.isEmpty()) {
        // The rows must stay in the order of nameList, because nameBoxActivated uses the chosen
        // row as a position in addressList or authorList.
        nameBox->addItems(nameList);
        // These boxes only ever gain entries.
        addMissingEntries(addressBox, addressList, false);
        addMissingEntries(fnBox, footnoteList, false);
        addMissingEntries(emailBox, emailList, true);
    }
    // Before the summary is drawn: it reacts to cursor moves only while it
    // has the focus.
    nameEdit->setFocus();
    if (index >= 0 && index < authorList.size()) {
        const Cifauthor &author = authorList.at(index);
        nameEdit->setText(author.surname.trimmed());
        nameEditF->setText(author.forename.trimmed());
        addressEdit->setPlainText(author.addressText.trimmed());
        fnEdit->setText(author.note.trimmed());
        emailEdit->setText(author.email.trimmed());
    } else {
        // The blank record gets a row in each of the four lists too. In database mode this keeps
        // the positions equal, and the next storeAuthor overwrites that row instead of appending
        // one.
        authorList.append(Cifauthor());
        for (QStringList *list : {&nameList, &addressList, &footnoteList, &emailList})
            list->append(QString());
    }
    addressBoxByName->clear();
    // Row 0 is a prompt, not an address; the handler ignores it.
    addressBoxByName->addItem(tr("Use same address as..."), QString());
    for (const Cifauthor &author : qAsConst(authorList)) {
        if (!author.name.isEmpty())
            addressBoxByName->addItem(author.name, author.addressText.trimmed());
    }
    resetChoiceBoxes();
    // Must follow resetChoiceBoxes, which puts nameBox back on row 0, whereas in database mode the
    // box shows which record is open.
    if (mode == 2)
        nameBox->setCurrentIndex(index);
    noticeMissing();
    displayInfo();
}

void authorForm::resetChoiceBoxes()
{
    // Row 0 is the resting position of the choice boxes, and -1 means no selection in an empty
    // box.
    for (QComboBox *box : {nameBox, addressBoxByName, addressBox, emailBox, fnBox})
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// Returns 0 when the record was stored, 1 when it is blank and nothing was stored, and 2 when it
// was refused and the user has been told why. Some callers let a blank record pass; storeOrSayWhy
// does not.
int authorForm::storeAuthor(const int &index)
{
    const QString surname = nameEdit->text().trimmed();
    const QString forenames = nameEditF->text().trimmed();
    const QString address = addressEdit->toPlainText().trimmed();
    const QString email = emailEdit->text().trimmed();
    // The surname is all an author needs: an author without an address is
    // written with the address unknown, and the e-mail and footnote are
    // optional.
    if (surname.isEmpty()) {
        // The footnote is not looked at: a record with only a footnote counts as blank.
        if (forenames.isEmpty() && address.isEmpty() && email.isEmpty())
            return 1;
        showMessage(tr("This author has no surname. Type the surname, or press \"%1\" to leave the author out.")
                        .arg(delAuButton->text()));
        return 2;
    }
    // The database keeps a name with its address, so that a name chosen
    // from it never empties an author's address.
    if (mode == 2 && address.isEmpty()) {
        showMessage(tr("Address missing: the author database keeps each name with its address. Type the address, "
                       "or press \"%1\" to leave the record out.")
                        .arg(delAuButton->text()));
        return 2;
    }
    // An index outside the list appends a new author instead of failing.
    int i = index;
    if (i < 0 || i >= authorList.size()) {
        authorList.append(Cifauthor());
        i = authorList.size() - 1;
    }
    Cifauthor &author = authorList[i];
    author.name = recordName(surname, forenames);
    author.forename = forenames;
    author.surname = surname;
    author.addressText = address;
    const QString footnote = fnEdit->text().trimmed();
    // A lone point is CIF's sign for a value that does not apply, so an empty footnote or e-mail
    // is kept as "." and appears like that when the record is loaded again.
    author.note = footnote.isEmpty() ? QStringLiteral(".") : footnote;
    author.email = email.isEmpty() ? QStringLiteral(".") : email;
    // Mirrors the record into the same row of the four lists. Each list is checked by itself, as
    // the other three may be shorter than nameList.
    if (mode == 2) {
        if (i >= nameList.size()) {
            nameList.append(author.name);
            addressList.append(author.addressText);
            footnoteList.append(author.note);
            emailList.append(author.email);
        } else {
            nameList[i] = author.name;
            if (i < addressList.size())
                addressList[i] = author.addressText;
            if (i < footnoteList.size())
                footnoteList[i] = author.note;
            if (i < emailList.size())
                emailList[i] = author.email;
        }
    } else {
        // Outside database mode the lists are only added to. An author whose address is changed
        // and stored again therefore appears there with both addresses.
        addAuthorToLists(author);
    }
    return 0;
}

// For steps that need a stored record. Result 2 has shown its own message already, so only the
// blank record is explained here.
bool authorForm::storeOrSayWhy(const int &index)
{
    const int result = storeAuthor(index);
    if (result == 1)
        showMessage(tr("This author is empty. Type a name, or press \"%1\" to leave it out.").arg(delAuButton->text()));
    return result == 0;
}

// Returns true only when an entry was added. The remembered name has the same form as recordName
// gives, so that nameBoxActivated can split it again.
bool authorForm::addAuthorToLists(const Cifauthor &author)
{
    // The database remembers names with their addresses: a name alone
    // would later fill an author's address with nothing.
    const QString address = author.addressText.trimmed();
    if (address.isEmpty())
        return false;
    const QString key = author.forename.isEmpty() ? author.name : author.surname + QLatin1String(", ") + author.forename;
    for (int i = 0; i < nameList.size(); ++i) {
        // A name counts as known only together with its address: "Doe, Jane" at "1 High St" is
        // added once however it is spaced, but the same name at "2 Low Rd" becomes a second entry.
        if (nameList.at(i) == key && comparedAddress(addressList.value(i)) == comparedAddress(address))
            return false;
    }
    // The four appends belong together; leaving one out would shift the later rows of that list
    // against the others.
    nameList.append(key);
    addressList.append(address);
    footnoteList.append(author.note.trimmed());
    emailList.append(author.email.trimmed());
    return true;
}

void authorForm::displayInfo()
{
    // Names are typed text placed into HTML, so characters such as < and & have to be escaped.
    const auto shownName = [](const Cifauthor &author) {
        QString name = author.surname.toHtmlEscaped();
        if (!author.forename.trimmed().isEmpty())
            name += QLatin1String(", ") + author.forename.trimmed().toHtmlEscaped();
        return name;
    };
    // Both texts close the <b> that the count before them opens.
    const QString place = mode == 2 ? tr(" in database</b><br>") : tr(" entered</b><br>");
    const QString current = QStringLiteral("<span style=\"font-size:7pt; color:red;\">");
    QString html;
    if (authorList.size() <= 1) {
        // value(0) gives a default author when the list is empty, so one branch covers both no
        // author and a single one.
        const Cifauthor only = authorList.value(0);
        html = (only.name.isEmpty() ? QStringLiteral("<p><b>No authors") : QStringLiteral("<p><b>1 author")) + place +
               current + shownName(only) + QStringLiteral("</span></p>");
    } else {
        // A blank record at the end is not counted: three records with the last still unnamed show
        // as 2.
        int count = authorList.size();
        if (authorList.last().name.isEmpty())
            --count;
        html = QStringLiteral("<p><b>") + QString::number(count) + QStringLiteral(" authors") + place;
        for (int i = 0; i < authorList.size(); ++i) {
            // The open record is red and has no link. Each other name links to its own position in
            // authorList, the number infoeditclicked reads back.
            html += i == currentIndex
                        ? current
                        : QStringLiteral("<span style=\"font-size:7pt;\"><a href=\"") + QString::number(i) +
                              QStringLiteral("\" style=\"text-decoration:none\">");
            html += shownName(authorList.at(i)) + QStringLiteral("</a></span><br>");
        }
        html += QStringLiteral("</p>");
    }
    infoEdit->setHtml(html);
}

void authorForm::prevAuClicked()
{
    if (currentIndex == 0)
        return;
    // Only a refusal stops the move. A blank record may be left this way and stays in the list.
    if (storeAuthor(currentIndex) == 2)
        return;
    --currentIndex;
    loadAuthor(currentIndex);
}

void authorForm::nextAuClicked()
{
    // A blank record cannot be left forwards, so repeated clicks do not pile up empty authors.
    if (!storeOrSayWhy(currentIndex))
        return;
    // With three authors, going on from index 1 opens index 2, and from index 2 it gives 3, where
    // loadAuthor appends a blank fourth. In database mode it is the end at once.
    currentIndex = mode == 2 ? authorList.size() : currentIndex + 1;
    loadAuthor(currentIndex);
}

void authorForm::addAuthor()
{
    if (!storeOrSayWhy(currentIndex))
        return;
    // The new author goes right after the open one: with index 0 of two open, the blank takes
    // index 1 and the former second author moves to 2.
    authorList.insert(qMin(currentIndex + 1, authorList.size()), Cifauthor());
    ++currentIndex;
    loadAuthor(currentIndex);
}

void authorForm::delAuClicked()
{
    if (currentIndex < 0 || currentIndex >= authorList.size())
        return;
    // The fields are not stored first, so unsaved typing in this record is lost with it.
    authorList.removeAt(currentIndex);
    // The database rows go together with the record. In the other modes the lists keep the name,
    // which can still be chosen from the boxes.
    if (mode == 2) {
        for (QStringList *list : {&nameList, &addressList, &footnoteList, &emailList}) {
            if (currentIndex < list->size())
                list->removeAt(currentIndex);
        }
    }
    // Opens the record before the removed one, or the new first one when index 0 was removed. If
    // nothing is left, loadAuthor adds a blank record.
    currentIndex = currentIndex > 0 ? currentIndex - 1 : 0;
    loadAuthor(currentIndex);
}

void authorForm::moveAuthor(const int &index)
{
    if (!storeOrSayWhy(currentIndex))
        return;
    // Checked after storing: at either end of the list the neighbour index is out of range, so the
    // record is saved but keeps its place.
    if (currentIndex < 0 || currentIndex >= authorList.size() || index < 0 || index >= authorList.size())
        return;
    authorList.move(currentIndex, index);
    currentIndex = index;
    loadAuthor(currentIndex);
}

void authorForm::moveAuLeft()
{
    moveAuthor(currentIndex - 1);
}

void authorForm::moveAuRight()
{
    moveAuthor(currentIndex + 1);
}

void authorForm::infoeditclicked()
{
    // Redrawing the summary can move its cursor as well. Without this test, setHtml in displayInfo
    // could lead back here and store and load again in the middle of loadAuthor.
    if (!infoEdit->hasFocus())
        return;
    // A place outside every link reads as the first record.
    const int chosen = infoEdit->textCursor().charFormat().anchorHref().toInt();
    // If the open record cannot be stored it stays open, and the click has no effect.
    if (chosen < 0 || !storeOrSayWhy(currentIndex))
        return;
    currentIndex = chosen;
    loadAuthor(currentIndex);
}

void authorForm::nameBoxActivated(int index)
{
    if (mode == 2) {
        // Must come before currentIndex changes, or the fields of the old record would be written
        // over the chosen one.
        if (storeAuthor(currentIndex) == 2)
            return;
        currentIndex = index;
        loadAuthor(currentIndex);
        return;
    }
    // Fills in the name and address only; a footnote or e-mail already typed stays.
    if (index > 0) {
        const QString entry = nameBox->itemText(index);
        const int comma = entry.indexOf(QLatin1String(", "));
        if (comma >= 1) {
            nameEdit->setText(entry.left(comma).trimmed());
            nameEditF->setText(entry.mid(comma + 1).trimmed());
        } else {
            nameEditF->clear();
            nameEdit->setText(entry);
        }
        // Setting the address with the name replaces any address typed before.
        if (index < addressList.size())
            addressEdit->setPlainText(addressList.at(index));
    }
    resetChoiceBoxes();
}

void authorForm::addressBoxActivated(int index)
{
    if (index > 0)
        addressEdit->setPlainText(addressBox->itemData(index).toString());
    resetChoiceBoxes();
}

void authorForm::addressBoxByNameActivated(int index)
{
    if (index > 0)
        addressEdit->setPlainText(addressBoxByName->itemData(index).toString());
    resetChoiceBoxes();
}

void authorForm::fnBoxActivated(int index)
{
    if (index > 0)
        fnEdit->setText(fnBox->itemData(index).toString());
    resetChoiceBoxes();
}

void authorForm::emailBoxActivated(int index)
{
    if (index > 0)
        emailEdit->setText(emailBox->itemData(index).toString());
    resetChoiceBoxes();
}

void authorForm::updateRecord()
{
    // A record just added has no row yet, because loadAuthor fills the box before it appends the
    // blank one.
    if (currentIndex < 0 || currentIndex >= nameBox->count())
        return;
    // Changes only the text in the list; the record itself is written by the next storeAuthor.
    nameBox->setItemText(currentIndex, recordName(nameEdit->text(), nameEditF->text()));
}

void authorForm::searchPelm()
{
    // Without a directory site the page could not load: say where the
    // address goes instead of showing an empty window.
    if (cifeditSettings::pelmsite().trimmed().isEmpty()) {
        // Asks QSettings where it keeps its values, so that the message can name the place on this
        // system.
        const QString store =
            QSettings(QLatin1String(cifeditSettings::organisation), QLatin1String(cifeditSettings::application))
                .fileName();
        prompter::instance()->ask(this, QMessageBox::Information, tr("Crystallographer directory"),
                                  tr("The crystallographer directory cannot be searched: its address is not set. "
                                     "It is the setting \"pelmsite\" (the key %1 in %2), the directory's site "
                                     "such as https://directory.example.org.")
                                      .arg(QLatin1String(cifeditSettings::key::pelmsite), store),
                                  {tr("OK")}, 0, 0);
        return;
    }
    auto *search = new webdialog(nameEdit->text().trimmed(), this);
    connect(search, &webdialog::addRecord, this, &authorForm::addAuthorRecord);
    connect(search, &webdialog::replaceRecord, this, &authorForm::replaceAuthorRecord);
    // show() returns at once; the records picked in the search arrive later through the two
    // signals connected above.
    search->show();
}

void authorForm::continueClicked()
{
    // A blank record, such as one opened by Next after the last author, does not keep the user
    // from finishing.
    if (storeAuthor(currentIndex) == 2)
        return;
    if (mode == 2) {
        // When saving reports failure the dialog stays open and the records remain available.
        if (saveAuthors())
            close();
        return;
    }
    if (!buildAuLoop()) {
        showMessage(tr("No authors entered"));
        return;
    }
    emit authorsFinished(loopText);
    // As a wizard step the dialog stays open after the signal, whereas the editor is finished.
    if (mode == 0)
        close();
}

void authorForm::backClicked()
{
    // Uses the same signal as a finished list, so a receiver has to test for this word before it
    // treats the text as authors. Nothing typed is stored first.
    emit authorsFinished(QStringLiteral("BACKCLICKED"));
    close();
}

void authorForm::showHelp()
{
    showMessage(mode == 2 ? tr("<b>Author records</b> can be selected using the drop-down list.<br><br>Edit a "
                               "selected record by typing into the boxes.")
                          : tr("<b>Author details</b> can be added by typing into the boxes or selecting records "
                               "from the drop-down lists.<br><br>The drop-down lists contain names and addresses "
                               "used previously as well as any author details already in the CIF.<br><br>Note: in "
                               "CIF syntax, author names are usually given as 'surname, forename(s)'."));
}

void authorForm::showMessage(const QString &html)
{
    // The text appears at the pointer and vanishes at the next click, without stopping the caller;
    // lastMessage still holds it afterwards.
    lastMessage = html;
    QWhatsThis::showText(QCursor::pos(), html);
}
