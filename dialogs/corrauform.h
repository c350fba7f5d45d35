#ifndef KESTROW_DIALOGS_CORRAUFORM_H
#define KESTROW_DIALOGS_CORRAUFORM_H

#include "paper/cifauthor.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The widgets of the paper wizard's correspondence page.
class Ui_corrAuForm
{
public:
    QLabel *label_3;
    QPushButton *helpButton;
    QLabel *label;
    QComboBox *corrauBox;
    QLabel *label_2;
    QLineEdit *emailEdit;
    QLabel *label_5;
    QLineEdit *phoneEdit;
    QLabel *label_4;
    QLineEdit *faxEdit;
    QTextEdit *addrEdit;
    QLabel *label_6;
    QPushButton *helpButtonB;
    QLabel *label_7;
    QComboBox *journalBox;
    QLabel *label_8;
    QComboBox *categoryBox;
    QLabel *label_9;
    QTextEdit *letterEdit;
    QPushButton *backButton;
    QPushButton *cancelButton;
    QPushButton *finishButton;
    QPushButton *continueButton;

    void setupUi(QDialog *dialog);
};

// The paper wizard's third page: the author for correspondence, with the
// contact details, and the submission details (journal, category, letter).
// From here the wizard goes back to the authors, on to the abstract, or
// finishes at once.
class corrAuForm : public QDialog, public Ui_corrAuForm
{
    Q_OBJECT

public:
    explicit corrAuForm(QWidget *parent);
    corrAuForm(QWidget *parent, const QList<Cifauthor> &authors, const QString &email, const QString &phone,
               const QString &fax, const QString &journal, const QString &category, const QString &letter);

    // Fills the page; a text the CIF lacks ("NOT FOUND") or leaves unknown
    // ("?") shows as none, a category that is no code too, and a missing or
    // unknown letter gives the default submission letter.
    void setAuthorsAndEmail(const QList<Cifauthor> &authors, const QString &email, const QString &phone,
                            const QString &fax, const QString &journal, const QString &category,
                            const QString &letter);
    // An author as the name box lists it: forenames and surname, or the
    // full name of an author without forenames.
    static QString shownName(const Cifauthor &author);

    static const char *const defaultLetter;

    QString email, name, address, phone, fax, journal, category, letter;
    QList<Cifauthor> authorList;

signals:
    // Name, address, e-mail, phone, fax, journal, category, letter.
    void corrauDone(QString name, QString address, QString email, QString phone, QString fax, QString journal,
                    QString category, QString letter);
    void corrauFinished(QString name, QString address, QString email, QString phone, QString fax, QString journal,
                        QString category, QString letter);

private slots:
    void corrauBoxActivated(int index);
    void categoryBoxActivated(int index);
    void continueClicked();
    void backClicked();
    void finishClicked();
    void showHelp();
    void showHelpB();

private:
    void connectPage();
    void readPage();
};

#endif
