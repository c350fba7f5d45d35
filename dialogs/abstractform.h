#ifndef KESTROW_DIALOGS_ABSTRACTFORM_H
#define KESTROW_DIALOGS_ABSTRACTFORM_H

#include "common/cifblock.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The widgets of the paper wizard's abstract page.
class Ui_absForm
{
public:
    QLabel *label;
    QPushButton *helpButton;
    QFrame *line;
    QLabel *label_2;
    QPushButton *helpButtonA;
    QLabel *label_4;
    QLineEdit *nameEdit;
    QLabel *label_5;
    QLineEdit *formulaEdit;
    QCheckBox *checkBoxRedet;
    QFrame *line_2;
    QLabel *label_3;
    QPushButton *helpButtonB;
    QCheckBox *checkBoxKwdS;
    QComboBox *kwdBoxS;
    QCheckBox *checkBoxKwdP;
    QComboBox *kwdBoxP;
    QCheckBox *checkBoxHbonds;
    QComboBox *hbondBox;
    QLabel *label_6;
    QCheckBox *checkBoxDisorder;
    QComboBox *disBox;
    QCheckBox *checkBoxContacts;
    QPushButton *backButton;
    QPushButton *cancelButton;
    QPushButton *continueButton;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The paper wizard's abstract page: for each structure block in turn the
// data of the abstract's first sentence and the optional sentences, kept in
// the page's own copy of the block records (chemName, chemFormula,
// redetermined, compoundKeyword, interestKeyword and the sentence flags
// hbondSentence, contactSentence, disorderSentence). Continue on the last
// block hands the abstract on; Back on the first hands "BACKTOAUTHORS".
class abstractForm : public QDialog, public Ui_absForm
{
    Q_OBJECT

public:
    abstractForm(QWidget *parent, const QString &compoundKeywords, const QString &subjectKeywords,
                 const QList<Cifblock> &blocks);

    // --- the sentences (abstractsentences.cpp) ---
    // The text with the capital of its first capitalised word lowered.
    static QString initLc(const QString &text);
    // The first sentence of a block, without the parts its record lacks.
    QString writeFirstSentence(const int &block);
    QString writeExtraSentences(const int &block);
    // Stores the shown block and returns the abstract of every block.
    QString writeAbstract();

    // The lines of a keyword file, each simplified; "Keyword list missing"
    // when the file cannot be read.
    static QStringList getKeywords(const QString &path);
    void storeData(const int &block);
    void loadData(const int &block);

    QString lastKwdP, lastKwdS, lastDis;
    QList<Cifblock> blocks;
    int currentBlock = 0;

signals:
    void abstractFinished(QString abstract);

private slots:
    void backClicked();
    void continueClicked();
    void changeKwdS(const QString &item);
    void changeKwdP(const QString &item);
    void changeDis(const QString &item);
    void storeKwd(int index);
    void showHelp();
    void showHelpA();
    void showHelpB();

private:
    static void joinChoice(QComboBox *box, const QString &remembered, const QString &item);
};

#endif
