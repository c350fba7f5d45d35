#ifndef KESTROW_DIALOGS_REFFORM_H
#define KESTROW_DIALOGS_REFFORM_H

#include <QDialog>
#include <QString>

// The standard-reference dialog over the user's reference file and the
// standard list. Created hidden with the main window; the lists, the search
// and the insertion of the full dialog come in place.
class refForm : public QDialog
{
    Q_OBJECT

public:
    refForm(QWidget *parent, const QString &userReferences, const QString &standardReferences);

    QString userReferenceFile;
    QString standardReferenceFile;
};

#endif
