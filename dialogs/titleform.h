#ifndef KESTROW_DIALOGS_TITLEFORM_H
#define KESTROW_DIALOGS_TITLEFORM_H

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The widgets of the paper wizard's title page.
class Ui_titleForm
{
public:
    QLabel *label;
    QPushButton *helpButton;
    QLineEdit *titleEdit;
    QPushButton *cancelButton;
    QPushButton *continueButton;

    void setupUi(QDialog *dialog);
};

// The first page of the paper wizard: the paper title, as the wizard found
// it in the CIF, to be confirmed or typed. Continue hands it on as typed.
class titleForm : public QDialog, public Ui_titleForm
{
    Q_OBJECT

public:
    explicit titleForm(QWidget *parent);
    void setTitle(const QString &title);

signals:
    void titleFinished(QString title);

public slots:
    void continueClicked();
    void showHelp();
};

#endif
