#ifndef KESTROW_DIALOGS_FINALWIZFORM_H
#define KESTROW_DIALOGS_FINALWIZFORM_H

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

// The widgets of the paper wizard's last page.
class Ui_finalWizFm
{
public:
    QLabel *label;
    QPushButton *helpButton;
    QCheckBox *checkBoxTitle;
    QCheckBox *checkBoxAuthors;
    QCheckBox *checkBoxAbstract;
    QCheckBox *checkBoxComment;
    QLabel *label_2;
    QPushButton *helpButtonC;
    QPushButton *backButton;
    QPushButton *cancelButton;
    QPushButton *okButton;

    void setupUi(QDialog *dialog);
};

// The last page of the paper wizard: which sections to write. The
// related-literature choice is kept hidden and unchecked.
class finalWizForm : public QDialog, public Ui_finalWizFm
{
    Q_OBJECT

public:
    finalWizForm(QWidget *parent, const QString &preview);
    // The CIF has an abstract of its own, which writing one would replace:
    // the abstract box starts cleared and says so.
    void keepCifAbstract();

signals:
    // Title, authors, abstract, related literature.
    void finalwizFinished(bool title, bool authors, bool abstract, bool relatedLiterature);
    void finalwizBack();

public slots:
    void finishClicked();
    void backClicked();
    void showHelp();
    void showHelpC();

private:
    QString previewText;
};

#endif
