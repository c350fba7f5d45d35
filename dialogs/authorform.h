#ifndef KESTROW_DIALOGS_AUTHORFORM_H
#define KESTROW_DIALOGS_AUTHORFORM_H

#include "common/cifrefutil.h"
#include "paper/cifauthor.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// One record of the author database "myauthors.txt".
struct authorRecord {
    QString name; // "surname, forename(s)"
    QString address;
    QString footnote;
    QString email;
};

// The author editor: the paper's authors one record at a time, helped by
// the personal author database and the crystallographer-directory search.
// Mode 0 edits the paper's authors and hands back their CIF loop through
// authorsFinished; mode 1 is the same as a page of the paper wizard (with
// Back, "Continue...", and the closing left to the wizard); mode 2 edits the
// database itself and saves it on "Save and exit".
//
// The database file: four lines per record, "N: " name, "A: " address,
// "F: " footnote, "E: " e-mail, "." for a missing value and "###" for a line
// end inside a value. Other lines (comments) are kept and written back at
// the head of the file.
class authorForm : public QDialog
{
    Q_OBJECT

public:
    authorForm(QWidget *parent, const QString &databaseFile, const QList<Cifauthor> &authors, const int &mode);

    // --- the database (authorformdatabase.cpp) ---
    // Fills the four database lists from the file, the user's own entry of
    // the settings and the authors being edited; the prompts first in modes
    // 0 and 1.
    void getMyAuthors(const QString &databaseFile);
    // Writes the database lists to the file; false, after a warning, when it
    // cannot be written (the old file is then left as it was).
    bool saveAuthors();
    // The authors that have a surname, in their CIF form; one empty record
    // when none has.
    QList<Cifauthor> getAuthors();
    // The text folded to lines of at most 80 characters for a text field.
    static QString spliteighty(const QString &text);

    // --- the records (authorform.cpp) ---
    void loadAuthor(const int &index);
    // 0 stored, 1 an empty record (nothing stored), 2 no surname, or in the
    // database no address (message shown, nothing stored).
    int storeAuthor(const int &index);
    // storeAuthor for a button that goes on only from a stored record: an
    // empty one is said to be empty. True when stored.
    bool storeOrSayWhy(const int &index);
    bool addAuthorToLists(const Cifauthor &author);
    void displayInfo();
    void moveAuthor(const int &index);
    void setAuthors(const QList<Cifauthor> &authors);
    // The record name: surname, and ", " and the forenames when there are any.
    static QString recordName(const QString &surname, const QString &forenames);
    // The author whose e-mail the paper needs (the CIF's contact author), by
    // name as the CIF writes it, "surname, forename(s)" or forenames first.
    void setContactAuthor(const QString &name);
    bool isContactAuthor(const QString &surname, const QString &forenames) const;

    // The CIF the authors go into is a CIF 2.0 file, which holds any
    // character as it is; a CIF 1.1 file takes a character without a code as
    // its numeric code.
    void setUnicodeCif(bool unicode);

    // --- the author loop (authorformloop.cpp) ---
    // Builds the _publ_author loop text of the records that have a surname
    // (an address missing is written "?"); false (and an empty text) when
    // there is none.
    bool buildAuLoop();
    // One value of the loop as CIF text (ending in a line break) in a form
    // that reads back as the value: quoted on one line where that can hold
    // it (form "'"), else a text field whose lines cannot end it early.
    static QString loopValue(const QString &value, bool quoted);

    // --- CIF markup codes (authorformcodes.cpp) ---
    // A text of the CIF or the database as the editor shows it: its markup
    // codes and numeric codes as the characters they stand for. The form it
    // came in is kept, so that cifText gives it back unchanged.
    QString shownText(const QString &cifForm);
    // A text as the editor shows it, in its CIF form: the form it came in
    // when the user left it as it was, else with its characters written as
    // codes (a character without one as its numeric code in a CIF 1.1 file).
    QString cifText(const QString &shown);
    void showCharacters(Cifauthor *author);
    Cifauthor cifAuthor(const Cifauthor &author);

    QString databasePath;
    QString loopText;
    QList<Cifauthor> authorList;
    int currentIndex = 0;
    int mode = 0;
    QStringList nameList, addressList, footnoteList, emailList;
    QStringList databaseComments; // lines of the file that are no record's
    QString lastMessage;          // the last message shown at the pointer
    QString contactName;          // the contact author's name as shown, blanks simplified
    cifRefUtil codes;
    QHash<QString, QString> cifForms; // trimmed shown text -> the trimmed text it was shown for

    QLabel *titlelabel = nullptr;
    QPushButton *helpButton = nullptr;
    QLineEdit *nameEditF = nullptr, *nameEdit = nullptr, *emailEdit = nullptr, *fnEdit = nullptr;
    QComboBox *nameBox = nullptr, *addressBoxByName = nullptr, *addressBox = nullptr, *emailBox = nullptr,
              *fnBox = nullptr;
    QPushButton *searchButton = nullptr;
    QTextEdit *addressEdit = nullptr;
    QPushButton *moveAuButtonL = nullptr, *addAuButton = nullptr, *moveAuButtonR = nullptr, *prevAuButton = nullptr,
                *delAuButton = nullptr, *nextAuButton = nullptr;
    QTextEdit *infoEdit = nullptr;
    // What the shown author lacks, beside the fields; hidden when nothing.
    QLabel *missingNotice = nullptr;
    QPushButton *backButton = nullptr, *continueButton = nullptr, *cancelButton = nullptr;

signals:
    // The author loop text (modes 0 and 1), or "BACKCLICKED" (mode 1).
    void authorsFinished(QString text);

public slots:
    // A directory entry as a new author after the current one, or in place
    // of the current one.
    void addAuthorRecord(const QString &forenames, const QString &surname, const QString &email,
                         const QString &address);
    void replaceAuthorRecord(const QString &forenames, const QString &surname, const QString &email,
                             const QString &address);

private slots:
    void prevAuClicked();
    void nextAuClicked();
    void delAuClicked();
    void continueClicked();
    void backClicked();
    void nameBoxActivated(int index);
    void fnBoxActivated(int index);
    void emailBoxActivated(int index);
    void addressBoxActivated(int index);
    void addressBoxByNameActivated(int index);
    void showHelp();
    void updateRecord();
    void moveAuRight();
    void moveAuLeft();
    void addAuthor();
    void searchPelm();
    void infoeditclicked();
    // Shows beside the fields what the shown author lacks: the address, and
    // the e-mail of the contact author. Nothing is refused for it.
    void noticeMissing();

private:
    void setupUI();
    void showMessage(const QString &html);
    void resetChoiceBoxes();
};

#endif
