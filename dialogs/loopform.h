#ifndef KESTROW_DIALOGS_LOOPFORM_H
#define KESTROW_DIALOGS_LOOPFORM_H

#include "dialogs/dicdataitem.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

// The loop editor: one loop of a block in a grid; "Add to CIF" hands the
// loop's CIF text to the main window, which puts it in place of the loop.
//
// Least form: the grid and the hand-over only. Symmetry codes, the extra
// item, the dictionary checks of the values and the preview of the loop
// text come with the full editor; the extra-item signal is declared for its
// callers and not sent yet.
class loopForm : public QDialog
{
    Q_OBJECT

public:
    loopForm(QWidget *parent, const QString &dataName, const QString &block, const QStringList &loopList,
             QList<dicDataItem> &entries);

    QTableWidget *grid() const { return table; }
    const QList<dicDataItem> &definitions() const { return entries; }

signals:
    void lookupDicitem(QString dataName);
    void tableFinished(QString dataName, QString block, QString loopText);
    void tableXitemFinished(QString dataName, QString block, QString text);

public slots:
    // The "Add to CIF" button: the grid as loop text, then the window closes.
    void addToCif();

private:
    QString dataName;
    QString block;
    QTableWidget *table;
    QList<dicDataItem> entries;
};

#endif
