#ifndef KESTROW_DIALOGS_ABOUTFORM_H
#define KESTROW_DIALOGS_ABOUTFORM_H

#include <QDialog>

// The about box: the program's name and version and the Qt version it runs
// on. Created hidden; the library versions of the full box come in place.
class aboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit aboutForm(QWidget *parent);
};

#endif
