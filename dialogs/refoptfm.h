#ifndef KESTROW_DIALOGS_REFOPTFM_H
#define KESTROW_DIALOGS_REFOPTFM_H

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The modal choice of options before the paper's reference list is checked.
// The choice comes back as one code, the dialog's result and optDone's
// value: 1 sort and look up online, 2 sort only, 3 look up only, 4 neither,
// 10 more with "Search ALL online databases" ticked; Cancel gives 0. A fresh
// dialog is made for every check, so nothing is remembered between checks.
class RefOptFm : public QDialog
{
    Q_OBJECT

public:
    explicit RefOptFm(QWidget *parent);

    // Ticks the sort and the online box and offers the all-databases box,
    // unticked.
    void checkAllOptions();
    // The code of the boxes as they are ticked now.
    int optionCode() const;

    QLabel *label;
    QPushButton *cancelButton;
    QPushButton *okButton;
    QPushButton *helpButton;
    QCheckBox *sortBox;
    QCheckBox *onlineBox;
    QCheckBox *allDatabasesBox;

signals:
    void optDone(int code);

public slots:
    // Emits the code and closes the dialog with it as the result.
    void emitOpt();
    void showHelp();
};

#endif
