#ifndef KESTROW_DIALOGS_LOOPFORM_H
#define KESTROW_DIALOGS_LOOPFORM_H

#include "dialogs/dicdataitem.h"
#include "paper/symmetrycode.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QTableWidget;

// The loop editor: one loop of a block in a grid; "Add to CIF" hands the
// loop's CIF text to the main window, which puts it in place of the loop.
//
// Least form: the grid, the extra item's text and the hand-over only.
// Symmetry codes, the dictionary checks of the values and the preview of the
// loop text come with the full editor.
class loopForm : public QDialog
{
    Q_OBJECT

public:
    loopForm(QWidget *parent, const QString &dataName, const QString &block, const QStringList &loopList,
             QList<dicDataItem> &entries);
    // The geometry-table form: the block's symmetry operations and, for a
    // non-empty extraName, a text field for that item, under extraLabel.
    loopForm(QWidget *parent, const QString &dataName, const QString &block, const QStringList &loopList,
             QList<dicDataItem> &entries, QList<SymmetryCode> &symmetry, QString extraName, QString extraText,
             QString extraLabel);

    QTableWidget *grid() const { return table; }
    QPlainTextEdit *extraField() const { return extra; }
    const QList<SymmetryCode> &symmetryOperations() const { return operations; }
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
    QList<SymmetryCode> operations;
    QString extraName;
    QPlainTextEdit *extra = nullptr;
};

#endif
