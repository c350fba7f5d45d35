#ifndef KESTROW_DIALOGS_TABLEFORM_H
#define KESTROW_DIALOGS_TABLEFORM_H

#include "convert/ciffromhtm.h"
#include "common/dicdataitem.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QTextEdit;
class cifTableWidget;
class tableEditBar;

// The custom-table wizard: a free grid with a heading, headnotes and
// footnotes, sent back by "Add to CIF" as the text of a `_geom_extra_table`
// loop and the three texts, all in CIF text (Unicode letters and symbols
// as CIF codes). The window never writes into the CIF itself.
class tableForm : public QDialog, public cifFromHtm
{
    Q_OBJECT

public:
    // A new, empty table; tableId "z" asks the receiver for the next free id.
    tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const int &columns, const int &rows);
    // An existing table from its loop in list form and its three texts.
    tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const QStringList &loop,
              const QString &heading, const QString &headnote, const QString &footnote);
    // An existing table whose cells are offered and checked by the definitions.
    tableForm(QWidget *parent, const QString &tableId, const QString &blockName, const QStringList &loop,
              QList<dicDataItem> &definitions);
    explicit tableForm(QWidget *parent);

    // Fills the grid from a loop in list form, leaving out the data names.
    void loadDataFromList(const QStringList &loop);
    // The grid as the text of the table's loop; empty for a grid without
    // columns, which is no table.
    QString writeCifData();

    cifTableWidget *grid() const { return table; }
    QLineEdit *headingEdit() const { return heading; }
    QTextEdit *headnoteEdit() const { return headnotes; }
    QTextEdit *footnoteEdit() const { return footnotes; }
    tableEditBar *editBar() const { return bar; }

signals:
    void tableFinished(QString tableId, QString blockName, QString loopText, QString heading, QString headnote,
                       QString footnote);

public slots:
    void okClicked();
    void showHelp();
    void showHelpB();
    void showHelpC();

private slots:
    void setEditMode();
    void sortSelectionDown();
    void sortSelectionUp();

private:
    void connectStuff();

    QString tableId;
    QString blockName;
    cifTableWidget *table;
    QLineEdit *heading = nullptr;
    QTextEdit *headnotes = nullptr;
    QTextEdit *footnotes = nullptr;
    tableEditBar *bar = nullptr;
};

#endif
