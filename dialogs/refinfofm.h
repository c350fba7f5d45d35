#ifndef KESTROW_DIALOGS_REFINFOFM_H
#define KESTROW_DIALOGS_REFINFOFM_H

#include "paper/literaturekeywords.h"
#include "refs/cifreference.h"

#include <QDialog>
#include <QList>
#include <QStringList>

// The modal dialog in which the author gives each reference that the
// related-literature paragraph is about to cite a keyword: one row per
// reference, its text beside a drop-down list of the keywords. Every choice
// is written at once into litKeyword of the creator's records (an empty
// keyword for the empty item and for "other"); nothing is undone on "Quit".
// The list is not owned and must outlive the dialog.
class refInfoFm : public QDialog
{
    Q_OBJECT

public:
    refInfoFm(QList<CifReference> *references, const QStringList &keywords, QWidget *parent);

private slots:
    // Stores the chosen item of the sending box in the keyword of the
    // reference whose position the item carries.
    void typeChanged(int index);
    // The help button: explains the keywords; the dialog stays open.
    void okClicked();

private:
    QList<CifReference> *references;
};

#endif
