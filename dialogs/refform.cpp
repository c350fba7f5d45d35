#include "dialogs/refform.h"

refForm::refForm(QWidget *parent, const QString &userReferences, const QString &standardReferences)
    : QDialog(parent), userReferenceFile(userReferences), standardReferenceFile(standardReferences)
{
    setWindowTitle(tr("Kestrow - standard references"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}
