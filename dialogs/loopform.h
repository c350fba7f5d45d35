#ifndef KESTROW_DIALOGS_LOOPFORM_H
#define KESTROW_DIALOGS_LOOPFORM_H

#include "convert/ciffromhtm.h"
#include "common/dicdataitem.h"
#include "paper/symmetrycode.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QTableWidgetItem;
class QTextEdit;
class cifTableDelegateX;
class cifTableWidget;
class tableEditBar;

// The loop editor: one loop of one data block as a table, the data names
// in row 0 (with readable column headings), the values below. Geometry
// loops show the rows flagged for publication tinted and the hydrogen bond
// of the clicked row spelled out; an optional extra text item sits below
// the table. "Add to CIF" checks every name and value against the
// dictionary and hands the loop back as CIF text; the window never writes
// into the CIF itself.
class loopForm : public QDialog, public cifFromHtm
{
    Q_OBJECT

public:
    // The geometry form: the structure's symmetry operations, and an extra
    // item (its data name, value and label) when extraName is not empty.
    loopForm(QWidget *parent, const QString &loopName, const QString &blockName, const QStringList &loopList,
             QList<dicDataItem> &definitions, QList<SymmetryCode> &symmetryOperations, QString extraName,
             QString extraValue, QString extraLabel);
    // Any looped item, without symmetry operations or extra item.
    loopForm(QWidget *parent, const QString &loopName, const QString &blockName, const QStringList &loopList,
             QList<dicDataItem> &definitions);

    // Fills the table from a loop in list form (column count, data names,
    // values row by row); values past the last complete row are dropped.
    void loadDataFromList(const QStringList &loopList);
    // Tints the rows whose first publication-flag column is set.
    void colourTrovCells();
    // The table as loop text, or the message of the first name or value
    // that fails (shown at the mouse pointer, the failing cell selected).
    QString writeCifData(bool *ok);

    cifTableWidget *grid() const { return table; }
    cifTableDelegateX *checker() const { return valueChecker; }
    QString infoText() const;
    // Null unless the editor has an extra item.
    QTextEdit *extraItemEdit() const { return extraEdit; }
    tableEditBar *editBar() const { return bar; }

signals:
    void tableFinished(QString loopName, QString blockName, QString loopText);
    void tableXitemFinished(QString dataName, QString blockName, QString textField);
    void lookupDicitem(QString dataName);

public slots:
    void okClicked();
    void showHelpB();
    void showHelpC();
    void updateHorizontalHeaderLabels();

private slots:
    void dictionaryRequest(const QString &dataName);
    void undoAction();
    void pasteAction();
    void itemEdited(int row, int column);
    void setEditMode();
    void sortSelectionDown();
    void sortSelectionUp();
    void showInfo(const QString &text);
    void tableItemClicked(QTableWidgetItem *item);

private:
    void connectStuff();
    void setup(const QString &loopName, const QString &blockName, const QStringList &loopList,
               const QList<dicDataItem> &definitions);
    QString hydrogenBond(int row) const;

    QString loopName;
    QString blockName;
    QString extraName;
    bool extraMode = false;
    cifTableWidget *table;
    cifTableDelegateX *valueChecker = nullptr;
    QStringList permittedNames;
    tableEditBar *bar = nullptr;
    QLabel *info = nullptr;
    QLabel *extraLabel = nullptr;
    QTextEdit *extraEdit = nullptr;
};

#endif
