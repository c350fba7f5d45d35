#ifndef KESTROW_DIALOGS_TABLESELECTFORM_H
#define KESTROW_DIALOGS_TABLESELECTFORM_H

#include "common/cifblock.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;

// The table chooser: a data block and a kind of table (the five geometry
// loops or a custom table), reported by a signal for the main window to
// open the right editor.
//
// Least form: the two lists, the checks of the choice and the signals; the
// full chooser takes its place.
class tableSelectForm : public QDialog
{
    Q_OBJECT

public:
    tableSelectForm(QList<Cifblock> *blocks, QWidget *parent);

    QComboBox *blockBox() const { return blockList; }
    QComboBox *kindBox() const { return kindList; }

signals:
    void launchTableWizard(QString dataName, QString blockName);
    void launchExtraTableWizard(QString blockName);

public slots:
    void okClicked();

private:
    QComboBox *blockList;
    QComboBox *kindList;
};

#endif
